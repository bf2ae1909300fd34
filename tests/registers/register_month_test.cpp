// A month of the desk's work through every register: each register is written to its file and
// read back as a spreadsheet program would, and every total on it is compared with the sum the
// database itself gives over the same rows (a cancelled bill among them, left out of every
// sales figure while the money taken on it counts, and a bill paid beyond its net, whose
// refund stands apart from the cash kept and the dues owed), and with the sum of the cells
// above it where the sheet lists the rows it adds. The dues list is read from the grid of its
// form, listed with the keys.
#include "billing/BillCancel.h"
#include "billing/BillLine.h"
#include "billing/DuesList.h"
#include "billing/FRMDULIST.h"
#include "common/FormNames.h"
#include "billing/SampleDraft.h"
#include "common/Dates.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/grid/FlexGrid.h"
#include "platform/workbook/XlsxReadBack.h"
#include "registers/OtherSheets.h"
#include "registers/RegisterSheets.h"
#include "support/DeskTest.h"

#include <QLineEdit>
#include <QSqlQuery>

#include <functional>

using namespace kesta;
using namespace kesta::test;
using namespace kesta::registers;

namespace {

// March 2024, with a bill and a receipt on each side of it:
//
//  bill ref day    patient doctor     sales  user  lines (amount, commission %, outside)     disc coll paid  receipts
//   1   1   01/03  ASHA    Dr. RAMAN  RAVI   DESK  CBC 250 12, LIPID 600 12 out              50   -    500   -
//   2   2   01/03  BINA    Dr. SEN    MEENA  ANU   TSH 400 10                                0    30   430   -
//   3   3   04/03  CHAND   Dr. RAMAN  -      ANU   MRI 3500 5                                200  -    1000  700 on 10/03
//   4   4   09/03  DEV     SELF       MEENA  DESK  BS 120, CBC 250                           0    -    370   -
//   5   5   15/03  ELLA    Dr. SEN    RAVI   DESK  X-RAY 700 10, ECG 300 10 out (cancelled)  100  50   0     200 on 16/03
//   6   6   20/03  FARAH   Dr. MEHTA  MEENA  ANU   LFT 900 15                                90   -    300   300.50 on 25/03, 100 on 02/04
//   7   7   31/03  GOPI    Dr. RAMAN  RAVI   DESK  CBC 250 12, ESR 80 12                     0    -    0     330 on 31/03
//   8   8   28/02  HARI    Dr. SEN    MEENA  ANU   TSH 400 10                                0    -    0     400 on 05/03
//   9   9   01/04  INDU    Dr. RAMAN  RAVI   DESK  CBC 250 12                                0    -    0     -
//  10  10   12/03  JAYA    Dr. RAMAN  RAVI   DESK  CBC 250 12                                0    -    500   -  (250 back)
//
// Purchases: 1500.50 on 03/03 and 2000 on 18/03 in the month, 999 on 29/02.
class RegisterMonth : public DeskTest {
protected:
    struct Line {
        const char* item;
        int amount;
        int percent;
        bool outside = false;
    };
    struct Bill {
        int no;
        int day, month;
        const char* name;
        const char* doctor;
        const char* salesPerson;
        const char* user;
        QList<Line> lines;
        int discount, collection, payment;
    };

