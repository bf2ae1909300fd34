/*
 * Checks which entries the utility menu lists for a user type and a set of switches, and which
 * form, message or silence each choice leads to. The fixture registers empty probe forms under the
 * names the menu opens, so a choice is judged by which of those names is loaded afterwards. Most
 * tests set switches and test rows first, then open the menu for a type, choose by Enter or by
 * access key, and compare the loaded forms; one calls the dispatcher directly. Forms stay loaded
 * between steps, so a test that makes several choices must unload them before the next one.
 */
#include "support/DeskTest.h"

#include "common/Globals.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/VbForm.h"
#include "shell/FRMI.h"
#include "shell/FRMUT.h"

#include <QListWidget>

using namespace kesta;
using namespace kesta::test;

namespace {

// Stands for a form of another part of the desk, so the tests see what the menu opened.
class ProbeForm : public VbForm {
public:
    explicit ProbeForm(const QString& name) : VbForm(name, Kind::TopLevel) {}
};

// The names must be spelled exactly as the menu asks for them, and a form missing from this list
// goes unnoticed by opened(). The user master is not here: it is opened as the real form and
// looked for by its own name.
const QStringList kTargets = {
    "FRMBILLed", "FRMBILLE", "FRMDUECOL", "FRMBILLD", "FRMDRE", "FRMDR", "FRMRPL", "FRMTADD", "FRMRMA",
    "FRMNM", "FRMPUR", "FRMSTOCK", "FRMDULIST", "FRMSLR", "FRMDELREC", "frmuna", "FRMSPD", "FRM_GNAD",
    "FRM_GPAD", "FRMPRINTER", "FRMCLEAN", "FRM_CONFO", "FRMBCP", "FRMRCP", "FRMTEJE", "rm"};

}  // namespace

class UtilityMenu : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        // The name is captured by value because the factory is kept and called long after the loop
        // has ended.
        for (const QString& t : kTargets)
            Forms().add(t, [t] { return new ProbeForm(t); });
        // The tests are added out of order on purpose. The menu is expected to show C-CBC (1),
        // L-LIPID PROFILE (2) and -ESR (3), which proves that it sorts by the number and not by
        // the order of adding.
        addTest(2, QStringLiteral("L"), QStringLiteral("LIPID PROFILE"));
        addTest(1, QStringLiteral("C"), QStringLiteral("CBC"));
        addTest(3, QStringLiteral(""), QStringLiteral("ESR"));      // empty key: listed
        addTest(4, QVariant(), QStringLiteral("NO KEY"));           // no key: not listed
            }

    // The login type has to be in place before the form is shown, and so do any settings and test
    // rows the caller wants to see in the list. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value, so a failed opening still returns null.
    FRMUT* openMenu(const QString& type)
    {
        G().LOGIN_USER_TYPE = type;
        G().MENU_LEVEL = 15;
        auto* menu = qobject_cast<FRMUT*>(Forms().show(FRMUT::Name));
        EXPECT_NE(menu, nullptr);
        return menu;
    }
    // Keeps the order of the list box, so an index into the result is also the row number; enterOn
    // relies on that.
    QStringList texts(FRMUT* m)
    {
        QStringList t;
        for (int i = 0; i < m->List1->count(); ++i)
            t << m->List1->item(i)->text();
        return t;
    }
    // Chooses the entry with this text by moving to it and pressing Enter.
    void enterOn(FRMUT* m, const QString& text)
    {
        // The text must match the whole entry, with its leading blanks: "  DUES COLLECTION" is
        // found, "DUES COLLECTION" gives -1 and fails below. The pending deletions are run at the
        // end so that the caller sees the forms as they are after the choice.
        const int row = texts(m).indexOf(text);
        ASSERT_GE(row, 0) << text.toStdString();
        m->List1->setCurrentRow(row);
        pressEnter(m->List1);
        flushDeletes();
    }
    // The result follows the order of kTargets, not the order of opening, and an unexpected second
    // form shows up in it as well.
    QStringList opened() const
    {
        QStringList o;
        for (const QString& t : kTargets)
            if (Forms().isLoaded(t))
                o << t;
        return o;
    }
};

