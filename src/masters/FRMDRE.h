#pragma once
// Referring doctors and sales persons (DNMK), with title and commission.
#include "masters/MasterGridForm.h"

namespace kesta {

class FRMDRE : public MasterGridForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMDRE");
    FRMDRE();

protected:
    int fillGrid() override;
    TableSync syncSpec() const override;
    void beginSave() override;
    std::optional<QVariantList> rowValues(int row) const override;

private:
    QString saveTime_;
};

}  // namespace kesta
