// The report list driven by keys: the look-ups of its four boxes, opening the report form
// that fits a line on that line's bill, taking a line off the list, and the deletion of a
// listed bill with its saved results, with its question and its count.
#include "reports/report_list_fixture.h"

#include "billing/BillDelete.h"
#include "billing/StoredBill.h"
#include "platform/forms/VbEvents.h"
#include "support/TestServer.h"

#include <QSet>

using namespace kesta;
using namespace kesta::test;

namespace {

class ReportListForm : public ReportListFixture {
protected:
    void SetUp() override
    {
        ReportListFixture::SetUp();
        G().LOGIN_USER_TYPE = QStringLiteral("SADM");
        addBill(1, QStringLiteral("17"), {2024, 3, 5}, QStringLiteral("ASHA RAO"), QStringLiteral("9876543210"),
                {QStringLiteral("HB"), QStringLiteral("GENERAL")});
        addBill(3, QStringLiteral("9"), {2024, 3, 9}, QStringLiteral("ASHA RAO"), QStringLiteral("9876543210"),
                {QStringLiteral("HISTOPATH")});
        for (int t = 1; t <= 3; ++t)
            addResult({.ref = 17, .billNo = 1, .test = QStringLiteral("HB"), .tsCode = QStringLiteral("41"), .tCode = t});
    }

    // Column c of every data row down to the last one written.
    static QStringList col(FRMRPL* f, int c)
    {
        int last = 0;
        for (int r = 1; r < f->MF3->Rows(); ++r)
            for (int k = 1; k < f->MF3->Cols(); ++k)
                if (!f->MF3->TextMatrix(r, k).isEmpty())
                    last = r;
        QStringList out;
        for (int r = 1; r <= last; ++r)
            out << f->MF3->TextMatrix(r, c);
        return out;
    }

    static void search(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        typeKeys(text);
        pressKey(Qt::Key_Return);
    }

    // Bills 1001 .. 1000 + n of one day, one line each, of one name.
    void addOneLineBills(int n, const QString& name)
    {
        sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, AMOUNT, DREF, USER_NAME, TIME) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "SELECT 1000 + i, '2024-04-01', ?, 1, 'HB', 100, CAST(1000 + i AS TEXT), 'DESK', "
                           "'10:00:00' FROM n")
                .arg(n),
            {name});
    }

    // Into the grid, down to the row, Enter in the first column.
    static void enterOnRow(FRMRPL* f, int row)
    {
        f->MF3->setFocus();
        ASSERT_EQ(f->MF3->Row(), 1);
        for (int r = 1; r < row; ++r)
            pressKey(Qt::Key_Down);
        ASSERT_EQ(f->MF3->Row(), row);
        ASSERT_EQ(f->MF3->Col(), 1);
        pressKey(Qt::Key_Return);
    }
};

TEST_F(ReportListForm, EachBoxListsByItsKeyAndANewListingReplacesTheOld)
{
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), f->Command1);

    // A name is found whole: its beginning finds nobody.
    prompts.expect(QStringLiteral("Bill No Not Found"));
    search(f->TXTN, QStringLiteral("asha"));
    EXPECT_TRUE(col(f, 4).isEmpty());
    search(f->TXTN, QStringLiteral("asha rao"));
    EXPECT_EQ(col(f, 3), (QStringList{"BILL DETAILS", "ASHA RAO", "", "ASHA RAO", "REPORT DETAILS", "ASHA RAO"}));
    EXPECT_EQ(col(f, 4), (QStringList{"", "HB", "GENERAL", "HISTOPATH", "", "HB"}));
    EXPECT_EQ(col(f, 8), (QStringList{"", "1", "1", "3", "", "1"}));
    EXPECT_EQ(col(f, 1), (QStringList{"", "17", "", "9", "", "17"}));

    // A shorter listing leaves nothing of the longer one below it.
    search(f->TXTKOT, QStringLiteral("3"));
    EXPECT_EQ(col(f, 4), (QStringList{"", "HISTOPATH"}));

    // The mobile number lists the bill lines and no saved report (the saved HB of bill 1
    // was listed under REPORT DETAILS).
    search(f->TXTMOB, QStringLiteral("9876543210"));
    EXPECT_EQ(col(f, 8), (QStringList{"", "1", "1", "3"}));
    EXPECT_EQ(col(f, 3), (QStringList{"BILL DETAILS", "ASHA RAO", "", "ASHA RAO"}));

    // Saved results without bill lines: told, and still listed.
    addResult({.ref = 44, .billNo = 12, .test = QStringLiteral("ESR"), .tsCode = QStringLiteral("7")});
    prompts.expect(QStringLiteral("Bill No Not Found"));
    search(f->TXTREF, QStringLiteral("44"));
    EXPECT_EQ(col(f, 4), (QStringList{"", "ESR"}));
    EXPECT_EQ(col(f, 3).value(0), QStringLiteral("REPORT DETAILS"));

    // No number: nothing happens, the list stays.
    search(f->TXTREF, QStringLiteral("abc"));
    EXPECT_EQ(col(f, 4), (QStringList{"", "ESR"}));

    // An empty name box looks for the bills saved without a name: none here, and the user
    // is told so.
    prompts.expect(QStringLiteral("Bill No Not Found"));
    f->TXTN->setFocus();
    f->TXTN->selectAll();
    pressKey(Qt::Key_Delete);
    ASSERT_TRUE(f->TXTN->text().isEmpty());
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(col(f, 4).isEmpty());
    prompts.verifyDone();
}

