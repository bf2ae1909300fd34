// The descriptive-test launcher driven by keys: its list, type-ahead, access keys and the
// forms it opens.
#include "reports/FRMRP_D.h"
#include "support/DeskTest.h"

#include "common/Globals.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

using namespace kesta;
using namespace kesta::test;

namespace {

const QStringList kTargets{"FRMGN", "FRMHIST", "FRMBILL", "FRMUT", "FRMI", "FRMTEJ", "FRMDR", "FRMRP"};

class LauncherTest : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        G().CUR_TEST_NAME.clear();
        standIns(kTargets, VbForm::Kind::MdiChild);
        // The launcher itself is the real form; only the forms it opens are replaced.
        Forms().add(FRMRP_D::Name, [] { return new FRMRP_D; });
    }
    void TearDown() override
    {
        G().CUR_TEST_NAME.clear();
        DeskTest::TearDown();
    }
    // The key is a QVariant so that a test can store NULL, which leaves the entry out of the list.
    void addDescriptive(int code, const QVariant& key, const QString& name, const QString& type = "Descriptive")
    {
        sql(QStringLiteral("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, RPT_TYPE) VALUES (?, ?, ?, ?)"),
            {code, key, name, type});
    }
    // A template line with its report type; the line type is set apart from it so that
    // reading the one for the other shows.
    void addTemplate(const QString& test, const QString& reportType, const QString& lineType = "Single")
    {
        sql(QStringLiteral("INSERT INTO TSDT (TEST_NAME, T_CODE, RPT_TYPE, TS_TYPE) VALUES (?, 1, ?, ?)"),
            {test, reportType, lineType});
    }
    FRMRP_D* open()
    {
        auto* f = qobject_cast<FRMRP_D*>(Forms().show(FRMRP_D::Name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    static QStringList entries(FRMRP_D* f)
    {
        QStringList out;
        for (int i = 0; i < f->List1->count(); ++i)
            out << f->List1->item(i)->text();
        return out;
    }
    // The result follows the order of kTargets and not the order of opening. An empty list means
    // that none of them was loaded.
    static QStringList opened()
    {
        QStringList o;
        for (const QString& t : kTargets)
            if (Forms().isLoaded(t))
                o << t;
        return o;
    }
    static void closeTargets()
    {
        for (const QString& t : kTargets)
            Forms().unload(t);
    }
};

}  // namespace

TEST_F(LauncherTest, ListsDescriptiveTestsWithAKeyThenExit)
{
    addDescriptive(3, QStringLiteral("W"), QStringLiteral("WIDAL"));
    addDescriptive(1, QStringLiteral("H"), QStringLiteral("HISTOPATH"));
    addDescriptive(2, QVariant(), QStringLiteral("NO KEY"));
    addDescriptive(4, QStringLiteral("C"), QStringLiteral("CBC"), QStringLiteral("Value"));
    FRMRP_D* f = open();
    // The rows are inserted out of order and listed by T_CODE: 1 is HISTOPATH and 3 is WIDAL. Code
    // 2 has no key and code 4 is not descriptive, so both are left out, and EXIT is added last.
    EXPECT_EQ(entries(f), (QStringList{"H-HISTOPATH", "W-WIDAL", " -EXIT"}));
    EXPECT_EQ(f->List1->currentRow(), 0);
    EXPECT_EQ(f->windowTitle(), QString());
    Forms().unload(FRMRP_D::Name);

    sql(QStringLiteral("DELETE FROM TNMK"));
    f = open();
    EXPECT_EQ(entries(f), QStringList{" -EXIT"});
    f->List1->setFocus();
    // With no tests, EXIT is the first and current entry, so Enter closes the launcher.
    pressEnter(f->List1);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMRP_D::Name));
}

