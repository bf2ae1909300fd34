// The sales registers over one month of bills: every cell of the written workbooks, the
// columns under each switch, the filters, and what the user is told when nothing can be
// listed.
#include "registers/RegisterFixture.h"

#include "common/AppPaths.h"
#include "support/RecordingPrompter.h"

#include <QDir>
#include <QFileInfo>

using namespace kesta;
using namespace kesta::test;
using namespace kesta::registers;

namespace {

// How a cell looks: h lab name (14 bold), t title and collection totals (12 bold), c column
// heading (10 bold), d data (9), T a bill's TOTAL row (9 bold), G grand total (12 bold), a an
// amount collected (12).
struct Expect {
    const char* ref;
    QVariant value;  // QString, double or QDate
    char look;
};

QVariant d(int y, int m, int day) { return QDate(y, m, day); }
QVariant s(const char* t) { return QString::fromLatin1(t); }

CellFont lookFont(char look)
{
    switch (look) {
    case 'h': return {QStringLiteral("Arial"), 14, true};
    case 't': case 'G': return {QStringLiteral("Arial"), 12, true};
    case 'c': return {QStringLiteral("Arial"), 10, true};
    case 'T': return {QStringLiteral("Arial"), 9, true};
    case 'a': return {QStringLiteral("Arial"), 12, false};
    default: return {QStringLiteral("Arial"), 9, false};
    }
}

// Compares the written file with the expected cells: every cell holding a value must be
// expected and every expected cell must be there, with its value, kind and font.
void checkWorkbook(const QString& path, const QList<Expect>& expected)
{
    QString error;
    const auto sheets = readXlsx(path, &error);
    ASSERT_TRUE(sheets.has_value()) << error.toStdString();
    ASSERT_EQ(sheets->size(), 1);
    const ReadSheet& sheet = sheets->first();
    QStringList seen;
    for (const Expect& e : expected) {
        const QString ref = QString::fromLatin1(e.ref);
        SCOPED_TRACE(e.ref);
        seen << ref;
        ASSERT_TRUE(sheet.cells.contains(ref));
        const ReadCell c = sheet.at(ref);
        if (e.value.typeId() == QMetaType::QDate) {
            EXPECT_EQ(c.numberFormat, QStringLiteral("dd/mm/yyyy"));
            EXPECT_EQ(QDate(1899, 12, 30).addDays(static_cast<qint64>(c.value.toDouble())), e.value.toDate());
        } else if (e.value.typeId() == QMetaType::QString) {
            // A variant compares a number with a text of the same figure as equal.
            EXPECT_EQ(c.value.typeId(), QMetaType::QString) << "a text, not a number";
            EXPECT_EQ(c.value, e.value);
        } else {
            ASSERT_EQ(c.value.typeId(), QMetaType::Double) << "a number, not a text";
            EXPECT_DOUBLE_EQ(c.value.toDouble(), e.value.toDouble());
        }
        const CellFont f = lookFont(e.look);
        EXPECT_EQ(c.fontName, f.name);
        EXPECT_DOUBLE_EQ(c.fontSize, f.size);
        EXPECT_EQ(c.bold, f.bold);
    }
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it)
        if (it.value().value.isValid() && !it.value().value.toString().isEmpty())
            EXPECT_TRUE(seen.contains(it.key())) << "unexpected cell " << it.key().toStdString() << " = "
                                                 << it.value().value.toString().toStdString();
}

class SalesRegisters : public RegisterFixture {
protected:
    QString exportOk(RegisterKind kind, const RegisterQuery& q, const RegisterLayout& layout)
    {
        QString path;
        EXPECT_TRUE(exportSalesRegister(kind, programDb(), q, layout, &path));
        EXPECT_EQ(opened.value(opened.size() - 1), path);
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(AppPaths::exportsDir()).absoluteFilePath());
        return path;
    }
};

}  // namespace

