// The render configuration: technique slots and interning, the overflow
// lines, the dynamic-shadow switch and the shadow forwarding, preferShader
// and the global functions.
#include "orvix/engine/material/skin2_config.h"
#include "material_fixture.h"
#include "orvix/glrender/render_config.h"

namespace orvix::test {
namespace {

using orvix::engine::Skin2Config;

// The hooks are lambdas that capture nothing, so what they record has to live in static members.
// These keep their values from one test to the next, and SetUp resets only enabledCalls.
struct ShadowProbe {
  static inline int enabledCalls = 0;
  static inline bool enabled = false;
  static inline int mapSize = 0;
  static inline bool highQuality = false;
  static inline float ranges[3] = {};
};

class Skin2ConfigTest : public MaterialTest {
 protected:
  void SetUp() override {
    MaterialTest::SetUp();
    orvix::engine::ShadowSettingsHooks hooks;
    hooks.setEnabled = [](bool on) {
      ++ShadowProbe::enabledCalls;
      ShadowProbe::enabled = on;
    };
    // The index goes straight into a three-element array, so a test may only pass 0 to 2.
    hooks.getRange = [](int i) { return ShadowProbe::ranges[i]; };
    hooks.setRange = [](int i, float v) { ShadowProbe::ranges[i] = v; };
    hooks.getMapSize = [] { return ShadowProbe::mapSize; };
    hooks.setMapSize = [](int size) { ShadowProbe::mapSize = size; };
    hooks.setHighQuality = [](bool on) { ShadowProbe::highQuality = on; };
    orvix::engine::SetShadowSettingsHooks(hooks);
    // Cleared after the hooks are installed, so a call made during installation is not counted
    // against the test.
    ShadowProbe::enabledCalls = 0;
  }
  void TearDown() override {
    // Empty hooks replace the probe's lambdas, because the configuration is a singleton and
    // outlives this fixture.
    orvix::engine::SetShadowSettingsHooks({});
    MaterialTest::TearDown();
  }
  Skin2Config& config = Skin2Config::getInstance();
};

// EXPECT_EQ on two const char* compares addresses, not text. Two separate buffers holding
// "water_hi" must therefore give the very same interned pointer, and that pointer must not be the
// caller's buffer.
TEST_F(Skin2ConfigTest, SlotsHoldInternedNamesAndDefaultWhenUnset) {
  EXPECT_EQ(config.GetTechName(200), config.internName("default"));
  std::string a = "water_hi", b = "water_hi";
  EXPECT_EQ(config.internName(a.c_str()), config.internName(b.c_str()));
  EXPECT_NE(config.internName(a.c_str()), a.c_str());
  EXPECT_EQ(config.SetTechName(7, a.c_str()), config.internName("water_hi"));
  EXPECT_EQ(config.GetTechName(7), config.internName("water_hi"));
  // Slots survive the test in the singleton, so slot 7 is put back.
  config.SetTechName(7, "default");
}

// 256 is the first type past the end, so valid slots run from 0 to 255. A refused call returns
// null and logs the type, and the setter logs the name as well.
TEST_F(Skin2ConfigTest, TypesOf256AndMoreAreRefused) {
  EXPECT_EQ(config.GetTechName(256), nullptr);
  EXPECT_TRUE(logged("[Skin2Config::GetTechName(256)] type overflow"));
  EXPECT_EQ(config.SetTechName(300, "x"), nullptr);
  EXPECT_TRUE(logged("[Skin2Config::SetTechName(300, x)] type overflow"));
}

// The switch is on while at least one slot holds a name containing dyna_shadow, at the front or
// further in. Clearing slot 5 leaves it on because of slot 6, and clearing slot 6 turns it off.
TEST_F(Skin2ConfigTest, DynamicShadowsFollowTheSlots) {
  config.SetTechName(5, "lit_dyna_shadow");
  EXPECT_TRUE(ShadowProbe::enabled);
  config.SetTechName(6, "dyna_shadow_b");
  config.SetTechName(5, "default");
  EXPECT_TRUE(ShadowProbe::enabled) << "slot 6 still names one";
  config.SetTechName(6, "default");
  EXPECT_FALSE(ShadowProbe::enabled);
  const int calls = ShadowProbe::enabledCalls;
  config.SetTechName(6, config.GetTechName(6));
  EXPECT_EQ(ShadowProbe::enabledCalls, calls) << "the very pointer again";
  std::string copy = "default";
  // The copy has the same text at another address, so it gets past the pointer check that stopped
  // the previous call, and the hook runs again with an unchanged answer.
  config.SetTechName(6, copy.c_str());
  EXPECT_EQ(ShadowProbe::enabledCalls, calls + 1) << "an equal text re-evaluates";
}

TEST_F(Skin2ConfigTest, ShadowValuesAreForwarded) {
  config.setShadowHighQuality(true);
  EXPECT_TRUE(config.getShadowHighQuality());
  EXPECT_EQ(ShadowProbe::mapSize, 2048);
  EXPECT_TRUE(ShadowProbe::highQuality);
  config.setShadowHighQuality(false);
  EXPECT_FALSE(config.getShadowHighQuality());
  EXPECT_EQ(ShadowProbe::mapSize, 1024);
  EXPECT_FALSE(ShadowProbe::highQuality);
  config.setShadowRange(1, 42.0f);
  EXPECT_FLOAT_EQ(ShadowProbe::ranges[1], 42.0f);
  EXPECT_FLOAT_EQ(config.getShadowRange(1), 42.0f);
}

TEST_F(Skin2ConfigTest, PreferShaderNeedsBothProfilesAndConstants) {
  orvix::glrender::RenderConfig* record = orvix::glrender::GetRenderConfig();
  // The record is shared through a pointer, so a copy is kept to restore it at the end.
  const orvix::glrender::RenderConfig saved = *record;
  record->shaderProfiles = {"arbvp1", "arbfp1"};
  record->maxVertexConstants = 256;
  config.resetPreferShader();
  EXPECT_FALSE(config.preferShader());
  record->shaderProfiles = {"vs_2_0", "ps_2_0"};
  EXPECT_FALSE(config.preferShader()) << "computed once";
  config.resetPreferShader();
  EXPECT_TRUE(config.preferShader());
  // One constant below the 256 that passed with the same profiles, which pins the limit.
  record->maxVertexConstants = 255;
  config.resetPreferShader();
  EXPECT_FALSE(config.preferShader());
  *record = saved;
  // Drops the answer cached from the altered record, so that the next caller computes it from the
  // restored one.
  config.resetPreferShader();
}

TEST_F(Skin2ConfigTest, GlobalFunctionsSetTheColours) {
  orvix::engine::Cooldown_SetColor(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_FLOAT_EQ(config._vCooldownColor.w, 0.4f);
  orvix::engine::Cartoon_SetOutlineColor(1, 0.5f, 0);
  EXPECT_FLOAT_EQ(config._vCartoonOutlineColor.y, 0.5f);
  orvix::engine::Cartoon_SetOutlineWidth(0.01f);
  EXPECT_FLOAT_EQ(config._fCartoonOutlineWidth, 0.01f);
  orvix::engine::Cooldown_SetColor(0, 0, 0, 0.75f);
}

}  // namespace
}  // namespace orvix::test
