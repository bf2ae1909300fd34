/*
 * Holds the data rules of the general report: finding the bill and its saved report, editing the
 * report lines, storing them, and turning them into print rows. Lines come from the test's
 * template, readSavedReport lays the stored rows over them, and saveReport writes them back in one
 * transaction under the loaded bill's key. Grids keep exactly kLines lines, numbered from 1 in the
 * database and from 0 in the list. An END line closes a report: saving and printing both stop
 * there, and reading puts it back.
 */
#include "reports/general/GeneralReport.h"

#include "billing/BillCancel.h"
#include "billing/StoredBill.h"
#include "common/Dates.h"
#include "common/GridLines.h"
#include "common/Vb.h"
#include "common/Globals.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/schema/Tables.h"
#include "reports/calc/ResultCalc.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <QVariant>

namespace kesta::reports::general {

namespace {

const QString kGhp = QStringLiteral("GHP");
const QString kGha = QStringLiteral("GHA");
const QString kBlank = QStringLiteral(" ");

// Columns count from 1, so c[0] is not looked at. A line holding only blanks counts as empty,
// which matters because template and saved cells often hold a single blank instead of nothing.
bool lineIsEmpty(const Line& l)
{
    for (int c = 1; c <= kCols; ++c)
        if (!Trim(l.c[c]).isEmpty())
            return false;
    return true;
}

// Only a database null becomes a blank here; an empty string stays empty. blankIfEmpty below also
// turns empty or all-blank text into one blank, and returns other text untrimmed.
QString nullBlank(const QVariant& v) { return v.isNull() ? kBlank : v.toString(); }
QString blankIfEmpty(const QString& s) { return Trim(s).isEmpty() ? kBlank : s; }

// The line code as a number when it is one; a letter code (GHP, GHA) or a blank has none.
QVariant codeNumber(const QString& code)
{
    // "7" gives 7.0, while "GHP" or a blank gives a null of type double, so the numeric column is
    // stored as NULL and not as a misleading 0.
    bool ok = false;
    const double v = Trim(code).toDouble(&ok);
    return ok ? QVariant(v) : QVariant(QMetaType(QMetaType::Double));
}

}  // namespace

Lines blankLines() { return Lines(kLines); }

bool isEndMarker(const QString& description)
{
    // Saving, printing and reading back depend on the same idea of an END line. The word
    // readSavedReport writes must be recognised here, or a reopened report would run on past its
    // end.
    return gridlines::isEndLine(description, gridlines::kNarrativeReportEnd);
}

Lines templateLines(const QSqlDatabase& db, const QString& testName)
{
    // Starting from a full blank grid means a failed query or a test without template rows still
    // yields kLines usable lines.
    Lines lines = blankLines();
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, f_type, S_TYPE FROM TSDT "
                                          "WHERE TEST_NAME = ? ORDER BY T_CODE"),
                           {testName});
    for (int i = 0; q.isActive() && q.next() && i < kLines; ++i) {
        Line& l = lines[i];
        l.c[Description] = q.value(0).toString();
        l.c[Value] = q.value(1).toString();
        l.c[NormalRange] = q.value(2).toString();
        l.c[LineType] = nullBlank(q.value(3));
        l.c[Format] = nullBlank(q.value(4));
        l.c[Code] = nullBlank(q.value(5));
    }
    return lines;
}

bool insertLine(Lines& lines, int r)
{
    if (r < 1 || r > kLines || !lineIsEmpty(lines[kLines - 1]))
        return false;
    lines.removeLast();
    lines.insert(r - 1, Line{});
    return true;
}

void deleteLine(Lines& lines, int r)
{
    if (r < 1 || r > kLines)
        return;
    // Lines below r move up by one and an empty line is added at the bottom, which keeps the grid
    // at kLines for code that indexes it by row.
    lines.removeAt(r - 1);
    lines.append(Line{});
}

void meanGlucoseLines(Lines& lines)
{
    // One pass from top to bottom: each GHP line replaces the remembered value, and GHA lines take
    // their result from it until the next GHP. A GHA with no GHP above it is cleared, so no stale
    // result stays. Codes are compared trimmed but case-sensitively.
    std::optional<QString> ghp;  // the value of the nearest GHP line above
    for (Line& l : lines) {
        const QString code = Trim(l.c[Code]);
        if (code == kGhp)
            ghp = l.c[Value];
        else if (code == kGha)
            l.c[Value] = ghp ? calc::meanGlucoseText(*ghp) : QString();
    }
}

