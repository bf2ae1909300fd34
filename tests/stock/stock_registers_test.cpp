/*
 * Checks the registers below the form, straight against the fixture's database. A run, made by
 * april(), holds the date range and the percentage; a register function reads the rows for it, a
 * sheet function turns the result into titles and text cells, and registerReport() lays the sheet
 * out for printing. The same run is normally given to both steps, since the register takes its
 * figures from it and the sheet its title and scale note. The tests start from the same stored
 * bills, purchases and issues and change them with SQL where an edge case needs it.
 */
#include "stock/StockFixture.h"
#include "support/TestServer.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "platform/report/Report.h"
#include "stock/StockRegisters.h"

#include <QSqlQuery>

using namespace kesta;
using namespace kesta::stock;
using namespace kesta::test;

namespace {

// Adds lookups by name to the StockBook fixture, so that a test can check one raw material without
// knowing its place in the list.
class StockRegisters : public StockBook {
protected:
    // The pointer leads into the register passed in and is good only until that register is
    // changed or replaced. The name must match in case as well; null means it is not listed.
    const StockRow* rowOf(const StockRegister& reg, const QString& name)
    {
        for (const StockRow& r : reg.rows)
            if (r.name == name)
                return &r;
        return nullptr;
    }
    // Keeps the order of the register, so comparing the result also checks the sorting.
    QStringList names(const StockRegister& reg)
    {
        QStringList out;
        for (const StockRow& r : reg.rows)
            out << r.name;
        return out;
    }
};

// One run and what it must give: the five figures of SUGAR, and the total both as a number and as
// the sheet prints it.
struct StockCase {
    const char* label;
    StockKind kind;
    double percent;
    // SUGAR: opening, purchased, consumed, closing, value
    double op, pur, sale, stock, value;
    // Totals are whole numbers, unlike the value of a single row.
    qint64 total;
    // The text depends on the kind: the formulation sheet prints "610.00" and the issues sheet
    // "610" for the same total.
    const char* totalText;
};

TEST_F(StockRegisters, StockOfEachRawMaterialWorkedByHand)
{
    // SUGAR: 10 bought for 100 before, 10 for 120 within: rate 220 / 20 = 11.
    // Through formulation: 1 GLUCOSE uses 2 SUGAR; 3 billed before (6 used), 2 within (4
    // used); the cancelled bill's 5 count nowhere. Through issues: 6 before, 4 within.
    // Rice: 12.5 bought on the last day for 500, never used: value 500.
    // Total: 500 (Rice) + 0 (SALT) + 110 (SUGAR) = 610.
    const StockCase cases[] = {
        {"formulation", StockKind::Formulation, 100, 4, 10, 4, 10, 110, 610, "610.00"},
        {"formulation at 50%", StockKind::Formulation, 50, 2, 5, 2, 5, 110, 610, "610.00"},
        {"issues", StockKind::Movements, 100, 4, 10, 4, 10, 110, 610, "610"},
        {"issues at 50%", StockKind::Movements, 50, 2, 5, 2, 5, 110, 610, "610"},
        {"formulation at 0%", StockKind::Formulation, 0, 0, 0, 0, 0, 0, 0, ".00"},
    };
    // At 50% the quantities halve, 4, 10, 4, 10 to 2, 5, 2, 5, but the value stays 10 x 11 = 110
    // and the total 610. Only at 0% do the value and total drop to nothing, and the total then
    // prints as ".00" without a leading zero.
    for (const StockCase& c : cases) {
        SCOPED_TRACE(c.label);
        QString message;
        const auto reg = stockRegister(programDb(), c.kind, april(c.percent), &message);
        ASSERT_TRUE(reg.has_value()) << message.toStdString();
        // SALT is listed although it has no stock, so a raw material does not need movement in the
        // range to appear.
        EXPECT_EQ(names(*reg), (QStringList{"Rice", "SALT", "SUGAR"}));
        const StockRow* sugar = rowOf(*reg, QStringLiteral("SUGAR"));
        ASSERT_NE(sugar, nullptr);
        EXPECT_DOUBLE_EQ(sugar->opening, c.op);
        EXPECT_DOUBLE_EQ(sugar->purchased, c.pur);
        EXPECT_DOUBLE_EQ(sugar->consumed, c.sale);
        EXPECT_DOUBLE_EQ(sugar->closing, c.stock);
        // The value comes from a rate that is itself a division, so a tiny rounding difference is
        // allowed.
        EXPECT_NEAR(sugar->value, c.value, 1e-9);
        const StockRow* salt = rowOf(*reg, QStringLiteral("SALT"));
        ASSERT_NE(salt, nullptr);
        EXPECT_EQ(salt->purchased, 0) << "a purchase after the range is not in it";
        EXPECT_EQ(salt->closing, 0);
        EXPECT_EQ(reg->total, c.total);
        // The sheet gets the run again because its title is built from the dates.
        const RegisterSheet sheet = stockSheet(*reg, c.kind, april(c.percent));
        EXPECT_EQ(sheet.total, QString::fromLatin1(c.totalText));
        EXPECT_EQ(sheet.title, QStringLiteral("STOCK DETAILS FROM 01/04/2024 TO  30/04/2024"));
    }
}

TEST_F(StockRegisters, ReorderListHoldsWhatFellToItsMinimum)
{
    // SUGAR closes at 10 with minimum 12: order 2. Rice closes at 12.5 with minimum 20: order
    // 7.5. SALT has no minimum and is never listed.
    auto reg = stockRegister(programDb(), StockKind::Reorder, april());
    ASSERT_TRUE(reg.has_value());
    EXPECT_EQ(names(*reg), (QStringList{"Rice", "SUGAR"}));
    EXPECT_DOUBLE_EQ(rowOf(*reg, "SUGAR")->toOrder, 2);
    EXPECT_DOUBLE_EQ(*rowOf(*reg, "SUGAR")->minimum, 12);
    EXPECT_DOUBLE_EQ(rowOf(*reg, "Rice")->toOrder, 7.5);

    // At its minimum it is listed with nothing to order; one above, not at all.
    sql(QStringLiteral("UPDATE SCHEEMR SET OD_QTY = 10 WHERE SG_NAME = 'SUGAR'"));
    // A register is a copy of what was read, so it has to be run again after each change to the
    // minimum.
    reg = stockRegister(programDb(), StockKind::Reorder, april());
    ASSERT_NE(rowOf(*reg, "SUGAR"), nullptr);
    EXPECT_DOUBLE_EQ(rowOf(*reg, "SUGAR")->toOrder, 0);
    sql(QStringLiteral("UPDATE SCHEEMR SET OD_QTY = 9 WHERE SG_NAME = 'SUGAR'"));
    reg = stockRegister(programDb(), StockKind::Reorder, april());
    EXPECT_EQ(rowOf(*reg, "SUGAR"), nullptr);

    // At 50% the stock halves to 5 and a minimum of 9 lists it again.
    reg = stockRegister(programDb(), StockKind::Reorder, april(50));
    ASSERT_NE(rowOf(*reg, "SUGAR"), nullptr);
    // The minimum is still 9 from the step above and is not scaled with the stock: 9 - 5 = 4 to
    // order.
    EXPECT_DOUBLE_EQ(rowOf(*reg, "SUGAR")->toOrder, 4);
    const RegisterSheet sheet = stockSheet(*reg, StockKind::Reorder, april(50));
    EXPECT_EQ(sheet.title, QStringLiteral("REORDER LIST FROM 01/04/2024 TO  30/04/2024"));
    EXPECT_EQ(sheet.scaleNote, QStringLiteral("FIGURES SHOWN AT 50% OF THE STORED FIGURES"));
}

// With no raw material the result is empty and the message says why. The sale registers are not in
// these loops because they depend on the groups instead.
TEST_F(StockRegisters, EmptyRawMaterialMasterHasNothingToList)
{
    sql(QStringLiteral("DELETE FROM SCHEEMR"));
    for (StockKind kind : {StockKind::Formulation, StockKind::Movements, StockKind::Reorder}) {
        QString message;
        EXPECT_FALSE(stockRegister(programDb(), kind, april(), &message).has_value());
        EXPECT_EQ(message, kNoItemFound);
    }
    for (ItemSource source : {ItemSource::Purchases, ItemSource::Issues}) {
        QString message;
        EXPECT_FALSE(itemRegister(programDb(), source, april(), &message).has_value());
        EXPECT_EQ(message, kNoItemFound);
    }
}

// One expected row of an item register: the quantity may keep a fraction, the amount is whole.
struct ItemLineCase {
    const char* name;
    double quantity;
    qint64 amount;
};

TEST_F(StockRegisters, ItemWisePurchaseAndIssues)
{
    // At 100 the summed figures stand, Rice keeping its fraction. At 50 the quantities are
    // halved and rounded (Rice 6.25 -> 6) and each amount is the master's price times the
    // quantity shown: SUGAR 12 x 5 = 60, Rice 40 x 6 = 240.
    const struct {
        ItemSource source;
        double percent;
        QList<ItemLineCase> lines;
        qint64 total;
    } cases[] = {
        {ItemSource::Purchases, 100, {{"Rice", 12.5, 500}, {"SUGAR", 10, 120}}, 620},
        {ItemSource::Purchases, 50, {{"Rice", 6, 240}, {"SUGAR", 5, 60}}, 300},
        {ItemSource::Issues, 100, {{"SUGAR", 4, 48}}, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        const auto reg = itemRegister(programDb(), c.source, april(c.percent));
        ASSERT_TRUE(reg.has_value());
        // The sizes are compared with a fatal check so that the loop below cannot index past the
        // end of the rows.
        ASSERT_EQ(reg->rows.size(), c.lines.size());
        for (int i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(reg->rows[i].name, QString::fromLatin1(c.lines[i].name));
            EXPECT_DOUBLE_EQ(reg->rows[i].quantity, c.lines[i].quantity);
            EXPECT_EQ(reg->rows[i].amount, c.lines[i].amount);
        }
        // The total follows the rows as shown: at 50% it is 240 + 60 = 300, not half of 620.
        EXPECT_EQ(reg->total, c.total);
    }
    const auto issues = itemRegister(programDb(), ItemSource::Issues, april());
    const RegisterSheet sheet = itemSheet(*issues, ItemSource::Issues, april());
    EXPECT_EQ(sheet.title, QStringLiteral("ITEM WISE RAW MATERIAL OUT FROM 01/04/2024 TO  30/04/2024"));
    // The cells are name, quantity, rate, amount and unit, here 4 x 12 = 48. The rows print whole
    // amounts bare, while the total gets two decimals.
    EXPECT_EQ(sheet.rows, (QList<QStringList>{{"SUGAR", "4", "12", "48", "KG"}}));
    EXPECT_EQ(sheet.total, QStringLiteral("48.00"));
}

TEST_F(StockRegisters, ItemWiseSaleByGroupLeavesCancelledBillsOut)
{
    const auto reg = itemRegister(programDb(), ItemSource::Sales, april());
    ASSERT_TRUE(reg.has_value());
    const RegisterSheet sheet = itemSheet(*reg, ItemSource::Sales, april());
    // A group opens with a heading row, and a line of dashes and its total close it: 300 + 150 =
    // 450.
    EXPECT_EQ(sheet.rows, (QList<QStringList>{{"TESTS", "-----", "----", "-----"},
                                              {"GLUCOSE", "2", "150", "300"},
                                              {"LIPID", "1", "150", "150"},
                                              {"------------", "-----", "----", "-----"},
                                              {"TOTAL", "-----", "----", "450"}}));
    EXPECT_EQ(sheet.total, QStringLiteral("450.00"));
    EXPECT_TRUE(sheet.subHeading.isEmpty());
    EXPECT_TRUE(sheet.scaleNote.isEmpty()) << "full figures carry no note";

    // Nothing sold free of charge: no rows, a total of .00, and its own sub-heading.
    const auto free = itemRegister(programDb(), ItemSource::FreeSales, april());
    // Nothing sold is a valid, empty register and not a failure; the missing groups tested further
    // down give no register at all.
    ASSERT_TRUE(free.has_value());
    const RegisterSheet freeSheet = itemSheet(*free, ItemSource::FreeSales, april());
    // Not even the heading of a group appears when the group has no lines.
    EXPECT_TRUE(freeSheet.rows.isEmpty());
    EXPECT_EQ(freeSheet.total, QStringLiteral(".00"));
    EXPECT_EQ(freeSheet.subHeading, QStringLiteral("NONE CHARGEABLE SALE DETAILS"));
}

// Halves go to the even number: 2.5 becomes 2 and an amount of 1.5 becomes 2. Rice, in any mix of
// capitals, keeps its fraction at 100%, but below that it is rounded like the rest: half of 3 is
// 1.5, shown as 2.
TEST(ItemFigures, RoundingAndTheRiceRule)
{
    const struct {
        const char* name;
        double rate, qty, amount, percent;
        // Tells whether the line belongs in the register at all. It is not judged by the figures
        // shown: 3 Dal at 10% is 0.3, shown as 0 with amount 0, and still qualifies.
        bool qualifies;
        double shown;
        qint64 amountShown;
    } cases[] = {
        {"Rice", 0, 2.5, 125, 100, true, 2.5, 125},
        {"Dal", 0, 2.5, 125, 100, true, 2, 125},
        {"RICE", 100, 3, 300, 50, true, 2, 200},
        {"rice ", 0, 2.5, 125, 100, true, 2, 125},  // a trailing blank makes it an ordinary item
        {"Dal", 150, 3, 500, 10, true, 0, 0},
        {"Dal", 0, 1, 0.5, 100, false, 0, 0},  // the amount rounds to 0
        {"Dal", 0, 1, 1.5, 100, true, 1, 2},
        {"Dal", 0, 1, 100, 0, false, 0, 0},
    };
    // The rate matters only below 100%, where the amount is rate times the quantity shown, 100 x 2
    // = 200 for RICE. At 100% the stored amount stands, which is why those cases can leave the
    // rate at 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.percent));
        const ItemFigures f = itemFigures(QString::fromLatin1(c.name), c.rate, c.qty, c.amount, c.percent);
        EXPECT_EQ(f.qualifies, c.qualifies);
        // The figures of a line that does not qualify are not part of the contract tested here.
        if (!c.qualifies)
            continue;
        EXPECT_DOUBLE_EQ(f.quantity, c.shown);
        EXPECT_EQ(f.amount, c.amountShown);
    }
    // A line with neither quantity nor amount stored is left out, even though it has a rate and
    // runs at 100%.
    EXPECT_FALSE(itemFigures(QStringLiteral("Dal"), 10, std::nullopt, std::nullopt, 100).qualifies);
}

TEST_F(StockRegisters, WaiterRegisterCountsOnlyTheLinesOfThatName)
{
    // The name is matched without regard to capitals. The sheet prints the name it is given, not
    // the one used for the search.
    auto reg = waiterRegister(programDb(), QStringLiteral("ravi"), april());
    ASSERT_TRUE(reg.has_value());
    RegisterSheet sheet = waiterSheet(*reg, QStringLiteral("RAVI"), april());
    EXPECT_EQ(sheet.rows, (QList<QStringList>{{"GLUCOSE", "2", "150", "300"}}));
    EXPECT_EQ(sheet.total, QStringLiteral("300.00"));
    EXPECT_EQ(sheet.title, QStringLiteral("WAITER WISE ITEM WISE SALE DETAILS FROM 01/04/2024 TO  30/04/2024"));
    EXPECT_EQ(sheet.subHeading, QStringLiteral("WAITER NAME :  RAVI"));
    reg = waiterRegister(programDb(), QStringLiteral("ANIL"), april());
    EXPECT_EQ(reg->total, 150);
    ASSERT_EQ(reg->rows.size(), 1);
    EXPECT_EQ(reg->rows[0].name, QStringLiteral("LIPID"));
    reg = waiterRegister(programDb(), QStringLiteral("MOHAN"), april());
    // A waiter without lines gives an empty register whose total prints as ".00", not a failure.
    EXPECT_TRUE(reg->rows.isEmpty());
    EXPECT_EQ(totalText(reg->total), QStringLiteral(".00"));

    // Amounts 100.5 and 200.5: each row shows its amount, the total is kept whole at each
    // step (100, then 300).
    sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, QTY, RATE, AMOUNT) VALUES "
                       "(5, '2024-04-02', 'MOHAN', 1, 'GLUCOSE', 1, 100.5, 100.5), "
                       "(5, '2024-04-02', 'MOHAN', 2, 'LIPID', 1, 200.5, 200.5)"));
    // 100.5 is kept as 100, and 100 + 200.5 = 300.5 as 300. Adding first and rounding once would
    // give 301.
    reg = waiterRegister(programDb(), QStringLiteral("MOHAN"), april());
    sheet = waiterSheet(*reg, QStringLiteral("MOHAN"), april());
    // The rate column shows 150 for both rows although the lines were stored at 100.5 and 200.5,
    // so it is not taken from the sold line.
    EXPECT_EQ(sheet.rows, (QList<QStringList>{{"GLUCOSE", "1", "150", "100.5"}, {"LIPID", "1", "150", "200.5"}}));
    EXPECT_EQ(sheet.total, QStringLiteral("300.00"));

    // The items come from SCHEEM. Without them there is no register even for a waiter whose sales
    // are still stored.
    sql(QStringLiteral("DELETE FROM SCHEEM"));
    QString message;
    EXPECT_FALSE(waiterRegister(programDb(), QStringLiteral("RAVI"), april(), &message).has_value());
    EXPECT_EQ(message, kNoItemFound);
}

