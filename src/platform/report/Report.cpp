/*
 * Changes a report's own layout through small references and turns the result into pages for the
 * screen, a printer or a PDF. A section or control reference holds just the report and the place
 * or name to look for, and finds its target again on each call, so it must not outlive the report.
 * Control setters go through edit(), which checks that the control exists and has the property;
 * refusals end in Report::fail(), which logs them. Rows and properties must be set before show(),
 * printReport() or exportPdf(), as each lays out the pages when called.
 */
#include "platform/report/Report.h"

#include "common/AppPaths.h"
#include "common/Log.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportPreview.h"

#include <QDir>
#include <QImageReader>

namespace kesta {

namespace {

constexpr unsigned bit(ControlKind k) { return 1u << unsigned(k); }
// Bits 0 to 4. A ControlKind with a value of 5 or more would be refused by the setters that pass
// this mask until it is widened.
constexpr unsigned kAny = 0x1f;
constexpr unsigned kText = bit(ControlKind::Label) | bit(ControlKind::TextBox);
constexpr unsigned kCaption = kText | bit(ControlKind::Barcode);
constexpr unsigned kFont = kText | bit(ControlKind::Barcode);
constexpr unsigned kImage = bit(ControlKind::Image);

QString kindName(ControlKind k)
{
    switch (k) {
    case ControlKind::Label: return QStringLiteral("label");
    case ControlKind::TextBox: return QStringLiteral("text box");
    case ControlKind::Line: return QStringLiteral("line");
    case ControlKind::Image: return QStringLiteral("image");
    case ControlKind::Barcode: return QStringLiteral("bar code");
    }
    return {};
}

}  // namespace

// ---- Report

std::unique_ptr<Report> Report::open(const QString& layoutName, QString* error)
{
    auto layout = reportlayouts::load(layoutName, error);
    if (!layout)
        return nullptr;
    return std::make_unique<Report>(std::move(*layout));
}

Report::Report(ReportLayout layout) : m_layout(std::move(layout)) {}

// The result is false every time, so a setter can log and refuse in one return statement.
bool Report::fail(const QString& what) const
{
    logWarning(QStringLiteral("report %1: %2").arg(m_layout.name, what));
    return false;
}

// One check serves all four margins: member picks the field to change, which is just its name for
// the log. Zero is accepted; a negative value leaves the old margin.
bool Report::setMargin(const char* which, int Margins::*member, int twips)
{
    if (twips < 0)
        return fail(QStringLiteral("%1 margin %2 is negative").arg(QLatin1String(which)).arg(twips));
    m_layout.margins.*member = twips;
    return true;
}

bool Report::setTopMargin(int twips) { return setMargin("top", &Margins::top, twips); }
bool Report::setLeftMargin(int twips) { return setMargin("left", &Margins::left, twips); }
bool Report::setRightMargin(int twips) { return setMargin("right", &Margins::right, twips); }
bool Report::setBottomMargin(int twips) { return setMargin("bottom", &Margins::bottom, twips); }

bool Report::setMargins(int top, int left, int right, int bottom)
{
    // All four setters run before the results are combined, so one bad value does not hold back
    // the rest: (-1, 200, 200, 200) keeps the old top margin, sets the other three and returns
    // false.
    const bool a = setTopMargin(top), b = setLeftMargin(left), c = setRightMargin(right),
               d = setBottomMargin(bottom);
    return a && b && c && d;
}

// Nothing is cached: each call paginates the current layout and rows again, so a property set
// after show() does not reach the open preview.
PageModel Report::pages() const { return paginate(m_layout, m_rows); }

ReportPreview* Report::show(QWidget* parent)
{
    auto* w = new ReportPreview(pages(), parent);
    // The window frees itself on close, so a caller must not use the returned pointer after that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    // The preview takes the keyboard: Esc closes it, not the form behind it.
    w->raise();
    w->activateWindow();
    return w;
}

PrintResult Report::printReport()
{
    PrintResult r = reportoutput::print(pages());
    if (!r.ok)
        fail(QStringLiteral("not printed: %1").arg(r.error));
    return r;
}

PrintResult Report::exportPdf(const QString& path)
{
    PrintResult r = reportoutput::writePdf(pages(), path);
    if (!r.ok)
        fail(QStringLiteral("no PDF written: %1").arg(r.error));
    return r;
}

// ---- sections

bool ReportSectionRef::isValid() const { return get() != nullptr; }

const ReportSection* ReportSectionRef::get() const { return m_r->m_layout.section(m_item); }

bool ReportSectionRef::setHeight(int twips)
{
    ReportSection* s = m_r->m_layout.section(m_item);
    if (!s)
        return m_r->fail(QStringLiteral("no section %1").arg(m_item));
    if (twips < 0)
        return m_r->fail(QStringLiteral("section %1 height %2 is negative").arg(m_item).arg(twips));
    s->height = twips;
    return true;
}

bool ReportSectionRef::setVisible(bool visible)
{
    ReportSection* s = m_r->m_layout.section(m_item);
    if (!s)
        return m_r->fail(QStringLiteral("no section %1").arg(m_item));
    s->visible = visible;
    return true;
}

// ---- controls

const ReportControl* ReportControlRef::get() const
{
    const ReportSection* s = m_r->m_layout.section(m_section);
    if (!s)
        return nullptr;
    for (const ReportControl& c : s->controls)
        if (c.name.compare(m_name.trimmed(), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The gate for every control setter. It logs its own refusals, so a caller that gets nullptr just
// returns false. The first control with the name decides: if its kind lacks the property, a later
// one of the same name is not tried.
ReportControl* ReportControlRef::edit(const char* property, unsigned kinds)
{
    ReportSection* s = m_r->m_layout.section(m_section);
    if (!s) {
        m_r->fail(QStringLiteral("%1 of %2: there is no section %3")
                      .arg(QLatin1String(property), m_name).arg(m_section));
        return nullptr;
    }
    for (ReportControl& c : s->controls) {
        if (c.name.compare(m_name.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        if (!(kinds & bit(c.kind))) {
            m_r->fail(QStringLiteral("a %1 (%2) has no %3")
                          .arg(kindName(c.kind), c.name, QLatin1String(property)));
            return nullptr;
        }
        return &c;
    }
    m_r->fail(QStringLiteral("%1 of %2: section %3 has no such control")
                  .arg(QLatin1String(property), m_name).arg(m_section));
    return nullptr;
}

bool ReportControlRef::setVisible(bool visible)
{
    ReportControl* c = edit("Visible", kAny);
    if (c)
        c->visible = visible;
    // The pointer converts to bool: true when edit() found a control that takes the property.
    return c;
}

bool ReportControlRef::setCaption(const QString& caption)
{
    ReportControl* c = edit("Caption", kCaption);
    if (c)
        c->caption = caption;
    return c;
}

bool ReportControlRef::setAlignment(int alignment)
{
    ReportControl* c = edit("Alignment", kCaption);
    if (!c)
        return false;
    // Checked after edit(), so the log can name the control, and before anything is stored, so the
    // old alignment stays.
    if (alignment < 0 || alignment > 2)
        return m_r->fail(QStringLiteral("Alignment %1 of %2 is not 0, 1 or 2").arg(alignment).arg(c->name));
    c->alignment = alignment;
    return true;
}

bool ReportControlRef::setTwips(const char* property, int ReportControl::*member, int twips,
                                bool mayBeNegative)
{
    ReportControl* c = edit(property, kAny);
    if (!c)
        return false;
    // Positions may be negative, sizes may not: setLeft(-50) is stored, while setWidth(-50) is
    // logged and the old width stays.
    if (!mayBeNegative && twips < 0)
        return m_r->fail(QStringLiteral("%1 %2 of %3 is negative")
                             .arg(QLatin1String(property)).arg(twips).arg(c->name));
    c->*member = twips;
    return true;
}

bool ReportControlRef::setTop(int twips) { return setTwips("Top", &ReportControl::top, twips, true); }
bool ReportControlRef::setLeft(int twips) { return setTwips("Left", &ReportControl::left, twips, true); }
bool ReportControlRef::setWidth(int twips) { return setTwips("Width", &ReportControl::width, twips, false); }
bool ReportControlRef::setHeight(int twips) { return setTwips("Height", &ReportControl::height, twips, false); }

bool ReportControlRef::setBold(bool bold)
{
    ReportControl* c = edit("Bold", kFont);
    if (!c)
        return false;
    // Starts from the font the layout gives for this control, so family and size are carried
    // along, and stores the whole font on the control. The size and name setters work the same
    // way.
    FontSpec f = m_r->m_layout.fontOf(*c);
    f.weight = bold ? 700 : 400;
    c->font = f;
    return true;
}

bool ReportControlRef::setFontSize(double points)
{
    ReportControl* c = edit("FontSize", kFont);
    if (!c)
        return false;
    // Written as a negated range so that NaN is refused too: it fails every comparison, and a test
    // for "below or above" would let it through. 400 itself is accepted.
    if (!(points > 0 && points <= 400))
        return m_r->fail(QStringLiteral("font size %1 of %2 cannot be used").arg(points).arg(c->name));
    FontSpec f = m_r->m_layout.fontOf(*c);
    f.size = points;
    c->font = f;
    return true;
}

bool ReportControlRef::setFontName(const QString& family)
{
    ReportControl* c = edit("FontName", kFont);
    if (!c)
        return false;
    if (family.trimmed().isEmpty())
        return m_r->fail(QStringLiteral("empty font name for %1").arg(c->name));
    FontSpec f = m_r->m_layout.fontOf(*c);
    f.family = family.trimmed();
    c->font = f;
    return true;
}

bool ReportControlRef::setCanGrow(bool grow)
{
    ReportControl* c = edit("CanGrow", kText);
    if (c)
        c->canGrow = grow;
    return c;
}

bool ReportControlRef::setPicture(const QString& file)
{
    ReportControl* c = edit("Picture", kImage);
    if (!c)
        return false;
    // Names kept in settings may still carry the backslashes of the desk's old paths.
    QString name = file.trimmed();
    // A leading ":" marks a Qt resource path, which is taken as it stands. Otherwise
    // "img\sign.png" becomes "img/sign.png" before the test for an absolute path.
    if (!name.startsWith(QLatin1Char(':')))
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = name.startsWith(QLatin1Char(':')) || QDir::isAbsolutePath(name)
                             ? name
                             : AppPaths::file(name);
    QImageReader reader(path);
    // Applies the orientation stored in the image file, so a photo taken sideways prints upright;
    // it has to be set before read().
    reader.setAutoTransform(true);
    const QImage img = file.trimmed().isEmpty() ? QImage() : reader.read();
    if (img.isNull()) {
        // Never print what an earlier picture left: on a signed report that would be
        // someone else's signature.
        c->picture = QImage();
        // The path goes with the picture, so pictureFile never names a file whose image is no
        // longer held.
        c->pictureFile.clear();
        c->visible = false;
        return m_r->fail(QStringLiteral("picture %1 for %2 did not load (%3); the image is hidden")
                             .arg(path, c->name,
                                  file.trimmed().isEmpty() ? QStringLiteral("no file named")
                                                           : reader.errorString()));
    }
    // Success leaves visible alone: an image hidden by an earlier failed load needs
    // setVisible(true) to show again.
    c->picture = img;
    c->pictureFile = path;
    return true;
}

bool ReportControlRef::setPicture(const QImage& picture)
{
    ReportControl* c = edit("Picture", kImage);
    if (!c)
        return false;
    // Stored even when null, so the earlier picture is gone before the image is hidden. The path
    // is cleared in both cases, as this picture came from memory and not from a file.
    c->picture = picture;
    c->pictureFile.clear();
    if (picture.isNull()) {
        c->visible = false;
        return m_r->fail(QStringLiteral("empty picture for %1; the image is hidden").arg(c->name));
    }
    return true;
}

}  // namespace kesta