TEST_F(SalesRegisters, BillAndItemRegisterCellByCell)
{
    const QString path = exportOk(RegisterKind::BillAndItem, april(), allOn());
    const QList<Expect> expected = {
        {"D1", s("CITY LAB"), 'h'},
        {"C2", s("SALES REPORT BILL & ITEM WISE FROM 01/04/2024 TO 30/04/2024"), 't'},
        {"A4", s("SL"), 'c'}, {"B4", s("BIL NO"), 'c'}, {"C4", s("DATE"), 'c'}, {"D4", s("PATIENT NAME"), 'c'},
        {"E4", s("TEST NAME"), 'c'}, {"F4", s("AMOUNT"), 'c'}, {"H4", s("DISCOUNT"), 'c'},
        {"I4", s("COLL. CHARGE"), 'c'}, {"J4", s("NET AMOUNT"), 'c'}, {"K4", s("TEST AMT OUT"), 'c'},
        {"L4", s("CASH REC."), 'c'}, {"M4", s("DUES"), 'c'}, {"N4", s("REFUND"), 'c'}, {"O4", s("SALES PERSON"), 'c'},
        {"P4", s("REMARK"), 'c'},
        // Bill 101: three lines, the outside one with its own amount under TEST AMT OUT.
        {"A5", 1.0, 'd'}, {"B5", 7.0, 'd'}, {"C5", d(2024, 4, 5), 'd'}, {"D5", s("ASHA"), 'd'},
        {"E5", s("CBC"), 'd'}, {"F5", 100.0, 'd'},
        {"E6", s("LIPID"), 'd'}, {"F6", 50.0, 'd'}, {"K6", 50.0, 'd'},
        {"E7", s("ESR"), 'd'}, {"F7", 30.0, 'd'},
        {"E8", s("TOTAL"), 'T'}, {"F8", 180.0, 'T'}, {"G8", s("DR. RAO"), 'T'}, {"H8", 20.0, 'T'}, {"I8", 0.0, 'T'},
        {"J8", 160.0, 'T'}, {"K8", 50.0, 'T'}, {"L8", 100.0, 'T'}, {"M8", 20.0, 'T'}, {"N8", 0.0, 'T'},
        {"O8", s("RAVI"), 'T'},
        // Bill 102, the same reference on the next day: a bill of its own; 10 per cent off.
        {"A9", 2.0, 'd'}, {"B9", 7.0, 'd'}, {"C9", d(2024, 4, 6), 'd'}, {"D9", s("BINA"), 'd'},
        {"E9", s("TSH"), 'd'}, {"F9", 300.0, 'd'},
        {"E10", s("TOTAL"), 'T'}, {"F10", 300.0, 'T'}, {"G10", s("DR. SEN"), 'T'}, {"H10", 30.0, 'T'},
        {"I10", 0.0, 'T'}, {"J10", 270.0, 'T'}, {"K10", 0.0, 'T'}, {"L10", 200.0, 'T'}, {"M10", 20.0, 'T'},
        {"N10", 0.0, 'T'}, {"O10", s("MEENA"), 'T'},
        // Bill 104 (reference 9 before 10): 1000 less 100.50 is 899.50, less 500 and 100 collected.
        {"A11", 3.0, 'd'}, {"B11", 9.0, 'd'}, {"C11", d(2024, 4, 7), 'd'}, {"D11", s("DEV"), 'd'},
        {"E11", s("MRI"), 'd'}, {"F11", 1000.0, 'd'},
        {"E12", s("TOTAL"), 'T'}, {"F12", 1000.0, 'T'}, {"G12", s("DR. RAO"), 'T'}, {"H12", 100.5, 'T'},
        {"I12", 0.0, 'T'}, {"J12", 899.5, 'T'}, {"K12", 0.0, 'T'}, {"L12", 500.0, 'T'}, {"M12", 299.5, 'T'},
        {"N12", 0.0, 'T'}, {"O12", s("RAVI"), 'T'},
        // Bill 103, cancelled: named with its mark and no sale, the 500 taken at billing kept.
        {"A13", 4.0, 'd'}, {"B13", 10.0, 'd'}, {"C13", d(2024, 4, 6), 'd'}, {"D13", s("ZED"), 'd'},
        {"E13", s("X-RAY"), 'd'}, {"P13", s("CANCELLED"), 'd'},
        {"E14", s("TOTAL"), 'T'}, {"G14", s("DR. SEN"), 'T'}, {"L14", 500.0, 'T'}, {"N14", 0.0, 'T'},
        {"O14", s("MEENA"), 'T'},
        // Bill 105 with a collection charge of 10.
        {"A15", 5.0, 'd'}, {"B15", 100.0, 'd'}, {"C15", d(2024, 4, 8), 'd'}, {"D15", s("EVA"), 'd'},
        {"E15", s("BLOOD SUGAR"), 'd'}, {"F15", 200.0, 'd'},
        {"E16", s("TOTAL"), 'T'}, {"F16", 200.0, 'T'}, {"G16", s("DR. SEN"), 'T'}, {"H16", 0.0, 'T'},
        {"I16", 10.0, 'T'}, {"J16", 210.0, 'T'}, {"K16", 0.0, 'T'}, {"L16", 0.0, 'T'}, {"M16", 210.0, 'T'},
        {"N16", 0.0, 'T'}, {"O16", s("MEENA"), 'T'},
        // The grand totals are the sums of the TOTAL rows above them.
        {"D18", s("GRAND TOTAL"), 'G'}, {"F18", 1680.0, 'G'}, {"H18", 150.5, 'G'}, {"I18", 10.0, 'G'},
        {"J18", 1539.5, 'G'}, {"K18", 50.0, 'G'}, {"L18", 1300.0, 'G'}, {"M18", 549.5, 'G'}, {"N18", 0.0, 'G'},
        // Collections dated in the range, whatever the bill's day; the one of 2 May is not.
        {"C20", s("DUES COLLECTION FROM 01/04/2024 TO 30/04/2024"), 't'},
        {"A22", 1.0, 'd'}, {"B22", 3.0, 'd'}, {"C22", d(2024, 4, 2), 'd'}, {"D22", s("OLD"), 'd'}, {"I22", 25.0, 'a'},
        {"A23", 2.0, 'd'}, {"B23", 9.0, 'd'}, {"C23", d(2024, 4, 8), 'd'}, {"D23", s("DEV"), 'd'}, {"I23", 100.0, 'a'},
        {"A24", 3.0, 'd'}, {"B24", 7.0, 'd'}, {"C24", d(2024, 4, 10), 'd'}, {"D24", s("BINA"), 'd'},
        {"I24", 50.0, 'a'},
        {"F26", s("TOTAL DUES COLLECTION"), 'G'}, {"I26", 175.0, 'G'},
        {"F28", s("TOTAL CASH(SALE+DUE COLLECTION)"), 'G'}, {"I28", 1475.0, 'G'},
    };
    checkWorkbook(path, expected);
}

