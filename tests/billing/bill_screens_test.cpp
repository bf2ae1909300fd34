// Two bill screens open at once: the new bill and a screen built on the bill screen that
// takes up a stored bill, as the modification and dues screens do. Each keeps its own
// grid cell, search text, totals and sales person.
#include "billing/BillFormFixture.h"

#include "billing/BillRead.h"
#include "billing/SampleDraft.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

// Takes up the stored bill it is made for when it loads, and notes what its save hooks see.
class StoredBillScreen : public BillScreen {
public:
    static inline const QString Name = QStringLiteral("TESTBILL");
    explicit StoredBillScreen(qint64 billNo) : BillScreen(Name, options()), billNo_(billNo) {}

    bool refuse = false;
    QStringList beforeSaveNames;
    QList<qint64> savedBillNos;

protected:
    void loadBill() override
    {
        if (const auto bill = readBill(data(), billNo_))
            showBill(*bill);
        db_.release();
    }
    bool beforeSave(BillDraft& bill) override
    {
        beforeSaveNames << bill.name;
        return !refuse;
    }
    void afterSave(const SaveResult& result) override { savedBillNos << result.billNo; }

private:
    static BillScreenOptions options()
    {
        BillScreenOptions o;
        o.drawsNumbers = false;
        o.showsProfileList = false;
        return o;
    }
    qint64 billNo_;
};

}  // namespace

TEST_F(BillFormTest, TwoBillScreensKeepTheirOwnValues)
{
    BillDraft stored = sampleDraft();
    stored.salesPerson = QStringLiteral("SEEMA");
    const SaveResult res = saveBill(programDb(), stored, SaveOptions{});
    ASSERT_TRUE(res.ok()) << res.error.toStdString();
    Forms().add(StoredBillScreen::Name, [no = res.billNo] { return new StoredBillScreen(no); });

    // The new bill: a test on line 1, a search begun on line 2, a sales person.
    FRMBILL* f = open();
    readyForTests(f);
    typeKeys(QStringLiteral("phor"));
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(lineOf(f, 1), QStringLiteral("PHOSPHORUS|1|200|200|0"));
    typeKeys(QStringLiteral("bl"));
    pressKey(Qt::Key_Escape);
    f->TXT_SALES_PER->setFocus();
    typeKeys(QStringLiteral("ani"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("Dr. ANIL KUMAR"));
    const auto newBill = [f] {
        return QStringList{QString::number(f->BILL_ROW), QString::number(f->BILL_COL), f->SEARCH_TEXT,
                           QString::number(f->BILL_GROSS), f->SALES_PER_TXT};
    };
    const QStringList before = newBill();
    EXPECT_EQ(before, (QStringList{"2", "1", "bl", "200", "Dr. ANIL KUMAR"}));

    // The second screen shows the stored bill and gets a test of its own on line 3.
    auto* s = dynamic_cast<StoredBillScreen*>(Forms().show(StoredBillScreen::Name));
    ASSERT_NE(s, nullptr);
    showActive(s);
    EXPECT_EQ(s->txtname->text(), QStringLiteral("RAVI"));
    EXPECT_EQ(s->TXT_SALES_PER->text(), QStringLiteral("SEEMA"));
    EXPECT_EQ(s->BILL_GROSS, 300);
    EXPECT_EQ(s->SEARCH_TEXT, QString());
    EXPECT_EQ(s->savedBillNo(), res.billNo);
    s->MF2->setFocus();
    s->MF2->setCell(3, 1);
    typeKeys(QStringLiteral("haem"));
    EXPECT_EQ(s->SEARCH_TEXT, QStringLiteral("haem"));
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(s->MF2->TextMatrix(3, 1), QStringLiteral("HAEMOGLOBIN"));
    EXPECT_EQ((QStringList{QString::number(s->BILL_ROW), QString::number(s->BILL_GROSS), s->SALES_PER_TXT}),
              (QStringList{"4", "355", "SEEMA"}));

    // Nothing of it reached the new bill, which carries on where it was.
    EXPECT_EQ(newBill(), before);
    showActive(f);
    f->MF2->setFocus();
    f->MF2->setCell(2, 1);
    typeKeys(QStringLiteral("o"));
    EXPECT_EQ(f->SEARCH_TEXT, QStringLiteral("blo"));
    EXPECT_EQ(s->SEARCH_TEXT, QString());

    // The second screen's save runs its hooks and replaces the stored bill's rows.
    s->refuse = true;
    EXPECT_FALSE(s->SAVE());
    EXPECT_EQ(column("SELECT ITEM FROM SALES ORDER BY SL"), (QStringList{"ALP", "BS"}));
    s->refuse = false;
    ASSERT_TRUE(s->SAVE());
    EXPECT_EQ(s->beforeSaveNames, (QStringList{"RAVI", "RAVI"}));
    EXPECT_EQ(s->savedBillNos, (QList<qint64>{res.billNo}));
    EXPECT_EQ(column("SELECT ITEM FROM SALES ORDER BY SL"), (QStringList{"ALP", "BS", "HAEMOGLOBIN"}));
    EXPECT_EQ(f->BILL_GROSS, 200);
}