// An empty result together with an empty message is how a sale register says that there is nothing
// to tell; the form then shows neither a sheet nor a prompt.
TEST_F(StockRegisters, ItemWiseSaleWithoutGroupsEndsSilently)
{
    sql(QStringLiteral("DELETE FROM PGP"));
    for (ItemSource source : {ItemSource::Sales, ItemSource::FreeSales}) {
        QString message;
        EXPECT_FALSE(itemRegister(programDb(), source, april(), &message).has_value());
        EXPECT_TRUE(message.isEmpty());
    }
}

TEST_F(StockRegisters, KotRegisterListsTheTicketsOfTheRangeAsStored)
{
    auto rows = kotRegister(programDb(), april(70));
    ASSERT_TRUE(rows.has_value());
    // No tickets is an empty list here, not a missing result. It is the form that turns it into a
    // message.
    EXPECT_TRUE(rows->isEmpty());
    // The rows go in out of order, with one from the day before the range. The other two lie on
    // its first and last day, so both ends must count and the sorting must show.
    sql(QStringLiteral("INSERT INTO KOT (BILL_NO, BILL_DT, TIME, TBL_NO, WT_NAME, ITEM, QTY, RATE, AMOUNT) VALUES "
                       "(1, '2024-03-31', '10:00', 1, 'RAVI', 'TEA', 2, 10, 20), "
                       "(3, '2024-04-30', '21:15', 4, 'ANIL', 'RICE', 1.5, 40, 60), "
                       "(2, '2024-04-01', '09:30', 2, 'RAVI', 'COFFEE', 1, 15, 15)"));
    rows = kotRegister(programDb(), april(70));
    ASSERT_TRUE(rows.has_value());
    const RegisterSheet sheet = kotSheet(*rows, april(70));
    EXPECT_EQ(sheet.title, QStringLiteral("KOT WISE DETAILS FROM 01/04/2024 TO  30/04/2024"));
    EXPECT_TRUE(sheet.scaleNote.isEmpty()) << "order tickets are never scaled";
    // The percentage of 70 changes nothing: quantities, rates and amounts are the stored ones, and
    // 15 + 60 gives the 75.00 below.
    EXPECT_EQ(sheet.rows, (QList<QStringList>{{"2", "01/04/2024", "09:30", "2", "RAVI", "COFFEE", "1", "15", "15.00"},
                                              {"3", "30/04/2024", "21:15", "4", "ANIL", "RICE", "1.5", "40", "60.00"}}));
    EXPECT_EQ(sheet.total, QStringLiteral("75.00"));
}

