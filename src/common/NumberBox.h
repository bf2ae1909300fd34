#pragma once
// Boxes that hold a number take only what they can hold: a key that would make the text
// something other than such a number is refused as it is typed ("4O", "1O0", "abc",
// "1e10" never get in), and the box never grows past the digits its column keeps.
#include <QString>
#include <QValidator>

#include <functional>

class QLineEdit;
class QWidget;

namespace kesta {

struct NumberRule {
    int wholeDigits = 9;   // digits before the point
    int decimals = 0;      // digits after it; 0 refuses the point
    bool exactDigits = false;  // a full box holds exactly wholeDigits digits (a mobile number)
    // The digit counts bound what the box takes; off, the box takes every digit it is given
    // and what the text then stands for is judged as a whole where it is used.
    bool limitsDigits = true;
    // Digit-group separators (",") may stand after a digit before the point, as an amount is
    // written ("1,181", "12,34,567.50"); they count as no digit. Whether they group the digits
    // rightly is judged where the text is taken.
    bool groups = false;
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

// What the desk calls a number box and what it takes, for the words about a key it refused:
// the name ("AGE", "DISCOUNT"), an example of what it takes ("40 OR 1.5") and its rule.
struct BoxWords {
    QString name;
    QString example;
    NumberRule rule;
    // Where set, what the note says of a key refused, in place of the words about digits: for
    // a box that is no number box and refuses what is typed for this one reason.
    QString reason = {};
};

// Signals every key the box's rule refuses as it is typed: a beep, and a note under the box
// naming the key and what the box takes, which stays until the next key. The box then holds
// less than was typed ("4O" typed shows 4): refusedKeys() says so until the user makes its
// text anew (empties it, or types over the whole of it) or the program forgets it. The words
// are asked for at each refusal, so a box that serves several columns names the one it is on.
void signalRefusedKeys(QLineEdit* box, std::function<BoxWords()> words);
// The rule and the signal together.
void acceptNumber(QLineEdit* box, const BoxWords& words);
// A key refused before it reached the box (the key that would have opened it): signalled as
// a key the box refused, under where the box stands, without counting against its text.
void signalRefusedKey(QLineEdit* box, const QString& key);
// An amount a user types into a bill's amount box (payment, discount, collection charge, a
// typed total): only keys that cannot be part of an amount are refused, each signalled. Digits
// and digit-group separators are never refused, so ".300" stays ".300" and "1,181" stays as
// typed until the box is taken; a text the rule for typed amounts refuses is refused whole
// when the box is taken (Enter), with the box named.
void acceptTypedAmount(QLineEdit* box, const QString& name = QStringLiteral("AMOUNT"));
// The same, with the words asked for at each refused key: a box whose name or examples
// follow a setting (the discount, in rupees or per cent).
void acceptTypedAmount(QLineEdit* box, std::function<BoxWords()> words);

// Keys the signalled boxes refused since the program started.
int signalledKeyCount();
// The note the box shows about the key it last refused; empty when none is shown.
QString refusalShown(const QLineEdit* box);
// The keys the box refused since its text was last made anew, in the order typed; empty when
// it holds all that was typed.
QString refusedKeys(const QLineEdit* box);
// The name the box's refused keys are told with; empty for a box not signalled.
QString numberBoxName(const QLineEdit* box);
// The words the box's refused keys are told with now; empty for a box not signalled.
BoxWords numberBoxWords(const QLineEdit* box);
// Forgets the refused keys of every signalled box under `within` (itself included): the
// screen has written them anew (a new bill, a bill loaded).
void forgetRefusedKeys(QWidget* within);
// Told when a box holding less than was typed is to be taken: the box, the keys it lost.
QString notAsTypedText(const QString& name, const QString& keys);
// Told when a number box or cell is taken holding a text that is no number under its rule:
// the box's name and an example of what it takes.
QString notANumberText(const BoxWords& words);
// An amount as it reads, written plain: the digit-group separators of a text that reads as
// an amount taken out ("1,181" is "1181", "12,34,567.50" is "1234567.50"), the digits and
// point as typed. Any other text comes back unchanged.
QString plainAmountText(const QString& text);

// Rules of the desk's boxes.
inline NumberRule amountRule() { return NumberRule{9, 2, false}; }     // rupees and paise
inline NumberRule typedAmountRule() { return NumberRule{9, 2, false, false, true}; }
// A rule that takes digit-group separators besides.
inline NumberRule grouped(NumberRule rule)
{
    rule.groups = true;
    return rule;
}
inline NumberRule wholeRule(int digits) { return NumberRule{digits, 0, false}; }
inline NumberRule ageRule() { return NumberRule{3, 1, false}; }
inline NumberRule mobileRule() { return NumberRule{10, 0, true}; }

}  // namespace kesta
