/*
 * Drives the centre master and its search popup with key presses, clicks and focus moves, then
 * checks the boxes, the focus, the messages and the rows of SAMPS. Rows are put into the table
 * directly, and mostly before open(), because the form works out the code it proposes while it
 * loads. A message is announced to prompts before the action that raises it, since it appears
 * within that action. FIND leads from the form to the popup, which lists names when it becomes
 * active; a pick returns through the opener's callback and is also left in the globals WK_S1 and
 * WK_S2.
 */
#include "masters/FRMFIND.h"
#include "support/RecordingPrompter.h"
#include "support/TestServer.h"
#include "masters/frmuna.h"
#include "support/DeskTest.h"
#include "support/Retype.h"

#include "data/Database.h"
#include "data/Settings.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

using namespace kesta;
using namespace kesta::test;

namespace {

using Centre = QPair<qint64, QString>;

// The form pointers handed out here belong to the form registry: after close() the one from open()
// must not be used again.
class Centres : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // A factory is registered, not an instance, so an open() after a close() builds a new form
        // that reads the table afresh.
        Forms().add(frmuna::Name, [] { return new frmuna; });
        Forms().add(FRMFIND::Name, [] { return new FRMFIND; });
    }
    frmuna* open()
    {
        auto* f = qobject_cast<frmuna*>(Forms().show(frmuna::Name));
        // EXPECT does not leave the helper, so null can be returned; callers stop on it with
        // ASSERT_NE.
        EXPECT_NE(f, nullptr);
        if (f) {
            showActive(f);
            // Tests start inside the code box, so that Enter or a move of the focus counts as
            // leaving it, which is what looks the code up.
            f->TXTCODE->setFocus();
        }
        return f;
    }
    void close()
    {
        Forms().unload(frmuna::Name);
        // Carries out the pending deletes now, so that the next open() does not run beside the old
        // form.
        flushDeletes();
    }
    void addCentre(qint64 code, const QString& name)
    {
        // Writes past the form and its check for equal names, which is how a test can have two
        // centres called "Beta".
        sql(QStringLiteral("INSERT INTO SAMPS (UN_NO, UN_NAME) VALUES (?, ?)"), {code, name});
    }
    QList<Centre> centres()
    {
        QList<Centre> out;
        // Ordering by both columns gives the comparisons one fixed sequence.
        QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT UN_NO, UN_NAME FROM SAMPS ORDER BY UN_NO, UN_NAME"));
        while (q.next())
            out << Centre{q.value(0).toLongLong(), q.value(1).toString()};
        return out;
    }
    FRMFIND* findPopup() { return Forms().form<FRMFIND>(FRMFIND::Name); }
    QStringList listed()
    {
        // The popup must already be loaded, as its pointer is used unchecked; the names come in
        // the order the user sees them.
        QStringList names;
        for (int i = 0; i < findPopup()->CmbFind->count(); ++i)
            names << findPopup()->CmbFind->itemText(i);
        return names;
    }
    // FIND, as the user clicks it on the active form, and the popup taking the activation.
    FRMFIND* clickFind(frmuna* f)
    {
        // The popup may have been the active window before, so the form is brought to the front
        // for the click.
        showActive(f);
        QTest::mouseClick(f->Command5, Qt::LeftButton);
        FRMFIND* popup = findPopup();
        EXPECT_NE(popup, nullptr);
        // The popup fills its list on activation, not on loading: reading the list before this
        // wait could find it empty or out of date.
        if (popup)
            EXPECT_TRUE(QTest::qWaitForWindowActive(popup));
        return popup;
    }
};

}  // namespace

