// The desk's actions timed over a database of many lab-years.
//
//   kesta_bench --years 10 --home /tmp/bench10     (builds the file once, then times)
//   kesta_bench --days 1                            (one day of work)
//
// The database is made through the program's own first start and schema, then filled the
// way a lab fills it: about 300 bills a day on every day up to and including today (the day
// the timed bills are saved on), one busy day of 600 bills, 1 to 6 tests each, 500 tests,
// 300 doctors, about 600 patient names that repeat over the years as in a town, saved
// results for most bills, dues on some bills and receipts for part of them, and a few
// cancelled bills. The file is not analysed: it is timed as the program finds it. Each
// action runs through the program's own functions and, beside it, the least raw SQL that
// does the same work on the same file; the table gives median and p95 of both and their
// ratio. A folder that already holds a database of the asked size is reused.
#include "CopyBench.h"
#include "billing/BillCancel.h"
#include "billing/BillModify.h"
#include "billing/BillSave.h"
#include "billing/DuesList.h"
#include "billing/FRMDULIST.h"
#include "common/AppPaths.h"
#include "common/Dates.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "platform/forms/DeskStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/grid/FlexGrid.h"
#include "platform/forms/VbForm.h"
#include "reports/FRMRP.h"
#include "reports/FRMRPL.h"
#include "reports/ReportLoad.h"
#include "registers/OtherSheets.h"
#include "registers/PurchaseRegister.h"
#include "registers/RegisterSheets.h"
#include "registers/SalesRegister.h"
#include "reports/list/ReportList.h"
#include "reports/save/ReportSave.h"
#include "shell/ProgramState.h"
#include "shell/ShellForms.h"
#include "shell/frmlogin.h"

#include <QApplication>
#include <QDir>
#include <QSqlRecord>
#include <QSet>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kesta;

namespace {

constexpr int kBillsPerDay = 300;
constexpr int kBusyDayBills = 600;
constexpr int kTests = 500;
constexpr int kDoctors = 300;

struct Options {
    int days = 1;
    int rounds = 40;
    QString home;
    bool copyToServer = false;
    bool firstOpen = false;  // only time the first bill screen of this start, in ms on stdout
    QString form;            // only time this form action, in a desk of its own (formActions)
    bool registersOnly = false;  // only the registers' and the dues list's rows
};

Options parse(const QStringList& args)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        const QString next = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == QLatin1String("--years")) {
            o.days = qRound(next.toDouble() * 365.0);
            ++i;
        } else if (a == QLatin1String("--days")) {
            o.days = next.toInt();
            ++i;
        } else if (a == QLatin1String("--rounds")) {
            o.rounds = next.toInt();
            ++i;
        } else if (a == QLatin1String("--copy-to-server")) {
            o.copyToServer = true;
        } else if (a == QLatin1String("--first-open")) {
            o.firstOpen = true;
        } else if (a == QLatin1String("--form")) {
            o.form = next;
            ++i;
        } else if (a == QLatin1String("--registers")) {
            o.registersOnly = true;
        } else if (a == QLatin1String("--home")) {
            o.home = next;
            ++i;
        } else {
            std::fprintf(stderr, "usage: kesta_bench [--years Y | --days D] [--rounds N] [--home DIR] [--form ACTION] [--registers] | --copy-to-server --home DIR\n");
            std::exit(2);
        }
    }
    o.days = std::max(1, o.days);
    o.rounds = std::max(3, o.rounds);
    return o;
}

[[noreturn]] void must(const QSqlQuery& q, const char* what)
{
    std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(q.lastError().text()));
    std::exit(1);
}

// A bill's rows into its two tables, every column by position.
const QString kSalesInsert = QStringLiteral("INSERT INTO SALES VALUES (%1)").arg(QStringLiteral("?, ").repeated(40) + "?");
const QString kDsaleInsert = QStringLiteral("INSERT INTO DSALE VALUES (%1)").arg(QStringLiteral("?, ").repeated(15) + "?");

QString testName(int i) { return QStringLiteral("TEST %1").arg(i, 3, 10, QLatin1Char('0')); }
QString doctorName(int i) { return QStringLiteral("DOCTOR %1").arg(i, 3, 10, QLatin1Char('0')); }

// The town's patients: 30 first names with 19 surnames, and the 30 first names alone (a
// patient registered by the first name only), 600 names in all.
const QStringList kFirstNames{
    QStringLiteral("RAVI"),   QStringLiteral("SUNITA"), QStringLiteral("ANIL"),   QStringLiteral("PRIYA"),
    QStringLiteral("RAJESH"), QStringLiteral("ANITA"),  QStringLiteral("SURESH"), QStringLiteral("KAVITA"),
    QStringLiteral("VIJAY"),  QStringLiteral("REKHA"),  QStringLiteral("MANOJ"),  QStringLiteral("POOJA"),
    QStringLiteral("AJAY"),   QStringLiteral("NEHA"),   QStringLiteral("SANJAY"), QStringLiteral("GEETA"),
    QStringLiteral("RAMESH"), QStringLiteral("MEENA"),  QStringLiteral("ASHOK"),  QStringLiteral("SEEMA"),
    QStringLiteral("DINESH"), QStringLiteral("ASHA"),   QStringLiteral("MUKESH"), QStringLiteral("USHA"),
    QStringLiteral("PRAKASH"), QStringLiteral("LATA"),  QStringLiteral("GOPAL"),  QStringLiteral("SAVITA"),
    QStringLiteral("MOHAN"),  QStringLiteral("NISHA")};
const QStringList kSurnames{
    QStringLiteral("KUMAR"), QStringLiteral("SHARMA"), QStringLiteral("DAS"),    QStringLiteral("SINGH"),
    QStringLiteral("GUPTA"), QStringLiteral("PATEL"),  QStringLiteral("ROY"),    QStringLiteral("VERMA"),
    QStringLiteral("JAIN"),  QStringLiteral("RAO"),    QStringLiteral("NAIR"),   QStringLiteral("GHOSH"),
    QStringLiteral("SAHA"),  QStringLiteral("MISHRA"), QStringLiteral("YADAV"),  QStringLiteral("PAUL"),
    QStringLiteral("SEN"),   QStringLiteral("BOSE"),   QStringLiteral("REDDY")};
constexpr int kPatientNames = 600;

// How many lines of a name the report list's grid holds, counted as the list counts them.
const QString kNameLinesCounted =
    QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM SALES WHERE WT_NAME = ? LIMIT 999) found");

QString patientName(int i)
{
    const int first = i % 30, rest = i / 30;
    return rest == 0 ? kFirstNames.at(first) : kFirstNames.at(first) + QLatin1Char(' ') + kSurnames.at(rest - 1);
}

// Every 97th bill is cancelled; every fifth leaves 100 due, half of which is collected later.
bool isCancelledBill(qint64 billNo) { return billNo % 97 == 0; }
bool hasDue(qint64 billNo) { return billNo % 5 == 0; }
bool dueCollected(qint64 billNo) { return billNo % 10 == 0; }

// ---- the database -------------------------------------------------------------------------

qint64 scalar(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.exec(sql);
    return q.next() ? q.value(0).toLongLong() : 0;
}

