// The keys of the modification screen where they differ from the new-bill screen's handlers.
#include "billing/BillScreenKeys.h"

namespace kesta {

BillScreenKeys modificationKeys()
{
    BillScreenKeys t;
    // The title box: Esc opens the title list, as any other key does.
    t.add({.place = QStringLiteral("txtmr"), .key = Qt::Key_Escape, .does = KeyDoes::OpensList, .to = QStringLiteral("List4")});
    return t;
}

}  // namespace kesta
