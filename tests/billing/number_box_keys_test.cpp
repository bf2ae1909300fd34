// The number boxes of the bill screens typed into key by key: every key a box refuses is
// signalled (a beep, and a note under the box that stays until the next key), and a box that
// holds less than was typed ("4O" shows 4) is refused where it would be taken, with the box
// named, until it is typed again: at Enter in the box, and again by the save if the box was
// left another way.
#include "billing/StoredBillFixture.h"

#include "billing/BillLine.h"
#include "common/NumberBox.h"

#include <QTest>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

QString notAsTyped(const char* box, const char* keys)
{
    return QStringLiteral("%1 IS NOT AS TYPED: \"%2\" WAS NOT TAKEN. TYPE IT AGAIN IN DIGITS")
        .arg(QLatin1String(box), QLatin1String(keys));
}

class NumberBoxKeys : public StoredBillScreenTest {
protected:
    // A bill of ALP (150) for RAVI, ready for its amounts.
    FRMBILL* billOfAlp()
    {
        FRMBILL* f = open();
        readyForTests(f);
        typeKeys(QStringLiteral("alk"));
        pressKey(Qt::Key_Return);
        f->txtname->setText(QStringLiteral("RAVI"));
        return f;
    }
    // The box emptied by the user, then typed into.
    static void retype(QLineEdit* box, const QString& typed)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, typed);
    }
    qint64 storedBills() { return column(QStringLiteral("SELECT COUNT(*) FROM DSALE")).value(0).toLongLong(); }
};

}  // namespace

TEST_F(NumberBoxKeys, EveryRefusedKeyIsSignalledAndItsNoteStaysUntilTheNextKey)
{
    // "4O" as the age showed 4 without a sign; the amount boxes' note went with the focus.
    FRMBILL* f = billOfAlp();
    struct Case {
        QLineEdit* box;
        const char *typed, *shown, *note;
        int refused;
    };
    for (const Case& c : std::initializer_list<Case>{
             {f->txtage, "4O", "4", "\"O\" IS NOT TAKEN: TYPE THE AGE IN DIGITS (40 OR 1.5)", 1},
             {f->txtage, "1000", "100", "\"0\" IS NOT TAKEN: THE AGE TAKES AT MOST 3 DIGITS AND 1 AFTER THE POINT", 1},
             {f->txtage, "1.55", "1.5", "\"5\" IS NOT TAKEN: THE AGE TAKES AT MOST 3 DIGITS AND 1 AFTER THE POINT", 1},
             {f->txtmob, "987654321O", "987654321", "\"O\" IS NOT TAKEN: TYPE THE MOBILE NO IN DIGITS (9876543210)", 1},
             {f->txtmob, "98765432101", "9876543210", "\"1\" IS NOT TAKEN: THE MOBILE NO HAS 10 DIGITS", 1},
             {f->txtdisp, "1O", "1", "\"O\" IS NOT TAKEN: TYPE THE DISCOUNT IN DIGITS (300 OR 1,500)", 1},
             {f->TXTCOL_CH, "5O", "5", "\"O\" IS NOT TAKEN: TYPE THE COLLECTION CHARGE IN DIGITS (300 OR 300.50)", 1},
             {f->txtpay, "3OO", "3", "\"O\" IS NOT TAKEN: TYPE THE PAYMENT IN DIGITS (300 OR 300.50)", 2},
         }) {
        SCOPED_TRACE(c.typed);
        const int before = signalledKeyCount();
        retype(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(signalledKeyCount(), before + c.refused);
        EXPECT_EQ(refusalShown(c.box), QString::fromLatin1(c.note));
        // The note waits for the user, however long...
        QTest::qWait(300);
        EXPECT_EQ(refusalShown(c.box), QString::fromLatin1(c.note));
        // ...and goes with the next key, whatever it is.
        QTest::keyClick(c.box, Qt::Key_Left);
        EXPECT_TRUE(refusalShown(c.box).isEmpty());
    }
    // A note goes with a key that takes the focus to another box, too.
    f->TXTRDT->setFocus();
    typeKeys(QStringLiteral("x"));
    ASSERT_FALSE(refusalShown(f->TXTRDT).isEmpty());
    pressKey(Qt::Key_Return);
    EXPECT_NE(focus(), f->TXTRDT);
    EXPECT_TRUE(refusalShown(f->TXTRDT).isEmpty());
}

TEST_F(NumberBoxKeys, ABoxThatLostAKeyIsRefusedWhereItIsTakenUntilTypedAgain)
{
    // "4O" as the age stored 4, a 40-year-old printed as "4 Yrs./M"; "1O" as the discount was
    // taken as 1.
    FRMBILL* f = billOfAlp();
    struct Case {
        QLineEdit* box;
        const char *typed, *name, *lost, *retyped;
    };
    for (const Case& c : std::initializer_list<Case>{
             {f->txtage, "4O", "AGE", "O", "40"},
             {f->txtmob, "98765O43210", "MOBILE NO", "O", "9876543210"},
             {f->txtdisp, "1O", "DISCOUNT", "O", "10"},
             {f->TXTCOL_CH, "5O", "COLLECTION CHARGE", "O", "50"},
             {f->txtpay, "1Rs00", "PAYMENT", "Rs", "100"},
         }) {
        SCOPED_TRACE(c.typed);
        retype(c.box, QString::fromLatin1(c.typed));
        // Enter in the box takes it: refused there, not first at PRINT.
        prompts.expect(notAsTyped(c.name, c.lost));
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        EXPECT_EQ(storedBills(), 0);
        // The box has the focus, its text selected whole: typed again, it is as typed.
        ASSERT_EQ(focus(), c.box);
        EXPECT_EQ(c.box->selectedText(), c.box->text());
        typeKeys(QString::fromLatin1(c.retyped));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.retyped));
    }
    f->txtdisp->setFocus();
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    pressKey(Qt::Key_F2);
    prompts.verifyDone();
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT AGE, DMBN, DISCP, D_COL_CH, PAYMENT FROM SALES")),
              QStringList{"40|9876543210|10|50.0|100.0"});
}

