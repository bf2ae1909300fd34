#include "masters/FRMWI.h"

#include "common/Globals.h"
#include "common/GridLines.h"
#include "common/Vb.h"
#include "data/TableSync.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/CellEditor.h"
#include "platform/grid/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta {

namespace {
constexpr int kGridRows = 100;  // 99 editing rows
// A list shown in the editing grid keeps one empty row and the marker below its values;
// values beyond stay in the table untouched.
constexpr int kGridValues = kGridRows - 3;
const QString kEnd = gridlines::kEndWord;
}  // namespace

FRMWI::FRMWI() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("LIST"));

    LBLWI = new QLabel(this);
    LBLWI->setObjectName(QStringLiteral("LBLWI"));
    setTwipsGeometry(LBLWI, 120, 120, 3600, 300);
    txtwis = new QLineEdit(this);
    txtwis->setObjectName(QStringLiteral("txtwis"));
    setTwipsGeometry(txtwis, 120, 480, 3600, 375);
    txtwi = new QLineEdit(this);
    txtwi->setObjectName(QStringLiteral("txtwi"));
    setTwipsGeometry(txtwi, 120, 900, 3600, 375);
    LISTWI = new QListWidget(this);
    LISTWI->setObjectName(QStringLiteral("LISTWI"));
    setTwipsGeometry(LISTWI, 120, 1320, 3600, 3480);

    auto label = [this](const QString& name, const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        setTwipsGeometry(l, left, top, width, 255);
        return l;
    };
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("F3 TO ADD"), 120, 4860, 1500);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("F7 TO  UTILITY"), 1740, 4860, 1980);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("F9 DELETE"), 120, 5160, 1500);

    MF4 = new FlexGrid(this);
    MF4->setObjectName(QStringLiteral("MF4"));
    MF4->setRows(kGridRows);
    MF4->setCols(3);
    setTwipsGeometry(MF4, 120, 5520, 3720, 2880);
    TEXT2 = new QLineEdit(this);
    TEXT2->setObjectName(QStringLiteral("TEXT2"));
    TEXT2->hide();
    editor_ = new CellEditor(MF4, TEXT2);

    Command2 = new QPushButton(QStringLiteral("SAVE"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    setTwipsGeometry(Command2, 120, 8520, 1095, 375);
    Command3 = new QPushButton(QStringLiteral("QUIT"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    setTwipsGeometry(Command3, 1320, 8520, 975, 375);
    for (QPushButton* b : {Command2, Command3})
        b->setAutoDefault(false);
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("PRESS F10 TO ACTIVATE SAVE BUTTON"), 120, 9000, 3600);
    QPalette red = Label4->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label4->setPalette(red);

    setTabOrder(txtwis, LISTWI);
    setTabOrder(LISTWI, txtwi);
    setTabOrder(txtwi, MF4);
    setTabOrder(MF4, Command2);
    setTabOrder(Command2, Command3);

    VbEvents& search = VbEvents::on(txtwis);
    search.KeyPress = [this](int& k) { txtwis_KeyPress(k); };
    search.KeyDown = [this](int& c, int s) { txtwis_KeyDown(c, s); };
    search.KeyUp = [this](int& c, int s) { txtwis_KeyUp(c, s); };
    // The search box never holds text of its own: it always shows the search text.
    search.Change = [this] { showSearchText(); };
    search.GotFocus = [this] { showSearchText(); };
    VbEvents& list = VbEvents::on(LISTWI);
    list.KeyPress = [this](int& k) { LISTWI_KeyPress(k); };
    list.KeyDown = [this](int& c, int s) { LISTWI_KeyDown(c, s); };
    VbEvents::on(txtwi).KeyPress = [this](int& k) { txtwi_KeyPress(k); };
    VbEvents& grid = VbEvents::on(MF4);
    grid.KeyPress = [this](int& k) { MF4_KeyPress(k); };
    grid.KeyDown = [this](int& c, int s) { MF4_KeyDown(c, s); };
    MF4->EnterCell = [this] { MF4_EnterCell(); };
    MF4->LeaveCell = [this] { MF4_LeaveCell(); };
    VbEvents::on(TEXT2).KeyPress = [this](int& k) { TEXT2_KeyPress(k); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    VbEvents::on(Command3).Click = [this] { LISTWI->setFocus(); };
}

FRMWI::~FRMWI() { delete editor_; }

void FRMWI::Form_Activate() { setFormGeometry(9000, 1, 4000, 10000); }

FRMWI* FRMWI::openFor(QObject* opener, const PickListRequest& request, HandBack<PickListResult>::Receiver receiver)
{
    PickListHandOver& h = PL();
    h.GRID_CELLS[4] = request.list;
    h.PICK_TEXT = request.typed;
    h.WK_I10 = 0;
    if (request.row) {
        h.WK_I11 = 0;
        h.WK_I8 = int16_t(*request.row);
    }
    auto* f = qobject_cast<FRMWI*>(Forms().show(Name));
    if (f)
        f->handBack_.openedBy(opener, std::move(receiver));
    return f;
}

bool FRMWI::listHoldsValues(const QString& list)
{
    QSqlQuery q = db::exec(db::connectionForRole(DbRole::Data),
                           QStringLiteral("SELECT 1 FROM MWI WHERE \"DESC\" = ? LIMIT 1"), {list});
    return q.isActive() && q.next();
}

namespace {
// A flag mirror is -1 for yes; a no leaves any other value the opener put there.
void mirrorFlag(int16_t& flag, bool yes)
{
    if (yes)
        flag = -1;
    else if (flag == -1)
        flag = 0;
}
}  // namespace

void FRMWI::handBack(const PickListResult& result)
{
    PickListHandOver& h = PL();
    if (result.taken)
        h.GRID_CELLS[3] = result.value;
    mirrorFlag(h.WK_I10, result.taken);
    mirrorFlag(h.WK_I11, result.nextRow);
    mirrorFlag(h.WK_I21, result.afterF8);
    Unload();
}

void FRMWI::Form_Unload()
{
    db_.release();
    // A pick or an add has written the mirrors; a window closed otherwise leaves them as the
    // opener set them (nothing taken).
    handBack_.give(PL().result());
}

void FRMWI::Form_Load()
{
    PickListHandOver& h = PL();
    LBLWI->setText(h.GRID_CELLS[2]);
    db_.reconnect();
    LISTWI->clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT D_VALUE FROM MWI WHERE \"DESC\" = ? ORDER BY D_VALUE"),
                           {h.GRID_CELLS[4]});
    while (q.isActive() && q.next())
        LISTWI->addItem(q.value(0).toString());
    db_.release(FormDb::Release::Always);
    txtwi->hide();
    MF4->hide();
    Command2->hide();
    Command3->hide();

    // The character typed on the report cell picks the first value it begins; the desk sees
    // that value in the mirror at once.
    const QString key = RTrim(h.PICK_TEXT).toLower();
    int match = -1;
    for (int i = 0; i < LISTWI->count() && match < 0; ++i)
        if (LISTWI->item(i)->text().left(1).toLower() == key)
            match = i;
    if (match >= 0) {
        h.GRID_CELLS[3] = LISTWI->item(match)->text();
        lastMatch_ = match;
        lastAccepted_ = h.PICK_TEXT;
    } else {
        lastMatch_ = 0;
        lastAccepted_.clear();
    }
    selectEntry(lastMatch_);
    showSearchText();
    txtwis->setFocus();
}

void FRMWI::selectEntry(int index)
{
    if (index >= 0 && index < LISTWI->count())
        LISTWI->setCurrentRow(index);
}

QString FRMWI::selectedText() const
{
    const QListWidgetItem* it = LISTWI->currentItem();
    return it ? it->text() : QString();
}

void FRMWI::showSearchText()
{
    if (txtwis->text() != PL().PICK_TEXT)
        txtwis->setText(PL().PICK_TEXT);
    txtwis->setCursorPosition(txtwis->text().size());
}

// ---- search box ---------------------------------------------------------------------

void FRMWI::txtwis_KeyPress(int& k)
{
    const int typed = k;
    k = 0;
    if (typed == 13)
        pickFromSearchBox();
    else if (typed == 8)
        backspace();
    else
        search(QChar(typed));
}

void FRMWI::backspace()
{
    QString& text = PL().PICK_TEXT;
    const int kept = Trim(text).size();
    text = kept > 0 ? text.left(kept - 1) : QString();
    lastAccepted_ = text;
    showSearchText();
}

// The search text narrows to the first value that begins with it (letter case aside); a
// character that no value continues is refused.
void FRMWI::search(QChar typed)
{
    QString& text = PL().PICK_TEXT;
    text += typed;
    const QString wanted = RTrim(text).toLower();
    const int n = wanted.size();
    int match = -1;
    for (int i = 0; i < LISTWI->count() && match < 0; ++i)
        if (LISTWI->item(i)->text().left(n).toLower() == wanted)
            match = i;
    if (match >= 0) {
        lastMatch_ = match;
        lastAccepted_ = text.left(n);
    } else {
        text = lastAccepted_;
    }
    selectEntry(lastMatch_);
    showSearchText();
}

void FRMWI::txtwis_KeyDown(int& code, int)
{
    switch (code) {
    case vbKey::Escape:
        // Leaves without a pick, as closing the window does: a list that holds nothing the
        // user wants never traps the keyboard.
        Unload();
        break;
    case vbKey::Down:
        if (lastMatch_ + 1 < LISTWI->count()) {
            selectEntry(lastMatch_ + 1);
            LISTWI->setFocus();
        }
        break;
    case vbKey::F3:
    case vbKey::Menu:
        showAddBox();
        break;
    case vbKey::F7:
        editList();
        break;
    default:
        return;
    }
    code = 0;
}

void FRMWI::txtwis_KeyUp(int& code, int)
{
    if (code != vbKey::Up || lastMatch_ <= 0)
        return;
    selectEntry(lastMatch_ - 1);
    LISTWI->setFocus();
}

// ---- picking ------------------------------------------------------------------------

void FRMWI::pickFromList()
{
    const bool afterF8 = PL().WK_I21 == -1;
    handBack({true, selectedText(), !afterF8, afterF8});
}

void FRMWI::pickFromSearchBox()
{
    PickListHandOver& h = PL();
    if (h.PICK_TEXT.isEmpty()) {
        selectEntry(0);
        LISTWI->setFocus();
        return;
    }
    if (h.WK_I21 != -1)
        handBack({true, selectedText(), true, false});
    else  // after F8 on the report grid the search box's Enter only closes the list
        handBack({false, QString(), false, true});
}

void FRMWI::LISTWI_KeyPress(int& k)
{
    const int typed = k;
    k = 0;
    if (typed == 13) {
        pickFromList();
        return;
    }
    // Typing in the list goes on in the search box; the key itself is not taken.
    txtwis->setFocus();
    txtwis->setCursorPosition(txtwis->text().size());
}

void FRMWI::LISTWI_KeyDown(int& code, int)
{
    if (code == vbKey::Escape)
        Unload();
    else if (code == vbKey::F3)
        showAddBox();
    else if (code == vbKey::F7)
        editList();
    else
        return;
    code = 0;
}

// ---- adding -------------------------------------------------------------------------

void FRMWI::showAddBox()
{
    txtwi->show();
    txtwi->setFocus();
}

void FRMWI::txtwi_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    add();
}

