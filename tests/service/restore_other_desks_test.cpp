// A restore beside other desks of the same data: the form does not restore while another desk
// has the data open, and a desk that had the data open before a restore is refused at its next
// save, with nothing of that save written, until it is started again.
#include "support/DeskTest.h"

#include "billing/DuesCollection.h"
#include "billing/SampleDraft.h"
#include "common/FormNames.h"
#include "data/Database.h"
#include "service/BackupRestore.h"
#include "service/FRMBCP.h"
#include "support/TestServer.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace kesta;
using namespace kesta::test;

namespace {

const QDate kBillDate(2024, 3, 5);

class RestoreOtherDesks : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        backup = QDir(elsewhere.path()).filePath(QStringLiteral("ZORIVA.db"));
    }
    int count(const QSqlDatabase& d, const QString& table)
    {
        QSqlQuery q = db::exec(d, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        return q.next() ? q.value(0).toInt() : -1;
    }
    billing::CollectionResult collect(const QSqlDatabase& d, int bill)
    {
        const billing::CollectionRequest r{{bill, QString::number(bill), kBillDate}, QStringLiteral("10"),
                                           QDate(2024, 4, 2), false};
        return billing::recordCollection(d, r);
    }
    // Bills 1 and 2 in the backup, bill 3 saved after it.
    void backupOfTwoBillsAndAThird()
    {
        for (int n : {1, 2})
            ASSERT_TRUE(billing::saveBill(programDb(), numberedDraft(n), {}).ok());
        const service::CopyResult taken = service::backupDatabase(programDb(), backup);
        ASSERT_TRUE(taken.ok) << taken.error.toStdString();
        ASSERT_TRUE(billing::saveBill(programDb(), numberedDraft(3), {}).ok());
    }
    // Another desk of this folder in this process: its own connection, opened (and its data's
    // generation noted) as a desk's is at its start.
    QSqlDatabase openAnotherDesk()
    {
        QSqlDatabase other = anotherDesk();
        db::watchGeneration(other);
        return other;
    }
    QTemporaryDir elsewhere;
    QString backup;
};

// Answers each question by a rule of the test and records every box.
struct Answering : Prompter {
    std::function<bool(const QString&)> rule;
    QStringList shown;
    QStringList askedDefaultNo;
    void info(const QString& text, Icon) override { shown << text; }
    bool askYesNo(const QString& text, Icon) override
    {
        shown << text;
        return rule(text);
    }
    bool askYesNoDefaultNo(const QString& text, Icon) override
    {
        askedDefaultNo << text;
        shown << text;
        return rule(text);
    }
};

}  // namespace

TEST_F(RestoreOtherDesks, ADeskThatHadTheDataOpenIsRefusedAtItsNextSaveAndNothingOfItIsWritten)
{
    if (serverUnderTest())
        GTEST_SKIP() << "restores a database file; on a server the restore refuses";
    backupOfTwoBillsAndAThird();
    QSqlDatabase other = openAnotherDesk();
    // Saves of both desks on the same data go through, whichever desk saved last.
    ASSERT_TRUE(collect(other, 1).ok());
    ASSERT_TRUE(collect(programDb(), 1).ok());
    ASSERT_TRUE(collect(other, 1).ok());

    const service::CopyResult r = service::restoreDatabase(backup, db::programFolderFile());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(billNumbersIn(programDb()), (QStringList{"1", "2"}));
    const int lines = count(programDb(), QStringLiteral("DSALE"));

    // Every kind of save of the desk that opened the replaced data is refused with the reason,
    // and leaves nothing behind: not a line of the bill, not a receipt.
    const billing::SaveResult bill = billing::saveBill(other, numberedDraft(9), {});
    EXPECT_FALSE(bill.ok());
    EXPECT_TRUE(bill.error.contains(db::dataReplacedText())) << bill.error.toStdString();
    const billing::CollectionResult receipt = collect(other, 2);
    EXPECT_EQ(receipt.status, billing::CollectionResult::Status::Failed);
    EXPECT_TRUE(receipt.error.contains(db::dataReplacedText())) << receipt.error.toStdString();
    // Asked again, it is refused again: the desk is told until it starts anew.
    EXPECT_FALSE(billing::saveBill(other, numberedDraft(9), {}).ok());
    EXPECT_EQ(billNumbersIn(programDb()), (QStringList{"1", "2"}));
    EXPECT_EQ(count(programDb(), QStringLiteral("RECEIVE")), 0);
    EXPECT_EQ(count(programDb(), QStringLiteral("DSALE")), lines);

    // The desk that restored goes on saving, and so does a desk started after the restore.
    EXPECT_TRUE(billing::saveBill(programDb(), numberedDraft(3), {}).ok());
    db::watchGeneration(other);
    EXPECT_TRUE(billing::saveBill(other, numberedDraft(4), {}).ok());
    EXPECT_EQ(billNumbersIn(programDb()), (QStringList{"1", "2", "3", "4"}));

    // A second restore from the same backup is told to the desks opened after the first.
    ASSERT_TRUE(service::restoreDatabase(backup, db::programFolderFile()).ok);
    EXPECT_TRUE(billing::saveBill(other, numberedDraft(5), {}).error.contains(db::dataReplacedText()));
    EXPECT_TRUE(billing::saveBill(programDb(), numberedDraft(5), {}).ok());
    EXPECT_EQ(billNumbersIn(programDb()), (QStringList{"1", "2", "5"}));
}

