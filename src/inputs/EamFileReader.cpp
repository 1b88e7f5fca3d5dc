/*
 * Loads a potential file whole into one string, cuts it into lines of words and fills the tables
 * an EamPotential is made from. ReadEamFile gets the text from ReadWhole and hands it to
 * EamParser, which pulls lines from Lines strictly in file order, since each header fixes the size
 * of the tables after it. The words are views into that one string, so it has to outlive the
 * parser. A helper that meets bad input throws a Refusal, which ends the parse at once and which
 * ReadEamFile turns into the Problem it returns.
 */
#include "inputs/EamFileReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/DeviceFiles.h"
#include "inputs/Elements.h"

namespace zanth {
namespace {

// The heaviest element there is; an atomic number beyond it is a misread column.
constexpr int HeaviestElement = 118;
// Far more knots than any published table has: a header beyond it is a misread number.
constexpr int MaximumGridPoints = 10'000'000;
// Bounds far beyond any physical table that keep every coefficient of the interpolation
// and every value it gives finite.
constexpr double LargestMagnitude = 1e100;
// With both bounds a quotient such as 1e100 / 1e-100 = 1e200 still lies within a double's range of
// about 1.8e308.
constexpr double SmallestStep = 1e-100;

// Thrown anywhere in the parse and caught in ReadEamFile, so the functions between need no error
// returns. Line is 0 when the file ended before its first line.
struct Refusal {
  int Line;
  std::string Reason;
};

std::string Quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

// The file as lines of words: "#" to the end of a line is a comment, blank and comment
// lines are skipped except by SkipRawLine.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  // The line after the current one, whatever it holds; false at the end of the file.
  bool SkipRawLine() {
    // A final newline opens no further line: after "a\n" the position equals the size, and the
    // next call returns false.
    if (position_ >= text_.size()) return false;
    const std::size_t end = text_.find('\n', position_);
    position_ = end == std::string_view::npos ? text_.size() : end + 1;
    ++number_;
    return true;
  }

  // The words of the next line that has any; false at the end of the file.
  bool Next(std::vector<std::string_view>& words) {
    // Emptied first, so a false return leaves no words of an earlier line behind.
    words.clear();
    while (words.empty()) {
      if (position_ >= text_.size()) return false;
      std::size_t end = text_.find('\n', position_);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view line = text_.substr(position_, end - position_);
      // Without a "#" find gives npos, and substr then keeps the whole line.
      line = line.substr(0, line.find('#'));
      // For a last line without a newline this is one past the size, which is why the end is
      // tested with >= before the position is used.
      position_ = end + 1;
      ++number_;
      std::size_t at = 0;
      while (true) {
        // "\r" counts as a separator, so files with CRLF line ends give the same words.
        at = line.find_first_not_of(" \t\r\f\v", at);
        if (at == std::string_view::npos) break;
        std::size_t stop = line.find_first_of(" \t\r\f\v", at);
        if (stop == std::string_view::npos) stop = line.size();
        words.push_back(line.substr(at, stop - at));
        at = stop;
      }
    }
    return true;
  }

  // The line last read (from 1); the last line when the file has ended.
  int Number() const { return number_; }

 private:
  std::string_view text_;
  // Start of the next unread line; number_ counts the lines already passed, skipped ones included,
  // so messages match the file's own numbering.
  std::size_t position_ = 0;
  int number_ = 0;
};

// Converts one word, all of it, or throws. std::from_chars ignores the locale, so the decimal
// separator is a point on every system.
double Real(std::string_view word, int line) {
  double value = 0;
  const char* first = word.data();
  const char* last = first + word.size();
  // std::from_chars takes a minus sign but no plus, so "+1.5" is read from its "1".
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc::result_out_of_range) {
    throw Refusal{line, Quoted(word) + " is beyond the range of a number"};
  }
  // The end test refuses a number with a tail: "1.5x" stops at "x", and "1.0D+00" at "D".
  if (error != std::errc() || end != last) throw Refusal{line, Quoted(word) + " is not a number"};
  // std::from_chars accepts "inf" and "nan" as numbers, so they have to be caught here.
  if (!std::isfinite(value)) throw Refusal{line, Quoted(word) + " is not a finite number"};
  if (std::fabs(value) > LargestMagnitude) {
    throw Refusal{line, Quoted(word) + " is beyond 1e100, more than any potential table holds"};
  }
  return value;
}

