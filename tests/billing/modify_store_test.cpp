// Taking up a stored bill and storing it again: what changes, what survives, the receipts,
// results and notes of the bill, two desks on one bill, and every refusal.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/BillCancel.h"
#include "billing/BillFigures.h"
#include "billing/BillLine.h"
#include "billing/BillModify.h"
#include "billing/BillTotals.h"
#include "billing/SampleDraft.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

using Row = QVariantMap;

// Every stored row of a table for one bill, in line order.
QList<Row> rowsOf(const QSqlDatabase& db, const QString& table, qint64 billNo)
{
    const QString order = table == QLatin1String("SALES") ? QStringLiteral(" ORDER BY SL") : QString();
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT * FROM %1 WHERE BILL_NO = ?%2").arg(table, order), {billNo});
    QList<Row> out;
    while (q.next()) {
        Row r;
        for (int i = 0; i < q.record().count(); ++i)
            // The server's row key is no column of the bill: a rewritten row gets a new one.
            if (q.record().fieldName(i) != QLatin1String(schema::kServerRowKey))
                r.insert(schema::fieldName(q.record(), i), q.value(i));
        out << r;
    }
    return out;
}

// The columns whose stored values differ between two readings of one row.
QStringList changedColumns(const Row& before, const Row& after)
{
    QStringList out;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.value() != after.value(it.key()))
            out << it.key();
    return out;
}

class ModifyStore : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        db = programDb();
        store(QStringLiteral("57"), QStringLiteral("17"));
        // What the screens do not show: a printed mark, the creating desk, a UHID.
        sql("UPDATE SALES SET USER_NAME = 'CREATOR', USER_TYPE = 'ADM' WHERE BILL_NO = 57");
        sql("UPDATE SALES SET RPT_REM = ' (------ PRINTED ------) ' WHERE BILL_NO = 57 AND SL = 1");
    }
    void store(const QString& billNo, const QString& ref, const QString& date = QStringLiteral("05/03/2024"))
    {
        BillDraft d = sampleDraft();
        // The discount as the bill screen stores it: the 10.5 typed takes 10 off the 300,
        // what the whole net of 290 leaves.
        d.discountAmount = 10;
        d.billNo = billNo;
        d.ref = ref;
        d.billDate = date;
        d.payment = QStringLiteral("150");
        d.due = QStringLiteral("190.00");
        d.uhid = QStringLiteral("UH-") + billNo;
        const SaveResult r = saveBill(db, d, SaveOptions{});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    LoadedBill load(const QString& ref = QStringLiteral("17"))
    {
        const LoadResult r = loadStoredBill(db, ref, FindOptions{});
        EXPECT_TRUE(r.ok()) << int(r.status) << r.error.toStdString();
        return r.bill;
    }
    // The loaded bill as the desk changed it: another user, another time.
    static BillDraft edited(const LoadedBill& b)
    {
        BillDraft d = b.draft;
        d.userName = QStringLiteral("EDITOR");
        d.userType = QStringLiteral("SADM");
        d.time = QTime(16, 5, 0);
        d.today = QDate(2024, 3, 9);
        // The screen hands over every row of its grid, the free ones too.
        while (d.rows.size() < kMaxModifiedLines)
            d.rows << QStringList(BillLineCols, QString());
        return d;
    }
    ModifyResult save(const BillDraft& d, const LoadedBill& b) { return saveStoredBill(db, d, b, ModifyOptions{}); }
    QSqlDatabase db;
};

}  // namespace

