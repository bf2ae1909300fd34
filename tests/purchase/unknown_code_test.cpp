#include "purchase/PurchaseFixture.h"

#include "platform/grid/FlexGrid.h"
#include "purchase/FRMNM.h"
#include "purchase/FRMPUR.h"
#include "purchase/LineGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

using namespace kesta;
using namespace kesta::purchase;
using namespace kesta::test;

// A bar code that no raw material carries, scanned or typed into the name cell of a line:
// its characters begin no name and no code, so none gets into the cell; the Enter that
// ends it must not take whatever entry the list happens to highlight.
class UnknownCode : public PurchaseFixture {
protected:
    template <class Form>
    Form* open()
    {
        auto* f = qobject_cast<Form*>(Forms().show(Form::Name));
        EXPECT_NE(f, nullptr);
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
    // On line 2 of a grid whose line 1 holds Gloves (so the list last matched an entry
    // other than the first), an unknown code is told and fills nothing; the cursor stays on
    // the name, and a name typed next is found as ever.
    void unknownCodeIsTold(LineGrid* grid, FlexGrid* g, QListWidget* list, QLineEdit* editor)
    {
        const QStringList none{"", "", "", "", ""};
        grid->enterAtTop();
        typeKeys(QStringLiteral("glo"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(line(g, 1), (QStringList{"Gloves", "1", "2.4", "2.4", "BOX"}));
        grid->goTo(2, ColName);

        for (const char* code : {"5555", "0042", "  "}) {
            SCOPED_TRACE(code);
            const QString typed = QString::fromLatin1(code);
            if (!typed.trimmed().isEmpty())
                prompts.expect(QStringLiteral("NO RAW MATERIAL HAS THE CODE OR NAME \"%1\"").arg(typed));
            typeKeys(typed);
            if (typed.trimmed().isEmpty()) {
                // Blanks begin every name (the Part's own rule): the first entry is taken.
                pressKey(Qt::Key_Return);
                EXPECT_EQ(line(g, 2).first(), "Alcohol Swab");
                prompts.verifyDone();
                continue;
            }
            EXPECT_TRUE(editor->text().isEmpty()) << "no character of it begins a name or code";
            pressKey(Qt::Key_Return);
            prompts.verifyDone();
            EXPECT_EQ(line(g, 2), none);
            EXPECT_FALSE(list->isVisible());
            EXPECT_FALSE(editor->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), g);
            EXPECT_EQ(g->Row(), 2);
            EXPECT_EQ(g->Col(), ColName);
        }

        // A name begun with a refused character: what got in is taken, as before.
        grid->goTo(3, ColName);
        typeKeys(QStringLiteral("gx"));
        EXPECT_EQ(editor->text(), "g");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(line(g, 3).first(), "Gloves");
        // And a known code scanned after an unknown one still finds its raw material.
        grid->goTo(4, ColName);
        prompts.expect(QStringLiteral("NO RAW MATERIAL HAS THE CODE OR NAME \"777\""));
        typeKeys(QStringLiteral("777"));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("8901"));
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        EXPECT_EQ(line(g, 4).first(), "Reagent O'Neil");
    }
};

TEST_F(UnknownCode, OnAPurchaseLineIsToldAndFillsNothing)
{
    FRMPUR* f = open<FRMPUR>();
    unknownCodeIsTold(f->grid(), f->MF2, f->List1, f->TEXT2);
}

TEST_F(UnknownCode, OnAFormulationLineIsToldAndFillsNothing)
{
    FRMNM* f = open<FRMNM>();
    unknownCodeIsTold(f->grid(), f->MF2, f->List1, f->TEXT2);
}
