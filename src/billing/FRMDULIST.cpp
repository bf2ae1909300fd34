#include "billing/FRMDULIST.h"

#include "common/Dates.h"
#include "common/FormNames.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/Report.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kesta {

namespace {
const QColor kFormBlue(128, 128, 255);
const QColor kButtonOrange(255, 192, 128);
const QColor kCellRed(255, 100, 100);
const QColor kCellWhite(255, 255, 255);
const QString kBadDate = QStringLiteral("DATE IS NOT CORRECT");
// The grid the form is designed with; a longer list makes it longer.
constexpr int kGridRows = 6000;

// The list on its layout for printing or the preview; nullptr after telling the user why not.
std::unique_ptr<Report> listReport(const billing::DuesListing& listing)
{
    QString error;
    auto rpt = billing::duesListReport(listing, &error);
    if (!rpt)
        MsgBox(QStringLiteral("COULD NOT PRINT: ") + error, Prompter::Icon::Critical);
    return rpt;
}
}  // namespace

FRMDULIST::FRMDULIST() : VbForm(Name, Kind::MdiChild)
{
    setWindowTitle(QStringLiteral("DUES LIST"));
    setFormColour(this, kFormBlue);

    const QFont caption = sansFont(9.75, true);
    const QFont dateFont = sansFont(12);
    Label5 = addControl<QLabel>(this, "Label5", 360, 360, 855, 255, caption);
    Label5->setText(QStringLiteral("FROM"));
    TXTDT1 = addControl<QLineEdit>(this, "TXTDT1", 1440, 360, 1455, 375, dateFont);
    Label1 = addControl<QLabel>(this, "Label1", 3240, 360, 495, 255, caption);
    Label1->setText(QStringLiteral("TO"));
    txtdt2 = addControl<QLineEdit>(this, "txtdt2", 4200, 360, 1455, 375, dateFont);
    // A date box holds nothing but a completed date: typing goes to the date editor.
    for (QLineEdit* box : {TXTDT1, txtdt2}) {
        box->setReadOnly(true);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        // A read-only box shows no caret: the focus colour shows where the keyboard is, so
        // the grid's red cell is never taken for the focus.
        useFocusColour(box);
    }

    MF3 = addControl<FlexGrid>(this, "MF3", 120, 1200, 17535, 5895, sansFont(8.25));
    MF3->setRows(kGridRows);
    MF3->setCols(billing::DlColumns + 1);
    MF3->setStyleSheet(QStringLiteral("QTableView { gridline-color: silver; }"
                                      "QHeaderView::section { background: rgb(128,255,128); }"));

    Command3 = addControl<QPushButton>(this, "Command3", 720, 7320, 1335, 495, sansFont(8.25));
    Command3->setText(QStringLiteral("PRINT PREVIEW"));
    Command1 = addControl<QPushButton>(this, "Command1", 2160, 7320, 975, 495, sansFont(8.25));
    Command1->setText(QStringLiteral("PRINT"));
    Command2 = addControl<QPushButton>(this, "Command2", 3240, 7320, 975, 495, sansFont(8.25));
    Command2->setText(QStringLiteral("QUIT"));
    for (QPushButton* b : {Command3, Command1, Command2}) {
        setBackColor(b, kButtonOrange);
        b->setAutoDefault(false);
    }

    TXTRDTW = addControl<QLineEdit>(this, "TXTRDTW", 4560, 8040, 1215, 375, dateFont);
    useFocusColour(TXTRDTW);
    TXTRDTW->hide();

    setTabOrder(TXTDT1, txtdt2);
    setTabOrder(txtdt2, MF3);
    setTabOrder(MF3, Command3);
    setTabOrder(Command3, Command1);
    setTabOrder(Command1, Command2);

    VbEvents::on(TXTDT1).KeyPress = [this](int& k) { TXTDT1_KeyPress(k); };
    VbEvents::on(txtdt2).KeyPress = [this](int& k) { txtdt2_KeyPress(k); };
    VbEvents::on(TXTRDTW).KeyPress = [this](int& k) { TXTRDTW_KeyPress(k); };
    VbEvents::on(MF3).KeyDown = [this](int& c, int s) { MF3_KeyDown(c, s); };
    MF3->EnterCell = [this] { MF3_EnterCell(); };
    MF3->LeaveCell = [this] { MF3_LeaveCell(); };
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
    TXTDT1->setFocus();
}

void FRMDULIST::Form_Load()
{
    const QString today = dmySlash(QDate::currentDate());
    TXTDT1->setText(today);
    txtdt2->setText(today);
    const QStringList headings = billing::duesListHeadings();
    for (int c = 1; c <= billing::DlColumns; ++c)
        MF3->setTextMatrix(0, c, headings[c - 1]);
    // The collection charge's column takes room the other columns did not need for their
    // headings and figures, so every column still shows without scrolling sideways.
    const int widths[] = {1000, 1500, 3000, 1300, 1000, 1400, 1000, 1000, 1000, 1300, 1100, 1400};
    for (int c = 1; c <= billing::DlColumns; ++c)
        MF3->setColWidth(c, widths[c - 1]);
    SLRCAL();
}

void FRMDULIST::Form_Activate() { setFormGeometry(1, 1, 18000, 12000); }

void FRMDULIST::Form_Unload() { db_.release(); }

bool FRMDULIST::connect() { return db_.reconnect(); }

