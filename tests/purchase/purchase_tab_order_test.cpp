#include "purchase/PurchaseFixture.h"

#include "platform/grid/FlexGrid.h"
#include "purchase/FRMPUR.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

namespace {

class PurchaseTabOrder : public PurchaseFixture {
protected:
    FRMPUR* open()
    {
        auto* f = qobject_cast<FRMPUR*>(Forms().show(FRMPUR::Name));
        EXPECT_NE(f, nullptr);
        showActive(f);
        return f;
    }
    static QString name(QWidget* w) { return w ? w->objectName() : QStringLiteral("nothing"); }
};

// Tab walks the purchase form in its design order: the header, the grid, the party name, then
// the GST box before the discount box, and the two buttons; Shift+Tab walks it back. Enter keeps
// its own road (discount, then GST, which saves).
TEST_F(PurchaseTabOrder, TabWalksTheFormInItsDesignOrder)
{
    FRMPUR* f = open();
    ASSERT_NE(f, nullptr);
    const QList<QWidget*> order{f->txtkot, f->txtdt, f->MF2, f->txtname, f->TXTTXP, f->txtdisp, f->Command4,
                                f->Command5};
    ASSERT_EQ(QApplication::focusWidget(), f->txtkot);
    for (int i = 1; i <= order.size(); ++i) {
        pressKey(Qt::Key_Tab);
        QWidget* expected = order.at(i % order.size());
        ASSERT_EQ(QApplication::focusWidget(), expected)
            << "Tab from " << name(order.at(i - 1)).toStdString() << " reached "
            << name(QApplication::focusWidget()).toStdString();
    }
    for (int i = order.size() - 1; i >= 0; --i) {
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), order.at(i))
            << "Shift+Tab from " << name(order.at((i + 1) % order.size())).toStdString() << " reached "
            << name(QApplication::focusWidget()).toStdString();
    }

    // Tab out of the open cell editor goes on to the party name, after the grid.
    f->MF2->setFocus();
    f->MF2->setCell(1, 1);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TEXT2);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->txtname);

    // Enter still goes from the discount box to the GST box.
    f->txtdisp->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTTXP);
}

}  // namespace
