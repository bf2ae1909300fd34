/*
 * Holds the one shared Globals; a reset keeps only the edition.
 */
#include "common/Globals.h"

namespace kesta {

static Globals g_globals;

Globals& G() { return g_globals; }

void resetGlobals()
{
    const Edition e = g_globals.edition;
    g_globals = Globals{};
    g_globals.edition = e;
}

}  // namespace kesta
