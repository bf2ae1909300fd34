#include "stock/StockFixture.h"

#include "data/Passwords.h"
#include "stock/FRMSTOCK.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace kesta;
using namespace kesta::test;

namespace {

class StockTabOrder : public StockBook {
protected:
    void SetUp() override
    {
        StockBook::SetUp();
        Forms().add(FRMSTOCK::Name, [] { return new FRMSTOCK; });
    }
    void TearDown() override
    {
        Forms().unload(FRMSTOCK::Name);
        flushDeletes();
        StockBook::TearDown();
    }
    static QString name(QWidget* w) { return w ? w->objectName() : QStringLiteral("nothing"); }
    // Tab from the first widget of order reaches each next one, round to the first again.
    static void walk(const QList<QWidget*>& order)
    {
        order.first()->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), order.first());
        for (int i = 1; i <= order.size(); ++i) {
            pressKey(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), order.at(i % order.size()))
                << "Tab from " << name(order.at(i - 1)).toStdString() << " reached "
                << name(QApplication::focusWidget()).toStdString();
        }
    }
};

// Tab walks the stock register form in its design order: the dates, DISPLAY and EXIT, the
// display percentage (once the panel is unlocked), the report type, then the panel's password,
// UPDATE, the tax percentage and CLEAR DATA.
TEST_F(StockTabOrder, TabWalksTheFormInItsDesignOrder)
{
    sql(QStringLiteral("UPDATE RPT SET DPASS = ?"), {makePasswordHash(QStringLiteral("Secret"))});
    auto* f = qobject_cast<FRMSTOCK*>(Forms().show(FRMSTOCK::Name));
    ASSERT_NE(f, nullptr);
    showActive(f);
    // The panel locked: only what is shown is reached.
    walk({f->TXTDT1, f->TXTDT2, f->Command1, f->Command2, f->Option[4]});

    f->TXTDT1->setFocus();
    pressKey(Qt::Key_F10);
    typeKeys(QStringLiteral("Secret"));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(f->panelUnlocked());
    walk({f->TXTDT1, f->TXTDT2, f->Command1, f->Command2, f->TXTDIS, f->Option[4], f->TXTPASS, f->Command3,
          f->TXTVAT, f->Command4});
}

}  // namespace
