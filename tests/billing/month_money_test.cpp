// March 2026 at the desk, done through the screens with keys: bills with a discount per cent
// and a discount amount, collection charges, part payments, receipts with paise, a bill paid
// beyond its net, a bill cancelled after money was taken at billing and later, a bill deleted
// after a later receipt, and half-rupee tests. Then every reader of a bill's money (both
// sales registers read back from their written files, the dues list's grid and its print,
// each printed bill and receipt, each stored-bill screen after loading) is held against one
// set of sums the database gives over the stored rows, and the month's money taken is the
// payments less refunds plus the receipts, cancelled bills included.
#include "billing/MonthMoneyFixture.h"

#include "billing/BillFigures.h"
#include "billing/DuesList.h"
#include "billing/FRMDULIST.h"
#include "platform/grid/FlexGrid.h"
#include "platform/workbook/XlsxReadBack.h"
#include "registers/RegisterSheets.h"
#include "registers/SalesRegister.h"

#include <QSqlQuery>

#include <algorithm>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

// An amount as a reader shows it, in paise: an empty text is nothing; a text that is no
// amount fails the check it stands in.
std::optional<Paise> paiseOf(QString text)
{
    text = text.trimmed();
    text.remove(QLatin1Char(','));
    if (text.isEmpty())
        return Paise(0);
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return toPaise(v);
}

// "TOTAL AMOUNT PAID  Rs.150.5+100/=" and the like: what the label adds up to.
std::optional<Paise> paidLabel(const QString& text)
{
    const qsizetype at = text.indexOf(QStringLiteral("Rs."));
    if (at < 0)
        return std::nullopt;
    QString figures = text.mid(at + 3);
    figures.remove(QStringLiteral("/="));
    Paise sum = 0;
    for (const QString& part : figures.split(QLatin1Char('+'))) {
        const auto p = paiseOf(part);
        if (!p)
            return std::nullopt;
        sum += *p;
    }
    return sum;
}

#define EXPECT_PAISE(shownText, expected)                                                                \
    do {                                                                                                 \
        const QString shownText_ = (shownText);                                                          \
        const auto shownPaise_ = paiseOf(shownText_);                                                    \
        EXPECT_TRUE(shownPaise_.has_value()) << #shownText << " is no amount: " << shownText_.toStdString(); \
        if (shownPaise_)                                                                                 \
            EXPECT_EQ(*shownPaise_, Paise(expected)) << #shownText << " shows \"" << shownText_.toStdString() << "\""; \
    } while (0)

// A written register read back: its cells by row and column.
class Sheet {
public:
    Sheet(const Workbook& wb, const QString& path)
    {
        QString error;
        EXPECT_TRUE(wb.save(path, &error)) << error.toStdString();
        const auto sheets = readXlsx(path, &error);
        EXPECT_TRUE(sheets.has_value()) << error.toStdString();
        if (sheets && !sheets->isEmpty())
            cells_ = sheets->first().cells;
    }
    static QString ref(int row, int col)
    {
        QString letters;
        for (int c = col; c > 0; c = (c - 1) / 26)
            letters.prepend(QChar(u'A' + (c - 1) % 26));
        return letters + QString::number(row);
    }
    QVariant at(int row, int col) const { return cells_.value(ref(row, col)).value; }
    bool isNumber(int row, int col) const { return at(row, col).typeId() == QMetaType::Double; }
    Paise paise(int row, int col) const { return isNumber(row, col) ? toPaise(at(row, col).toDouble()) : 0; }
    int findRow(const QString& text, int fromRow = 1) const
    {
        for (int row = fromRow; row < 300; ++row)
            for (int col = 1; col <= 30; ++col)
                if (at(row, col).toString() == text)
                    return row;
        ADD_FAILURE() << "no cell holds " << text.toStdString();
        return 0;
    }
    // The column whose heading on row 4 starts with the caption; 0 when none does.
    int column(const QString& caption) const
    {
        for (int col = 1; col <= 30; ++col)
            if (at(4, col).toString().startsWith(caption))
                return col;
        return 0;
    }
    int mustColumn(const QString& caption) const
    {
        const int c = column(caption);
        EXPECT_GT(c, 0) << "no column " << caption.toStdString();
        return c;
    }

private:
    QMap<QString, ReadCell> cells_;
};

// The dues list as rows of texts, by the grid's row number (1 on), columns 1 to 11.
using ListRows = QMap<int, QStringList>;

// One bill's money as the database gives it over its stored rows.
struct Stored {
    qint64 billNo = 0;
    QString ref, name;
    QDate day;
    Paise gross = 0, outside = 0, discount = 0, charge = 0, net = 0, paid = 0, later = 0;
    bool cancelled = false;
    Paise owed = 0, refund = 0, kept = 0;
    // The bill's summary row.
    Paise dsaleGross = 0, dsaleDiscount = 0, dsaleNet = 0, dsalePayment = 0;
    Paise discountTyped = 0;  // SALES.DISCP, the discount as typed, which the summary repeats
};

struct StoredReceipt {
    qint64 billNo = 0;
    QString ref;
    QDate on;
    Paise received = 0, net = 0, balance = 0;
    Paise paidSoFar = 0;  // paid at billing and every receipt up to this one, from the bill's rows
                          // (from the receipt itself when the bill is gone)
    bool billStored = false;
};

// The stored bill of the patient (each has one bill in the month).
const Stored& billOf(const std::map<QString, Stored>& bills, const QString& name)
{
    static const Stored none;
    for (const auto& [ref, b] : bills)
        if (b.name == name)
            return b;
    ADD_FAILURE() << "no stored bill of " << name.toStdString();
    return none;
}

