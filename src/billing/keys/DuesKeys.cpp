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

    // The title box
    // Esc, too, opens the title list, as every key but Enter does there.
    t.add({.place = QStringLiteral("txtmr"), .key = Qt::Key_Escape, .does = KeyDoes::OpensList, .to = QStringLiteral("List4")});
    t.add({.place = QStringLiteral("txtmr"), .key = Qt::Key_M, .does = KeyDoes::OpensList, .to = QStringLiteral("List4"),
           .byHandler = true});
    return t;
}

}  // namespace kesta
