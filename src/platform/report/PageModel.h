#pragma once
// The laid-out report: pages of positioned items in twips from the paper's top left
// corner. Plain data: the preview, the printer and the PDF writer draw it, tests read it.
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>
#include <vector>

#include "platform/report/ReportFonts.h"

namespace kesta {

struct PageItem {
    enum class Kind { Text, Line, Image, Barcode };
    Kind kind = Kind::Text;
    QString control;   // the layout's name of the control that made it
    int section = 0;   // section item 1..5
    int row = -1;      // data row of a detail band
    QRect rect;        // text: the box drawn into (clipped); line: from top left by size
    QString text;      // text, or the encoded text of a bar code
    FontSpec font;     // as the layout names it; printing substitutes installed families
    int alignment = 0; // 0 left, 1 right, 2 centre
    int lineWidth = 15;
    QImage image;               // stretched to rect
    std::vector<int> modules;   // bar code element widths, bar first, without quiet zones
    bool humanReadable = false; // bar code text under the bars
};

// Where a band landed, for checks of the paging.
struct PlacedBand {
    int section = 0;
    int row = -1;
    int top = 0;
    int height = 0;
};

struct Page {
    QList<PageItem> items;  // in drawing order
    QList<PlacedBand> bands;

    // Items made by a control, found by name ignoring case.
    QList<const PageItem*> itemsOf(const QString& control) const;
    const PageItem* item(const QString& control) const;  // the first, or nullptr
    QStringList texts() const;  // texts of the text items in drawing order
};

// How a text item is drawn and measured: aligned as the control says, from the top of its
// box, word-wrapped.
inline int textFlags(int alignment)
{
    const int h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    return h | Qt::AlignTop | Qt::TextWordWrap;
}

struct PageModel {
    QString name;   // layout name
    QString title;  // the preview window's title
    QSize pageSize; // twips, orientation applied
    QPageSize paper = QPageSize(QPageSize::A4);  // the paper a printer is asked for
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
};

}  // namespace kesta
