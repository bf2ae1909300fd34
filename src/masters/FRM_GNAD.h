#pragma once
// The title master (GN_MAST): the titles offered before a patient's name, each with its
// gender code and its place in the list.
#include "masters/MasterGridForm.h"

namespace kesta {

class FRM_GNAD : public MasterGridForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRM_GNAD");
    FRM_GNAD();

protected:
    int fillGrid() override;
    TableSync syncSpec() const override;
    void beginSave() override;
    std::optional<QVariantList> rowValues(int row) const override;

private:
    int lastRowToStore_ = 0;
};

}  // namespace kesta
