// A bill paid beyond its net in the sales registers: the cash is what the laboratory kept
// (the payment less the refund), the dues are what is still owed, and the refund stands apart
// under REFUND; the total cash is then the drawer's.
#include "registers/OtherRegistersFixture.h"

#include "registers/FRMSLR.h"

#include <QApplication>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;
using namespace kesta::registers;

namespace {

class RegisterRefunds : public OtherRegistersFixture {
protected:
    void SetUp() override
    {
        OtherRegistersFixture::SetUp();
        S().G_D_DIS_PER = 1;  // bill 102's discount was typed as a per cent
        // 500 paid for a bill of 300: 200 given back.
        addBill({109, "2024-04-09", "200", "HANS", "33", "M", "DR. RAO", "RAVI", "ANU", 0, 0, 0, 500, false,
                 {{"TSH", 300}}});
    }
};

// A sheet read back, its cells found by the texts of the heading row and the name column.
struct Found {
    const ReadSheet& s;
    int headingRow;
    QString at(int row, int col) const
    {
        return cellText(s.at(QString(QChar(u'A' + col - 1)) + QString::number(row)).value);
    }
    int column(const char* caption) const
    {
        for (int c = 1; c <= 20; ++c)
            if (at(headingRow, c) == QLatin1String(caption))
                return c;
        ADD_FAILURE() << "no column " << caption;
        return 0;
    }
    int row(const char* text, int col = 4) const
    {
        for (int r = 1; r < 200; ++r)
            if (at(r, col) == QLatin1String(text))
                return r;
        ADD_FAILURE() << "no row " << text;
        return 0;
    }
    // The cells of a row under the captions.
    QStringList under(int row, const QList<const char*>& captions) const
    {
        QStringList out;
        for (const char* c : captions)
            out << at(row, column(c));
        return out;
    }
};

}  // namespace

TEST_F(RegisterRefunds, CashIsWhatWasKeptAndTheRefundStandsApart)
{
    auto sheets = cashRegisterOfApril();
    ASSERT_TRUE(sheets.has_value());
    QString error;

    const QList<const char*> money{"AMOUNT", "CASH REC.", "DUES", "REFUND"};
    const Found bw{sheets->first(), 4};
    // Before, HANS's row showed cash 500 and dues -200, and the totals 1300 and 350 (a dues
    // total short of the 549.50 owed) with a total cash 200 more than the drawer held. The
    // cash counts the 500 taken on ZED's bill, cancelled since.
    EXPECT_EQ(bw.under(bw.row("HANS"), money), (QStringList{"300", "300", "0", "200"}));
    EXPECT_EQ(bw.under(bw.row("DEV"), money), (QStringList{"1000", "500", "299.5", "0"}));
    EXPECT_EQ(bw.under(bw.row("GRAND TOTAL"), money), (QStringList{"1980", "1600", "549.5", "200"}));
    EXPECT_EQ(bw.at(bw.row("TOTAL CASH(SALE+DUE COLLECTION)", 6), 9), QStringLiteral("1775"));  // 1600 + 175

    // The bill-and-item register: the same figures on the bill's TOTAL row and the GRAND TOTAL.
    const QString path = home.path() + QStringLiteral("/item.xlsx");
    const auto reg = readSalesRegister(programDb(), april());
    ASSERT_TRUE(reg.has_value());
    ASSERT_TRUE(billAndItemWorkbook(*reg, april(), allOff()).save(path, &error)) << error.toStdString();
    sheets = readXlsx(path, &error);
    ASSERT_TRUE(sheets.has_value()) << error.toStdString();
    const Found bi{sheets->first(), 4};
    EXPECT_EQ(bi.under(bi.row("HANS") + 1, money), (QStringList{"300", "300", "0", "200"}));
    EXPECT_EQ(bi.under(bi.row("GRAND TOTAL"), money), (QStringList{"1980", "1600", "549.5", "200"}));
    EXPECT_EQ(bi.at(bi.row("TOTAL CASH(SALE+DUE COLLECTION)", 6), 9), QStringLiteral("1775"));
}
