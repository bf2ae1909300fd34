#pragma once
// A key typed on a report form's list of the day's bills.
#include <QChar>
#include <QLineEdit>
#include <QWidget>

namespace kesta::reports {

// A reference number typed on the list is the bill wanted: its first digit replaces what the
// reference box held and the rest follows there, so Enter loads that bill and not the line
// that happened to be highlighted. The list has done its work and hides. True when the key
// was such a digit (it is then taken).
inline bool digitGoesToReference(int& keyAscii, QLineEdit* reference, QWidget* dayList)
{
    if (keyAscii < '0' || keyAscii > '9')
        return false;
    const QChar digit(keyAscii);
    keyAscii = 0;
    reference->setFocus();
    reference->setText(digit);
    reference->setCursorPosition(1);
    dayList->hide();
    return true;
}

}  // namespace kesta::reports
