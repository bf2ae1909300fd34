#include "reports/ReportLoad.h"

#include "common/Dates.h"
#include "common/GridLines.h"
#include "common/Vb.h"
#include "data/Database.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace kesta::reports {

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kSpacer = QStringLiteral("SP");
const QString kEnd = gridlines::kEndWord;

QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// Code and type columns show a single blank where the template has nothing.
QString blankIfMissing(const QVariant& v) { return v.isNull() ? kBlank : v.toString(); }

// A whole-number column as text ("" when missing).
QString wholeText(const QVariant& v)
{
    if (v.isNull())
        return {};
    const double d = v.toDouble();
    if (d == std::floor(d) && std::abs(d) < 1e15)
        return QString::number(qint64(d));
    return v.toString();
}

// The bill line's DLINE as the grid shows it: a whole number, 0 when missing.
QString lineNumberText(const QVariant& dline)
{
    if (dline.isNull())
        return QStringLiteral("0");
    return QString::number(toInt16(dline.toDouble()).value_or(0));
}

bool tableExists(const QSqlDatabase& db, const QString& table) { return !db::tableRecord(db, table).isEmpty(); }

QStringList salesColumnsOf(Edition edition)
{
    const QList<TableDef> all = schema::tables(edition);
    const TableDef* sales = schema::find(all, QStringLiteral("SALES"));
    return sales ? sales->columnNames() : QStringList{};
}

// The schema is fixed while the program runs: its columns are listed once per edition, not
// at every bill loaded.
QStringList salesColumns()
{
    static const QStringList barcode = salesColumnsOf(Edition::Barcode), sms = salesColumnsOf(Edition::Sms);
    return G().edition == Edition::Sms ? sms : barcode;
}

bool isSingle(const QString& tsType) { return tsType == QLatin1String("Single") || tsType == QLatin1String(" Single"); }

BilledTest lineFrom(const QSqlQuery& q)
{
    const QSqlRecord r = q.record();
    auto v = [&](const char* name) { return q.value(r.indexOf(QLatin1String(name))); };
    BilledTest l;
    l.billNo = v("BILL_NO").toLongLong();
    l.ref = textOf(v("DREF"));
    l.billDate = readStoredDate(textOf(v("BILL_DT"))).value_or(QDate());
    l.time = textOf(v("TIME"));
    l.patientName = textOf(v("WT_NAME"));
    l.title = textOf(v("S_NAME"));
    l.age = textOf(v("AGE"));
    l.ageUnitSex = textOf(v("SEX"));
    l.doctor = textOf(v("DR_NAME"));
    l.investigation = textOf(v("DINV"));
    l.extraField = textOf(v("DUHID"));
    l.mobile = textOf(v("DMBN"));
    l.due = v("DUE_AMT");
    l.item = textOf(v("ITEM"));
    l.tsCode = textOf(v("TS_CODE"));
    l.gsCode = textOf(v("GS_CODE"));
    l.tsType = textOf(v("TS_TYPE"));
    l.remark = textOf(v("RPT_REM"));
    l.tCode = textOf(v("T_CODE"));
    l.groupCode = v("TEST_GROUP_CODE");
    l.dline = v("DLINE");
    return l;
}

// Writes the rows of one load as the grid would receive them: cell by cell, into the row
// under a counter that the steps advance.
class RowWriter {
public:
    int counter = 1;
    void set(int col, const QString& text) { row(counter).cells[col] = text; }
    void advance() { ++counter; }
    GridRow& row(int r)
    {
        while (rows_.size() < r)
            rows_.append(GridRow{});
        return rows_[r - 1];
    }
    QList<GridRow> take() { return std::move(rows_); }

private:
    QList<GridRow> rows_;
};

// One template line of TSDT, the columns the grid shows.
struct TemplateLine {
    QVariant description, value, normal, lineType, unit, style, tsCode, groupCode, tCode, tsType, method, reportName;
};

class RowBuilder {
public:
    RowBuilder(const QSqlDatabase& db, const LoadKeys& keys) : db_(db), keys_(keys)
    {
        keepsReportName_ = keys.edition == Edition::Barcode;
        hasReportName_ = keepsReportName_ && db::tableRecord(db, QStringLiteral("TSDT")).contains(QStringLiteral("RPT_NM"));
        hasSaved_ = tableExists(db, QStringLiteral("PER_DT"));
        hasSavedNotes_ = tableExists(db, QStringLiteral("DNOTE_PER"));
        testName_ = keys.testName;
        refNo_ = Val(keys.ref);
    }

