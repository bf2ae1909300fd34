/*
 * Turns a lab test as typed on a screen into rows of four tables, writes them in one transaction
 * and reads them back. A TestDefinition goes through buildTestRows, which shapes each cell with
 * templateCell, and the resulting TestRows go to storeTest. TS_CODE holds text that may spell one
 * code in several ways, so work by that code first asks storedCodeTexts for the spellings present
 * and then binds each of them. The functions that change data open a write Transaction, and on a
 * failure they return before its commit.
 */
#include "labtests/TestStore.h"

#include "common/GridLines.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/FileLayout.h"
#include "data/Schema.h"

#include <QSqlQuery>

#include <cmath>
#include <limits>

namespace kesta::labtests {

bool isPriceCol(int col) { return col == ColPriceGen || col == ColPriceCgs || col == ColPriceLab; }

// The digit test comes before the conversion, so signs, points and inner blanks are refused
// instead of interpreted. " 007 " gives 7; "0", "-5" and "2147483648" give no code.
std::optional<qint32> testCode(const QString& typed)
{
    // Only digits: a slip such as "1O" for 10 or "12-" must not quietly become another code.
    const QString digits = Trim(typed);
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok);
    // Reading into 64 bits lets a value just above the 32-bit limit be seen and refused; a run of
    // digits too long even for that clears ok.
    if (!ok || v < 1 || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(v);
}

qint64 storedCode(const QVariant& stored)
{
    if (stored.isNull())
        return 0;
    const double v = Val(stored.toString());
    // Written as !(v >= 1) so that a NaN is refused too. A fraction stands for no code (7.5 gives
    // 0), and the upper limit is tested before the cast.
    if (!(v >= 1) || v != std::floor(v) || v > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint64>(v);
}

// Goes through 7-digit text because widening the float directly would carry its binary error
// along: 0.1 comes back as 0.1, not 0.10000000149. 123456789 comes back as 123456800, so amounts
// that must stay exact cannot pass through here.
double singlePrecision(double v)
{
    if (!std::isfinite(v))
        return 0;
    return QString::number(static_cast<float>(v), 'g', 7).toDouble();
}

QString singleText(double v) { return QString::number(static_cast<float>(v), 'g', 7); }

double priceOf(const QString& typed) { return readAmount(typed).value_or(0); }

// priceOf turns both an empty box and unreadable text into 0; this check tells the two apart
// before the typed text is lost.
bool isPriceText(const QString& typed) { return Trim(typed).isEmpty() || readAmount(typed).has_value(); }

bool isTemplateEnd(const QString& description) { return gridlines::isEndLine(description, gridlines::kTemplateEnd); }

QString shownValue(const QVariant& stored)
{
    if (stored.isNull())
        return QString();
    if (stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::Float)
        return plainNumber(stored.toDouble());
    return stored.toString();
}

QString shownTemplateCell(int col, const QVariant& stored)
{
    if (stored.isNull())
        return QString();
    const QString text = shownValue(stored);
    if (isPriceCol(col)) {
        // Only a price that reads as 0 becomes an empty cell; a stored text that is no number is
        // shown as it stands, so the user can see it.
        const auto n = toNumber(text);
        return n && *n == 0 ? QString() : text;
    }
    if (Trim(text).isEmpty() || (col == ColShortName && text == QLatin1String("0")))
        return QString();
    return text;
}

// Group code, description and method keep their leading blanks, so an indented "  Hb " is stored
// as "  Hb". Value, normal range and scroll lose the blanks on both sides. shownTemplateCell is
// the way back, so a change to what an empty cell stores must be made in both.
QVariant templateCell(int col, const QString& text)
{
    const QString blank = QStringLiteral(" ");
    const bool empty = text.isEmpty();
    const bool onlyBlanks = Trim(text).isEmpty();
    // A cell of blanks only is stored like an empty one, so a template read back and saved
    // again is stored unchanged.
    switch (col) {
    case ColGrCode:
    case ColDescription:
    case ColMethod:
        return onlyBlanks ? blank : RTrim(text);
    case ColValue:
    case ColNormal:
    case ColScroll:
        return onlyBlanks ? blank : Trim(text);
    case ColType:
        return onlyBlanks ? blank : text;
    case ColUnit:
        return empty ? blank : text;
    case ColShortName:
        return empty ? QStringLiteral("0") : text;
    case ColPriceGen:
    case ColPriceCgs:
    case ColPriceLab:
        return priceOf(text);
    }
    return text;
}

namespace {

// A rate box: its leading number when above 0, else 0.
double rate(const QString& box)
{
    const double v = priceOf(box);
    return v > 0 ? v : 0.0;
}

QString noteValue(const QString& line) { return Trim(line).isEmpty() ? QStringLiteral(" ") : line; }

}  // namespace

// The values are positional and must follow the column order of the newer layout. The report name
// stands last in the TNMK, BNMK and TSDT rows because insertRow cuts a row to the length of the
// column list, which is how the older layout loses that value.
TestRows buildTestRows(const TestDefinition& t, const QString& user, const QString& userType,
                       const QString& time)
{
    TestRows rows;
    const QString type = Trim(t.type);
    const bool single = type == QLatin1String("Single");
    const QString code = codeText(t.code);
    const double lines = Val(t.lines);

    rows.tnmk = {t.name, t.code, t.akey, t.dv, t.pv, type, rate(t.price), user, QString(), userType, time,
                 t.group, t.groupCode, t.reportType, t.reportName};

    // A single test is billed by one row under its own name, with its code in second place. A test
    // of any other type gets its billable rows from its priced grid lines in the loop below, with
    // the line number in that place.
    if (single) {
        rows.bnmk.append(QVariantList{t.name, t.code, t.akey, rate(t.price), type, code, QStringLiteral(" "), user,
                                      QString(), userType, time, lines, t.heading, t.group, t.groupCode, t.name,
                                      rate(t.priceCgs), rate(t.priceLab), t.reportType, t.place, t.reportName});
    }

    // How an empty cell of each column is stored: a line storing nothing else is not in use.
    QVariant emptyCell[13];
    for (int c = 1; c <= kTemplateCells; ++c)
        emptyCell[c] = templateCell(c, QString());
    qsizetype usedTsdt = 0;
    // Starts at the current size, not at 0, so that a single test's billable row survives the
    // trimming below even when the grid holds nothing.
    qsizetype usedBnmk = rows.bnmk.size();

    for (const auto& cells : t.grid) {
        QVariant v[13];
        bool inUse = false;
        for (int c = 1; c <= kTemplateCells; ++c) {
            v[c] = templateCell(c, cells[c]);
            // Compared in stored form, so a price typed as 0 or a short name typed as "0" does not
            // put a line in use.
            inUse = inUse || v[c] != emptyCell[c];
        }
        const qint64 lineNo = static_cast<qint64>(Val(cells[0]));
        const QString description = v[ColDescription].toString();
        const bool marker = isTemplateEnd(description);
        // A line is billed only above a price of 0, and the end marker is never billed even if its
        // price cell is filled.
        if (!marker && !single && v[ColPriceGen].toDouble() > 0) {
            rows.bnmk.append(QVariantList{description, lineNo, t.akey, v[ColPriceGen], type, code, v[ColGrCode],
                                          user, QString(), userType, time, lines, t.heading, t.group,
                                          t.groupCode, v[ColShortName], v[ColPriceCgs], v[ColPriceLab],
                                          t.reportType, t.place, t.reportName});
        }
        rows.tsdt.append(QVariantList{t.name, description, v[ColValue], v[ColNormal], v[ColType], lineNo,
                                      v[ColUnit], v[ColScroll], code, v[ColGrCode], v[ColPriceGen], type, user,
                                      QString(), userType, time, t.heading, t.group, t.groupCode, v[ColMethod],
                                      v[ColShortName], v[ColPriceCgs], v[ColPriceLab], t.reportType, t.place,
                                      t.reportName});
        // The marker line was appended just above, so it is stored with the template; the lines
        // under it are not looked at, and endMarker also turns off the trimming after the loop.
        if (marker) {
            rows.endMarker = true;
            break;
        }
        if (inUse) {
            usedTsdt = rows.tsdt.size();
            usedBnmk = rows.bnmk.size();
        }
    }
    // Without an end marker the template ends with its last line in use: the empty lines
    // below it are no lines of the test. Empty lines between lines in use stay, as the
    // spacing of the report.
    if (!rows.endMarker) {
        rows.tsdt.resize(usedTsdt);
        rows.bnmk.resize(usedBnmk);
    }

    // The code goes first and the ten notes after it, eleven values in all; a blank note becomes a
    // single blank, so each note keeps its position.
    rows.dnote = {code};
    for (const QString& n : t.notes)
        rows.dnote << noteValue(n);
    return rows;
}

QStringList tableColumns(const QString& table, Edition edition)
{
    const QList<TableDef> all = schema::tables(edition);
    const TableDef* def = schema::find(all, table);
    return def ? def->columnNames() : QStringList();
}

// The tables a test's rows are written to, in the edition's layout.
static const QStringList kTestTables{QStringLiteral("TNMK"), QStringLiteral("BNMK"), QStringLiteral("TSDT"),
                                     QStringLiteral("DNOTE")};

// Double quotes mark each name as an SQL identifier, so a column whose name is also a keyword
// still parses. GS_CODE and f_type become "GS_CODE", "f_type".
static QString quotedList(const QStringList& columns)
{
    QStringList q;
    for (const QString& c : columns)
        q << QLatin1Char('"') + c + QLatin1Char('"');
    return q.join(QStringLiteral(", "));
}

// Pairs values with columns purely by position, so the caller must pass both in the same order. A
// null QString, such as the one buildTestRows puts after the user, would be bound as Null without
// the conversion below.
static bool insertRow(const QSqlDatabase& database, const QString& table, const QStringList& columns,
                      const QVariantList& values, QString* error)
{
    // The older layout ends one column earlier; its rows are the newer ones without the last value.
    QVariantList v = values.mid(0, columns.size());
    // Texts are stored as texts: an empty value is empty text, never Null.
    for (QVariant& x : v)
        if (x.typeId() == QMetaType::QString && x.toString().isNull())
            x = QStringLiteral("");
    // Only a row with too few values gets here, since a longer one has already been cut to fit.
    // Stopping now gives a message with both counts instead of a binding error from the driver.
    if (v.size() != columns.size()) {
        if (error)
            *error = QStringLiteral("%1: %2 values for %3 columns").arg(table).arg(v.size()).arg(columns.size());
        return false;
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, quotedList(columns), marks.join(QStringLiteral(", ")));
    return db::exec(database, sql, v, error).isActive();
}

// Compares in code, not in SQL, because " 7" and "007" are different texts for the same number.
// The texts are returned exactly as stored, so that a later "TS_CODE = ?" matches them. An empty
// list can mean either no such code or a failed query, so callers that must know the difference
// look at error.
QStringList storedCodeTexts(const QSqlDatabase& database, const QString& table, qint64 code, QString* error)
{
    QStringList texts;
    // storedCode gives 0 for texts that stand for no code. Without this guard a code of 0 would
    // match all of those, and the deletes built on this list would remove their rows.
    if (code <= 0)
        return texts;
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT DISTINCT TS_CODE FROM %1 WHERE TS_CODE IS NOT NULL").arg(table), {},
                           error);
    while (q.isActive() && q.next())
        if (storedCode(q.value(0)) == code)
            texts << q.value(0).toString();
    return texts;
}

// Runs one statement per stored code text ("... WHERE TS_CODE = ?"); adds the rows changed.
static bool forEachCodeText(const QSqlDatabase& database, const QString& table, qint64 code, const QString& sql,
                            QString* error, int* affected = nullptr)
{
    // A local text is used so that a failed lookup is noticed even when the caller passes no error
    // pointer; otherwise the empty list would look like nothing to do.
    QString err;
    const QStringList texts = storedCodeTexts(database, table, code, &err);
    if (!err.isEmpty()) {
        if (error)
            *error = err;
        return false;
    }
    for (const QString& text : texts) {
        QSqlQuery q = db::exec(database, sql, {text}, error);
        if (!q.isActive())
            return false;
        // Qt reports -1 when the number of rows is unknown, which must not lower the total. The
        // total is added to, not reset, so deleteTest can sum several tables in one variable.
        if (affected)
            *affected += std::max(0, q.numRowsAffected());
    }
    return true;
}

// No value means the code is free, and a name means it is taken. The comparison is exact: with
// "CBC" stored, a typed " CBC" counts as the same test in the newer edition, where leading blanks
// are dropped, but as another test in the Sms edition.
std::optional<QString> otherTestWithCode(const QSqlDatabase& database, qint32 code, const QString& name,
                                         Edition edition, QString* error)
{
    const QString typed = edition == Edition::Sms ? name : LTrim(name);
    auto ownedElsewhere = [&](const QVariant& stored) {
        const QString s = stored.toString();
        if (Trim(s).isEmpty())
            return false;
        return s != typed;
    };
    auto check = [&](const QString& sql, const QVariantList& values) -> std::optional<QString> {
        QString err;
        QSqlQuery q = db::exec(database, sql, values, &err);
        if (!q.isActive()) {
            if (error)
                *error = err;
            // A failure returns a present but empty name, so the searches below stop at once and a
            // caller without an error pointer does not take the code for free.
            return QString();
        }
        while (q.next())
            if (ownedElsewhere(q.value(0)))
                return q.value(0).toString();
        return std::nullopt;
    };
    if (auto other = check(QStringLiteral("SELECT TEST_NAME FROM TNMK WHERE T_CODE = ?"), {code}))
        return other;
    QString err;
    for (const QString& table : {QStringLiteral("TSDT"), QStringLiteral("BNMK")}) {
        const QStringList texts = storedCodeTexts(database, table, code, &err);
        if (!err.isEmpty()) {
            if (error)
                *error = err;
            return QString();
        }
        // A profile's billable rows are named after its lines, so only a single test's row
        // names the test that holds the code.
        const QString sql = table == QLatin1String("TSDT")
                                ? QStringLiteral("SELECT TEST_NAME FROM TSDT WHERE TS_CODE = ?")
                                : QStringLiteral("SELECT TEST_NAME FROM BNMK WHERE TS_CODE = ? "
                                                 "AND TRIM(TS_TYPE) = 'Single'");
        for (const QString& text : texts)
            if (auto other = check(sql, {text}))
                return other;
    }
    return std::nullopt;
}

// The order matters: lock, layout check, code check, deletes, inserts, commit. Each check relies
// on the lock already being held, and the inserts rely on the old rows being gone, or the test
// would be stored twice.
bool storeTest(const QSqlDatabase& database, const TestDefinition& t, const TestRows& rows, Edition edition,
               QString* error)
{
    // Under the one write lock: two desks saving the same test at once would each delete only
    // the rows committed before they started, and both sets of new rows would stay.
    Transaction tx(database, Transaction::Mode::Write);
    if (!tx.ok()) {
        if (error)
            *error = tx.failure(QStringLiteral("the data file cannot be written"));
        return false;
    }
    // Rows of this edition's layout go into a file of the same layout only; the check comes
    // before the first delete, so a refused save leaves the stored test as it was.
    if (const QString other = schema::layoutMismatch(database, edition, kTestTables); !other.isEmpty()) {
        if (error)
            *error = other;
        return false;
    }
    // The code is checked again under the write lock: another desk may have given it to a
    // test of its own since the screen checked it, and the deletes below go by the code.
    {
        QString why;
        const auto other = otherTestWithCode(database, t.code, t.name, edition, &why);
        if (!why.isEmpty() || other) {
            // A failed check also comes back as an (empty) name, so the reason is tested first;
            // otherwise a database error would be shown as a code that is taken.
            if (error)
                *error = !why.isEmpty() ? why : QStringLiteral(" THIS TEST CODE IS ALREADY FOR OTHER TEST");
            return false;
        }
    }
    // A new test has loadedCode 0 and needs no second pass. For a test opened as 7 and saved as
    // 12, billable rows and notes are deleted under both codes, while its template lines under 7
    // are found by the test's name.
    const bool codeChanged = t.loadedCode > 0 && t.loadedCode != t.code;
    auto exec = [&](const QString& sql, const QVariantList& values) {
        return db::exec(database, sql, values, error).isActive();
    };
    auto byCode = [&](const QString& table, qint64 code) {
        return forEachCodeText(database, table, code,
                               QStringLiteral("DELETE FROM %1 WHERE TS_CODE = ?").arg(table), error);
    };
    // Every stored row of the test goes: by its name, by its code, and by the code it had when
    // it was opened (a profile's billable lines carry only the code).
    if (!exec(QStringLiteral("DELETE FROM TNMK WHERE TEST_NAME = ?"), {t.name}))
        return false;
    if (!byCode(QStringLiteral("TSDT"), t.code))
        return false;
    if (!exec(QStringLiteral("DELETE FROM TSDT WHERE TEST_NAME = ?"), {t.name}))
        return false;
    if (!byCode(QStringLiteral("BNMK"), t.code) || (codeChanged && !byCode(QStringLiteral("BNMK"), t.loadedCode)))
        return false;
    // A billable row named like the test but carrying another profile's line is not this test's.
    if (!exec(QStringLiteral("DELETE FROM BNMK WHERE TEST_NAME = ? AND (TS_TYPE IS NULL OR TRIM(TS_TYPE) <> 'Multi')"),
              {t.name}))
        return false;
    if (!byCode(QStringLiteral("DNOTE"), t.code) || (codeChanged && !byCode(QStringLiteral("DNOTE"), t.loadedCode)))
        return false;

    // The column lists come from the edition's schema, not from the open file; the layout check
    // above is what makes the two agree.
    const QStringList tnmk = tableColumns(QStringLiteral("TNMK"), edition);
    const QStringList bnmk = tableColumns(QStringLiteral("BNMK"), edition);
    const QStringList tsdt = tableColumns(QStringLiteral("TSDT"), edition);
    const QStringList dnote = tableColumns(QStringLiteral("DNOTE"), edition);
    if (!insertRow(database, QStringLiteral("TNMK"), tnmk, rows.tnmk, error))
        return false;
    for (const QVariantList& r : rows.bnmk)
        if (!insertRow(database, QStringLiteral("BNMK"), bnmk, r, error))
            return false;
    for (const QVariantList& r : rows.tsdt)
        if (!insertRow(database, QStringLiteral("TSDT"), tsdt, r, error))
            return false;
    if (!insertRow(database, QStringLiteral("DNOTE"), dnote, rows.dnote, error))
        return false;
    return tx.commit(error);
}

// ---- what the test master's screen reads ----------------------------------------------------

namespace {

// A failed query gives an empty list, the same as an empty table, and a Null comes out as empty
// text.
QStringList firstColumn(const QSqlDatabase& database, const QString& sql)
{
    QStringList out;
    QSqlQuery q = db::exec(database, sql);
    while (q.isActive() && q.next())
        out << q.value(0).toString();
    return out;
}

// The order is fixed by storedLine, which reads by position: the first twelve names are grid
// columns 1 to 12 as in TemplateCol, so f_type fills the unit cell and S_TYPE the scroll cell.
// Positions 12 to 14 hold the type, group and group code.
const QString kLineColumns = QStringLiteral(
    "GS_CODE, DESCRIPTION, DMETHOD, TEST_V, NORMAL_R, T_TYPE, f_type, S_TYPE, PRICE, DSHORT_DES, PRICE_CGS, "
    "PRICE_LAB, TS_TYPE, TEST_GROUP, TEST_GROUP_CODE");

// A line read with kLineColumns (and RPT_TYPE after them when asked for).
StoredLine storedLine(const QSqlQuery& q, bool withReportType)
{
    StoredLine l;
    for (int c = 0; c < kTemplateCells; ++c)
        l.cells[size_t(c)] = q.value(c);
    l.type = q.value(12);
    l.group = q.value(13);
    l.groupCode = q.value(14);
    // Position 15 exists only when the statement adds RPT_TYPE after kLineColumns, so the flag
    // must match the SELECT that produced the row.
    if (withReportType)
        l.reportType = q.value(15);
    return l;
}

}  // namespace

// A profile's billable rows carry the descriptions of its lines, so this list mixes test names
// with parameter names, and a name billed twice appears twice. linesToCopy accepts both kinds of
// name.
QStringList billableTestNames(const QSqlDatabase& database)
{
    return firstColumn(database, QStringLiteral("SELECT TEST_NAME FROM BNMK ORDER BY TEST_NAME"));
}

std::optional<TestHead> readTestHead(const QSqlDatabase& database, const QString& name, Edition edition)
{
    // RPT_NM is asked for only in the newer edition; naming it against the older layout, which
    // lacks it, would make the whole statement fail.
    const bool newer = edition != Edition::Sms;
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT T_CODE, AKEY, DV, PV, TS_TYPE, TEST_GROUP%1 FROM TNMK WHERE TEST_NAME = ?")
                               .arg(newer ? QStringLiteral(", RPT_NM") : QString()),
                           {name});
    if (!q.isActive() || !q.next())
        return std::nullopt;
    TestHead h{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), QVariant()};
    if (newer)
        h.reportName = q.value(6);
    return h;
}

