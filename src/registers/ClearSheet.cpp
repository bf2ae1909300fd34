/*
 * Makes a copy of a workbook in which the top left block of one sheet is emptied and set in a
 * plain style, while the source file is only read. LibreOffice turns a temporary copy into flat
 * XML, blankBlockInFlatSpreadsheet rewrites that XML, and LibreOffice converts it back to the
 * source's own kind before the result goes to a new export path. The XML is streamed from a reader
 * to a writer; rows of the chosen sheet are the exception and are read whole into a Node, because
 * one element can stand for many rows or cells and may have to be split at the edge of the block.
 */
#include "registers/ClearSheet.h"

#include "platform/workbook/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace kesta::registers {

namespace {

// The style definition and the blanked cells both use this name, so they have to stay in step.
const QString kPlainStyle = QStringLiteral("kestaClearedArial10");
const QString kRow = QStringLiteral("table:table-row");
const QString kCell = QStringLiteral("table:table-cell");
const QString kCovered = QStringLiteral("table:covered-table-cell");
const QString kRowsRepeated = QStringLiteral("table:number-rows-repeated");
const QString kColumnsRepeated = QStringLiteral("table:number-columns-repeated");

// One element read whole (a row with its cells), names kept with their prefixes as written.
struct Node {
    QString name;
    // A list and not a map, so that attributes are written back in the order they were read.
    QList<QPair<QString, QString>> attributes;
    // Child elements and text nodes together, in document order.
    QList<Node> children;
    QString text;  // a text node when name is empty

    // An attribute that is missing and one that is empty both give an empty string.
    QString attribute(const QString& n) const
    {
        for (const auto& a : attributes)
            if (a.first == n)
                return a.second;
        return {};
    }
    void setAttribute(const QString& n, const QString& v)
    {
        for (auto& a : attributes)
            if (a.first == n) {
                a.second = v;
                return;
            }
        attributes.append({n, v});
    }
    void removeAttribute(const QString& n)
    {
        attributes.erase(std::remove_if(attributes.begin(), attributes.end(), [&n](const auto& a) { return a.first == n; }),
                         attributes.end());
    }
    // A missing or unreadable count converts to 0 and is raised to 1, which is what a missing
    // repeat attribute means in the format. setRepeated does the reverse and drops the attribute
    // for a count of 1.
    int repeated(const QString& n) const { return std::max(1, attribute(n).toInt()); }
    void setRepeated(const QString& n, int count)
    {
        if (count > 1)
            setAttribute(n, QString::number(count));
        else
            removeAttribute(n);
    }
};

// Reads the element the reader stands on, to its end.
Node readNode(QXmlStreamReader& r)
{
    Node n;
    n.name = r.qualifiedName().toString();
    for (const QXmlStreamAttribute& a : r.attributes())
        n.attributes.append({a.qualifiedName().toString(), a.value().toString()});
    // Each nested call reads up to and including its own end tag, so an end tag met in this loop
    // belongs to n. Comments and processing instructions inside the element are dropped.
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: n.children.append(readNode(r)); break;
        case QXmlStreamReader::Characters: n.children.append(Node{{}, {}, {}, r.text().toString()}); break;
        case QXmlStreamReader::EndElement: return n;
        default: break;
        }
    }
    // Reached when the document breaks off or is faulty inside the element; the caller finds the
    // fault through the reader's hasError.
    return n;
}

// The counterpart of readNode: a node without a name is text, and names go out with the prefix
// they were read with.
void writeNode(QXmlStreamWriter& w, const Node& n)
{
    if (n.name.isEmpty()) {
        w.writeCharacters(n.text);
        return;
    }
    w.writeStartElement(n.name);
    for (const auto& a : n.attributes)
        w.writeAttribute(a.first, a.second);
    for (const Node& c : n.children)
        writeNode(w, c);
    w.writeEndElement();
}

