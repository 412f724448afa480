// The frame header rule and the scrambling steps.
#include "client/game/net/scrambler.h"

#include <gtest/gtest.h>

#include <vector>

#include "orvix/kernel/random.h"
#include "support/cannot_run.h"

namespace cvgame::net::test {
namespace {

TEST(ScramblerTest, FrameHeadersAlwaysCarryBit13OrBit9) {
  struct Case {
    uint32_t drawn;
    uint16_t sent;
  };
  for (const Case& c : {Case{0, 0x2001}, Case{4, 0x0204}, Case{0x2345, 0x2345}, Case{1, 0x2001},
                        Case{0x200, 0x200}, Case{65534, 65534}, Case{3, 0x2003}}) {
    EXPECT_EQ(frameHeader(c.drawn), c.sent) << c.drawn;
  }
  for (uint32_t drawn = 0; drawn < 65535; ++drawn) ASSERT_TRUE(headerKeyed(frameHeader(drawn)));
}

TEST(ScramblerTest, TablesAreAPermutationAndItsInverse) {
  std::vector<bool> seen(256, false);
  for (int i = 0; i < 256; ++i) {
    seen[substitutionTable()[i]] = true;
    EXPECT_EQ(inverseSubstitutionTable()[substitutionTable()[i]], i);
  }
  for (bool hit : seen) EXPECT_TRUE(hit);
  int distinct = 0;
  std::vector<bool> xors(256, false);
  for (int i = 0; i < 1024; ++i)
    distinct += !xors[xorTable()[i]] ? (xors[xorTable()[i]] = true, 1) : 0;
  EXPECT_GT(distinct, 200);
}

// Descrambling takes 32 bytes at a time where the processor has AVX2, and
// eight at a time elsewhere, each with the last ones in a block of their
// own. Each way, and the one descramble chooses, gives back the plain
// bytes at every length from 0 to 100 (blocks and tails at 1, 3, 4, 7, 8,
// 16, 31, 32, 33 and on), from any alignment, under many keys (unkeyed
// headers among them, and table starts from which a message runs past the
// table's end), and leaves the bytes after the message as they were.
TEST(ScramblerTest, DescramblingUndoesScramblingAtEveryLengthAndKey) {
  using Way = bool (*)(uint8_t*, uint32_t, uint16_t, uint32_t, uint32_t);
  struct Named {
    const char* name;
    Way way;
  };
  const Named ways[] = {{"chosen",
                         [](uint8_t* d, uint32_t n, uint16_t h, uint32_t c, uint32_t v) {
                           descramble(d, n, h, c, v);
                           return true;
                         }},
                        {"words",
                         [](uint8_t* d, uint32_t n, uint16_t h, uint32_t c, uint32_t v) {
                           descrambleWords(d, n, h, c, v);
                           return true;
                         }},
                        {"wide", &descrambleWide}};
  orvix::kernel::RandomGenerator random(7);
  constexpr uint32_t kLengths = 101;
  bool wideRan = true;
  for (int trial = 0; trial < 40 * static_cast<int>(kLengths); ++trial) {
    const uint16_t header = trial % 7 == 3 ? static_cast<uint16_t>(0x0101 + (trial & 0xC0))
                                           : frameHeader(random.next(65535));
    const uint32_t counter = random.next(0x7FFFFFFF), value = random.next(0x7FFFFFFF) * 3u;
    const uint32_t size = static_cast<uint32_t>(trial) % kLengths;
    const uint32_t offset = static_cast<uint32_t>(trial / kLengths) % 8;
    std::vector<uint8_t> plain(offset + size + 40);
    for (uint8_t& byte : plain) byte = static_cast<uint8_t>(random.next(256));
    std::vector<uint8_t> scrambled = plain;
    scramble(scrambled.data() + offset, size, header, counter, value);
    for (const Named& named : ways) {
      std::vector<uint8_t> bytes = scrambled;
      if (!named.way(bytes.data() + offset, size, header, counter, value)) {
        wideRan = false;
        continue;
      }
      ASSERT_EQ(bytes, plain) << named.name << " " << header << " " << counter << " " << value
                              << " " << size << " " << offset;
    }
  }
  if (!wideRan) ORVIX_TEST_CANNOT_RUN("this processor has no AVX2 for the wide descrambling step");
}

TEST(ScramblerTest, DescramblingUndoesScramblingAndEveryKeyPartCounts) {
  orvix::kernel::RandomGenerator random(99);
  std::vector<uint8_t> plain(300);
  for (uint8_t& byte : plain) byte = static_cast<uint8_t>(random.next(256));
  struct Key {
    uint16_t header;
    uint32_t counter;
    uint32_t value;
  };
  const Key base{0x2001, 7, 0xDEADBEEF};
  auto scrambled = [&](const Key& key) {
    std::vector<uint8_t> bytes = plain;
    scramble(bytes.data(), static_cast<uint32_t>(bytes.size()), key.header, key.counter, key.value);
    return bytes;
  };
  const std::vector<uint8_t> once = scrambled(base);
  EXPECT_NE(once, plain);
  for (const Key& other :
       {Key{0x2003, 7, 0xDEADBEEF}, Key{0x2001, 8, 0xDEADBEEF}, Key{0x2001, 7, 0xDEADBEEE}})
    EXPECT_NE(scrambled(other), once);
  // An unkeyed header ignores the counter and the value.
  EXPECT_EQ(scrambled(Key{0x0101, 1, 2}), scrambled(Key{0x0101, 3, 4}));
  for (const Key& key : {base, Key{0x0200, 0, 0}, Key{0x0101, 5, 6}, Key{0xFFFF, ~0u, ~0u}}) {
    std::vector<uint8_t> bytes = scrambled(key);
    descramble(bytes.data(), static_cast<uint32_t>(bytes.size()), key.header, key.counter,
               key.value);
    EXPECT_EQ(bytes, plain) << key.header;
  }
}

}  // namespace
}  // namespace cvgame::net::test
