// The numbers of the registers' workbooks are number cells, so that a spreadsheet sums and
// sorts them: the reference numbers of the bills and of the dues collected, and the doctor's
// commission. The cells keep their fonts, and the grid of the form shows them as before.
#include "registers/OtherRegistersFixture.h"

#include "platform/grid/FlexGrid.h"
#include "registers/FRMSLR.h"

#include <QApplication>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

namespace {

class RegisterNumberCells : public OtherRegistersFixture {
protected:
    ReadSheet lastWorkbook()
    {
        EXPECT_FALSE(opened.isEmpty());
        if (opened.isEmpty())
            return {};
        QString error;
        const auto sheets = readXlsx(opened.last(), &error);
        EXPECT_TRUE(sheets.has_value()) << error.toStdString();
        return sheets ? sheets->first() : ReadSheet{};
    }
    // The cells of one column from a row down to the first row without the cell.
    static QList<ReadCell> columnFrom(const ReadSheet& s, QChar column, int row)
    {
        QList<ReadCell> out;
        for (; s.cells.contains(column + QString::number(row)); ++row)
            out << s.at(column + QString::number(row));
        return out;
    }
    // A cell as its kind and value: "number 7", "text 07".
    static QString kindAndValue(const ReadCell& c)
    {
        if (c.value.typeId() == QMetaType::Double)
            return QStringLiteral("number ") + QString::number(c.value.toDouble(), 'g', QLocale::FloatingPointShortest);
        if (c.value.typeId() == QMetaType::QString)
            return QStringLiteral("text ") + c.value.toString();
        return QStringLiteral("other ") + c.value.toString();
    }
    static QStringList kindsAndValues(const QList<ReadCell>& cells)
    {
        QStringList out;
        for (const ReadCell& c : cells)
            out << kindAndValue(c);
        return out;
    }
};

}  // namespace

TEST_F(RegisterNumberCells, TheBillWiseRegisterWritesItsReferenceNumbersAsNumbers)
{
    const auto sheets = cashRegisterOfApril();
    ASSERT_TRUE(sheets.has_value());
    const ReadSheet& s = sheets->first();
    EXPECT_EQ(s.at(QStringLiteral("B4")).value, QVariant(QStringLiteral("BIL NO")));
    // The bills of April by reference (101 and 102 both 7), each in the bill rows' font.
    const QList<ReadCell> refs = columnFrom(s, u'B', 6);
    EXPECT_EQ(kindsAndValues(refs), (QStringList{"number 7", "number 7", "number 9", "number 10", "number 100"}));
    for (const ReadCell& c : refs) {
        EXPECT_EQ(c.fontName, QStringLiteral("Arial"));
        EXPECT_EQ(c.fontSize, 9);
        EXPECT_FALSE(c.bold);
    }
    // The dues collected in April: bills 90 (reference 3), 104 (9) and 102 (7).
    int heading = 0;
    for (int row = 6; row < 40 && !heading; ++row)
        if (s.at(QStringLiteral("C%1").arg(row)).value.toString().startsWith(QStringLiteral("DUES COLLECTION FROM")))
            heading = row;
    ASSERT_GT(heading, 0);
    EXPECT_EQ(kindsAndValues(columnFrom(s, u'B', heading + 2)), (QStringList{"number 3", "number 9", "number 7"}));
}

TEST_F(RegisterNumberCells, TheDoctorWiseRegisterWritesItsReferencesAndTheCommissionAsNumbers)
{
    S().G_D_SLREG_DR = 1;
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    typeKeys(QStringLiteral("rao"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->Command6);
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    const ReadSheet s = lastWorkbook();
    // DR. RAO's bills 101 (reference 7) and 104 (reference 9), grand total 1059.50 at 10 %.
    EXPECT_EQ(kindsAndValues(columnFrom(s, u'B', 8)), (QStringList{"number 7", "number 9"}));
    EXPECT_EQ(kindAndValue(s.at(QStringLiteral("D13"))), QStringLiteral("text CUT @ "));
    EXPECT_EQ(kindAndValue(s.at(QStringLiteral("E13"))), QStringLiteral("text 10 % "));
    const ReadCell cut = s.at(QStringLiteral("F13"));
    EXPECT_EQ(kindAndValue(cut), QStringLiteral("number 105.95"));
    EXPECT_EQ(cut.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(cut.fontSize, 12);
    EXPECT_TRUE(cut.bold);
    EXPECT_EQ(cut.numberFormat, QString());
    // The grid shows the same figures as the texts they were.
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QStringLiteral("7"));
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), QStringLiteral("9"));
    EXPECT_EQ(f->MF3->TextMatrix(7, 6), QStringLiteral("105.95"));
}

// A commission with every digit of the single-precision per cent keeps them all in the cell
// and in the grid; a reference that is no plain number (a leading nought, a letter) stays the
// text it is.
TEST_F(RegisterNumberCells, ACommissionKeepsItsDigitsAndAReferenceThatIsNoPlainNumberStaysText)
{
    sql(QStringLiteral("UPDATE DNMK SET CPER = 7.3 WHERE DR_NAME = 'RAO'"));
    sql(QStringLiteral("UPDATE SALES SET DREF = '09' WHERE BILL_NO = 104"));
    sql(QStringLiteral("UPDATE SALES SET DREF = '7A' WHERE BILL_NO = 101"));
    S().G_D_SLREG_DR = 1;
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    typeKeys(QStringLiteral("rao"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->Command6);
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    const ReadSheet s = lastWorkbook();
    EXPECT_EQ(kindsAndValues(columnFrom(s, u'B', 8)), (QStringList{"text 7A", "text 09"}));
    EXPECT_EQ(kindAndValue(s.at(QStringLiteral("F13"))), QStringLiteral("number 77.3435020208359"));
    EXPECT_EQ(f->MF3->TextMatrix(7, 6), QStringLiteral("77.3435020208359"));
}
