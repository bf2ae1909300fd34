// The configuration editor driven from the keyboard.
#include "support/DeskTest.h"
#include "support/TestServer.h"
#include "support/RecordingPrompter.h"

#include "common/FormNames.h"
#include "config/FRM_CONFO.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/VbEvents.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta::test {
namespace {

// Opens the real form and drives it mostly by keys, which go to whichever box has the focus, so
// the tests set or check the focus before typing. Results are looked up in two places: the stored
// RPTSS row through rowInt(), and the running settings through S(). A save must change both, a
// refused or failed one neither.
class ConfigForm : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        G().LOGIN_USER_TYPE = users::SUADM;
    }
    // Returns null when the form did not open. ASSERT_NE cannot be used in a function that returns
    // a value, so each caller asserts on the result before using it.
    FRM_CONFO* open()
    {
        auto* f = qobject_cast<FRM_CONFO*>(Forms().show(forms::FRM_CONFO));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    QLineEdit* focused() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // An empty name when nothing has the focus, so a comparison fails instead of following a null
    // pointer.
    QString focusedName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // Reads the database and not S(), so a save that changed only memory is noticed. -9999 stands
    // for a missing row; a NULL column reads as 0.
    int rowInt(const QString& column)
    {
        QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT \"%1\" FROM RPTSS").arg(column));
        return q.next() ? q.value(0).toInt() : -9999;
    }
    // Ctrl+A selects the old text first, so the typing replaces it instead of being added to it.
    void replaceText(const QString& text)
    {
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeKeys(text);
    }
};