// The bills made while the desk's discount setting took a discount as a per cent.
const QStringList percentBills{QStringLiteral("ASHA"), QStringLiteral("FARAH"), QStringLiteral("GOPI")};

}  // namespace

class MonthMoney : public MonthMoneyTest {
protected:
    // The bills of the month, over their stored lines and receipts: the line amounts added,
    // the discount, charge and payment every line repeats, every receipt ever collected for
    // the bill; then what is owed, what went back and the cash kept of the payment at
    // billing; beside them the summary row.
    std::map<QString, Stored> storedBills()
    {
        const QString sums = QStringLiteral(
            "WITH L AS (SELECT BILL_NO, MIN(DREF) AS REF, MIN(BILL_DT) AS DAY, SUM(AMOUNT) AS GROSS, "
            "SUM(CASE WHEN TEST_PLACE = 'OUTSIDE' THEN AMOUNT ELSE 0 END) AS OUTSIDE, "
            "MAX(COALESCE(DISCOUNT, 0)) AS DISC, MAX(COALESCE(D_COL_CH, 0)) AS CHARGE, MAX(PAYMENT) AS PAID, "
            "MAX(CASE WHEN TRIM(RPT_REM) = 'CANCELLED' THEN 1 ELSE 0 END) AS CANCELLED, MAX(DISCP) AS TYPED, "
            "MIN(WT_NAME) AS WHO "
            "FROM SALES WHERE BILL_DT BETWEEN ? AND ? GROUP BY BILL_NO), "
            "R AS (SELECT DREC_NO, SUM(DUES_RECE) AS LATER FROM RECEIVE GROUP BY DREC_NO), "
            "B AS (SELECT L.*, GROSS - DISC + CHARGE AS NET, COALESCE(R.LATER, 0) AS LATER FROM L "
            "LEFT JOIN R ON R.DREC_NO = L.BILL_NO), "
            "M AS (SELECT B.*, CASE WHEN NET - PAID - LATER > 0 THEN NET - PAID - LATER ELSE 0 END AS OWED, "
            "CASE WHEN PAID + LATER - NET > 0 THEN PAID + LATER - NET ELSE 0 END AS REFUND FROM B) "
            "SELECT M.BILL_NO, M.REF, M.DAY, M.GROSS, M.OUTSIDE, M.DISC, M.CHARGE, M.NET, M.PAID, M.LATER, "
            "M.CANCELLED, M.OWED, M.REFUND, M.PAID - M.REFUND, D.GROSS, D.DISCOUNT, D.NET_AMOUNT, D.PAYMENT, M.TYPED, M.WHO "
            "FROM M LEFT JOIN DSALE D ON D.BILL_NO = M.BILL_NO ORDER BY M.BILL_NO");
        std::map<QString, Stored> out;
        QString error;
        QSqlQuery q = db::exec(programDb(), sums, {isoDate(march(1)), isoDate(march(31))}, &error);
        EXPECT_TRUE(q.isActive()) << error.toStdString();
        while (q.next()) {
            Stored s;
            s.billNo = q.value(0).toLongLong();
            s.ref = q.value(1).toString();
            s.day = readStoredDate(q.value(2).toString()).value_or(QDate());
            auto p = [&](int i) { return toPaise(q.value(i).toDouble()); };
            s.gross = p(3);
            s.outside = p(4);
            s.discount = p(5);
            s.charge = p(6);
            s.net = p(7);
            s.paid = p(8);
            s.later = p(9);
            s.cancelled = q.value(10).toInt() == 1;
            s.owed = p(11);
            s.refund = p(12);
            s.kept = p(13);
            s.dsaleGross = p(14);
            s.dsaleDiscount = p(15);
            s.dsaleNet = p(16);
            s.dsalePayment = p(17);
            s.discountTyped = p(18);
            s.name = q.value(19).toString();
            out[s.ref] = s;
        }
        return out;
    }
    // The receipts of the month, each with what had been paid on its bill up to it.
    QList<StoredReceipt> storedReceipts()
    {
        QString error;
        QSqlQuery q = db::exec(
            programDb(),
            QStringLiteral("SELECT R.DREC_NO, R.DREF, R.REC_DT, R.DUES_RECE, R.BL_NET, R.DUES_BAL, "
                           "(SELECT MAX(S.PAYMENT) FROM SALES S WHERE S.BILL_NO = R.DREC_NO) + "
                           "(SELECT SUM(E.DUES_RECE) FROM RECEIVE E WHERE E.DREC_NO = R.DREC_NO AND E.REC_DT <= R.REC_DT), "
                           "(SELECT COUNT(*) FROM SALES S WHERE S.BILL_NO = R.DREC_NO) "
                           "FROM RECEIVE R WHERE R.REC_DT BETWEEN ? AND ? ORDER BY R.REC_DT, R.DREC_NO"),
            {isoDate(march(1)), isoDate(march(31))}, &error);
        EXPECT_TRUE(q.isActive()) << error.toStdString();
        QList<StoredReceipt> out;
        while (q.next()) {
            StoredReceipt r;
            r.billNo = q.value(0).toLongLong();
            r.ref = q.value(1).toString();
            r.on = readStoredDate(q.value(2).toString()).value_or(QDate());
            r.received = toPaise(q.value(3).toDouble());
            r.net = toPaise(q.value(4).toDouble());
            r.balance = toPaise(q.value(5).toDouble());
            r.paidSoFar = toPaise(q.value(6).toDouble());
            r.billStored = q.value(7).toInt() > 0;
            // A receipt whose bill is gone tells what had been paid from itself.
            if (!r.billStored)
                r.paidSoFar = r.net - r.balance;
            out << r;
        }
        return out;
    }
    Paise one(const QString& select)
    {
        QString error;
        QSqlQuery q = db::exec(programDb(), select, {isoDate(march(1)), isoDate(march(31))}, &error);
        EXPECT_TRUE(q.isActive()) << error.toStdString();
        return q.next() ? toPaise(q.value(0).toDouble()) : Paise(-1);
    }