// The value is added to the list unless the list holds it already, and is taken at once.
void FRMWI::add()
{
    PickListHandOver& h = PL();
    const QString value = txtwi->text();
    if (value == QLatin1String(" "))
        return;
    db_.reconnect();
    QString error;
    bool ok = db_.isOpen();
    if (ok) {
        // The write lock before the look-up: a neighbour's save is waited for, and the value
        // is added once even when two desks add it at the same moment.
        Transaction tx(db_.database(), Transaction::Mode::Write);
        ok = tx.ok();
        if (!ok)
            error = tx.failure(QStringLiteral("the data file cannot be written"));
        QSqlQuery q;
        if (ok)
            q = db_.exec(QStringLiteral("SELECT COUNT(*) FROM MWI WHERE \"DESC\" = ? AND D_VALUE = ?"),
                         {h.GRID_CELLS[4], value}, &error);
        ok = ok && q.isActive() && q.next();
        const bool present = ok && q.value(0).toInt() > 0;
        q.finish();
        if (ok && !present)
            ok = db_.exec(QStringLiteral("INSERT INTO MWI (\"DESC\", D_VALUE) VALUES (?, ?)"),
                          {h.GRID_CELLS[4], value}, &error)
                     .isActive();
        if (ok)
            ok = tx.commit(&error);
    }
    db_.release(FormDb::Release::Always);
    if (!ok) {
        MsgBox(saveFailedText(error.isEmpty() ? db::notOpenReason(db_.database()) : error),
               Prompter::Icon::Critical);
        return;
    }
    // Added and taken; whether the grid moves on stays as the opener set it.
    handBack({true, value, h.WK_I11 == -1, h.WK_I21 == -1});
}

