/*
 * Turns layout JSON into a checked ReportLayout, following a chain of base layouts where one is
 * named. load goes to loadImpl, which picks the lab's file or the built-in one and passes its text
 * to build; build either reads a complete layout or calls loadImpl again for the base and applies
 * the differences to a copy of it. The readers share one Errors object that keeps the first
 * failure, and a layout with an error is dropped whole, so half-applied changes do not get out.
 * Pictures are loaded last, on the finished layout, not for each base on the way.
 */
#include "platform/report/ReportLayout.h"

#include "common/AppPaths.h"
#include "common/Log.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>

// The layouts are compiled into the static library; a resource there is only linked in
// when something refers to its initialiser, which has to be named outside any namespace.
static void initReportLayoutResources() { Q_INIT_RESOURCE(report_layouts); }

namespace kesta {

// A Qt resource path; QDir and QFile read it like a disk folder, so findFile serves both this and
// the lab's folder.
static const QString kBuiltInFolder = QStringLiteral(":/kesta/report/layouts");

// A4 is defined as 210 x 297 mm, which gives 11906 x 16838 twips; by way of whole points (595 x
// 842) it would be 11900 x 16840.
QSize ReportLayout::pageTwips() const
{
    // From the size's own units: A4 in whole points would be a few twips off.
    const QSizeF d = pageSize.definitionSize();
    double perUnit = 20;  // points
    QSizeF in = d;
    switch (pageSize.definitionUnits()) {
    case QPageSize::Millimeter: perUnit = 1440 / 25.4; break;
    case QPageSize::Inch: perUnit = 1440; break;
    case QPageSize::Point: break;
    // Units without a case here are converted to points by Qt, which matches the starting factor
    // of 20.
    default: in = pageSize.size(QPageSize::Point); break;
    }
    QSize s(int(std::lround(in.width() * perUnit)), int(std::lround(in.height() * perUnit)));
    // Sizes are kept as for portrait and swapped here, custom ones too: a page of width 6000 and
    // height 4000 set to landscape comes out 4000 wide and 6000 high.
    if (orientation == QPageLayout::Landscape)
        s.transpose();
    return s;
}

// Items count from 1, the list from 0. An item out of range gives null. The pointer leads into the
// sections list, so it must not be kept across a change to that list.
ReportSection* ReportLayout::section(int item)
{
    return item >= 1 && item <= sections.size() ? &sections[item - 1] : nullptr;
}

const ReportSection* ReportLayout::section(int item) const
{
    return item >= 1 && item <= sections.size() ? &sections[item - 1] : nullptr;
}

// The pair mixes two bases: the section item counts from 1, ready for section(), while the control
// index counts from 0, ready for controls[]. Any removal from that section can make the index
// stale.
std::optional<std::pair<int, int>> ReportLayout::find(const QString& controlName) const
{
    const QString n = controlName.trimmed();
    for (int s = 0; s < sections.size(); ++s)
        for (int i = 0; i < sections[s].controls.size(); ++i)
            if (sections[s].controls[i].name.compare(n, Qt::CaseInsensitive) == 0)
                return std::make_pair(s + 1, i);
    return std::nullopt;
}

namespace reportlayouts {

namespace {

// Collects the first error of a parse; every reader stops doing anything once it is set.
struct Errors {
    QString first;
    // Returns false so that a reader can report and leave in one statement. Later calls keep the
    // first text, which is why a caller may add a general message after a precise one without
    // hiding it.
    bool fail(const QString& where, const QString& what)
    {
        if (first.isEmpty())
            first = where.isEmpty() ? what : where + QStringLiteral(": ") + what;
        return false;
    }
    bool ok() const { return first.isEmpty(); }
};

// Runs before the values are read. A key that a reader learns to handle must also be added to the
// list its caller passes here, or files using it are refused.
bool onlyKeys(const QJsonObject& o, const QStringList& allowed, const QString& where, Errors& e)
{
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!allowed.contains(it.key()))
            return e.fail(where, QStringLiteral("unknown property \"%1\"").arg(it.key()));
    return true;
}

// Refuses fractions such as 12.5 and values outside the signed 16-bit range. A missing key arrives
// as an undefined value and fails as well, so optional keys are tested with contains() first. On
// failure out keeps its old value.
bool readTwips(const QJsonValue& v, int& out, const QString& where, const QString& key, Errors& e)
{
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || d != std::floor(d) || d < -32768 || d > 32767)
        return e.fail(where, QStringLiteral("\"%1\" must be a whole number of twips").arg(key));
    out = int(d);
    return true;
}

bool readBool(const QJsonValue& v, bool& out, const QString& where, const QString& key, Errors& e)
{
    if (!v.isBool())
        return e.fail(where, QStringLiteral("\"%1\" must be true or false").arg(key));
    out = v.toBool();
    return true;
}

bool readText(const QJsonValue& v, QString& out, const QString& where, const QString& key,
              Errors& e)
{
    if (!v.isString())
        return e.fail(where, QStringLiteral("\"%1\" must be a text").arg(key));
    out = v.toString();
    return true;
}

// Changes just the properties that are present, so f must come in holding the font to start from:
// the report font, or the control's own.
bool readFont(const QJsonValue& v, FontSpec& f, const QString& where, Errors& e)
{
    if (!v.isObject())
        return e.fail(where, QStringLiteral("\"font\" must be an object"));
    const QJsonObject o = v.toObject();
    if (!onlyKeys(o, {"family", "size", "bold", "weight", "italic", "underline"}, where, e))
        return false;
    if (o.contains("family") && !readText(o["family"], f.family, where, "font family", e))
        return false;
    if (o.contains("size")) {
        const double s = o["size"].toDouble(-1);
        if (!o["size"].isDouble() || s <= 0 || s > 400)
            return e.fail(where, QStringLiteral("font size must be a number of points"));
        f.size = s;
    }
    if (o.contains("bold")) {
        bool b = false;
        if (!readBool(o["bold"], b, where, "bold", e))
            return false;
        f.weight = b ? 700 : 400;
    }
    // Read after "bold" so that the exact weight wins: {"bold": true, "weight": 300} ends at 300.
    // readTwips serves here as the whole-number check, with the narrower range tested below.
    if (o.contains("weight")) {
        int w = 0;
        if (!readTwips(o["weight"], w, where, "weight", e))
            return false;
        if (w < 100 || w > 900)
            return e.fail(where, QStringLiteral("font weight must be 100 to 900"));
        f.weight = w;
    }
    if (o.contains("italic") && !readBool(o["italic"], f.italic, where, "italic", e))
        return false;
    if (o.contains("underline") && !readBool(o["underline"], f.underline, where, "underline", e))
        return false;
    return true;
}

// "text" and "textbox" give the same kind, and case is ignored. The error text must be kept in
// step with this table.
bool readKind(const QJsonValue& v, ControlKind& k, const QString& where, Errors& e)
{
    const QString s = v.toString().toLower();
    static const QHash<QString, ControlKind> kinds = {
        {"label", ControlKind::Label}, {"text", ControlKind::TextBox},
        {"textbox", ControlKind::TextBox}, {"line", ControlKind::Line},
        {"image", ControlKind::Image}, {"barcode", ControlKind::Barcode},
    };
    if (!v.isString() || !kinds.contains(s))
        return e.fail(where, QStringLiteral("\"kind\" must be label, text, line, image or barcode"));
    k = kinds.value(s);
    return true;
}

// The numbers are the Alignment codes themselves, so 1 is right and 2 is centre, not the other way
// round. Both spellings of centre are taken.
bool readAlign(const QJsonValue& v, int& a, const QString& where, Errors& e)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d == 0 || d == 1 || d == 2) {
            a = int(d);
            return true;
        }
    } else if (v.isString()) {
        const QString s = v.toString().toLower();
        if (s == "left") { a = AlignLeft; return true; }
        if (s == "right") { a = AlignRight; return true; }
        if (s == "centre" || s == "center") { a = AlignCentre; return true; }
    }
    return e.fail(where, QStringLiteral("\"align\" must be left, right or centre (0, 1, 2)"));
}