    void SetUp() override
    {
        DeskTest::SetUp();
        S().G_D_COMP_NAME = QStringLiteral("CITY LAB");
        const Bill bills[] = {
            {1, 1, 3, "ASHA", "Dr. RAMAN", "RAVI", "DESK", {{"CBC", 250, 12}, {"LIPID", 600, 12, true}}, 50, 0, 500},
            {2, 1, 3, "BINA", "Dr. SEN", "MEENA", "ANU", {{"TSH", 400, 10}}, 0, 30, 430},
            {3, 4, 3, "CHAND", "Dr. RAMAN", "", "ANU", {{"MRI", 3500, 5}}, 200, 0, 1000},
            {4, 9, 3, "DEV", "SELF", "MEENA", "DESK", {{"BS", 120, 0}, {"CBC", 250, 0}}, 0, 0, 370},
            {5, 15, 3, "ELLA", "Dr. SEN", "RAVI", "DESK", {{"X-RAY", 700, 10}, {"ECG", 300, 10, true}}, 100, 50, 0},
            {6, 20, 3, "FARAH", "Dr. MEHTA", "MEENA", "ANU", {{"LFT", 900, 15}}, 90, 0, 300},
            {7, 31, 3, "GOPI", "Dr. RAMAN", "RAVI", "DESK", {{"CBC", 250, 12}, {"ESR", 80, 12}}, 0, 0, 0},
            {8, 28, 2, "HARI", "Dr. SEN", "MEENA", "ANU", {{"TSH", 400, 10}}, 0, 0, 0},
            {9, 1, 4, "INDU", "Dr. RAMAN", "RAVI", "DESK", {{"CBC", 250, 12}}, 0, 0, 0},
            {10, 12, 3, "JAYA", "Dr. RAMAN", "RAVI", "DESK", {{"CBC", 250, 12}}, 0, 0, 500},
        };
        for (const Bill& b : bills)
            save(b);
        receipt(3, 10, 3, 700);
        receipt(5, 16, 3, 200);
        receipt(6, 25, 3, 300.5);  // with paise: 109.50 still owed
        receipt(6, 2, 4, 100);
        receipt(7, 31, 3, 330);
        receipt(8, 5, 3, 400);
        ASSERT_TRUE(billing::cancelBill(programDb(), 5, users::SADM).ok());
        sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('RAMAN', 'Dr.', 12), ('SEN', 'Dr.', 10), "
                           "('MEHTA', 'Dr.', 15), ('RAVI', '', 2), ('MEENA', '', 3)"));
        for (const char* test : {"CBC", "LIPID", "TSH", "MRI", "BS", "X-RAY", "ECG", "LFT", "ESR"})
            sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, PRICE) VALUES (?, 100)"), {QString::fromLatin1(test)});
        purchase(1, "2024-03-03", "REAGENT", 1500.5);
        purchase(2, "2024-03-18", "POWER", 2000);
        purchase(3, "2024-02-29", "TUBES", 999);
    }

    void save(const Bill& b)
    {
        billing::BillDraft d = sampleDraft();
        const QDate day(2024, b.month, b.day);
        d.billNo = d.ref = QString::number(b.no);
        d.billDate = dmySlash(day);
        d.name = QString::fromLatin1(b.name);
        d.doctor = QString::fromLatin1(b.doctor);
        d.salesPerson = QString::fromLatin1(b.salesPerson);
        int gross = 0, outside = 0;
        d.rows.clear();
        for (const Line& l : b.lines) {
            QStringList row = line(QString::fromLatin1(l.item), QString::number(l.amount), QString::number(l.percent));
            row[billing::ColPlace - 1] = l.outside ? QStringLiteral("OUTSIDE") : QStringLiteral("INSIDE");
            d.rows << row;
            gross += l.amount;
            outside += l.outside ? l.amount : 0;
        }
        while (d.rows.size() < 104)
            d.rows << QStringList(15, QString());
        const int net = gross - b.discount + b.collection;
        d.gross = QString::number(gross);
        d.discountTyped = QString::number(b.discount);
        d.discountAmount = b.discount;
        d.collection = b.collection ? QString::number(b.collection) : QString();
        d.net = QString::number(net);
        d.payment = QString::number(b.payment);
        d.due = QString::number(net - b.payment);
        d.outsideAmount = outside;
        d.userName = QString::fromLatin1(b.user);
        d.today = day;
        const billing::SaveResult r = billing::saveBill(programDb(), d, billing::SaveOptions{});
        ASSERT_TRUE(r.ok()) << b.no << " " << r.error.toStdString();
    }
    void receipt(int billNo, int day, int month, double amount)
    {
        sql(QStringLiteral("INSERT INTO RECEIVE (BL_DT, NAME, BL_GROSS, BL_DISC, BL_NET, DUES_RECE, DUES_BAL, REC_DT, "
                           "DREC_NO, DREF) SELECT BILL_DT, NAME, GROSS, 0, NET_AMOUNT, ?, 0, ?, BILL_NO, DREF "
                           "FROM DSALE WHERE BILL_NO = ?"),
            {amount, isoDate(QDate(2024, month, day)), billNo});
    }
    void purchase(int billNo, const char* day, const char* name, double amount)
    {
        sql(QStringLiteral("INSERT INTO PUR (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, QTY, RATE, AMOUNT) "
                           "VALUES (?, ?, ?, 1, ?, 1, ?, ?)"),
            {billNo, QString::fromLatin1(day), QString::fromLatin1(name), QString::fromLatin1(name), amount, amount});
    }

    // The database's own figure: the first column of the statement's one row, FROM_TO standing
    // for the month's first and last day.
    double dbSum(QString select)
    {
        const QString range = QStringLiteral("'%1' AND '%2'").arg(isoDate(from), isoDate(to));
        select = QString(kBills + select).replace(QStringLiteral("FROM_TO"), range);
        QString error;
        QSqlQuery q = db::exec(programDb(), select, {}, &error);
        EXPECT_TRUE(q.isActive()) << error.toStdString();
        return q.next() ? q.value(0).toDouble() : -1e9;
    }

    // The month's bills, one row each, with the figures as stored: gross, outside amount,
    // discount, collection charge, payment, every receipt ever collected for it, and the
    // cancel mark; L, the bills not cancelled, with what is still owed on each, what was paid
    // beyond the net and given back, and the cash kept of the payment at billing. Every
    // statement of dbSum adds over them.
    const QString kBills = QStringLiteral(
        "WITH B AS (SELECT BILL_NO, SUM(AMOUNT) AS GROSS, "
        "SUM(CASE WHEN TEST_PLACE = 'OUTSIDE' THEN AMOUNT ELSE 0 END) AS OUTSIDE, "
        "SUM(ROUND(AMOUNT * CPER)) / 100.0 AS CUT, "
        "MAX(COALESCE(DISCOUNT, 0)) AS DISC, MAX(COALESCE(D_COL_CH, 0)) AS COLL, MAX(PAYMENT) AS PAID, "
        "MAX(CASE WHEN TRIM(RPT_REM) = 'CANCELLED' THEN 1 ELSE 0 END) AS CANCELLED, MAX(DR_NAME) AS DOCTOR, "
        "MAX(D_SALES_PER) AS SP, MAX(USER_NAME) AS BY_USER, "
        "(SELECT COALESCE(SUM(DUES_RECE), 0) FROM RECEIVE R WHERE R.DREC_NO = S.BILL_NO) AS LATER "
        "FROM SALES S WHERE BILL_DT BETWEEN FROM_TO GROUP BY BILL_NO), "
        "D AS (SELECT B.*, GROSS - DISC + COLL - PAID - LATER AS DUE FROM B WHERE CANCELLED = 0), "
        "L AS (SELECT D.*, CASE WHEN DUE > 0 THEN DUE ELSE 0 END AS OWED, "
        "CASE WHEN DUE < 0 THEN -DUE ELSE 0 END AS REFUND, "
        "PAID - CASE WHEN DUE < 0 THEN -DUE ELSE 0 END AS KEPT FROM D) ");

    QDate from{2024, 3, 1}, to{2024, 3, 31};
};