TEST_F(UtilityMenu, EntriesFollowTheUserTypeAndTheSwitches)
{
    // The values are chosen to show how switches are read: " 1" with a blank in front still lists
    // 4-DATA CLEAR, and 2 counts as on for the backup and restore entries. The full comparison
    // also proves that the test without a key is left out while the one with an empty key appears
    // as "-ESR".
    setSetting(QStringLiteral("D_EDFM"), 1);
    setSetting(QStringLiteral("D_FRM_CL_SHOW"), QStringLiteral(" 1"));
    setSetting(QStringLiteral("D_CNFG_SHOW"), 1);
    setSetting(QStringLiteral("D_BCP_SHOW"), 2);
    FRMUT* m = openMenu(users::SUADM);
    EXPECT_EQ(texts(m), (QStringList{"  BILL EDIT/MODIFY", "  DUES COLLECTION", "C-CBC", "L-LIPID PROFILE",
                                     "-ESR", "D-DOCTOR DETAILS", "P-PATHOLOGIST DETAILS", " -SPECI MEN",
                                     " -GENDER ADD", " -TEST GROUP ADD", "U-USER MASTER", "3-USER CHECK LIST",
                                     "A-ADD TEST NAME", "2-SALE REGISTER", "  PURCHASE", "  PRODUCT MASTER",
                                     "6-PRINTER SETUP", "4-DATA CLEAR", "5-CONFIGURATION", "6-BACKUP DATA",
                                     "7-RESTORE DATA"}));
    EXPECT_EQ(m->List1->currentRow(), 0);
    EXPECT_EQ(G().CONN_OPEN, 0);
    // Unloaded here and after each case below, so that every list comes from a newly made form.
    Forms().unload(FRMUT::Name);

    // With D_EDFM at 0 the first entry reads BILL CANCILLATION in place of BILL EDIT/MODIFY.
    // Printer setup depends on the type SUADM alone; configuration, backup and restore need that
    // type and their switch. Data clear follows its switch only, so ADM sees it too, and "0", "x"
    // and an empty text all count as off.
    const struct {
        const char* type;
        int edfm;
        const char* clearShow;
        int cnfg, bcp;
        QStringList present, absent;
    } cases[] = {
        {"SADM", 0, "0", 1, 1, {"  BILL CANCILLATION"}, {"6-PRINTER SETUP", "4-DATA CLEAR", "5-CONFIGURATION", "6-BACKUP DATA"}},
        {"ADM", 1, "1", 1, 1, {"4-DATA CLEAR"}, {"6-PRINTER SETUP", "5-CONFIGURATION", "7-RESTORE DATA"}},
        {"SUADM", 1, "", 0, 0, {"6-PRINTER SETUP"}, {"4-DATA CLEAR", "5-CONFIGURATION", "6-BACKUP DATA"}},
        {"SUADM", 1, "x", 1, 0, {"5-CONFIGURATION"}, {"4-DATA CLEAR", "6-BACKUP DATA", "7-RESTORE DATA"}},
    };
    for (const auto& c : cases) {
        setSetting(QStringLiteral("D_EDFM"), c.edfm);
        setSetting(QStringLiteral("D_FRM_CL_SHOW"), QString::fromLatin1(c.clearShow));
        setSetting(QStringLiteral("D_CNFG_SHOW"), c.cnfg);
        setSetting(QStringLiteral("D_BCP_SHOW"), c.bcp);
        FRMUT* menu = openMenu(QString::fromLatin1(c.type));
        const QStringList t = texts(menu);
        for (const QString& p : c.present)
            EXPECT_TRUE(t.contains(p)) << c.type << " lacks " << p.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(t.contains(a)) << c.type << " has " << a.toStdString();
        Forms().unload(FRMUT::Name);
    }
}

