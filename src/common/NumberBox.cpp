#include "common/NumberBox.h"

#include <QLineEdit>

namespace kesta {

QValidator::State NumberBoxValidator::validate(QString& input, int&) const
{
    int whole = 0, decimals = 0;
    bool point = false;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            if (point)
                ++decimals;
            else
                ++whole;
        } else if (c == ' ' && (i == 0 || i == input.size() - 1)) {
            // a blank the desk writes into an empty box ("0 " or " ") may stand around it
        } else if (c == '.' && !point && rule_.decimals > 0) {
            point = true;
        } else {
            return Invalid;
        }
    }
    if (whole > rule_.wholeDigits || decimals > rule_.decimals)
        return Invalid;
    if (rule_.exactDigits && whole > 0 && whole < rule_.wholeDigits)
        return Intermediate;
    return Acceptable;
}

void acceptOnly(QLineEdit* box, NumberRule rule)
{
    const QValidator* old = box->validator();
    box->setValidator(new NumberBoxValidator(rule, box));
    delete old;
}

}  // namespace kesta