// A written register read back: its cells by row and column.
class Sheet {
public:
    explicit Sheet(const Workbook& wb, const QString& path)
    {
        QString error;
        EXPECT_TRUE(wb.save(path, &error)) << error.toStdString();
        const auto sheets = readXlsx(path, &error);
        EXPECT_TRUE(sheets.has_value()) << error.toStdString();
        if (sheets && !sheets->isEmpty())
            cells_ = sheets->first().cells;
    }
    static QString ref(int row, int col) { return QString(QChar(u'A' + col - 1)) + QString::number(row); }
    QVariant at(int row, int col) const { return cells_.value(ref(row, col)).value; }
    // The first cell, in reading order, holding exactly the text.
    std::pair<int, int> find(const QString& text, int fromRow = 1) const
    {
        for (int row = fromRow; row < 500; ++row)
            for (int col = 1; col <= 20; ++col)
                if (at(row, col) == QVariant(text))
                    return {row, col};
        ADD_FAILURE() << "no cell holds " << text.toStdString();
        return {0, 0};
    }
    // The column headed by the caption on the heading row.
    int column(int headingRow, const QString& caption) const
    {
        for (int col = 1; col <= 20; ++col)
            if (at(headingRow, col) == QVariant(caption))
                return col;
        ADD_FAILURE() << "no column " << caption.toStdString();
        return 0;
    }
    // The numbers of a column over rows first..last; with a key column, only the rows where
    // that column holds keyText (or, keyText empty, any row but those holding "TOTAL").
    double sum(int col, int first, int last, int keyCol = 0, const QString& keyText = {}) const
    {
        double s = 0;
        for (int row = first; row <= last; ++row) {
            if (keyCol) {
                const QString key = at(row, keyCol).toString();
                if (keyText.isEmpty() ? key == QStringLiteral("TOTAL") : key != keyText)
                    continue;
            }
            const QVariant v = at(row, col);
            if (v.typeId() == QMetaType::Double)
                s += v.toDouble();
        }
        return s;
    }

private:
    QMap<QString, ReadCell> cells_;
};