// The proposal is the largest code plus one, whatever gaps lie below: {1, 3} gives 4, not 2. An
// empty table gives 1, and a negative largest code is counted on from as it is, so -4 gives -3.
TEST_F(Centres, NextCodeIsTheLargestPresentPlusOne)
{
    const struct {
        QList<qint64> codes;
        QString proposed;
    } cases[] = {
        {{}, QStringLiteral("1")},
        {{1, 2, 3}, QStringLiteral("4")},
        {{1, 3}, QStringLiteral("4")},  // a freed code below the largest is not reused
        {{1, 2}, QStringLiteral("3")},
        {{32767, 5}, QStringLiteral("32768")},  // past what a 16-bit code could hold
        {{2147483646}, QStringLiteral("2147483647")},
        {{-4}, QStringLiteral("-3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed.toStdString());
        // Each case starts from an empty table and a newly loaded form; without the close() at the
        // end of the pass the old proposal could still be on screen.
        sql(QStringLiteral("DELETE FROM SAMPS"));
        for (qint64 code : c.codes)
            addCentre(code, QStringLiteral("C%1").arg(code));
        frmuna* f = open();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->TXTCODE->text(), c.proposed);
        EXPECT_TRUE(f->TXTNAME->text().isEmpty());
        close();
    }

    // No code is left above the largest whole number the code column takes.
    sql(QStringLiteral("DELETE FROM SAMPS"));
    addCentre(2147483647, QStringLiteral("LAST"));
    // Announced before open(), because the message comes while the form loads. 2147483647 is the
    // largest signed 32-bit number, so adding one would leave the range and the code box stays
    // empty.
    prompts.expect(QStringLiteral("CODE LIMIT REACHED"));
    frmuna* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->TXTCODE->text().isEmpty());
}

// The proposal is worked out again after each delete. Removing 2 from 1 to 4 leaves 4 as the
// largest, so 5 stays; removing 4 then leaves 3 as the largest, so 4 is offered.
TEST_F(Centres, DeletingTheLargestCodeLetsItBeProposedAgain)
{
    for (int code : {1, 2, 3, 4})
        addCentre(code, QStringLiteral("C%1").arg(code));
    frmuna* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TXTCODE->text(), QStringLiteral("5"));

    // Enter on a code shows that centre's name; DELETE removes it at once.
    retypeBox(f->TXTCODE, QStringLiteral("2"));
    pressEnter(f->TXTCODE);
    EXPECT_EQ(f->TXTNAME->text(), QStringLiteral("C2"));
    EXPECT_EQ(QApplication::focusWidget(), f->TXTNAME);
    // DELETE asks nothing beforehand; this one message comes after the row is gone.
    prompts.expect(QStringLiteral("DATA DELETED"));
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    EXPECT_EQ(centres(), (QList<Centre>{{1, QStringLiteral("C1")}, {3, QStringLiteral("C3")}, {4, QStringLiteral("C4")}}));
    EXPECT_EQ(f->TXTCODE->text(), QStringLiteral("5"));
    EXPECT_TRUE(f->TXTNAME->text().isEmpty());

    retypeBox(f->TXTCODE, QStringLiteral("4"));
    pressEnter(f->TXTCODE);
    prompts.expect(QStringLiteral("DATA DELETED"));
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    EXPECT_EQ(f->TXTCODE->text(), QStringLiteral("4"));
}

// Goes through a whole entry by Enter alone: code box, name box, SAVE. The background colour
// follows the focus, red for the box that has it and (192, 192, 255) for the other.
TEST_F(Centres, SavesByKeysAndRefusesANameThatExistsInAnyLetterCase)
{
    addCentre(1, QStringLiteral("City Centre"));
    frmuna* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TXTCODE->text(), QStringLiteral("2"));
    EXPECT_EQ(backColor(f->TXTCODE), kFocusRed);
    EXPECT_EQ(backColor(f->TXTNAME), QColor(192, 192, 255));

    pressEnter(f->TXTCODE);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTNAME);
    EXPECT_EQ(backColor(f->TXTCODE), QColor(192, 192, 255));
    EXPECT_EQ(backColor(f->TXTNAME), kFocusRed);
    typeInto(f->TXTNAME, QStringLiteral("Riverside"));
    pressEnter(f->TXTNAME);
    EXPECT_EQ(QApplication::focusWidget(), f->Command1);
    pressEnter(f->Command1);  // SAVE: no confirmation
    EXPECT_EQ(centres(), (QList<Centre>{{1, QStringLiteral("City Centre")}, {2, QStringLiteral("Riverside")}}));
    EXPECT_EQ(f->TXTCODE->text(), QStringLiteral("3"));
    EXPECT_TRUE(f->TXTNAME->text().isEmpty());
    // The next code is already proposed after a save, so the focus goes to the name, and the loop
    // below can type there at once.
    EXPECT_EQ(QApplication::focusWidget(), f->TXTNAME);

    // The table holds "Riverside" and "City Centre". Neither spelling here equals a stored one
    // exactly, so a refusal shows that letter case is ignored.
    for (const QString& name : {QStringLiteral("RIVERSIDE"), QStringLiteral("city centre")}) {
        SCOPED_TRACE(name.toStdString());
        retypeBox(f->TXTNAME, name);
        pressEnter(f->TXTNAME);
        prompts.expect(QStringLiteral("UNIT NAME ALREADY EXSIST"));
        pressEnter(f->Command1);
        // Checked in each pass, so that a message that failed to come is reported under its own
        // name.
        prompts.verifyDone();
        // A refused save keeps both boxes as typed and puts the focus on the name, ready to be
        // corrected.
        EXPECT_EQ(f->TXTCODE->text(), QStringLiteral("3"));
        EXPECT_EQ(f->TXTNAME->text(), name);
        EXPECT_EQ(QApplication::focusWidget(), f->TXTNAME);
    }
    EXPECT_EQ(centres().size(), 2);
}