    ResultRows build(const QList<BilledTest>& lines);

private:
    struct Saved {
        QVariant date, value, method, flag, card;
    };

    QList<TemplateLine> templates(const QString& where, const QVariantList& values);
    std::optional<Saved> savedResult(const QString& tsCode, const QVariant& tCode);
    void savedHeader(const QString& tsCode);
    void loadNotes(const QString& tsCode);
    std::optional<QString> testNameOf(const QString& tsCode);
    std::optional<QVariant> printValueOf(const QString& testName);
    // Writes one template line into the row under the counter and advances.
    void writeTemplateRow(const TemplateLine& t, const QString& tsCode, bool single, const QString& dline);
    void headingRow(const QString& group, const QString* dline);
    void spacerRow(const QString& group, const QString* dline);

    QSqlDatabase db_;
    LoadKeys keys_;
    bool keepsReportName_ = true;
    bool hasReportName_ = false;
    bool hasSaved_ = false;
    bool hasSavedNotes_ = false;
    double refNo_ = 0;

    RowWriter w_;
    ResultRows out_;
    QString testName_;
    QString printValue_;
    QString lastAnnounced_ = kBlank;
    QString reportName_;
    QString rememberedDescription_;
};

QList<TemplateLine> RowBuilder::templates(const QString& where, const QVariantList& values)
{
    const QString reportName = hasReportName_ ? QStringLiteral("RPT_NM") : QStringLiteral("NULL");
    QSqlQuery q = db::exec(db_,
                           QStringLiteral("SELECT DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, f_type, S_TYPE, TS_CODE, "
                                          "TEST_GROUP_CODE, T_CODE, TS_TYPE, DMETHOD, %1 FROM TSDT WHERE %2 "
                                          "ORDER BY T_CODE")
                               .arg(reportName, where),
                           values);
    QList<TemplateLine> out;
    while (q.next())
        out.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7),
                    q.value(8), q.value(9), q.value(10), q.value(11)});
    return out;
}

