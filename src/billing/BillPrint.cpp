/*
 * Turns a stored bill into a filled report and delivers it to a preview window or the printer. A
 * bill's rows are read and its money worked out into a StoredBill, the named layout is opened and
 * its page header and report footer are filled from that bill and the settings, and the finished
 * report is then shown or printed. The letterhead and heading-image prints share one path, while
 * the requisition slip reads and delivers the same way but fills its own layout. The functions
 * that leave out pictures or the letterhead work on a report already filled, so they have to run
 * after the filling and before delivery. Layout controls are found by name, in section 2 for the
 * header and section 5 for the footer.
 */
#include "billing/BillPrint.h"
#include "billing/BillRead.h"

#include "platform/report/Code128.h"

#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPages.h"

#include <QFontMetricsF>
#include <QList>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace kesta::billing {

namespace {

// An image box of the page header: shown at the box the settings give with the picture
// file named, hidden when no file is named. A file that does not load leaves it hidden.
void placePicture(ReportControlRef image, const QString& file, int top, int left, int width, int height)
{
    // A file name of blanks only counts as none, so the box is hidden and its place and size are
    // left alone.
    if (Trim(file).isEmpty()) {
        image.setVisible(false);
        return;
    }
    image.setVisible(true);
    image.setTop(top);
    image.setLeft(left);
    image.setWidth(width);
    image.setHeight(height);
    image.setPicture(Trim(file));
}

// The letterhead lines are centred across the page and the logo and the second picture
// stand at their sides. A line that shares height with a shown picture is narrowed on both
// sides by as much as the picture reaches into it: a short line prints where it always did,
// and a long one wraps between the pictures instead of running over them.
void keepLetterheadClearOfPictures(ReportSectionRef head)
{
    struct Box {
        int left, top, right, bottom;
    };
    QList<Box> pictures;
    for (const char* name : {"IMG1", "IMG2"}) {
        const ReportControl* c = head.controls(QLatin1String(name)).get();
        // Only a picture that really shows takes room: a hidden box, one whose file gave no
        // picture, or one without width or height must not narrow the lines.
        if (c && c->visible && !c->picture.isNull() && c->width > 0 && c->height > 0)
            pictures << Box{c->left, c->top, c->left + c->width, c->top + c->height};
    }
    for (int i = 1; i <= 4; ++i) {
        auto line = head.controls(QStringLiteral("LBLHD%1").arg(i));
        const ReportControl* c = line.get();
        if (!c)
            continue;
        const int left = c->left, right = c->left + c->width, middle = c->left + c->width / 2;
        int inset = 0;
        for (const Box& p : pictures) {
            // Boxes that merely touch do not overlap: a picture whose bottom edge equals the
            // line's top leaves the line at full width.
            if (p.top >= c->top + c->height || c->top >= p.bottom || p.left >= right || left >= p.right)
                continue;
            // The picture's centre decides its side. For a line from 0 to 10000, a picture from
            // 500 to 2000 reaches in 2000 from the left, and one from 9000 to 9800 reaches in 1000
            // from the right. The larger, 2000, is taken off both sides, so the line runs from
            // 2000 to 8000 and its text stays centred on the page.
            inset = std::max(inset, (p.left + p.right) / 2 < middle ? p.right - left : right - p.left);
        }
        // When the two insets together would use up the whole width, the line keeps its place and
        // size, since nothing would be left to print in.
        if (inset > 0 && 2 * inset < c->width) {
            line.setLeft(left + inset);
            line.setWidth(c->width - 2 * inset);
        }
    }
}

BillPrintResult failed(const QString& why)
{
    BillPrintResult r;
    r.outcome = BillPrintResult::Outcome::Failed;
    r.error = why;
    return r;
}

// The order matters: a bill that cannot be read or has no lines returns before a layout is opened,
// with whatever billToPrint left in the result. Preview or printer is chosen by the setting
// G_D_BILL_PP.
BillPrintResult printOn(QSqlDatabase database, qint64 billNo, BillLayout layout, Edition edition)
{
    BillPrintResult r;
    const auto bill = billToPrint(database, billNo, r);
    if (!bill)
        return r;
    auto rpt = fillBill(*bill, layout, edition);
    if (!rpt)
        return failed(QStringLiteral("the bill layout %1 could not be loaded").arg(billLayoutName(layout, edition)));
    BillPrintResult out = deliverBillPrint(*rpt, on(S().G_D_BILL_PP));
    // The warning is added after delivery and does not stop it. Only the letterhead layout of the
    // bar code edition is filled with a bar code, so no other print is checked.
    if (layout == BillLayout::Letterhead && edition == Edition::Barcode && !uhidPrintsAsBarcode(bill->uhid))
        out.warning = QStringLiteral("THE UHID \"%1\" CANNOT BE PRINTED AS A BAR CODE: IT HOLDS A CHARACTER "
                                     "A BAR CODE CANNOT CARRY")
                          .arg(Trim(bill->uhid));
    return out;
}

}  // namespace

