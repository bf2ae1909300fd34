// The commission row of the doctor-wise register: the per cent of the doctor or sales person
// named in the form's boxes (as the doctor master holds it), applied to the grand total of the
// nets and written as the number it makes, shown as its plain figure.
#include "registers/OtherRegistersFixture.h"

#include "registers/FRMSLR.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;
using namespace kesta::registers;

namespace {

class Commission : public OtherRegistersFixture {
protected:
    void SetUp() override
    {
        OtherRegistersFixture::SetUp();
        // Beside DR. RAO and DR. SEN at 10 %: a second RAO under another title, the sales
        // persons, one of them without a commission, and a name that is only a title's.
        sql(QStringLiteral("UPDATE DNMK SET CPER = 7.3 WHERE DR_NAME = 'RAO'"));
        sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('RAO', 'MR.', 3), ('RAVI', '', 2), "
                           "('MEENA', NULL, NULL), ('KIRAN ', ' DR. ', 12.5)"));
    }
    SalesRegister sales(const char* doctor, const char* salesPerson = "")
    {
        RegisterQuery q = april();
        q.doctor = QString::fromLatin1(doctor);
        q.salesPerson = QString::fromLatin1(salesPerson);
        auto reg = readSalesRegister(programDb(), q);
        EXPECT_TRUE(reg.has_value());
        return reg.value_or(SalesRegister{});
    }
};

}  // namespace

TEST_F(Commission, TheEntryNamedInTheBoxesGivesThePerCent)
{
    const struct {
        const char* doctor;
        const char* salesPerson;
        float percent;
    } cases[] = {
        {"DR. RAO", "", 7.3f},         // title, a blank and name, as the pick writes it
        {"MR. RAO", "", 3},            // the same name under another title is another entry
        {"dr. rao  ", "RAVI", 7.3f},   // letter case and outer blanks aside; the doctor's, not the sales person's
        {"", "RAVI", 2},               // no doctor: the sales person's
        {"  ", "RAVI", 2},             // a doctor box of blanks names no one
        {"RAVI", "", 2},               // an entry without a title shows its name alone
        {"SEN", "", 10},               // a name typed without its title
        {"DR. KIRAN", "", 12.5f},      // blanks around the stored title and name
        {"", "MEENA", 0},              // an entry without a commission
        {"SELF", "RAVI", 0},           // a name the master does not hold
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.doctor) + " / " + c.salesPerson);
        QString error;
        const auto percent = namedCommissionPercent(programDb(), QString::fromLatin1(c.doctor),
                                                    QString::fromLatin1(c.salesPerson), &error);
        ASSERT_TRUE(percent.has_value()) << error.toStdString();
        EXPECT_EQ(*percent, c.percent);
    }
    sql(QStringLiteral("DROP TABLE DNMK"));
    QString error;
    EXPECT_FALSE(namedCommissionPercent(programDb(), QStringLiteral("DR. RAO"), {}, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(Commission, ThePerCentOfTheGrandTotalOfTheNetsAsItsPlainFigure)
{
    // DR. RAO's bills: nets 160 and 899.50 (discounts 20 and 100.50 given), grand total
    // 1059.50. Each line's own per cent of its gross gave 68 whatever the doctor's per cent.
    const struct {
        float percent;
        const char* percentText;
        const char* commission;
    } cases[] = {
        {10, "10 % ", "105.95"},
        {12.5f, "12.5 % ", "132.4375"},              // neither brought to whole rupees nor to paise
        {7.3f, "7.3 % ", "77.3435020208359"},        // the single-precision per cent's last digits carried
        {0, "0 % ", "0"},                            // no entry, or one without a commission
    };
    const SalesRegister reg = sales("DR. RAO");
    ASSERT_EQ(reg.totals.lineNet, toPaise(1059.5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percentText);
        PartyHeading h{"CITY LAB", "DR. RAO", "", false};
        h.commissionPercent = c.percent;
        const auto& cells = doctorWiseSheet(reg, {QDate(2024, 4, 1), QDate(2024, 4, 30)}, h).sheet().cells();
        EXPECT_EQ(cells.value({11, 6}).value.toDouble(), 1059.5);
        EXPECT_EQ(cells.value({13, 4}).value, QVariant(QStringLiteral("CUT @ ")));
        EXPECT_EQ(cells.value({13, 5}).value, QVariant(QString::fromLatin1(c.percentText)));
        // A number, shown as its plain figure.
        EXPECT_EQ(cells.value({13, 6}).value.typeId(), QMetaType::Double);
        EXPECT_EQ(cellText(cells.value({13, 6}).value), QString::fromLatin1(c.commission));
    }
}

TEST_F(Commission, TheFormTakesTheDoctorOnTheRegisterNotTheEntryPickedLast)
{
    S().G_D_SLREG_DR = 1;
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    typeKeys(QStringLiteral("rao"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXT_SALES_PER);
    typeKeys(QStringLiteral("RAVI"));  // picked last, at 2 %
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("DR. RAO"));
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("RAVI"));
    pressEnter(f->Command6);
    prompts.verifyDone();
    ASSERT_EQ(opened.size(), 1);
    QString error;
    const auto sheets = readXlsx(opened.first(), &error);
    ASSERT_TRUE(sheets.has_value()) << error.toStdString();
    const ReadSheet& s = sheets->first();
    // DR. RAO's bills 101 and 104, both marketed by RAVI: 7.3 % of 1059.50, not RAVI's 2 % (21.19).
    EXPECT_EQ(s.at(QStringLiteral("F11")).value, QVariant(1059.5));
    EXPECT_EQ(s.at(QStringLiteral("E13")).value, QVariant(QStringLiteral("7.3 % ")));
    EXPECT_EQ(s.at(QStringLiteral("F13")).value.typeId(), QMetaType::Double);
    EXPECT_EQ(s.at(QStringLiteral("F13")).value.toDouble(), 77.3435020208359);
}
