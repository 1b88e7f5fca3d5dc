/*
 * Compares the conversion of CP437 text to UTF-8 with hand-written pairs, then runs over all 256
 * byte values to show that the single-byte mapping gives no character twice.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/CodePage437.h"

namespace zanth {
namespace {

TEST(Cp437ToUtf8, ConvertsTheProgramsOwnBytesAndKeepsAscii) {
  struct Case {
    std::string_view cp437;
    std::string_view utf8;
  };
  const Case cases[] = {
      {": Run count: 1", ": Run count: 1"},
      {"within 5\xF8 of", "within 5\u00B0 of"},
      {"1 \x8F < R < 8 \x8F.", "1 \u00C5 < R < 8 \u00C5."},
      {"\xE9 = 90.00\xF8; \xED = 0.00\xF8", "\u0398 = 90.00\u00B0; \u03C6 = 0.00\u00B0"},
      {"\xB0\xDB\xFF", "\u2591\u2588\u00A0"},  // three-byte forms and the last byte
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8) << c.cp437;
}

TEST(Cp437CodePoint, GivesEveryByteACharacterOfItsOwn) {
  // A set drops duplicates, so 256 entries after 256 insertions mean that no two bytes share a
  // character.
  std::set<char32_t> characters;
  for (int byte = 0; byte < 256; ++byte)
    characters.insert(Cp437CodePoint(static_cast<unsigned char>(byte)));
  EXPECT_EQ(characters.size(), 256u);
  EXPECT_EQ(Cp437CodePoint(0x7F), 0x7Fu);
  EXPECT_EQ(Cp437CodePoint(0x80), 0xC7u);
}

}  // namespace
}  // namespace zanth