TEST_F(SalesRegisters, BillWiseRegisterCellByCellWithEverySwitchOn)
{
    RegisterQuery q = april();
    const QString path = exportOk(RegisterKind::BillWise, q, allOn());
    const QList<Expect> expected = {
        {"D1", s("CITY LAB"), 'h'},
        {"C2", s("SALES REPORT FROM 01/04/2024 TO 30/04/2024"), 't'},
        {"A4", s("SL"), 'c'}, {"B4", s("BIL NO"), 'c'}, {"C4", s("DATE"), 'c'}, {"D4", s("PATIENT NAME"), 'c'},
        {"E4", s("AGE/SEX"), 'c'}, {"F4", s("UHID"), 'c'}, {"G4", s("AMOUNT"), 'c'}, {"H4", s("TEST AMT_OUT"), 'c'},
        {"I4", s("DR. NAME"), 'c'}, {"J4", s("DISCOUNT"), 'c'}, {"K4", s("COLL. CHARGE"), 'c'},
        {"L4", s("NET AMOUNT"), 'c'}, {"M4", s("CASH REC."), 'c'}, {"N4", s("DUES"), 'c'}, {"O4", s("REFUND"), 'c'},
        {"P4", s("SALES PERSON"), 'c'}, {"Q4", s("MOBILE NO"), 'c'}, {"R4", s("REMARK"), 'c'},
        {"A6", 1.0, 'd'}, {"B6", 7.0, 'd'}, {"C6", d(2024, 4, 5), 'd'}, {"D6", s("ASHA"), 'd'},
        {"E6", s("30 F"), 'd'}, {"F6", s("U101"), 'd'}, {"G6", 180.0, 'd'}, {"H6", 50.0, 'd'},
        {"I6", s("DR. RAO"), 'd'}, {"J6", 20.0, 'd'}, {"K6", 0.0, 'd'}, {"L6", 160.0, 'd'}, {"M6", 100.0, 'd'},
        {"N6", 20.0, 'd'}, {"O6", 0.0, 'd'}, {"P6", s("RAVI"), 'd'}, {"Q6", s("98000101"), 'd'},
        {"A7", 2.0, 'd'}, {"B7", 7.0, 'd'}, {"C7", d(2024, 4, 6), 'd'}, {"D7", s("BINA"), 'd'},
        {"E7", s("45 F"), 'd'}, {"F7", s("U102"), 'd'}, {"G7", 300.0, 'd'}, {"H7", 0.0, 'd'},
        {"I7", s("DR. SEN"), 'd'}, {"J7", 30.0, 'd'}, {"K7", 0.0, 'd'}, {"L7", 270.0, 'd'}, {"M7", 200.0, 'd'},
        {"N7", 20.0, 'd'}, {"O7", 0.0, 'd'}, {"P7", s("MEENA"), 'd'}, {"Q7", s("98000102"), 'd'},
        {"A8", 3.0, 'd'}, {"B8", 9.0, 'd'}, {"C8", d(2024, 4, 7), 'd'}, {"D8", s("DEV"), 'd'},
        {"E8", s("50 M"), 'd'}, {"F8", s("U104"), 'd'}, {"G8", 1000.0, 'd'}, {"H8", 0.0, 'd'},
        {"I8", s("DR. RAO"), 'd'}, {"J8", 100.5, 'd'}, {"K8", 0.0, 'd'}, {"L8", 899.5, 'd'}, {"M8", 500.0, 'd'},
        {"N8", 299.5, 'd'}, {"O8", 0.0, 'd'}, {"P8", s("RAVI"), 'd'}, {"Q8", s("98000104"), 'd'},
        // The cancelled bill: its mark in the REMARK column, every other cell under its heading,
        // and of its money only what was taken at billing.
        {"A9", 4.0, 'd'}, {"B9", 10.0, 'd'}, {"C9", d(2024, 4, 6), 'd'}, {"D9", s("ZED"), 'd'},
        {"E9", s("20 M"), 'd'}, {"F9", s("U103"), 'd'}, {"I9", s("DR. SEN"), 'd'}, {"M9", 500.0, 'd'},
        {"O9", 0.0, 'd'}, {"P9", s("MEENA"), 'd'}, {"Q9", s("98000103"), 'd'}, {"R9", s("CANCELLED"), 'd'},
        {"A10", 5.0, 'd'}, {"B10", 100.0, 'd'}, {"C10", d(2024, 4, 8), 'd'}, {"D10", s("EVA"), 'd'},
        {"E10", s("60 F"), 'd'}, {"F10", s("U105"), 'd'}, {"G10", 200.0, 'd'}, {"H10", 0.0, 'd'},
        {"I10", s("DR. SEN"), 'd'}, {"J10", 0.0, 'd'}, {"K10", 10.0, 'd'}, {"L10", 210.0, 'd'}, {"M10", 0.0, 'd'},
        {"N10", 210.0, 'd'}, {"O10", 0.0, 'd'}, {"P10", s("MEENA"), 'd'}, {"Q10", s("98000105"), 'd'},
        {"D12", s("GRAND TOTAL"), 'G'}, {"G12", 1680.0, 'G'}, {"H12", 50.0, 'G'}, {"J12", 150.5, 'G'},
        {"K12", 10.0, 'G'}, {"L12", 1539.5, 'G'}, {"M12", 1300.0, 'G'}, {"N12", 549.5, 'G'}, {"O12", 0.0, 'G'},
        {"C14", s("DUES COLLECTION FROM 01/04/2024 TO 30/04/2024"), 't'},
        {"A16", 1.0, 'd'}, {"B16", 3.0, 'd'}, {"C16", d(2024, 4, 2), 'd'}, {"D16", s("OLD"), 'd'}, {"I16", 25.0, 'a'},
        {"A17", 2.0, 'd'}, {"B17", 9.0, 'd'}, {"C17", d(2024, 4, 8), 'd'}, {"D17", s("DEV"), 'd'}, {"I17", 100.0, 'a'},
        {"A18", 3.0, 'd'}, {"B18", 7.0, 'd'}, {"C18", d(2024, 4, 10), 'd'}, {"D18", s("BINA"), 'd'},
        {"I18", 50.0, 'a'},
        {"F20", s("TOTAL DUES COLLECTION"), 'G'}, {"I20", 175.0, 'G'},
        {"F22", s("TOTAL CASH(SALE+DUE COLLECTION)"), 'G'}, {"I22", 1475.0, 'G'},
    };
    checkWorkbook(path, expected);
}