// An empty return has two meanings, told apart by the outcome: a failed read sets it to Failed
// with the reason, while a bill without lines leaves it as the caller passed it.
std::optional<StoredBill> billToPrint(QSqlDatabase database, qint64 billNo, BillPrintResult& outcome)
{
    QString why;
    auto bill = readStoredBill(database, billNo, &why);
    if (!bill) {
        outcome = failed(why);
        return std::nullopt;
    }
    if (bill->lines.rowCount() == 0)
        return std::nullopt;  // nothing stored under the number: nothing printed, nothing said
    return bill;
}

// The preview returns before the bill printer is selected, so that setting plays no part in it.
BillPrintResult deliverBillPrint(Report& rpt, bool preview)
{
    BillPrintResult r;
    if (preview) {
        r.preview = rpt.show();
        r.outcome = BillPrintResult::Outcome::Previewed;
        return r;
    }
    // This must stay a named variable, as the printer choice has to last through the print call
    // below and end with the function.
    const reportoutput::ScopedPrinter billPrinter(S().G_D_BILL_PRINTER);
    r.print = rpt.printReport();
    r.outcome = r.print.ok ? BillPrintResult::Outcome::Printed : BillPrintResult::Outcome::Failed;
    r.error = r.print.error;
    return r;
}

// No value means that reading failed. A number with nothing stored under it gives a StoredBill
// that holds just the number and no lines, so callers have to check the row count before using the
// other fields.
std::optional<StoredBill> readStoredBill(QSqlDatabase database, qint64 billNo, QString* error)
{
    const auto rows = readBillRows(database, billNo, error);
    if (!rows)
        return std::nullopt;
    StoredBill b;
    b.billNo = billNo;
    b.lines = rows->lines;
    // This return comes before the rows are turned into a draft, as without a row there is no
    // name, date or money to take from them.
    if (b.lines.rowCount() == 0)
        return b;
    const BillDraft d = billFromRows(*rows);
    b.name = d.name;
    b.title = d.title;
    b.age = d.age;
    b.sex = d.sex;
    b.refNo = d.ref;
    b.doctor = d.doctor;
    b.uhid = d.uhid;
    b.mobile = d.mobile;
    b.investigations = d.investigation;
    b.date = readBillDate(d.billDate);
    QString why;
    const auto money = billFigures(database, billNo, on(S().G_D_DIS_PER), &why);
    if (!money) {
        // The caller may pass no error text to fill, so the pointer is tested before it is
        // written.
        if (error)
            *error = QStringLiteral("bill %1 could not be read: %2").arg(billNo).arg(why);
        return std::nullopt;
    }
    b.money = *money;
    return b;
}

// The edition matters only for the letterhead; the heading image has one layout name for both
// editions.
QString billLayoutName(BillLayout layout, Edition edition)
{
    if (layout == BillLayout::HeadingImage)
        return QStringLiteral("RPTBILL2");
    return edition == Edition::Sms ? QStringLiteral("RPTBILL_SMS") : QStringLiteral("RPTBILL");
}

