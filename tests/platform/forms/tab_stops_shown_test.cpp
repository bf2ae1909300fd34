// The Tab keys walked along a screen as the desk walks it: on every stop the control the keys
// go to shows it plainly, as the window shows it (a box or list lying over it counts), and it
// is the screen's own, in the window that has the keys. Also after a message box's OK: the
// screen that asked has the keys back, on the control it left them on.
#include "billing/StoredBillFixture.h"
#include "support/BoxKeys.h"
#include "support/FocusLook.h"

#include "common/FormNames.h"
#include "reports/FRMRP.h"
#include "support/ReportDesk.h"

#include <QApplication>
#include <QPointer>

using namespace kesta;
using namespace kesta::test;

namespace {

class TabStopsShown : public StoredBillScreenTest {
protected:
    // The cancellation screen with bill 57 shown: its number typed and Enter.
    BillScreen* openCancellationOnBill()
    {
        auto* f = qobject_cast<BillScreen*>(Forms().show(forms::rm));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        showActive(f);
        f->txtkot->setFocus();
        typeKeys(QStringLiteral("57"));
        pressKey(Qt::Key_Return);
        return f;
    }
    // The delete screen with the bill of reference 17 found.
    BillScreen* openDeleteOnBill()
    {
        BillScreen* f = openDelete();
        if (!f)
            return nullptr;
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        f->TXTREF->setFocus();
        f->TXTREF->selectAll();
        typeKeys(QStringLiteral("17"));
        pressKey(Qt::Key_Return);
        return f;
    }
};

}  // namespace

// The modification screen with its bill loaded, Tab from the bill date round the whole screen;
// the report desk on a bill, Tab through its header into the result grid.
TEST_F(TabStopsShown, EveryStopFromTheModificationDateAndAlongTheReportHeader)
{
    storeBill();
    auto* f = openModify();
    ASSERT_NE(f, nullptr);
    loadByKeys(f, QStringLiteral("17"));
    f->TXTRDT->setFocus();
    TabChainWalk modify = walkTabChain(f, 30);
    EXPECT_EQ(modify.shortfalls, QStringList{});
    for (const char* stop : {"TXTREF", "txtname", "MF2", "txtdisp", "Command6", "Command3", "CMDDEL", "TXTINV"})
        EXPECT_TRUE(modify.stops.contains(QLatin1String(stop))) << stop << ": " << modify.stops.join(' ').toStdString();
    Forms().unloadAll();
    flushDeletes();

    FRMRP* rp = openReportDeskOnBill();
    ASSERT_NE(rp, nullptr);
    rp->TXTREF->setFocus();
    TabChainWalk header = walkTabChain(rp, 9);
    EXPECT_EQ(header.shortfalls, QStringList{});
    for (const char* stop : {"TXTREF", "txtmr", "txtage", "txtyfm", "TXTSPECI", "txtcdt", "TXTINV", "TXTDR"})
        EXPECT_TRUE(header.stops.contains(QLatin1String(stop))) << stop << ": " << header.stops.join(' ').toStdString();
}

// A message box answered by its keys: the screen that asked has the keys back where it left
// them, and shows them there, and on every stop the Tab keys then walk.
TEST_F(TabStopsShown, AfterTheOkOfAMessageTheScreenHasTheKeysAndShowsThem)
{
    storeBill();
    struct Case {
        const char* name;
        std::function<QWidget*()> open;
        std::function<void(QWidget*)> ask;   // the keys that bring up the boxes
        QList<QList<Qt::Key>> answers;
        const char* backOn;                      // where the keys are after the last OK
        std::function<void(QWidget*)> mend = {};  // what the refusal asked for, before the walk
    };
    const Case cases[] = {
        // CANCEL pressed, Yes, then the OK of "cancelled".
        {"cancellation", [this] { return openCancellationOnBill(); },
         [](QWidget* w) {
             auto* s = static_cast<BillScreen*>(w);
             s->Command3->setFocus();
             pressKey(Qt::Key_Space);
         },
         {{Qt::Key_Y}, {Qt::Key_Return}}, "Command3"},
        // DELETE pressed, Yes, then the OK of "deleted": the reference box takes the next bill.
        {"delete", [this] { return openDeleteOnBill(); },
         [](QWidget* w) {
             auto* s = static_cast<BillScreen*>(w);
             s->Command6->setFocus();
             pressKey(Qt::Key_Space);
         },
         {{Qt::Key_Y}, {Qt::Key_Return}}, "TXTREF"},
        // The date typed, Enter, a reference no bill of the day has, Enter, OK.
        {"modification", [this]() -> QWidget* { return openModify(); },
         [](QWidget* w) {
             auto* s = static_cast<BillScreen*>(w);
             s->TXTRDT->setFocus();
             s->TXTRDT->selectAll();
             typeKeys(QStringLiteral("05032024"));
             pressKey(Qt::Key_Return);
             typeKeys(QStringLiteral("99"));
             pressKey(Qt::Key_Return);
         },
         {{Qt::Key_Return}}, "TXTREF"},
        // The report desk: a day that is no date, Enter, OK.
        {"report desk", []() -> QWidget* { return openReportDesk(); },
         [](QWidget* w) {
             auto* s = static_cast<FRMRP*>(w);
             s->TXTRDT->setFocus();
             s->TXTRDT->selectAll();
             typeKeys(QStringLiteral("31022024"));
             pressKey(Qt::Key_Return);
         },
         {{Qt::Key_Return}}, "TXTRDT",
         [](QWidget*) {
             static_cast<QLineEdit*>(QApplication::focusWidget())->selectAll();
             typeKeys(QStringLiteral("05032024"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* f = c.open();
        ASSERT_NE(f, nullptr);
        {
            BoxKeys keys(c.answers, &prompts);
            c.ask(f);
            EXPECT_EQ(keys.unused(), 0);
        }
        QTest::qWaitFor([f] { return QApplication::activeWindow() == f->window(); }, 500);
        EXPECT_EQ(QApplication::activeWindow(), f->window()) << "the screen does not have the keys back";
        QWidget* back = QApplication::focusWidget();
        EXPECT_EQ(back ? back->objectName() : QString(), QString::fromLatin1(c.backOn));
        if (c.mend && back)
            c.mend(f);
        TabChainWalk walk = walkTabChain(f, 12);
        EXPECT_EQ(walk.shortfalls, QStringList{});
        Forms().unloadAll();
        flushDeletes();
    }
}
