/*
 * Prepares the program folder, database and shared state for a test, and supplies the key, window
 * and query helpers that tests drive the desk with. SetUp points the shared state at the new
 * folder and installs the scripted prompter last; TearDown unloads the forms before it closes the
 * connections. The prompter matches boxes against a queue in order, and a differing text or kind
 * fails the test without stopping it.
 */
#include "support/DeskTest.h"

#include "common/AppPaths.h"
#include "common/Log.h"
#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/VbForm.h"
#include "shell/ProgramState.h"
#include "shell/ShellForms.h"
#include "shell/frmlogin.h"
#include "support/TestServer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta::test {

void ScriptedPrompter::info(const QString& text, Icon icon)
{
    shown << text;
    icons << icon;
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected message: \"" << text.toStdString() << "\"";
        return;
    }
    const Step s = script_.front();
    script_.pop_front();
    // A wrong kind or text still uses up the step, so one slip does not shift the boxes that
    // follow.
    EXPECT_FALSE(s.question) << "expected the question \"" << s.text.toStdString() << "\", got the message \""
                             << text.toStdString() << "\"";
    EXPECT_EQ(text, s.text);
}

bool ScriptedPrompter::askYesNo(const QString& text, Icon icon)
{
    shown << text;
    icons << icon;
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected question: \"" << text.toStdString() << "\"";
        return false;
    }
    const Step s = script_.front();
    script_.pop_front();
    EXPECT_TRUE(s.question) << "expected the message \"" << s.text.toStdString() << "\", got the question \""
                            << text.toStdString() << "\"";
    EXPECT_EQ(text, s.text);
    // A step queued by expect carries yes as false, so a question met in its place is answered No.
    return s.yes;
}

bool ScriptedPrompter::askYesNoDefaultNo(const QString& text, Icon icon)
{
    askedDefaultNo << text;
    return askYesNo(text, icon);
}

void ScriptedPrompter::verifyDone()
{
    for (const Step& s : script_)
        ADD_FAILURE() << "expected box not shown: \"" << s.text.toStdString() << "\"";
    // Emptied so that a box reported here is not reported again by a later call, such as the one
    // in TearDown.
    script_.clear();
}

// An ASSERT that fails here ends SetUp; GoogleTest then leaves out the test body but still runs
// TearDown.
void DeskTest::SetUp()
{
    ASSERT_TRUE(home.isValid());
    resetProgramState();
    ASSERT_TRUE(AppPaths::setHome(home.path()));
    G().edition = edition();
    Forms().setEdition(edition());
    S().G_D_DATA_FL = useServerUnderTest() ? serverUnderTest()->name : db::programFolderFile();
    QString error;
    ASSERT_TRUE(ensureProgramDatabase(edition(), &error)) << error.toStdString();
    if (!keepsNewFolderMenuTests())
        for (const QString& name : newFileMenuTests())
            sql(QStringLiteral("DELETE FROM TNMK WHERE TEST_NAME = ?"), {name});
    registerAllForms();
    Prompter::install(&prompts);
}

void DeskTest::TearDown()
{
    // Forms go while the prompter is installed and the database open, so a box shown on unloading
    // still meets the script and fails the test if unexpected.
    Forms().unloadAll();
    Forms().setEdition(Edition::Barcode);
    flushDeletes();
    prompts.verifyDone();
    // prompts dies with the fixture, so it must not stay installed.
    Prompter::install(nullptr);
    db::closeAll();
    resetProgramState();
}

QSqlDatabase DeskTest::programDb() const { return db::connectionFor(db::programFolderFile()); }

void DeskTest::addUser(const QString& name, const QString& password, const QString& type)
{
    QString error;
    // The desks' account of a server writes no user rows of its own: the owner's does.
    if (const auto owner = serverOwner(); owner && serverUnderTest() && owner->user != serverUnderTest()->user) {
        QSqlDatabase d = db::openServer(*owner, &error);
        ASSERT_TRUE(d.isOpen()) << error.toStdString();
        ASSERT_TRUE(users::add(d, name, password, type, &error)) << error.toStdString();
        d.close();
        return;
    }
    ASSERT_TRUE(users::add(programDb(), name, password, type, &error)) << error.toStdString();
}

