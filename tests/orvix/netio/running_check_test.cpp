#include "http/running_check.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "orvix/kernel/checksum16.h"

namespace orvix::netio {
namespace {

// The checksum's raw sum the plain way: little-endian words into a
// wrapping 32-bit sum, a last odd byte as it is.
uint32_t ReferenceRawSum(const std::string& data) {
  uint32_t sum = 0;
  for (size_t i = 0; i < data.size(); i += 2) {
    sum += static_cast<uint8_t>(data[i]);
    if (i + 1 < data.size()) sum += static_cast<uint32_t>(static_cast<uint8_t>(data[i + 1])) << 8;
  }
  return sum;
}

std::string Noise(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string data(size, '\0');
  for (char& c : data) c = static_cast<char>(random() % 64 + 192);  // large bytes: the sum wraps
  return data;
}

TEST(RunningCheck, PiecesAtAnyOffsetAddUpToTheWholeFilesSums) {
  const std::string data = Noise(1 << 20, 7) + "x";  // odd length, and the raw sum passes 2^32
  ASSERT_GT(static_cast<double>(data.size()) * 0xE0E0 / 2, 4294967296.0);
  uint32_t wholeRaw = 0;
  CheckSum16(data.data(), data.size(), &wholeRaw);
  ASSERT_EQ(wholeRaw, ReferenceRawSum(data));
  const auto wholeCrc = static_cast<uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));

  // Segments cut at odd and even places, each written in chunks of odd and
  // even sizes.
  const std::vector<size_t> cuts = {0, 1, 4, 333333, 700000, 700001, data.size()};
  const size_t chunkSizes[] = {1, 2, 3, 4093, 65536};
  std::vector<RunningCheck> parts(cuts.size() - 1);
  for (size_t p = 0; p + 1 < cuts.size(); ++p) {
    parts[p].restart(cuts[p]);
    size_t at = cuts[p];
    for (size_t n = 0; at < cuts[p + 1]; ++n) {
      const size_t size = std::min(chunkSizes[n % 5], cuts[p + 1] - at);
      parts[p].add(at, data.data() + at, size);
      at += size;
    }
  }
  uint32_t raw = 0, crc = 0;
  ASSERT_TRUE(CombineRunningChecks(parts, data.size(), raw, crc));
  EXPECT_EQ(raw, wholeRaw);
  EXPECT_EQ(crc, wholeCrc);

  // A gap, a shortfall or a chunk out of order can't stand for the file.
  EXPECT_FALSE(CombineRunningChecks(parts, data.size() + 1, raw, crc));
  std::vector<RunningCheck> gap = {parts[0], parts[2]};
  EXPECT_FALSE(CombineRunningChecks(gap, parts[2].next, raw, crc));
  parts[3].add(parts[3].next + 1, data.data(), 2);
  EXPECT_TRUE(parts[3].broken);
  EXPECT_FALSE(CombineRunningChecks(parts, data.size(), raw, crc));
  parts[3].restart(cuts[3]);
  EXPECT_FALSE(parts[3].broken);
}

TEST(RunningCheck, EmptyFileIsCoveredByNothing) {
  std::vector<RunningCheck> parts(1);
  parts[0].restart(0);
  uint32_t raw = 1, crc = 1;
  ASSERT_TRUE(CombineRunningChecks(parts, 0, raw, crc));
  EXPECT_EQ(raw, 0u);
  EXPECT_EQ(crc, 0u);
}

}  // namespace
}  // namespace orvix::netio
