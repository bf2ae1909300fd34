#pragma once
// Form encoding of the texts sent to the SMS gateway.
#include <QString>

namespace kesta::net {

// Letters A-Z and a-z and the digits stay as they are, the blank becomes "+", and every
// other byte of the text's UTF-8 form becomes "%" and two upper-case hexadecimal digits
// ("-" gives "%2D", a line feed "%0A", "é" "%C3%A9"). Plain ASCII text encodes exactly as
// the desk's single-byte encoding did; other characters now reach the gateway intact
// instead of as the code page's guess.
QString URLEncode(const QString& text);

}  // namespace kesta::net
