#include "platform/report/ReportPages.h"

#include "common/Log.h"
#include "common/Vb.h"
#include "platform/report/Code128.h"

#include <QDate>
#include <QDateTime>
#include <QFontMetricsF>
#include <QRegularExpression>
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

int inkHeight(const FontSpec& font, int wrappedHeight)
{
    // Down to the last line's baseline: what lies below it (descenders, leading) may meet
    // the capitals of a line under it without the texts printing over each other.
    const QFontMetricsF fm(reportfonts::twipsFont(font));
    return std::max(1, wrappedHeight - int(std::floor(fm.lineSpacing() - fm.ascent())));
}

namespace {

// The smallest size a number or code is made to fit its box with.
constexpr double kSmallestFitPoints = 5;
// The room left between a box cut short at the next box of its line and that box: a little
// more than two blanks of a 10-point text, so that two columns never read as one.
constexpr int kColumnGap = 120;
// How much smaller than its box's size a long word of letters may print before it wraps.
constexpr double kLeastWordScale = 0.9;

struct Band {
    int height = 0;
    QList<PageItem> items;  // x from the report's left edge, y from the band's top
};

class Paginator {
public:
    Paginator(const ReportLayout& l, const ReportRows& rows, int originX)
        : m_l(l), m_rows(rows), m_originX(originX)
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
    // The first of the last rows that keep with the report footer (n when none do).
    int keptTailStart(int n);

    const ReportLayout& m_l;
    const ReportRows& m_rows;
    PageModel m_m;
    const int m_originX;  // where the report's left edge lies on the paper
    int m_y = 0;
    int m_bodyTop = 0;
    QSet<QString> m_badCodes;
};

// Two boxes designed on one line of a band (their tops closer than half the smaller height).
bool sameLine(const ReportControl& a, const ReportControl& b)
{
    return std::abs(a.top - b.top) * 2 < std::max(1, std::min(a.height, b.height));
}

// A word that holds a digit: a figure or a code, which must print whole on one line.
bool isFigure(const QString& word)
{
    return std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isDigit(); });
}

// The font a text prints in: its own, made smaller only where one of its words is wider than
// the box. A figure (a number, a code) is made as small as it must to print whole on one line,
// rather than cut at the edge or broken over two. In a box that grows a word of letters is made
// at most a little smaller, so that it still reads at the size of its column, and wraps within
// the box beyond that (breakLongWords); in a box of one line it is made smaller like a figure.
FontSpec fittingFont(FontSpec font, int width, const QString& text, bool boxGrows)
{
    if (width <= 0)
        return font;
    const QStringList all = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    auto fitted = [&](const QStringList& words, double least) {
        FontSpec f = font;
        auto widest = [&](const FontSpec& g) {
            const QFontMetricsF fm(reportfonts::twipsFont(g));
            double w = 0;
            for (const QString& word : words)
                w = std::max(w, fm.horizontalAdvance(word));
            return w;
        };
        double w = widest(f);
        while (w > width && f.size > least) {
            f.size = std::max(least, std::floor(f.size * width / w * 4) / 4);
            const double next = widest(f);
            if (next >= w)
                break;
            w = next;
        }
        return f.size;
    };
    if (!boxGrows) {
        font.size = fitted(all, kSmallestFitPoints);
        return font;
    }
    QStringList figures, letters;
    for (const QString& w : all)
        (isFigure(w) ? figures : letters) << w;
    const double least = std::max(kSmallestFitPoints, std::ceil(font.size * kLeastWordScale * 4) / 4);
    font.size = std::min(fitted(figures, kSmallestFitPoints), fitted(letters, std::min(least, font.size)));
    return font;
}

// The text with every word of letters that is wider than the box given places to break (soft
// hyphens, drawn as a hyphen where the line breaks), so that it wraps within its box as the
// rest of the text does, rather than running past the box's edge.
QString breakLongWords(const FontSpec& font, int width, const QString& text)
{
    if (width <= 0 || text.isEmpty())
        return text;
    const QFontMetricsF fm(reportfonts::twipsFont(font));
    static const QRegularExpression word(QStringLiteral("\\S+"));
    QString out;
    int done = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString w = m.captured();
        out += text.mid(done, m.capturedStart() - done);
        done = m.capturedEnd();
        if (isFigure(w) || fm.horizontalAdvance(w) <= width) {
            out += w;
            continue;
        }
        QStringList pieces{QString()};
        for (QChar c : w) {
            if (!pieces.last().isEmpty() && fm.horizontalAdvance(pieces.last() + c + QLatin1Char('-')) > width)
                pieces << QString();
            pieces.last() += c;
        }
        // Never a letter or two alone on the last line.
        while (pieces.size() > 1 && pieces.last().size() < 3 && pieces[pieces.size() - 2].size() > 3) {
            pieces.last().prepend(pieces[pieces.size() - 2].back());
            pieces[pieces.size() - 2].chop(1);
        }
        out += pieces.join(QChar(0x00AD));
    }
    out += text.mid(done);
    return out;
}

