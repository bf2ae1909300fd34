// Every program-wide store starts afresh, so nothing one test (or run) leaves reaches the next.
#include "support/DeskTest.h"

#include "common/HandOver.h"
#include "common/Log.h"
#include "data/Settings.h"
#include "labtests/FRMNT.h"
#include "masters/FRMWI_HandOver.h"
#include "reports/ReportLoadState.h"
#include "shell/ProgramState.h"

using namespace kesta;
using namespace kesta::test;

// Adds nothing to DeskTest; it only gives the suite its own name.
class ProgramState : public DeskTest {};

TEST_F(ProgramState, ResetLeavesNothingOfTheLastRun)
{
    // Registered and also shown, so the reset has both a loaded form and a registered one to drop.
    standIns({QStringLiteral("LEFTOVER")});
    ASSERT_NE(Forms().show(QStringLiteral("LEFTOVER")), nullptr);
    // Every store gets a value that differs from the one expected after the reset, or its check
    // would pass without any reset: CONN_OPEN goes from -1 to 0, for example.
    G().edition = Edition::Sms;
    G().CONN_OPEN = -1;
    G().CUR_TEST_NAME = QStringLiteral("ESR");
    S().G_D_COMP_NAME = QStringLiteral("ZEN LAB");
    H().SEL_AGE = QStringLiteral("40");
    H().KEY_FLAG = -1;
    RP().SEL_REF_NO = QStringLiteral("17");
    NOTE_LINES()[3] = QStringLiteral("FASTING");
    PL().PICK_TEXT = QStringLiteral("A");
    logWarning(QStringLiteral("a line"));

    resetProgramState();

    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("LEFTOVER")));
    // A separate check from isLoaded(), because unloading a form does not by itself take its name
    // off the register.
    EXPECT_TRUE(Forms().registeredForms().isEmpty());
    EXPECT_EQ(G().edition, Edition::Barcode);
    EXPECT_EQ(G().CONN_OPEN, 0);
    EXPECT_TRUE(G().CUR_TEST_NAME.isEmpty());
    EXPECT_TRUE(S().G_D_COMP_NAME.isEmpty());
    EXPECT_TRUE(H().SEL_AGE.isEmpty());
    EXPECT_EQ(H().KEY_FLAG, 0);
    EXPECT_TRUE(RP().SEL_REF_NO.isEmpty());
    EXPECT_TRUE(NOTE_LINES()[3].isEmpty());
    EXPECT_TRUE(PL().PICK_TEXT.isEmpty());
    EXPECT_TRUE(recentLog().isEmpty());
}
