#include "purchase/PurchaseFixture.h"

#include "platform/grid/FlexGrid.h"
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

class LineEditorFocus : public PurchaseFixture {
protected:
    FRMPUR* open()
    {
        auto* f = qobject_cast<FRMPUR*>(Forms().show(FRMPUR::Name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    static QStringList line(FRMPUR* f, int r)
    {
        QStringList out;
        for (int c = 1; c <= 5; ++c)
            out << f->MF2->TextMatrix(r, c);
        return out;
    }
};

// A cell editor the focus leaves (Tab, or a click elsewhere) closes and writes nothing: left
// open, it showed a figure the line does not hold, and its Enter, once clicked into again,
// wrote that figure into whatever cell had become current meanwhile.
TEST_F(LineEditorFocus, AnEditorLeftByTabClosesAndWritesNothing)
{
    FRMPUR* f = open();
    ASSERT_NE(f, nullptr);
    f->grid()->setLines({{QStringLiteral("Gloves"), 2 * kUnit, 5 * kUnit, 10 * kUnit, QStringLiteral("BOX")},
                         {QStringLiteral("Glucose Kit"), kUnit, 40 * kUnit, 40 * kUnit, QStringLiteral("KIT")}});
    f->grid()->goTo(1, ColQty);
    typeKeys(QStringLiteral("7"));
    ASSERT_EQ(QApplication::focusWidget(), f->TEXT2);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);
    EXPECT_FALSE(f->TEXT2->isVisible());

    // Back on the grid, on another line: an editor still on screen could be clicked into and
    // its Enter would write there.
    f->grid()->goTo(2, ColRate);
    if (f->TEXT2->isVisible()) {
        QTest::mouseClick(f->TEXT2, Qt::LeftButton);
        QTest::keyClick(f->TEXT2, Qt::Key_Return);
    }
    EXPECT_EQ(line(f, 1), (QStringList{"Gloves", "2", "5", "10", "BOX"}));
    EXPECT_EQ(line(f, 2), (QStringList{"Glucose Kit", "1", "40", "40", "KIT"}));
    EXPECT_EQ(f->LBLTOT->text(), "50");

    // A name being searched: the editor and its pick list both close.
    f->grid()->goTo(3, ColName);
    typeKeys(QStringLiteral("g"));
    ASSERT_TRUE(f->List1->isVisible());
    // Down into the pick list keeps both open.
    pressKey(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f->List1);
    EXPECT_TRUE(f->TEXT2->isVisible());
    pressKey(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), f->List1);
    EXPECT_FALSE(f->List1->isVisible());
    EXPECT_FALSE(f->TEXT2->isVisible());
    EXPECT_EQ(line(f, 3), (QStringList{"", "", "", "", ""}));
    prompts.verifyDone();
}

}  // namespace