std::optional<BillableValues> readBillableValues(const QSqlDatabase& database, qint64 code)
{
    QStringList codes = storedCodeTexts(database, QStringLiteral("BNMK"), code, nullptr);
    // Moves the normal form to the front without doubling it: stored texts " 7" and "7" are tried
    // as "7", then " 7". When only " 7" is stored, nothing is moved.
    if (codes.removeAll(codeText(code)) > 0)
        codes.prepend(codeText(code));
    for (const QString& stored : codes) {
        QSqlQuery q = db::exec(database,
                               QStringLiteral("SELECT PRICE, DLINE, PRICE_CGS, PRICE_LAB, RPT_TYPE, TEST_PLACE FROM BNMK "
                                              "WHERE TS_CODE = ?"),
                               {stored});
        if (q.isActive() && q.next())
            return BillableValues{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)};
    }
    return std::nullopt;
}

QStringList groupNames(const QSqlDatabase& database)
{
    return firstColumn(database, QStringLiteral("SELECT TEST_GROUP FROM TMGP"));
}

// Returns the name as stored, not as passed in, since the two can differ where the column compares
// loosely.
std::optional<TestGroup> findGroup(const QSqlDatabase& database, const QString& name)
{
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT TEST_GROUP, TEST_GROUP_CODE FROM TMGP WHERE TEST_GROUP = ?"),
                           {name});
    if (!q.isActive() || !q.next())
        return std::nullopt;
    return TestGroup{q.value(0).toString(), q.value(1)};
}

