// The bill grid: its keys, the cell editor TEXT2 over the current cell, the test pick list
// with its type-ahead (by name, or by a test code typed or scanned), narrowing the pick list
// by a test group or a profile, and writing a test as a bill line.
#include "billing/BillScreen.h"

#include "common/HandOver.h"
#include "billing/BillTotals.h"
#include "common/Globals.h"
#include "common/NumberBox.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/CellEditor.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlQuery>

namespace kesta {

using namespace billing;

namespace {
const QString kNoPatientType = QStringLiteral("SELECT THE PATIENT TYPE (GENERAL, CGS OR LAB) BEFORE THE TESTS");
const QString kBillFull = QStringLiteral("THE BILL IS FULL: IT HOLDS 104 TESTS");
constexpr int kLastLine = 104;

// Whether the name cell's search holds a name or code: blanks alone name no test (every entry
// begins with nothing), so a stray space bills nothing either.
bool searchTyped(const QString& typed) { return !Trim(typed).isEmpty(); }

// The lines end and the walk goes on in the total box, no list or editor left open.
void leaveLinesForTotal(BillScreen& s)
{
    s.List1->hide();
    s.TEXT2->hide();
    s.TEXT2->clear();
    s.LBLTOT->setFocus();
}
}  // namespace

// ---- cell colours and focus ------------------------------------------------------------

void BillScreen::MF2_EnterCell()
{
    if (MF2->Row() >= 1 && MF2->Col() >= 1)
        MF2->setCellBackColor(MF2->Row(), MF2->Col(), kFocusRed);
}

void BillScreen::MF2_LeaveCell()
{
    if (MF2->Row() >= 1 && MF2->Col() >= 1)
        MF2->setCellBackColor(MF2->Row(), MF2->Col(), kCellLeft);
}

void BillScreen::MF2_GotFocus() { DLIST->hide(); }

void BillScreen::MF2_LostFocus()
{
    MF2->setCellBackColor(MF2->Row(), MF2->Col(), kCellLeft);
    BILL_ROW = static_cast<int16_t>(MF2->Row());
    BILL_COL = static_cast<int16_t>(MF2->Col());
}

int BillScreen::firstFreeLine() const
{
    for (int r = 1; r < MF2->Rows(); ++r)
        if (Trim(MF2->TextMatrix(r, ColName)).isEmpty())
            return r;
    return MF2->Rows() - 1;
}

void BillScreen::gotoLine(int row)
{
    MF2->setCell(row, ColName);
    MF2->setCellBackColor(row, ColName, kCellRed);
    BILL_ROW = static_cast<int16_t>(row);
    BILL_COL = ColName;
}

// ---- the editor over the current cell ----------------------------------------------------

bool BillScreen::openPickList(QListWidget* list)
{
    if (list->count() == 0) {
        list->hide();
        return false;
    }
    list->show();
    list->raise();
    return true;
}

void BillScreen::showTestPickList()
{
    // A group without tests leaves nothing to pick: the key is refused as one no test
    // answers, and no empty list covers the lines.
    if (!openPickList(List1))
        return;
    const QRect cell = MF2->cellRectInParent(MF2->Row(), MF2->Col());
    if (cell.isValid())
        List1->setGeometry(cell.left(), cell.top() + tw(350), cell.width(), List1->height());
}

void BillScreen::placeEditor() { editor_->placeOverCurrentCell(); }

void BillScreen::openEditorWith(const QString& text)
{
    // A quantity, rate or amount cell refuses a key it cannot hold, a code cell every key: the
    // key is signalled, not taken.
    if (!editor_->fits(text)) {
        placeEditor();
        if (editor_->takesText(MF2->Col()))
            signalRefusedKey(TEXT2, text.right(1));
        else
            QApplication::beep();
        return;
    }
    forgetRefusedKeys(TEXT2);
    placeEditor();
    TEXT2->setText(text);
    TEXT2->show();
    TEXT2->raise();
    TEXT2->setFocus();
    TEXT2->setCursorPosition(std::min<int>(1, text.size()));
}

void BillScreen::closeEditor()
{
    TEXT2->hide();
    TEXT2->clear();
    forgetRefusedKeys(TEXT2);
    placeEditor();
    MF2->setFocus();
}

// Enter's move from the edited cell: one cell to the right, or to the test name of the next
// line after the last column the screen shows.
void BillScreen::moveOn()
{
    int r = MF2->Row();
    int c = MF2->Col();
    if (c < opt_.gridWalk.lastShownColumn) {
        ++c;
        MF2->setCell(r, c);
        MF2->setCellBackColor(r, c, kCellRed);
    } else {
        r = std::min(r + 1, MF2->Rows() - 1);
        c = ColName;
        MF2->setCell(r, c);
    }
    BILL_ROW = static_cast<int16_t>(r);
    BILL_COL = static_cast<int16_t>(c);
    closeEditor();
}

// The editor over the name cell, showing the search typed so far.
void BillScreen::showNameEditor()
{
    placeEditor();
    TEXT2->show();
    TEXT2->raise();
    TEXT2->setFocus();
    TEXT2_GotFocus();
}

void BillScreen::TEXT2_GotFocus()
{
    // In the name cell the editor always shows the name typed so far.
    if (BILL_COL != ColName || !TEXT2->isVisible())
        return;
    if (TEXT2->text() != CUR_TEST_NAME)
        TEXT2->setText(CUR_TEST_NAME);
    TEXT2->setCursorPosition(CUR_TEST_NAME.size());
}

void BillScreen::TEXT2_KeyDown(int& code, int)
{
    if (code == vbKey::F2 && BILL_COL == ColName) {
        code = 0;
        leaveGridByF2();
        return;
    }
    if (code != vbKey::Down || BILL_COL != ColName || !List1->isVisible())
        return;
    code = 0;
    selectEntry(List1, entryForDown(List1));
    List1->setFocus();
}

void BillScreen::testNameKey(QChar c, MatchMode mode)
{
    showTestPickList();
    if (Trim(CUR_TEST_NAME).isEmpty())
        testCodeTyped_ = false;
    TypeAheadText t{CUR_TEST_NAME, SEARCH_TEXT};
    if (c.unicode() == 8) {
        typeAheadBackspace(t);
        if (Trim(t.text).isEmpty())
            testCodeTyped_ = false;
    } else if (testCodeTyped_ && isListedTestCodePrefix(t.text + c)) {
        // A code being typed or scanned stays a code: its digits are not looked for in
        // the names (a code 12 is no VITAMIN B12).
        t.text += c;
    } else if (mode == MatchMode::Substring && Trim(t.text).isEmpty()
               && findEntry(listEntries(List1), t.text + c, MatchMode::Prefix) < 0 && isListedTestCodePrefix(t.text + c)) {
        // The first key: a name that begins with it, then a code that does, before a name
        // that only holds the character.
        t.text += c;
        testCodeTyped_ = true;
    } else if (typeAhead(List1, mode, t, c, &I1, [this](const QString& s) { return isListedTestCodePrefix(s); })) {
        // Taken without a name matching: the beginning of a code.
        testCodeTyped_ = t.matched != t.text;
    }
    CUR_TEST_NAME = t.text;
    SEARCH_TEXT = t.matched;
    if (testCodeTyped_)
        showCodedTest();
    else if (!searchTyped(CUR_TEST_NAME))
        selectEntry(List1, -1);  // blanks or nothing left: no test stands highlighted for Enter
    db_.release();
}

// The pick-list entries of the tests whose code is, or begins with, the text: a code only
// counts for a test the list offers, so a narrowed list never bills a test it does not show.
QList<int> BillScreen::listedTestsOfCode(const QString& text, bool whole)
{
    QList<int> rows;
    const QString t = Trim(text);
    if (t.isEmpty())
        return rows;
    QSqlQuery q = whole ? db::exec(data(), QStringLiteral("SELECT TEST_NAME FROM BNMK WHERE TRIM(TEST_CODE) = ?"), {t})
                        : db::exec(data(), QStringLiteral("SELECT TEST_NAME FROM BNMK WHERE substr(TRIM(TEST_CODE), 1, ?) = ?"),
                                   {int(t.size()), t});
    while (q.isActive() && q.next()) {
        const auto found = List1->findItems(q.value(0).toString(), Qt::MatchExactly);
        for (const QListWidgetItem* it : found)
            rows << List1->row(it);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool BillScreen::isListedTestCodePrefix(const QString& text) { return !listedTestsOfCode(text, false).isEmpty(); }

// While a code is typed the list highlights the test of that code, or nothing until the
// code is whole: the highlight is always what Enter takes.
void BillScreen::showCodedTest()
{
    const QList<int> rows = listedTestsOfCode(CUR_TEST_NAME, true);
    const int i = rows.isEmpty() ? -1 : rows.first();
    selectEntry(List1, i);
    if (i < 0)
        List1->clearSelection();
}

void BillScreen::TEXT2_KeyPress(int& k)
{
    if (k == 27) {
        k = 0;
        List1->hide();
        TEXT2->hide();
        MF2->setCell(BILL_ROW, BILL_COL);
        MF2->setFocus();
        return;
    }
    if (BILL_COL != ColName) {
        if (k != 13)
            return;
        k = 0;
        const int r = MF2->Row();
        const int c = MF2->Col();
        // A number that lost a key as it was typed, or that is no number, is not written as it
        // stands; one written with digit groups is written plain.
        if (!amountTaken(TEXT2))
            return;
        // A cell that takes no typing (a code, a column not shown) is never written.
        if (!editor_->writeBack()) {
            QApplication::beep();
            moveOn();
            return;
        }
        if (c == ColQty || c == ColRate) {
            MF2->setTextMatrix(r, ColAmount, lineAmountOf(MF2->TextMatrix(r, ColQty), MF2->TextMatrix(r, ColRate)));
            totalLines();
            MF2->setCell(r, opt_.gridWalk.rateEnterStaysOnRate ? ColQty : c);
        } else if (c == ColAmount) {
            // A typed amount is a line amount like any other: whole by the line rule, and
            // counted at once, so the total always matches the lines.
            MF2->setTextMatrix(r, ColAmount, typedLineAmount(MF2->TextMatrix(r, ColAmount)));
            totalLines();
            MF2->setCell(r, c);
        }
        moveOn();
        return;
    }

    if (k != 13) {
        testNameKey(QChar(k), opt_.testNamesFromStart ? MatchMode::Prefix : MatchMode::Substring);
        k = 0;
        TEXT2->setText(CUR_TEST_NAME);
        TEXT2->setCursorPosition(CUR_TEST_NAME.size());
        return;
    }

    // Enter takes what the list highlights; a code typed or scanned has highlighted its test.
    k = 0;
    if (!searchTyped(CUR_TEST_NAME)) {
        // Nothing typed: the highlight was reached by no key of the user's, so no test is
        // taken. On a line without a test the lines end; a line's own test stays as it was.
        CUR_TEST_NAME.clear();
        SEARCH_TEXT.clear();
        testCodeTyped_ = false;
        if (Trim(MF2->TextMatrix(MF2->Row(), ColName)).isEmpty()) {
            leaveLinesForTotal(*this);
        } else {
            List1->hide();
            closeEditor();
        }
        return;
    }
    std::optional<PriceRow> test;
    const QString entry = highlightedEntry(List1);
    if (testCodeTyped_) {
        test = entry.isEmpty() ? std::nullopt : findTestByName(data(), entry);
        if (!test) {
            // The beginning of a code that no test of the list has in full.
            db_.release();
            MsgBox(QStringLiteral("BARCODE NOT FOUND"));
            CUR_TEST_NAME.clear();
            SEARCH_TEXT.clear();
            testCodeTyped_ = false;
            List1->hide();
            closeEditor();
            return;
        }
    } else {
        test = entry.isEmpty() ? std::nullopt : findTestByName(data(), entry);
        if (test && entry == QLatin1String("NO")) {
            MF2->setText(QStringLiteral("NO"));
            List1->hide();
            TEXT2->hide();
            return;
        }
    }
    if (!test) {
        MsgBox(QStringLiteral("TEST NOT FOUND"));
        db_.release();
        List1->hide();
        moveOn();
        return;
    }
    const bool taken = addTest(test);
    db_.release();
    if (taken && opt_.takenTestStaysOnLine) {
        // Taken in the editor: the line's quantity is next.
        MF2->setCell(MF2->Row(), ColQty);
        BILL_COL = ColQty;
    } else if (taken && opt_.testStaysOnItsLine) {
        // Written over its own line: the quantity is next.
        moveOn();
    } else if (taken && opt_.editorTestLeadsPastLines) {
        // Where the totals stop: the first line still without an amount.
        int next = MF2->Rows() - 1;
        for (int r = 1; r < MF2->Rows(); ++r)
            if (!(Val(MF2->TextMatrix(r, ColAmount)) > 0)) {
                next = r;
                break;
            }
        gotoLine(next);
        placeEditor();
    }
}

void BillScreen::List1_KeyDown(int& code, int)
{
    if (code == vbKey::F2) {
        code = 0;
        leaveGridByF2();
    }
}

void BillScreen::List1_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    const QString entry = currentEntry(List1);
    QSqlDatabase d = data();
    auto test = findTestByName(d, entry);
    if (!test)
        test = findTestByCode(d, entry);
    if (!test) {
        MsgBox(QStringLiteral("BARCODE NOT FOUND"));
        List1->hide();
        return;
    }
    addTest(test);
}

// ---- writing a line ----------------------------------------------------------------------

void BillScreen::writeLine(int row, const QStringList& cells)
{
    for (int c = ColName; c <= BillLineCols; ++c)
        MF2->setTextMatrix(row, c, cells.value(c - 1));
    MF2->setCellForeColor(row, ColName, Qt::black);
}

void BillScreen::linesTakeDoctorsCommission()
{
    if (!opt_.linesFollowDoctor || BILL_DRCP == commissionOnLines_)
        return;
    const QString given = QString::number(commissionOnLines_);
    for (int r = 1; r < MF2->Rows(); ++r) {
        const QString name = MF2->TextMatrix(r, ColName);
        if (Trim(name).isEmpty() || name == QLatin1String("NO") || MF2->TextMatrix(r, ColDrcp) != given)
            continue;
        MF2->setTextMatrix(r, ColDrcp, QString::number(BILL_DRCP));
    }
    commissionOnLines_ = BILL_DRCP;
}

bool BillScreen::addTest(const std::optional<PriceRow>& test)
{
    const auto rate = rateFor(*test, opt_.generalPriceOnly ? patientTypes().first() : TXTSAMP->text());
    if (!rate) {
        // Without a patient type there is no price list to take the rate from.
        MsgBox(kNoPatientType);
        List1->hide();
        TEXT2->hide();
        TXTSAMP->setFocus();
        return false;
    }
    const int row = MF2->Row();
    CUR_TEST_NAME.clear();
    SEARCH_TEXT.clear();
    testCodeTyped_ = false;
    if (opt_.testStaysOnItsLine) {
        writeLine(row, lineCells(*test, *rate, BILL_DRCP));
        commissionOnLines_ = BILL_DRCP;
        TEXT2->hide();
        TEXT2->clear();
        List1->hide();
        gotoLine(row);
        MF2->setCellBackColor(row, ColName, kFocusRed);
        placeEditor();
        MF2->setFocus();
        return true;
    }
    // A test already on the bill is told; it goes on a second time only when the user says so.
    for (int r = 1; opt_.asksTestOnBill && r < MF2->Rows(); ++r) {
        if (r == row || MF2->TextMatrix(r, ColName) != test->TEST_NAME)
            continue;
        if (!AskYesNoDefaultNo(test->TEST_NAME + QStringLiteral(" IS ALREADY ON THE BILL (LINE %1). ADD IT AGAIN").arg(r),
                               Prompter::Icon::Question)) {
            TEXT2->hide();
            TEXT2->clear();
            List1->hide();
            gotoLine(row);
            placeEditor();
            MF2->setFocus();
            return false;
        }
        break;
    }
    writeLine(row, lineCells(*test, *rate, BILL_DRCP));
    // Every line added carries the commission of the doctor on the bill.
    commissionOnLines_ = BILL_DRCP;
    MSG_IT = test->DSHORT_DES;
    TXT_MSG->setPlainText(TXT_MSG->toPlainText() + (row == 1 ? MSG_IT : QStringLiteral(", ") + MSG_IT));
    TEXT2->hide();
    TEXT2->clear();
    List1->hide();
    totalLines();
    if (opt_.takenTestStaysOnLine) {
        gotoLine(row);
    } else if (row < kLastLine) {
        gotoLine(row + 1);
    } else {
        gotoLine(row);
        MsgBox(kBillFull);
    }
    placeEditor();
    MF2->setFocus();
    return true;
}

// ---- the grid's keys ---------------------------------------------------------------------

void BillScreen::reopenTestSearch()
{
    showTestPickList();
    if (!searchTyped(CUR_TEST_NAME))
        selectEntry(List1, -1);  // nothing typed highlights no test for Enter to take
    else if (testCodeTyped_)
        showCodedTest();
    else
        selectEntry(List1, I1);
    showNameEditor();
}

void BillScreen::MF2_KeyPress(int& k)
{
    BILL_ROW = static_cast<int16_t>(MF2->Row());
    BILL_COL = static_cast<int16_t>(MF2->Col());
    const bool esc = k == 27;
    // Where the screen's table gives Esc in the grid other work, it asks nothing first.
    const KeyRow* escRow = esc ? opt_.keys.find(keyPlace(MF2, BILL_COL), Qt::Key_Escape) : nullptr;
    if ((!escRow || escRow->does == KeyDoes::AsksQuit) && escapes(k)) {
        // Staying on the screen, Esc in the test name goes back to the search as it stood;
        // in any other cell, or with no search typed, it only asked.
        if (isUnloading() || BILL_COL != ColName || !searchTyped(CUR_TEST_NAME))
            return;
    }
    const int key = k;
    k = 0;
    if (BILL_COL == ColName) {
        const bool mayType = ROWCH();
        const bool endMark = MF2->Text() == QLatin1String("NO");
        if (endMark && opt_.tellsEndMark) {
            MsgBox(QStringLiteral("MF2 KEYPRESS"));
            LBLTOT->setFocus();
        }
        if (!mayType) {
            MsgBox(QStringLiteral("INVALID SL.NO") + QString::number(MF2->Row() - 1));
            return;
        }
        if (esc) {
            reopenTestSearch();
            return;
        }
        if (endMark && key == 13) {
            // Enter on the end mark ends the lines: the walk goes on in the total box.
            List1->hide();
            TEXT2->hide();
            LBLTOT->setFocus();
            return;
        }
        if (key == 13) {
            if (!MF2->Text().isEmpty()) {
                MF2->setCell(BILL_ROW, ColQty);
                BILL_COL = ColQty;
                return;
            }
            // Enter on a line without a test, nothing typed for it, ends the lines as the end
            // mark does. Opening the list on an entry here would let the next Enter bill a test
            // no key reached. A search left off goes on as it stood.
            if (!searchTyped(CUR_TEST_NAME))
                leaveLinesForTotal(*this);
            else
                reopenTestSearch();
            return;
        }
        if (key == 8) {
            TypeAheadText t{CUR_TEST_NAME, SEARCH_TEXT};
            typeAheadBackspace(t);
            CUR_TEST_NAME = t.text;
            SEARCH_TEXT = t.matched;
            if (Trim(t.text).isEmpty())
                testCodeTyped_ = false;
            return;
        }
        // The first key searches as the editor goes on to: a name that begins with it
        // first, else (where the screen looks anywhere in the names) one that holds it,
        // so no letter of a name typed from the grid is refused while the name is listed.
        testNameKey(QChar(key), opt_.testNamesFromStart ? MatchMode::Prefix : MatchMode::Substring);
        showNameEditor();
        return;
    }
    if (key == 13) {
        if (BILL_COL < opt_.gridWalk.enterEndsLineAt) {
            ++BILL_COL;
            MF2->setCell(BILL_ROW, BILL_COL);
        } else {
            // The end of a line's walk: total, then the next line's test name.
            totalLines();
            BILL_ROW = static_cast<int16_t>(std::min(BILL_ROW + 1, MF2->Rows() - 1));
            BILL_COL = ColName;
            MF2->setCell(BILL_ROW, ColName);
        }
        TEXT2->hide();
        placeEditor();
        MF2->setFocus();
        return;
    }
    if (key == 8)
        return;
    openEditorWith(QString(QChar(key)));
}

void BillScreen::MF2_KeyDown(int& code, int)
{
    switch (code) {
    case vbKey::F2:
        code = 0;
        leaveGridByF2();
        break;
    case vbKey::F7:
        code = 0;
        ROWDEL();
        break;
    case vbKey::F12: {
        // The line's commission mark: "1" marks it (its name in red), "0" clears it.
        code = 0;
        if (!opt_.f12MarksCommission)
            break;
        const int r = MF2->Row();
        MF2->setCell(r, ColDrcp);
        const bool marked = Val(MF2->TextMatrix(r, ColDrcp)) == 1;
        MF2->setCellForeColor(r, ColName, marked ? QColor(Qt::black) : kFocusRed);
        MF2->setCellFontBold(r, ColName, true);
        MF2->setTextMatrix(r, ColDrcp, marked ? QStringLiteral("0") : QStringLiteral("1"));
        break;
    }
    case vbKey::F3:
        code = 0;
        break;
    default:
        break;
    }
}

void BillScreen::leaveGridByF2()
{
    // The box that takes the focus turns red by itself; the sales-person box is not painted
    // when the discount box is the one that gets the focus. It takes the focus before the
    // editor goes, so the focus does not wander along the tab order on the way.
    if (on(S().G_D_LIC_MOD))
        TXT_SALES_PER->setFocus();
    else
        txtdisp->setFocus();
    CUR_TEST_NAME.clear();
    SEARCH_TEXT.clear();
    testCodeTyped_ = false;
    List1->hide();
    TEXT2->hide();
    TEXT2->clear();
    forgetRefusedKeys(TEXT2);
}

bool BillScreen::ROWCH()
{
    if (BILL_ROW < 2) {
        BILL_ROW = 1;
        return true;
    }
    MF2->setCell(BILL_ROW - 1, ColName);
    BILL_COL = ColName;
    if (MF2->Text().isEmpty()) {
        --BILL_ROW;
        return false;
    }
    MF2->setCell(BILL_ROW, ColName);
    return true;
}

void BillScreen::ROWDEL()
{
    // The lines below move up whole: every cell and the mark of the name.
    const int last = MF2->Rows() - 1;
    for (int r = MF2->Row(); r < last; ++r) {
        for (int c = ColName; c <= BillLineCols; ++c)
            MF2->setTextMatrix(r, c, MF2->TextMatrix(r + 1, c));
        MF2->setCellForeColor(r, ColName, MF2->CellForeColor(r + 1, ColName));
    }
    for (int c = ColName; c <= BillLineCols; ++c)
        MF2->setTextMatrix(last, c, QString());
    MF2->setCellForeColor(last, ColName, Qt::black);
    totalLines();
    // The notice names only the tests still on the bill.
    rebuildNotice();
}

// ---- test group and profile ----------------------------------------------------------------

void BillScreen::refillTestList(const QString& sql, const QString& value)
{
    List1->clear();
    QSqlQuery q = db::exec(data(), sql, {value});
    while (q.isActive() && q.next())
        List1->addItem(q.value(0).toString());
}

void BillScreen::chooseGroup(const QString& group)
{
    SEL_GROUP = group;
    TXTGP->setText(group);
    refillTestList(QStringLiteral("SELECT TEST_NAME FROM BNMK WHERE TEST_GROUP = ? ORDER BY TEST_NAME"), group);
}

void BillScreen::TXTGP_KeyDown(int& code, int)
{
    if (code != vbKey::Down)
        return;
    code = 0;
    selectEntry(List6, entryForDown(List6));
    if (List6->isVisible())
        List6->setFocus();
}

void BillScreen::TXTGP_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        setBackColor(TXTGP, kWhite);
        // With no group to take the test list stays whole: Enter goes on to the lines.
        if (List6->count() == 0) {
            List6->hide();
            gotoLine(firstFreeLine());
            MF2->setFocus();
            return;
        }
        if (TXTGP->text().isEmpty() && GROUP_LIST_OPENED == 0) {
            openPickList(List6);
            selectEntry(List6, 0);
            GROUP_LIST_OPENED = -1;
            return;
        }
        chooseGroup(currentEntry(List6));
        if (List1->count() > 0)
            List6->hide();
        gotoLine(firstFreeLine());
        MF2->setFocus();
        return;
    }
    openPickList(List6);
    // A refused key leaves the list on the group the box holds, which Enter takes, never on
    // an entry another box matched last.
    if (!typeAheadKey(TXTGP, List6, MatchMode::Prefix, SEL_GROUP, SEL_GROUP_MATCH, k))
        selectEntry(List6, findEntry(listEntries(List6), SEL_GROUP, MatchMode::Prefix));
    showSearchText(TXTGP, SEL_GROUP, false);
}

void BillScreen::List6_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    chooseGroup(currentEntry(List6));
    List6->hide();
    gotoLine(firstFreeLine());
    MF2->setFocus();
}

void BillScreen::List5_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    QSqlQuery q = db::exec(data(), QStringLiteral("SELECT T_CODE FROM TNMK WHERE TEST_NAME = ? ORDER BY rowid LIMIT 1"),
                           {currentEntry(List5)});
    if (!q.isActive() || !q.next()) {
        MsgBox(QStringLiteral("NO TEST FOUND FOR THIS GROUP"));
        return;
    }
    // A profile's billable lines carry the profile's code.
    const QString code = QString::number(q.value(0).toLongLong());
    refillTestList(QStringLiteral("SELECT TEST_NAME FROM BNMK WHERE TRIM(TS_CODE) = ? ORDER BY TEST_NAME"), code);
    TEXT2->hide();
    gotoLine(opt_.profileListLeadsToFirstLine ? 1 : firstFreeLine());
    MF2->setCellBackColor(MF2->Row(), ColName, kFocusRed);
    placeEditor();
    MF2->setFocus();
}

}  // namespace kesta
