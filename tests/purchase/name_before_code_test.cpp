// On a purchase or formulation line, the raw material Enter takes is the one the list shows
// while its name begins with what was typed, even where that text is also another raw
// material's code: the master numbers its raw materials 1, 2, 3 and lab names such as
// "1 ML SYRINGE" begin with digits. A code finds its raw material only when no name begins
// with it, as a scanned code does.
#include "purchase/PurchaseFixture.h"

#include "platform/grid/FlexGrid.h"
#include "platform/widgets/TypeAhead.h"
#include "purchase/FRMNM.h"
#include "purchase/FRMPUR.h"
#include "purchase/LineGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

using namespace kesta;
using namespace kesta::purchase;
using namespace kesta::test;

namespace {

class NameBeforeCode : public PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        sql(QStringLiteral("DELETE FROM SCHEEMR"));
        rawMaterial("1", "Cotton Roll", "ROLL", 30);
        rawMaterial("2", "1 ML SYRINGE", "PCS", 4.5);
        rawMaterial("17", "Sodium Citrate", "ML", 12);
    }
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

    // Each text typed into the name cell of line 1 and ended with Enter.
    void typedNamesFindTheirRawMaterial(LineGrid* grid, FlexGrid* g, QListWidget* list, QLineEdit* editor)
    {
        const struct {
            const char* typed;
            const char* highlight;  // what the list shows while the text stands in the cell
            QStringList line;       // empty: nothing is found, and "55" is told
        } cases[] = {
            // "1" is Cotton Roll's code, but the list shows 1 ML SYRINGE: that is taken.
            {"1", "1 ML SYRINGE", {"1 ML SYRINGE", "1", "4.5", "4.5", "PCS"}},
            {"1 ml", "1 ML SYRINGE", {"1 ML SYRINGE", "1", "4.5", "4.5", "PCS"}},
            // No name begins with 17 (a scanned code): it gets in whole and finds its material.
            {"17", "1 ML SYRINGE", {"Sodium Citrate", "1", "12", "12", "ML"}},
            // "s" is held in SYRINGE, but the name that begins with it is highlighted.
            {"s", "Sodium Citrate", {"Sodium Citrate", "1", "12", "12", "ML"}},
            {"co", "Cotton Roll", {"Cotton Roll", "1", "30", "30", "ROLL"}},
            // A code no raw material has and no name begins with: none of it gets in.
            {"55", nullptr, {}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            grid->clearLines();
            grid->enterAtTop();
            const QString typed = QString::fromLatin1(c.typed);
            typeKeys(typed);
            if (c.highlight) {
                EXPECT_EQ(editor->text(), typed);
                EXPECT_EQ(highlightedEntry(list), QString::fromLatin1(c.highlight));
            }
            if (c.line.isEmpty())
                prompts.expect(QStringLiteral("NO RAW MATERIAL HAS THE CODE OR NAME \"55\""));
            pressKey(Qt::Key_Return);
            prompts.verifyDone();
            const QStringList none{"", "", "", "", ""};
            EXPECT_EQ(line(g, 1), c.line.isEmpty() ? none : c.line);
            EXPECT_FALSE(list->isVisible());
            EXPECT_FALSE(editor->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), g);
            EXPECT_EQ(g->Row(), 1);
            EXPECT_EQ(g->Col(), c.line.isEmpty() ? ColName : ColQty);
        }
    }
};

}  // namespace

TEST_F(NameBeforeCode, OnAPurchaseLineTheListsEntryComesBeforeACode)
{
    FRMPUR* f = open<FRMPUR>();
    ASSERT_NE(f, nullptr);
    typedNamesFindTheirRawMaterial(f->grid(), f->MF2, f->List1, f->TEXT2);

    // The line is stored as shown, and the rate paid is set on the raw material taken, not
    // on the one whose code was typed.
    f->grid()->clearLines();
    f->grid()->enterAtTop();
    typeKeys(QStringLiteral("1"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);  // QTY. kept as 1
    typeKeys(QStringLiteral("5"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(line(f->MF2, 1), (QStringList{"1 ML SYRINGE", "1", "5", "5", "PCS"}));
    f->txtdt->setText(QStringLiteral("05-03-2026"));
    f->TXTTXP->setFocus();
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 SAVED"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(rows(QStringLiteral("SELECT ITEM, RATE, UNIT FROM PUR")), QStringList{"1 ML SYRINGE|5|PCS"});
    EXPECT_DOUBLE_EQ(price(QStringLiteral("1 ML SYRINGE")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(price(QStringLiteral("Cotton Roll")).toDouble(), 30);
}

TEST_F(NameBeforeCode, OnAFormulationLineTheListsEntryComesBeforeACode)
{
    FRMNM* f = open<FRMNM>();
    ASSERT_NE(f, nullptr);
    typedNamesFindTheirRawMaterial(f->grid(), f->MF2, f->List1, f->TEXT2);
}