void insertMasters(QSqlDatabase& db)
{
    QSqlQuery q(db);
    db.transaction();
    q.prepare(QStringLiteral("INSERT INTO TNMK (TEST_NAME, T_CODE, AKEY, TS_TYPE, T_PRICE, TEST_GROUP, "
                             "T_GROUP_CODE, RPT_TYPE) VALUES (?, ?, ?, 'Single', ?, 'BIOCHEMISTRY', '2', 'Normal')"));
    for (int i = 1; i <= kTests; ++i) {
        q.addBindValue(testName(i));
        q.addBindValue(i);
        q.addBindValue(QString::number(i));
        q.addBindValue(100 + (i % 20) * 10);
        q.exec();
    }
    q.prepare(QStringLiteral("INSERT INTO BNMK (TEST_NAME, T_CODE, TEST_CODE, PRICE, TS_TYPE, TS_CODE, GS_CODE, DLINE, "
                             "TEST_HEADING, TEST_GROUP, TEST_GROUP_CODE, DSHORT_DES, PRICE_CGS, PRICE_LAB, RPT_TYPE, "
                             "TEST_PLACE) VALUES (?, ?, ?, ?, 'Single', ?, ?, 0, 'BIOCHEMISTRY', 'BIO', '2', ?, ?, ?, "
                             "'Normal', ' ')"));
    for (int i = 1; i <= kTests; ++i) {
        const int price = 100 + (i % 20) * 10;
        for (const QVariant& v : QVariantList{testName(i), i, QString::number(i), price, QString::number(i),
                                              QStringLiteral("G%1").arg(i), QStringLiteral("T%1").arg(i), price, price})
            q.addBindValue(v);
        q.exec();
    }
    q.prepare(QStringLiteral("INSERT INTO TSDT (TEST_NAME, DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, T_CODE, f_type, "
                             "S_TYPE, TS_CODE, GS_CODE, TS_TYPE, T_HEADING, TEST_GROUP, TEST_GROUP_CODE, RPT_TYPE) "
                             "VALUES (?, ?, '', ?, 'P', ?, 'N', ' ', ?, ?, 'Single', 'BIOCHEMISTRY', 'BIO', '2', "
                             "'Normal')"));
    for (int i = 1; i <= kTests; ++i)
        for (int line = 1; line <= 1 + i % 4; ++line) {
            for (const QVariant& v : QVariantList{testName(i), QStringLiteral("PARAMETER %1").arg(line),
                                                  QStringLiteral("10 - 20"), i, QString::number(i),
                                                  QStringLiteral("G%1").arg(i)})
                q.addBindValue(v);
            q.exec();
        }
    q.prepare(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES (?, 'Dr.', ?)"));
    for (int i = 1; i <= kDoctors; ++i) {
        q.addBindValue(doctorName(i));
        q.addBindValue(i % 30);
        q.exec();
    }
    db.commit();
}

billing::BillDraft billOf(qint64 billNo, qint64 ref, const QDate& day, QRandomGenerator& rnd)
{
    billing::BillDraft d;
    d.billNo = QString::number(billNo);
    d.billDate = dmySlash(day);
    d.medDate = d.billDate;
    d.ref = QString::number(ref);
    const int patient = static_cast<int>(rnd.bounded(kPatientNames));
    d.name = patientName(patient);
    d.title = QStringLiteral("Mr. ");
    d.age = QString::number(20 + patient % 60);
    d.sex = QStringLiteral("Yrs./M");
    d.mobile = QStringLiteral("98%1").arg(patient, 8, 10, QLatin1Char('0'));
    d.patientType = QStringLiteral("GENERAL");
    d.doctor = QStringLiteral("Dr. ") + doctorName(1 + billNo % kDoctors);
    const int lines = 1 + static_cast<int>(rnd.bounded(6));
    int gross = 0;
    for (int l = 0; l < lines; ++l) {
        const int t = 1 + static_cast<int>(rnd.bounded(kTests));
        const QString price = QString::number(100 + (t % 20) * 10);
        gross += price.toInt();
        d.rows << QStringList{testName(t), QStringLiteral("1"), price, price, QString::number(t),
                              QStringLiteral("G%1").arg(t), QStringLiteral("Single"), QString::number(t),
                              QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("BIOCHEMISTRY"),
                              QStringLiteral("BIO"), QStringLiteral("2"), QStringLiteral("T%1").arg(t), QString()};
    }
    d.rows << QStringList{QStringLiteral("END")};
    d.gross = QString::number(gross);
    d.net = d.gross;
    d.payment = QString::number(gross - (hasDue(billNo) ? 100 : 0));
    d.due = QString::number(hasDue(billNo) ? 100 : 0);
    d.userName = QStringLiteral("DESK");
    d.userType = QStringLiteral("ADM");
    d.time = QTime(9, 0).addSecs(static_cast<int>((billNo * 97) % 36000));
    d.today = day;
    return d;
}

// Bills from lastDay - days + 1 to lastDay; busyDay holds kBusyDayBills of them.
void insertBills(QSqlDatabase& db, int days, const QDate& lastDay, const QDate& busyDay)
{
    QRandomGenerator rnd(20261217);
    QSqlQuery sales(db), dsale(db), result(db), receipt(db);
    sales.prepare(kSalesInsert);
    dsale.prepare(kDsaleInsert);
    result.prepare(QStringLiteral("INSERT INTO PER_DT (REF_NO, REC_DT, P_NAME, DESCRIPTION, TEST_V, GRID_ROW, "
                                  "TEST_NAME, NORMAL_R, T_TYPE, T_CODE, TS_CODE, USER_NAME, USER_PASS, BILL_NO) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, '10 - 20', 'P', ?, ?, 'DESK', '', ?)"));
    receipt.prepare(QStringLiteral("INSERT INTO RECEIVE (BL_DT, NAME, BL_GROSS, BL_DISC, BL_NET, DUES_RECE, "
                                   "DUES_BAL, REC_DT, DREC_NO, DREF) VALUES (?, ?, ?, 0, ?, 100, 0, ?, ?, ?)"));
    // Where a bill line keeps its remark and its due.
    constexpr int kRemarkColumn = 12, kDueColumn = 28;
    qint64 billNo = 0, ref = 0;
    QElapsedTimer clock;
    clock.start();
    for (int day = days - 1; day >= 0; --day) {
        const QDate date = lastDay.addDays(-day);
        const int count = date == busyDay ? kBusyDayBills : kBillsPerDay;
        db.transaction();
        for (int b = 0; b < count; ++b) {
            const billing::BillDraft d = billOf(++billNo, ++ref, date, rnd);
            // A due is collected one to four days later (never after the last day).
            const QDate collectedOn = std::min(lastDay, date.addDays(1 + billNo % 4));
            const bool collected = dueCollected(billNo) && !isCancelledBill(billNo);
            for (QVariantList row : billing::salesRows(d)) {
                if (isCancelledBill(billNo))
                    row[kRemarkColumn] = billing::kCancelledRemark;
                if (collected)
                    row[kDueColumn] = 0;
                for (const QVariant& v : row)
                    sales.addBindValue(v);
                if (!sales.exec())
                    must(sales, "bill line");
            }
            for (const QVariant& v : billing::dsaleRow(d))
                dsale.addBindValue(v);
            dsale.exec();
            if (collected) {
                for (const QVariant& v : QVariantList{isoDate(date), d.name, d.gross, d.net, isoDate(collectedOn),
                                                      billNo, d.ref})
                    receipt.addBindValue(v);
                if (!receipt.exec())
                    must(receipt, "receipt");
            }
            // Most bills have their results saved: a few rows per test.
            if (billNo % 10 < 7) {
                int gridRow = 1;
                for (const QStringList& line : d.rows) {
                    if (line.size() < 15)
                        break;
                    for (int p = 0; p < 2; ++p) {
                        for (const QVariant& v :
                             QVariantList{ref, isoDate(date), d.name, QStringLiteral("PARAMETER %1").arg(p + 1),
                                          QString::number(10 + (billNo + p) % 10), gridRow++, line.at(0),
                                          line.at(7).toInt(), line.at(4), billNo})
                            result.addBindValue(v);
                        result.exec();
                    }
                }
            }
        }
        db.commit();
        if (days > 30 && day % 365 == 0)
            std::fprintf(stderr, "  %lld bills written (%.0f s)\n", billNo, clock.elapsed() / 1000.0);
    }
}

// ---- timing -------------------------------------------------------------------------------

struct Figure {
    double median = 0, p95 = 0;
};

Figure figureOf(std::vector<double> ms);

// after runs once after each action, outside the timing (closing what the action opened).
Figure timeIt(int rounds, const std::function<void(int)>& action, const std::function<void()>& after = {})
{
    std::vector<double> ms;
    action(-1);  // once before timing: caches and prepared statements as a desk has them
    if (after)
        after();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        action(i);
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (after)
            after();
    }
    return figureOf(std::move(ms));
}

// A fixed piece of arithmetic: its time tells the machine's speed of the moment.
void fixedLoop(quint64 turns)
{
    volatile quint64 sum = 0;
    for (quint64 i = 0; i < turns; ++i)
        sum = sum + (i ^ (i >> 3));
}

