/*
 * Ties the names of the purchase entry and formulation forms to functions that build them.
 */
#include "purchase/PurchaseForms.h"

#include "common/FormNames.h"
#include "platform/forms/VbForm.h"
#include "purchase/FRMNM.h"
#include "purchase/FRMPUR.h"

namespace kesta {

void registerPurchaseForms()
{
    Forms().add(forms::FRMPUR, [] { return new FRMPUR; });
    Forms().add(forms::FRMNM, [] { return new FRMNM; });
}

}  // namespace kesta