// In TSDT the column T_CODE holds the line number, unlike in TNMK, where it holds the test's code;
// ordering by it restores the order of the grid.
QList<StoredLine> readTemplate(const QSqlDatabase& database, const QString& testName)
{
    QList<StoredLine> out;
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT %1, RPT_TYPE FROM TSDT WHERE TEST_NAME = ? ORDER BY T_CODE")
                               .arg(kLineColumns),
                           {testName});
    while (q.isActive() && q.next())
        out << storedLine(q, true);
    return out;
}

std::optional<QList<StoredLine>> linesToCopy(const QSqlDatabase& database, const QString& name, QString* error)
{
    QList<StoredLine> out;
    // The description is tried only when no test has the name. That second search spans all tests,
    // so a parameter used in two profiles gives two lines.
    for (const char* key : {"TEST_NAME", "DESCRIPTION"}) {
        QSqlQuery q = db::exec(
            database,
            QStringLiteral("SELECT %1 FROM TSDT WHERE %2 = ? ORDER BY T_CODE").arg(kLineColumns, QLatin1String(key)),
            {name}, error);
        if (!q.isActive())
            return std::nullopt;
        while (q.next())
            out << storedLine(q, false);
        if (!out.isEmpty())
            break;
    }
    return out;
}

std::array<QString, 10> readNotes(const QSqlDatabase& database, qint64 code)
{
    std::array<QString, 10> notes;
    const QStringList texts = storedCodeTexts(database, QStringLiteral("DNOTE"), code, nullptr);
    // The row stored in the normal form wins over one written otherwise by older data.
    QStringList order = texts;
    if (order.removeAll(codeText(code)) > 0)
        order.prepend(codeText(code));
    for (const QString& text : order) {
        QSqlQuery q = db::exec(database,
                               QStringLiteral("SELECT DNT1, DNT2, DNT3, DNT4, DNT5, DNT6, DNT7, DNT8, DNT9, DNT10 "
                                              "FROM DNOTE WHERE TS_CODE = ?"),
                               {text});
        // The first row found ends the search, so notes from two spellings of a code are never
        // mixed. DNT1 to DNT10 go to notes[0] to notes[9].
        if (q.isActive() && q.next()) {
            for (int i = 0; i < 10; ++i)
                notes[i] = q.value(i).isNull() ? QString() : q.value(i).toString();
            break;
        }
    }
    return notes;
}

