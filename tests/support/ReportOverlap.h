#pragma once
// Checks of a laid-out report page: where each text actually prints (its ink, not its box),
// whether two texts print over or against each other, and whether a text shows whole in its
// box. A result report's faults of this kind read as one word on paper ("CALCULATED166") or
// as a line of text cut at its edge, while every box looks right on its own.
#include <QFontMetricsF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "platform/report/PageModel.h"
#include "platform/report/ReportFonts.h"

namespace kesta::test {

// The least room, in twips, between two texts side by side: two blanks of a 10-point text,
// so that two columns never read as one line of words.
inline constexpr int kLeastTextGap = 100;

// Where the text of an item prints: the lines as wrapped in its box, aligned as the item
// says, from the box's top down to the last line's baseline, within the box (the page clips
// the text to it).
inline QRect textInk(const PageItem& it)
{
    const QFontMetricsF fm(reportfonts::twipsFont(it.font));
    const QRectF need = fm.boundingRect(QRectF(it.rect), textFlags(it.alignment), it.text);
    // Below the last baseline only descenders hang; the next line's capitals may meet them.
    const double below = fm.lineSpacing() - fm.ascent();
    QRectF ink(need.left(), need.top(), need.width(), std::max(1.0, need.height() - below));
    ink = ink.intersected(QRectF(it.rect));
    return ink.toAlignedRect();
}

// Whether the whole text shows in its box: no word wider than the box, no line below it.
inline bool textWhole(const PageItem& it)
{
    const QFontMetricsF fm(reportfonts::twipsFont(it.font));
    const QRectF need = fm.boundingRect(QRectF(0, 0, it.rect.width(), 1e7), textFlags(it.alignment), it.text);
    return need.width() <= it.rect.width() + 1 && need.height() <= it.rect.height() + 1;
}

inline QString describe(const PageItem& it)
{
    const QRect r = it.rect;
    return QStringLiteral("%1 \"%2\" (%3,%4 %5x%6)")
        .arg(it.control, it.text)
        .arg(r.left())
        .arg(r.top())
        .arg(r.width())
        .arg(r.height());
}

// Every text of the page that is cut, every two texts whose ink meets or comes closer side
// by side than kLeastTextGap, and every text under a picture other than those printed behind
// the texts on purpose (backdrops, by control name); one line each, empty when the page is
// sound.
inline QStringList textFaults(const Page& page, const QStringList& backdrops = {}, int leastGap = kLeastTextGap)
{
    QStringList faults;
    QList<const PageItem*> texts;
    for (const PageItem& it : page.items)
        if (it.kind == PageItem::Kind::Text && !it.text.trimmed().isEmpty())
            texts.append(&it);
    for (const PageItem* it : texts)
        if (!textWhole(*it))
            faults << QStringLiteral("cut: ") + describe(*it);
    for (int i = 0; i < texts.size(); ++i) {
        const QRect a = textInk(*texts[i]);
        for (int j = i + 1; j < texts.size(); ++j) {
            const QRect b = textInk(*texts[j]);
            const bool rowsMeet = a.top() < b.bottom() && b.top() < a.bottom();
            if (!rowsMeet)
                continue;
            const int gap = std::max(b.left() - a.right(), a.left() - b.right()) - 1;
            if (gap < leastGap)
                faults << QStringLiteral("%1 against %2 (%3 twips apart)")
                              .arg(describe(*texts[i]), describe(*texts[j]))
                              .arg(gap);
        }
    }
    // A picture (a logo, a signature) never lies over a text.
    for (const PageItem& img : page.items) {
        if (img.kind != PageItem::Kind::Image || backdrops.contains(img.control, Qt::CaseInsensitive))
            continue;
        for (const PageItem* it : texts)
            if (textInk(*it).intersects(img.rect))
                faults << QStringLiteral("%1 under the picture %2 (%3,%4 %5x%6)")
                              .arg(describe(*it), img.control)
                              .arg(img.rect.left())
                              .arg(img.rect.top())
                              .arg(img.rect.width())
                              .arg(img.rect.height());
    }
    return faults;
}

// textFaults of every page, each line led by its page number.
inline QStringList textFaults(const PageModel& m, const QStringList& backdrops = {}, int leastGap = kLeastTextGap)
{
    QStringList faults;
    for (int p = 0; p < m.pages.size(); ++p)
        for (const QString& f : textFaults(m.pages[p], backdrops, leastGap))
            faults << QStringLiteral("page %1: ").arg(p + 1) + f;
    return faults;
}

}  // namespace kesta::test
