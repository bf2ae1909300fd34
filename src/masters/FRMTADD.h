#pragma once
// The test-name master (TNMK): every test's name, code, access key, default value and print
// value in one grid, in code order. What the test master keeps beside these (type, price,
// group, report type...) is not shown here and is kept as it is by a save.
#include "masters/MasterGridForm.h"

namespace kesta {

class FRMTADD : public MasterGridForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMTADD");
    FRMTADD();

    // The older edition offers no price list: both are null there.
    QPushButton* Command3 = nullptr;  // PRICE LIST
    QLineEdit* TEXTA = nullptr;       // hidden; used by the price-list export

    // PRICE LIST: writes the billable tests with their general rate into a workbook.
    void Command3_Click();

protected:
    int fillGrid() override;
    TableSync syncSpec() const override;
    std::optional<QVariantList> rowValues(int row) const override;
};

}  // namespace kesta