// Several actions timed round by round, one after the other in each round (each round
// starting with the next one), so that every one of them meets the machine as it is at that
// moment: a machine shared with others runs at very different speeds from one minute to the
// next, and a figure timed a minute after another could not be set beside it. A fixed loop
// runs in every round too; its figure comes last, after the actions' own.
std::vector<Figure> timeTogether(int rounds, std::vector<std::function<void(int)>> actions)
{
    actions.push_back([](int) { fixedLoop(4000000); });
    std::vector<std::vector<double>> ms(actions.size());
    for (const auto& a : actions)
        a(-1);
    for (int i = 0; i < rounds; ++i)
        for (size_t k = 0; k < actions.size(); ++k) {
            const size_t at = (k + size_t(i)) % actions.size();
            QElapsedTimer t;
            t.start();
            actions[at](i);
            ms[at].push_back(t.nsecsElapsed() / 1e6);
        }
    std::vector<Figure> out;
    for (auto& m : ms)
        out.push_back(figureOf(std::move(m)));
    return out;
}

// The machine's speed at the moment: a fixed piece of arithmetic, its median time over a few
// runs. Every figure of a run scales with it.
double machineLoopMs()
{
    std::vector<double> ms;
    for (int r = 0; r < 5; ++r) {
        QElapsedTimer t;
        t.start();
        fixedLoop(20000000);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

Figure figureOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    Figure f;
    f.median = ms.at(ms.size() / 2);
    f.p95 = ms.at(std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.95)));
    return f;
}

// A second desk on the same file, saving one bill row after another (in its own thread and
// connection, taking the write lock as a desk's save does) until stopped.
class SecondDesk : public QThread {
public:
    SecondDesk(QString file, qint64 firstBill) : file_(std::move(file)), next_(firstBill) {}
    void stop()
    {
        stopping_ = true;
        wait();
    }
    int saved() const { return saved_; }
    int failed() const { return failed_; }
    QString lastError() const { return error_; }

protected:
    void run() override
    {
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("second desk"));
            d.setDatabaseName(file_);
            d.open();
            QSqlQuery q(d);
            q.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(db::kBusyTimeoutMs));
            while (!stopping_) {
                const qint64 billNo = next_++;
                const bool ok = db::beginWrite(d)
                                && q.exec(QStringLiteral("INSERT INTO DSALE (BILL_NO, BILL_DT, NAME) VALUES (%1, '%2', "
                                                         "'SECOND DESK')")
                                              .arg(billNo)
                                              .arg(isoDate(QDate::currentDate())))
                                && q.exec(QStringLiteral("COMMIT"));
                if (ok) {
                    ++saved_;
                } else {
                    ++failed_;
                    error_ = q.lastError().text();
                    q.exec(QStringLiteral("ROLLBACK"));
                }
                QThread::msleep(50);
            }
            q.exec(QStringLiteral("DELETE FROM DSALE WHERE NAME = 'SECOND DESK'"));
            q = QSqlQuery();
            d.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("second desk"));
    }

private:
    QString file_;
    qint64 next_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> saved_{0}, failed_{0};
    QString error_;
};

// A row of the table; `loop` is the fixed loop timed in the same rounds, where it was.
void row(const char* action, const Figure& desk, const Figure& raw, const Figure* loop = nullptr)
{
    const double ratio = raw.p95 > 0 ? desk.p95 / raw.p95 : 0;
    const QByteArray machine = loop ? QStringLiteral("%1 ms").arg(loop->median, 0, 'f', 2).toLatin1() : QByteArray("-");
    std::printf("| %-44s | %8.2f / %8.2f ms | %7.3f / %7.3f ms | %8.1f | %9s |\n", action, desk.median, desk.p95,
                raw.median, raw.p95, ratio, machine.constData());
    std::fflush(stdout);
}

// Closes every form as a desk does, and lets go of its windows as the program's event loop
// would at once: windows left undeleted would pile up over the rounds and slow every later one.
void closeForms()
{
    Forms().unloadAll();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes the bill screen as its QUIT does, in a desk that goes on running: the screen is
// unloaded alone, and what the event loop would do after it is done at once.
void closeBillScreen()
{
    Forms().unload(forms::FRMBILL);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Qt's notices about the offscreen windows would bury the table.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// ---- the forms, each in a desk of its own -------------------------------------------------

// The desk's memory as the system counts it: its peak and what it holds now, in kB.
std::pair<qint64, qint64> deskMemory()
{
    qint64 peak = 0, now = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n')) {
            auto kb = [&line] { return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong(); };
            if (line.startsWith("VmHWM:"))
                peak = kb();
            else if (line.startsWith("VmRSS:"))
                now = kb();
        }
    return {peak, now};
}

// The message boxes of a timed form are answered at once; the first of each text is told on
// stderr, so that a form that refused the work does not pass for a fast one.
class AnsweringPrompter : public Prompter {
public:
    void info(const QString& text, Icon) override { tell(text); }
    bool askYesNo(const QString& text, Icon) override
    {
        tell(text);
        return false;
    }

private:
    void tell(const QString& text)
    {
        if (!told_.contains(text))
            std::fprintf(stderr, "  (the form said: %s)\n", qPrintable(text.simplified()));
        told_.insert(text);
    }
    QSet<QString> told_;
};

void rawRun(QSqlQuery& raw, const QString& sql, const QVariantList& values = {})
{
    raw.prepare(sql);
    for (const QVariant& v : values)
        raw.addBindValue(v);
    raw.exec();
    while (raw.next()) {
    }
}

// The engine's own interface under the desk's connection (same file, same cache).
sqlite3* engineHandle(const QSqlDatabase& db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

// A statement stepped through the engine's C interface, every column of every row taken as
// the engine's shell takes it to print it: the least it costs to read those rows, with none of
// the driver's work for a value. The rows and the bytes read, so that no step is skipped.
std::pair<qint64, qint64> stepRaw(sqlite3* h, const QString& sql, const QVariantList& values = {})
{
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw read failed: %s\n", sqlite3_errmsg(h));
        std::exit(1);
    }
    QList<QByteArray> kept;
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        if (v.typeId() == QMetaType::QString) {
            kept << v.toString().toUtf8();
            sqlite3_bind_text(st, i + 1, kept.last().constData(), int(kept.last().size()), SQLITE_STATIC);
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(st, i + 1, v.toDouble());
        } else {
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        }
    }
    qint64 rows = 0, bytes = 0;
    const int columns = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c)
            if (sqlite3_column_type(st, c) != SQLITE_NULL) {
                sqlite3_column_text(st, c);
                bytes += sqlite3_column_bytes(st, c);
            }
    }
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "raw read failed: %s\n", sqlite3_errmsg(h));
        std::exit(1);
    }
    sqlite3_finalize(st);
    return {rows, bytes};
}

// The least SQL of the dues list, stepped through the engine's C interface: the bills of the
// range, each with its first line and all collected on it, then the range's collections and
// the same facts of the bills collected on. It reads only a bill's first line in full, not
// every line of every bill.
void rawDuesList(sqlite3* h, const QDate& from, const QDate& to)
{
    const QVariantList range{isoDate(from), isoDate(to)};
    const QString facts = QStringLiteral(
        "SELECT D.BILL_NO, D.BILL_DT, D.DREF, D.NAME, D.GROSS, D.NET_AMOUNT, D.PAYMENT, F.BILL_NO, F.RPT_REM, "
        "F.TOT_AMT, F.DISCP, F.DISCOUNT, F.D_COL_CH, F.PAYMENT, "
        "(SELECT SUM(R.DUES_RECE) FROM RECEIVE R WHERE R.DREC_NO = D.BILL_NO) FROM DSALE D "
        "LEFT JOIN SALES F ON F.rowid = (SELECT M.rowid FROM SALES M WHERE M.BILL_NO = D.BILL_NO "
        "ORDER BY M.SL LIMIT 1) WHERE ");
    stepRaw(h, facts + QStringLiteral("D.BILL_DT BETWEEN ? AND ?"), range);
    stepRaw(h,
            QStringLiteral("SELECT DREC_NO, SUM(DUES_RECE) FROM RECEIVE WHERE REC_DT BETWEEN ? AND ? "
                           "GROUP BY DREC_NO"),
            range);
    stepRaw(h, facts + QStringLiteral("D.BILL_NO IN (SELECT DREC_NO FROM RECEIVE WHERE REC_DT BETWEEN ? AND ?)"),
            range);
}

