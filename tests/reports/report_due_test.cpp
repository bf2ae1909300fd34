// The due on the report desk: the bill stored as the bill screen stores it, found by its
// reference number with the keys, and its due shown and applied to the print to the paisa,
// the payment at billing and every receipt since counted.
#include "reports/load_fixture.h"
#include "reports/road_bill.h"
#include "support/RecordingPrompter.h"

#include "billing/BillFigures.h"
#include "reports/printlayout/PrintChoice.h"

#include <QGroupBox>

using namespace kesta;
using namespace kesta::test;

namespace {

struct Money {
    const char* lft;      // line amounts of the bill's two tests
    const char* tsh;
    const char* net;
    const char* payment;  // paid at billing
    QVariantList receipts;
};

}  // namespace

class ReportDue : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(FRMNT::Name, [] { return new FRMNT; });
        setSetting("D_RPT_TY_RNTM", 0);
        setSetting("D_BL_CL", 0);
        setSetting("D_DUE_RPT", 0);
        setSetting("D_END_RPT", 0);
        setSetting("D_PRINT_MOD", "L");
        setSetting("d_kot_printer", "");
        addTemplate({.test = "LFT", .tsCode = "12", .tCode = 1, .description = "ALBUMIN", .normal = "3.5-5.0",
                     .type = " ", .unit = "g/dl", .style = "N", .reportName = "LIVER"});
        addTemplate({.test = "TSH", .tsCode = "13", .tCode = 1, .description = "TSH", .normal = "0.4-4.0",
                     .type = " ", .unit = "uIU/ml", .style = "N", .reportName = "LIVER"});
    }

    // A bill of reference 17 of 05/03/2024, saved by the bill save with these figures; the
    // receipts are those the dues desk stored for it since. Whatever the desk held before is
    // gone. The bill's number comes back.
    qint64 storeBill(const Money& m)
    {
        for (const char* table : {"SALES", "DSALE", "RECEIVE", "PER_DT", "TEMP_DT_PRINT"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        billing::BillDraft d = roadBillDraft();
        d.gross = d.net = QString::fromLatin1(m.net);
        d.payment = QString::fromLatin1(m.payment);
        d.due = QString::number(QString::fromLatin1(m.net).toDouble() - d.payment.toDouble(), 'f', 2);
        d.rows[0] = roadBillLine(QStringLiteral("LFT"), QStringLiteral("12"), QString::fromLatin1(m.lft));
        d.rows[1] = roadBillLine(QStringLiteral("TSH"), QStringLiteral("13"), QString::fromLatin1(m.tsh));
        const billing::SaveResult saved = billing::saveBill(data(), d, {});
        EXPECT_TRUE(saved.ok()) << saved.error.toStdString();
        for (const QVariant& r : m.receipts)
            sql("INSERT INTO RECEIVE (DREC_NO, REC_DT, DUES_RECE, DREF) VALUES (?, '2024-03-06', ?, '17')",
                {saved.billNo, r});
        return saved.billNo;
    }

    // A result typed, PRINT (F10) on the grid, both tests chosen and OK with the keys. What
    // the desk said comes back.
    QStringList printBothTests(FRMRP* f)
    {
        f->MF3->setFocus();
        f->MF3->setCell(3, 3);
        typeKeys("4.2");
        pressKey(Qt::Key_Return);
        f->MF3->setFocus();
        pressKey(Qt::Key_F10);
        EXPECT_EQ(QApplication::focusWidget(), f->Command1);
        pressKey(Qt::Key_Return);
        EXPECT_TRUE(f->Frame1->isVisible());
        f->RLIST->setFocus();
        for (int i = 0; i < f->RLIST->count(); ++i) {
            f->RLIST->setCurrentRow(i, QItemSelectionModel::NoUpdate);
            if (!f->RLIST->item(i)->isSelected())
                pressKey(Qt::Key_Space);
        }
        RecordingPrompter log(true);
        Prompter::install(&log);
        f->CMDOK->setFocus();
        pressKey(Qt::Key_Space);
        Prompter::install(&prompts);
        return log.shown;
    }

    QStringList marks(qint64 billNo)
    {
        return column("SELECT RPT_REM FROM SALES WHERE BILL_NO = ? ORDER BY SL", {billNo});
    }
    void closeDesk()
    {
        Forms().unload(FRMRP::Name);
        flushDeletes();
    }
};

// The DUES box shows what is still owed with its paise, whole dues as whole numbers, and a
// bill paid beyond its amount owes nothing.
TEST_F(ReportDue, DuesBoxShowsWhatIsOwedToThePaisa)
{
    const struct {
        const char* what;
        Money money;
        billing::Paise due;
        const char* shown;
    } cases[] = {
        {"paise owed", {"1000", "500", "1500", "350.75", {}}, 114925, "1149.25"},
        {"half a rupee owed", {"500", "350", "850", "849.50", {}}, 50, "0.50"},
        {"a receipt with paise since", {"500", "350", "850", "600", {150.25, 50}}, 4975, "49.75"},
        {"a whole due", {"300", "200", "500", "350", {}}, 15000, "150"},
        {"paid in full by a receipt", {"500", "350", "850", "849.50", {0.5}}, 0, "0"},
        {"paid beyond the amount", {"500", "350", "850", "900", {}}, 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeBill(c.money);
        FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->txtname->text(), "KAVYA NAIR");
        EXPECT_EQ(f->txtdue->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(f->BILL_DUE, c.due);
        closeDesk();
    }
}

// Any due above nothing stops the print unless the setting allows printing with dues: half a
// rupee owed on 850 holds the report back and says what is owed, nothing copied or marked;
// once it is collected, or with the setting on, the report prints and its lines are marked.
TEST_F(ReportDue, AnyDueHoldsTheReportUnlessTheSettingAllows)
{
    const struct {
        const char* what;
        Money money;
        int printWithDues;
        const char* refusal;  // nullptr: the report prints
    } cases[] = {
        {"half a rupee owed", {"500", "350", "850", "849.50", {}}, 0, "YOUR REPORT IS PENDING CLEAR DUES  Rs./ 0.50"},
        {"paise owed after a receipt", {"500", "350", "850", "600", {249.75}}, 0,
         "YOUR REPORT IS PENDING CLEAR DUES  Rs./ 0.25"},
        {"paise owed, printing with dues allowed", {"500", "350", "850", "849.50", {}}, 1, nullptr},
        {"paid in full at billing", {"500", "350", "850", "850", {}}, 0, nullptr},
        {"the last half rupee collected since", {"500", "350", "850", "849.50", {0.5}}, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setSetting("D_DUE_RPT", c.printWithDues);
        const qint64 bill = storeBill(c.money);
        FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
        ASSERT_NE(f, nullptr);
        const QStringList shown = printBothTests(f);
        ASSERT_EQ(shown.size(), 1) << shown.join('/').toStdString();
        if (c.refusal) {
            EXPECT_EQ(shown.at(0), QString::fromLatin1(c.refusal));
            EXPECT_EQ(marks(bill), (QStringList{" ", " "}));
            EXPECT_EQ(column("SELECT COUNT(*) FROM TEMP_DT_PRINT"), QStringList{"0"});
        } else {
            EXPECT_TRUE(shown.at(0).startsWith("NO PRINTER FOUND")) << shown.at(0).toStdString();
            EXPECT_EQ(marks(bill), (QStringList{reports::kPrintedMark, reports::kPrintedMark}));
        }
        closeDesk();
    }
}
