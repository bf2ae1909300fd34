#pragma once
// Checks of a laid-out page as the paper shows it: whether a text shows whole in its box,
// and whether any two printed things (texts, bar codes, pictures, rules) lie over each other.
//
// A text counts by its ink, not by its box: the lines as they are aligned in the box, from
// the top of the first line's capitals down to the last line's baseline. So a right-aligned amount in a wide box
// does not meet a caption that only its empty part covers, and two lines of text stacked
// one under the other may share the room of a descender.
#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <QRect>
#include <QStringList>

#include "platform/report/PageModel.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportPages.h"

namespace kesta::test {

// Whether the text shows whole in its box: no word cut at the side, no line cut at the foot.
inline bool showsWhole(const PageItem& it)
{
    if (it.kind != PageItem::Kind::Text)
        return true;
    const QFontMetricsF fm(reportfonts::twipsFont(it.font));
    const QRectF need = fm.boundingRect(QRectF(0, 0, it.rect.width(), 1e7), textFlags(it.alignment), it.text);
    return need.width() <= it.rect.width() + 1 && need.height() <= it.rect.height() + 1;
}

// Where an item puts ink on the page; an empty rectangle when it puts none.
inline QRect inkRect(const PageItem& it)
{
    switch (it.kind) {
    case PageItem::Kind::Text: {
        if (it.text.trimmed().isEmpty())
            return {};
        const QFontMetricsF fm(reportfonts::twipsFont(it.font));
        const QRectF lines = fm.boundingRect(QRectF(it.rect), textFlags(it.alignment), it.text);
        const int above = std::max(0, int(std::floor(fm.ascent() - fm.capHeight())));
        const int down = std::min(it.rect.height(), inkHeight(it.font, int(std::ceil(lines.height()))));
        const int left = std::max(it.rect.left(), int(std::floor(lines.left())));
        const int right = std::min(it.rect.left() + it.rect.width(), int(std::ceil(lines.right())));
        return QRect(left, it.rect.top() + above, std::max(0, right - left), std::max(0, down - above));
    }
    case PageItem::Kind::Line:
        // A rule is drawn along the top of its box, one twip high for the check.
        return QRect(it.rect.left(), it.rect.top(), std::max(1, it.rect.width()), std::max(1, it.rect.height()));
    case PageItem::Kind::Image:
    case PageItem::Kind::Barcode:
        return it.rect;
    }
    return {};
}

inline QString describe(const PageItem& it)
{
    const QRect r = inkRect(it);
    return QStringLiteral("%1 \"%2\" (%3,%4 %5x%6)")
        .arg(it.control, it.text.left(40))
        .arg(r.left())
        .arg(r.top())
        .arg(r.width())
        .arg(r.height());
}

// Every pair of items on the page whose ink meets, one line each. Two rules may cross (a
// frame).
inline QStringList overprints(const Page& page, int pageNumber = 1)
{
    QStringList out;
    for (int i = 0; i < page.items.size(); ++i)
        for (int j = i + 1; j < page.items.size(); ++j) {
            const PageItem& a = page.items[i];
            const PageItem& b = page.items[j];
            if (a.kind == PageItem::Kind::Line && b.kind == PageItem::Kind::Line)
                continue;
            const QRect ra = inkRect(a), rb = inkRect(b);
            if (ra.isEmpty() || rb.isEmpty() || !ra.intersects(rb))
                continue;
            out << QStringLiteral("page %1: %2 prints over %3").arg(pageNumber).arg(describe(a), describe(b));
        }
    return out;
}

}  // namespace kesta::test