// ---- editing grid -------------------------------------------------------------------

void FRMWI::editList()
{
    UCL();
    MF4->setFocus();
}

void FRMWI::UCL()
{
    PickListHandOver& h = PL();
    h.GRID_CELLS[1] = QStringLiteral("CODE");
    h.GRID_CELLS[2] = QStringLiteral("VALUE");
    MF4->clearData();
    for (int r = 1; r < MF4->Rows(); ++r)
        MF4->setTextMatrix(r, 0, QStringLiteral(" %1").arg(r));
    MF4->setTextMatrix(0, 1, h.GRID_CELLS[1]);
    MF4->setTextMatrix(0, 2, h.GRID_CELLS[2]);
    MF4->setColWidth(0, 500);
    MF4->setColWidth(1, 600);
    MF4->setColWidth(2, 2500);

    db_.reconnect();
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT rowid, \"DESC\", D_VALUE FROM MWI WHERE \"DESC\" = ? ORDER BY D_VALUE"),
        {h.GRID_CELLS[4]});
    int n = 0;
    loaded_.clear();
    while (q.isActive() && q.next() && n < kGridValues) {
        ++n;
        MF4->setRowData(n, q.value(0).toLongLong());
        MF4->setTextMatrix(n, 1, q.value(1).toString());
        MF4->setTextMatrix(n, 2, q.value(2).toString());
        loaded_ << q.value(0).toLongLong();
    }
    // One empty row for a new value, then the marker.
    const int marker = n == 0 ? 1 : n + 2;
    MF4->setTextMatrix(marker, 1, kEnd);
    TEXT2->hide();
    MF4->show();
    Command2->show();
    Command3->show();
    MF4->setCell(marker, 1);
    MF4_EnterCell();
}

