/*
 * Lists the names of one master's table and hands the selected row to the form that opened the
 * popup. loadFor() records the caller key and the receiver. On activation, Form_Activate() finds
 * the key in kCallers, reads the table into rows_ and fills the combo. A selection in SimpleCombo
 * emits selectedByUser, which leads through CmbFind_Click() to handBack(). The connection, rows_
 * and findOpen_ belong together and are reset together by closeList(). The popup is hidden after a
 * pick, not unloaded, so event() makes sure each showing reads the table afresh.
 */
#include "masters/FRMFIND.h"

#include "common/Globals.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kesta {

// ---- the simple combo box --------------------------------------------------------------

SimpleCombo::SimpleCombo(QWidget* parent) : QFrame(parent)
{
    edit_ = new QLineEdit(this);
    list_ = new QListWidget(this);
    // A click on an entry must not take the focus from the text line, where the arrow keys are
    // caught.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Setting the focus on the combo as a whole puts it on the text line.
    setFocusProxy(edit_);
    edit_->installEventFilter(this);
    QObject::connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        select(list_->row(item));
    });
}

QString SimpleCombo::text() const { return edit_->text(); }
void SimpleCombo::setText(const QString& text) { edit_->setText(text); }

void SimpleCombo::clear()
{
    // Neither call emits selectedByUser, so clearing from code is not taken for a pick.
    list_->clear();
    edit_->clear();
}

void SimpleCombo::addItem(const QString& text) { list_->addItem(text); }
int SimpleCombo::count() const { return list_->count(); }
QString SimpleCombo::itemText(int index) const
{
    const QListWidgetItem* item = list_->item(index);
    return item ? item->text() : QString();
}
// Gives -1 while no entry is current.
int SimpleCombo::listIndex() const { return list_->currentRow(); }

// Both user paths, click and arrow key, end here. A row outside the list is ignored without a
// signal. The signal comes last, because its receiver reads the new text.
void SimpleCombo::select(int row)
{
    if (row < 0 || row >= list_->count())
        return;
    list_->setCurrentRow(row);
    edit_->setText(list_->item(row)->text());
    edit_->selectAll();
    emit selectedByUser();
}

bool SimpleCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int current = list_->currentRow();
            // With no current entry (-1), Down goes to row 0. Up from row 0 gives -1 and Down from
            // the last row gives count(); select() refuses both, so the selection stays at the
            // ends.
            const int next = key == Qt::Key_Down ? (current < 0 ? 0 : current + 1) : current - 1;
            if (next != current)
                select(next);
            // The arrow key is consumed even when nothing moved, so the line edit does not act on
            // it.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void SimpleCombo::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    const int lineHeight = edit_->sizeHint().height();
    edit_->setGeometry(0, 0, width(), lineHeight);
    // The list gets what the text line leaves; the lower bound of 0 avoids a negative height in a
    // very small frame.
    list_->setGeometry(0, lineHeight, width(), std::max(0, height() - lineHeight));
}

// ---- the popup -------------------------------------------------------------------------

namespace {

// The masters that may open the popup, each with the one statement that lists it. Nothing
// typed into the popup and no control's text ever reaches a statement.
struct Caller {
    const char* key;
    const char* table;
    const char* codeColumn;
    const char* nameColumn;
    // Further columns handed back (the raw-material master's unit, price, tax and minimum
    // stock, in this order); empty for a master of code and name only.
    const char* moreColumns;
};
// The further columns are put straight behind the name column in the statement, so a non-empty
// entry must begin with a comma.
constexpr Caller kCallers[] = {
    {"FRMSAMPS", "SAMPS", "UN_NO", "UN_NAME", ""},
    {"FRMRMA", "SCHEEMR", "SG_CODE", "SG_NAME", ", GR_NAME, PRICE, TAX, OD_QTY"},
};

// The caller of a key, compared exactly (letter case included).
const Caller* callerFor(const QString& key)
{
    for (const Caller& c : kCallers)
        if (key == QLatin1String(c.key))
            return &c;
    return nullptr;
}

const QColor kNavy(0, 0, 128);

}  // namespace

FRMFIND::FRMFIND() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("SEARCH"));
    setAutoFillBackground(true);

    Label3 = new QLabel(QStringLiteral("Type in the Keyword to find"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont labelFont(QStringLiteral("Tahoma"));
    labelFont.setPointSizeF(9.75);
    Label3->setFont(labelFont);
    Label3->setAutoFillBackground(true);
    QPalette lp = Label3->palette();
    lp.setColor(QPalette::WindowText, kNavy);
    lp.setColor(QPalette::Window, QColor(128, 255, 255));
    Label3->setPalette(lp);
    Label3->adjustSize();
    Label3->move(0, 0);

    CmbFind = new SimpleCombo(this);
    CmbFind->setObjectName(QStringLiteral("CmbFind"));
    setTwipsGeometry(CmbFind, 0, 240, 6465, 3540);
    QFont comboFont(QStringLiteral("MS Sans Serif"));
    comboFont.setPointSizeF(9.75);
    comboFont.setBold(true);
    CmbFind->setFont(comboFont);
    for (QWidget* w : {static_cast<QWidget*>(CmbFind->lineEdit()), static_cast<QWidget*>(CmbFind->list())}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Text, kNavy);
        p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
        w->setPalette(p);
    }

    TEXTA = new QLineEdit(this);
    TEXTA->setObjectName(QStringLiteral("TEXTA"));
    TEXTA->hide();

    // Written with QObject:: because this class has its own connect(), which hides the inherited
    // one.
    QObject::connect(CmbFind, &SimpleCombo::selectedByUser, this, [this] { CmbFind_Click(); });
    VbEvents::on(CmbFind->lineEdit()).KeyPress = [this](int& k) { CmbFind_KeyPress(k); };
    CmbFind->setFocus();
}

