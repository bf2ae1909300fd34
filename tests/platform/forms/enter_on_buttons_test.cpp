// Enter on a focused button presses it, on every form, unless the form gives that button's
// Enter another meaning.
#include "support/DeskTest.h"

#include "common/FormNames.h"
#include "platform/forms/VbEvents.h"
#include "platform/forms/VbForm.h"
#include "stock/FRMRMA.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>

using namespace kesta;
using namespace kesta::test;

namespace {

// Forms that ask something on load get "no"; notes are dropped.
class QuietPrompter : public Prompter {
public:
    void info(const QString&, Icon) override {}
    bool askYesNo(const QString&, Icon) override { return false; }
};

class EnterOnButtons : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        G().LOGIN_USER_NAME = G().CUR_USER_NAME = QStringLiteral("DESK");
        G().LOGIN_USER_TYPE = G().CUR_USER_TYPE = QStringLiteral("SADM");
    }
};

// A form built the plain way: its buttons are Qt's own, with no key handler of the form's.
class PlainButtonsForm : public VbForm {
public:
    PlainButtonsForm() : VbForm(QStringLiteral("PLAINBUTTONS"), Kind::TopLevel)
    {
        box = new QLineEdit(this);
        box->setGeometry(10, 10, 120, 24);
        save = new QPushButton(QStringLiteral("SAVE"), this);
        save->setGeometry(10, 50, 80, 30);
        connect(save, &QPushButton::clicked, this, [this] { ++saves; });
        own = new QPushButton(QStringLiteral("PRINT"), this);
        own->setGeometry(100, 50, 80, 30);
        connect(own, &QPushButton::clicked, this, [this] { ++prints; });
        // This button's Enter moves on to SAVE instead of pressing it.
        VbEvents::on(own).enterClicksButton = false;
        VbEvents::on(own).KeyPress = [this](int& k) {
            if (k == vbKey::Return)
                save->setFocus();
        };
        later = nullptr;
    }
    QLineEdit* box;
    QPushButton* save;
    QPushButton* own;
    QPushButton* later;
    int saves = 0, prints = 0, laters = 0;
};

}  // namespace

TEST_F(EnterOnButtons, EnterOnTheRawMaterialMastersSaveSaves)
{
    auto* f = qobject_cast<FRMRMA*>(Forms().show(FRMRMA::Name));
    ASSERT_NE(f, nullptr);
    showActive(f);
    f->TXTCODE->setFocus();
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("SUGAR"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("12.50"));
    for (int i = 0; i < 3; ++i)
        pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("5"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    pressKey(Qt::Key_Return);
    QSqlQuery q(programDb());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT SG_NAME FROM SCHEEMR")));
    ASSERT_TRUE(q.next()) << "Enter on SAVE saves";
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("SUGAR"));
    EXPECT_EQ(f->TXTCODE->text(), QStringLiteral("2"));
}

TEST_F(EnterOnButtons, EnterPressesAPlainButtonAndLeavesAButtonsOwnEnterAlone)
{
    Forms().add(QStringLiteral("PLAINBUTTONS"), [] { return new PlainButtonsForm; });
    auto* f = static_cast<PlainButtonsForm*>(Forms().show(QStringLiteral("PLAINBUTTONS")));
    ASSERT_NE(f, nullptr);
    showActive(f);
    // A button made after the form was shown presses on Enter too.
    f->later = new QPushButton(QStringLiteral("NEXT"), f);
    f->later->setGeometry(190, 50, 80, 30);
    QObject::connect(f->later, &QPushButton::clicked, f, [f] { ++f->laters; });
    f->later->show();

    const struct {
        QPushButton* PlainButtonsForm::*button;
        int saves, prints, laters;
        QPushButton* PlainButtonsForm::*focusAfter;
    } cases[] = {
        {&PlainButtonsForm::save, 1, 0, 0, &PlainButtonsForm::save},
        {&PlainButtonsForm::own, 0, 0, 0, &PlainButtonsForm::save},
        {&PlainButtonsForm::later, 0, 0, 1, &PlainButtonsForm::later},
    };
    for (const auto& c : cases) {
        f->saves = f->prints = f->laters = 0;
        QPushButton* b = f->*c.button;
        SCOPED_TRACE(b->text().toStdString());
        b->setFocus();
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->saves, c.saves);
        EXPECT_EQ(f->prints, c.prints);
        EXPECT_EQ(f->laters, c.laters);
        EXPECT_EQ(QApplication::focusWidget(), f->*c.focusAfter);
        // The keypad's Enter is the same key.
        f->saves = f->prints = f->laters = 0;
        b->setFocus();
        pressKey(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(f->saves, c.saves);
        EXPECT_EQ(f->laters, c.laters);
    }
    Forms().remove(QStringLiteral("PLAINBUTTONS"));
}

// Every push button of every form takes Enter: the key goes no further than the button (the
// buttons are kept from acting, so that the walk runs none of the forms' work).
TEST_F(EnterOnButtons, EveryFormsButtonsTakeEnter)
{
    QuietPrompter quiet;
    Prompter::install(&quiet);
    QStringList deaf;
    for (const QString& name : Forms().registeredForms()) {
        G().LOGIN_USER_TYPE = name == forms::FRM_CONFO ? QStringLiteral("SUADM") : QStringLiteral("SADM");
        Forms().show(name);
        QApplication::processEvents();
        for (const QString& open : Forms().loadedForms()) {
            VbForm* f = Forms().form(open);
            if (!f || !f->outerWindow()->isVisible())
                continue;
            for (QPushButton* b : f->findChildren<QPushButton*>()) {
                // A button with a handler of the form's own has its Enter from the form.
                if (b->findChild<VbEvents*>(QString(), Qt::FindDirectChildrenOnly) || !b->isVisibleTo(f)
                    || !b->isEnabled())
                    continue;
                const QSignalBlocker still(b);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(b, &enter);
                if (!enter.isAccepted())
                    deaf << open + QLatin1Char('.') + (b->objectName().isEmpty() ? b->text() : b->objectName());
            }
        }
        Forms().unloadAll();
        flushDeletes();
    }
    Prompter::install(&prompts);
    deaf.removeDuplicates();
    EXPECT_EQ(deaf, QStringList{}) << "buttons that Enter does not press";
}