TEST_F(StockRegisters, BillWiseRegistersScaleCopiesNeverTheStoredBills)
{
    // In April: bill 4 on the first day and bill 2 on the last; bill 3 is cancelled.
    auto reg = billRegister(programDb(), BillSource::Sales, april(70));
    ASSERT_TRUE(reg.has_value());
    // Sorted by day and not by number, so bill 4 of the first day comes before bill 2 of the last.
    ASSERT_EQ(reg->rows.size(), 2);
    EXPECT_EQ(reg->rows[0].billNo, 4);
    EXPECT_EQ(reg->rows[1].billNo, 2);
    // Each figure is scaled by itself: 1000 to 700 and the discount 100 to 70, which leaves 630
    // net.
    EXPECT_DOUBLE_EQ(reg->rows[1].gross, 700);
    EXPECT_DOUBLE_EQ(reg->rows[1].discount, 70);
    EXPECT_DOUBLE_EQ(reg->rows[1].net, 630);
    // 700 and 105, the second being bill 4 at 70% of 150; it has no discount, so the net is 630 +
    // 105 = 735.
    EXPECT_DOUBLE_EQ(reg->gross, 805);
    EXPECT_DOUBLE_EQ(reg->net, 735);
    // The stored bill must still read 1000 after a run at 70%.
    EXPECT_EQ(column(QStringLiteral("SELECT GROSS FROM DSALE WHERE BILL_NO = 2")), QStringList{"1000"});
    RegisterSheet sheet = billSheet(*reg, BillSource::Sales, april(70));
    EXPECT_EQ(sheet.title, QStringLiteral("BILL WISE DETAILS FROM 01/04/2024 TO  30/04/2024"));
    EXPECT_EQ(sheet.scaleNote, QStringLiteral("FIGURES SHOWN AT 70% OF THE STORED FIGURES"));

    // A second run over another range lists only its own bills.
    RegisterRun march = april();
    march.from = QDate(2024, 3, 1);
    march.to = QDate(2024, 3, 31);
    reg = billRegister(programDb(), BillSource::Sales, march);
    // Rows left in the working table by the April run would show up here as extra bills.
    ASSERT_EQ(reg->rows.size(), 1);
    EXPECT_EQ(reg->rows[0].billNo, 1);
    EXPECT_DOUBLE_EQ(reg->rows[0].gross, 450);

    reg = billRegister(programDb(), BillSource::Purchases, april(50));
    ASSERT_EQ(reg->rows.size(), 1);
    EXPECT_DOUBLE_EQ(reg->rows[0].gross, 110);
    EXPECT_DOUBLE_EQ(reg->rows[0].discount, 10);
    EXPECT_DOUBLE_EQ(reg->rows[0].service, 5);
    // For purchases the service charge is added: 110 - 10 + 5 = 105.
    EXPECT_DOUBLE_EQ(reg->rows[0].net, 105);
    EXPECT_EQ(billSheet(*reg, BillSource::Purchases, april(50)).title,
              QStringLiteral("BILL WISE PURCHASE DETAILS FROM 01/04/2024 TO  30/04/2024"));
}

