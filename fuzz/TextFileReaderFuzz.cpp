// The text input reader under arbitrary bytes and an arbitrary order of operations.
// Input: byte 0 gives the number k (0..15) of operation bytes that follow; the rest
// is the file. The operations run in rounds, each closed by SkipLine, until the end.
#include <cmath>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "inputs/TextFileReader.h"

namespace {

using zanth::TextFileReader;

constexpr char CarriageReturn = 13;
constexpr char EndMark = static_cast<char>(TextFileReader::EndMark);

// What the reader may ever hand out: the bytes before the first end mark.
struct Visible {
  std::string_view bytes;
  bool Contains(const std::string& text) const {
    return text.empty() || bytes.find(text) != std::string_view::npos;
  }
};

void CheckLineText(const std::string& text, const Visible& visible) {
  FUZZ_CHECK(text.find(CarriageReturn) == std::string::npos);
  FUZZ_CHECK(text.find(EndMark) == std::string::npos);
  FUZZ_CHECK(visible.Contains(text));
}

void RunOperation(TextFileReader& reader, uint8_t op, const Visible& visible) {
  switch (op % 9) {
    case 0:
      reader.ReadInteger();
      break;
    case 1:
      // Beyond-range reals are invalid, never infinities or NaN handed to the engine.
      FUZZ_CHECK(std::isfinite(reader.ReadReal()));
      break;
    case 2: {
      const uint8_t byte = reader.ReadByte();
      FUZZ_CHECK(byte == TextFileReader::EndMark ||
                 visible.bytes.find(static_cast<char>(byte)) != std::string_view::npos);
      break;
    }
    case 3:
      CheckLineText(reader.ReadRestOfLine(), visible);
      break;
    case 4: {
      const std::size_t limit = op >> 4;
      const std::string text = reader.ReadRestOfLine(limit);
      FUZZ_CHECK(text.size() <= limit);
      CheckLineText(text, visible);
      break;
    }
    case 5:
      reader.SkipLine();
      break;
    case 6:
      reader.AtEnd();
      break;
    case 7:
      reader.TakeStatus();
      break;
    case 8:
      reader.CloseInput();
      break;
  }
}

// At an end mark nothing moves and a missing value is no error.
void CheckAtEnd(TextFileReader& reader) {
  reader.TakeStatus();
  FUZZ_CHECK(reader.ReadByte() == TextFileReader::EndMark);
  FUZZ_CHECK(reader.ReadInteger() == 0);
  FUZZ_CHECK(reader.ReadReal() == 0);
  FUZZ_CHECK(reader.ReadRestOfLine().empty());
  reader.SkipLine();
  FUZZ_CHECK(reader.AtEnd());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::size_t opCount = size > 0 ? data[0] % 16 : 0;
  if (opCount + 1 > size) opCount = size > 0 ? size - 1 : 0;
  const uint8_t* ops = data + (size > 0 ? 1 : 0);
  const uint8_t* file = ops + opCount;
  const std::size_t fileSize = size - (file - data);

  const std::string_view bytes(reinterpret_cast<const char*>(file), fileSize);
  const Visible visible{bytes.substr(0, bytes.find(EndMark))};

  TextFileReader reader;
  reader.OpenForReading(zanth::fuzz::WriteScratchFile("input.txt", file, fileSize));
  FUZZ_CHECK(reader.TakeStatus() == 0);

  bool closed = false;
  std::size_t rounds = 0;
  while (!reader.AtEnd()) {
    // Each round ends with SkipLine, which moves at least one byte when not at the end.
    FUZZ_CHECK(++rounds <= visible.bytes.size() + 1);
    for (std::size_t k = 0; k < opCount; ++k) {
      RunOperation(reader, ops[k], visible);
      closed = closed || ops[k] % 9 == 8;
    }
    reader.SkipLine();
  }
  if (!closed) {
    CheckAtEnd(reader);
    reader.CloseInput();
    FUZZ_CHECK(reader.TakeStatus() == 0);
  }
  // A closed reader fails every read with a non-zero status.
  FUZZ_CHECK(reader.ReadReal() == 0);
  FUZZ_CHECK(reader.TakeStatus() != 0);
  return 0;
}
