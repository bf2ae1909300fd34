/*
 * Form-encodes text one UTF-8 byte at a time, so a character outside ASCII gives several "%"
 * groups.
 */
#include "platform/net/UrlEncode.h"

#include <QByteArray>

namespace kesta::net {

QString URLEncode(const QString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        // As a signed char, 0xC3 would be negative and index outside kHex; unsigned it gives 12
        // and 3, "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            out += QLatin1Char(char(c));
        } else if (c == ' ') {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[c >> 4]);
            out += QLatin1Char(kHex[c & 0x0F]);
        }
    }
    return out;
}

}  // namespace kesta::net
