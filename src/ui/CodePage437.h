// Code page 437, the single-byte character set of the engine's log lines and boxes,
// converted for display. Qt-free so that any host can use it.
#pragma once

#include <string>
#include <string_view>

namespace zanth {

// The Unicode character that byte b stands for (0x00-0x7F as in ASCII).
char32_t Cp437ToUnicode(unsigned char b);

// The whole text as UTF-8 (0xF8 becomes "°", 0x8F "Å").
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace zanth
