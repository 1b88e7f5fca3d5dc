// SHA-256 of a file, to tie a results table to the exact input files it came from
// (the same digest that sha256sum prints), computed by nettle.
#pragma once

#include <nettle/sha2.h>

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
  sha256_ctx context_;
};

std::string Sha256Hex(std::string_view bytes);

enum class FileDigest { Taken, NotReadable, NotRegularFile };
// The digest of a regular file (digest left empty otherwise). Anything else, such as a
// pipe, a FIFO or a device, is left unopened: its bytes belong to the reader it was
// given for, and a FIFO without a writer would hold the caller for ever.
FileDigest RegularFileSha256Hex(const std::string& fileName, std::string& digest);

}  // namespace zanth::results