// Returns null when the layout cannot be opened. Fonts, captions and positions go in first,
// because fitting the lines between the pictures and deciding which boxes may grow both depend on
// them.
std::unique_ptr<Report> fillBill(const StoredBill& bill, BillLayout layout, Edition edition)
{
    auto rpt = Report::open(billLayoutName(layout, edition));
    if (!rpt)
        return nullptr;
    const Settings& s = S();
    rpt->setDataSource(bill.lines);
    rpt->setLeftMargin(layout == BillLayout::Letterhead ? s.G_D_BILL_LEFTM : s.G_DLFM);

    auto head = rpt->sections(2);
    placePicture(head.controls(QStringLiteral("IMG1")), s.G_D_LOGO_FL, s.G_D_LOGO_TOP, s.G_D_LOGO_LEFT,
                 s.G_D_LOGO_WD, s.G_D_LOGO_HT);
    if (layout == BillLayout::Letterhead) {
        placePicture(head.controls(QStringLiteral("IMG2")), s.G_D_DIGIT_SIG_FL, s.G_D_DG_TOP, s.G_D_DG_LEFT,
                     s.G_D_DG_WD, s.G_D_DG_HT);
        // Only the first line is moved and sized; the others keep their places.
        auto hd1 = head.controls(QStringLiteral("LBLHD1"));
        hd1.setCaption(s.G_D_COMP_NAME);
        hd1.setFontSize(s.G_D_HD_FNT_SZ);
        hd1.setTop(s.G_D_BL_HD_TOP);
        hd1.setHeight(s.G_D_BL_HD_H);
        const QString lines[] = {s.G_D_COMP_AD1, s.G_D_COMP_AD2, s.G_D_COMP_AD3};
        const int sizes[] = {s.G_D_HD2_FNT_SZ, s.G_D_HD3_FNT_SZ, s.G_D_HD4_FNT_SZ};
        for (int i = 0; i < 3; ++i) {
            auto hd = head.controls(QStringLiteral("LBLHD%1").arg(i + 2));
            hd.setCaption(lines[i]);
            hd.setFontSize(sizes[i]);
        }
        // Both pictures and the first line's top and height must be set by now, since the overlap
        // is worked out from where they stand.
        keepLetterheadClearOfPictures(head);
        if (edition == Edition::Barcode)
            head.controls(QStringLiteral("LBL_BARCODE")).setCaption(Trim(bill.uhid));
    }
    head.controls(QStringLiteral("lblref")).setCaption(Trim(bill.refNo));
    // A bill whose stored date could not be read prints today's date; the requisition slip leaves
    // the date blank instead.
    head.controls(QStringLiteral("lbldt")).setCaption(dmySlash(bill.date.value_or(QDate::currentDate())));
    head.controls(QStringLiteral("lbln")).setCaption(bill.name);
    head.controls(QStringLiteral("LBLAGE"))
        .setCaption(QStringLiteral("AGE : ") + Trim(bill.age) + QStringLiteral(" ") + Trim(bill.sex));
    head.controls(QStringLiteral("lblinv")).setCaption(bill.doctor);

    fillTotals(*rpt, billTotals(bill.money));
    auto foot = rpt->sections(5);
    foot.controls(QStringLiteral("LBLFOR")).setCaption(QStringLiteral("For ") + LTrim(s.G_D_COMP_NAME));
    keepOneLineTextsInPlace(*rpt);
    return rpt;
}

// An amount left unset means that its row prints nothing. The balance row carries either what is
// due or what is to be refunded, and stays empty on a settled bill.
PrintedTotals billTotals(const BillFigures& f)
{
    PrintedTotals t;
    t.gross = f.gross;
    // The net repeats the gross unless a discount or a charge came between them. A gross of 1000
    // with neither prints one TOTAL; with a discount of 100 the discount row and a second TOTAL
    // follow.
    if (f.discount != 0 || f.charge != 0) {
        if (f.discount != 0)
            t.discount = f.discount;
        if (f.charge != 0)
            t.charge = f.charge;
        t.net = f.net;
    }
    t.paidCaption = QStringLiteral("Amount Paid");
    t.paid = f.paidAtBilling;
    if (f.receivedLater != 0) {
        t.laterCaption = QStringLiteral("Received Later");
        t.later = f.receivedLater;
    }
    if (f.due() > 0) {
        t.balanceCaption = QStringLiteral("Amount Due");
        t.balance = f.due();
    } else if (f.refund() > 0) {
        t.balanceCaption = QStringLiteral("Amount to be Refund");
        t.balance = f.refund();
    }
    return t;
}