void FRMWI::MF4_EnterCell()
{
    if (MF4->Row() >= 1 && MF4->Col() >= 1)
        MF4->setCellBackColor(MF4->Row(), MF4->Col(), kFocusRed);
}

void FRMWI::MF4_LeaveCell()
{
    if (MF4->Row() >= 1 && MF4->Col() >= 1)
        MF4->setCellBackColor(MF4->Row(), MF4->Col(), kWhite);
}

void FRMWI::MF4_KeyPress(int& k)
{
    const int typed = k;
    k = 0;
    if (typed == 13) {
        editor_->enterMove();
        return;
    }
    if (typed < 32 && typed != 8)
        return;
    editor_->open(typed == 8 ? QString() : QString(QChar(typed)));
}

void FRMWI::TEXT2_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    editor_->writeBack();
    editor_->enterMove();
    TEXT2->clear();
}

void FRMWI::MF4_KeyDown(int& code, int)
{
    switch (code) {
    case vbKey::F10:
        Command2->setFocus();
        break;
    case vbKey::F9: {
        // The hint "F9 DELETE": the line goes and the lines below move up.
        const int r = MF4->Row();
        const int c = MF4->Col();
        MF4_LeaveCell();
        MF4->shiftUp(r, 1, 2);
        MF4->setCell(r, c);
        MF4_EnterCell();
        break;
    }
    default:
        return;
    }
    code = 0;
}

// Stores the list as the grid shows it, up to the marker; the values are then listed
// again, as stored.
void FRMWI::Command2_Click()
{
    PickListHandOver& h = PL();
    QList<SyncRow> rows;
    QList<int> gridRows;
    for (int r = 1; r < MF4->Rows(); ++r) {
        QString code = MF4->TextMatrix(r, 1);
        QString value = MF4->TextMatrix(r, 2);
        if (code.isEmpty())
            code = QStringLiteral(" ");
        if (value.isEmpty())
            value = QStringLiteral(" ");
        if (gridlines::isEndLine(code, gridlines::kPickListEnd))
            break;
        if (code == QLatin1String(" ") && value == QLatin1String(" "))
            continue;
        // A value typed with no code belongs to the list being edited; a code names the
        // list the value goes to.
        if (code == QLatin1String(" "))
            code = h.GRID_CELLS[4];
        rows.append({MF4->RowData(r), {code, value}});
        gridRows << r;
    }
    TableSync sync;
    sync.table = QStringLiteral("MWI");
    sync.columns = {QStringLiteral("DESC"), QStringLiteral("D_VALUE")};
    db_.reconnect();
    QString error;
    QList<qint64> saved;
    if (!db_.isOpen() || !syncTable(db_.database(), sync, loaded_, rows, &error, &saved)) {
        db_.release(FormDb::Release::Always);
        MsgBox(saveFailedText(error.isEmpty() ? db::notOpenReason(db_.database()) : error),
               Prompter::Icon::Critical);
        return;
    }
    for (int r = 1; r < MF4->Rows(); ++r)
        MF4->setRowData(r, 0);
    for (int i = 0; i < gridRows.size(); ++i)
        MF4->setRowData(gridRows[i], saved[i]);
    loaded_ = saved;

    LISTWI->clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT D_VALUE FROM MWI WHERE \"DESC\" = ? ORDER BY rowid"),
                           {h.GRID_CELLS[4]});
    while (q.isActive() && q.next())
        LISTWI->addItem(q.value(0).toString());
    lastMatch_ = 0;
    selectEntry(0);
    LISTWI->setFocus();
    db_.release(FormDb::Release::Always);
}

}  // namespace kesta