// An empty cell of the plain style standing for count columns, keeping a merge it starts.
Node blankCell(const Node& cell, int count)
{
    Node b;
    // Keeping the name leaves a covered cell covered, so a merge that runs through the block holds
    // its shape. Value, formula, type and content are not carried over, and that is what empties
    // the cell.
    b.name = cell.name;
    // A merge starts at a single cell, so the spans are copied only when the blank stands for one
    // column; on a repeated cell they would start the merge again in each column.
    if (count == 1)
        for (const char* span : {"table:number-columns-spanned", "table:number-rows-spanned"})
            if (const QString v = cell.attribute(QLatin1String(span)); !v.isEmpty())
                b.setAttribute(QLatin1String(span), v);
    b.setAttribute(QStringLiteral("table:style-name"), kPlainStyle);
    b.setRepeated(kColumnsRepeated, count);
    return b;
}

// The row (standing for count rows) with columns 1..columns blanked.
Node blankedRow(const Node& row, int count, int columns)
{
    // Copying the row first keeps its own attributes, such as its style; the children are then put
    // back one by one.
    Node out = row;
    out.children.clear();
    out.setRepeated(kRowsRepeated, count);
    int col = 1;
    for (const Node& c : row.children) {
        // Children that are not cells take up no column and pass through unchanged.
        if (c.name != kCell && c.name != kCovered) {
            out.children.append(c);
            continue;
        }
        // One cell element may straddle the edge of the block. With columns = 10, a cell repeated
        // 5 times from column 9 becomes a blank repeated min(5, 10 - 9 + 1) = 2 times, followed by
        // the original repeated 3 times, and col moves on to 14.
        const int n = c.repeated(kColumnsRepeated);
        if (col > columns) {
            out.children.append(c);
        } else {
            const int inBlock = std::min(n, columns - col + 1);
            out.children.append(blankCell(c, inBlock));
            if (n > inBlock) {
                Node rest = c;
                rest.setRepeated(kColumnsRepeated, n - inBlock);
                out.children.append(rest);
            }
        }
        col += n;
    }
    // A row that ends early is filled up to the edge, so the plain style covers the full width:
    // with col at 4 and columns = 10, one filler stands for 7 cells.
    if (col <= columns) {
        Node filler;
        filler.name = kCell;
        out.children.append(blankCell(filler, columns - col + 1));
    }
    return out;
}

// The writer must stand inside an open automatic-styles element, since this writes only the style
// itself.
void writePlainStyle(QXmlStreamWriter& w)
{
    w.writeStartElement(QStringLiteral("style:style"));
    w.writeAttribute(QStringLiteral("style:name"), kPlainStyle);
    w.writeAttribute(QStringLiteral("style:family"), QStringLiteral("table-cell"));
    w.writeAttribute(QStringLiteral("style:parent-style-name"), QStringLiteral("Default"));
    w.writeStartElement(QStringLiteral("style:text-properties"));
    w.writeAttribute(QStringLiteral("fo:font-family"), QStringLiteral("arial"));
    w.writeAttribute(QStringLiteral("fo:font-size"), QStringLiteral("10pt"));
    w.writeAttribute(QStringLiteral("fo:font-weight"), QStringLiteral("normal"));
    w.writeAttribute(QStringLiteral("fo:font-style"), QStringLiteral("normal"));
    w.writeEndElement();
    w.writeEndElement();
}

// The name of the sheet the document was left on; empty when it names none.
QString activeSheet(const QByteArray& fods)
{
    QXmlStreamReader r(fods);
    r.setNamespaceProcessing(false);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.qualifiedName() == QLatin1String("config:config-item") &&
            r.attributes().value(QLatin1String("config:name")) == QLatin1String("ActiveTable"))
            return r.readElementText();
        // The settings come ahead of the body in a flat document, so the search can stop here
        // without going through the cells.
        if (r.tokenType() == QXmlStreamReader::StartElement && r.qualifiedName() == QLatin1String("office:body"))
            break;
    }
    return {};
}

bool hasSheetNamed(const QByteArray& fods, const QString& name)
{
    QXmlStreamReader r(fods);
    r.setNamespaceProcessing(false);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.qualifiedName() == QLatin1String("table:table") &&
            r.attributes().value(QLatin1String("table:name")) == name)
            return true;
    return false;
}

}  // namespace

