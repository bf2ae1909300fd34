/*
 * Runs the purchase store against a test database and checks the stored rows with plain SQL as
 * well as through the store's own functions. A bill goes through savePurchase into PUR, with a row
 * per line, and DPUR, with a header row, and a positive rate also updates the raw material's price
 * in SCHEEMR. The third argument of savePurchase picks the path: nullopt draws a new number, a
 * value saves under that number. The tests count on starting without bills, so the first save
 * becomes bill 1, and on the raw materials the fixture supplies.
 */
#include "purchase/PurchaseFixture.h"

#include "purchase/PurchaseStore.h"

using namespace kesta;
using namespace kesta::purchase;
using namespace kesta::test;

namespace {

qint64 m(const char* text) { return leadingMicro(QString::fromLatin1(text)); }

// The amount is passed in and not worked out from quantity and rate, so a test can build lines
// whose figures disagree. An empty text gives 0.
PurchaseLine line(const char* item, const char* qty, const char* rate, const char* amount, const char* unit)
{
    return {QString::fromLatin1(item), m(qty), m(rate), m(amount), QString::fromLatin1(unit)};
}

// The amounts add up to 117.79. The apostrophes in the party and in one item check that such text
// survives the trip through SQL, and the free sample covers a line with rate and amount 0.
PurchaseBill sampleBill()
{
    PurchaseBill b;
    b.date = QDate(2026, 3, 5);
    b.time = QStringLiteral("10:15:00");
    b.party = QStringLiteral("O'Brien Traders");
    b.lines = {line("Glucose Kit", "2", "42.5", "85", "KIT"), line("Gloves", "1", "2.40", "2.4", "BOX"),
               line("Free sample", "1", "0", "0", "NOS"), line("Reagent O'Neil", "3", "10.13", "30.39", "ML")};
    b.discountPercent = m("10");
    b.gstPercent = m("5");
    return b;
}

}  // namespace

class PurchaseStore : public PurchaseFixture {};

TEST_F(PurchaseStore, SavesEveryColumnAndReloadsTheBill)
{
    const PurchaseSave saved = savePurchase(programDb(), sampleBill(), std::nullopt);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_EQ(saved.billNo, 1);
    // The zero-amount line is kept, and so is the line after it.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PUR ORDER BY SL")),
              (QStringList{"1|2026-03-05|10:15:00|1|O'Brien Traders|1|0|Glucose Kit|2|42.5|85|0|KIT",
                           "1|2026-03-05|10:15:00|1|O'Brien Traders|2|0|Gloves|1|2.4|2.4|0|BOX",
                           "1|2026-03-05|10:15:00|1|O'Brien Traders|3|0|Free sample|1|0|0|0|NOS",
                           "1|2026-03-05|10:15:00|1|O'Brien Traders|4|0|Reagent O'Neil|3|10.13|30.39|0|ML"}));
    // Gross 117.79; 10 % discount 11.779; net before tax 106; GST 5 % of the gross 5.8895 -> 6.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM DPUR")),
              (QStringList{"1|2026-03-05|1|10:15:00|O'Brien Traders|117.79|10|11.779|6|112"}));

    // Reading the bill back checks the load separately from the SQL above, since a column swapped
    // in both save and load would otherwise go unnoticed.
    const auto back = loadPurchase(programDb(), 1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->date, QDate(2026, 3, 5));
    EXPECT_EQ(back->party, "O'Brien Traders");
    EXPECT_EQ(back->lines, sampleBill().lines);
    EXPECT_EQ(back->discountPercent, m("10"));
    // Only the GST amount is stored: no rate is made up from it, and the header's figures
    // come back as stored.
    EXPECT_EQ(back->gstPercent, 0);
    EXPECT_EQ(back->storedGst, m("6"));
    EXPECT_EQ(back->storedNet, m("112"));
    // A number with no bill gives an empty optional.
    EXPECT_FALSE(loadPurchase(programDb(), 2));
}