    // The month's bills (NewBill rows) and what the desk did after.
    void workTheMonth();
    void checkRegisters(const std::map<QString, Stored>& bills, const QList<StoredReceipt>& receipts, Paise kept,
                        Paise taken);
    void checkDuesList(const ListRows& list, const std::map<QString, Stored>& bills,
                       const QList<StoredReceipt>& receipts, Paise kept, Paise taken);
    void checkScreen(BillScreen* f, const Stored& b, QLabel* paidSoFar);
};

// ASHA    02/03  ALP 150 + TSH 400 (outside)          10 %       -    paid 300.50  100.25 on 10/03
// BINA    03/03  HAEMOGLOBIN 62.50 + CALCIUM 36.50    -          -    paid 50      49.50 on 20/03
// CHAND   05/03  PHOSPHORUS 200 + BLOOD SUGAR 60      25 (amount) 50  paid 285 (in full)
// DEV     06/03  ALP 150                              -          30   paid 200.75 (20.75 back)
// ELLA    08/03  TSH 400                              -          -    paid 300     100 on 09/03, then deleted
// FARAH   12/03  ALP 150                              20 %       -    paid 50      30 on 15/03, then cancelled
// GOPI    14/03  HAEMOGLOBIN + ALP + CALCIUM          15 %       20   paid 100     32.40 on 25/03
void MonthMoney::workTheMonth()
{
    const NewBill bills[] = {
        {2, "1", "ASHA", {"alk", "tsh"}, true, "10", "", "300.50"},
        {3, "2", "BINA", {"hae", "cal"}, false, "", "", "50"},
        {5, "3", "CHAND", {"phospho", "blo"}, false, "25", "50", "285"},
        {6, "4", "DEV", {"alk"}, false, "", "30", "200.75"},
        {8, "5", "ELLA", {"tsh"}, false, "", "", "300"},
        {12, "6", "FARAH", {"alk"}, true, "20", "", "50"},
        {14, "7", "GOPI", {"hae", "alk", "cal"}, true, "15", "20", "100"},
    };
    for (const NewBill& b : bills) {
        SCOPED_TRACE(b.name);
        billByKeys(b);
    }
    receiptByKeys("ELLA", march(8), march(9), "100");
    receiptByKeys("ASHA", march(2), march(10), "100.25");
    receiptByKeys("FARAH", march(12), march(15), "30");
    receiptByKeys("BINA", march(3), march(20), "49.50");
    receiptByKeys("GOPI", march(14), march(25), "32.40");
    cancelByKeys(billNamed("FARAH"));
    deleteByKeys("ELLA", march(8));
}

