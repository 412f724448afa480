#include "orvix/glrender/register_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace orvix::glrender {
namespace {

// Six registers (24 floats, 96 bytes): long enough for a run of 16-byte
// lanes and for every tail length.
std::vector<float> Registers() {
  std::vector<float> r(24);
  for (size_t i = 0; i < r.size(); ++i) r[i] = 0.25f * static_cast<float>(i) - 2.0f;
  return r;
}

struct Change {
  const char* what;
  size_t index;  // the float changed in the new values
  float value;
  bool differs;  // bit for bit
};

const Change kChanges[] = {
    {"nothing", 0, Registers()[0], false},
    {"the first float", 0, 7.0f, true},
    {"the last float of the last register", 23, 7.0f, true},
    {"a float in the middle", 13, -1.0f, true},
    {"+0 over -0", 8, 0.0f, true},  // Registers()[8] is -0 after the next line
    {"-0 over +0", 9, -0.0f, true},
    {"the same NaN", 10, std::numeric_limits<float>::quiet_NaN(), false},
};

std::vector<float> Held() {
  std::vector<float> r = Registers();
  r[8] = -0.0f;
  r[9] = 0.0f;
  r[10] = std::numeric_limits<float>::quiet_NaN();
  return r;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Every register run: the answer is whether a bit changed, and afterwards
// the held registers are the new ones whatever the answer.
TEST(RegisterCopy, CopyingRegistersTellsWhetherABitChanged) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.what);
    for (size_t registers : {size_t{1}, size_t{4}, size_t{6}}) {
      std::vector<float> held = Held();
      std::vector<float> now = Held();
      now[c.index] = c.value;
      const bool inside = c.index < registers * 4;
      const std::vector<float> after = [&] {
        std::vector<float> r = Held();
        std::memcpy(r.data(), now.data(), registers * 4 * sizeof(float));
        return r;
      }();
      EXPECT_EQ(CopyRegistersChanged(held.data(), now.data(), registers), c.differs && inside)
          << registers << " registers";
      EXPECT_TRUE(SameBits(held, after)) << registers << " registers";
    }
  }
}

// Fixed sizes, with and without a tail after the 16-byte lanes (4 and 1
// bytes): the answer is whether a byte differed; the kept bytes become the
// new ones only then, and nothing past the size is read into them.
template <size_t Size>
void CheckTake(const Change& c) {
  std::vector<float> kept = Held();
  std::vector<float> now = Held();
  now[c.index] = c.value;
  const bool inside = c.index * sizeof(float) < Size;
  std::vector<float> expected = Held();
  std::memcpy(expected.data(), now.data(), Size);
  EXPECT_EQ(TakeChanged<Size>(kept.data(), now.data()), c.differs && inside) << Size << " bytes";
  EXPECT_TRUE(SameBits(kept, expected)) << Size << " bytes";
}

TEST(RegisterCopy, TakingInputsTellsWhetherAByteDiffered) {
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.what);
    CheckTake<4>(c);
    CheckTake<8>(c);
    CheckTake<64>(c);
    CheckTake<68>(c);
    CheckTake<96>(c);
  }
  // A difference in the last byte of an odd size.
  unsigned char kept[7] = {1, 2, 3, 4, 5, 6, 7};
  unsigned char now[7] = {1, 2, 3, 4, 5, 6, 8};
  EXPECT_TRUE(TakeChanged<7>(kept, now));
  EXPECT_EQ(kept[6], 8);
  EXPECT_FALSE(TakeChanged<7>(kept, now));
}

}  // namespace
}  // namespace orvix::glrender
