#include "registers/FRMSLR.h"

#include "common/AppPaths.h"
#include "common/Dates.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "platform/widgets/DateBox.h"
#include "platform/grid/FlexGrid.h"
#include "platform/widgets/TypeAhead.h"
#include "data/Settings.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/workbook/Workbook.h"
#include "registers/ClearSheet.h"
#include "registers/ItemReports.h"
#include "registers/RegisterSheets.h"
#include "billing/FRMDA.h"
#include "platform/report/ReportPreview.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QPushButton>

#include <algorithm>

namespace kesta {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, int l, int t, int w)
{
    auto* lb = addControl<QLabel>(parent, name, l, t, w, 330, sansFont(9.75, true));
    lb->setText(text);
    return lb;
}

// whiteOnChange: the box turns white again at the first change of its text (the doctor and
// sales-person boxes, where the focus colour only marks the box just entered).
QLineEdit* box(QWidget* parent, const char* name, int l, int t, int w, bool whiteOnChange = false)
{
    auto* e = addControl<QLineEdit>(parent, name, l, t, w, 375, sansFont(9.75, true));
    useFocusColour(e, whiteOnChange);
    return e;
}

// A date box takes the date typed as it gets the focus, as the bill screens' dates do.
QLineEdit* dateBox(QWidget* parent, const char* name, int l, int t, int w)
{
    auto* e = addControl<DateBox>(parent, name, l, t, w, 375, sansFont(9.75, true));
    useFocusColour(e);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int l, int t)
{
    auto* b = addControl<QPushButton>(parent, name, l, t, 2520, 615, sansFont(9.75, true));
    b->setText(caption);
    return b;
}

constexpr int kEnter = 13;
constexpr int kGridRows = 6000;
// The block CLEAR EXCEL SHEET empties: rows 1 to 200 of columns A to F.
constexpr int kClearedRows = 200;
constexpr int kClearedColumns = 6;

void fill(QListWidget* list, QSqlQuery q, bool trimRight)
{
    while (q.next()) {
        QString t = q.value(0).toString();
        if (trimRight)
            t = RTrim(t);
        list->addItem(t);
    }
}

}  // namespace

struct FRMSLR::Made {
    enum class Status { Ready, Empty, Failed };
    Status status = Status::Failed;
    registers::RegisterSheet sheet;
    QString text;  // Empty: what the user is told; Failed: the reason
    static Made ready(registers::RegisterSheet sheet) { return {Status::Ready, std::move(sheet), {}}; }
    static Made empty(const QString& told) { return {Status::Empty, {}, told}; }
    static Made failed(const QString& reason) { return {Status::Failed, {}, reason}; }
};

struct FRMSLR::Register {
    QPushButton* FRMSLR::*button;
    int16_t Settings::*shownBy;  // null: always shown
    bool inGrid;                 // shown in the grid as well as written
    bool namesParty;             // needs a doctor or company, or a sales person or party
    Made (FRMSLR::*make)(registers::RegisterQuery q);
};