TEST_F(ModifyStore, ChangingOneFieldChangesOnlyItsColumnsAndKeepsWhatTheScreenDoesNotShow)
{
    struct Case {
        const char* what;
        std::function<void(BillDraft&)> change;
        QStringList sales;   // SALES columns that change on every line
        QStringList dsale;   // DSALE columns that change
    };
    const QList<Case> cases = {
        {"nothing", [](BillDraft&) {}, {}, {}},
        {"name", [](BillDraft& d) { d.name = "RAVI KUMAR"; }, {"WT_NAME"}, {"NAME"}},
        {"title", [](BillDraft& d) { d.title = "Dr."; }, {"S_NAME"}, {}},
        {"age", [](BillDraft& d) { d.age = "36"; }, {"AGE"}, {}},
        {"sex", [](BillDraft& d) { d.sex = "Yrs./F"; }, {"SEX"}, {}},
        {"mobile", [](BillDraft& d) { d.mobile = "9000000001"; }, {"DMBN"}, {}},
        {"patient type", [](BillDraft& d) { d.patientType = "LAB"; }, {"DSAMP"}, {}},
        {"doctor", [](BillDraft& d) { d.doctor = "Dr. ANIL"; }, {"DR_NAME"}, {}},
        {"sales person", [](BillDraft& d) { d.salesPerson = "AGENT"; }, {"D_SALES_PER"}, {"D_SALES_PER"}},
        {"uhid", [](BillDraft& d) { d.uhid = "UH-NEW"; }, {"DUHID"}, {}},
        {"medical date", [](BillDraft& d) { d.medDate = "01/03/2024"; }, {"M_DT"}, {"M_DT"}},
        // Taken on the 9th, a rise of the payment is a receipt of the 9th: the payment at
        // billing stays in the cash of the bill's day.
        {"payment", [](BillDraft& d) { d.payment = "200"; }, {"DUE_AMT"}, {"DUES"}},
        // The payment at billing stays in the cash of the bill's old day, a receipt of that day.
        {"bill date", [](BillDraft& d) { d.billDate = "04/03/2024"; }, {"BILL_DT", "PAYMENT"}, {"BILL_DT", "PAYMENT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<Row> sales = rowsOf(db, "SALES", 57);
        const QList<Row> dsale = rowsOf(db, "DSALE", 57);
        const LoadedBill b = load();
        BillDraft d = edited(b);
        c.change(d);
        const ModifyResult r = save(d, b);
        ASSERT_TRUE(r.ok()) << modifyResultText(r).toStdString();
        const QList<Row> salesAfter = rowsOf(db, "SALES", 57);
        const QList<Row> dsaleAfter = rowsOf(db, "DSALE", 57);
        ASSERT_EQ(salesAfter.size(), sales.size());
        ASSERT_EQ(dsaleAfter.size(), 1);
        for (int i = 0; i < sales.size(); ++i)
            EXPECT_EQ(changedColumns(sales[i], salesAfter[i]), c.sales) << "line " << i + 1;
        EXPECT_EQ(changedColumns(dsale[0], dsaleAfter[0]), c.dsale);
        // Put back for the next case.
        sql("DELETE FROM RECEIVE");
        sql("DELETE FROM SALES WHERE BILL_NO = 57");
        sql("DELETE FROM DSALE WHERE BILL_NO = 57");
        for (const Row& row : sales) {
            QStringList names, marks;
            QVariantList values;
            for (auto it = row.cbegin(); it != row.cend(); ++it) {
                names << it.key();
                marks << "?";
                values << it.value();
            }
            sql(QStringLiteral("INSERT INTO SALES (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), values);
        }
        QStringList names, marks;
        QVariantList values;
        for (auto it = dsale[0].cbegin(); it != dsale[0].cend(); ++it) {
            names << it.key();
            marks << "?";
            values << it.value();
        }
        sql(QStringLiteral("INSERT INTO DSALE (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), values);
    }
    // The printed mark and the creating user and time stayed on the lines not changed.
    const QList<Row> lines = rowsOf(db, "SALES", 57);
    EXPECT_EQ(lines[0]["RPT_REM"].toString(), " (------ PRINTED ------) ");
    EXPECT_EQ(lines[0]["USER_NAME"].toString(), "CREATOR");
    EXPECT_EQ(lines[0]["TIME"].toString(), "10:35:12");
}

TEST_F(ModifyStore, ALineRemovedAndOneAddedTheAddedOneMarkedWithTheModifyingUser)
{
    const LoadedBill b = load();
    ASSERT_EQ(b.draft.rows.size(), 2);  // ALP and BS: the free line was never stored
    BillDraft d = edited(b);
    d.rows.removeFirst();  // ALP, the printed line, goes
    d.rows.insert(1, line("TSH", "400", "12"));
    d.gross = "580";
    ASSERT_TRUE(save(d, b).ok());

    const QList<Row> lines = rowsOf(db, "SALES", 57);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]["ITEM"].toString(), "BS");
    EXPECT_EQ(lines[0]["SL"].toInt(), 1);
    EXPECT_EQ(lines[0]["USER_NAME"].toString(), "CREATOR");
    EXPECT_EQ(lines[0]["TIME"].toString(), "10:35:12");
    EXPECT_EQ(lines[1]["ITEM"].toString(), "TSH");
    EXPECT_EQ(lines[1]["SL"].toInt(), 2);
    EXPECT_EQ(lines[1]["RPT_REM"].toString(), " ");
    EXPECT_EQ(lines[1]["USER_NAME"].toString(), "EDITOR");
    EXPECT_EQ(lines[1]["USER_TYPE"].toString(), "SADM");
    EXPECT_EQ(lines[1]["TIME"].toString(), "16:05:00");
    for (const Row& l : lines)
        EXPECT_EQ(l["TOT_AMT"].toInt(), 580);
    // The summary keeps the time the bill was made.
    EXPECT_EQ(rowsOf(db, "DSALE", 57)[0]["TIME"].toString(), "10:35:12");
}

TEST_F(ModifyStore, ReceiptsCollectedAfterBillingAreKeptAndCountInTheDue)
{
    // Net 340 (300 less 10, plus 50), paid 150 at billing and 100 since.
    sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, DUES_BAL, REC_DT) VALUES (57, '17', 100, 90, '2024-03-07')");
    const LoadedBill b = load();
    EXPECT_EQ(b.received, 100);
    BillDraft d = edited(b);
    d.payment = "170";
    // A second receipt taken at another desk after the load (which writes the bill's due)
    // counts too, and does not stop the change.
    sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, DUES_BAL, REC_DT) VALUES (57, '17', 30, 40, '2024-03-08')");
    sql("UPDATE SALES SET DUE_AMT = 60 WHERE BILL_NO = 57");
    sql("UPDATE DSALE SET DUES = 60 WHERE BILL_NO = 57");
    const ModifyResult r = save(d, b);
    ASSERT_TRUE(r.ok()) << modifyResultText(r).toStdString();
    EXPECT_EQ(r.due, 40);  // 340 - 170 - 100 - 30
    // The 20 more taken on the 9th is a receipt of the 9th beside the two.
    EXPECT_EQ(column("SELECT COUNT(*) FROM RECEIVE WHERE DREC_NO = 57"), QStringList{"3"});
    EXPECT_EQ(column("SELECT DISTINCT DUE_AMT FROM SALES WHERE BILL_NO = 57"), QStringList{"40"});
    EXPECT_EQ(column("SELECT CAST(DUES AS INTEGER) || '/' || CAST(AMT_REFUND AS INTEGER) FROM DSALE WHERE BILL_NO = 57"), QStringList{"40/0"});

    // Paid beyond the net: no due, the excess to be refunded. The box holds the 150 paid at
    // billing: 280 takes 130 more, 430 in all.
    const LoadedBill again = load();
    d = edited(again);
    ASSERT_EQ(d.payment, "150");
    d.payment = "280";
    const ModifyResult over = save(d, again);
    ASSERT_TRUE(over.ok());
    EXPECT_EQ(over.refund, 90);
    EXPECT_EQ(column("SELECT CAST(DUES AS INTEGER) || '/' || CAST(AMT_REFUND AS INTEGER) FROM DSALE WHERE BILL_NO = 57"), QStringList{"0/90"});
}

// Bill 57 of 05/03 (net 340, 150 paid at billing). The payment stays on the bill as far as it
// counts in the cash of the bill's date; money taken on another day is a receipt of that day,
// and a bill given another date keeps its payment at billing in the cash of the date it had.
TEST_F(ModifyStore, MoneyTakenCountsInTheCashOfTheDayItWasTaken)
{
    struct Case {
        const char* what;
        QDate on;          // the day of the change
        QString billDate;  // as typed
        const char* payment;
        const char* atBilling;    // PAYMENT stored
        QStringList receipts;     // REC_DT|DUES_RECE|DUES_BAL|BL_DT
    };
    const QDate day5(2024, 3, 5), day9(2024, 3, 9);
    const Case cases[] = {
        {"raised on the bill's own day", day5, "05/03/2024", "200", "200", {}},
        {"raised on a later day", day9, "05/03/2024", "200", "150", {"2024-03-09|50|140|2024-03-05"}},
        {"lowered on a later day: given back out of the payment, as before", day9, "05/03/2024", "100", "100", {}},
        {"moved to the day before and raised", day9, "04/03/2024", "200", "0",
         {"2024-03-05|150|190|2024-03-04", "2024-03-09|50|140|2024-03-04"}},
        {"moved on the bill's own day, the payment as it was", day5, "06/03/2024", "150", "0",
         {"2024-03-05|150|190|2024-03-06"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("DELETE FROM SALES");
        sql("DELETE FROM DSALE");
        sql("DELETE FROM RECEIVE");
        store(QStringLiteral("57"), QStringLiteral("17"));
        const LoadedBill b = load();
        BillDraft d = edited(b);
        d.today = c.on;
        d.billDate = c.billDate;
        d.payment = QString::fromLatin1(c.payment);
        const ModifyResult r = save(d, b);
        ASSERT_TRUE(r.ok()) << modifyResultText(r).toStdString();
        EXPECT_EQ(r.due, 340 - QString::fromLatin1(c.payment).toDouble());
        EXPECT_EQ(r.receipts, c.receipts.size());
        EXPECT_EQ(column("SELECT DISTINCT CAST(PAYMENT AS INTEGER) FROM SALES WHERE BILL_NO = 57"),
                  QStringList{QString::fromLatin1(c.atBilling)});
        EXPECT_EQ(column("SELECT CAST(PAYMENT AS INTEGER) FROM DSALE WHERE BILL_NO = 57"),
                  QStringList{QString::fromLatin1(c.atBilling)});
        EXPECT_EQ(column("SELECT REC_DT || '|' || CAST(DUES_RECE AS INTEGER) || '|' || CAST(DUES_BAL AS INTEGER) || "
                         "'|' || BL_DT FROM RECEIVE WHERE DREC_NO = 57 AND DREF = '17' AND NAME = 'RAVI' AND "
                         "BL_GROSS = 300 AND BL_NET = 340 ORDER BY REC_DT"),
                  c.receipts);
        // What the bill's figures say was paid is what was typed, whoever holds it.
        const auto f = billFigures(db, 57, false);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->paid(), toPaise(QString::fromLatin1(c.payment).toDouble()));
        EXPECT_EQ(f->due(), toPaise(340 - QString::fromLatin1(c.payment).toDouble()));
    }
}

TEST_F(ModifyStore, NewReferenceOrBillNumberTakesReceiptsResultsAndNotesAlong)
{
    sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, REC_DT) VALUES (57, '17', 100, '2024-03-07')");
    sql("INSERT INTO PER_DT (REF_NO, REC_DT, TEST_NAME, TEST_V, BILL_NO) VALUES (17, '2024-03-05', 'BS', '95', 57)");
    sql("INSERT INTO DNOTE_PER (DNT1, DREF, BILL_NO) VALUES ('fasting', '17', 57)");
    store("58", "30");  // another bill, untouched throughout
    sql("INSERT INTO PER_DT (REF_NO, REC_DT, TEST_NAME, TEST_V, BILL_NO) VALUES (30, '2024-03-05', 'BS', '80', 58)");

    LoadedBill b = load();
    BillDraft d = edited(b);
    d.ref = "18";
    ModifyResult r = save(d, b);
    ASSERT_TRUE(r.ok()) << modifyResultText(r).toStdString();
    EXPECT_EQ(r.movedRows, 3);
    EXPECT_EQ(column("SELECT DISTINCT DREF FROM SALES WHERE BILL_NO = 57"), QStringList{"18"});
    EXPECT_EQ(column("SELECT DREF FROM DSALE WHERE BILL_NO = 57"), QStringList{"18"});
    EXPECT_EQ(column("SELECT DREF FROM RECEIVE WHERE DREC_NO = 57"), QStringList{"18"});
    EXPECT_EQ(column("SELECT REF_NO FROM PER_DT WHERE BILL_NO = 57"), QStringList{"18"});
    EXPECT_EQ(column("SELECT DREF FROM DNOTE_PER WHERE BILL_NO = 57"), QStringList{"18"});

    b = load("18");
    d = edited(b);
    d.billNo = "60";
    r = save(d, b);
    ASSERT_TRUE(r.ok()) << modifyResultText(r).toStdString();
    EXPECT_EQ(r.billNo, 60);
    for (const char* t : {"SALES", "DSALE", "PER_DT", "DNOTE_PER"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BILL_NO = 57").arg(t)), QStringList{"0"});
        EXPECT_NE(column(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BILL_NO = 60").arg(t)), QStringList{"0"});
    }
    EXPECT_EQ(column("SELECT DREC_NO FROM RECEIVE"), QStringList{"60"});
    EXPECT_EQ(column("SELECT TEST_V FROM PER_DT WHERE BILL_NO = 58"), QStringList{"80"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM SALES WHERE BILL_NO = 58"), QStringList{"2"});
}

// Every table the schema names as keyed by a bill gets a row of bill 57 and of bill 58 holding
// only the bill's number, reference and date, so a table added to the schema later is
// covered without touching this test. Each key change must move every row of bill 57, in
// every table, and leave bill 58's alone.
TEST_F(ModifyStore, ANewBillNumberReferenceOrDateTakesEveryRowOfEveryBillKeyedTableAlong)
{
    store("58", "30");
    const QList<TableDef> tables = schema::billKeyedTables(edition());
    ASSERT_GE(tables.size(), 7);
    auto fill = [&](qint64 billNo, qint64 ref) {
        for (const TableDef& t : tables) {
            if (column(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t.name, t.billKey), {billNo})
                != QStringList{"0"})
                continue;  // the bill's own lines and summary
            QStringList names{t.billKey};
            QVariantList values{billNo};
            if (!t.billRefColumn.isEmpty()) {
                names << t.billRefColumn;
                const bool whole = std::any_of(t.columns.cbegin(), t.columns.cend(), [&](const ColumnDef& c) {
                    return c.name == t.billRefColumn && c.type == ColumnDef::Type::Integer;
                });
                values << (whole ? QVariant(ref) : QVariant(QString::number(ref)));
            }
            if (!t.billDateColumn.isEmpty()) {
                names << t.billDateColumn;
                values << QStringLiteral("2024-03-05");
            }
            sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(t.name, names.join(','), QStringList(names.size(), "?").join(',')),
                values);
        }
    };
    fill(57, 17);
    fill(58, 30);
    // A receipt's own date is the day the money came in: it stays whatever the bill's date.
    sql("UPDATE RECEIVE SET REC_DT = '2024-03-07'");

    // Each row of a table as "number|reference|date", the reference by its number.
    auto keysOf = [&](const TableDef& t, const QString& where, const QVariantList& values) {
        const QString ref = t.billRefColumn.isEmpty() ? QStringLiteral("''") : QStringLiteral("CAST(%1 AS INTEGER)").arg(t.billRefColumn);
        const QString date = t.billDateColumn.isEmpty() ? QStringLiteral("''") : t.billDateColumn;
        return column(QStringLiteral("SELECT %1 || '|' || %2 || '|' || %3 FROM %4 WHERE %5")
                          .arg(t.billKey, ref, date, t.name, where),
                      values);
    };
    QMap<QString, QStringList> bystander;
    for (const TableDef& t : tables)
        bystander[t.name] = keysOf(t, t.billKey + " = 58", {});

    struct Case {
        const char* what;
        const char* loadRef;
        std::function<void(BillDraft&)> change;
        qint64 billNo;
        const char* ref;
        const char* date;
    };
    const QList<Case> cases = {
        {"bill date", "17", [](BillDraft& d) { d.billDate = "04/03/2024"; }, 57, "17", "2024-03-04"},
        {"reference", "17", [](BillDraft& d) { d.ref = "18"; }, 57, "18", "2024-03-04"},
        {"bill number", "18", [](BillDraft& d) { d.billNo = "60"; }, 60, "18", "2024-03-04"},
        {"all three", "18",
         [](BillDraft& d) {
             d.billNo = "61";
             d.ref = "19";
             d.billDate = "06/03/2024";
         },
         61, "19", "2024-03-06"},
    };
    qint64 was = 57;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadedBill b = load(c.loadRef);
        ASSERT_EQ(b.billNo, was);
        BillDraft d = edited(b);
        c.change(d);
        const ModifyResult r = save(d, b);
        ASSERT_TRUE(r.ok()) << modifyResultText(r).toStdString();
        for (const TableDef& t : tables) {
            SCOPED_TRACE(t.name.toStdString());
            const QStringList rows = keysOf(t, t.billKey + " IN (?, ?)", {was, c.billNo});
            EXPECT_FALSE(rows.isEmpty());
            for (const QString& row : rows) {
                const QStringList k = row.split('|');
                EXPECT_EQ(k[0], QString::number(c.billNo));
                if (!t.billRefColumn.isEmpty())
                    EXPECT_EQ(k[1], QLatin1String(c.ref));
                if (!t.billDateColumn.isEmpty())
                    EXPECT_EQ(k[2], QLatin1String(c.date));
            }
            EXPECT_EQ(keysOf(t, t.billKey + " = 58", {}), bystander[t.name]);
        }
        // The receipt's own day stays; the payment at billing of the bill moved off the 5th
        // is kept in the 5th's cash as a receipt of that day.
        EXPECT_EQ(column("SELECT DISTINCT REC_DT FROM RECEIVE WHERE DUES_RECE IS NULL"), QStringList{"2024-03-07"});
        EXPECT_EQ(column("SELECT REC_DT || '|' || CAST(DUES_RECE AS INTEGER) FROM RECEIVE WHERE DUES_RECE IS NOT NULL"),
                  QStringList{"2024-03-05|150"});
        was = c.billNo;
    }
}

TEST_F(ModifyStore, TheLaterOfTwoDesksIsRefusedInsteadOfUndoingTheEarlier)
{
    const LoadedBill first = load();
    const LoadedBill second = load();
    BillDraft a = edited(first);
    a.name = "FROM DESK ONE";
    ASSERT_TRUE(save(a, first).ok());

    BillDraft b = edited(second);
    b.payment = "340";
    const ModifyResult r = save(b, second);
    EXPECT_EQ(r.status, ModifyResult::Status::ChangedElsewhere);
    EXPECT_EQ(column("SELECT DISTINCT WT_NAME || '/' || CAST(PAYMENT AS INTEGER) FROM SALES WHERE BILL_NO = 57"),
              QStringList{"FROM DESK ONE/150"});
    // Loaded again, the second desk's change goes in over the first's.
    const LoadedBill fresh = load();
    b = edited(fresh);
    b.payment = "340";
    ASSERT_TRUE(save(b, fresh).ok());
    // The 190 more, taken on the 9th, is a receipt of that day.
    EXPECT_EQ(column("SELECT DISTINCT WT_NAME || '/' || CAST(PAYMENT AS INTEGER) FROM SALES WHERE BILL_NO = 57"),
              QStringList{"FROM DESK ONE/150"});
    EXPECT_EQ(column("SELECT REC_DT || '|' || CAST(DUES_RECE AS INTEGER) FROM RECEIVE WHERE DREC_NO = 57"),
              QStringList{"2024-03-09|190"});
}

// Another desk gives the bill a new date or number after this desk loaded it: this desk's
// save is refused and neither the bill nor the rows that followed it go back to the old key.
TEST_F(ModifyStore, ABillRedatedOrRenumberedOnAnotherDeskIsNotSavedOver)
{
    sql("INSERT INTO PER_DT (REF_NO, REC_DT, TEST_NAME, TEST_V, BILL_NO) VALUES (17, '2024-03-05', 'BS', '95', 57)");
    const QSqlDatabase other = anotherDesk();
    struct Case {
        const char* what;
        std::function<void(BillDraft&)> change;
        ModifyResult::Status status;
        QString text;
        QString perDt;  // the result row's number and date afterwards
    };
    const QList<Case> cases = {
        {"new date", [](BillDraft& d) { d.billDate = "04/03/2024"; }, ModifyResult::Status::ChangedElsewhere,
         modifyResultText(ModifyResult{ModifyResult::Status::ChangedElsewhere}), "57/2024-03-04"},
        {"new number", [](BillDraft& d) { d.billNo = "60"; }, ModifyResult::Status::Gone, kBillDeletedElsewhere,
         "60/2024-03-04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadedBill mine = load();
        const LoadResult theirs = loadStoredBill(other, "17", FindOptions{});
        ASSERT_TRUE(theirs.ok());
        BillDraft d = edited(theirs.bill);
        c.change(d);
        ASSERT_TRUE(saveStoredBill(other, d, theirs.bill, ModifyOptions{}).ok());

        BillDraft late = edited(mine);
        late.name = "FROM THE LATE DESK";
        const ModifyResult r = save(late, mine);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(modifyResultText(r), c.text);
        EXPECT_EQ(column("SELECT COUNT(*) FROM SALES WHERE WT_NAME = 'FROM THE LATE DESK'"), QStringList{"0"});
        EXPECT_EQ(column("SELECT DISTINCT BILL_NO || '/' || BILL_DT FROM SALES"), QStringList{c.perDt});
        EXPECT_EQ(column("SELECT BILL_NO || '/' || REC_DT FROM PER_DT"), QStringList{c.perDt});
    }
}

TEST_F(ModifyStore, RefusalsLeaveTheStoredBillsAsTheyWere)
{
    store("58", "30");
    struct Case {
        const char* what;
        std::function<void(BillDraft&, LoadedBill&)> setUp;
        ModifyResult::Status status;
    };
    const QList<Case> cases = {
        {"no bill loaded", [](BillDraft&, LoadedBill& b) { b = LoadedBill(); }, ModifyResult::Status::NotLoaded},
        {"user without the right", [](BillDraft& d, LoadedBill&) { d.userType = "ADM"; },
         ModifyResult::Status::NotAllowed},
        {"no line with an amount",
         [](BillDraft& d, LoadedBill&) {
             for (QStringList& r : d.rows)
                 r[ColAmount - 1] = "0";
         },
         ModifyResult::Status::NoLines},
        {"bill number of another bill", [](BillDraft& d, LoadedBill&) { d.billNo = "58"; },
         ModifyResult::Status::BillNoTaken},
        // Results still stored under a number belong to another patient: the bill would take them.
        {"bill number with another bill's results",
         [this](BillDraft& d, LoadedBill&) {
             sql("INSERT INTO PER_DT (REF_NO, REC_DT, TEST_NAME, TEST_V, BILL_NO) VALUES (5, '2024-01-02', 'BS', '80', 62)");
             d.billNo = "62";
         },
         ModifyResult::Status::BillNoTaken},
        // Nothing finds a bill again, nor keeps its results, by a reference that is no number.
        {"reference that is no number", [](BillDraft& d, LoadedBill&) { d.ref = "A17"; },
         ModifyResult::Status::RefNotNumber},
        {"reference of another bill that day", [](BillDraft& d, LoadedBill&) { d.ref = "030"; },
         ModifyResult::Status::RefTaken},
        {"no reference", [](BillDraft& d, LoadedBill&) { d.ref = " "; }, ModifyResult::Status::NoRef},
        {"impossible date", [](BillDraft& d, LoadedBill&) { d.billDate = "31/02/2024"; },
         ModifyResult::Status::BadDate},
        {"changed at another desk",
         [this](BillDraft&, LoadedBill&) { sql("UPDATE SALES SET AGE = '40' WHERE BILL_NO = 57"); },
         ModifyResult::Status::ChangedElsewhere},
        {"deleted at another desk",
         [this](BillDraft&, LoadedBill&) {
             sql("DELETE FROM SALES WHERE BILL_NO = 57");
             sql("DELETE FROM DSALE WHERE BILL_NO = 57");
         },
         ModifyResult::Status::Gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedBill b = load();
        BillDraft d = edited(b);
        d.name = "SHOULD NOT BE STORED";
        c.setUp(d, b);
        const QList<Row> before57 = rowsOf(db, "SALES", 57), before58 = rowsOf(db, "SALES", 58);
        const ModifyResult r = save(d, b);
        EXPECT_EQ(r.status, c.status) << modifyResultText(r).toStdString();
        EXPECT_FALSE(modifyResultText(r).isEmpty());
        EXPECT_EQ(rowsOf(db, "SALES", 57), before57);
        EXPECT_EQ(rowsOf(db, "SALES", 58), before58);
        if (c.status == ModifyResult::Status::Gone)
            store("57", "17");
        sql("UPDATE SALES SET AGE = '35' WHERE BILL_NO = 57");
    }
}

TEST_F(ModifyStore, LoadingGivesOneWholeBillOrSaysWhy)
{
    store("58", "17", "06/03/2024");  // a second live bill with reference 17
    store("59", "40");
    for (int sl = 3; sl <= kMaxModifiedLines + 1; ++sl)
        sql("INSERT INTO SALES (BILL_NO, BILL_DT, SL, ITEM, AMOUNT, DREF) VALUES (59, '2024-03-05', ?, 'X', 1, '40')",
            {sl});
    store("60", "50");
    store("61", "51");
    sql("UPDATE SALES SET DREF = '50' WHERE BILL_NO = 61");  // two bills of one day with one reference
    struct Case {
        const char* ref;
        bool daily;
        QDate date;
        LoadResult::Status status;
        const char* text;
        qint64 billNo;
    };
    const QDate d5(2024, 3, 5), d7(2024, 3, 7);
    const Case cases[] = {
        {"", false, d5, LoadResult::Status::EmptyRef, "REF NO SHOULD NOT EMPTY", 0},
        {"99", false, d5, LoadResult::Status::Unknown, "REF NO NOT FOUND", 0},
        {"17", false, {}, LoadResult::Status::Shared, nullptr, 0},
        {"17", false, d7, LoadResult::Status::Shared, nullptr, 0},   // neither bill is of that day
        {"17", false, d5, LoadResult::Status::Loaded, "", 57},       // the day picks one
        {"17", true, d5, LoadResult::Status::Loaded, "", 57},
        {"50", false, d5, LoadResult::Status::Shared, nullptr, 0},   // one day, two bills
        {"40", false, d5, LoadResult::Status::TooManyLines,
         "THIS BILL HAS MORE THAN 104 LINES: IT CANNOT BE CHANGED ON THIS SCREEN", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ref) + " " + c.date.toString().toStdString());
        const LoadResult r = loadStoredBill(db, c.ref, FindOptions{c.daily, c.date, false});
        EXPECT_EQ(r.status, c.status);
        const QString text = loadRefusalText(r, c.ref);
        if (c.text)
            EXPECT_EQ(text, QString::fromLatin1(c.text));
        else if (QLatin1String(c.ref) == QLatin1String("17"))
            EXPECT_EQ(text, sharedRefText("17", {57, 58}));
        else
            EXPECT_EQ(text, sharedRefText("50", {60, 61}));
        EXPECT_EQ(r.bill.billNo, c.billNo);
    }
}

TEST_F(ModifyStore, ACancelledBillSavedAgainStaysCancelled)
{
    ASSERT_TRUE(cancelBill(db, 57, "SADM").ok());
    store("58", "17", "06/03/2024");  // a live bill reusing the cancelled bill's reference: found alone
    EXPECT_EQ(load().billNo, 58);
    sql("DELETE FROM SALES WHERE BILL_NO = 58");
    sql("DELETE FROM DSALE WHERE BILL_NO = 58");

    const LoadedBill b = load();
    ASSERT_EQ(b.billNo, 57);
    EXPECT_TRUE(b.cancelled);
    BillDraft d = edited(b);
    d.name = "RAVI K";
    d.rows.insert(2, line("TSH", "400"));
    ASSERT_TRUE(save(d, b).ok());
    EXPECT_EQ(column("SELECT DISTINCT RPT_REM FROM SALES WHERE BILL_NO = 57"), QStringList{"CANCELLED"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM SALES WHERE BILL_NO = 57"), QStringList{"3"});
}

TEST(StoredBillTotals, ReceiptsSinceBillingCountAsPaidOnTheScreen)
{
    struct Case {
        const char* payment;
        double received;
        const char* due;
        const char* refund;
        std::optional<QString> paymentBox;
    };
    // Net 340: gross 300, discount 10, collection charge 50.
    const Case cases[] = {
        {"100", 0, "240.00", "", std::nullopt},
        {"100", 50, "190.00", "", std::nullopt},
        {"0", 50, "290.00", "", QStringLiteral("0")},     // nothing at billing, 50 since
        {"", 340, "", "", QStringLiteral("0")},           // paid in full since billing
        {"300", 90, "", "50.00", std::nullopt},           // more than the net: refund
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.payment) + " + " + std::to_string(c.received));
        TotalsInput in;
        in.gross = 300;
        in.discount = QStringLiteral("10");
        in.collection = QStringLiteral("50");
        in.payment = QString::fromLatin1(c.payment);
        in.received = c.received;
        const TotalsShown s = SUNCAL(in);
        EXPECT_EQ(s.net, 340);
        EXPECT_EQ(s.lbldue, QString::fromLatin1(c.due));
        EXPECT_EQ(s.lblrefund, QString::fromLatin1(c.refund));
        EXPECT_EQ(s.paymentBox, c.paymentBox);
    }
}
