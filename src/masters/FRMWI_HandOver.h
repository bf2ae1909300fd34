#pragma once
// What a report grid and the pick-list popup FRMWI hand each other. They are program-wide
// values, as the report forms read them when their grid gets the focus back:
//
//   opener, before showing FRMWI:  GRID_CELLS[4] = list name, PICK_TEXT = the typed
//                                  character, WK_I10 = 0 (FRMRP also WK_I8 = its row)
//   FRMWI, when it closes:         GRID_CELLS[3] = the value, WK_I10 = -1 when a value was
//                                  picked or added, WK_I11 = -1 when the grid should move
//                                  one row down after taking it
//   FRMRP's F8:                    WK_I21 = -1 (FRMWI then closes on the search box's
//                                  Enter without handing a value back)
//
// The focus coming back to the report grid is not a reliable moment to read them (the
// grid's window is merely re-activated), so FRMWI also announces its closing with the same
// values, typed: connect to PL().closed.
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>

namespace kesta {

struct PickListResult {
    bool taken = false;   // WK_I10 = -1: a value was picked or added
    QString value;        // GRID_CELLS[3]
    bool nextRow = false; // WK_I11 = -1
    bool afterF8 = false; // WK_I21 = -1
};

class PickListHandOver : public QObject {
    Q_OBJECT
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

signals:
    // The popup closed (after a pick, an add, the F8 close, or its window being closed).
    void closed(const kesta::PickListResult& result);
};

inline PickListHandOver& PL() { return PickListHandOver::instance(); }

}  // namespace kesta