FRMSLR::FRMSLR() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("SALE REGISTER"));

    Label1 = label(this, "Label1", QStringLiteral("FROM"), 240, 285, 840);
    TXTDT1 = dateBox(this, "TXTDT1", 1080, 240, 1455);
    Label2 = label(this, "Label2", QStringLiteral("TO"), 2880, 285, 480);
    TXTDT2 = dateBox(this, "TXTDT2", 3360, 240, 1455);
    for (QLineEdit* d : {TXTDT1, TXTDT2})
        d->setInputMask(QStringLiteral("99/99/9999; "));
    Label5 = label(this, "Label5", QStringLiteral("USER"), 5160, 285, 720);
    TXTUSER = box(this, "TXTUSER", 5880, 240, 2760);
    list3 = addControl<QListWidget>(this, "list3", 5880, 660, 2760, 1800, sansFont(9.75, true));
    setBackColor(list3, QColor(255, 192, 255));

    // The doctor panel fits between the user list and the window's right edge.
    Frame1 = addControl<QGroupBox>(this, "Frame1", 8880, 120, 6960, 3300, sansFont(8.25));
    Label3 = label(Frame1, "Label3", QStringLiteral("Doctor/Company Name"), 120, 285, 2400);
    TXTINV = box(Frame1, "TXTINV", 2640, 240, 4200, true);
    Label4 = label(Frame1, "Label4", QStringLiteral("Sales Person/Party"), 120, 825, 2400);
    TXT_SALES_PER = box(Frame1, "TXT_SALES_PER", 2640, 780, 4200, true);
    DLIST = addControl<QListWidget>(Frame1, "DLIST", 2640, 1260, 4200, 1920, sansFont(9.75, true));

    MF3 = addControl<FlexGrid>(this, "MF3", 120, 3540, 13320, 5280, sansFont(9.75));
    MF3->setRows(kGridRows);
    MF3->setCols(10);
    const int widths[] = {0, 1000, 1500, 3000, 600, 3000, 600, 1500, 1500};
    const char* headings[] = {"", "Ref No.", "Date", "Patient Name", "SL.", "Description", "Qty", "Rate", "Amount"};
    for (int c = 1; c <= 8; ++c) {
        MF3->setColWidth(c, widths[c]);
        MF3->setTextMatrix(0, c, QString::fromLatin1(headings[c]));
    }
    for (int r = 1; r < kGridRows; ++r)
        MF3->setTextMatrix(r, 0, QStringLiteral(" %1").arg(r));

    // The test panel opens over the right part of the grid, inside the window.
    Frame2 = addControl<QGroupBox>(this, "Frame2", 8040, 3540, 5280, 5280, sansFont(8.25));
    Frame2->setTitle(QStringLiteral("C"));
    Frame2->setAutoFillBackground(true);
    Label6 = label(Frame2, "Label6", QStringLiteral("TEST"), 120, 405, 720);
    TEXT2 = box(Frame2, "TEXT2", 840, 360, 4320);
    List1 = addControl<QListWidget>(Frame2, "List1", 840, 840, 4320, 4320, sansFont(9.75, true));

    int x = 120;
    auto row1 = [&x, this](const char* name, const QString& caption) {
        QPushButton* b = button(this, name, caption, x, 8940);
        x += 2580;
        return b;
    };
    Command2 = row1("Command2", QStringLiteral("QUIT"));
    Command5 = row1("Command5", QStringLiteral("BILL WISE IN EXCEL"));
    CMD_BL_IT = row1("CMD_BL_IT", QStringLiteral("BILL && ITEM IN  EXCEL"));
    Command6 = row1("Command6", QStringLiteral("DOCTOr/COMPANY"));
    Command7 = row1("Command7", QStringLiteral("CLEAR EXCEL SHEET"));
    Command8 = row1("Command8", QStringLiteral("ORDER SLIP SUMMERY"));
    Command9 = row1("Command9", QStringLiteral("ORDER SLIP DETAILS"));
    x = 120;
    auto row2 = [&x, this](const char* name, const QString& caption) {
        QPushButton* b = button(this, name, caption, x, 9660);
        b->resize(b->width() + 600 / 15, b->height());
        x += 3180;
        return b;
    };
    Command10 = row2("Command10", QStringLiteral("ITEM WISE ORDER SLIP"));
    Command1 = row2("Command1", QStringLiteral("BILL WISE PURCHASE/EXPENSE"));
    Command3 = row2("Command3", QStringLiteral("ITEM WISE PURCHASE/EXPENSE"));
    Command11 = row2("Command11", QStringLiteral("PROFIT &&    LOSS"));
    // The form and its panels blue-violet, the register buttons light orange and the three
    // order-slip buttons light grey; the user list's caption in red.
    setAutoFillBackground(true);
    QPalette violet = palette();
    violet.setColor(QPalette::Window, QColor(128, 128, 255));
    setPalette(violet);
    for (QPushButton* b : {Command2, Command5, CMD_BL_IT, Command6, Command7, Command1, Command3, Command11})
        setBackColor(b, QColor(255, 192, 128));
    for (QPushButton* b : {Command8, Command9, Command10})
        setBackColor(b, QColor(224, 224, 224));
    QPalette userCaption = Label5->palette();
    userCaption.setColor(QPalette::WindowText, Qt::red);
    Label5->setPalette(userCaption);

    // Tab from the dates through the grid and the buttons of the bottom row, the test panel,
    // the doctor panel, the remaining register buttons, and the user last; a hidden control
    // is passed by.
    const QList<QWidget*> tabs{TXTDT1,   TXTDT2,   MF3,   Command2,      Command5,  Command6,  Command7,
                               Command10, Command9, Command8, TEXT2,     List1,     TXTINV,    DLIST,
                               TXT_SALES_PER, CMD_BL_IT, Command1, Command3, Command11, TXTUSER, list3};
    for (int i = 1; i < tabs.size(); ++i)
        setTabOrder(tabs[i - 1], tabs[i]);

    VbEvents::on(TXTDT1).KeyPress = [this](int& k) { TXTDT1_KeyPress(k); };
    VbEvents::on(TXTDT2).KeyPress = [this](int& k) { TXTDT2_KeyPress(k); };
    VbEvents::on(TXTINV).KeyPress = [this](int& k) {
        TXTINV_KeyPress(k);
        searchKey(TXTINV, DLIST, k);
    };
    VbEvents::on(TXT_SALES_PER).KeyPress = [this](int& k) {
        TXT_SALES_PER_KeyPress(k);
        searchKey(TXT_SALES_PER, DLIST, k);
    };
    VbEvents::on(DLIST).KeyPress = [this](int& k) { DLIST_KeyPress(k); };
    VbEvents::on(DLIST).KeyDown = [this](int& code, int) { DLIST_KeyDown(code); };
    VbEvents::on(TEXT2).KeyPress = [this](int& k) {
        TEXT2_KeyPress(k);
        searchKey(TEXT2, List1, k);
    };
    VbEvents::on(List1).KeyPress = [this](int& k) { List1_KeyPress(k); };
    // A user is named by choosing an entry (a click, an arrow key) or by Enter: not by the list
    // taking the focus, where it only marks its first entry as current.
    QObject::connect(list3, &QListWidget::itemSelectionChanged, this, [this] {
        if (list3->currentItem() && list3->currentItem()->isSelected())
            list3_Click();
    });
    QObject::connect(list3, &QListWidget::itemClicked, this, [this] { list3_Click(); });
    VbEvents::on(list3).KeyPress = [this](int& k) {
        if (k == kEnter)
            list3_Click();
    };
    // Down leads from a search box into its list, one entry below the one its typing found;
    // the name list then answers the box it came from. The doctor box leads only into a
    // list already shown; the other two show theirs.
    auto downToList = [this](QLineEdit* b, QListWidget* list, bool shows) {
        VbEvents::on(b).KeyDown = [this, b, list, shows](int& code, int) {
            if (code != vbKey::Down)
                return;
            code = 0;
            if (shows)
                list->show();
            if (!list->isVisible())
                return;
            int next = list->currentRow() + 1;
            if (list == DLIST) {
                nameBox_ = b;
                // The name list goes on below the entry the typing matched last; from the
                // sales-person box, a match on the first entry (or none yet) leads to that entry.
                next = b == TXT_SALES_PER && lastMatch_ <= 0 ? 0 : lastMatch_ + 1;
            }
            if (next < list->count())
                selectEntry(list, next);
            list->setFocus();
        };
    };
    downToList(TXTINV, DLIST, false);
    downToList(TXT_SALES_PER, DLIST, true);
    downToList(TEXT2, List1, true);
    for (QLineEdit* b : {TXTINV, TXT_SALES_PER, TEXT2})
        QObject::connect(b, &QLineEdit::textEdited, this, [this, b] { undoEdit(b); });
    // Entering the box shows the sales person the bill screens or this form took last, and
    // the test this form took last in the run; a register reads only what a box shows.
    VbEvents::on(TXT_SALES_PER).GotFocus = [this] { setBoxText(TXT_SALES_PER, G().SALES_PER_TXT); };
    VbEvents::on(TEXT2).GotFocus = [this] { setBoxText(TEXT2, G().TEST_TXT); };
    // The grid's current data cell is red, every other one white.
    MF3->EnterCell = [this] {
        if (MF3->Row() >= 1 && MF3->Col() >= 1)
            MF3->setCellBackColor(MF3->Row(), MF3->Col(), kFocusRed);
    };
    MF3->LeaveCell = [this] {
        if (MF3->Row() >= 1 && MF3->Col() >= 1)
            MF3->setCellBackColor(MF3->Row(), MF3->Col(), kWhite);
    };
    VbEvents::on(MF3).KeyDown = [this](int& code, int) {
        if (code == vbKey::F10)
            Command2->setFocus();
    };
    for (const Register& reg : registerTable())
        VbEvents::on(this->*reg.button).Click = [this, &reg] { produce(reg); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    VbEvents::on(Command7).Click = [this] { Command7_Click(); };
    VbEvents::on(Command8).Click = [this] { Command8_Click(); };
    VbEvents::on(Command9).Click = [this] { Command9_Click(); };
    VbEvents::on(Command10).Click = [this] { Command10_Click(); };
    Form_Activate();
}