std::optional<QDate> reportDay(const QString& dateBox)
{
    // Day first, with a four-digit year: "5/3/2024" is 5 March 2024, and "5/3/24" does not match.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(dateBox);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // The pattern lets through days that do not exist, such as 31/02/2024; the calendar check
    // turns those into no date.
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<qint64> refNumber(const QString& refText)
{
    bool ok = false;
    // The whole text must be a number that fits 64 bits. "007" gives 7, while "12A", "0" and "-3"
    // give none. Searching and saving therefore use the plain number, not the text as typed.
    const qint64 n = Trim(refText).toLongLong(&ok);
    return ok && n > 0 ? std::optional<qint64>(n) : std::nullopt;
}

BillOfReport findBill(const QSqlDatabase& db, const QString& refText, const QDate& reportDay,
                      const QString& testCode, bool refDaily)
{
    BillOfReport b;
    // An empty box returns with the message but leaves the outcome at its initial value, unlike a
    // malformed number, which is marked NotFound.
    if (Trim(refText).isEmpty()) {
        b.message = kTestNotFound;
        return b;
    }
    const auto ref = refNumber(refText);
    if (!ref) {
        b.outcome = BillOfReport::Outcome::NotFound;
        b.message = kTestNotFound;
        return b;
    }
    // The first search includes cancelled bills, so that a reference belonging to a cancelled bill
    // is answered with the cancellation message instead of "not found". Only a shared number is
    // searched again without them.
    billing::FindOptions opt{refDaily, reportDay, false};
    billing::BillMatch m = billing::findBillByRef(db, QString::number(*ref), opt);
    if (m.status == billing::BillMatch::Status::Shared) {
        // A live bill that reuses a cancelled one's number is the one reported on.
        opt.skipCancelled = true;
        m = billing::findBillByRef(db, QString::number(*ref), opt);
    }
    switch (m.status) {
    case billing::BillMatch::Status::Failed:
        b.outcome = BillOfReport::Outcome::Failed;
        b.message = QStringLiteral("THE BILL CANNOT BE READ: ") + m.error;
        return b;
    case billing::BillMatch::Status::Unknown:
        b.outcome = BillOfReport::Outcome::NotFound;
        b.message = kTestNotFound;
        return b;
    case billing::BillMatch::Status::Shared:
        b.outcome = BillOfReport::Outcome::Shared;
        b.message = billing::sharedRefText(QString::number(*ref), m.billNos);
        return b;
    case billing::BillMatch::Status::Found: break;
    }
    if (m.cancelled) {
        b.outcome = BillOfReport::Outcome::Cancelled;
        b.message = QStringLiteral("THIS BILL IS CANCELLED , YOU CAN NOT PRINT REPORT");
        return b;
    }
    // The bill line's test code is stored as text: compared by value, so "7" and "7.0" agree.
    // The few lines of the bill are compared here, so a line whose code is no number (a blank)
    // is merely passed over on either engine.
    bool codeOk = false;
    // When the form's own test code is no number, codeOk stays false, the loop below reads no
    // line, and the answer is NotFound.
    const double code = Trim(testCode).toDouble(&codeOk);
    QString err;
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT WT_NAME, AGE, SEX, DR_NAME, S_NAME, T_CODE FROM SALES WHERE BILL_NO = ? "
                                          "ORDER BY SL"),
                           {m.billNo}, &err);
    if (!q.isActive()) {
        b.outcome = BillOfReport::Outcome::Failed;
        b.message = QStringLiteral("THE BILL CANNOT BE READ: ") + err;
        return b;
    }
    bool found = false;
    // The order of the conditions matters: found is tested before next(), so the query stays on
    // the matching line. The patient, doctor and title further down are read from that very row.
    while (codeOk && !found && q.next()) {
        bool lineOk = false;
        const double lineCode = Trim(q.value(5).toString()).toDouble(&lineOk);
        found = lineOk && lineCode == code;
    }
    if (!found) {
        b.outcome = BillOfReport::Outcome::NotFound;
        b.message = kTestNotFound;
        return b;
    }
    b.outcome = BillOfReport::Outcome::Found;
    b.billNo = m.billNo;
    b.billDate = m.billDate;
    b.name = q.value(0).toString();
    b.age = q.value(1).toString();
    b.unitSex = q.value(2).toString();
    b.doctor = q.value(3).toString();
    b.title = q.value(4).toString();
    return b;
}

