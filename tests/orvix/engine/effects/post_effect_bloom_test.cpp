// Bloom and HDR glow on the recording device: their passes, targets and
// constants, the blur tables, the blend constants only where the program
// has both, and the targets that do not follow the window.
#include <cmath>

#include "orvix/engine/effects/post_effect_bloom.h"
#include "post_effect_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::PostEffectBloom;

// The passes' targets, first three stages and programs, in order.
std::vector<std::string> passSteps(const PostEffectDevice& device) {
  // Keeps only the calls that begin with these prefixes, in recorded order, so viewports,
  // transforms, draws and constants drop out and a test compares just the wiring of the passes.
  return device.only({"target", "stage 0", "stage 1", "stage 2", "apply"});
}

// A table is 15 rows of four floats: the weight, the offset along the blur axis, and two zeros.
// Both tables share their offsets and differ only in their weights.
TEST_F(PostEffectTest, BlurTablesWeighTheFifteenTapsToOneAtTexelSteps) {
  const float t = 1.0f / 256.0f;
  for (const PostEffectBloom::BlurTable& table :
       {PostEffectBloom::bloomTable(t), PostEffectBloom::hdrTable(t)}) {
    float sum = 0.0f;
    for (int k = 0; k < PostEffectBloom::kTaps; ++k) {
      sum += table[k * 4];
      // The offsets are centred on tap 7. For a texel of 1/256, tap 0 gives -7 * 0.00390625 =
      // -0.02734375, tap 7 gives 0 and tap 14 gives +0.02734375.
      EXPECT_FLOAT_EQ(table[k * 4 + 1], static_cast<float>(k - 7) * 0.00390625f);
      EXPECT_EQ(table[k * 4 + 2], 0.0f);
      EXPECT_EQ(table[k * 4 + 3], 0.0f);
    }
    // The sum is compared with a tolerance because fifteen float additions may round. Weights
    // summing to one keep the blur from brightening or darkening the picture.
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(table[1], -0.02734375f);
    EXPECT_FLOAT_EQ(table[14 * 4 + 1], 0.02734375f);
  }
  EXPECT_FLOAT_EQ(PostEffectBloom::bloomTable(t)[0], 0.003968254f);
  EXPECT_FLOAT_EQ(PostEffectBloom::bloomTable(t)[7 * 4], 0.23809524f);
  EXPECT_FLOAT_EQ(PostEffectBloom::hdrTable(t)[7 * 4], 0.30f);
}

TEST_F(PostEffectTest, BloomDrawsExposureIntoBBlurIntoAAndTheBlendIntoTheOutput) {
  add({"PostEffectBloom"});
  frame();
  // t1 the scene texture, t2 and t3 targets A and B.
  EXPECT_EQ(passSteps(*device),
            (std::vector<std::string>{"target t3", "stage 0 t1", "apply bloom_exposure",
                                      "target t2", "stage 0 t3", "apply bloom_blur_x",
                                      "target none", "stage 0 t2", "stage 1 t1", "stage 2 none",
                                      "apply bloom_blur_y", "target none"}));
  // Texture names count from t1 but the deque counts from 0, so indices 1 and 2 are t2 and t3.
  for (int i : {1, 2}) {
    EXPECT_EQ(device->textures[i]->GetWidth(), 256u);
    EXPECT_EQ(device->textures[i]->GetHeight(), 256u);
  }
  const std::vector<std::string> constants = device->only({"constant"});
  ASSERT_EQ(constants.size(), 4u);
  EXPECT_EQ(constants[0], "constant 1 0 1 1.2 0 0 0");
  // A search for the prefix at position 0 only, so it means "starts with": kind 1, register 0, 15
  // registers, which is one register per tap.
  EXPECT_EQ(constants[1].rfind("constant 1 0 15 ", 0), 0u);
  EXPECT_EQ(constants[2], constants[1]) << "the final pass sends the same table";
  // The table fills registers 0 to 14, so the blend sits in the next one, 15.
  EXPECT_EQ(constants[3], "constant 1 15 1 0.7 0.5 0 0");
  // The recorded text rounds its values to six digits, so the table is checked against the raw
  // floats of the second upload, the horizontal blur's.
  const std::vector<float>& table = device->constants[1];
  const PostEffectBloom::BlurTable expected = PostEffectBloom::bloomTable(1.0f / 256.0f);
  EXPECT_EQ(table, std::vector<float>(expected.begin(), expected.end()));
}