TEST_F(PurchaseStore, ANewBillDrawsItsNumberWhenSavedAndAReloadedBillKeepsItsOwn)
{
    ASSERT_TRUE(savePurchase(programDb(), sampleBill(), std::nullopt).ok);
    // Asking for the next number does not reserve it. The other desk's save takes 2, so this
    // desk's bill must end up as 3 even though it was shown 2.
    const qint64 proposed = nextPurchaseNo(programDb());
    EXPECT_EQ(proposed, 2);
    // Another desk saves first: this desk's new bill must not replace it.
    ASSERT_TRUE(savePurchase(programDb(), sampleBill(), std::nullopt).ok);
    PurchaseBill mine = sampleBill();
    mine.party = QStringLiteral("Mine");
    const PurchaseSave saved = savePurchase(programDb(), mine, std::nullopt);
    EXPECT_EQ(saved.billNo, 3);
    // Four rows under each number show that no save replaced or mixed with another bill's lines.
    EXPECT_EQ(rows(QStringLiteral("SELECT BILL_NO, COUNT(*) FROM PUR GROUP BY BILL_NO ORDER BY BILL_NO")),
              (QStringList{"1|4", "2|4", "3|4"}));

    // Re-saving bill 1 with one line fewer replaces its rows, serials from 1 again.
    PurchaseBill again = *loadPurchase(programDb(), 1);
    again.lines.removeFirst();
    // Passing the number replaces the stored bill. The old rows have to go first, or the fourth
    // line of the longer version would be left behind.
    ASSERT_TRUE(savePurchase(programDb(), again, qint64(1)).ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT SL, ITEM FROM PUR WHERE BILL_NO = 1 ORDER BY SL")),
              (QStringList{"1|Gloves", "2|Free sample", "3|Reagent O'Neil"}));
    // The header is replaced too, not added a second time.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DPUR WHERE BILL_NO = 1")), QStringList{"1"});
}

TEST_F(PurchaseStore, OnlyAPositiveRateBecomesTheMasterPrice)
{
    PurchaseBill b = sampleBill();
    // Glucose Kit appears twice, so the order of the lines decides its price: 40, then 42. The
    // empty rate for Gloves reads as 0 and must not overwrite the master, although its amount is
    // 5.
    b.lines = {line("Glucose Kit", "1", "40", "40", "KIT"), line("Gloves", "1", "", "5", "BOX"),
               line("Glucose Kit", "1", "42", "42", "KIT")};
    ASSERT_TRUE(savePurchase(programDb(), b, std::nullopt).ok);
    EXPECT_DOUBLE_EQ(price(QStringLiteral("Glucose Kit")).toDouble(), 42.0);  // the later line's rate
    EXPECT_DOUBLE_EQ(price(QStringLiteral("Gloves")).toDouble(), 2.4);         // untouched
}

TEST_F(PurchaseStore, AFailedSaveLeavesTheStoredBillWhole)
{
    ASSERT_TRUE(savePurchase(programDb(), sampleBill(), std::nullopt).ok);
    test::refuseRows(programDb(), "no_gloves", "INSERT", "PUR", "NEW.ITEM = 'Gloves'", "refused");
    PurchaseBill b = *loadPurchase(programDb(), 1);
    b.party = QStringLiteral("Changed");
    const PurchaseSave saved = savePurchase(programDb(), b, qint64(1));
    EXPECT_FALSE(saved.ok);
    // The database's own message must reach the caller.
    EXPECT_TRUE(saved.error.contains("refused")) << saved.error.toStdString();
    // The old party and all four rows must still be there: replacing a bill has to be undone as a
    // whole when one of its rows fails.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT WT_NAME FROM PUR WHERE BILL_NO = 1")),
              QStringList{"O'Brien Traders"});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PUR")), QStringList{"4"});
    EXPECT_DOUBLE_EQ(price(QStringLiteral("Glucose Kit")).toDouble(), 42.5);
}

