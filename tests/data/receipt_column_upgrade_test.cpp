// A server database made when dues receipts were kept in whole rupees gets columns that keep
// paise when its owner prepares it again, its stored receipts unchanged.
#include "data/ColumnUpgradeFixture.h"

#include "billing/BillSave.h"
#include "billing/DuesCollection.h"
#include "billing/SampleDraft.h"

using namespace kesta;
using namespace kesta::test;

namespace {

class ReceiptColumnUpgrade : public ColumnUpgradeFixture {
protected:
    QStringList receiptTypes()
    {
        return typesOf(QStringLiteral("'receive'"), QStringLiteral("'dues_rece', 'dues_bal', 'bl_gross', 'bl_net'"));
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
    narrowAsVersion({QStringLiteral("RECEIVE.DUES_RECE"), QStringLiteral("RECEIVE.DUES_BAL"),
                     QStringLiteral("RECEIVE.BL_GROSS"), QStringLiteral("RECEIVE.BL_NET")},
                    3);
    EXPECT_EQ(receiptTypes(), (QStringList{"receive.bl_gross.bigint", "receive.bl_net.bigint", "receive.dues_bal.bigint",
                                           "receive.dues_rece.bigint"}));
    prepareAgain();
    EXPECT_EQ(receiptTypes(),
              (QStringList{"receive.bl_gross.double precision", "receive.bl_net.double precision",
                           "receive.dues_bal.double precision", "receive.dues_rece.double precision"}));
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
