// The purchase form under the keys: the item list's own keys pick the item, the figures
// shown follow the lines as they are edited, and a save says so.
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

class PurchaseFigures : public PurchaseFixture {
protected:
    FRMPUR* openAtGrid()
    {
        auto* f = qobject_cast<FRMPUR*>(Forms().show(FRMPUR::Name));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        showActive(f);
        f->txtname->setFocus();
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->MF2);
        return f;
    }
};

// Home and End in the open item list move to its first and last item, which Enter takes.
TEST_F(PurchaseFigures, TheItemListsOwnKeysChooseTheItemTaken)
{
    FRMPUR* f = openAtGrid();
    ASSERT_NE(f, nullptr);
    const struct {
        bool inList;  // pressed in the list (entered by Down), or in the name being typed
        Qt::Key key;
        const char* item;
    } cases[] = {{true, Qt::Key_End, "Reagent O'Neil"},
                 {true, Qt::Key_Home, "Alcohol Swab"},
                 {false, Qt::Key_End, "Reagent O'Neil"},
                 {false, Qt::Key_Home, "Alcohol Swab"}};
    int row = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inList ? "list " : "editor ") + c.item);
        f->MF2->setCell(row, ColName);
        f->MF2->setFocus();
        typeKeys(QStringLiteral("g"));
        ASSERT_EQ(f->List1->currentItem()->text(), "Gloves");
        if (c.inList) {
            pressKey(Qt::Key_Down);
            ASSERT_EQ(QApplication::focusWidget(), f->List1);
        }
        pressKey(c.key);
        EXPECT_EQ(QApplication::focusWidget(), f->List1);
        EXPECT_EQ(f->List1->currentItem()->text(), QString::fromLatin1(c.item));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF2->TextMatrix(row, ColName), QString::fromLatin1(c.item));
        ++row;
    }
}

TEST_F(PurchaseFigures, DiscountGstAndNetFollowTheLinesAndASaveIsTold)
{
    FRMPUR* f = openAtGrid();
    ASSERT_NE(f, nullptr);
    typeKeys(QStringLiteral("glu"));
    pressKey(Qt::Key_Return);  // Glucose Kit at 40
    typeKeys(QStringLiteral("100"));
    pressKey(Qt::Key_Return);  // 100 x 40 = 4000
    pressKey(Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget(), f->txtdisp);
    typeKeys(QStringLiteral("10"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTTXP);
    f->TXTTXP->selectAll();
    typeKeys(QStringLiteral("5"));
    // Back to the lines without saving: the figures of 4000 are shown.
    f->MF2->setFocus();
    EXPECT_EQ(f->lbldisamt->text(), "400.00");
    EXPECT_EQ(f->LBLSVAMT->text(), "200.00");
    EXPECT_EQ(f->LBLNETAMT->text(), "3,800.00");

    // The quantity mended to 2: 80 gross, 8 discount, 4 GST, 76 net.
    f->MF2->setCell(1, ColQty);
    f->MF2->setFocus();
    typeKeys(QStringLiteral("2"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(1, ColAmount), "80");
    EXPECT_EQ(f->lbldisamt->text(), "8.00");
    EXPECT_EQ(f->LBLSVAMT->text(), "4.00");
    EXPECT_EQ(f->LBLNETAMT->text(), "76.00");

    // Enter in the GST box saves, and says so.
    f->TXTTXP->setFocus();
    prompts.expect(QStringLiteral("PURCHASE BILL NO. 1 SAVED"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(rows(QStringLiteral("SELECT GROSS, DISCOUNT, SV_AMT, NET_AMOUNT FROM DPUR")), QStringList{"80|8|4|76"});
    EXPECT_EQ(QApplication::focusWidget(), f->txtdt);
}
