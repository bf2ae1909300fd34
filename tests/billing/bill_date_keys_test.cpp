// The date boxes of the bill screens take the keys pressed first: a date typed as soon as the
// box has the focus is the date the box shows and the bill keeps, however the box got the
// focus; a key the box cannot take is signalled as the number boxes signal one.
#include "billing/StoredBillFixture.h"

#include "billing/FRMBILLD.h"
#include "billing/FRMDUECOL.h"
#include "common/FormNames.h"
#include "common/NumberBox.h"

#include <QTest>

#include <functional>

using namespace kesta;
using namespace kesta::test;

namespace {

class BillDateKeys : public StoredBillScreenTest {};

}  // namespace

// The new-bill screen opens on the bill date: "25/12/2026" typed at once, and the bill
// finished by keys, is a bill of that day.
TEST_F(BillDateKeys, ADateTypedAsTheNewBillOpensIsTheBillsDate)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(focus(), f->TXTRDT);
    const int signalled = signalledKeyCount();
    typeKeys(QStringLiteral("25/12/2026"));
    EXPECT_EQ(f->TXTRDT->displayText(), QStringLiteral("25/12/2026"));
    EXPECT_EQ(signalledKeyCount(), signalled) << refusalShown(f->TXTRDT).toStdString();

    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTREF);
    pressKey(Qt::Key_Return);  // the reference offered
    ASSERT_EQ(focus(), f->txtmob);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTSAMP);
    typeKeys(QStringLiteral("g"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);  // no title
    ASSERT_EQ(focus(), f->txtname);
    typeKeys(QStringLiteral("RAVI"));
    pressKey(Qt::Key_Return);
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);  // " SELF"
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->MF2);
    typeKeys(QStringLiteral("alk"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);  // no more tests
    ASSERT_EQ(focus(), f->LBLTOT);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->txtdisp);
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    pressKey(Qt::Key_F2);
    prompts.verifyDone();
    EXPECT_EQ(rows(QStringLiteral("SELECT BILL_DT, NAME FROM DSALE")), QStringList{"2026-12-25|RAVI"});
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT BILL_DT FROM SALES")), QStringList{"2026-12-25"});
}

// Every date box of the bill screens, reached as the desk reaches it: the date typed at once
// is what it shows, with no key refused; a letter is refused and signalled, the date kept.
TEST_F(BillDateKeys, EveryDateBoxOfTheBillScreensTakesTheDateTypedAtOnce)
{
    storeBill();
    struct Case {
        const char* place;
        // Opens the screen and brings the focus to the box as the desk does; gives the box.
        std::function<QLineEdit*()> reach;
        // What the box holds once typed (the cancellation screen's date takes its typing in a
        // box laid over it, which Enter hands back).
        std::function<QString(QLineEdit*)> shown = [](QLineEdit* b) { return b->displayText(); };
        // Reached through the new bill's reference box, which a screen that draws the numbers
        // at the save (on a server) does not show.
        bool throughNewBillReference = false;
    };
    auto show = [](const QString& name) {
        auto* f = qobject_cast<BillScreen*>(Forms().show(name));
        if (f)
            showActive(f);
        return f;
    };
    const Case cases[] = {
        {"new bill, opening", [&] { return show(FRMBILL::Name)->TXTRDT; }},
        {"new bill, Up from the reference",
         [&] {
             BillScreen* f = show(FRMBILL::Name);
             pressKey(Qt::Key_Return);
             pressKey(Qt::Key_Up);
             return f->TXTRDT;
         },
         [](QLineEdit* b) { return b->displayText(); },
         true},
        {"new bill, Tab back from the reference",
         [&] {
             BillScreen* f = show(FRMBILL::Name);
             f->TXTREF->setFocus();
             pressKey(Qt::Key_Tab, Qt::ShiftModifier);
             return f->TXTRDT;
         },
         [](QLineEdit* b) { return b->displayText(); },
         true},
        {"new bill, medical date",
         [&] {
             S().G_D_LIC_MOD = 1;
             S().G_D_MED_DT = 1;
             BillScreen* f = show(FRMBILL::Name);
             pressKey(Qt::Key_Return);
             return f->TXTMDT;
         }},
        {"modification, Up from the reference",
         [&] {
             BillScreen* f = show(FRMBILLed::Name);
             pressKey(Qt::Key_Up);
             return f->TXTRDT;
         }},
        {"bill edit, Up from the reference",
         [&] {
             BillScreen* f = show(FRMBILLE::Name);
             pressKey(Qt::Key_Up);
             return f->TXTRDT;
         }},
        {"dues, opening", [&] { return show(FRMDUECOL::Name)->TXTRDT; }},
        {"dues, collection date",
         [&] {
             auto* f = qobject_cast<FRMDUECOL*>(show(FRMDUECOL::Name));
             f->TXTRDT1->setFocus();
             return f->TXTRDT1;
         }},
        {"delete, Up from the reference",
         [&] {
             BillScreen* f = show(forms::FRMBILLD);
             pressKey(Qt::Key_Up);
             return f->TXTRDT;
         }},
        {"cancellation, Tab from the bill number",
         [&] {
             BillScreen* f = show(forms::rm);
             pressKey(Qt::Key_Tab);
             return f->TXTRDT;
         },
         [](QLineEdit* b) {
             pressKey(Qt::Key_Return);
             return b->displayText();
         }},
    };
    const bool noReference = numbersDrawnAtSaveOnServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        if (noReference && c.throughNewBillReference)
            continue;
        QLineEdit* box = c.reach();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(focus(), box) << (focus() ? focus()->objectName().toStdString() : "nothing");
        const int signalled = signalledKeyCount();
        typeKeys(QStringLiteral("25/12/2026"));
        EXPECT_EQ(signalledKeyCount(), signalled) << refusalShown(box).toStdString();
        EXPECT_EQ(c.shown(box), QStringLiteral("25/12/2026"));
        Forms().unloadAll();
        flushDeletes();
        S().G_D_LIC_MOD = 0;
        S().G_D_MED_DT = 0;
    }

    // A key no date holds is refused with a sign, on the box, and the date stays.
    BillScreen* f = show(FRMBILL::Name);
    ASSERT_EQ(focus(), f->TXTRDT);
    typeKeys(QStringLiteral("25122026"));
    const int signalled = signalledKeyCount();
    typeKeys(QStringLiteral("x"));
    EXPECT_EQ(signalledKeyCount(), signalled + 1);
    EXPECT_EQ(refusalShown(f->TXTRDT), QStringLiteral("\"x\" IS NOT TAKEN: TYPE THE DATE IN DIGITS (25/12/2026)"));
    typeKeys(QStringLiteral("7"));
    EXPECT_EQ(signalledKeyCount(), signalled + 2);
    EXPECT_EQ(refusalShown(f->TXTRDT), QStringLiteral("\"7\" IS NOT TAKEN: THE DATE HAS 8 DIGITS"));
    EXPECT_EQ(f->TXTRDT->displayText(), QStringLiteral("25/12/2026"));
}
