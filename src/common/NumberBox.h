#pragma once
// Boxes that hold a number take only what they can hold: a key that would make the text
// something other than such a number is refused as it is typed ("4O", "1O0", "abc",
// "1e10" never get in), and the box never grows past the digits its column keeps.
#include <QString>
#include <QValidator>

class QLineEdit;

namespace kesta {

struct NumberRule {
    int wholeDigits = 9;   // digits before the point
    int decimals = 0;      // digits after it; 0 refuses the point
    bool exactDigits = false;  // a full box holds exactly wholeDigits digits (a mobile number)
    // The digit counts bound what the box takes; off, the box takes every digit it is given
    // and what the text then stands for is judged as a whole where it is used.
    bool limitsDigits = true;
};

class NumberBoxValidator : public QValidator {
public:
    NumberBoxValidator(NumberRule rule, QObject* parent) : QValidator(parent), rule_(rule) {}
    State validate(QString& input, int& pos) const override;

private:
    NumberRule rule_;
};

// Puts the rule on the box. Text the program writes into the box is not checked.
void acceptOnly(QLineEdit* box, NumberRule rule);

// An amount a user types into a bill's amount box (payment, discount, collection charge, a
// typed total): only keys that cannot be part of an amount are refused, each signalled as it
// is typed (a beep, and a note beside the box naming the key). Digits are never refused, so
// the box never holds fewer than were typed (".300" stays ".300"); a text the rule for typed
// amounts refuses is refused whole at the save, with the box named.
void acceptTypedAmount(QLineEdit* box);
// Keys refused by the boxes of acceptTypedAmount since the program started.
int refusedAmountKeys();
// The note the box shows about the key it last refused; empty when none is shown. It goes
// with the next key the box takes, or when the box loses the focus.
QString refusalShown(const QLineEdit* box);

// Rules of the desk's boxes.
inline NumberRule amountRule() { return NumberRule{9, 2, false}; }     // rupees and paise
inline NumberRule typedAmountRule() { return NumberRule{9, 2, false, false}; }
inline NumberRule wholeRule(int digits) { return NumberRule{digits, 0, false}; }
inline NumberRule ageRule() { return NumberRule{3, 1, false}; }
inline NumberRule mobileRule() { return NumberRule{10, 0, true}; }

}  // namespace kesta
