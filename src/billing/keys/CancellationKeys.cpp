// The keys of the cancellation screen where they differ from the new-bill screen's handlers.
#include "billing/BillScreenKeys.h"

namespace kesta {

BillScreenKeys cancellationKeys()
{
    BillScreenKeys t;
    return t;
}

}  // namespace kesta