std::optional<QByteArray> blankBlockInFlatSpreadsheet(const QByteArray& fods, int rows, int columns, QString* error)
{
    QString target = activeSheet(fods);
    // A remembered name that matches no sheet is dropped. An empty target then means the first
    // sheet of the document.
    if (!target.isEmpty() && !hasSheetNamed(fods, target))
        target.clear();
    QXmlStreamReader r(fods);
    // With namespace processing off, the xmlns declarations arrive as ordinary attributes and are
    // copied with the rest. With it on they would be missing from attributes(), and the prefixes
    // written out would be undeclared.
    r.setNamespaceProcessing(false);
    QByteArray out;
    QXmlStreamWriter w(&out);
    // Keeps the style from being defined twice, as it can be written at either of two places
    // below.
    bool styled = false;
    // Only the first matching table is blanked, and this also tells at the end whether there was
    // one.
    bool sheetSeen = false;
    int tableDepth = 0;  // >0 inside the sheet to blank
    int nextRow = 1;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartDocument: w.writeStartDocument(); break;
        case QXmlStreamReader::EndDocument: w.writeEndDocument(); break;
        case QXmlStreamReader::Characters: w.writeCharacters(r.text().toString()); break;
        case QXmlStreamReader::Comment: w.writeComment(r.text().toString()); break;
        case QXmlStreamReader::ProcessingInstruction:
            w.writeProcessingInstruction(r.processingInstructionTarget().toString(),
                                         r.processingInstructionData().toString());
            break;
        case QXmlStreamReader::StartElement: {
            const QString name = r.qualifiedName().toString();
            if (tableDepth > 0 && name == kRow) {
                // This reads past the row's end tag, so a row never changes tableDepth and has to
                // be written out here in full.
                Node row = readNode(r);
                const int n = row.repeated(kRowsRepeated);
                if (nextRow > rows) {
                    writeNode(w, row);
                } else {
                    // A repeated row is split at the lower edge in the same way as a cell. With
                    // rows = 20 and nextRow = 18, a row repeated 10 times gives 3 blanked rows and
                    // 7 original ones. A sheet with fewer rows than the block gets none added.
                    const int inBlock = std::min(n, rows - nextRow + 1);
                    writeNode(w, blankedRow(row, inBlock, columns));
                    if (n > inBlock) {
                        row.setRepeated(kRowsRepeated, n - inBlock);
                        writeNode(w, row);
                    }
                }
                nextRow += n;
                break;
            }
            // A document that reaches its body without automatic styles gets a section of its own,
            // placed just before the body.
            if (name == QLatin1String("office:body") && !styled) {
                w.writeStartElement(QStringLiteral("office:automatic-styles"));
                writePlainStyle(w);
                w.writeEndElement();
                styled = true;
            }
            w.writeStartElement(name);
            for (const QXmlStreamAttribute& a : r.attributes())
                w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            // Inside the sheet each start tag adds one and each end tag takes one away, so the
            // count returns to 0 exactly at the end of that table, however deep its rows are
            // grouped.
            if (tableDepth > 0) {
                ++tableDepth;
            } else if (name == QLatin1String("table:table") && !sheetSeen &&
                       (target.isEmpty() || r.attributes().value(QLatin1String("table:name")) == target)) {
                sheetSeen = true;
                tableDepth = 1;
            }
            // This has to follow the attribute loop, because the writer accepts no more attributes
            // for an element once a child has been started.
            if (name == QLatin1String("office:automatic-styles") && !styled) {
                writePlainStyle(w);
                styled = true;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (tableDepth > 0)
                --tableDepth;
            w.writeEndElement();
            break;
        default: break;
        }
    }
    // A parse error also ends the loop, so the output may be cut short by then; it is discarded
    // and the reason returned.
    if (r.hasError() || !sheetSeen) {
        if (error)
            *error = r.hasError() ? r.errorString() : QStringLiteral("the workbook holds no sheet");
        return std::nullopt;
    }
    return out;
}

