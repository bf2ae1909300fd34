#pragma once
// A report layout as data: the report's own properties, its five sections and their
// controls, in twips (1440 to the inch, 15 to a pixel at 96 dpi).
//
// Layouts are JSON files. The program's own live in the resource folder
// ":/kesta/report/layouts/"; a lab replaces one by putting a file of the same name in the
// program folder's "layouts/" folder. A layout is either complete (it lists its five
// sections) or names a base layout and says only what differs. The format:
//
//   complete:  { "caption": "CULTURE", "width": 11834,
//                "font": {"family": "Arial", "size": 8.25},
//                "margins": {"top": 360, "left": 360, "right": 360, "bottom": 360},
//                "page": {"size": "A4", "orientation": "portrait"}   (or "width"/"height")
//                "sections": [ {"name": "Section4", "height": 0, "controls": [...]}, x5 ] }
//   control:   {"name": "lblhd1", "kind": "label|text|line|image|barcode",
//               "left": 0, "top": 200, "width": 11205, "height": 600,
//               "caption": "...", "field": "COLUMN", "format": "0.00",
//               "font": {"family": "Times New Roman", "size": 18, "bold": true, "weight": 300},
//               "align": "left|right|centre" (or 0|1|2), "grow": true, "visible": false,
//               "picture": "file", "lineWidth": 15, "text": true, "pageNumbers": true}
//   derived:   { "base": "RPTCU", "caption": ..., "width": ..., (any report property)
//                "sectionHeights": {"3": 285, "5": 3015},
//                "set": {"Text1": {"font": {"size": 11.25}}, "LBLUHID": {"visible": true}},
//                "hide": ["IMG2"], "remove": ["LBLHD1"],
//                "add": [{"section": 2, "name": "LBLX", "kind": "label", ...}] }
//
// Sections are addressed 1 to 5: report header, page header, detail, page footer, report
// footer. A file whose base is its own name builds on the program's layout of that name.
// Unknown properties are refused (a misspelt one would otherwise be silently ignored);
// "note" holds free text for the layout's author.
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <optional>

#include "platform/report/ReportFonts.h"

class QJsonObject;

namespace kesta {

enum class ControlKind { Label, TextBox, Line, Image, Barcode };

// Alignment codes as the forms write them.
enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

struct ReportControl {
    QString name;
    ControlKind kind = ControlKind::Label;
    int left = 0, top = 0, width = 0, height = 0;  // twips, from the section's top left
    bool visible = true;
    QString caption;           // label text; the encoded text of an unbound bar code
    QString field;             // bound column of a text box or bar code
    QString format;            // number pattern ("0.00") for a bound number; empty: as stored
    std::optional<FontSpec> font;  // none: the report font
    int alignment = AlignLeft;
    bool canGrow = false;
    QString pictureFile;       // as the layout names it
    QImage picture;            // stretched to the box; null prints nothing
    int lineWidth = 15;        // pen of a line, twips
    bool humanReadable = false;  // bar code: its text printed under the bars
    bool pageNumbers = false;  // caption's %p / %P become page number / page count

    bool isText() const { return kind == ControlKind::Label || kind == ControlKind::TextBox; }
};

struct ReportSection {
    QString name;
    int height = 0;
    bool visible = true;
    QList<ReportControl> controls;
};

// Margins in twips from the paper's edges. Sections start at the left margin; the right
// margin is kept as the forms set it, the report width bounds what prints.
struct Margins {
    int top = 360, left = 360, right = 360, bottom = 360;
    bool operator==(const Margins&) const = default;
};

struct ReportLayout {
    static constexpr int kSectionCount = 5;
    enum Item { ReportHeader = 1, PageHeader = 2, Detail = 3, PageFooter = 4, ReportFooter = 5 };

    QString name;
    QString caption;
    int width = 0;
    FontSpec font;
    Margins margins;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<ReportSection> sections;  // always five, in item order
    // The report footer keeps with the last this many detail rows that print text: when it
    // does not fit below them, they go over to the next page with it. Set by the form.
    int keepFooterWith = 0;

    // Page size in twips, orientation applied.
    QSize pageTwips() const;
    ReportSection* section(int item);
    const ReportSection* section(int item) const;
    // Section item and index of a control found by name ignoring case; nullopt if none.
    std::optional<std::pair<int, int>> find(const QString& controlName) const;
    FontSpec fontOf(const ReportControl& c) const { return c.font.value_or(font); }
};

namespace reportlayouts {

// The folder a lab puts its own layout files in.
QString labFolder();

// Loads a layout by name (lab file first, then the program's own), with its bases
// resolved. Empty, with the reason in *error and the log, when it cannot be built. A lab
// file that is broken is logged and the program's own layout is used.
std::optional<ReportLayout> load(const QString& name, QString* error = nullptr);

// Builds a layout from JSON text; a base it names is loaded by name as above.
std::optional<ReportLayout> fromJson(const QString& name, const QByteArray& json,
                                     QString* error = nullptr);

// Names of the program's own layouts.
QStringList builtInNames();

}  // namespace reportlayouts

}  // namespace kesta
