// A bill's money in the sales registers, read back from the written workbooks: every row adds
// up across its columns, no figure is rounded on its way to a total, the money taken on a bill
// cancelled since counts as cash while its sales figures count nowhere, and the doctor-wise
// register finds a doctor's bills however the stored name is padded.
//
//  June 2024 (none of the fixture's April bills):
//  bill ref day    patient doctor              lines                     charge paid  later
//  201  1   03/06  CHAND   "DR. ANIL MEHTA"    MRI 200                   50     250   -
//  202  2   05/06  FARAH   "DR. ANIL MEHTA"    LFT 120 (cancelled)       -      50    30 on 15/06
//  203  3   07/06  DEV     "  DR. ANIL MEHTA"  HB 62.50, CALCIUM 36      -      50    -
//  204  4   08/06  EVA     " SELF"             CBC 150                   -      150   -
//
// DEV's doctor was stored with the blanks of the list entry it was taken from; " SELF" is how
// a bill without a referring doctor stores it.
#include "registers/OtherRegistersFixture.h"

#include "registers/FRMSLR.h"

#include <QApplication>

using namespace kesta;
using namespace kesta::test;
using namespace kesta::registers;

namespace {

class BillMoney : public OtherRegistersFixture {
protected:
    void SetUp() override
    {
        OtherRegistersFixture::SetUp();
        addBill({201, "2024-06-03", "1", "CHAND", "40", "M", "DR. ANIL MEHTA", "RAVI", "ANU", 0, 0, 50, 250, false,
                 {{"MRI", 200}}});
        addBill({202, "2024-06-05", "2", "FARAH", "35", "F", "DR. ANIL MEHTA", "RAVI", "ANU", 0, 0, 0, 50, true,
                 {{"LFT", 120}}});
        addBill({203, "2024-06-07", "3", "DEV", "50", "M", "  DR. ANIL MEHTA", "RAVI", "ANU", 0, 0, 0, 50, false,
                 {{"HB", 62.5}, {"CALCIUM", 36}}});
        addBill({204, "2024-06-08", "4", "EVA", "60", "F", " SELF", "RAVI", "ANU", 0, 0, 0, 150, false,
                 {{"CBC", 150}}});
        addReceipt(202, "2", "FARAH", "2024-06-15", 30);
        sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('ANIL MEHTA', 'DR.', 10)"));
    }
    static RegisterQuery june()
    {
        RegisterQuery q;
        q.from = QDate(2024, 6, 1);
        q.to = QDate(2024, 6, 30);
        return q;
    }
    static RegisterLayout cashOnly()
    {
        RegisterLayout l = allOff();
        l.cash = true;
        return l;
    }
    // The register written and read back, as the user's spreadsheet program shows it.
    std::optional<ReadSheet> written(RegisterKind kind, const RegisterLayout& layout, const RegisterQuery& q = june())
    {
        QString path;
        if (!exportSalesRegister(kind, programDb(), q, layout, &path))
            return std::nullopt;
        QString error;
        const auto sheets = readXlsx(path, &error);
        EXPECT_TRUE(sheets.has_value()) << error.toStdString();
        if (!sheets || sheets->isEmpty())
            return std::nullopt;
        return sheets->first();
    }
};

// A written sheet's cells by the captions of its heading row and the texts of its rows.
struct Cells {
    const ReadSheet& s;
    int headingRow = 4;
    QVariant at(int row, int col) const { return s.at(QString(QChar(u'A' + col - 1)) + QString::number(row)).value; }
    QString text(int row, int col) const { return cellText(at(row, col)); }
    int column(const QString& caption) const
    {
        for (int c = 1; c <= 26; ++c)
            if (at(headingRow, c) == QVariant(caption))
                return c;
        return 0;
    }
    // The first row from `from` on holding the text in the column.
    int row(const QString& text, int col, int from = 1) const
    {
        for (int r = from; r < 200; ++r)
            if (at(r, col) == QVariant(text))
                return r;
        ADD_FAILURE() << "no row " << text.toStdString();
        return 0;
    }
    // The cells of a row under the captions, as the user reads them ("" for an empty cell).
    QStringList under(int row, const QStringList& captions) const
    {
        QStringList out;
        for (const QString& c : captions) {
            const int col = column(c);
            out << (col ? text(row, col) : QStringLiteral("no column ") + c);
        }
        return out;
    }
    // The figure of a cell that holds a number.
    std::optional<double> figure(int row, const QString& caption) const
    {
        const QVariant v = at(row, column(caption));
        if (v.typeId() != QMetaType::Double)
            return std::nullopt;
        return v.toDouble();
    }
};

const QStringList kMoney{"AMOUNT", "DISCOUNT", "COLL. CHARGE", "NET AMOUNT", "CASH REC.", "DUES", "REFUND"};

}  // namespace

