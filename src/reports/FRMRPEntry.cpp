// The report form's result entry: the result grid's keys and function keys, the floating
// cell editor TEXT2, the calculations that Enter starts on a row, the pick list of the rows
// that take a fixed value, and the notes window.
#include "reports/FRMRP.h"

#include "common/GridLines.h"
#include "common/HandOver.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "labtests/FRMNT.h"
#include "masters/FRMWI.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "reports/ReportLoadState.h"
#include "reports/calc/RangeCheck.h"
#include "reports/calc/ResultCalc.h"
#include "reports/calc/ResultNumbers.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace kesta {

using namespace reports::calc;

namespace {

const QColor kMarkedValue(255, 100, 100);
constexpr int kValueCol = GridCol::Value;

const char* const kSmearDefaults[2] = {"Normocytic and normochromic . No immature cell seen",
                                       "TLC within normal limit. No immature cell seen"};

// Codes on which a typed key only moves entry one row down (headings, spacers, the total
// count and the differential check).
bool isSkipCode(const QString& code)
{
    static const QStringList codes{"Y", "y", "SP", "sp", "Y*", "*"};
    return codes.contains(LTrim(code));
}

// Whether a row is a test line that takes a value: the loader gives a line type to every
// result line of a template and none to the rows between tests (the end-of-test rows, a
// test's closing template line). A value on such a row would be saved and printed under no
// name, and the value meant for the next line would land there.
bool takesValue(const QString& lineType) { return !lineType.isEmpty(); }

// Rows Enter passes on its way down: headings, spacers and sub-headings, and every row that
// takes no value (the closing and blank rows between tests).
bool isPassedByEnter(const QString& code, const QString& lineType)
{
    static const QStringList codes{"Y", "y", "SP", "sp"};
    return codes.contains(LTrim(code)) || !takesValue(lineType);
}

bool isEscRow(const QString& code)
{
    return LTrim(code) == QLatin1String("ESC") || RTrim(code.toLower()) == QLatin1String("esc");
}

bool isOverwriteRow(const QString& code)
{
    return LTrim(code) == QLatin1String("OV") || RTrim(code.toLower()) == QLatin1String("ov");
}

// Line types whose rows are typed freely; any other line type names a fixed-value list.
bool isFreeLineType(const QString& type)
{
    static const QStringList types{"ESC", " ", "*", "***", "OVR"};
    return types.contains(type);
}

}  // namespace

void FRMRP::wireEntry()
{
    MF3->EnterCell = [this] { MF3_EnterCell(); };
    MF3->LeaveCell = [this] { MF3_LeaveCell(); };
    VbEvents& grid = VbEvents::on(MF3);
    grid.KeyDown = [this](int& c, int s) { MF3_KeyDown(c, s); };
    grid.GotFocus = [this] { MF3_GotFocus(); };
    VbEvents& editor = VbEvents::on(TEXT2);
    editor.KeyDown = [this](int& c, int s) { TEXT2_KeyDown(c, s); };
    editor.KeyPress = [this](int& k) { TEXT2_KeyPress(k); };
    VbEvents::on(CMDNT).Click = [this] { CMDNT_Click(); };
    // The range check reads the sex the header shows, also after it was corrected.
    VbEvents::on(txtyfm).Change = [this] {
        ASC_SEX_CALL();
    };
}

// ---- current cell ----------------------------------------------------------------------------

void FRMRP::MF3_EnterCell()
{
    if (MF3->Row() >= 1 && MF3->Col() >= 1)
        MF3->setCellBackColor(MF3->Row(), MF3->Col(), kFocusRed);
}

void FRMRP::MF3_LeaveCell()
{
    if (MF3->Row() >= 1 && MF3->Col() >= 1) {
        MF3->setCellBackColor(MF3->Row(), MF3->Col(), kWhite);
        MF3->setCellAlignment(MF3->Row(), MF3->Col(), Qt::AlignLeft | Qt::AlignTop);
    }
}

void FRMRP::MF3_GotFocus()
{
    if (isUnloading())
        return;
    // The results that take the keys are not covered by the day's bill list, nor is their
    // focus frame: the list steps aside (Enter in the date box shows it again).
    MF2->hide();
    SPECI_LIST_OPEN = false;
    DOCTOR_KEPT_BY_F2 = false;
    WK_I2 = kValueCol;
    // A skip code under the cursor: entry goes on in the next row.
    if (isSkipCode(MF3->Text())) {
        if (MF3->Row() + 1 < MF3->Rows())
            MF3->setCell(MF3->Row() + 1, kValueCol);
        return;
    }
    // Sensitivity-pattern mode ends when the grid is come back to without the pick list.
    if (pickRow_ < 0)
        PL().WK_I21 = 0;
    if (MF3->Col() != kValueCol)
        MF3->setCol(kValueCol);
}

