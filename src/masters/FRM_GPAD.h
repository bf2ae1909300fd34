#pragma once
// The test-group master (TMGP): each group's name, code, serial and print name, in code
// order.
#include "masters/MasterGridForm.h"

namespace kesta {

class FRM_GPAD : public MasterGridForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRM_GPAD");
    FRM_GPAD();

protected:
    int fillGrid() override;
    TableSync syncSpec() const override;
    std::optional<QVariantList> rowValues(int row) const override;
};

}  // namespace kesta