TEST_F(LauncherTest, TypeAheadMatchesFromTheSecondEntryAndRefusesWhatMatchesNothing)
{
    addDescriptive(1, QStringLiteral("h"), QStringLiteral("HISTOPATH"));
    addDescriptive(2, QStringLiteral("H"), QStringLiteral("HBA1C NOTE"));
    addDescriptive(3, QStringLiteral("W"), QStringLiteral("WIDAL"));
    FRMRP_D* f = open();
    f->Text1->setFocus();
    typeKeys(QStringLiteral("h"));
    EXPECT_EQ(f->List1->currentRow(), 1);  // entry 0 is never found by typing
    EXPECT_EQ(f->Text1->text(), QStringLiteral("h"));
    typeKeys(QStringLiteral("o"));         // no entry begins "ho": refused
    EXPECT_EQ(f->Text1->text(), QStringLiteral("h"));
    EXPECT_EQ(f->List1->currentRow(), 1);
    // The text is matched without regard to case against the whole entry, key and dash included:
    // "h-hb" finds "H-HBA1C NOTE" at row 1. The refused "o" left no trace, so typing goes on from
    // "h".
    typeKeys(QStringLiteral("-hb"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("h-hb"));
    EXPECT_EQ(G().CUR_TEST_NAME, QStringLiteral("h-hb"));
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("h-h"));
    pressKey(Qt::Key_Down);
    // Down only hands the focus to the list; the entry found by typing stays selected.
    EXPECT_EQ(f->List1->currentRow(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->List1->hasFocus(); }, 1000));
}

TEST_F(LauncherTest, EnterAndAccessKeysOpenTheirForms)
{
    // The list follows the codes, so rows 0 to 5 are WIDAL, NO TEMPLATE, GENERAL, UTILITY, VALUE
    // TEMPLATE and DENGUE NOTE. GENERAL has no template lines and still opens FRMGN at row 2.
    addDescriptive(1, QStringLiteral("W"), QStringLiteral("WIDAL"));
    addDescriptive(2, QStringLiteral("N"), QStringLiteral("NO TEMPLATE"));
    addDescriptive(3, QStringLiteral("G"), QStringLiteral("GENERAL"));
    addDescriptive(4, QStringLiteral("U"), QStringLiteral("UTILITY"));
    addDescriptive(5, QStringLiteral("V"), QStringLiteral("VALUE TEMPLATE"));
    addDescriptive(6, QStringLiteral("D"), QStringLiteral("DENGUE NOTE"));
    addTemplate(QStringLiteral("WIDAL"), QStringLiteral("Descriptive"));
    addTemplate(QStringLiteral("DENGUE NOTE"), QStringLiteral("Descriptive"));
    // The two types are crossed on purpose: the report type Value sends key V to FRMI, while
    // reading the line type would send it to FRMGN.
    addTemplate(QStringLiteral("VALUE TEMPLATE"), QStringLiteral("Value"), QStringLiteral("Descriptive"));
    G().CUR_USER_TYPE = QStringLiteral("USER");

    // Enter and an access key differ for the same test. Enter leaves the launcher open and does
    // nothing for a test without a template, whereas a key closes the launcher and names such a
    // test in a message. VALUE TEMPLATE opens FRMGN by Enter at row 4, but FRMI by its key.
    const struct {
        const char* how;    // "enter:<row>" or "key:<char>"
        const char* opens;  // "" nothing
        bool staysOpen;
        const char* message;
    } cases[] = {
        {"enter:0", "FRMGN", true, nullptr},         // a test with template lines
        {"enter:1", "", true, nullptr},              // none: nothing, no message
        {"enter:2", "FRMGN", true, nullptr},
        {"enter:3", "", true, "You  are not Authorised"},
        {"enter:4", "FRMGN", true, nullptr},         // any template lines do
        {"key:w", "", false, nullptr},               // the first entry is never found by its key
        {"key:d", "FRMGN", false, nullptr},          // by the report type, not the line type
        {"key:n", "", false, "NO TEMPLATE"},
        {"key:v", "FRMI", false, nullptr},
        {"key:u", "", false, "You  are not Authorised"},  // the same right on every path
        {"key:z", "", false, nullptr},               // no such key: the launcher just closes
    };
    for (const auto& c : cases) {
        closeTargets();
        FRMRP_D* f = open();
        closeTargets();  // whatever the program showed on its own before the choice
        const QString how = QString::fromLatin1(c.how);
        // The message has to be announced before the key is pressed, because it appears while the
        // key is being handled.
        if (c.message)
            prompts.expect(QString::fromLatin1(c.message));
        f->List1->setFocus();
        if (how.startsWith(QLatin1String("enter:"))) {
            // The row number follows the six characters of "enter:"; in the other branch the key
            // follows the four of "key:".
            f->List1->setCurrentRow(how.mid(6).toInt());
            pressEnter(f->List1);
        } else {
            QTest::keyClicks(f->List1, how.mid(4));
        }
        // Closing is completed by a deferred delete, so this must run before asking what is still
        // loaded.
        flushDeletes();
        EXPECT_EQ(opened(), c.opens[0] ? QStringList{QString::fromLatin1(c.opens)} : QStringList()) << c.how;
        EXPECT_EQ(Forms().isLoaded(FRMRP_D::Name), c.staysOpen) << c.how;
        EXPECT_FALSE(Forms().isLoaded(QStringLiteral("FRMRP"))) << c.how;
        prompts.verifyDone();
        closeTargets();
        Forms().unload(FRMRP_D::Name);
        flushDeletes();
    }
    // A key that matches nothing leaves the first entry's name.
    EXPECT_EQ(G().CUR_TEST_NAME, QStringLiteral("WIDAL"));
}