std::optional<RowBuilder::Saved> RowBuilder::savedResult(const QString& tsCode, const QVariant& tCode)
{
    if (!hasSaved_)
        return std::nullopt;
    // Saved results belong to one bill: the reference number alone would also find those of
    // another bill of the day whose number reads the same ("017" and "17").
    // A sub-heading is saved as a row of its own just before the first line under it that has
    // a value, numbered one below that line and carrying that line's method and mark, with a
    // blank value. It is no result of any template line: a result line is saved only with a
    // value, so a row without one is passed over.
    QSqlQuery q = db::exec(db_,
                           QStringLiteral("SELECT REC_DT, TEST_V, DMETHOD, D_BL_YN, DCARD FROM PER_DT WHERE REF_NO = ? "
                                          "AND TS_CODE = ? AND T_CODE = ? AND REC_DT = ? AND BILL_NO = ? "
                                          "AND TEST_V IS NOT NULL AND TEST_V <> '' AND TEST_V <> ' '"),
                           {refNo_, tsCode, tCode, isoDate(keys_.billDate), keys_.billNo});
    if (!q.next())
        return std::nullopt;
    return Saved{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
}

void RowBuilder::savedHeader(const QString& tsCode)
{
    if (!hasSaved_)
        return;
    QSqlQuery q = db::exec(db_,
                           QStringLiteral("SELECT REC_DT, SPECI, S_NAME, AGE, L_AGE, DCARD FROM PER_DT WHERE REF_NO = ? "
                                          "AND TS_CODE = ? AND REC_DT = ? AND BILL_NO = ?"),
                           {refNo_, tsCode, isoDate(keys_.billDate), keys_.billNo});
    if (!q.next())
        return;
    SavedHeader& h = out_.header;
    if (const auto d = readStoredDate(textOf(q.value(0))))
        h.reportDate = d;
    // A saved header value that is empty (or the blank a save writes for an empty box)
    // leaves the bill's own value.
    auto take = [&](int i, std::optional<QString>& field) {
        const QString v = textOf(q.value(i));
        if (!Trim(v).isEmpty())
            field = v;
    };
    take(1, h.specimen);
    take(2, h.title);
    take(3, h.age);
    take(4, h.ageUnitSex);
    take(5, h.card);
}

void RowBuilder::loadNotes(const QString& tsCode)
{
    QSqlQuery q;
    bool found = false;
    if (hasSavedNotes_) {
        q = db::exec(db_, QStringLiteral("SELECT DNT1, DNT2, DNT3, DNT4, DNT5, DNT6, DNT7, DNT8, DNT9, DNT10 "
                                         "FROM DNOTE_PER WHERE BILL_NO = ?"),
                     {keys_.billNo});
        found = q.next();
    }
    if (!found) {
        q = db::exec(db_, QStringLiteral("SELECT DNT1, DNT2, DNT3, DNT4, DNT5, DNT6, DNT7, DNT8, DNT9, DNT10 "
                                         "FROM DNOTE WHERE TS_CODE = ?"),
                     {tsCode});
        found = q.next();
    }
    for (int i = 0; i < 10; ++i)
        out_.notes[i] = found ? textOf(q.value(i)) : QString();
}

std::optional<QString> RowBuilder::testNameOf(const QString& tsCode)
{
    QSqlQuery q = db::exec(db_, QStringLiteral("SELECT TEST_NAME FROM TSDT WHERE TS_CODE = ? ORDER BY T_CODE"), {tsCode});
    if (!q.next())
        return std::nullopt;
    return textOf(q.value(0));
}

std::optional<QVariant> RowBuilder::printValueOf(const QString& testName)
{
    QSqlQuery q = db::exec(db_, QStringLiteral("SELECT PV FROM TNMK WHERE TEST_NAME = ?"), {testName});
    if (!q.next())
        return std::nullopt;
    return q.value(0);
}

void RowBuilder::writeTemplateRow(const TemplateLine& t, const QString& tsCode, bool single, const QString& dline)
{
    // A sub-heading (a line coded Y) takes no result: it shows its template line as it is.
    const QString style = Trim(textOf(t.style));
    const bool subHeading = style == QLatin1String("Y") || style == QLatin1String("y");
    // A template line that marks the end of the test keeps its description out of the grid,
    // where "END" in the first column would end the report. It is no result line: it gets
    // no line type (the result entry passes rows without one, as it passes the end-of-test
    // rows) and no value, so that nothing is saved or printed on it under no name, not even
    // a value an earlier save filed there.
    const bool closing = gridlines::isEndLine(textOf(t.description), gridlines::kStoredTemplateEnd);
    const std::optional<Saved> saved = subHeading || closing ? std::nullopt : savedResult(tsCode, t.tCode);
    if (!closing)
        w_.set(1, textOf(t.description));
    w_.set(2, saved ? textOf(saved->method) : blankIfMissing(t.method));
    w_.set(3, saved ? textOf(saved->value) : closing ? QString() : textOf(t.value));
    w_.set(4, textOf(t.normal));
    w_.set(5, closing ? QString() : blankIfMissing(t.lineType));
    w_.set(6, blankIfMissing(t.unit));
    w_.set(7, blankIfMissing(t.style));
    w_.set(8, blankIfMissing(t.tsCode));
    w_.set(9, blankIfMissing(t.groupCode));
    w_.set(10, blankIfMissing(t.tCode));
    w_.set(11, blankIfMissing(t.tsType));
    if (single)
        w_.set(12, dline);
    reportName_ = blankIfMissing(t.reportName);
    if (saved) {
        const double flag = saved->flag.isNull() ? 0 : saved->flag.toDouble();
        w_.set(13, saved->flag.isNull() ? QStringLiteral("0") : wholeText(saved->flag));
        if (flag > 0)
            w_.row(w_.counter).marked = true;
        if (saved->date.isValid())
            if (const auto d = readStoredDate(textOf(saved->date)))
                out_.header.reportDate = d;
        if (!single && !Trim(textOf(saved->card)).isEmpty())
            out_.header.card = textOf(saved->card);
    }
    if (keepsReportName_)
        w_.set(14, reportName_);
    w_.advance();
}

void RowBuilder::headingRow(const QString& group, const QString* dline)
{
    w_.set(1, printValue_);
    w_.set(7, kSpacer);
    w_.set(9, group);
    if (dline)
        w_.set(11, *dline);
    w_.advance();
}

void RowBuilder::spacerRow(const QString& group, const QString* dline)
{
    w_.set(7, kSpacer);
    w_.set(9, group);
    if (dline)
        w_.set(11, *dline);
    w_.advance();
}

ResultRows RowBuilder::build(const QList<BilledTest>& lines)
{
    testName_ = Trim(testName_);
    int i = 0;
    while (i < lines.size()) {
        const BilledTest& line = lines.at(i);
        const QString tsCode = line.tsCode;
        QString group = wholeText(line.groupCode);
        const QString dline = lineNumberText(line.dline);

        loadNotes(tsCode);
        const std::optional<QString> ownName = testNameOf(tsCode);
        if (ownName)
            testName_ = *ownName;
        out_.printChoices << line.item + QStringLiteral(" : ") + line.remark + kBlank + wholeText(line.groupCode)
                                 + kBlank + tsCode;
        if (const auto pv = printValueOf(testName_)) {
            const QString v = textOf(*pv);
            printValue_ = pv->isNull() || v == printValue_ ? kBlank : v;
        }

        if (isSingle(line.tsType)) {
            // A test without a template of its own has nothing to load: the test named last
            // is another test, whose lines do not belong under this one.
            const QList<TemplateLine> templateLines =
                ownName ? templates(QStringLiteral("TEST_NAME = ?"), {testName_}) : QList<TemplateLine>{};
            if (templateLines.isEmpty()) {
                w_.set(7, kSpacer);
                w_.set(9, group);
            } else {
                savedHeader(tsCode);
                if (w_.counter > 1)
                    spacerRow(group, nullptr);
                headingRow(group, &dline);
                spacerRow(group, &dline);
                for (const TemplateLine& t : templateLines)
                    writeTemplateRow(t, tsCode, true, dline);
                w_.set(7, kSpacer);
                w_.set(9, group);
            }
        } else {
            if (tsCode != lastAnnounced_) {
                if (const auto pv = printValueOf(testName_))
                    printValue_ = pv->isNull() ? kBlank : textOf(*pv);
                lastAnnounced_ = tsCode;
                headingRow(group, nullptr);
            }
            const std::optional<qint64> own = toInt16(Val(line.tCode));
            const QList<TemplateLine> ownLines =
                own ? templates(QStringLiteral("TS_CODE = ? AND T_CODE = ?"), {tsCode, *own}) : QList<TemplateLine>{};
            if (!ownLines.isEmpty())
                rememberedDescription_ = textOf(ownLines.first().description);
            for (const TemplateLine& t : ownLines)
                writeTemplateRow(t, tsCode, false, dline);
            if (!Trim(line.gsCode).isEmpty() && own) {
                const QList<TemplateLine> groupLines =
                    templates(QStringLiteral("TS_CODE = ? AND TRIM(GS_CODE) = ?"), {tsCode, QString::number(*own)});
                for (const TemplateLine& t : groupLines)
                    if (textOf(t.description).compare(rememberedDescription_, Qt::CaseInsensitive) != 0)
                        writeTemplateRow(t, tsCode, false, dline);
            }
        }

        // End of the line: a single test's end row, then a look at the next line.
        if (line.tsType == QLatin1String(" Single")) {
            w_.advance();
            w_.set(10, kEnd);
            w_.set(11, dline);
        }
        ++i;
        if (i >= lines.size())
            break;
        const BilledTest& next = lines.at(i);
        if (next.tsCode == lastAnnounced_)
            continue;
        group = wholeText(next.groupCode);
        lastAnnounced_ = next.tsCode;
        if (isSingle(next.tsType))
            continue;
        // The next line starts a value-based test of another code: its heading comes now,
        // after a spacer row that closes this test.
        w_.advance();
        w_.set(7, kSpacer);
        w_.set(9, group);
        w_.set(11, dline);
        if (const auto name = testNameOf(next.tsCode))
            testName_ = *name;
        if (const auto pv = printValueOf(testName_))
            printValue_ = pv->isNull() ? kBlank : textOf(*pv);
        w_.advance();
        headingRow(group, &dline);
        if (keepsReportName_)
            w_.set(14, reportName_);
        spacerRow(group, &dline);
    }
    // The row below the last line ends the grid for saving, printing and the grid's keys.
    w_.advance();
    w_.set(1, kEnd);
    out_.rows = w_.take();
    out_.testName = testName_;
    return std::move(out_);
}

}  // namespace