// The three buttons share the same checks: an empty name and an empty code each stop them with a
// message, and the focus goes to the code box both times.
TEST_F(Centres, EmptyBoxesStopSaveUpdateAndDelete)
{
    frmuna* f = open();
    ASSERT_NE(f, nullptr);
    for (QPushButton* b : {f->Command1, f->Command2, f->Command3}) {
        SCOPED_TRACE(b->text().toStdString());
        f->TXTCODE->setText(QStringLiteral("1"));
        f->TXTNAME->setFocus();  // leaving code 1, which no centre has: the name empties
        f->TXTNAME->setText(QStringLiteral("stale"));
        // Going into the code box and out again runs the look-up a second time. The table is
        // empty, so code 1 is not found and "stale" is wiped.
        f->TXTCODE->setFocus();
        f->TXTNAME->setFocus();
        EXPECT_TRUE(f->TXTNAME->text().isEmpty());
        prompts.expect(QStringLiteral("Waiter Name is Empty"));
        // click() fires the button without moving the focus, so no box is left and no look-up runs
        // in between; a mouse click would move it first.
        b->click();
        prompts.verifyDone();
        EXPECT_EQ(QApplication::focusWidget(), f->TXTCODE);

        // The focus is in the code box after the first message and stays there, so the empty code
        // reaches the button's own check.
        f->TXTCODE->clear();
        f->TXTNAME->setText(QStringLiteral("NAME"));
        prompts.expect(QStringLiteral("Waiter Code is Empty"));
        b->click();
        prompts.verifyDone();
        EXPECT_EQ(QApplication::focusWidget(), f->TXTCODE);
    }

    // A click on SAVE from the code box of a new code first empties the name.
    f->TXTCODE->setText(QStringLiteral("7"));
    f->TXTNAME->setText(QStringLiteral("NEW"));
    prompts.expect(QStringLiteral("Waiter Name is Empty"));
    // A real mouse click moves the focus from the code box to SAVE first. Code 7 is looked up, not
    // found, and "NEW" is wiped before SAVE reads the name, so it reports an empty name and stores
    // nothing.
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_TRUE(centres().isEmpty());
}

