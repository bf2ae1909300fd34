// A server database made when dues receipts were kept in whole rupees gets columns that keep
// paise when its owner prepares it again, its stored receipts unchanged.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/BillSave.h"
#include "billing/DuesCollection.h"
#include "billing/SampleDraft.h"
#include "data/Bootstrap.h"
#include "data/Database.h"

using namespace kesta;
using namespace kesta::test;

namespace {

class ReceiptColumnUpgrade : public DeskTest {
protected:
    void SetUp() override
    {
        if (!serverUnderTest())
            GTEST_SKIP() << "a file keeps a receipt's paise in any column; this concerns a database server";
        DeskTest::SetUp();
    }
    // The server holds the schema's names in lower case.
    QStringList receiptTypes()
    {
        return column(QStringLiteral("SELECT column_name || '.' || data_type FROM information_schema.columns WHERE "
                                     "table_schema = current_schema() AND table_name = 'receive' AND column_name IN "
                                     "('dues_rece', 'dues_bal') ORDER BY column_name"));
    }
};

}  // namespace

TEST_F(ReceiptColumnUpgrade, TheOwnersPrepareWidensTheWholeNumberColumnsKeepingTheReceiptsStored)
{
    using namespace kesta::billing;
    ASSERT_TRUE(saveBill(programDb(), sampleDraft(), {}).ok());
    sql(QStringLiteral("INSERT INTO RECEIVE (BL_DT, NAME, DUES_RECE, DUES_BAL, REC_DT, DREC_NO, DREF) "
                       "VALUES ('2024-03-05', 'RAVI', 40, 150, '2024-03-20', 57, '17')"));
    // The database as the earlier version left it: whole-number receipt columns.
    for (const char* c : {"DUES_RECE", "DUES_BAL"}) {
        QString error;
        ASSERT_TRUE(runAsOwner(QStringLiteral("ALTER TABLE \"RECEIVE\" ALTER COLUMN \"%1\" TYPE BIGINT")
                                   .arg(QLatin1String(c)),
                               &error))
            << error.toStdString();
    }
    ASSERT_TRUE(runAsOwner(QStringLiteral("UPDATE kesta_schema_version SET version = 3")));
    EXPECT_EQ(receiptTypes(), (QStringList{"dues_bal.bigint", "dues_rece.bigint"}));
    db::closeAll();

    QString error;
    ASSERT_TRUE(prepareServerDatabase(serverOwner()->user, serverOwner()->password, edition(), &error))
        << error.toStdString();
    db::closeAll();
    ASSERT_TRUE(ensureProgramDatabase(edition(), &error)) << error.toStdString();
    EXPECT_EQ(receiptTypes(), (QStringList{"dues_bal.double precision", "dues_rece.double precision"}));
    // The receipt stored in whole rupees before reads as it did.
    EXPECT_EQ(column(QStringLiteral("SELECT DUES_RECE || '/' || DUES_BAL FROM RECEIVE")), QStringList{"40/150"});

    // A receipt with paise is kept with them.
    const CollectionResult r = recordCollection(
        programDb(), CollectionRequest{{57, QStringLiteral("17"), QDate(2024, 3, 5)}, QStringLiteral("100.5"),
                                       QDate(2024, 4, 2)});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT DUES_RECE || '/' || DUES_BAL FROM RECEIVE ORDER BY REC_DT")),
              (QStringList{"40/150", "100.5/49"}));
}
