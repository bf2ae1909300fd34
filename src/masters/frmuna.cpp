/*
 * Keeps the collection centres of SAMPS, one code (UN_NO) and name (UN_NAME) at a time. On load,
 * and after each successful change, BILLGEON proposes a new code in TXTCODE; typing another code
 * and leaving the box looks up its name, ready for UPDATE or DELETE. SAVE, UPDATE and DELETE take
 * the same path: CHECK_FIELDS, typedCode, reconnect, then the statement, with an early return at
 * the first failure. They all work through the one connection db_, and connOpen_ tells whether it
 * must be closed before it is opened again or at unload.
 */
#include "masters/frmuna.h"

#include "common/Globals.h"
#include "common/Vb.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <limits>

namespace kesta {

namespace {

const QColor kBoxColour(192, 192, 255);
const QColor kButtonColour(255, 224, 192);

// The box with the focus is red; when left it takes its own colour again.
class FocusTint : public QObject {
public:
    FocusTint(QWidget* w, QColor rest) : QObject(w), rest_(std::move(rest))
    {
        w->installEventFilter(this);
        setBackColor(w, rest_);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::FocusIn) {
            setBackColor(w, kFocusRed);
        } else if (e->type() == QEvent::FocusOut) {
            // Another window or a popup menu takes the focus only for a while and the box gets it
            // back, so it keeps its red meanwhile.
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                setBackColor(w, rest_);
        }
        // False lets the event go on to the box; true would swallow it, and the line edit would
        // miss its own focus handling.
        return false;
    }

private:
    QColor rest_;
};

QLabel* label(QWidget* parent, const char* name, const QString& text, int l, int t)
{
    auto* lb = new QLabel(text, parent);
    lb->setObjectName(QString::fromLatin1(name));
    QFont f = lb->font();
    f.setBold(true);
    lb->setFont(f);
    setTwipsGeometry(lb, l, t, 2200, 330);
    return lb;
}

QLineEdit* box(QWidget* parent, const char* name, int l, int t, int w)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(e, l, t, w, 330);
    // No pointer is kept: the box is the parent of the tint object and deletes it.
    new FocusTint(e, kBoxColour);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int slot)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Slots stand side by side from 30 twips on: slot 4 runs from 3438 to 4290, just inside the
    // frame's width of 4320.
    setTwipsGeometry(b, 30 + slot * 852, 150, 852, 372);
    setBackColor(b, kButtonColour);
    return b;
}

// 2147483647, held in 64 bits so that larger values from the table or the code box can be compared
// with it before any narrowing.
constexpr qint64 kLargestCode = std::numeric_limits<qint32>::max();

}  // namespace

frmuna::frmuna() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("COLLECTION CENTER MASTER"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Dark));  // the workspace colour of the frame
    setPalette(p);

    Label1 = label(this, "Label1", QStringLiteral("CODE"), 240, 360);
    TXTCODE = box(this, "TXTCODE", 2520, 360, 852);
    Label2 = label(this, "Label2", QStringLiteral("COLLECTION CENTER"), 240, 960);
    TXTNAME = box(this, "TXTNAME", 2520, 960, 3132);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    setTwipsGeometry(Frame1, 1680, 1560, 4320, 600);
    Command1 = button(Frame1, "Command1", QStringLiteral("SAVE"), 0);
    Command2 = button(Frame1, "Command2", QStringLiteral("UPDATE"), 1);
    Command5 = button(Frame1, "Command5", QStringLiteral("FIND"), 2);
    Command4 = button(Frame1, "Command4", QStringLiteral("EXIT"), 3);
    Command3 = button(Frame1, "Command3", QStringLiteral("DELETE"), 4);

    // The tab order differs from the order on screen: after UPDATE comes DELETE, which is drawn
    // last, then EXIT and FIND.
    setTabOrder(TXTCODE, TXTNAME);
    setTabOrder(TXTNAME, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Command5);

    VbEvents::on(TXTCODE).KeyPress = [this](int& k) { TXTCODE_KeyPress(k); };
    VbEvents::on(TXTCODE).LostFocus = [this] { TXTCODE_LostFocus(); };
    VbEvents::on(TXTNAME).KeyPress = [this](int& k) { TXTNAME_KeyPress(k); };
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
    VbEvents::on(Command4).Click = [this] { Command4_Click(); };
    VbEvents::on(Command5).Click = [this] { Command5_Click(); };
    setFormGeometry(1, 1, 6000, 4000);
    TXTCODE->setFocus();
}

// ---- procedures -----------------------------------------------------------------------

void frmuna::CLEAR_FIELDS()
{
    TXTCODE->clear();
    TXTNAME->clear();
}