// ---- function keys ---------------------------------------------------------------------------

void FRMRP::MF3_KeyDown(int& keyCode, int /*shift*/)
{
    const int r = MF3->Row();
    WK_I2 = MF3->Col();
    switch (keyCode) {
    case vbKey::F2:
        // Up to the header boxes; the report's doctor stays, and counts as chosen.
        MF3->setCellBackColor(r, MF3->Col(), kWhite);
        DOCTOR_KEPT_BY_F2 = true;
        TXTINV->setCursorPosition(0);
        TXTINV->setFocus();
        break;
    case vbKey::F5:
        txts->show();
        txts->setFocus();
        break;
    case vbKey::F6:
        MF3->setCol(GridCol::Method);
        MF3->setTextMatrix(r, GridCol::Method, QString());
        break;
    case vbKey::F8:
        PL().WK_I21 = -1;
        PL().WK_I11 = 0;
        break;
    case vbKey::F9:
        MF3->setCol(kValueCol);
        MF3->setTextMatrix(r, kValueCol, QString());
        break;
    case vbKey::F10: Command1->setFocus(); break;
    case vbKey::F11: Command6->setFocus(); break;
    case vbKey::F12: {
        MF3->setCol(GridCol::Highlight);
        const bool marked = readLeading(MF3->TextMatrix(r, GridCol::Highlight)) == 1;
        markValue(r, !marked);
        MF3->setTextMatrix(r, GridCol::Highlight, marked ? QStringLiteral("0") : QStringLiteral("1"));
        break;
    }
    default: return;
    }
    keyCode = 0;
}

void FRMRP::markValue(int row, bool marked)
{
    MF3->setCellForeColor(row, kValueCol, marked ? kMarkedValue : QColor(Qt::black));
    MF3->setCellFontBold(row, kValueCol, marked);
}

// ---- typed keys ------------------------------------------------------------------------------

void FRMRP::MF3_KeyPress(int& keyAscii)
{
    const int key = keyAscii;
    WK_I2 = MF3->Col();
    if (key == vbKey::Tab)
        return;  // Tab stays the grid's own
    keyAscii = 0;  // the grid itself takes no text
    const int r = MF3->Row();
    const int c = MF3->Col();
    if (key == vbKey::Return) {
        enterOnGrid(r, c);
        return;
    }
    if (key == vbKey::Escape) {
        ES_CALL2();
        if (isUnloading())
            return;
    }

    const QString code = MF3->TextMatrix(r, GridCol::Code);
    const bool hasNextRow = r + 1 < MF3->Rows();
    if (isSkipCode(code) && key >= 32) {
        passKeyOn(r, key);
        return;
    }
    if (code.trimmed() == QLatin1String("Y*")) {
        rememberTotalCount(resultRows(), r, diff_);
        if (hasNextRow)
            MF3->setCell(r + 1, kValueCol);
        return;
    }
    if (isSkipCode(code)) {
        if (hasNextRow)
            MF3->setCell(r + 1, c);
        return;
    }
    // A row of no test line: a typed key goes on to the next line that takes a value, as
    // on a spacer row (or is refused below the bill's last line); it never opens an editor
    // or a pick list here.
    if (!takesValue(MF3->TextMatrix(r, GridCol::LineType))) {
        if (key >= 32)
            passKeyOn(r, key);
        return;
    }
    if (isEscRow(code)) {
        if (key == vbKey::Escape) {
            // The blood-smear block's usual findings, filled in at one key.
            const std::pair<int, QString> fills[] = {{0, QString::fromLatin1(kSmearDefaults[0])},
                                                     {3, QString::fromLatin1(kSmearDefaults[1])},
                                                     {6, RP().SMEAR_DEF3},
                                                     {7, RP().SMEAR_DEF4}};
            int last = r;
            for (const auto& [offset, text] : fills) {
                if (r + offset >= MF3->Rows())
                    break;
                MF3->setTextMatrix(r + offset, kValueCol, text);
                last = r + offset;
            }
            MF3->setCell(last, kValueCol);
            return;
        }
        PL().WK_I10 = 0;
        MF3->setCol(kValueCol);
        if (G().CUR_TEST_NAME == QLatin1String("BLOOD"))
            openEditor(MF3->TextMatrix(r, kValueCol), 0);
        else
            openEditor(QString(), 0);
        typeIntoEditor(key);
        return;
    }
    if (isOverwriteRow(code)) {
        PL().WK_I10 = 0;
        MF3->setCol(kValueCol);
        openEditor(MF3->TextMatrix(r, kValueCol), 0);
        typeIntoEditor(key);
        return;
    }
    const QString lineType = MF3->TextMatrix(r, GridCol::LineType);
    // Backspace on a typed value opens it without its last character, as in any box.
    if (key == vbKey::Back && isFreeLineType(lineType)) {
        PL().WK_I10 = 0;
        MF3->setCol(kValueCol);
        QString text = MF3->TextMatrix(r, kValueCol);
        text.chop(1);
        openEditor(text, int(text.size()));
        return;
    }
    // Any other control character (Esc after its question, Backspace on a list value)
    // enters nothing.
    if (key < 32)
        return;
    const QString typed = QString(QChar(key));
    PL().GRID_CELLS[4] = lineType;
    // A list without values offers nothing to pick: the row is typed as a free one.
    if (isFreeLineType(lineType) || !FRMWI::listHoldsValues(lineType)) {
        PL().WK_I10 = 0;
        MF3->setCol(kValueCol);
        openEditor(typed, 1);
        return;
    }
    openPickList(r, typed);
}