void FRMSLR::connect() { db_.connect(); }

void FRMSLR::Form_Load()
{
    const QString today = dmySlash(QDate::currentDate());
    TXTDT1->setText(today);
    TXTDT2->setText(today);
    db_.reconnect();
    // The name list is kept in alphabetical order, letter case aside: the empty entry first
    // and "SELF" among the names.
    DLIST->clear();
    DLIST->addItem(QStringLiteral("SELF"));
    fill(DLIST, db_.exec(QStringLiteral("SELECT DR_NAME FROM DNMK ORDER BY DR_NAME")), true);
    QStringList names;
    for (int i = 0; i < DLIST->count(); ++i)
        names << DLIST->item(i)->text();
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    DLIST->clear();
    DLIST->addItem(QString());
    DLIST->addItems(names);
    List1->clear();
    fill(List1, db_.exec(QStringLiteral("SELECT DISTINCT TEST_NAME FROM BNMK ORDER BY TEST_NAME")), false);
    list3->clear();
    fill(list3, db_.exec(QStringLiteral("SELECT USER_NAME FROM USM ORDER BY USER_NAME")), false);
    Frame1->hide();
    Frame2->hide();
    DLIST->hide();
    for (const Register& reg : registerTable())
        (this->*reg.button)->setVisible(!reg.shownBy || on(S().*reg.shownBy));
    Command8->setVisible(on(S().G_D_SLREG_OD_SU));
    Command9->setVisible(on(S().G_D_SLREG_OD_D));
    Command10->setVisible(on(S().G_D_SLREG_OD_IT));
    TXTDT1->setFocus();
}