TEST_F(UtilityMenu, RightsAndRefusalTexts)
{
    setSetting(QStringLiteral("D_FRM_CL_SHOW"), QStringLiteral("1"));
    setSetting(QStringLiteral("D_CNFG_SHOW"), 1);
    setSetting(QStringLiteral("D_BCP_SHOW"), 1);
    // Being listed is not the same as being allowed: ADM sees 4-DATA CLEAR and is refused on
    // choosing it. The blank in front of the sale register's message is part of the expected text,
    // since the others have none.
    const struct {
        const char* type;
        const char* entry;
        const char* message;  // nullptr: no message
        const char* opens;    // nullptr: nothing opens
    } cases[] = {
        {"SADM", "  BILL EDIT/MODIFY", nullptr, "FRMBILLed"},
        {"ADM", "  BILL EDIT/MODIFY", "YOU ARE NOT AUTHORISED", nullptr},
        {"SUADM", "  DUES COLLECTION", "YOU ARE NOT AUTHORISED", nullptr},
        {"SADM", "  DUES COLLECTION", nullptr, "FRMDUECOL"},
        {"ADM", "2-SALE REGISTER", " YOU ARE NOT AUTHORISED", nullptr},
        {"SADM", "2-SALE REGISTER", nullptr, "FRMSLR"},
        {"SUADM", "U-USER MASTER", nullptr, nullptr},  // refused without a word
        {"ADM", "4-DATA CLEAR", "YOU ARE NOT AUTHORISED", nullptr},
        {"SADM", "4-DATA CLEAR", nullptr, "FRMCLEAN"},
        {"SUADM", "6-BACKUP DATA", nullptr, "FRMBCP"},
        {"SUADM", "5-CONFIGURATION", nullptr, "FRM_CONFO"},
        {"ADM", "D-DOCTOR DETAILS", nullptr, "FRMDRE"},
        {"ADM", " -SPECI MEN", nullptr, "FRMSPD"},
        {"ADM", "C-CBC", nullptr, "FRMTEJE"},
    };
    for (const auto& c : cases) {
        FRMUT* m = openMenu(QString::fromLatin1(c.type));
        // The message has to be announced before the choice, because it comes up while the key
        // press is still being handled.
        if (c.message)
            prompts.expect(QString::fromLatin1(c.message));
        enterOn(m, QString::fromLatin1(c.entry));
        // The configuration and the data clearing are worked over the menu, which stays open
        // when they open; every other entry, and a refused one, closes it.
        const bool menuStays = c.opens && (QLatin1String(c.entry) == QLatin1String("5-CONFIGURATION") ||
                                           QLatin1String(c.entry) == QLatin1String("4-DATA CLEAR"));
        EXPECT_EQ(Forms().isLoaded(FRMUT::Name), menuStays) << c.entry;
        if (!menuStays)
            EXPECT_TRUE(Forms().isLoaded(FRMI::Name)) << "the main screen shows when the menu closes";
        // Does away with the menu in the cases where it stays open, so that the next openMenu
        // starts from a new one.
        Forms().unload(FRMUT::Name);
        EXPECT_EQ(opened(), c.opens ? QStringList{QString::fromLatin1(c.opens)} : QStringList{})
            << c.type << " " << c.entry;
        // Leaves no probe form behind; otherwise the next case would find this one's form in
        // opened().
        for (const QString& t : kTargets)
            Forms().unload(t);
        flushDeletes();
    }
}

TEST_F(UtilityMenu, DeletingFormsNeedTheSupervisorType)
{
    // Reached only through tests of those names; they delete data, so they ask for "SADM".
    addTest(5, QStringLiteral("X"), QStringLiteral("BILL DELETE"));
    addTest(6, QStringLiteral("Y"), QStringLiteral("DELETE RECORDS"));
    // Two types and two keys make four refusals, each with its own message. The menu is opened
    // anew each time because a refused choice closes it. The small letters also find the entries
    // listed under X and Y.
    for (const char* type : {"ADM", "SUADM"}) {
        for (const char* key : {"x", "y"}) {
            prompts.expect(users::NOT_AUTHORISED);
            FRMUT* m = openMenu(QString::fromLatin1(type));
            QTest::keyClicks(m->List1, QString::fromLatin1(key));
            flushDeletes();
            EXPECT_TRUE(opened().isEmpty());
        }
    }
    FRMUT* m = openMenu(users::SADM);
    QTest::keyClicks(m->List1, QStringLiteral("X"));
    flushDeletes();
    EXPECT_EQ(opened(), QStringList{QStringLiteral("FRMBILLD")});
}

TEST_F(UtilityMenu, AccessKeys)
{
    setSetting(QStringLiteral("D_BCP_SHOW"), 1);
    // Key 6 opens printer setup even when backup is listed.
    FRMUT* m = openMenu(users::SUADM);
    // Both 6-PRINTER SETUP and 6-BACKUP DATA answer to this key. The search goes down the list and
    // stops at the first match, and printer setup stands higher.
    QTest::keyClicks(m->List1, QStringLiteral("6"));
    flushDeletes();
    EXPECT_EQ(opened(), QStringList{QStringLiteral("FRMPRINTER")});
    Forms().unload(QStringLiteral("FRMPRINTER"));

    // A test whose key is D comes before the doctor entry and wins its key; keys ignore case.
    addTest(7, QStringLiteral("D"), QStringLiteral("DENGUE"));
    m = openMenu(users::ADM);
    QTest::keyClicks(m->List1, QStringLiteral("d"));
    flushDeletes();
    EXPECT_EQ(opened(), QStringList{QStringLiteral("FRMTEJE")});
    // The name handed over is the test's own, without the "D-" that the list puts before it.
    EXPECT_EQ(G().CUR_TEST_NAME, QStringLiteral("DENGUE"));
    Forms().unload(QStringLiteral("FRMTEJE"));

    // The bill entry chosen by its key opens the bill edit form instead of modification.
    addTest(8, QStringLiteral("B"), QStringLiteral("BILL EDIT/MODIFY"));
    m = openMenu(users::SADM);
    // The menu's own bill entry starts with blanks and cannot be reached by a key, so a test row
    // of the same name supplies the B. Pressing Enter on the menu's own entry opens FRMBILLed
    // instead, so the way of choosing decides between the two forms.
    QTest::keyClicks(m->List1, QStringLiteral("b"));
    flushDeletes();
    EXPECT_EQ(opened(), QStringList{QStringLiteral("FRMBILLE")});
    Forms().unload(QStringLiteral("FRMBILLE"));

    // A key no entry has opens the test master on the first entry's name.
    m = openMenu(users::ADM);
    // No message is announced, although ADM may not open the bill form: on this path the first
    // entry's text is only handed over as a test name and its rights are not asked for.
    QTest::keyClick(m->List1, Qt::Key_Escape);
    flushDeletes();
    EXPECT_EQ(opened(), QStringList{QStringLiteral("FRMTEJE")});
    EXPECT_EQ(G().CUR_TEST_NAME, QStringLiteral("BILL EDIT/MODIFY"));
}

