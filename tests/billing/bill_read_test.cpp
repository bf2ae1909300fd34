// Reading a stored bill back: what saveBill wrote, readBill gives again.
#include "support/DeskTest.h"

#include "billing/BillRead.h"
#include "billing/BillSave.h"
#include "billing/SampleDraft.h"
#include "data/Database.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

QStringList texts(const QVariantList& row)
{
    QStringList out;
    for (const QVariant& v : row)
        out << v.toString();
    return out;
}

}  // namespace

class BillRead : public DeskTest {};

TEST_F(BillRead, SavedBillReadsBackAsTheSameBill)
{
    BillDraft saved = sampleDraft();
    saved.uhid = QStringLiteral("5705032024171035");
    saved.salesPerson = QStringLiteral("Dr. ANIL KUMAR");
    saved.medDate = QStringLiteral("06/03/2024");
    saved.refund = QStringLiteral("0");
    const SaveResult res = saveBill(programDb(), saved, SaveOptions{});
    ASSERT_TRUE(res.ok()) << res.error.toStdString();
    saved.billNo = QString::number(res.billNo);

    QString error;
    const auto read = readBill(programDb(), res.billNo, &error);
    ASSERT_TRUE(read) << error.toStdString();

    // The header as the boxes showed it.
    EXPECT_EQ((QStringList{read->billNo, read->billDate, read->medDate, read->ref, read->name, read->title, read->age,
                           read->sex, read->mobile, read->patientType, read->doctor, read->salesPerson, read->uhid,
                           read->investigation, read->userName, read->userType}),
              (QStringList{"57", "05/03/2024", "06/03/2024", "17", "RAVI", "Mr. ", "35", "Yrs./M", "9876543210", "CGS",
                           "Dr. RAMAN", "Dr. ANIL KUMAR", "5705032024171035", "ALP,BS,", "DESK", "ADM"}));
    EXPECT_EQ(read->time, QTime(10, 35, 12));
    // The totals, as stored (whole-number columns hold the amounts brought to whole numbers;
    // the amount paid keeps its paise).
    EXPECT_EQ((QStringList{read->gross, read->discountTyped, read->collection, read->net, read->payment, read->due,
                           read->refund}),
              (QStringList{"300", "10", "50", "340", "150.5", "189.5", "0"}));
    EXPECT_EQ(read->discountAmount, 10);
    EXPECT_EQ(read->outsideAmount, 40);
    // The billable lines in their order, each with its fifteen cells; the free line was never stored.
    ASSERT_EQ(read->rows.size(), 2);
    EXPECT_EQ(read->rows.at(0), (QStringList{"ALP", "1", "120", "120", "7", "G7", "Single", "7", "12", "0",
                                             "BIOCHEMISTRY", "BIO", "2", "SD-ALP", " "}));
    EXPECT_EQ(read->rows.at(1).at(0), "BS");

    // Saving what was read writes the very rows the first save wrote.
    const QList<QVariantList> again = salesRows(*read), first = salesRows(saved);
    ASSERT_EQ(again.size(), first.size());
    for (int i = 0; i < first.size(); ++i)
        EXPECT_EQ(texts(again.at(i)), texts(first.at(i))) << "line " << i + 1;
    QStringList summaryAgain = texts(dsaleRow(*read)), summaryFirst = texts(dsaleRow(saved));
    // Except the group of the last grid row walked, which the stored lines do not keep.
    for (QStringList* l : {&summaryAgain, &summaryFirst})
        l->remove(11, 2);
    EXPECT_EQ(summaryAgain, summaryFirst);
}

TEST_F(BillRead, ABillNumberWithNothingStoredReadsAsAnEmptyBill)
{
    QString error;
    const auto read = readBill(programDb(), 999, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_TRUE(read->rows.isEmpty());
    EXPECT_TRUE(read->name.isEmpty());
}

TEST_F(BillRead, WithoutASummaryRowTheTotalsAreReckonedFromTheLines)
{
    const SaveResult res = saveBill(programDb(), sampleDraft(), SaveOptions{});
    ASSERT_TRUE(res.ok());
    sql(QStringLiteral("DELETE FROM DSALE"));
    const auto read = readBill(programDb(), res.billNo);
    ASSERT_TRUE(read);
    // 300 less the discount of 10, and the charge of 50.
    EXPECT_EQ((QStringList{read->net, read->due, read->refund}), (QStringList{"340", "189.5", "0"}));
}

// What the cancel and delete questions say of a bill's money, read as the bill stands when
// asked: the money taken (the payment at billing and a later receipt), or, with no question,
// the words of the cancel or of the delete for a bill gone, and the reason for one unreadable.
TEST_F(BillRead, TheMoneyQuestionReadsTheBillAsItStandsOrSaysWhyItAsksNothing)
{
    const SaveResult res = saveBill(programDb(), sampleDraft(), SaveOptions{});
    ASSERT_TRUE(res.ok()) << res.error.toStdString();
    sql(QStringLiteral("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, DUES_BAL, REC_DT) VALUES (?, '17', 100, 89.5, "
                       "'2024-03-07')"),
        {res.billNo});
    const qint64 gone = res.billNo + 1;
    using For = MoneyQuestion::For;
    struct Case {
        qint64 billNo;
        For purpose;
        const char* line;
        const char* refusal;
    };
    const Case cases[] = {
        {res.billNo, For::Cancel, "MONEY TAKEN ON THE BILL: Rs.250.50", ""},
        {res.billNo, For::Delete, "MONEY TAKEN ON THE BILL: Rs.250.50", ""},
        {gone, For::Cancel, "", "NOTHING CANCELLED"},
        {gone, For::Delete, "", "IS NO LONGER STORED: NOTHING DELETED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.billNo);
        const MoneyQuestion q = moneyQuestion(programDb(), c.billNo, false, c.purpose);
        EXPECT_EQ(q.ok(), QString::fromLatin1(c.refusal).isEmpty());
        EXPECT_EQ(q.gone, c.billNo == gone);
        EXPECT_EQ(q.line, QString::fromLatin1(c.line));
        if (*c.refusal)
            EXPECT_TRUE(q.refusal.endsWith(QString::fromLatin1(c.refusal))) << q.refusal.toStdString();
        else
            EXPECT_TRUE(q.refusal.isEmpty()) << q.refusal.toStdString();
        if (q.gone)
            EXPECT_TRUE(q.refusal.startsWith(QStringLiteral("BILL NO %1 ").arg(gone))) << q.refusal.toStdString();
    }

    // Bills that cannot be read are not asked about either: the reason is told.
    sql(QStringLiteral("DROP TABLE RECEIVE"));
    const MoneyQuestion q = moneyQuestion(programDb(), res.billNo, false, For::Delete);
    EXPECT_FALSE(q.ok());
    EXPECT_FALSE(q.gone);
    EXPECT_TRUE(q.line.isEmpty());
    EXPECT_TRUE(q.refusal.startsWith(QStringLiteral("THE BILL COULD NOT BE READ: "))) << q.refusal.toStdString();
}
