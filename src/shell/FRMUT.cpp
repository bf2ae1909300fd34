#include "shell/FRMUT.h"

#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>

namespace kesta {

MenuEntry testEntry(const QString& akey, const QString& testName)
{
    return {akey + QLatin1Char('-') + testName, testName};
}

static MenuEntry fixed(const QString& text) { return {text, text.mid(2)}; }

QList<MenuEntry> utilityMenuEntries(const QList<MenuEntry>& tests)
{
    const Settings& s = S();
    const QString& type = G().LOGIN_USER_TYPE;
    QList<MenuEntry> e;
    e << fixed(s.G_D_EDFM >= 1 ? QStringLiteral("  BILL EDIT/MODIFY") : QStringLiteral("  BILL CANCILLATION"));
    e << fixed(QStringLiteral("  DUES COLLECTION"));
    e += tests;
    e << fixed(QStringLiteral("D-DOCTOR DETAILS")) << fixed(QStringLiteral("P-PATHOLOGIST DETAILS"))
      << fixed(QStringLiteral(" -SPECI MEN")) << fixed(QStringLiteral(" -GENDER ADD"))
      << fixed(QStringLiteral(" -TEST GROUP ADD"));
    if (G().MENU_LEVEL > 6)
        e << fixed(QStringLiteral("U-USER MASTER")) << fixed(QStringLiteral("3-USER CHECK LIST"));
    e << fixed(QStringLiteral("A-ADD TEST NAME")) << fixed(QStringLiteral("2-SALE REGISTER"))
      << fixed(QStringLiteral("  PURCHASE")) << fixed(QStringLiteral("  PRODUCT MASTER"));
    if (type == users::SUADM)
        e << fixed(QStringLiteral("6-PRINTER SETUP"));
    if (Val(s.G_D_FRM_CL_SHOW) > 0)
        e << fixed(QStringLiteral("4-DATA CLEAR"));
    if (type == users::SUADM && s.G_D_CNFG_SHOW >= 1)
        e << fixed(QStringLiteral("5-CONFIGURATION"));
    if (type == users::SUADM && s.G_D_BCP_SHOW >= 1)
        e << fixed(QStringLiteral("6-BACKUP DATA")) << fixed(QStringLiteral("7-RESTORE DATA"));
    return e;
}

int accessKeyIndex(const QList<MenuEntry>& entries, const QString& key)
{
    const QString k = RTrim(key).toLower();
    if (k.isEmpty())
        return -1;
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
    db_.close();
    G().CONN_OPEN = 0;
    entries_ = utilityMenuEntries(tests);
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

void FRMUT::Form_Unload() { Forms().show(QStringLiteral("FRMI")); }

void FRMUT::chooseCurrent()
{
    const int row = List1->currentRow();
    if (row < 0 || row >= entries_.size())
        return;
    const QString name = entries_[row].name;
    G().CUR_TEST_NAME = name;
    Unload();
    dispatch(name, false);
}

void FRMUT::List1_KeyPress(int& keyAscii)
{
    const int typed = keyAscii;
    keyAscii = 0;
    if (typed == 13) {
        chooseCurrent();
        return;
    }
    G().CUR_TEST_NAME = QString(QChar(typed));
    if (G().CONN_OPEN != 0) {
        db_.close();
        G().CONN_OPEN = 0;
    }
    const int i = accessKeyIndex(entries_, QString(QChar(typed)));
    if (i < 0) {
        // No entry has that key: the test master opens on the first entry's name.
        if (entries_.isEmpty())
            return;
        List1->setCurrentRow(0);
        G().CUR_TEST_NAME = entries_[0].name;
        Unload();
        Forms().show(QStringLiteral("FRMTEJE"));
        return;
    }
    List1->setCurrentRow(i);
    const QString name = entries_[i].name;
    G().CUR_TEST_NAME = name;
    Unload();
    dispatch(name, true);
}

void FRMUT::dispatch(const QString& chosen, bool byAccessKey)
{
    const QString name = Trim(chosen);
    const QString& type = G().LOGIN_USER_TYPE;
    auto open = [](const char* form) { Forms().show(QString::fromLatin1(form)); };
    // Opens the form when the logged-in user has exactly the named type.
    auto openFor = [&](const QString& right, const char* form, const QString& refusal) {
        if (type != right) {
            if (!refusal.isEmpty())
                MsgBox(refusal);
            return;
        }
        open(form);
    };
    const QString& refuse = users::NOT_AUTHORISED;

    if (name == QLatin1String("BILL EDIT/MODIFY") || name == QLatin1String("BILL CANCILLATION")) {
        const bool edit = byAccessKey && name == QLatin1String("BILL EDIT/MODIFY");
        openFor(users::SADM, edit ? "FRMBILLE" : "FRMBILLed", refuse);
    } else if (name == QLatin1String("HISTOPATH")) {
    } else if (name == QLatin1String("DUES COLLECTION")) {
        openFor(users::SADM, "FRMDUECOL", refuse);
    } else if (name == QLatin1String("BILL DELETE")) {
        // Deleting a bill with its results needs the supervisor type.
        openFor(users::SADM, "FRMBILLD", refuse);
    } else if (name == QLatin1String("UTILITY")) {
        open("FRMUT");
    } else if (name == QLatin1String("EXIT")) {
        open("FRMI");
    } else if (name == QLatin1String("DOCTOR DETAILS")) {
        open("FRMDRE");
    } else if (name == QLatin1String("PATHOLOGIST DETAILS")) {
        open("FRMDR");
    } else if (name == QLatin1String("USER CHECK LIST")) {
        open("FRMRPL");
    } else if (name == QLatin1String("ADD TEST NAME")) {
        open("FRMTADD");
    } else if (name == QLatin1String("PRODUCT MASTER")) {
        open("FRMRMA");
    } else if (name == QLatin1String("FORMULATION")) {
        open("FRMNM");
    } else if (name == QLatin1String("PURCHASE")) {
        open("FRMPUR");
    } else if (name == QLatin1String("STOCK")) {
        open("FRMSTOCK");
    } else if (name == QLatin1String("DUES LIST")) {
        open("FRMDULIST");
    } else if (name == QLatin1String("SALE REGISTER")) {
        openFor(users::SADM, "FRMSLR", QStringLiteral(" YOU ARE NOT AUTHORISED"));
    } else if (name == QLatin1String("USER MASTER")) {
        openFor(users::SADM, "FRMADM", QString());
    } else if (name == QLatin1String("DELETE RECORDS")) {
        // Purging records between two dates needs the supervisor type.
        openFor(users::SADM, "FRMDELREC", refuse);
    } else if (name == QLatin1String("COLLECTION CENTER")) {
        open("frmuna");
    } else if (name == QLatin1String("SPECI MEN")) {
        open("FRMSPD");
    } else if (name == QLatin1String("GENDER ADD")) {
        open("FRM_GNAD");
    } else if (name == QLatin1String("TEST GROUP ADD")) {
        open("FRM_GPAD");
    } else if (name == QLatin1String("PRINTER SETUP")) {
        openFor(users::SUADM, "FRMPRINTER", refuse);
    } else if (name == QLatin1String("DATA CLEAR")) {
        if (Val(S().G_D_FRM_CL_SHOW) > 0)
            openFor(users::SADM, "FRMCLEAN", refuse);
    } else if (name == QLatin1String("CONFIGURATION")) {
        if (S().G_D_CNFG_SHOW >= 1)
            openFor(users::SUADM, "FRM_CONFO", refuse);
    } else if (name == QLatin1String("BACKUP DATA")) {
        if (S().G_D_BCP_SHOW >= 1)
            openFor(users::SUADM, "FRMBCP", refuse);
    } else if (name == QLatin1String("RESTORE DATA")) {
        if (S().G_D_BCP_SHOW >= 1)
            openFor(users::SUADM, "FRMRCP", refuse);
    } else if (name == QLatin1String("CANCEL BILL")) {
        // The bill cancellation form is the one form of that role; it changes bills.
        openFor(users::SADM, "rm", refuse);
    } else {
        open("FRMTEJE");
    }
}

}  // namespace kesta
