#pragma once
// The new-bill form: the bill screen as the reception desk opens it from the main screen,
// with the next bill and reference numbers drawn and every pick list at hand.
#include "billing/BillScreen.h"

namespace kesta {

class FRMBILL : public BillScreen {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMBILL");
    FRMBILL();
};

}  // namespace kesta
