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