int restoreTemplate(const QSqlDatabase& database, qint32 code, Edition edition, QString* error)
{
    Transaction tx(database, Transaction::Mode::Write);
    if (!tx.ok()) {
        if (error)
            *error = tx.failure(QStringLiteral("the data file cannot be written"));
        return -1;
    }
    if (const QString other = schema::layoutMismatch(database, edition, {QStringLiteral("TSDT"), QStringLiteral("TSDT1")});
        !other.isEmpty()) {
        if (error)
            *error = other;
        return -1;
    }
    QString err;
    const QStringList spare = storedCodeTexts(database, QStringLiteral("TSDT1"), code, &err);
    if (!err.isEmpty()) {
        if (error)
            *error = err;
        return -1;
    }
    // Leaves before the delete, so a code without spare lines keeps the lines it has now.
    if (spare.isEmpty())
        return 0;
    // The spare lines replace the code's lines, so restoring twice does not double them.
    if (!forEachCodeText(database, QStringLiteral("TSDT"), code, QStringLiteral("DELETE FROM TSDT WHERE TS_CODE = ?"),
                         error))
        return -1;
    const QString columns = quotedList(tableColumns(QStringLiteral("TSDT"), edition));
    int restored = 0;
    for (const QString& text : spare) {
        // The single arg call fills both places of %1, so target and source columns are listed in
        // the same order. TSDT's column list can serve for TSDT1 because the layout check above
        // covered both tables.
        QSqlQuery q = db::exec(database,
                               QStringLiteral("INSERT INTO TSDT (%1) SELECT %1 FROM TSDT1 WHERE TS_CODE = ?").arg(columns),
                               {text}, error);
        if (!q.isActive())
            return -1;
        restored += std::max(0, q.numRowsAffected());
    }
    if (!tx.commit(error))
        return -1;
    return restored;
}

