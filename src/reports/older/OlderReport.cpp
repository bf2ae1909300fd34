/*
 * Turns the older form's grid into printable text and carries it to the letter-style report. The
 * rows go from printRows to storePrintRows, which replaces the contents of TEMP_DT;
 * storedPrintRows reads them back and letterReport binds them to the layout, so a print shows what
 * was stored last and a save has to come first. The order on paper rests on two numbers, the
 * serial given in printRows and the SL given while storing. The received-day and chat functions
 * stand apart from that path and touch no table.
 */
#include "reports/older/OlderReport.h"

#include "common/Dates.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "platform/forms/Prompter.h"
#include "platform/net/Browser.h"
#include "reports/save/ReportNotice.h"

#include <QSqlQuery>

namespace kesta::reports::older {

namespace {
// A description or value cell counts as blank when empty or a single blank.
bool blank(const QString& cell) { return cell.isEmpty() || cell == QLatin1String(" "); }
QString orBlank(const QString& cell) { return cell.isEmpty() ? QStringLiteral(" ") : cell; }
}  // namespace

QString lineText(const GridLine& l)
{
    const QString four(4, QLatin1Char(' '));
    // Nothing is padded to a column width, so the normal range starts further right after longer
    // text. An empty value or unit still leaves its four-blank gaps in place.
    return Trim(l.description) + four + Trim(l.value) + four + Trim(l.unit) + QString(51, QLatin1Char(' ')) +
           LTrim(l.normal);
}

QList<PrintRow> printRows(const QList<GridLine>& lines, const QString& specimen)
{
    QList<PrintRow> out;
    // The serial goes up before a row is written, so the first described line gets 2. A line with
    // a blank description keeps the serial of the line above it and so stays next to it in print
    // order.
    int serial = 1;
    bool headPending = false;
    QString headText;
    for (const GridLine& cells : lines) {
        GridLine l = cells;
        if (blank(l.description)) {
            l.description = QStringLiteral(" ");
        } else {
            ++serial;
        }
        l.value = orBlank(l.value);
        l.normal = orBlank(l.normal);
        l.kind = orBlank(l.kind);
        l.unit = orBlank(l.unit);
        l.flag = orBlank(l.flag);
        // The end mark is looked for before the flag, so it stops the list whatever its flag is.
        // Three spellings count; "eNd" would be taken as an ordinary line.
        const QString d = Trim(l.description);
        if (d == QLatin1String("END") || d == QLatin1String("End") || d == QLatin1String("end"))
            break;
        const QString flag = Trim(l.flag);
        if (flag.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0) {
            // A heading is held back, not written, and a second heading replaces one still
            // waiting, so a group without values prints no heading.
            headText = l.description;
            headPending = true;
        } else if (flag.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) {
            if (blank(l.value))
                continue;
            if (headPending) {
                // The heading takes the serial of the line under it, not its own. With a heading
                // at 2, an empty line at 3 and a valued line at 4, both the heading and the valued
                // line are written with 4.
                out << PrintRow{specimen, headText, headText, serial};
                headPending = false;
            }
            out << PrintRow{specimen, l.description, lineText(l), serial};
        } else if (flag.isEmpty()) {
            if (blank(l.value))
                continue;
            // A line without a flag prints by itself and leaves a waiting heading waiting for the
            // next "N" line with a value.
            out << PrintRow{specimen, l.description, lineText(l), serial};
        }
        // Any other flag: the line is not printed.
    }
    return out;
}

bool storePrintRows(const QSqlDatabase& db, const QList<PrintRow>& rows, QString* error)
{
    Transaction tx(db);
    if (!tx.ok()) {
        if (error)
            *error = tx.failure(QStringLiteral("the data file is busy"));
        return false;
    }
    // The old rows go in the same transaction as the new ones come in. Each failure below returns
    // before the commit.
    if (!db::exec(db, QStringLiteral("DELETE FROM TEMP_DT"), {}, error).isActive())
        return false;
    // SL keeps a heading before the first line under it, which shares its serial.
    int sl = 0;
    for (const PrintRow& r : rows)
        if (!db::exec(db,
                      QStringLiteral("INSERT INTO TEMP_DT (D_SPECIMEN, DESCRIPTION, TEST_V, S_CODE, SL) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {r.specimen, r.description, r.text, r.serial, ++sl}, error)
                 .isActive())
            return false;
    return tx.commit(error);
}

ReportRows storedPrintRows(const QSqlDatabase& db, QString* error)
{
    // Serials never fall from one row to the next, so sorting by S_CODE and then SL gives back the
    // order in which printRows listed them.
    QSqlQuery q = db::exec(db, QStringLiteral("SELECT TEST_V, S_CODE FROM TEMP_DT ORDER BY S_CODE, SL"), {}, error);
    if (!q.isActive())
        return ReportRows({QStringLiteral("TEST_V"), QStringLiteral("S_CODE")});
    return ReportRows::fromQuery(q);
}

std::optional<QDate> dayOfThisMonth(const QString& typed, const QDate& today)
{
    // Only the first two characters are read, so a month or year typed after them is ignored and
    // today's are used. "7/" gives day 7; "31" gives nothing in a month of 30 days, and neither
    // does text without a number, which reads as 0.
    const double day = Val(typed.left(2));
    if (day < 1 || day > today.daysInMonth() || day != qint64(day))
        return std::nullopt;
    return QDate(today.year(), today.month(), int(day));
}

std::unique_ptr<Report> letterReport(const ReportRows& rows, const LetterHeader& h, QString* error)
{
    std::unique_ptr<Report> rpt = Report::open(QStringLiteral("RPTIB"), error);
    if (!rpt)
        return rpt;
    rpt->setDataSource(rows);
    ReportSectionRef head = rpt->sections(2);
    // Both name lists run in step with the header's arrays: index 0 is the pathologist's name, 1
    // to 3 the lines under it.
    const char* first[] = {"lblDR1", "lblDRD1", "lblDRD2", "lblDRD3"};
    const char* second[] = {"lblDR2", "lblDRD11", "lblDRD22", "lblDRD33"};
    for (int i = 0; i < 4; ++i) {
        head.controls(QString::fromLatin1(first[i])).setCaption(h.first[size_t(i)]);
        head.controls(QString::fromLatin1(second[i])).setCaption(h.second[size_t(i)]);
    }
    if (!h.ref.isEmpty()) {
        head.controls(QStringLiteral("lblref")).setCaption(h.ref);
    } else {
        // Without a reference its two fixed captions are emptied as well, so no label stands
        // beside a gap.
        head.controls(QStringLiteral("lblrefc")).setCaption(QString());
        head.controls(QStringLiteral("lblr")).setCaption(QString());
    }
    head.controls(QStringLiteral("lbldt")).setCaption(dmySlash(h.today));
    head.controls(QStringLiteral("lbldr")).setCaption(h.doctor);
    head.controls(QStringLiteral("lbln")).setCaption(h.name);
    head.controls(QStringLiteral("lblsp")).setCaption(h.specimen);
    head.controls(QStringLiteral("lblinv")).setCaption(h.investigation);
    if (h.received.isEmpty())
        head.controls(QStringLiteral("lblrc")).setCaption(QString());
    head.controls(QStringLiteral("lblrec")).setCaption(h.received);
    head.controls(QStringLiteral("lblrp")).setCaption(QStringLiteral("REPORT ON EXAMINATION OF ") + h.specimen);
    // The laboratory's own address and its two pathologists' names, from its settings and
    // pathologist blocks: nothing of another laboratory is printed.
    rpt->sections(4).controls(QStringLiteral("Label10")).setCaption(h.address);
    auto signature = [](const QString& name) {
        // A blank name gives an empty caption rather than a pair of empty brackets.
        return Trim(name).isEmpty() ? QString() : QStringLiteral("( %1 )").arg(Trim(name));
    };
    rpt->sections(5).controls(QStringLiteral("LBLDR11")).setCaption(signature(h.first[0]));
    rpt->sections(5).controls(QStringLiteral("LBLDR22")).setCaption(signature(h.second[0]));
    return rpt;
}

std::optional<QString> chatAddress(const QString& chatBase, const QString& mobileBox)
{
    // The qualifier is needed: a bare chatAddress here would name this function and call itself.
    const auto address = reports::chatAddress(chatBase, mobileBox);
    if (!address)
        return std::nullopt;
    return *address + QStringLiteral("?text=");
}

bool openChat(const QString& chatBase, const QString& mobileBox)
{
    // The missing address is tested first because chatAddress returns nothing for either fault;
    // after this test an empty result can be told to the user as a wrong number.
    if (chatBase.trimmed().isEmpty()) {
        MsgBox(kNoChatAddress);
        return false;
    }
    const auto address = chatAddress(chatBase, mobileBox);
    if (!address) {
        MsgBox(kMobileNotCorrect);
        return false;
    }
    return net::openInBrowser(QString(), *address);
}

}  // namespace kesta::reports::older