// Each activation puts the window back at the top left corner at its size.
void FRMSLR::Form_Activate() { setFormGeometry(1, 1, 16000, 12000); }

void FRMSLR::Form_Unload() { db_.release(); }

void FRMSLR::TXTDT1_KeyPress(int& k)
{
    if (k == kEnter)
        TXTDT2->setFocus();
}

void FRMSLR::TXTDT2_KeyPress(int& k)
{
    if (k != kEnter)
        return;
    Frame1->show();
    TXTINV->setFocus();
}

void FRMSLR::searchKey(QLineEdit* b, QListWidget* list, int& k)
{
    if (k == kEnter || k == 0 || (k < 32 && k != vbKey::Back))
        return;
    const int key = k;
    k = 0;  // the box never inserts the key itself
    if (b == TEXT2 && key != vbKey::Back)
        G().TLIST_FLAG = 0;
    if (list == DLIST)
        nameBox_ = b;
    list->show();
    TypeAheadText t{boxText_.value(b), boxText_.value(b)};
    if (key == vbKey::Back)
        typeAheadBackspace(t);
    else if (!typeAhead(list, MatchMode::Substring, t, QChar(key), &lastMatch_))
        return;
    setBoxText(b, t.text);
}

void FRMSLR::undoEdit(QLineEdit* b)
{
    b->setText(boxText_.value(b));
    b->setCursorPosition(b->text().size());
}

void FRMSLR::setBoxText(QLineEdit* b, const QString& text)
{
    boxText_[b] = text;
    if (b == TXT_SALES_PER)
        G().SALES_PER_TXT = text;
    else if (b == TEXT2)
        G().TEST_TXT = text;
    b->setText(text);
    b->setCursorPosition(text.size());
}

std::optional<QString> FRMSLR::masterName(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    db_.reconnect();
    // A box names an entry of the master by its name, or as a pick shows it: title, a blank
    // and name.
    const QString bare = text.trimmed();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT SN, DR_NAME FROM DNMK WHERE DR_NAME = ? OR TRIM(DR_NAME) = ? "
                                          "OR TRIM(COALESCE(SN, '')) || ' ' || TRIM(DR_NAME) = ? "
                                          "ORDER BY CASE WHEN DR_NAME = ? THEN 0 ELSE 1 END"),
                           {text, bare, bare, text});
    if (!q.next())
        return std::nullopt;
    const QString title = q.value(0).toString().trimmed();
    const QString dr = RTrim(q.value(1).toString());
    return title.isEmpty() ? dr : title + u' ' + dr;
}