// Returns 0, not -1, when no row carries the code. The total counts rows of all four tables, so it
// is normally larger than the number of tests deleted.
int deleteTest(const QSqlDatabase& database, qint32 code, Edition, QString* error)
{
    Transaction tx(database, Transaction::Mode::Write);
    if (!tx.ok()) {
        if (error)
            *error = tx.failure(QStringLiteral("the data file cannot be written"));
        return -1;
    }
    int deleted = 0;
    if (!forEachCodeText(database, QStringLiteral("TSDT"), code, QStringLiteral("DELETE FROM TSDT WHERE TS_CODE = ?"),
                         error, &deleted))
        return -1;
    // The head row's T_CODE is compared as a number, so one statement is enough here; the other
    // three tables hold the code as text and go through forEachCodeText.
    QSqlQuery q = db::exec(database, QStringLiteral("DELETE FROM TNMK WHERE T_CODE = ?"), {code}, error);
    if (!q.isActive())
        return -1;
    deleted += std::max(0, q.numRowsAffected());
    if (!forEachCodeText(database, QStringLiteral("BNMK"), code, QStringLiteral("DELETE FROM BNMK WHERE TS_CODE = ?"),
                         error, &deleted))
        return -1;
    // The notes go with the test, so a new test under this code does not inherit them.
    if (!forEachCodeText(database, QStringLiteral("DNOTE"), code,
                         QStringLiteral("DELETE FROM DNOTE WHERE TS_CODE = ?"), error, &deleted))
        return -1;
    if (!tx.commit(error))
        return -1;
    return deleted;
}