// UPDATE finds its row by the code and changes the name only; the other centre must stay as it
// was.
TEST_F(Centres, UpdateRenamesAndACodeNoCentreHasIsTold)
{
    addCentre(1, QStringLiteral("CITY"));
    addCentre(2, QStringLiteral("TOWN"));
    frmuna* f = open();
    ASSERT_NE(f, nullptr);
    retypeBox(f->TXTCODE, QStringLiteral("2"));
    pressEnter(f->TXTCODE);
    EXPECT_EQ(f->TXTNAME->text(), QStringLiteral("TOWN"));
    // The code box has been left by now, so the look-up that fills the name cannot overwrite what
    // is typed here.
    retypeBox(f->TXTNAME, QStringLiteral("TOWN HALL"));
    prompts.expect(QStringLiteral("DATA UPDATED"));
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(centres(), (QList<Centre>{{1, QStringLiteral("CITY")}, {2, QStringLiteral("TOWN HALL")}}));
    EXPECT_EQ(f->TXTCODE->text(), QStringLiteral("3"));
    EXPECT_TRUE(f->TXTNAME->text().isEmpty());

    // The proposed new code with a typed name: UPDATE would store nothing, and says so.
    pressEnter(f->TXTCODE);
    typeInto(f->TXTNAME, QStringLiteral("HARBOUR"));
    // Codes 1 and 2 exist and 3 is only proposed. UPDATE and DELETE both report that and leave the
    // boxes alone, so the typed name is not lost.
    for (QPushButton* b : {f->Command2, f->Command3}) {
        prompts.expect(QStringLiteral("CODE NOT FOUND"));
        QTest::mouseClick(b, Qt::LeftButton);
        prompts.verifyDone();
        EXPECT_EQ(f->TXTCODE->text(), QStringLiteral("3"));
        EXPECT_EQ(f->TXTNAME->text(), QStringLiteral("HARBOUR"));
    }
    EXPECT_EQ(centres().size(), 2);
}

// Covers two kinds of failure: a code that cannot be read, caught on leaving the box and again by
// each button, and an insert that the database turns down.
TEST_F(Centres, CodesThatAreNoWholeNumberAndFailedWritesAreReported)
{
    addCentre(1, QStringLiteral("CITY"));
    frmuna* f = open();
    ASSERT_NE(f, nullptr);
    const QString notWhole = QStringLiteral("ERROR THE CODE IS NOT A WHOLE NUMBER");

    // Leaving the code box with such a code.
    for (const QString& code : {QStringLiteral("abc"), QStringLiteral("2.5"), QStringLiteral(""),
                                QStringLiteral("99999999999")}) {
        SCOPED_TRACE(code.toStdString());
        // The codes stand for text, a fraction, nothing at all, and a number of digits only that
        // is larger than 2147483647; all four give the same message.
        retypeBox(f->TXTCODE, code);
        prompts.expect(notWhole);
        pressEnter(f->TXTCODE);
        prompts.verifyDone();
    }
    // SAVE, UPDATE and DELETE with such a code.
    f->TXTNAME->setText(QStringLiteral("CITY"));
    // "1x" begins with the code of an existing centre. If it were read as 1, DELETE would remove
    // CITY; the row check after the loop shows that the whole text must be a number.
    f->TXTCODE->setText(QStringLiteral("1x"));
    for (QPushButton* b : {f->Command1, f->Command2, f->Command3}) {
        prompts.expect(notWhole);
        b->click();
        prompts.verifyDone();
    }
    EXPECT_EQ(centres(), (QList<Centre>{{1, QStringLiteral("CITY")}}));

    // A write the database refuses: the user sees the reason, the boxes keep their text.
    test::refuseRows(programDb(), "no_room", "INSERT", "SAMPS", {}, "disk is full");
    // Code 5 and the name HARBOUR are both new, so SAVE passes its own checks and gets as far as
    // the refused INSERT.
    f->TXTCODE->setText(QStringLiteral("5"));
    f->TXTNAME->setText(QStringLiteral("HARBOUR"));
    // The message carries the database's own wording, so it is recorded and searched for its parts
    // instead of being announced as one exact text.
    RecordingPrompter recorder;
    Prompter::install(&recorder);
    f->Command1->click();
    // The usual prompter goes back before the ASSERT below can leave the test, as the installed
    // pointer would otherwise refer to a local object that is gone.
    Prompter::install(&prompts);
    // Must stop the test on failure, because shown[0] is read next.
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_TRUE(recorder.shown[0].startsWith(QStringLiteral("ERROR")));
    EXPECT_TRUE(recorder.shown[0].contains(QStringLiteral("disk is full")));
    EXPECT_EQ(f->TXTCODE->text(), QStringLiteral("5"));
    EXPECT_EQ(f->TXTNAME->text(), QStringLiteral("HARBOUR"));
    EXPECT_EQ(centres().size(), 1);
}

