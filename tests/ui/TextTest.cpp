// Code page 437 for display and the file-name rules of the dialogs (no Qt).
#include <gtest/gtest.h>

#include <set>

#include "TempDir.h"
#include "ui/CodePage437.h"
#include "ui/FileNames.h"

namespace zanth::testing {
namespace {

// Spot values from both halves of the table, then a check of the whole of it: no two bytes may
// share a character.
TEST(CodePage437, MapsTheBytesTheProgramWritesAndEveryOtherToOneCharacter) {
  const std::pair<unsigned char, char32_t> cases[] = {
      {0x00, 0x0000}, {0x20, 0x0020}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x00C7},
      {0x8F, 0x00C5}, {0xB3, 0x2502}, {0xE1, 0x00DF}, {0xE9, 0x0398}, {0xED, 0x03C6},
      {0xF8, 0x00B0}, {0xFD, 0x00B2}, {0xFF, 0x00A0},
  };
  for (const auto& [byte, expected] : cases) EXPECT_EQ(Cp437ToUnicode(byte), expected) << int(byte);
  std::set<char32_t> characters;
  // Counts in an int, because an unsigned char wraps from 255 to 0 and the loop would never end.
  for (int byte = 0; byte < 256; ++byte) characters.insert(Cp437ToUnicode(static_cast<unsigned char>(byte)));
  EXPECT_EQ(characters.size(), 256u);
}

TEST(CodePage437, ConvertsWholeLinesToUtf8) {
  EXPECT_EQ(Cp437ToUtf8(": within 5\xF8 of surface normal"), ": within 5\xC2\xB0 of surface normal");
  EXPECT_EQ(Cp437ToUtf8("\xE9 = 90.00\xF8; \xED = 0.00\xF8"),
            "\xCE\x98 = 90.00\xC2\xB0; \xCF\x86 = 0.00\xC2\xB0");
  // One byte may grow to two or three: 8F becomes U+00C5, written C3 85, and DB becomes U+2588,
  // written E2 96 88.
  EXPECT_EQ(Cp437ToUtf8("1.0 \x8F\xDB"), "1.0 \xC3\x85\xE2\x96\x88");
  // The length is given explicitly, since a plain literal would end at the zero byte.
  EXPECT_EQ(Cp437ToUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(Cp437ToUtf8(""), "");
}

// Slash, backslash and the drive colon all count as separators, and a name ending in one has an
// empty file-name part.
TEST(FileNames, FileNamePartFollowsTheLastFolderSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\data\\cu100.trg", "cu100.trg"}, {"/home/user/cu100.trg", "cu100.trg"},
      {"cu100.trg", "cu100.trg"},           {"D:cu.trg", "cu.trg"},
      {"mixed\\dir/x.trg", "x.trg"},        {"folder/", ""},
  };
  for (const auto& [name, part] : cases) EXPECT_EQ(FileNamePart(name), part) << name;
}

// Only the last dot after the last separator starts an extension: "cu.v2.prj" keeps ".v2", and the
// dot in "old.data" is left alone. Without an extension the new one is appended.
TEST(FileNames, ReplaceExtensionReplacesOnlyAnExtensionOfTheFileNamePart) {
  struct Case {
    const char* name;
    const char* replaced;
  };
  const Case cases[] = {
      {"C:\\data\\cu100.prj", "C:\\data\\cu100.trg"},
      {"C:\\data\\cu100", "C:\\data\\cu100.trg"},
      {"C:\\old.data\\cu100", "C:\\old.data\\cu100.trg"},
      {"/home/u/old.data/cu100", "/home/u/old.data/cu100.trg"},
      {"/home/u/cu.v2.prj", "/home/u/cu.v2.trg"},
      {"A:b.prj", "A:b.trg"},
      {"A:b", "A:b.trg"},
      {"cu100.", "cu100.trg"},
      {"", ".trg"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceExtension(c.name, ".trg"), c.replaced) << c.name;
}

TEST(FileNames, CutFileNameKeeps255BytesAndNeverSplitsACharacter) {
  EXPECT_EQ(CutFileName(std::string(255, 'a')), std::string(255, 'a'));
  EXPECT_EQ(CutFileName(std::string(300, 'a')), std::string(255, 'a'));
  // The accented letter takes bytes 255 and 256, so it is dropped whole and 254 remain. The "b" is
  // a separate literal because it is a hex digit and would otherwise be read as part of the
  // escape.
  const std::string accented = std::string(254, 'a') + "\xC3\xA9" + "b";  // é across the limit
  EXPECT_EQ(CutFileName(accented), std::string(254, 'a'));
  EXPECT_EQ(CutFileName(""), "");
}

TEST(FileNames, FileExistsOnlyForFiles) {
  TempDir dir;
  const std::string file = dir.Write("a", "x");
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(dir.path().string()));
  EXPECT_FALSE(FileExists(dir / "missing"));
  EXPECT_FALSE(FileExists(""));
  // A C call would stop at the zero byte and find the existing file "a", so the whole name has to
  // be considered.
  EXPECT_FALSE(FileExists(file + std::string(1, '\0') + "tail"));
}

}  // namespace
}  // namespace zanth::testing