std::optional<SavedReport> readSavedReport(const QSqlDatabase& db, qint64 ref, const QDate& day, qint64 billNo,
                                           const QString& testName, const Lines& templ, QString* error)
{
    // No value is returned both when the query fails and when nothing is saved. Only a failure
    // writes to error, so a caller telling the two apart must start with an empty error text.
    QString err;
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT S_NAME, P_NAME, AGE, L_AGE, SPECI, Dr_NAME, INV, DR_NAME2, S_CODE, "
                                          "TEST_NAME, TEST_V, NORMAL_R, T_TYPE, F_TYPE, LINE_CODE, S_TYPE "
                                          "FROM PERG_DT WHERE REF_NO = ? AND PAD = ? AND REC_DT = ? AND ") +
                               billing::kRowsOfBill + QStringLiteral(" ORDER BY S_CODE"),
                           {ref, testName, isoDate(day), billNo}, &err);
    if (!q.isActive()) {
        if (error)
            *error = err;
        return std::nullopt;
    }
    SavedReport s;
    // Saved rows overwrite the template line by line, so a line number missing among the rows
    // keeps its template text as long as it lies above the last saved line.
    s.lines = templ;
    int last = 0;
    while (q.next()) {
        // Every stored line repeats the header, so the first row alone supplies it. The collection
        // date and findings are not among the stored columns read here and stay unset.
        if (s.savedLines == 0) {
            Header& h = s.header;
            h.ref = QString::number(ref);
            h.reportDate = dmySlash(day);
            h.title = q.value(0).toString();
            h.name = q.value(1).toString();
            h.age = q.value(2).toString();
            h.unitSex = nullBlank(q.value(3));
            h.specimen = q.value(4).toString();
            h.doctor = q.value(5).toString();
            h.investigation = q.value(6).toString();
            h.doctorName = nullBlank(q.value(7));
        }
        ++s.savedLines;
        // S_CODE is the line number from 1. A row outside the grid is skipped, yet it has already
        // been counted, so the report still counts as saved.
        const int row = q.value(8).toInt();
        if (row < 1 || row > kLines)
            continue;
        Line& l = s.lines[row - 1];
        l.c[Description] = q.value(9).toString();
        l.c[Value] = q.value(10).toString();
        l.c[NormalRange] = q.value(11).toString();
        l.c[LineType] = q.value(12).toString();
        l.c[Format] = q.value(13).toString();
        // The code as typed; a report saved without it keeps its number.
        l.c[Code] = !q.value(14).isNull() ? q.value(14).toString()
                    : !q.value(15).isNull() ? QString::number(q.value(15).toDouble())
                                            : l.c[Code];
        last = std::max(last, row);
    }
    if (s.savedLines == 0)
        return std::nullopt;
    // The report ended at an END line: it follows the last saved line, and nothing of the
    // template below it is part of this report.
    if (last < kLines) {
        s.lines[last] = Line{};
        s.lines[last].c[Description] = gridlines::kEndWord;
        for (int i = last + 1; i < kLines; ++i)
            s.lines[i] = Line{};
    }
    return s;
}

std::optional<QString> loadedBillRefusal(const QString& refText, const QString& dateBox, const LoadedReport& loaded)
{
    // The date box goes in already parsed, so text that is no date reaches the shared check as no
    // date at all.
    return reports::loadedBillRefusal(refText, reportDay(dateBox), loaded, {kNoBillLoaded, kBoxesChanged});
}