// Every key applyControl reads has to be listed here. "section" is left out on purpose: it means
// something in an "add" entry alone, which passes it through extraKeys.
const QStringList kControlKeys = {"name", "kind", "left", "top", "width", "height", "visible",
                                  "caption", "field", "format", "font", "align", "grow",
                                  "picture", "lineWidth", "text", "pageNumbers"};

// Applies the properties of o to c. Name and kind only where a control is created.
bool applyControl(const QJsonObject& o, ReportControl& c, const FontSpec& reportFont,
                  bool creating, const QStringList& extraKeys, const QString& where, Errors& e)
{
    if (!onlyKeys(o, kControlKeys + extraKeys, where, e))
        return false;
    // With creating set, c is a fresh control and needs a name and a kind. Otherwise c is a
    // control of the base, and its name stays fixed because the other lists of a derived file find
    // controls by it.
    if (creating) {
        if (!o.contains("name") || !readText(o["name"], c.name, where, "name", e))
            return e.fail(where, QStringLiteral("a control needs a \"name\""));
        if (c.name.trimmed().isEmpty())
            return e.fail(where, QStringLiteral("a control needs a \"name\""));
        if (!o.contains("kind"))
            return e.fail(where, QStringLiteral("control %1 needs a \"kind\"").arg(c.name));
        if (!readKind(o["kind"], c.kind, where, e))
            return false;
    } else if (o.contains("name") || o.contains("kind")) {
        return e.fail(where, QStringLiteral("name and kind of a control cannot be changed"));
    }
    const QString at = where + QLatin1Char(' ') + c.name;
    // The two arrays are matched by index, so an addition must go at the same place in both and
    // the loop's count of 5 must grow with them.
    int* const twips[] = {&c.left, &c.top, &c.width, &c.height, &c.lineWidth};
    const char* const twipKeys[] = {"left", "top", "width", "height", "lineWidth"};
    for (int i = 0; i < 5; ++i)
        if (o.contains(twipKeys[i]) && !readTwips(o[twipKeys[i]], *twips[i], at, twipKeys[i], e))
            return false;
    // Checked on the result rather than on each key. left and top may be negative.
    if (c.width < 0 || c.height < 0 || c.lineWidth < 0)
        return e.fail(at, QStringLiteral("sizes cannot be negative"));
    if (o.contains("visible") && !readBool(o["visible"], c.visible, at, "visible", e))
        return false;
    if (o.contains("grow") && !readBool(o["grow"], c.canGrow, at, "grow", e))
        return false;
    if (o.contains("text") && !readBool(o["text"], c.humanReadable, at, "text", e))
        return false;
    if (o.contains("pageNumbers") && !readBool(o["pageNumbers"], c.pageNumbers, at, "pageNumbers", e))
        return false;
    if (o.contains("caption") && !readText(o["caption"], c.caption, at, "caption", e))
        return false;
    if (o.contains("field") && !readText(o["field"], c.field, at, "field", e))
        return false;
    if (o.contains("format") && !readText(o["format"], c.format, at, "format", e))
        return false;
    if (o.contains("picture") && !readText(o["picture"], c.pictureFile, at, "picture", e))
        return false;
    if (o.contains("align") && !readAlign(o["align"], c.alignment, at, e))
        return false;
    if (o.contains("font")) {
        // A partial font fills its gaps from the control's own font, or from the report font if it
        // has none: {"size": 11.25} keeps the family and weight. From then on the control owns a
        // full font, so a derived layout that changes the report font no longer reaches it.
        FontSpec f = c.font.value_or(reportFont);
        if (!readFont(o["font"], f, at, e))
            return false;
        c.font = f;
    }
    return true;
}