FRMSLR::Pick FRMSLR::pickName(QLineEdit* b, bool fromList)
{
    const QString typed = b->text();
    const QString entry = DLIST->isVisible() ? currentEntry(DLIST) : QString();
    const bool entryAnswers =
        fromList || (!typed.trimmed().isEmpty() && entry.contains(typed.trimmed(), Qt::CaseInsensitive));
    if (!fromList && typed.trimmed().isEmpty() && !entryAnswers) {
        setBoxText(b, QString());
        return Pick::Nobody;
    }
    // The entry the list shows first, then the text as typed: a text that names no entry of
    // the master stays in its box, to be put right.
    if (entryAnswers) {
        if (const auto shown = masterName(entry)) {
            setBoxText(b, *shown);
            return Pick::ByEntry;
        }
    }
    if (fromList)
        return Pick::NotFound;
    if (const auto shown = masterName(typed)) {
        setBoxText(b, *shown);
        return Pick::ByText;
    }
    return Pick::NotFound;
}

void FRMSLR::TXTINV_KeyPress(int& k)
{
    if (k != kEnter)
        return;
    if (TXTINV->text().trimmed().isEmpty()) {
        // No doctor: the list shows its first, empty entry, and the sales person is next.
        nameBox_ = TXTINV;
        DLIST->show();
        selectEntry(DLIST, 0);
        setBoxText(TXTINV, QString());
        TXT_SALES_PER->setFocus();
        return;
    }
    const Pick p = pickName(TXTINV, false);
    if (p == Pick::NotFound)
        return;
    if (p == Pick::ByEntry)
        DLIST->hide();
    TXT_SALES_PER->setFocus();
}

QWidget* FRMSLR::registerCommand() const
{
    return Command6->isVisible() ? static_cast<QWidget*>(Command6) : Command5;
}

void FRMSLR::TXT_SALES_PER_KeyPress(int& k)
{
    if (k != kEnter)
        return;
    const Pick p = pickName(TXT_SALES_PER, false);
    if (p == Pick::NotFound)
        return;
    if (p != Pick::ByText)
        DLIST->hide();
    registerCommand()->setFocus();
}

void FRMSLR::DLIST_KeyPress(int& k)
{
    if (k != kEnter)
        return;
    QLineEdit* b = nameBox_ ? nameBox_ : TXTINV;
    // An entry the master has no row for (the empty entry, "SELF") names nobody: no box is
    // written and the list keeps the focus.
    if (pickName(b, true) == Pick::NotFound)
        return;
    // A doctor taken closes the list; a sales person taken leaves it open, so that the
    // doctor can still be taken from it.
    if (b == TXTINV)
        DLIST->hide();
    registerCommand()->setFocus();
}

// F3 in the name list: a doctor not yet in the master is added there and named in the
// doctor box. The list itself takes the new name when the form is opened again.
void FRMSLR::DLIST_KeyDown(int& code)
{
    if (code != vbKey::F3)
        return;
    code = 0;
    db_.release();
    FRMDA::openFor(this, [this](const NewDoctor& d) { setBoxText(TXTINV, d.shown); });
}

void FRMSLR::pickTest(bool fromList)
{
    QString name = TEXT2->text();
    const QString entry = currentEntry(List1);
    if (fromList || name.trimmed().isEmpty() || entry.contains(name.trimmed(), Qt::CaseInsensitive))
        name = entry;
    setBoxText(TEXT2, name);
    if (!name.trimmed().isEmpty())
        ITCAL_D();
}

void FRMSLR::TEXT2_KeyPress(int& k)
{
    if (k != kEnter)
        return;
    const bool empty = TEXT2->text().trimmed().isEmpty();
    // A test taken from the list by the second Enter stays taken until a key is typed.
    if (!empty && G().TLIST_FLAG == -1)
        return;
    if (empty && G().TLIST_FLAG == 0) {
        // The first Enter in the empty box chooses the first test; the next takes it.
        List1->show();
        selectEntry(List1, 0);
        G().TLIST_FLAG = -1;
        return;
    }
    pickTest(false);
}

void FRMSLR::List1_KeyPress(int& k)
{
    if (k == kEnter)
        pickTest(true);
}

