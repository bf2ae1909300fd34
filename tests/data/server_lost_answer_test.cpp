// A save whose COMMIT answer never reached the desk because the server crashed, looked up
// after the server is back and another desk has saved: the desk is told what the server holds,
// never another transaction's commit as its own. The server is killed (stopped at once) in
// every round: before the COMMIT arrives (the network held it) or after it committed.
#include "billing/FRMDUECOL.h"
#include "billing/SampleDraft.h"
#include "data/server_restart.h"
#include "data/server_sessions.h"
#include "support/RecordingPrompter.h"

#include <memory>

using namespace kesta;
using namespace kesta::test;

namespace {

// The next save's COMMIT is held back while the server is stopped: it never arrives, and
// the desk reads the commit as failed. Once only; undone when the guard goes.
class CommitHeldWhileServerStops {
public:
    CommitHeldWhileServerStops()
    {
        auto fired = std::make_shared<bool>(false);
        Transaction::commitHeldForTests = [fired](const QSqlDatabase&) {
            if (*fired)
                return;
            *fired = true;
            control(QStringLiteral("stop"));
        };
    }
    ~CommitHeldWhileServerStops() { Transaction::commitHeldForTests = nullptr; }
    CommitHeldWhileServerStops(const CommitHeldWhileServerStops&) = delete;
    CommitHeldWhileServerStops& operator=(const CommitHeldWhileServerStops&) = delete;
};

QStringList savedTexts(const QStringList& shown) { return shown.filter(QStringLiteral("SAVED AS")); }

// Another desk saves a bill of its own, once the server is back.
void anotherDeskSavesABill(const QString& name)
{
    billing::BillDraft other = numberedDraft(1);
    other.name = name;
    billing::SaveOptions o;
    o.network = true;
    const billing::SaveResult r = billing::saveBill(anotherDesk(), other, o);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
}

}  // namespace

TEST_F(ServerRestart, ABillWhoseAnswerWasLostInACrashIsToldAsTheServerHoldsItAfterAnotherDeskSaved)
{
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // Even rounds: the COMMIT never reaches the server, so nothing is stored. Odd rounds:
        // the server commits and dies before the answer is sent, so the bill is stored.
        const bool stored = round % 2 == 1;
        const QString name = QStringLiteral("HELD %1").arg(round);
        f->txtname->setText(name);
        twoTests(f);
        const QString billNo = billNoTheSaveDraws(programDb());
        QStringList shown;
        if (stored) {
            LostCommitAnswer lost([](const QSqlDatabase&) { control(QStringLiteral("stop")); });
            shown = saveRecorded(f);
        } else {
            CommitHeldWhileServerStops held;
            shown = saveRecorded(f);
        }
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("COULD NOT SAVE: "))) << shown[0].toStdString();
        EXPECT_EQ(f->txtname->text(), name);

        // Back up, another desk saves a bill of its own first.
        ASSERT_TRUE(control(QStringLiteral("start")));
        const QString otherName = QStringLiteral("OTHER DESK %1").arg(round);
        ASSERT_NO_FATAL_FAILURE(anotherDeskSavesABill(otherName));

        // The same key again: a stored bill is told as saved under its number and not written
        // again; one that was not is saved now. Either way the bill is there once, whole.
        shown = saveRecorded(f);
        if (stored)
            EXPECT_EQ(savedTexts(shown), QStringList{QStringLiteral("BILL SAVED AS ") + billNo})
                << shown.join(u'|').toStdString();
        else
            EXPECT_EQ(savedTexts(shown), QStringList()) << shown.join(u'|').toStdString();
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) || '|' || COUNT(DISTINCT BILL_NO) FROM SALES WHERE WT_NAME = ?"),
                         {name}),
                  QStringList{"2|1"});
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DSALE WHERE BILL_NO IN "
                                        "(SELECT BILL_NO FROM SALES WHERE WT_NAME = ?)"),
                         {name}),
                  QStringList{"1"});
        if (stored)
            EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT BILL_NO FROM SALES WHERE WT_NAME = ?"), {name}),
                      QStringList{billNo});
        // The other desk's bill is its own, untouched.
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(DISTINCT BILL_NO) FROM SALES WHERE WT_NAME = ?"), {otherName}),
                  QStringList{"1"});
        if (HasFatalFailure())
            return;
    }
}

TEST_F(ServerRestart, AReceiptWhoseAnswerWasLostInACrashIsToldAsTheServerHoldsItAfterAnotherDeskSaved)
{
    // Bill 57 of 05/03/2024, reference 17: 189.5 due (340 less 150.5 paid), collected 10 at a time.
    const billing::SaveResult bill = billing::saveBill(programDb(), sampleDraft(), billing::SaveOptions{});
    ASSERT_TRUE(bill.ok()) << bill.error.toStdString();
    auto* f = qobject_cast<FRMDUECOL*>(Forms().show(FRMDUECOL::Name));
    ASSERT_NE(f, nullptr);
    showActive(f);
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const bool stored = round % 2 == 1;
        f->CLEAR_FIELDS();
        f->TXTREF->clear();
        f->TXTRDT->setFocus();
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("17"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->txtkot->text(), QStringLiteral("57"));
        f->TXTRDT1->setText(QStringLiteral("09/03/2024"));  // the day of the collection
        f->txtpay->setText(QStringLiteral("10"));
        RecordingPrompter recorded;
        Prompter::install(&recorded);
        f->SUNCAL();
        if (stored) {
            LostCommitAnswer lost([](const QSqlDatabase&) { control(QStringLiteral("stop")); });
            EXPECT_FALSE(f->SAVE());
        } else {
            CommitHeldWhileServerStops held;
            EXPECT_FALSE(f->SAVE());
        }
        Prompter::install(&prompts);
        ASSERT_EQ(recorded.shown.size(), 1) << recorded.shown.join(u'|').toStdString();
        EXPECT_TRUE(recorded.shown[0].startsWith(QStringLiteral("COULD NOT SAVE: ")))
            << recorded.shown[0].toStdString();

        ASSERT_TRUE(control(QStringLiteral("start")));
        ASSERT_NO_FATAL_FAILURE(anotherDeskSavesABill(QStringLiteral("OTHER DESK %1").arg(round)));

        // The same key again: a stored receipt is told as saved and not written again; one
        // that was not is saved now. Either way one receipt of 10 more is there.
        recorded.shown.clear();
        Prompter::install(&recorded);
        EXPECT_TRUE(f->SAVE());
        Prompter::install(&prompts);
        EXPECT_EQ(recorded.shown.filter(QStringLiteral("RECEIPT SAVED")),
                  stored ? QStringList{QStringLiteral("RECEIPT SAVED FOR BILL NO 57")} : QStringList())
            << recorded.shown.join(u'|').toStdString();
        const int paid = 10 * (round + 1);
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) || '/' || SUM(DUES_RECE) || '/' || MIN(DUES_BAL) FROM RECEIVE")),
                  QStringList{QStringLiteral("%1/%2/%3").arg(round + 1).arg(paid).arg(189.5 - paid)});
        EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT DUE_AMT FROM SALES WHERE BILL_NO = 57")),
                  QStringList{QString::number(189.5 - paid)});
        if (HasFatalFailure())
            return;
    }
}
