/*
 * Adds one doctor to the table DNMK from a name and a title, and passes the result to the screen
 * that asked for it. Enter carries the user from the name to the title list and on to the title
 * box, where a further Enter saves; F10 in either text box closes without saving. The name check
 * and the insert share one write transaction, and only after its commit is the doctor handed to
 * the receiver taken by openFor and the form unloaded. A refused or failed save leaves the form
 * open with what was typed.
 */
#include "billing/FRMDA.h"

#include "common/Globals.h"
#include "common/Vb.h"
#include "data/TableSync.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QTime>

namespace kesta {

FRMDA::FRMDA() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("DOCTOR MASTER"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 255));
    setPalette(pal);

    QFont sans(QStringLiteral("MS Sans Serif"));
    QFont box = sans;
    box.setPointSizeF(12);
    QFont caption = sans;
    caption.setBold(true);
    caption.setPointSizeF(9.75);
    QFont hint = caption;
    hint.setPointSizeF(12);

    Label1 = new QLabel(QStringLiteral("DOCTOR NAME"), this);
    Label1->setFont(caption);
    setTwipsGeometry(Label1, 240, 360, 1812, 372);
    TXTD = new QLineEdit(this);
    TXTD->setObjectName(QStringLiteral("TXTD"));
    TXTD->setFont(box);
    setTwipsGeometry(TXTD, 2400, 360, 3852, 372);
    txtsn = new QLineEdit(this);
    txtsn->setObjectName(QStringLiteral("txtsn"));
    txtsn->setFont(box);
    setTwipsGeometry(txtsn, 6600, 360, 1815, 375);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(box);
    setTwipsGeometry(List1, 6600, 840, 1815, 1560);
    Label2 = new QLabel(QStringLiteral("PRESS F10 TO QUIT WITHOUT SAVE"), this);
    Label2->setFont(hint);
    setTwipsGeometry(Label2, 960, 1440, 4935, 375);
    setTabOrder(TXTD, txtsn);
    setTabOrder(txtsn, List1);

    VbEvents::on(TXTD).KeyPress = [this](int& k) { TXTD_KeyPress(k); };
    VbEvents::on(TXTD).KeyDown = [this](int& c, int s) { TXTD_KeyDown(c, s); };
    VbEvents::on(List1).Click = [this] { List1_Click(); };
    VbEvents::on(List1).KeyPress = [this](int& k) { List1_KeyPress(k); };
    VbEvents::on(txtsn).KeyDown = [this](int& c, int s) { txtsn_KeyDown(c, s); };
    VbEvents::on(txtsn).KeyPress = [this](int& k) { txtsn_KeyPress(k); };
    TXTD->setFocus();
}

// Returns null when the registry gives no form, or one of another class; the receiver is then not
// registered, so a caller must test the result before using it.
FRMDA* FRMDA::openFor(QObject* opener, HandBack<NewDoctor>::Receiver receiver)
{
    auto* f = qobject_cast<FRMDA*>(Forms().show(Name));
    if (f)
        f->handBack_.openedBy(opener, std::move(receiver));
    return f;
}

// The doctor goes to the screen that opened the dialog; that screen keeps it as its own.
void FRMDA::handBack(const NewDoctor& doctor) { handBack_.give(doctor); }

void FRMDA::Form_Load()
{
    // Emptied first so that a second load does not list the titles twice. The blank title must
    // stay at row 0, which Enter in the name box and Down in the title box both select.
    List1->clear();
    for (const char* t : {"  ", "Dr.", "Prof.", "Dr.(Mrs.)", "Prof.(Mrs.)", "Dr.(Ms.)", "M.O."})
        List1->addItem(QString::fromLatin1(t));
}

void FRMDA::Form_Activate() { setFormGeometry(1, 1, 10000, 4000); }

void FRMDA::TXTD_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    // Starting at the blank title overwrites what stood in the title box, so Enter here after a
    // title was chosen resets it.
    List1->setCurrentRow(0);
    List1_Click();
    List1->setFocus();
}

void FRMDA::TXTD_KeyDown(int& code, int)
{
    if (code == vbKey::F10) {
        code = 0;
        Unload();
    }
}

void FRMDA::List1_Click()
{
    // Without a current row the title box keeps its text.
    if (List1->currentItem())
        txtsn->setText(List1->currentItem()->text());
}

void FRMDA::List1_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    txtsn->setFocus();
}

void FRMDA::txtsn_KeyDown(int& code, int)
{
    if (code == vbKey::Down) {
        code = 0;
        List1->setCurrentRow(0);
        List1_Click();
        List1->setFocus();
    } else if (code == vbKey::F10) {
        code = 0;
        Unload();
    }
}

void FRMDA::txtsn_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    // Stored, as the doctor master stores a name, without blanks around it.
    const QString name = Trim(TXTD->text());
    if (name.isEmpty())
        return;

    db_.reconnect();
    QSqlDatabase d = db_.database();
    QString error;
    {
        // The write lock first: the name check and the insert then see one state of the
        // master, and a neighbour's save is waited for instead of failing the insert.
        Transaction tx(d, Transaction::Mode::Write);
        if (!tx.ok()) {
            MsgBox(saveFailedText(tx.failure(QStringLiteral("the database cannot be written"))));
            return;
        }
        // The master compares names without regard to letter case or blanks around them.
        QSqlQuery q = db::exec(d, QStringLiteral("SELECT 1 FROM DNMK WHERE TRIM(DR_NAME) = ? COLLATE NOCASE LIMIT 1"), {name}, &error);
        // Both flags are taken before finish(), after which the query no longer counts as active.
        // A failed read leaves both false: the insert is then skipped and the read's error shown,
        // instead of the name passing as free.
        const bool exists = q.isActive() && q.next();
        const bool read = q.isActive();
        q.finish();
        if (exists) {
            // Not left open while the message waits for the user: the server ends a session
            // idle inside a transaction.
            tx.rollback();
            MsgBox(QStringLiteral("DOCTOR ALREADY EXSIST"));
            return;
        }
        const bool inserted =
            read
            && db::exec(d,
                        QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, USER_NAME, USER_PASS, USER_TYPE, S_TIME, CPER) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {name, txtsn->text(), G().CUR_USER_NAME, QStringLiteral(""), G().CUR_USER_TYPE,
                         QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), 0},
                        &error)
                   .isActive();
        // The commit is tried only after a successful insert, and the message shows the error text
        // of whichever step failed.
        if (!inserted || !tx.commit(&error)) {
            MsgBox(saveFailedText(error));
            return;
        }
    }
    // Released after the block above, so that the transaction object is gone before its connection
    // is given up.
    db_.release();

    // Title "Prof." and name "X" give "Prof. X"; the blank title is trimmed to nothing and gives "
    // X", with a leading blank. This comes before Unload, while the form still holds its receiver.
    handBack({RTrim(txtsn->text()) + QLatin1Char(' ') + name, name});
    Unload();
}

}  // namespace kesta
