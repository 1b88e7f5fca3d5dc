// Log lines and box texts are code page 437 bytes; hosts that show them as Unicode
// convert here (0xF8 the degree sign, 0x8F the angstrom sign, 0xE9 theta, 0xED phi).
#pragma once

#include <string>
#include <string_view>

namespace zanth {

// The Unicode character of one code page 437 byte; bytes below 0x80 stand for themselves.
char32_t Cp437CodePoint(unsigned char byte);

// The whole text as UTF-8.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace zanth
