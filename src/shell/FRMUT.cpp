/*
 * Builds the utility menu from the route table and the tests of TNMK, and turns a key press into
 * an opened form. Loading merges both into entries_, whose order is that of the rows in List1, so
 * one index serves both. Enter takes the current row; another key is looked up with
 * accessKeyIndex. Both end in choose, which closes the menu before dispatch opens the form, unless
 * the route keeps the menu open. A name without a route counts as a test.
 */
#include "shell/FRMUT.h"

#include "common/FormNames.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "shell/MenuRoutes.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>

namespace kesta {

MenuEntry testEntry(const QString& akey, const QString& testName)
{
    // Key "B" and name "SUGAR" list as "B-SUGAR", while the name stays "SUGAR".
    return {akey + QLatin1Char('-') + testName, testName};
}

QList<MenuEntry> utilityMenuEntries(const QList<MenuEntry>& tests, Edition edition)
{
    const QString& type = G().LOGIN_USER_TYPE;
    QList<MenuEntry> e;
    bool testsPlaced = false;
    for (const MenuRoute& r : utilityRoutes(edition)) {
        // Tested before isListed, so the tests land here even when this first lower route is
        // itself hidden.
        if (!r.beforeTests && !testsPlaced) {
            e += tests;
            testsPlaced = true;
        }
        if (isListed(r, type))
            e << MenuEntry{r.listed, r.listed.mid(2)};
    }
    if (!testsPlaced)
        e += tests;
    return e;
}

int accessKeyIndex(const QList<MenuEntry>& entries, const QString& key)
{
    // A space becomes empty here and selects nothing; otherwise it would match the entries listed
    // with a leading blank.
    const QString k = RTrim(key).toLower();
    if (k.isEmpty())
        return -1;
    // Tests stand above most routes, so a test with key D wins over "D-DOCTOR DETAILS".
    for (int i = 1; i < entries.size(); ++i)
        if (entries[i].text.left(1).toLower() == k)
            return i;
    return -1;
}

FRMUT::FRMUT() : VbForm(Name, Kind::MdiChild)
{
    setWindowTitle(QStringLiteral("UTILITIES"));
    setFormColour(this, QColor(128, 128, 255));

    Label1 = new QLabel(QStringLiteral("TEST NAME"), this);
    QFont lf(QStringLiteral("MS Sans Serif"), 10);
    lf.setBold(true);
    Label1->setFont(lf);
    setTwipsGeometry(Label1, 600, 120, 1815, 495);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(QFont(QStringLiteral("MS Sans Serif"), 12));
    setTwipsGeometry(List1, 2760, 600, 3615, 8460);

    Text1 = new QLineEdit(this);
    Text1->hide();
    setTwipsGeometry(Text1, 7320, 350, 3615, 492);

    VbEvents::on(List1).KeyPress = [this](int& k) { List1_KeyPress(k); };
    List1->setFocus();
}

QList<MenuEntry> FRMUT::readTests()
{
    QList<MenuEntry> tests;
    QSqlQuery q = db_.exec(QStringLiteral("SELECT AKEY, TEST_NAME FROM TNMK ORDER BY T_CODE"));
    // A failed query gives no tests, and the menu still shows its routes.
    while (q.isActive() && q.next()) {
        if (q.value(0).isNull() || q.value(1).isNull())
            continue;
        tests << testEntry(q.value(0).toString(), q.value(1).toString());
    }
    return tests;
}

void FRMUT::Form_Load()
{
    db_.reconnect();
    const QList<MenuEntry> tests = readTests();
    db_.release(FormDb::Release::Always);
    entries_ = utilityMenuEntries(tests, edition());
    List1->clear();
    for (const MenuEntry& e : entries_)
        List1->addItem(e.text);
    List1->setCurrentRow(0);
    List1->setFocus();
}

void FRMUT::Form_Activate()
{
    setFormGeometry(100, 1, 12000, 10000);
    List1->move(List1->x(), tw(600));
    Text1->move(Text1->x(), tw(350));
}

// Closing the menu brings up FRMI. This is why choose unloads before it dispatches: the other way
// round, FRMI would come up after the chosen form.
void FRMUT::Form_Unload() { Forms().show(forms::FRMI); }

void FRMUT::chooseCurrent()
{
    const int row = List1->currentRow();
    if (row < 0 || row >= entries_.size())
        return;
    choose(entries_[row].name, false);
}

void FRMUT::choose(const QString& name, bool byAccessKey)
{
    G().CUR_TEST_NAME = name;
    const MenuRoute* r = findRoute(utilityRoutes(edition()), Trim(name));
    if (r && r->keepsMenu) {
        // The menu stays open behind the form; when nothing opens, it closes as for any entry.
        if (openRoute(*r, G().LOGIN_USER_TYPE, byAccessKey).isEmpty())
            Unload();
        return;
    }
    Unload();
    dispatch(name, byAccessKey, edition());
}

void FRMUT::List1_KeyPress(int& keyAscii)
{
    const int typed = keyAscii;
    // Zero swallows the key, so the typed value is saved first.
    keyAscii = 0;
    if (typed == 13) {
        chooseCurrent();
        return;
    }
    G().CUR_TEST_NAME = QString(QChar(typed));
    db_.release();
    const int i = accessKeyIndex(entries_, QString(QChar(typed)));
    if (i < 0) {
        // No entry has that key: the test master opens on the first entry's name.
        if (entries_.isEmpty())
            return;
        List1->setCurrentRow(0);
        G().CUR_TEST_NAME = entries_[0].name;
        Unload();
        Forms().show(forms::FRMTEJE);
        return;
    }
    List1->setCurrentRow(i);
    choose(entries_[i].name, true);
}

void FRMUT::dispatch(const QString& chosen, bool byAccessKey, Edition edition)
{
    const QString name = Trim(chosen);
    // A route is final even when it refuses the user. A test named "STOCK" therefore opens the
    // stock form, not the test master.
    if (const MenuRoute* r = findRoute(utilityRoutes(edition), name)) {
        openRoute(*r, G().LOGIN_USER_TYPE, byAccessKey);
        return;
    }
    // Every other name is a test: the test master opens on it.
    Forms().show(forms::FRMTEJE);
}

}  // namespace kesta
