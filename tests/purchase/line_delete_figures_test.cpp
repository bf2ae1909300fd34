// F7 on a line grid: the lines that move up into the gap show their figures as the numbers
// the grid reads them as, on the purchase and the formulation screen alike.
#include "purchase/PurchaseFixture.h"

#include "platform/grid/FlexGrid.h"
#include "purchase/FRMNM.h"
#include "purchase/FRMPUR.h"
#include "purchase/LineGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace kesta;
using namespace kesta::purchase;
using namespace kesta::test;

namespace {

class LineDeleteFigures : public PurchaseFixture {
protected:
    template <class Form>
    Form* open()
    {
        auto* f = qobject_cast<Form*>(Forms().show(Form::Name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    static QStringList line(FlexGrid* g, int r)
    {
        QStringList out;
        for (int c = 1; c <= 5; ++c)
            out << g->TextMatrix(r, c);
        return out;
    }
    // On the grid: a raw material picked by typing, then each figure cell in turn typed (an
    // empty text leaves the cell as it is, a Backspace alone empties it) and left by Enter.
    static void typeLine(const QString& search, const QStringList& figures)
    {
        typeKeys(search);
        pressKey(Qt::Key_Return);
        for (const QString& typed : figures) {
            if (typed == QLatin1String("<empty>"))
                pressKey(Qt::Key_Backspace);
            else
                typeKeys(typed);
            pressKey(Qt::Key_Return);
        }
        // AMOUNT and UNIT are passed by Enter where no more figures are given.
        for (qsizetype i = figures.size(); i < 4; ++i)
            pressKey(Qt::Key_Return);
    }
};

TEST_F(LineDeleteFigures, PurchaseLinesMovedUpShowTheirFiguresAsNumbers)
{
    FRMPUR* f = open<FRMPUR>();
    ASSERT_NE(f, nullptr);
    f->grid()->enterAtTop();
    ASSERT_EQ(QApplication::focusWidget(), f->MF2);
    typeLine(QStringLiteral("glu"), {QStringLiteral("3.0")});
    typeLine(QStringLiteral("rea"), {});
    typeLine(QStringLiteral("glo"), {QStringLiteral("2.50"), QStringLiteral("150.50")});
    typeLine(QStringLiteral("alc"),
             {QStringLiteral("<empty>"), QStringLiteral("300.00"), QStringLiteral("300.00")});
    ASSERT_EQ(line(f->MF2, 1), (QStringList{"Glucose Kit", "3.0", "40", "120", "KIT"}));
    ASSERT_EQ(line(f->MF2, 3), (QStringList{"Gloves", "2.50", "150.50", "376.25", "BOX"}));
    ASSERT_EQ(line(f->MF2, 4), (QStringList{"Alcohol Swab", "", "300.00", "300.00", "PCS"}));
    ASSERT_EQ(f->MF2->Row(), 5);

    for (int i = 0; i < 3; ++i)
        pressKey(Qt::Key_Up);
    ASSERT_EQ(f->MF2->Row(), 2);
    pressKey(Qt::Key_F7);
    // The line above the one deleted did not move and keeps its text as typed.
    EXPECT_EQ(line(f->MF2, 1), (QStringList{"Glucose Kit", "3.0", "40", "120", "KIT"}));
    EXPECT_EQ(line(f->MF2, 2), (QStringList{"Gloves", "2.5", "150.5", "376.25", "BOX"}));
    EXPECT_EQ(line(f->MF2, 3), (QStringList{"Alcohol Swab", "0", "300", "300", "PCS"}));
    EXPECT_EQ(line(f->MF2, 4), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(f->LBLTOT->text(), "796.25");

    // What is stored is what the lines show.
    pressKey(Qt::Key_F2);
    f->TXTTXP->setFocus();
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 SAVED"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(rows(QStringLiteral("SELECT SL, ITEM, QTY, RATE, AMOUNT FROM PUR ORDER BY SL")),
              (QStringList{"1|Glucose Kit|3|40|120", "2|Gloves|2.5|150.5|376.25", "3|Alcohol Swab|0|300|300"}));
    prompts.verifyDone();
}

// The figures are rewritten exactly: a large amount is not cut to a few digits, a cell that
// begins with its number loses what follows it, and one too large to store keeps its text
// so that saving refuses it where it stands.
TEST_F(LineDeleteFigures, FormulationLinesMovedUpKeepTheirFiguresExactly)
{
    FRMNM* f = open<FRMNM>();
    ASSERT_NE(f, nullptr);
    struct Case {
        QStringList cells;
        QStringList shown;
    };
    const Case cases[] = {
        {{"Gloves", "12 BOX", "0.500", "6.00", "BOX"}, {"Gloves", "12", "0.5", "6", "BOX"}},
        {{"Glucose Kit", "1", "123456789.12", "123456789.12", "KIT"},
         {"Glucose Kit", "1", "123456789.12", "123456789.12", "KIT"}},
        {{"Reagent O'Neil", "0.0000014", "abc", "", "ML"}, {"Reagent O'Neil", "0.000001", "0", "0", "ML"}},
        {{"Alcohol Swab", "2", "5", "99999999999", "PCS"}, {"Alcohol Swab", "2", "5", "99999999999", "PCS"}},
    };
    f->MF2->setTextMatrix(1, ColName, QStringLiteral("Deleted line"));
    f->MF2->setTextMatrix(1, ColAmount, QStringLiteral("1"));
    int r = 1;
    for (const Case& c : cases) {
        ++r;
        for (int col = 1; col <= 5; ++col)
            f->MF2->setTextMatrix(r, col, c.cells.at(col - 1));
    }
    f->grid()->goTo(1, ColRate);
    pressKey(Qt::Key_F7);
    r = 0;
    for (const Case& c : cases) {
        ++r;
        EXPECT_EQ(line(f->MF2, r), c.shown) << c.cells.join('|').toStdString();
    }
    EXPECT_EQ(line(f->MF2, r + 1), (QStringList{"", "", "", "", ""}));
    prompts.verifyDone();
}

}  // namespace