// Touches just the properties present in o, so it works alike on a new layout with its defaults
// and on a copy of a base.
bool applyReportProps(const QJsonObject& o, ReportLayout& l, Errors& e)
{
    if (o.contains("caption") && !readText(o["caption"], l.caption, "", "caption", e))
        return false;
    if (o.contains("width") && !readTwips(o["width"], l.width, "", "width", e))
        return false;
    if (o.contains("font") && !readFont(o["font"], l.font, "report font", e))
        return false;
    if (o.contains("margins")) {
        const QJsonObject m = o["margins"].toObject();
        // If onlyKeys refuses a key, its message is already recorded and the general one here is
        // dropped; that one shows when the value is not an object.
        if (!o["margins"].isObject() || !onlyKeys(m, {"top", "left", "right", "bottom"}, "margins", e))
            return e.fail("margins", "must be an object of top, left, right, bottom");
        int* const v[] = {&l.margins.top, &l.margins.left, &l.margins.right, &l.margins.bottom};
        const char* const k[] = {"top", "left", "right", "bottom"};
        for (int i = 0; i < 4; ++i)
            if (m.contains(k[i]) && !readTwips(m[k[i]], *v[i], "margins", k[i], e))
                return false;
    }
    if (o.contains("page")) {
        const QJsonObject p = o["page"].toObject();
        if (!o["page"].isObject()
            || !onlyKeys(p, {"size", "orientation", "width", "height"}, "page", e))
            return e.fail("page", "must be an object of size, orientation, width, height");
        if (p.contains("size")) {
            static const QHash<QString, QPageSize::PageSizeId> sizes = {
                {"a4", QPageSize::A4}, {"a5", QPageSize::A5}, {"a3", QPageSize::A3},
                {"letter", QPageSize::Letter}, {"legal", QPageSize::Legal},
            };
            const QString s = p["size"].toString().toLower();
            if (!sizes.contains(s))
                return e.fail("page", "size must be A4, A5, A3, Letter or Legal");
            l.pageSize = QPageSize(sizes.value(s));
        }
        // Comes after "size", so explicit measures win over a named size. Giving one of the two is
        // an error, because the missing one reads as undefined and readTwips refuses it.
        if (p.contains("width") || p.contains("height")) {
            int w = 0, h = 0;
            if (!readTwips(p["width"], w, "page", "width", e) || !readTwips(p["height"], h, "page", "height", e))
                return false;
            if (w <= 0 || h <= 0)
                return e.fail("page", "width and height must be above 0");
            // Twips are divided by 20 into points, which pageTwips multiplies by 20 again: 6000
            // becomes 300 pt and then 6000. ExactMatch keeps Qt from taking a nearby standard size
            // instead.
            l.pageSize = QPageSize(QSizeF(w / 20.0, h / 20.0), QPageSize::Point, QString(),
                                   QPageSize::ExactMatch);
        }
        if (p.contains("orientation")) {
            const QString s = p["orientation"].toString().toLower();
            if (s != "portrait" && s != "landscape")
                return e.fail("page", "orientation must be portrait or landscape");
            l.orientation = s == "landscape" ? QPageLayout::Landscape : QPageLayout::Portrait;
        }
    }
    return true;
}