TEST_F(NumberBoxKeys, ABoxMendedByTheUserOrWrittenAnewByTheScreenIsTakenAgain)
{
    FRMBILL* f = billOfAlp();
    // Mended by the user: emptied with Backspace, or typed over whole.
    retype(f->txtage, QStringLiteral("4O"));
    pressKey(Qt::Key_Backspace);
    typeKeys(QStringLiteral("40"));
    f->txtdisp->setFocus();
    QTest::keyClicks(f->txtdisp, QStringLiteral("1O"));
    f->txtdisp->selectAll();
    typeKeys(QStringLiteral("10"));
    // A digit typed on after the refused key does not mend it: "1O0" meant 100, not 10.
    retype(f->txtpay, QStringLiteral("1O0"));
    f->txtdisp->setFocus();
    prompts.expect(refusedBySave(notAsTyped("PAYMENT", "O"), f));
    pressKey(Qt::Key_F2);
    prompts.verifyDone();
    typeKeys(QStringLiteral("100"));
    f->txtdisp->setFocus();
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    pressKey(Qt::Key_F2);
    prompts.verifyDone();
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT AGE FROM SALES")), QStringList{"40"});

    // The next bill starts with nothing lost, whatever the last one's boxes were told.
    retype(f->txtage, QStringLiteral("3O"));
    ASSERT_EQ(refusedKeys(f->txtage), QStringLiteral("O"));
    f->CLEAR_FIELDS();
    f->BILLGEON();
    EXPECT_TRUE(refusedKeys(f->txtage).isEmpty());
}

