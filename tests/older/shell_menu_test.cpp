// The older edition's utility menu: bill modification always listed first, no cancellation
// entry and no switch for one; every other entry and right as in the newer edition.
#include "support/DeskTest.h"

#include "common/Globals.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/VbForm.h"
#include "shell/FRMI.h"
#include "shell/FRMUT.h"

#include <QListWidget>

using namespace kesta;
using namespace kesta::test;

namespace {

const QStringList kTargets = {"FRMBILLed", "FRMBILLE", "FRMDUECOL", "FRMTEJE", "FRMDRE", "FRMSLR"};

class OlderUtilityMenu : public DeskTest {
protected:
    Edition edition() const override { return Edition::Sms; }
    void SetUp() override
    {
        DeskTest::SetUp();
        standIns(kTargets);
        addTest(1, QStringLiteral("C"), QStringLiteral("CBC"));
        addTest(2, QStringLiteral("L"), QStringLiteral("LIPID PROFILE"));
    }
    FRMUT* openMenu(const QString& type)
    {
        G().LOGIN_USER_TYPE = type;
        G().MENU_LEVEL = 15;
        auto* menu = qobject_cast<FRMUT*>(Forms().show(FRMUT::Name));
        EXPECT_NE(menu, nullptr);
        return menu;
    }
    static QStringList texts(FRMUT* m)
    {
        QStringList t;
        for (int i = 0; i < m->List1->count(); ++i)
            t << m->List1->item(i)->text();
        return t;
    }
    QStringList opened() const
    {
        QStringList o;
        for (const QString& t : kTargets)
            if (Forms().isLoaded(t))
                o << t;
        return o;
    }
    void closeAll()
    {
        for (const QString& t : kTargets)
            Forms().unload(t);
        Forms().unload(FRMUT::Name);
        flushDeletes();
    }
};

TEST_F(OlderUtilityMenu, ListsBillModificationFirstWhateverTheSettingsHold)
{
    for (const int16_t edfm : {int16_t(0), int16_t(1)}) {
        // The older settings row has no such column; a value left in memory changes nothing.
        S().G_D_EDFM = edfm;
        for (const char* type : {"SADM", "ADM", "SUADM"}) {
            FRMUT* m = openMenu(QString::fromLatin1(type));
            const QStringList t = texts(m);
            ASSERT_GE(t.size(), 2);
            EXPECT_EQ(t.at(0), "  BILL EDIT/MODIFY") << type;
            EXPECT_EQ(t.at(1), "  DUES COLLECTION") << type;
            EXPECT_FALSE(t.contains("  BILL CANCILLATION")) << type;
            EXPECT_EQ(m->List1->currentRow(), 0);
            // As many entries, in the same order, as the newer menu lists with editing on.
            S().G_D_EDFM = 1;
            EXPECT_EQ(t.size(), utilityMenuEntries({testEntry("C", "CBC"), testEntry("L", "LIPID PROFILE")},
                                                   Edition::Barcode)
                                    .size());
            S().G_D_EDFM = edfm;
            closeAll();
        }
    }
}

TEST_F(OlderUtilityMenu, EnterOnBillModificationFollowsTheUserType)
{
    const struct {
        const char* type;
        const char* message;
        const char* opens;
    } cases[] = {
        {"SADM", nullptr, "FRMBILLed"},
        {"SUADM", "YOU ARE NOT AUTHORISED", nullptr},
        {"ADM", "YOU ARE NOT AUTHORISED", nullptr},
    };
    for (const auto& c : cases) {
        S().G_D_EDFM = 0;
        FRMUT* m = openMenu(QString::fromLatin1(c.type));
        if (c.message)
            prompts.expect(QString::fromLatin1(c.message));
        m->List1->setCurrentRow(0);
        pressEnter(m->List1);
        flushDeletes();
        prompts.verifyDone();
        EXPECT_FALSE(Forms().isLoaded(FRMUT::Name)) << c.type;
        EXPECT_EQ(opened(), c.opens ? QStringList{QString::fromLatin1(c.opens)} : QStringList{}) << c.type;
        closeAll();
    }
}

TEST_F(OlderUtilityMenu, CancellationNameIsATestNameOnly)
{
    // A test of that name opens the test master on it, never bill modification.
    addTest(3, QStringLiteral("K"), QStringLiteral("BILL CANCILLATION"));
    FRMUT* m = openMenu(users::SADM);
    const int row = texts(m).indexOf("K-BILL CANCILLATION");
    ASSERT_GE(row, 0);
    m->List1->setCurrentRow(row);
    pressEnter(m->List1);
    flushDeletes();
    EXPECT_EQ(opened(), QStringList{"FRMTEJE"});
    EXPECT_EQ(G().CUR_TEST_NAME, "BILL CANCILLATION");
    closeAll();

    // A key that begins no entry takes the first: the test master on its name.
    m = openMenu(users::SADM);
    QTest::keyClicks(m->List1, QStringLiteral("q"));
    flushDeletes();
    EXPECT_EQ(opened(), QStringList{"FRMTEJE"});
    EXPECT_EQ(G().CUR_TEST_NAME, "BILL EDIT/MODIFY");
    closeAll();
}

}  // namespace