// FARAH: 120 billed, 50 taken at billing, 30 received later, then cancelled. The 80 taken
// is in the total cash; her 120 and its 70 still owed are in no total.
TEST_F(BillMoney, MoneyTakenOnABillCancelledSinceCountsAsCash)
{
    {
        const auto s = written(RegisterKind::BillWise, allOn());
        ASSERT_TRUE(s.has_value());
        const Cells c{*s};
        const int farah = c.row(QStringLiteral("FARAH"), 4);
        // Before, her row showed nothing of the 50 and the total cash was 480 (450 + 30).
        EXPECT_EQ(c.under(farah, kMoney), (QStringList{"", "", "", "", "50", "", "0"}));
        EXPECT_EQ(c.under(farah, {"REMARK"}), QStringList{"CANCELLED"});
        const int grand = c.row(QStringLiteral("GRAND TOTAL"), 4);
        // 200 + 98.50 + 150 billed, 50 charged; 250 + 50 + 50 + 150 taken at billing.
        EXPECT_EQ(c.under(grand, kMoney), (QStringList{"448.5", "0", "50", "498.5", "500", "48.5", "0"}));
        const int cash = c.row(QStringLiteral("TOTAL CASH(SALE+DUE COLLECTION)"), 6);
        EXPECT_EQ(c.text(cash, 9), QStringLiteral("530"));
        EXPECT_EQ(c.text(c.row(QStringLiteral("TOTAL DUES COLLECTION"), 6), 9), QStringLiteral("30"));
    }
    {
        const auto s = written(RegisterKind::BillAndItem, allOff());
        ASSERT_TRUE(s.has_value());
        const Cells c{*s};
        const int farah = c.row(QStringLiteral("FARAH"), 4);
        EXPECT_EQ(c.text(farah, c.column(QStringLiteral("TEST NAME"))), QStringLiteral("LFT"));
        EXPECT_EQ(c.text(farah, c.column(QStringLiteral("AMOUNT"))), QString());
        // Her TOTAL row: the money taken and nothing of the sale.
        EXPECT_EQ(c.under(farah + 1, {"TEST NAME"}), QStringList{"TOTAL"});
        EXPECT_EQ(c.under(farah + 1, kMoney), (QStringList{"", "", "", "", "50", "", "0"}));
        const int grand = c.row(QStringLiteral("GRAND TOTAL"), 4);
        EXPECT_EQ(c.under(grand, kMoney), (QStringList{"448.5", "0", "50", "498.5", "500", "48.5", "0"}));
        EXPECT_EQ(c.text(c.row(QStringLiteral("TOTAL CASH(SALE+DUE COLLECTION)"), 6), 9), QStringLiteral("530"));
    }
}