void MonthMoney::checkRegisters(const std::map<QString, Stored>& bills, const QList<StoredReceipt>& receipts,
                                Paise kept, Paise taken)
{
    registers::RegisterQuery q;
    q.from = march(1);
    q.to = march(31);
    q.discountIsPercent = true;
    const auto reg = registers::readSalesRegister(programDb(), q);
    ASSERT_TRUE(reg.has_value());
    registers::RegisterLayout layout;
    layout.labName = QStringLiteral("ZEN LAB");
    layout.ageSex = layout.otherField = layout.outside = layout.doctor = layout.discount = layout.cash =
        layout.salesPerson = layout.mobile = true;
    layout.otherCaption = QStringLiteral("UHID");
    Paise gross = 0, discount = 0, net = 0, owed = 0, refunds = 0, received = 0, charge = 0;
    for (const auto& [ref, b] : bills)
        if (!b.cancelled) {
            gross += b.gross;
            discount += b.discount;
            charge += b.charge;
            net += b.net;
            owed += b.owed;
            refunds += b.refund;
        }
    for (const StoredReceipt& r : receipts)
        received += r.received;

    for (bool itemWise : {false, true}) {
        SCOPED_TRACE(itemWise ? "bill and item register" : "bill-wise register");
        const Sheet s(itemWise ? registers::billAndItemWorkbook(*reg, q, layout)
                               : registers::billWiseWorkbook(*reg, q, layout),
                      home.filePath(itemWise ? QStringLiteral("item.xlsx") : QStringLiteral("bill.xlsx")));
        const int refCol = s.mustColumn(QStringLiteral("BIL NO"));
        const int amount = s.mustColumn(QStringLiteral("AMOUNT"));
        const int disc = s.mustColumn(QStringLiteral("DISCOUNT"));
        const int netCol = s.mustColumn(QStringLiteral("NET AMOUNT"));
        const int cash = s.mustColumn(QStringLiteral("CASH REC."));
        const int dues = s.mustColumn(QStringLiteral("DUES"));
        const int refund = s.mustColumn(QStringLiteral("REFUND"));
        const int out = s.column(itemWise ? QStringLiteral("TEST AMT OUT") : QStringLiteral("TEST AMT_OUT"));
        const int test = itemWise ? s.mustColumn(QStringLiteral("TEST NAME")) : 0;
        // The charge has a column of its own, or the net's heading says that it holds it.
        int chargeCol = 0;
        for (int col = 1; col <= 30; ++col)
            if (col != netCol && s.at(4, col).toString().contains(QStringLiteral("CHARGE")))
                chargeCol = col;
        EXPECT_TRUE(chargeCol || s.at(4, netCol).toString().contains(QStringLiteral("CHARGE")))
            << "no column shows the collection charge the net holds";
        const int grand = s.findRow(QStringLiteral("GRAND TOTAL"));
        ASSERT_GT(grand, 0);

        // Each bill's block: from its row to the next bill's, its figures on its TOTAL row
        // (bill and item) or its one row (bill-wise).
        QMap<int, QString> starts;
        for (int row = 5; row < grand; ++row)
            if (!s.at(row, refCol).toString().trimmed().isEmpty())
                starts.insert(row, s.at(row, refCol).toString().trimmed());
        EXPECT_EQ(starts.size(), int(bills.size()));
        for (auto it = starts.cbegin(); it != starts.cend(); ++it) {
            const auto found = bills.find(it.value());
            if (found == bills.end()) {
                ADD_FAILURE() << "the register lists reference " << it.value().toStdString() << ", no bill of the month";
                continue;
            }
            const Stored& b = found->second;
            SCOPED_TRACE("reference " + b.ref.toStdString());
            const int first = it.key();
            const int last = std::next(it) == starts.cend() ? grand - 1 : std::next(it).key() - 1;
            int figures = first;
            if (itemWise) {
                figures = 0;
                Paise lines = 0;
                for (int row = first; row <= last; ++row) {
                    if (s.at(row, test).toString() == QLatin1String("TOTAL"))
                        figures = row;
                    else
                        lines += s.paise(row, amount);
                }
                EXPECT_EQ(lines, b.cancelled ? 0 : b.gross) << "the test lines' amounts";
            }
            // A cancelled bill's money taken is on its row all the same; nothing else counts.
            if (b.cancelled) {
                Paise cashShown = 0;
                for (int row = first; row <= last; ++row) {
                    cashShown += s.paise(row, cash);
                    for (int col : {amount, netCol, dues, refund})
                        EXPECT_FALSE(s.isNumber(row, col) && s.paise(row, col) != 0) << "row " << row << " col " << col;
                }
                EXPECT_EQ(cashShown, b.kept) << "CASH REC. of the cancelled bill";
                continue;
            }
            ASSERT_GT(figures, 0) << "no TOTAL row";
            EXPECT_EQ(s.paise(figures, amount), b.gross) << "AMOUNT";
            EXPECT_EQ(s.paise(figures, disc), b.discount) << "DISCOUNT";
            EXPECT_EQ(s.paise(figures, netCol), b.net) << "NET AMOUNT";
            if (chargeCol) {
                EXPECT_EQ(s.paise(figures, chargeCol), b.charge) << "the charge";
                EXPECT_EQ(s.paise(figures, amount) - s.paise(figures, disc) + s.paise(figures, chargeCol),
                          s.paise(figures, netCol));
            }
            if (out)
                EXPECT_EQ(s.paise(figures, out), b.outside) << "TEST AMT OUT";
            EXPECT_EQ(s.paise(figures, cash), b.kept) << "CASH REC.";
            EXPECT_EQ(s.paise(figures, dues), b.owed) << "DUES";
            EXPECT_EQ(s.paise(figures, refund), b.refund) << "REFUND";
        }
        EXPECT_EQ(s.paise(grand, amount), gross) << "GRAND TOTAL AMOUNT";
        EXPECT_EQ(s.paise(grand, disc), discount) << "GRAND TOTAL DISCOUNT";
        EXPECT_EQ(s.paise(grand, netCol), net) << "GRAND TOTAL NET AMOUNT";
        if (chargeCol)
            EXPECT_EQ(s.paise(grand, chargeCol), charge) << "GRAND TOTAL of the charge";
        EXPECT_EQ(s.paise(grand, cash), kept) << "GRAND TOTAL CASH REC.";
        EXPECT_EQ(s.paise(grand, dues), owed) << "GRAND TOTAL DUES";
        EXPECT_EQ(s.paise(grand, refund), refunds) << "GRAND TOTAL REFUND";

        // The dues collected: each receipt of the month once, their total, the month's cash.
        const int heading = s.findRow(QStringLiteral("DUES COLLECTION FROM 01/03/2026 TO 31/03/2026"), grand);
        const int total = s.findRow(QStringLiteral("TOTAL DUES COLLECTION"), grand);
        const int cashRow = s.findRow(QStringLiteral("TOTAL CASH(SALE+DUE COLLECTION)"), grand);
        ASSERT_TRUE(heading && total && cashRow);
        int figureCol = 0;
        for (int col = 1; col <= 30 && !figureCol; ++col)
            if (s.isNumber(total, col))
                figureCol = col;
        ASSERT_GT(figureCol, 0);
        QList<Paise> listed, expected;
        for (int row = heading + 1; row < total; ++row)
            if (s.isNumber(row, figureCol))
                listed << s.paise(row, figureCol);
        for (const StoredReceipt& r : receipts)
            expected << r.received;
        std::sort(listed.begin(), listed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected) << "the receipts listed";
        EXPECT_EQ(s.paise(total, figureCol), received) << "TOTAL DUES COLLECTION";
        EXPECT_EQ(s.paise(cashRow, figureCol), taken) << "TOTAL CASH(SALE+DUE COLLECTION)";
        // No mark stands under a column whose figures are read.
        for (int row = heading + 1; row < total; ++row)
            for (int col : {figureCol, cash, disc, amount, netCol, dues, refund, out})
                if (col && s.at(row, col).toString() == QLatin1String("CANCELLED"))
                    ADD_FAILURE() << "the CANCELLED mark of a receipt stands under the figures of column " << col;
    }
}

