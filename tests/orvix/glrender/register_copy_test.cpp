#include "orvix/glrender/register_copy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "orvix/glrender/gpu_constant_buffer.h"
#include "orvix/glrender/render_config.h"
#include "support/recording_device.h"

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

class ConstantStamps : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *GetRenderConfig();
    GetRenderConfig()->maxVertexConstants = 16;
    GetRenderConfig()->maxPixelConstants = 16;
  }
  void TearDown() override { *GetRenderConfig() = saved_; }
  RenderConfig saved_;
};

// What a bind relies on when it leaves kept values in the image: the stamp
// moves with every store that changes a register (a vector, part of a
// matrix, a run), inside or outside the dirty range, so no such change
// between two binds goes unseen; an equal compared store changes neither
// the stamp, the registers nor the range.
TEST_F(ConstantStamps, EveryStoreThatChangesARegisterRenewsTheStamp) {
  struct Case {
    const char* what;
    int dirtyFirst;  // the dirty range before the store (count 0: none)
    int dirtyCount;
    int kind;  // a vector at register 5 (0 by address, 3 by values), 1 a matrix at 4, 2 a run of 5
               // to 7
    bool change;
    bool renews;     // the stamp
    int rangeFirst;  // the dirty range after the store
    int rangeCount;
  };
  const Case cases[] = {
      {"an equal vector, nothing dirty", 0, 0, 0, false, false, 0, 0},
      {"an equal vector inside the dirty range", 4, 4, 0, false, false, 4, 4},
      {"an equal run", 0, 0, 2, false, false, 0, 0},
      // Not compared while all of the program's registers go up anyway.
      {"an equal vector, the whole range dirty", 0, 12, 0, false, true, 0, 12},
      // The matrix area is written as it comes.
      {"an equal matrix outside the dirty range", 10, 2, 1, false, true, 10, 2},
      {"a new vector, nothing dirty", 0, 0, 0, true, true, 5, 1},
      {"a new vector inside the dirty range", 4, 4, 0, true, true, 4, 4},
      {"a new vector beside it", 6, 2, 0, true, true, 5, 3},
      {"one new float of a matrix", 0, 0, 1, true, true, 4, 4},
      {"a new matrix inside the dirty range", 2, 8, 1, true, true, 2, 8},
      {"a new run across the dirty range's end", 2, 4, 2, true, true, 2, 6},
      {"an equal vector by values inside the dirty range", 4, 4, 3, false, false, 4, 4},
      {"an equal vector by values, the whole range dirty", 0, 12, 3, false, true, 0, 12},
      {"a new vector by values, nothing dirty", 0, 0, 3, true, true, 5, 1},
      {"a new vector by values beside the dirty range", 6, 2, 3, true, true, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    orvix::test::RecordingDevice device;
    GPUConstantBuffer* buffer = device.ConstantBuffer(0);
    buffer->bindProgram(3, 12);
    buffer->takeDirty();
    float values[16] = {};
    for (int i = 0; i < 16; ++i) values[i] = static_cast<float>(i) + 1.0f;
    ASSERT_TRUE(buffer->setFloats(4, values, 4));
    buffer->takeDirty();
    if (c.dirtyCount > 0) {
      const float zeros[4] = {};
      // Equal bits would not widen the range: mark it with changed values
      // first, then put the old ones back where they differ.
      std::vector<float> mark(size_t(c.dirtyCount) * 4, 99.0f);
      ASSERT_TRUE(buffer->setFloats(c.dirtyFirst, mark.data(), c.dirtyCount));
      for (int r = c.dirtyFirst; r < c.dirtyFirst + c.dirtyCount; ++r)
        ASSERT_TRUE(buffer->setFloats(r, r >= 4 && r < 8 ? values + (r - 4) * 4 : zeros, 1));
      ASSERT_EQ(buffer->dirtyRange().first, c.dirtyFirst);
      ASSERT_EQ(buffer->dirtyRange().count, c.dirtyCount);
    }
    const std::vector<float> before(buffer->registers(), buffer->registers() + 16 * 4);
    const uint64_t stamp = buffer->stamp();
    float sent[16];
    std::memcpy(sent, values, sizeof sent);
    if (c.change) sent[c.kind == 0 || c.kind == 3 ? 6 : 15] += 0.5f;
    switch (c.kind) {
      case 0: ASSERT_TRUE(buffer->setVector(5, sent + 4)); break;
      case 1: ASSERT_TRUE(buffer->setMatrix(4, sent)); break;
      case 3: ASSERT_TRUE(buffer->setVector(5, sent[4], sent[5], sent[6], sent[7])); break;
      default: ASSERT_TRUE(buffer->setFloats(5, sent + 4, 3)); break;
    }
    const std::vector<float> after(buffer->registers(), buffer->registers() + 16 * 4);
    EXPECT_EQ(buffer->stamp() != stamp, c.renews);
    EXPECT_EQ(after != before, c.change);
    EXPECT_EQ(buffer->dirtyRange().first, c.rangeFirst);
    EXPECT_EQ(buffer->dirtyRange().count, c.rangeCount);
  }
}

}  // namespace
}  // namespace orvix::glrender