TEST_F(RestoreOtherDesks, ARestoreThatReplacesNothingLeavesTheOtherDesksSaving)
{
    if (serverUnderTest())
        GTEST_SKIP() << "restores a database file; on a server the restore refuses";
    backupOfTwoBillsAndAThird();
    QSqlDatabase other = openAnotherDesk();
    // A file that is no backup of this program.
    const QString foreign = QDir(elsewhere.path()).filePath(QStringLiteral("notes.db"));
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("notes"));
        d.setDatabaseName(foreign);
        ASSERT_TRUE(d.open());
        ASSERT_TRUE(QSqlQuery(d).exec(QStringLiteral("CREATE TABLE NOTES (T TEXT)")));
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("notes"));
    EXPECT_FALSE(service::restoreDatabase(foreign, db::programFolderFile()).ok);
    // The other desk holding the write lock: the restore gives up and changes nothing.
    ASSERT_TRUE(db::exec(other, QStringLiteral("BEGIN IMMEDIATE")).isActive());
    db::exec(programDb(), QStringLiteral("PRAGMA busy_timeout=200"));
    EXPECT_FALSE(service::restoreDatabase(backup, db::programFolderFile()).ok);
    db::exec(programDb(), QStringLiteral("PRAGMA busy_timeout=%1").arg(db::kBusyTimeoutMs));
    ASSERT_TRUE(db::exec(other, QStringLiteral("ROLLBACK")).isActive());

    EXPECT_TRUE(billing::saveBill(other, numberedDraft(4), {}).ok());
    EXPECT_TRUE(billing::saveBill(programDb(), numberedDraft(5), {}).ok());
    EXPECT_EQ(billNumbersIn(programDb()), (QStringList{"1", "2", "3", "4", "5"}));
}

TEST_F(RestoreOtherDesks, WhileAnotherDeskHasTheDataOpenTheFormSaysSoAndAsksAgain)
{
    if (serverUnderTest())
        GTEST_SKIP() << "restores a database file; on a server the restore refuses";
    backupOfTwoBillsAndAThird();
    G().LOGIN_USER_TYPE = QStringLiteral("SUADM");
    auto* rcp = qobject_cast<FRMRCP*>(Forms().show(forms::FRMRCP));
    ASSERT_TRUE(rcp);
    showActive(rcp);
    rcp->TXTPI->setText(backup);
    const QString question = QStringLiteral("RESTORE THE DATA FROM\n%1?\n\nTHE PRESENT DATA WILL BE REPLACED; "
                                            "A COPY OF IT IS KEPT BESIDE IT.\n\nTHE BACKUP DOES NOT HOLD WHAT WAS "
                                            "SAVED AFTER IT WAS TAKEN; THIS WILL BE LOST:\n1 BILL(S): NO. 3")
                                 .arg(backup);

    // Told and declined (Enter answers No): nothing is restored.
    auto desk = std::make_unique<db::DeskPresence>(db::programFolderFile());
    ASSERT_TRUE(desk->held());
    prompts.answer(FRMRCP::OTHER_DESKS_OPEN, false);
    rcp->Command1->setFocus();
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{FRMRCP::OTHER_DESKS_OPEN});
    EXPECT_EQ(billNumbersIn(programDb()), (QStringList{"1", "2", "3"}));

    // Yes looks again: asked again while the desk stays open, and once it is closed the
    // restore's own question comes.
    Answering answers;
    int told = 0;
    answers.rule = [&](const QString& text) {
        if (text == FRMRCP::OTHER_DESKS_OPEN && ++told == 2)
            desk.reset();
        return true;
    };
    Prompter::install(&answers);
    pressKey(Qt::Key_Return);
    Prompter::install(&prompts);
    ASSERT_EQ(answers.shown.size(), 4) << answers.shown.join(" | ").toStdString();
    EXPECT_EQ(answers.askedDefaultNo, (QStringList{FRMRCP::OTHER_DESKS_OPEN, FRMRCP::OTHER_DESKS_OPEN, question}));
    EXPECT_TRUE(answers.shown[3].startsWith(QStringLiteral("DATA RESTORED SUCCESSFULLY"))) << answers.shown[3].toStdString();
    EXPECT_EQ(billNumbersIn(programDb()), (QStringList{"1", "2"}));
}

