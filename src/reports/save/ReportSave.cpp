/*
 * Turns the result grid into the desk's print rows and into the bill's saved results and notes.
 * For a print, buildWorkRows makes the rows in memory, writeWorkRows replaces TEMP_DT with them,
 * and stampGroupNames then adds the group names to the rows it finds there, so it has to come
 * last. For a save, refusal checks the input and fills the Keys, billMoved checks the bill again
 * inside the write transaction, and the old rows are deleted before new ones go in. buildWorkRows
 * and saveResults both walk the grid by the lines' codes and stop at its end marker.
 */
#include "reports/save/ReportSave.h"

#include "common/Dates.h"
#include "common/GridLines.h"
#include "common/Log.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "data/schema/Tables.h"
#include "reports/calc/ResultGrid.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace kesta::reports {

namespace GridCol = calc::GridCol;

// Makes the work tables for the global edition, while buildWorkRows takes its column list from
// settings.edition. The two have to name the same edition, or the insert in writeWorkRows can list
// columns the table lacks.
void ensureReportWorkTables(const QSqlDatabase& db)
{
    for (const TableDef& t : schema::reportWorkTables(G().edition))
        schema::createWorkingTable(db, t);
}

WorkRowSettings WorkRowSettings::fromSettings(const std::array<QString, 4>& pathologistLines, Edition edition)
{
    const Settings& s = S();
    WorkRowSettings w;
    w.edition = edition;
    w.valueWithUnit = s.G_D_VL_UN >= 1;
    w.joinCardToRef = s.G_D_UHID_MRJ >= 1;
    w.footer = {s.G_D_FT_ST1, s.G_D_FT_ST2, s.G_D_FT_ST3};
    w.labName = s.G_D_COMP_NAME;
    w.address = {s.G_D_COMP_AD1, s.G_D_COMP_AD2, s.G_D_COMP_AD3, s.G_D_COMP_AD4, s.G_D_COMP_AD5};
    w.pathologist = pathologistLines;
    return w;
}

// Takes the part before the first slash as the number: "125/7" gives 125, while "12A", "-5", "0"
// and an empty box give nothing. The digits are checked first because toLongLong alone would
// accept a sign; it then catches a number too large for 64 bits.
std::optional<qint64> referenceNumber(const QString& refBox)
{
    const QString number = Trim(refBox.section(QLatin1Char('/'), 0, 0));
    if (number.isEmpty())
        return std::nullopt;
    for (QChar c : number)
        if (!c.isDigit())
            return std::nullopt;
    bool ok = false;
    const qint64 v = number.toLongLong(&ok);
    if (!ok || v <= 0)
        return std::nullopt;
    return v;
}

namespace {

bool isBlank(const QString& s) { return Trim(s).isEmpty(); }
QString orBlank(const QString& s) { return s.isEmpty() ? QStringLiteral(" ") : s; }
QString blankIfBlank(const QString& s) { return isBlank(s) ? QStringLiteral(" ") : s; }

bool isEndMarker(const QString& description) { return gridlines::isEndLine(description, gridlines::kTemplateEnd); }

// A numbered description ("  1. Haemoglobin ") prints without its surrounding blanks; a line
// that is only a number, or text not starting with one, prints as typed.
QString printedDescription(const QString& cell)
{
    if (cell.isEmpty() || cell == QLatin1String(" "))
        return QStringLiteral(" ");
    // Val reads the number a text starts with: "12. Urea" gives 12, which differs from the cell's
    // text, so the cell is trimmed. The cell "12" equals its own number and stays as it is, and so
    // does "0.5 ml", being below 1.
    const double v = Val(cell);
    if (v >= 1 && cell != QString::number(v, 'g', 15))
        return Trim(cell);
    return cell;
}

// The code of a line without a code, or with a code that is no number ("HBC", "*", "SP").
bool isFreeCode(const QString& code)
{
    // Code "0" counts as free too, as Val cannot tell it from text. A code such as "12" is neither
    // free nor an N code, and lines with it are neither printed nor saved.
    return LTrim(code).isEmpty() || Val(code) == 0;
}

// Expects the code already trimmed. Callers test it before isFreeCode, because Val of an N code is
// 0 and it would pass as free.
bool startsWithN(const QString& trimmedCode)
{
    return trimmedCode.startsWith(QLatin1Char('N')) || trimmedCode.startsWith(QLatin1Char('n'));
}

// Results that are words and take no unit. They are compared exactly, so each spelling to be
// caught needs an entry of its own.
const QStringList kBlankWords{QStringLiteral("ABSENT"), QStringLiteral("Absent"), QStringLiteral("NIL"),
                              QStringLiteral("NILL"), QStringLiteral("NOT PRESENT"), QStringLiteral("Not Present")};

}  // namespace