// Every bill's row reads AMOUNT - DISCOUNT + COLL. CHARGE = NET AMOUNT and NET AMOUNT - CASH
// REC. - the receipts = DUES, each figure as the bill's own: a half rupee of the lines stays
// (98.50, owing 48.50), and a total is the plain sum of the rows above it.
TEST_F(BillMoney, EveryRowAddsUpAcrossItsColumns)
{
    const struct {
        const char* name;
        RegisterKind kind;
        const char* key;  // a bill's figures are on the rows holding it in the key column
    } registers[] = {{"bill wise", RegisterKind::BillWise, nullptr},
                     {"bill and item", RegisterKind::BillAndItem, "TOTAL"}};
    for (const auto& r : registers) {
        SCOPED_TRACE(r.name);
        const auto s = written(r.kind, allOn());
        ASSERT_TRUE(s.has_value());
        const Cells c{*s};
        const int grand = c.row(QStringLiteral("GRAND TOTAL"), 4);
        // The bill's figures row: the bill-wise row itself, or its TOTAL row below its lines.
        auto figuresRow = [&](const char* patient) {
            const int row = c.row(QString::fromLatin1(patient), 4);
            return r.key ? c.row(QString::fromLatin1(r.key), c.column(QStringLiteral("TEST NAME")), row) : row;
        };
        // Before, CHAND's row read 200 - 0 = 250, with no charge shown, and DEV's 98.50 came to 98.
        EXPECT_EQ(c.under(figuresRow("CHAND"), kMoney), (QStringList{"200", "0", "50", "250", "250", "0", "0"}));
        EXPECT_EQ(c.under(figuresRow("DEV"), kMoney), (QStringList{"98.5", "0", "0", "98.5", "50", "48.5", "0"}));
        QMap<QString, double> sums;
        for (const char* patient : {"CHAND", "DEV", "EVA"}) {
            SCOPED_TRACE(patient);
            const int row = figuresRow(patient);
            const auto amount = c.figure(row, QStringLiteral("AMOUNT"));
            const auto discount = c.figure(row, QStringLiteral("DISCOUNT"));
            const auto charge = c.figure(row, QStringLiteral("COLL. CHARGE"));
            const auto net = c.figure(row, QStringLiteral("NET AMOUNT"));
            ASSERT_TRUE(amount && discount && charge && net);
            EXPECT_DOUBLE_EQ(*amount - *discount + *charge, *net);
            for (const QString& caption : kMoney)
                sums[caption] += c.figure(row, caption).value_or(0);
        }
        sums[QStringLiteral("CASH REC.")] += c.figure(figuresRow("FARAH"), QStringLiteral("CASH REC.")).value_or(0);
        for (const QString& caption : kMoney) {
            SCOPED_TRACE(caption.toStdString());
            EXPECT_DOUBLE_EQ(c.figure(grand, caption).value_or(-1), sums[caption]);
        }
    }
    // With the discount columns off there is no net to reach, and no charge column either.
    const auto s = written(RegisterKind::BillWise, cashOnly());
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(Cells{*s}.column(QStringLiteral("COLL. CHARGE")), 0);
}

