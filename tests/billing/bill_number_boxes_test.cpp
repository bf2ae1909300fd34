// The number boxes of the bill screen take only what they can hold, key by key.
#include "BillFormFixture.h"

#include "common/Dates.h"

#include <QTest>

using namespace kesta;
using namespace kesta::test;

TEST_F(BillFormTest, NumberBoxesRefuseWhatTheyCannotHoldAsItIsTyped)
{
    FRMBILL* f = open();
    struct Case {
        QLineEdit* box;
        const char *typed, *shown;
    };
    // Before, "4O" stayed in the age box and "1O0" in the payment box was read as 1. An amount
    // box keeps every digit, and every digit-group separator, it is given; whether they make
    // an amount is judged when the box is taken.
    for (const Case& c : std::initializer_list<Case>{
             {f->txtage, "4O", "4"}, {f->txtage, "1O0", "10"}, {f->txtage, "abc", ""}, {f->txtage, "2.5", "2.5"},
             {f->txtage, "1234", "123"},
             {f->txtpay, "1O0", "10"}, {f->txtpay, "1e10", "110"}, {f->txtpay, "1,500", "1,500"}, {f->txtpay, ",5.5,0", "5.50"},
             {f->txtpay, "2500000000", "2500000000"}, {f->txtpay, "150.505", "150.505"}, {f->txtpay, "-20", "20"},
             {f->txtdisp, "1O.5%", "1.5"}, {f->TXTCOL_CH, "5O", "5"},
             {f->txtmob, "98765432101", "9876543210"}, {f->txtmob, "98x76-5", "98765"}}) {
        c.box->clear();
        c.box->setFocus();
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown)) << c.box->objectName().toStdString() << " " << c.typed;
    }
}

TEST_F(BillFormTest, TheDueFollowsThePaymentAsTyped)
{
    FRMBILL* f = open();
    readyForTests(f);
    for (const char* name : {"alk", "tsh"}) {
        typeKeys(QString::fromLatin1(name));
        pressKey(Qt::Key_Return);
    }
    ASSERT_EQ(f->LBLTOT->text(), QStringLiteral("550.00"));
    f->txtpay->clear();
    f->txtpay->setFocus();
    QTest::keyClicks(f->txtpay, QStringLiteral("2O0"));
    // The box shows 20, not what was typed: Enter refuses it, and it is typed again.
    prompts.expect(QStringLiteral("PAYMENT IS NOT AS TYPED: \"O\" WAS NOT TAKEN. TYPE IT AGAIN IN DIGITS"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    ASSERT_EQ(focus(), f->txtpay);
    EXPECT_EQ(f->txtpay->text(), QStringLiteral("20"));
    EXPECT_EQ(f->txtpay->selectedText(), QStringLiteral("20"));
    typeKeys(QStringLiteral("200"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtpay->text(), QStringLiteral("200"));
    EXPECT_EQ(f->lbldue->text(), QStringLiteral("350.00"));
    EXPECT_EQ(f->lblrefund->text(), QString());
}

TEST_F(BillFormTest, AnImpossibleMedicalDateIsRefusedLikeTheBillDate)
{
    S().G_D_MED_DT = 1;
    S().G_D_LIC_MOD = 1;
    FRMBILL* f = open();
    readyForTests(f);
    for (const char* name : {"alk", "tsh"}) {
        typeKeys(QString::fromLatin1(name));
        pressKey(Qt::Key_Return);
    }
    f->TXTMDT->setText(QStringLiteral("31/02/2026"));
    prompts.expect(QStringLiteral("DATE IS NOT CORRECT"));
    f->Command3->click();
    EXPECT_EQ(focus(), f->TXTMDT);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{"0"});
    EXPECT_EQ(f->TXTMDT->displayText(), QStringLiteral("31/02/2026"));
}

TEST_F(BillFormTest, QuantityRateAndAmountCellsRefuseWhatTheyCannotHold)
{
    FRMBILL* f = open();
    readyForTests(f);
    typeKeys(QStringLiteral("haem"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(lineOf(f, 1), QStringLiteral("HAEMOGLOBIN|1|62.5|63|0"));
    struct Case {
        int col;
        const char *typed, *refused, *retyped, *line;
    };
    // Before, "1O0" stood in the quantity cell and was read as 1; then it was taken as 10.
    // A number that lost a key is not written until typed again.
    const auto notAsTyped = [](const char* cell, const char* keys) {
        return QStringLiteral("%1 IS NOT AS TYPED: \"%2\" WAS NOT TAKEN. TYPE IT AGAIN IN DIGITS")
            .arg(QLatin1String(cell), QLatin1String(keys));
    };
    for (const Case& c : std::initializer_list<Case>{
             {2, "1O0", "QTY|O", "10", "HAEMOGLOBIN|10|62.5|625|0"},
             {2, "abc", nullptr, nullptr, "HAEMOGLOBIN|10|62.5|625|0"},  // nothing taken: the cell keeps its number
             {2, "2.5x", "QTY|x", "2.5", "HAEMOGLOBIN|2.5|62.5|156|0"},
             {3, "4O.5O", "RATE|OO", "4.5", "HAEMOGLOBIN|2.5|4.5|11|0"},
             {4, "1,2OO", "AMOUNT|OO", "12", "HAEMOGLOBIN|2.5|4.5|12|0"}}) {
        f->MF2->setCell(1, c.col);
        f->MF2->setFocus();
        typeKeys(QString::fromLatin1(c.typed));
        if (c.refused) {
            const QStringList r = QString::fromLatin1(c.refused).split('|');
            prompts.expect(notAsTyped(r.at(0).toLatin1().constData(), r.at(1).toLatin1().constData()));
            pressKey(Qt::Key_Return);
            prompts.verifyDone();
            typeKeys(QString::fromLatin1(c.retyped));
        }
        pressKey(Qt::Key_Return);
        EXPECT_EQ(lineOf(f, 1), QString::fromLatin1(c.line)) << c.typed;
    }
    // The code columns beside them take no typed text: the editor does not open on them.
    f->MF2->setCell(1, 7);
    f->MF2->setFocus();
    typeKeys(QStringLiteral("Multi"));
    EXPECT_FALSE(f->TEXT2->isVisible());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(1, 7), QStringLiteral("Single"));
}
