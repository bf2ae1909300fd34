// The test master's template grid MF3: the current cell's colour, typing into a cell through
// the floating editor TEXT2, moving on with Enter, the line keys (F5 insert, F9 delete, F6
// clear) and the save and leave keys.
#include "labtests/FRMTEJE.h"

#include "common/Vb.h"
#include "labtests/TestStore.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/CellEditor.h"
#include "platform/grid/FlexGrid.h"

#include <QLineEdit>

namespace kesta {

using namespace labtests;

QString FRMTEJE::gridCell(int r, int c) const { return MF3->TextMatrix(r, c); }

void FRMTEJE::MF3_EnterCell()
{
    if (MF3->Row() >= 1 && MF3->Col() >= 1)
        MF3->setCellBackColor(MF3->Row(), MF3->Col(), kFocusRed);
}

void FRMTEJE::MF3_LeaveCell()
{
    if (MF3->Row() >= 1 && MF3->Col() >= 1)
        MF3->setCellBackColor(MF3->Row(), MF3->Col(), kWhite);
}

// Moves the current cell, with its colour, also when it stays where it was.
void FRMTEJE::markCurrentCell(int row, int col)
{
    MF3->setCellBackColor(MF3->Row(), MF3->Col(), kWhite);
    MF3->setCell(row, col);
    MF3->setCellBackColor(MF3->Row(), MF3->Col(), kFocusRed);
}

void FRMTEJE::gridFrom(int row, int col) { markCurrentCell(row, col); }

void FRMTEJE::MF3_GotFocus()
{
    if (GRID_ENTERED)
        return;
    GRID_ENTERED = true;
    markCurrentCell(1, ColMethod);
}

bool FRMTEJE::typeIsValid() const
{
    const QString t = Trim(TXTTY->text());
    return t == QLatin1String("Single") || t == QLatin1String("Multi");
}

void FRMTEJE::MF3_KeyDown(int& code, int)
{
    // The save key checks the whole header itself, box by box.
    const bool saveKey = code == vbKey::F10 || code == vbKey::F2;
    if (!saveKey && !typeIsValid()) {
        code = 0;
        MsgBox(QStringLiteral("Test Type Must be Single or Multi"));
        TXTTY->setFocus();
        return;
    }
    switch (code) {
    case vbKey::F10:
    case vbKey::F2:
        code = 0;
        // What would refuse the save is said before the question, so a Yes always saves.
        if (!headerReadyToSave())
            return;
        if (AskYesNo(QStringLiteral("SAVE TEST"), Prompter::Icon::Question)) {
            // A refused or failed save keeps the screen with what was typed.
            if (SAVE())
                EX();
        } else {
            db_.release();
            Unload();
            Forms().show(QStringLiteral("FRMUT"));
        }
        return;
    case vbKey::F9:
        ROWDEL();
        break;
    case vbKey::F5:
        rowins();
        break;
    case vbKey::F6:
        MF3->setText(QString());
        break;
    default:
        return;
    }
    code = 0;
}

void FRMTEJE::moveOn()
{
    const int r = MF3->Row();
    const int c = MF3->Col();
    if (c < kTemplateCells)
        markCurrentCell(r, c + 1);
    else
        markCurrentCell(std::min(r + 1, kTemplateLines), 1);
    MF3->setFocus();
}

void FRMTEJE::MF3_KeyPress(int& k)
{
    const int typed = k;
    k = 0;
    if (!typeIsValid())
        return;
    if (typed == 13) {
        moveOn();
        return;
    }
    // Backspace opens the cell for editing; other control keys type nothing into a cell.
    if (typed < 32 && typed != 8)
        return;
    editRow_ = MF3->Row();
    editCol_ = MF3->Col();
    editing_ = true;
    const QString key = typed == 8 ? QString() : QString(QChar(typed));
    CellEditor(MF3, TEXT2).open(key);
    // A price is typed afresh, as in the bill grid: the key starts the cell's new text, so a
    // price of 45 typed over with 50 is 50, not 4550. Backspace opens the price to edit it.
    if (isPriceCol(editCol_) && !key.isEmpty())
        TEXT2->setText(key);
}

void FRMTEJE::TEXT2_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    editing_ = false;
    MF3->setTextMatrix(editRow_, editCol_, TEXT2->text());
    MF3->setCell(editRow_, editCol_);
    TEXT2->clear();
    TEXT2->hide();
    moveOn();
}

// The editor keeps its text for the cell it was opened over: leaving it by the mouse or Tab
// writes that cell, never whichever cell is current later.
void FRMTEJE::TEXT2_LostFocus()
{
    if (!editing_)
        return;
    editing_ = false;
    MF3->setTextMatrix(editRow_, editCol_, TEXT2->text());
    TEXT2->clear();
    TEXT2->hide();
}

// Price cells of moved lines are numbers: a number is written back as its plain text, an empty cell stays empty and any other text stays as typed.
void FRMTEJE::normalisePrices(int fromRow)
{
    for (int r = std::max(1, fromRow); r <= kTemplateLines; ++r)
        for (int c : {int(ColPriceGen), int(ColPriceCgs), int(ColPriceLab)}) {
            const QString t = MF3->TextMatrix(r, c);
            if (const auto v = readAmount(t))
                MF3->setTextMatrix(r, c, plainNumber(*v));
        }
}

void FRMTEJE::ROWDEL()
{
    const int r = MF3->Row();
    MF3->shiftUp(r, 1, kTemplateCells);
    normalisePrices(r);
    markCurrentCell(r, ColDescription);
}

void FRMTEJE::rowins()
{
    const int r = MF3->Row();
    MF3->shiftDown(r, 1, kTemplateCells);
    normalisePrices(r + 1);
    markCurrentCell(r, ColGrCode);
}

int FRMTEJE::lastLineInUse() const
{
    for (int r = kTemplateLines; r >= 1; --r)
        for (int c = 1; c <= kTemplateCells; ++c)
            if (!Trim(MF3->TextMatrix(r, c)).isEmpty())
                return r;
    return 0;
}

int FRMTEJE::firstEndLine() const
{
    for (int r = 1; r <= kTemplateLines; ++r)
        if (isTemplateEnd(MF3->TextMatrix(r, ColDescription)))
            return r;
    return 0;
}

}  // namespace kesta
