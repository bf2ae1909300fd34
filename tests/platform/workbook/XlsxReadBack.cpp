/*
 * Turns a saved .xlsx into plain values, fonts and widths that tests can compare. part() unzips
 * one XML part into memory. readXlsx loads the workbook-wide parts first, because cells refer by
 * index to shared strings and cell formats, and then resolves those indexes sheet by sheet. A
 * required part that is missing, or a sheet that is not well-formed XML, gives an empty result.
 */
#include "platform/workbook/XlsxReadBack.h"

#include <QHash>
#include <QProcess>
#include <QXmlStreamReader>

namespace kesta::test {

namespace {

// unzip -p writes the member to standard output. The arguments go as a list without a shell, so
// spaces in the path need no quoting. error must not be null: both failure paths write to it.
std::optional<QByteArray> part(const QString& path, const QString& member, QString* error)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    if (!unzip.waitForStarted(10000)) {
        *error = QStringLiteral("the unzip program could not be started");
        return std::nullopt;
    }
    unzip.waitForFinished(30000);
    if (unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0) {
        *error = QStringLiteral("%1 has no part %2").arg(path, member);
        return std::nullopt;
    }
    return unzip.readAllStandardOutput();
}

// The text of every <t> inside the current element, up to its end.
QString texts(QXmlStreamReader& x, const QString& endName)
{
    QString s;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"t")
            s += x.readElementText();
        else if (x.isEndElement() && x.name() == endName)
            break;
    }
    return s;
}

struct Font {
    QString name;
    double size = 0;
    bool bold = false;
};

}  // namespace

std::optional<QList<ReadSheet>> readXlsx(const QString& path, QString* error)
{
    QString why;
    auto fail = [&]() -> std::optional<QList<ReadSheet>> {
        if (error)
            *error = why;
        return std::nullopt;
    };

    // All three are tried before the check, and a later failure overwrites the reason: for a file
    // that is not there, the message names xl/styles.xml.
    const auto workbook = part(path, QStringLiteral("xl/workbook.xml"), &why);
    const auto rels = part(path, QStringLiteral("xl/_rels/workbook.xml.rels"), &why);
    const auto styles = part(path, QStringLiteral("xl/styles.xml"), &why);
    if (!workbook || !rels || !styles)
        return fail();
    QString ignored;
    // A workbook without texts needs no such part, so its absence is no error and the list of
    // strings stays empty.
    const QByteArray strings = part(path, QStringLiteral("xl/sharedStrings.xml"), &ignored).value_or(QByteArray());

    QHash<QString, QString> targets;
    for (QXmlStreamReader x(*rels); !x.atEnd();)
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"Relationship")
            targets.insert(x.attributes().value(QLatin1String("Id")).toString(), x.attributes().value(QLatin1String("Target")).toString());

    // Cells refer to these by position from 0, so an empty string must still take its place.
    QStringList shared;
    for (QXmlStreamReader x(strings); !x.atEnd();)
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"si")
            shared << texts(x, QStringLiteral("si"));

    // A cell's style is a position in both xf lists, which give a font position and a number
    // format id. Format ids are not positions, hence the hash.
    QList<Font> fonts;
    QList<int> xfFonts;
    QList<int> xfNumFmts;
    QHash<int, QString> numFmts;
    {
        QXmlStreamReader x(*styles);
        // cellStyleXfs holds xf elements too; counting those would shift the positions that cells
        // use.
        bool inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const auto n = x.name();
                // The b, sz and name elements that follow fill the font started last. A b without
                // val means bold.
                if (n == u"font")
                    fonts.append(Font{});
                else if (n == u"b" && !fonts.isEmpty())
                    fonts.last().bold = x.attributes().value(QLatin1String("val")) != u"0";
                else if (n == u"sz" && !fonts.isEmpty())
                    fonts.last().size = x.attributes().value(QLatin1String("val")).toDouble();
                else if (n == u"name" && !fonts.isEmpty())
                    fonts.last().name = x.attributes().value(QLatin1String("val")).toString();
                else if (n == u"cellXfs")
                    inCellXfs = true;
                else if (n == u"numFmt")
                    numFmts.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                   x.attributes().value(QLatin1String("formatCode")).toString());
                else if (n == u"xf" && inCellXfs) {
                    xfFonts << x.attributes().value(QLatin1String("fontId")).toInt();
                    xfNumFmts << x.attributes().value(QLatin1String("numFmtId")).toInt();
                }
            } else if (x.isEndElement() && x.name() == u"cellXfs") {
                inCellXfs = false;
            }
        }
    }

    QList<ReadSheet> sheets;
    QStringList sheetParts;
    for (QXmlStreamReader x(*workbook); !x.atEnd();) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet") {
            ReadSheet s;
            s.name = x.attributes().value(QLatin1String("name")).toString();
            sheets << s;
            // Targets are relative to the xl folder: worksheets/sheet1.xml becomes
            // xl/worksheets/sheet1.xml. One with a leading slash counts from the archive root and
            // only loses the slash.
            QString target = targets.value(x.attributes().value(QLatin1String("r:id")).toString());
            sheetParts << (target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target);
        }
    }

    for (int i = 0; i < sheets.size(); ++i) {
        const auto xml = part(path, sheetParts[i], &why);
        if (!xml)
            return fail();
        ReadSheet& sheet = sheets[i];
        QXmlStreamReader x(*xml);
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            if (x.name() == u"col") {
                const int min = x.attributes().value(QLatin1String("min")).toInt();
                const int max = x.attributes().value(QLatin1String("max")).toInt();
                // One col element can cover several columns: min 2 and max 4 store the same width
                // under 2, 3 and 4.
                for (int c = min; c <= max; ++c)
                    sheet.widths[c] = x.attributes().value(QLatin1String("width")).toDouble();
            } else if (x.name() == u"c") {
                const QString ref = x.attributes().value(QLatin1String("r")).toString();
                const QString type = x.attributes().value(QLatin1String("t")).toString();
                const int style = x.attributes().value(QLatin1String("s")).toInt();
                ReadCell cell;
                const Font font = fonts.value(xfFonts.value(style));
                cell.fontName = font.name;
                cell.fontSize = font.size;
                cell.bold = font.bold;
                // Only custom formats are listed in the styles, so a built-in one gives an empty
                // code.
                cell.numberFormat = numFmts.value(xfNumFmts.value(style));
                QString raw;
                while (!x.atEnd()) {
                    x.readNext();
                    if (x.isStartElement() && x.name() == u"v")
                        raw = x.readElementText();
                    else if (x.isStartElement() && x.name() == u"is")
                        raw = texts(x, QStringLiteral("is"));
                    else if (x.isEndElement() && x.name() == u"c")
                        break;
                }
                // For type s, raw is a position: "2" means the third shared string. Dates arrive
                // as plain numbers. An empty raw leaves the value invalid, but the cell is still
                // stored, so a formatted blank differs from no cell.
                if (type == u"s")
                    cell.value = shared.value(raw.toInt());
                else if (type == u"inlineStr" || type == u"str")
                    cell.value = raw;
                else if (!raw.isEmpty())
                    cell.value = raw.toDouble();
                sheet.cells.insert(ref, cell);
            }
        }
        // Malformed XML ends the loop just as the normal end does; without this check a cut-off
        // sheet would pass with part of its cells.
        if (x.hasError()) {
            why = QStringLiteral("%1: %2").arg(sheetParts[i], x.errorString());
            return fail();
        }
    }
    return sheets;
}

}  // namespace kesta::test