void FRMSLR::list3_Click()
{
    if (list3->currentItem())
        TXTUSER->setText(list3->currentItem()->text());
}

std::optional<registers::RegisterQuery> FRMSLR::typedRange()
{
    const auto from = readBillDate(TXTDT1->text());
    const auto to = readBillDate(TXTDT2->text());
    QLineEdit* wrong = !from ? TXTDT1 : !to || *to < *from ? TXTDT2 : nullptr;
    if (wrong) {
        MsgBox(QStringLiteral("DATE IS NOT CORRECT"));
        wrong->setFocus();
        wrong->selectAll();
        return std::nullopt;
    }
    registers::RegisterQuery q;
    q.from = *from;
    q.to = *to;
    q.discountIsPercent = S().G_D_DIS_PER > 0;
    // The older edition deletes bills instead of cancelling them.
    q.readsCancelMark = edition() == Edition::Barcode;
    return q;
}

registers::RegisterLayout FRMSLR::layout() const
{
    registers::RegisterLayout l = registers::RegisterLayout::fromSettings(S());
    l.remarkColumn = edition() == Edition::Barcode;
    return l;
}

registers::PartyHeading FRMSLR::partyHeading(bool outsideColumn) const
{
    registers::PartyHeading h{S().G_D_COMP_NAME, TXTINV->text(), TXT_SALES_PER->text(), outsideColumn};
    // The older edition cancels no bill and shows no doctor's commission.
    h.remarkColumn = edition() == Edition::Barcode;
    h.commissionRow = edition() == Edition::Barcode;
    return h;
}

// QUIT always leads back to the utility menu, whatever was done on the form.
void FRMSLR::Command2_Click()
{
    db_.release();
    Unload();
    Forms().show(forms::FRMUT);
}

void FRMSLR::readFailed(const QString& error)
{
    MsgBox(QStringLiteral("COULD NOT READ THE REGISTER: ") + error, Prompter::Icon::Critical);
}

const QList<FRMSLR::Register>& FRMSLR::registerTable()
{
    static const QList<Register> table{
        {&FRMSLR::Command5, nullptr, false, false, &FRMSLR::billWise},
        {&FRMSLR::CMD_BL_IT, &Settings::G_D_IT_BL, false, false, &FRMSLR::billAndItem},
        {&FRMSLR::Command6, &Settings::G_D_SLREG_DR, true, true, &FRMSLR::party},
        {&FRMSLR::Command1, &Settings::G_D_PP_SHOW, true, false, &FRMSLR::purchaseBills},
        {&FRMSLR::Command3, &Settings::G_D_PP_SHOW, true, false, &FRMSLR::purchaseItems},
        {&FRMSLR::Command11, &Settings::G_D_PP_SHOW, true, false, &FRMSLR::profitAndLoss},
    };
    return table;
}

void FRMSLR::produce(const Register& reg)
{
    if (reg.namesParty && TXTINV->text().trimmed().isEmpty() && TXT_SALES_PER->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("DOCTOR/COMPANY NOT SELECTED "));
        return;
    }
    const auto q = typedRange();
    if (!q)
        return;
    db_.reconnect();
    // A year's register takes seconds: it is read, laid out and written under the busy
    // cursor, and the user is told or handed the workbook once the cursor is back.
    Made made;
    QString path, notWritten;
    {
        BusyCursor busy;
        made = (this->*reg.make)(*q);
        if (made.status == Made::Status::Ready) {
            BusyCursor::keepPainted();
            if (reg.inGrid)
                registers::showInGrid(MF3, made.sheet);
            BusyCursor::keepPainted();
            path = registers::writeWorkbook(made.sheet.workbook, made.sheet.baseName, &notWritten);
        }
    }
    switch (made.status) {
    case Made::Status::Failed: return readFailed(made.text);
    case Made::Status::Empty: return MsgBox(made.text);
    case Made::Status::Ready: break;
    }
    if (path.isEmpty())
        return MsgBox(registers::notWrittenText(notWritten), Prompter::Icon::Critical);
    lastWorkbook_ = path;
    registers::showWrittenWorkbook(path);
}

namespace {

registers::RegisterSheet salesSheet(Workbook wb, const char* baseName)
{
    registers::RegisterSheet rs;
    rs.workbook = std::move(wb);
    rs.baseName = QString::fromLatin1(baseName);
    return rs;
}

}  // namespace