// Three settings changed from the keyboard: typed, carried along the Enter chain to UPDATE,
// saved, and in force at once.
TEST_F(ConfigForm, ThreeSettingsEditedWithKeysAreSavedByEnterOnUpdate)
{
    // The starting values differ from what is typed later, so a save that wrote nothing could not
    // pass.
    setSetting(QStringLiteral("D_LN4_SHOW"), 0);
    setSetting(QStringLiteral("D_MED_DT"), 0);
    setSetting(QStringLiteral("D_COMP_NAME"), QStringLiteral("OLD LAB"));
    FRM_CONFO* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(focusedName(), QStringLiteral("TXT_LINE_4"));
    replaceText(QStringLiteral("1"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focusedName(), QStringLiteral("TXT_FRM_CL"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focusedName(), QStringLiteral("TXT_MED_DT"));
    replaceText(QStringLiteral("1"));
    for (const char* next : {"TXT_GP", "TXT_PRINT_PLAIN", "TXT_COMP_NAME"}) {
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focusedName(), QLatin1String(next));
    }
    replaceText(QStringLiteral("Sunrise Diagnostics"));
    // On along the chain to the button; Enter there saves.
    for (int i = 0; i < 40 && QApplication::focusWidget() != f->Command7; ++i)
        pressKey(Qt::Key_Return);
    // The loop gives up after 40 Enters, so a chain that circles without reaching the button fails
    // here instead of hanging the test.
    ASSERT_EQ(QApplication::focusWidget(), f->Command7);
    // The message has to be announced before the key is pressed, because it comes up while Enter
    // is being handled.
    prompts.expect(QStringLiteral("DATA UPDATED SUCESSFULLY"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(rowInt(QStringLiteral("D_LN4_SHOW")), 1);
    EXPECT_EQ(rowInt(QStringLiteral("D_MED_DT")), 1);
    EXPECT_EQ(S().G_D_LN4_SHOW, 1);
    EXPECT_EQ(S().G_D_MED_DT, 1);
    EXPECT_EQ(S().G_D_COMP_NAME, QStringLiteral("Sunrise Diagnostics"));
    EXPECT_TRUE(Forms().isLoaded(forms::FRM_CONFO));
}

TEST_F(ConfigForm, EnterChainEndsOnUpdateAndSkipsTheLocationBox)
{
    FRM_CONFO* f = open();
    ASSERT_NE(f, nullptr);
    struct Case {
        const char* from;
        const char* to;  // "" the UPDATE button
    };
    // TXT_SL to TXT_SL means that Enter there leaves the focus where it is. The links are checked
    // one at a time, so a wrong one is named by its trace; the walk below then covers the chain as
    // a whole.
    for (const Case& c : {Case{"TXT_TP_M", "TXT_BT_M"}, Case{"TXT_COMP_AD4", "TXT_RPT"}, Case{"TXT_FT_ST1", "TXT_FT_ST2"},
                          Case{"TXT_FT_ST2", "TXT_FT_ST3"}, Case{"TXT_FT_ST3", ""}, Case{"TXT_SL", "TXT_SL"}}) {
        SCOPED_TRACE(c.from);
        f->box(QLatin1String(c.from))->setFocus();
        pressKey(Qt::Key_Return);
        QWidget* expected = *c.to ? static_cast<QWidget*>(f->box(QLatin1String(c.to))) : f->Command7;
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }
    // Forty boxes from the top margin to the button, none of them twice.
    f->box(QStringLiteral("TXT_TP_M"))->setFocus();
    QStringList walked;
    // The limit of 60 ends a walk that never meets the button; its length then fails the count
    // below.
    while (QApplication::focusWidget() != f->Command7 && walked.size() < 60) {
        walked << focusedName();
        pressKey(Qt::Key_Return);
    }
    // 37 counts TXT_TP_M, where the walk starts, but not the button. The size is taken first
    // because removeDuplicates() alters the list; it returns how many names it took out, so 0
    // means no box came up twice.
    EXPECT_EQ(walked.size(), 37);
    EXPECT_EQ(walked.removeDuplicates(), 0);
}

TEST_F(ConfigForm, EscAsksToQuitOnlyWhereTheBoxHandlesIt)
{
    FRM_CONFO* f = open();
    ASSERT_NE(f, nullptr);
    for (const char* quiet : {"TXT_RPT", "TXT_LOGO", "TXT_FT_ST1", "TXT_FT_ST3"}) {
        f->box(QLatin1String(quiet))->setFocus();
        pressKey(Qt::Key_Escape);  // an unexpected question fails the test
    }
    for (const char* asks : {"TXT_SL", "TXT_RPT_GN_LN", "TXT_COMP_AD4"}) {
        SCOPED_TRACE(asks);
        f->box(QLatin1String(asks))->setFocus();
        // No must leave the form open and the focus in the same box, so that typing can go on.
        prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
        pressKey(Qt::Key_Escape);
        EXPECT_TRUE(Forms().isLoaded(forms::FRM_CONFO));
        EXPECT_EQ(focusedName(), QLatin1String(asks));
    }
    // Yes leaves without saving what was typed.
    setSetting(QStringLiteral("DTPM"), 300);
    f->box(QStringLiteral("TXT_TP_M"))->setFocus();
    replaceText(QStringLiteral("999"));
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    pressKey(Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::FRM_CONFO));
    // 300 was set before the typing, so finding it in the row and in S() shows that 999 reached
    // neither.
    EXPECT_EQ(rowInt(QStringLiteral("DTPM")), 300);
    EXPECT_EQ(S().G_DTPM, 300);
}

TEST_F(ConfigForm, FocusColourFollowsTheBoxesThatHaveIt)
{
    FRM_CONFO* f = open();
    ASSERT_NE(f, nullptr);
    QLineEdit* font = f->box(QStringLiteral("TXT_FONT"));
    font->setFocus();
    EXPECT_EQ(backColor(font), kFocusRed);
    typeKeys(QStringLiteral("2"));
    EXPECT_EQ(backColor(font), kWhite);  // white at the first change, focus kept
    EXPECT_EQ(QApplication::focusWidget(), font);
    QLineEdit* top = f->box(QStringLiteral("TXT_TP_M"));
    top->setFocus();
    EXPECT_EQ(backColor(top), kFocusRed);
    QLineEdit* address = f->box(QStringLiteral("TXT_COMP_AD4"));
    // Taken before the box gets the focus: the test needs only that the focus changes nothing,
    // whatever colour the box has.
    const QColor before = backColor(address);
    address->setFocus();
    // This box was never typed in, so here it is losing the focus that turns it white, not a
    // change of text.
    EXPECT_EQ(backColor(top), kWhite);
    EXPECT_EQ(backColor(address), before);
}

TEST_F(ConfigForm, ARefusedValueIsNamedAndGetsTheFocus)
{
    setSetting(QStringLiteral("D_HB_CNVF"), 1.5);
    FRM_CONFO* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->box(QStringLiteral("TXT_HB_CNVF"))->text(), QStringLiteral("1.5"));
    // setText() is not held back by a validator as keys are, so the comma is sure to reach the
    // save.
    f->box(QStringLiteral("TXT_HB_CNVF"))->setText(QStringLiteral("1,5"));
    prompts.expect(QStringLiteral("HB CNV: \"1,5\" IS NOT A NUMBER (TYPE IT WITH \".\" FOR DECIMALS). NOTHING IS SAVED"));
    f->Command7_Click();
    EXPECT_EQ(focusedName(), QStringLiteral("TXT_HB_CNVF"));
    EXPECT_FLOAT_EQ(S().G_D_HB_CNVF, 1.5f);
}

TEST_F(ConfigForm, FailedWriteIsShownInsteadOfSuccess)
{
    FRM_CONFO* f = open();
    ASSERT_NE(f, nullptr);
    // The database itself turns the UPDATE down, so the failure takes the same path as a real one.
    refuseRows(programDb(), QStringLiteral("refuse"), QStringLiteral("UPDATE"), QStringLiteral("RPTSS"), {},
               QStringLiteral("read-only file"));
    // Adding 5 to the current value makes sure there is a real change that could wrongly get into
    // S().
    const int16_t before = S().G_DTPM;
    f->box(QStringLiteral("TXT_TP_M"))->setText(QString::number(before + 5));
    // Only the start of the message and the database's own words are checked, so the message is
    // recorded here instead of being announced in full to prompts.
    RecordingPrompter recorded;
    Prompter::install(&recorded);
    f->Command7_Click();
    // Put back before the first ASSERT: a failed one leaves the test at once, and the installed
    // prompter would then point to a destroyed local.
    Prompter::install(&prompts);
    ASSERT_EQ(recorded.shown.size(), 1);
    EXPECT_TRUE(recorded.shown[0].startsWith(QStringLiteral("THE SETTINGS COULD NOT BE SAVED"))) << recorded.shown[0].toStdString();
    EXPECT_TRUE(recorded.shown[0].contains(QStringLiteral("read-only file")));
    EXPECT_EQ(S().G_DTPM, before);
}

TEST_F(ConfigForm, OnlyTheSuperUserOpensIt)
{
    for (const QString& type : {users::SADM, users::ADM}) {
        // Replaces the type given in SetUp(); the message is expected anew for each of the two
        // refused types.
        G().LOGIN_USER_TYPE = type;
        prompts.expect(users::NOT_AUTHORISED);
        Forms().show(forms::FRM_CONFO);
        QApplication::processEvents();
        flushDeletes();
        EXPECT_FALSE(Forms().isLoaded(forms::FRM_CONFO)) << type.toStdString();
    }
}

}  // namespace
}  // namespace kesta::test