// ---- the day's bills ------------------------------------------------------------------------

QList<DayBill> dayBills(const QSqlDatabase& db, const QDate& day)
{
    QList<DayBill> out;
    if (!day.isValid())
        return out;
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT BILL_NO, DREF, BILL_DT, WT_NAME FROM SALES WHERE BILL_DT = ? "
                                          "ORDER BY BILL_NO, SL"),
                           {isoDate(day)});
    bool first = true;
    qint64 previous = 0;
    while (q.next()) {
        const qint64 billNo = q.value(0).toLongLong();
        if (!first && billNo == previous)
            continue;
        first = false;
        previous = billNo;
        out.append({billNo, textOf(q.value(1)), readStoredDate(textOf(q.value(2))).value_or(QDate()), textOf(q.value(3))});
    }
    return out;
}

// ---- the bill -------------------------------------------------------------------------------

bool copyBillToWorkTable(const QSqlDatabase& db, const QDate& day, const QString& ref, QString* error)
{
    const QString columns = salesColumns().join(QStringLiteral(", "));
    if (columns.isEmpty()) {
        if (error)
            *error = QStringLiteral("no bill table");
        return false;
    }
    if (!db::exec(db, QStringLiteral("DELETE FROM temp_BILL"), {}, error).isActive())
        return false;
    if (!db::exec(db,
                  QStringLiteral("INSERT INTO temp_BILL (%1) SELECT %1 FROM SALES WHERE BILL_DT = ? AND DREF = ?")
                      .arg(columns),
                  {isoDate(day), ref}, error)
             .isActive())
        return false;
    return db::exec(db, QStringLiteral("UPDATE temp_BILL SET TS_TYPE = ' Single' WHERE TS_TYPE = 'Single'"), {}, error)
        .isActive();
}

