/*
 * Asks for a date range and a report type, reads the matching register and shows it in a report
 * preview. DISPLAY goes from rangeOrTell, which gathers the dates and the percentage, to one of
 * the register readers, then to a RegisterSheet and showSheet. The date boxes take no direct
 * typing: a key opens the quick date over them, and editing_ remembers which box it covers. F10 in
 * the first date box opens a panel that a supervisor password unlocks for changing the percentages
 * or clearing the bills. Each database step opens the connection and closes it again.
 */
#include "stock/FRMSTOCK.h"

#include "billing/BillCancel.h"
#include "billing/BillDelete.h"
#include "common/Dates.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "stock/QuickDate.h"
#include "stock/RegisterSettings.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

namespace kesta {

using namespace stock;

namespace {

const QColor kButtonYellow(255, 255, 192);
const QColor kDateViolet(255, 192, 255);

const QString kNotAuthorised = QStringLiteral("YOUR ARE NOT AUTHORISED");
const QString kWaiterMissing = QStringLiteral("Waiter Name is Not Selected");
const QString kFullFiguresOnly = QStringLiteral("THIS REGISTER IS SHOWN AT 100% ONLY");
const QString kReversedRange = QStringLiteral("THE FIRST DATE IS AFTER THE LAST DATE");

// The report types. Only the stock through formulation is offered on the screen; the form
// opens on the bill-wise sale register, which DISPLAY runs until that type is picked. The
// others are kept on the form, hidden.
struct ReportType {
    // Serves as the index into Option, as the number in the object name (4 gives "Option4") and as
    // the number that DISPLAY tests.
    int option;
    const char* caption;
    // Top edge in twips, measured inside Frame1.
    int top;
    bool shown;
};
// The numbers run from 1 to 11, so Option must reach index 11; index 0 has no button. A new type
// needs a row here and a branch in Command1_Click.
constexpr ReportType kTypes[] = {
    {1, "BILL WISE SALE", 240, false},
    {2, "KOT WISE SALE", 600, false},
    {3, "ITEM WISE SALE", 960, false},
    {4, "STOCK THROUGH FORMULATION", 1440, true},
    {5, "WAITER WISE SALE", 1800, false},
    {6, "N/C REPORT", 2160, false},
    {7, "ITEM WISE PURCHASE", 2520, false},
    {8, "BILL WISE PURCHASE", 2880, false},
    {9, "STOCK  THROUGH RM (IN/OUT)", 3240, false},
    {10, "REORDER LIST", 3600, false},
    {11, "RAW MATERIAL OUT REGISTER", 3960, false},
};
// The form's place and size each time it is activated.
constexpr int kLeft = 1, kTop = 1, kWidth = 10000, kHeight = 10000;

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int l, int t, int w, int h)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(b, l, t, w, h);
    return b;
}

QLineEdit* box(QWidget* parent, const char* name, int l, int t, int w, int h)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(e, l, t, w, h);
    return e;
}

}  // namespace