// Returns 0, which is no valid item, once the error is recorded, so callers test the result as a
// truth value.
int sectionItem(const QString& key, const QString& where, Errors& e)
{
    bool ok = false;
    const int item = key.toInt(&ok);
    if (!ok || item < 1 || item > ReportLayout::kSectionCount) {
        e.fail(where, QStringLiteral("section \"%1\" is not 1 to 5").arg(key));
        return 0;
    }
    return item;
}

// Expects l with no sections yet, since it appends five. "name" and "note" are accepted but not
// read; the layout's name is set in build.
bool buildComplete(const QJsonObject& o, ReportLayout& l, Errors& e)
{
    if (!onlyKeys(o, {"name", "note", "caption", "width", "font", "margins", "page", "sections"}, "", e))
        return false;
    // Must come before the controls, because a control with a partial font copies the rest from
    // l.font at the moment it is read.
    if (!applyReportProps(o, l, e))
        return false;
    const QJsonArray secs = o["sections"].toArray();
    if (!o["sections"].isArray() || secs.size() != ReportLayout::kSectionCount)
        return e.fail("", "a layout without a base needs exactly five sections");
    for (int i = 0; i < secs.size(); ++i) {
        const QString where = QStringLiteral("section %1").arg(i + 1);
        const QJsonObject so = secs[i].toObject();
        if (!secs[i].isObject() || !onlyKeys(so, {"name", "height", "visible", "controls"}, where, e))
            return e.fail(where, "must be an object");
        ReportSection s;
        if (so.contains("name") && !readText(so["name"], s.name, where, "name", e))
            return false;
        if (so.contains("height") && !readTwips(so["height"], s.height, where, "height", e))
            return false;
        if (s.height < 0)
            return e.fail(where, "height cannot be negative");
        if (so.contains("visible") && !readBool(so["visible"], s.visible, where, "visible", e))
            return false;
        for (const QJsonValue& cv : so["controls"].toArray()) {
            if (!cv.isObject())
                return e.fail(where, "a control must be an object");
            ReportControl c;
            if (!applyControl(cv.toObject(), c, l.font, true, {}, where, e))
                return false;
            s.controls.append(c);
        }
        l.sections.append(s);
    }
    return true;
}