// Bill registers are built in a working table, temp.TDSALE, that belongs to one connection. Two
// connections to the same data stand for two desks.
TEST_F(StockRegisters, OneDesksWorkingRowsNeverReachAnothers)
{
    // Another desk on the same file, with its own connection and working tables.
    const auto server = test::serverUnderTest();
    QSqlDatabase other;
    if (server) {
        other = db::openServer(*server);
    } else {
        // The connection needs a name of its own; adding it without one would replace the default
        // connection.
        other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-desk"));
        other.setDatabaseName(db::programFolderFile());
        other.open();
    }
    ASSERT_TRUE(other.isOpen());
    // Temporary tables exist only for the connection that made them, so the second desk needs its
    // own set before it can run a register.
    schema::createWorkingTables(other, Edition::Barcode);

    ASSERT_TRUE(billRegister(programDb(), BillSource::Sales, april()).has_value());
    const auto countIn = [](const QSqlDatabase& d) {
        QSqlQuery q = db::exec(d, QStringLiteral("SELECT COUNT(*) FROM temp.TDSALE"));
        // -1 marks a count that could not be read, so it cannot pass for an empty table.
        return q.next() ? q.value(0).toInt() : -1;
    };
    // The two bills of April that are not cancelled.
    EXPECT_EQ(countIn(programDb()), 2);
    EXPECT_EQ(countIn(other), 0);
    // The other desk's run at another percentage leaves this desk's rows as they were.
    ASSERT_TRUE(billRegister(other, BillSource::Sales, april(10)).has_value());
    QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT GROSS FROM temp.TDSALE WHERE BILL_NO = 2"));
    ASSERT_TRUE(q.next());
    // Had the run at 10% reached this desk's rows, the gross would read 100.
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 1000);
    if (!server) {
        other.close();
        // The handle has to let go of the connection before its name is removed, because Qt warns
        // about a connection that is still in use.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other-desk"));
    }
}

