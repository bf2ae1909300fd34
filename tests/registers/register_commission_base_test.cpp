// The doctor-wise and company-wise registers take each bill's line amounts less its discount:
// the collection charge is the laboratory's, no doctor's or company's sale, so it is neither
// in a bill's AMOUNT nor in the commission base. The grand total is the plain sum of the
// bills' amounts, to the paisa.
#include "registers/OtherRegistersFixture.h"

#include "registers/FRMSLR.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;
using namespace kesta::registers;

namespace {

class CommissionBase : public OtherRegistersFixture {
protected:
    void SetUp() override
    {
        OtherRegistersFixture::SetUp();
        S().G_D_DIS_PER = 1;  // bill 102's discount was typed as a per cent
        // Two more bills of DR. SEN after bill 105 (reference 100): 301, then 101 less 0.50,
        // whose half stays in the grand total.
        addBill({107, "2024-04-09", "101", "FENN", "40", "M", "DR. SEN", "MEENA", "JOY", 0, 0, 25, 301, false,
                 {{"MRI", 301}}});
        addBill({108, "2024-04-10", "102", "GITA", "35", "F", "DR. SEN", "MEENA", "JOY", 0.5, 0, 0, 0, false,
                 {{"TSH", 101}}});
    }

    // The register of DR. SEN, his name typed into the doctor box, run with the keys.
    ReadSheet registerOfSen()
    {
        FRMSLR* f = openRegisterOnApril();
        EXPECT_NE(f, nullptr);
        if (!f)
            return {};
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->TXTINV));
        typeKeys(QStringLiteral("sen"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->TXTINV->text(), QStringLiteral("DR. SEN"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->Command6));
        pressKey(Qt::Key_Space);
        prompts.verifyDone();
        EXPECT_EQ(opened.size(), 1);
        if (opened.isEmpty())
            return {};
        QString error;
        const auto sheets = readXlsx(opened.last(), &error);
        EXPECT_TRUE(sheets.has_value()) << error.toStdString();
        return sheets && !sheets->isEmpty() ? sheets->first() : ReadSheet{};
    }
};

// The AMOUNT column of the bills (rows 8 to 12, the cancelled 103 on row 9) and the grand total.
void expectAmounts(const ReadSheet& s)
{
    const struct {
        const char* ref;
        const char* shown;
    } cells[] = {
        {"F8", "270"},    // bill 102: 300 less 10 per cent
        {"F9", ""},       // bill 103, cancelled
        {"F10", "200"},   // bill 105: 200, its collection charge of 10 left out
        {"F11", "301"},   // bill 107: 301, its collection charge of 25 left out
        {"F12", "100.5"}, // bill 108: 101 less 0.50, as it comes out
        {"D14", "GRAND TOTAL"},
        {"F14", "871.5"}, // 270 + 200 + 301 + 100.50: not brought to the even 872
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.ref);
        const QVariant v = s.at(QString::fromLatin1(c.ref)).value;
        EXPECT_EQ(cellText(v), QString::fromLatin1(c.shown));
        if (c.ref[0] == 'F' && *c.shown)
            EXPECT_EQ(v.typeId(), QMetaType::Double) << "a number, not a text";
    }
}

}  // namespace

TEST_F(CommissionBase, DoctorWiseAmountsAndCommissionLeaveTheCollectionChargeOut)
{
    S().G_D_SLREG_DR = 1;
    const ReadSheet s = registerOfSen();
    expectAmounts(s);
    EXPECT_EQ(s.at(QStringLiteral("G9")).value, QVariant(QStringLiteral("CANCELLED")));
    // DR. SEN's 10 % of 871.50; with the charges it was 10 % of 270 + 210 + 326 + 100 = 906.
    EXPECT_EQ(s.at(QStringLiteral("D16")).value, QVariant(QStringLiteral("CUT @ ")));
    EXPECT_EQ(s.at(QStringLiteral("E16")).value, QVariant(QStringLiteral("10 % ")));
    EXPECT_EQ(s.at(QStringLiteral("F16")).value.toString().toStdString(), "87.15");
}

TEST_F(CommissionBase, CompanyWiseAmountsLeaveTheCollectionChargeOut)
{
    S().G_D_SLREG_DR = 1;
    S().G_D_LIC_MOD = 1;
    const ReadSheet s = registerOfSen();
    EXPECT_EQ(s.at(QStringLiteral("C4")).value, QVariant(QStringLiteral("COMPANY NAME DR. SEN")));
    expectAmounts(s);
    EXPECT_EQ(s.at(QStringLiteral("G9")).value, QVariant(QStringLiteral("CANCELLED")));
}
