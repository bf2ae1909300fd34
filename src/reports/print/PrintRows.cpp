/*
 * Turns the result lines chosen for printing into the complete run of rows a result designer
 * receives. readChosenRows loads the working table and hasResultLines tells whether it holds more
 * than an end row; buildPrintRows then sorts, copies and closes the rows. The closing rows are
 * appended in the order they print, and the filler comes last because its length depends on the
 * result and note lines already counted. isChoiceEndRow serves both the check and the builder, so
 * they agree on which row is no result.
 */
#include "reports/print/PrintRows.h"

#include "common/Vb.h"
#include "data/Database.h"
#include "reports/save/ReportSave.h"

#include <QSqlQuery>

#include <algorithm>
#include <numeric>
#include <optional>

namespace kesta::reports {

namespace {

constexpr int kNoteLines = 10;

// A numeric column value is taken as it is, while text is left to toNumber even where Qt could
// convert it. Null gives no order, which sorts the row after the numbered ones.
std::optional<double> printOrder(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && v.typeId() != QMetaType::QString)
        return d;
    return toNumber(v.toString());
}

bool isChoiceEndRow(const ReportRows& rows, int r, int description, int value)
{
    // An index of -1 means the column is absent: without TEST_V no row can be an end row, and
    // without DESCRIPTION the description counts as blank.
    return value >= 0 && Trim(rows.value(r, value).toString()) == kChoiceEndOfReport
           && (description < 0 || Trim(rows.value(r, description).toString()).isEmpty());
}

bool blank(const QString& s) { return Trim(s).isEmpty(); }

}  // namespace

ReportKind reportKindOf(const QString& testName)
{
    const QString name = Trim(testName);
    if (name == QLatin1String("CULTURE"))
        return ReportKind::Culture;
    if (name == QLatin1String("BIOCHEM"))
        return ReportKind::Biochemistry;
    if (name == QLatin1String("URINE") || name == QLatin1String("STOOL"))
        return ReportKind::UrineStool;
    return ReportKind::Other;
}

int fillerRowCount(const QString& testName, int lineCount, int settingsTarget)
{
    int counter = lineCount;
    // With a target of 30, a report of 12 lines gets 30 - 12 + 1 = 19 filler rows; one of 30 lines
    // gets none. A zero or negative target adds nothing to a report that has lines.
    int target = std::min(settingsTarget, kMaxFillerTarget);
    if (testName == kLipidProfile) {
        // The settings' target is replaced here: 8 lines count as 18 and get 21 - 18 + 1 = 4 rows,
        // and from 11 lines on there is no filler.
        counter = lineCount + 10;
        target = 21;
    }
    // Counted, not looped up to the target: no target can keep the count from ending.
    return counter < target ? target - counter + 1 : 0;
}

std::optional<ReportRows> readChosenRows(QSqlDatabase database, QString* error)
{
    QString why;
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT * FROM TEMP_DT_PRINT ORDER BY S_CODE"), {}, &why);
    if (!q.isActive()) {
        if (error)
            *error = QStringLiteral("the rows to print could not be read: %1").arg(why);
        return std::nullopt;
    }
    return ReportRows::fromQuery(q);
}

bool hasResultLines(const ReportRows& chosen)
{
    const int description = chosen.columnIndex(QStringLiteral("DESCRIPTION"));
    const int value = chosen.columnIndex(QStringLiteral("TEST_V"));
    for (int r = 0; r < chosen.rowCount(); ++r)
        if (!isChoiceEndRow(chosen, r, description, value))
            return true;
    return false;
}

ReportRows buildPrintRows(const ReportRows& chosen, const QStringList& noteLines, const QString& testName,
                          int settingsTarget, PrintRowCounts* counts, int fillerLimit)
{
    // Missing columns go at the end, so each chosen column keeps its index and the copy below can
    // use the same k on both sides.
    QStringList columns = chosen.columns();
    for (const char* needed : {"DESCRIPTION", "TEST_V", "N_V", "DMETHOD"})
        if (chosen.columnIndex(QLatin1String(needed)) < 0)
            columns << QLatin1String(needed);
    ReportRows out(columns);
    const int width = int(columns.size());
    const int description = out.columnIndex(QStringLiteral("DESCRIPTION"));
    const int value = out.columnIndex(QStringLiteral("TEST_V"));
    auto row = [&](int column, const QString& text) {
        QVariantList v(width);
        if (column >= 0)
            v[column] = text;
        out.addRow(v);
    };

    // Print order: by S_CODE, numbers first; equal or missing orders keep the chosen order.
    const int order = chosen.columnIndex(QStringLiteral("S_CODE"));
    // Row numbers are sorted instead of rows, which leaves the caller's rows untouched.
    QList<int> byOrder(chosen.rowCount());
    std::iota(byOrder.begin(), byOrder.end(), 0);
    if (order >= 0) {
        // Two rows without a number compare as equal, which the stable sort needs to keep their
        // order. Orders 10, none, 2 come out as 2, 10, none.
        std::stable_sort(byOrder.begin(), byOrder.end(), [&](int a, int b) {
            const auto x = printOrder(chosen.value(a, order));
            const auto y = printOrder(chosen.value(b, order));
            if (x && y)
                return *x < *y;
            return x.has_value() && !y.has_value();
        });
    }

    PrintRowCounts c;
    const int chosenDescription = chosen.columnIndex(QStringLiteral("DESCRIPTION"));
    const int chosenValue = chosen.columnIndex(QStringLiteral("TEST_V"));
    for (int r : byOrder) {
        if (isChoiceEndRow(chosen, r, chosenDescription, chosenValue)) {
            c.droppedChoiceEndRow = true;
            continue;
        }
        QVariantList v;
        v.reserve(width);
        for (int k = 0; k < width; ++k)
            v << chosen.value(r, k);  // columns added above read as empty
        // The result prints as the save stored it: with its unit when the value-with-unit
        // setting joined them, alone otherwise.
        out.addRow(v);
        ++c.dataRows;
    }

    row(-1, {});
    // The first note line decides for the whole block: when it is blank, neither the heading nor
    // the later lines print.
    if (!noteLines.isEmpty() && !blank(noteLines.first())) {
        row(description, kCommentsHeading);
        for (int i = 0; i < std::min(int(noteLines.size()), kNoteLines); ++i) {
            // Note lines print as typed; a blank one among the later lines is passed over.
            if (blank(noteLines[i]))
                continue;
            row(description, noteLines[i]);
            ++c.noteRows;
        }
        row(-1, {});
    }
    row(value, kEndOfReport);
    row(-1, {});

    // The heading and the blank row closing the comment block are not counted. Five results and
    // two notes give 1 + 5 + 2 + 2 = 10, although 12 rows stand before the filler.
    c.lineCount = 1 + c.dataRows + c.noteRows + 2;
    // std::clamp needs a high bound not below the low one, so a negative fillerLimit is raised to
    // 0 and means no filler.
    c.fillerRows = std::clamp(fillerRowCount(testName, c.lineCount, settingsTarget), 0, std::max(fillerLimit, 0));
    for (int i = 0; i < c.fillerRows; ++i)
        row(-1, {});
    if (counts)
        *counts = c;
    return out;
}

}  // namespace kesta::reports
