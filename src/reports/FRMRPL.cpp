#include "reports/FRMRPL.h"

#include "billing/BillCancel.h"
#include "billing/BillDelete.h"
#include "billing/StoredBill.h"
#include "common/Dates.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Users.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "reports/CurrentCell.h"
#include "reports/OpensOnBill.h"
#include "reports/ReportLoadState.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta {

using reports::list::ListedLine;
using reports::list::Listing;
using reports::list::SearchKey;

namespace {
const QColor kBlue(128, 128, 255);
const QColor kButton(255, 192, 128);
constexpr int kDataRows = reports::list::kListRows;
constexpr int kLastCol = 8;
const QString kNotFound = QStringLiteral("Bill No Not Found");

void readFailed(const QString& error) { MsgBox(QStringLiteral("could not read the bills: %1").arg(error)); }

QLineEdit* searchBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    QFont f = box->font();
    f.setPointSizeF(12);
    box->setFont(f);
    setBackColor(box, kWhite);
    return box;
}
}  // namespace

FRMRPL::FRMRPL() : VbForm(Name, Kind::MdiChild)
{
    setWindowTitle(QStringLiteral("REPORT LIST"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBlue);
    setPalette(pal);

    Frame1 = new QGroupBox(this);
    setTwipsGeometry(Frame1, 600, 240, 14055, 1215);
    auto label = [this](const char* text, int left, int width) {
        auto* l = new QLabel(QString::fromLatin1(text), Frame1);
        setTwipsGeometry(l, left, 480, width, 375);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipBase));
        l->setPalette(p);
        return l;
    };
    Label6 = label("BILL NO", 240, 735);
    TXTKOT = searchBox(Frame1, "TXTKOT");
    setTwipsGeometry(TXTKOT, 1080, 360, 1335, 420);
    Label1 = label("REF NO.", 2640, 735);
    TXTREF = searchBox(Frame1, "TXTREF");
    // Only the reference box, the one the desk searches by most, shows where the focus is:
    // red while it holds it, white again as soon as it is typed in.
    useFocusColour(TXTREF, true);
    setTwipsGeometry(TXTREF, 3600, 360, 1215, 420);
    Label2 = label("NAME", 5040, 735);
    TXTN = searchBox(Frame1, "TXTN");
    setTwipsGeometry(TXTN, 5880, 360, 3135, 420);
    Label4 = label("MOBILE NO", 9240, 1095);
    TXTMOB = searchBox(Frame1, "TXTMOB");
    setTwipsGeometry(TXTMOB, 10560, 360, 2655, 420);

    MF3 = new FlexGrid(this);
    MF3->setObjectName(QStringLiteral("MF3"));
    setTwipsGeometry(MF3, 120, 1680, 15495, 6015);
    MF3->setCols(kLastCol + 1);
    MF3->setRows(kDataRows + 1);
    MF3->setEditTriggers(QAbstractItemView::NoEditTriggers);

    Command1 = new QPushButton(QStringLiteral("QUIT"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    setTwipsGeometry(Command1, 2520, 8280, 1092, 372);
    Command2 = new QPushButton(QStringLiteral("DELETE    DATA"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    setTwipsGeometry(Command2, 3960, 8280, 1935, 372);
    Command2->hide();
    // Column 8 is written on screen through this box; it floats over the cell it edits.
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFont(MF3->font());
    Text2->setFrame(false);
    Text2->hide();
    for (QPushButton* b : {Command1, Command2})
        setBackColor(b, kButton);

    // The tab order: QUIT first (it has the focus when the form opens), then the boxes.
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, TXTKOT);
    setTabOrder(TXTKOT, TXTREF);
    setTabOrder(TXTREF, TXTN);
    setTabOrder(TXTN, TXTMOB);
    setTabOrder(TXTMOB, MF3);

    const auto onEnter = [](QLineEdit* box, std::function<void()> act) {
        VbEvents::on(box).KeyPress = [act](int& k) {
            if (k != vbKey::Return)
                return;
            k = 0;
            act();
        };
    };
    onEnter(TXTREF, [this] { RPL(); });
    onEnter(TXTKOT, [this] {
        // Enter in the bill number box whitens the reference box, as it always has.
        setBackColor(TXTREF, kWhite);
        RPL_B();
    });
    onEnter(TXTN, [this] { RPL2(); });
    onEnter(TXTMOB, [this] { RPL3(); });

    reports::markCurrentCell(MF3);
    MF3->RowsInView = [this](int lastRow) { readThrough(lastRow); };
    VbEvents::on(MF3).GotFocus = [this] { MF3_GotFocus(); };
    VbEvents::on(MF3).KeyPress = [this](int& k) { MF3_KeyPress(k); };
    VbEvents::on(MF3).KeyDown = [this](int& k, int s) { MF3_KeyDown(k, s); };
    VbEvents::on(Text2).KeyPress = [this](int& k) { Text2_KeyPress(k); };
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    Command1->setFocus();
}

void FRMRPL::Form_Load()
{
    static const char* headings[] = {"REF_NO", "DATE", "NAME", "TYPE", "DESCRIPTION", "USER NAME", "TIME", "BILL NO"};
    for (int r = 1; r < MF3->Rows(); ++r)
        MF3->setTextMatrix(r, 0, QString::number(r));
    for (int c = 1; c <= kLastCol; ++c)
        MF3->setTextMatrix(0, c, QString::fromLatin1(headings[c - 1]));
    const int widths[] = {500, 1000, 1500, 3000, 3000, 3000, 1000, 1200, 1000};
    for (int c = 0; c <= kLastCol; ++c)
        MF3->setColWidth(c, widths[c]);
    lines_.assign(size_t(MF3->Rows()), std::nullopt);
    Command2->setVisible(billing::mayDeleteBillData(G().LOGIN_USER_TYPE));
}

void FRMRPL::Form_Activate() { setFormGeometry(1, 1, 16000, 11000); }

void FRMRPL::CLEAR_FIELDS()
{
    MF3->clearTexts();
    lines_.assign(size_t(MF3->Rows()), std::nullopt);
    unread_.reset();
}

void FRMRPL::RPL() { search(SearchKey::Reference, TXTREF->text()); }
void FRMRPL::RPL_B() { search(SearchKey::BillNo, TXTKOT->text()); }
void FRMRPL::RPL2() { search(SearchKey::Name, TXTN->text()); }
void FRMRPL::RPL3() { search(SearchKey::Mobile, TXTMOB->text()); }

void FRMRPL::search(SearchKey key, const QString& typed)
{
    // A number box without a number finds nothing to list: the list stays as it was.
    if (!reports::list::searchable(key, typed))
        return;
    CLEAR_FIELDS();
    lastSearch_ = std::make_pair(key, typed);
    db_.reconnect();
    // The lines in view and a screen more are read now, the rest as the grid shows them.
    const Listing listing = reports::list::find(db_.database(), key, typed, kDataRows,
                                                std::max(MF3->LastRowInView(), rowsOnScreen()) + rowsOnScreen());
    db_.release(FormDb::Release::Always);
    if (listing.failed) {
        readFailed(listing.error);
        return;
    }
    if (listing.bills.isEmpty())
        MsgBox(kNotFound);
    showListing(listing);
    // The grid holds what it holds; lines it cannot show are told, never dropped unseen.
    if (listing.more)
        MsgBox(reports::list::notListedText(listing));
}

void FRMRPL::showListing(const Listing& listing)
{
    // The look-up kept only the lines the grid's rows hold, headings included.
    int row = 1;
    unread_.reset();
    if (listing.billLines > 0) {
        MF3->setTextMatrix(row++, 3, QStringLiteral("BILL DETAILS"));
        for (const ListedLine& l : listing.bills)
            writeLine(row++, l);
        if (listing.billsInPart())
            unread_ = Unread{2, listing.billLines, int(listing.bills.size()), listing.billLinesCut, listing.bills.last()};
        row = 2 + listing.billLines;
    }
    if (!listing.reports.isEmpty()) {
        MF3->setTextMatrix(row++, 3, QStringLiteral("REPORT DETAILS"));
        for (const ListedLine& l : listing.reports)
            writeLine(row++, l);
    }
    // The grid may stand scrolled down from an earlier listing.
    readThrough(MF3->LastRowInView());
}

int FRMRPL::rowsOnScreen() const
{
    const int height = std::max(MF3->viewport()->height(), MF3->height());
    return height / std::max(1, MF3->rowHeight(0)) + 1;
}

void FRMRPL::readThrough(int row)
{
    if (!unread_ || reading_ || !lastSearch_)
        return;
    const int wanted = std::min(row - unread_->firstRow + 1 + rowsOnScreen(), unread_->lines);
    if (wanted <= unread_->read)
        return;
    reading_ = true;
    const auto [key, typed] = *lastSearch_;
    db_.reconnect();
    const reports::list::BillLinesPage page = reports::list::readBillLines(
        db_.database(), key, typed, unread_->read, wanted - unread_->read, unread_->last);
    using Status = reports::list::BillLinesPage::Status;
    // A line found after the block's last is one the block had no row for when it was made,
    // unless the look-up found more than the rows hold then.
    const bool changed = page.status == Status::Changed ||
                         (page.status == Status::Read && wanted == unread_->lines && page.follows && !unread_->cut);
    if (page.status == Status::Failed) {
        db_.release(FormDb::Release::Always);
        unread_.reset();
        reading_ = false;
        readFailed(page.error);
        return;
    }
    if (changed) {
        // Another desk saved or deleted a line of this listing since it was made: it is made
        // again, whole, so that no line shows twice and none is passed over.
        const Listing listing = reports::list::find(db_.database(), key, typed, kDataRows);
        db_.release(FormDb::Release::Always);
        reading_ = false;
        if (listing.failed) {
            unread_.reset();
            readFailed(listing.error);
            return;
        }
        CLEAR_FIELDS();
        showListing(listing);
        return;
    }
    db_.release(FormDb::Release::Always);
    int at = unread_->firstRow + unread_->read;
    for (const ListedLine& l : page.lines)
        writeLine(at++, l);
    unread_->read += int(page.lines.size());
    unread_->last = page.lines.last();
    if (unread_->read >= unread_->lines)
        unread_.reset();
    reading_ = false;
}

void FRMRPL::writeLine(int row, const ListedLine& l)
{
    // Reference, date and name head each bill's lines; every line keeps its own bill.
    if (l.firstOfBill) {
        MF3->setTextMatrix(row, 1, l.ref);
        MF3->setTextMatrix(row, 2, l.date.isValid() ? dmySlash(l.date) : QString());
        MF3->setTextMatrix(row, 3, l.name);
    }
    MF3->setTextMatrix(row, 4, l.test);
    MF3->setTextMatrix(row, 5, l.description);
    MF3->setTextMatrix(row, 6, l.user);
    MF3->setTextMatrix(row, 7, l.time);
    MF3->setTextMatrix(row, 8, QString::number(l.billNo));
    lines_[size_t(row)] = l;
}

std::optional<ListedLine> FRMRPL::lineAt(int row)
{
    readThrough(row);
    if (row < 0 || size_t(row) >= lines_.size())
        return std::nullopt;
    return lines_[size_t(row)];
}

QString FRMRPL::formFor(const QString& test)
{
    const QString name = Trim(test);
    if (name == QLatin1String("HISTOPATH"))
        return forms::FRMHIST;
    if (name == QLatin1String("GENERAL"))
        return forms::FRMGN;
    // A descriptive test is reported on the general form.
    db_.reconnect();
    QSqlQuery q = db_.exec(QStringLiteral("SELECT RPT_TYPE FROM TNMK WHERE TEST_NAME = ?"), {name});
    const bool descriptive = q.isActive() && q.next() &&
                             Trim(q.value(0).toString()).compare(QLatin1String("Descriptive"), Qt::CaseInsensitive) == 0;
    db_.release(FormDb::Release::Always);
    return descriptive ? forms::FRMGN : forms::FRMRP;
}

void FRMRPL::MF3_GotFocus() { MF3->setCell(1, 1); }

void FRMRPL::MF3_KeyDown(int& keyCode, int)
{
    if (keyCode == vbKey::F9) {
        keyCode = 0;
        ROWDEL();
    } else if (keyCode == vbKey::F10) {
        keyCode = 0;
        Command1->setFocus();
    }
}

void FRMRPL::MF3_KeyPress(int& keyAscii)
{
    if (keyAscii != vbKey::Return) {
        // A typed character opens the editor of column 8 on the current row, the character
        // in it; what is written there stays on screen, the listed line does not change.
        const int typed = keyAscii;
        keyAscii = 0;
        if (typed < 32 || MF3->Row() < 1)
            return;
        MF3->setCell(MF3->Row(), kLastCol);
        Text2->setText(QString(QChar(typed)));
        const QRect cell = MF3->cellRectInParent(MF3->Row(), kLastCol);
        if (cell.isValid())
            Text2->setGeometry(cell);
        Text2->show();
        Text2->raise();
        Text2->setCursorPosition(Text2->text().size());
        Text2->setFocus();
        return;
    }
    keyAscii = 0;
    if (MF3->Col() == 1)
        openLine(MF3->Row());
    else if (MF3->Row() + 1 < MF3->Rows())
        MF3->setCell(MF3->Row() + 1, MF3->Col());
}

void FRMRPL::Text2_KeyPress(int& keyAscii)
{
    if (keyAscii != vbKey::Return)
        return;
    keyAscii = 0;
    MF3->setTextMatrix(MF3->Row(), MF3->Col(), Text2->text());
    Text2->hide();
    MF3->setFocus();
    // The grid's focus puts it back on row 1, column 1, also when it kept the focus.
    MF3_GotFocus();
}

void FRMRPL::openLine(int row)
{
    const std::optional<ListedLine> line = lineAt(row);
    if (!line)
        return;  // a heading or an empty row names no bill
    const QString form = formFor(line->test);
    RP().SEL_REF_NO = line->ref;
    G().CUR_TEST_NAME = Trim(line->test);
    RP().FROM_RPT_LIST = -1;
    // The form loads this line's own bill, also when it was open already on another one.
    if (!showFormOnBill(form, line->ref, line->billDate))
        RP().FROM_RPT_LIST = 0;
}

void FRMRPL::ROWDEL()
{
    const int r = MF3->Row();
    if (r < 1)
        return;
    // Column 8 keeps what it shows: only the listed line's own columns are emptied.
    for (int c = 1; c < kLastCol; ++c)
        MF3->setTextMatrix(r, c, QString());
    if (size_t(r) < lines_.size())
        lines_[size_t(r)].reset();
}

void FRMRPL::Command1_Click()
{
    Unload();
    Forms().show(forms::FRMUT);
}

void FRMRPL::Command2_Click()
{
    if (!billing::mayDeleteBillData(G().LOGIN_USER_TYPE)) {
        MsgBox(users::NOT_AUTHORISED);
        return;
    }
    // The bill is the one of the chosen line, or the only bill listed: never a number typed
    // after the listing was made. Every line listed counts, also those not looked at yet.
    readThrough(MF3->Rows() - 1);
    std::optional<ListedLine> chosen = lineAt(MF3->Row());
    if (!chosen) {
        for (const auto& l : lines_) {
            if (!l)
                continue;
            if (chosen && chosen->billNo != l->billNo) {
                chosen.reset();
                break;
            }
            if (!chosen)
                chosen = l;
        }
    }
    if (!chosen || chosen->billNo <= 0) {
        MsgBox(QStringLiteral("CHOOSE A LINE OF THE BILL IN THE LIST FIRST"));
        return;
    }
    const qint64 billNo = chosen->billNo;
    // The bill as the list showed it, from its own lines where they are listed (a report line
    // repeats the reference as a number).
    billing::LoadedBillKey listed{billNo, chosen->ref, chosen->billDate};
    QString who = Trim(chosen->name);
    for (const auto& l : lines_) {
        if (!l || l->billNo != billNo)
            continue;
        if (l->kind == ListedLine::Kind::Bill && chosen->kind != ListedLine::Kind::Bill) {
            listed.ref = l->ref;
            listed.billDate = l->billDate;
        }
        if (who.isEmpty() && !Trim(l->name).isEmpty())
            who = Trim(l->name);
    }
    const QString question = QStringLiteral("ARE YOU SURE TO DELETE BILL NO %1%2?\n%3")
                                 .arg(billNo)
                                 .arg(who.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(who),
                                      billing::deletedAndKeptText(edition()));
    if (!AskYesNoDefaultNo(question))
        return;
    db_.reconnect();
    const auto result = reports::list::deleteBillData(db_.database(), edition(), listed, G().LOGIN_USER_TYPE);
    db_.release(FormDb::Release::Always);
    MsgBox(reports::list::deleteResultText(result, billNo));
    // The list shows what is left, or the bill as another desk left it.
    using Status = reports::list::DeleteResult::Status;
    if ((result.status == Status::Deleted || result.status == Status::Changed) && lastSearch_) {
        const auto [key, typed] = *lastSearch_;
        CLEAR_FIELDS();
        db_.reconnect();
        const Listing listing = reports::list::find(db_.database(), key, typed, kDataRows);
        db_.release(FormDb::Release::Always);
        if (!listing.failed)
            showListing(listing);
    }
}

}  // namespace kesta