Band Paginator::build(int item, int row)
{
    Band b;
    const ReportSection* s = m_l.section(item);
    if (!s || !s->visible)
        return b;
    b.height = s->height;

    struct Placed {
        const ReportControl* c;
        QString text;
        FontSpec font;
        int width = 0;
        int height = 0;  // the box as drawn: the designed height, or more when the text grows
        int ink = 0;     // how far down the text reaches in the box
        int shift = 0;
        bool hasText() const { return c->isText() && !text.isEmpty(); }
    };
    QList<Placed> placed;
    for (const ReportControl& c : s->controls) {
        if (!c.visible)
            continue;
        Placed p{&c, {}, m_l.fontOf(c), c.width, c.height};
        if (c.isText() || c.kind == ControlKind::Barcode)
            p.text = controlText(c, m_rows, row);
        placed.append(p);
    }

    // Boxes that share a line and both hold text never print over each other: a box that
    // reaches into the next one's room (a description spanning the row) ends where that
    // one begins, and wraps instead.
    for (Placed& a : placed) {
        if (!a.hasText())
            continue;
        for (const Placed& o : placed)
            if (&o != &a && o.hasText() && sameLine(*a.c, *o.c) && o.c->left > a.c->left
                && o.c->left < a.c->left + a.width)
                a.width = std::max(o.c->left - a.c->left - kColumnGap, (o.c->left - a.c->left) / 2);
    }
    // A growing box narrower than its column (a method box short of the next heading) takes
    // of the column's room what its longest word needs, up to the next box of its line.
    for (Placed& a : placed) {
        if (!a.hasText() || !a.c->canGrow || a.c->alignment != 0)
            continue;
        const QFontMetricsF fm(reportfonts::twipsFont(a.font));
        double longest = 0;
        for (const QString& w : a.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            longest = std::max(longest, fm.horizontalAdvance(w));
        if (longest <= a.width)
            continue;
        int room = 0;
        for (const Placed& o : placed)
            if (&o != &a && o.c->isText() && sameLine(*a.c, *o.c) && o.c->left >= a.c->left + a.width
                && (room == 0 || o.c->left - a.c->left - kColumnGap < room))
                room = o.c->left - a.c->left - kColumnGap;
        if (room > a.width)
            a.width = std::min(room, int(std::ceil(longest)));
    }
    for (Placed& p : placed) {
        if (!p.hasText())
            continue;
        p.font = fittingFont(p.font, p.width, p.text, p.c->canGrow);
        if (p.c->canGrow)
            p.text = breakLongWords(p.font, p.width, p.text);
        const int need = wrappedTextHeight(p.font, p.width, p.text);
        const int oneLine = int(std::ceil(QFontMetricsF(reportfonts::twipsFont(p.font)).lineSpacing()));
        // A box that does not grow shows what fits, but never cuts a line in half.
        p.height = p.c->canGrow ? std::max(p.c->height, need) : std::max(p.c->height, oneLine);
        p.ink = std::min(inkHeight(p.font, need), p.height);
    }

    // A control that grows pushes everything that starts below its designed bottom down
    // by its growth (plus its own push), like a column of text flowing down the band; and
    // a text never starts above the end of a text over it that it shares room with (a long
    // laboratory name in a large font wraps onto the next heading line's place).
    QList<int> order(placed.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return placed[a].c->top < placed[b].c->top; });
    int bottom = 0, extra = 0;
    for (int k = 0; k < order.size(); ++k) {
        Placed& p = placed[order[k]];
        for (int j = 0; j < k; ++j) {
            const Placed& q = placed[order[j]];
            const int growth = q.c->canGrow ? q.height - q.c->height : 0;
            if (growth + q.shift > 0 && q.c->top + q.c->height <= p.c->top)
                p.shift = std::max(p.shift, q.shift + growth);
            if (p.hasText() && q.hasText() && q.c->left < p.c->left + p.width
                && p.c->left < q.c->left + q.width && !(sameLine(*p.c, *q.c) && q.c->left != p.c->left))
                p.shift = std::max(p.shift, q.c->top + q.shift + q.ink - p.c->top);
        }
        if (!p.c->isText() || p.hasText()) {
            bottom = std::max(bottom, p.c->top + p.shift + (p.hasText() ? p.ink : p.height));
            extra = std::max(extra, p.shift + (p.c->canGrow ? std::max(0, p.height - p.c->height) : 0));
        }
    }
    // The band grows by what grew in it, and always holds what prints in it.
    b.height = std::max(b.height + extra, bottom);

    for (const Placed& p : placed) {
        const ReportControl& c = *p.c;
        PageItem it;
        it.control = c.name;
        it.section = item;
        it.row = item == ReportLayout::Detail ? row : -1;
        it.rect = QRect(c.left, c.top + p.shift, p.width, p.height);
        switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::TextBox: {
            it.kind = PageItem::Kind::Text;
            it.text = p.text;
            if (it.text.isEmpty())
                continue;
            it.font = p.font;
            it.alignment = c.alignment;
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
            it.text = p.text;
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
        it.rect.translate(m_originX, m_y);
        page.items.append(it);
    }
    page.bands.append({item, item == ReportLayout::Detail ? row : -1, m_y, b.height});
    m_y += b.height;
}

int Paginator::keptTailStart(int n)
{
    int start = n, withText = 0;
    for (int r = n - 1; r >= 0 && withText < m_l.keepFooterWith; --r) {
        const Band b = build(ReportLayout::Detail, r);
        if (b.height <= 0 && b.items.isEmpty())
            continue;
        start = r;
        if (std::any_of(b.items.begin(), b.items.end(),
                        [](const PageItem& it) { return it.kind == PageItem::Kind::Text; }))
            ++withText;
    }
    return start;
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
    const int tail = keptTailStart(n);
    for (int r = 0; r < n; ++r) {
        const Band b = build(ReportLayout::Detail, r);
        if (b.height <= 0 && b.items.isEmpty())
            continue;
        if (!fits(b, r)) {
            finishPage(last);
            startPage(r);
        } else if (r == tail && m_y > m_bodyTop) {
            // The report footer (the signature) never stands alone on a page: the last rows
            // that print text go over with it when they and it do not fit below here but
            // do on a fresh page.
            int height = build(ReportLayout::ReportFooter, n - 1).height;
            for (int k = tail; k < n; ++k)
                height += build(ReportLayout::Detail, k).height;
            const int freshTop = m_l.margins.top + build(ReportLayout::PageHeader, r).height;
            if (m_y + height > footerTop(r) && freshTop + height <= footerTop(r)) {
                finishPage(last);
                startPage(r);
            }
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

namespace {

// The span of the report's printing controls, from its left edge (0, or less when a
// control was moved left of it) to the rightmost control's right edge.
std::pair<int, int> horizontalExtent(const ReportLayout& l)
{
    int from = 0, to = 0;
    for (const ReportSection& s : l.sections) {
        if (!s.visible)
            continue;
        for (const ReportControl& c : s.controls)
            if (c.visible) {
                from = std::min(from, c.left);
                to = std::max(to, c.left + c.width);
            }
    }
    return {from, to};
}

ReportLayout scaled(const ReportLayout& l, double f)
{
    ReportLayout out = l;
    auto twips = [f](int v) { return int(std::floor(v * f)); };
    out.width = twips(l.width);
    out.font.size = l.font.size * f;
    for (ReportSection& s : out.sections) {
        s.height = int(std::ceil(s.height * f));
        for (ReportControl& c : s.controls) {
            c.left = twips(c.left);
            c.top = twips(c.top);
            c.width = twips(c.width);
            c.height = twips(c.height);
            c.lineWidth = std::max(1, twips(c.lineWidth));
            if (c.font)
                c.font->size *= f;
        }
    }
    return out;
}

}  // namespace

PageModel paginate(const ReportLayout& layout, const ReportRows& rows)
{
    const auto [from, to] = horizontalExtent(layout);
    const int room = layout.pageTwips().width() - layout.margins.left - layout.margins.right;
    if (to - from <= room)
        return Paginator(layout, rows, layout.margins.left - from).run();
    // Wider than the paper less its margins: the whole report is printed smaller, so that
    // nothing is cut at the paper's edge and the margins stay as set.
    const double f = std::max(room, 1440) / double(to - from);
    const ReportLayout fitted = scaled(layout, f);
    return Paginator(fitted, rows, layout.margins.left - int(std::floor(from * f))).run();
}

}  // namespace kesta
