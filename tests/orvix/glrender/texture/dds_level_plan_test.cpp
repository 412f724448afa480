// The DDS level plan: header checks, formats, level sizes and the bounds.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include "dds_fixture.h"
#include "orvix/glrender/dds_level_plan.h"

namespace orvix::test {
namespace {

using namespace orvix::glrender;

// Appends filler behind the header. The planner is judged on offsets and sizes, so only the number
// of bytes matters, not their value.
std::vector<uint8_t> withData(DDSHeaderFields fields, size_t dataBytes) {
  std::vector<uint8_t> file = DDSHeader(fields);
  file.resize(file.size() + dataBytes, 0x5A);
  return file;
}

DDSPlanResult plan(const std::vector<uint8_t>& file, DDSLevelPlan& out) {
  return PlanDDSLevels(file.data(), static_cast<uint32_t>(file.size()), out);
}

// A DXT1 block covers 4 x 4 pixels in 8 bytes, so 256 x 256 takes 64 * 64 * 8 = 32768 bytes. The 2
// x 2 and 1 x 1 levels still need one whole block, which is why the sizes stop falling at 8. The
// nine sizes add up to 43704, exactly the data supplied.
TEST(DDSLevelPlan, MipmappedDXT1LevelsDownToOneBlock) {
  DDSHeaderFields f;
  f.width = f.height = 256;
  f.mipCount = 9;
  DDSLevelPlan p;
  ASSERT_EQ(plan(withData(f, 43704), p), DDSPlanResult::Ok);
  EXPECT_TRUE(p.mipmapped);
  const uint64_t sizes[] = {32768, 8192, 2048, 512, 128, 32, 8, 8, 8};
  ASSERT_EQ(p.levels.size(), 9u);
  // Level data starts behind the 4-byte magic and the 124-byte header, and each level follows the
  // one before without a gap.
  uint64_t offset = 128;
  for (size_t level = 0; level < 9; ++level) {
    EXPECT_EQ(p.levels[level].size, sizes[level]) << level;
    EXPECT_EQ(p.levels[level].offset, offset) << level;
    EXPECT_TRUE(p.levels[level].hasData) << level;
    offset += sizes[level];
  }
  EXPECT_EQ(p.levels[8].width, 1u);
  EXPECT_EQ(p.format.internalFormat, uint32_t{GL_COMPRESSED_RGBA_S3TC_DXT1_EXT});
}

// The level count is the smaller of the stored count and the steps needed to bring the larger side
// to 1: for 64 x 16 that is 64, 32, 16, 8, 4, 2, 1, so 7 although the header says 30.
TEST(DDSLevelPlan, LevelCountsFollowTheFlagAndTheImageSize) {
  struct Case {
    uint32_t width, height, mipCount;
    bool flag;
    size_t levels;
  } cases[] = {
      {64, 64, 9, false, 1},  // without the flag one level, whatever the count
      {64, 64, 1, true, 1},   // a count of 1
      {64, 16, 30, true, 7},  // capped at the image size
      {1, 1, 5, true, 1},
  };
  for (const Case& c : cases) {
    DDSHeaderFields f;
    f.width = c.width;
    f.height = c.height;
    f.mipCount = c.mipCount;
    // The header writer sets the mipmap flag whenever the count is above zero. Writing zero keeps
    // the flag clear, and the count is then patched in at byte 28, giving a header whose count and
    // flag disagree.
    if (!c.flag) f.mipCount = 0;
    std::vector<uint8_t> file = DDSHeader(f);
    if (!c.flag) std::memcpy(file.data() + 28, &c.mipCount, 4);
    file.resize(file.size() + 8192);
    DDSLevelPlan p;
    ASSERT_EQ(plan(file, p), DDSPlanResult::Ok);
    EXPECT_EQ(p.levels.size(), c.levels) << c.width << "x" << c.height;
  }
}

TEST(DDSLevelPlan, ShortDataPlansStorageOnlyFromTheFirstShortLevel) {
  DDSHeaderFields f;
  f.width = f.height = 16;
  f.fourCC = "DXT5";
  f.mipCount = 5;  // 256, 64, 16, 16, 16 bytes
  DDSLevelPlan p;
  // After 256 and 64 bytes only 15 remain, one short of the third level. That level and those
  // behind it keep their place in the plan with hasData false, and the result is still Ok.
  ASSERT_EQ(plan(withData(f, 256 + 64 + 15), p), DDSPlanResult::Ok);
  const bool expected[] = {true, true, false, false, false};
  for (size_t level = 0; level < 5; ++level) EXPECT_EQ(p.levels[level].hasData, expected[level]);
  // A header alone still plans its levels, all without data.
  ASSERT_EQ(plan(DDSHeader(f), p), DDSPlanResult::Ok);
  EXPECT_FALSE(p.levels[0].hasData);
}

TEST(DDSLevelPlan, UncompressedFormats) {
  struct Case {
    uint32_t bits;
    bool alpha;
    uint32_t internal, format, type, unit;
    bool swap;
  } cases[] = {
      {32, true, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, false},
      {24, false, GL_COMPRESSED_RGB, GL_BGR, GL_UNSIGNED_BYTE, 3, false},
      {16, true, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, false},
      {16, false, GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, false},
  };
  for (const Case& c : cases) {
    DDSLevelPlan p;
    // 8 x 2 is 16 pixels, at most 4 bytes each, so 64 bytes of data cover the largest of the four
    // layouts.
    ASSERT_EQ(plan(withData(DDSRGB(8, 2, c.bits, c.alpha), 64), p), DDSPlanResult::Ok) << c.bits;
    EXPECT_EQ(p.format.internalFormat, c.internal);
    EXPECT_EQ(p.format.format, c.format);
    EXPECT_EQ(p.format.type, c.type);
    EXPECT_EQ(p.format.swapBytes, c.swap);
    EXPECT_EQ(p.levels[0].size, uint64_t{16} * c.unit);
  }
}

TEST(DDSLevelPlan, RefusedHeadersAndFormats) {
  std::vector<std::pair<std::vector<uint8_t>, DDSPlanResult>> cases;
  DDSHeaderFields good;
  std::vector<uint8_t> shortHeader = DDSHeader(good);
  // 127 bytes, one less than the magic and header need.
  shortHeader.pop_back();
  cases.push_back({shortHeader, DDSPlanResult::BadHeader});
  // Overwrites one 32-bit field of an otherwise good header at a byte offset from the start of the
  // file, so each case has a single reason to be refused.
  auto edit = [&](size_t at, uint32_t value, DDSPlanResult result, DDSHeaderFields f = {}) {
    std::vector<uint8_t> file = DDSHeader(f);
    std::memcpy(file.data() + at, &value, 4);
    cases.push_back({file, result});
  };
  edit(0, 0x20534444 + 1, DDSPlanResult::BadHeader);  // magic
  edit(4, 120, DDSPlanResult::BadHeader);             // header size
  edit(8, 0x1, DDSPlanResult::BadHeader);             // no pixel-format flag
  edit(8, 0x1000, DDSPlanResult::BadHeader);          // no caps flag
  edit(12, 0, DDSPlanResult::BadHeader);              // zero height
  edit(16, 0x10000000, DDSPlanResult::BadHeader);     // huge width
  edit(84, 0x34545844, DDSPlanResult::Unsupported);   // "DXT4"
  // The palette bit decides even with the RGB bit set beside it, and has its own result instead of
  // Unsupported.
  edit(80, 0x20 | 0x40, DDSPlanResult::Palette);
  edit(80, 0x2, DDSPlanResult::Unsupported);  // neither code nor RGB
  // 32-bit masks in RGBA order instead of BGRA.
  DDSHeaderFields rgba = DDSRGB(4, 4, 32, true);
  // Red and blue change places; the bit count and flags still match an accepted layout, so the
  // masks themselves must be compared.
  const uint32_t swapped[4] = {0xFF, 0xFF00, 0xFF0000, 0xFF000000};
  std::memcpy(rgba.masks, swapped, sizeof(swapped));
  cases.push_back({DDSHeader(rgba), DDSPlanResult::Unsupported});
  // 32-bit masks without the alpha flag.
  DDSHeaderFields noAlpha = DDSRGB(4, 4, 32, true);
  noAlpha.pixelFlags = 0x40;
  cases.push_back({DDSHeader(noAlpha), DDSPlanResult::Unsupported});
  for (size_t i = 0; i < cases.size(); ++i) {
    DDSLevelPlan p;
    // The printed index is the position in the list: 0 is the short header, then the edits in
    // order, then the two mask cases.
    EXPECT_EQ(plan(cases[i].first, p), cases[i].second) << i;
  }
  DDSLevelPlan p;
  // The length alone would pass the size check, so the null pointer has to be caught by itself.
  EXPECT_EQ(PlanDDSLevels(nullptr, 200, p), DDSPlanResult::BadHeader);
}

}  // namespace
}  // namespace orvix::test