SaveOutcome saveReport(const QSqlDatabase& db, Header& h, const Lines& lines, const QString& testName,
                       const LoadedReport& loaded)
{
    // The checks run from cheap to costly: boxes first, then their match with the loaded bill, and
    // only then the database. A refusal up to this point leaves the stored report untouched.
    SaveOutcome o;
    if (Trim(h.ref).isEmpty() || !reportDay(h.reportDate)) {
        o.message = kRefAndDateMust;
        return o;
    }
    if (const auto refusal = loadedBillRefusal(h.ref, h.reportDate, loaded)) {
        o.message = *refusal;
        return o;
    }
    // The key is the loaded bill's, whatever the boxes were typed as.
    const auto ref = refNumber(loaded.bill.ref);
    if (!ref) {
        o.message = kRefNotValid;
        return o;
    }
    const QDate day = loaded.reportDay;
    if (Trim(h.name).isEmpty()) {
        o.message = kNameMissing;
        return o;
    }
    // These blanks are written into the caller's header, so they remain there even if the save
    // fails afterwards.
    if (h.title.isEmpty())
        h.title = kBlank;
    h.specimen = blankIfEmpty(h.specimen);
    h.investigation = blankIfEmpty(h.investigation);

    // The delete and the inserts share this transaction. If any insert or the commit fails, the
    // rollback brings the earlier report back whole.
    Transaction tx(db, Transaction::Mode::Write);
    QString err;
    auto fail = [&](const QString& why) {
        tx.rollback();
        o.message = QStringLiteral("COULD NOT SAVE THE REPORT: ") + why;
        return o;
    };
    if (!tx.ok())
        return fail(tx.error());
    // Under the write lock: what is checked here is what the rows are written for.
    const billing::BillStanding standing = billing::checkBillStands(db, loaded.bill);
    if (!standing.asLoaded()) {
        // A failed check gets the "could not save" prefix through fail; a bill that changed since
        // loading is reported with its own message alone.
        if (standing.status == billing::BillStanding::Status::Failed)
            return fail(standing.message);
        tx.rollback();
        o.message = standing.message;
        return o;
    }
    // The old rows are removed first because the new report may be shorter; replacing line by line
    // would leave old lines behind its end. The key matches the one readSavedReport selects by,
    // and the two must change together.
    if (!db::exec(db, QStringLiteral("DELETE FROM PERG_DT WHERE REF_NO = ? AND PAD = ? AND REC_DT = ? AND ") +
                          billing::kRowsOfBill,
                  {*ref, testName, isoDate(day), loaded.bill.billNo}, &err)
             .isActive())
        return fail(err);
    const QString insert = QStringLiteral(
        "INSERT INTO PERG_DT (REF_NO, REC_DT, P_NAME, SPECI, INV, Dr_NAME, TEST_V, S_CODE, PAD, DR_NAME2, TEST_NAME, "
        "AGE, S_NAME, L_AGE, S_TYPE, NORMAL_R, T_TYPE, F_TYPE, LINE_CODE, BILL_NO) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < kLines; ++i) {
        const Line& l = lines[i];
        // The END line and whatever lies below it are not stored. Empty lines above it are, so
        // line numbers and spacing survive a reload.
        if (isEndMarker(l.c[Description]))
            break;
        // The description loses only trailing blanks, keeping any indentation, while the value is
        // trimmed on both sides.
        const QString desc = l.c[Description].isEmpty() ? kBlank : RTrim(l.c[Description]);
        const QString value = l.c[Value].isEmpty() ? kBlank : blankIfEmpty(Trim(l.c[Value]));
        // The values follow the column list of the insert by position. The line code goes in
        // twice: "GHP" gives a null S_TYPE and LINE_CODE "GHP", and reading prefers LINE_CODE.
        const QVariantList values{*ref,          isoDate(day),        h.name,          h.specimen,
                                  h.investigation, h.doctor,          value,           i + 1,
                                  testName,      h.doctorName,        desc,            h.age,
                                  h.title,       h.unitSex,           codeNumber(l.c[Code]),
                                  l.c[NormalRange], l.c[LineType],    l.c[Format],     l.c[Code],
                                  loaded.bill.billNo};
        if (!db::exec(db, insert, values, &err).isActive())
            return fail(err);
        ++o.lines;
    }
    if (!tx.commit(&err))
        return fail(err);
    o.saved = true;
    return o;
}