TEST_F(PostEffectTest, HdrMeasuresTheFrameDownTheChainAndGlowsWithIt) {
  add({"PostEffectHDR"});
  frame();
  // t1 scene, t2 A, t3 B, t4..t7 the chain of 64, 16, 4 and 1.
  const uint32_t sides[] = {64, 16, 4, 1};
  // Index 3 is t4, the start of the chain; each side is a quarter of the one before, down to a
  // single texel that the exposure and final passes read as t7.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(device->textures[3 + i]->GetWidth(), sides[i]);
  EXPECT_EQ(passSteps(*device),
            (std::vector<std::string>{
                "target t4",        "stage 0 t1", "apply gray",           // the grey frame
                "target t5",        "stage 0 t4", "apply hdr_luminance",  // 64 to 16
                "target t6",        "stage 0 t5", "apply hdr_luminance",  // 16 to 4
                "target t7",        "stage 0 t6", "apply hdr_luminance",  // 4 to 1
                "target t2",        "stage 0 t1", "stage 1 t7",          "apply hdr_exposure",  //
                "target t3",        "stage 0 t2", "apply hdr_blur_x",                           //
                "target none",      "stage 0 t3", "stage 1 t1",          "stage 2 t7",
                "apply hdr_blur_y", "target none"}));
  const std::vector<std::string> constants = device->only({"constant"});
  // The grey and luminance passes send no constants, so the four are the exposure, the horizontal
  // table, then the final pass's table and blend.
  ASSERT_EQ(constants.size(), 4u);
  EXPECT_EQ(constants[0], "constant 1 0 1 0.3 0 0 0");
  EXPECT_EQ(constants[3], "constant 1 15 1 1.5 0.4 0 0");
  const PostEffectBloom::BlurTable expected = PostEffectBloom::hdrTable(1.0f / 256.0f);
  EXPECT_EQ(device->constants[1], std::vector<float>(expected.begin(), expected.end()));
}

// The final pass sends the table and the blend together or neither.
TEST_F(PostEffectTest, TheFinalPassesSetTheirConstantsOnlyWhenBothExist) {
  struct Case {
    const char* effect;
    const char* technique;
    std::vector<std::pair<std::string, int>> constants;
    size_t finalConstants;
  };
  // The expected count is two or zero, never one. In the last row the HDR program has the bloom's
  // blend name, which counts as having no blend constant.
  const Case cases[] = {
      {"PostEffectBloom", "bloom_blur_y", {{"vWeight_Offset", 0}, {"vBlendRatio", 15}}, 2},
      {"PostEffectBloom", "bloom_blur_y", {{"vWeight_Offset", 0}}, 0},
      {"PostEffectBloom", "bloom_blur_y", {{"vBlendRatio", 15}}, 0},
      {"PostEffectHDR", "hdr_blur_y", {{"vWeight_Offset", 0}, {"vBlendParam", 15}}, 2},
      {"PostEffectHDR", "hdr_blur_y", {{"vBlendParam", 15}}, 0},
      {"PostEffectHDR", "hdr_blur_y", {{"vWeight_Offset", 0}, {"vBlendRatio", 15}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.effect) + " with " + std::to_string(c.constants.size()));
    // The device reads this entry when it creates a program, so it is set before the new queue
    // loads the effect.
    device->programConstants[c.technique] = c.constants;
    queue = std::make_unique<orvix::engine::PostEffectQueue>();
    add({c.effect});
    frame();
    // Two constants come before the final pass.
    EXPECT_EQ(device->only({"constant"}).size(), 2 + c.finalConstants);
    EXPECT_EQ(applied().back(), std::string("apply ") + c.technique) << "drawn in every case";
  }
}

TEST_F(PostEffectTest, GlowTargetsStayAt256AcrossAResize) {
  add({"PostEffectBloom"});
  // The first frame loads the effect, so the targets exist before their pointers are taken.
  frame(800, 600);
  auto* bloom = dynamic_cast<PostEffectBloom*>(queue->effects()[0]);
  ASSERT_NE(bloom, nullptr);
  orvix::glrender::ITexture* a = bloom->targetA();
  orvix::glrender::ITexture* b = bloom->targetB();
  frame(1920, 1080);
  frame(320, 200);
  // The same pointer rules out a new texture, but a reload can resize a texture in place, so the
  // size is checked as well.
  EXPECT_EQ(bloom->targetA(), a);
  EXPECT_EQ(bloom->targetB(), b);
  EXPECT_EQ(a->GetWidth(), 256u);
  EXPECT_EQ(a->GetHeight(), 256u);
}

}  // namespace
}  // namespace orvix::test
