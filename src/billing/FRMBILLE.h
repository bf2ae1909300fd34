#pragma once
// The bill edit form ("BILL EDIT/ MODIFY"): a stored bill corrected and saved over itself.
// It shows less than the modification screen (the first nine columns of a line, no
// investigation text, collection charge, sales person, test group, mobile number, medical
// date or amount paid so far, no cancellation); what it does not show is kept from the stored
// bill when it is saved.
#include "billing/BillModifyScreen.h"

namespace kesta {

class FRMBILLE : public StoredBillScreen {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMBILLE");
    FRMBILLE();

    QLabel* LBLSAMPF3 = nullptr;  // "F3 TO ADD" over the collection-centre list

protected:
    void loadBill() override;
    bool beforeSave(billing::BillDraft& bill) override;
    void afterClear() override;

private:
    // -1 once Enter in the empty collection-centre box has shown the centre list; a clearing
    // of the form sets it back to 0.
    int16_t centreListOffered_ = 0;
};

}  // namespace kesta
