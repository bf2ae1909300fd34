// The report desk's notes window closed by its window's own close: the keyboard comes back to
// the result grid of the desk, as after Enter in its last line.
#include "reports/load_fixture.h"

#include "labtests/FRMNT.h"

using namespace kesta;
using namespace kesta::test;

class ReportNotesFocus : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(FRMNT::Name, [] { return new FRMNT; });
        addTemplate({.test = "ESR", .tsCode = "12", .description = "ESR"});
        addSale({.billNo = 30, .date = {2024, 3, 5}, .ref = "17", .item = "ESR", .tsCode = "12", .name = "FIRST"});
    }
};

TEST_F(ReportNotesFocus, ClosingTheNotesWindowGivesTheGridTheFocus)
{
    FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->txtname->text(), "FIRST");
    f->CMDNT->setFocus();
    pressKey(Qt::Key_Return);
    auto* notes = Forms().form<FRMNT>(FRMNT::Name);
    ASSERT_NE(notes, nullptr);
    showActive(notes);
    ASSERT_EQ(QApplication::focusWidget(), notes->TXTNT1);
    typeKeys("kept");

    notes->close();
    flushDeletes();
    QApplication::processEvents();
    EXPECT_FALSE(Forms().isLoaded(FRMNT::Name));
    EXPECT_EQ(NOTE_LINES()[0], "kept");
    EXPECT_EQ(QApplication::activeWindow(), f->window());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
}
