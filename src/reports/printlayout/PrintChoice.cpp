/*
 * Prepares a print from a bill's tests and records it afterwards. The billed lines become choice
 * entries, and the settings snapshot decides which questions are asked, whether unpaid dues refuse
 * the print and which route it takes. fillPrintRows replaces the contents of TEMP_DT_PRINT with
 * the chosen tests' rows and hands back their codes. Those codes are what markPrinted later needs
 * to mark the bill's lines, so it belongs after the pages have gone out.
 */
#include "reports/printlayout/PrintChoice.h"

#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/forms/Prompter.h"
#include "reports/save/ReportSave.h"

#include <QSqlQuery>

namespace kesta::reports {

QList<PrintChoiceEntry> printChoiceEntries(const QList<BilledTest>& lines)
{
    QList<PrintChoiceEntry> out;
    // The text shown keeps the code as billed, but the entry's own code is trimmed, because
    // markPrinted compares it with the trimmed TS_CODE.
    for (const BilledTest& l : lines)
        out << PrintChoiceEntry{l.item + QStringLiteral(" : ") + l.remark + QLatin1Char(' ') + l.groupCode.toString() +
                                    QLatin1Char(' ') + l.tsCode,
                                l.item, Trim(l.tsCode)};
    return out;
}

PrintChoiceSettings PrintChoiceSettings::fromSettings()
{
    const Settings& s = S();
    PrintChoiceSettings p;
    p.askHeader = s.G_D_RPT_TY_RNTM >= 1;
    p.askColour = s.G_D_BL_CL >= 1;
    p.printWithDues = s.G_D_DUE_RPT >= 1;
    p.endRow = s.G_D_END_RPT >= 1;
    p.printMode = s.G_D_PRINT_MOD;
    p.fontSize = s.G_D_FT_SZ;
    p.methodColumn = s.G_D_MTHD_SHOW;
    return p;
}

PrintAnswers askPrintQuestions(const PrintChoiceSettings& settings)
{
    PrintAnswers a;
    // Yes to the header question gives medium 0 and No gives 1; when the question is not asked,
    // reportMedium keeps its initial value.
    if (settings.askHeader)
        a.reportMedium = AskYesNo(kPrintWithHeader) ? 0 : 1;
    // Yes to colour means not plain, and without the question the print is plain.
    a.plain = settings.askColour ? !AskYesNo(kColourPrint) : true;
    return a;
}

std::optional<QString> duesRefusal(billing::Paise billDue, const PrintChoiceSettings& settings)
{
    // An empty result means the print may go ahead. A bill paid in full or overpaid, with dues of
    // zero or less, is not refused whatever the setting says.
    if (settings.printWithDues || billDue <= 0)
        return std::nullopt;
    return QStringLiteral("YOUR REPORT IS PENDING CLEAR DUES  Rs./ ") + dueText(billDue);
}

namespace {
// The result is false in every case, so a caller can record the reason and return in one
// statement; error may be null.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}
}  // namespace

std::optional<ChosenPrint> fillPrintRows(const QSqlDatabase& printDb, const QList<PrintChoiceEntry>& chosen,
                                         const QString& refBox, const std::optional<EndRowHeader>& endRow,
                                         QString* error, Edition edition)
{
    ensureReportWorkTables(printDb);
    ChosenPrint out;
    // The delete, the inserts and the investigation update share one transaction. The commit comes
    // last, so a failing step returns before any of the new rows are committed.
    Transaction tx(printDb);
    QString err;
    auto failed = [&](const QString& why) -> std::optional<ChosenPrint> {
        fail(error, why);
        return std::nullopt;
    };
    if (!tx.ok())
        return failed(tx.failure(QStringLiteral("cannot write the print rows")));
    if (!db::exec(printDb, QStringLiteral("DELETE FROM temp.TEMP_DT_PRINT"), {}, &err).isActive())
        return failed(err);
    for (int i = 0; i < chosen.size(); ++i) {
        const PrintChoiceEntry& e = chosen[i];
        // Each name keeps the blank after it, as the investigation line has always shown them.
        out.investigation += (i == 0 ? QString() : QStringLiteral(",")) + e.testName + QLatin1Char(' ');
        // A code chosen twice has its rows copied once, but both names are already in the
        // investigation line: entries A and B with the same code give "A ,B " and one set of rows.
        if (out.testCodes.contains(e.testCode))
            continue;
        out.testCodes << e.testCode;
        // SELECT * without a column list requires both work tables to have the same columns in the
        // same order. A test with no matching rows adds none and is no failure.
        if (!db::exec(printDb,
                      QStringLiteral("INSERT INTO temp.TEMP_DT_PRINT SELECT * FROM temp.TEMP_DT "
                                     "WHERE TS_CODE = ? AND DREF = ? ORDER BY S_CODE"),
                      {e.testCode, refBox}, &err)
                 .isActive())
            return failed(err);
    }
    if (endRow) {
        QSqlQuery q = db::exec(printDb,
                               QStringLiteral("SELECT COALESCE(SUM(SL), 0), COALESCE(MAX(TEST_GROUP_SL), 0) "
                                              "FROM temp.TEMP_DT_PRINT"),
                               {}, &err);
        if (!q.next())
            return failed(err);
        // Serials 1, 2 and 3 sum to 6, so the end row gets 7, above each of them; a highest group
        // order of 2 gives 3. On an empty table COALESCE supplies 0 and both become 1.
        const qint64 serial = q.value(0).toLongLong() + 1;
        const qint64 groupOrder = q.value(1).toLongLong() + 1;
        const EndRowHeader& h = *endRow;
        const QString b = QStringLiteral(" ");
        // The INSERT names no columns, so these 38 values must match the table's columns in number
        // and order. A change to the table's columns has to be repeated here.
        QVariantList values{h.specimen, b, kChoiceEndOfReport, serial, b, b, h.patient, h.age, serial, b,
                                  h.dateBox, b, b, h.ref, 1, 1, b, b, h.reportDate, out.investigation,
                                  h.pathologist[0], h.pathologist[1], h.pathologist[2], h.pathologist[3], h.doctor,
                                  h.footer[0], h.footer[1], h.footer[2], h.labName, h.address[0], h.address[1],
                                  h.address[2], h.address[3], h.address[4], b, groupOrder, h.mobile, b};
        if (edition == Edition::Sms)
            values.removeLast();  // no report name: the row ends at the mobile number
        // The placeholders are counted only after the SMS edition's value has been removed, so
        // their number fits the values bound.
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        if (!db::exec(printDb,
                      QStringLiteral("INSERT INTO temp.TEMP_DT_PRINT VALUES (%1)").arg(marks.join(QLatin1Char(','))),
                      values, &err)
                 .isActive())
            return failed(err);
    }
    // Runs after the loop because only then is the list of names complete; it gives every row,
    // copied or added, the same text.
    if (!db::exec(printDb, QStringLiteral("UPDATE temp.TEMP_DT_PRINT SET D_INVESTI = ?"), {out.investigation}, &err)
             .isActive())
        return failed(err);
    QSqlQuery n = db::exec(printDb, QStringLiteral("SELECT COUNT(*) FROM temp.TEMP_DT_PRINT"), {}, &err);
    // The end row is counted too, so a print without a single result line still reports 1 when an
    // end row was asked for.
    out.rows = n.next() ? n.value(0).toInt() : 0;
    if (edition == Edition::Barcode) {
        QSqlQuery first = db::exec(
            printDb, QStringLiteral("SELECT RPT_NM FROM temp.TEMP_DT_PRINT ORDER BY S_CODE LIMIT 1"), {}, &err);
        if (first.next())
            out.firstReportName = first.value(0).toString();
    }
    if (!tx.commit(&err))
        return failed(err);
    return out;
}

bool markPrinted(const QSqlDatabase& dataDb, qint64 billNo, const QDate& billDay, const QStringList& testCodes,
                 QString* error)
{
    Transaction tx(dataDb, Transaction::Mode::Write);
    if (!tx.ok())
        return fail(error, tx.failure(QStringLiteral("the database is busy or cannot be written")));
    QString err;
    // All codes are marked in one transaction, and the first failure returns before the commit. An
    // UPDATE that matches no line is not a failure, so true means the writes went through, not
    // that a line was found.
    for (const QString& code : testCodes) {
        // The lines of this bill only: another bill with the same reference number (numbers
        // restart each day) or a cancelled copy keeps its own mark.
        if (!db::exec(dataDb,
                      QStringLiteral("UPDATE SALES SET RPT_REM = ? WHERE BILL_NO = ? AND BILL_DT = ? AND TRIM(TS_CODE) = ?"),
                      {kPrintedMark, billNo, isoDate(billDay), code}, &err)
                 .isActive())
            return fail(error, err);
    }
    return tx.commit(error);
}

PrintRoute printRoute(const PrintChoiceSettings& settings)
{
    PrintRoute r;
    // Only an exact capital "D" selects the designers. The set is worked out in either case: size
    // 12 with a method setting of 0 gives the size 12 set without the method column.
    r.designers = settings.printMode == QLatin1String("D");
    r.set = designerSetFor(settings.fontSize, settings.methodColumn);
    return r;
}

}  // namespace kesta::reports
