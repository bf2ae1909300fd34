// The keys of the dues screen where they differ from the new-bill screen's handlers.
#include "billing/BillScreenKeys.h"

namespace kesta {

BillScreenKeys duesKeys()
{
    BillScreenKeys t;
    // The doctor box
    // Enter with no doctor taken (Backspace forgets the one taken) opens the doctor list.
    t.add({.place = QStringLiteral("TXTINV"), .key = Qt::Key_Return, .does = KeyDoes::OpensList, .to = QStringLiteral("DLIST"),
           .byHandler = true});
    return t;
}

}  // namespace kesta