TEST_F(PurchaseStore, DeleteTellsHowManyLinesWentAndLooksUpByNameAndCode)
{
    ASSERT_TRUE(savePurchase(programDb(), sampleBill(), std::nullopt).ok);
    // The result counts the PUR lines, not the header, which is removed as well. Deleting a bill
    // that is already gone gives 0.
    EXPECT_EQ(deletePurchase(programDb(), 1), 4);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DPUR")), QStringList{"0"});
    EXPECT_EQ(deletePurchase(programDb(), 1), 0);

    // 8901 is the code of Reagent O'Neil, so it is found only when the search may fall back from
    // names to codes.
    EXPECT_EQ(findRawMaterial(programDb(), QStringLiteral("8901"), FindBy::NameThenCode)->name, "Reagent O'Neil");
    EXPECT_FALSE(findRawMaterial(programDb(), QStringLiteral("8901"), FindBy::Name));
    EXPECT_FALSE(findRawMaterial(programDb(), QStringLiteral("gloves"), FindBy::NameThenCode));
    // A name that is another raw material's code: the order decides.
    rawMaterial("RM05", "8901", "NOS", 1);
    EXPECT_EQ(findRawMaterial(programDb(), QStringLiteral("8901"), FindBy::NameThenCode)->name, "8901");
    EXPECT_EQ(findRawMaterial(programDb(), QStringLiteral("8901"), FindBy::CodeThenName)->name, "Reagent O'Neil");
    // No code matches Gloves, so the search falls through to the name.
    EXPECT_EQ(findRawMaterial(programDb(), QStringLiteral("Gloves"), FindBy::CodeThenName)->name, "Gloves");
    // No price in the master reads as 0, never as an earlier item's rate.
    const auto swab = findRawMaterial(programDb(), QStringLiteral("Alcohol Swab"), FindBy::Name);
    ASSERT_TRUE(swab);
    EXPECT_EQ(swab->price, 0);
}

TEST_F(PurchaseStore, ARawMaterialIsMatchedByItsExactNameOnly)
{
    // A second raw material whose name differs only in letter case is another item.
    rawMaterial("RM09", "GLUCOSE KIT", "BOX", 10);
    ASSERT_TRUE(savePurchase(programDb(), sampleBill(), std::nullopt).ok);
    // The sample bill's rate of 42.5 must reach Glucose Kit alone; the upper-case item keeps its
    // 10.
    EXPECT_DOUBLE_EQ(price(QStringLiteral("Glucose Kit")).toDouble(), 42.5);
    EXPECT_EQ(rows(QStringLiteral("SELECT PRICE FROM SCHEEMR WHERE SG_CODE = 'RM09'")), QStringList{"10"});

    const auto upper = findRawMaterial(programDb(), QStringLiteral("GLUCOSE KIT"), FindBy::Name);
    ASSERT_TRUE(upper.has_value());
    EXPECT_EQ(upper->unit, QStringLiteral("BOX"));
    EXPECT_EQ(upper->price, m("10"));
    // The lower-case spelling matches neither item, and the next check shows that codes are
    // compared by exact case as well.
    EXPECT_FALSE(findRawMaterial(programDb(), QStringLiteral("glucose kit"), FindBy::Name).has_value());
    EXPECT_FALSE(findRawMaterial(programDb(), QStringLiteral("rm09"), FindBy::NameThenCode).has_value());
    EXPECT_EQ(findRawMaterial(programDb(), QStringLiteral("RM09"), FindBy::NameThenCode)->name, QStringLiteral("GLUCOSE KIT"));
}