TEST_F(UtilityMenu, TestNamesAreHandedOverWhole)
{
    FRMUT* m = openMenu(users::ADM);
    // An empty key leaves the dash at the front of the entry. The name passed on must be "ESR",
    // without the dash and with no letter cut off.
    enterOn(m, QStringLiteral("-ESR"));
    EXPECT_EQ(G().CUR_TEST_NAME, QStringLiteral("ESR"));
    EXPECT_EQ(opened(), QStringList{QStringLiteral("FRMTEJE")});
}

TEST_F(UtilityMenu, TheFormulationIsReachedThroughATestOfThatNameOnly)
{
    // No test of that name exists at this point, so the list holds just the menu's own entries and
    // the fixture's tests.
    FRMUT* m = openMenu(users::SUADM);
    for (const QString& t : texts(m))
        EXPECT_FALSE(t.contains(QStringLiteral("FORMULATION"))) << t.toStdString();
    Forms().unload(FRMUT::Name);
    flushDeletes();

    // A test row of that name lists it, and choosing it, by Enter or by its key, opens the
    // formulation form instead of the test master.
    addTest(9, QStringLiteral("F"), QStringLiteral("FORMULATION"));
    m = openMenu(users::ADM);
    enterOn(m, QStringLiteral("F-FORMULATION"));
    EXPECT_EQ(opened(), QStringList{QStringLiteral("FRMNM")});
    Forms().unload(QStringLiteral("FRMNM"));
    flushDeletes();
    m = openMenu(users::ADM);
    QTest::keyClicks(m->List1, QStringLiteral("f"));
    flushDeletes();
    EXPECT_EQ(opened(), QStringList{QStringLiteral("FRMNM")});
}

TEST(MenuEntries, AccessKeySearchSkipsTheFirstEntryAndBlanks)
{
    // Traced for "A": row 0 would match but is skipped, row 1 starts with a blank, and row 2,
    // "a-SECOND", matches with letter case ignored, so the answer is 2. A blank finds nothing
    // although row 1 begins with one, which keeps entries without a key out of reach; -1 means no
    // match.
    const QList<MenuEntry> e = {{"A-FIRST", "FIRST"}, {" -BLANK", "BLANK"}, {"a-SECOND", "SECOND"}, {"B-B", "B"}};
    EXPECT_EQ(accessKeyIndex(e, QStringLiteral("A")), 2);
    EXPECT_EQ(accessKeyIndex(e, QStringLiteral("b")), 3);
    EXPECT_EQ(accessKeyIndex(e, QStringLiteral(" ")), -1);
    EXPECT_EQ(accessKeyIndex(e, QStringLiteral("z")), -1);
}