int loadStockTemplate(const QSqlDatabase& database, const QString& stockTable, const QString& testName,
                      QString* error, bool* readFailed)
{
    if (readFailed)
        *readFailed = false;
    // Marks the failures that concern the stock table. Other failures also return -1 but leave
    // readFailed false, so the caller can tell a bad stock table from a data file that cannot be
    // written.
    auto unreadable = [readFailed] {
        if (readFailed)
            *readFailed = true;
        return -1;
    };
    Transaction tx(database, Transaction::Mode::Write);
    if (!tx.ok()) {
        if (error)
            *error = tx.failure(QStringLiteral("the data file cannot be written"));
        return -1;
    }
    // Read the stock lines first: a stock table that cannot be read leaves the test's lines.
    // A missing one is named in the same words on every engine.
    if (db::tableRecord(database, stockTable).isEmpty()) {
        if (error)
            *error = QStringLiteral("no such table: %1").arg(stockTable);
        return unreadable();
    }
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT * FROM %1").arg(stockTable), {}, error);
    if (!q.isActive())
        return unreadable();
    struct Line {
        QVariantList values;
    };
    QList<Line> lines;
    // Captures the query by reference, so each call reads the row that next() has just reached.
    // Columns are looked up by name, which makes their order in the stock table irrelevant.
    auto text = [&q](const char* column) {
        const QVariant v = q.value(QString::fromLatin1(column));
        return v.isNull() ? QStringLiteral(" ") : v.toString();
    };
    while (q.next()) {
        // REM is read as a number; a missing or non-numeric one stays a blank.
        const QVariant rem = q.value(QStringLiteral("REM"));
        const auto remNumber = rem.isNull() ? std::nullopt : toNumber(rem.toString());
        const QString scroll = remNumber ? singleText(*remNumber) : QStringLiteral(" ");
        // The size is taken before the new line is added, so the first line gets number 1. The
        // eight values follow the order of the columns list below.
        lines.append({{testName, text("DES"), text("RES"), text("NORMAL"), text("HLP"), lines.size() + 1,
                       text("UNIT"), scroll}});
    }
    // All stock lines are in memory by now. A stock table that is readable but has no rows
    // therefore clears the test's lines and returns 0.
    if (!db::exec(database, QStringLiteral("DELETE FROM TSDT WHERE TEST_NAME = ?"), {testName}, error).isActive())
        return -1;
    // Only these eight columns are set. TS_CODE is not among them, so the new lines are tied to
    // the test by its name, which is also how readTemplate finds them.
    const QStringList columns = {QStringLiteral("TEST_NAME"), QStringLiteral("DESCRIPTION"), QStringLiteral("TEST_V"),
                                 QStringLiteral("NORMAL_R"),  QStringLiteral("T_TYPE"),      QStringLiteral("T_CODE"),
                                 QStringLiteral("f_type"),    QStringLiteral("S_TYPE")};
    for (const Line& l : lines)
        if (!insertRow(database, QStringLiteral("TSDT"), columns, l.values, error))
            return -1;
    if (!tx.commit(error))
        return -1;
    return lines.size();
}

}  // namespace kesta::labtests
