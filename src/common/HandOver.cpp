/*
 * Keeps one HandOver for the run, built at first use.
 */
#include "common/HandOver.h"

namespace kesta {

HandOver& H()
{
    static HandOver h;
    return h;
}

void resetHandOver() { H() = HandOver{}; }

}  // namespace kesta