// As Real, for integers: "29.0" is refused because the conversion stops at the point, and a number
// too large for long long is refused by the same test.
long long Whole(std::string_view word, int line) {
  long long value = 0;
  const char* first = word.data();
  const char* last = first + word.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) {
    throw Refusal{line, Quoted(word) + " is not a whole number"};
  }
  return value;
}

class EamParser {
 public:
  EamParser(std::string_view text, EamStyle style) : lines_(text) { tables_.Style = style; }

  // Runs once per parser, since it moves the tables out at the end. Both branches leave the same
  // layout: embedding tables by element, then densities, then r·φ by pair.
  EamTables Parse() {
    if (tables_.Style == EamStyle::Funcfl) {
      lines_.SkipRawLine();
      tables_.Elements.resize(1);
      ReadElementLine(tables_.Elements[0], "the element line (atomic number, mass, lattice)");
      ReadGridLine();
      EamElement& element = tables_.Elements[0];
      tables_.Embedding.push_back(ReadTable(tables_.DensityPoints, "F(rho)", element));
      // Z(r) stands before f(r) in the file, so it is held here while the density is read.
      std::vector<double> charge = ReadTable(tables_.DistancePoints, "Z(r)", element);
      tables_.Density.push_back(ReadTable(tables_.DistancePoints, "f(r)", element));
      // Hartree·Bohr in eV·Å, as LAMMPS converts the effective charges.
      for (double& z : charge) z = 27.2 * 0.529 * z * z;
      // Once converted, the table holds r·φ just as a setfl file gives it: a charge of 2 becomes
      // 27.2 · 0.529 · 4 = 57.56 eV·Å.
      tables_.ScaledPair.push_back(std::move(charge));
    } else {
      for (int line = 1; line <= 3; ++line) {
        if (!lines_.SkipRawLine()) throw Ended("the three comment lines");
      }
      ReadElementNames();
      ReadGridLine();
      const int n = static_cast<int>(tables_.Elements.size());
      // Density is one flat list with this many tables per element, so element i's j-th table is
      // at i · densities + j. Two elements in eam/fs give four tables, with the second element's
      // at 2 and 3.
      const int densities = tables_.Style == EamStyle::FinnisSinclair ? n : 1;
      for (EamElement& element : tables_.Elements) {
        ReadElementLine(element, "the line of element " + element.Symbol);
        tables_.Embedding.push_back(ReadTable(tables_.DensityPoints, "F(rho)", element));
        for (int j = 0; j < densities; ++j) {
          const std::string what =
              densities == 1 ? "f(r)" : "f(r) at " + tables_.Elements[j].Symbol + " hosts";
          tables_.Density.push_back(ReadTable(tables_.DistancePoints, what, element));
        }
      }
      // Only pairs with b <= a are stored, which puts pair (a, b), counted from 0, at a(a + 1)/2 +
      // b. Three elements give 6 tables, and (2, 1) is at 3 + 1 = 4.
      for (int a = 0; a < n; ++a) {
        for (int b = 0; b <= a; ++b) {
          const std::string what = "r*phi(r) with " + tables_.Elements[b].Symbol;
          tables_.ScaledPair.push_back(
              ReadTable(tables_.DistancePoints, what, tables_.Elements[a]));
        }
      }
    }
    // Words left over mean that the counts or the chosen style do not fit the file, so it is
    // refused even though every table was filled.
    if (lines_.Next(words_)) {
      throw Refusal{lines_.Number(), Quoted(words_[0]) + " follows the last table"};
    }
    return std::move(tables_);
  }

