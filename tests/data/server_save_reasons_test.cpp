// A bill save that fails on a database server because the connection went in the middle of
// it says why: the server ended the session of a desk left idle inside the save, the link was
// cut, or the server stopped. Runs when the test environment names a server (and, for the
// stop, a way to stop and start it).
#include "billing/BillFormFixture.h"
#include "billing/FRMDUECOL.h"
#include "billing/SampleDraft.h"
#include "data/server_restart.h"
#include "data/server_sessions.h"
#include "support/RecordingPrompter.h"
#include "support/TestServer.h"

#include <QSqlDriver>

#include <libpq-fe.h>
#include <sys/socket.h>

#include <functional>

using namespace kesta;
using namespace kesta::test;

namespace {

// The desk's own server connection, as the client library holds it.
PGconn* deskConnection()
{
    const QVariant h = db::serverConnection().driver()->handle();
    return h.isValid() && (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0) ? *static_cast<PGconn* const*>(h.data()) : nullptr;
}

// What the desk does between two statements of its save, once: run while the client library
// reads the server's warning that a trigger on the save's rows raises (on the SALES rows
// unless another is named), so the desk stands still (or loses its link) with the first row
// written and the save's transaction open. The program's own handling of the server's
// messages goes on behind it.
class AfterFirstSalesRow {
public:
    explicit AfterFirstSalesRow(std::function<void(PGconn*)> act,
                                QByteArray marker = QByteArrayLiteral("the first sales row is written"))
        : act_(std::move(act)), marker_(std::move(marker)), conn_(deskConnection())
    {
        EXPECT_NE(conn_, nullptr);
        if (conn_)
            old_ = PQsetNoticeReceiver(conn_, &AfterFirstSalesRow::notice, this);
    }
    ~AfterFirstSalesRow()
    {
        // A connection lost in the save is a new one now; the old one went with its receiver.
        if (PGconn* now = deskConnection(); now == conn_ && old_)
            PQsetNoticeReceiver(now, old_, nullptr);
    }
    AfterFirstSalesRow(const AfterFirstSalesRow&) = delete;
    AfterFirstSalesRow& operator=(const AfterFirstSalesRow&) = delete;

private:
    static void notice(void* self, const PGresult* message)
    {
        auto* me = static_cast<AfterFirstSalesRow*>(self);
        // The library's receiver hands every message on to the program's processor.
        if (me->old_)
            me->old_(nullptr, message);
        if (!me->done_ && QByteArray(PQresultErrorMessage(message)).contains(me->marker_)) {
            me->done_ = true;
            me->act_(me->conn_);
        }
    }
    std::function<void(PGconn*)> act_;
    QByteArray marker_;
    PGconn* conn_;
    PQnoticeReceiver old_ = nullptr;
    bool done_ = false;
};

// The desk stands still longer than the server lets a session idle inside a transaction.
void freeze(PGconn*) { QThread::msleep(1500); }
// The link between the desk and the server is cut.
void cutLink(PGconn* conn) { ::shutdown(PQsocket(conn), SHUT_RDWR); }
// The desk's session is ended at the server (pg_terminate_backend, as an administrator does).
void endAtServer(PGconn* conn) { EXPECT_TRUE(cutSession(PQbackendPID(conn))); }

const QString kLost = QStringLiteral("COULD NOT SAVE: the connection to the database server was lost: ");

// A trigger on the SALES rows that raises a warning, for AfterFirstSalesRow.
const QStringList kMarkSalesRows{
    QStringLiteral("CREATE FUNCTION first_sales_row() RETURNS trigger LANGUAGE plpgsql AS "
                   "$$ BEGIN RAISE WARNING 'the first sales row is written'; RETURN NEW; END $$"),
    QStringLiteral("CREATE TRIGGER first_sales_row AFTER INSERT ON SALES FOR EACH ROW EXECUTE FUNCTION first_sales_row()"),
};

class ServerSaveReasons : public BillFormTest {
protected:
    void SetUp() override
    {
        if (!serverUnderTest())
            GTEST_SKIP() << "needs a database server (scripts/test starts one)";
        BillFormTest::SetUp();
        // The server ends a session idle inside a transaction after 0.3 s, so the test is quick.
        db::setServerLimits({db::kBusyTimeoutMs, 300});
        for (const QString& statement : kMarkSalesRows)
            sql(statement);
    }
    void TearDown() override
    {
        if (!serverUnderTest())
            return;
        Transaction::commitHeldForTests = nullptr;
        db::setServerLimits({});
        BillFormTest::TearDown();
    }
};

}  // namespace

