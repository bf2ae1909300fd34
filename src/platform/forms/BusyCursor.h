#pragma once
// The busy cursor over a piece of work the user waits for (a year's register, a long list),
// so that the desk never looks hung: the wait cursor is up from construction and the user's
// own cursor is back when the guard goes, on every path out of the work, an early return and
// an exception included. What is due to be painted is painted as the work starts, and
// keepPainted() paints what has become due between its parts, taking no key or click meanwhile: typed keys wait in the
// queue and arrive, in order, once the work is done.
//
// A message to the user is shown after the guard has gone, never under the busy cursor.
namespace kesta {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // While a busy cursor is up: the windows' pending paints done, at most every tenth of a
    // second however often it is called. Does nothing without a busy cursor.
    static void keepPainted();
};

}  // namespace kesta