void frmuna::CLEAR_FIELDS1() { TXTNAME->clear(); }

void frmuna::connect() { db_.connect(); }

// This form keeps a connection flag of its own instead of the shared one.
void frmuna::reconnect()
{
    // Each action starts on a newly opened connection. The flag is set below without asking
    // whether the opening worked; callers notice a failure by their query being inactive.
    if (connOpen_)
        db_.close();
    connect();
    connOpen_ = true;
}

void frmuna::showError(const QString& reason)
{
    MsgBox(QStringLiteral("ERROR") + reason);
}

// Proposes one above the largest stored code: with codes 3 and 7 in the table the box shows 8.
// When the read fails or the limit is reached, nextCode_ goes to 0 and the box is emptied, so that
// no earlier proposal stays on show.
void frmuna::BILLGEON()
{
    reconnect();
    QString error;
    QSqlQuery q = db_.exec(QStringLiteral("SELECT MAX(UN_NO) FROM SAMPS"), {}, &error);
    if (!q.isActive()) {
        nextCode_ = 0;
        TXTCODE->clear();
        showError(error);
        return;
    }
    // An empty table has no largest code: it counts as 0. Codes freed below the largest
    // are not reused.
    const qint64 largest = q.next() && !q.value(0).isNull() ? q.value(0).toLongLong() : 0;
    // Tested before adding 1, so that the proposal stays within the range typedCode accepts:
    // 2147483646 still gives 2147483647, after which there is no next code.
    if (largest >= kLargestCode) {
        nextCode_ = 0;
        TXTCODE->clear();
        MsgBox(QStringLiteral("CODE LIMIT REACHED"));
        return;
    }
    nextCode_ = largest + 1;
    TXTCODE->setText(QString::number(nextCode_));
}

// Takes the picked centre from the shared globals, not from the row handed to the callback, so
// WK_S1 and WK_S2 must hold the pick before this runs.
void frmuna::FILLFIELDS()
{
    TXTCODE->setText(G().WK_S1);
    TXTNAME->setText(G().WK_S2);
}

// The code is tested first and each failure returns, so two empty boxes give one message, not two.
bool frmuna::CHECK_FIELDS()
{
    // The boxes' texts as typed: blanks count as filled.
    if (TXTCODE->text().isEmpty()) {
        MsgBox(QStringLiteral("Waiter Code is Empty"));
        TXTCODE->setFocus();
        return false;
    }
    if (TXTNAME->text().isEmpty()) {
        MsgBox(QStringLiteral("Waiter Name is Empty"));
        TXTCODE->setFocus();
        return false;
    }
    return true;
}

// Gives the typed code, or nothing after telling the user why, so callers just return. The text is
// read into 64 bits first: 3000000000 parses and is then refused by the range test, where a direct
// cast would change its value. An empty box or 12a fails the parse; 0 and negative whole numbers
// pass.
std::optional<qint32> frmuna::typedCode()
{
    bool ok = false;
    const qint64 v = Trim(TXTCODE->text()).toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > kLargestCode) {
        showError(QStringLiteral(" THE CODE IS NOT A WHOLE NUMBER"));
        return std::nullopt;
    }
    return static_cast<qint32>(v);
}

// ---- events ---------------------------------------------------------------------------

void frmuna::Form_Load()
{
    loaded_ = true;
    BILLGEON();
}

void frmuna::Form_Activate() { setFormGeometry(1, 1, 6000, 4000); }

// Dropping both flags makes a second unload do nothing.
void frmuna::Form_Unload()
{
    if (loaded_ && connOpen_) {
        db_.close();
        connOpen_ = false;
        loaded_ = false;
    }
}

void frmuna::TXTCODE_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        // Moving the focus also sets off TXTCODE_LostFocus, so the name of a known code is looked
        // up on the way.
        TXTNAME->setFocus();
    }
}

void frmuna::TXTNAME_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        Command1->setFocus();
    }
}

// Leaving the code box shows the name of the centre of that code, or an empty name.
void frmuna::TXTCODE_LostFocus()
{
    // An unusable code, an empty box included, has been told by typedCode already; the name box
    // then keeps its text.
    const auto code = typedCode();
    if (!code)
        return;
    reconnect();
    QString error;
    QSqlQuery q = db_.exec(QStringLiteral("SELECT UN_NO, UN_NAME FROM SAMPS WHERE UN_NO = ?"), {*code}, &error);
    if (!q.isActive()) {
        showError(error);
        return;
    }
    // Both branches overwrite TXTNAME, so a new name has to be typed after the code box has been
    // left.
    if (q.next())
        TXTNAME->setText(q.value(1).toString());
    else
        TXTNAME->clear();
}

