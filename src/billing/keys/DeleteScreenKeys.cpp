// The keys of the delete screen where they differ from the new-bill screen's handlers.
#include "billing/BillScreenKeys.h"

namespace kesta {

BillScreenKeys deleteScreenKeys()
{
    BillScreenKeys t;
    return t;
}

}  // namespace kesta
