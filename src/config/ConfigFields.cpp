/*
 * Ties each box of the settings editor to a column of the RPTSS row, with one way to load it and
 * one rule to store it. One table drives everything: it is narrowed to the edition's columns, then
 * loadBoxes turns the stored row into box texts and saveBoxes turns the texts back into values.
 * Both also bring the shared Settings object up to date, the load while it reads and the save only
 * after its commit. A save is all or nothing: one text that does not convert stops it before the
 * file is touched.
 */
#include "config/ConfigFields.h"

#include "common/Log.h"
#include "common/Vb.h"
#include "config/ReportMedium.h"
#include "data/Database.h"
#include "data/FileLayout.h"
#include "data/Users.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cfloat>
#include <cmath>

namespace kesta::config {

namespace {

// One line of the table below, filled by position, so the order of these members must match every
// line. An empty column marks a box that stands for no stored setting.
struct Row {
    // The key under which loadBoxes returns a box's text and saveBoxes looks it up, so it has to
    // be unique in the table.
    const char* box;
    const char* caption;
    const char* column;
    // Load and rule are chosen separately: two boxes may show the same column while only one of
    // them stores it, as D_RPT_TY does.
    Load load;
    Rule rule;
    int left, top, width;
    // The two logo frames use the same left and top for their boxes, so a position means something
    // only together with its frame.
    Frame frame;
    bool above;
};

using L = Load;
using R = Rule;
using F = Frame;
constexpr int W = 615;  // a box's width unless the row gives another

// Grouped as the form groups them.
const Row kRows[] = {
    // Margins and page
    {"TXT_TP_M", "TOP MARGINE", "DTPM", L::Whole16, R::Whole, 6840, 240, W, F::Form, false},
    {"TXT_BT_M", "BOTTOM MARGINE", "DftM", L::Whole16, R::Whole, 6840, 720, W, F::Form, false},
    {"TXT_LF_M", "LEFT MARGINE", "DlFM", L::Whole16, R::Whole, 6840, 1200, W, F::Form, false},
    {"TXT_RT_M", "RIGHT MARGINE", "DrTM", L::Whole16, R::Whole, 6840, 1680, W, F::Form, false},
    {"TXT_LN_PG", "LINES PER PAGE", "DBDL", L::Direct, R::PlainNumber, 6840, 2160, W, F::Form, false},
    {"TXT_TOP_MRJ_WHD", "TOP MARJIN WITH  HEADER", "D_TOP_MRJ_WHD", L::Whole16, R::Whole, 18120, 3480, W, F::Form, false},
    {"TXT_BOTT_MRJ_WHD", "BOTT MARJIN WITH HEADER", "D_BOTT_MRJ_WHD", L::Whole16, R::Whole, 18120, 3960, W, F::Form, false},
    {"TXT_LEFT_MRJ_WHD", "LEFT MARJIN WITH HEADER", "D_LEFT_MRJ_WHD", L::Whole16, R::Whole, 18120, 4680, W, F::Form, false},
    {"TXT_BILL_LEFT", "BILL  LEFT MARGIN", "D_BILL_LEFTM", L::Whole16, R::Whole, 18120, 120, W, F::Form, false},
    // Letterhead, company name and address, footer
    {"TXT_LINE_1", "HEADER LINE1 ", "D_LN1_SHOW", L::Whole16, R::Whole, 6840, 5160, W, F::Form, false},
    {"TXT_LINE_2", "HEADER LINE2", "D_LN2_SHOW", L::Whole16, R::Whole, 6840, 5640, W, F::Form, false},
    {"TXT_LINE_3", "HEADER LINE3", "D_LN3_SHOW", L::Whole16, R::Whole, 6840, 6120, W, F::Form, false},
    {"TXT_LINE_4", "HEADER LINE4", "D_LN4_SHOW", L::Whole16, R::Whole, 6840, 6600, W, F::Form, false},
    {"TXT_HD_ALIN", "HEADER CENTRE", "D_HD_ALIN", L::Whole16, R::WholeNotNegative, 14760, 600, 735, F::Form, false},
    {"TXT_COMP_NAME", "COMP NAME", "D_COMP_NAME", L::Text, R::Text, 9840, 1150, 3975, F::Form, false},
    {"TXT_COMP_AD1", "COMP AD1", "D_COMP_AD1", L::TextBlank, R::Text, 9840, 1575, 3975, F::Form, false},
    {"TXT_COMP_AD2", "COMP AD2", "D_COMP_AD2", L::TextBlank, R::Text, 9840, 1975, 3975, F::Form, false},
    {"TXT_COMP_AD3", "COMP AD3", "D_COMP_AD3", L::TextBlank, R::Text, 9840, 2400, 3975, F::Form, false},
    {"TXT_COMP_AD4", "COMP AD4", "D_COMP_AD4", L::TextBlank, R::Text, 9840, 2825, 3975, F::Form, false},
    {"TXT_FT_PRINT", "FOOTER PRINT", "D_FOOTER_PRINT", L::Whole16, R::Whole, 13080, 6150, W, F::Form, false},
    {"TXT_FT_ST1", "FOOTER STATEMENT", "D_FT_ST1", L::TextBlank, R::TrimmedText, 6000, 8970, 3255, F::Form, false},
    {"TXT_FT_ST2", "FOOTER STATEMENT", "D_FT_ST2", L::TextBlank, R::TrimmedText, 6000, 9390, 3255, F::Form, false},
    {"TXT_FT_ST3", "FOOTER STATEMENT", "D_FT_ST3", L::TextBlank, R::TrimmedText, 6000, 9810, 3255, F::Form, false},
    {"TXT_SIG_CHECK", "FOOTER SIGNATURE", "D_RPT_CHECK", L::Direct, R::PlainNumber, 10440, 4125, W, F::Form, false},
    // Logo and signature images
    {"TXT_LOGO", "LOGO ", "D_LOGO_PRINT", L::Whole16, R::Whole, 10440, 4950, W, F::Form, false},
    {"TXT_LOGO_FL", "LOGO1 FILE NAME", "D_LOGO_FL", L::TextBlank, R::TrimmedText, 10440, 5350, 3975, F::Form, false},
    {"TXT_DIGIT_SIG", "DIGITAL SIGNATURE", "D_DIGT_SIG", L::Whole16, R::Whole, 10440, 4540, W, F::Form, false},
    {"TXT_DIGIT_SIG_FL", "LOGO2 FILE NAME", "D_DIGIT_SIG_FL", L::TextBlank, R::TrimmedText, 10440, 5750, 3975, F::Form, false},
    {"TXT_LOGO_TOP", "TOP", "D_LOGO_TOP", L::Whole16, R::WholeNotNegative, 360, 650, 1215, F::Logo1, true},
    {"TXT_LOGO_H", "HEIGHT", "D_LOGO_HT", L::Whole16, R::WholeNotNegative, 360, 1400, 1215, F::Logo1, true},
    {"TXT_LOGO_W", "WIDTH", "D_LOGO_WD", L::Whole16, R::WholeNotNegative, 360, 2145, 1215, F::Logo1, true},
    {"TXT_LOGO_L", "LEFT", "D_LOGO_LEFT", L::Whole16, R::WholeNotNegative, 360, 2985, 1215, F::Logo1, true},
    {"TXT_BILL_IMG", "BILL HEADING IMAGE", "D_BILL_IMG", L::Whole16, R::Whole, 360, 4560, 1215, F::Logo1, true},
    {"TXT_DG_TOP", "TOP", "D_DG_TOP", L::Whole16, R::WholeNotNegative, 360, 645, 1215, F::Logo2, true},
    {"TXT_DG_H", "HEIGHT", "D_DG_HT", L::Whole16, R::WholeNotNegative, 360, 1395, 1215, F::Logo2, true},
    {"TXT_DG_W", "WIDTH", "D_DG_WD", L::Whole16, R::WholeNotNegative, 360, 2145, 1215, F::Logo2, true},
    {"TXT_DG_L", "LEFT", "D_DG_LEFT", L::Whole16, R::WholeNotNegative, 360, 2985, 1215, F::Logo2, true},
    // Report content and print mode
    {"TXT_RPT_I_LN", "PRINT TIME IN REPORT", "D_TM_SHOW", L::Whole16, R::Whole, 6840, 2760, W, F::Form, false},
    {"TXT_RPT_US_LN", "PRINT PATHOLOGIST DETAILS", "D_PATH_DET", L::Whole16, R::Whole, 6840, 3240, W, F::Form, false},
    {"TXT_E_RPT", "END OF REPORT", "D_END_RPT", L::Whole16, R::StrictWhole, 13080, 6960, W, F::Form, false},
    {"TXT_UN", "VALUE WITH  UNIT", "D_VL_UN", L::Whole16, R::StrictWhole, 13080, 7560, W, F::Form, false},
    {"TXT_MTHD", "METHOD", "D_MTHD_SHOW", L::Whole16, R::Whole, 13080, 6550, W, F::Form, false},
    {"TXT_FONT", "FONT SIZE", "D_FT_SZ", L::Whole16, R::Whole, 9960, 6550, W, F::Form, false},
    {"TXT_PRINT_MOD", "PRINT MODE", "D_PRINT_MOD", L::Text, R::TrimmedBlankEmpty, 9960, 7560, W, F::Form, false},
    {"TXT_RPT_RNTM", "PRINT MODE  AT RUN TIME", "D_RPT_TY_RNTM", L::Whole16, R::Whole, 18120, 5280, W, F::Form, false},
    // The report medium the lab keeps (not the one a print or the main screen chose for the
    // moment): both boxes show it, the first one is saved, the second only repeats it.
    {"TXT_RPT", "REPORT TYPE", "D_RPT_TY", L::ReportMedium, R::Whole, 10440, 3240, W, F::Form, false},
    {"TXT_PRINT_PLAIN", "PRINTED LETTER HEAD", "D_RPT_TY", L::ReportMedium, R::None, 11400, 700, W, F::Form, false},
    {"TXT_RPT_SINGLE", "SINGLE REPORT", "D_RPT_SINGLE", L::Whole16, R::Whole, 14760, 120, 735, F::Form, false},
    // Calculations in result entry
    {"TXT_CBC", "CALCULATION ON CBC", "D_CBC_CAL_YN", L::Whole16, R::StrictWhole, 10920, 8040, W, F::Form, false},
    {"TXT_CBC_LN", "CBC ON", "D_HEAMTA_CAL", L::Whole16, R::StrictWhole, 13080, 8040, W, F::Form, false},
    {"TXT_BILIRU", "BILRUBIN  ON", "D_BILRU_CAL", L::Whole16, R::StrictWhole, 16440, 6120, W, F::Form, false},
    {"TXT_GLAB", "GLABILINE  ON", "D_GLALR_CAL", L::Whole16, R::StrictWhole, 16440, 6600, W, F::Form, false},
    {"TXT_LIPID", "LIPID ON", "D_LIPID_CAL", L::Whole16, R::StrictWhole, 16440, 7080, W, F::Form, false},
    {"TXT_EGFR", "EGFR ON", "D_EGFR", L::Whole16, R::StrictDecimalWhole, 16440, 9000, W, F::Form, false},
    {"TXT_BLD_SCH", "BLOOD SCH ON", "D_BLD_SCH", L::Whole16, R::StrictDecimalWhole, 16920, 9600, W, F::Form, false},
    {"TXT_HB_P", "HB %", "D_HB_P", L::Single, R::Decimal, 12840, 9600, W, F::Form, false},
    {"TXT_HB_CNVF", "HB CNV", "D_HB_CNVF", L::Single, R::StrictDecimal, 14400, 9600, W, F::Form, false},
    // Bill options
    {"TXT_RPT_LIP_LN", "DPP MODE", "D_P_P", L::Whole16, R::Whole, 6840, 3720, W, F::Form, false},
    {"TXT_RPT_CU_LN", "LIC MODE", "D_LIC_MOD", L::Whole16, R::Whole, 6840, 4200, W, F::Form, false},
    {"TXT_RPT_BIO_LN", "REQUISITION MOD", "D_REQ_P", L::Whole16, R::Whole, 6840, 4680, W, F::Form, false},
    {"TXT_MED_DT", "MEDICAL DATE IN BILL", "D_MED_DT", L::Whole16, R::Whole, 6840, 8040, W, F::Form, false},
    // Shown and typed like every switch, so it is saved like every switch.
    {"TXT_GP", "TEST GROUP IN BILL", "D_TEST_GP", L::Whole16, R::Whole, 11400, 240, W, F::Form, false},
    {"TXT_RPT_GN_LN", "DISCOUNT %", "D_DIS_PER", L::Whole16, R::Whole, 10440, 3700, W, F::Form, false},
    {"TXT_REF_DT", "REF DATE WISE", "D_REF_DT", L::Whole16, R::WholeNotNegative, 9960, 7080, W, F::Form, false},
    {"TXT_AGE", "AGE SHOW IN BILL", "D_AGE_BL", L::Whole16, R::StrictWhole, 16440, 7560, W, F::Form, false},
    {"TXT_BILL_PP", "BILL PRINT PREVIEW", "D_BILL_PP", L::Whole16, R::StrictWhole, 16440, 8280, W, F::Form, false},
    {"TXT_BILL_LINE", "BILL  NO  OF TEST", "", L::None, R::None, 18120, 600, W, F::Form, false},
    // Sales register columns
    {"TXT_SEX", "AGE &  SEX IN SALE REPORT", "D_AGE_SEX_SALE", L::Whole16, R::Whole, 15000, 4440, 630, F::Form, false},
    {"TXT_OTH_FLD_RPT", "OTHER FIELDS IN SALE REPORT", "D_OTH_FLD_RPT", L::Whole16, R::Whole, 15000, 4920, 630, F::Form, false},
    {"TXT_OTH_FLD", "OTHER FIELDS", "D_OTH_FLD", L::Text, R::Text, 10440, 8520, 3615, F::Form, false},
    {"TXT_DISCOUNT_RPT", "DISCOUNT IN SALE REPORT", "D_DISCOUNT_RPT", L::Whole16, R::Whole, 18120, 1080, 630, F::Form, false},
    {"TXT_CASH_RPT", "CASH DUES IN SALE REPORT", "D_CASH_RPT", L::Whole16, R::Whole, 18120, 1560, 630, F::Form, false},
    {"TXT_SALES_PER_RPT", "SALES PERSON IN SALE REPORT", "D_SALES_PER_RPT", L::Whole16, R::Whole, 18120, 2040, 630, F::Form, false},
    {"TXT_DR_SALES_RPT", "DOCTOR IN SALES REPORT", "D_DR_SALES_RPT", L::Whole16, R::Whole, 18120, 2520, 630, F::Form, false},
    {"TXT_MOB_RPT", "MOBILE NO SALE REPORT", "D_MOB_RPT", L::Whole16, R::Whole, 18120, 3000, 630, F::Form, false},
    // Printers, menu entries and other
    {"TXT_NETWORK_KOT", "REPORT ON NETWORK PRINTER", "d_kot_print_network", L::Whole16, R::Whole, 15000, 3480, 630, F::Form, false},
    {"TXT_NETWORK_BILL", "BILL ON NETWORK PRINTER", "d_bill_print_network", L::Whole16, R::Whole, 15000, 3960, 630, F::Form, false},
    {"TXT_FRM_CL", "DC", "D_FRM_CL_SHOW", L::Text, R::NumberText, 6840, 7080, W, F::Form, false},
    {"TXT_FRM_LOGIN", "LOGIN", "D_FRM_LOGIN", L::Direct, R::PlainNumber, 6840, 7560, W, F::Form, false},
    {"TXT_SL", "SL6 FILE LOCATION", "", L::Empty, R::None, 6000, 8540, 1455, F::Form, false},
    // Bill heading sizes and the choose-to-print window
    {"TXT_HD_FNT_SZ", "BL HD1 FONT SZ", "D_HD_FNT_SZ", L::Whole16, R::Whole, 18120, 6120, W, F::Form, true},
    {"TXT_HD2_FNT_SZ", "", "D_HD2_FNT_SZ", L::Whole16, R::Whole, 18120, 6600, W, F::Form, false},
    {"TXT_HD3_FNT_SZ", "", "D_HD3_FNT_SZ", L::Whole16, R::Whole, 18120, 7080, W, F::Form, false},
    {"TXT_HD4_FNT_SZ", "", "D_HD4_FNT_SZ", L::Whole16, R::Whole, 18120, 7560, W, F::Form, false},
    {"TXT_HD5_FNT_SZ", "", "D_HD5_FNT_SZ", L::Whole16, R::Whole, 18120, 8040, W, F::Form, false},
    {"TXT_HD_TOP", "HEADING TOP", "D_BL_HD_TOP", L::Whole16, R::Whole, 18120, 8760, W, F::Form, true},
    {"TXT_HD_H", "HEADING HEIGHT", "D_BL_HD_H", L::Whole16, R::Whole, 18120, 9480, W, F::Form, true},
    {"TXT_LEFT_CHW", "LEFT  CHOOSE WINDOW", "D_LEFT_CHW", L::Whole32, R::LongWhole, 11160, 9000, 855, F::Form, false},
    {"TXT_TOP_CHW", "TOP  CHOOSE WINDOW", "D_TOP_CHW", L::Whole16, R::Whole, 11160, 9600, 855, F::Form, false},
    {"TXT_H_CHW", "HEIGHT  CHOOSE WINDOW", "D_H_CHW", L::Whole16, R::Whole, 13200, 9000, 855, F::Form, false},
};

// The settings kind of a column in this edition; empty when the edition's row lacks it.
std::optional<SettingColumn::Kind> kindOf(const QString& column, Edition edition)
{
    // Case is ignored because the table writes some column names in small letters, such as
    // d_kot_print_network.
    for (const SettingColumn& c : settingColumns(edition))
        if (c.column.compare(column, Qt::CaseInsensitive) == 0)
            return c.kind;
    // Empty has a use in fields(): it is the sign to leave the box out for this edition.
    return std::nullopt;
}

// The reason is worded to follow the box's title and the typed text in saveBoxes' message, so it
// starts with a verb.
Converted fails(const QString& why) { return {std::nullopt, why}; }

QString rangeText(qint64 min, qint64 max) { return QStringLiteral("%1 TO %2").arg(min).arg(max); }

// Rounds a half to the even neighbour before the range is tested, so 2.5 is stored as 2 and 3.5 as
// 4. Whatever the range, the value is kept as a 64-bit integer.
Converted whole(double v, qint64 min, qint64 max)
{
    const auto w = toWhole(v, min, max);
    if (!w)
        return fails(QStringLiteral("DOES NOT FIT: TYPE A WHOLE NUMBER FROM %1").arg(rangeText(min, max)));
    return {QVariant(static_cast<qlonglong>(*w)), {}};
}

Converted single(double v)
{
    // The size is tested before the cast because converting a double beyond the float range is
    // undefined.
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        return fails(QStringLiteral("DOES NOT FIT: THE NUMBER IS TOO LARGE"));
    // Going through float drops the digits a single-precision column could not hold, so the value
    // written and the value given to the running settings are the same.
    return {QVariant(static_cast<double>(static_cast<float>(v))), {}};
}

// Only spaces count as blank. A lone tab is a text, so the strict rules refuse it instead of
// storing 0.
bool blank(const QString& t) { return Trim(t).isEmpty(); }

Converted notANumber() { return fails(QStringLiteral("IS NOT A NUMBER (TYPE IT WITH \".\" FOR DECIMALS)")); }

}  // namespace

// Builds the box list for one edition, in table order. Loading and saving both start from this
// list, so a box left out here is neither read nor written.
QList<Field> fields(Edition edition)
{
    QList<Field> out;
    for (const Row& r : kRows) {
        const QString column = QString::fromLatin1(r.column);
        // A box without a column stays in every edition; one whose column the edition's row lacks
        // is dropped, as naming it in the UPDATE would make the whole statement fail.
        if (!column.isEmpty() && !kindOf(column, edition))
            continue;
        Field f{QString::fromLatin1(r.box), QString::fromLatin1(r.caption), column, r.load, r.rule, r.left,
                r.top, r.width, r.frame, r.above};
        // The table holds the newer form's positions; the changes below apply to the Sms edition
        // alone.
        const bool older = edition == Edition::Sms;
        if (f.box == QLatin1String("TXT_LEFT_CHW")) {
            // The older form has no other choose-window boxes: this one stands under the
            // heading boxes at the right, its caption above it.
            if (older) {
                f.left = 15600;
                f.top = 9480;
                f.width = 1095;
                f.captionAbove = true;
                f.captionLeft = 15240;
                f.captionTop = 8880;
                f.captionWidth = 1815;
                f.captionHeight = 735;
            }
        }
        // The older form's footer statements take the row the result calculations take on
        // the newer one.
        if (older && f.box.startsWith(QLatin1String("TXT_FT_ST")))
            f.width = 8175;
        out.append(f);
    }
    return out;
}

// The pointer leads into the caller's list, so that list must outlive it and stay unchanged; do
// not pass a temporary. Box names are compared with case, and an unknown one gives null.
const Field* findField(const QList<Field>& fields, const QString& box)
{
    for (const Field& f : fields)
        if (f.box == box)
            return &f;
    return nullptr;
}

// Turns a box's text into the value its column stores, or into a reason for refusing it. The
// lenient rules read with Val and take what leads the text, so "12ab" is 12 under Whole; the
// Strict ones need the whole text to be a number and refuse it. An empty box is no error under any
// rule that stores: it becomes zero or a single space.
Converted convert(Rule rule, const QString& text)
{
    switch (rule) {
    case Rule::None:
        return fails(QStringLiteral("IS NOT SAVED"));
    case Rule::Whole:
        // Leniency covers the form of the text, not its size: "40000" is read but lies outside 16
        // bits and is refused.
        return text.isEmpty() ? Converted{QVariant(0LL), {}} : whole(Val(text), INT16_MIN, INT16_MAX);
    case Rule::WholeNotNegative: {
        if (text.isEmpty())
            return {QVariant(0LL), {}};
        const double v = Val(text);
        // A negative number is stored as 0 without a message, so "-5" is saved as 0; a number too
        // large is still refused.
        return v < 0 ? Converted{QVariant(0LL), {}} : whole(v, INT16_MIN, INT16_MAX);
    }
    case Rule::LongWhole:
        // Same reading as Whole with the 32-bit range, so "40000" is accepted here.
        return text.isEmpty() ? Converted{QVariant(0LL), {}} : whole(Val(text), INT32_MIN, INT32_MAX);
    case Rule::StrictWhole: {
        if (blank(text))
            return {QVariant(0LL), {}};
        // An exponent passes this reading, so "1e3" is stored as 1000, while "4O" is refused and
        // not cut to 4.
        const auto v = toNumber(Trim(text));
        return v ? whole(*v, INT16_MIN, INT16_MAX) : notANumber();
    }
    case Rule::Decimal:
        return text.isEmpty() ? Converted{QVariant(0.0), {}} : single(Val(text));
    case Rule::StrictDecimal: {
        if (blank(text))
            return {QVariant(0.0), {}};
        const auto v = toNumber(Trim(text));
        return v ? single(*v) : notANumber();
    }
    case Rule::StrictDecimalWhole: {
        if (blank(text))
            return {QVariant(0LL), {}};
        const auto v = toNumber(Trim(text));
        if (!v)
            return notANumber();
        // The number is narrowed to single precision first and rounded after, which can decide a
        // near half: 0.50000001 becomes 0.5 as a float and then 0, where rounding it directly
        // would give 1.
        const Converted s = single(*v);
        return s.value ? whole(s.value->toDouble(), INT16_MIN, INT16_MAX) : s;
    }
    case Rule::PlainNumber: {
        // The fraction is kept, so "2.5" stays 2.5. The rule sets no 16-bit limit itself;
        // saveBoxes adds that for the columns that need it.
        const double v = text.isEmpty() ? 0.0 : Val(text);
        if (!std::isfinite(v))
            return fails(QStringLiteral("DOES NOT FIT: THE NUMBER IS TOO LARGE"));
        return {QVariant(v), {}};
    }
    case Rule::NumberText:
        // The column holds text, but the text is written anew from the number read: "007" is
        // stored as "7" and "12ab" as "12".
        return {QVariant(text.isEmpty() ? QStringLiteral("0") : plainNumber(Val(text))), {}};
    case Rule::Text:
        // An empty box is stored as one space, and blanks around a typed text are kept.
        return {QVariant(text.isEmpty() ? QStringLiteral(" ") : text), {}};
    case Rule::TrimmedText:
        // Only a truly empty box gives the single space here; a text of spaces alone is trimmed to
        // nothing.
        return {QVariant(text.isEmpty() ? QStringLiteral(" ") : Trim(text)), {}};
    case Rule::TrimmedBlankEmpty:
        // Differs from TrimmedText in one case: a text of spaces alone is also stored as one
        // space.
        return {QVariant(blank(text) ? QStringLiteral(" ") : Trim(text)), {}};
    }
    // Reached only by a rule that has no case above. Such a rule would make saveBoxes refuse every
    // save, so a new rule needs its case here.
    return fails(QStringLiteral("IS NOT SAVED"));
}

// Writes a setting as its box shows it; null gives an empty text.
QString shownText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    // The "g" form turns to an exponent beyond seven digits, so 12345678 would show as
    // "1.234568e+07". That is why loadBoxes writes the doubles of Direct boxes with plainNumber.
    case QMetaType::Float:
        // Seven significant digits: what a single-precision value holds, so 0.1 shows as 0.1.
        return QString::number(value.toDouble(), 'g', 7);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        // Whole numbers are written in full, however many digits they have.
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

// Returns the texts by box name and, on the way, refreshes the running settings from the row. A
// failed read or a missing row does not stop it: most boxes then show the settings in force, and
// the Direct ones are empty.
QHash<QString, QString> loadBoxes(const QSqlDatabase& db, Edition edition, Settings& settings)
{
    const QList<Field> all = fields(edition);
    // The kept medium first: what a print chose for the moment is not what the editor shows
    // (and so not what UPDATE stores). Without a row the medium in force stays.
    refreshReportMedium(db, settings);
    QSqlRecord row;
    bool haveRow = false;
    QString error;
    // Only the first row is read. A query that ran but found no row passes without a warning; one
    // that failed is logged.
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT * FROM RPTSS"), {}, &error);
    if (q.isActive() && q.next()) {
        row = q.record();
        haveRow = true;
    } else if (!q.isActive()) {
        logWarning(QStringLiteral("configuration: cannot read the settings row: %1").arg(error));
    }
    // Brings one setting up to the stored value. With no row, or no such column in it, the setting
    // keeps the value it has.
    auto refresh = [&](const QString& column, bool nullIsBlank) {
        const int i = row.indexOf(column);
        if (!haveRow || i < 0)
            return;
        const QVariant v = row.value(i);
        // A null is not handed on as a value: it becomes one space for the columns loaded as
        // TextBlank and leaves the others as they were.
        if (v.isNull()) {
            if (nullIsBlank)
                settings.set(column, QStringLiteral(" "));
            return;
        }
        // A value the settings do not accept is logged, cut to 60 characters, and the load goes on
        // with the next box.
        if (!settings.set(column, v))
            logWarning(QStringLiteral("configuration: column %1 holds \"%2\", which does not convert; value kept")
                           .arg(column, v.toString().left(60)));
    };
    QHash<QString, QString> texts;
    for (const Field& f : all) {
        switch (f.load) {
        case Load::Whole16:
        case Load::Whole32:
        case Load::Single:
        case Load::Text:
            refresh(f.column, false);
            // The text is taken from the settings, not from the row, so the box shows the value as
            // converted, or the one still in force when the stored one was null or did not
            // convert.
            texts.insert(f.box, shownText(settings.value(f.column)));
            break;
        case Load::TextBlank:
            refresh(f.column, true);
            texts.insert(f.box, shownText(settings.value(f.column)));
            break;
        case Load::ReportMedium:
            // No refresh from the row here: refreshReportMedium has already brought this setting
            // up to date above.
            texts.insert(f.box, shownText(settings.value(f.column)));
            break;
        case Load::Direct: {
            // Direct boxes show the row itself and leave the settings alone. A null, or a column
            // that is not there, gives an empty box, which PlainNumber would store as 0.
            const int i = haveRow ? row.indexOf(f.column) : -1;
            const QVariant v = i >= 0 ? row.value(i) : QVariant();
            texts.insert(f.box, v.isNull() ? QString()
                                : v.metaType().id() == QMetaType::Double ? plainNumber(v.toDouble())
                                                                          : shownText(v));
            break;
        }
        case Load::Empty:
            texts.insert(f.box, QString());
            break;
        case Load::None:
            // The box gets no entry at all, unlike Empty, which enters an empty text. A caller has
            // to expect the missing key.
            break;
        }
    }
    // The fifth heading line has no box; the load brings it up to date all the same.
    refresh(QStringLiteral("D_COMP_AD5"), true);
    return texts;
}

// Compares the user type exactly, case included. saveBoxes asks this itself, so the rule holds
// whichever screen calls it.
bool mayConfigure(const QString& userType) { return userType == users::SUADM; }

// Stores all boxes or none. The order matters: the user's right and the file's layout are checked
// first, then every text is converted, then the row is written and committed, and last the running
// settings change. The texts must hold every box of the edition, not only the changed ones.
SaveResult saveBoxes(const QSqlDatabase& db, Edition edition, const QHash<QString, QString>& texts,
                     const QString& userType, Settings& settings)
{
    SaveResult out;
    if (!mayConfigure(userType)) {
        out.status = SaveResult::Status::NotAllowed;
        out.message = users::NOT_AUTHORISED;
        return out;
    }
    // A settings row of the other edition's layout is not this editor's to write.
    if (const QString other = schema::layoutMismatch(db, edition, {QStringLiteral("RPTSS")}); !other.isEmpty()) {
        out.status = SaveResult::Status::Failed;
        out.message = other;
        return out;
    }
    // Everything is converted before anything is written.
    QStringList sets;
    // Values are bound by position, so each one is added in the same pass as its "= ?" in sets.
    QVariantList values;
    QList<QPair<QString, QVariant>> changes;
    for (const Field& f : fields(edition)) {
        // This also keeps a column from being set twice: TXT_PRINT_PLAIN repeats D_RPT_TY, and its
        // rule None leaves the value to TXT_RPT.
        if (f.rule == Rule::None || f.column.isEmpty())
            continue;
        // A box missing from the texts reads as empty and would overwrite its column with zero or
        // a space.
        const QString text = texts.value(f.box);
        Converted c = convert(f.rule, text);
        // A column the loader reads as a 16-bit number must hold one, whatever the rule.
        if (c.value && kindOf(f.column, edition) == SettingColumn::Kind::Int16 && f.rule == Rule::PlainNumber
            && !toInt16(c.value->toDouble()))
            c = whole(c.value->toDouble(), INT16_MIN, INT16_MAX);
        if (!c.value) {
            out.status = SaveResult::Status::Refused;
            // Names the first box that was refused; the boxes after it are not examined.
            out.box = f.box;
            out.message = QStringLiteral("%1: \"%2\" %3. NOTHING IS SAVED").arg(f.title(), text, c.why);
            return out;
        }
        // Column names come from the table and are quoted into the statement; what the user typed
        // goes in only as a bound value.
        sets << QStringLiteral("\"%1\" = ?").arg(f.column);
        values << *c.value;
        changes.append({f.column, *c.value});
    }
    auto failed = [&out](const QString& why) {
        out.status = SaveResult::Status::Failed;
        out.message = QStringLiteral("THE SETTINGS COULD NOT BE SAVED: %1").arg(why);
        return out;
    };
    // The settings row and the kept report medium are written in one transaction, so neither is
    // committed without the other.
    Transaction tx(db, Transaction::Mode::Write);
    if (!tx.ok())
        return failed(tx.failure(QStringLiteral("the data file is busy or cannot be written")));
    QString error;
    // There is no WHERE, as RPTSS is taken to hold a single row; any further row would get the
    // same values.
    QSqlQuery q = db::exec(db, QStringLiteral("UPDATE RPTSS SET %1").arg(sets.join(QStringLiteral(", "))), values,
                           &error);
    if (!q.isActive())
        return failed(error);
    // An UPDATE that finds no row is no SQL error, so without this test a save into an empty table
    // would be reported as done.
    if (q.numRowsAffected() < 1)
        return failed(QStringLiteral("the data file has no settings row"));
    // The kept report medium goes with the settings row, from the same box.
    for (const auto& [column, value] : std::as_const(changes))
        if (column.compare(QStringLiteral("D_RPT_TY"), Qt::CaseInsensitive) == 0
            && !storeReportMedium(db, value.toLongLong(), &error))
            return failed(error);
    // A failed commit returns before the settings are touched, so the program does not run on
    // values the file never took.
    if (!tx.commit(&error))
        return failed(error);
    // The row holds the new values: now the running settings follow it.
    for (const auto& [column, value] : changes)
        settings.set(column, value);
    out.status = SaveResult::Status::Saved;
    out.message = kSaved;
    return out;
}

}  // namespace kesta::config
