#pragma once
// The specimen master (DSPECIMAN): the specimen names the report form offers, one column.
#include "masters/MasterGridForm.h"

namespace kesta {

class FRMSPD : public MasterGridForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMSPD");
    FRMSPD();

protected:
    int fillGrid() override;
    TableSync syncSpec() const override;
    std::optional<QVariantList> rowValues(int row) const override;
};

}  // namespace kesta
