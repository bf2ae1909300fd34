// DELETE DATA on the report list, driven with keys: the listed bill's lines, summary and saved
// results go; its receipts, report notes and general and histopathology reports stay, and the
// question says which is which.
#include "reports/report_list_fixture.h"

using namespace kesta;
using namespace kesta::test;

namespace {

// Sets up one bill with a row in each table the delete must empty or spare, except the bill
// summary, which the test adds itself. The row counts chosen here reappear in the success message
// the test expects.
class ReportListKeeps : public ReportListFixture {
protected:
    void SetUp() override
    {
        ReportListFixture::SetUp();
        G().LOGIN_USER_TYPE = QStringLiteral("SADM");
        addBill(1, QStringLiteral("17"), {2024, 3, 5}, QStringLiteral("ASHA RAO"), QStringLiteral("9876543210"),
                {QStringLiteral("HB"), QStringLiteral("GENERAL")});
        // Two result lines of the one test HB, differing only in tCode, so the delete has to
        // report 2 saved lines, not 1 test.
        for (int t = 1; t <= 2; ++t)
            addResult({.ref = 17, .billNo = 1, .test = QStringLiteral("HB"), .tsCode = QStringLiteral("41"), .tCode = t});
        sql(QStringLiteral("INSERT INTO RECEIVE (DREC_NO, REC_DT, DUES_RECE) VALUES (1, '2024-04-02', 50)"));
        sql(QStringLiteral("INSERT INTO DNOTE_PER (DNT1, DREF, BILL_NO) VALUES ('FASTING', '17', 1)"));
        for (const char* report : {"PERG_DT", "PERH_DT"})
            sql(QStringLiteral("INSERT INTO %1 (REF_NO, REC_DT, TEST_V, BILL_NO) VALUES (17, '2024-03-05', 'x', 1)")
                    .arg(QLatin1String(report)));
    }
};

}  // namespace

TEST_F(ReportListKeeps, DeleteDataTakesTheLinesSummaryAndResultsAndKeepsReceiptsNotesAndReports)
{
    sql(QStringLiteral("INSERT INTO DSALE (BILL_NO, BILL_DT, DREF) VALUES (1, '2024-03-05', '17')"));
    FRMRPL* f = openList();
    ASSERT_NE(f, nullptr);
    // The key typed is the reference number 17, while the question below names bill number 1: the
    // two differ, so mixing them up would show.
    f->TXTREF->setFocus();
    typeKeys(QStringLiteral("17"));
    pressKey(Qt::Key_Return);
    f->MF3->setFocus();
    pressKey(Qt::Key_Down);

    // Both prompts are set up before the key press, because the delete asks and reports while that
    // key is being handled.
    prompts.answer(QStringLiteral("ARE YOU SURE TO DELETE BILL NO 1 (ASHA RAO)?\n"
                                  "DELETED: BILL LINES, BILL SUMMARY, SAVED RESULT LINES.\n"
                                  "KEPT: RECEIPTS, REPORT NOTES, HISTOPATHOLOGY REPORT LINES, GENERAL REPORT LINES."),
                   true);
    // 2 bill lines are HB and GENERAL, 1 summary is the DSALE row, 2 result lines are tCode 1 and
    // 2.
    prompts.expect(QStringLiteral("DATA DELETED SUCCESSFULLY\nBILL NO 1 - BILL LINES: 2, BILL SUMMARY: 1, "
                                  "SAVED RESULT LINES: 2"));
    f->Command2->setFocus();
    pressKey(Qt::Key_Space);
    prompts.verifyDone();

    for (const char* gone : {"SALES", "DSALE", "PER_DT"})
        EXPECT_EQ(count(QString::fromLatin1(gone), 1), 0) << gone;
    for (const char* kept : {"DNOTE_PER", "PERG_DT", "PERH_DT"})
        EXPECT_EQ(count(QString::fromLatin1(kept), 1), 1) << kept;
    // RECEIVE holds the bill number in DREC_NO, not BILL_NO, so it gets its own query.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM RECEIVE WHERE DREC_NO = 1")).value(0), QStringLiteral("1"));
}