// The sales read for the query, laid out by one of the sales registers' workbooks.
FRMSLR::Made FRMSLR::salesRegister(const registers::RegisterQuery& q, SalesWorkbook workbook, const char* baseName)
{
    QString error;
    const auto reg = registers::readSalesRegister(db_.database(), q, &error);
    if (!reg)
        return Made::failed(error);
    if (reg->bills.isEmpty())
        return Made::empty(QStringLiteral("NO DATA FOUND"));
    return Made::ready(salesSheet(workbook(*reg, q, layout()), baseName));
}

FRMSLR::Made FRMSLR::billWise(registers::RegisterQuery q)
{
    q.user = TXTUSER->text();
    return salesRegister(q, registers::billWiseWorkbook, "SALES_BILL_WISE");
}

FRMSLR::Made FRMSLR::billAndItem(registers::RegisterQuery q)
{
    q.doctor = TXTINV->text();
    q.salesPerson = TXT_SALES_PER->text();
    return salesRegister(q, registers::billAndItemWorkbook, "SALES_BILL_ITEM");
}

// The doctor-wise register, or the company-wise one where the lab registers companies.
FRMSLR::Made FRMSLR::party(registers::RegisterQuery q)
{
    const bool companies = on(S().G_D_LIC_MOD);
    registers::PartyHeading h = partyHeading(!companies && on(S().G_D_RPT_OUT));
    QString error;
    if (!companies && h.commissionRow) {
        // The per cent of the entry named in the boxes, not of the one picked last.
        const auto percent = registers::namedCommissionPercent(db_.database(), h.doctor, h.salesPerson, &error);
        if (!percent)
            return Made::failed(error);
        h.commissionPercent = *percent;
    }
    // An empty box names no filter, in the company-wise register too: a party named alone gets
    // its bills of every company, as the doctor-wise register gets a sales person's bills of
    // every doctor. Taken as "bills without a company", the same run would find next to
    // nothing and say " NO DATA FOUND" for a party that has bills.
    q.doctor = TXTINV->text();
    q.salesPerson = TXT_SALES_PER->text();
    const auto reg = registers::readSalesRegister(db_.database(), q, &error);
    if (!reg)
        return Made::failed(error);
    if (reg->bills.isEmpty())
        return Made::empty(QStringLiteral(" NO DATA FOUND"));
    const registers::Range range{q.from, q.to};
    return Made::ready(companies ? registers::companyWiseSheet(*reg, range, h) : registers::doctorWiseSheet(*reg, range, h));
}

// The purchases read for the query's days, laid out by one of the purchase registers' sheets.
FRMSLR::Made FRMSLR::purchaseRegister(const registers::RegisterQuery& q, PurchaseSheet sheet)
{
    QString error;
    const auto reg = registers::readPurchaseRegister(db_.database(), q.from, q.to, &error);
    if (!reg)
        return Made::failed(error);
    if (reg->bills.isEmpty())
        return Made::empty(QStringLiteral("NO DATA FOUND"));
    return Made::ready(sheet(*reg, {q.from, q.to}, S().G_D_COMP_NAME));
}

FRMSLR::Made FRMSLR::purchaseBills(registers::RegisterQuery q)
{
    return purchaseRegister(q, registers::purchaseBillWiseSheet);
}

FRMSLR::Made FRMSLR::purchaseItems(registers::RegisterQuery q)
{
    return purchaseRegister(q, registers::purchaseItemWiseSheet);
}

// Written also for a range without sales or purchases: its figures are then nought.
FRMSLR::Made FRMSLR::profitAndLoss(registers::RegisterQuery q)
{
    QString error;
    const auto pl = registers::readProfitAndLoss(db_.database(), q.from, q.to, &error);
    if (!pl)
        return Made::failed(error);
    return Made::ready(registers::profitAndLossSheet(*pl, {q.from, q.to}, S().G_D_COMP_NAME));
}

