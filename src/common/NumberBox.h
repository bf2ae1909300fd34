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

// Rules of the desk's boxes.
inline NumberRule amountRule() { return NumberRule{9, 2, false}; }     // rupees and paise
inline NumberRule wholeRule(int digits) { return NumberRule{digits, 0, false}; }
inline NumberRule ageRule() { return NumberRule{3, 1, false}; }
inline NumberRule mobileRule() { return NumberRule{10, 0, true}; }

}  // namespace kesta
