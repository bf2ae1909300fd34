// A server database made when the amount paid was kept in whole rupees gets a column that
// keeps paise when its owner prepares it again, its stored payments unchanged.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "billing/BillSave.h"
#include "billing/SampleDraft.h"
#include "data/Bootstrap.h"
#include "data/Database.h"

#include <QSqlQuery>

using namespace kesta;
using namespace kesta::test;

namespace {

class PaymentColumnUpgrade : public DeskTest {
protected:
    void SetUp() override
    {
        if (!serverUnderTest())
            GTEST_SKIP() << "a file keeps a payment's paise in any column; this concerns a database server";
        DeskTest::SetUp();
    }
    // The server holds the schema's names in lower case.
    QStringList paymentTypes()
    {
        return column(QStringLiteral("SELECT table_name || '.' || data_type FROM information_schema.columns WHERE "
                                     "table_schema = current_schema() AND column_name = 'payment' AND table_name IN "
                                     "('sales', 'dsale') ORDER BY table_name"));
    }
};

}  // namespace

TEST_F(PaymentColumnUpgrade, TheOwnersPrepareWidensTheWholeNumberColumnsKeepingThePaymentsStored)
{
    using namespace kesta::billing;
    BillDraft before = sampleDraft();
    before.payment = QStringLiteral("100");
    ASSERT_TRUE(saveBill(programDb(), before, {}).ok());
    // The database as the earlier version left it: whole-number payment columns.
    for (const char* table : {"SALES", "DSALE"}) {
        QString error;
        ASSERT_TRUE(runAsOwner(QStringLiteral("ALTER TABLE \"%1\" ALTER COLUMN \"PAYMENT\" TYPE BIGINT")
                                   .arg(QLatin1String(table)),
                               &error))
            << error.toStdString();
    }
    ASSERT_TRUE(runAsOwner(QStringLiteral("UPDATE kesta_schema_version SET version = 2")));
    EXPECT_EQ(paymentTypes(), (QStringList{"dsale.bigint", "sales.bigint"}));
    db::closeAll();

    QString error;
    ASSERT_TRUE(prepareServerDatabase(serverOwner()->user, serverOwner()->password, edition(), &error))
        << error.toStdString();
    db::closeAll();
    ASSERT_TRUE(ensureProgramDatabase(edition(), &error)) << error.toStdString();
    EXPECT_EQ(paymentTypes(), (QStringList{"dsale.double precision", "sales.double precision"}));
    // The payment stored in whole rupees before reads as it did.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT PAYMENT FROM SALES WHERE BILL_NO = 57")), QStringList{"100"});

    BillDraft d = sampleDraft();
    d.billNo = QStringLiteral("58");
    d.ref = QStringLiteral("18");
    ASSERT_TRUE(saveBill(programDb(), d, {}).ok());
    EXPECT_EQ(column(QStringLiteral("SELECT PAYMENT FROM DSALE WHERE BILL_NO = 58")), QStringList{"150.5"});
}
