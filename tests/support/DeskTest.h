#pragma once
// Shared test fixture: a fresh program folder and database per test, the shell's forms
// registered, and a scripted prompter that fails the test on a message nobody expected.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <deque>

#include "common/Globals.h"
#include "platform/forms/VbForm.h"
#include "platform/forms/Prompter.h"

// Readable QString output in failed expectations.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (const QString& s : l)
        *os << '"' << s.toStdString() << "\", ";
    *os << '}';
}

namespace kesta::test {

class ScriptedPrompter : public Prompter {
public:
    // The next box is an OK message with exactly this text.
    void expect(const QString& text) { script_.push_back({text, false, false}); }
    // The next box is a Yes/No question with exactly this text, answered so.
    void answer(const QString& text, bool yes) { script_.push_back({text, true, yes}); }
    void info(const QString& text, Icon icon) override;
    bool askYesNo(const QString& text, Icon icon) override;
    bool askYesNoDefaultNo(const QString& text, Icon icon) override;
    // Every scripted box was shown.
    void verifyDone();
    QStringList shown;
    // The questions asked with No as their default button.
    QStringList askedDefaultNo;
    QList<Icon> icons;

private:
    struct Step {
        QString text;
        bool question;
        bool yes;
    };
    std::deque<Step> script_;
};

class DeskTest : public ::testing::Test {
protected:
    virtual Edition edition() const { return Edition::Barcode; }
    // A new folder's test-name master holds the rows that lead the utility menu to its
    // forms without an entry; tests start without them (a lab's own test list) unless the
    // fixture keeps them.
    virtual bool keepsNewFolderMenuTests() const { return false; }
    void SetUp() override;
    void TearDown() override;

    QSqlDatabase programDb() const;
    // Adds a user to USM of the program-folder file (which is also the data file here).
    void addUser(const QString& name, const QString& password, const QString& type);
    // Creates the test table of the test master with the columns the menus read.
    void addTest(int code, const QVariant& akey, const QVariant& name);
    // Writes a settings column to the settings row and to the loaded values (the main screen
    // reads the row again each time it loads); the report medium D_RPT_TY also to its kept row.
    void setSetting(const QString& column, const QVariant& value);
    // Runs one statement on the program-folder database and fails the test when it fails.
    void sql(const QString& statement, const QVariantList& values = {});
    // Registers stand-in forms of these names, so that a test sees which form was opened.
    void standIns(const QStringList& names, VbForm::Kind kind = VbForm::Kind::TopLevel);
    // The first column of every row the query returns, as text.
    QStringList column(const QString& query, const QVariantList& values = {});
    // Logs in through the login form as the given user (already added).
    void logIn(const QString& name, const QString& password);

    ScriptedPrompter prompts;
    QTemporaryDir home;
};

// A test of what the desks' account may and may not do: on the server under test when its
// desks work with an account of their own (scripts/test runs them so), skipped otherwise.
class DesksOwnAccountTest : public DeskTest {
protected:
    void SetUp() override;
};

// The bill numbers stored in a database's bill lines, in number order.
QStringList billNumbersIn(const QSqlDatabase& database);

// Shows a top-level window and makes it the active window, so focus changes fire.
void showActive(QWidget* w);
void typeInto(QWidget* w, const QString& text);
// Types each character into whichever widget has the focus at that moment, as a user does.
void typeKeys(const QString& text);
void pressKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
void pressEnter(QWidget* w);
void flushDeletes();

}  // namespace kesta::test
