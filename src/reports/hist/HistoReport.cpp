/*
 * Turns the histopathology form's grid and narrative sections into an ordered list of saved lines,
 * stores that list in PERH_DT and rebuilds the form or the printed report from it. One signed row
 * number keeps the two kinds of line apart: grid lines carry their row from 1 up, narrative lines
 * a negative section number. A save replaces the bill's rows in one write transaction, after
 * checking under the lock that the bill still stands as loaded. Printing copies the rows to
 * TEMPH_DT, reads them back from there and fills the report layout with them.
 */
#include "reports/hist/HistoReport.h"

#include "common/Dates.h"
#include "common/GridLines.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "reports/NarrativeReportForm.h"

#include <QSqlQuery>

namespace kesta::reports::hist {

// Knows only the template's Y flag; the H flag of a saved narrative heading is recognised by
// isHeadingLine instead.
bool isHeading(const GridLine& line)
{
    const QString f = Trim(line.flag);
    return f == QLatin1String("Y") || f == QLatin1String("y");
}

// A blank type counts as free text just as ESC does, so a template row with no type set is a
// free-text row.
bool isFreeText(const GridLine& line)
{
    return Trim(line.type).compare(QLatin1String("ESC"), Qt::CaseInsensitive) == 0 || Trim(line.type).isEmpty();
}

bool isEndMarker(const QString& description)
{
    return gridlines::isEndLine(description, gridlines::kNarrativeReportEnd);
}

// Rows are numbered by grid position, not by place in the output, so overlaySaved can put each
// line back where it stood. With a heading in row 1, an empty N line in row 2, a heading in row 3
// and a filled N line in row 4, only rows 3 and 4 are returned.
QList<SavedLine> savedLines(const QList<GridLine>& grid)
{
    QList<SavedLine> out;
    std::optional<SavedLine> pendingHeading;
    for (int i = 0; i < grid.size(); ++i) {
        const GridLine& g = grid.at(i);
        const int row = i + 1;
        // The end line stops the scan, so text in rows below it is not saved.
        if (isEndMarker(g.description))
            break;
        const QString flag = Trim(g.flag);
        // A single space counts as empty, the same as no text.
        const bool filled = !g.value.isEmpty() && g.value != QLatin1String(" ");
        if (isHeading(g)) {
            // A heading with no filled line under it before the next heading is not printed.
            pendingHeading = SavedLine{g.description.isEmpty() ? QStringLiteral(" ") : g.description, row, flag};
        } else if (flag == QLatin1String("N") || flag == QLatin1String("n")) {
            if (!filled)
                continue;
            // The heading is written only once its first filled N line turns up, then cleared so
            // that later lines under it don't repeat it.
            if (pendingHeading) {
                out << *pendingHeading;
                pendingHeading.reset();
            }
            out << SavedLine{g.value, row, flag};
        } else if (flag.isEmpty() && filled) {
            // A line without a flag stands on its own: it neither prints nor drops a heading.
            out << SavedLine{g.value, row, flag};
        }
    }
    return out;
}

// Section k is stored as row -(k + 1), so the first section is -1 and the third -3. A section with
// a blank body is left out, but the others keep their numbers, which savedNarrative relies on.
QList<SavedLine> narrativeLines(const QList<Narrative>& sections)
{
    QList<SavedLine> out;
    for (int k = 0; k < sections.size(); ++k) {
        const Narrative& n = sections.at(k);
        if (RTrim(n.body).isEmpty())
            continue;
        out << SavedLine{n.heading, -(k + 1), QStringLiteral("H")} << SavedLine{n.body, -(k + 1), QStringLiteral("B")};
    }
    return out;
}

// Bodies are emptied first because a section missing from the saved lines was blank when saved.
// Its heading stays the default one.
QList<Narrative> savedNarrative(QList<Narrative> defaults, const QList<SavedLine>& saved)
{
    for (int k = 0; k < defaults.size(); ++k)
        defaults[k].body.clear();
    for (const SavedLine& l : saved) {
        // Undoes the numbering of narrativeLines: row -3 gives index 2. Grid rows give a negative
        // index and are skipped, as is a section number beyond the defaults.
        const int k = -l.gridRow - 1;
        if (k < 0 || k >= defaults.size())
            continue;
        if (l.flag == QLatin1String("H"))
            defaults[k].heading = l.text;
        else if (l.flag == QLatin1String("B"))
            defaults[k].body = l.text;
    }
    return defaults;
}

// Digits only, so a sign, a decimal point or an inner space gives nullopt before any conversion;
// spaces around the number are trimmed.
std::optional<qint64> refNumber(const QString& ref)
{
    const QString t = Trim(ref);
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    return toWhole(t, 0, INT32_MAX);
}

// The first failing check decides the message, so a blank reference is reported as missing and not
// as a wrong number. Nullopt means the save may go on.
std::optional<QString> saveRefusal(const QString& ref, const QString& dateText, const QString& name,
                                   const QString& specimen)
{
    if (Trim(ref).isEmpty() || Trim(dateText).isEmpty() || !readBillDate(dateText))
        return kRefAndDateMust;
    if (!refNumber(ref))
        return kRefNotNumber;
    if (Trim(name).isEmpty())
        return kNoName;
    if (Trim(specimen).isEmpty())
        return kNoSpecimen;
    return std::nullopt;
}

std::optional<QString> loadedBillRefusal(const QString& ref, const QString& dateText,
                                         const billing::LoadedBillKey& loaded)
{
    return reports::loadedBillRefusal(ref, readBillDate(dateText), {loaded, loaded.billDate},
                                      {kNoBillLoaded, kBoxesChanged});
}

namespace {

// The order is a contract: saveReport binds its values in this order and readFrom picks columns by
// position, for example 6 for TEST_V and 16 for GRID_ROW. A column added or moved here must be
// changed in both places.
const QString kColumns = QStringLiteral(
    "REF_NO, REC_DT, P_NAME, SPECI, INV, DR_NAME, TEST_V, S_CODE, TEST_NAME, SEL_DR, L_AGE, USER_NAME, "
    "USER_PASS, USER_TYPE, SAVE_TIME, BILL_NO, GRID_ROW, S_TYPE");

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

}  // namespace

// The rows are keyed by the loaded bill's reference, date and number, not by those in the header.
// Each refusal or failure returns before the commit with its reason in the message.
SaveOutcome saveReport(QSqlDatabase db, const HistoHeader& h, const billing::LoadedBillKey& bill,
                       const QList<SavedLine>& lines, const QTime& at)
{
    SaveOutcome o;
    const auto ref = refNumber(bill.ref);
    if (!bill.isSet()) {
        o.message = kNoBillLoaded;
        return o;
    }
    if (!ref || !bill.billDate.isValid()) {
        o.message = kRefAndDateMust;
        return o;
    }
    auto failed = [&](const QString& why) {
        o.message = QStringLiteral("COULD NOT SAVE THE REPORT: ") + why;
        return o;
    };
    Transaction tx(db, Transaction::Mode::Write);
    if (!tx.ok())
        return failed(tx.failure(QStringLiteral("the database could not start the save")));
    // Under the write lock: what is checked here is what the rows are written for.
    const billing::BillStanding standing = billing::checkBillStands(db, bill);
    if (!standing.asLoaded()) {
        tx.rollback();
        if (standing.status == billing::BillStanding::Status::Failed)
            return failed(standing.message);
        o.message = standing.message;
        return o;
    }
    // The old rows go first because the new report may have fewer lines. With an empty list the
    // bill is left with no report rows.
    QString why;
    if (!db::exec(db, QStringLiteral("DELETE FROM PERH_DT WHERE REF_NO = ? AND REC_DT = ? AND ") + billing::kRowsOfBill,
                  {*ref, isoDate(bill.billDate), bill.billNo}, &why)
             .isActive())
        return failed(why);
    const QString insert = QStringLiteral("INSERT INTO PERH_DT (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(kColumns);
    const QString time = at.toString(QStringLiteral("HH:mm:ss"));
    int sCode = 0;
    for (const SavedLine& l : lines) {
        // S_CODE counts from 1 in list order and is what the reads sort by, so the order of the
        // lines passed in is the order shown and printed.
        const QVariantList values{*ref,     isoDate(bill.billDate), h.name,        h.specimen, h.investigation,
                                  h.doctor, l.text,                 ++sCode,       h.testName, h.selDoctor,
                                  h.age,    h.userName,             QStringLiteral(""), h.userType, time,
                                  bill.billNo, l.gridRow,           l.flag};
        if (!db::exec(db, insert, values, &why).isActive())
            return failed(why);
    }
    if (!tx.commit(&why))
        return failed(why);
    o.saved = true;
    return o;
}

namespace {

// Nullopt means the query failed; a bill without saved rows gives a report with no lines. The
// table name is put into the SQL text because a table name can't be bound as a parameter.
std::optional<StoredReport> readFrom(const QSqlDatabase& db, const char* table, qint64 ref, const QDate& date,
                                     qint64 billNo, QString* error)
{
    QString why;
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT %1 FROM %2 WHERE REF_NO = ? AND REC_DT = ? AND %3 ORDER BY S_CODE, rowid")
                               .arg(kColumns, QLatin1String(table), billing::kRowsOfBill),
                           {ref, isoDate(date), billNo}, &why);
    if (!q.isActive()) {
        fail(error, why);
        return std::nullopt;
    }
    StoredReport r;
    while (q.next()) {
        auto text = [&](int i) { return q.value(i).toString(); };
        // The header is repeated on every saved row, so the first one is enough to fill it.
        if (r.lines.isEmpty()) {
            r.header = HistoHeader{QString::number(ref), date,    text(2), text(10), text(3), text(4),
                                   text(5),              text(8), text(9), text(11), text(13)};
        }
        r.lines << SavedLine{text(6), q.value(16).toInt(), text(17)};
    }
    return r;
}

}  // namespace

std::optional<StoredReport> readReport(const QSqlDatabase& db, qint64 ref, const QDate& date, qint64 billNo,
                                       QString* error)
{
    return readFrom(db, "PERH_DT", ref, date, billNo, error);
}

// TEMPH_DT is emptied completely before the copy, so it holds one report at a time. If the delete
// fails, the copy is not tried.
std::optional<StoredReport> readPrintLines(const QSqlDatabase& db, qint64 ref, const QDate& date, qint64 billNo,
                                           QString* error)
{
    QString why;
    if (!db::exec(db, QStringLiteral("DELETE FROM TEMPH_DT"), {}, &why).isActive() ||
        !db::exec(db,
                  QStringLiteral("INSERT INTO TEMPH_DT (%1) SELECT %1 FROM PERH_DT WHERE REF_NO = ? AND REC_DT = ? "
                                 "AND %2 ORDER BY S_CODE, rowid")
                      .arg(kColumns, billing::kRowsOfBill),
                  {ref, isoDate(date), billNo}, &why)
             .isActive()) {
        fail(error, why);
        return std::nullopt;
    }
    return readFrom(db, "TEMPH_DT", ref, date, billNo, error);
}

// With nothing saved the template comes back untouched, its default values included. Otherwise a
// saved heading replaces the row's description and flag, while any other line replaces only the
// value.
QList<GridLine> overlaySaved(QList<GridLine> templ, const QList<SavedLine>& saved)
{
    if (saved.isEmpty())
        return templ;
    // A saved report holds every value it has; a line it does not hold was left empty.
    for (GridLine& g : templ)
        if (!isHeading(g))
            g.value.clear();
    for (const SavedLine& l : saved) {
        // Narrative lines have negative rows and belong to savedNarrative.
        if (l.gridRow < 1)
            continue;
        // A template that is now shorter than the saved report is padded with blank rows: a line
        // saved in row 21 over a 19-row template adds two.
        while (templ.size() < l.gridRow)
            templ << GridLine{};
        GridLine& g = templ[l.gridRow - 1];
        if (Trim(l.flag) == QLatin1String("Y") || Trim(l.flag) == QLatin1String("y")) {
            g.description = l.text;
            g.flag = l.flag;
        } else {
            g.value = l.text;
        }
    }
    return templ;
}

// Parts left out are taken from today. With today as 10 March 2024, "05" gives 5 March 2024 and
// "05/04" gives 5 April 2024. Parts are read by position, day and month as two characters each, so
// "5/4" is refused.
std::optional<QDate> readTypedDate(const QString& typed, const QDate& today)
{
    auto number = [](const QString& part) -> std::optional<int> {
        if (part.isEmpty())
            return std::nullopt;
        for (QChar c : part)
            if (!c.isDigit())
                return std::nullopt;
        return part.toInt();
    };
    const auto day = number(typed.left(2));
    const auto month = typed.size() > 2 ? number(typed.mid(3, 2)) : std::optional<int>(today.month());
    const auto year = typed.size() > 6 ? number(typed.mid(6, 4)) : std::optional<int>(today.year());
    if (!day || !month || !year)
        return std::nullopt;
    const QDate d(*year, *month, *day);
    // Refuses days the calendar doesn't have, such as 31 February.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Test names are compared exactly, case included. The specimen appears only in the last form, used
// for each test not named above it.
QString reportHeading(const QString& testName, const QString& title, const QString& specimen)
{
    if (testName == kHistoTest)
        return title;
    if (testName == QLatin1String("CULTURE"))
        return QStringLiteral("REPORT ON BACTERIOLOGICAL EXAMINATION ");
    if (testName == QLatin1String("GENERAL"))
        return QStringLiteral("REPORT ON PATHOLOGICAL EXAMINATION ");
    return QStringLiteral("REPORT ON EXAMINATION OF ") + specimen;
}

// Covers both kinds of heading in a saved list: H from the narrative sections and Y from the grid.
bool isHeadingLine(const SavedLine& line)
{
    const QString f = Trim(line.flag);
    return f == QLatin1String("H") || f == QLatin1String("Y") || f == QLatin1String("y");
}

// Returns null when the layout can't be opened, with the reason left to the open call's error.
std::unique_ptr<Report> fillReport(const HistoPrint& p, const ReportPrintSettings& s, const QDate& printedOn,
                                   QString* error)
{
    auto rpt = Report::open(kLayout, error);
    if (!rpt)
        return nullptr;
    // One printed line per saved line, headings included, in print order.
    ReportRows rows(QStringList{QStringLiteral("TEST_V")});
    for (const SavedLine& l : p.lines)
        rows.addRow({l.text});
    rpt->setDataSource(rows);
    fillHeading(*rpt, s);

    const HistoHeader& h = p.header;
    auto head = rpt->sections(kPageHeader);
    auto set = [&](const char* name, const QString& text) { head.controls(QLatin1String(name)).setCaption(text); };
    // Caption and value are blanked together, so a report without a reference shows no lone "Ref
    // No."; the doctor's pair below works the same way.
    const bool noRef = Trim(h.ref).isEmpty();
    set("lblr", noRef ? QString() : QStringLiteral("Ref No."));
    set("lblref", noRef ? QString() : h.ref);
    set("lbldt", dmySlash(printedOn));
    set("LBLTC", QString());
    const bool noDoctor = Trim(h.doctor).isEmpty();
    set("lblto", noDoctor ? QString() : QStringLiteral("Refered by"));
    set("lbldr", noDoctor ? QString() : h.doctor);
    set("lbln", h.name);
    set("RPTAGE", h.age);
    // Every label on every path, so a preview never shows what an earlier print left.
    set("lblsp", h.specimen);
    set("lblinv", h.investigation);
    set("lblrp", reportHeading(h.testName, p.title, h.specimen));
    return rpt;
}

}  // namespace kesta::reports::hist