void FRMDULIST::SLRCAL()
{
    const auto from = readBillDate(TXTDT1->text());
    const auto to = readBillDate(txtdt2->text());
    if (!from || !to)
        return;  // the boxes only ever hold completed dates
    // The rows of the range listed before go before the new range is read: at ten years a
    // month lists thousands of bills, and the desk need not hold two such lists at once.
    listing_.reset();
    emptyGrid();
    QString error;
    {
        // A long range takes a while: listed under the busy cursor, told once it is back.
        BusyCursor busy;
        std::optional<billing::DuesListing> listing;
        if (connect())
            listing = billing::listDues(db_.database(), *from, *to, on(S().G_D_DIS_PER), &error);
        else
            error = QStringLiteral("the data file cannot be opened");
        db_.release(FormDb::Release::Always);
        if (listing) {
            BusyCursor::keepPainted();
            showListing(*listing);
            listing_ = std::move(listing);
            return;
        }
        // An empty grid, never the rows of an earlier range under the new dates.
        listing_.reset();
        MF3->clearData();
        for (int r = 1; r < MF3->Rows(); ++r)
            MF3->setTextMatrix(r, 0, QStringLiteral(" %1").arg(r));
    }
    MsgBox(QStringLiteral("THE DUES LIST COULD NOT BE READ: ") + error, Prompter::Icon::Critical);
}

void FRMDULIST::emptyGrid()
{
    for (int r = 1; r < MF3->Rows(); ++r)
        for (int c = 1; c < MF3->Cols(); ++c)
            MF3->setTextMatrix(r, c, QString());
}

void FRMDULIST::showListing(const billing::DuesListing& listing)
{
    // The grid was emptied as the listing began; rows it grows by come empty.
    const int needed = int(listing.rows.size()) + 1;
    if (needed > MF3->Rows())
        MF3->setRows(needed);
    // The row numbers stand until the grid grows or a failed listing empties it.
    const int last = MF3->Rows() - 1;
    if (last >= 1 && MF3->TextMatrix(last, 0) != QStringLiteral(" %1").arg(last)) {
        QStringList numbers;
        numbers.reserve(last);
        for (int r = 1; r <= last; ++r)
            numbers << QStringLiteral(" %1").arg(r);
        MF3->setHeadings(Qt::Vertical, numbers);
    }
    for (int i = 0; i < listing.rows.size(); ++i)
        for (int c = 1; c <= billing::DlColumns; ++c)
            if (const QString t = listing.rows[i].cell(c); !t.isEmpty())
                MF3->setTextMatrix(i + 1, c, t);
    // The last figure written, the grand total, is the current cell.
    MF3->setCell(int(listing.rows.size()), billing::DlGrand);
}

// ---- the dates ------------------------------------------------------------------------------

void FRMDULIST::TXTDT1_KeyPress(int& k)
{
    if (k == vbKey::Return) {
        k = 0;
        txtdt2->setFocus();
        return;
    }
    dateBoxKeyPress(TXTDT1, k);
}

void FRMDULIST::txtdt2_KeyPress(int& k)
{
    if (k == vbKey::Return) {
        k = 0;
        SLRCAL();
        return;
    }
    dateBoxKeyPress(txtdt2, k);
}

// A key that types in a date box opens the editor over the box with that key as its text
// (Backspace and Esc open it empty); the box keeps its date until the entry is completed.
void FRMDULIST::dateBoxKeyPress(QLineEdit* box, int& k)
{
    const int typed = k;
    k = 0;
    if (editing_ && editing_ != box)
        editing_->show();
    editing_ = box;
    box->hide();
    TXTRDTW->setGeometry(box->geometry());
    TXTRDTW->setText(typed == vbKey::Back || typed == vbKey::Escape ? QString() : QString(QChar(typed)));
    TXTRDTW->show();
    TXTRDTW->raise();
    TXTRDTW->setFocus();
    TXTRDTW->setCursorPosition(int(TXTRDTW->text().size()));
}

void FRMDULIST::TXTRDTW_KeyPress(int& k)
{
    if (k != vbKey::Return)
        return;
    k = 0;
    if (!editing_)
        return;
    const auto date = billing::readDuesListDate(TXTRDTW->text(), QDate::currentDate());
    if (!date) {
        MsgBox(kBadDate);
        TXTRDTW->setFocus();
        return;
    }
    QLineEdit* box = editing_;
    editing_ = nullptr;
    box->setText(dmySlash(*date));
    TXTRDTW->hide();
    box->show();
    box->setFocus();
}

// ---- the grid -------------------------------------------------------------------------------

void FRMDULIST::MF3_EnterCell()
{
    if (MF3->Row() > 0 && MF3->Col() > 0)
        MF3->setCellBackColor(MF3->Row(), MF3->Col(), kCellRed);
}

void FRMDULIST::MF3_LeaveCell()
{
    if (MF3->Row() > 0 && MF3->Col() > 0)
        MF3->setCellBackColor(MF3->Row(), MF3->Col(), kCellWhite);
}

void FRMDULIST::MF3_KeyDown(int& code, int)
{
    if (code == vbKey::F10) {
        code = 0;
        Command2->setFocus();
    }
}

// ---- the buttons ----------------------------------------------------------------------------

void FRMDULIST::Command1_Click()
{
    if (!listing_)
        return;
    auto rpt = listReport(*listing_);
    if (!rpt)
        return;
    const PrintResult r = rpt->printReport();
    if (!r.ok)
        MsgBox(QStringLiteral("COULD NOT PRINT: ") + r.error, Prompter::Icon::Critical);
    else if (!r.pdfPath.isEmpty())
        MsgBox(r.savedAsPdfText());
}

void FRMDULIST::Command2_Click()
{
    db_.release();
    Unload();
    Forms().show(forms::FRMUT);
}

void FRMDULIST::Command3_Click()
{
    if (!listing_)
        return;
    auto rpt = listReport(*listing_);
    if (!rpt)
        return;
    rpt->show();
}

}  // namespace kesta
