// SHA-256 of a file, to tie a results table to the exact input files it came from
// (the same digest that sha256sum prints).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zanth::results {

class Sha256 {
 public:
  Sha256();
  void Add(std::string_view bytes);
  // The digest as 64 lower-case hexadecimal digits; the object is spent afterwards.
  std::string HexDigest();

 private:
  void Compress(const uint8_t* block);

  std::array<uint32_t, 8> state_;
  std::array<uint8_t, 64> block_{};
  std::size_t blockFill_ = 0;
  uint64_t totalBytes_ = 0;
};

std::string Sha256Hex(std::string_view bytes);

enum class FileDigest { Taken, NotReadable, NotRegularFile };
// The digest of a regular file (digest left empty otherwise). Anything else, such as a
// pipe, a FIFO or a device, is left unopened: its bytes belong to the reader it was
// given for, and a FIFO without a writer would hold the caller for ever.
FileDigest RegularFileSha256Hex(const std::string& fileName, std::string& digest);

}  // namespace zanth::results