TEST_F(ReportListForm, AListingLongerThanTheGridShowsWhatFitsAndSaysSo)
{
    // A thousand one-line bills of one name, and a saved test of the first: 1001 lines, and
    // the grid's 999 rows hold a heading and 998 of them.
    sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, AMOUNT, DREF, USER_NAME, TIME, DMBN) "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                       "SELECT 1000 + i, '2024-04-01', 'RAVI KUMAR', 1, 'HB', 100, CAST(1000 + i AS TEXT), 'DESK', "
                       "'10:00:00', '9000000000' FROM n"));
    addResult({.ref = 1001, .date = {2024, 4, 1}, .billNo = 1001, .name = QStringLiteral("RAVI KUMAR"),
               .test = QStringLiteral("HB"), .tsCode = QStringLiteral("41")});
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    // The grid grew to every line found, and nothing was said.
    prompts.expect(QStringLiteral(
        "THE LIST SHOWS THE FIRST 998 LINES FOUND: SEARCH BY REF NO. OR BILL NO TO SEE THE REST"));
    search(f->TXTN, QStringLiteral("ravi kumar"));
    EXPECT_EQ(f->MF3->Rows(), 1000);
    EXPECT_EQ(f->MF3->TextMatrix(1, 3), QStringLiteral("BILL DETAILS"));
    EXPECT_EQ(f->MF3->TextMatrix(2, 8), QStringLiteral("1001"));
    EXPECT_EQ(f->MF3->TextMatrix(999, 0), QStringLiteral("999"));
    prompts.verifyDone();
    // Ctrl+End in the grid goes to the last row, and every row on the way shows its line.
    f->MF3->setFocus();
    pressKey(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(f->MF3->Row(), 999);
    EXPECT_EQ(f->MF3->TextMatrix(999, 8), QStringLiteral("1998"));
    ASSERT_TRUE(f->lineAt(999).has_value());
    EXPECT_EQ(f->lineAt(999)->billNo, 1998);
    for (int r = 2; r <= 999; ++r)
        ASSERT_EQ(f->MF3->TextMatrix(r, 8), QString::number(999 + r)) << r;

    // A listing that fits says nothing more.
    search(f->TXTKOT, QStringLiteral("1001"));
    EXPECT_EQ(col(f, 4), (QStringList{"", "HB", "", "HB"}));
    prompts.verifyDone();
}

TEST_F(ReportListForm, PageDownShowsEveryLineOnceAndInOrder)
{
    addOneLineBills(300, QStringLiteral("MEENA JOSHI"));
    addResult({.ref = 1001, .date = {2024, 4, 1}, .billNo = 1001, .name = QStringLiteral("MEENA JOSHI"),
               .test = QStringLiteral("HB"), .tsCode = QStringLiteral("41")});
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    search(f->TXTN, QStringLiteral("meena joshi"));
    f->MF3->setFocus();
    QSet<int> rowsSeen;
    for (int i = 0; i < 400 && f->MF3->Row() < 303; ++i) {
        pressKey(Qt::Key_PageDown);
        rowsSeen.insert(f->MF3->Row());
    }
    EXPECT_GT(rowsSeen.size(), 5);  // it went down screen by screen
    QStringList bills;
    for (int r = 2; r <= 301; ++r)
        bills << f->MF3->TextMatrix(r, 8);
    QStringList expected;
    for (int b = 1001; b <= 1300; ++b)
        expected << QString::number(b);
    EXPECT_EQ(bills, expected);
    // The saved test's block follows the bills' last line.
    EXPECT_EQ(f->MF3->TextMatrix(302, 3), QStringLiteral("REPORT DETAILS"));
    EXPECT_EQ(f->MF3->TextMatrix(303, 4), QStringLiteral("HB"));
    EXPECT_EQ(f->MF3->TextMatrix(304, 4), QString());
}

