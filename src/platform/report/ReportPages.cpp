#include "platform/report/ReportPages.h"

#include "common/Log.h"
#include "common/Vb.h"
#include "platform/report/Code128.h"

#include <QDate>
#include <QDateTime>
#include <QFontMetricsF>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <cmath>

namespace kesta {

QList<const PageItem*> Page::itemsOf(const QString& control) const
{
    QList<const PageItem*> out;
    for (const PageItem& it : items)
        if (it.control.compare(control, Qt::CaseInsensitive) == 0)
            out << &it;
    return out;
}

const PageItem* Page::item(const QString& control) const
{
    const auto all = itemsOf(control);
    return all.isEmpty() ? nullptr : all.first();
}

QStringList Page::texts() const
{
    QStringList out;
    for (const PageItem& it : items)
        if (it.kind == PageItem::Kind::Text)
            out << it.text;
    return out;
}

static QString storedText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return v.toString();
    }
}

QString controlText(const ReportControl& c, const ReportRows& rows, int row)
{
    if (c.field.isEmpty())
        return c.caption;
    const QVariant v = rows.value(row, c.field);
    if (!c.format.isEmpty()) {
        bool isNumber = false;
        double d = 0;
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
            || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Float) {
            d = v.toDouble();
            isNumber = true;
        } else if (auto n = toNumber(v.toString())) {
            d = *n;
            isNumber = true;
        }
        if (isNumber)
            return kesta::Format(d, c.format);
    }
    return storedText(v);
}

int wrappedTextHeight(const FontSpec& font, int width, const QString& text)
{
    const QFontMetricsF fm(reportfonts::twipsFont(font));
    if (text.isEmpty())
        return int(std::ceil(fm.lineSpacing()));
    const QRectF r = fm.boundingRect(QRectF(0, 0, std::max(width, 1), 1e7), textFlags(0), text);
    return int(std::ceil(std::max(r.height(), fm.lineSpacing())));
}

namespace {

struct Band {
    int height = 0;
    QList<PageItem> items;  // x from the report's left edge, y from the band's top
};

class Paginator {
public:
    Paginator(const ReportLayout& l, const ReportRows& rows) : m_l(l), m_rows(rows)
    {
        for (const ReportSection& s : l.sections)
            for (const ReportControl& c : s.controls)
                if (!c.field.isEmpty() && rows.columnIndex(c.field) < 0)
                    logWarning(QStringLiteral("report %1: control %2 reads column %3, which "
                                              "the rows do not have")
                                   .arg(l.name, c.name, c.field));
    }

    PageModel run();

private:
    Band build(int item, int row);
    void place(const Band& b, int item, int row);
    void startPage(int row);
    void finishPage(int row);
    int footerTop(int row);

    const ReportLayout& m_l;
    const ReportRows& m_rows;
    PageModel m_m;
    int m_y = 0;
    int m_bodyTop = 0;
    QSet<QString> m_badCodes;
};

Band Paginator::build(int item, int row)
{
    Band b;
    const ReportSection* s = m_l.section(item);
    if (!s || !s->visible)
        return b;
    b.height = s->height;

    struct Placed {
        const ReportControl* c;
        int grownHeight;
        int shift = 0;
    };
    QList<Placed> placed;
    for (const ReportControl& c : s->controls) {
        if (!c.visible)
            continue;
        int h = c.height;
        if (c.isText() && c.canGrow)
            h = std::max(h, wrappedTextHeight(m_l.fontOf(c), c.width, controlText(c, m_rows, row)));
        placed.append({&c, h});
    }

    // A control that grows pushes everything that starts below its designed bottom down
    // by its growth (plus its own push), like a column of text flowing down the band.
    QList<int> order(placed.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return placed[a].c->top < placed[b].c->top; });
    int extra = 0;
    for (int k = 0; k < order.size(); ++k) {
        Placed& p = placed[order[k]];
        for (int j = 0; j < k; ++j) {
            const Placed& q = placed[order[j]];
            const int growth = q.grownHeight - q.c->height;
            if (growth + q.shift > 0 && q.c->top + q.c->height <= p.c->top)
                p.shift = std::max(p.shift, q.shift + growth);
        }
        extra = std::max(extra, p.shift + p.grownHeight - p.c->height);
    }
    b.height += extra;