BillByReference billByReference(const QSqlDatabase& db, const QString& ref)
{
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT * FROM temp_BILL WHERE DREF = ?"), {ref});
    QList<qint64> order;
    QHash<qint64, QList<BilledTest>> byBill;
    QSet<qint64> cancelled;
    while (q.next()) {
        const BilledTest l = lineFrom(q);
        if (!byBill.contains(l.billNo))
            order.append(l.billNo);
        byBill[l.billNo].append(l);
        if (Trim(l.remark) == QLatin1String("CANCELLED"))
            cancelled.insert(l.billNo);
    }
    BillByReference out;
    if (order.isEmpty())
        return out;
    QList<qint64> live;
    for (qint64 b : order)
        if (!cancelled.contains(b))
            live.append(b);
    std::sort(live.begin(), live.end());
    if (live.isEmpty()) {
        out.status = BillFound::Cancelled;
        out.billNos = order;
    } else if (live.size() > 1) {
        out.status = BillFound::SharedReference;
        out.billNos = live;
    } else {
        out.status = BillFound::Found;
        out.lines = byBill.value(live.first());
        out.billNos = live;
        // By group code, then line code. Line codes are numbers held as text: line 10
        // follows line 9 rather than line 1.
        std::stable_sort(out.lines.begin(), out.lines.end(), [](const BilledTest& a, const BilledTest& b) {
            const auto key = [](const BilledTest& l) {
                return std::tuple(!l.groupCode.isNull(), l.groupCode.toDouble(), Val(l.tCode), l.tCode);
            };
            return key(a) < key(b);
        });
    }
    return out;
}

billing::Paise dueWritten(const QVariant& dueAmt)
{
    if (dueAmt.isNull())
        return 0;
    return std::max<billing::Paise>(billing::toPaise(dueAmt.toDouble()), 0);
}

QString dueText(billing::Paise due)
{
    return due % 100 == 0 ? QString::number(due / 100) : billing::moneyText(due);
}

bool isFemale(const QString& ageUnitAndSex) { return ageUnitAndSex.contains(QLatin1Char('F')); }

QString reportReadyMessage(const QString& patientName, const QString& ref)
{
    return QStringLiteral("Hi ") + patientName + QStringLiteral(" Your Final Pathology Report with Lab No./Ref. No. ")
           + ref + QStringLiteral("  is Ready Please Collect Your Report");
}