// The receipt taken on FARAH's bill after billing is listed with the bill's mark, where the
// reader finds no figure: under REMARK, as her bill's row has it, or where no heading stands.
TEST_F(BillMoney, AReceiptOfACancelledBillShowsTheMarkWhereNoFigureIsRead)
{
    const struct {
        const char* name;
        RegisterKind kind;
        RegisterLayout layout;
    } cases[] = {
        {"bill wise, every column", RegisterKind::BillWise, allOn()},
        {"bill wise, the cash columns alone", RegisterKind::BillWise, cashOnly()},
        {"bill and item, every column", RegisterKind::BillAndItem, allOn()},
        {"bill and item, no outside column", RegisterKind::BillAndItem, allOff()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const auto s = written(k.kind, k.layout);
        ASSERT_TRUE(s.has_value());
        const Cells c{*s};
        const int heading = c.row(QStringLiteral("DUES COLLECTION FROM 01/06/2024 TO 30/06/2024"), 3);
        const int receipt = c.row(QStringLiteral("FARAH"), 4, heading);
        EXPECT_EQ(c.text(receipt, 9), QStringLiteral("30"));
        int markColumn = 0;
        for (int col = 1; col <= 26; ++col)
            if (c.at(receipt, col) == QVariant(QStringLiteral("CANCELLED")))
                markColumn = col;
        ASSERT_GT(markColumn, 0) << "no mark";
        const QString over = c.text(4, markColumn);
        EXPECT_TRUE(over == QLatin1String("REMARK") || over.isEmpty()) << "the mark stands under " << over.toStdString();
    }
}

// The doctor-wise register's grand total is the sum of its rows to the paisa, and the
// commission is taken on that sum.
TEST_F(BillMoney, DoctorWiseAddsTheBillsUpExactly)
{
    RegisterQuery q = june();
    q.salesPerson = QStringLiteral("RAVI");
    const auto reg = readSalesRegister(programDb(), q);
    ASSERT_TRUE(reg.has_value());
    PartyHeading h{QStringLiteral("CITY LAB"), QString(), q.salesPerson, false};
    h.commissionPercent = 10;
    const RegisterSheet sheet = doctorWiseSheet(*reg, {q.from, q.to}, h);
    const auto& cells = sheet.sheet().cells();
    auto at = [&](int row, int col) { return cellText(cells.value({row, col}).value); };
    QStringList rows;
    for (int row = 8; !at(row, 4).isEmpty(); ++row)
        rows << at(row, 4) + u' ' + at(row, 6) + u' ' + at(row, 7);
    EXPECT_EQ(rows, (QStringList{"CHAND 200 ", "FARAH  CANCELLED", "DEV 98.5 ", "EVA 150 "}));
    EXPECT_EQ(at(13, 4), QStringLiteral("GRAND TOTAL"));
    EXPECT_EQ(at(13, 6), QStringLiteral("448.5"));  // before, brought to the even 448
    EXPECT_EQ(at(15, 6), QStringLiteral("44.85"));
}

// The doctor-wise register finds the doctor's bills by the name the list shows, whatever
// blanks the bill kept before it, and SELF's bills by the list's SELF.
TEST_F(BillMoney, DoctorWiseFindsTheDoctorsBillsHoweverTheStoredNameIsPadded)
{
    RegisterQuery q = june();
    q.doctor = QStringLiteral("DR. ANIL MEHTA");
    auto reg = readSalesRegister(programDb(), q);
    ASSERT_TRUE(reg.has_value());
    PartyHeading h{QStringLiteral("CITY LAB"), q.doctor, QString(), false};
    h.commissionPercent = 10;
    {
        const RegisterSheet sheet = doctorWiseSheet(*reg, {q.from, q.to}, h);
        const auto& cells = sheet.sheet().cells();
        auto at = [&](int row, int col) { return cellText(cells.value({row, col}).value); };
        // Before, DEV's bill was not found and the grand total 200 left out his 98.50.
        QStringList rows;
        for (int row = 8; !at(row, 4).isEmpty(); ++row)
            rows << at(row, 4) + u' ' + at(row, 6) + u' ' + at(row, 7);
        EXPECT_EQ(rows, (QStringList{"CHAND 200 ", "FARAH  CANCELLED", "DEV 98.5 "}));
        EXPECT_EQ(at(12, 4), QStringLiteral("GRAND TOTAL"));
        EXPECT_EQ(at(12, 6), QStringLiteral("298.5"));  // not brought to 298
        EXPECT_EQ(at(14, 6), QStringLiteral("29.85"));
    }
    q.doctor = QStringLiteral("SELF");
    reg = readSalesRegister(programDb(), q);
    ASSERT_TRUE(reg.has_value());
    ASSERT_EQ(reg->bills.size(), 1);
    EXPECT_EQ(reg->bills.first().name, QStringLiteral("EVA"));
    // A box text is still compared as it stands: a blank typed after the name names no one.
    q.doctor = QStringLiteral("DR. ANIL MEHTA ");
    reg = readSalesRegister(programDb(), q);
    ASSERT_TRUE(reg.has_value());
    EXPECT_TRUE(reg->bills.isEmpty());
}

// Through the form: the doctor picked from the register's list finds the bill that kept the
// list's blanks before the name.
TEST_F(BillMoney, TheDoctorPickedOnTheFormFindsTheBills)
{
    S().G_D_SLREG_DR = 1;
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    for (auto [box, digits] : {std::pair{f->TXTDT1, "01062024"}, std::pair{f->TXTDT2, "30062024"}}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        typeInto(box, QString::fromLatin1(digits));
    }
    pressEnter(f->TXTDT2);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    typeKeys(QStringLiteral("anil"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->TXTINV->text(), QStringLiteral("DR. ANIL MEHTA"));
    pressKey(Qt::Key_Return);
    pressEnter(f->Command6);
    prompts.verifyDone();
    ASSERT_EQ(opened.size(), 1);
    QString error;
    const auto sheets = readXlsx(opened.first(), &error);
    ASSERT_TRUE(sheets.has_value()) << error.toStdString();
    const ReadSheet& s = sheets->first();
    EXPECT_EQ(s.at(QStringLiteral("D10")).value, QVariant(QStringLiteral("DEV")));
    EXPECT_EQ(s.at(QStringLiteral("F12")).value, QVariant(298.5));
}

// A bill's lines stored out of SL order, and among another bill's lines (as a file repaired or
// copied row by row may hold them): the register lists them in SL order and takes the bill's
// own columns and money from its line of the lowest SL, as it does for lines stored in order.
TEST_F(BillMoney, LinesStoredOutOfOrderAreListedInSlOrderWithTheFirstLinesMoney)
{
    auto line = [&](int billNo, int sl, const char* item, double amount, const char* name, int payment,
                    int discount) {
        sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, AMOUNT, DR_NAME, RPT_REM, "
                           "USER_NAME, PAYMENT, DISCP, DISCOUNT, DREF, AGE, SEX, D_COL_CH, TEST_PLACE, TOT_AMT) "
                           "VALUES (?, '2024-06-20', ?, ?, ?, ?, 'DR. RAO', '', 'ANU', ?, 0, ?, '9', '30', 'F', 0, "
                           "'INSIDE', 0)"),
            {billNo, QString::fromLatin1(name), sl, QString::fromLatin1(item), amount, payment, discount});
    };
    line(301, 4, "TSH", 300, "LATER NAME", 999, 99);
    line(302, 1, "HB", 50, "OTHER", 50, 0);
    line(301, 1, "CBC", 100, "ASHA", 400, 20);
    line(302, 2, "ESR", 30, "OTHER", 50, 0);
    line(301, 3, "LIPID", 70, "LATER NAME", 999, 99);
    line(301, 2, "ESR", 30, "LATER NAME", 999, 99);

    RegisterQuery q = june();
    const auto reg = readSalesRegister(programDb(), q);
    ASSERT_TRUE(reg.has_value());
    const RegisterBill* asha = nullptr;
    for (const RegisterBill& b : reg->bills)
        if (b.billNo == 301)
            asha = &b;
    ASSERT_NE(asha, nullptr);
    QStringList items;
    for (const RegisterLine& l : asha->lines)
        items << l.item + u' ' + QString::number(rupees(l.amount));
    EXPECT_EQ(items, (QStringList{"CBC 100", "ESR 30", "LIPID 70", "TSH 300"}));
    EXPECT_EQ(asha->name, QStringLiteral("ASHA"));
    EXPECT_EQ(asha->money.gross, toPaise(500));
    EXPECT_EQ(asha->money.discount, toPaise(20));
    EXPECT_EQ(asha->money.paidAtBilling, toPaise(400));
    EXPECT_EQ(asha->money.due(), toPaise(80));
}
