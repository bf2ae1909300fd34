#pragma once
// Values one form leaves for another: the bill screens' patient-header mirrors, which the
// report forms pick up, and the overtype switch, which the report desk sets and toggles and
// the bill screens' age and doctor boxes honour. They live for the whole run; resetHandOver()
// starts them afresh. A value that only one screen uses is a member of that screen, never here.
#include <QString>
#include <cstdint>

namespace kesta {

struct HandOver {
    // Copies of the bill header's title, age and age-unit-and-sex boxes.
    QString SEL_MR;
    QString SEL_AGE;
    QString SEL_YFM;
    // The overtype switch: -1 on, 0 off.
    int16_t KEY_FLAG = 0;
};

HandOver& H();
void resetHandOver();

}  // namespace kesta