TEST_F(UtilityMenu, EveryNameOpensItsFormForItsUserTypesOnly)
{
    setSetting(QStringLiteral("D_FRM_CL_SHOW"), QStringLiteral("1"));
    setSetting(QStringLiteral("D_CNFG_SHOW"), 1);
    setSetting(QStringLiteral("D_BCP_SHOW"), 1);
    const QString all = QStringLiteral("ADM SADM SUADM");
    // An empty list of types, as for HISTOPATH, splits into one empty text that equals no user
    // type, so all three are refused, and without a message. ANY TEST NAME stands for a name the
    // menu has no entry of its own for: such names go to the test master.
    const struct {
        const char* name;
        const char* form;     // nullptr: opens nothing
        const char* types;    // who may open it
        const char* refusal;  // told to the others; nullptr: refused without a word
    } cases[] = {
        {"BILL EDIT/MODIFY", "FRMBILLed", "SADM", "YOU ARE NOT AUTHORISED"},
        {"BILL CANCILLATION", "FRMBILLed", "SADM", "YOU ARE NOT AUTHORISED"},
        {"DUES COLLECTION", "FRMDUECOL", "SADM", "YOU ARE NOT AUTHORISED"},
        {"DOCTOR DETAILS", "FRMDRE", "ADM SADM SUADM", nullptr},
        {"PATHOLOGIST DETAILS", "FRMDR", "ADM SADM SUADM", nullptr},
        {"SPECI MEN", "FRMSPD", "ADM SADM SUADM", nullptr},
        {"GENDER ADD", "FRM_GNAD", "ADM SADM SUADM", nullptr},
        {"TEST GROUP ADD", "FRM_GPAD", "ADM SADM SUADM", nullptr},
        {"USER CHECK LIST", "FRMRPL", "ADM SADM SUADM", nullptr},
        {"ADD TEST NAME", "FRMTADD", "ADM SADM SUADM", nullptr},
        {"SALE REGISTER", "FRMSLR", "SADM", " YOU ARE NOT AUTHORISED"},
        {"PURCHASE", "FRMPUR", "ADM SADM SUADM", nullptr},
        {"PRODUCT MASTER", "FRMRMA", "ADM SADM SUADM", nullptr},
        {"PRINTER SETUP", "FRMPRINTER", "SUADM", "YOU ARE NOT AUTHORISED"},
        {"DATA CLEAR", "FRMCLEAN", "SADM", "YOU ARE NOT AUTHORISED"},
        {"CONFIGURATION", "FRM_CONFO", "SUADM", "YOU ARE NOT AUTHORISED"},
        {"BACKUP DATA", "FRMBCP", "SUADM", "YOU ARE NOT AUTHORISED"},
        {"RESTORE DATA", "FRMRCP", "SUADM", "YOU ARE NOT AUTHORISED"},
        {"FORMULATION", "FRMNM", "ADM SADM SUADM", nullptr},
        {"STOCK", "FRMSTOCK", "ADM SADM SUADM", nullptr},
        {"DUES LIST", "FRMDULIST", "ADM SADM SUADM", nullptr},
        {"COLLECTION CENTER", "frmuna", "ADM SADM SUADM", nullptr},
        {"BILL DELETE", "FRMBILLD", "SADM", "YOU ARE NOT AUTHORISED"},
        {"DELETE RECORDS", "FRMDELREC", "SADM", "YOU ARE NOT AUTHORISED"},
        {"CANCEL BILL", "rm", "SADM", "YOU ARE NOT AUTHORISED"},
        {"HISTOPATH", nullptr, "", nullptr},
        {"ANY TEST NAME", "FRMTEJE", "ADM SADM SUADM", nullptr},
    };
    for (const auto& c : cases) {
        for (const QString& type : all.split(' ')) {
            G().LOGIN_USER_TYPE = type;
            // The list is split and compared word by word, because "ADM" is also the end of "SADM"
            // and "SUADM"; a plain search in the text would wrongly allow it for the sale
            // register.
            const bool allowed = QString::fromLatin1(c.types).split(' ').contains(type);
            if (!allowed && c.refusal)
                prompts.expect(QString::fromLatin1(c.refusal));
            // Calls the dispatcher without a menu, so names that are not listed can be tried too.
            // With false, BILL EDIT/MODIFY leads to FRMBILLed, the form that Enter opens, not the
            // one reached by the access key.
            FRMUT::dispatch(QString::fromLatin1(c.name), false);
            flushDeletes();
            const QStringList expected =
                allowed && c.form ? QStringList{QString::fromLatin1(c.form)} : QStringList{};
            EXPECT_EQ(opened(), expected) << type.toStdString() << " " << c.name;
            // Needed after every type, not just every name: a form opened for ADM would otherwise
            // still be loaded when the next type is tried.
            for (const QString& t : kTargets)
                Forms().unload(t);
            flushDeletes();
        }
    }
    // The user master opens for the supervisor only, without a word to the others.
    G().LOGIN_USER_TYPE = users::ADM;
    // The refused type goes first, while the form is surely not loaded yet; after the supervisor's
    // turn it would be found whether or not ADM had opened it.
    FRMUT::dispatch(QStringLiteral("USER MASTER"), false);
    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("FRMADM")));
    G().LOGIN_USER_TYPE = users::SADM;
    FRMUT::dispatch(QStringLiteral("USER MASTER"), false);
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMADM")));
    Forms().unload(QStringLiteral("FRMADM"));
}
