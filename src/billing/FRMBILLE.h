#pragma once
// The bill edit form ("BILL EDIT/ MODIFY"): a stored bill corrected and saved over itself.
// It shows less than the modification screen (the first nine columns of a line, no
// investigation text, collection charge, sales person or test group, no cancellation); what
// it does not show is kept from the stored bill when it is saved.
#include "billing/BillModifyScreen.h"

namespace kesta {

class FRMBILLE : public StoredBillScreen {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMBILLE");
    FRMBILLE();

protected:
    void loadBill() override;
    bool beforeSave(billing::BillDraft& bill) override;
    void doKeyRow(const KeyRow& row) override;
};

}  // namespace kesta