TEST_F(Centres, FindListsTheCentresAndAPickFillsTheForm)
{
    // The names are chosen so that the orders differ: by code alpha would be followed by Beta,
    // Beta, Zeta as well, but an order by character code would put alpha last. The shared name
    // "Beta" serves the equal-names check further down.
    addCentre(5, QStringLiteral("Zeta"));
    addCentre(2, QStringLiteral("alpha"));
    addCentre(3, QStringLiteral("Beta"));
    addCentre(6, QStringLiteral("Beta"));
    frmuna* f = open();
    ASSERT_NE(f, nullptr);

    FRMFIND* popup = clickFind(f);
    ASSERT_NE(popup, nullptr);
    // This key tells the popup which list the caller wants.
    EXPECT_EQ(G().FIND_CALLER, QStringLiteral("FRMSAMPS"));
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("SEARCH"));
    // The popup's window (its frame) is placed beside the box; its size includes the frame.
    EXPECT_EQ(popup->frameGeometry().x(), f->geometry().x() + tw(4000));
    EXPECT_EQ(popup->frameGeometry().y(), f->geometry().y() + tw(900));
    EXPECT_LE(popup->frameGeometry().width(), tw(7000));
    // The upper limit holds for the window with its frame, the lower one for the inside: the frame
    // may take up to 20 pixels of the width and 45 of the height, as its size depends on the
    // desktop.
    EXPECT_GE(popup->width(), tw(7000) - 20);
    EXPECT_LE(popup->frameGeometry().height(), tw(5000));
    EXPECT_GE(popup->height(), tw(5000) - 45);
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("Beta"),
                                     QStringLiteral("Zeta")}));
    EXPECT_TRUE(popup->findOpen());

    // The arrow key selects the first entry, which picks it.
    QTest::keyClick(popup->CmbFind->lineEdit(), Qt::Key_Down);
    // One pick does all of this: the popup hides, findOpen() turns false, the boxes are filled,
    // and the globals receive the same code and name.
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->findOpen());
    EXPECT_EQ(f->TXTCODE->text(), QStringLiteral("2"));
    EXPECT_EQ(f->TXTNAME->text(), QStringLiteral("alpha"));
    EXPECT_EQ(G().WK_S1, QStringLiteral("2"));
    EXPECT_EQ(G().WK_S2, QStringLiteral("alpha"));

    // A centre added meanwhile is listed at the next FIND; a click on an entry picks it.
    addCentre(9, QStringLiteral("Gamma"));
    popup = clickFind(f);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(listed().size(), 5);
    // With Gamma added the order is alpha, Beta, Beta, Gamma, Zeta, so it stands at index 3. The
    // test stops here if not, since the click below goes by that index.
    ASSERT_EQ(listed().indexOf(QStringLiteral("Gamma")), 3);
    QListWidget* list = popup->CmbFind->list();
    // visualItemRect gives coordinates within the viewport, so the click has to be sent to the
    // viewport and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(f->TXTCODE->text(), QStringLiteral("9"));
    EXPECT_EQ(f->TXTNAME->text(), QStringLiteral("Gamma"));

    // Either of two equal names hands over the same (first) centre.
    QStringList codes;
    // Rows 1 and 2 are the two "Beta" entries, codes 3 and 6. Both clicks yield one code, so the
    // centre is found by its name and not by the row clicked.
    for (int row : {1, 2}) {
        popup = clickFind(f);
        ASSERT_NE(popup, nullptr);
        list = popup->CmbFind->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        EXPECT_EQ(f->TXTNAME->text(), QStringLiteral("Beta"));
        codes << f->TXTCODE->text();
    }
    EXPECT_EQ(codes[0], codes[1]);
    // Which of the two codes comes back is deliberately left open; only that it is the same one
    // each time is required.
    EXPECT_TRUE(codes[0] == QStringLiteral("3") || codes[0] == QStringLiteral("6"));

    // Typing a name and Enter picks nothing; Esc hides the popup without a call back.
    popup = clickFind(f);
    ASSERT_NE(popup, nullptr);
    typeInto(popup->CmbFind->lineEdit(), QStringLiteral("Zeta"));
    pressEnter(popup->CmbFind->lineEdit());
    EXPECT_TRUE(popup->isVisible());
    // A value other than 0 is planted, so that the 0 checked after Esc must have been written by
    // the closing of the popup.
    G().CONN_OPEN = -1;
    QTest::keyClick(popup->CmbFind->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->findOpen());
    EXPECT_EQ(popup->CmbFind->count(), 0);
    EXPECT_EQ(G().CONN_OPEN, 0);
    // The name is still the one from the last pick, although "Zeta" was typed in the popup.
    EXPECT_EQ(f->TXTNAME->text(), QStringLiteral("Beta"));
}