// Clears the dues-list workbook's block A1:F200: every cell empty, in plain Arial 10. The lab's
// own AS21 workbook in the program folder is blanked as a copy in exports/, which is opened:
// the lab's file stays as it was until the lab saves the copy over it, and what lies outside
// the block (from row 201, from column G, the other sheets) is kept. Where the lab has no such
// workbook, a new blank sheet is written and opened instead, and the user is told so.
void FRMSLR::Command7_Click()
{
    QString labs;
    for (const char* name : {"AS21.xls", "AS21.xlsx"})
        if (const QString p = AppPaths::file(QLatin1String(name)); QFileInfo(p).isFile()) {
            labs = p;
            break;
        }
    if (!labs.isEmpty()) {
        QString error;
        const QString path = [&] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const QString made = registers::blankedCopyOfWorkbook(labs, kClearedRows, kClearedColumns, &error);
            QApplication::restoreOverrideCursor();
            return made;
        }();
        if (path.isEmpty()) {
            MsgBox(QStringLiteral("COULD NOT CLEAR %1: %2").arg(QFileInfo(labs).fileName(), error),
                   Prompter::Icon::Critical);
            return;
        }
        lastWorkbook_ = path;
        if (!openInSpreadsheetProgram(path))
            MsgBox(QStringLiteral("THE CLEARED SHEET WAS SAVED AS ") + path);
        return;
    }
    Workbook wb;
    Worksheet* sheet = wb.addSheet();
    const CellFont plain{QStringLiteral("arial"), 10, false};
    for (int row = 1; row <= kClearedRows; ++row) {
        for (int col = 1; col <= kClearedColumns; ++col) {
            sheet->setCell(row, col, QString());
            sheet->setFont(row, col, plain);
        }
    }
    QString path;
    if (!registers::exportWorkbook(wb, QStringLiteral("AS21"), &path))
        return;
    lastWorkbook_ = path;
    MsgBox(QStringLiteral("A NEW BLANK SHEET WAS WRITTEN: ") + path);
}

void FRMSLR::ITCAL()
{
    const auto q = typedRange();
    if (!q)
        return;
    db_.reconnect();
    QString error;
    const auto sum = [&] {
        BusyCursor busy;
        return registers::readItemSummary(db_.database(), q->from, q->to, &error);
    }();
    if (!sum)
        return readFailed(error);
    const registers::Range range{q->from, q->to};
    if (sum->noTests)
        MsgBox(QStringLiteral("TEST NOT FOUND"));
    if (sum->rows.isEmpty())
        MsgBox(QStringLiteral("NO DATA FOUND"));
    preview(registers::itemSummaryReport(*sum, range, S().G_D_COMP_NAME, &error), error, itemPreview_);
}

void FRMSLR::ITCAL_D()
{
    const auto q = typedRange();
    if (!q)
        return;
    db_.reconnect();
    QString error;
    const auto groups = [&] {
        BusyCursor busy;
        return registers::readItemDetails(db_.database(), q->from, q->to, TEXT2->text(), &error);
    }();
    if (!groups)
        return readFailed(error);
    const registers::Range range{q->from, q->to};
    if (groups->isEmpty())
        MsgBox(QStringLiteral("NO DATA FOUND"));
    const registers::Letterhead head{S().G_D_COMP_NAME, {S().G_D_COMP_AD2, S().G_D_COMP_AD3, S().G_D_COMP_AD4}};
    preview(registers::itemDetailsReport(*groups, range, head, &error), error, itemDetailsPreview_);
}

void FRMSLR::preview(std::unique_ptr<Report> rpt, const QString& error, QPointer<ReportPreview>& window)
{
    if (!rpt) {
        MsgBox(QStringLiteral("COULD NOT SHOW THE REPORT: ") + error, Prompter::Icon::Critical);
        return;
    }
    // One window per report: a run replaces what an earlier run still shows.
    if (window)
        window->close();
    window = rpt->show();
}

void FRMSLR::SLRCAL()
{
    const auto q = typedRange();
    if (!q)
        return;
    db_.reconnect();
    QString error;
    const bool shown = [&] {
        BusyCursor busy;
        const auto lines = registers::readSaleLines(db_.database(), q->from, q->to, TXTINV->text(), &error);
        if (lines)
            registers::showInGrid(MF3, registers::saleLinesSheet(*lines, TXTINV->text()));
        return lines.has_value();
    }();
    if (!shown)
        return readFailed(error);
    MF3->setFocus();
}

void FRMSLR::Command8_Click() { ITCAL(); }
void FRMSLR::Command9_Click() { ITCAL_D(); }

void FRMSLR::Command10_Click()
{
    Frame2->show();
    G().CUR_TEST_NAME.clear();
    TEXT2->setFocus();
}

}  // namespace kesta
