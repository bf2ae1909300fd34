#include "reports/print/DesignerFill.h"

#include "common/Vb.h"
#include "data/Database.h"
#include "data/Settings.h"

#include <QSqlQuery>

namespace kesta::reports {

ReportPrintSettings ReportPrintSettings::fromSettings(const Settings& s)
{
    ReportPrintSettings p;
    p.topMargin = s.G_DTPM;
    p.leftMargin = s.G_DLFM;
    p.rightMargin = s.G_DRTM;
    p.bottomMargin = s.G_DFTM;
    p.reportLines = s.G_DBDL;
    p.logoPrint = s.G_D_LOGO_PRINT;
    p.logoFile = s.G_D_LOGO_FL;
    p.logoTop = s.G_D_LOGO_TOP;
    p.logoLeft = s.G_D_LOGO_LEFT;
    p.logoWidth = s.G_D_LOGO_WD;
    p.logoHeight = s.G_D_LOGO_HT;
    p.ruleLines = {s.G_D_LN1_SHOW, s.G_D_LN2_SHOW, s.G_D_LN3_SHOW, s.G_D_LN4_SHOW};
    p.letterhead = s.G_D_RPT_TY;
    p.headingCentred = s.G_D_HD_ALIN;
    p.heading = {s.G_D_COMP_NAME, s.G_D_COMP_AD1, s.G_D_COMP_AD2, s.G_D_COMP_AD3, s.G_D_COMP_AD4};
    p.showTimes = s.G_D_TM_SHOW;
    p.pathologistDetails = s.G_D_PATH_DET;
    p.signature = s.G_D_DIGT_SIG;
    p.signatureFile = s.G_D_DIGIT_SIG_FL;
    p.signatureTop = s.G_D_DG_TOP;
    p.signatureLeft = s.G_D_DG_LEFT;
    p.signatureWidth = s.G_D_DG_WD;
    p.signatureHeight = s.G_D_DG_HT;
    p.footerPrint = s.G_D_FOOTER_PRINT;
    p.footer = {s.G_D_FT_ST1, s.G_D_FT_ST2, s.G_D_FT_ST3};
    return p;
}

bool readPathologists(QSqlDatabase database, Pathologists& out, QString* error)
{
    // The first row's first two lines of a pathologist block; empty when the table has none.
    auto firstRow = [&](const char* table, QString& line1, QString* line2) {
        QString why;
        QSqlQuery q = db::exec(database, QStringLiteral("SELECT FIELD1, FIELD2 FROM %1").arg(QLatin1String(table)),
                               {}, &why);
        if (!q.isActive()) {
            if (error)
                *error = QStringLiteral("%1 could not be read: %2").arg(QLatin1String(table), why);
            return false;
        }
        const bool found = q.next();
        // A Null column prints as a single blank, as the report form's load reads it.
        auto text = [&](int i) {
            return !found ? QString() : q.value(i).isNull() ? QStringLiteral(" ") : q.value(i).toString();
        };
        line1 = text(0);
        if (line2)
            *line2 = text(1);
        return true;
    };
    Pathologists p;
    if (!firstRow("DOCTOR1", p.name, &p.designation) || !firstRow("DOCTOR2", p.second, nullptr))
        return false;
    out = p;
    return true;
}

DesignerTraits DesignerTraits::of(ReportKind kind)
{
    DesignerTraits t;
    if (kind == ReportKind::Culture) {
        t.logoShownWithoutFile = true;
        t.timeAfterReportingDate = false;
        t.nameColonEmptied = true;
    }
    return t;
}

QString printTimeText(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

void fillLogoAndRules(Report& rpt, const ReportPrintSettings& s, const DesignerTraits& traits)
{
    auto head = rpt.sections(kPageHeader);
    auto logo = head.controls(QStringLiteral("IMG3"));
    // A name of blanks counts as a file name; loading it fails and the box is left empty.
    if (!s.logoFile.isEmpty() && on(s.logoPrint)) {
        logo.setVisible(true);
        logo.setTop(s.logoTop);
        logo.setLeft(s.logoLeft);
        logo.setWidth(s.logoWidth);
        logo.setHeight(s.logoHeight);
        logo.setPicture(s.logoFile);  // a file that does not load leaves the box empty
    } else {
        logo.setVisible(false);
    }
    if (traits.logoShownWithoutFile)
        logo.setVisible(on(s.logoPrint));

    for (int i = 0; i < 3; ++i)
        head.controls(QStringLiteral("LINE%1").arg(i + 1)).setVisible(on(s.ruleLines[i]));
    rpt.sections(kReportFooter).controls(QStringLiteral("LINE4")).setVisible(on(s.ruleLines[3]));
}

void fillHeading(Report& rpt, const ReportPrintSettings& s)
{
    auto head = rpt.sections(kPageHeader);
    auto label = [&](int i) { return head.controls(QStringLiteral("LBLHD%1").arg(i + 1)); };
    if (on(s.letterhead)) {
        // The sheet carries its own heading; the band stays, empty, so nothing below moves.
        for (int i = 0; i < 5; ++i)
            label(i).setVisible(false);
        return;
    }
    for (int i = 0; i < 5; ++i)
        label(i).setCaption(s.heading[i]);
    for (int i = 0; i < 5; ++i)
        label(i).setVisible(true);
    const int alignment = on(s.headingCentred) ? AlignCentre : AlignRight;
    for (int i = 0; i < 5; ++i)
        label(i).setAlignment(alignment);

    // The heading lines span the page, and so does the logo's height of them: a line beside
    // the logo keeps clear of it, a centred line by the same room on both sides so that it
    // stays centred on the page.
    const ReportControl* logo = head.controls(QStringLiteral("IMG3")).get();
    if (!logo || !logo->visible || logo->picture.isNull() || logo->width <= 0 || logo->height <= 0)
        return;
    constexpr int kRoomBesideLogo = 120;
    for (int i = 0; i < 5; ++i) {
        auto line = label(i);
        const ReportControl* c = line.get();
        if (!c || c->top >= logo->top + logo->height || logo->top >= c->top + c->height)
            continue;
        const int left = c->left, right = c->left + c->width;
        if (logo->left >= right || left >= logo->left + logo->width)
            continue;
        const bool logoOnTheLeft = logo->left + logo->width / 2 < left + c->width / 2;
        const int inset = logoOnTheLeft ? logo->left + logo->width + kRoomBesideLogo - left
                                        : right - (logo->left - kRoomBesideLogo);
        const int width = c->width - (alignment == AlignCentre ? 2 * inset : inset);
        if (inset <= 0 || width < c->width / 3)
            continue;
        if (logoOnTheLeft || alignment == AlignCentre)
            line.setLeft(left + inset);
        line.setWidth(width);
        // A line that no longer fits beside the logo wraps and moves the lines below down.
        line.setCanGrow(true);
    }
}

void fillPatientBlock(Report& rpt, const ReportHeader& h, const ReportPrintSettings& s,
                      const DesignerTraits& traits, const QTime& printedAt)
{
    auto head = rpt.sections(kPageHeader);
    auto set = [&](const char* name, const QString& text) { head.controls(QLatin1String(name)).setCaption(text); };

    // Reference line: without a reference its caption goes too.
    if (Trim(h.refNo).isEmpty()) {
        set("lblr", QString());
        set("lblref", QString());
    } else {
        set("lblref", RTrim(h.refNo) + QLatin1Char('/') + RTrim(h.billNo));
    }

    if (on(s.showTimes)) {
        set("lblrec", traits.timeAfterReportingDate
                          ? h.reportDate + QLatin1Char(' ') + RTrim(printTimeText(printedAt))
                          : h.reportDate);
        set("lbldt", h.billDate + QLatin1Char(' ') + RTrim(h.billTime));
    } else {
        set("lblrec", h.reportDate);
        set("lbldt", h.billDate);
    }

    // Without a doctor the whole doctor line goes, its colon (Label4) included; the colon
    // of the name line stays, except on designers that never print it.
    if (traits.nameColonEmptied)
        set("lbltC", QString());
    if (Trim(h.doctor).isEmpty()) {
        set("lblto", QString());
        set("Label4", QString());
        set("lbldr", QString());
    } else {
        set("lblto", QStringLiteral("Referred by"));
        set("lbldr", h.doctor);
    }

    set("lbln", Trim(h.title) + QLatin1Char(' ') + h.name);
    set("RPTAGE", h.age + QLatin1Char(' ') + Trim(h.ageUnitSex));
    set("lblsp", h.specimen);
    set("lblUHID", h.card);
    set("lblinv", h.investigations);

    // A long name, an age in months or a long specimen wraps onto a further line and moves
    // the lines below down, rather than losing its end at the edge of its box.
    for (const char* value : {"lbln", "RPTAGE", "lblsp", "lblUHID", "lblref", "lbldt", "lblrec"})
        head.controls(QLatin1String(value)).setCanGrow(true);
}

void fillPathologistBlock(Report& rpt, const Pathologists& p, const ReportPrintSettings& s)
{
    auto foot = rpt.sections(kReportFooter);
    auto name = foot.controls(QStringLiteral("lblpn"));
    auto designation = foot.controls(QStringLiteral("lblDgr"));
    name.setCaption(p.name);
    designation.setCaption(p.designation);
    if (on(s.pathologistDetails)) {
        name.setVisible(true);
        designation.setVisible(true);
        // The pathologist's lines stand where the bare "Signature" caption would.
        foot.controls(QStringLiteral("lblDg2")).setVisible(false);
    } else {
        name.setVisible(false);
        designation.setVisible(false);
    }

    auto signature = foot.controls(QStringLiteral("image1"));
    if (on(s.signature)) {
        signature.setVisible(true);
        signature.setTop(s.signatureTop);
        signature.setLeft(s.signatureLeft);
        signature.setWidth(s.signatureWidth);
        signature.setHeight(s.signatureHeight);
        // A signature that does not load prints none: never a picture from elsewhere.
        signature.setPicture(s.signatureFile);
    } else {
        signature.setVisible(false);
    }

    for (int i = 0; i < 3; ++i)
        foot.controls(QStringLiteral("LBL_FT%1").arg(i + 1)).setVisible(on(s.footerPrint));
    if (on(s.footerPrint))
        for (int i = 0; i < 3; ++i)
            foot.controls(QStringLiteral("LBL_FT%1").arg(i + 1)).setCaption(s.footer[i]);

    foot.controls(QStringLiteral("LBL_LAB_INCH")).setCaption(p.second);
    // A pathologist's line longer than its box wraps rather than losing its end.
    for (const char* line : {"lblpn", "lblDgr", "LBL_LAB_INCH"})
        foot.controls(QLatin1String(line)).setCanGrow(true);
}

}  // namespace kesta::reports
