#pragma once
// Turns a layout and its rows into pages.
#include "platform/report/PageModel.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportRows.h"

namespace kesta {

// Lays out the report: the report header once at the top of the first page, the page
// header at the top of every page, one detail band per row (a band that does not fit
// starts a new page; bands are never split), the report footer once after the last band
// (on a new page when it does not fit) and the page footer at the bottom of every page.
// Texts of controls that can grow are word-wrapped and measured with the real font; the
// growth moves what lies below the control down and makes its band taller.
PageModel paginate(const ReportLayout& layout, const ReportRows& rows);

// The text a control prints for a row: its caption, or its bound column's value (a
// number pattern applied when the control has one).
QString controlText(const ReportControl& c, const ReportRows& rows, int row);

// Height in twips of text word-wrapped into a box of the given width.
int wrappedTextHeight(const FontSpec& font, int width, const QString& text);

// How far down the letters of a text of that wrapped height reach: to its last line's
// baseline. Texts of one band never overlap by this height.
int inkHeight(const FontSpec& font, int wrappedHeight);

}  // namespace kesta
