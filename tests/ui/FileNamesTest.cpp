// The file-name rules of the dialogs (no Qt).
#include <gtest/gtest.h>

#include "TempDir.h"
#include "ui/FileNames.h"

namespace zanth::testing {

using namespace zanth::ui;
namespace {

// Checks the pure string rules behind the dialogs, which find the file name in a path, exchange
// its extension and cut it to the stored length, together with the test for an existing file.
// Slash, backslash and drive colon all count as folder separators.
TEST(FileNames, FileNamePartFollowsTheLastFolderSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\data\\cu100.trg", "cu100.trg"}, {"/home/user/cu100.trg", "cu100.trg"},
      {"cu100.trg", "cu100.trg"},           {"D:cu.trg", "cu.trg"},
      {"mixed\\dir/x.trg", "x.trg"},        {"folder/", ""},
  };
  for (const auto& [name, part] : cases) EXPECT_EQ(FileNamePart(name), part) << name;
}

TEST(FileNames, ReplaceExtensionReplacesOnlyAnExtensionOfTheFileNamePart) {
  struct Case {
    const char* name;
    const char* replaced;
  };
  // The dot in "old.data" belongs to a folder, so ".trg" is appended there instead of replacing
  // anything. A trailing dot counts as an empty extension.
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
  // The two bytes of é are numbers 255 and 256. Cutting at 255 would leave half a character, so
  // the result stops at 254.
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
  // The C file functions would stop at the zero byte and find the existing file "a".
  EXPECT_FALSE(FileExists(file + std::string(1, '\0') + "tail"));
}

}  // namespace
}  // namespace zanth::testing
