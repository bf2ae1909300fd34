#pragma once
// Fonts of the report layouts. Layouts name the Windows faces the lab's forms were drawn
// with (Arial, Times New Roman, Calibri...); on this system they print with installed
// families of the same metrics, so texts keep their widths and line breaks.
#include <QFont>
#include <QString>

namespace kesta {

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 8.25;  // points
    int weight = 400;    // 100..900; 700 is bold
    bool italic = false;
    bool underline = false;

    bool bold() const { return weight >= 600; }
    bool operator==(const FontSpec&) const = default;
};

namespace reportfonts {

// The installed family that prints a layout's family: the family itself when installed,
// else the first installed of its metric-compatible stand-ins, else Liberation Sans.
QString resolveFamily(const QString& family);

// The families tried for a layout family, best first (empty for a family the table does
// not know).
QStringList candidates(const QString& family);

// A QFont for drawing in twips: its pixel size is the point size in twips (1 pt = 20
// twips), so a painter scaled to twips draws it at its true size on every device, and the
// same font measures text for the page model.
QFont twipsFont(const FontSpec& fontSpec);

// Registers the substitution table with Qt, so widgets asking for "Arial" or "Calibri"
// get the same stand-ins as the printed reports.
void installSubstitutions();

}  // namespace reportfonts

}  // namespace kesta
