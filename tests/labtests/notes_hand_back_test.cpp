#include "support/DeskTest.h"

#include "labtests/FRMNT.h"

#include <QLineEdit>

using namespace kesta;
using namespace kesta::test;

namespace {
using Lines = std::array<QString, 10>;
}

// The notes window reports to the form that opened it last: a report form opening it after
// the test master must not have its lines written into the test master's notes.
TEST_F(DeskTest, NotesWindowHandsItsLinesToTheFormThatOpenedItLast)
{
    NOTE_LINES() = {};
    QObject testMaster, reportDesk;
    QList<Lines> toTestMaster, toReportDesk;
    int testMasterDone = 0, reportDeskDone = 0;
    // The test master sets its receivers one by one.
    auto* notes = qobject_cast<FRMNT*>(Forms().show(FRMNT::Name));
    ASSERT_NE(notes, nullptr);
    notes->owner = &testMaster;
    notes->LinesChanged = [&](const Lines& l) { toTestMaster << l; };
    notes->Done = [&] { ++testMasterDone; };

    ASSERT_EQ(FRMNT::openFor(&reportDesk, [&](const Lines& l) { toReportDesk << l; }, [&] { ++reportDeskDone; }),
              notes);
    showActive(notes);
    notes->TXTNT1->setFocus();
    typeKeys(QStringLiteral("fasting sample"));
    pressKey(Qt::Key_Return);  // leaves the first box: its line is handed back
    EXPECT_EQ(NOTE_LINES()[0], QStringLiteral("fasting sample"));
    ASSERT_FALSE(toReportDesk.isEmpty());
    EXPECT_EQ(toReportDesk.last()[0], QStringLiteral("fasting sample"));

    notes->TXTNT10->setFocus();
    typeKeys(QStringLiteral("repeat"));
    pressKey(Qt::Key_Return);  // Enter in the last box closes the window
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMNT::Name));
    EXPECT_EQ(NOTE_LINES()[9], QStringLiteral("repeat"));
    EXPECT_EQ(toReportDesk.last()[9], QStringLiteral("repeat"));
    EXPECT_EQ(reportDeskDone, 1);
    EXPECT_TRUE(toTestMaster.isEmpty());
    EXPECT_EQ(testMasterDone, 0);
}
