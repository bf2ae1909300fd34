// The keys of the bill edit form where they differ from the new-bill screen's handlers.
#include "billing/BillScreenKeys.h"

namespace kesta {

BillScreenKeys billEditKeys()
{
    BillScreenKeys t;
    // The title box
    // Esc, too, opens the title list, as every key but Enter does there.
    t.add({.place = QStringLiteral("txtmr"), .key = Qt::Key_Escape, .does = KeyDoes::OpensList, .to = QStringLiteral("List4")});
    t.add({.place = QStringLiteral("txtmr"), .key = Qt::Key_M, .does = KeyDoes::OpensList, .to = QStringLiteral("List4"),
           .byHandler = true});
    return t;
}

}  // namespace kesta
