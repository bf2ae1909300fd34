// The older edition's service panel: the access code is typed into the panel's own PASSWORD
// box, and the protected settings and UPDATE stay out of sight until it is accepted.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "common/FormNames.h"
#include "data/Users.h"
#include "service/FRMSADM.h"
#include "service/ServiceForms.h"
#include "service/ServiceStore.h"
#include "shell/frmlogin.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

namespace {

const QStringList kProtected{"TXT_PRINT_FL", "TXT_D_FL",   "TXT_PP_SHOW", "TXT_OD_SLIP", "TXT_BG",     "TXT_REQ",
                             "TXT_IT_BL",    "TXT_BL_NT",  "TXT_NM_ED",   "TXT_DR_ED",   "TXT_RPT_DUE", "TXT_AMT_O",
                             "TXT_SENDER",   "TXT_BL_CL",  "TXT_EXF",     "TXT_UHID_MRJ", "TXT_NM_CP"};

class OlderServicePanel : public DeskTest {
protected:
    Edition edition() const override { return Edition::Sms; }
    void SetUp() override
    {
        DeskTest::SetUp();
        G().LOGIN_USER_TYPE = users::SUADM;
        ASSERT_TRUE(service::setAccessCode(QStringLiteral("s3rvice!")));
        // The older panel never asks in a window of its own once a code is set.
        FRMSADM::setCodeAsker([this](const QString& prompt) {
            asked << prompt;
            return QString();
        });
    }
    void TearDown() override
    {
        FRMSADM::setCodeAsker({});
        DeskTest::TearDown();
    }
    FRMSADM* open()
    {
        auto* f = qobject_cast<FRMSADM*>(Forms().show(forms::FRMSADM));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    static QStringList shownOf(FRMSADM* f, const QStringList& names)
    {
        QStringList shown;
        for (const QString& n : names)
            if (f->box(n) && f->box(n)->isVisibleTo(f))
                shown << n;
        return shown;
    }
    QStringList asked;
};

}  // namespace

TEST_F(OlderServicePanel, TheCodeTypedIntoThePasswordBoxShowsTheProtectedBoxesAndUpdate)
{
    FRMSADM* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->TXTPASS, nullptr);
    EXPECT_EQ(f->TXTPASS->echoMode(), QLineEdit::Password);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTPASS);
    EXPECT_FALSE(f->unlocked());
    EXPECT_TRUE(shownOf(f, kProtected).isEmpty()) << shownOf(f, kProtected).join(',').toStdString();
    EXPECT_FALSE(f->Command7->isVisibleTo(f));
    EXPECT_EQ(shownOf(f, {"TXT_RADIO", "TXT_RPT_DES"}), (QStringList{"TXT_RADIO", "TXT_RPT_DES"}));
    ASSERT_NE(f->TXT_PROF, nullptr);
    EXPECT_TRUE(f->TXT_PROF->isVisibleTo(f));
    EXPECT_EQ(f->TXT_PROF->text(), QStringLiteral("C"));
    // The boxes hold the row's values out of sight.
    const auto server = serverUnderTest();
    EXPECT_EQ(f->box(QStringLiteral("TXT_D_FL"))->text(), server ? server->name : QStringLiteral("ZORIVA.db"));

    // A wrong code is told, forgotten, and opens nothing.
    typeKeys(QStringLiteral("guess123"));
    prompts.expect(QStringLiteral("WRONG ACCESS CODE"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_TRUE(f->TXTPASS->text().isEmpty());
    EXPECT_FALSE(f->unlocked());
    EXPECT_TRUE(shownOf(f, kProtected).isEmpty());
    EXPECT_FALSE(f->Command7->isVisibleTo(f));
    QTest::mouseClick(f->Command7, Qt::LeftButton);  // a hidden UPDATE saves nothing

    // The code opens the panel: every protected box and UPDATE in view, the password box gone,
    // and the keyboard on the first path with UPDATE next in the tab order.
    EXPECT_EQ(QApplication::focusWidget(), f->TXTPASS);
    typeKeys(QStringLiteral("s3rvice!"));
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->unlocked());
    EXPECT_EQ(shownOf(f, kProtected), kProtected);
    EXPECT_TRUE(f->Command7->isVisibleTo(f));
    EXPECT_FALSE(f->TXTPASS->isVisibleTo(f));
    EXPECT_EQ(QApplication::focusWidget(), f->box(QStringLiteral("TXT_PRINT_FL")));
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->Command7);
    EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();

    f->box(QStringLiteral("TXT_SENDER"))->setText(QStringLiteral("KESLAB "));
    prompts.expect(QStringLiteral("DATA UPDATED SUCESSFULLY"));
    pressKey(Qt::Key_Space);  // UPDATE
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT DMSDR FROM RPTSS")), QStringList{"KESLAB "});
}

// A column without a value leaves its box at the text it is designed with; the labels are
// written in the tooltip colour.
TEST_F(OlderServicePanel, NullColumnsShowTheDesignTexts)
{
    sql(QStringLiteral("UPDATE RPTSS SET D_BG = NULL, D_RPT_SINGLE = NULL, D_EXF = NULL, D_NM_CP = NULL, D_REQ_P = 1"));
    FRMSADM* f = open();
    ASSERT_NE(f, nullptr);
    const struct {
        const char* box;
        const char* shown;
    } cases[] = {{"TXT_BG", "C"}, {"TXT_RADIO", "C"}, {"TXT_EXF", ""}, {"TXT_NM_CP", ""}, {"TXT_REQ", "1"}};
    for (const auto& c : cases)
        EXPECT_EQ(f->box(QString::fromLatin1(c.box))->text(), QString::fromLatin1(c.shown)) << c.box;
    const QColor tooltip = QApplication::palette().color(QPalette::ToolTipBase);
    for (QLabel* l : f->findChildren<QLabel*>())
        EXPECT_EQ(l->palette().color(QPalette::WindowText), tooltip) << l->text().toStdString();
}

// The panel is still for the super user only: any other type is refused before anything shows.
TEST_F(OlderServicePanel, OnlyTheSuperUserMayTypeTheCode)
{
    G().LOGIN_USER_TYPE = users::SADM;
    prompts.expect(users::NOT_AUTHORISED);
    FRMSADM* f = open();
    ASSERT_NE(f, nullptr);
    prompts.verifyDone();
    EXPECT_FALSE(f->isEnabled());
    EXPECT_TRUE(f->box(QStringLiteral("TXT_D_FL"))->text().isEmpty());
    EXPECT_FALSE(f->unlocked());
}

// The way in after a super user's login leaves the older panel open, waiting for its code.
TEST_F(OlderServicePanel, AfterTheLoginThePanelWaitsForItsCode)
{
    addUser(QStringLiteral("SERVICE"), QStringLiteral("pw-one"), users::SUADM);
    openServicePanelAfterLogin(Forms().show(frmlogin::Name));
    logIn(QStringLiteral("SERVICE"), QStringLiteral("pw-one"));
    QCoreApplication::processEvents();
    auto* f = Forms().form<FRMSADM>(forms::FRMSADM);
    ASSERT_NE(f, nullptr);
    showActive(f);
    EXPECT_FALSE(f->unlocked());
    ASSERT_TRUE(f->TXTPASS->isVisibleTo(f));
    f->TXTPASS->setFocus();
    typeKeys(QStringLiteral("s3rvice!"));
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->unlocked());
    EXPECT_TRUE(f->Command7->isVisibleTo(f));
}
