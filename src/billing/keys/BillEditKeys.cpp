// The keys of the bill edit form where they differ from the new-bill screen's handlers.
#include "billing/BillScreenKeys.h"

namespace kesta {

BillScreenKeys billEditKeys()
{
    BillScreenKeys t;
    return t;
}

}  // namespace kesta
