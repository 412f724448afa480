// The sample's shaders read back through the engine's shader-text reader:
// the opaque textured pass, the blended pass and the sky's pass, each with
// the states the set's materials rely on, and nothing logged.
#include <gtest/gtest.h>

#include <string>

#include "orvix/glrender/render_types.h"
#include "sample_tree.h"
#include "shader_fixture.h"

namespace orvix::sample {
namespace {

// Carries one read's outcome from read() to onlyPass(). The -1 in errorLine stands for no error,
// so a non-null shader with errorLine 12 is still refused.
struct ReadShader {
  glrender::IShader* shader = nullptr;
  int errorLine = -1;
};

class SampleShadersTest : public ::testing::Test {
 protected:
  // Runs even when a test body stops at a failed ASSERT, and before the members are destroyed, so
  // the shaders go while device_ and log_ both still exist.
  void TearDown() override { device_.shaders.reset(); }
  ReadShader read(const std::string& name) {
    ReadShader read;
    const std::string text = test::ReadWhole(tree_.data() / "data/skin/shader" / name);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return void and cannot stand in a
    // function that returns a value.
    EXPECT_TRUE(text.starts_with("!!Q5CS")) << name;
    read.shader = glrender::ReadShaderText(&device_, text.c_str(), &read.errorLine);
    return read;
  }
  // The one pass of the named shader file's shader, read without an error
  // line; null, with a failure, otherwise.
  const glrender::ShaderPassDesc* onlyPass(const std::string& name) {
    const ReadShader shader = read(name);
    if (shader.shader == nullptr || shader.errorLine != -1 || shader.shader->GetNumPasses() != 1) {
      ADD_FAILURE() << name << " does not read as one pass (line " << shader.errorLine << ")";
      return nullptr;
    }
    // Points into the pass itself, not a copy, so it must not be used after TearDown resets the
    // device's shaders.
    return &shader.shader->GetPass(0)->Desc();
  }

  test::SampleTree tree_;
  orvix::test::ShaderDevice device_;
  // Declared last, so it is built after the tree and the device and holds nothing logged during
  // their construction.
  orvix::test::CaptureAppender log_;
};

TEST_F(SampleShadersTest, TheOpaquePassDrawsTheTextureWithDepth) {
  ASSERT_TRUE(tree_.ok()) << tree_.error();
  const glrender::ShaderPassDesc* only = onlyPass("opaque.shader");
  ASSERT_NE(only, nullptr);
  const glrender::ShaderPassDesc& pass = *only;
  EXPECT_FALSE(pass.GetAlphaEnable());
  EXPECT_FALSE(pass.GetLightEnable());
  EXPECT_TRUE(pass.GetZTestEnable());
  EXPECT_TRUE(pass.GetZWriteEnable());
  // Must hold before stage 0 is queried below.
  ASSERT_EQ(pass.GetNumberStages(), 1);
  // Scale starts at 0, so the 1 expected below can only come from the call.
  int op = 0, arg1 = 0, arg2 = 0, arg3 = 0, scale = 0;
  pass.GetColorOp(0, &op, &arg1, &arg2, &arg3, &scale);
  EXPECT_EQ(scale, 1);
  EXPECT_TRUE(log_.messages().empty());
}

TEST_F(SampleShadersTest, TheBlendedPassBlendsByAlphaWithoutWritingDepth) {
  ASSERT_TRUE(tree_.ok()) << tree_.error();
  const glrender::ShaderPassDesc* only = onlyPass("blend.shader");
  ASSERT_NE(only, nullptr);
  const glrender::ShaderPassDesc& pass = *only;
  EXPECT_TRUE(pass.GetAlphaEnable());
  // With these factors a texel of alpha 0.25 adds a quarter of its colour to three quarters of
  // what is already drawn.
  EXPECT_EQ(pass.GetAlphaSrcBlend(), glrender::BLENDFUNC_SRCALPHA);
  EXPECT_EQ(pass.GetAlphaDestBlend(), glrender::BLENDFUNC_INV_SRCALPHA);
  EXPECT_TRUE(pass.GetAlphaTestEnable());
  EXPECT_TRUE(pass.GetZTestEnable());
  EXPECT_FALSE(pass.GetZWriteEnable());
  EXPECT_EQ(pass.GetNumberStages(), 1);
  EXPECT_TRUE(log_.messages().empty());
}

TEST_F(SampleShadersTest, TheSkyPassDrawsBehindEverythingUnfoggedAndUnlit) {
  ASSERT_TRUE(tree_.ok()) << tree_.error();
  const glrender::ShaderPassDesc* only = onlyPass("sky.shader");
  ASSERT_NE(only, nullptr);
  const glrender::ShaderPassDesc& pass = *only;
  // Looked up by the name the dome's skin uses, not by the file name; onlyPass() must have read
  // the file first.
  EXPECT_NE(device_.LookupShader("sample_sky"), nullptr);
  EXPECT_FALSE(pass.GetAlphaEnable());
  EXPECT_FALSE(pass.GetLightEnable());
  EXPECT_FALSE(pass.GetZTestEnable());
  EXPECT_FALSE(pass.GetZWriteEnable());
  EXPECT_TRUE(pass.GetNoFog());
  EXPECT_EQ(pass.GetCullMode(), glrender::CULLMODE_NONE);
  EXPECT_EQ(pass.GetNumberStages(), 1);
  EXPECT_TRUE(log_.messages().empty());
}

}  // namespace
}  // namespace orvix::sample