bool FRMFIND::event(QEvent* e)
{
    // Reset before the base class handles the event, so that an activation run during that
    // handling counts for this showing and is not repeated below.
    if (e->type() == QEvent::Show)
        activatedSinceShown_ = false;
    const bool handled = VbForm::event(e);
    if (isUnloading() || activatedSinceShown_)
        return handled;
    // Shown while still counted as the active window (hidden by a pick or Esc, with no other
    // window active since), no activation event follows: the showing is the activation.
    if (e->type() == QEvent::WindowActivate
        || (e->type() == QEvent::Show && windowHandle() && QGuiApplication::focusWindow() == windowHandle()))
        Form_Activate();
    return handled;
}

FRMFIND* FRMFIND::loadFor(QObject* opener, const QString& callerKey, HandBack<FoundRow>::Receiver receiver)
{
    // Set before loading, because Form_Activate() chooses the table by this key. If the load
    // yields no FRMFIND, the receiver is not registered and the result is null.
    G().FIND_CALLER = callerKey;
    auto* f = qobject_cast<FRMFIND*>(Forms().load(Name));
    if (f)
        f->handBack_.openedBy(opener, std::move(receiver));
    return f;
}

void FRMFIND::connect()
{
    db_.connect();
}

void FRMFIND::closeList()
{
    rows_.clear();
    db_.close();
    findOpen_ = false;
}

void FRMFIND::Form_Activate()
{
    activatedSinceShown_ = true;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(138, 255, 255));
    setPalette(p);
    // Emptied before the key is checked, so an unknown key shows an empty list and not the
    // previous one.
    CmbFind->clear();

    const Caller* caller = callerFor(G().FIND_CALLER);
    if (!caller)
        return;
    if (findOpen_)
        closeList();
    connect();
    findOpen_ = true;
    TEXTA->setText(QString::fromLatin1(caller->table));

    // For FRMSAMPS this becomes SELECT UN_NO, UN_NAME FROM SAMPS WHERE UN_NAME IS NOT NULL ORDER
    // BY UN_NAME.
    const QString statement = QStringLiteral("SELECT %1, %2%4 FROM %3 WHERE %2 IS NOT NULL ORDER BY %2")
                                  .arg(QLatin1String(caller->codeColumn), QLatin1String(caller->nameColumn),
                                       QLatin1String(caller->table), QLatin1String(caller->moreColumns));
    QSqlQuery q = db_.exec(statement);
    while (q.isActive() && q.next()) {
        Row row{q.value(0).toString(), q.value(1).toString(), {}};
        // Columns 0 and 1 are code and name; what follows goes into more, which stays empty for a
        // caller without further columns.
        for (int i = 2; i < q.record().count(); ++i)
            row.more << q.value(i);
        rows_.append(row);
    }
    if (rows_.isEmpty()) {
        // Nothing to list (or the table could not be read): nothing stays open.
        closeList();
        return;
    }
    for (const Row& r : rows_)
        CmbFind->addItem(r.name);
    CmbFind->setFocus();
}

void FRMFIND::CmbFind_Click()
{
    if (!findOpen_)
        return;
    const Caller* caller = callerFor(G().FIND_CALLER);
    if (!caller)
        return;
    const QString wanted = CmbFind->text();
    for (const Row& r : rows_) {
        if (r.name == wanted) {
            FoundRow found{r.code, r.name};
            // Four further values mean the raw-material columns, read in the order kCallers lists
            // them. For other callers the fields keep their defaults.
            if (r.more.size() == 4) {
                // A NULL reads as the empty text and as 0.
                found.unit = r.more[0].toString();
                found.price = r.more[1].toDouble();
                found.tax = r.more[2].toDouble();
                found.minimum = r.more[3].toDouble();
            }
            // handBack() empties rows_ through closeList(), which ends the life of r. The row
            // passed is therefore a copy, and the loop must be left at once.
            handBack(found);
            return;
        }
    }
}

void FRMFIND::handBack(const FoundRow& row)
{
    // The mirrors are set and the list is closed before the receiver runs, so it finds the new
    // values and the popup's own reading already ended.
    G().WK_S1 = row.code;
    G().WK_S2 = row.name;
    closeList();
    handBack_.give(row);
    outerWindow()->hide();
    // The opener shows the picked entry; give it the activation back.
    auto* opener = qobject_cast<QWidget*>(handBack_.opener());
    // An opener that is no widget or is hidden does not get the activation.
    if (opener && opener->isVisible())
        opener->activateWindow();
}

void FRMFIND::CmbFind_KeyPress(int& keyAscii)
{
    // Only Esc (27) is handled: it hides the popup without calling the receiver and leaves WK_S1
    // and WK_S2 as they were.
    if (keyAscii != 27)
        return;
    keyAscii = 0;
    CmbFind->clear();
    if (findOpen_)
        closeList();
    G().CONN_OPEN = 0;
    outerWindow()->hide();
}

void FRMFIND::Form_Unload()
{
    CmbFind->clear();
    if (findOpen_)
        closeList();
    G().CONN_OPEN = 0;
}

}  // namespace kesta