namespace {

// Runs LibreOffice without a window to turn input into a file of the given kind in outDir;
// the path of the file made, or empty with the reason.
QString convert(const QString& soffice, const QString& profile, const QString& input, const QString& kind,
                const QString& outDir, QString* error)
{
    // Blocks until LibreOffice is done, and writes to error without checking it, so the caller
    // must pass a valid pointer.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A home and profile of its own keep this run apart from a LibreOffice the user has open,
    // since two instances cannot share one profile.
    env.insert(QStringLiteral("HOME"), profile);
    p.setProcessEnvironment(env);
    p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"), kind,
                      QStringLiteral("--outdir"), outDir, input});
    if (!p.waitForStarted(30000)) {
        *error = QStringLiteral("LibreOffice could not be started: ") + p.errorString();
        return {};
    }
    if (!p.waitForFinished(180000)) {
        // After the kill the process is given time to end, so that it is not still running when
        // the QProcess object is destroyed.
        p.kill();
        p.waitForFinished(5000);
        *error = QStringLiteral("LibreOffice did not finish");
        return {};
    }
    // The expected name loses only the last suffix: stock.2.xls converted to fods is looked for as
    // stock.2.fods.
    const QString made = QDir(outDir).filePath(QFileInfo(input).completeBaseName() + u'.' + kind);
    // An exit code of 0 does not prove that a file was made, so the output must also exist and
    // hold something.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !QFileInfo(made).isFile() ||
        QFileInfo(made).size() == 0) {
        const QString said = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        *error = QStringLiteral("LibreOffice could not convert %1%2")
                     .arg(QFileInfo(input).fileName(), said.isEmpty() ? QString() : QStringLiteral(": ") + said);
        return {};
    }
    return made;
}

}  // namespace

QString blankedCopyOfWorkbook(const QString& labsWorkbook, int rows, int columns, QString* error)
{
    // The helpers report into this string, so they have somewhere to write even when the caller
    // passes no error pointer; fail hands the text on.
    QString why;
    auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return QString();
    };
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return fail(QStringLiteral("LibreOffice (soffice) is not installed"));
    // Both folders are deleted when the function returns, on failure as well, so the finished
    // workbook has to be copied out before that.
    QTemporaryDir work;
    QTemporaryDir profile;
    if (!work.isValid() || !profile.isValid())
        return fail(QStringLiteral("no temporary folder"));
    const QString kind = QFileInfo(labsWorkbook).suffix().toLower();
    // LibreOffice names what it makes after its input: the copy carries the lab's name.
    const QString copy = work.filePath(QFileInfo(labsWorkbook).fileName());
    if (!QFile::copy(labsWorkbook, copy))
        return fail(QStringLiteral("%1 could not be read").arg(labsWorkbook));
    // Separate folders keep input and output apart even when the kinds are equal: a workbook that
    // is itself fods would otherwise be converted onto its own name.
    const QString flatDir = work.filePath(QStringLiteral("flat"));
    const QString backDir = work.filePath(QStringLiteral("back"));
    QDir().mkpath(flatDir);
    QDir().mkpath(backDir);
    const QString flat = convert(soffice, profile.path(), copy, QStringLiteral("fods"), flatDir, &why);
    if (flat.isEmpty())
        return fail(why);
    QFile in(flat);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    const auto blanked = blankBlockInFlatSpreadsheet(in.readAll(), rows, columns, &why);
    in.close();
    if (!blanked)
        return fail(why);
    // The flat file is overwritten in place, so the second conversion starts from the same base
    // name. A short write counts as a failure.
    if (!in.open(QIODevice::WriteOnly | QIODevice::Truncate) || in.write(*blanked) != blanked->size())
        return fail(in.errorString());
    in.close();
    const QString back = convert(soffice, profile.path(), flat, kind, backDir, &why);
    if (back.isEmpty())
        return fail(why);
    const QString path = newExportPath(QFileInfo(labsWorkbook).completeBaseName(), u'.' + kind, &why);
    if (path.isEmpty())
        return fail(why);
    // The new name was claimed by an empty file of the exports' own permissions; the blanked
    // workbook is written into it.
    QFile made(back);
    QFile target(path);
    // From here on path exists on disk, so each failure removes it; otherwise an empty or partial
    // export would be left behind.
    if (!made.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QFile::remove(path);
        return fail(QStringLiteral("%1 could not be written").arg(path));
    }
    const QByteArray content = made.readAll();
    // Writes are buffered, so the flush is needed to bring out an error such as a full disk before
    // the path is returned as good.
    if (target.write(content) != content.size() || !target.flush()) {
        // Closed before the removal, because Windows does not delete a file that is still open.
        target.close();
        QFile::remove(path);
        return fail(QStringLiteral("%1 could not be written").arg(path));
    }
    return path;
}

}  // namespace kesta::registers