void MonthMoney::checkDuesList(const ListRows& list, const std::map<QString, Stored>& bills,
                               const QList<StoredReceipt>& receipts, Paise kept, Paise taken)
{
    auto cell = [&](int row, int col) { return list.value(row).value(col - 1); };
    int billsTotal = 0, caption = 0, total = 0;
    for (auto it = list.cbegin(); it != list.cend() && !total; ++it) {
        if (cell(it.key(), DlNet) == QLatin1String("TOTAL"))
            (billsTotal ? total : billsTotal) = it.key();
        if (cell(it.key(), DlName) == QLatin1String("DUES COLLECTION"))
            caption = it.key();
    }
    ASSERT_TRUE(billsTotal && caption && total) << billsTotal << " " << caption << " " << total;
    Paise owed = 0, refunds = 0;
    QStringList listedRefs;
    for (auto it = list.cbegin(); it != list.cend() && it.key() < billsTotal; ++it) {
        const QString ref = cell(it.key(), DlRef).trimmed();
        if (ref.isEmpty())
            continue;
        listedRefs << ref;
        const auto found = bills.find(ref);
        if (found == bills.end()) {
            ADD_FAILURE() << "the list shows reference " << ref.toStdString() << ", no bill of the month";
            continue;
        }
        const Stored& b = found->second;
        SCOPED_TRACE("bill row of reference " + ref.toStdString());
        EXPECT_PAISE(cell(it.key(), DlSale), b.kept);
        if (b.cancelled) {
            EXPECT_EQ(cell(it.key(), DlDue), kCancelledDue);
            continue;
        }
        owed += b.owed;
        refunds += b.refund;
        EXPECT_PAISE(cell(it.key(), DlGross), b.gross);
        EXPECT_PAISE(cell(it.key(), DlDiscount), b.discount);
        EXPECT_PAISE(cell(it.key(), DlNet), b.net);
        EXPECT_PAISE(cell(it.key(), DlPaid), b.paid + b.later);
        EXPECT_PAISE(cell(it.key(), DlDue), b.owed);
        EXPECT_PAISE(cell(it.key(), DlGrand), b.refund);
    }
    EXPECT_EQ(listedRefs.size(), int(bills.size()));
    EXPECT_PAISE(cell(billsTotal, DlSale), kept);
    EXPECT_PAISE(cell(billsTotal, DlGrand), refunds);

    QList<Paise> listed, expected;
    for (auto it = list.lowerBound(caption + 1); it != list.cend() && it.key() < total; ++it) {
        const QString ref = cell(it.key(), DlRef).trimmed();
        if (ref.isEmpty())
            continue;
        const QDate on = QDate::fromString(cell(it.key(), DlDate), QStringLiteral("dd/MM/yyyy"));
        const StoredReceipt* r = nullptr;
        for (const StoredReceipt& s : receipts)
            if (s.ref == ref && s.on == on)
                r = &s;
        if (!r) {
            ADD_FAILURE() << "the list shows a collection on " << ref.toStdString() << " of "
                          << cell(it.key(), DlDate).toStdString() << " that no receipt holds";
            continue;
        }
        SCOPED_TRACE("collection row of reference " + ref.toStdString());
        const auto received = paiseOf(cell(it.key(), DlReceived));
        listed << received.value_or(-1);
        EXPECT_PAISE(cell(it.key(), DlReceived), r->received);
        if (!r->billStored) {
            // The bill is gone: the receipt tells its figures from itself, and owes nothing.
            EXPECT_PAISE(cell(it.key(), DlNet), r->net);
            EXPECT_PAISE(cell(it.key(), DlPaid), r->net - r->balance);
            EXPECT_EQ(cell(it.key(), DlDue), kBillGoneDue);
        } else if (const auto b = bills.find(ref); b != bills.end() && !b->second.cancelled) {
            EXPECT_PAISE(cell(it.key(), DlNet), b->second.net);
        }
    }
    for (const StoredReceipt& r : receipts)
        expected << r.received;
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected) << "the collections listed";
    Paise received = 0;
    for (const StoredReceipt& r : receipts)
        received += r.received;
    EXPECT_PAISE(cell(total, DlDue), owed);
    EXPECT_PAISE(cell(total, DlReceived), received);
    EXPECT_PAISE(cell(total, DlGrand), taken);
}

// A stored bill's figures on a screen that took it up.
void MonthMoney::checkScreen(BillScreen* f, const Stored& b, QLabel* paidSoFar)
{
    EXPECT_PAISE(f->LBLTOT->text(), b.gross);
    EXPECT_PAISE(f->lbldisamt->text(), b.discount);
    EXPECT_PAISE(f->LBLDISTOT->text(), b.net);
    EXPECT_PAISE(f->lbldue->text(), b.owed);
    EXPECT_PAISE(f->lblrefund->text(), b.refund);
    // The charge the net holds shows where the screen shows it.
    if (f->TXTCOL_CH->isVisible())
        EXPECT_PAISE(f->TXTCOL_CH->text(), b.charge);
    if (paidSoFar) {
        const auto p = paidLabel(paidSoFar->text());
        EXPECT_TRUE(p.has_value()) << paidSoFar->text().toStdString();
        if (p)
            EXPECT_EQ(*p, b.paid + b.later) << paidSoFar->text().toStdString();
    }
}

