// A server database made when the amount paid was kept in whole rupees gets a column that
// keeps paise when its owner prepares it again, its stored payments unchanged.
#include "data/ColumnUpgradeFixture.h"

#include "billing/BillSave.h"
#include "billing/SampleDraft.h"

using namespace kesta;
using namespace kesta::test;

namespace {

class PaymentColumnUpgrade : public ColumnUpgradeFixture {
protected:
    QStringList paymentTypes() { return typesOf(QStringLiteral("'sales', 'dsale'"), QStringLiteral("'payment'")); }
};

}  // namespace

TEST_F(PaymentColumnUpgrade, TheOwnersPrepareWidensTheWholeNumberColumnsKeepingThePaymentsStored)
{
    using namespace kesta::billing;
    BillDraft before = sampleDraft();
    before.payment = QStringLiteral("100");
    ASSERT_TRUE(saveBill(programDb(), before, {}).ok());
    // The database as the earlier version left it: whole-number payment columns.
    narrowAsVersion({QStringLiteral("SALES.PAYMENT"), QStringLiteral("DSALE.PAYMENT")}, 2);
    EXPECT_EQ(paymentTypes(), (QStringList{"dsale.payment.bigint", "sales.payment.bigint"}));
    prepareAgain();
    EXPECT_EQ(paymentTypes(), (QStringList{"dsale.payment.double precision", "sales.payment.double precision"}));
    // The payment stored in whole rupees before reads as it did.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT PAYMENT FROM SALES WHERE BILL_NO = 57")), QStringList{"100"});

    BillDraft d = sampleDraft();
    d.billNo = QStringLiteral("58");
    d.ref = QStringLiteral("18");
    ASSERT_TRUE(saveBill(programDb(), d, {}).ok());
    EXPECT_EQ(column(QStringLiteral("SELECT PAYMENT FROM DSALE WHERE BILL_NO = 58")), QStringList{"150.5"});
}
