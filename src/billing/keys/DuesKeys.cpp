// The keys of the dues screen where they differ from the new-bill screen's handlers.
#include "billing/BillScreenKeys.h"

namespace kesta {

BillScreenKeys duesKeys()
{
    BillScreenKeys t;
    return t;
}

}  // namespace kesta