// One total: what the sheet shows, what the database gives, and, where the sheet lists the
// rows it adds, the sum of their cells.
struct Total {
    QString what;
    double shown;
    double database;
    std::optional<double> cells;
};

void compare(const QList<Total>& totals)
{
    for (const Total& t : totals) {
        SCOPED_TRACE(t.what.toStdString());
        EXPECT_DOUBLE_EQ(t.shown, t.database);
        if (t.cells)
            EXPECT_DOUBLE_EQ(*t.cells, t.shown);
    }
}

}  // namespace

TEST_F(RegisterMonth, EveryTotalOfEveryRegisterAgreesWithTheDatabase)
{
    const QString net = QStringLiteral("GROSS - DISC + COLL");
    const QString lineNet = QStringLiteral("GROSS - DISC");
    const QString receipts = QStringLiteral("SELECT SUM(DUES_RECE) FROM RECEIVE WHERE REC_DT BETWEEN FROM_TO");
    const QString dir = home.path() + QStringLiteral("/");
    RegisterLayout allOn;
    allOn.labName = QStringLiteral("CITY LAB");
    allOn.ageSex = allOn.otherField = allOn.outside = allOn.doctor = allOn.discount = allOn.cash = allOn.salesPerson =
        allOn.mobile = true;
    allOn.otherCaption = QStringLiteral("UHID");

    // The sales registers, whole and filtered: the bills' totals follow the filter, the dues
    // collected are every receipt of the month.
    const struct {
        const char* name;
        RegisterKind kind;
        const char *doctor, *salesPerson, *user;
        const char* where;  // the same filter over the bills
    } sales[] = {
        {"bill and item", RegisterKind::BillAndItem, "", "", "", "1 = 1"},
        {"bill and item, doctor and sales person", RegisterKind::BillAndItem, "Dr. RAMAN", "RAVI", "",
         "DOCTOR = 'Dr. RAMAN' AND SP = 'RAVI'"},
        {"bill and item, sales person", RegisterKind::BillAndItem, "", "MEENA", "", "SP = 'MEENA'"},
        {"bill wise", RegisterKind::BillWise, "", "", "", "1 = 1"},
        {"bill wise, user", RegisterKind::BillWise, "", "", "DESK", "BY_USER = 'DESK'"},
    };
    for (const auto& c : sales) {
        SCOPED_TRACE(c.name);
        RegisterQuery q;
        q.from = from;
        q.to = to;
        q.doctor = QString::fromLatin1(c.doctor);
        q.salesPerson = QString::fromLatin1(c.salesPerson);
        q.user = QString::fromLatin1(c.user);
        const auto reg = readSalesRegister(programDb(), q);
        ASSERT_TRUE(reg.has_value());
        const bool itemWise = c.kind == RegisterKind::BillAndItem;
        const Sheet s(itemWise ? billAndItemWorkbook(*reg, q, allOn) : billWiseWorkbook(*reg, q, allOn),
                      dir + QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        const int first = itemWise ? 5 : 6;
        const int grand = s.find(QStringLiteral("GRAND TOTAL")).first;
        const int test = itemWise ? s.column(4, QStringLiteral("TEST NAME")) : 0;
        // Per bill: the bill-wise rows, or the bill-and-item TOTAL rows; the AMOUNT column of
        // the bill-and-item register adds its test lines.
        auto cells = [&](const char* caption, bool lines = false) {
            const int col = s.column(4, QString::fromLatin1(caption));
            return s.sum(col, first, grand - 1, test, lines ? QString() : QStringLiteral("TOTAL"));
        };
        auto shown = [&](int row, const char* caption) { return s.at(row, s.column(4, QString::fromLatin1(caption))).toDouble(); };
        auto db = [&](const QString& sum) {
            return dbSum(QStringLiteral("SELECT SUM(%1) FROM L WHERE %2").arg(sum, QString::fromLatin1(c.where)));
        };
        const auto [collected, labelCol] = s.find(QStringLiteral("TOTAL DUES COLLECTION"), grand);
        const int cash = s.find(QStringLiteral("TOTAL CASH(SALE+DUE COLLECTION)"), grand).first;
        const int heading = s.find(QStringLiteral("DUES COLLECTION FROM 01/03/2024 TO 31/03/2024"), grand).first;
        compare({
            {"amount", shown(grand, "AMOUNT"), db("GROSS"), cells("AMOUNT", true)},
            {"outside", shown(grand, itemWise ? "TEST AMT OUT" : "TEST AMT_OUT"), db("OUTSIDE"),
             cells(itemWise ? "TEST AMT OUT" : "TEST AMT_OUT")},
            {"discount", shown(grand, "DISCOUNT"), db("DISC"), cells("DISCOUNT")},
            {"net", shown(grand, "NET AMOUNT"), db(net), cells("NET AMOUNT")},
            {"cash", shown(grand, "CASH REC."), db("KEPT"), cells("CASH REC.")},
            {"dues", shown(grand, "DUES"), db("OWED"), cells("DUES")},
            {"refunds", shown(grand, "REFUND"), db("REFUND"), cells("REFUND")},
            {"dues collected", s.at(collected, 9).toDouble(), dbSum(receipts), s.sum(9, heading + 1, collected - 1)},
            {"total cash", s.at(cash, 9).toDouble(), db("KEPT") + dbSum(receipts), std::nullopt},
        });
        EXPECT_EQ(labelCol, 6);
    }

    // Doctor-wise and company-wise: the line amounts less the discount of the named doctor's
    // or party's bills (their collection charges are the laboratory's), and the named
    // doctor's per cent of their total.
    const struct {
        const char *doctor, *salesPerson;
        const char* where;
        double percent;
    } parties[] = {
        {"Dr. RAMAN", "", "DOCTOR = 'Dr. RAMAN'", 12},
        {"Dr. SEN", "", "DOCTOR = 'Dr. SEN'", 10},  // the cancelled bill of the month and a live one
        {"", "MEENA", "SP = 'MEENA'", 3},
        {"Dr. RAMAN", "RAVI", "DOCTOR = 'Dr. RAMAN' AND SP = 'RAVI'", 12},
    };
    for (const auto& c : parties) {
        SCOPED_TRACE(std::string(c.doctor) + " / " + c.salesPerson);
        RegisterQuery q;
        q.from = from;
        q.to = to;
        q.doctor = QString::fromLatin1(c.doctor);
        q.salesPerson = QString::fromLatin1(c.salesPerson);
        const auto reg = readSalesRegister(programDb(), q);
        ASSERT_TRUE(reg.has_value());
        PartyHeading h{QStringLiteral("CITY LAB"), q.doctor, q.salesPerson, true};
        const auto percent = namedCommissionPercent(programDb(), q.doctor, q.salesPerson);
        ASSERT_TRUE(percent.has_value());
        EXPECT_EQ(*percent, c.percent);
        h.commissionPercent = *percent;
        auto db = [&](const QString& sum) {
            return dbSum(QStringLiteral("SELECT SUM(%1) FROM L WHERE %2").arg(sum, QString::fromLatin1(c.where)));
        };
        const Sheet dw(doctorWiseSheet(*reg, {from, to}, h).workbook, dir + QStringLiteral("doctor.xlsx"));
        const int grand = dw.find(QStringLiteral("GRAND TOTAL")).first;
        const int cut = dw.find(QStringLiteral("CUT @ ")).first;
        compare({
            {"doctor-wise net", dw.at(grand, 6).toDouble(), db(lineNet), dw.sum(6, 8, grand - 1)},
            {"doctor-wise outside", dw.at(grand, 7).toDouble(), db("OUTSIDE"), dw.sum(7, 8, grand - 1)},
            {"commission", dw.at(cut, 6).toString().toDouble(), db(lineNet) * c.percent / 100, std::nullopt},
        });
        const Sheet cw(companyWiseSheet(*reg, {from, to}, h).workbook, dir + QStringLiteral("company.xlsx"));
        const int cgrand = cw.find(QStringLiteral("GRAND TOTAL")).first;
        compare({{"company-wise net", cw.at(cgrand, 6).toDouble(), db(lineNet), cw.sum(6, 8, cgrand - 1)}});
    }

    // The tests sold and the sale lines with the doctors' commission.
    {
        const auto sum = readItemSummary(programDb(), from, to);
        ASSERT_TRUE(sum.has_value());
        const Sheet s(itemSummarySheet(*sum, {from, to}, QStringLiteral("CITY LAB")).workbook, dir + QStringLiteral("items.xlsx"));
        const int total = s.find(QStringLiteral("TOTAL")).first;
        compare({{"items sold", s.at(total, 4).toDouble(),
                  dbSum(QStringLiteral("SELECT SUM(AMOUNT) FROM SALES WHERE BILL_DT BETWEEN FROM_TO AND "
                                       "BILL_NO IN (SELECT BILL_NO FROM L)")),
                  s.sum(4, 5, total - 1)}});
    }
    {
        const auto lines = readSaleLines(programDb(), from, to, QString());
        ASSERT_TRUE(lines.has_value());
        const Sheet s(saleLinesSheet(*lines, QString()).workbook, dir + QStringLiteral("lines.xlsx"));
        const int sub = s.find(QStringLiteral("Sub Total")).first;
        const int cut = s.find(QStringLiteral("Cut")).first;
        const int total = s.find(QStringLiteral("TOTAL")).first;
        compare({
            {"sale lines", s.at(sub, 8).toDouble(), dbSum(QStringLiteral("SELECT SUM(GROSS) FROM L")), s.sum(8, 2, sub - 1)},
            {"their commission", s.at(cut, 8).toDouble(), dbSum(QStringLiteral("SELECT SUM(CUT) FROM L")), std::nullopt},
            {"less the commission", s.at(total, 8).toDouble(),
             dbSum(QStringLiteral("SELECT SUM(GROSS) - SUM(CUT) FROM L")), std::nullopt},
        });
    }

    // Purchases and the profit and loss statement.
    {
        const QString purchases = QStringLiteral("SELECT SUM(AMOUNT) FROM PUR WHERE BILL_DT BETWEEN FROM_TO");
        const auto pur = readPurchaseRegister(programDb(), from, to);
        ASSERT_TRUE(pur.has_value());
        const Sheet s(purchaseBillWiseSheet(*pur, {from, to}, QStringLiteral("CITY LAB")).workbook,
                      dir + QStringLiteral("purchases.xlsx"));
        const int grand = s.find(QStringLiteral("GRAND TOTAL")).first;
        compare({{"purchases", s.at(grand, 5).toDouble(), dbSum(purchases), s.sum(5, 6, grand - 1)}});
        const auto pl = readProfitAndLoss(programDb(), from, to);
        ASSERT_TRUE(pl.has_value());
        const Sheet p(profitAndLossSheet(*pl, {from, to}, QStringLiteral("CITY LAB")).workbook,
                      dir + QStringLiteral("pl.xlsx"));
        compare({
            {"sale", p.at(10, 5).toDouble(), dbSum(QStringLiteral("SELECT SUM(GROSS) FROM L")), std::nullopt},
            {"purchase", p.at(11, 5).toDouble(), dbSum(purchases), std::nullopt},
            {"difference", p.at(13, 5).toDouble(),
             dbSum(QStringLiteral("SELECT SUM(GROSS) FROM L")) - dbSum(purchases), std::nullopt},
        });
    }

    // The dues list, its dates typed into the form and listed with Enter: the cash kept of
    // the month's bills, what is still owed on them, the refunds given back, the dues
    // collected in the month (on the bill cancelled after its money was taken too, as the
    // sales registers count them), and all of it together.
    {
        auto* f = qobject_cast<FRMDULIST*>(Forms().show(forms::FRMDULIST));
        ASSERT_NE(f, nullptr);
        showActive(f);
        f->TXTDT1->setFocus();
        typeKeys(QStringLiteral("01/03/2024"));
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("31/03/2024"));
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
        FlexGrid* g = f->MF3;
        auto cell = [&](int row, int col) { return g->TextMatrix(row, col); };
        // The bills down to their TOTAL row, the receipts from the caption to the last TOTAL.
        int billsTotal = 0, caption = 0, total = 0;
        for (int row = 1; row < g->Rows() && !total; ++row) {
            if (cell(row, billing::DlNet) == QLatin1String("TOTAL"))
                (billsTotal ? total : billsTotal) = row;
            if (cell(row, billing::DlName) == QLatin1String("DUES COLLECTION"))
                caption = row;
        }
        ASSERT_TRUE(billsTotal && caption && total);
        auto sum = [&](int col, int first, int last) {
            double s = 0;
            for (int row = first; row <= last; ++row)
                s += cell(row, col).toDouble();
            return s;
        };
        auto shown = [&](int row, int col) { return cell(row, col).toDouble(); };
        int bills = 0, receiptRows = 0;
        for (int row = 1; row < billsTotal; ++row)
            bills += cell(row, billing::DlRef).isEmpty() ? 0 : 1;
        for (int row = caption + 1; row < total; ++row)
            receiptRows += cell(row, billing::DlRef).isEmpty() ? 0 : 1;
        EXPECT_EQ(bills, int(dbSum(QStringLiteral("SELECT COUNT(*) FROM B"))));
        EXPECT_EQ(receiptRows, int(dbSum(QStringLiteral("SELECT COUNT(*) FROM RECEIVE WHERE REC_DT BETWEEN FROM_TO"))));
        const double kept = dbSum(QStringLiteral("SELECT SUM(KEPT) FROM L"));
        compare({
            {"dues list sale", shown(billsTotal, billing::DlSale), kept, sum(billing::DlSale, 1, billsTotal - 1)},
            {"dues list refunds", shown(billsTotal, billing::DlGrand), dbSum(QStringLiteral("SELECT SUM(REFUND) FROM L")),
             sum(billing::DlGrand, 1, billsTotal - 1)},
            {"dues list dues", shown(total, billing::DlDue), dbSum(QStringLiteral("SELECT SUM(OWED) FROM L")),
             sum(billing::DlDue, 1, billsTotal - 1)},
            {"dues list collected", shown(total, billing::DlReceived), dbSum(receipts),
             sum(billing::DlReceived, caption + 1, total - 1)},
            {"dues list all", shown(total, billing::DlGrand), kept + dbSum(receipts), std::nullopt},
        });
    }
}
