/*
 * Holds edits that a second connection makes to a stored bill, each paired with the message a
 * later save must give, and runs a chosen one by bill number.
 */
#include "support/BillChanges.h"

#include "billing/BillCancel.h"
#include "billing/StoredBill.h"
#include "data/Database.h"

namespace kesta::test {

const QList<BillChangeElsewhere>& billChangesElsewhere()
{
    // Renumbering gives the same message as deleting: bill 5 becomes 105, so a lookup by 5 finds
    // no row.
    static const QList<BillChangeElsewhere> changes{
        {"Renumbered", "UPDATE SALES SET BILL_NO = BILL_NO + 100 WHERE BILL_NO = ?", {}, billing::kBillDeletedElsewhere},
        {"Redated", "UPDATE SALES SET BILL_DT = ? WHERE BILL_NO = ?", QStringLiteral("2024-03-09"),
         billing::kBillChangedElsewhere},
        {"Rereferenced", "UPDATE SALES SET DREF = ? WHERE BILL_NO = ?", QStringLiteral("77"),
         billing::kBillChangedElsewhere},
        {"Deleted", "DELETE FROM SALES WHERE BILL_NO = ?", {}, billing::kBillDeletedElsewhere},
        {"Cancelled", "UPDATE SALES SET RPT_REM = ? WHERE BILL_NO = ?", billing::kCancelledRemark,
         billing::kBillCancelledElsewhere},
    };
    return changes;
}

bool changeBillElsewhere(const QSqlDatabase& other, const BillChangeElsewhere& change, qint64 billNo, QString* why)
{
    // An invalid value binds nothing, leaving BILL_NO as the single placeholder; a valid one must
    // come before it in the statement.
    const QVariantList values = change.value.isValid() ? QVariantList{change.value, billNo} : QVariantList{billNo};
    return db::exec(other, QString::fromLatin1(change.statement), values, why).isActive();
}

}  // namespace kesta::test
