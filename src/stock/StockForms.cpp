/*
 * Gives the form registry one factory lambda per stock form, each call of which makes a new
 * object.
 */
#include "stock/StockForms.h"

#include "common/FormNames.h"
#include "platform/forms/VbForm.h"
#include "stock/FRMRMA.h"
#include "stock/FRMSTOCK.h"

namespace kesta {

void registerStockForms()
{
    Forms().add(forms::FRMSTOCK, [] { return new FRMSTOCK; });
    Forms().add(forms::FRMRMA, [] { return new FRMRMA; });
}

}  // namespace kesta