void fillTotals(Report& rpt, const PrintedTotals& t)
{
    auto foot = rpt.sections(5);
    // A row prints its caption and its amount, or nothing at all.
    const auto row = [&](const char* caption, const char* amount, const QString& captionText,
                         const std::optional<Paise>& value) {
        foot.controls(QLatin1String(caption)).setCaption(value ? captionText : QString());
        foot.controls(QLatin1String(amount)).setCaption(value ? moneyText(*value) : QString());
    };
    row("Label14", "LBLAMT", QStringLiteral("TOTAL"), t.gross);
    row("lbldis", "lbldisamt", QStringLiteral("Disc. "), t.discount);
    row("Label1", "LBL_COL_CH_AMT", QStringLiteral("Collection Charge"), t.charge);
    row("lbldist", "lbldistot", QStringLiteral("TOTAL"), t.net);
    const ReportControl* paid = foot.controls(QStringLiteral("Label11")).get();
    const ReportControl* later = foot.controls(QStringLiteral("LBLREC")).get();
    // All three controls are needed for the second payment row. Without them 500 paid at billing
    // and 200 received later print as 700 under one caption, and the balance row keeps the place
    // it has in the layout.
    if (!paid || !later || !foot.controls(QStringLiteral("LBLRECAMT")).isValid()) {
        // A lab's own layout without the second payment row: what was paid in all, on one row.
        row("Label11", "lblpay", QStringLiteral("Amount Paid"), t.paid + t.later.value_or(0));
        row("lbldr", "lbldrm", t.balanceCaption, t.balance);
        return;
    }
    row("Label11", "lblpay", t.paidCaption, t.paid);
    row("LBLREC", "LBLRECAMT", t.laterCaption, t.later);
    row("lbldr", "lbldrm", t.balanceCaption, t.balance);

    // The balance row stands under the second payment row when there is one.
    const int top = t.later ? later->top + (later->top - paid->top) : later->top;
    // With the paid row at 1000 and the later row at 1300, the balance goes to 1600 when a later
    // payment prints, and to 1300, the unused row's place, when none does. Caption and amount move
    // together.
    for (const char* name : {"lbldr", "lbldrm"})
        foot.controls(QLatin1String(name)).setTop(top);
}

// Sets each growing text box to grow only when its present caption wraps. It must run again after
// captions, widths or fonts change; if the layout cannot be opened afresh, the report stays as it
// is.
void keepOneLineTextsInPlace(Report& rpt)
{
    // Whether a box grows is decided afresh from the layout as designed each time, so a
    // caption set after an earlier call (a remark, a receipt's number) is weighed too.
    const auto designed = Report::open(rpt.name());
    if (!designed)
        return;
    const ReportLayout& l = designed->layout();
    for (const int item : {int(ReportLayout::PageHeader), int(ReportLayout::ReportFooter)}) {
        const ReportSection* section = l.section(item);
        const ReportSection* filled = rpt.layout().section(item);
        if (!section || !filled)
            continue;
        QList<std::pair<QString, bool>> grows;
        for (const ReportControl& c : section->controls) {
            // Only boxes designed to grow are weighed, and those bound to a data field are passed
            // over because their text is not a caption set here.
            if (!c.isText() || !c.canGrow || !c.field.isEmpty())
                continue;
            const auto at = std::find_if(filled->controls.begin(), filled->controls.end(), [&](const ReportControl& f) {
                return f.name.compare(c.name, Qt::CaseInsensitive) == 0;
            });
            if (at == filled->controls.end())
                continue;
            const FontSpec font = rpt.layout().fontOf(*at);
            // The line height is rounded up so that a fraction is not taken for a second line: a
            // spacing of 239.2 becomes 240, which a text 240 high does not exceed.
            const int line = int(std::ceil(QFontMetricsF(reportfonts::twipsFont(font)).lineSpacing()));
            grows.append({c.name, wrappedTextHeight(font, at->width, at->caption) > line});
        }
        for (const auto& [name, grow] : grows)
            rpt.sections(item).controls(name).setCanGrow(grow);
    }
}