namespace {

// Whether the value already carries the unit: it ends with it, or the unit stands in it as a
// word of its own ("11.6  gm/dl    80 %" carries "gm/dl").
bool carriesUnit(const QString& value, const QString& unit)
{
    if (unit.isEmpty())
        return false;
    if (value.endsWith(unit, Qt::CaseInsensitive))
        return true;
    const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return std::any_of(words.begin(), words.end(),
                       [&](const QString& w) { return w.compare(unit, Qt::CaseInsensitive) == 0; });
}

}  // namespace

// With units on, "13.5" and "gm/dl" give "13.5 gm/dl", while "NIL" and "13.5 GM/DL" come back
// unchanged. With units off, just the blanks at the end are dropped.
QString printedValue(const QString& value, const QString& unit, bool valueWithUnit)
{
    const QString v = RTrim(value);
    if (!valueWithUnit || kBlankWords.contains(v) || carriesUnit(v, Trim(unit)))
        return v;
    return v + QLatin1Char(' ') + RTrim(unit);
}

// ---- working print rows -------------------------------------------------------------------

namespace {

// The column list is read from the first work table, so TEMP_DT has to stay first in
// reportWorkTables. The tables are kept in a local because the loop would otherwise run over a
// list inside a destroyed temporary.
QStringList columnsOf(Edition edition)
{
    QStringList out;
    const QList<TableDef> tables = schema::reportWorkTables(edition);
    for (const ColumnDef& c : tables.first().columns)
        out << c.name;
    return out;
}

const QStringList& workColumns(Edition edition)
{
    static const QStringList newer = columnsOf(Edition::Barcode);
    static const QStringList older = columnsOf(Edition::Sms);
    return edition == Edition::Sms ? older : newer;
}

struct LineValues {
    QString description, method, value, normal, unit, code, tsCode, reportName;
    qint64 group = 0;
    int bold = 0;
};

LineValues readLine(const GridRow& row, Edition edition)
{
    LineValues l;
    l.description = printedDescription(row.cells[GridCol::Description]);
    l.method = orBlank(row.cells[GridCol::Method]);
    l.value = orBlank(row.cells[GridCol::Value]);
    l.normal = orBlank(row.cells[GridCol::NormalRange]);
    l.unit = row.cells[GridCol::Unit].isEmpty() ? QStringLiteral("     ") : row.cells[GridCol::Unit];
    l.code = orBlank(row.cells[GridCol::Code]);
    l.tsCode = Trim(row.cells[GridCol::TestCode]);
    // A group such as "3.7" becomes 3; a negative one, or text with no leading number, becomes 0.
    // The bold flag below is set for exactly 1, not for other numbers.
    const double g = Val(row.cells[GridCol::GroupCode]);
    l.group = g < 0 ? 0 : qint64(g);
    l.bold = Val(row.cells[GridCol::Highlight]) == 1 ? 1 : 0;
    if (edition == Edition::Barcode)
        l.reportName = blankIfBlank(LTrim(row.cells[GridCol::ReportName]));
    return l;
}

}  // namespace

