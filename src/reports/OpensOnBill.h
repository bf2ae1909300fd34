#pragma once
// A report form that can be opened on one stored bill. The report list and the launchers
// show the form by name and hand it the bill; the form loads it as if the user had typed
// the reference number and bill date and pressed Enter, with its own checks and messages.
#include "common/FormNames.h"
#include "platform/forms/VbForm.h"
#include "reports/ReportLoadState.h"

#include <QDate>
#include <QString>

namespace kesta {

class OpensOnBill {
public:
    virtual ~OpensOnBill() = default;
    // Loads the bill with this reference number and bill date; false (the user told why)
    // when the form cannot show it.
    virtual bool openOnBill(const QString& ref, const QDate& billDate) = 0;
};

// Shows the form registered under the name and opens it on the bill; false when the program
// has no such form, it cannot be opened on a bill, or it refused the bill.
inline bool showFormOnBill(const QString& formName, const QString& ref, const QDate& billDate)
{
    VbForm* form = Forms().show(formName);
    auto* target = dynamic_cast<OpensOnBill*>(form);
    return target != nullptr && target->openOnBill(ref, billDate);
}

}  // namespace kesta