// What the bill screen reads when it opens: its pick lists and the next numbers.
void rawBillScreenReads(QSqlQuery& raw)
{
    rawRun(raw, QStringLiteral("SELECT DR_NAME FROM DNMK ORDER BY DR_NAME"));
    rawRun(raw, QStringLiteral("SELECT TEST_NAME FROM BNMK ORDER BY TEST_NAME"));
    rawRun(raw, QStringLiteral("SELECT TEST_NAME FROM TNMK ORDER BY T_CODE"));
    for (const TableDef& t : schema::billKeyedTables(Edition::Barcode))
        rawRun(raw, QStringLiteral("SELECT MAX(%1) FROM %2").arg(t.billKey, t.name));
    rawRun(raw, QStringLiteral("SELECT MAX(DREF*1.0) FROM SALES"));
}

// Every row of a table that the condition picks, each with all its columns in table order.
QList<QVariantList> rowsOf(const QSqlDatabase& db, const QString& table, const QString& where,
                           const QVariantList& values)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where));
    for (const QVariant& v : values)
        q.addBindValue(v);
    QList<QVariantList> out;
    if (!q.exec())
        must(q, "reading back the saved rows");
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < q.record().count(); ++c)
            row << q.value(c);
        out << row;
    }
    return out;
}

QString insertAll(const QString& table, int columns)
{
    return QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, QStringLiteral("?, ").repeated(columns - 1) + "?");
}

// One form action of the desk, timed through the form's own handlers in a desk started for
// it, beside the function that does its work and the least raw SQL of the same work; then
// the desk's memory. One line on stdout for the table: the six figures in ms, the peak and
// present memory in kB (a figure below 0: no such function).
int formAction(const Options& o, QSqlDatabase& db)
{
    AnsweringPrompter prompter;
    Prompter::install(&prompter);
    QDate lastDay = QDate::currentDate();
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT MAX(BILL_DT) FROM DSALE")) && q.next())
            lastDay = readStoredDate(q.value(0).toString()).value_or(lastDay);
    }
    const QDate busy = o.days > 1 ? lastDay.addDays(-1) : lastDay;
    const QDate monthFrom = busy.addDays(-29);
    const qint64 firstBusyRef = scalar(db, QStringLiteral("SELECT MIN(BILL_NO) FROM DSALE WHERE BILL_DT = '%1'")
                                               .arg(isoDate(busy)));
    QSqlQuery raw(db);
    Figure desk, function{-1, -1}, sql, loop{-1, -1};
    std::pair<qint64, qint64> memory;
    const QString& action = o.form;

    if (action == QLatin1String("dues-month")) {
        // Enter in the TO box lists the range in the two boxes.
        auto* f = qobject_cast<FRMDULIST*>(Forms().show(forms::FRMDULIST));
        if (!f)
            return 1;
        QApplication::processEvents();
        f->TXTDT1->setText(dmySlash(monthFrom));
        f->txtdt2->setText(dmySlash(busy));
        f->txtdt2->setFocus();
        const auto figures = timeTogether(o.rounds, {[&](int) {
                                                         QTest::keyClick(f->txtdt2, Qt::Key_Return);
                                                         QApplication::processEvents();
                                                     },
                                                     [&](int) { billing::listDues(db, monthFrom, busy, false); },
                                                     [&](int) { rawDuesList(engineHandle(db), monthFrom, busy); }});
        desk = figures[0];
        function = figures[1];
        sql = figures[2];
        loop = figures[3];
        memory = deskMemory();
        if (!f->listing() || f->listing()->rows.isEmpty())
            std::fprintf(stderr, "  the dues list listed nothing\n");
    } else if (action == QLatin1String("report-list-full") || action == QLatin1String("report-list-none")) {
        // Enter in the NAME box looks the patient up by the name typed.
        const bool full = action == QLatin1String("report-list-full");
        auto nameOf = [full](int i) {
            return full ? patientName(30 + (i + 1) * 7 % 30 + 30 * (i % 19)) : QStringLiteral("NO SUCH NAME %1").arg(i);
        };
        auto* f = qobject_cast<FRMRPL*>(Forms().show(forms::FRMRPL));
        if (!f)
            return 1;
        QApplication::processEvents();
        f->TXTN->setFocus();
        auto lookUp = [&](const QString& name) {
            f->TXTN->setText(name);
            QTest::keyClick(f->TXTN, Qt::Key_Return);
            QApplication::processEvents();
        };
        // A name with no line is looked up on a list that shows a full name's lines, as a desk
        // that has been searching has it.
        desk = timeIt(
            o.rounds, [&](int i) { lookUp(nameOf(i)); },
            [&] {
                if (!full)
                    lookUp(patientName(30 + 7));
            });
        memory = deskMemory();
        using reports::list::SearchKey;
        // As the form reads it: the lines of its first two screens, the rest counted.
        function = timeIt(o.rounds, [&](int i) { reports::list::find(db, SearchKey::Name, nameOf(i), 999, 40); });
        sql = timeIt(o.rounds, [&](int i) {
            rawRun(raw, reports::list::billLinesQuery(SearchKey::Name) + QStringLiteral(" LIMIT 41"), {nameOf(i)});
            if (full)
                rawRun(raw, kNameLinesCounted, {nameOf(i)});
            if (!full)
                rawRun(raw, reports::list::reportLinesExistQuery(SearchKey::Name), {nameOf(i)});
        });
    } else if (action == QLatin1String("bill-screen")) {
        // Opened from the menu again in a desk that has had it open before, 200 times at the
        // least: a desk opens it all day, and a few openings say little of its p95.
        const int openings = std::max(o.rounds, 200);
        desk = timeIt(
            openings,
            [&](int) {
                Forms().show(forms::FRMBILL);
                QApplication::processEvents();
            },
            [] { closeBillScreen(); });
        memory = deskMemory();
        sql = timeIt(openings, [&](int) { rawBillScreenReads(raw); });
    } else if (action == QLatin1String("save-results")) {
        // A bill of the busy day found by its day and reference with the keys, then PRINT from
        // the results: its print rows and its results saved and the print choice shown; the
        // choice is put away between rounds.
        auto* f = qobject_cast<FRMRP*>(Forms().show(forms::FRMRP));
        if (!f)
            return 1;
        f->activateWindow();
        QApplication::setActiveWindow(f);
        QApplication::processEvents();
        // A bill whose results were saved before (seven bills in ten are).
        qint64 ref = firstBusyRef;
        while (ref % 10 >= 7)
            ++ref;
        f->TXTRDT->setFocus();
        f->TXTRDT->setText(dmySlash(busy));
        QTest::keyClick(f->TXTRDT, Qt::Key_Return);
        f->Command5->click();
        f->TXTREF->selectAll();
        QTest::keyClicks(f->TXTREF, QString::number(ref));
        QTest::keyClick(f->TXTREF, Qt::Key_Return);
        QApplication::processEvents();
        f->MF3->setFocus();
        desk = timeIt(
            o.rounds,
            [&](int) {
                f->Command1->click();
                QApplication::processEvents();
            },
            [&] {
                // Back to the results, as after a print: the grid takes the focus first, so
                // that it passes through no box on its way.
                f->MF3->setFocus();
                f->Frame1->hide();
                QApplication::processEvents();
            });
        memory = deskMemory();
        const qint64 billNo = f->TXTBILL->text().toLongLong();
        if (scalar(db, QStringLiteral("SELECT COUNT(*) FROM PER_DT WHERE REF_NO = %1 AND BILL_NO = %2")
                           .arg(ref)
                           .arg(billNo))
            == 0)
            std::fprintf(stderr, "  the report form saved no result rows\n");

        // The same save through its functions, from the bill as the loader gives it.
        reports::ensureReportWorkTables(db);
        const reports::LoadedBill b = reports::loadBill(db, QString::number(ref), dmySlash(busy), QString());
        reports::ReportHeaderValues h;
        h.name = b.first.patientName;
        h.ref = QString::number(ref);
        h.dateBox = dmySlash(busy);
        h.reportDate = dmySlash(QDate::currentDate());
        h.billNo = QString::number(b.first.billNo);
        const reports::WorkRowSettings settings = reports::WorkRowSettings::fromSettings({});
        const std::array<QString, 10> notes{};
        reports::WorkRows work;
        function = timeIt(o.rounds, [&](int) {
            work = reports::buildWorkRows(b.grid.rows, h, settings, notes);
            reports::writeWorkRows(db, work.rows);
            reports::saveResults(db, {b.first.billNo, b.first.ref, b.first.billDate}, b.grid.rows, work.header,
                                 work.notes, reports::SaveContext{});
        });

        // The least SQL: the same rows, as the save left them, put in place of themselves.
        const QString keys = QStringLiteral("REF_NO = ? AND BILL_NO = ?");
        const QList<QVariantList> results = rowsOf(db, QStringLiteral("PER_DT"), keys, {ref, billNo});
        const QList<QVariantList> noteRows =
            rowsOf(db, QStringLiteral("DNOTE_PER"), QStringLiteral("DREF = ? AND BILL_NO = ?"),
                   {QString::number(ref), billNo});
        QList<QVariantList> printRows;
        for (int r = 0; r < work.rows.rowCount(); ++r) {
            QVariantList row;
            for (int c = 0; c < work.rows.columns().size(); ++c)
                row << work.rows.value(r, c);
            printRows << row;
        }
        const QString printInsert = insertAll(QStringLiteral("temp.TEMP_DT"), int(work.rows.columns().size()));
        const QString resultInsert =
            results.isEmpty() ? QString() : insertAll(QStringLiteral("PER_DT"), int(results.first().size()));
        const QString noteInsert =
            noteRows.isEmpty() ? QString() : insertAll(QStringLiteral("DNOTE_PER"), int(noteRows.first().size()));
        sql = timeIt(o.rounds, [&](int) {
            db.transaction();
            rawRun(raw, QStringLiteral("DELETE FROM temp.TEMP_DT"));
            for (const QVariantList& row : printRows)
                rawRun(raw, printInsert, row);
            rawRun(raw, QStringLiteral("DELETE FROM PER_DT WHERE REF_NO = ? AND BILL_NO = ?"), {ref, billNo});
            for (const QVariantList& row : results)
                rawRun(raw, resultInsert, row);
            rawRun(raw, QStringLiteral("DELETE FROM DNOTE_PER WHERE DREF = ? AND BILL_NO = ?"),
                   {QString::number(ref), billNo});
            for (const QVariantList& row : noteRows)
                rawRun(raw, noteInsert, row);
            db.commit();
        });
        std::fprintf(stderr, "  (%lld print rows, %lld result rows, %lld note rows a save)\n",
                     qint64(printRows.size()), qint64(results.size()), qint64(noteRows.size()));
    } else {
        std::fprintf(stderr, "no such form action: %s\n", qPrintable(action));
        return 2;
    }
    // Where the action was not timed beside the fixed loop, the loop is timed right after it.
    if (loop.median < 0)
        loop = timeIt(21, [](int) { fixedLoop(4000000); });
    closeForms();
    Prompter::install(nullptr);
    raw = QSqlQuery();
    std::printf("%f %f %f %f %f %f %lld %lld %f\n", desk.median, desk.p95, function.median, function.p95, sql.median,
                sql.p95, memory.first, memory.second, loop.median);
    return 0;
}

