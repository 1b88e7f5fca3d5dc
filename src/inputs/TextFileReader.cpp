#include "inputs/TextFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

#include "engine/DeviceFiles.h"

namespace zanth {

namespace {

constexpr std::size_t BufferSize = 64 * 1024;
constexpr std::size_t IntegerTokenLength = 32;
constexpr std::size_t RealTokenLength = 64;
constexpr uint8_t CarriageReturn = 13;
constexpr uint8_t LineFeed = 10;
constexpr uint8_t HighestBlank = 32;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "$" and hexadecimal digits, read as a 32-bit pattern; false when not of that form
// or wider than 32 bits.
bool ParseHexadecimal(const std::string& token, int32_t& value) {
  if (token.size() < 2) return false;
  uint64_t pattern = 0;
  for (std::size_t i = 1; i < token.size(); ++i) {
    const int digit = HexDigitValue(token[i]);
    if (digit < 0) return false;
    pattern = pattern * 16 + static_cast<uint64_t>(digit);
    if (pattern > 0xFFFFFFFFu) return false;
  }
  value = static_cast<int32_t>(static_cast<uint32_t>(pattern));
  return true;
}

// Optional sign and decimal digits within the 32-bit signed range.
bool ParseDecimal(const std::string& token, int32_t& value) {
  std::size_t start = 0;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) start = 1;
  if (start == token.size()) return false;
  for (std::size_t i = start; i < token.size(); ++i) {
    if (!IsDigit(token[i])) return false;
  }
  // from_chars takes "-" but not "+"; the digits alone were checked above.
  const char* first = token.data() + (token[0] == '+' ? 1 : 0);
  const char* last = token.data() + token.size();
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

// [sign] digits [. digits] [E|e [sign] digits], with at least one mantissa digit.
bool IsRealToken(const std::string& token) {
  std::size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < token.size() && IsDigit(token[i])) ++i, ++digits;
  if (i < token.size() && token[i] == '.') {
    ++i;
    while (i < token.size() && IsDigit(token[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < token.size() && (token[i] == 'E' || token[i] == 'e')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < token.size() && IsDigit(token[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == token.size();
}

// For a valid real token out of the double range: true when it is too large, false
// when too small. The mantissa alone (at most 64 digits) is always in range, so the
// sign of log10(mantissa) + exponent tells the two apart.
bool IsBeyondLargest(const char* first, const char* last) {
  const char* exponentMark = first;
  while (exponentMark != last && *exponentMark != 'e' && *exponentMark != 'E') ++exponentMark;
  double mantissa = 0;
  std::from_chars(first, exponentMark, mantissa);
  long exponent = 0;
  if (exponentMark != last) {
    const char* digit = exponentMark + 1;
    const bool negative = *digit == '-';
    if (*digit == '+' || *digit == '-') ++digit;
    for (; digit != last; ++digit) {
      if (exponent < 100000) exponent = exponent * 10 + (*digit - '0');
    }
    if (negative) exponent = -exponent;
  }
  return std::log10(std::fabs(mantissa)) + static_cast<double>(exponent) > 0;
}

}  // namespace

TextFileReader::~TextFileReader() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void TextFileReader::OpenForReading(const std::string& fileName) {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
  // A NUL byte would cut the name short at the system call: no file has such a name.
  if (fileName.find('\0') != std::string::npos) {
    Fail(ENOENT, 0);
    return;
  }
  // Looked at before it is opened: opening some devices already acts (a tape rewinds).
  if (IsDeviceFile(fileName)) {
    Fail(ENODEV, 0);
    return;
  }
  int descriptor;
  do {
    descriptor = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    Fail(errno != 0 ? errno : FileNotOpen, 0);
    return;
  }
  // A directory opens for reading on Linux but is no text file; a device may have taken
  // the name's place since the look above.
  struct stat info {};
  const bool looked = ::fstat(descriptor, &info) == 0;
  if (!looked || S_ISDIR(info.st_mode) || IsDeviceMode(info.st_mode)) {
    Fail(!looked ? errno : S_ISDIR(info.st_mode) ? EISDIR : ENODEV, 0);
    ::close(descriptor);
    return;
  }
  descriptor_ = descriptor;
  if (buffer_.size() != BufferSize) buffer_.assign(BufferSize, 0);
  position_ = 0;
  filled_ = 0;
  physicalEnd_ = false;
  previousByte_ = -1;
  line_ = 1;
  valueMissing_ = false;
  atFileStart_ = true;
}

void TextFileReader::SkipByteOrderMark() {
  static constexpr uint8_t Mark[] = {0xEF, 0xBB, 0xBF};
  // A pipe may deliver the mark in pieces.
  while (filled_ < sizeof Mark && !physicalEnd_) {
    ssize_t count;
    do {
      count = ::read(descriptor_, buffer_.data() + filled_, buffer_.size() - filled_);
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
      if (count < 0) Fail(errno != 0 ? errno : EIO);
      physicalEnd_ = true;
      break;
    }
    filled_ += static_cast<std::size_t>(count);
  }
  if (filled_ >= sizeof Mark && std::equal(Mark, Mark + sizeof Mark, buffer_.begin())) {
    position_ = sizeof Mark;
  }
}

void TextFileReader::Fail(int code, int line, std::string token, bool integerWanted) {
  if (status_ == 0) failure_ = Failure{code, line, std::move(token), integerWanted};
  status_ = code;
}

int TextFileReader::Peek() {
  if (position_ < filled_) return buffer_[position_];
  if (physicalEnd_) return -1;
  if (atFileStart_) {
    // Looked for at the first read, so that opening reads nothing.
    atFileStart_ = false;
    SkipByteOrderMark();
    if (position_ < filled_) return buffer_[position_];
    if (physicalEnd_) return -1;
  }
  ssize_t count;
  do {
    count = ::read(descriptor_, buffer_.data(), buffer_.size());
  } while (count < 0 && errno == EINTR);
  if (count <= 0) {
    // A read error ends the file as far as the formats are concerned, but not silently.
    if (count < 0) Fail(errno != 0 ? errno : EIO);
    physicalEnd_ = true;
    return -1;
  }
  position_ = 0;
  filled_ = static_cast<std::size_t>(count);
  return buffer_[0];
}

void TextFileReader::Take() {
  const uint8_t byte = buffer_[position_];
  if (byte == CarriageReturn || (byte == LineFeed && previousByte_ != CarriageReturn)) ++line_;
  previousByte_ = byte;
  ++position_;
}

bool TextFileReader::AtEndMark() {
  const int next = Peek();
  return next < 0 || next == EndMark;
}

bool TextFileReader::AtLineEnd() {
  const int next = Peek();
  return next == CarriageReturn || (next == LineFeed && previousByte_ != CarriageReturn);
}

bool TextFileReader::CheckOpen() {
  if (descriptor_ >= 0) return true;
  Fail(FileNotOpen);
  return false;
}

bool TextFileReader::SkipBlanks() {
  for (;;) {
    const int next = Peek();
    if (next < 0 || next == EndMark) return false;
    if (next > HighestBlank) return true;
    Take();
  }
}

std::string TextFileReader::ReadToken(std::size_t maxLength) {
  std::string token;
  while (token.size() < maxLength) {
    const int next = Peek();
    if (next < 0 || next == EndMark || next <= HighestBlank) break;
    token.push_back(static_cast<char>(next));
    Take();
  }
  return token;
}

bool TextFileReader::StartValue() {
  valueMissing_ = false;
  if (!CheckOpen()) return false;
  if (SkipBlanks()) return true;
  valueMissing_ = true;
  return false;
}

int32_t TextFileReader::ReadInteger() {
  if (!StartValue()) return 0;
  const int tokenLine = line_;
  const std::string token = ReadToken(IntegerTokenLength);
  int32_t value = 0;
  const bool valid = token[0] == '$' ? ParseHexadecimal(token, value) : ParseDecimal(token, value);
  if (!valid) {
    Fail(InvalidNumericFormat, tokenLine, token, true);
    return 0;
  }
  return value;
}

double TextFileReader::ReadReal() {
  if (!StartValue()) return 0;
  const int tokenLine = line_;
  const std::string token = ReadToken(RealTokenLength);
  if (!IsRealToken(token)) {
    Fail(InvalidNumericFormat, tokenLine, token);
    return 0;
  }
  // from_chars is locale-free; it takes "-" but not "+".
  const char* first = token.data() + (token[0] == '+' ? 1 : 0);
  const char* last = token.data() + token.size();
  double value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error == std::errc::result_out_of_range) {
    if (IsBeyondLargest(first, last)) {
      Fail(InvalidNumericFormat, tokenLine, token);
      return 0;
    }
    return token[0] == '-' ? -0.0 : 0.0;
  }
  if (error != std::errc() || end != last) {
    Fail(InvalidNumericFormat, tokenLine, token);
    return 0;
  }
  return value;
}

uint8_t TextFileReader::ReadByte() {
  if (!CheckOpen() || AtEndMark()) return EndMark;
  const auto byte = static_cast<uint8_t>(Peek());
  Take();
  return byte;
}

std::string TextFileReader::ReadRestOfLine() { return ReadRestOfLine(MaxKeptLineLength); }

std::string TextFileReader::ReadRestOfLine(std::size_t maxLength) {
  std::string text;
  if (!CheckOpen()) return text;
  while (text.size() < maxLength && !AtEndMark() && !AtLineEnd()) {
    text.push_back(static_cast<char>(Peek()));
    Take();
  }
  return text;
}

void TextFileReader::SkipLine() {
  if (!CheckOpen()) return;
  while (!AtEndMark()) {
    const bool lineEnd = AtLineEnd();
    const int byte = Peek();
    Take();
    if (!lineEnd) continue;
    if (byte == CarriageReturn && Peek() == LineFeed) Take();
    return;
  }
}

bool TextFileReader::AtEnd() {
  if (!CheckOpen()) return true;
  return AtEndMark();
}

bool TextFileReader::OnlyBlanksLeft() {
  if (!CheckOpen()) return true;
  return !SkipBlanks();
}

int TextFileReader::TakeStatus() {
  const int status = status_;
  status_ = 0;
  return status;
}

void TextFileReader::CloseInput() {
  if (!CheckOpen()) return;
  ::close(descriptor_);
  descriptor_ = -1;
  position_ = 0;
  filled_ = 0;
}

}  // namespace zanth