bool FRMRP::passKeyOn(int row, int key)
{
    // The first row below that takes a value, up to the end of the bill. The total count is
    // taken on the way, as a key on its row always takes it.
    int to = -1;
    for (int r = row; r < MF3->Rows(); ++r) {
        if (gridlines::isEndLine(MF3->TextMatrix(r, GridCol::Description), gridlines::kReportGridEnd))
            break;
        const QString code = MF3->TextMatrix(r, GridCol::Code);
        if (code.trimmed() == QLatin1String("Y*"))
            rememberTotalCount(resultRows(), r, diff_);
        if (r > row && !isSkipCode(code) && takesValue(MF3->TextMatrix(r, GridCol::LineType))) {
            to = r;
            break;
        }
    }
    if (to < 0) {
        QApplication::beep();
        return false;
    }
    MF3->setCell(to, kValueCol);
    int k = key;
    MF3_KeyPress(k);
    return true;
}

int FRMRP::entryRowFrom(int row) const
{
    for (int r = row; r >= 1 && r < MF3->Rows(); ++r) {
        if (gridlines::isEndLine(MF3->TextMatrix(r, GridCol::Description), gridlines::kReportGridEnd))
            break;
        if (!isPassedByEnter(MF3->TextMatrix(r, GridCol::Code), MF3->TextMatrix(r, GridCol::LineType)))
            return r;
    }
    return row;
}

void FRMRP::openPickList(int row, const QString& typed)
{
    MF3->setCol(kValueCol);
    MF3->setCellBackColor(row, kValueCol, kWhite);
    pickRow_ = row;
    FRMWI::openFor(this, {PL().GRID_CELLS[4], typed, row},
                   [this](const PickListResult& r) { pickListClosed(r); });
}

void FRMRP::pickListClosed(const PickListResult& result)
{
    if (pickRow_ < 0 || isUnloading())
        return;
    const int row = pickRow_;
    pickRow_ = -1;
    PickListHandOver& h = PL();
    h.WK_I10 = 0;
    h.WK_I11 = 0;
    h.WK_I21 = 0;
    if (result.taken) {
        // A value is written once, into the row the key was typed on; a pick moves on, an
        // added value keeps the row for a look at it.
        MF3->setTextMatrix(row, kValueCol, result.value);
        const bool down = (result.nextRow || result.afterF8) && row + 1 < MF3->Rows();
        MF3->setCell(down ? entryRowFrom(row + 1) : row, kValueCol);
    } else {
        MF3->setCell(row, kValueCol);
    }
    TEXT2->hide();
    placeEditor();
    if (isVisible()) {
        activateWindow();
        MF3->setFocus();
    }
}

// ---- the cell editor -------------------------------------------------------------------------

void FRMRP::placeEditor()
{
    TEXT2->setGeometry(MF3->cellRectInParent(MF3->Row(), MF3->Col()));
}