TEST_F(ServerSaveReasons, ASaveWhoseConnectionWentNamesTheReasonAndLeavesNothingStored)
{
    struct Case {
        const char* what;
        std::function<void(PGconn*)> afterSales;  // between the first SALES row and the next
        std::function<void(PGconn*)> beforeCommit;  // after the DSALE row, before the COMMIT
        QString reason;
    };
    const Case cases[] = {
        {"frozen after the SALES row", freeze, nullptr, QStringLiteral("idle-in-transaction timeout")},
        {"frozen after the DSALE row", nullptr, freeze, QStringLiteral("idle-in-transaction timeout")},
        {"link cut after the SALES row", cutLink, nullptr, QStringLiteral("server closed the connection")},
        {"link cut after the DSALE row", nullptr, cutLink, QStringLiteral("server closed the connection")},
        {"ended at the server after the SALES row", endAtServer, nullptr, QStringLiteral("administrator command")},
        {"ended at the server after the DSALE row", nullptr, endAtServer, QStringLiteral("administrator command")},
    };
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    // The bill stays on the screen after each failure, to be saved again.
    f->txtname->setText(QStringLiteral("NAMED REASON"));
    twoTests(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList shown;
        {
            std::optional<AfterFirstSalesRow> between;
            if (c.afterSales)
                between.emplace(c.afterSales);
            if (c.beforeCommit) {
                auto fired = std::make_shared<bool>(false);
                Transaction::commitHeldForTests = [fired, act = c.beforeCommit](const QSqlDatabase&) {
                    if (!*fired) {
                        *fired = true;
                        act(deskConnection());
                    }
                };
            }
            shown = saveRecorded(f);
            Transaction::commitHeldForTests = nullptr;
        }
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown[0].startsWith(kLost)) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(c.reason)) << shown[0].toStdString();
        EXPECT_EQ(f->txtname->text(), QStringLiteral("NAMED REASON"));
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{"0"});
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"0"});
        if (HasFatalFailure())
            return;
    }
    // With the connection back, the same key saves the bill, once.
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES WHERE WT_NAME = 'NAMED REASON'")), QStringList{"2"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"1"});
}

TEST_F(ServerRestart, ASaveCutOffByAStoppedServerSaysTheServerStopped)
{
    for (const QString& statement : kMarkSalesRows)
        sql(statement);
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    f->txtname->setText(QStringLiteral("SERVER STOPPED"));
    twoTests(f);
    QStringList shown;
    {
        AfterFirstSalesRow between([](PGconn*) { control(QStringLiteral("stop")); });
        shown = saveRecorded(f);
    }
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(kLost)) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("shutdown"))) << shown[0].toStdString();
    EXPECT_EQ(f->txtname->text(), QStringLiteral("SERVER STOPPED"));

    ASSERT_TRUE(control(QStringLiteral("start")));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{"0"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"0"});
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES WHERE WT_NAME = 'SERVER STOPPED'")), QStringList{"2"});
}

// A dues receipt whose connection went in the middle of its save says so in the frame of every
// failed save, with the server's words, and stores nothing; the same key then saves it once.
TEST_F(ServerSaveReasons, AReceiptWhoseConnectionWentNamesTheReasonInTheFrameOfEverySave)
{
    // Bill 57 of 05/03/2024, reference 17: 189.5 due.
    const billing::SaveResult bill = billing::saveBill(programDb(), sampleDraft(), billing::SaveOptions{});
    ASSERT_TRUE(bill.ok()) << bill.error.toStdString();
    sql(QStringLiteral("CREATE FUNCTION receipt_row() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE WARNING 'the receipt row is written'; RETURN NEW; END $$"));
    sql(QStringLiteral("CREATE TRIGGER receipt_row AFTER INSERT ON RECEIVE FOR EACH ROW EXECUTE FUNCTION receipt_row()"));
    auto* f = qobject_cast<FRMDUECOL*>(Forms().show(FRMDUECOL::Name));
    ASSERT_NE(f, nullptr);
    showActive(f);
    auto loadBill = [&] {
        f->CLEAR_FIELDS();
        f->TXTREF->clear();
        f->TXTRDT->setFocus();
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("17"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->txtkot->text(), QStringLiteral("57"));
        f->TXTRDT1->setText(QStringLiteral("09/03/2024"));
        f->txtpay->setText(QStringLiteral("10"));
        f->SUNCAL();
    };
    const struct {
        const char* what;
        void (*act)(PGconn*);
        const char* reason;
    } cases[] = {
        {"frozen", freeze, "terminating connection due to idle-in-transaction timeout"},
        {"link cut", cutLink, "server closed the connection"},
        {"ended at the server", endAtServer, "terminating connection due to administrator command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(loadBill());
        RecordingPrompter recorded;
        Prompter::install(&recorded);
        {
            AfterFirstSalesRow between(c.act, QByteArrayLiteral("the receipt row is written"));
            EXPECT_FALSE(f->SAVE());
        }
        Prompter::install(&prompts);
        ASSERT_EQ(recorded.shown.size(), 1) << recorded.shown.join(u'|').toStdString();
        EXPECT_TRUE(recorded.shown[0].startsWith(kLost + QString::fromLatin1(c.reason))) << recorded.shown[0].toStdString();
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM RECEIVE")), QStringList{"0"});
        EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT DUE_AMT FROM SALES WHERE BILL_NO = 57")), QStringList{"189.5"});
    }
    ASSERT_NO_FATAL_FAILURE(loadBill());
    RecordingPrompter recorded;
    Prompter::install(&recorded);
    EXPECT_TRUE(f->SAVE());
    Prompter::install(&prompts);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) || '/' || SUM(DUES_RECE) FROM RECEIVE")), QStringList{"1/10"});
}