TEST_F(StockRegisters, PrintedRegisterCarriesTheScaleNoteAndTotal)
{
    const auto reg = stockRegister(programDb(), StockKind::Formulation, april(50));
    const RegisterSheet sheet = stockSheet(*reg, StockKind::Formulation, april(50));
    QString error;
    auto rpt = registerReport(sheet, &error);
    ASSERT_TRUE(rpt) << error.toStdString();
    // The text of all pages is gathered first, so the checks do not depend on where on the paper a
    // line falls.
    QStringList texts;
    for (const auto& page : rpt->pages().pages)
        for (const auto& item : page.items)
            texts << item.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("FIGURES SHOWN AT 50% OF THE STORED FIGURES")));
    EXPECT_TRUE(texts.contains(QStringLiteral("STOCK DETAILS FROM 01/04/2024 TO  30/04/2024")));
    EXPECT_TRUE(texts.contains(QStringLiteral("610.00")));
    EXPECT_TRUE(texts.contains(QStringLiteral("SUGAR")));

    // At full figures no such line is printed.
    const RegisterSheet full = stockSheet(*reg, StockKind::Formulation, april(100));
    auto plain = registerReport(full, &error);
    ASSERT_TRUE(plain);
    for (const auto& page : plain->pages().pages)
        for (const auto& item : page.items)
            EXPECT_FALSE(item.text.startsWith(QStringLiteral("FIGURES SHOWN")));
}

}  // namespace

