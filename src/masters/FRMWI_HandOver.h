#pragma once
// What a report grid and the pick-list popup FRMWI hand each other. The report grid opens the
// popup with FRMWI::openFor (list name, typed character, its row) and gets the result in its
// receiver (the pop-up convention of platform/forms/HandBack.h). The values below are the
// program-wide mirrors of that exchange, which the report forms also read:
//
//   openFor, for the opener:        GRID_CELLS[4] = list name, PICK_TEXT = the typed
//                                   character, WK_I10 = 0 (given a row: WK_I8 = the row,
//                                   WK_I11 = 0)
//   FRMWI, while the user types:    PICK_TEXT = the search text; GRID_CELLS[3] = the value
//                                   the typed character chose at the opening
//   FRMWI's hand-back, on closing:  GRID_CELLS[3] = the value, WK_I10 = -1 when a value was
//                                   picked or added, WK_I11 = -1 when the grid should move
//                                   one row down after taking it
//   FRMRP's F8:                     WK_I21 = -1 (FRMWI then closes on the search box's
//                                   Enter without handing a value back)
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace kesta {

// What the opener asks for.
struct PickListRequest {
    QString list;             // GRID_CELLS[4]: the list's name (MWI's DESC)
    QString typed;            // PICK_TEXT: the character typed on the grid
    std::optional<int> row;   // WK_I8: the grid row the value is for, when the opener has one
};

struct PickListResult {
    bool taken = false;   // WK_I10 = -1: a value was picked or added
    QString value;        // GRID_CELLS[3]
    bool nextRow = false; // WK_I11 = -1
    bool afterF8 = false; // WK_I21 = -1
};

class PickListHandOver {
public:
    static PickListHandOver& instance();

    // Elements 1 to 4 are used (element 0 is not).
    std::array<QString, 5> GRID_CELLS;
    QString PICK_TEXT;
    int16_t WK_I8 = 0;
    int16_t WK_I10 = 0;
    int16_t WK_I11 = 0;
    int16_t WK_I21 = 0;

    PickListResult result() const;
    // Back to the values of a fresh start.
    void reset();
};

inline PickListHandOver& PL() { return PickListHandOver::instance(); }

}  // namespace kesta