TEST_F(SalesRegisters, HeadingsStayOverTheirFiguresUnderEverySwitch)
{
    auto with = [](auto set) {
        RegisterLayout l = allOff();
        set(l);
        return l;
    };
    const struct {
        const char* name;
        RegisterLayout layout;
        QStringList headings;
    } cases[] = {
        {"all off", allOff(), {"SL", "BIL NO", "DATE", "PATIENT NAME", "AMOUNT", "REMARK"}},
        {"doctor only", with([](RegisterLayout& l) { l.doctor = true; }),
         {"SL", "BIL NO", "DATE", "PATIENT NAME", "AMOUNT", "DR. NAME", "REMARK"}},
        {"uhid, discount, mobile", with([](RegisterLayout& l) { l.otherField = l.discount = l.mobile = true; }),
         {"SL", "BIL NO", "DATE", "PATIENT NAME", "UHID", "AMOUNT", "DISCOUNT", "COLL. CHARGE", "NET AMOUNT",
          "MOBILE NO", "REMARK"}},
        {"outside, cash, sales person",
         with([](RegisterLayout& l) { l.outside = l.cash = l.salesPerson = true; }),
         {"SL", "BIL NO", "DATE", "PATIENT NAME", "AMOUNT", "TEST AMT_OUT", "CASH REC.", "DUES", "REFUND",
          "SALES PERSON", "REMARK"}},
        {"all on", allOn(),
         {"SL", "BIL NO", "DATE", "PATIENT NAME", "AGE/SEX", "UHID", "AMOUNT", "TEST AMT_OUT", "DR. NAME", "DISCOUNT",
          "COLL. CHARGE", "NET AMOUNT", "CASH REC.", "DUES", "REFUND", "SALES PERSON", "MOBILE NO", "REMARK"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reg = readSalesRegister(programDb(), april());
        ASSERT_TRUE(reg.has_value());
        const Workbook wb = billWiseWorkbook(*reg, april(), c.layout);
        const auto& cells = wb.sheet(0).cells();
        auto at = [&](int row, int col) { return cells.value({row, col}).value; };
        QStringList headings;
        for (int col = 1; at(4, col).isValid(); ++col)
            headings << at(4, col).toString();
        EXPECT_EQ(headings, c.headings);
        auto column = [&](const char* heading) { return int(headings.indexOf(QString::fromLatin1(heading))) + 1; };
        EXPECT_EQ(at(6, column("AMOUNT")), QVariant(180.0));
        EXPECT_EQ(at(12, column("AMOUNT")), QVariant(1680.0));
        EXPECT_EQ(at(9, column("REMARK")), QVariant(QStringLiteral("CANCELLED")));
        if (c.layout.doctor)
            EXPECT_EQ(at(9, column("DR. NAME")), QVariant(QStringLiteral("DR. SEN")));
        if (c.layout.cash) {
            EXPECT_EQ(at(12, column("DUES")), QVariant(549.5));
            EXPECT_EQ(at(14, 3), QVariant(QStringLiteral("DUES COLLECTION FROM 01/04/2024 TO 30/04/2024")));
        } else {
            // Nothing below the grand total.
            for (auto it = cells.cbegin(); it != cells.cend(); ++it)
                EXPECT_LE(it.key().first, 12);
        }
    }
    // The bill-and-item register without the outside column: its cash, dues and sales person
    // stay under their headings and no line's outside amount lands under CASH REC.
    const auto reg = readSalesRegister(programDb(), april());
    ASSERT_TRUE(reg.has_value());
    const Workbook wb = billAndItemWorkbook(*reg, april(), allOff());
    const auto& cells = wb.sheet(0).cells();
    auto at = [&](int row, int col) { return cells.value({row, col}).value; };
    EXPECT_EQ(at(4, 11), QVariant(QStringLiteral("CASH REC.")));
    EXPECT_FALSE(at(6, 11).isValid());
    EXPECT_EQ(at(8, 11), QVariant(100.0));
    EXPECT_EQ(at(4, 15), QVariant(QStringLiteral("REMARK")));
    EXPECT_EQ(at(13, 15), QVariant(QStringLiteral("CANCELLED")));
}

TEST_F(SalesRegisters, FiltersSelectBillsWhileEveryCollectionOfTheRangeIsListed)
{
    // The dues block lists the desk's collections of the range (25 for bill 90, 100 for 104,
    // 50 for 102) whatever the filter; the total cash adds the filtered bills' cash to all of
    // them. Before, a filter narrowed the collections too: 700 for DR. RAO (600 + 100 of his
    // bill 104 only) where the whole range's 175 gives 775.
    const struct {
        const char* name;
        QString doctor, salesPerson, user;
        QList<qint64> bills;
        double totalCash;
    } cases[] = {
        {"none", {}, {}, {}, {101, 102, 104, 103, 105}, 1475},
        {"blanks only", QStringLiteral("  "), QStringLiteral(" "), QStringLiteral("   "), {101, 102, 104, 103, 105},
         1475},
        {"doctor", QStringLiteral("dr. rao"), {}, {}, {101, 104}, 775},
        {"sales person", {}, QStringLiteral("MEENA"), {}, {102, 103, 105}, 875},
        {"doctor and sales person", QStringLiteral("DR. SEN"), QStringLiteral("RAVI"), {}, {}, 175},
        {"user", {}, {}, QStringLiteral("JOY"), {102, 105}, 375},
        // A blank around the name is part of it.
        {"doctor with a blank", QStringLiteral("DR. RAO "), {}, {}, {}, 175},
    };
    const QList<qint64> everyCollection{90, 104, 102};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterQuery q = april();
        q.doctor = c.doctor;
        q.salesPerson = c.salesPerson;
        q.user = c.user;
        QString error;
        const auto reg = readSalesRegister(programDb(), q, &error);
        ASSERT_TRUE(reg.has_value()) << error.toStdString();
        QList<qint64> bills, collections;
        for (const RegisterBill& b : reg->bills)
            bills << b.billNo;
        for (const Collection& col : reg->collections)
            collections << col.billNo;
        EXPECT_EQ(bills, c.bills);
        EXPECT_EQ(collections, everyCollection);
        EXPECT_DOUBLE_EQ(rupees(reg->totals.totalCash()), c.totalCash);
    }
}

TEST_F(SalesRegisters, WhatTheUserIsToldWhenNothingCanBeListed)
{
    RecordingPrompter recorder;
    Prompter::install(&recorder);
    // A range without bills.
    RegisterQuery q = april();
    q.from = q.to = QDate(2024, 6, 1);
    EXPECT_FALSE(exportSalesRegister(RegisterKind::BillWise, programDb(), q, allOn()));
    EXPECT_EQ(recorder.shown, QStringList{QStringLiteral("NO DATA FOUND")});

    // No program opens the workbook: the user learns where it is.
    recorder.shown.clear();
    openerWorks = false;
    QString path;
    EXPECT_TRUE(exportSalesRegister(RegisterKind::BillAndItem, programDb(), april(), allOn(), &path));
    EXPECT_EQ(recorder.shown, QStringList{QStringLiteral("REGISTER SAVED AS ") + path});
    EXPECT_TRUE(QFileInfo(path).isFile());

    // A table that cannot be read is told as such, never as an empty range.
    for (const char* table : {"RECEIVE", "SALES"}) {
        SCOPED_TRACE(table);
        recorder.shown.clear();
        sql(QStringLiteral("ALTER TABLE %1 RENAME TO GONE_%1").arg(QLatin1String(table)));
        EXPECT_FALSE(exportSalesRegister(RegisterKind::BillWise, programDb(), april(), allOn()));
        ASSERT_EQ(recorder.shown.size(), 1);
        EXPECT_TRUE(recorder.shown[0].startsWith(QStringLiteral("COULD NOT READ THE SALES: "))) << recorder.shown[0].toStdString();
        sql(QStringLiteral("ALTER TABLE GONE_%1 RENAME TO %1").arg(QLatin1String(table)));
    }
    Prompter::install(&prompts);
    EXPECT_EQ(QDir(AppPaths::exportsDir()).entryList(QDir::Files).size(), 1);
}