FRMSTOCK::FRMSTOCK() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("SALE REGISTER"));
    QFont f(QStringLiteral("MS Sans Serif"));
    setFont(f);

    Label1 = new QLabel(QStringLiteral("From"), this);
    setTwipsGeometry(Label1, 1320, 1920, 615, 255);
    TXTDT1 = box(this, "TXTDT1", 2160, 1920, 1455, 405);
    Label2 = new QLabel(QStringLiteral("To"), this);
    setTwipsGeometry(Label2, 3840, 1920, 375, 255);
    TXTDT2 = box(this, "TXTDT2", 4320, 1920, 1575, 405);
    for (QLineEdit* d : {TXTDT1, TXTDT2}) {
        setBackColor(d, kDateViolet);
        d->setReadOnly(true);  // typed through the quick date only
    }
    // Has the form as its parent, like the date boxes, so TXTDT_KeyPress can copy a date box's
    // geometry to it unchanged.
    TXTRDTW = box(this, "TXTRDTW", 0, 0, 1455, 405);
    TXTRDTW->hide();

    Frame2 = new QGroupBox(this);
    setTwipsGeometry(Frame2, 1320, 2400, 3252, 732);
    Command1 = button(Frame2, "Command1", QStringLiteral("DISPLAY"), 600, 240, 972, 372);
    Command2 = button(Frame2, "Command2", QStringLiteral("EXIT"), 1680, 240, 1092, 372);
    for (QPushButton* b : {Command1, Command2})
        setBackColor(b, kButtonYellow);

    Frame1 = new QGroupBox(QStringLiteral("REPORT TYPE"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    QPalette fp = Frame1->palette();
    fp.setColor(QPalette::WindowText, Qt::red);
    Frame1->setPalette(fp);
    setTwipsGeometry(Frame1, 720, 3360, 7215, 4815);
    // Emptied first because index 0 gets no button and DISPLAY tests an entry for null before
    // using it.
    for (QRadioButton*& o : Option)
        o = nullptr;
    for (const ReportType& t : kTypes) {
        auto* o = new QRadioButton(QString::fromLatin1(t.caption), Frame1);
        o->setObjectName(QStringLiteral("Option%1").arg(t.option));
        setTwipsGeometry(o, 240, t.top, 3615, t.shown ? 255 : 300);
        // A hidden button can still be the checked one: that is how the form opens on type 1.
        o->setVisible(t.shown);
        QPalette op = o->palette();
        op.setColor(QPalette::WindowText, Qt::black);  // only the frame's caption is red
        o->setPalette(op);
        Option[t.option] = o;
    }

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    setTwipsGeometry(List1, 4800, 6120, 3015, 2205);
    List1->hide();
    // Holds the name picked from the waiter list, which DISPLAY reads for type 5.
    TXTWT = new QLineEdit(this);
    TXTWT->hide();

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    setTwipsGeometry(Frame3, 1080, 240, 6855, 1455);
    Command4 = button(Frame3, "Command4", QStringLiteral("CLEAR DATA"), 720, 360, 1215, 375);
    auto* lblpass = new QLabel(QStringLiteral("SUPERVISOR PASSWORD"), Frame3);
    setTwipsGeometry(lblpass, 2160, 100, 2400, 250);
    TXTPASS = box(Frame3, "TXTPASS", 2160, 360, 1815, 375);
    TXTPASS->setEchoMode(QLineEdit::Password);
    Command3 = button(Frame3, "Command3", QStringLiteral("UPDATE"), 720, 960, 1215, 375);
    lbldis = new QLabel(QStringLiteral("DISPLAY %"), Frame3);
    setTwipsGeometry(lbldis, 2160, 750, 1200, 220);
    TXTDIS = box(Frame3, "TXTDIS", 2160, 960, 1095, 375);
    lblvat = new QLabel(QStringLiteral("VAT %"), Frame3);
    setTwipsGeometry(lblvat, 3600, 960, 615, 375);
    TXTVAT = box(Frame3, "TXTVAT", 4320, 960, 615, 375);
    Frame3->hide();

    // Tab follows the form's design order; what is hidden is passed over.
    const QList<QWidget*> tabs{TXTDT1, TXTDT2, Command1, Command2, TXTDIS, Option[4], TXTPASS, Command3, TXTVAT, Command4};
    // Links each widget to the next one, so the ten widgets give nine links.
    for (int i = 0; i + 1 < tabs.size(); ++i)
        setTabOrder(tabs.at(i), tabs.at(i + 1));

    VbEvents::on(TXTDT1).KeyPress = [this](int& k) { TXTDT_KeyPress(TXTDT1, k); };
    VbEvents::on(TXTDT2).KeyPress = [this](int& k) { TXTDT_KeyPress(TXTDT2, k); };
    // Only the first date box listens for F10, the key that opens the supervisor panel.
    VbEvents::on(TXTDT1).KeyDown = [this](int& c, int s) { TXTDT1_KeyDown(c, s); };
    VbEvents::on(TXTRDTW).KeyPress = [this](int& k) { TXTRDTW_KeyPress(k); };
    VbEvents::on(TXTPASS).KeyPress = [this](int& k) { TXTPASS_KeyPress(k); };
    VbEvents::on(TXTDIS).KeyPress = [this](int& k) { TXTDIS_KeyPress(k); };
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
    VbEvents::on(Command4).Click = [this] { Command4_Click(); };
    for (const ReportType& t : kTypes) {
        QRadioButton* o = Option[t.option];
        // The number is captured by value because t belongs to the loop. The clicked signal comes
        // from the user and not from setChecked, so checking type 1 in Form_Load does not move the
        // focus through here.
        QObject::connect(o, &QRadioButton::clicked, this, [this, n = t.option] {
            if (n == 5)
                Option5_Click();
            else
                Command1->setFocus();
        });
    }
    QObject::connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    // Activation covers Enter in the list. Some styles also activate on a single click;
    // List1_Click then runs twice and sets the same name.
    QObject::connect(List1, &QListWidget::itemActivated, this, [this] { List1_Click(); });
    setFormGeometry(kLeft, kTop, kWidth, kHeight);
}

void FRMSTOCK::connect() { db_.connect(); }

void FRMSTOCK::Form_Load()
{
    const QString today = dmySlash(QDate::currentDate());
    TXTDT1->setText(today);
    TXTDT2->setText(today);
    Option[1]->setChecked(true);
    connect();
    const RegisterSettings s = readRegisterSettings(db_.database());
    // Filled although the panel is hidden: rangeOrTell takes the percentage of every register from
    // this box, locked or not.
    TXTDIS->setText(plainNumber(s.percent));
    TXTVAT->setText(s.vat ? plainNumber(*s.vat) : QString());
    // The waiter names, for the waiter-wise register.
    List1->clear();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT WT_NAME FROM WTM ORDER BY WT_NAME"));
    while (q.next())
        List1->addItem(q.value(0).toString());
    // Closed as soon as the settings and names are read, so the open form holds no connection
    // while it waits for the user.
    db_.close();
    lockPanel();
    Frame3->hide();
    TXTDT1->setFocus();
}

void FRMSTOCK::Form_Activate() { setFormGeometry(kLeft, kTop, kWidth, kHeight); }

void FRMSTOCK::Form_Unload()
{
    db_.release();
    // A preview still on the screen closes together with the form that made it.
    if (preview_)
        preview_->close();
    lockPanel();
}

// ---- the date boxes and the quick date --------------------------------------------------------

void FRMSTOCK::TXTDT_KeyPress(QLineEdit* box, int& k)
{
    const int typed = k;
    // Every key is taken from the date box. Enter moves on, other codes below 32 do nothing, and a
    // printable key opens the quick date with that character as its first.
    k = 0;
    if (typed == vbKey::Return) {
        if (box == TXTDT1)
            TXTDT2->setFocus();
        else
            Command1->setFocus();
        return;
    }
    if (typed < 32)
        return;
    // The quick date may still lie over the other date box. That box is brought back with its old
    // date before this one is covered.
    if (editing_ && editing_ != box)
        editing_->show();
    editing_ = box;
    box->hide();
    TXTRDTW->setGeometry(box->geometry());
    TXTRDTW->setText(QString(QChar(typed)));
    TXTRDTW->show();
    TXTRDTW->raise();
    TXTRDTW->setFocus();
    // Puts the cursor after the first character, so typing goes on from it: 1 and then 5 reads
    // "15".
    TXTRDTW->setCursorPosition(1);
}

void FRMSTOCK::TXTRDTW_KeyPress(int& k)
{
    if (!editing_)
        return;
    if (k == vbKey::Escape) {
        // Given up: the date box keeps its date.
        k = 0;
        endQuickDate();
        return;
    }
    if (k != vbKey::Return)
        return;
    k = 0;
    // A text that gives no date leaves the quick date open with what was typed, and the date box
    // beneath is not touched until a date has been read.
    const auto date = readQuickDate(TXTRDTW->text(), QDate::currentDate());
    if (!date) {
        MsgBox(kDateNotCorrect);
        TXTRDTW->setFocus();
        return;
    }
    editing_->setText(dmySlash(*date));
    endQuickDate();
}

// The quick date gives way to the date box it lay over.
void FRMSTOCK::endQuickDate()
{
    // The box is kept in a local because editing_ goes back to null here, which is how the key
    // handlers know that no quick date is open.
    QLineEdit* box = editing_;
    editing_ = nullptr;
    TXTRDTW->hide();
    box->show();
    box->setFocus();
}

// ---- the supervisor panel ---------------------------------------------------------------------

bool FRMSTOCK::panelUnlocked() const { return Frame3->isVisibleTo(this) && !Command3->isHidden(); }

// Everything but the password box hidden, and the password box empty: the panel asks for the
// password each time it is opened.
void FRMSTOCK::lockPanel()
{
    TXTPASS->clear();
    // The value kept from unlocking goes too, so a change to the settings needs the password
    // entered again.
    unlockedWith_.clear();
    showPanelControls(false);
}

// What the password unlocks: both buttons and the two percentages.
void FRMSTOCK::showPanelControls(bool shown)
{
    // The list's type is spelled out because the pointers are of different widget classes. The
    // password box is not in it: it has to stay usable while the rest is hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{Command3, Command4, TXTDIS, lbldis, lblvat, TXTVAT})
        w->setVisible(shown);
}

void FRMSTOCK::TXTDT1_KeyDown(int& code, int)
{
    if (code != vbKey::F10)
        return;
    code = 0;
    // Locking comes first, so F10 on a panel that is already unlocked locks it and asks for the
    // password again.
    lockPanel();
    Frame3->show();
    TXTPASS->show();
    TXTPASS->setFocus();
}

void FRMSTOCK::TXTPASS_KeyPress(int& k)
{
    if (k != vbKey::Return)
        return;
    k = 0;
    const QString typed = TXTPASS->text();
    // The typed text never stays in the box, right or wrong.
    TXTPASS->clear();
    connect();
    // The match also fills unlockedWith_, which UPDATE later hands to storeRegisterSettings. The
    // connection is closed before the refusal waits on the user.
    const bool match = supervisorPasswordMatches(db_.database(), typed, &unlockedWith_);
    db_.close();
    if (!match) {
        MsgBox(kNotAuthorised);
        TXTPASS->setFocus();
        return;
    }
    showPanelControls(true);
    TXTDIS->setFocus();
    TXTDIS->selectAll();
}

void FRMSTOCK::TXTDIS_KeyPress(int& k)
{
    if (k == vbKey::Return) {
        k = 0;
        Command3->setFocus();
    }
}

// UPDATE: the percentage, the tax percentage, and a new password when one is typed in the
// password box; then the panel locks again.
void FRMSTOCK::Command3_Click()
{
    // The state is read from the widgets: the panel counts as unlocked while Frame3 is shown and
    // UPDATE is not hidden.
    if (!panelUnlocked())
        return;
    const auto vat = toNumber(TXTVAT->text());
    if (!vat) {
        MsgBox(QStringLiteral("VAT % IS NOT A NUMBER"));
        TXTVAT->setFocus();
        return;
    }
    // Val takes the number at the start of the text, so "80 %" gives 80.
    const double percent = Val(TXTDIS->text());
    std::optional<QString> newPassword;
    // TXTPASS_KeyPress empties the box when it unlocks the panel, so text found here was typed
    // afterwards and is meant as the new password. An empty box passes no new password.
    if (!TXTPASS->text().isEmpty())
        newPassword = TXTPASS->text();
    connect();
    QString error;
    const bool ok = storeRegisterSettings(db_.database(), percent, *vat, newPassword, unlockedWith_, &error);
    db_.close();
    if (!ok) {
        // After a failed store the panel stays open with its values, so UPDATE can be tried again.
        MsgBox(QStringLiteral("ERROR") + error, Prompter::Icon::Critical);
        return;
    }
    // Shows the figure that was stored, which is also the one the next DISPLAY uses.
    TXTDIS->setText(plainNumber(percent));
    lockPanel();
    Frame3->hide();
    TXTDT1->setFocus();
}

// CLEAR DATA: every bill of every date (its lines and summary) and every order ticket, for a
// user who may delete bills, after a question that says how much goes and defaults to No;
// one transaction, and the outcome told. Saved results, receipts and purchases stay.
void FRMSTOCK::Command4_Click()
{
    if (!panelUnlocked())
        return;
    // Unlocking the panel is not enough: the type of the user who logged in must also allow
    // cancelling bills.
    const QString userType = G().LOGIN_USER_TYPE;
    if (!billing::mayCancelBills(userType)) {
        MsgBox(kNotAuthorised);
        return;
    }
    connect();
    // With false as the last argument this run only counts, to give the question its figures; the
    // run with true deletes.
    const billing::DeleteResult counted = billing::clearEveryBill(db_.database(), userType, false);
    if (counted.status == billing::DeleteResult::Status::Failed) {
        db_.close();
        MsgBox(QStringLiteral("ERROR") + counted.error, Prompter::Icon::Critical);
        return;
    }
    if (counted.rows == 0) {
        db_.close();
        MsgBox(QStringLiteral("NO BILL TO DELETE"));
        return;
    }
    const QString question = QStringLiteral("EVERY BILL OF EVERY DATE WILL BE DELETED: %1 BILLS\n%2\n\nDELETION CONFIRMED")
                                 .arg(counted.bills)
                                 .arg(billing::rowsText(counted));
    // The connection stays open while the question waits, as the deletion uses it, so the refusal
    // has to close it as well.
    if (!AskYesNoDefaultNo(question)) {
        db_.close();
        return;
    }
    // The bill lines, the summaries and the order tickets go in one write: all or nothing.
    const billing::DeleteResult r = billing::clearEveryBill(db_.database(), userType, true);
    db_.close();
    // The figures told are those of the deletion itself, which can differ from the counted ones if
    // bills were written while the question was open.
    if (r.status == billing::DeleteResult::Status::Deleted)
        MsgBox(QStringLiteral("BILLS DELETED: %1\n%2").arg(r.bills).arg(billing::rowsText(r)));
    else if (r.status == billing::DeleteResult::Status::NotAllowed)
        MsgBox(kNotAuthorised);
    else
        MsgBox(QStringLiteral("NOTHING WAS DELETED: ") + r.error, Prompter::Icon::Critical);
}

// ---- report types ---------------------------------------------------------------------------

void FRMSTOCK::Option5_Click()
{
    List1->show();
    List1->raise();
    // The first waiter is made current, so Enter picks a name without an arrow key first.
    if (List1->count() > 0)
        List1->setCurrentRow(0);
    List1->setFocus();
}

void FRMSTOCK::List1_Click()
{
    if (!List1->currentItem())
        return;
    // The name is copied out because the list is hidden again; it stays chosen for later runs of
    // DISPLAY until another is picked.
    TXTWT->setText(List1->currentItem()->text());
    List1->hide();
    Command1->setFocus();
}

// ---- DISPLAY --------------------------------------------------------------------------------

std::optional<RegisterRun> FRMSTOCK::rangeOrTell()
{
    const auto from = readBillDate(TXTDT1->text());
    const auto to = readBillDate(TXTDT2->text());
    if (!from || !to) {
        MsgBox(kDateNotCorrect);
        return std::nullopt;
    }
    // Equal dates pass and give a register of one day.
    if (*from > *to) {
        MsgBox(kReversedRange);
        return std::nullopt;
    }
    RegisterRun run;
    run.from = *from;
    run.to = *to;
    // The dates travel both as values and as the text shown in the boxes.
    run.fromText = TXTDT1->text();
    run.toText = TXTDT2->text();
    run.percent = Val(TXTDIS->text());
    return run;
}

void FRMSTOCK::showSheet(const RegisterSheet& sheet)
{
    // Kept before the report is built, so it holds the latest sheet even when the building fails.
    lastSheet_ = sheet;
    QString error;
    auto rpt = registerReport(sheet, &error);
    if (!rpt) {
        MsgBox(QStringLiteral("COULD NOT SHOW THE REGISTER: ") + error, Prompter::Icon::Critical);
        return;
    }
    // The old preview closes only once the new report exists. A failure above leaves the earlier
    // register on the screen.
    if (preview_)
        preview_->close();
    preview_ = rpt->show();
}

void FRMSTOCK::Command1_Click()
{
    auto chosen = [this](int n) { return Option[n] && Option[n]->isChecked(); };
    const auto run = rangeOrTell();
    if (!run)
        return;
    // The waiter and N/C registers are refused at any percentage but 100: with 80 in TXTDIS, types
    // 5 and 6 stop here while the others go on.
    if ((chosen(5) || chosen(6)) && run->percent != 100) {
        MsgBox(kFullFiguresOnly);
        return;
    }
    if (chosen(5) && TXTWT->text().isEmpty()) {
        MsgBox(kWaiterMissing);
        return;
    }
    // Opened after the range, percentage and waiter checks, so their early returns have no
    // connection to close.
    connect();
    const QSqlDatabase d = db_.database();
    // Each branch leaves either a sheet to show or a message to tell, and the end of the method
    // acts on whichever is set.
    QString message;
    std::optional<RegisterSheet> sheet;
    // The bill and ticket readers give back rows or an error, so an empty result is turned into
    // the no-data message here. The item, stock and waiter readers fill the message themselves.
    if (chosen(1) || chosen(8)) {
        const BillSource source = chosen(1) ? BillSource::Sales : BillSource::Purchases;
        QString error;
        const auto reg = billRegister(d, source, *run, &error);
        if (!reg)
            message = QStringLiteral("ERROR") + error;
        else if (reg->rows.isEmpty())
            message = kNoDataFound;
        else
            sheet = billSheet(*reg, source, *run);
    } else if (chosen(2)) {
        QString error;
        const auto rows = kotRegister(d, *run, &error);
        if (!rows)
            message = QStringLiteral("ERROR") + error;
        else if (rows->isEmpty())
            message = kNoDataFound;
        else
            sheet = kotSheet(*rows, *run);
    } else if (chosen(3) || chosen(6) || chosen(7) || chosen(11)) {
        // The last choice stands for type 11, since the condition around it lets in only 3, 6, 7
        // and 11. A type added to that condition needs its own case here.
        const ItemSource source = chosen(3)   ? ItemSource::Sales
                                  : chosen(6) ? ItemSource::FreeSales
                                  : chosen(7) ? ItemSource::Purchases
                                              : ItemSource::Issues;
        if (const auto reg = itemRegister(d, source, *run, &message))
            sheet = itemSheet(*reg, source, *run);
    } else if (chosen(4) || chosen(9) || chosen(10)) {
        // Works the same way: what is neither 4 nor 9 is 10, the reorder list.
        const StockKind kind = chosen(4) ? StockKind::Formulation : chosen(9) ? StockKind::Movements : StockKind::Reorder;
        if (const auto reg = stockRegister(d, kind, *run, &message))
            sheet = stockSheet(*reg, kind, *run);
    } else if (chosen(5)) {
        if (const auto reg = waiterRegister(d, TXTWT->text(), *run, &message))
            sheet = waiterSheet(*reg, TXTWT->text(), *run);
    }
    // The sheet already holds what the report needs, so the connection is closed before the
    // preview or a message opens.
    db_.close();
    if (sheet)
        showSheet(*sheet);
    else if (!message.isEmpty())
        MsgBox(message);
}

void FRMSTOCK::Command2_Click() { Unload(); }

}  // namespace kesta
