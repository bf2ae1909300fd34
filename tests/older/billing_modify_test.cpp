// The older edition's bill modification over an older-layout database: the screen is always
// fully editable, and its DELETE button takes the loaded bill out of the books with its
// results, notes and receipts (the older edition cancels no bill).
#include "billing/StoredBillFixture.h"

#include "billing/BillDelete.h"
#include "data/Settings.h"
#include "data/Users.h"

#include <QPushButton>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class OlderModify : public StoredBillScreenTest {
protected:
    Edition edition() const override { return Edition::Sms; }

    // Results, report notes and a dues receipt filed under a bill.
    void fileDependants(qint64 billNo, const QString& ref)
    {
        sql("INSERT INTO PER_DT (REF_NO, REC_DT, P_NAME, TEST_NAME, TEST_V, BILL_NO) "
            "VALUES (?, '2024-03-05', 'RAVI', 'BLOOD SUGAR', '98', ?)",
            {ref.toInt(), billNo});
        sql("INSERT INTO DNOTE_PER (DNT1, DREF, BILL_NO) VALUES ('FASTING SAMPLE', ?, ?)", {ref, billNo});
        sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, REC_DT) VALUES (?, ?, 50, '2024-03-06')", {billNo, ref});
    }
    // The rows each bill-keyed table holds for a bill, as "TABLE:count" for the tables that hold any.
    QStringList rowsOf(qint64 billNo)
    {
        QStringList out;
        for (const auto& [table, key] : {std::pair{"SALES", "BILL_NO"}, std::pair{"DSALE", "BILL_NO"},
                                         std::pair{"PER_DT", "BILL_NO"}, std::pair{"DNOTE_PER", "BILL_NO"},
                                         std::pair{"RECEIVE", "DREC_NO"}}) {
            const QStringList n = column(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(key)),
                {billNo});
            if (n.value(0) != QLatin1String("0"))
                out << QStringLiteral("%1:%2").arg(QLatin1String(table), n.value(0));
        }
        return out;
    }
};

}  // namespace

TEST_F(OlderModify, TheScreenIsFullyEditableWhateverTheSettingsAndItsButtonDeletes)
{
    storeBill();
    for (int edfm : {0, 1}) {
        SCOPED_TRACE(edfm);
        S().G_D_EDFM = edfm;  // the older settings row has no such column: only the value
        auto* f = openModify();
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->CMDDEL, nullptr);
        EXPECT_EQ(f->CMDDEL->text(), "DELETE");
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->txtkot->text(), "57");
        for (QWidget* w : std::initializer_list<QWidget*>{f->txtname, f->MF2, f->Command3, f->Command6, f->CMDDEL})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        Forms().unload(FRMBILLed::Name);
    }

    // The patient's name is changed and the bill saved over itself.
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    f->txtname->setText(QStringLiteral("RAVI KUMAR"));
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT DISTINCT WT_NAME FROM SALES WHERE BILL_NO = 57"), QStringList{"RAVI KUMAR"});
}

TEST_F(OlderModify, DeleteTakesTheLoadedBillWithItsResultsAndKeepsItsNotesAndReceipts)
{
    // A bill number beyond the 16-bit range, a bill sharing its reference on another day and
    // a bill sharing nothing.
    setSetting(QStringLiteral("D_REF_DT"), 1);
    storeBill(QStringLiteral("70000"), QStringLiteral("17"));
    storeBill(QStringLiteral("70001"), QStringLiteral("17"), QStringLiteral("06/03/2024"));
    storeBill(QStringLiteral("57"), QStringLiteral("18"));
    for (const auto& [bill, ref] : {std::pair{70000, "17"}, std::pair{70001, "17"}, std::pair{57, "18"}})
        fileDependants(bill, QString::fromLatin1(ref));
    const QStringList everything{"SALES:2", "DSALE:1", "PER_DT:1", "DNOTE_PER:1", "RECEIVE:1"};

    auto* f = openModify();
    ASSERT_NE(f, nullptr);
    // Nothing loaded: nothing is deleted and nothing claims success.
    prompts.expect(kNoBill);
    f->CMDDEL->click();
    prompts.verifyDone();

    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "70000");
    prompts.answer(QStringLiteral("ARE YOU SURE TO DELETE THIS BILL\nMONEY TAKEN ON THE BILL: Rs.150.00"), false);
    f->CMDDEL->click();
    prompts.verifyDone();
    EXPECT_EQ(rowsOf(70000), everything);

    // A user without the right is told so, and nothing goes.
    G().LOGIN_USER_TYPE = QStringLiteral("ADM");
    prompts.answer(QStringLiteral("ARE YOU SURE TO DELETE THIS BILL\nMONEY TAKEN ON THE BILL: Rs.150.00"), true);
    prompts.expect(users::NOT_AUTHORISED);
    f->CMDDEL->click();
    prompts.verifyDone();
    EXPECT_EQ(rowsOf(70000), everything);

    G().LOGIN_USER_TYPE = QStringLiteral("SADM");
    prompts.answer(QStringLiteral("ARE YOU SURE TO DELETE THIS BILL\nMONEY TAKEN ON THE BILL: Rs.150.00"), true);
    prompts.expect(QStringLiteral("BILL IS DELETED SUCCESSFULLY"));
    f->CMDDEL->click();
    prompts.verifyDone();
    const QStringList kept{"PER_DT:1", "DNOTE_PER:1", "RECEIVE:1"};
    EXPECT_EQ(rowsOf(70000), kept);
    EXPECT_EQ(rowsOf(70001), everything);
    EXPECT_EQ(rowsOf(57), everything);

    // The deleted bill's values stay on the screen, but neither a save nor a second delete
    // brings it back or reaches another bill.
    EXPECT_EQ(f->txtname->text(), "RAVI");
    prompts.expect(kNoBill);
    f->CMDDEL->click();
    prompts.verifyDone();
    prompts.expect(kNoBill);
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(rowsOf(70000), kept);
    EXPECT_EQ(column("SELECT COUNT(DISTINCT BILL_NO) FROM SALES"), QStringList{"2"});
}

TEST(OlderDeleteText, EachOutcomeIsToldAsItEnded)
{
    const struct {
        DeleteResult::Status status;
        const char* text;
    } cases[] = {
        {DeleteResult::Status::Deleted, "BILL IS DELETED SUCCESSFULLY"},
        {DeleteResult::Status::NothingToDelete, "BILL NO 70000 IS NO LONGER STORED: NOTHING DELETED"},
        {DeleteResult::Status::NotAllowed, "YOU ARE NOT AUTHORISED"},
        {DeleteResult::Status::Failed, "THE BILL COULD NOT BE DELETED (NOTHING WAS DELETED): disk full"},
    };
    for (const auto& c : cases) {
        DeleteResult r;
        r.status = c.status;
        r.error = QStringLiteral("disk full");
        EXPECT_EQ(deleteResultText(r, 70000).toStdString(), c.text);
    }
}