QString sharedReferenceMessage(const QString& ref, const QDate& day, const QList<qint64>& billNos)
{
    QStringList numbers;
    for (qint64 b : billNos)
        numbers << QString::number(b);
    return QStringLiteral("REF NO %1 OF %2 IS GIVEN TO MORE THAN ONE BILL (BILL NO %3), CORRECT THE BILLS FIRST")
        .arg(ref, dmySlash(day), numbers.join(QStringLiteral(", ")));
}

// ---- result grid rows -----------------------------------------------------------------------

ResultRows buildResultRows(const QSqlDatabase& db, const QList<BilledTest>& lines, const LoadKeys& keys)
{
    return RowBuilder(db, keys).build(lines);
}

QList<GridRow> nextTestRows(const QSqlDatabase& db, const QString& testName)
{
    QSqlQuery q = db::exec(db,
                           QStringLiteral("SELECT DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, f_type, S_TYPE FROM TSDT "
                                          "WHERE TEST_NAME = ? ORDER BY T_CODE"),
                           {testName});
    QList<GridRow> rows;
    while (q.next()) {
        GridRow r;
        r.cells[1] = textOf(q.value(0));
        r.cells[3] = textOf(q.value(1));
        r.cells[4] = textOf(q.value(2));
        r.cells[5] = blankIfMissing(q.value(3));
        r.cells[6] = q.value(4).isNull() ? kBlank : LTrim(q.value(4).toString());
        r.cells[7] = blankIfMissing(q.value(5));
        rows.append(r);
    }
    GridRow end;
    end.cells[1] = kEnd;
    rows.append(end);
    return rows;
}

// ---- the whole load -------------------------------------------------------------------------

LoadedBill loadBill(const QSqlDatabase& db, const QString& refText, const QString& dateBoxText,
                    const QString& testName, bool discountIsPercent, Edition edition)
{
    LoadedBill out;
    if (Val(refText) <= 0)
        return out;
    out.outcome = LoadedBill::Outcome::NotFound;
    // A date box that holds no date selects no bill lines: the work copy is left empty.
    out.day = readReportBoxDate(dateBoxText).value_or(QDate());
    if (!copyBillToWorkTable(db, out.day, refText))
        return out;
    const BillByReference bill = billByReference(db, refText);
    switch (bill.status) {
    case BillFound::NotFound: return out;
    case BillFound::Cancelled: out.outcome = LoadedBill::Outcome::Cancelled; return out;
    case BillFound::SharedReference:
        out.outcome = LoadedBill::Outcome::SharedReference;
        out.billNos = bill.billNos;
        return out;
    case BillFound::Found: break;
    }
    out.outcome = LoadedBill::Outcome::Loaded;
    out.first = bill.lines.first();
    out.billNos = bill.billNos;
    // The due as the bill's figures make it, every receipt collected since counted and its
    // paise kept: a report waits for the last paisa. The due written on the lines stands only
    // when the figures cannot be read.
    const auto figures = billing::billFigures(db, out.first.billNo, discountIsPercent);
    out.due = figures && figures->found ? figures->due() : dueWritten(out.first.due);
    out.grid = buildResultRows(db, bill.lines, {refText, out.first.billNo, out.first.billDate, testName, edition});
    return out;
}

std::optional<QString> storedDoctor(const QSqlDatabase& db, const QString& name, QString* bareName)
{
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT SN, DR_NAME FROM DNMK WHERE DR_NAME = ?"), {name});
    std::optional<QString> out;
    if (q.isActive() && q.next()) {
        if (bareName)
            *bareName = q.value(1).toString();
        // A title of blanks is none: the doctor is his name alone, as the bills store him,
        // never the name after the blanks.
        if (!q.value(0).isNull()) {
            const QString title = Trim(q.value(0).toString());
            out = title.isEmpty() ? q.value(1).toString() : title + QLatin1Char(' ') + q.value(1).toString();
        }
    }
    return out;
}

QStringList doctorNames(const QSqlDatabase& db)
{
    QStringList names;
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT DR_NAME FROM DNMK ORDER BY DR_NAME"));
    while (q.isActive() && q.next())
        names << RTrim(q.value(0).toString());
    return names;
}

}  // namespace kesta::reports