// Works on copies and writes to no database: the cleaned header goes back in out.header and the
// rows in out.rows. Rows are first gathered in a list, because the bold flags of headings are set
// only after the grid has been walked.
WorkRows buildWorkRows(const QList<GridRow>& grid, const ReportHeaderValues& header, const WorkRowSettings& settings,
                       const std::array<QString, 10>& noteBoxes)
{
    WorkRows out;
    const QStringList& columns = workColumns(settings.edition);
    out.rows = ReportRows(columns);
    ReportHeaderValues h = header;
    if (h.title.isEmpty())
        h.title = QStringLiteral(" ");
    if (h.ageUnitSex.isEmpty())
        h.ageUnitSex = QStringLiteral(" ");
    out.refNumber = referenceNumber(h.ref);
    // With the setting on, a card replaces whatever follows the slash: reference "125/3" and card
    // "77" become "125/77". A blank card leaves the reference alone.
    if (isBlank(h.card))
        h.card = QStringLiteral(" ");
    else if (settings.joinCardToRef)
        h.ref = Trim(h.ref.section(QLatin1Char('/'), 0, 0)) + QLatin1Char('/') + Trim(h.card);
    if (isBlank(h.mobile))
        h.mobile = QStringLiteral(" ");
    const QString patient = Trim(h.title) + QLatin1Char(' ') + Trim(h.name);
    const QString age = Trim(h.age) + QLatin1Char(' ') + Trim(h.ageUnitSex);
    const QString labName = LTrim(settings.labName);

    QList<QVariantList> rows;
    int serial = 1;
    // Values go in by position, in the order of the table's columns, so a column added or moved in
    // the schema needs the same change here. Value, range and unit are parameters beside line
    // because a heading is written with blanks in their place. The serial is stored twice and goes
    // up by one per row.
    auto write = [&](const LineValues& line, const QString& description, const QString& value, const QString& normal,
                     const QString& unit, const QString& code) {
        rows << QVariantList{h.specimen, description, value, serial, normal, unit, patient, age, serial, h.card,
                             h.dateBox, line.method, line.tsCode, h.ref, line.group, line.bold, code, QString(),
                             h.reportDate, h.investigation, settings.pathologist[0], settings.pathologist[1],
                             settings.pathologist[2], settings.pathologist[3], h.doctor, settings.footer[0],
                             settings.footer[1], settings.footer[2], labName, settings.address[0],
                             settings.address[1], settings.address[2], settings.address[3], settings.address[4],
                             QStringLiteral(" "), line.group, h.mobile, line.reportName};
        // The older edition's row ends at the mobile number.
        if (rows.last().size() > columns.size())
            rows.last().resize(columns.size());
        ++serial;
    };

    // A heading line waits for the first filled parameter line under it; it belongs to this
    // save only.
    // The heading keeps its own line's values (its method, range and flag are its own, not
    // those of the parameter line that brings it out).
    std::optional<LineValues> pendingHeading;
    const QString blank = QStringLiteral(" ");
    for (const GridRow& row : grid) {
        const LineValues l = readLine(row, settings.edition);
        if (isEndMarker(row.cells[GridCol::Description])) {
            out.endMarkerSeen = true;
            break;
        }
        const QString code = Trim(l.code);
        // A heading is held, not written. A second heading met before a filled parameter line
        // replaces the first: heading A with only empty lines, then heading B with one result,
        // prints B and its line, and A is left out.
        if (code == QLatin1String("Y") || code == QLatin1String("y") || code == QLatin1String("Y*")) {
            pendingHeading = l;
        } else if (code == QLatin1String("sp") || code == QLatin1String("SP") || code == QLatin1String("#")) {
            // These lines print at once, filled or not, with the unit blanked. A heading still
            // waiting is then dropped, so it cannot come out under the next section.
            write(l, l.description, l.value, l.normal, blank, l.code);
            pendingHeading.reset();
        } else if (startsWithN(code)) {
            // An empty line is skipped before the heading is looked at, so the heading goes on
            // waiting for a later filled line.
            if (RTrim(l.value).isEmpty())
                continue;
            if (pendingHeading) {
                write(*pendingHeading, pendingHeading->description, blank, blank, blank, pendingHeading->code);
                write(l, l.description, printedValue(l.value, l.unit, settings.valueWithUnit), l.normal, l.unit,
                      l.code);
                pendingHeading.reset();
            } else {
                const QString v = Trim(l.value) == QLatin1String("$") ? blank : l.value;
                write(l, l.description, printedValue(v, l.unit, settings.valueWithUnit), l.normal, l.unit, l.code);
            }
        } else if (isFreeCode(l.code)) {
            // A free-code line neither brings out a waiting heading nor drops it.
            if (row.cells[GridCol::Value].isEmpty() || row.cells[GridCol::Value] == blank)
                continue;
            // A lone "$" gets the line past the empty test but prints as a blank result; with
            // units on, the unit still follows.
            const QString v = Trim(l.value) == QLatin1String("$") ? blank : l.value;
            write(l, l.description, printedValue(v, l.unit, settings.valueWithUnit), l.normal, l.unit, l.code);
        }
    }

    // With the marker met, empty note boxes become a blank and headings are made bold. Without it
    // the boxes are passed on as they are and the rows keep the flags read from the grid.
    if (out.endMarkerSeen) {
        for (int i = 0; i < 10; ++i)
            out.notes[i] = blankIfBlank(noteBoxes[size_t(i)]);
        if (Val(h.billNo) < 0)
            h.billNo = QStringLiteral("0");
        // Heading and sub-heading rows print bold.
        const int typeCol = columns.indexOf(QStringLiteral("S_TYPE"));
        // S_TYPE and D_BL_YN must be in the column list of both editions, since indexOf gives -1
        // for a missing name and the row access below would be out of range.
        const int boldCol = columns.indexOf(QStringLiteral("D_BL_YN"));
        for (QVariantList& r : rows) {
            const QString t = r[typeCol].toString();
            if (t.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("SP"), Qt::CaseInsensitive) == 0)
                r[boldCol] = 1;
        }
    } else {
        out.notes = noteBoxes;
    }
    for (QVariantList& r : rows)
        out.rows.addRow(std::move(r));
    out.header = h;
    return out;
}

