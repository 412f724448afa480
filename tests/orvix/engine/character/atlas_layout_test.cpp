// The atlas renderers' layouts: defaults, setters, the "engine.xml"
// elements, the checks of sizes as read, and the plan of a region's copy
// with its clipping, its refusals and its level choice.
#include <gtest/gtest.h>

#include "orvix/engine/character/atlas_layout.h"
#include "orvix/engine/config.h"
#include "orvix/glrender/render_config.h"
#include "support/atlas_layout_writer.h"
#include "support/capture_appender.h"

namespace orvix::test {
namespace {

using orvix::engine::AtlasLayout;
using orvix::engine::LayoutRegion;
using orvix::engine::PlanRegionCopy;
using orvix::engine::RegionCopy;

// cv() and s2() hand out layouts shared by the whole process, and so is the render configuration.
// They are reset on both sides of a test, so that neither an earlier test nor this one leaves
// changed regions, sizes or a texture limit behind.
class AtlasLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { AtlasLayout::resetDefaults(); }
  void TearDown() override {
    AtlasLayout::resetDefaults();
    orvix::glrender::GetRenderConfig()->maxTextureSize = 0;
  }
  CaptureAppender log_;
};

// A region is a fraction of the target, so the same slot gives other texels in other targets: slot
// 3 of s2 starts at 0.75 and 0.5 and is 0.25 wide, which in 512 texels is 384, 256 and 128. The
// 256-wide source is then read at level 1, where it is 128 wide. Some slots have a region but give
// no copy; region() still returns them.
TEST_F(AtlasLayoutTest, DefaultRegionsGiveTheirTexelsAndLevels) {
  struct Case {
    const char* what;
    AtlasLayout& layout;
    int32_t id;
    uint32_t target[2];
    // The level counts are full mip chains, 256 down to 1 being 9 levels, except in the "level
    // capped" row. There 512 into 64 would call for level 3, but two levels end at 1.
    uint32_t sourceWidth, sourceLevels;
    bool planned;
    RegionCopy expected;
  };
  const Case cases[] = {
      {"cv slot 3", AtlasLayout::cv(), 3, {1024, 1024}, 256, 9, true, {768, 512, 256, 256, 0}},
      {"s2 slot 3", AtlasLayout::s2(), 3, {512, 512}, 256, 9, true, {384, 256, 128, 128, 1}},
      {"s2 strip of slot 3",
       AtlasLayout::s2(),
       17,
       {1024, 128},
       128,
       8,
       true,
       {384, 0, 128, 128, 0}},
      {"cv slot 10", AtlasLayout::cv(), 10, {1024, 1024}, 256, 9, false, {}},
      {"s2 slot 11", AtlasLayout::s2(), 11, {512, 512}, 256, 9, false, {}},
      {"s2 strip of slot 8", AtlasLayout::s2(), 22, {1024, 128}, 256, 9, false, {}},
      // 512 wide into 256, 300 and 512 texels: levels 1, 1 and 0.
      {"into 256", AtlasLayout::cv(), 3, {1024, 1024}, 512, 10, true, {768, 512, 256, 256, 1}},
      {"into 300", AtlasLayout::s2(), 8, {600, 600}, 512, 10, true, {300, 0, 300, 300, 1}},
      {"into 512", AtlasLayout::s2(), 8, {1024, 1024}, 512, 10, true, {512, 0, 512, 512, 0}},
      // A source of two levels is read at its last one, however small the region.
      {"level capped", AtlasLayout::cv(), 3, {256, 256}, 512, 2, true, {192, 128, 64, 64, 1}},
  };
  for (const Case& c : cases) {
    const LayoutRegion* region = c.layout.region(c.id);
    ASSERT_NE(region, nullptr) << c.what;
    RegionCopy plan;
    EXPECT_EQ(PlanRegionCopy(*region, c.target[0], c.target[1], c.sourceWidth, c.sourceLevels, plan,
                             "Test"),
              c.planned)
        << c.what;
    // A refused plan has no expected values to compare.
    if (!c.planned) continue;
    EXPECT_EQ(plan.x, c.expected.x) << c.what;
    EXPECT_EQ(plan.y, c.expected.y) << c.what;
    EXPECT_EQ(plan.width, c.expected.width) << c.what;
    EXPECT_EQ(plan.height, c.expected.height) << c.what;
    EXPECT_EQ(plan.level, c.expected.level) << c.what;
  }
  // An id outside the layout gives null, also a negative one, so callers must check before they
  // use the region.
  EXPECT_EQ(AtlasLayout::cv().region(12), nullptr);
  EXPECT_EQ(AtlasLayout::s2().region(24), nullptr);
  EXPECT_EQ(AtlasLayout::s2().region(-1), nullptr);
}

// Regions from the configuration may reach past the texture or be thinner
// than a texel: clipped to the target, or refused with the Info line.
TEST_F(AtlasLayoutTest, RegionsOutsideTheTargetAreClippedAndThinOnesRefused) {
  // The level follows the size of the region before clipping. In the first row 0.5 of 256 is 128
  // texels, so level 1 of the 256-wide source is used, although only 64 texels remain after the
  // cut at the right edge. Sizes are cut down to whole texels: 0.003 of 256 is 0.768, which
  // becomes 0 and is refused.
  struct Case {
    LayoutRegion region;
    bool planned;
    // The last two numbers are where the copy starts in the source. A region starting at -0.25 of
    // 256 loses its first 64 texels, so the source is read from 64 on and not from 0; otherwise
    // the picture would shift.
    RegionCopy expected;
  };
  const Case cases[] = {
      {{0.75f, 0.75f, 0.5f, 0.5f}, true, {192, 192, 64, 64, 1, 0, 0}},
      {{-0.25f, -0.5f, 0.5f, 1.0f}, true, {0, 0, 64, 128, 1, 64, 128}},
      {{0.5f, 0.5f, 0.001f, 0.5f}, false, {}},  // RW of 0
      {{0.5f, 0.5f, 0.5f, 0.003f}, false, {}},  // RH of 0
      {{1.5f, 0.0f, 0.5f, 0.5f}, false, {}},    // wholly right of it
      {{-1.0f, 0.0f, 0.5f, 0.5f}, false, {}},   // wholly left of it
      {{0.0f, 0.0f, 1e30f, 1e30f}, true, {0, 0, 256, 256, 0}},
  };
  for (const Case& c : cases) {
    // Emptied for each row, so that the line found below belongs to this refusal.
    log_.clear();
    RegionCopy plan;
    EXPECT_EQ(PlanRegionCopy(c.region, 256, 256, 256, 9, plan, "CharacterRenderCv"), c.planned)
        << c.region.x << " " << c.region.w;
    if (!c.planned) {
      EXPECT_TRUE(log_.contains("[CharacterRenderCv::setTex] Region (")) << c.region.x;
      continue;
    }
    EXPECT_EQ(plan.x, c.expected.x);
    EXPECT_EQ(plan.y, c.expected.y);
    EXPECT_EQ(plan.width, c.expected.width);
    EXPECT_EQ(plan.height, c.expected.height);
    EXPECT_EQ(plan.level, c.expected.level);
    EXPECT_EQ(plan.sourceX, c.expected.sourceX);
    EXPECT_EQ(plan.sourceY, c.expected.sourceY);
    // Holds for every planned row, even the one 1e30 wide: a copy never leaves the target.
    EXPECT_LE(plan.x + plan.width, 256);
    EXPECT_LE(plan.y + plan.height, 256);
  }
}

// setLayoutSizes takes all numbers or none. cv takes two numbers, which fill all six of its sizes;
// s2 takes four, one for each size.
TEST_F(AtlasLayoutTest, SizesAreCheckedAsReadAndBadOnesKeepThePreviousSizes) {
  orvix::glrender::GetRenderConfig()->maxTextureSize = 4096;
  const int32_t cvTwo[] = {2048, 2048};
  ASSERT_TRUE(AtlasLayout::cv().setLayoutSizes(cvTwo, 2));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(AtlasLayout::cv().size(i), 2048) << i;
  const int32_t s2[] = {256, 256, 512, 64};
  ASSERT_TRUE(AtlasLayout::s2().setLayoutSizes(s2, 4));
  EXPECT_EQ(AtlasLayout::s2().size(3), 64);
  const struct {
    const char* what;
    // The bad number stands at different places, so each position tried has to be checked before
    // anything is stored.
    int32_t sizes[4];
  } refused[] = {{"negative", {-512, 512, 512, 512}},
                 {"not a power of two", {512, 300, 512, 512}},
                 {"above the device", {8192, 512, 512, 512}},
                 {"the key's limit", {65536, 512, 512, 512}},
                 {"zero", {512, 512, 0, 512}}};
  // With the device limit at 0, a refusal of the other rows cannot come from the device: 65536 is
  // a power of two and still fails.
  orvix::glrender::GetRenderConfig()->maxTextureSize = 0;
  for (const auto& c : refused) {
    if (std::string(c.what) == "above the device")
      orvix::glrender::GetRenderConfig()->maxTextureSize = 4096;
    log_.clear();
    EXPECT_FALSE(AtlasLayout::s2().setLayoutSizes(c.sizes, 4)) << c.what;
    EXPECT_TRUE(log_.contains("[CharacterRenderS2::setLayoutSizes] Invalid texture size"))
        << c.what;
    // In the "zero" row the first two numbers are valid, yet size 0 must still be 256 and not 512.
    EXPECT_EQ(AtlasLayout::s2().size(0), 256) << c.what;
    EXPECT_EQ(AtlasLayout::s2().size(2), 512) << c.what;
    orvix::glrender::GetRenderConfig()->maxTextureSize = 0;
  }
  // The valid height does not rescue the zero width; the 2048 set above stays.
  const int32_t cvZeroWidth[] = {0, 512};
  EXPECT_FALSE(AtlasLayout::cv().setLayoutSizes(cvZeroWidth, 2));
  EXPECT_EQ(AtlasLayout::cv().size(4), 2048);
}

TEST_F(AtlasLayoutTest, TheEngineConfigurationFillsBothLayouts) {
  // Has to come before the text is read, since it connects the layout elements to the
  // configuration reader.
  orvix::engine::InstallAtlasLayoutConfig();
  using orvix::test::LayoutElement;
  // The flag at the front of each element chooses the layout, true for cv and false for s2.
  // Entries without an id or with an id the layout lacks, 40 for s2 and 12 for cv, are passed
  // over, and the entries beside them still apply. Bad sizes do not fail the reading either.
  ASSERT_TRUE(orvix::engine::Config::instance().initializeFromText(orvix::test::EngineLayoutXml(
      {LayoutElement{false,
                     "256,256,512,64",
                     {{12, 0.5f, 0.25f, 0.125f, 0.125f},
                      {{}, 0.9f, 0.9f, 0.1f, 0.1f},  // no id: skipped
                      {40, 0.9f, 0.9f, 0.1f, 0.1f}}},
       LayoutElement{
           true, "0,512", {{12, 0.5f, 0.5f, 0.5f, 0.5f}, {2, 0.125f, 0.25f, 0.5f, 0.75f}}}})));
  const LayoutRegion* s2Region = AtlasLayout::s2().region(12);
  EXPECT_FLOAT_EQ(s2Region->x, 0.5f);
  EXPECT_FLOAT_EQ(s2Region->w, 0.125f);
  EXPECT_EQ(AtlasLayout::s2().size(0), 256);
  EXPECT_EQ(AtlasLayout::s2().size(3), 64);
  EXPECT_FLOAT_EQ(AtlasLayout::cv().region(2)->y, 0.25f);
  EXPECT_FLOAT_EQ(AtlasLayout::cv().region(2)->h, 0.75f);
  EXPECT_EQ(AtlasLayout::cv().size(0), 1024);  // "0,512" changes nothing
  ASSERT_TRUE(orvix::engine::Config::instance().initializeFromText(
      orvix::test::EngineLayoutXml({LayoutElement{true, "2048,2048", {}}})));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(AtlasLayout::cv().size(i), 2048) << i;
  // The hooks belong to the Config shared by the process; left in place, a configuration read by a
  // later test would change the layouts.
  orvix::engine::Config::setHooks({});
}

}  // namespace
}  // namespace orvix::test