void FRMRP::openEditor(const QString& text, int caretPos)
{
    TEXT2->setText(text);
    placeEditor();
    TEXT2->show();
    TEXT2->raise();
    TEXT2->deselect();
    TEXT2->setCursorPosition(caretPos);
    TEXT2->setFocus();
}

void FRMRP::typeIntoEditor(int key)
{
    // The key that opened the editor is its first typed character, never lost; with
    // overwrite mode on it takes the place of the character after the caret.
    if (key < 32)
        return;
    int k = key;
    TEXT2_KeyPress(k);
    if (k != 0)
        TEXT2->insert(QString(QChar(k)));
}

void FRMRP::TEXT2_KeyDown(int& keyCode, int shift)
{
    if (keyCode == vbKey::Insert && (shift & vbShiftMask) == 0)
        H().KEY_FLAG = H().KEY_FLAG ? 0 : -1;
}

void FRMRP::TEXT2_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        ES_CALL2();
        return;
    }
    if (keyAscii == vbKey::Return) {
        keyAscii = 0;
        commitEditor();
        return;
    }
    // Overwrite mode: the typed character takes the place of the one after the caret.
    if (H().KEY_FLAG && keyAscii > 32 && !TEXT2->hasSelectedText()) {
        const int pos = TEXT2->cursorPosition();
        const QString t = TEXT2->text();
        if (pos < t.size() && t.at(pos) != QLatin1Char('\r'))
            TEXT2->setSelection(pos, 1);
    }
}

void FRMRP::commitEditor()
{
    const int r = MF3->Row();
    const int c = MF3->Col();
    const QString text = groupCommittedValue(TEXT2->text());
    MF3->setTextMatrix(r, c, text);
    applyWrites(N_V_P_CALL(r, text, MF3->TextMatrix(r, GridCol::NormalRange), ASC_SEX_F != 0));
    WK_I2 = c;
    if (c < GridCol::lastFor(edition())) {
        if (r + 1 < MF3->Rows())
            MF3->setCell(entryRowFrom(r + 1), c);
    } else {
        MF3->setCell(r, kValueCol);
        WK_I2 = kValueCol;
    }
    // The grid takes the focus before the editor goes, so that hiding it hands the focus
    // to no other box.
    MF3->setFocus();
    TEXT2->hide();
    TEXT2->clear();
}

// ---- Enter and the calculations ---------------------------------------------------------------

QList<ResultRow> FRMRP::resultRows() const
{
    QList<ResultRow> rows;
    rows.reserve(MF3->Rows());
    for (int r = 0; r < MF3->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < MF3->Cols(); ++c)
            cells << MF3->TextMatrix(r, c);
        rows << ResultRow::fromCells(cells);
    }
    return rows;
}

void FRMRP::applyWrites(const QList<CellWrite>& writes)
{
    for (const CellWrite& w : writes) {
        if (w.row < 1 || w.row >= MF3->Rows() || w.col < 1 || w.col >= MF3->Cols())
            continue;
        if (w.text)
            MF3->setTextMatrix(w.row, w.col, *w.text);
        if (w.mark != CellMark::Keep)
            markValue(w.row, w.mark == CellMark::Highlight);
    }
}

void FRMRP::enterOnGrid(int row, int col)
{
    const PatientFacts patient{txtage->text(), ASC_SEX_F != 0, txtyfm->text()};
    const CalcResult res = onGridEnter(resultRows(), row, col, CalcSettings::from(S(), edition()), patient, diff_);
    applyWrites(res.writes);
    const int toCol = res.continueCol >= 0 ? res.continueCol : col;
    WK_I2 = toCol;
    // A move past the last row is not made: the cursor stays where it was.
    if (res.continueRow >= 1 && res.continueRow < MF3->Rows())
        MF3->setCell(res.continueRow == row ? row : entryRowFrom(res.continueRow), toCol);
    else
        MF3->setCell(row, toCol);
    placeEditor();
    for (const QString& m : res.messages)
        MsgBox(m);
    if (!isUnloading())
        MF3->setFocus();
}

// ---- notes -----------------------------------------------------------------------------------

void FRMRP::CMDNT_Click()
{
    // The lines are read from the window's boxes when the report is saved. Enter in the last
    // line closes the notes; entry goes on in the result grid.
    FRMNT::openFor(this, nullptr, [this] {
        if (isUnloading())
            return;
        activateWindow();
        MF3->setFocus();
    });
}

}  // namespace kesta
