/*
 * Computes SHA-256 piece by piece and applies it to byte strings and regular files. Add gathers
 * bytes in a 64-byte block and runs Compress each time it fills; HexDigest pads what is left,
 * compresses the last one or two blocks and prints the state. Padding changes both block and
 * state, so an object serves one message: any number of Add calls, then a single HexDigest.
 * RegularFileSha256Hex sends a file down the same path in chunks and returns the reason when there
 * is no digest.
 */
#include "results/Sha256.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zanth::results {

namespace {

// The first 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr uint32_t RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// The first 32 bits of the fractional parts of the square roots of the first 8 primes.
constexpr std::array<uint32_t, 8> InitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                  0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n has to lie between 1 and 31, since a shift by 32 is undefined; the calls here use 2 to 25.
constexpr uint32_t RotateRight(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

Sha256::Sha256() : state_(InitialState) {}

void Sha256::Compress(const uint8_t* block) {
  uint32_t w[64];
  for (int t = 0; t < 16; ++t) {
    // Words are read with the high byte first whatever the machine's byte order: 61 62 63 80
    // becomes 0x61626380. Widening to uint32_t before the shift keeps the top byte out of a signed
    // int.
    w[t] = uint32_t{block[4 * t]} << 24 | uint32_t{block[4 * t + 1]} << 16 |
           uint32_t{block[4 * t + 2]} << 8 | uint32_t{block[4 * t + 3]};
  }
  for (int t = 16; t < 64; ++t) {
    const uint32_t s0 = RotateRight(w[t - 15], 7) ^ RotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const uint32_t s1 = RotateRight(w[t - 2], 17) ^ RotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
    // Each new word needs only earlier ones, w[16] for example w[0], w[1], w[9] and w[14]. The
    // sums rely on unsigned wrap-around modulo 2^32.
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
  for (int t = 0; t < 64; ++t) {
    const uint32_t s1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
    const uint32_t choice = (e & f) ^ (~e & g);
    const uint32_t t1 = h + s1 + choice + RoundConstants[t] + w[t];
    const uint32_t s0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
    const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const uint32_t t2 = s0 + majority;
    // The order matters: each variable is copied on before it is overwritten, and e takes the old
    // d before d changes.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // The result is added to the state from before the block, so every digest depends on all earlier
  // blocks and their order.
  state_[0] += a, state_[1] += b, state_[2] += c, state_[3] += d;
  state_[4] += e, state_[5] += f, state_[6] += g, state_[7] += h;
}

void Sha256::Add(std::string_view bytes) {
  totalBytes_ += bytes.size();
  for (char byte : bytes) {
    block_[blockFill_++] = static_cast<uint8_t>(byte);
    // A full block is compressed at once, so blockFill_ is 0 to 63 between calls and HexDigest has
    // room for its marker byte.
    if (blockFill_ == block_.size()) {
      Compress(block_.data());
      blockFill_ = 0;
    }
  }
}

std::string Sha256::HexDigest() {
  // Padding: a 1 bit, zeros up to 56 bytes into the last block, the length in bits.
  const uint64_t bits = totalBytes_ * 8;
  block_[blockFill_++] = 0x80;
  // The length needs the last 8 bytes. A message of 55 bytes fills 56 with the marker and still
  // fits; one of 56 bytes fills 57 and takes a further block.
  if (blockFill_ > 56) {
    std::memset(block_.data() + blockFill_, 0, block_.size() - blockFill_);
    Compress(block_.data());
    blockFill_ = 0;
  }
  std::memset(block_.data() + blockFill_, 0, 56 - blockFill_);
  // The length goes in high byte first: a 3-byte message has 24 bits, so block_[63] is 24 and the
  // seven bytes before it are 0.
  for (int k = 0; k < 8; ++k) block_[56 + k] = static_cast<uint8_t>(bits >> (56 - 8 * k));
  Compress(block_.data());

  static const char Hex[] = "0123456789abcdef";
  std::string digest;
  for (uint32_t word : state_) {
    for (int shift = 28; shift >= 0; shift -= 4) digest += Hex[(word >> shift) & 0xF];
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
      // A signal that interrupts the read is no failure; the same read is tried again.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) result = FileDigest::NotReadable;
      if (got <= 0) break;
      hash.Add({buffer, static_cast<std::size_t>(got)});
    }
    // After a read error the bytes hashed so far are dropped and digest stays empty, so a partial
    // file never yields a digest.
    if (result == FileDigest::Taken) digest = hash.HexDigest();
  }
  close(descriptor);
  return result;
}

}  // namespace zanth::results
