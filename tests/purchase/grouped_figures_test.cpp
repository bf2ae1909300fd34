// The figures of a purchase line typed with thousands separators ("1,200") are taken as the
// cell then shows them: Enter writes them plain and the bill stores them so; a text that is
// no number ("12,00", "12.5kg") is refused at Enter in the cell, with the column named, and
// is never counted as the number it begins with.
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

class GroupedFigures : public PurchaseFixture {
protected:
    // The purchase screen with a party and Glucose Kit (40) on the first line.
    FRMPUR* lineOfGlucoseKit()
    {
        auto* f = qobject_cast<FRMPUR*>(Forms().show(FRMPUR::Name));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        showActive(f);
        f->txtname->setFocus();
        typeKeys(QStringLiteral("ACME"));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("glu"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF2->TextMatrix(1, ColName), "Glucose Kit");
        return f;
    }
    static void typeInCell(FRMPUR* f, int column, const QString& typed)
    {
        f->MF2->setFocus();
        f->MF2->setCell(1, column);
        typeKeys(typed);
        pressKey(Qt::Key_Return);
    }
    static QString figures(FRMPUR* f)
    {
        return QStringList{f->MF2->TextMatrix(1, ColQty), f->MF2->TextMatrix(1, ColRate),
                           f->MF2->TextMatrix(1, ColAmount)}
            .join(QLatin1Char('|'));
    }
};

}  // namespace

TEST_F(GroupedFigures, AFigureTypedWithSeparatorsIsWrittenPlainAndStoredAsShown)
{
    FRMPUR* f = lineOfGlucoseKit();
    ASSERT_TRUE(f);
    const struct {
        int column;
        const char *typed, *line, *total;  // qty|rate|amount after Enter
    } cases[] = {
        {ColQty, "1,200", "1200|40|48000", "48000"},
        {ColRate, "1,250.50", "1200|1250.50|1500600", "1500600"},
        {ColAmount, "15,00,600", "1200|1250.50|1500600", "1500600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInCell(f, c.column, QString::fromLatin1(c.typed));
        EXPECT_EQ(figures(f), QString::fromLatin1(c.line));
        EXPECT_EQ(f->LBLTOT->text(), QString::fromLatin1(c.total));
    }
    pressKey(Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget(), f->txtdisp);
    pressKey(Qt::Key_Return);
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 SAVED"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(rows(QStringLiteral("SELECT ITEM, QTY, RATE, AMOUNT FROM PUR")),
              QStringList{"Glucose Kit|1200|1250.5|1500600"});
}

TEST_F(GroupedFigures, AFigureThatIsNoNumberIsRefusedAtEnterInItsCell)
{
    FRMPUR* f = lineOfGlucoseKit();
    ASSERT_TRUE(f);
    const struct {
        int column;
        const char *typed, *message;
    } cases[] = {
        {ColQty, "12,00", "QTY. IS NOT A NUMBER: TYPE IT IN DIGITS (2, 2.5 OR 1,200)"},
        {ColQty, "12.5kg", "QTY. IS NOT A NUMBER: TYPE IT IN DIGITS (2, 2.5 OR 1,200)"},
        {ColRate, "4,0", "RATE IS NOT A NUMBER: TYPE IT IN DIGITS (40, 42.50 OR 1,250)"},
        {ColAmount, "Rs.40", "AMOUNT IS NOT A NUMBER: TYPE IT IN DIGITS (40, 42.50 OR 1,250)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.expect(QString::fromLatin1(c.message));
        typeInCell(f, c.column, QString::fromLatin1(c.typed));
        prompts.verifyDone();
        // The line is as it was; the editor keeps the text, selected, to be put right.
        EXPECT_EQ(figures(f), "1|40|40");
        ASSERT_EQ(QApplication::focusWidget(), f->TEXT2);
        EXPECT_EQ(f->TEXT2->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(f->TEXT2->selectedText(), f->TEXT2->text());
        pressKey(Qt::Key_Escape);
    }
}

TEST_F(GroupedFigures, TheFormulationsQuantityIsTakenAsShownOrRefusedAtEnter)
{
    sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME) VALUES ('CBC')"));
    auto* f = qobject_cast<FRMNM*>(Forms().show(FRMNM::Name));
    ASSERT_NE(f, nullptr);
    showActive(f);
    typeKeys(QStringLiteral("cb"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTQTY);
    // "1,00" was told only at the save; "1,000" passed the save's check and was stored as 1.
    f->TXTQTY->selectAll();
    typeKeys(QStringLiteral("1,00"));
    prompts.expect(QStringLiteral("Qty is not a Number"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    ASSERT_EQ(QApplication::focusWidget(), f->TXTQTY);
    EXPECT_EQ(f->TXTQTY->selectedText(), "1,00");
    typeKeys(QStringLiteral("1,000"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTQTY->text(), "1000");
    ASSERT_EQ(QApplication::focusWidget(), f->TXTUN);
    typeKeys(QStringLiteral("ml"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("glu"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_F2);
    prompts.verifyDone();
    EXPECT_EQ(rows(QStringLiteral("SELECT item, qty, UNIT, rm_name FROM frmu")), QStringList{"CBC|1000|ml|Glucose Kit"});
}