ReportRows printRows(const Header& h, const Lines& lines, const PrintRowSettings& s)
{
    ReportRows rows({QStringLiteral("SPECI"),    QStringLiteral("TEST_NAME"), QStringLiteral("TEST_V"),
                     QStringLiteral("S_CODE"),   QStringLiteral("NORMAL_R"),  QStringLiteral("PAT_NAME"),
                     QStringLiteral("PAT_AGE"),  QStringLiteral("COLL_DT"),   QStringLiteral("REF_NO"),
                     QStringLiteral("D_BL_YN"),  QStringLiteral("S_TYPE"),    QStringLiteral("RPT_DT"),
                     QStringLiteral("INV"),      QStringLiteral("PATH_L1"),   QStringLiteral("PATH_L2"),
                     QStringLiteral("PATH_L3"),  QStringLiteral("PATH2_L1"),  QStringLiteral("REF_DR"),
                     QStringLiteral("FT_ST1"),   QStringLiteral("FT_ST2"),    QStringLiteral("FT_ST3"),
                     QStringLiteral("COMP_NAME"), QStringLiteral("COMP_AD1"), QStringLiteral("COMP_AD2"),
                     QStringLiteral("COMP_AD3"), QStringLiteral("COMP_AD4"),  QStringLiteral("COMP_AD5")});
    const QString title = h.title.isEmpty() ? kBlank : h.title;
    // Without a title the name is printed with one leading blank, since the separator is added
    // regardless.
    const QString patient = Trim(title) + kBlank + Trim(h.name);
    const QString age = Trim(h.age) + kBlank + Trim(h.unitSex.isEmpty() ? kBlank : h.unitSex);
    const QString collected = h.collectionDate.isEmpty() ? QStringLiteral("  ") : h.collectionDate;
    // Positions of D_BL_YN and S_TYPE in the column list above, counted from 0. Moving a column
    // there means changing these and the order in add.
    constexpr int kBoldCol = 9, kCodeCol = 10;
    // Rows are gathered here before going into the result because the END line, met last, can
    // still change the bold mark of rows already made.
    QList<QVariantList> values;
    auto add = [&](const QString& name, const QString& value, const QString& normal, int bold, const QString& code) {
        values.append({h.specimen, name, value, int(values.size()) + 1, normal, patient, age, collected, h.ref, bold,
                       code, h.reportDate, h.investigation, s.pathologist[0], s.pathologist[1], s.pathologist[2],
                       s.pathologist[3], h.doctor, s.footer[0], s.footer[1], s.footer[2], s.labName, s.address[0],
                       s.address[1], s.address[2], s.address[3], s.address[4]});
    };
    add(h.findings, kBlank, kBlank, 1, kBlank);
    for (const Line& l : lines) {
        if (isEndMarker(l.c[Description])) {
            if (s.endRow)
                add(kBlank, QStringLiteral("------End of Report------"), kBlank, 1, kBlank);
            // A report closed by its END line prints every coded line bold.
            for (QVariantList& row : values)
                if (row.at(kCodeCol).toString() != kBlank)
                    row[kBoldCol] = 1;
            break;
        }
        const QString desc = l.c[Description].isEmpty() ? kBlank : RTrim(l.c[Description]);
        const QString value = Trim(l.c[Value]);
        // The Format cell follows the value after a blank, so "12" with "%" prints as "12 %".
        // Without a value the cell is left out as well.
        const QString shown = value.isEmpty() ? QString() : value + kBlank + Trim(l.c[Format]);
        add(desc, shown, l.c[NormalRange].isEmpty() ? kBlank : l.c[NormalRange], 0,
            Trim(l.c[Code]).isEmpty() ? kBlank : Trim(l.c[Code]));
    }
    for (QVariantList& row : values)
        rows.addRow(std::move(row));
    return rows;
}

bool writePrintRows(const QSqlDatabase& db, const ReportRows& rows, QString* error)
{
    // The working table is prepared before the transaction opens, and its old rows are cleared
    // inside it, so a failed fill also undoes the clearing.
    for (const TableDef& t : schema::generalReportTables(G().edition))
        if (t.name == QLatin1String("TEMPG_DT"))
            schema::createWorkingTable(db, t);
    QString err;
    Transaction tx(db);
    auto fail = [&](const QString& why) {
        tx.rollback();
        if (error)
            *error = why;
        return false;
    };
    if (!tx.ok())
        return fail(tx.error());
    if (!db::exec(db, QStringLiteral("DELETE FROM temp.TEMPG_DT"), {}, &err).isActive())
        return fail(err);
    // Column names come from the rows themselves, so a column added in printRows must exist in
    // TEMPG_DT too, or the insert fails.
    const QStringList& cols = rows.columns();
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO temp.TEMPG_DT (%1) VALUES (%2)")
                               .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList values;
        for (int c = 0; c < cols.size(); ++c)
            values << rows.value(r, c);
        if (!db::exec(db, insert, values, &err).isActive())
            return fail(err);
    }
    if (!tx.commit(&err))
        return fail(err);
    return true;
}

QString layoutFor(const QString& printMode, int letterheadSetting, int backgroundSetting)
{
    // Mode "D" is matched exactly and ignores both settings. In other modes they combine:
    // letterhead 1 with background 1 gives REPORT6_G_BG, and 0 with 0 gives REPORT15_G.
    if (printMode == QLatin1String("D"))
        return QStringLiteral("RPTGN");
    QString name = letterheadSetting >= 1 ? QStringLiteral("REPORT6_G") : QStringLiteral("REPORT15_G");
    if (backgroundSetting >= 1)
        name += QStringLiteral("_BG");
    return name;
}

}  // namespace kesta::reports::general