 private:
  Refusal Ended(const std::string& what) const {
    return {lines_.Number(), "the file ends before " + what};
  }

  void NextLine(const std::string& what) {
    if (!lines_.Next(words_)) throw Ended(what);
  }

  void ReadElementNames() {
    NextLine("the line of the element count and names");
    const int line = lines_.Number();
    // Next returns true only with at least one word, so the first may be used unchecked.
    const long long count = Whole(words_[0], line);
    if (count < 1 || count > HeaviestElement) {
      throw Refusal{line, "the element count " + std::string(words_[0]) + " is not 1 to " +
                              std::to_string(HeaviestElement)};
    }
    // The count itself is one of the words: "2 Ni Al" holds three and names two. A trailing
    // comment is already cut off and does not disturb this.
    if (static_cast<long long>(words_.size()) - 1 != count) {
      throw Refusal{line, "the line names " + std::to_string(words_.size() - 1) +
                              " elements where its count says " + std::to_string(count)};
    }
    for (long long e = 1; e <= count; ++e) {
      EamElement element;
      element.Symbol = std::string(words_[e]);
      tables_.Elements.push_back(std::move(element));
    }
  }

  void ReadGridLine() {
    NextLine("the grid line (Nrho, drho, Nr, dr, cut-off)");
    const int line = lines_.Number();
    // Words after the fifth are ignored, unlike on the line of names.
    if (words_.size() < 5) {
      throw Refusal{line, "the grid line holds " + std::to_string(words_.size()) +
                              " of its 5 values (Nrho, drho, Nr, dr, cut-off)"};
    }
    tables_.DensityPoints = GridPoints(words_[0], "Nrho", line);
    tables_.DensityStep = Positive(words_[1], "drho", line);
    tables_.DistancePoints = GridPoints(words_[2], "Nr", line);
    tables_.DistanceStep = Positive(words_[3], "dr", line);
    tables_.Cutoff = Positive(words_[4], "the cut-off", line);
  }

  static int GridPoints(std::string_view word, const char* name, int line) {
    // Checked as long long before the cast, so a huge count is refused rather than wrapped into a
    // plausible int.
    const long long points = Whole(word, line);
    if (points < EamPotential::MinimumPoints || points > MaximumGridPoints) {
      throw Refusal{line, std::string(name) + " " + std::string(word) + " is not " +
                              std::to_string(EamPotential::MinimumPoints) + " to " +
                              std::to_string(MaximumGridPoints) + " grid points"};
    }
    return static_cast<int>(points);
  }

  static double Positive(std::string_view word, const char* name, int line) {
    const double value = Real(word, line);
    if (!(value > 0)) {
      throw Refusal{line, std::string(name) + " " + std::string(word) + " is not positive"};
    }
    if (value < SmallestStep) {
      throw Refusal{line, std::string(name) + " " + std::string(word) + " is below 1e-100"};
    }
    return value;
  }

  void ReadElementLine(EamElement& element, const std::string& what) {
    NextLine(what);
    const int line = lines_.Number();
    if (words_.size() < 2) throw Refusal{line, what + " holds no mass"};
    // Read even when the name will decide, so a word that is no whole number is refused in any
    // case.
    const long long z = Whole(words_[0], line);
    // A setfl file's names are what LAMMPS matches; some files (Mishin's copper) write 1
    // for every atomic number.
    const int named = AtomicNumberOfSymbol(element.Symbol);
    // "Cu" with a 1 on its line becomes 29. A name that is no symbol, or a funcfl element, which
    // has no name, takes the line's number and is held to its range.
    if (named > 0) {
      element.AtomicNumber = named;
    } else if (z < 1 || z > HeaviestElement) {
      throw Refusal{line, "the atomic number " + std::string(words_[0]) + " is not 1 to " +
                              std::to_string(HeaviestElement)};
    } else {
      element.AtomicNumber = static_cast<int>(z);
    }
    element.Mass = Positive(words_[1], "the mass", line);
    // The lattice constant and the lattice name may be absent and then keep the defaults of
    // EamElement.
    if (words_.size() > 2) element.LatticeConstant = Real(words_[2], line);
    if (words_.size() > 3) element.Lattice = std::string(words_[3]);
  }

