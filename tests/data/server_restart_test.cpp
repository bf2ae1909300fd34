// The database server stopped and started again under a desk: a desk left idle carries on
// with its next action; a save cut off by the stop is wholly absent and is told as failed,
// with the bill still on the screen to be saved again. Runs when the test environment names
// a server and a way to stop and start it (scripts/test gives both).
#include "billing/FRMDUECOL.h"
#include "billing/SampleDraft.h"
#include "data/server_restart.h"
#include "data/server_sessions.h"
#include "support/RecordingPrompter.h"

using namespace kesta;
using namespace kesta::test;

TEST_F(ServerRestart, AnIdleDeskIsToldWhileTheServerIsDownAndCarriesOnWhenItIsBack)
{
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    f->txtname->setText(QStringLiteral("IDLE DESK"));
    twoTests(f);

    // The server goes down while the desk waits: SAVE says so with the reason, and the bill
    // stays on the screen as typed.
    ASSERT_TRUE(control(QStringLiteral("stop")));
    const QStringList shown = saveRecorded(f);
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("COULD NOT SAVE: "))) << shown[0].toStdString();
    // The driver's own words for a server that does not answer.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("connect"), Qt::CaseInsensitive)) << shown[0].toStdString();
    EXPECT_EQ(f->txtname->text(), QStringLiteral("IDLE DESK"));
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("ALKALINE PHOSPHATASE|1|150|150|12"));
    EXPECT_EQ(lineOf(f, 2), QStringLiteral("TSH|1|400|400|12"));

    // Back up: the same key saves, on a connection opened again with its working tables.
    ASSERT_TRUE(control(QStringLiteral("start")));
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    EXPECT_EQ(column(QStringLiteral("SELECT WT_NAME || '|' || ITEM FROM SALES ORDER BY SL")),
              (QStringList{"IDLE DESK|ALKALINE PHOSPHATASE", "IDLE DESK|TSH"}));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"1"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM temp_BILL")), QStringList{"0"});

    // Restarted between two actions, without the desk noticing: the next save just works.
    f->txtname->setText(QStringLiteral("SECOND PATIENT"));
    twoTests(f);
    ASSERT_TRUE(control(QStringLiteral("stop")));
    ASSERT_TRUE(control(QStringLiteral("start")));
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES WHERE WT_NAME = 'SECOND PATIENT'")), QStringList{"2"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"2"});
}

TEST_F(ServerRestart, ASaveCutOffByTheServerIsWhollyAbsentAndToldAsFailed)
{
    // The bill's summary row waits a while inside the save, after its lines are written, so
    // the server can be stopped while the save's transaction is open.
    sql(QStringLiteral("CREATE FUNCTION slow_summary() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN PERFORM pg_sleep(5); RETURN NEW; END $$"));
    sql(QStringLiteral("CREATE TRIGGER slow_summary BEFORE INSERT ON DSALE FOR EACH ROW EXECUTE FUNCTION slow_summary()"));

    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    f->txtname->setText(QStringLiteral("CUT OFF"));
    twoTests(f);

    // Stopped a second into the save.
    QProcess stopper;
    stopper.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("sleep 1; exec /bin/sh \"$0\" stop"), serverControl()});
    ASSERT_TRUE(stopper.waitForStarted());
    const QStringList shown = saveRecorded(f);
    ASSERT_TRUE(stopper.waitForFinished(60000));
    EXPECT_EQ(stopper.exitCode(), 0) << stopper.readAll().toStdString();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("COULD NOT SAVE: "))) << shown[0].toStdString();
    EXPECT_EQ(f->txtname->text(), QStringLiteral("CUT OFF"));
    EXPECT_EQ(f->txtkot->text(), QString());  // drawn by the save, which did not happen
    EXPECT_EQ(lineOf(f, 2), QStringLiteral("TSH|1|400|400|12"));

    // Back up: neither the lines written before the stop nor the summary are there.
    ASSERT_TRUE(control(QStringLiteral("start")));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES")), QStringList{"0"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"0"});

    // Saved again from the screen: once, whole.
    sql(QStringLiteral("DROP TRIGGER slow_summary ON DSALE"));
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    // On a server the save draws the number: the screen showed none.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES WHERE BILL_NO = (SELECT BILL_NO FROM DSALE)")),
              QStringList{"2"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"1"});
}

TEST_F(ServerRestart, ABillWhoseAnswerWasLostWhileTheServerStoppedIsFoundStoredAtTheNextSave)
{
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    f->txtname->setText(QStringLiteral("STOPPED AFTER COMMIT"));
    twoTests(f);
    const QString billNo = billNoTheSaveDraws(programDb());

    // The server commits the bill and stops before the desk hears of it: the desk cannot
    // tell yet, says it could not save, and keeps the bill on the screen.
    QStringList shown;
    {
        LostCommitAnswer lost([](const QSqlDatabase&) { control(QStringLiteral("stop")); });
        shown = saveRecorded(f);
    }
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("COULD NOT SAVE: "))) << shown[0].toStdString();
    EXPECT_EQ(f->txtname->text(), QStringLiteral("STOPPED AFTER COMMIT"));

    // Pressed again while the server is still down: still told so, nothing else.
    shown = saveRecorded(f);
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("COULD NOT SAVE: "))) << shown[0].toStdString();

    // Back up: the next save finds the bill stored and says so instead of storing it again.
    ASSERT_TRUE(control(QStringLiteral("start")));
    prompts.expect(QStringLiteral("BILL SAVED AS ") + billNo);
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command3->click();
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE")), QStringList{"1"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SALES WHERE BILL_NO = ?"), {billNo.toInt()}), QStringList{"2"});
}

// With the server down when its save begins, a dues receipt says so in the frame of every
// failed save, and is saved once the server is back.
TEST_F(ServerRestart, AReceiptWithTheServerDownSaysTheServerCannotBeReached)
{
    const billing::SaveResult bill = billing::saveBill(programDb(), sampleDraft(), billing::SaveOptions{});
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
    f->TXTRDT1->setText(QStringLiteral("09/03/2024"));
    f->txtpay->setText(QStringLiteral("10"));
    f->SUNCAL();

    ASSERT_TRUE(control(QStringLiteral("stop")));
    RecordingPrompter recorded;
    Prompter::install(&recorded);
    EXPECT_FALSE(f->SAVE());
    Prompter::install(&prompts);
    ASSERT_EQ(recorded.shown.size(), 1) << recorded.shown.join(u'|').toStdString();
    EXPECT_TRUE(recorded.shown[0].startsWith(QStringLiteral("COULD NOT SAVE: the database server cannot be reached: ")))
        << recorded.shown[0].toStdString();

    ASSERT_TRUE(control(QStringLiteral("start")));
    recorded.shown.clear();
    Prompter::install(&recorded);
    EXPECT_TRUE(f->SAVE());
    Prompter::install(&prompts);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) || '/' || SUM(DUES_RECE) FROM RECEIVE")), QStringList{"1/10"});
}