void DeskTest::sql(const QString& statement, const QVariantList& values)
{
    QString error;
    // The desks' account may not change tables; a test that stands for a broken database
    // does it as the owner would.
    if (changesTables(statement)) {
        EXPECT_TRUE(runAsOwner(statement, values, &error)) << statement.toStdString() << ": " << error.toStdString();
        return;
    }
    EXPECT_TRUE(db::exec(programDb(), statement, values, &error).isActive())
        << statement.toStdString() << ": " << error.toStdString();
}

void DeskTest::standIns(const QStringList& names, VbForm::Kind kind)
{
    // name and kind are captured by copy, because the form is made when it is opened, after the
    // loop has ended.
    for (const QString& name : names)
        Forms().add(name, [name, kind] { return new VbForm(name, kind); });
}

// A NULL comes back as an empty string, so the two cannot be told apart here. A failed query is
// reported and gives an empty list.
QStringList DeskTest::column(const QString& query, const QVariantList& values)
{
    QStringList out;
    QString error;
    QSqlQuery q = db::exec(programDb(), query, values, &error);
    EXPECT_TRUE(q.isActive()) << query.toStdString() << ": " << error.toStdString();
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void DeskTest::setSetting(const QString& column, const QVariant& value)
{
    sql(QStringLiteral("UPDATE RPTSS SET \"%1\" = ?").arg(column), {value});
    // The report medium is kept in a table of its own as well, equal to the row's, as the
    // configuration editor stores it.
    if (column.compare(QStringLiteral("D_RPT_TY"), Qt::CaseInsensitive) == 0)
        sql(QStringLiteral("UPDATE COMPD SET RPT_TYPE = ?"), {value});
    EXPECT_TRUE(S().set(column, value)) << column.toStdString();
}

void DeskTest::addTest(int code, const QVariant& akey, const QVariant& name)
{
    sql(QStringLiteral("CREATE TABLE IF NOT EXISTS TNMK (TEST_NAME TEXT, T_CODE INTEGER, AKEY TEXT)"));
    sql(QStringLiteral("INSERT INTO TNMK (TEST_NAME, T_CODE, AKEY) VALUES (?, ?, ?)"), {name, code, akey});
}

// Moves through the login form with Enter, as a user would. A failed ASSERT leaves logIn but not
// the calling test, which runs on unless it checks for the failure.
void DeskTest::logIn(const QString& name, const QString& password)
{
    auto* login = Forms().show(frmlogin::Name);
    ASSERT_NE(login, nullptr);
    auto* f = qobject_cast<frmlogin*>(login);
    showActive(f);
    f->TXTUSER->setFocus();
    typeInto(f->TXTUSER, name);
    pressEnter(f->TXTUSER);
    typeInto(f->TXTPASS, password);
    pressEnter(f->TXTPASS);
    ASSERT_TRUE(f->Command1->isEnabled());
    pressEnter(f->Command1);
    flushDeletes();
}

void showActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    // Activation may arrive from the window system later, so focus checks made before this wait
    // could still see the old window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

void typeInto(QWidget* w, const QString& text) { QTest::keyClicks(w, text); }

void typeKeys(const QString& text)
{
    for (const QChar c : text) {
        // Looked up for each character, since typing may move the focus: the first may open an
        // editor that has to get the second.
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr) << "no widget has the focus";
        QTest::keyClicks(w, QString(c));
    }
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers mods)
{
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr) << "no widget has the focus";
    QTest::keyClick(w, key, mods);
}

void pressEnter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

void flushDeletes()
{
    // processEvents alone does not reliably delete objects given to deleteLater, hence the
    // explicit sends; the second one takes deletions posted by the events handled in between.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


QStringList billNumbersIn(const QSqlDatabase& database)
{
    QStringList out;
    QString error;
    // A bill can have several rows, hence DISTINCT: rows 7, 7 and 9 give 7 and 9.
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT DISTINCT BILL_NO FROM SALES ORDER BY BILL_NO"), {}, &error);
    EXPECT_TRUE(q.isActive()) << error.toStdString();
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void DesksOwnAccountTest::SetUp()
{
    const auto desk = serverUnderTest();
    // The skip returns before DeskTest::SetUp, so no database is prepared, yet TearDown still runs
    // and must cope with that.
    if (!desk || serverOwner()->user == desk->user)
        GTEST_SKIP() << "needs a database server whose desks have an account of their own (scripts/test)";
    DeskTest::SetUp();
}

}  // namespace kesta::test