// Usage is added up over all the tests that name the raw material, each with its own bills and its
// own quantity per test.
TEST_F(StockRegisters, ARawMaterialOfSeveralTestsCountsWhatEachOfThemUsed)
{
    // 1 LIPID also uses 3 SUGAR: its one bill within the range adds 3 to the 4 GLUCOSE used.
    sql(QStringLiteral("INSERT INTO frmu (item, qty, UNIT, rm_name, rm_qty, rm_RATE, rm_amount, rm_unIT) "
                       "VALUES ('LIPID', '1', 'TEST', 'SUGAR', '3', '12', '36', 'KG')"));
    const auto reg = stockRegister(programDb(), StockKind::Formulation, april());
    ASSERT_TRUE(reg.has_value());
    const StockRow* sugar = rowOf(*reg, "SUGAR");
    ASSERT_NE(sugar, nullptr);
    // The opening stock is the same as without LIPID, 4, since no LIPID was billed before the
    // range.
    EXPECT_DOUBLE_EQ(sugar->opening, 10 - 6);
    EXPECT_DOUBLE_EQ(sugar->consumed, 4 + 3);
    // Opening 4 and 10 bought, less the 7 now used, leaves 7 where GLUCOSE alone left 10.
    EXPECT_DOUBLE_EQ(sugar->closing, 4 + 10 - 7);
}