// SAVE: adds the centre unless a centre of that name exists, in any letter case. The check
// and the insert are one transaction, so two desks cannot both add one name.
void frmuna::Command1_Click()
{
    if (!CHECK_FIELDS())
        return;
    const auto code = typedCode();
    if (!code)
        return;
    reconnect();
    QString error;
    // Declared outside the block so that the Transaction object is gone before the message about
    // an existing name waits for the user.
    bool exists = false;
    {
        Transaction tx(db_.database(), Transaction::Mode::Write);
        bool ok = tx.ok();
        if (!ok)
            error = tx.failure(QStringLiteral("the database could not be written"));
        QSqlQuery found;
        if (ok) {
            found = db_.exec(QStringLiteral("SELECT 1 FROM SAMPS WHERE LOWER(UN_NAME) = LOWER(?) LIMIT 1"), {TXTNAME->text()},
                             &error);
            ok = found.isActive();
        }
        exists = ok && found.next();
        // The SELECT is read no further than its first row; finishing it frees the statement
        // before the insert and the commit.
        found.finish();
        // The commit is reached only after a successful INSERT. An existing name leaves ok true
        // and writes nothing, so it is handled below as a message and not as an error.
        if (ok && !exists)
            ok = db_.exec(QStringLiteral("INSERT INTO SAMPS (UN_NO, UN_NAME) VALUES (?, ?)"),
                          {*code, TXTNAME->text()}, &error)
                     .isActive()
                 && tx.commit(&error);
        if (!ok) {
            // Rolled back before the message, so that the write transaction is not held while the
            // user reads it.
            tx.rollback();
            showError(error);
            return;
        }
    }
    if (exists) {
        MsgBox(QStringLiteral("UNIT NAME ALREADY EXSIST"));
    } else {
        // Must come before CLEAR_FIELDS, which empties the box this is read from.
        G().SAMPLE_TXT = TXTNAME->text();
        CLEAR_FIELDS();
        BILLGEON();
    }
    TXTNAME->setFocus();
}

// UPDATE: renames the centre of the code shown. A code that no centre has is told, since
// the name typed for it would otherwise be lost without a word.
void frmuna::Command2_Click()
{
    if (!CHECK_FIELDS())
        return;
    const auto code = typedCode();
    if (!code)
        return;
    reconnect();
    QString error;
    QSqlQuery q = db_.exec(QStringLiteral("UPDATE SAMPS SET UN_NAME = ? WHERE UN_NO = ?"),
                           {TXTNAME->text(), *code}, &error);
    if (!q.isActive()) {
        showError(error);
        return;
    }
    // An UPDATE that matches no row still succeeds, so only the count shows it. The boxes keep
    // their text, and the code can be corrected.
    if (q.numRowsAffected() <= 0) {
        MsgBox(QStringLiteral("CODE NOT FOUND"));
        return;
    }
    MsgBox(QStringLiteral("DATA UPDATED"));
    CLEAR_FIELDS();
    BILLGEON();
}

// DELETE: removes the centre of the code shown, at once.
void frmuna::Command3_Click()
{
    // The name must be filled here too, though only the code goes into the statement; the look-up
    // on leaving TXTCODE fills it for a known code.
    if (!CHECK_FIELDS())
        return;
    const auto code = typedCode();
    if (!code)
        return;
    reconnect();
    QString error;
    QSqlQuery q = db_.exec(QStringLiteral("DELETE FROM SAMPS WHERE UN_NO = ?"), {*code}, &error);
    if (!q.isActive()) {
        showError(error);
        return;
    }
    if (q.numRowsAffected() <= 0) {
        MsgBox(QStringLiteral("CODE NOT FOUND"));
        return;
    }
    MsgBox(QStringLiteral("DATA DELETED"));
    CLEAR_FIELDS();
    // Removing the largest code lowers the next proposal: with 3 and 7 stored, deleting 7 makes
    // the box offer 4.
    BILLGEON();
}

void frmuna::Command4_Click() { Unload(); }

// FIND: the look-up popup lists the centres; a pick comes back through FILLFIELDS.
void frmuna::Command5_Click()
{
    VbForm* popup = FRMFIND::loadFor(this, FindKey, [this](const FoundRow&) { FILLFIELDS(); });
    if (!popup)
        return;
    popup->outerWindow()->resize(tw(3600), tw(3600));
    Forms().show(FRMFIND::Name);
    const QRect here = outerWindow()->geometry();
    // Qt gives the window's place in pixels and setFormGeometry takes twips, hence the conversion;
    // the popup opens 4000 twips right of and 900 below this form's corner.
    popup->setFormGeometry(toTwips(here.x()) + 4000, toTwips(here.y()) + 900, 7000, 5000);
}

}  // namespace kesta