    for (const Placed& p : placed) {
        const ReportControl& c = *p.c;
        PageItem it;
        it.control = c.name;
        it.section = item;
        it.row = item == ReportLayout::Detail ? row : -1;
        it.rect = QRect(c.left, c.top + p.shift, c.width, p.grownHeight);
        switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::TextBox: {
            it.kind = PageItem::Kind::Text;
            it.text = controlText(c, m_rows, row);
            if (it.text.isEmpty())
                continue;
            it.font = m_l.fontOf(c);
            it.alignment = c.alignment;
            if (!c.canGrow) {
                // A box that does not grow shows what fits, but never cuts a line in half.
                const QFontMetricsF fm(reportfonts::twipsFont(it.font));
                it.rect.setHeight(std::max(c.height, int(std::ceil(fm.lineSpacing()))));
            }
            break;
        }
        case ControlKind::Line:
            it.kind = PageItem::Kind::Line;
            it.lineWidth = c.lineWidth;
            break;
        case ControlKind::Image:
            if (c.picture.isNull())
                continue;
            it.kind = PageItem::Kind::Image;
            it.image = c.picture;
            break;
        case ControlKind::Barcode:
            it.kind = PageItem::Kind::Barcode;
            it.text = controlText(c, m_rows, row);
            if (it.text.isEmpty())
                continue;
            it.modules = code128::modules(it.text);
            if (it.modules.empty()) {
                if (!m_badCodes.contains(it.text))
                    logWarning(QStringLiteral("report %1: %2 cannot print \"%3\" as a Code 128 "
                                              "bar code")
                                   .arg(m_l.name, c.name, it.text));
                m_badCodes.insert(it.text);
                continue;
            }
            it.font = m_l.fontOf(c);
            it.alignment = c.alignment;
            it.humanReadable = c.humanReadable;
            break;
        }
        b.items.append(it);
    }
    return b;
}

void Paginator::place(const Band& b, int item, int row)
{
    if (b.height <= 0 && b.items.isEmpty())
        return;
    Page& page = m_m.pages.last();
    for (PageItem it : b.items) {
        it.rect.translate(m_l.margins.left, m_y);
        page.items.append(it);
    }
    page.bands.append({item, item == ReportLayout::Detail ? row : -1, m_y, b.height});
    m_y += b.height;
}

int Paginator::footerTop(int row)
{
    return m_m.pageSize.height() - m_l.margins.bottom - build(ReportLayout::PageFooter, row).height;
}

void Paginator::startPage(int row)
{
    m_m.pages.append(Page{});
    m_y = m_l.margins.top;
    if (m_m.pages.size() == 1)
        place(build(ReportLayout::ReportHeader, row), ReportLayout::ReportHeader, row);
    place(build(ReportLayout::PageHeader, row), ReportLayout::PageHeader, row);
    m_bodyTop = m_y;
}

void Paginator::finishPage(int row)
{
    const Band f = build(ReportLayout::PageFooter, row);
    m_y = m_m.pageSize.height() - m_l.margins.bottom - f.height;
    place(f, ReportLayout::PageFooter, row);
}

PageModel Paginator::run()
{
    m_m.name = m_l.name;
    m_m.title = m_l.caption;
    m_m.pageSize = m_l.pageTwips();
    m_m.paper = m_l.pageSize;
    m_m.orientation = m_l.orientation;

    const int n = m_rows.rowCount();
    startPage(n > 0 ? 0 : -1);
    bool warned = false;
    auto fits = [&](const Band& b, int row) {
        if (m_y + b.height <= footerTop(row))
            return true;
        if (m_y > m_bodyTop)
            return false;
        // Taller than a whole page: it goes on a page of its own and runs over the bottom.
        if (!warned)
            logWarning(QStringLiteral("report %1: a band is taller than the page").arg(m_l.name));
        warned = true;
        return true;
    };
    int last = n > 0 ? 0 : -1;
    for (int r = 0; r < n; ++r) {
        const Band b = build(ReportLayout::Detail, r);
        if (b.height <= 0 && b.items.isEmpty())
            continue;
        if (!fits(b, r)) {
            finishPage(last);
            startPage(r);
        }
        place(b, ReportLayout::Detail, r);
        last = r;
    }
    const int lastRow = n > 0 ? n - 1 : -1;
    const Band footer = build(ReportLayout::ReportFooter, lastRow);
    if (!fits(footer, lastRow)) {
        finishPage(lastRow);
        startPage(lastRow);
    }
    place(footer, ReportLayout::ReportFooter, lastRow);
    finishPage(lastRow);

    // Page numbers are known only now.
    const QString count = QString::number(m_m.pages.size());
    for (int p = 0; p < m_m.pages.size(); ++p)
        for (PageItem& it : m_m.pages[p].items) {
            const auto at = m_l.find(it.control);
            if (it.kind == PageItem::Kind::Text && at
                && m_l.section(at->first)->controls[at->second].pageNumbers)
                it.text.replace(QLatin1String("%p"), QString::number(p + 1))
                    .replace(QLatin1String("%P"), count);
        }
    return m_m;
}

}  // namespace

PageModel paginate(const ReportLayout& layout, const ReportRows& rows)
{
    return Paginator(layout, rows).run();
}

}  // namespace kesta
