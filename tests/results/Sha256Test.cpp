// The input digests against coreutils' sha256sum, on lengths either side of the 64-byte
// block and of the 56 bytes after which the length no longer fits the last block, and
// across the file reader's 64 KiB reads; the same bytes added in uneven pieces give the
// same digest.
#include "results/Sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "ZanthRunProcess.h"

namespace zanth::results {
namespace {

// Bytes that repeat with no period near a block's length, every value 0-255 among them.
std::string Bytes(std::size_t count) {
  std::string bytes(count, '\0');
  uint32_t x = 2463534242u;
  for (char& byte : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    byte = static_cast<char>(x >> 24);
  }
  return bytes;
}

std::string Sha256sumOf(const std::string& file, const testing::TempDir& dir) {
  const testing::ZanthRunResult run =
      testing::RunZanth({.args = {file}, .workDir = dir.path(), .program = "/usr/bin/sha256sum"});
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out.substr(0, 64);
}

TEST(Sha256, MatchesSha256sumAroundTheBlockBoundaries) {
  testing::TempDir dir;
  for (const std::size_t length : {0, 1, 3, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000,
                                   65535, 65536, 65537, 200003}) {
    SCOPED_TRACE(length);
    const std::string bytes = Bytes(length);
    const std::string file = dir.Write("input-" + std::to_string(length), bytes);
    const std::string expected = Sha256sumOf(file, dir);
    ASSERT_EQ(expected.size(), 64u);

    EXPECT_EQ(Sha256Hex(bytes), expected);
    std::string digest;
    EXPECT_EQ(RegularFileSha256Hex(file, digest), FileDigest::Taken);
    EXPECT_EQ(digest, expected);

    Sha256 pieces;
    for (std::size_t at = 0, piece = 1; at < length; at += piece, piece = piece * 3 % 97 + 1) {
      pieces.Add(std::string_view(bytes).substr(at, piece));
    }
    EXPECT_EQ(pieces.HexDigest(), expected);
  }
}

TEST(Sha256, TakesNoDigestOfWhatIsNoRegularFile) {
  testing::TempDir dir;
  std::string digest = "left over";
  EXPECT_EQ(RegularFileSha256Hex(dir / "missing", digest), FileDigest::NotReadable);
  EXPECT_EQ(digest, "");
  EXPECT_EQ(RegularFileSha256Hex(dir.path().string(), digest), FileDigest::NotRegularFile);
  EXPECT_EQ(RegularFileSha256Hex("/dev/zero", digest), FileDigest::NotRegularFile);
  EXPECT_EQ(digest, "");
}

}  // namespace
}  // namespace zanth::results