TEST_F(ReportListForm, ALineSavedOrDeletedAtAnotherDeskWhileTheListIsLookedAtShowsNoLineTwiceAndPassesNoneOver)
{
    struct Case {
        const char* what;
        QString change;
        QStringList firstBills;  // rows 2.. once scrolled to the end
        int lines;
    };
    const QList<Case> cases{
        {"a bill deleted above the lines not yet seen", "DELETE FROM SALES WHERE BILL_NO = 1003",
         {"1001", "1002", "1004", "1005"}, 299},
        {"a bill of an earlier day saved", "INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, AMOUNT, DREF) "
                                           "VALUES (2000, '2024-03-01', 'MEENA JOSHI', 1, 'ESR', 50, '2000')",
         {"2000", "1001", "1002", "1003"}, 301},
        {"a bill saved after the last one", "INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, AMOUNT, DREF) "
                                            "VALUES (2000, '2024-05-01', 'MEENA JOSHI', 1, 'ESR', 50, '2000')",
         {"1001", "1002", "1003", "1004"}, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql(QStringLiteral("DELETE FROM SALES WHERE WT_NAME = 'MEENA JOSHI'"));
        addOneLineBills(300, QStringLiteral("MEENA JOSHI"));
        FRMRPL* f = openList();
        ASSERT_NE(f, nullptr);
        search(f->TXTN, QStringLiteral("meena joshi"));
        ASSERT_EQ(f->MF3->TextMatrix(4, 8), QStringLiteral("1003"));
        sql(c.change);
        f->MF3->setFocus();
        pressKey(Qt::Key_End, Qt::ControlModifier);
        QStringList shown;
        QSet<QString> once;
        for (int r = 2; r < f->MF3->Rows() && !f->MF3->TextMatrix(r, 8).isEmpty(); ++r) {
            shown << f->MF3->TextMatrix(r, 8);
            EXPECT_FALSE(once.contains(shown.last())) << "bill " << shown.last().toStdString() << " twice";
            once.insert(shown.last());
        }
        EXPECT_EQ(shown.mid(0, 4), c.firstBills);
        EXPECT_EQ(shown.size(), c.lines);
        Forms().unload(FRMRPL::Name);
    }
}

TEST_F(ReportListForm, EnterOnALineOpensTheFittingFormOnThatLinesBill)
{
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    search(f->TXTN, QStringLiteral("ASHA RAO"));

    // The second line of bill 1 shows no reference number, yet opens bill 1.
    enterOnRow(f, 3);
    ASSERT_EQ(BillFormDouble::opened().size(), 1);
    EXPECT_EQ(BillFormDouble::opened().at(0), (BillFormDouble::Opening{"FRMGN", "17", QDate(2024, 3, 5)}));
    EXPECT_EQ(RP().FROM_RPT_LIST, -1);
    EXPECT_EQ(G().CUR_TEST_NAME, QStringLiteral("GENERAL"));

    showActive(f);
    enterOnRow(f, 4);
    ASSERT_EQ(BillFormDouble::opened().size(), 2);
    EXPECT_EQ(BillFormDouble::opened().at(1), (BillFormDouble::Opening{"FRMHIST", "9", QDate(2024, 3, 9)}));

    // A heading row names no bill: nothing opens.
    showActive(f);
    enterOnRow(f, 1);
    EXPECT_EQ(BillFormDouble::opened().size(), 2);
    EXPECT_FALSE(Forms().isLoaded(FRMRP::Name));
}

TEST_F(ReportListForm, AValueTestOpensTheReportFormLoadedWithThatBillEvenWhenItShowedAnother)
{
    addBill(2, QStringLiteral("18"), {2024, 3, 5}, QStringLiteral("RAVI"), QStringLiteral("91"), {QStringLiteral("HB")});
    FRMRP* desk = openReportDeskOnBill(QStringLiteral("05/03/2024"), QStringLiteral("18"));
    ASSERT_NE(desk, nullptr);
    ASSERT_TRUE(desk->billLoaded());
    ASSERT_EQ(desk->txtname->text(), QStringLiteral("RAVI"));

    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    search(f->TXTREF, QStringLiteral("17"));
    enterOnRow(f, 2);
    EXPECT_TRUE(BillFormDouble::opened().isEmpty());
    auto* shown = Forms().form<FRMRP>(FRMRP::Name);
    ASSERT_EQ(shown, desk);
    EXPECT_TRUE(desk->billLoaded());
    EXPECT_EQ(desk->TXTREF->text(), QStringLiteral("17"));
    EXPECT_EQ(desk->txtname->text(), QStringLiteral("ASHA RAO"));
    EXPECT_EQ(desk->TXTBILL->text(), QStringLiteral("1"));
    EXPECT_EQ(RP().FROM_RPT_LIST, -1);
}

TEST_F(ReportListForm, TheReportFormOpenedFromTheListIsReadyForResults)
{
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    search(f->TXTMOB, QStringLiteral("9876543210"));
    enterOnRow(f, 2);
    auto* desk = Forms().form<FRMRP>(FRMRP::Name);
    ASSERT_NE(desk, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(desk->billLoaded());
    EXPECT_EQ(desk->TXTRDT->text(), QStringLiteral("05/03/2024"));
    // The result grid has the focus; the day's bill list does not cover it.
    EXPECT_EQ(QApplication::focusWidget(), desk->MF3);
    EXPECT_TRUE(desk->MF2->isHidden());
}

TEST_F(ReportListForm, F9TakesALineOffTheListOnly)
{
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    search(f->TXTREF, QStringLiteral("17"));
    f->MF3->setFocus();
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_F9);
    EXPECT_EQ(col(f, 4).value(1), QString());
    EXPECT_EQ(col(f, 8).value(1), QStringLiteral("1"));  // column 8 keeps its text
    EXPECT_FALSE(f->lineAt(2).has_value());
    // Enter on the emptied line opens nothing; the stored bill is intact.
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(Forms().isLoaded(FRMRP::Name));
    EXPECT_EQ(count(QStringLiteral("SALES"), 1), 2);
    EXPECT_EQ(count(QStringLiteral("PER_DT"), 1), 3);
}

TEST_F(ReportListForm, DeleteDataAsksNamingTheBillThenRemovesItWithItsResultsButNotItsReceipts)
{
    sql(QStringLiteral("INSERT INTO RECEIVE (DREC_NO, REC_DT, DUES_RECE) VALUES (1, '2024-04-02', 50)"));
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->Command2->isVisible());
    search(f->TXTN, QStringLiteral("asha rao"));
    // The chosen line is of bill 1; the bill number box holds another number, which does not count.
    f->TXTKOT->setText(QStringLiteral("3"));
    f->MF3->setFocus();
    pressKey(Qt::Key_Down);
    const QString question =
        QStringLiteral("ARE YOU SURE TO DELETE BILL NO 1 (ASHA RAO)?\n") + billing::deletedAndKeptText(Edition::Barcode);

    prompts.answer(question, false);
    f->Command2->setFocus();
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    EXPECT_TRUE(prompts.askedDefaultNo.contains(question));
    EXPECT_EQ(count(QStringLiteral("PER_DT"), 1), 3);
    EXPECT_EQ(count(QStringLiteral("SALES"), 1), 2);

    prompts.answer(question, true);
    prompts.expect(QStringLiteral("DATA DELETED SUCCESSFULLY\nBILL NO 1 - BILL LINES: 2, SAVED RESULT LINES: 3"));
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    EXPECT_EQ(count(QStringLiteral("PER_DT"), 1), 0);
    EXPECT_EQ(count(QStringLiteral("SALES"), 1), 0);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM RECEIVE WHERE DREC_NO = 1")).value(0), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("SALES"), 3), 1);
    // The list shows what is left: the other bill.
    EXPECT_FALSE(col(f, 3).contains(QStringLiteral("REPORT DETAILS")));
    EXPECT_EQ(col(f, 8), (QStringList{"", "3"}));
}

