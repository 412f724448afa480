// The post effects' tuning functions through the script state: their
// defaults, values stored unchanged, a failed conversion that changes
// nothing, and the depth-of-field values reaching the pass.
#include "orvix/engine/effects/post_effect_tuning.h"
#include "post_effect_fixture.h"

namespace orvix::test {
namespace {

// Calls the tuning functions as scripts do, through Lua text, then reads the values back or looks
// at the constants the device recorded. The values are shared by the whole process, so TearDown
// restores the defaults that the getter test expects to find, whatever order the tests run in.
class PostEffectScriptTest : public PostEffectTest {
 protected:
  void SetUp() override {
    PostEffectTest::SetUp();
    // A static local runs its initializer once per process, so the functions are registered once
    // although SetUp runs for each test.
    static const bool registered = [] {
      orvix::engine::registerPostEffectFunctions();
      return true;
    }();
    (void)registered;
  }
  // The process-wide values back to their defaults for the next test.
  void TearDown() override {
    ASSERT_TRUE(LuaManager::getInstance()->DoString(
        "DoF_SetParam(0.04, 0.08, 0.5) HDR_SetBloomParam(0.4) HDR_SetLuminanceParam(1.5) "
        "HDR_SetExposureParam(0.3) Bloom_SetBloomBlendRatio(0.5) "
        "Bloom_SetColorBlendRatio(0.7) Bloom_SetExposureParam(1.2)"));
    PostEffectTest::TearDown();
  }
  static void run(const std::string& text) {
    // A fatal assertion needs a void function and leaves only run, not the test that called it.
    ASSERT_TRUE(LuaManager::getInstance()->DoString(text.c_str())) << text;
  }
};

TEST_F(PostEffectScriptTest, GettersStartAtTheDefaultsAndSettersStoreValuesUnchanged) {
  struct Row {
    const char* getter;
    const char* setter;
    float initial;
  };
  const Row rows[] = {
      {"Bloom_GetExposureParam", "Bloom_SetExposureParam", 1.2f},
      {"Bloom_GetColorBlendRatio", "Bloom_SetColorBlendRatio", 0.7f},
      {"Bloom_GetBloomBlendRatio", "Bloom_SetBloomBlendRatio", 0.5f},
      {"HDR_GetExposureParam", "HDR_SetExposureParam", 0.3f},
      {"HDR_GetLuminanceParam", "HDR_SetLuminanceParam", 1.5f},
      {"HDR_GetBloomParam", "HDR_SetBloomParam", 0.4f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.getter);
    const std::string get = std::string(row.getter) + "()";
    EXPECT_FLOAT_EQ(static_cast<float>(luaNumber(get.c_str())), row.initial);
    // Negative, zero and large values would each show a clamp.
    for (float value : {-3.0f, 0.0f, 1000.25f}) {
      run(std::string(row.setter) + "(" + std::to_string(value) + ")");
      EXPECT_FLOAT_EQ(static_cast<float>(luaNumber(get.c_str())), value) << "no clamping";
    }
    // A value the binding cannot convert is refused and changes nothing.
    EXPECT_FALSE(
        LuaManager::getInstance()->DoString((std::string(row.setter) + "('much')").c_str()));
    // 1000.25 is the last value the loop stored, so the refused call left it alone.
    EXPECT_FLOAT_EQ(static_cast<float>(luaNumber(get.c_str())), 1000.25f);
  }
  EXPECT_EQ(luaNumber("type(DoF_SetParam) == 'function' and 1 or 0"), 1);
  EXPECT_EQ(luaNumber("DoF_GetParam == nil and 1 or 0"), 1) << "no getter for depth of field";
}

TEST_F(PostEffectScriptTest, DepthOfFieldValuesReachThePassWithAZeroFourth) {
  add({"PostEffectDoF"});
  // Set after the effect was added, so the frame must pick up the current values.
  run("DoF_SetParam(1, 2, 3)");
  frame();
  const std::vector<std::string> parameters = {"constant 1 2 1 1 2 3 0"};
  EXPECT_EQ(device->only({"constant"}), parameters);
  run("Bloom_SetExposureParam(-3)");
  // A fresh queue drops DoF, so the constants recorded next are Bloom's, starting with the
  // unclamped -3.
  queue = std::make_unique<orvix::engine::PostEffectQueue>();
  add({"PostEffectBloom"});
  frame();
  EXPECT_EQ(device->only({"constant"}).front(), "constant 1 0 1 -3 0 0 0");
}

}  // namespace
}  // namespace orvix::test