struct FormFigures {
    Figure desk, function, sql;
    qint64 peakKb = 0, nowKb = 0;
    double loopMs = 0;  // the fixed loop's median beside the action
    bool ok = false;
};

FormFigures runFormAction(const QString& action, const QString& home, int days, int rounds)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--form"), action, QStringLiteral("--days"), QString::number(days),
             QStringLiteral("--rounds"), QString::number(rounds), QStringLiteral("--home"), home});
    FormFigures f;
    const bool finished = p.waitForFinished(30 * 60 * 1000);
    // What the desk said, without Qt's notice about the runtime folder of a desk without a session.
    for (const QByteArray& line : p.readAllStandardError().split('\n'))
        if (!line.isEmpty() && !line.startsWith("QStandardPaths:"))
            std::fprintf(stderr, "%s\n", line.constData());
    if (!finished || p.exitCode() != 0)
        return f;
    const QStringList n = QString::fromLatin1(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    if (n.size() != 9)
        return f;
    f.desk = {n[0].toDouble(), n[1].toDouble()};
    f.function = {n[2].toDouble(), n[3].toDouble()};
    f.sql = {n[4].toDouble(), n[5].toDouble()};
    f.peakKb = n[6].toLongLong();
    f.nowKb = n[7].toLongLong();
    f.loopMs = n[8].toDouble();
    f.ok = true;
    return f;
}

// The form actions, each in a desk of its own on this folder and on a folder of one day: the
// form's own handlers beside the function alone and the least raw SQL, the form's p95 against
// the raw SQL's and against the same form on one day, and the desk's memory after the action.
bool formRows(const Options& o, const QString& home, const QString& oneDayHome)
{
    bool allRan = true;
    std::printf("\nThrough the forms (each in a desk of its own; p95 x: against the raw SQL and against one day)\n");
    std::printf("machine speed: the fixed loop took %.1f ms as the forms began\n\n", machineLoopMs());
    std::printf("| %-46s | %-19s | %-8s | %-8s | %-7s | %-7s | %-15s | %-7s |\n", "form action", "desk median / p95",
                "function", "raw SQL", "p95 x", "one day", "VmHWM / VmRSS", "loop");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|\n", QByteArray(48, '-').constData(), QByteArray(21, '-').constData(),
                QByteArray(10, '-').constData(), QByteArray(10, '-').constData(), QByteArray(9, '-').constData(),
                QByteArray(9, '-').constData(), QByteArray(17, '-').constData(), QByteArray(9, '-').constData());
    std::fflush(stdout);
    const std::pair<const char*, const char*> actions[] = {
        {"dues-month", "dues list of a month (FRMDULIST, SLRCAL)"},
        {"report-list-full", "report list, a full name (FRMRPL, RPL2)"},
        {"report-list-none", "report list, a name with no line (RPL2)"},
        {"bill-screen", "bill screen opened again, 200 times"},
        {"save-results", "save a bill's results with its print rows"},
    };
    for (const auto& [action, label] : actions) {
        const FormFigures here = runFormAction(QString::fromLatin1(action), home, o.days, o.rounds);
        FormFigures day = here;
        if (o.days > 1)
            day = runFormAction(QString::fromLatin1(action), oneDayHome, 1, o.rounds);
        if (!here.ok || (o.days > 1 && !day.ok)) {
            std::printf("| %-46s | FAILED\n", label);
            allRan = false;
            continue;
        }
        auto ms = [](double v) { return v < 0 ? QStringLiteral("-") : QString::number(v, 'f', 2); };
        const double toRaw = here.sql.p95 > 0 ? here.desk.p95 / here.sql.p95 : 0;
        const double toDay = day.ok && day.desk.p95 > 0 ? here.desk.p95 / day.desk.p95 : 0;
        const QString deskText = QStringLiteral("%1 / %2").arg(here.desk.median, 0, 'f', 2).arg(here.desk.p95, 0, 'f', 2);
        const QString memoryText = QStringLiteral("%1 / %2 MB").arg(here.peakKb / 1024.0, 0, 'f', 1).arg(here.nowKb / 1024.0, 0, 'f', 1);
        std::printf("| %-46s | %16s ms | %8s | %8s | %6.1fx | %6.2fx | %15s | %4.2f ms |\n", label, qPrintable(deskText),
                    qPrintable(ms(here.function.p95)), qPrintable(ms(here.sql.p95)), toRaw, toDay,
                    qPrintable(memoryText), here.loopMs);
        if (o.days > 1)
            std::printf("|   %-44s | %16s ms | %8s | %8s | %6.1fx | %7s | %15s | %4.2f ms |\n", "on one day",
                        qPrintable(QStringLiteral("%1 / %2").arg(day.desk.median, 0, 'f', 2).arg(day.desk.p95, 0, 'f', 2)),
                        qPrintable(ms(day.function.p95)), qPrintable(ms(day.sql.p95)),
                        day.sql.p95 > 0 ? day.desk.p95 / day.sql.p95 : 0, "",
                        qPrintable(QStringLiteral("%1 / %2 MB").arg(day.peakKb / 1024.0, 0, 'f', 1).arg(day.nowKb / 1024.0, 0, 'f', 1)),
                        day.loopMs);
        std::fflush(stdout);
    }
    return allRan;
}

