/*
 * Computes SHA-256 digests as hexadecimal text, for bytes in memory or for a whole file. Both free
 * functions drive a Sha256 object in the same order: the constructor sets up the nettle context,
 * Add feeds it any number of pieces, and HexDigest ends the sum. The file form checks the kind of
 * file by name before opening and by descriptor after, then reads in blocks, so that memory use
 * does not grow with the file.
 */
#include "results/Sha256.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace zanth::results {

Sha256::Sha256() { sha256_init(&context_); }

void Sha256::Add(std::string_view bytes) {
  sha256_update(&context_, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
}

std::string Sha256::HexDigest() {
  uint8_t bytes[SHA256_DIGEST_SIZE];
  sha256_digest(&context_, sizeof bytes, bytes);
  static const char Hex[] = "0123456789abcdef";
  std::string digest;
  for (const uint8_t byte : bytes) {
    // High half first: the byte 0x3A gives "3a".
    digest += Hex[byte >> 4];
    digest += Hex[byte & 0xF];
  }
  return digest;
}

std::string Sha256Hex(std::string_view bytes) {
  Sha256 hash;
  hash.Add(bytes);
  return hash.HexDigest();
}

FileDigest RegularFileSha256Hex(const std::string& fileName, std::string& digest) {
  digest.clear();
  struct stat status {};
  if (stat(fileName.c_str(), &status) != 0) return FileDigest::NotReadable;
  if (!S_ISREG(status.st_mode)) return FileDigest::NotRegularFile;
  // Non-blocking, so that a FIFO put in the file's place since the stat cannot hold
  // the open; fstat then finds it.
  const int descriptor = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return FileDigest::NotReadable;
  FileDigest result = FileDigest::Taken;
  if (fstat(descriptor, &status) != 0) {
    result = FileDigest::NotReadable;
  } else if (!S_ISREG(status.st_mode)) {
    result = FileDigest::NotRegularFile;
  } else {
    Sha256 hash;
    char buffer[65536];
    for (;;) {
      const ssize_t got = read(descriptor, buffer, sizeof buffer);
      // A signal that interrupts the read is no failure of the file, so the read is tried again.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) result = FileDigest::NotReadable;
      if (got <= 0) break;
      hash.Add({buffer, static_cast<std::size_t>(got)});
    }
    // A read that fails midway leaves digest empty, as cleared at the start, so the digest of part
    // of a file is never handed out.
    if (result == FileDigest::Taken) digest = hash.HexDigest();
  }
  close(descriptor);
  return result;
}

}  // namespace zanth::results
