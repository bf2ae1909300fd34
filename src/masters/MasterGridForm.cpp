#include "masters/MasterGridForm.h"

#include "common/Globals.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/CellEditor.h"
#include "platform/grid/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kesta {

namespace {
// The cell editor goes on with its text, the caret at the end, also when the focus comes
// back to it by Tab or Shift+Tab (where a line edit would select its whole text, so that
// the next key replaced what was typed in the cell so far).
class CellEditorBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        if (hasSelectedText()) {
            deselect();
            end(false);
        }
    }
};
}  // namespace

MasterGridForm::MasterGridForm(const QString& name, const MasterGridParams& params, Kind kind)
    : VbForm(name, kind), p_(params)
{
    setWindowTitle(p_.caption);
    QFont gridFont(QStringLiteral("MS Sans Serif"));
    gridFont.setPointSizeF(p_.fontPt);

    MF3 = new FlexGrid(this);
    MF3->setObjectName(QStringLiteral("MF3"));
    MF3->setFont(gridFont);
    MF3->setRows(p_.rows);
    MF3->setCols(p_.cols);
    TEXT2 = new CellEditorBox(this);
    TEXT2->setObjectName(QStringLiteral("TEXT2"));
    TEXT2->hide();
    editor_ = new CellEditor(MF3, TEXT2);
    for (auto it = p_.numberColumns.cbegin(); it != p_.numberColumns.cend(); ++it)
        editor_->setNumberColumn(it.key(), it.value());

    const QColor buttonColour(255, 192, 128);
    Command1 = new QPushButton(p_.saveCaption, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("QUIT"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {Command1, Command2}) {
        setBackColor(b, buttonColour);
        b->setAutoDefault(false);
    }

    VbEvents& grid = VbEvents::on(MF3);
    grid.GotFocus = [this] { MF3_GotFocus(); };
    grid.KeyPress = [this](int& k) { MF3_KeyPress(k); };
    grid.KeyDown = [this](int& c, int s) { MF3_KeyDown(c, s); };
    MF3->EnterCell = [this] { MF3_EnterCell(); };
    MF3->LeaveCell = [this] { MF3_LeaveCell(); };
    VbEvents::on(TEXT2).KeyPress = [this](int& k) { TEXT2_KeyPress(k); };
    VbEvents::on(TEXT2).GotFocus = [this] { TEXT2_GotFocus(); };
    VbEvents::on(Command1).Click = [this] { SAVE(); };
    VbEvents::on(Command1).KeyPress = [this](int& k) { Command1_KeyPress(k); };
    VbEvents::on(Command2).Click = [this] { quit(); };
    VbEvents::on(Command2).GotFocus = [this] { quit(); };
}

MasterGridForm::~MasterGridForm() { delete editor_; }

QLabel* MasterGridForm::addLabel(const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, this);
    setTwipsGeometry(l, left, top, width, height);
    return l;
}

QString MasterGridForm::cell(int row, int col) const
{
    const QString t = MF3->TextMatrix(row, col);
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

void MasterGridForm::Form_Load()
{
    for (int r = 1; r < MF3->Rows(); ++r)
        MF3->setTextMatrix(r, 0, QStringLiteral(" %1").arg(r));
    for (int c = 0; c < p_.headings.size() && c + 1 < MF3->Cols(); ++c)
        MF3->setTextMatrix(0, c + 1, p_.headings[c]);
    for (int c = 0; c < p_.colWidths.size(); ++c)
        MF3->setColWidth(c, p_.colWidths[c]);
    db_.reconnect();
    const int n = db_.isOpen() ? fillGrid() : 0;
    loaded_.clear();
    for (int r = 1; r < MF3->Rows(); ++r)
        if (MF3->RowData(r) != 0)
            loaded_ << MF3->RowData(r);
    TEXT2->hide();
    firstFocusRow_ = 1;
    firstFocusColumn_ = p_.firstFocusCol;
    int markerRow = n + 1;
    // A grid filled to its last rows has no room for the blank line: it opens as the others.
    if (p_.opensOnNewLine && p_.markerCol > 0 && n + 2 < MF3->Rows()) {
        firstFocusRow_ = n + 1;
        firstFocusColumn_ = 1;
        markerRow = n + 2;
    }
    if (p_.markerCol > 0 && (n > 0 || p_.markerWhenEmpty) && markerRow < MF3->Rows())
        MF3->setTextMatrix(markerRow, p_.markerCol, p_.marker);
    db_.release(FormDb::Release::Always);
    firstFocusDone_ = false;
}

void MasterGridForm::Form_Activate() { setFormGeometry(1, 1, 16000, 10000); }

void MasterGridForm::Form_Unload() { db_.release(); }

void MasterGridForm::MF3_GotFocus()
{
    if (firstFocusDone_)
        return;
    firstFocusDone_ = true;
    MF3->setCell(firstFocusRow_, firstFocusColumn_);
    MF3_EnterCell();
}

void MasterGridForm::MF3_EnterCell()
{
    if (MF3->Row() >= 1 && MF3->Col() >= 1)
        MF3->setCellBackColor(MF3->Row(), MF3->Col(), kFocusRed);
}

void MasterGridForm::MF3_LeaveCell()
{
    if (MF3->Row() >= 1 && MF3->Col() >= 1)
        MF3->setCellBackColor(MF3->Row(), MF3->Col(), kWhite);
}

void MasterGridForm::enterMove() { editor_->enterMove(); }

void MasterGridForm::MF3_KeyPress(int& k)
{
    const int typed = k;
    k = 0;
    if (typed == 13) {
        enterMove();
        return;
    }
    if (typed < 32 && typed != 8)
        return;
    editRow_ = MF3->Row();
    editCol_ = MF3->Col();
    editor_->open(typed == 8 ? QString() : QString(QChar(typed)));
}

void MasterGridForm::MF3_KeyDown(int& code, int)
{
    switch (code) {
    case vbKey::F10:
        Command1->setFocus();
        break;
    case vbKey::F9:
        if (p_.f9 == MasterGridParams::F9::DeleteLine) {
            ROWDEL();
        } else {
            MF3->setTextMatrix(MF3->Row(), 1, QString());
            MF3->setTextMatrix(MF3->Row(), 2, QString());
            MF3->setCell(MF3->Row(), 2);
        }
        break;
    case vbKey::F6:
        MF3->setText(QString());
        break;
    case vbKey::F4:
        if (p_.f4InsertsLine)
            rowins();
        break;
    case vbKey::F5:
        if (p_.f5InsertsLine)
            rowins();
        break;
    default:
        return;
    }
    code = 0;
}

// The editor left open over its cell while the user clicked another one still shows that
// cell's text: coming back into it brings the cursor back to that cell, so that its rule and
// its Enter are the cell's it shows, never those of the cell clicked meanwhile.
void MasterGridForm::TEXT2_GotFocus()
{
    if (!TEXT2->isVisible() || editRow_ < 1 || (MF3->Row() == editRow_ && MF3->Col() == editCol_))
        return;
    MF3->setCell(editRow_, editCol_);
}

void MasterGridForm::TEXT2_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    editor_->writeBack();
    enterMove();
    TEXT2->clear();
}