  // A table of `count` values from the next line on.
  std::vector<double> ReadTable(int count, const std::string& what, const EamElement& element) {
    const std::string whose =
        (element.Symbol.empty() ? "the element" : element.Symbol) + "'s " + what;
    std::vector<double> values;
    // Each pass takes one whole line, so 500 values at five to a line take 100 passes.
    while (static_cast<int>(values.size()) < count) {
      if (!lines_.Next(words_)) {
        throw Refusal{lines_.Number(), "the file ends in " + whose + ": " +
                                           std::to_string(count - values.size()) + " of its " +
                                           std::to_string(count) + " values are missing"};
      }
      const std::size_t wanted = count - values.size();
      // A line may not run into the next table: with 2 values wanted, a line of 5 is refused as 3
      // too many.
      if (words_.size() > wanted) {
        const std::size_t extra = words_.size() - wanted;
        throw Refusal{lines_.Number(), "the line holds " + std::to_string(extra) +
                                           (extra == 1 ? " value" : " values") + " more than " +
                                           whose + " has"};
      }
      for (std::string_view word : words_) values.push_back(Real(word, lines_.Number()));
    }
    return values;
  }

  Lines lines_;
  // Refilled by each line read, so whatever must outlast the line, such as a symbol, is copied
  // into a string.
  std::vector<std::string_view> words_;
  EamTables tables_;
};

// std::unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file, or why not (the system's reason, or that it is far too large).
std::optional<std::string> ReadWhole(const std::string& path, std::string& reason) {
  // Tested before fopen, so a path refused here is never opened.
  if (IsDeviceFile(path)) {
    reason = ReadErrorText(ENODEV);
    return std::nullopt;
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    reason = ReadErrorText(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[1 << 16];
  while (true) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    text.append(buffer, got);
    // Tested after each block of 64 KiB, so no more than one block beyond the limit is held; a
    // file of exactly 16 MiB passes.
    if (text.size() > MaximumEamFileBytes) {
      reason = "larger than " + std::to_string(MaximumEamFileBytes >> 20) +
               " MiB, far more than any potential table";
      return std::nullopt;
    }
    // A short block means either the end of the file or an error; ferror tells them apart after
    // the loop.
    if (got < sizeof buffer) break;
  }
  if (std::ferror(file.get())) {
    reason = ReadErrorText(errno);
    return std::nullopt;
  }
  return text;
}

}  // namespace

EamFileReading ReadEamFile(const std::string& path, EamStyle style) {
  EamFileReading reading;
  reading.Problem.File = path;
  std::string reason;
  const std::optional<std::string> text = ReadWhole(path, reason);
  if (!text) {
    reading.Problem.Reason = std::move(reason);
    return reading;
  }
  try {
    // Parse finishes before the potential is constructed, so a Refusal leaves Potential empty,
    // which is how callers see the failure.
    reading.Potential.emplace(EamParser(*text, style).Parse());
  } catch (const Refusal& refusal) {
    reading.Problem.Line = refusal.Line;
    reading.Problem.Reason = refusal.Reason;
  }
  return reading;
}

std::string DescribeEamElements(const EamPotential& potential) {
  std::string list;
  for (int type = 0; type < potential.ElementCount(); ++type) {
    const EamElement& element = potential.Element(type);
    if (!list.empty()) list += ", ";
    // An element without a symbol, as from a funcfl file, is listed by its number alone: "element
    // (29)".
    list += element.Symbol.empty() ? "element" : element.Symbol;
    list += " (" + std::to_string(element.AtomicNumber) + ")";
  }
  return list;
}

}  // namespace zanth
