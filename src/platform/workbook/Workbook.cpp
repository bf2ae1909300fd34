/*
 * Collects sheets of cells in memory and writes them as one xlsx file through libxlsxwriter. Cells
 * are kept sparsely under a row and column pair counted from 1; writeSheet turns these into the
 * library's positions from 0 and picks the cell type from the value. save() writes to a temporary
 * file beside the destination, then moves it there. The functions at the end claim a fresh export
 * name, which save() can then overwrite, and open a file in the program the desktop has for it.
 */
#include "platform/workbook/Workbook.h"

#include "common/AppPaths.h"
#include "common/Log.h"
#include "platform/forms/BusyCursor.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <xlsxwriter.h>

namespace kesta {

// ---- sheet ----------------------------------------------------------------------------

bool Worksheet::inside(int row, int column)
{
    return row >= 1 && row <= MaxRow && column >= 1 && column <= MaxColumn;
}

bool Worksheet::setCell(int row, int column, const QVariant& value)
{
    if (!inside(row, column))
        return false;
    // Creates the cell when it is new; an existing one keeps its font, just as setFont keeps the
    // value.
    cells_[{row, column}].value = value;
    return true;
}

bool Worksheet::setFont(int row, int column, const CellFont& font)
{
    if (!inside(row, column))
        return false;
    cells_[{row, column}].font = font;
    return true;
}

bool Worksheet::setCell(int row, int column, const QVariant& value, const CellFont& font)
{
    if (!inside(row, column))
        return false;
    const QPair<int, int> at{row, column};
    // Cells usually filled row by row arrive in key order, and the hint at the end then spares the
    // search through the map. The isEmpty test comes first because lastKey needs at least one
    // entry.
    if (cells_.isEmpty() || cells_.lastKey() < at)
        cells_.insert(cells_.cend(), at, Cell{value, font});
    else
        cells_.insert(at, Cell{value, font});
    return true;
}

bool Worksheet::setColumnWidth(int column, double width)
{
    if (column < 1 || column > MaxColumn || width < 0)
        return false;
    widths_[column] = width;
    return true;
}

// ---- workbook -------------------------------------------------------------------------

namespace {

// Tests the name against the sheets already there, ignoring case: with a sheet Data present, DATA
// is refused. The length counts UTF-16 units, so a character outside the basic plane takes two of
// the 31.
bool validSheetName(const QString& name, const std::deque<Worksheet>& existing)
{
    if (name.isEmpty() || name.size() > 31 || name.startsWith(u'\'') || name.endsWith(u'\''))
        return false;
    for (const QChar c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            return false;
    for (const Worksheet& s : existing)
        if (s.name().compare(name, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

// Goes by the stored type, not by the content: a string such as 007 is no number here and reaches
// the sheet as text with its zeros.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QString lxwError(lxw_error e) { return QString::fromUtf8(lxw_strerror(e)); }

// The formats of one file: one per distinct font and kind of cell, made on first use. A
// date cell carries the day/month/year format whatever the reader's locale.
class Formats {
public:
    explicit Formats(lxw_workbook* wb) : wb_(wb) {}
    // Returns null for a cell with neither font nor date, which the library takes as its default
    // format. The same font on a date and on a number makes two formats. They belong to the
    // workbook, so none is freed here and none may be used after workbook_close.
    lxw_format* of(const std::optional<CellFont>& font, bool date)
    {
        if (!font && !date)
            return nullptr;
        for (const Made& m : made_)
            if (m.font == font && m.date == date)
                return m.format;
        lxw_format* fmt = workbook_add_format(wb_);
        if (!fmt)
            return nullptr;
        if (font && !font->name.isEmpty()) {
            names_.append(font->name.toUtf8());
            format_set_font_name(fmt, names_.last().constData());
        }
        if (font && font->size > 0)
            format_set_font_size(fmt, font->size);
        if (font && font->bold)
            format_set_bold(fmt);
        if (date)
            format_set_num_format(fmt, "dd/mm/yyyy");
        made_.append({font, date, fmt});
        return fmt;
    }

private:
    struct Made {
        std::optional<CellFont> font;
        bool date;
        lxw_format* format;
    };
    lxw_workbook* wb_;
    QList<Made> made_;
    QList<QByteArray> names_;
};

bool writeSheet(lxw_worksheet* ws, const Worksheet& sheet, Formats& formats, QString* error)
{
    for (auto it = sheet.columnWidths().cbegin(); it != sheet.columnWidths().cend(); ++it) {
        const auto col = static_cast<lxw_col_t>(it.key() - 1);
        if (lxw_error e = worksheet_set_column(ws, col, col, it.value(), nullptr); e != LXW_NO_ERROR) {
            *error = lxwError(e);
            return false;
        }
    }
    int cells = 0;
    for (auto it = sheet.cells().cbegin(); it != sheet.cells().cend(); ++it) {
        // One call in 16384 cells keeps the cost low: a million cells make 61 calls.
        if (++cells % 16384 == 0)
            BusyCursor::keepPainted();  // a year's register has millions of cells
        const auto row = static_cast<lxw_row_t>(it.key().first - 1);
        const auto col = static_cast<lxw_col_t>(it.key().second - 1);
        const QVariant& v = it.value().value;
        // An invalid QDate does not count as a date; it falls through to the branches below and
        // ends as an empty cell.
        const bool date = v.typeId() == QMetaType::QDate && v.toDate().isValid();
        lxw_format* fmt = formats.of(it.value().font, date);
        lxw_error e = LXW_NO_ERROR;
        if (date) {
            const QDate d = v.toDate();
            lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0.0};
            e = worksheet_write_datetime(ws, row, col, &dt, fmt);
        } else if (!v.isValid() || v.isNull()) {
            // An empty cell is written only if it has a format to show; otherwise nothing goes
            // into the file for it.
            if (fmt)
                e = worksheet_write_blank(ws, row, col, fmt);
        } else if (isNumber(v)) {
            e = worksheet_write_number(ws, row, col, v.toDouble(), fmt);
        } else {
            const QByteArray text = v.toString().toUtf8();
            e = text.isEmpty() ? (fmt ? worksheet_write_blank(ws, row, col, fmt) : LXW_NO_ERROR)
                               : worksheet_write_string(ws, row, col, text.constData(), fmt);
        }
        if (e != LXW_NO_ERROR) {
            *error = QStringLiteral("%1 (sheet %2, row %3, column %4)")
                         .arg(lxwError(e), sheet.name())
                         .arg(it.key().first)
                         .arg(it.key().second);
            return false;
        }
    }
    return true;
}

}  // namespace

// An unnamed sheet gets the first free SheetN, counting from the number of sheets plus one: with
// Data and sheet3 present, Sheet3 is taken and it becomes Sheet4. A given name that is not valid
// adds nothing and returns null. The sheets sit in a deque, so pointers returned earlier stay good
// when more are added.
Worksheet* Workbook::addSheet(const QString& name)
{
    QString n = name;
    if (n.isEmpty()) {
        int i = static_cast<int>(sheets_.size()) + 1;
        do
            n = QStringLiteral("Sheet%1").arg(i++);
        while (!validSheetName(n, sheets_));
    }
    if (!validSheetName(n, sheets_))
        return nullptr;
    sheets_.emplace_back(n);
    return &sheets_.back();
}

bool Workbook::save(const QString& path, QString* error) const
{
    // writeSheet needs somewhere to put its message even when the caller passes no error pointer.
    QString reason;
    auto fail = [&](const QString& why) {
        reason = why;
        logWarning(QStringLiteral("workbook %1 not written: %2").arg(path, why));
        if (error)
            *error = why;
        return false;
    };
    if (sheets_.empty())
        return fail(QStringLiteral("the workbook has no sheet"));

    // The file is written beside its destination and moved into place only when complete,
    // so a failed save never leaves a broken workbook under the wanted name.
    const QFileInfo target(path);
    // Being in the same folder, the file can be renamed into place without a copy between file
    // systems. Until setAutoRemove(false) below, each early return deletes it.
    QTemporaryFile part(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!part.open())
        return fail(QStringLiteral("cannot write in %1: %2").arg(target.absolutePath(), part.errorString()));
    const QString partPath = part.fileName();
    // Closed but not removed: the library opens the file again by its name.
    part.close();

    const QByteArray fileName = QFile::encodeName(partPath);
    lxw_workbook* wb = workbook_new(fileName.constData());
    if (!wb)
        return fail(QStringLiteral("cannot create the workbook"));
    Formats formats(wb);
    bool ok = true;
    for (const Worksheet& sheet : sheets_) {
        const QByteArray sheetName = sheet.name().toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.constData());
        if (!ws) {
            reason = QStringLiteral("sheet name not accepted: %1").arg(sheet.name());
            // Leaves the loop instead of returning, so that workbook_close still runs and frees
            // the workbook.
            ok = false;
            break;
        }
        if (!writeSheet(ws, sheet, formats, &reason)) {
            ok = false;
            break;
        }
    }
    // workbook_close writes the file and frees the workbook in every case.
    const lxw_error closed = workbook_close(wb);
    // An earlier error keeps its reason; the result of closing counts only when all sheets were
    // written.
    if (ok && closed != LXW_NO_ERROR) {
        ok = false;
        reason = lxwError(closed);
    }
    if (!ok)
        return fail(reason);

    // QFile::rename does not overwrite, so an existing file has to go first. An empty file left by
    // newExportPath is replaced this way as well.
    if (QFile::exists(path) && !QFile::remove(path))
        return fail(QStringLiteral("cannot replace %1").arg(path));
    if (!QFile::rename(partPath, path))
        return fail(QStringLiteral("cannot move the workbook to %1").arg(path));
    part.setAutoRemove(false);
    return true;
}

// ---- files and the desktop -------------------------------------------------------------

QString newExportPath(const QString& baseName, const QString& suffix, QString* error)
{
    QDir dir(AppPaths::exportsDir());
    if (!dir.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(dir.path());
        return {};
    }
    const QString stem = baseName + QDateTime::currentDateTime().toString(QStringLiteral("_yyyyMMdd_HHmmss"));
    // The names tried are the stem alone, then stem_2, stem_3 and so on up to stem_999. The suffix
    // is appended as given, so it has to bring its own dot.
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? stem + suffix : QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(suffix);
        QFile f(dir.filePath(name));
        // Creating the file claims the name; another export in the same second gets the next.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.close();
            return f.fileName();
        }
        // If the file does not exist after the failed open, the name was not the obstacle, and
        // further numbers would fail the same way.
        if (!f.exists()) {
            if (error)
                *error = QStringLiteral("cannot create %1: %2").arg(f.fileName(), f.errorString());
            return {};
        }
    }
    if (error)
        *error = QStringLiteral("no free file name in %1").arg(dir.path());
    return {};
}

namespace {
// A static inside the function is built on first use, so it is ready even for a call made during
// program start.
SpreadsheetOpener& opener()
{
    static SpreadsheetOpener o;
    return o;
}
}  // namespace

// Passing an empty opener brings back the desktop's own way of opening files.
void setSpreadsheetOpener(SpreadsheetOpener o) { opener() = std::move(o); }

// Answers false only when xdg-mime ran and named no program. If the tool is absent, does not
// finish within five seconds or crashes, the answer is true, and the attempt to open decides.
bool desktopHasProgramFor(const QString& path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    // MatchExtension takes the type from the file name alone, without reading the file.
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name()});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit)
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

bool openInSpreadsheetProgram(const QString& path)
{
    // A set opener decides alone: its result is returned as it is, and the desktop is not asked.
    if (opener())
        return opener()(path);
    if (!desktopHasProgramFor(path)) {
        logWarning(QStringLiteral("no program on this desktop opens %1").arg(path));
        return false;
    }
    // The path is made absolute first because a file URL built from a relative one would not name
    // a definite place.
    const bool ok = QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    if (!ok)
        logWarning(QStringLiteral("no program opened the workbook %1").arg(path));
    return ok;
}

}  // namespace kesta
