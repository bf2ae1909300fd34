/*
 * Lists the tests of TNMK and opens the form for the chosen one, with the entry and key helpers it
 * shares with FRMUT. Enter dispatches while this form stays open; an access key unloads it first.
 * CUR_TEST_NAME is set before a form is shown, and names without a route of their own go to the
 * report form.
 */
#include "shell/Form1.h"

#include "common/FormNames.h"
#include "common/Globals.h"
#include "shell/MenuRoutes.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QLabel>
#include <QListWidget>
#include <QSqlQuery>

namespace kesta {

Form1::Form1() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("Form1"));
    Label1 = new QLabel(QStringLiteral("TEST NAME"), this);
    QFont lf(QStringLiteral("MS Sans Serif"), 10);
    lf.setBold(true);
    Label1->setFont(lf);
    Label1->setAutoFillBackground(true);
    QPalette p = Label1->palette();
    p.setColor(QPalette::Window, QColor(128, 128, 255));
    Label1->setPalette(p);
    setTwipsGeometry(Label1, 120, 120, 1815, 495);
    List1 = new QListWidget(this);
    List1->setFont(QFont(QStringLiteral("MS Sans Serif"), 12));
    setTwipsGeometry(List1, 2640, 1320, 2892, 4860);
    VbEvents::on(List1).KeyPress = [this](int& k) { List1_KeyPress(k); };
}

void Form1::Form_Load()
{
    db_.reconnect();
    entries_.clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT AKEY, TEST_NAME FROM TNMK ORDER BY T_CODE"));
    // A row with a NULL key or name is left out of entries_, and the list is filled from entries_,
    // so row numbers keep matching.
    while (q.isActive() && q.next())
        if (!q.value(0).isNull() && !q.value(1).isNull())
            entries_ << testEntry(q.value(0).toString(), q.value(1).toString());
    db_.release(FormDb::Release::Always);
    List1->clear();
    for (const MenuEntry& e : entries_)
        List1->addItem(e.text);
    List1->setCurrentRow(0);
    List1->setFocus();
}

void Form1::Form_Activate()
{
    setFormGeometry(100, 1, 13000, 10000);
    List1->move(List1->x(), tw(1320));
}

void Form1::dispatch(const QString& name)
{
    // EXIT has no quick menu route; without this branch it would be taken for a test and open the
    // report form.
    if (name == QLatin1String("EXIT")) {
        Forms().unload(Name);
        Forms().unload(forms::FRMMAIN);
        return;
    }
    if (const MenuRoute* r = findRoute(quickMenuRoutes(), name)) {
        openRoute(*r, G().LOGIN_USER_TYPE);
        return;
    }
    // Every other entry is a test whose results the report form takes.
    Forms().show(forms::FRMRP);
}

void Form1::List1_KeyPress(int& keyAscii)
{
    const int typed = keyAscii;
    keyAscii = 0;
    if (typed == 13) {
        const int row = List1->currentRow();
        // With no current row the index is -1, and Enter does nothing.
        if (row < 0 || row >= entries_.size())
            return;
        G().CUR_TEST_NAME = entries_[row].name;
        dispatch(entries_[row].name);
        return;
    }
    G().CUR_TEST_NAME = QString(QChar(typed));
    db_.release();
    // Guards the entries_[0] used below when no key matches.
    if (entries_.isEmpty())
        return;
    const int i = accessKeyIndex(entries_, QString(QChar(typed)));
    // The search skips entry 0, so a key that fits entry 0 alone also gives -1 and still lands on
    // that entry.
    if (i < 0) {
        List1->setCurrentRow(0);
        G().CUR_TEST_NAME = entries_[0].name;
        Unload();
        Forms().show(forms::FRMRP);
        return;
    }
    List1->setCurrentRow(i);
    // Copied before Unload, so the dispatch does not depend on entries_ once the form is closed.
    const QString name = entries_[i].name;
    G().CUR_TEST_NAME = name;
    Unload();
    dispatch(name);
}

}  // namespace kesta
