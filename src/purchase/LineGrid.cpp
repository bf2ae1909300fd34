#include "purchase/LineGrid.h"

#include "common/Amounts.h"
#include "common/NumberBox.h"
#include "common/Vb.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/CellEditor.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <cmath>

namespace kesta::purchase {

namespace {
const QColor kCellBack(255, 255, 192);
const QColor kPaleYellow(255, 255, 200);
const QColor kWhiteCell(255, 255, 255);
}  // namespace

LineGrid::LineGrid(FlexGrid* grid, QListWidget* list, QLineEdit* editor, QLabel* total, QObject* parent)
    : QObject(parent), MF2(grid), List1(list), TEXT2(editor), LBLTOT(total)
{
    cells_ = new CellEditor(MF2, TEXT2);
    TEXT2->hide();
    TEXT2->setFocusPolicy(Qt::ClickFocus);
    List1->hide();
    List1->setFocusPolicy(Qt::ClickFocus);

    MF2->EnterCell = [this] {
        if (MF2->Row() >= 1 && MF2->Col() >= 1)
            MF2->setCellBackColor(MF2->Row(), MF2->Col(), kFocusRed);
    };
    MF2->LeaveCell = [this] {
        if (MF2->Row() >= 1 && MF2->Col() >= 1)
            MF2->setCellBackColor(MF2->Row(), MF2->Col(), kPaleYellow);
    };
    VbEvents::on(MF2).LostFocus = [this] {
        MF2->setCellBackColor(MF2->Row(), MF2->Col(), kPaleYellow);
        srow = MF2->Row();
        scol = MF2->Col();
    };
    VbEvents::on(MF2).GotFocus = [this] {
        MF2->setCellBackColor(MF2->Row(), MF2->Col(), kFocusRed);
        if (onGridFocus)
            onGridFocus();
    };
    VbEvents::on(MF2).KeyDown = [this](int& k, int s) { MF2_KeyDown(k, s); };
    VbEvents::on(MF2).KeyPress = [this](int& k) { MF2_KeyPress(k); };
    VbEvents::on(TEXT2).KeyPress = [this](int& k) { TEXT2_KeyPress(k); };
    VbEvents::on(TEXT2).KeyDown = [this](int& k, int s) { TEXT2_KeyDown(k, s); };
    VbEvents::on(List1).KeyPress = [this](int& k) { List1_KeyPress(k); };
    // An editor left open while the focus went elsewhere showed what no cell holds, and its
    // Enter, once clicked into again, wrote into whatever cell had become current: the editor
    // and its pick list close instead, writing nothing (between the two the focus may pass).
    VbEvents::on(TEXT2).LostFocus = [this] {
        if (QApplication::focusWidget() != List1 && TEXT2->isVisible()) {
            List1->hide();
            closeEditor();
        }
    };
    VbEvents::on(List1).LostFocus = [this] {
        if (QApplication::focusWidget() != TEXT2 && List1->isVisible()) {
            List1->hide();
            closeEditor();
        }
    };
}

void LineGrid::layOut(const QString& nameHeading, bool bold)
{
    MF2->setFont(sansFont(9.75, bold));
    TEXT2->setFont(MF2->font());
    MF2->setRows(kLines + 1);
    MF2->setCols(6);
    QPalette p = MF2->palette();
    p.setColor(QPalette::Base, kCellBack);
    MF2->setPalette(p);
    MF2->setFixedBackColor(QColor(0, 255, 0));
    MF2->verticalHeader()->setDefaultSectionSize(MF2->fontMetrics().height() + 6);
    for (int r = 1; r <= kLines; ++r)
        MF2->setTextMatrix(r, 0, QString::number(r));
    const QStringList headings{nameHeading, QStringLiteral("QTY."), QStringLiteral("RATE"),
                               QStringLiteral("AMOUNT"), QStringLiteral("UNIT")};
    for (int c = 1; c <= 5; ++c)
        MF2->setTextMatrix(0, c, headings.at(c - 1));
    MF2->setColWidth(0, 500);
    MF2->setColWidth(ColName, 6000);
    for (int c : {ColQty, ColRate, ColAmount})
        MF2->setColWidth(c, 1000);
    MF2->horizontalHeader()->setStretchLastSection(true);
    MF2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void LineGrid::setNames(const QStringList& names)
{
    List1->clear();
    List1->addItems(names);
}

bool LineGrid::lineInUse(int row) const
{
    return !Trim(MF2->TextMatrix(row, ColName)).isEmpty() || !Trim(MF2->TextMatrix(row, ColAmount)).isEmpty();
}

QList<PurchaseLine> LineGrid::lines() const
{
    QList<PurchaseLine> out;
    for (int r = 1; r <= kLines; ++r) {
        if (!lineInUse(r))
            continue;
        out << PurchaseLine{MF2->TextMatrix(r, ColName), leadingMicro(MF2->TextMatrix(r, ColQty)),
                            leadingMicro(MF2->TextMatrix(r, ColRate)), leadingMicro(MF2->TextMatrix(r, ColAmount)),
                            MF2->TextMatrix(r, ColUnit)};
    }
    return out;
}

void LineGrid::setLines(const QList<PurchaseLine>& lines)
{
    clearLines();
    int r = 0;
    for (const PurchaseLine& l : lines) {
        if (++r > kLines)
            break;
        MF2->setTextMatrix(r, ColName, l.item);
        MF2->setTextMatrix(r, ColQty, plainText(l.qty));
        MF2->setTextMatrix(r, ColRate, plainText(l.rate));
        MF2->setTextMatrix(r, ColAmount, plainText(l.amount));
        MF2->setTextMatrix(r, ColUnit, l.unit);
    }
    TOTCAL();
}

void LineGrid::clearLines()
{
    for (int r = 1; r <= kLines; ++r)
        for (int c = 1; c <= 5; ++c) {
            MF2->setTextMatrix(r, c, QString());
            MF2->setCellBackColor(r, c, kCellBack);
        }
    closeEditor();
    List1->hide();
    search_ = {};
    MF2->setCell(1, 1);
    MF2->setCellBackColor(1, 1, kPaleYellow);
    srow = 1;
    scol = 1;
    tot_ = 0;
    LBLTOT->clear();
}

void LineGrid::enterAtTop()
{
    srow = 1;
    scol = 1;
    MF2->setCell(1, 1);
    MF2->setFocus();
}

void LineGrid::goTo(int line, int column)
{
    srow = line;
    scol = column;
    MF2->setCell(line, column);
    MF2->setFocus();
}

void LineGrid::TOTCAL()
{
    __int128 sum = 0;
    for (int r = 1; r <= kLines; ++r) {
        if (!lineInUse(r))
            continue;
        const qint64 a = leadingMicro(MF2->TextMatrix(r, ColAmount));
        if (a > 0)
            sum += a;
    }
    // A total past what can be stored is held just past the limit, where saving refuses it.
    tot_ = sum > kLargestFigure ? kLargestFigure + 1 : qint64(sum);
    LBLTOT->setText(fitsColumn(tot_) ? plainText(tot_) : QStringLiteral("TOO LARGE"));
    if (onTotal)
        onTotal();
}

void LineGrid::ROWDEL()
{
    srow = MF2->Row();
    MF2->shiftUp(srow, 1, 5);
    // A line that moves up shows its figures as the numbers they are read as ("2.50" as
    // 2.5, an empty quantity as 0); a figure too large to store keeps its text, to be refused
    // where it stands.
    for (int r = std::max(srow, 1); r < kLines; ++r) {
        if (MF2->TextMatrix(r, ColName).isEmpty() && !lineInUse(r))
            continue;
        for (int c : {ColQty, ColRate, ColAmount}) {
            const qint64 v = leadingMicro(MF2->TextMatrix(r, c));
            if (fitsColumn(v))
                MF2->setTextMatrix(r, c, plainText(v));
        }
    }
    TOTCAL();
}

bool LineGrid::ROWCH()
{
    if (srow < 2) {
        srow = 1;
        return true;
    }
    if (!MF2->TextMatrix(srow - 1, ColName).isEmpty())
        return true;
    // No name below an empty line: the cursor climbs to the line above.
    --srow;
    scol = 1;
    MF2->setCell(srow, 1);
    return false;
}

void LineGrid::placeList()
{
    const QRect r = MF2->cellRectInParent(MF2->Row(), MF2->Col());
    if (r.isValid())
        List1->setGeometry(r.left(), r.top() + tw(300), r.width(), List1->height());
    List1->raise();
    List1->show();
}

void LineGrid::openEditor(const QString& text)
{
    TEXT2->setText(text);
    cells_->placeOverCurrentCell();
    TEXT2->show();
    TEXT2->setFocus();
    TEXT2->setCursorPosition(text.size());
}

void LineGrid::closeEditor()
{
    keyed_.clear();
    TEXT2->hide();
    TEXT2->clear();
    cells_->placeOverCurrentCell();
}

void LineGrid::search(QChar c)
{
    placeList();
    // A character that starts no name is still taken while the text begins a raw material's
    // code, so that a code typed or scanned gets in whole.
    typeAhead(List1, MatchMode::Prefix, search_, c, &lastMatch_, [this](const QString& text) {
        for (const QString& code : codes_)
            if (code.startsWith(text, Qt::CaseInsensitive))
                return true;
        return false;
    });
    // What is typed while nothing of it gets in is kept aside: a bar code that no raw
    // material carries is refused key by key, and its Enter must not take the entry the list
    // happens to highlight.
    if (search_.text.isEmpty())
        keyed_ += c;
    else
        keyed_.clear();
    TEXT2->setText(search_.text);
    TEXT2->setCursorPosition(search_.text.size());
}

void LineGrid::MF2_KeyDown(int& key, int)
{
    if (key == vbKey::F2) {
        MF2->setCellBackColor(MF2->Row(), MF2->Col(), kWhiteCell);
        key = 0;
        if (onF2)
            onF2();
    } else if (key == vbKey::F7) {
        key = 0;
        ROWDEL();
    }
}

void LineGrid::MF2_KeyPress(int& key)
{
    const int k = key;
    key = 0;
    srow = MF2->Row();
    scol = MF2->Col();
    if (srow < 1 || scol < 1)
        return;
    // Esc on the grid itself has nothing to cancel.
    if (k == vbKey::Escape)
        return;
    if (scol == ColName) {
        if (!ROWCH()) {
            MsgBox(QStringLiteral("INVALID SL.NO") + QString::number(MF2->Row() - 1));
            return;
        }
        if (k == vbKey::Return) {
            if (!MF2->Text().isEmpty()) {
                scol = ColQty;
                MF2->setCell(srow, ColQty);
                return;
            }
            placeList();
            selectEntry(List1, 0);
            lastMatch_ = 0;
            openEditor(search_.text);
            return;
        }
        if (k == vbKey::Back) {
            typeAheadBackspace(search_);
            return;
        }
        if (k < 32)
            return;
        openEditor(search_.text);
        search(QChar(k));
        return;
    }
    if (k == vbKey::Return) {
        if (scol < ColUnit) {
            MF2->setCell(srow, ++scol);
        } else {
            TOTCAL();
            srow = std::min(srow + 1, kLines);
            scol = ColName;
            MF2->setCell(srow, ColName);
        }
        closeEditor();
        MF2->setFocus();
        return;
    }
    // What is typed replaces the cell's text when Enter writes it back.
    openEditor(k == vbKey::Back || k < 32 ? QString() : QString(QChar(k)));
}

void LineGrid::TEXT2_KeyPress(int& key)
{
    if (key == vbKey::Escape) {
        key = 0;
        cancelEdit();
        return;
    }
    if (key == vbKey::Return) {
        key = 0;
        const int row = MF2->Row();
        const int col = MF2->Col();
        QString typed = TEXT2->text();
        const bool figure = col == ColQty || col == ColRate || col == ColAmount;
        if (figure) {
            // A figure is read whole, by the one rule for typed amounts: digit-group separators
            // are taken and written plain ("1,200" is 1200), and a text that is no number
            // ("12,00", "12.5kg") is refused here, never counted as the number it begins with.
            const TypedAmount read = readTypedAmount(typed, HUGE_VAL);
            if (read.kind == TypedAmount::Kind::NotAnAmount) {
                const QString example = col == ColQty ? QStringLiteral("2, 2.5 OR 1,200") : QStringLiteral("40, 42.50 OR 1,250");
                refuse(notANumberText(BoxWords{MF2->TextMatrix(0, col), example, {}}));
                return;
            }
            typed = plainAmountText(typed);
        }
        if (col == ColName) {
            if (!Trim(search_.text).isEmpty())
                return takeTypedName(row, search_.text);
            if (!keyed_.isEmpty())
                return takeTypedName(row, keyed_);
            const auto m = lookUp ? lookUp(currentEntry(List1), FindBy::Name) : std::nullopt;
            List1->hide();
            if (m) {
                fillLine(row, *m);
            } else {
                MsgBox(QStringLiteral("BARCODE NOT FOUND"));
            }
        } else {
            // A figure, or a line amount, that cannot be stored is refused here, where it is
            // typed: the editor keeps the text to be put right, and the line is unchanged.
            if (figure && !fitsColumn(leadingMicro(typed))) {
                refuse(MF2->TextMatrix(0, col) + QStringLiteral(" IS TOO LARGE TO STORE"));
                return;
            }
            std::optional<qint64> amount;
            if (col == ColQty || col == ColRate) {
                const qint64 qty = leadingMicro(col == ColQty ? typed : MF2->TextMatrix(row, ColQty));
                const qint64 rate = leadingMicro(col == ColRate ? typed : MF2->TextMatrix(row, ColRate));
                amount = lineAmount(qty, rate);
                if (!amount) {
                    refuse(QStringLiteral("QTY. X RATE IS TOO LARGE TO STORE"));
                    return;
                }
            }
            MF2->setTextMatrix(row, col, typed);
            if (amount) {
                MF2->setTextMatrix(row, ColAmount, plainText(*amount));
                TOTCAL();
            }
        }
        moveOn();
        return;
    }
    if (MF2->Col() != ColName)
        return;
    const int k = key;
    key = 0;
    if (k == vbKey::Back) {
        typeAheadBackspace(search_);
        keyed_.chop(1);
        TEXT2->setText(search_.text);
        return;
    }
    if (k < 32)
        return;
    search(QChar(k));
}

void LineGrid::TEXT2_KeyDown(int& key, int)
{
    if (MF2->Col() != ColName)
        return;
    if (key == vbKey::Down) {
        key = 0;
        downIntoList(List1, lastMatch_);
        return;
    }
    // With the item list open, Home and End go to its first and last item, as they do in
    // the list itself: the item Enter then takes is the one the keys went to.
    if ((key == vbKey::Home || key == vbKey::End) && List1->isVisible() && List1->count() > 0) {
        const bool first = key == vbKey::Home;
        key = 0;
        selectEntry(List1, first ? 0 : List1->count() - 1);
        List1->setFocus();
    }
}

void LineGrid::List1_KeyPress(int& key)
{
    if (key == vbKey::Escape) {
        key = 0;
        cancelEdit();
        return;
    }
    if (key != vbKey::Return)
        return;
    key = 0;
    const auto m = lookUp ? lookUp(currentEntry(List1), FindBy::NameThenCode) : std::nullopt;
    List1->hide();
    if (!m) {
        MsgBox(QStringLiteral("BARCODE NOT FOUND"));
        MF2->setFocus();
        return;
    }
    const int row = MF2->Row();
    fillLine(row, *m);
    scol = ColQty;
    srow = row;
    MF2->setCell(row, ColQty);
    closeEditor();
    MF2->setFocus();
}

// Enter on a text typed into the name cell. The list shows the raw material the typing
// found: that entry is taken when its name begins with the text, else the first entry that
// does. Only when no name begins with it (a code, typed or scanned) is the text looked up as
// a code, then as a whole name. A text that is neither is told and fills nothing: the
// highlight then stands for no part of it, and taking it would put another raw material on
// the line. The search starts afresh, so that the next code scanned is not added to this
// one, and the cursor stays on the name.
void LineGrid::takeTypedName(int row, QString typed)
{
    QString entry = currentEntry(List1);
    if (entry.isEmpty() || findEntry({entry}, typed, MatchMode::Prefix) != 0) {
        const int i = findEntry(listEntries(List1), typed, MatchMode::Prefix);
        entry = i >= 0 ? List1->item(i)->text() : QString();
    }
    std::optional<RawMaterial> m;
    if (!entry.isEmpty()) {
        m = lookUp ? lookUp(entry, FindBy::Name) : std::nullopt;
    } else {
        m = lookUp ? lookUp(typed, FindBy::CodeThenName) : std::nullopt;
        if (!m) {
            List1->hide();
            search_ = {};
            MsgBox(QStringLiteral("NO RAW MATERIAL HAS THE CODE OR NAME \"%1\"").arg(typed));
            srow = row;
            scol = ColName;
            MF2->setCell(row, ColName);
            closeEditor();
            MF2->setFocus();
            return;
        }
    }
    List1->hide();
    if (m)
        fillLine(row, *m);
    else
        MsgBox(QStringLiteral("BARCODE NOT FOUND"));
    moveOn();
}

void downIntoList(QListWidget* list, int lastMatch)
{
    if (lastMatch + 1 < list->count())
        selectEntry(list, lastMatch + 1);
    list->show();
    list->setFocus();
}

void LineGrid::cancelEdit()
{
    // The cell keeps what it held; a name being searched keeps its search text, which the
    // editor shows again when the cell is typed into next.
    List1->hide();
    closeEditor();
    srow = MF2->Row();
    scol = MF2->Col();
    MF2->setFocus();
}

void LineGrid::fillLine(int row, const RawMaterial& m)
{
    MF2->setTextMatrix(row, ColName, m.name);
    MF2->setTextMatrix(row, ColQty, QStringLiteral("1"));
    MF2->setTextMatrix(row, ColRate, plainText(m.price));
    MF2->setTextMatrix(row, ColAmount, plainText(lineAmount(kUnit, m.price).value_or(m.price)));
    MF2->setTextMatrix(row, ColUnit, m.unit);
    search_ = {};
}

void LineGrid::refuse(const QString& message)
{
    MsgBox(message);
    TEXT2->show();
    TEXT2->setFocus();
    TEXT2->selectAll();
}

void LineGrid::moveOn()
{
    const int row = MF2->Row();
    const int col = MF2->Col();
    if (col < ColUnit)
        MF2->setCell(row, col + 1);
    else
        MF2->setCell(std::min(row + 1, kLines), ColName);
    srow = MF2->Row();
    scol = MF2->Col();
    closeEditor();
    MF2->setFocus();
}

}  // namespace kesta::purchase