TEST_F(PurchaseStore, ABillWhoseLinesTheHeaderCannotAddUpOrHoldIsRefusedWhole)
{
    // Each row spoils one thing in the bill, so its message can be tied to that figure. In the GST
    // row the lines themselves are fine, with a gross of 101, and it is the tax worked out from
    // them that is too large.
    struct Case {
        const char* what;
        PurchaseLine second;
        const char* discount;
        const char* gst;
        const char* message;
    } cases[] = {
        // Stored before as PUR 100 and -40 under a DPUR gross of 100.
        {"negative amount", line("Gloves", "1", "40", "-40", "BOX"), "0", "0", "LINE 2: AMOUNT CANNOT BE LESS THAN 0"},
        {"negative quantity", line("Gloves", "-2", "20", "40", "BOX"), "0", "0", "LINE 2: QTY. CANNOT BE LESS THAN 0"},
        {"negative rate", line("Gloves", "1", "-5", "5", "BOX"), "0", "0", "LINE 2: RATE CANNOT BE LESS THAN 0"},
        // 99,999,999 x 99,999,999: no column holds it to the paisa.
        {"huge amount", line("Gloves", "1", "1", "9999999800000001", "BOX"), "0", "0",
         "LINE 2: AMOUNT IS TOO LARGE: THE BILL CANNOT STORE IT"},
        {"huge quantity", line("Gloves", "1000000000", "0", "1", "BOX"), "0", "0",
         "LINE 2: QTY. IS TOO LARGE: THE BILL CANNOT STORE IT"},
        {"huge GST", line("Gloves", "1", "1", "1", "BOX"), "0", "99999999999",
         "THE BILL'S TOTALS ARE TOO LARGE: THE BILL CANNOT STORE THEM"},
    };
    for (const Case& c : cases) {
        PurchaseBill b = sampleBill();
        b.lines = {line("Glucose Kit", "1", "100", "100", "KIT"), c.second};
        b.discountPercent = m(c.discount);
        b.gstPercent = m(c.gst);
        const PurchaseSave saved = savePurchase(programDb(), b, std::nullopt);
        EXPECT_FALSE(saved.ok) << c.what;
        EXPECT_EQ(saved.error, QString::fromLatin1(c.message)) << c.what;
        // Adds the row counts of both tables, so 0 means neither lines nor header were left.
        EXPECT_EQ(rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM PUR) + (SELECT COUNT(*) FROM DPUR)")),
                  QStringList{"0"})
            << c.what;
        EXPECT_DOUBLE_EQ(price(QStringLiteral("Glucose Kit")).toDouble(), 40.0) << c.what;
    }
    // The largest figures that fit are stored and come back exactly.
    PurchaseBill big = sampleBill();
    // The amount stops at .49 so that the net rounds down to 999999999; with .50 it would round to
    // the even 1,000,000,000. It also differs from quantity times rate, which shows that the
    // amount is stored as given.
    big.lines = {line("Glucose Kit", "999999999.999999", "1", "999999999.49", "KIT")};
    big.discountPercent = 0;
    big.gstPercent = 0;
    ASSERT_TRUE(savePurchase(programDb(), big, std::nullopt).ok);
    EXPECT_EQ(loadPurchase(programDb(), 1)->lines, big.lines);
    EXPECT_EQ(rows(QStringLiteral("SELECT GROSS, NET_AMOUNT FROM DPUR")), QStringList{"999999999.49|999999999"});
}

TEST_F(PurchaseStore, ADeletedBillTakesItsNumberAgainOnlyWhileNoOtherBillHoldsIt)
{
    ASSERT_TRUE(savePurchase(programDb(), sampleBill(), std::nullopt).ok);  // 1
    ASSERT_TRUE(savePurchase(programDb(), sampleBill(), std::nullopt).ok);  // 2
    ASSERT_EQ(deletePurchase(programDb(), 1), 4);
    PurchaseBill back = sampleBill();
    back.party = QStringLiteral("Back");
    // With true as the last argument, the number is a wish and not an order to replace: 1 is free,
    // so the bill gets it back.
    EXPECT_EQ(savePurchase(programDb(), back, qint64(1), true).billNo, 1);

    // Bill 2 deleted, and another desk's new bill takes number 2 meanwhile: it stays.
    ASSERT_EQ(deletePurchase(programDb(), 2), 4);
    PurchaseBill other = sampleBill();
    other.party = QStringLiteral("Other desk");
    // The new bill gets 2 again because numbers follow the bills still stored, and deleting bill 2
    // left 1 as the highest.
    ASSERT_EQ(savePurchase(programDb(), other, std::nullopt).billNo, 2);
    // Number 2 is now taken, so the returning bill draws 3. Without the last argument this call
    // would ask to replace the other desk's bill.
    EXPECT_EQ(savePurchase(programDb(), back, qint64(2), true).billNo, 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT BILL_NO, WT_NAME FROM PUR ORDER BY BILL_NO")),
              (QStringList{"1|Back", "2|Other desk", "3|Back"}));
}