// A false flag leaves that picture as it is and does not bring a hidden one back. When the design
// cannot be opened, the pictures are still hidden but the lines keep their narrowed width.
void leaveOutPictures(Report& rpt, bool logo, bool secondPicture)
{
    auto head = rpt.sections(2);
    if (logo)
        head.controls(QStringLiteral("IMG1")).setVisible(false);
    if (secondPicture)
        head.controls(QStringLiteral("IMG2")).setVisible(false);
    // The lines are fitted afresh between the pictures that stay.
    const auto designed = Report::open(rpt.name());
    if (!designed)
        return;
    for (int i = 1; i <= 4; ++i) {
        const QString name = QStringLiteral("LBLHD%1").arg(i);
        const ReportControl* d = designed->sections(2).controls(name).get();
        auto line = head.controls(name);
        if (!d || !line.isValid())
            continue;
        // Filling has already narrowed the lines, so they go back to their designed width first. A
        // line cut from 10000 to 6000 for the logo would otherwise stay at 6000 with the logo
        // gone.
        line.setLeft(d->left);
        line.setWidth(d->width);
    }
    keepLetterheadClearOfPictures(head);
}

// Undoes what filling put round the bill, so it has to follow fillBill. The margin set from the
// settings gives way to the one in the layout, when that can be opened.
void leaveOutLetterhead(Report& rpt)
{
    if (const auto designed = Report::open(rpt.name()))
        rpt.setLeftMargin(designed->layout().margins.left);
    auto head = rpt.sections(2);
    for (const char* line : {"LBLHD1", "LBLHD2", "LBLHD3", "LBLHD4", "LBLHD5", "LBLAGE"})
        head.controls(QLatin1String(line)).setCaption(QString());
    for (const char* shown : {"IMG1", "IMG2", "LBL_BARCODE"})
        head.controls(QLatin1String(shown)).setVisible(false);
    rpt.sections(5).controls(QStringLiteral("LBLFOR")).setCaption(QString());
    // The captions just emptied may have been allowed to grow, so the boxes are weighed once more.
    keepOneLineTextsInPlace(rpt);
}

// The slip carries the patient's title before the name and the time of printing, and only the
// short kind gets the investigations as one text in its header.
std::unique_ptr<Report> fillRequisition(const StoredBill& bill, Requisition kind, const QTime& printedAt)
{
    auto rpt = Report::open(kind == Requisition::Long ? QStringLiteral("RPTSALES") : QStringLiteral("RPTSALES2"));
    if (!rpt)
        return nullptr;
    rpt->setDataSource(bill.lines);
    auto head = rpt->sections(2);
    head.controls(QStringLiteral("lblkot")).setCaption(Trim(bill.refNo));
    head.controls(QStringLiteral("lbldt")).setCaption(bill.date ? dmySlash(*bill.date) : QString());
    head.controls(QStringLiteral("lbltm")).setCaption(printedAt.toString(QStringLiteral("HH:mm:ss")));
    head.controls(QStringLiteral("lbln")).setCaption(Trim(bill.title) + QStringLiteral(" ") + Trim(bill.name));
    if (kind == Requisition::Short)
        head.controls(QStringLiteral("LBL_TEST_D")).setCaption(bill.investigations);
    return rpt;
}

// A blank number counts as printable, so a bill without one brings no warning. Otherwise the
// encoder giving no modules means that the text cannot be carried.
bool uhidPrintsAsBarcode(const QString& uhid)
{
    const QString text = Trim(uhid);
    return text.isEmpty() || !code128::modules(text).empty();
}

BillPrintResult printBill(QSqlDatabase database, qint64 billNo, Edition edition)
{
    return printOn(database, billNo, BillLayout::Letterhead, edition);
}

BillPrintResult printBillUnderHeadingImage(QSqlDatabase database, qint64 billNo)
{
    // The heading-image layout is the same in both editions.
    return printOn(database, billNo, BillLayout::HeadingImage, Edition::Barcode);
}

BillPrintResult printRequisition(QSqlDatabase database, qint64 billNo, Requisition kind)
{
    BillPrintResult r;
    const auto bill = billToPrint(database, billNo, r);
    if (!bill)
        return r;
    auto rpt = fillRequisition(*bill, kind, QTime::currentTime());
    if (!rpt)
        return failed(QStringLiteral("the requisition layout could not be loaded"));
    // The slip is always previewed, whatever the bill's own preview setting says.
    return deliverBillPrint(*rpt, true);
}

}  // namespace kesta::billing
