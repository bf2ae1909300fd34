#pragma once
// The bill modification screen: a stored bill taken up by its bill date and reference
// number, changed, saved over itself, reprinted or cancelled. With the setting D_EDFM below 1
// it is the cancellation screen: a bill is loaded and cancelled, nothing else. In the older
// edition it is always fully editable and deletes a bill instead of cancelling it.
#include "billing/BillModifyScreen.h"

namespace kesta {

class FRMBILLed : public StoredBillScreen {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMBILLed");
    FRMBILLed();

protected:
    void loadBill() override;
};

}  // namespace kesta
