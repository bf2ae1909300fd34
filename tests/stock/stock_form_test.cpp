/*
 * Drives the stock form the way a user does, with typed keys and clicks, and checks the quick-date
 * reader it relies on. A form test opens the form through StockForm, sets the two dates, picks an
 * option and presses Command1, then reads the outcome from lastSheet(), the widgets and the
 * database. The range, the percentage and the supervisor lock live in the form, so the steps
 * within a test build on one another. A message the form is due to show is announced with
 * prompts.expect() before the key or click that raises it.
 */
#include "stock/StockFixture.h"

#include "common/Dates.h"
#include "data/Passwords.h"
#include "support/RecordingPrompter.h"
#include "support/TestServer.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/widgets/TypeAhead.h"
#include "stock/FRMSTOCK.h"
#include "stock/QuickDate.h"
#include "stock/RegisterSettings.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

using namespace kesta;
using namespace kesta::stock;
using namespace kesta::test;

namespace {

// Digits are read as day, month, year, two at a time, and what is missing comes from today. So
// "053" is day 05 of month 3, while "512" would be day 51 and gives no date. With slashes the
// parts may be shorter: "5/3" is 5 March.
TEST(QuickDate, ShortFormsCompletedFromToday)
{
    // A fixed day keeps the completed dates the same whenever the test runs: "5" is 5 December
    // 2026 here.
    const QDate today(2026, 12, 16);
    const struct {
        const char* typed;
        QDate expected;  // invalid: no date
    } cases[] = {
        {"5", QDate(2026, 12, 5)},        {"25", QDate(2026, 12, 25)},
        {"053", QDate(2026, 3, 5)},       {"512", QDate()},
        {"0511", QDate(2026, 11, 5)},     {"05/11", QDate(2026, 11, 5)},
        {"051124", QDate(2024, 11, 5)},   {"05/11/24", QDate(2024, 11, 5)},
        {"05/11/2024", QDate(2024, 11, 5)},  // the whole year is read, not its first two digits
        {"05/11/1999", QDate(1999, 11, 5)},
        {"32", QDate()},                  {"5/3", QDate(2026, 3, 5)},
        {"00", QDate()},                  {"31/02", QDate()},
        {"05/13", QDate()},               {"", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto d = readQuickDate(QString::fromLatin1(c.typed), today);
        // An invalid QDate in the table stands for "no date", which the reader reports as an empty
        // optional and not as an invalid date.
        if (c.expected.isValid()) {
            // A fatal check, because the next line dereferences the optional. It ends the whole
            // test, so the cases after a failed one do not run.
            ASSERT_TRUE(d.has_value());
            EXPECT_EQ(*d, c.expected);
        } else {
            EXPECT_FALSE(d.has_value());
        }
    }
}

// Adds the form to the StockBook fixture: it registers the form for each test, unloads it
// afterwards, and offers the steps that the tests share for opening, unlocking and typing dates.
class StockForm : public StockBook {
protected:
    void SetUp() override
    {
        StockBook::SetUp();
        // The form is registered by name with a function that makes a new one; open() asks for it
        // by the same name.
        Forms().add(FRMSTOCK::Name, [] { return new FRMSTOCK; });
    }
    void TearDown() override
    {
        // The form goes first and the base fixture last, the reverse of SetUp, so no form is left
        // open while the base is being taken down.
        Forms().unload(FRMSTOCK::Name);
        flushDeletes();
        StockBook::TearDown();
    }
    // The form open with its supervisor panel unlocked by F10 and the password "Secret".
    FRMSTOCK* openUnlocked()
    {
        // The password is stored before the form opens, so the form meets it from the start.
        setPassword(QStringLiteral("Secret"));
        FRMSTOCK* f = open();
        if (!f)
            return nullptr;
        // F10 is only answered from the first date box, which open() has just given the focus.
        // After it the focus is in the password box, so the keys that follow land there.
        pressKey(Qt::Key_F10);
        typeKeys(QStringLiteral("Secret"));
        pressKey(Qt::Key_Return);
        // Unlocking is not checked here. A caller has to assert both the pointer and
        // panelUnlocked() before it relies on the panel.
        return f;
    }
    // Returns null when the form does not come up. A function that returns a value cannot use the
    // fatal ASSERT checks, so the failure is only recorded here and each caller stops on the null
    // itself.
    FRMSTOCK* open()
    {
        auto* f = qobject_cast<FRMSTOCK*>(Forms().show(FRMSTOCK::Name));
        EXPECT_NE(f, nullptr);
        if (f) {
            showActive(f);
            // Gives the tests a known starting point: keys sent right after open() go to the first
            // date box.
            f->TXTDT1->setFocus();
        }
        return f;
    }
    // Types a quick date into a date box and completes it with Enter.
    void quickDate(QLineEdit* box, const QString& typed)
    {
        // The keys open the entry box over the date box, and Enter writes the finished date back.
        // The text must make a valid date, otherwise Enter raises a message and the focus stays in
        // the entry box.
        box->setFocus();
        typeKeys(typed);
        pressKey(Qt::Key_Return);
    }
    void setPassword(const QString& password)
    {
        // There is no WHERE, so every row of RPT gets the password, and RPT must already hold a
        // row. What is stored is the hash, not the text.
        sql(QStringLiteral("UPDATE RPT SET DPASS = ?"), {makePasswordHash(password)});
    }
};

// The date boxes are not edited in place. The first key brings up TXTRDTW over the date box, and
// Enter puts the date back and shows the date box again.
TEST_F(StockForm, DatesAreTypedThroughTheQuickDateBox)
{
    FRMSTOCK* f = open();
    ASSERT_NE(f, nullptr);
    const QString today = dmySlash(QDate::currentDate());
    EXPECT_EQ(f->TXTDT1->text(), today);

    f->TXTDT1->setFocus();
    // One key is sent alone so that the exchange of the two boxes can be seen before the rest is
    // typed.
    typeKeys(QStringLiteral("0"));
    EXPECT_TRUE(f->TXTRDTW->isVisible());
    EXPECT_FALSE(f->TXTDT1->isVisible());
    EXPECT_EQ(f->TXTRDTW->geometry(), f->TXTDT1->geometry());
    // Together with the first key this makes "01/04/2024". If the key that opened the entry box
    // were lost, the text would start with "1/04" instead.
    typeKeys(QStringLiteral("1/04/2024"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTDT1->text(), QStringLiteral("01/04/2024"));
    EXPECT_TRUE(f->TXTDT1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->TXTDT1);

    // A text that makes no date is told and can be typed again; the box keeps its date.
    f->TXTDT2->setFocus();
    typeKeys(QStringLiteral("32"));
    prompts.expect(kDateNotCorrect);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDTW);
    // The refused "32" is still in the box; without selecting it the new text would be added to
    // it.
    f->TXTRDTW->selectAll();
    typeKeys(QStringLiteral("30/04/24"));
    pressKey(Qt::Key_Return);
    // The year was typed as 24 and comes back in full.
    EXPECT_EQ(f->TXTDT2->text(), QStringLiteral("30/04/2024"));

    // Enter moves on: first date, last date, DISPLAY.
    f->TXTDT1->setFocus();
    // Nothing has been typed since the focus came here, so Enter moves on instead of completing a
    // date.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTDT2);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Command1);
}

TEST_F(StockForm, DisplayRunsTheChosenRegisterOverTheRange)
{
    FRMSTOCK* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TXTDIS->text(), QStringLiteral("100")) << "a new database shows the stored figures";
    quickDate(f->TXTDT1, QStringLiteral("01/04/2024"));
    quickDate(f->TXTDT2, QStringLiteral("30/04/2024"));

    // The form opens on the bill-wise sale register.
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    // Fatal, because the sheet is dereferenced from here on.
    ASSERT_TRUE(f->lastSheet().has_value());
    EXPECT_EQ(f->lastSheet()->title, QStringLiteral("BILL WISE DETAILS FROM 01/04/2024 TO  30/04/2024"));

    // Options are chosen with click() and not with the mouse, since all but this one are hidden on
    // the form and a hidden button can still be clicked from code.
    f->Option[4]->click();
    EXPECT_EQ(QApplication::focusWidget(), f->Command1);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(f->lastSheet()->title, QStringLiteral("STOCK DETAILS FROM 01/04/2024 TO  30/04/2024"));
    // 610 is 500 for Rice and 110 for SUGAR; SALT has no stock.
    EXPECT_EQ(f->lastSheet()->total, QStringLiteral("610.00"));
    EXPECT_TRUE(f->lastSheet()->scaleNote.isEmpty());

    // A range that runs backwards is told, not shown as an empty register.
    quickDate(f->TXTDT1, QStringLiteral("01/05/2024"));
    prompts.expect(QStringLiteral("THE FIRST DATE IS AFTER THE LAST DATE"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);

    // The free-of-charge and sales person registers are shown at full figures only.
    quickDate(f->TXTDT1, QStringLiteral("01/04/2024"));
    // The percentage is set from code because its box sits in the supervisor panel, which stays
    // locked in this test.
    f->TXTDIS->setText(QStringLiteral("70"));
    f->Option[6]->click();
    prompts.expect(QStringLiteral("THIS REGISTER IS SHOWN AT 100% ONLY"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    // The same 70 is accepted for this register: no message is expected, and the sheet carries the
    // note.
    f->Option[10]->click();
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(f->lastSheet()->scaleNote, QStringLiteral("FIGURES SHOWN AT 70% OF THE STORED FIGURES"));
    prompts.verifyDone();
}

TEST_F(StockForm, WaiterIsPickedFromTheWaiterNames)
{
    FRMSTOCK* f = open();
    ASSERT_NE(f, nullptr);
    quickDate(f->TXTDT1, QStringLiteral("01/04/2024"));
    quickDate(f->TXTDT2, QStringLiteral("30/04/2024"));
    EXPECT_EQ(f->Option[5]->text(), QStringLiteral("WAITER WISE SALE"));
    f->Option[5]->click();
    ASSERT_TRUE(f->List1->isVisible());
    // MOHAN is offered although his register for April has no rows, so the list is not limited to
    // waiters who sold something in the range.
    EXPECT_EQ(listEntries(f->List1), (QStringList{"ANIL", "MOHAN", "RAVI"}));
    prompts.expect(QStringLiteral("Waiter Name is Not Selected"));
    // Without a name nothing is run, and lastSheet() is still empty.
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_FALSE(f->lastSheet().has_value());
    f->List1->setCurrentRow(2);
    // Setting the current row does not send itemClicked, so the signal is sent by hand to reach
    // the form's handling of a pick.
    emit f->List1->itemClicked(f->List1->item(2));
    EXPECT_EQ(f->TXTWT->text(), QStringLiteral("RAVI"));
    EXPECT_FALSE(f->List1->isVisible());
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    ASSERT_TRUE(f->lastSheet().has_value());
    EXPECT_EQ(f->lastSheet()->subHeading, QStringLiteral("WAITER NAME :  RAVI"));
    // Two GLUCOSE at 150.
    EXPECT_EQ(f->lastSheet()->total, QStringLiteral("300.00"));
    prompts.verifyDone();
}

TEST_F(StockForm, OnlyTheStockThroughFormulationIsOffered)
{
    FRMSTOCK* f = open();
    ASSERT_NE(f, nullptr);
    // The options are numbered from 1 to 11. All of them must exist, since the other tests use the
    // hidden ones too.
    for (int i = 1; i <= 11; ++i) {
        ASSERT_NE(f->Option[i], nullptr) << i;
        EXPECT_EQ(f->Option[i]->isVisible(), i == 4) << f->Option[i]->text().toStdString();
    }
    EXPECT_EQ(f->Option[4]->text(), QStringLiteral("STOCK THROUGH FORMULATION"));
    // Positions are given in twips and turned into pixels by tw(), the unit that geometry()
    // answers in.
    EXPECT_EQ(f->Option[4]->geometry(), QRect(tw(240), tw(1440), tw(3615), tw(255)));
    EXPECT_EQ(f->Frame1->geometry(), QRect(tw(720), tw(3360), tw(7215), tw(4815)));
    // The checked option is one of the hidden ones, so DISPLAY pressed straight after opening
    // gives the bill-wise register.
    EXPECT_TRUE(f->Option[1]->isChecked()) << "the form opens on the bill-wise sale register";
    // 10000 twips square, window frame included: the form gets that less the frame.
    EXPECT_LE(f->width(), tw(10000));
    // Up to 20 pixels are allowed for the frame in width, and 40 in height, where the title bar
    // takes its share.
    EXPECT_GE(f->width(), tw(10000) - 20);
    EXPECT_LE(f->height(), tw(10000));
    EXPECT_GE(f->height(), tw(10000) - 40);
}

TEST_F(StockForm, HiddenRegistersKotAndItemWise)
{
    FRMSTOCK* f = open();
    ASSERT_NE(f, nullptr);
    quickDate(f->TXTDT1, QStringLiteral("01/04/2024"));
    quickDate(f->TXTDT2, QStringLiteral("30/04/2024"));
    f->Option[2]->click();
    // An empty KOT register is told and leaves no sheet behind.
    prompts.expect(kNoDataFound);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_FALSE(f->lastSheet().has_value());
    // The ticket is dated on the last day of the range, which therefore has to be included.
    sql(QStringLiteral("INSERT INTO KOT (BILL_NO, BILL_DT, WT_NAME, ITEM, QTY, RATE, AMOUNT) "
                       "VALUES (1, '2024-04-30', 'RAVI', 'TEA', 2, 10, 20)"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    ASSERT_TRUE(f->lastSheet().has_value());
    EXPECT_EQ(f->lastSheet()->title, QStringLiteral("KOT WISE DETAILS FROM 01/04/2024 TO  30/04/2024"));
    EXPECT_EQ(f->lastSheet()->rows.size(), 1);

    // With no group the item-wise sale register shows nothing and says nothing.
    sql(QStringLiteral("DELETE FROM PGP"));
    f->Option[3]->click();
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    // Still the title of the KOT sheet, which shows that the silent run did not replace the last
    // one. A message would have been an unexpected prompt.
    EXPECT_EQ(f->lastSheet()->title, QStringLiteral("KOT WISE DETAILS FROM 01/04/2024 TO  30/04/2024"));
    prompts.verifyDone();
}

// Walks one form through the whole life of the lock: refused, unlocked, locked again by F10, then
// updated with a new password. Each part starts from the state the one before it left.
TEST_F(StockForm, SupervisorPanelAsksForThePasswordEveryTime)
{
    setPassword(QStringLiteral("Secret"));
    FRMSTOCK* f = open();
    ASSERT_NE(f, nullptr);

    // F10 in the last date box does nothing.
    f->TXTDT2->setFocus();
    pressKey(Qt::Key_F10);
    EXPECT_FALSE(f->Frame3->isVisible());

    f->TXTDT1->setFocus();
    pressKey(Qt::Key_F10);
    ASSERT_TRUE(f->Frame3->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->TXTPASS);
    EXPECT_EQ(f->TXTPASS->echoMode(), QLineEdit::Password);

    // Wrong capitals: refused, and the typed text does not stay in the box.
    typeKeys(QStringLiteral("secret"));
    prompts.expect(QStringLiteral("YOUR ARE NOT AUTHORISED"));
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->TXTPASS->text().isEmpty());
    EXPECT_FALSE(f->panelUnlocked());
    EXPECT_FALSE(f->TXTDIS->isVisible());

    // No click is needed before the second try: the refusal empties the box and leaves the focus
    // in it.
    typeKeys(QStringLiteral("Secret"));
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->panelUnlocked());
    EXPECT_TRUE(f->TXTPASS->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f->TXTDIS);

    // Opening the panel again locks it until the password is given again.
    f->TXTDT1->setFocus();
    // The panel is open and unlocked at this point, so F10 has to take the earlier unlocking back
    // and hide Command4 again.
    pressKey(Qt::Key_F10);
    EXPECT_FALSE(f->panelUnlocked());
    EXPECT_FALSE(f->Command4->isVisible());
    prompts.expect(QStringLiteral("YOUR ARE NOT AUTHORISED"));
    pressKey(Qt::Key_Return);  // an empty box unlocks nothing
    EXPECT_FALSE(f->panelUnlocked());
    typeKeys(QStringLiteral("Secret"));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(f->panelUnlocked());

    // UPDATE stores the percentage, the tax and the new password typed; the panel locks.
    f->TXTDIS->selectAll();
    // The percent sign may be typed along; the figure stored further down is plain 70.
    typeKeys(QStringLiteral("70%"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Command3);
    f->TXTVAT->setText(QStringLiteral("5.5"));
    // While the panel is unlocked, TXTPASS takes a new password instead of checking one.
    f->TXTPASS->setText(QStringLiteral("Other"));
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    EXPECT_FALSE(f->Frame3->isVisible());
    const RegisterSettings stored = readRegisterSettings(programDb());
    EXPECT_DOUBLE_EQ(stored.percent, 70);
    // The tax is optional in the settings, hence the dereference.
    EXPECT_DOUBLE_EQ(*stored.vat, 5.5);
    EXPECT_TRUE(verifyPassword(QStringLiteral("Other"), stored.passwordHash));
    // Neither the password nor any text containing it is written to the database.
    EXPECT_FALSE(stored.passwordHash.contains(QStringLiteral("Other")));

    // The new password is the one that counts from now on, in this form too.
    f->TXTDT1->setFocus();
    pressKey(Qt::Key_F10);
    // The new password must not stay behind in the box, or Enter alone would unlock the panel for
    // the next user.
    EXPECT_TRUE(f->TXTPASS->text().isEmpty());
    typeKeys(QStringLiteral("Secret"));
    prompts.expect(QStringLiteral("YOUR ARE NOT AUTHORISED"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("Other"));
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->panelUnlocked());
    prompts.verifyDone();
}

// An empty stored password and an empty box look equal, but they must not count as a match.
TEST_F(StockForm, NoStoredPasswordUnlocksNothing)
{
    sql(QStringLiteral("UPDATE RPT SET DPASS = ''"));
    FRMSTOCK* f = open();
    ASSERT_NE(f, nullptr);
    pressKey(Qt::Key_F10);
    prompts.expect(QStringLiteral("YOUR ARE NOT AUTHORISED"));
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(f->panelUnlocked());
    prompts.verifyDone();
}

TEST_F(StockForm, ClearDataNeedsTheRightAndAYes)
{
    FRMSTOCK* f = openUnlocked();
    // The pointer is tested first because openUnlocked() can return null.
    ASSERT_TRUE(f && f->panelUnlocked());

    G().LOGIN_USER_TYPE = QStringLiteral("ADM");
    prompts.expect(QStringLiteral("YOUR ARE NOT AUTHORISED"));
    QTest::mouseClick(f->Command4, Qt::LeftButton);
    // An ADM user is refused before any question is asked, and the four bills of the fixture are
    // untouched.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"4"});

    G().LOGIN_USER_TYPE = QStringLiteral("SADM");
    sql(QStringLiteral("INSERT INTO KOT (BILL_NO, BILL_DT, ITEM, QTY, AMOUNT) VALUES (1, '2024-04-30', 'TEA', 2, 20)"));
    // A line whose day was never written is a bill's line all the same; saved results stay.
    sql(QStringLiteral("INSERT INTO DSALE (BILL_NO, NAME) VALUES (9, 'NO DAY')"));
    sql(QStringLiteral("INSERT INTO PER_DT (BILL_NO, TEST_NAME, TEST_V) VALUES (1, 'HB', '12.5')"));
    // This prompter answers no to what it is asked and keeps the texts shown. It takes the place
    // of the fixture's prompter until another one is installed.
    RecordingPrompter no(false);
    Prompter::install(&no);
    QTest::mouseClick(f->Command4, Qt::LeftButton);
    // Just the question: a no is not followed by a result message.
    ASSERT_EQ(no.shown.size(), 1);
    EXPECT_EQ(no.askedDefaultNo, no.shown) << "Enter out of habit keeps the bills";
    // Four bills from the fixture and the one without a day.
    EXPECT_TRUE(no.shown[0].contains(QStringLiteral("5 BILLS"))) << no.shown[0].toStdString();
    EXPECT_TRUE(no.shown[0].endsWith(QStringLiteral("DELETION CONFIRMED")));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"5"});

    RecordingPrompter yes(true);
    Prompter::install(&yes);
    QTest::mouseClick(f->Command4, Qt::LeftButton);
    // The fixture's prompter is put back before the fatal checks, because a failed one leaves the
    // function and ends the life of the local prompter.
    Prompter::install(&prompts);
    // The question first, then the result.
    ASSERT_EQ(yes.shown.size(), 2);
    EXPECT_TRUE(yes.shown[1].startsWith(QStringLiteral("BILLS DELETED: 5"))) << yes.shown[1].toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"0"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{"0"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM KOT")), QStringList{"0"}) << "order tickets go with the bills";
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM PUR")), QStringList{"4"}) << "purchases stay";
    EXPECT_EQ(column(QStringLiteral("SELECT TEST_V FROM PER_DT")), QStringList{"12.5"}) << "saved results stay";
}

// The bills and the order tickets go in one write: when the tickets cannot be deleted, the
// bills stay too and the user is told why.
TEST_F(StockForm, ClearDataDeletesBillsAndOrderTicketsTogetherOrNeither)
{
    FRMSTOCK* f = openUnlocked();
    ASSERT_TRUE(f && f->panelUnlocked());
    G().LOGIN_USER_TYPE = QStringLiteral("SADM");
    sql(QStringLiteral("INSERT INTO KOT (BILL_NO, BILL_DT, ITEM, QTY, AMOUNT) VALUES (1, '2024-04-30', 'TEA', 2, 20)"));
    // Makes the database refuse deletes from KOT with this text, which has to reach the user in
    // the message below.
    test::refuseRows(programDb(), QStringLiteral("kot_kept"), QStringLiteral("DELETE"), QStringLiteral("KOT"), QString(),
                     QStringLiteral("tickets are kept"));

    RecordingPrompter yes(true);
    Prompter::install(&yes);
    QTest::mouseClick(f->Command4, Qt::LeftButton);
    Prompter::install(&prompts);
    ASSERT_EQ(yes.shown.size(), 2);
    EXPECT_TRUE(yes.shown[1].startsWith(QStringLiteral("NOTHING WAS DELETED: "))) << yes.shown[1].toStdString();
    EXPECT_TRUE(yes.shown[1].contains(QStringLiteral("tickets are kept"))) << yes.shown[1].toStdString();
    // The bills and their lines are counted as well as the tickets. Whichever table is emptied
    // first, the refusal has to bring its rows back.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"4"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{"4"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM KOT")), QStringList{"1"});
}

}  // namespace