TEST_F(RestoreOtherDesks, ADeskOpenedWhileTheQuestionStoodIsToldOfAndAskedAboutAnew)
{
    if (serverUnderTest())
        GTEST_SKIP() << "restores a database file; on a server the restore refuses";
    backupOfTwoBillsAndAThird();
    G().LOGIN_USER_TYPE = QStringLiteral("SUADM");
    auto* rcp = qobject_cast<FRMRCP*>(Forms().show(forms::FRMRCP));
    ASSERT_TRUE(rcp);
    showActive(rcp);
    rcp->TXTPI->setText(backup);

    // The desk starts while the question is on the screen and saves bill 4 at once.
    std::unique_ptr<db::DeskPresence> desk;
    bool started = false;
    Answering answers;
    answers.rule = [&](const QString& text) {
        if (text.startsWith(QStringLiteral("RESTORE THE DATA FROM")) && !started) {
            started = true;
            desk = std::make_unique<db::DeskPresence>(db::programFolderFile());
            EXPECT_TRUE(billing::saveBill(openAnotherDesk(), numberedDraft(4), {}).ok());
            return true;
        }
        if (text == FRMRCP::OTHER_DESKS_OPEN)
            desk.reset();
        return true;
    };
    Prompter::install(&answers);
    rcp->Command1->setFocus();
    pressKey(Qt::Key_Return);
    Prompter::install(&prompts);
    ASSERT_EQ(answers.shown.size(), 4) << answers.shown.join(" | ").toStdString();
    EXPECT_EQ(answers.shown[1], FRMRCP::OTHER_DESKS_OPEN);
    // Asked anew, the question names what that desk saved too.
    EXPECT_TRUE(answers.shown[2].endsWith(QStringLiteral("2 BILL(S): NO. 3, 4"))) << answers.shown[2].toStdString();
    EXPECT_TRUE(answers.shown[3].startsWith(QStringLiteral("DATA RESTORED SUCCESSFULLY")));
    EXPECT_EQ(billNumbersIn(programDb()), (QStringList{"1", "2"}));
}

// Who has the data open: this desk alone is no other desk; a second holder is, until it goes.
TEST_F(RestoreOtherDesks, OnlyDesksThatHoldTheDataOpenAreCounted)
{
    if (serverUnderTest())
        GTEST_SKIP() << "desks of a database file; on a server the restore refuses";
    const QString file = db::programFolderFile();
    ASSERT_TRUE(programDb().isOpen());
    EXPECT_FALSE(db::otherDesksOpen(file));
    {
        db::DeskPresence desk(file);
        ASSERT_TRUE(desk.held());
        EXPECT_TRUE(db::otherDesksOpen(file));
        // Asking does not let this desk's own presence go.
        EXPECT_TRUE(desk.othersPresent());
        EXPECT_TRUE(db::otherDesksOpen(file));
    }
    EXPECT_FALSE(db::otherDesksOpen(file));
    // A file this desk has not opened: any holder is another desk.
    const QString kept = QDir(elsewhere.path()).filePath(QStringLiteral("KEPT.db"));
    ASSERT_TRUE(service::backupDatabase(programDb(), kept).ok);
    EXPECT_FALSE(db::otherDesksOpen(kept));
    db::DeskPresence holder(kept);
    EXPECT_TRUE(db::otherDesksOpen(kept));
}