// Three ways to a list: an empty table, a popup shown again after a row was added, and a caller
// key that matches no list.
TEST_F(Centres, FindWithNothingToListOrAnUnknownCaller)
{
    frmuna* f = open();
    ASSERT_NE(f, nullptr);
    FRMFIND* popup = clickFind(f);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CmbFind->count(), 0);
    EXPECT_FALSE(popup->findOpen());
    QTest::keyClick(popup->CmbFind->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());

    // Shown again, even with no other window active in between, it reads the table again.
    addCentre(1, QStringLiteral("CITY"));
    // No FIND click comes before this, so the key from the earlier click still applies. Esc only
    // hid the popup, so the pointer stays good.
    Forms().show(FRMFIND::Name);
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("CITY")});
    EXPECT_TRUE(popup->findOpen());
    QTest::keyClick(popup->CmbFind->lineEdit(), Qt::Key_Escape);

    // The caller key is compared exactly: another letter case lists nothing.
    G().FIND_CALLER = QStringLiteral("frmsamps");
    // Activating the popup makes it read the key again. CITY is still in the table, so the empty
    // list comes from the key and not from a lack of rows.
    showActive(popup);
    EXPECT_EQ(popup->CmbFind->count(), 0);
    EXPECT_FALSE(popup->findOpen());
}

TEST_F(Centres, ExitClosesTheFormAndShowsNoOther)
{
    frmuna* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("COLLECTION CENTER MASTER"));
    QTest::mouseClick(f->Command4, Qt::LeftButton);
    // The closed form may still be waiting for its delete, so that is carried out before the
    // registry is asked.
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(frmuna::Name));
    EXPECT_EQ(Forms().loadedForms(), QStringList());
}

// The popup fills the master that opened it, not the centre master merely loaded beside it.
TEST_F(Centres, FindHandsThePickToTheFormThatOpenedIt)
{
    addCentre(4, QStringLiteral("HARBOUR"));
    frmuna* f = open();
    ASSERT_NE(f, nullptr);
    // With 4 as the largest code this is "5"; it is kept to show later that the pick did not touch
    // the form.
    const QString proposed = f->TXTCODE->text();
    // A bare form that is not shown; it serves only as another opener.
    VbForm other(QStringLiteral("OTHER"), VbForm::Kind::TopLevel);
    QList<FoundRow> reached;
    // Ties the popup to an opener, a list key and a callback. The key is the centre master's own,
    // so the same rows are listed and only the receiver differs. The callback holds reached by
    // reference, so reached must outlive the picks.
    FRMFIND* popup = FRMFIND::loadFor(&other, frmuna::FindKey, [&](const FoundRow& r) { reached << r; });
    ASSERT_NE(popup, nullptr);
    Forms().show(FRMFIND::Name);
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));
    ASSERT_EQ(listed(), QStringList{QStringLiteral("HARBOUR")});
    QTest::keyClick(popup->CmbFind->lineEdit(), Qt::Key_Down);
    EXPECT_FALSE(popup->isVisible());
    ASSERT_EQ(reached.size(), 1);
    EXPECT_EQ(reached[0].code, QStringLiteral("4"));
    EXPECT_EQ(reached[0].name, QStringLiteral("HARBOUR"));
    // The globals are written whichever form opened the popup; only the callback depends on the
    // opener.
    EXPECT_EQ(G().WK_S1, QStringLiteral("4"));
    EXPECT_EQ(G().WK_S2, QStringLiteral("HARBOUR"));
    EXPECT_EQ(f->TXTCODE->text(), proposed);
    EXPECT_EQ(f->TXTNAME->text(), QString());

    // FIND on the centre master makes it the opener again: the next pick fills it alone.
    popup = clickFind(f);
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup->CmbFind->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(f->TXTNAME->text(), QStringLiteral("HARBOUR"));
    // Still 1: FIND replaced the earlier callback and did not add a second one.
    EXPECT_EQ(reached.size(), 1);
}
