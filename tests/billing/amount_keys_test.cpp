// The amount boxes of the bill screen, typed into key by key: a key a box refuses is
// signalled as it is typed (a beep, and a note beside the box saying what was refused), a box
// keeps every digit it is given, and a text that is no amount of money is refused whole with
// the box named: at Enter in the box, and by the save when the box was left without Enter,
// saying which bill is not saved.
#include "BillFormFixture.h"

#include "billing/BillSave.h"
#include "common/NumberBox.h"

#include <QTest>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class AmountKeys : public BillFormTest {
protected:
    // A bill of ALP and TSH (550) with a name, ready for its amounts.
    FRMBILL* billOf550()
    {
        FRMBILL* f = open();
        readyForTests(f);
        for (const char* name : {"alk", "tsh"}) {
            typeKeys(QString::fromLatin1(name));
            pressKey(Qt::Key_Return);
        }
        f->txtname->setText(QStringLiteral("RAVI"));
        return f;
    }
    // Types into an emptied box one key at a time; for each key, whether it was signalled.
    QString signalledKeys(QLineEdit* box, const QString& typed)
    {
        box->setFocus();
        box->clear();
        QString signalled;
        for (QChar c : typed) {
            const int before = signalledKeyCount();
            QTest::keyClicks(box, QString(c));
            const bool beeped = signalledKeyCount() == before + 1;
            const QString note = refusalShown(box);
            EXPECT_EQ(beeped, !note.isEmpty()) << "key " << QString(c).toStdString();
            if (beeped) {
                EXPECT_TRUE(note.contains(QStringLiteral("\"%1\"").arg(c))) << note.toStdString();
                signalled += c;
            }
        }
        return signalled;
    }
    qint64 storedBills() { return column(QStringLiteral("SELECT COUNT(*) FROM DSALE")).value(0).toLongLong(); }
};

}  // namespace

TEST_F(AmountKeys, ARefusedKeyIsSignalledAtOnceAndNoDigitIsDropped)
{
    // "Rs.300" as the payment showed ".30" without a word, and was stored as 0.30; "1O" as
    // the discount gave 1 and "5O" as the collection charge 5, silently.
    FRMBILL* f = billOf550();
    struct Case {
        QLineEdit* box;
        const char *typed, *shown, *signalled;
    };
    for (const Case& c : std::initializer_list<Case>{
             {f->txtpay, "Rs.300", ".300", "Rs"},
             {f->txtdisp, "1O", "1", "O"},
             {f->TXTCOL_CH, "5O", "5", "O"},
             {f->txtpay, "150.505", "150.505", ""},
             {f->txtpay, "2500000000", "2500000000", ""},
             {f->txtpay, "1.2.3", "1.23", "."},
             {f->LBLTOT, "550O", "550", "O"},
         }) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(signalledKeys(c.box, QString::fromLatin1(c.typed)), QString::fromLatin1(c.signalled));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
    }
    // The note goes with the next key the box takes.
    f->txtpay->setFocus();
    f->txtpay->clear();
    QTest::keyClicks(f->txtpay, QStringLiteral("x"));
    EXPECT_FALSE(refusalShown(f->txtpay).isEmpty());
    QTest::keyClicks(f->txtpay, QStringLiteral("3"));
    EXPECT_TRUE(refusalShown(f->txtpay).isEmpty());
    // Enter and the other keys a box acts on are no refused keys.
    const int before = signalledKeyCount();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(signalledKeyCount(), before);
}

TEST_F(AmountKeys, ATextThatIsNoAmountOfMoneyIsRefusedWholeAtTheSave)
{
    FRMBILL* f = billOf550();
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* message;
    };
    for (const Case& c : std::initializer_list<Case>{
             {f->txtpay, "Rs.300", "PAYMENT IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)"},
             {f->txtpay, "150.505", "PAYMENT IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)"},
             {f->txtdisp, "10.125", "DISCOUNT IS NOT AN AMOUNT: TYPE IT IN DIGITS (300 OR 1,500)"},
             {f->TXTCOL_CH, "5.555", "COLLECTION CHARGE IS NOT AN AMOUNT: TYPE IT IN DIGITS (300, 300.50 OR 1,500)"},
             {f->txtpay, "2500000000", "PAYMENT IS TOO LARGE: THE BILL CANNOT STORE IT"},
         }) {
        SCOPED_TRACE(c.typed);
        for (QLineEdit* b : {f->txtdisp, f->TXTCOL_CH, f->txtpay})
            b->setText(QStringLiteral("0"));
        c.box->setFocus();
        c.box->clear();
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        const QString kept = c.box->text();
        f->txtdisp->setFocus();
        prompts.expect(refusedBySave(QString::fromLatin1(c.message), f));
        pressKey(Qt::Key_F2);
        prompts.verifyDone();
        EXPECT_EQ(storedBills(), 0);
        // The box keeps what it held, with the focus, for the user to mend.
        EXPECT_EQ(c.box->text(), kept);
        EXPECT_EQ(focus(), c.box);
    }
    // Mended, the bill is saved with what the boxes show.
    f->txtpay->setFocus();
    f->txtpay->clear();
    QTest::keyClicks(f->txtpay, QStringLiteral("300.50"));
    f->txtdisp->setFocus();
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    pressKey(Qt::Key_F2);
    prompts.verifyDone();
    EXPECT_EQ(rows(QStringLiteral("SELECT NET_AMOUNT, PAYMENT, DUES FROM DSALE")), QStringList{"550.0|300.5|249.5"});
}
