/*
 * Maps the font families that layouts name to installed ones and builds the fonts that draw and
 * measure reports in twips. A FontSpec goes through twipsFont to resolveFamily, which tries the
 * family itself, then its row of the table, then a fixed fallback, and remembers the answer. The
 * set of installed families is read once, at the first question, so the Qt GUI application must
 * exist by then and fonts added later are not noticed. installSubstitutions hands the same table
 * to Qt.
 */
#include "platform/report/ReportFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <cmath>

namespace kesta::reportfonts {

namespace {

struct Entry {
    const char* windowsName;
    const char* standIns;  // '|' separated, best first
};

// Metric-compatible families first (same advance widths, so lines break where the layout's
// author saw them break), then look-alikes.
const Entry kTable[] = {
    {"Arial", "Liberation Sans|Arimo|Nimbus Sans|DejaVu Sans"},
    {"Helvetica", "Liberation Sans|Nimbus Sans|Arimo|DejaVu Sans"},
    {"Arial Narrow", "Liberation Sans Narrow|Nimbus Sans Narrow|Liberation Sans"},
    {"Times New Roman", "Liberation Serif|Tinos|Nimbus Roman|DejaVu Serif"},
    {"Times", "Liberation Serif|Nimbus Roman|DejaVu Serif"},
    {"Bookman Old Style", "URW Bookman|DejaVu Serif|Liberation Serif"},
    {"Calibri", "Carlito|Liberation Sans"},
    {"Cambria", "Caladea|Liberation Serif"},
    {"Courier New", "Liberation Mono|Cousine|Nimbus Mono PS|DejaVu Sans Mono"},
    {"MS Sans Serif", "Liberation Sans|DejaVu Sans"},
    {"Microsoft Sans Serif", "Liberation Sans|DejaVu Sans"},
    {"Tahoma", "DejaVu Sans|Liberation Sans"},
    {"Verdana", "DejaVu Sans|Liberation Sans"},
    {"Segoe UI", "Liberation Sans|DejaVu Sans"},
};

bool installed(const QString& family)
{
    // Qt names a family that several foundries ship as "Family [foundry]".
    static const QSet<QString> families = [] {
        QSet<QString> s;
        for (QString f : QFontDatabase::families()) {
            // "Helvetica [Adobe]" is cut at the bracket and stored as "helvetica", so a layout's
            // plain name matches whichever foundry's version is there.
            if (const qsizetype at = f.indexOf(QLatin1String(" [")); at > 0 && f.endsWith(QLatin1Char(']')))
                f.truncate(at);
            s.insert(f.toLower());
        }
        return s;
    }();
    return families.contains(family.trimmed().toLower());
}

}  // namespace

QStringList candidates(const QString& family)
{
    const QString f = family.trimmed();
    for (const Entry& e : kTable)
        if (f.compare(QLatin1String(e.windowsName), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(e.standIns).split(QLatin1Char('|'));
    return {};
}

QString resolveFamily(const QString& family)
{
    static QMutex mutex;
    static QHash<QString, QString> cache;
    const QString key = family.trimmed().toLower();
    // Held for the whole search, so threads asking together cannot change the hash at once and
    // each family is searched for once.
    QMutexLocker lock(&mutex);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // The real face wins where it is installed (a Windows desk); otherwise its stand-ins.
    QString chosen = !key.isEmpty() && installed(family.trimmed()) ? family.trimmed() : QString();
    for (const QString& c : candidates(family)) {
        if (!chosen.isEmpty())
            break;
        if (installed(c))
            chosen = c;
    }
    if (chosen.isEmpty())
        chosen = QStringLiteral("Liberation Sans");
    cache.insert(key, chosen);
    return chosen;
}

QFont twipsFont(const FontSpec& fontSpec)
{
    QFont f(resolveFamily(fontSpec.family));
    // 8.25 pt becomes 165 pixels, one pixel per twip. Qt refuses a pixel size of zero or less,
    // hence the lower bound of 1.
    f.setPixelSize(std::max(1, int(std::lround(fontSpec.size * 20.0))));
    f.setWeight(QFont::Weight(std::clamp(fontSpec.weight, 100, 900)));
    f.setItalic(fontSpec.italic);
    f.setUnderline(fontSpec.underline);
    // Outlines without hinting scale linearly, so what is measured in twips is what any
    // printer or the PDF draws.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferQuality));
    return f;
}

void installSubstitutions()
{
    for (const Entry& e : kTable) {
        QStringList present;
        for (const QString& c : QString::fromLatin1(e.standIns).split(QLatin1Char('|')))
            if (installed(c))
                present << c;
        // Where the real face is installed nothing is registered, so it stays the first choice as
        // in resolveFamily.
        if (!present.isEmpty() && !installed(QLatin1String(e.windowsName)))
            QFont::insertSubstitutions(QLatin1String(e.windowsName), present);
    }
}

}  // namespace kesta::reportfonts