// Expects l to be a copy of the finished base. The steps run in a fixed order whatever the order
// in the file: heights, remove, set, hide, add. So "set" cannot name a removed control, "hide"
// wins over a "visible" in "set", and "add" may reuse a name that "remove" has freed.
bool applyDerived(const QJsonObject& o, ReportLayout& l, Errors& e)
{
    if (!onlyKeys(o, {"name", "note", "base", "caption", "width", "font", "margins", "page",
                      "sectionHeights", "set", "hide", "remove", "add"},
                  "", e))
        return false;
    if (o.contains("sections"))
        return e.fail("", "a layout with a base lists no sections");
    if (!applyReportProps(o, l, e))
        return false;
    const QJsonObject heights = o["sectionHeights"].toObject();
    for (auto it = heights.begin(); it != heights.end(); ++it) {
        const int item = sectionItem(it.key(), "sectionHeights", e);
        int h = 0;
        if (!item || !readTwips(it.value(), h, "sectionHeights", it.key(), e))
            return false;
        if (h < 0)
            return e.fail("sectionHeights", "height cannot be negative");
        // section() cannot give null here: sectionItem has limited the item to 1 to 5, and a base
        // that was built has five sections.
        l.section(item)->height = h;
    }
    for (const QJsonValue& v : o["remove"].toArray()) {
        // Looked up afresh for each name, because every removal shifts the controls behind it.
        const auto at = l.find(v.toString());
        if (!at)
            return e.fail("remove", QStringLiteral("no control %1 in the base").arg(v.toString()));
        l.section(at->first)->controls.removeAt(at->second);
    }
    const QJsonObject set = o["set"].toObject();
    for (auto it = set.begin(); it != set.end(); ++it) {
        const auto at = l.find(it.key());
        if (!at)
            return e.fail("set", QStringLiteral("no control %1 in the base").arg(it.key()));
        if (!it.value().isObject())
            return e.fail("set", QStringLiteral("%1 must be an object").arg(it.key()));
        // A reference into the list, valid because applyControl changes the control in place and
        // leaves the list alone.
        ReportControl& c = l.section(at->first)->controls[at->second];
        if (!applyControl(it.value().toObject(), c, l.font, false, {}, "set", e))
            return false;
    }
    for (const QJsonValue& v : o["hide"].toArray()) {
        const auto at = l.find(v.toString());
        if (!at)
            return e.fail("hide", QStringLiteral("no control %1 in the base").arg(v.toString()));
        l.section(at->first)->controls[at->second].visible = false;
    }
    for (const QJsonValue& v : o["add"].toArray()) {
        const QJsonObject ao = v.toObject();
        // Going through a text lets the section be written as 2 or "2". A missing one becomes an
        // empty text and 2.5 stays "2.5", and sectionItem refuses both.
        const int item = sectionItem(ao["section"].toVariant().toString(), "add", e);
        if (!item)
            return false;
        ReportControl c;
        if (!applyControl(ao, c, l.font, true, {"section"}, "add", e))
            return false;
        // Appended behind the base's controls of that section. A name the base already uses is not
        // noticed here but in validate.
        l.section(item)->controls.append(c);
    }
    return true;
}

