// Money taken on a bill that was cancelled afterwards: the sales registers list its receipt
// among the dues collected, with the bill's CANCELLED mark on its row, and count it in the
// dues collected and the total cash, as the dues list does.
#include "registers/OtherRegistersFixture.h"

#include "registers/FRMSLR.h"

#include <QApplication>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;
using namespace kesta::registers;

namespace {

class CancelledReceipts : public OtherRegistersFixture {
protected:
    void SetUp() override
    {
        OtherRegistersFixture::SetUp();
        addReceipt(103, "10", "ZED", "2024-04-07", 100);  // bill 103 is cancelled
    }

    // The receipts listed under the dues heading of the sheet: name, amount and the mark
    // wherever it stands on the row.
    static QStringList receiptRows(const ReadSheet& s)
    {
        QStringList out;
        int heading = 0;
        for (int row = 1; row < 200 && !heading; ++row)
            if (s.at(QStringLiteral("C%1").arg(row)).value.toString().startsWith(QStringLiteral("DUES COLLECTION FROM")))
                heading = row;
        EXPECT_GT(heading, 0);
        for (int row = heading + 2; heading && row < heading + 20; ++row) {
            const QString name = s.at(QStringLiteral("D%1").arg(row)).value.toString();
            if (name.isEmpty())
                break;
            QString mark;
            for (char col = 'E'; col <= 'Z'; ++col)
                if (s.at(QStringLiteral("%1%2").arg(QLatin1Char(col)).arg(row)).value == QVariant(QStringLiteral("CANCELLED")))
                    mark = QStringLiteral("CANCELLED");
            out << name + u' ' + cellText(s.at(QStringLiteral("I%1").arg(row)).value) + u' ' + mark;
        }
        return out;
    }
    static QString totalOf(const ReadSheet& s, const QString& label)
    {
        for (int row = 1; row < 200; ++row)
            if (s.at(QStringLiteral("F%1").arg(row)).value == QVariant(label))
                return cellText(s.at(QStringLiteral("I%1").arg(row)).value);
        ADD_FAILURE() << "no " << label.toStdString();
        return {};
    }
};

}  // namespace

TEST_F(CancelledReceipts, TheReceiptIsListedWithTheMarkAndCountedInTheCash)
{
    auto sheets = cashRegisterOfApril();
    ASSERT_TRUE(sheets.has_value());
    QString error;

    const QStringList expected{"OLD 25 ", "ZED 100 CANCELLED", "DEV 100 ", "BINA 50 "};
    EXPECT_EQ(receiptRows(sheets->first()), expected);
    // 25 + 100 + 100 + 50 collected; 800 paid at billing on the bills not cancelled, and 400
    // kept of the 500 paid on ZED's bill of 500, cancelled since (with his receipt of 100 he
    // paid 100 beyond it, which is given back).
    EXPECT_EQ(totalOf(sheets->first(), QStringLiteral("TOTAL DUES COLLECTION")), QStringLiteral("275"));
    EXPECT_EQ(totalOf(sheets->first(), QStringLiteral("TOTAL CASH(SALE+DUE COLLECTION)")), QStringLiteral("1475"));

    // The bill-and-item register lists the same receipts the same way.
    const QString path = home.path() + QStringLiteral("/item.xlsx");
    const auto reg = readSalesRegister(programDb(), april());
    ASSERT_TRUE(reg.has_value());
    ASSERT_TRUE(billAndItemWorkbook(*reg, april(), allOff()).save(path, &error)) << error.toStdString();
    sheets = readXlsx(path, &error);
    ASSERT_TRUE(sheets.has_value()) << error.toStdString();
    EXPECT_EQ(receiptRows(sheets->first()), expected);
    EXPECT_EQ(totalOf(sheets->first(), QStringLiteral("TOTAL DUES COLLECTION")), QStringLiteral("275"));
}