TEST_F(ReportListForm, DeleteDataDeletesNothingWhenTheBillChangedAfterItWasListed)
{
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    search(f->TXTKOT, QStringLiteral("1"));
    f->MF3->setFocus();
    pressKey(Qt::Key_Down);
    // Another desk gives the bill another reference number after the list showed it.
    ASSERT_TRUE(db::exec(anotherDesk(), QStringLiteral("UPDATE SALES SET DREF = '18' WHERE BILL_NO = 1")).isActive());

    prompts.answer(QStringLiteral("ARE YOU SURE TO DELETE BILL NO 1 (ASHA RAO)?\n") +
                       billing::deletedAndKeptText(Edition::Barcode),
                   true);
    prompts.expect(billing::kBillChangedElsewhere);
    f->Command2->setFocus();
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    EXPECT_EQ(count(QStringLiteral("SALES"), 1), 2);
    EXPECT_EQ(count(QStringLiteral("PER_DT"), 1), 3);
}

TEST_F(ReportListForm, DeleteDataIsForSupervisorsOnly)
{
    G().LOGIN_USER_TYPE = QStringLiteral("ADM");
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->Command2->isVisible());
    search(f->TXTREF, QStringLiteral("17"));
    f->MF3->setFocus();
    pressKey(Qt::Key_Down);
    // Even when reached some other way, the handler refuses.
    prompts.expect(QStringLiteral("YOU ARE NOT AUTHORISED"));
    f->Command2_Click();
    prompts.verifyDone();
    EXPECT_EQ(count(QStringLiteral("PER_DT"), 1), 3);
}

TEST_F(ReportListForm, QuitShowsTheUtilityMenu)
{
    standIns({QStringLiteral("FRMUT")});
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    f->Command1->click();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMRPL::Name));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMUT")));
}

}  // namespace
