// Desks on one server database when one of them fails: a desk frozen while it holds the write
// lock holds the others only seconds, and a save whose commit answer was lost is found
// stored and told so, never stored twice. Runs when the test environment names a server.
#include "billing/BillFormFixture.h"
#include "billing/FRMDUECOL.h"
#include "billing/SampleDraft.h"
#include "data/server_sessions.h"
#include "support/RecordingPrompter.h"
#include "support/TestServer.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class ServerDesksFaults : public BillFormTest {
protected:
    void SetUp() override
    {
        if (!serverUnderTest())
            GTEST_SKIP() << "needs a database server (scripts/test starts one)";
        BillFormTest::SetUp();
    }
    void TearDown() override
    {
        if (!serverUnderTest())
            return;
        db::setServerLimits({});
        BillFormTest::TearDown();
    }
    // Another desk that has begun a save (the write lock taken, a row written) and then
    // stopped answering, as a frozen PC or a pulled cable leaves it: its session's process.
    int frozenDesk()
    {
        // Without a lock wait the desk's save would wait for ever.
        if (setting(db::serverConnection(), QStringLiteral("lock_timeout")) == QLatin1String("0"))
            return 0;
        QSqlDatabase frozen = anotherDesk();
        EXPECT_TRUE(db::beginWrite(frozen));
        EXPECT_TRUE(db::exec(frozen, QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('FROZEN', 'Dr.', 0)"))
                        .isActive());
        return sessionOf(frozen);
    }
    static QString setting(const QSqlDatabase& d, const QString& name)
    {
        QSqlQuery q(d);
        return q.exec(QStringLiteral("SHOW ") + name) && q.next() ? q.value(0).toString() : QStringLiteral("?");
    }
};

}  // namespace

TEST_F(ServerDesksFaults, EveryServerConnectionCarriesTheLimits)
{
    // A desk waits for another's lock as long as on a file, and the server ends a session
    // left idle inside a transaction.
    for (const QSqlDatabase& d : {db::serverConnection(), anotherDesk()}) {
        EXPECT_EQ(setting(d, QStringLiteral("lock_timeout")), QStringLiteral("8s"));
        EXPECT_EQ(setting(d, QStringLiteral("idle_in_transaction_session_timeout")), QStringLiteral("5s"));
    }
    EXPECT_TRUE(db::serverConnectOptions().contains(QStringLiteral("keepalives=1")));
}

// Limits lowered so the test is quick; the desk gives up waiting before the frozen desk is cut.
TEST_F(ServerDesksFaults, ADeskWaitingForAFrozenDeskIsToldKeepsTheBillAndSavesOnceTheFrozenDeskIsCut)
{
    db::setServerLimits({1000, 4000});
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    f->txtname->setText(QStringLiteral("WAITING DESK"));
    twoTests(f);
    const QString billNo = billNoTheSaveDraws(programDb());
    const int frozen = frozenDesk();
    ASSERT_NE(frozen, 0) << "no lock wait on the server connection";
    const QStringList shown = saveRecorded(f);
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("COULD NOT SAVE: the database cannot be written: database is locked"));
    EXPECT_EQ(f->txtname->text(), QStringLiteral("WAITING DESK"));
    EXPECT_EQ(f->txtkot->text(), QString());  // drawn by the save, which did not happen
    EXPECT_EQ(lineOf(f, 2), QStringLiteral("TSH|1|400|400|12"));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"0"});

    // The server ends the frozen desk's session, and its half-made save with it.
    ASSERT_TRUE(sessionGone(frozen));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DNMK WHERE DR_NAME = 'FROZEN'")), QStringList{"0"});

    // The same key saves now.
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    EXPECT_EQ(column(QStringLiteral("SELECT NAME FROM DSALE WHERE BILL_NO = ?"), {billNo.toInt()}),
              QStringList{"WAITING DESK"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{"2"});
}

// As on the desks: the frozen desk is cut before a waiting desk would give up, which then
// saves without a word.
TEST_F(ServerDesksFaults, ADeskWaitingForAFrozenDeskSavesOnceTheServerCutsIt)
{
    db::setServerLimits({8000, 1000});
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    f->txtname->setText(QStringLiteral("WAITING DESK"));
    twoTests(f);
    const int frozen = frozenDesk();
    ASSERT_NE(frozen, 0) << "no lock wait on the server connection";
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT NAME FROM DSALE")), QStringList{"WAITING DESK"});
    EXPECT_TRUE(sessionGone(frozen));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DNMK WHERE DR_NAME = 'FROZEN'")), QStringList{"0"});
}

TEST_F(ServerDesksFaults, ABillWhoseCommitAnswerWasLostIsToldSavedAndStoredOnce)
{
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    f->txtname->setText(QStringLiteral("LOST ANSWER"));
    twoTests(f);
    const QString billNo = billNoTheSaveDraws(programDb());
    {
        LostCommitAnswer lost(cutCommittingSession);
        prompts.expect(QStringLiteral("BILL SAVED AS ") + billNo);
        prompts.answer(QStringLiteral("PRINT BILL"), false);
        f->Command3->click();
    }
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE WHERE BILL_NO = ?"), {billNo.toInt()}), QStringList{"1"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES WHERE WT_NAME = 'LOST ANSWER'")), QStringList{"2"});
    // The desk works on, on a connection of its own again.
    f->txtname->setText(QStringLiteral("NEXT PATIENT"));
    twoTests(f);
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"2"});
}

TEST_F(ServerDesksFaults, AReceiptWhoseCommitAnswerWasLostIsToldSavedAndStoredOnce)
{
    // Bill 57 of 05/03/2024, reference 17: 189.50 due.
    const SaveResult bill = saveBill(programDb(), sampleDraft(), SaveOptions{});
    ASSERT_TRUE(bill.ok()) << bill.error.toStdString();
    auto* f = qobject_cast<FRMDUECOL*>(Forms().show(FRMDUECOL::Name));
    ASSERT_NE(f, nullptr);
    showActive(f);
    f->TXTRDT->setFocus();
    f->TXTRDT->setText(QStringLiteral("05/03/2024"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("17"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->txtkot->text(), QStringLiteral("57"));
    f->TXTRDT1->setText(QStringLiteral("09/03/2024"));  // the day of the collection
    f->txtpay->setText(QStringLiteral("100"));
    {
        LostCommitAnswer lost(cutCommittingSession);
        prompts.expect(QStringLiteral("RECEIPT SAVED FOR BILL NO 57"));
        f->SUNCAL();
        ASSERT_TRUE(f->SAVE());
    }
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT DUES_RECE || '/' || DUES_BAL FROM RECEIVE")), QStringList{"100/89.5"});
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT DUE_AMT FROM SALES WHERE BILL_NO = 57")), QStringList{"89.5"});
    EXPECT_EQ(f->lbldue->text(), QStringLiteral("89.50"));
}