namespace {

// Gives, for columns A and B of table T, INSERT INTO T ("A", "B") VALUES (?, ?). The table name is
// left unquoted so that temp.TEMP_DT still reads as schema and table.
QString insertStatement(const QString& table, const QStringList& columns)
{
    QStringList quoted, marks;
    for (const QString& c : columns) {
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// Returns false so that a caller can set the reason and leave in one statement; error may be null.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// One statement prepared once and run for each of a save's rows: preparing it again for
// every row costs more than writing the row.
class RowStatement {
public:
    RowStatement(const QSqlDatabase& db, const QString& sql) : db_(db), sql_(sql), q_(db)
    {
        q_.setForwardOnly(true);
        // A failed prepare is not reported here, since a constructor has no result. prepared_
        // stays false and the first run returns the reason.
        prepared_ = db.isOpen() && q_.prepare(db::forEngine(db::engineOf(db), sql));
    }

    // The values have to match the statement's marks in number and order, as they are bound by
    // position. On failure error gets the reason, and the log gets at most 200 characters of the
    // SQL, in which marks stand for the patient's data.
    bool run(const QVariantList& values, QString* error)
    {
        if (prepared_) {
            for (int i = 0; i < values.size(); ++i)
                q_.bindValue(i, values.at(i));
            if (q_.exec())
                return true;
        }
        const QString why = q_.lastError().isValid() ? db::failureText(db_, q_.lastError()) : db::notOpenReason(db_);
        if (error)
            *error = why;
        logWarning(QStringLiteral("statement failed: %1 -- %2").arg(sql_.left(200), why));
        return false;
    }

private:
    QSqlDatabase db_;
    QString sql_;
    QSqlQuery q_;
    bool prepared_ = false;
};

}  // namespace

// Replaces the whole of TEMP_DT. The tables are made before the transaction opens; the delete and
// the inserts run inside it, and the commit is reached only when all rows went in.
bool writeWorkRows(const QSqlDatabase& db, const ReportRows& rows, QString* error)
{
    ensureReportWorkTables(db);
    Transaction tx(db);
    if (!tx.ok())
        return fail(error, tx.failure(QStringLiteral("cannot write the print rows")));
    QString err;
    if (!db::exec(db, QStringLiteral("DELETE FROM temp.TEMP_DT"), {}, &err).isActive())
        return fail(error, err);
    RowStatement insert(db, insertStatement(QStringLiteral("temp.TEMP_DT"), rows.columns()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList values;
        values.reserve(rows.columns().size());
        for (int c = 0; c < rows.columns().size(); ++c)
            values << rows.value(r, c);
        if (!insert.run(values, &err))
            return fail(error, err);
    }
    return tx.commit(error);
}

// Matches groups to print rows by code: group 3 with print order 20 puts its name and the 20 on
// the rows whose TEST_GROUP_CODE is 3. Rows with a code not in TMGP keep what they had.
// writeWorkRows deletes and refills these rows, so names stamped before it would be lost.
bool stampGroupNames(const QSqlDatabase& printDb, const QSqlDatabase& dataDb, QString* error)
{
    QString err;
    QSqlQuery q = db::exec(dataDb,
                           QStringLiteral("SELECT TEST_GROUP_CODE, TEST_GROUP_PRINT_NAME, TEST_GROUP_SL FROM TMGP "
                                          "ORDER BY TEST_GROUP_CODE"),
                           {}, &err);
    if (!q.isActive())
        return fail(error, err);
    Transaction tx(printDb);
    if (!tx.ok())
        return fail(error, tx.failure(QStringLiteral("cannot write the print rows")));
    while (q.next()) {
        // A group without a code or print order leaves its rows as they are.
        if (q.value(0).isNull() || q.value(2).isNull() || Trim(q.value(0).toString()).isEmpty() ||
            Trim(q.value(2).toString()).isEmpty())
            continue;
        if (!db::exec(printDb,
                      QStringLiteral("UPDATE temp.TEMP_DT SET TEST_GROUP = ?, TEST_GROUP_SL = ? WHERE TEST_GROUP_CODE = ?"),
                      {q.value(1).toString(), q.value(2), q.value(0)}, &err)
                 .isActive())
            return fail(error, err);
    }
    return tx.commit(error);
}

// ---- saved results -------------------------------------------------------------------------

namespace {

// The order is tied to the values list in insertRow: the two are matched by position alone, so a
// new column goes into both at the same place. USER_PASS stays in the list but is given a null
// string.
const QStringList kPerDtColumns{
    QStringLiteral("REF_NO"),    QStringLiteral("REC_DT"),    QStringLiteral("P_NAME"),   QStringLiteral("SPECI"),
    QStringLiteral("INV"),       QStringLiteral("P_DR"),      QStringLiteral("DESCRIPTION"), QStringLiteral("TEST_V"),
    QStringLiteral("GRID_ROW"),  QStringLiteral("TEST_NAME"), QStringLiteral("DR_NAME"),  QStringLiteral("AGE"),
    QStringLiteral("S_NAME"),    QStringLiteral("L_AGE"),     QStringLiteral("NORMAL_R"), QStringLiteral("T_TYPE"),
    QStringLiteral("T_CODE"),    QStringLiteral("F_TYPE"),    QStringLiteral("S_TYPE"),   QStringLiteral("TS_CODE"),
    QStringLiteral("TEST_GROUP_CODE"), QStringLiteral("TS_TYPE"), QStringLiteral("USER_NAME"),
    QStringLiteral("USER_PASS"), QStringLiteral("USER_TYPE"), QStringLiteral("TIME"),   QStringLiteral("DCARD"),
    QStringLiteral("CDT"),       QStringLiteral("DMETHOD"),   QStringLiteral("BILL_NO"),  QStringLiteral("D_BL_YN")};

// The row keys of one save. refusal fills them only when its checks have passed, so they are not
// to be used after it returns a reason.
struct Keys {
    qint64 ref = 0;
    qint64 billNo = 0;
    QDate day;
};

// The checks every save of the bill makes before it touches a row. The rows are keyed by the
// bill as loaded: the boxes may show another day (the day's list looked at since) or nothing.
std::optional<QString> refusal(const billing::LoadedBillKey& bill, const ReportHeaderValues& h, Keys* keys)
{
    if (!bill.isSet())
        return kNoBillLoaded;
    if (isBlank(h.ref) || isBlank(h.dateBox))
        return kRefAndDateRequired;
    if (isBlank(h.name))
        return kNameRequired;
    const auto ref = referenceNumber(bill.ref);
    if (!ref)
        return kRefNotNumber;
    if (!bill.billDate.isValid())
        return QStringLiteral("DATE IS NOT CORRECT");
    keys->ref = *ref;
    keys->day = bill.billDate;
    keys->billNo = bill.billNo;
    return std::nullopt;
}

// Inside the save's write transaction: the loaded bill still stands as it was loaded, or the
// outcome that ends the save before anything is written.
std::optional<SaveOutcome> billMoved(const QSqlDatabase& db, const billing::LoadedBillKey& bill)
{
    // Has to run after the write transaction begins and before the first delete: checked earlier,
    // the bill could change between the check and the writes.
    const billing::BillStanding standing = billing::checkBillStands(db, bill);
    if (standing.asLoaded())
        return std::nullopt;
    SaveOutcome o;
    if (standing.status == billing::BillStanding::Status::Changed) {
        o.status = SaveOutcome::Status::Refused;
        o.message = standing.message;
    } else {
        o.status = SaveOutcome::Status::Failed;
        o.message = QStringLiteral("COULD NOT SAVE: ") + standing.message;
    }
    return o;
}

SaveOutcome failed(const QString& why)
{
    SaveOutcome o;
    o.status = SaveOutcome::Status::Failed;
    o.message = QStringLiteral("COULD NOT SAVE: ") + why;
    return o;
}

bool insertNoteRow(const QSqlDatabase& db, const std::array<QString, 10>& notes, const Keys& k, QString* err)
{
    QStringList cols;
    QVariantList values;
    for (int i = 0; i < 10; ++i) {
        cols << QStringLiteral("DNT%1").arg(i + 1);
        values << notes[size_t(i)];
    }
    cols << QStringLiteral("DREF") << QStringLiteral("BILL_NO");
    // DREF is bound as text here and in deleteNotes, while PER_DT takes the same number as an
    // integer. The two note statements have to agree, or the delete could miss the row.
    values << QString::number(k.ref) << k.billNo;
    return db::exec(db, insertStatement(QStringLiteral("DNOTE_PER"), cols), values, err).isActive();
}

bool deleteNotes(const QSqlDatabase& db, const Keys& k, QString* err)
{
    return db::exec(db, QStringLiteral("DELETE FROM DNOTE_PER WHERE DREF = ? AND BILL_NO = ?"),
                    {QString::number(k.ref), k.billNo}, err)
        .isActive();
}

}  // namespace

// Results are replaced as a whole, not updated line by line, so clearing a value in the grid and
// saving again removes its row.
SaveOutcome saveResults(const QSqlDatabase& db, const billing::LoadedBillKey& bill, const QList<GridRow>& grid,
                        const ReportHeaderValues& header, const std::array<QString, 10>& notes,
                        const SaveContext& context)
{
    ReportHeaderValues h = header;
    if (h.card.isEmpty())
        h.card = QStringLiteral(" ");
    Keys k;
    if (const auto why = refusal(bill, h, &k)) {
        SaveOutcome o;
        o.status = SaveOutcome::Status::Refused;
        o.message = *why;
        o.header = h;
        return o;
    }
    for (QString* box : {&h.age, &h.specimen, &h.doctor})
        if (isBlank(*box))
            *box = QStringLiteral(" ");

    Transaction tx(db, Transaction::Mode::Write);
    if (!tx.ok())
        return failed(tx.failure(QStringLiteral("the database is busy or cannot be written")));
    if (auto moved = billMoved(db, bill)) {
        moved->header = h;
        return *moved;
    }
    QString err;
    // Both deletes take the reference and the bill number together, so a bill sharing just one of
    // the two with this one keeps its rows.
    if (!db::exec(db, QStringLiteral("DELETE FROM PER_DT WHERE REF_NO = ? AND BILL_NO = ?"), {k.ref, k.billNo}, &err)
             .isActive() ||
        !deleteNotes(db, k, &err))
        return failed(err);

    SaveOutcome o;
    RowStatement insert(db, insertStatement(QStringLiteral("PER_DT"), kPerDtColumns));
    const QString time = context.time.toString(QStringLiteral("HH:mm:ss"));
    const QString blank = QStringLiteral(" ");
    auto cell = [&](const GridRow& r, int c) { return orBlank(r.cells[size_t(c)]); };
    // Each row is saved under its own test, found by the test code the row carries: a bill
    // of several tests must not file every result under the test loaded last. A row without
    // a known code (a template typed in for a new patient) belongs to the current test.
    // The names of all the grid's test codes are read in one statement: each look-up reads
    // the whole test master, as its codes are compared without their blanks.
    QHash<QString, QString> testNames;
    {
        QVariantList codes;
        QSet<QString> seen;
        for (const GridRow& r : grid) {
            if (isEndMarker(r.cells[GridCol::Description]))
                break;
            const QString code = Trim(r.cells[GridCol::TestCode]);
            if (!code.isEmpty() && !seen.contains(code)) {
                seen.insert(code);
                codes << code;
            }
        }
        // An IN list needs at least one mark. Codes CBC, LFT and CBC again leave two in the list,
        // which gives "?, ?".
        if (!codes.isEmpty()) {
            const QString marks = QStringLiteral("?, ").repeated(int(codes.size() - 1)) + QLatin1Char('?');
            QSqlQuery q = db::exec(db,
                                   QStringLiteral("SELECT TRIM(TS_CODE), TEST_NAME FROM TSDT WHERE TRIM(TS_CODE) IN (%1) "
                                                  "AND TEST_NAME IS NOT NULL ORDER BY T_CODE")
                                       .arg(marks),
                                   codes);
            // The first name of each code, in the order of the master's own numbering.
            while (q.next())
                if (const QString code = q.value(0).toString(); !testNames.contains(code))
                    testNames.insert(code, q.value(1).toString());
        }
    }
    auto testNameOf = [&](const GridRow& r) {
        const QString code = Trim(r.cells[GridCol::TestCode]);
        if (code.isEmpty())
            return context.testName;
        return testNames.value(code, context.testName);
    };
    // The grid row, description, value and line number are passed beside r so that a sub-heading
    // can be written too; the other cells come from r. Sub-heading rows are therefore counted in
    // resultRows as well.
    auto insertRow = [&](const GridRow& r, int gridRow, const QString& description, const QString& value,
                         qint64 tCode) {
        // In the order of kPerDtColumns.
        const QVariantList values{k.ref,
                                  isoDate(k.day),
                                  h.name,
                                  h.specimen,
                                  h.investigation,
                                  h.doctor,
                                  description,
                                  value,
                                  gridRow,
                                  testNameOf(r),
                                  context.doctorName,
                                  h.age,
                                  h.title,
                                  h.ageUnitSex,
                                  cell(r, GridCol::NormalRange),
                                  cell(r, GridCol::LineType),
                                  tCode,
                                  cell(r, GridCol::Unit),
                                  cell(r, GridCol::Code),
                                  cell(r, GridCol::TestCode),
                                  cell(r, GridCol::GroupCode),
                                  cell(r, GridCol::ReportType),
                                  context.userName,
                                  QString(),
                                  context.userType,
                                  time,
                                  h.card,
                                  h.reportDate,
                                  cell(r, GridCol::Method),
                                  k.billNo,
                                  Val(r.cells[GridCol::Highlight]) == 1 ? 1 : 0};
        if (!insert.run(values, &err))
            return false;
        ++o.resultRows;
        return true;
    };

    // A sub-heading prints just before the first saved parameter line under it. It is kept
    // for this save only and dropped at the next test's rows, so it never lands in another test.
    std::optional<std::pair<QString, int>> pendingSubHeading;
    bool ended = false;
    for (int i = 0; i < grid.size(); ++i) {
        const GridRow& r = grid[i];
        // Counts grid lines from 1, skipped ones included, so GRID_ROW keeps the line's place in
        // the grid and can have gaps.
        const int gridRow = i + 1;
        if (isEndMarker(r.cells[GridCol::Description])) {
            if (!insertNoteRow(db, notes, k, &err))
                return failed(err);
            o.noteRow = true;
            ended = true;
            break;
        }
        const QString code = Trim(r.cells[GridCol::Code]);
        const bool noValue = r.cells[GridCol::Value].isEmpty() || r.cells[GridCol::Value] == blank;
        const qint64 tCode = qint64(Val(r.cells[GridCol::LineNo]));
        if (code == QLatin1String("Y") || code == QLatin1String("y")) {
            pendingSubHeading = std::make_pair(cell(r, GridCol::Description), gridRow);
        } else if (startsWithN(code)) {
            if (noValue)
                continue;
            if (pendingSubHeading) {
                // The sub-heading is written with the parameter line's cells, but under its own
                // text and grid row and one line number lower. A sub-heading on grid row 4 above a
                // result on row 5 with line number 12 gives row 4 with 11 and a blank value, then
                // row 5 with 12.
                if (!insertRow(r, pendingSubHeading->second, pendingSubHeading->first, blank, tCode - 1))
                    return failed(err);
                pendingSubHeading.reset();
            }
            if (!insertRow(r, gridRow, cell(r, GridCol::Description), cell(r, GridCol::Value), tCode))
                return failed(err);
        } else if (isFreeCode(r.cells[GridCol::Code])) {
            // An SP line drops the waiting sub-heading even when it has no value itself, which is
            // why this comes before the empty test.
            if (code.compare(QLatin1String("SP"), Qt::CaseInsensitive) == 0)
                pendingSubHeading.reset();
            if (noValue)
                continue;
            if (!insertRow(r, gridRow, cell(r, GridCol::Description), cell(r, GridCol::Value), tCode))
                return failed(err);
        }
    }
    Q_UNUSED(ended);
    if (!tx.commit(&err))
        return failed(err);
    o.status = SaveOutcome::Status::Saved;
    o.header = h;
    return o;
}

// Writes to DNOTE_PER alone, so notes can be changed without saving the results again. notes is
// changed in place: when a row is written, the caller's empty boxes hold a blank afterwards, as
// the stored row does.
SaveOutcome saveNotes(const QSqlDatabase& db, const billing::LoadedBillKey& bill, const ReportHeaderValues& header,
                      std::array<QString, 10>& notes)
{
    Keys k;
    SaveOutcome o;
    o.header = header;
    if (const auto why = refusal(bill, header, &k)) {
        o.status = SaveOutcome::Status::Refused;
        o.message = *why;
        return o;
    }
    Transaction tx(db, Transaction::Mode::Write);
    if (!tx.ok())
        return failed(tx.failure(QStringLiteral("the database is busy or cannot be written")));
    if (auto moved = billMoved(db, bill)) {
        moved->header = header;
        return *moved;
    }
    QString err;
    if (!deleteNotes(db, k, &err))
        return failed(err);
    // The first box decides: when it is blank, the old row is deleted and no new one is written,
    // so clearing it removes the bill's saved notes.
    if (!isBlank(notes[0])) {
        for (size_t i = 1; i < 10; ++i)
            notes[i] = blankIfBlank(notes[i]);
        if (!insertNoteRow(db, notes, k, &err))
            return failed(err);
        o.noteRow = true;
    }
    if (!tx.commit(&err))
        return failed(err);
    o.status = SaveOutcome::Status::Saved;
    return o;
}

}  // namespace kesta::reports
