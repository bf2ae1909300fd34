// The purchase, profit and loss, doctor-wise, company-wise and item-wise registers over one
// month of bills and purchases: every cell of each sheet, the figures worked by hand, and
// cancelled bills left out of every total.
#include "registers/OtherRegistersFixture.h"

using namespace kesta;
using namespace kesta::test;
using namespace kesta::registers;

namespace {

// An expected cell: "C8" and its value (a QString, a number or a QDate).
struct Cell {
    const char* ref;
    QVariant value;
};

QVariant s(const char* t) { return QString::fromLatin1(t); }
QVariant d(int day, int month = 4) { return QDate(2024, month, day); }

QString refOf(int row, int column) { return QString(QChar(u'A' + column - 1)) + QString::number(row); }

// Every written cell must be expected, and every expected cell written with its value and kind.
void checkSheet(const RegisterSheet& rs, const QList<Cell>& expected)
{
    QMap<QString, QVariant> written;
    for (auto it = rs.sheet().cells().cbegin(); it != rs.sheet().cells().cend(); ++it)
        if (it.value().value.isValid() && !it.value().value.toString().isEmpty())
            written.insert(refOf(it.key().first, it.key().second), it.value().value);
    for (const Cell& e : expected) {
        SCOPED_TRACE(e.ref);
        const QString ref = QString::fromLatin1(e.ref);
        ASSERT_TRUE(written.contains(ref));
        const QVariant v = written.take(ref);
        if (e.value.typeId() == QMetaType::QString || e.value.typeId() == QMetaType::QDate) {
            // A variant compares a number with a text of the same figure as equal.
            EXPECT_EQ(v.typeId(), e.value.typeId()) << "a " << e.value.typeName() << ", not " << v.typeName();
            EXPECT_EQ(v, e.value);
        } else {
            EXPECT_TRUE(v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                        v.typeId() == QMetaType::Int)
                << "a number, not " << v.typeName();
            EXPECT_DOUBLE_EQ(v.toDouble(), e.value.toDouble());
        }
    }
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        ADD_FAILURE() << "unexpected " << it.key().toStdString() << " = " << it.value().toString().toStdString();
}

class OtherRegisters : public OtherRegistersFixture {
protected:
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

TEST_F(OtherRegisters, PurchaseRegistersBillWiseAndItemWise)
{
    const auto reg = readPurchaseRegister(programDb(), QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_TRUE(reg.has_value());
    const QList<Cell> heading = {{"D1", s("CITY LAB")}, {"A4", s("SL")}, {"B4", s("BIL NO")}, {"C4", s("DATE")}};
    checkSheet(purchaseBillWiseSheet(*reg, aprilRange(), QStringLiteral("CITY LAB")),
               heading + QList<Cell>{
                   {"C2", s("PURCHASE/EXPENSE REPORT FROM 01/04/2024 TO 30/04/2024")},
                   {"D4", s("PARTY/EXEPENCE  NAME")}, {"E4", s("AMOUNT")},
                   {"A6", 1}, {"B6", 1}, {"C6", d(3)}, {"D6", s("MEDI SUPPLY")}, {"E6", 1500.5},
                   {"A7", 2}, {"B7", 2}, {"C7", d(10)}, {"D7", s("ELECTRICITY")}, {"E7", 2000},
                   {"D9", s("GRAND TOTAL")}, {"E9", 3500.5},
               });
    checkSheet(purchaseItemWiseSheet(*reg, aprilRange(), QStringLiteral("CITY LAB")),
               heading + QList<Cell>{
                   {"C2", s("PURCHASE/EXPENSE REPORT BILL & ITEM WISE FROM 01/04/2024 TO 30/04/2024")},
                   {"D4", s("PARTY/EXPENSE NAME")}, {"E4", s("ITEM/PRODUCT NAME")}, {"F4", s("AMOUNT")},
                   {"A5", 1}, {"B5", 1}, {"C5", d(3)}, {"D5", s("MEDI SUPPLY")}, {"E5", s("REAGENT A")}, {"F5", 1200.5},
                   {"E6", s("TUBES")}, {"F6", 300},
                   {"E7", s("TOTAL")}, {"F7", 1500.5},
                   {"A8", 2}, {"B8", 2}, {"C8", d(10)}, {"D8", s("ELECTRICITY")}, {"E8", s("POWER")}, {"F8", 2000},
                   {"E9", s("TOTAL")}, {"F9", 2000},
                   {"D11", s("GRAND TOTAL")}, {"F11", 3500.5},
               });
}

TEST_F(OtherRegisters, ProfitAndLossAgainstFiguresWorkedByHand)
{
    // April's sales: 180 (bill 101) + 300 + 1000 + 200; cancelled bill 103's 500 counts for
    // nothing. April's purchases: 1500.50 + 2000.
    const struct {
        QDate from, to;
        double sale, purchase, difference;
    } cases[] = {
        {QDate(2024, 4, 1), QDate(2024, 4, 30), 1680, 3500.5, -1820.5},
        {QDate(2024, 3, 1), QDate(2024, 3, 31), 125, 0, 125},        // sales only
        {QDate(2024, 5, 1), QDate(2024, 5, 2), 80, 999, -919},        // both ends of the range count
        {QDate(2024, 6, 1), QDate(2024, 6, 30), 0, 0, 0},             // nothing at all
        {QDate(2024, 4, 6), QDate(2024, 4, 6), 300, 0, 300},          // a day with a cancelled bill
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        const auto pl = readProfitAndLoss(programDb(), c.from, c.to);
        ASSERT_TRUE(pl.has_value());
        checkSheet(profitAndLossSheet(*pl, {c.from, c.to}, QStringLiteral("CITY LAB")),
                   {{"D1", s("CITY LAB")},
                    {"C2", QVariant(QStringLiteral("PROFIT & LOSS STATEMENT FROM ") + c.from.toString("dd/MM/yyyy") +
                                    QStringLiteral(" TO ") + c.to.toString("dd/MM/yyyy"))},
                    {"D10", s("TOTAL SALE ")}, {"E10", c.sale},
                    {"D11", s("TOTAL PURCHASE ")}, {"E11", c.purchase},
                    {"D12", QVariant(QString(42, u'-'))}, {"E12", QVariant(QString(19, u'-'))},
                    {"D13", s("DIFFRENCE")}, {"E13", c.difference},
                    {"D14", QVariant(QString(42, u'-'))}, {"E14", QVariant(QString(19, u'-'))}});
    }
}

TEST_F(OtherRegisters, DoctorWiseRegisterTakesTheNamedPerCentOfTheGrandTotalAndLeavesCancelledBillsOut)
{
    // DR. RAO at 10 %: 10 % of the grand total of the nets, 160 and 899.50 (1059.50, not
    // brought to the even 1060), is 105.95. The lines' own per cents of their gross (10 % of
    // bill 101's 180, 5 % of bill 104's 1000) gave 68.
    PartyHeading rao{"CITY LAB", "DR. RAO", "", true};
    rao.commissionPercent = 10;
    checkSheet(doctorWiseSheet(sales("DR. RAO"), aprilRange(), rao),
               {{"D1", s("CITY LAB")}, {"C2", s("DOCTOR WISE SALES REPORT FROM 01/04/2024 TO 30/04/2024")},
                {"C4", s("DOCTOR NAME DR. RAO")},
                {"A6", s("SL")}, {"B6", s("REF. NO")}, {"C6", s("DATE")}, {"D6", s("PAITENT NAME")},
                {"E6", s("MOBILE NO")}, {"F6", s("AMOUNT")}, {"G6", s("TEST AMT OUT")}, {"H6", s("REMARK")},
                {"A8", 1}, {"B8", 7}, {"C8", d(5)}, {"D8", s("ASHA")}, {"E8", s("98000101")}, {"F8", 160}, {"G8", 50},
                {"A9", 2}, {"B9", 9}, {"C9", d(7)}, {"D9", s("DEV")}, {"E9", s("98000104")}, {"F9", 899.5}, {"G9", 0},
                {"D11", s("GRAND TOTAL")}, {"F11", 1059.5}, {"G11", 50},
                {"D13", s("CUT @ ")}, {"E13", s("10 % ")}, {"F13", 105.95}});
    // DR. SEN with a sales person: cancelled bill 103 is listed with its mark and no amount;
    // the commission is 10 % of the nets 270 + 200, bill 105's collection charge of 10 left
    // out (the lines' way took 10 % of the gross 300 + 200, giving 50).
    PartyHeading sen{"CITY LAB", "DR. SEN", "MEENA", false};
    sen.commissionPercent = 10;
    checkSheet(doctorWiseSheet(sales("DR. SEN", "MEENA"), aprilRange(), sen),
               {{"D1", s("CITY LAB")}, {"C2", s("DOCTOR WISE SALES REPORT FROM 01/04/2024 TO 30/04/2024")},
                {"C4", s("DOCTOR NAME DR. SEN")}, {"G4", s("MARKETED BY MEENA")},
                {"A6", s("SL")}, {"B6", s("REF. NO")}, {"C6", s("DATE")}, {"D6", s("PAITENT NAME")},
                {"E6", s("MOBILE NO")}, {"F6", s("AMOUNT")}, {"G6", s("REMARK")},
                {"A8", 1}, {"B8", 7}, {"C8", d(6)}, {"D8", s("BINA")}, {"E8", s("98000102")}, {"F8", 270},
                {"A9", 2}, {"B9", 10}, {"C9", d(6)}, {"D9", s("ZED")}, {"E9", s("98000103")}, {"G9", s("CANCELLED")},
                {"A10", 3}, {"B10", 100}, {"C10", d(8)}, {"D10", s("EVA")}, {"E10", s("98000105")}, {"F10", 200},
                {"D12", s("GRAND TOTAL")}, {"F12", 470},
                {"D14", s("CUT @ ")}, {"E14", s("10 % ")}, {"F14", 47}});
}

TEST_F(OtherRegisters, CompanyWiseRegisterWithAPartyAloneListsThePartysBills)
{
    // An empty company box sets no company condition: the party's bills of every company.
    checkSheet(companyWiseSheet(sales("", "RAVI"), aprilRange(), {"CITY LAB", "", "RAVI", false}),
               {{"D1", s("CITY LAB")}, {"C2", s("COMPANY WISE SALES REPORT FROM 01/04/2024 TO 30/04/2024")},
                {"C4", s("COMPANY NAME ")}, {"G4", s("PARTY RAVI")},
                {"A6", s("SL")}, {"B6", s("APP. DATE")}, {"C6", s("MED. DATE")}, {"D6", s("CLIENT NAME")},
                {"E6", s("PERPOSAL NO")}, {"F6", s("AMOUNT")}, {"G6", s("REMARK")},
                {"A8", 1}, {"B8", d(5)}, {"D8", s("ASHA")}, {"E8", s("98000101")}, {"F8", 160},
                {"A9", 2}, {"B9", d(7)}, {"C9", d(9)}, {"D9", s("DEV")}, {"E9", s("98000104")}, {"F9", 899.5},
                {"D11", s("GRAND TOTAL")}, {"F11", 1059.5}});
}

TEST_F(OtherRegisters, ItemWiseSummaryLeavesCancelledLinesOutAndTheDetailsListThem)
{
    const auto sum = readItemSummary(programDb(), QDate(2024, 4, 1), QDate(2024, 4, 30));
    ASSERT_TRUE(sum.has_value());
    const QList<Cell> heading = {{"A1", s("CITY LAB")},
                                 {"A2", s("ITEM WISE SALE DETAILS FROM 01/04/2024 TO  30/04/2024")}};
    // The billed amounts, the master's price beside them; X-RAY was only billed on a
    // cancelled bill and LIPID is in no master.
    checkSheet(itemSummarySheet(*sum, aprilRange(), QStringLiteral("CITY LAB")),
               heading + QList<Cell>{
                   {"A4", s("TEST NAME")}, {"B4", s("QTY")}, {"C4", s("RATE")}, {"D4", s("AMOUNT")},
                   {"A5", s("BLOOD SUGAR")}, {"B5", 1}, {"C5", 200}, {"D5", 200},
                   {"A6", s("CBC")}, {"B6", 1}, {"C6", 110}, {"D6", 100},
                   {"A7", s("ESR")}, {"B7", 1}, {"C7", 30}, {"D7", 30},
                   {"A8", s("MRI")}, {"B8", 1}, {"C8", 1000}, {"D8", 1000},
                   {"A9", s("TSH")}, {"B9", 1}, {"C9", 300}, {"D9", 300},
                   {"A11", s("TOTAL")}, {"D11", 1630}});

    const QList<Cell> detailHeading = heading + QList<Cell>{
        {"A4", s("REF. NO")}, {"B4", s("DATE")}, {"C4", s("PATIENT NAME")}, {"D4", s("DOCTOR NAME")}};
    const QVariant r10(QString(10, u'-')), r50(QString(50, u'-'));
    auto rule = [&](int row) {
        return QList<Cell>{{strdup(qPrintable(refOf(row, 1))), r10}, {strdup(qPrintable(refOf(row, 2))), r10},
                           {strdup(qPrintable(refOf(row, 3))), r50}, {strdup(qPrintable(refOf(row, 4))), r50}};
    };
    // A test named in another letter case; bills before and after April are not listed.
    auto cbc = readItemDetails(programDb(), QDate(2024, 4, 1), QDate(2024, 4, 30), QStringLiteral("cbc"));
    ASSERT_TRUE(cbc.has_value());
    checkSheet(itemDetailsSheet(*cbc, aprilRange(), QStringLiteral("CITY LAB")),
               detailHeading + QList<Cell>{{"C5", s("CBC")}} + rule(6) +
                   QList<Cell>{{"A7", 7}, {"B7", d(5)}, {"C7", s("ASHA")}, {"D7", s("DR. RAO")}} + rule(8));
    // Every test: the cancelled bill's X-RAY is listed like any other line.
    auto all = readItemDetails(programDb(), QDate(2024, 4, 1), QDate(2024, 4, 30), QStringLiteral("  "));
    ASSERT_TRUE(all.has_value());
    QStringList tests;
    for (const ItemDetailGroup& g : *all)
        tests << g.test;
    EXPECT_EQ(tests, (QStringList{"BLOOD SUGAR", "CBC", "ESR", "MRI", "TSH", "X-RAY"}));
    // A part of a name names no test.
    auto part = readItemDetails(programDb(), QDate(2024, 4, 1), QDate(2024, 4, 30), QStringLiteral("CB"));
    ASSERT_TRUE(part.has_value());
    EXPECT_TRUE(part->isEmpty());
}

TEST_F(OtherRegisters, SaleLinesTakeTheCommissionOfEachLine)
{
    // DR. SEN's April lines with blanks around the name; cancelled bill 103 is listed with its
    // remark and no amount; 10 % of 300 + 200 is cut.
    const auto lines = readSaleLines(programDb(), QDate(2024, 4, 1), QDate(2024, 4, 30), QStringLiteral("  DR. SEN "));
    ASSERT_TRUE(lines.has_value());
    checkSheet(saleLinesSheet(*lines, QStringLiteral("DR. SEN")),
               {{"A1", s("Ref No.")}, {"B1", s("Date")}, {"C1", s("Patient Name")}, {"D1", s("SL.")},
                {"E1", s("Description")}, {"F1", s("Qty")}, {"G1", s("Rate")}, {"H1", s("Amount")},
                {"C2", s("DR. SEN")},
                {"A4", 7}, {"B4", d(6)}, {"C4", s("BINA")}, {"D4", 1}, {"E4", s("TSH")}, {"F4", 1}, {"H4", 300},
                {"A5", 10}, {"B5", d(6)}, {"C5", s("ZED")}, {"D5", 1}, {"E5", s("X-RAY")}, {"F5", 1},
                {"I5", s("CANCELLED")},
                {"A6", 100}, {"B6", d(8)}, {"C6", s("EVA")}, {"D6", 1}, {"E6", s("BLOOD SUGAR")}, {"F6", 1},
                {"H6", 200},
                {"G8", s("Sub Total")}, {"H8", 500}, {"G9", s("Cut")}, {"H9", 50},
                {"G12", s("TOTAL")}, {"H12", 450}, {"A13", s("END")},
                {"I4", s("(------ PRINTED ------)")}, {"I6", s("(------ PRINTED ------)")},
                {"G4", 0}, {"G5", 0}, {"G6", 0}});  // no rate was stored
}
