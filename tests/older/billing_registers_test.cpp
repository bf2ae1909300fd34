// The older edition's bill-wise and doctor-wise registers from the register form over an
// older-layout database, read back from the written workbooks. The older edition cancels no
// bill, so a line remark "CANCELLED" is not read: such a bill counts like any other, and no
// REMARK column is written; its doctor-wise register ends with the GRAND TOTAL row.
#include "registers/OtherRegistersFixture.h"

#include "registers/FRMSLR.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

namespace {

class OlderRegisters : public OtherRegistersFixture {
protected:
    Edition edition() const override { return Edition::Sms; }
    void SetUp() override
    {
        OtherRegistersFixture::SetUp();
        Settings& s = S();
        s.G_D_AGE_SEX_SALE = s.G_D_OTH_FLD_RPT = s.G_D_RPT_OUT = s.G_D_DR_SALES_RPT = s.G_D_CASH_RPT =
            s.G_D_SALES_PER_RPT = s.G_D_MOB_RPT = 0;
        s.G_D_DISCOUNT_RPT = 1;
        s.G_D_DIS_PER = 1;  // bill 102's discount was typed as a per cent
        s.G_D_LIC_MOD = 0;
        s.G_D_SLREG_DR = 1;  // the doctor and sales-person boxes are shown
        s.G_D_PP_SHOW = 1;
    }
    FRMSLR* openForm()
    {
        auto* f = qobject_cast<FRMSLR*>(Forms().show(FRMSLR::Name));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        showActive(f);
        for (auto [box, digits] : {std::pair{f->TXTDT1, "01042024"}, std::pair{f->TXTDT2, "30042024"}}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Home);
            typeInto(box, QString::fromLatin1(digits));
        }
        return f;
    }
    // Every written cell's value by reference, from the workbook written last.
    QMap<QString, QVariant> lastWorkbook()
    {
        QMap<QString, QVariant> out;
        if (opened.isEmpty()) {
            ADD_FAILURE() << "no workbook was written";
            return out;
        }
        QString error;
        const auto sheets = readXlsx(opened.last(), &error);
        if (!sheets) {
            ADD_FAILURE() << error.toStdString();
            return out;
        }
        for (auto it = sheets->first().cells.cbegin(); it != sheets->first().cells.cend(); ++it)
            if (it->value.isValid() && !it->value.toString().isEmpty())
                out.insert(it.key(), it->value);
        return out;
    }
    // The doctor-wise register of DR. SEN picked by typing, as the desk does.
    QMap<QString, QVariant> doctorRegisterOfSen()
    {
        FRMSLR* f = openForm();
        if (!f)
            return {};
        pressEnter(f->TXTDT2);
        EXPECT_EQ(QApplication::focusWidget(), f->TXTINV);
        typeKeys(QStringLiteral("sen"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->TXTINV->text(), QStringLiteral("DR. SEN"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->Command6);
        pressKey(Qt::Key_Space);
        prompts.verifyDone();
        Forms().unload(FRMSLR::Name);
        return lastWorkbook();
    }
    static QVariant s(const char* text) { return QString::fromLatin1(text); }
};

}  // namespace

TEST_F(OlderRegisters, BillWiseRegisterCountsEveryBillAndWritesNoCancelledMark)
{
    FRMSLR* f = openForm();
    ASSERT_NE(f, nullptr);
    pressEnter(f->Command5);
    prompts.verifyDone();
    const QMap<QString, QVariant> cells = lastWorkbook();
    const QList<std::pair<const char*, QVariant>> expected = {
        {"A4", s("SL")}, {"B4", s("BIL NO")}, {"C4", s("DATE")}, {"D4", s("PATIENT NAME")}, {"E4", s("AMOUNT")},
        {"F4", s("DISCOUNT")}, {"G4", s("COLL. CHARGE")}, {"H4", s("NET AMOUNT")},
        // The bill whose lines say CANCELLED (ZED, ref 10) stands like every other bill.
        {"D6", s("ASHA")}, {"E6", 180.0}, {"F6", 20.0}, {"G6", 0.0}, {"H6", 160.0},
        {"D7", s("BINA")}, {"E7", 300.0}, {"F7", 30.0}, {"G7", 0.0}, {"H7", 270.0},
        {"D8", s("DEV")}, {"E8", 1000.0}, {"F8", 100.5}, {"G8", 0.0}, {"H8", 899.5},
        {"A9", 4.0}, {"B9", s("10")}, {"D9", s("ZED")}, {"E9", 500.0}, {"F9", 0.0}, {"G9", 0.0}, {"H9", 500.0},
        {"D10", s("EVA")}, {"E10", 200.0}, {"F10", 0.0}, {"G10", 10.0}, {"H10", 210.0},
        {"D12", s("GRAND TOTAL")}, {"E12", 2180.0}, {"F12", 150.5}, {"G12", 10.0}, {"H12", 2039.5},
    };
    for (const auto& [ref, value] : expected)
        EXPECT_EQ(cells.value(QString::fromLatin1(ref)), value) << ref;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        EXPECT_NE(it.value().toString(), QStringLiteral("CANCELLED")) << it.key().toStdString();
        EXPECT_NE(it.value().toString(), QStringLiteral("REMARK")) << it.key().toStdString();
    }
    // Nothing right of the net amount.
    for (const char* ref : {"I4", "I9", "I12"})
        EXPECT_FALSE(cells.contains(QString::fromLatin1(ref))) << ref;
}

TEST_F(OlderRegisters, DoctorWiseRegisterEndsAtTheGrandTotalAndNoCommissionReachesIt)
{
    const QMap<QString, QVariant> cells = doctorRegisterOfSen();
    const QList<std::pair<const char*, QVariant>> expected = {
        {"C4", s("DOCTOR NAME DR. SEN")}, {"F6", s("AMOUNT")},
        {"D8", s("BINA")}, {"F8", 270.0},
        {"D9", s("ZED")}, {"F9", 500.0},
        {"D10", s("EVA")}, {"F10", 200.0},  // its collection charge of 10 is the laboratory's
        {"D12", s("GRAND TOTAL")}, {"F12", 970.0},
    };
    for (const auto& [ref, value] : expected)
        EXPECT_EQ(cells.value(QString::fromLatin1(ref)), value) << ref;
    // The GRAND TOTAL row is the last row written, and no column beyond the amount is headed.
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const int row = QString(it.key()).remove(QRegularExpression(QStringLiteral("[A-Z]"))).toInt();
        EXPECT_LE(row, 12) << it.key().toStdString();
    }
    EXPECT_FALSE(cells.contains(QStringLiteral("G6")));

    // Without any commission stored, for the doctor or on the lines, the sheet is the same.
    sql(QStringLiteral("UPDATE DNMK SET CPER = NULL"));
    sql(QStringLiteral("UPDATE SALES SET CPER = NULL"));
    EXPECT_EQ(doctorRegisterOfSen(), cells);
}
