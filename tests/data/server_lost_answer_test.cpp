// A save whose COMMIT answer never reached the desk because the server crashed, looked up
// after the server is back and another desk has saved: the desk is told what the server holds,
// never another transaction's commit as its own. The server is killed (stopped at once) in
// every round: before the COMMIT arrives (the network held it) or after it committed.
#include "billing/SampleDraft.h"
#include "data/server_restart.h"
#include "data/server_sessions.h"
#include "support/RecordingPrompter.h"

#include <memory>

using namespace kesta;
using namespace kesta::test;

namespace {

// The next write's COMMIT is held back while the server is stopped: it never arrives, and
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
        {
            billing::BillDraft other = numberedDraft(1);
            other.name = otherName;
            billing::SaveOptions o;
            o.network = true;
            const billing::SaveResult r = billing::saveBill(anotherDesk(), other, o);
            ASSERT_TRUE(r.ok()) << r.error.toStdString();
        }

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