// The registers of the month and the year up to the busy day, each beside its raw read: the
// register's own statements of its rows (the lines of the range, and the receipts of the range
// it lists under them) stepped through the engine's C interface. readSalesRegister is timed
// alone, then each register as the register form makes it: read, laid out as its workbook,
// shown in the form's grid where the form shows it, and written as its file.
void registerRows(const Options& o, QSqlDatabase& db, const QDate& busy)
{
    sqlite3* h = engineHandle(db);
    if (!h) {
        std::fprintf(stderr, "the registers' raw reads need the engine's own connection\n");
        std::exit(1);
    }
    const int registerRounds = std::max(3, o.rounds / 4);
    const QString lines = QStringLiteral(
        "SELECT BILL_NO, BILL_DT, DREF, WT_NAME, AGE, SEX, DUHID, DMBN, DR_NAME, D_SALES_PER, RPT_REM, ITEM, AMOUNT, "
        "TEST_PLACE, DISCOUNT, DISCP, D_COL_CH, PAYMENT, M_DT, SL FROM SALES WHERE BILL_DT BETWEEN ? AND ?%1");
    const QString receipts = QStringLiteral(
        "SELECT DREC_NO, DREF, REC_DT, NAME, DUES_RECE FROM RECEIVE WHERE REC_DT BETWEEN ? AND ? ORDER BY REC_DT, DREC_NO, rowid");
    auto rawRegister = [&](const registers::RegisterQuery& q) {
        const QVariantList range{isoDate(q.from), isoDate(q.to)};
        if (q.doctor.isEmpty())
            stepRaw(h, lines.arg(QString()), range);
        else
            stepRaw(h, lines.arg(QStringLiteral(" AND TRIM(DR_NAME) = ? COLLATE NOCASE")), range + QVariantList{q.doctor});
        stepRaw(h, receipts, range);
    };
    auto rawProfitAndLoss = [&](const registers::RegisterQuery& q) {
        const QVariantList range{isoDate(q.from), isoDate(q.to)};
        stepRaw(h, QStringLiteral("SELECT BILL_NO, AMOUNT, RPT_REM FROM SALES WHERE BILL_DT BETWEEN ? AND ?"), range);
        stepRaw(h, QStringLiteral("SELECT AMOUNT FROM PUR WHERE BILL_DT BETWEEN ? AND ?"), range);
    };

    registers::RegisterQuery year;
    year.to = busy;
    year.from = busy.addDays(-364);
    registers::RegisterQuery month;
    month.to = busy;
    month.from = busy.addDays(-29);
    registers::RegisterQuery byDoctor = month;
    byDoctor.doctor = QStringLiteral("Dr. ") + doctorName(7);
    {
        const auto [n, bytes] = stepRaw(h, lines.arg(QString()), {isoDate(month.from), isoDate(month.to)});
        const auto [y, yearBytes] = stepRaw(h, lines.arg(QString()), {isoDate(year.from), isoDate(year.to)});
        std::printf("| %-44s | %lld lines of the month, %lld of the year; the raw read beside each register\n", "",
                    n, y);
        (void)bytes;
        (void)yearBytes;
    }
    for (const auto& [label, q] : {std::pair{"sales register of a month (readSalesRegister)", month},
                                   std::pair{"sales register of a year (readSalesRegister)", year},
                                   std::pair{"sales register of a month, one doctor", byDoctor}}) {
        const int rounds = q.from == year.from ? std::max(3, o.rounds / 8) : registerRounds;
        const auto f = timeTogether(rounds, {[&](int) { registers::readSalesRegister(db, q); },
                                             [&](int) { rawRegister(q); }});
        row(label, f[0], f[1], &f[2]);
    }

    // Each register as the form makes it, its file written into a scratch folder.
    QTemporaryDir files;
    int written = 0;
    auto save = [&](const Workbook& wb) {
        QString error;
        if (!wb.save(files.filePath(QStringLiteral("%1.xlsx").arg(++written)), &error)) {
            std::fprintf(stderr, "the register was not written: %s\n", qPrintable(error));
            std::exit(1);
        }
    };
    FlexGrid grid;
    grid.setRows(6000);
    grid.setCols(10);
    registers::RegisterLayout layout;
    layout.labName = QStringLiteral("BENCH LAB");
    layout.ageSex = layout.otherField = layout.outside = layout.doctor = layout.discount = layout.cash =
        layout.salesPerson = layout.mobile = true;
    layout.otherCaption = QStringLiteral("UHID");
    using Make = std::function<void(const registers::RegisterQuery&)>;
    const Make billWise = [&](const registers::RegisterQuery& q) {
        save(registers::billWiseWorkbook(*registers::readSalesRegister(db, q), q, layout));
    };
    const Make billAndItem = [&](const registers::RegisterQuery& q) {
        save(registers::billAndItemWorkbook(*registers::readSalesRegister(db, q), q, layout));
    };
    auto party = [&](bool companies) {
        return Make([&, companies](const registers::RegisterQuery& q) {
            const registers::Range range{q.from, q.to};
            registers::PartyHeading head{layout.labName, q.doctor, QString(), !companies};
            const auto reg = registers::readSalesRegister(db, q);
            const registers::RegisterSheet sheet =
                companies ? registers::companyWiseSheet(*reg, range, head) : registers::doctorWiseSheet(*reg, range, head);
            registers::showInGrid(&grid, sheet);
            save(sheet.workbook);
        });
    };
    const Make profitAndLoss = [&](const registers::RegisterQuery& q) {
        const registers::RegisterSheet sheet = registers::profitAndLossSheet(
            *registers::readProfitAndLoss(db, q.from, q.to), {q.from, q.to}, layout.labName);
        registers::showInGrid(&grid, sheet);
        save(sheet.workbook);
    };
    struct Register {
        const char* name;
        Make make;
        bool byDoctor;
        bool profit;
    };
    const Register all[] = {{"bill-wise", billWise, false, false},
                            {"bill-and-item", billAndItem, false, false},
                            {"doctor-wise", party(false), true, false},
                            {"company-wise", party(true), true, false},
                            {"profit and loss", profitAndLoss, false, true}};
    for (const auto& [span, base] : {std::pair{"month", month}, std::pair{"year", year}}) {
        const int rounds = base.from == year.from ? 3 : registerRounds;
        for (const Register& r : all) {
            registers::RegisterQuery q = base;
            if (r.byDoctor)
                q.doctor = byDoctor.doctor;
            const QByteArray label = QStringLiteral("%1 register of a %2").arg(QLatin1String(r.name), QLatin1String(span)).toUtf8();
            const auto f = timeTogether(
                rounds, {[&](int) { r.make(q); }, [&](int) { r.profit ? rawProfitAndLoss(q) : rawRegister(q); }});
            row(label.constData(), f[0], f[1], &f[2]);
        }
    }

    const int duesRounds = registerRounds;
    auto f = timeTogether(o.rounds, {[&](int) { billing::listDues(db, busy, busy, false); },
                                     [&](int) { rawDuesList(h, busy, busy); }});
    row("dues list of the busy day", f[0], f[1], &f[2]);
    f = timeTogether(duesRounds, {[&](int) { billing::listDues(db, month.from, month.to, false); },
                                  [&](int) { rawDuesList(h, month.from, month.to); }});
    row("dues list of a month", f[0], f[1], &f[2]);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    applyDeskStyle();  // the look the program draws its windows in
    const Options o = parse(app.arguments());
    if (o.copyToServer)
        return bench::copyToServer(o.home);

    QTemporaryDir scratch;
    const QString home = o.home.isEmpty() ? scratch.path() : o.home;
    QString error;
    resetProgramState();
    if (!startProgramFolder(home, Edition::Barcode, &error)) {
        std::fprintf(stderr, "cannot start on %s: %s\n", qPrintable(home), qPrintable(error));
        return 1;
    }
    S().G_D_DATA_FL = db::programFolderFile();
    G().CUR_USER_NAME = QStringLiteral("DESK");
    G().CUR_USER_TYPE = QStringLiteral("ADM");
    registerAllForms();
    if (o.firstOpen) {
        // As the program starts: the login window first, closed as a good password closes it
        // (the program goes on), then the desk opens the bill screen.
        Forms().show(frmlogin::Name);
        QApplication::processEvents();
        Forms().unload(frmlogin::Name);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QElapsedTimer t;
        t.start();
        Forms().show(forms::FRMBILL);
        QApplication::processEvents();
        std::printf("%.3f\n", t.nsecsElapsed() / 1e6);
        Forms().unloadAll();
        db::closeAll();
        return 0;
    }

    QSqlDatabase db = db::connectionFor(db::programFolderFile());
    if (!db.isOpen()) {
        std::fprintf(stderr, "cannot open the database\n");
        return 1;
    }
    const QDate today = QDate::currentDate();
    // The busy day is the day before today (today itself on a one-day file).
    const QDate busyDay = o.days > 1 ? today.addDays(-1) : today;
    const qint64 wanted = static_cast<qint64>(o.days) * kBillsPerDay + (kBusyDayBills - kBillsPerDay);
    const qint64 present = scalar(db, QStringLiteral("SELECT COUNT(*) FROM DSALE"));
    // A folder filled before is reused; the bills the timed saves added to it stay there.
    if (present < wanted) {
        if (present != 0) {
            std::fprintf(stderr, "%s holds %lld bills, not %lld: use another folder\n", qPrintable(home), present,
                         wanted);
            return 1;
        }
        std::fprintf(stderr, "writing %d days of bills into %s\n", o.days, qPrintable(home));
        insertMasters(db);
        insertBills(db, o.days, today, busyDay);
    }
    if (!o.form.isEmpty()) {
        const int done = formAction(o, db);
        db = QSqlDatabase();
        db::closeAll();
        return done;
    }
    std::printf("%lld bills, %lld bill lines, %lld saved result rows, %lld receipts; %d rounds\n",
                scalar(db, QStringLiteral("SELECT COUNT(*) FROM DSALE")),
                scalar(db, QStringLiteral("SELECT COUNT(*) FROM SALES")),
                scalar(db, QStringLiteral("SELECT COUNT(*) FROM PER_DT")),
                scalar(db, QStringLiteral("SELECT COUNT(*) FROM RECEIVE")), o.rounds);
    // On a shared machine every figure below scales with its speed of the moment.
    std::printf("machine speed: a fixed loop of arithmetic took %.1f ms as the run began\n\n", machineLoopMs());
    std::printf("| %-44s | %-22s | %-20s | %-8s | %-9s |\n", "action", "desk median / p95", "raw SQL median / p95",
                "p95 x", "loop");
    std::printf("|%s|%s|%s|%s|%s|\n", QByteArray(46, '-').constData(), QByteArray(24, '-').constData(),
                QByteArray(22, '-').constData(), QByteArray(10, '-').constData(), QByteArray(11, '-').constData());

    if (o.registersOnly) {
        QDate lastDay = today;
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT MAX(BILL_DT) FROM DSALE")) && q.next())
            lastDay = readStoredDate(q.value(0).toString()).value_or(today);
        q = QSqlQuery();
        registerRows(o, db, o.days > 1 ? lastDay.addDays(-1) : lastDay);
        std::printf("\nmachine speed: the fixed loop took %.1f ms as the run ended\n", machineLoopMs());
        db = QSqlDatabase();
        db::closeAll();
        return 0;
    }
    // The generated days: the last (a full day, today on a fresh file) and the busy one, by
    // the first reference of each (the generator gives each bill its number as reference).
    auto firstBillOn = [&](const QDate& d) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT MIN(BILL_NO) FROM DSALE WHERE BILL_DT = ?"));
        q.addBindValue(isoDate(d));
        return q.exec() && q.next() ? q.value(0).toLongLong() : 0;
    };
    QDate lastDay = today;
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT MAX(BILL_DT) FROM DSALE")) && q.next())
            lastDay = readStoredDate(q.value(0).toString()).value_or(today);
    }
    const QDate busy = o.days > 1 ? lastDay.addDays(-1) : lastDay;
    const qint64 firstRef = firstBillOn(lastDay), firstBusyRef = firstBillOn(busy);
    const qint64 lastBill = scalar(db, QStringLiteral("SELECT MAX(BILL_NO) FROM SALES"));
    QRandomGenerator rnd(7);
    QSqlQuery raw(db);
    auto rawExec = [&](const QString& sql, const QVariantList& values = {}) {
        raw.prepare(sql);
        for (const QVariant& v : values)
            raw.addBindValue(v);
        raw.exec();
        while (raw.next()) {
        }
    };
    // A new bill number stays above every number a bill-keyed row still carries (a purge keeps
    // receipts and notes): the least SQL is one indexed MAX per such table.
    auto rawMaxBillNo = [&]() {
        for (const TableDef& t : schema::billKeyedTables(Edition::Barcode))
            rawExec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(t.billKey, t.name));
    };
    auto rawBillScreenOpen = [&]() { rawBillScreenReads(raw); };

    // Drawing the next bill and reference numbers.
    row("draw the next bill and reference numbers",
        timeIt(o.rounds,
               [&](int) {
                   billing::nextBillNo(db);
                   billing::nextRefNo(db, false, today);
               }),
        timeIt(o.rounds, [&](int) {
            rawMaxBillNo();
            rawExec(QStringLiteral("SELECT MAX(DREF*1.0) FROM SALES"));
        }));

    // The reference check on leaving the reference box.
    row("reference check on leaving the box",
        timeIt(o.rounds,
               [&](int i) {
                   billing::refInUse(db, QString::number(firstRef + (i + 1) * 7 % 300), lastDay);
               }),
        timeIt(o.rounds, [&](int i) {
            rawExec(QStringLiteral("SELECT 1 FROM SALES WHERE BILL_DT = ? AND DREF = ? LIMIT 1"),
                    {isoDate(lastDay), QString::number(firstRef + (i + 1) * 7 % 300)});
        }));

    // Saving a bill, then drawing the numbers of the next one as the screen does.
    qint64 nextBill = lastBill + 1000;
    // Each bill its number as its reference, as the generated ones have.
    auto freshBill = [&]() {
        ++nextBill;
        return billOf(nextBill, nextBill, today, rnd);
    };
    // The bill's rows written as they are, without the save's checks and numbering.
    auto rawInsertBill = [&](const billing::BillDraft& d) {
        for (const QVariantList& r : billing::salesRows(d))
            rawExec(kSalesInsert, r);
        rawExec(kDsaleInsert, billing::dsaleRow(d));
    };
    row("save a bill and draw the next numbers",
        timeIt(o.rounds,
               [&](int) {
                   billing::saveBill(db, freshBill(), billing::SaveOptions{});
                   billing::nextBillNo(db);
                   billing::nextRefNo(db, false, today);
               }),
        timeIt(o.rounds, [&](int) {
            const billing::BillDraft d = freshBill();
            db.transaction();
            rawInsertBill(d);
            db.commit();
            rawMaxBillNo();
            rawExec(QStringLiteral("SELECT MAX(DREF*1.0) FROM SALES"));
        }));

    row("save a bill in network mode",
        timeIt(o.rounds,
               [&](int) {
                   billing::saveBill(db, freshBill(), billing::SaveOptions{.network = true});
               }),
        timeIt(o.rounds, [&](int) {
            const billing::BillDraft d = freshBill();
            db.transaction();
            rawMaxBillNo();
            rawExec(QStringLiteral("SELECT MAX(DREF*1.0) FROM SALES"));
            rawInsertBill(d);
            db.commit();
        }));

    // The bill screen opened (and closed again between rounds).
    row("open the bill screen",
        timeIt(o.rounds,
               [&](int) {
                   Forms().show(forms::FRMBILL);
                   QApplication::processEvents();
               },
               [] { closeBillScreen(); }),
        timeIt(o.rounds, [&](int) { rawBillScreenOpen(); }));

    // Doctor type-ahead: two letters typed into the doctor box of an open bill screen.
    VbForm* bill = Forms().show(forms::FRMBILL);
    auto* doctorBox = bill ? bill->findChild<QLineEdit*>(QStringLiteral("TXTINV")) : nullptr;
    if (doctorBox) {
        row("doctor type-ahead (two letters)",
            timeIt(o.rounds,
                   [&](int) {
                       doctorBox->setFocus();
                       doctorBox->clear();
                       QTest::keyClicks(doctorBox, QStringLiteral("DO"));
                   }),
            timeIt(o.rounds, [&](int) {
                rawExec(QStringLiteral("SELECT DR_NAME FROM DNMK WHERE DR_NAME LIKE 'DO%' ORDER BY DR_NAME LIMIT 1"));
            }));
    }
    closeForms();

    // The report desk: the day's list, a bill loaded, its results saved.
    row("the day's bill list at the report desk",
        timeIt(o.rounds, [&](int) { reports::dayBills(db, busy); }),
        timeIt(o.rounds, [&](int) {
            rawExec(QStringLiteral("SELECT BILL_NO, DREF, WT_NAME FROM SALES WHERE BILL_DT = ?"), {isoDate(busy)});
        }));

    reports::ensureReportWorkTables(db);
    schema::createWorkingTables(db, Edition::Barcode);
    auto someRef = [&](int i) { return QString::number(firstBusyRef + ((i + 1) * 3) % 600); };
    row("load a bill at the report desk",
        timeIt(o.rounds,
               [&](int i) {
                   reports::loadBill(db, someRef(i), dmySlash(busy), QString());
               }),
        timeIt(o.rounds, [&](int i) {
            rawExec(QStringLiteral("SELECT * FROM SALES WHERE BILL_DT = ? AND DREF = ?"),
                    {isoDate(busy), someRef(i)});
            rawExec(QStringLiteral("SELECT * FROM PER_DT WHERE REF_NO = ? AND REC_DT = ?"),
                    {someRef(i).toLongLong(), isoDate(busy)});
        }));

    QList<reports::LoadedBill> loaded;
    for (int i = -1; i < o.rounds; ++i)
        loaded << reports::loadBill(db, someRef(i), dmySlash(busy), QString());
    auto headerOf = [&](int i) {
        const reports::LoadedBill& b = loaded.at(i + 1);
        reports::ReportHeaderValues h;
        h.name = b.first.patientName;
        h.ref = someRef(i);
        h.dateBox = dmySlash(busy);
        h.reportDate = dmySlash(today);
        h.billNo = QString::number(b.first.billNo);
        return h;
    };
    row("save a bill's results at the report desk",
        timeIt(o.rounds,
               [&](int i) {
                   const reports::LoadedBill& b = loaded.at(i + 1);
                   reports::saveResults(db, {b.first.billNo, b.first.ref, b.first.billDate}, b.grid.rows,
                                        headerOf(i), b.grid.notes, reports::SaveContext{});
               }),
        timeIt(o.rounds, [&](int i) {
            db.transaction();
            rawExec(QStringLiteral("DELETE FROM PER_DT WHERE REF_NO = ? AND REC_DT = ?"),
                    {someRef(i).toLongLong(), isoDate(busy)});
            for (int r = 0; r < 6; ++r)
                rawExec(QStringLiteral("INSERT INTO PER_DT (REF_NO, REC_DT, DESCRIPTION, TEST_V, BILL_NO) "
                                       "VALUES (?, ?, 'P', '12', ?)"),
                        {someRef(i).toLongLong(), isoDate(busy), headerOf(i).billNo.toLongLong()});
            db.commit();
        }));

    // The report list: a patient looked up by name, as registered (a first name alone, or
    // first name and surname); every name has some 1800 bills (6300 lines) over ten years. The grid's 999
    // rows hold a heading and 998 lines; the list reads the lines of its first two screens and
    // counts the rest as far as the rows reach.
    using reports::list::SearchKey;
    for (const auto& [label, first] : {std::pair{"report list: name search, first name", 0},
                                       std::pair{"report list: name search, full name", 30}}) {
        auto nameOf = [first](int i) { return patientName(first + (i + 1) * 7 % 30 + (first ? 30 * (i % 19) : 0)); };
        row(label,
            timeIt(o.rounds, [&](int i) { reports::list::find(db, SearchKey::Name, nameOf(i), 999, 40); }),
            timeIt(o.rounds, [&](int i) {
                rawExec(reports::list::billLinesQuery(SearchKey::Name) + QStringLiteral(" LIMIT 41"), {nameOf(i)});
                rawExec(kNameLinesCounted, {nameOf(i)});
            }));
    }

    std::printf("  (machine speed: the fixed loop took %.1f ms as the registers began)\n", machineLoopMs());
    registerRows(o, db, busy);

    // A stored bill taken up for modification by its reference.
    row("load a bill for modification",
        timeIt(o.rounds, [&](int i) { billing::loadStoredBill(db, someRef(i), billing::FindOptions{}); }),
        timeIt(o.rounds, [&](int i) {
            rawExec(QStringLiteral("SELECT * FROM SALES WHERE DREF = ?"), {someRef(i)});
            rawExec(QStringLiteral("SELECT SUM(DUES_RECE) FROM RECEIVE WHERE DREC_NO = ?"), {someRef(i).toLongLong()});
        }));

    // The first bill screen of a start, each in a program of its own (as a desk starts it).
    {
        std::vector<double> desk;
        const int starts = std::max(3, o.rounds / 4);
        for (int i = 0; i < starts; ++i) {
            QProcess p;
            p.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--first-open"), QStringLiteral("--home"), home});
            p.waitForFinished(120000);
            desk.push_back(QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble());
        }
        std::sort(desk.begin(), desk.end());
        row("open the bill screen first after a start", figureOf(desk),
            timeIt(o.rounds, [&](int) { rawBillScreenOpen(); }));
    }

    // The first start of a version that adds indexes, while a second desk saves bills.
    {
        const QStringList added{QStringLiteral("SALES_NAME_LINES"),       QStringLiteral("SALES_MOBILE"),
                                QStringLiteral("PER_DT_NAME_TEST"),     QStringLiteral("SALES_REF"),
                                QStringLiteral("SALES_DAY_REF_NUMBER"), QStringLiteral("DSALE_DAY_REF_NUMBER")};
        QStringList statements;
        for (const TableDef& t : schema::tables(Edition::Barcode))
            for (const QString& extra : t.extra)
                for (const QString& name : added)
                    if (extra.contains(QStringLiteral(" %1 ON ").arg(name)))
                        statements << extra;
        auto dropAll = [&] {
            for (const QString& name : added)
                QSqlQuery(db).exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(name));
        };
        dropAll();
        SecondDesk desk(db::programFolderFile(), lastBill + 100000000);
        desk.start();
        QThread::msleep(300);
        QElapsedTimer clock;
        clock.start();
        double firstWindow = -1;
        setStartProgress([&](int, int) {
            if (firstWindow < 0)
                firstWindow = clock.nsecsElapsed() / 1e6;
        });
        QString why;
        const bool started = ensureProgramDatabase(Edition::Barcode, &why);
        const double startMs = clock.nsecsElapsed() / 1e6;
        setStartProgress({});
        QThread::msleep(300);
        desk.stop();
        dropAll();
        clock.restart();
        db.transaction();
        for (const QString& sql : statements)
            rawExec(sql);
        db.commit();
        const double rawMs = clock.nsecsElapsed() / 1e6;
        const QByteArray label = QStringLiteral("upgrade start building %1 indexes").arg(added.size()).toUtf8();
        row(label.constData(), Figure{startMs, startMs}, Figure{rawMs, rawMs});
        std::printf("  start %s; its window after %.1f ms; the second desk saved %d bills during it, %d failed%s%s\n",
                    started ? "done" : "FAILED", firstWindow, desk.saved(), desk.failed(),
                    desk.lastError().isEmpty() ? "" : ": ", qPrintable(desk.lastError()));
    }

    raw = QSqlQuery();
    loaded.clear();

    // The forms on this folder and on a folder of one day beside it (made on the first run).
    QTemporaryDir oneDayScratch;
    const QString oneDayHome = o.home.isEmpty() ? oneDayScratch.path() : o.home + QStringLiteral(".oneday");
    if (o.days > 1)
        QDir().mkpath(oneDayHome);
    const bool formsRan = formRows(o, home, oneDayHome);
    std::printf("\nmachine speed: the fixed loop took %.1f ms as the run ended\n", machineLoopMs());
    db::closeAll();
    return formsRan ? 0 : 1;
}