TEST_F(NumberBoxKeys, TheGridsNumberCellsSignalAndRefuseALostKey)
{
    FRMBILL* f = billOfAlp();
    struct Case {
        int column;
        const char *typed, *note, *message, *retyped;
        const char* line;  // name, qty, rate, amount after the retyped value
    };
    for (const Case& c : std::initializer_list<Case>{
             {ColQty, "2O", "\"O\" IS NOT TAKEN: TYPE THE QTY IN DIGITS (1 OR 1.5)", "QTY", "2",
              "ALKALINE PHOSPHATASE|2|150|300"},
             {ColRate, "12O", "\"O\" IS NOT TAKEN: TYPE THE RATE IN DIGITS (150 OR 62.50)", "RATE", "120",
              "ALKALINE PHOSPHATASE|2|120|240"},
             {ColRate, "1.255", "\"5\" IS NOT TAKEN: THE RATE TAKES AT MOST 9 DIGITS AND 2 AFTER THE POINT", "RATE",
              "125", "ALKALINE PHOSPHATASE|2|125|250"},
         }) {
        SCOPED_TRACE(c.typed);
        const QString before = f->MF2->TextMatrix(1, c.column);
        f->MF2->setFocus();
        f->MF2->setCell(1, c.column);
        typeKeys(QString::fromLatin1(c.typed));
        ASSERT_EQ(focus(), f->TEXT2);
        EXPECT_EQ(refusalShown(f->TEXT2), QString::fromLatin1(c.note));
        // Enter does not write the cell as it stands; the editor stays, its text selected.
        const QString lost = QString::fromLatin1(c.typed).right(1);
        prompts.expect(notAsTyped(c.message, lost.toLatin1().constData()));
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        EXPECT_EQ(f->MF2->TextMatrix(1, c.column), before);
        ASSERT_EQ(focus(), f->TEXT2);
        EXPECT_EQ(f->TEXT2->selectedText(), f->TEXT2->text());
        typeKeys(QString::fromLatin1(c.retyped));
        pressKey(Qt::Key_Return);
        QStringList line;
        for (int col : {ColName, ColQty, ColRate, ColAmount})
            line << f->MF2->TextMatrix(1, col);
        EXPECT_EQ(line.join('|'), QString::fromLatin1(c.line));
    }
    // A key that cannot open the editor on a number cell is signalled where the editor stands.
    f->MF2->setFocus();
    f->MF2->setCell(1, ColQty);
    const int before = signalledKeyCount();
    typeKeys(QStringLiteral("x"));
    EXPECT_EQ(signalledKeyCount(), before + 1);
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_EQ(refusalShown(f->TEXT2), QStringLiteral("\"x\" IS NOT TAKEN: TYPE THE QTY IN DIGITS (1 OR 1.5)"));
    pressKey(Qt::Key_Right);
    EXPECT_TRUE(refusalShown(f->TEXT2).isEmpty());
    EXPECT_EQ(f->MF2->TextMatrix(1, ColQty), QStringLiteral("2"));
}

TEST_F(NumberBoxKeys, TheScreensOfAStoredBillRefuseALostKeyToo)
{
    // The modification screen: a bill loaded anew forgets what was typed before.
    storeBill();
    StoredBillScreen* f = openModify();
    ASSERT_TRUE(f);
    loadByKeys(f, QStringLiteral("17"));
    retype(f->txtage, QStringLiteral("4O"));
    prompts.expect(notAsTyped("AGE", "O"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(focus(), f->txtage);
    prompts.expect(refusedBySave(notAsTyped("AGE", "O"), f));
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT AGE FROM SALES WHERE BILL_NO = 57")), QStringList{"35"});
    prompts.answer(QStringLiteral("THE CHANGES TO THE BILL ON THE SCREEN ARE NOT SAVED: LEAVE THEM AND LOAD ANOTHER BILL?"),
                   true);
    loadByKeys(f, QStringLiteral("17"));
    retype(f->txtage, QStringLiteral("36"));
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT AGE FROM SALES WHERE BILL_NO = 57")), QStringList{"36"});
    Forms().unload(f->objectName());

    // The dues screen's amount paid.
    FRMDUECOL* d = openDues();
    ASSERT_TRUE(d);
    d->TXTRDT->setFocus();
    d->TXTRDT->setText(QStringLiteral("05/03/2024"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("17"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), d->TXTRDT1);
    typeKeys(QStringLiteral("09032024"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), d->txtpay);
    typeKeys(QStringLiteral("1O"));
    EXPECT_FALSE(refusalShown(d->txtpay).isEmpty());
    // Refused at Enter, where it was typed.
    prompts.expect(notAsTyped("PAYMENT", "O"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(focus(), d->txtpay);
    // Left for the button without Enter, refused by the save, which names the receipt unsaved.
    d->Command6->setFocus();
    prompts.expect(notAsTyped("PAYMENT", "O") + QStringLiteral("\nNO RECEIPT IS SAVED FOR BILL NO 57 OF RAVI"));
    pressKey(Qt::Key_Space);  // PRINT PREVIEW
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM RECEIVE")), QStringList{"0"});
    EXPECT_EQ(focus(), d->txtpay);
}