TEST_F(LauncherTest, OneOfTheFirstFourSignaturesAtATime)
{
    FRMRP_D* f = open();
    f->Check1->setChecked(true);
    f->Check5->setChecked(true);
    f->Check3->setChecked(true);
    // Checking Check3 clears Check1, but Check5 lies outside the group and keeps its state.
    // Clearing Check3 afterwards does not bring Check1 back, so the group may be left with none
    // checked.
    EXPECT_FALSE(f->Check1->isChecked());
    EXPECT_TRUE(f->Check3->isChecked());
    EXPECT_TRUE(f->Check5->isChecked());
    f->Check3->setChecked(false);
    EXPECT_FALSE(f->Check1->isChecked());
}

TEST_F(LauncherTest, FunctionKeysAndExit)
{
    G().CUR_USER_TYPE = QStringLiteral("ADM");
    const struct {
        Qt::Key key;
        const char* opens;
    } cases[] = {{Qt::Key_F3, "FRMTEJ"}, {Qt::Key_F6, "FRMUT"}, {Qt::Key_F7, "FRMDR"}};
    for (const auto& c : cases) {
        FRMRP_D* f = open();
        // Forms shown while the launcher was opening are removed, so that only the one opened by
        // the key is counted.
        closeTargets();
        QTest::keyClick(f->Text1, c.key);
        flushDeletes();
        EXPECT_EQ(opened(), QStringList{QString::fromLatin1(c.opens)}) << c.opens;
        // The launcher gives way to the form it opens, so each key needs a newly opened launcher.
        EXPECT_FALSE(Forms().isLoaded(FRMRP_D::Name));
        closeTargets();
    }
    // Someone who is no administrator stays in the launcher.
    G().CUR_USER_TYPE = QStringLiteral("USER");
    FRMRP_D* f = open();
    closeTargets();
    prompts.expect(QStringLiteral("You  are not Authorised"));
    QTest::keyClick(f->Text1, Qt::Key_F6);
    flushDeletes();
    // The refusal must both open nothing and leave the launcher up, unlike F6 for an
    // administrator, which opens FRMUT and closes it.
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_TRUE(Forms().isLoaded(FRMRP_D::Name));

    // Esc asks; No stays.
    prompts.answer(QStringLiteral("EXIT"), false);
    QTest::keyClick(f->Text1, Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(Forms().isLoaded(FRMRP_D::Name));
    prompts.verifyDone();
}