TEST_F(MonthMoney, EveryReaderAgreesWithTheStoredRowsToThePaisa)
{
    workTheMonth();
    if (HasFatalFailure())
        return;
    const std::map<QString, Stored> bills = storedBills();
    const QList<StoredReceipt> receipts = storedReceipts();

    // The stored rows themselves: the sound figures of the month, and each bill's summary
    // agreeing with its lines.
    struct Sound {
        const char* name;
        double gross, discount, charge, net, paid, later;
        bool cancelled;
        double owed, refund;
    };
    const Sound sound[] = {
        {"ASHA", 550, 55, 0, 495, 300.50, 100.25, false, 94.25, 0},
        {"BINA", 100, 0, 0, 100, 50, 49.50, false, 0.50, 0},  // 62.50 and 36.50 are 63 and 37
        {"CHAND", 260, 25, 50, 285, 285, 0, false, 0, 0},
        {"DEV", 150, 0, 30, 180, 200.75, 0, false, 0, 20.75},
        {"FARAH", 150, 30, 0, 120, 50, 30, true, 40, 0},
        {"GOPI", 250, 38, 20, 232, 100, 32.40, false, 99.60, 0},  // 212.50 made whole to the even 212
    };
    ASSERT_EQ(bills.size(), std::size(sound)) << "the deleted bill is gone, every other bill stored";
    for (const Sound& w : sound) {
        SCOPED_TRACE(std::string("stored bill of ") + w.name);
        const Stored& b = billOf(bills, QString::fromLatin1(w.name));
        ASSERT_GT(b.billNo, 0);
        EXPECT_EQ(b.gross, toPaise(w.gross));
        EXPECT_EQ(b.discount, toPaise(w.discount));
        EXPECT_EQ(b.charge, toPaise(w.charge));
        EXPECT_EQ(b.net, toPaise(w.net));
        EXPECT_EQ(b.paid, toPaise(w.paid));
        EXPECT_EQ(b.later, toPaise(w.later));
        EXPECT_EQ(b.cancelled, w.cancelled);
        EXPECT_EQ(b.owed, toPaise(w.owed));
        EXPECT_EQ(b.refund, toPaise(w.refund));
        if (!b.cancelled) {
            EXPECT_EQ(b.dsaleGross, b.gross) << "DSALE.GROSS";
            EXPECT_EQ(b.dsaleDiscount, b.discountTyped) << "DSALE.DISCOUNT";
            EXPECT_EQ(b.dsaleNet, b.net) << "DSALE.NET_AMOUNT";
            EXPECT_EQ(b.dsalePayment, b.paid) << "DSALE.PAYMENT";
        }
        // The one function that gives a bill's figures reads the same rows.
        const auto f = billFigures(programDb(), b.billNo, true);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->net, b.net);
        EXPECT_EQ(f->taken(), b.kept + b.later);
    }
    ASSERT_EQ(receipts.size(), 5);

    // The month's money: the payments at billing less the refunds, cancelled bills included,
    // plus the receipts of the month, a receipt whose bill was deleted among them.
    const Paise kept = one(QStringLiteral(
        "WITH L AS (SELECT BILL_NO, MAX(PAYMENT) AS PAID, SUM(AMOUNT) - MAX(COALESCE(DISCOUNT, 0)) + "
        "MAX(COALESCE(D_COL_CH, 0)) AS NET FROM SALES WHERE BILL_DT BETWEEN ? AND ? GROUP BY BILL_NO), "
        "B AS (SELECT L.*, (SELECT COALESCE(SUM(DUES_RECE), 0) FROM RECEIVE R WHERE R.DREC_NO = L.BILL_NO) AS LATER "
        "FROM L) "
        "SELECT SUM(PAID - CASE WHEN PAID + LATER > NET THEN PAID + LATER - NET ELSE 0 END) FROM B"));
    const Paise received = one(QStringLiteral("SELECT SUM(DUES_RECE) FROM RECEIVE WHERE REC_DT BETWEEN ? AND ?"));
    const Paise taken = kept + received;
    EXPECT_EQ(kept, toPaise(965.50));
    EXPECT_EQ(received, toPaise(312.15));
    EXPECT_EQ(taken, toPaise(1277.65));

    {
        SCOPED_TRACE("sales registers");
        checkRegisters(bills, receipts, kept, taken);
    }

    // The dues list, its dates typed on the form and listed with Enter; then PRINT.
    {
        SCOPED_TRACE("dues list");
        setSetting(QStringLiteral("D_DIS_PER"), 1);
        auto* f = qobject_cast<FRMDULIST*>(Forms().show(forms::FRMDULIST));
        ASSERT_NE(f, nullptr);
        showActive(f);
        f->TXTDT1->setFocus();
        typeKeys(QStringLiteral("01/03/2026"));
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("31/03/2026"));
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
        ListRows grid;
        for (int row = 1; row < f->MF3->Rows(); ++row) {
            QStringList cells;
            for (int col = 1; col <= DlColumns; ++col)
                cells << f->MF3->TextMatrix(row, col);
            grid.insert(row, cells);
        }
        {
            SCOPED_TRACE("the grid");
            checkDuesList(grid, bills, receipts, kept, taken);
        }
        const int printsBefore = int(pages.size());
        f->Command1->click();
        ASSERT_EQ(int(pages.size()), printsBefore + 1) << "the list was not printed";
        ListRows printed;
        for (const Page& page : pages.last().pages)
            for (const PageItem& it : page.items)
                for (int col = 1; col <= DlColumns; ++col)
                    if (it.control == QStringLiteral("TXTC%1").arg(col) && it.row >= 0) {
                        QStringList& cells = printed[it.row + 1];
                        while (cells.size() < DlColumns)
                            cells << QString();
                        cells[col - 1] = it.text;
                    }
        {
            SCOPED_TRACE("the print");
            checkDuesList(printed, bills, receipts, kept, taken);
        }
        Forms().unload(forms::FRMDULIST);
        flushDeletes();
    }

    // The bill screen as each bill was saved: what it showed is what was stored.
    for (const auto& [ref, b] : bills) {
        SCOPED_TRACE("bill screen at saving " + b.name.toStdString());
        ASSERT_TRUE(shownAtBilling.count(b.name));
        const Shown& shown = shownAtBilling.at(b.name);
        EXPECT_PAISE(shown.gross, b.gross);
        EXPECT_PAISE(shown.discount, b.discount);
        EXPECT_PAISE(shown.net, b.net);
        EXPECT_PAISE(shown.due, std::max<Paise>(b.net - b.paid, 0));
        EXPECT_PAISE(shown.refund, std::max<Paise>(b.paid - b.net, 0));
    }

    // Each printed bill, as printed when it was saved: what a patient reads adds up, every
    // amount in one form.
    const QRegularExpression oneForm(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    auto printedText = [](const PageModel& m, const char* control) {
        const PageItem* it = m.pages.isEmpty() ? nullptr : m.pages.first().item(QLatin1String(control));
        return it ? it->text.trimmed() : QString();
    };
    auto amountPrinted = [&](const PageModel& m, const char* control, Paise expected) {
        const QString t = printedText(m, control);
        EXPECT_PAISE(t, expected);
        EXPECT_TRUE(oneForm.match(t).hasMatch()) << control << " prints \"" << t.toStdString() << "\"";
    };
    // The totals: the lines' TOTAL, the discount and the charge where there are any, and the
    // net on a row of its own when it differs from the lines' total.
    auto billTotalsPrinted = [&](const PageModel& m, const Stored& b) {
        amountPrinted(m, "LBLAMT", b.gross);
        if (b.discount > 0)
            amountPrinted(m, "lbldisamt", b.discount);
        if (b.charge > 0)
            amountPrinted(m, "LBL_COL_CH_AMT", b.charge);
        if (b.discount > 0 || b.charge > 0)
            amountPrinted(m, "lbldistot", b.net);
        else
            EXPECT_TRUE(printedText(m, "lbldistot").isEmpty()) << "a second TOTAL equal to the first";
    };
    for (const auto& [ref, b] : bills) {
        SCOPED_TRACE("printed bill of reference " + ref.toStdString());
        const auto it = printedBills.find(b.billNo);
        ASSERT_NE(it, printedBills.end());
        const PageModel& m = it->second;
        ASSERT_GT(m.pageCount(), 0);
        billTotalsPrinted(m, b);
        if (b.charge == 0)
            EXPECT_TRUE(printedText(m, "Label1").isEmpty()) << "a charge caption without its figure";
        amountPrinted(m, "lblpay", b.paid);
        // What was still owed, or went back, when the bill was made.
        const Paise atBilling = b.net - b.paid;
        if (atBilling != 0)
            amountPrinted(m, "lbldrm", atBilling > 0 ? atBilling : -atBilling);
        EXPECT_EQ(printedText(m, "lbldr"), atBilling > 0   ? QStringLiteral("Amount Due")
                                           : atBilling < 0 ? QStringLiteral("Amount to be Refund")
                                                           : QString());
    }

    // Each printed receipt: the bill's net, this receipt, and the balance it leaves, as the
    // stored receipt row and the bill's rows give them.
    ASSERT_EQ(printedReceipts.size(), receipts.size());
    for (const PrintedReceipt& p : printedReceipts) {
        const StoredReceipt* r = nullptr;
        for (const StoredReceipt& s : receipts)
            if (s.billNo == p.billNo)
                r = &s;
        ASSERT_NE(r, nullptr);
        SCOPED_TRACE("printed receipt of reference " + r->ref.toStdString());
        if (r->billStored) {
            const auto b = bills.find(r->ref);
            ASSERT_NE(b, bills.end());
            EXPECT_EQ(r->net, b->second.net) << "RECEIVE.BL_NET";
            EXPECT_EQ(r->net - r->balance, r->paidSoFar) << "RECEIVE.DUES_BAL";
        }
        // The net: on its own row, or the lines' TOTAL when nothing was taken off or added.
        const QString net = printedText(p.model, "lbldistot").isEmpty() ? printedText(p.model, "LBLAMT")
                                                                         : printedText(p.model, "lbldistot");
        EXPECT_PAISE(net, r->net);
        // What was paid before, this receipt, and what is left: they add up to the net.
        amountPrinted(p.model, "lblpay", r->paidSoFar - r->received);
        amountPrinted(p.model, "LBLRECAMT", r->received);
        for (const char* caption : {"Label11", "LBLREC"})
            EXPECT_FALSE(printedText(p.model, caption).isEmpty()) << caption << ": a figure without its caption";
        amountPrinted(p.model, "lbldrm", r->balance > 0 ? r->balance : -r->balance);
        EXPECT_EQ(printedText(p.model, "lbldr"),
                  r->balance >= 0 ? QStringLiteral("Amount Due") : QStringLiteral("Amount to be Refund"));
    }

    // Each stored-bill screen after loading the bill, under the discount setting it was
    // made with: the figures stored, and a bill only loaded stands unchanged.
    for (const auto& [ref, b] : bills) {
        if (b.cancelled)
            continue;
        SCOPED_TRACE("screens of reference " + ref.toStdString());
        setSetting(QStringLiteral("D_DIS_PER"), percentBills.contains(b.name) ? 1 : 0);
        for (const QString& name : {FRMBILLed::Name, FRMBILLE::Name}) {
            SCOPED_TRACE(name.toStdString());
            StoredBillScreen* f = openModify(name);
            ASSERT_NE(f, nullptr);
            loadByKeys(f, ref, dmySlash(b.day));
            ASSERT_EQ(f->txtkot->text(), QString::number(b.billNo));
            checkScreen(f, b, f->LBL_TOT_AMT_PAID);
            EXPECT_FALSE(f->changedSinceLoad());
            Forms().unload(name);
            flushDeletes();
        }
        {
            SCOPED_TRACE("dues screen");
            FRMDUECOL* f = openDues();
            ASSERT_NE(f, nullptr);
            f->TXTRDT->setFocus();
            f->TXTRDT->setText(dmySlash(b.day));
            pressKey(Qt::Key_Return);
            f->TXTREF->selectAll();
            typeKeys(ref);
            pressKey(Qt::Key_Return);
            ASSERT_TRUE(f->loadedBill());
            checkScreen(f, b, f->LBL_TOT_AMT_PAID);
            Forms().unload(FRMDUECOL::Name);
            flushDeletes();
        }
        {
            SCOPED_TRACE("delete screen");
            FRMBILLD* f = openDelete();
            ASSERT_NE(f, nullptr);
            f->TXTRDT->setFocus();
            f->TXTRDT->selectAll();
            typeKeys(b.day.toString(QStringLiteral("ddMMyyyy")));
            pressKey(Qt::Key_Return);
            f->TXTREF->selectAll();
            typeKeys(ref);
            pressKey(Qt::Key_Return);
            ASSERT_EQ(f->loadedBillNo(), b.billNo);
            checkScreen(f, b, nullptr);
            Forms().unload(forms::FRMBILLD);
            flushDeletes();
        }
        {
            SCOPED_TRACE("cancellation screen");
            auto* f = qobject_cast<rm*>(Forms().show(forms::rm));
            ASSERT_NE(f, nullptr);
            showActive(f);
            typeKeys(QString::number(b.billNo));
            pressKey(Qt::Key_Return);
            ASSERT_EQ(f->loadedBillNo(), b.billNo);
            checkScreen(f, b, nullptr);
            Forms().unload(forms::rm);
            flushDeletes();
        }
    }
    // Nothing a screen only loaded was stored over the bills.
    EXPECT_EQ(storedBills().size(), bills.size());
    for (const auto& [ref, b] : storedBills()) {
        EXPECT_EQ(b.net, bills.at(ref).net) << ref.toStdString();
        EXPECT_EQ(b.discount, bills.at(ref).discount) << ref.toStdString();
        EXPECT_EQ(b.dsaleNet, bills.at(ref).dsaleNet) << ref.toStdString();
    }

    // Reprinted after the later receipts on the screens that take a stored bill up: PRINT
    // stores the bill as loaded, so its figures stay, and the paper adds up with what was
    // received since.
    for (const char* reprinted : {"ASHA", "DEV", "GOPI"}) {
        const Stored b = billOf(bills, QString::fromLatin1(reprinted));
        ASSERT_GT(b.billNo, 0);
        setSetting(QStringLiteral("D_DIS_PER"), percentBills.contains(b.name) ? 1 : 0);
        for (const QString& name : {FRMBILLed::Name, FRMBILLE::Name}) {
            SCOPED_TRACE(std::string("reprint of ") + reprinted + " on " + name.toStdString());
            StoredBillScreen* f = openModify(name);
            ASSERT_NE(f, nullptr);
            loadByKeys(f, b.ref, dmySlash(b.day));
            ASSERT_EQ(f->txtkot->text(), QString::number(b.billNo));
            const int printsBefore = int(pages.size());
            RecordingPrompter told(false);
            Prompter::install(&told);
            f->Command3->click();
            Prompter::install(&prompts);
            EXPECT_TRUE(told.shown.isEmpty()) << told.shown.join(QLatin1Char('/')).toStdString();
            Forms().unload(name);
            flushDeletes();
            ASSERT_EQ(int(pages.size()), printsBefore + 1) << "not reprinted";
            const PageModel m = pages.last();
            billTotalsPrinted(m, b);
            if (b.owed > 0 || b.refund > 0) {
                amountPrinted(m, "lbldrm", b.owed > 0 ? b.owed : b.refund);
                EXPECT_EQ(printedText(m, "lbldr"),
                          b.owed > 0 ? QStringLiteral("Amount Due") : QStringLiteral("Amount to be Refund"));
            }
            // What was paid adds up to the net less the due: the payment at billing, and what
            // was received since on a row of its own.
            amountPrinted(m, "lblpay", b.paid);
            if (b.later > 0) {
                amountPrinted(m, "LBLRECAMT", b.later);
                EXPECT_FALSE(printedText(m, "LBLREC").isEmpty()) << "received since without its caption";
            } else {
                EXPECT_TRUE(printedText(m, "LBLREC").isEmpty()) << "a caption without its figure";
            }
            const Stored now = storedBills().at(b.ref);
            EXPECT_EQ(now.gross, b.gross);
            EXPECT_EQ(now.discount, b.discount);
            EXPECT_EQ(now.charge, b.charge);
            EXPECT_EQ(now.net, b.net);
            EXPECT_EQ(now.paid, b.paid);
            EXPECT_EQ(now.later, b.later);
            EXPECT_EQ(now.dsaleNet, b.net);
            EXPECT_EQ(now.discountTyped, b.discountTyped);
        }
    }
}
