/*
 * Runs UpdateTexImageColorGL without a graphics context, on textures that are plain byte vectors.
 * The function table kApi forwards each call to the state behind g_gl, which the test fixture
 * points at its own member before a test and clears afterwards. A test adds numbered textures,
 * copies a rectangle from one to another, and then inspects the destination bytes and the recorded
 * calls. No table entry may be called while g_gl is null.
 */
#include <gtest/gtest.h>

#include <map>

#include "codec_fixture.h"
#include "orvix/basic/block_compress.h"
#include "orvix/basic/region_copy_gl.h"

namespace orvix::test {
namespace {

using namespace orvix::basic;

// Textures of one level kept in memory, behind the entry points the copy
// calls.
struct FakeTexture {
  // In these tests format 4 goes with four-byte RGBA rows and 3 with three-byte RGB rows; the S3TC
  // values go with blocks.
  int32_t width = 0, height = 0, format = 0;
  Bytes data;  // RGB/RGBA rows or S3TC blocks
};

struct FakeGl {
  std::map<uint32_t, FakeTexture> textures;
  uint32_t bound = 0;
  // Counts plain and compressed uploads alike, so zero proves that a refused copy wrote nothing.
  int subImageCalls = 0;
  int32_t lastCompressedSize = 0;
};
// The table's lambdas capture nothing, so they reach the current test's state through this
// pointer.
FakeGl* g_gl = nullptr;

// Size of one 4x4 block: 8 bytes for the two formats named, 16 for any other.
uint32_t BlockBytes(int32_t format) { return format == 0x83F0 || format == 0x83F1 ? 8 : 16; }

const GlTextureApi kApi{
    [](uint32_t, uint32_t texture) { g_gl->bound = texture; },
    [](uint32_t, int32_t, uint32_t name, int32_t* value) {
      // Indexing the map inserts a missing name, so a texture that was not added reads as 0 by 0
      // with no data.
      const FakeTexture& t = g_gl->textures[g_gl->bound];
      *value = name == 0x1000   ? t.width
               : name == 0x1001 ? t.height
               : name == 0x1003 ? t.format
                                : static_cast<int32_t>(t.data.size());
    },
    [](uint32_t, int32_t, uint32_t, uint32_t, void* pixels) {
      const FakeTexture& t = g_gl->textures[g_gl->bound];
      // Copies the whole level, so the caller's buffer must have room for all of it.
      std::memcpy(pixels, t.data.data(), t.data.size());
    },
    [](uint32_t, int32_t, void* data) {
      const FakeTexture& t = g_gl->textures[g_gl->bound];
      std::memcpy(data, t.data.data(), t.data.size());
    },
    [](uint32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t format, uint32_t,
       const void* pixels) {
      FakeTexture& t = g_gl->textures[g_gl->bound];
      const int step = format == 0x1907 ? 3 : 4;
      // The uploaded rows are packed at w * step bytes, while the texture advances by its full
      // width, hence the two different offsets.
      for (int32_t r = 0; r < h; ++r)
        std::memcpy(&t.data[((y + r) * t.width + x) * step],
                    static_cast<const uint8_t*>(pixels) + r * w * step, w * step);
      ++g_gl->subImageCalls;
    },
    [](uint32_t, int32_t, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t format, int32_t size,
       const void* data) {
      FakeTexture& t = g_gl->textures[g_gl->bound];
      const uint32_t bytes = BlockBytes(static_cast<int32_t>(format));
      // Sizes round up to whole blocks. For an 8-wide texture with 16-byte blocks the pitch is 32,
      // and a 4-wide area is 16 across. At (4, 4) the copy starts at 1 * 32 + 1 * 16 = 48.
      const int32_t pitch = (t.width + 3) / 4 * bytes, across = (w + 3) / 4 * bytes;
      for (int32_t r = 0; r < (h + 3) / 4; ++r)
        std::memcpy(&t.data[(y / 4 + r) * pitch + x / 4 * bytes],
                    static_cast<const uint8_t*>(data) + r * across, across);
      g_gl->lastCompressedSize = size;
      ++g_gl->subImageCalls;
    },
};

class RegionCopyGl : public ::testing::Test {
 protected:
  void SetUp() override { g_gl = &gl_; }
  void TearDown() override { g_gl = nullptr; }
  void add(uint32_t name, int32_t w, int32_t h, int32_t format, Bytes data) {
    gl_.textures[name] = {w, h, format, std::move(data)};
  }
  FakeGl gl_;
};

TEST_F(RegionCopyGl, CopiesAnRgbaRectangleUnchangedWithAWhiteColour) {
  const Bytes source = Pattern(8 * 8 * 4, 3);
  add(1, 8, 8, 4, source);
  add(2, 8, 8, 4, Bytes(8 * 8 * 4, 0));
  // The target is 3 by 2 at (1, 2) and the source corner is (4, 5), so target pixel (1, 2) must
  // equal source pixel (4, 5), which starts at byte (5 * 8 + 4) * 4 = 176.
  ASSERT_TRUE(UpdateTexImageColorGL(kApi, 2, 1, 0, 1, 2, 3, 2, 4, 5, 1, 1, 1, 1, 0));
  EXPECT_EQ(gl_.bound, 0u);
  const Bytes& out = gl_.textures[2].data;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
      for (int c = 0; c < 4; ++c) {
        const uint8_t expected = inside ? source[((y - 2 + 5) * 8 + (x - 1 + 4)) * 4 + c] : 0;
        ASSERT_EQ(out[(y * 8 + x) * 4 + c], expected) << x << "," << y;
      }
    }
}

TEST_F(RegionCopyGl, DecodesAndEncodesBlockFormats) {
  // A DXT1 source of one red block, copied whole into an RGB texture and
  // into a DXT5 texture.
  Bytes block;
  // Both end colours are pure red in 5-6-5 and all indices are 0, so each texel is red.
  PutLE16(block, 0xF800);
  PutLE16(block, 0xF800);
  PutLE32(block, 0);
  add(1, 4, 4, 0x83F1, block);
  add(2, 4, 4, 3, Bytes(4 * 4 * 3, 0));
  add(3, 8, 8, 0x83F3, Bytes(4 * 16, 0));
  ASSERT_TRUE(UpdateTexImageColorGL(kApi, 2, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0));
  // Red stays red in the RGB texture.
  EXPECT_EQ(gl_.textures[2].data[0], 255);
  EXPECT_EQ(gl_.textures[2].data[2], 0);
  ASSERT_TRUE(UpdateTexImageColorGL(kApi, 3, 1, 0, 4, 4, 4, 4, 0, 0, 1, 1, 1, 1, 0));
  // A 4 by 4 area is exactly one 16-byte block.
  EXPECT_EQ(gl_.lastCompressedSize, 16);
  Bytes back(8 * 8 * 4);
  ReadBackDXT5(back.data(), 32, gl_.textures[3].data.data(), 32, 8, 8);
  // The read-back stores blue first, so red sits at offset 2 of the pixel.
  EXPECT_EQ(back[(4 * 8 + 4) * 4 + 2], 255);  // red in the block at (4, 4)
  EXPECT_EQ(back[(4 * 8 + 4) * 4 + 3], 255);
  EXPECT_EQ(back[2], 0);  // the block at (0, 0) untouched
}

TEST_F(RegionCopyGl, TheModulationsRedAppliesToRed) {
  add(1, 1, 1, 4, {200, 100, 50, 255});
  add(2, 1, 1, 4, Bytes(4, 0));
  // The factors 0.5, 1, 0 and 1 turn 200, 100, 50, 255 into 100, 100, 0, 255.
  ASSERT_TRUE(UpdateTexImageColorGL(kApi, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0.5f, 1, 0, 1, 0));
  EXPECT_EQ(gl_.textures[2].data, (Bytes{100, 100, 0, 255}));
}

TEST_F(RegionCopyGl, RefusesRectanglesOutsideEitherLevel) {
  add(1, 4, 4, 4, Pattern(64));
  add(2, 4, 4, 4, Bytes(64, 0));
  add(3, 4, 4, 0x83F1, Bytes(8, 0));
  add(4, 4, 4, 0x8051, Bytes(64, 0));  // another internal format
  // In turn: the target ends at 2 + 3 = 5 in a level 4 wide, the source ends at 3 + 2 = 5, the
  // target starts at -1, a 2 by 2 area covers only part of a block, and the last target has
  // another internal format.
  EXPECT_FALSE(UpdateTexImageColorGL(kApi, 2, 1, 0, 2, 0, 3, 1, 0, 0, 1, 1, 1, 1, 0));
  EXPECT_FALSE(UpdateTexImageColorGL(kApi, 2, 1, 0, 0, 0, 2, 2, 3, 3, 1, 1, 1, 1, 0));
  EXPECT_FALSE(UpdateTexImageColorGL(kApi, 2, 1, 0, -1, 0, 2, 2, 0, 0, 1, 1, 1, 1, 0));
  EXPECT_FALSE(UpdateTexImageColorGL(kApi, 3, 1, 0, 0, 0, 2, 2, 0, 0, 1, 1, 1, 1, 0));
  EXPECT_FALSE(UpdateTexImageColorGL(kApi, 4, 1, 0, 0, 0, 2, 2, 0, 0, 1, 1, 1, 1, 0));
  EXPECT_EQ(gl_.subImageCalls, 0);
  EXPECT_EQ(gl_.textures[2].data, Bytes(64, 0));
  // A source corner outside the source becomes 0.
  EXPECT_TRUE(UpdateTexImageColorGL(kApi, 2, 1, 0, 0, 0, 1, 1, 9, -2, 1, 1, 1, 1, 0));
  EXPECT_EQ(gl_.textures[2].data[0], gl_.textures[1].data[0]);
}

}  // namespace
}  // namespace orvix::test
