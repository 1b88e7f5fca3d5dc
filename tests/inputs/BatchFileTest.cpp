/*
 * Batch files written byte by byte into a temporary folder are read back item by item and compared
 * with the expected lines. The first tests fix how a batch is cut into items of eight lines,
 * including short files, stray blank lines and overlong lines. The later ones cover the checks
 * that decide whether an item can run: FileIsSpecified judges one name, and FirstUnspecifiedInput
 * and BatchItemIsRunnable apply such a judgement to an item's inputs. Reading never looks at
 * whether the named files exist; that is left to these checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "inputs/BatchFile.h"

namespace zanth {
namespace {

using testing::CrLf;
using testing::Lf;
using testing::TempDir;

// The eight lines of an item, in file order.
std::vector<std::string> Lines(const BatchItem& item) {
  // Flattening the item lets one comparison cover all fields and print the whole item on a
  // mismatch. The order here must stay that of the file, or the expected lists below no longer
  // fit.
  const SimulationFiles& f = item.Files;
  return {item.Label,
          f.ProjectileFile,
          f.TargetFile,
          f.ModelFile,
          f.RunFile,
          f.ImpactFile,
          f.InitialConditionsFile,
          f.DynamicalVariablesFile};
}

std::vector<BatchItem> ReadAll(const std::string& path) {
  BatchFileReader reader;
  EXPECT_TRUE(reader.Open(path));
  std::vector<BatchItem> items;
  // The item is read before the end is tested, so even an empty file yields one item. The bound of
  // 100 ends the loop if the reader never reports the end.
  do {
    items.push_back(reader.ReadItem());
  } while (!reader.AtEnd() && items.size() < 100);
  reader.Close();
  return items;
}

const std::vector<std::string> First = {"Cu 1 keV", "ar.prj", "cu.trg",   "cu.mdl",
                                        "cu.run",   "cu.imp", "ini1.znt", "dyn1.znt"};
// Blanks around the label, a blank inside a name and an empty field: trimming, splitting at blanks
// or skipping empty lines would each change this item.
const std::vector<std::string> Second = {" second ", "a b.prj", "/abs/cu.trg", "cu.mdl", "cu.run",
                                         "cu.imp",   "",        "dyn2.znt"};

TEST(BatchFileReader, ReadsItemsOfEightVerbatimLines) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Passes both items' sixteen lines as one list to whichever line joiner is given, so the cases
  // differ in their line ends and not in content.
  const auto join = [](auto joiner) {
    return joiner({First[0], First[1], First[2], First[3], First[4], First[5], First[6], First[7],
                   Second[0], Second[1], Second[2], Second[3], Second[4], Second[5], Second[6],
                   Second[7]});
  };
  // An editor's UTF-8 byte-order mark is no part of the first label.
  for (const Case& c : {Case{"crlf", join(CrLf)}, Case{"lf", join(Lf)},
                        Case{"byte-order mark", "\xEF\xBB\xBF" + join(CrLf)}}) {
    TempDir dir;
    const std::vector<BatchItem> items = ReadAll(dir.Write("batch.txt", c.bytes));
    ASSERT_EQ(items.size(), 2u) << c.name;
    EXPECT_EQ(Lines(items[0]), First) << c.name;
    EXPECT_EQ(Lines(items[1]), Second) << c.name;
  }
}

TEST(BatchFileReader, ItemsAtTheEndOfTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::vector<std::string>> items;
  };
  const std::vector<std::string> empty(8, "");
  const std::string item = CrLf({"L", "p", "t", "m", "r", "i", "o1", "o2"});
  const std::vector<std::string> full = {"L", "p", "t", "m", "r", "i", "o1", "o2"};
  // A missing line and an empty line look alike to the caller. With a blank line between two items
  // the file has 17 lines: the second item takes the blank and seven lines of the next, and the
  // leftover o2 starts a third item.
  const Case cases[] = {
      {"empty file reads one item of empty lines", "", {empty}},
      {"last line without its line end", item.substr(0, item.size() - 2), {full}},
      {"missing lines read as empty", CrLf({"L", "p", "t"}), {{"L", "p", "t", "", "", "", "", ""}}},
      {"one more empty line reads one more empty item", item + "\r\n", {full, empty}},
      {"a blank line between items shifts the next one",
       item + "\r\n" + item,
       {full, {"", "L", "p", "t", "m", "r", "i", "o1"}, {"o2", "", "", "", "", "", "", ""}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::vector<BatchItem> items = ReadAll(dir.Write("batch.txt", c.bytes));
    // The sizes must agree before the loop indexes the expected items.
    ASSERT_EQ(items.size(), c.items.size()) << c.name;
    for (std::size_t k = 0; k < items.size(); ++k) EXPECT_EQ(Lines(items[k]), c.items[k]) << c.name;
  }
}

TEST(BatchFileReader, KeepsTheFirst255BytesOfALongLineAndSkipsTheRest) {
  TempDir dir;
  // A line of 295 bytes, of which the 40 letters b must vanish. If they were left in the input
  // they would be read as the target file, and every later field would move down by one.
  const std::string longName = std::string(255, 'a') + std::string(40, 'b');
  const std::vector<BatchItem> items =
      ReadAll(dir.Write("batch.txt", CrLf({"label", longName, "t", "m", "r", "i", "o1", "o2"})));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Files.ProjectileFile, std::string(255, 'a'));
  EXPECT_EQ(items[0].Files.TargetFile, "t");
  EXPECT_EQ(items[0].Files.DynamicalVariablesFile, "o2");
}

TEST(BatchFileReader, OpenFailsForAMissingFileOrAFolder) {
  TempDir dir;
  BatchFileReader reader;
  EXPECT_FALSE(reader.Open(dir / "absent.txt"));
  // On Linux a folder can be opened for reading and only fails when read, so the refusal has to
  // come from Open itself.
  EXPECT_FALSE(reader.Open(dir.path().string()));
  // A later open of a real file succeeds: the failure is not sticky.
  EXPECT_TRUE(reader.Open(dir.Write("batch.txt", CrLf({"x"}))));
  EXPECT_EQ(reader.ReadItem().Label, "x");
}

TEST(FileIsSpecified, NeedsAnExistingFileWithoutWildcard) {
  TempDir dir;
  dir.Write("cu.trg", "0 0 0 29 63.546\r\n");
  // This file really exists under a name with an asterisk, so its refusal below can only come from
  // the wildcard and not from a failed search.
  dir.Write("star*.trg", "x");
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    std::string name;
    bool expected;
  };
  // The NUL is added through std::string(1, '\0') because a plain literal would end there. A C
  // file call given that name would stop at the NUL and find cu.trg, which exists.
  const Case cases[] = {
      {dir / "cu.trg", true},
      {dir / "absent.trg", false},
      {dir / "*.trg", false},
      {dir / "star*.trg", false},
      {dir / "folder", false},
      {"", false},
      // A garbage batch line may hold a NUL: the name before it must not pass for the whole.
      {dir / "cu.trg" + std::string(1, '\0') + "junk", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileIsSpecified(c.name), c.expected) << c.name;
}

TEST(BatchItemIsRunnable, ChecksTheFiveInputsInOrderAndNotTheOutputs) {
  TempDir dir;
  BatchItem item;
  // The fields follow the declaration order: projectile, target, model, run, impact, then the two
  // outputs. The outputs point into a folder that does not exist, and the item must still count as
  // runnable.
  item.Files = {dir.Write("a.prj", "1"), dir.Write("a.trg", "1"), dir.Write("a.mdl", "1"),
                dir.Write("a.run", "1"), dir.Write("a.imp", "1"), dir / "no/ini.znt",
                dir / "no/dyn.znt"};
  EXPECT_TRUE(BatchItemIsRunnable(item));
  EXPECT_EQ(FirstUnspecifiedInput(item), nullptr);

  // All five inputs unusable: each is named in turn as the ones before it are restored.
  const SimulationFiles good = item.Files;
  item.Files.ProjectileFile = "*.prj";
  item.Files.ImpactFile = dir / "x.imp";
  item.Files.RunFile = dir / "x.run";
  item.Files.TargetFile = dir / "x.trg";
  item.Files.ModelFile = dir / "x.mdl";
  // The order of the checks, which is not the order of the lines in the batch file: impact and run
  // files come before target and model.
  const std::vector<std::pair<std::string SimulationFiles::*, std::string>> order = {
      {&SimulationFiles::ProjectileFile, "*.prj"},  {&SimulationFiles::ImpactFile, dir / "x.imp"},
      {&SimulationFiles::RunFile, dir / "x.run"},   {&SimulationFiles::TargetFile, dir / "x.trg"},
      {&SimulationFiles::ModelFile, dir / "x.mdl"},
  };
  for (const auto& [field, name] : order) {
    EXPECT_FALSE(BatchItemIsRunnable(item));
    ASSERT_NE(FirstUnspecifiedInput(item), nullptr);
    EXPECT_EQ(*FirstUnspecifiedInput(item), name);
    // Restoring one field leaves the next in the list as the first bad one. A check made in
    // another order would name the wrong file in some round.
    item.Files.*field = good.*field;
  }
  EXPECT_TRUE(BatchItemIsRunnable(item));
}

}  // namespace
}  // namespace zanth