void MasterGridForm::Command1_KeyPress(int& k)
{
    if (k == 'q' || k == 'Q') {
        k = 0;
        Command2->setFocus();
    }
}

void MasterGridForm::quit()
{
    if (isUnloading())
        return;
    db_.release();
    Unload();
    Forms().show(QStringLiteral("FRMUT"));
}

// A line's cells move; the red mark stays only on the cell under the cursor.
static void recolour(FlexGrid* g, int row, int col)
{
    for (int c = 1; c < g->Cols(); ++c)
        g->setCellBackColor(row, c, kWhite);
    g->setCell(row, col);
    g->setCellBackColor(row, col, kFocusRed);
}

void MasterGridForm::ROWDEL()
{
    const int r = MF3->Row();
    const int oldCol = MF3->Col();
    MF3->setCellBackColor(r, oldCol, kWhite);
    MF3->shiftUp(r, 1, p_.fieldCols);
    recolour(MF3, r, 2);
}

void MasterGridForm::rowins()
{
    const int r = MF3->Row();
    // An entry pushed off the grid's last row is out of view, not deleted: the save leaves
    // it in the table like the entries beyond the grid.
    const int last = MF3->Rows() - 1;
    if (r < last && MF3->RowData(last) != 0)
        loaded_.removeAll(MF3->RowData(last));
    MF3->setCellBackColor(r, MF3->Col(), kWhite);
    MF3->shiftDown(r, 1, p_.fieldCols);
    recolour(MF3, r, 1);
}

bool MasterGridForm::SAVE()
{
    db_.reconnect();
    beginSave();
    QList<SyncRow> rows;
    QList<int> gridRows;
    bool markerFound = false;
    for (int r = 1; r < MF3->Rows(); ++r) {
        if (p_.markerCol > 0 && gridlines::isEndLine(cell(r, p_.markerCol), p_.markerRule)) {
            markerFound = true;
            break;
        }
        if (auto v = rowValues(r)) {
            rows.append({MF3->RowData(r), *v});
            gridRows << r;
        }
    }
    QString error;
    QList<qint64> saved;
    if (!db_.isOpen() || !syncTable(db_.database(), syncSpec(), loaded_, rows, &error, &saved)) {
        db_.release(FormDb::Release::Always);
        MsgBox(saveFailedText(error.isEmpty() ? db::notOpenReason(db_.database()) : error),
               Prompter::Icon::Critical);
        return false;
    }
    // The grid now stands for the stored rows: rows left out are gone from the table.
    for (int r = 1; r < MF3->Rows(); ++r)
        MF3->setRowData(r, 0);
    for (int i = 0; i < gridRows.size(); ++i)
        MF3->setRowData(gridRows[i], saved[i]);
    loaded_ = saved;
    if (p_.staysOpenAtMarker && markerFound)
        return true;
    db_.release(FormDb::Release::Always);
    Unload();
    Forms().show(QStringLiteral("FRMI"));
    return true;
}

}  // namespace kesta