// Names must differ across the whole layout, ignoring case, because find ignores case and returns
// the first match; a second control of that name could not be reached. This also catches an "add"
// that repeats a base control.
bool validate(const ReportLayout& l, Errors& e)
{
    QSet<QString> names;
    for (const ReportSection& s : l.sections)
        for (const ReportControl& c : s.controls) {
            if (names.contains(c.name.toLower()))
                return e.fail("", QStringLiteral("two controls are named %1").arg(c.name));
            names.insert(c.name.toLower());
        }
    if (l.width < 0)
        return e.fail("", "the report width cannot be negative");
    return true;
}

// Lists the folder and compares names instead of opening a path, so "rptcu" finds RPTCU.json on a
// case-sensitive file system too. Gives an empty text when the folder or the file is missing.
QString findFile(const QString& folder, const QString& name)
{
    const QString want = name.trimmed() + QStringLiteral(".json");
    QDir dir(folder);
    for (const QString& f : dir.entryList({QStringLiteral("*.json")}, QDir::Files))
        if (f.compare(want, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return {};
}

std::optional<ReportLayout> loadImpl(const QString& name, bool allowLab, int depth, QString* error);

// fromLab tells whose text this is, which decides what a base of the same name means. error must
// not be null here or in loadImpl; load and fromJson pass a local text for that reason.
std::optional<ReportLayout> build(const QString& name, const QByteArray& json, bool fromLab,
                                  int depth, QString* error)
{
    Errors e;
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("not a JSON object (%1 at %2)").arg(pe.errorString()).arg(pe.offset);
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    ReportLayout l;
    if (o.contains("base")) {
        const QString baseName = o["base"].toString().trimmed();
        if (baseName.isEmpty()) {
            *error = QStringLiteral("\"base\" names no layout");
            return std::nullopt;
        }
        // A lab file that builds on the layout it replaces means the program's own one.
        const bool self = baseName.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        if (!fromLab && self) {
            *error = QStringLiteral("a layout cannot be its own base");
            return std::nullopt;
        }
        QString baseError;
        // The second argument allows lab files. It is false when a lab file builds on its own
        // name, as RPTCU on RPTCU, since the search would otherwise find that same file again. For
        // other bases it is true even from a built-in layout, so a lab's replacement of a base
        // also changes the built-in layouts derived from it.
        auto base = loadImpl(baseName, !(fromLab && self), depth + 1, &baseError);
        if (!base) {
            *error = QStringLiteral("base %1: %2").arg(baseName, baseError);
            return std::nullopt;
        }
        // The whole base is copied, its name included; the name is replaced at the end of this
        // function.
        l = *base;
        applyDerived(o, l, e);
    } else {
        buildComplete(o, l, e);
    }
    // The readers' results are not looked at above, because e holds them. Validation waits for a
    // clean read, as after an error the layout may be half filled.
    if (e.ok())
        validate(l, e);
    if (!e.ok()) {
        *error = e.first;
        return std::nullopt;
    }
    // The name asked for is used, in the caller's spelling; a "name" in the file has no effect.
    l.name = name.trimmed();
    return l;
}

std::optional<ReportLayout> loadImpl(const QString& name, bool allowLab, int depth, QString* error)
{
    // Has to come before the search in the built-in folder, which may be missing until the
    // resource is registered.
    initReportLayoutResources();
    // Each base adds one to the depth. The layout asked for is depth 0, so a chain may have eight
    // bases and the ninth is refused.
    if (depth > 8) {
        *error = QStringLiteral("layouts name each other as base in a circle");
        return std::nullopt;
    }
    // Kept beyond the lab attempt: if there is no built-in layout to fall back on, the caller
    // learns why the lab's file failed instead of "no layout named".
    QString labError;
    if (allowLab) {
        const QString path = findFile(labFolder(), name);
        if (!path.isEmpty()) {
            QFile f(path);
            labError = f.open(QIODevice::ReadOnly) ? QString() : f.errorString();
            if (labError.isEmpty()) {
                // Bases come through here too, so a broken lab file for a base falls back to the
                // built-in base and the layout above it can still be built.
                if (auto l = build(name, f.readAll(), true, depth, &labError))
                    return l;
            }
            logWarning(QStringLiteral("report layout %1: the lab's file %2 is not used: %3")
                           .arg(name, path, labError));
        }
    }
    const QString path = findFile(kBuiltInFolder, name);
    if (path.isEmpty()) {
        *error = labError.isEmpty() ? QStringLiteral("no layout named %1").arg(name) : labError;
        return std::nullopt;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return std::nullopt;
    }
    return build(name, f.readAll(), false, depth, error);
}

// Pictures named by the finished layout: resources as they are, other paths from the
// program folder. One that does not load prints nothing and is logged.
void loadPictures(ReportLayout& l)
{
    for (ReportSection& s : l.sections)
        for (ReportControl& c : s.controls) {
            // Visibility is not asked, so the picture of a hidden image control is loaded as well.
            if (c.kind != ControlKind::Image || c.pictureFile.isEmpty())
                continue;
            const QString path = c.pictureFile.startsWith(QLatin1Char(':'))
                                         || QDir::isAbsolutePath(c.pictureFile)
                                     ? c.pictureFile
                                     : AppPaths::file(c.pictureFile);
            QImageReader reader(path);
            c.picture = reader.read();
            if (c.picture.isNull())
                logWarning(QStringLiteral("report layout %1: picture %2 of %3 did not load: %4")
                               .arg(l.name, path, c.name, reader.errorString()));
        }
}

}  // namespace

QString labFolder() { return AppPaths::file(QStringLiteral("layouts")); }

// The caller may pass null for error, so the reason is gathered in a local text and copied out if
// wanted. It is logged in either case.
std::optional<ReportLayout> load(const QString& name, QString* error)
{
    QString why;
    auto l = loadImpl(name, true, 0, &why);
    if (!l) {
        logWarning(QStringLiteral("report layout %1: %2").arg(name, why));
        if (error)
            *error = why;
        return std::nullopt;
    }
    loadPictures(*l);
    return l;
}

std::optional<ReportLayout> fromJson(const QString& name, const QByteArray& json, QString* error)
{
    initReportLayoutResources();
    QString why;
    // The text counts as a lab's file, so a base equal to name means the program's own layout of
    // that name, while other bases may come from the lab's folder.
    auto l = build(name, json, true, 0, &why);
    if (!l) {
        logWarning(QStringLiteral("report layout %1: %2").arg(name, why));
        if (error)
            *error = why;
        return std::nullopt;
    }
    loadPictures(*l);
    return l;
}

QStringList builtInNames()
{
    initReportLayoutResources();
    QStringList names;
    for (const QString& f : QDir(kBuiltInFolder).entryList({QStringLiteral("*.json")}, QDir::Files))
        names << f.chopped(5);
    return names;
}

}  // namespace reportlayouts

}  // namespace kesta
