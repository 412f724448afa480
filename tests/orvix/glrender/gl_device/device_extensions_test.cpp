// What the OpenGL device does when the driver lacks an extension: the
// capability table's flags are switched off for the test and put back.
#include <functional>

#include "device_fixture.h"
#include "orvix/glrender/gl_capabilities.h"

namespace orvix::test {
namespace {

// Switches extensions off for its lifetime.
class WithoutExtensions {
 public:
  // The names must be distinct: a repeated one would be saved as false the second time and end up
  // off after the restore. The loop reads names_ because the parameter has been moved from.
  explicit WithoutExtensions(std::vector<std::string> names) : names_(std::move(names)) {
    for (const std::string& name : names_) {
      saved_.push_back(GetGLCapabilities()->has(name));
      GetGLCapabilities()->setFlag(name, false);
    }
  }
  ~WithoutExtensions() {
    // Restoring the saved value instead of true keeps an extension off when the driver never had
    // it.
    for (size_t i = 0; i < names_.size(); ++i) GetGLCapabilities()->setFlag(names_[i], saved_[i]);
  }

 private:
  std::vector<std::string> names_;
  // Runs parallel to names_, with the same index for the same extension.
  std::vector<bool> saved_;
};

using Extensions = GLDeviceTest;

// Asks OpenGL itself, for the active texture unit, so the tests see what reached the driver.
GLint EnvMode() {
  GLint mode = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  return mode;
}

TEST_F(Extensions, PlainEnvironmentModesWithoutCombiners) {
  WithoutExtensions off(
      {"GL_NV_texture_env_combine4", "GL_ARB_texture_env_combine", "GL_EXT_texture_env_combine"});
  // For LERP the third argument picks the mode: a constant gives GL_BLEND and the diffuse colour
  // GL_DECAL. MODULATE4X, DOT3 and MULADD are expected to fall back to GL_REPLACE. Each of these
  // follows a case with another mode, so a call that set nothing would fail.
  const struct {
    TexOp op;
    TexArg arg3;
    GLint mode;
  } cases[] = {
      {TEXTUREOP_REPLACE, TEXTUREARG_NONE, GL_REPLACE},
      {TEXTUREOP_MODULATE, TEXTUREARG_NONE, GL_MODULATE},
      {TEXTUREOP_MODULATE4X, TEXTUREARG_NONE, GL_REPLACE},
      {TEXTUREOP_ADD, TEXTUREARG_NONE, GL_ADD},  // Mesa has the add extension
      {TEXTUREOP_DOT3, TEXTUREARG_NONE, GL_REPLACE},
      {TEXTUREOP_LERP, TEXTUREARG_CONSTANT, GL_BLEND},
      {TEXTUREOP_LERP, TEXTUREARG_DIFFUSE, GL_DECAL},
      {TEXTUREOP_MULADD, TEXTUREARG_NONE, GL_REPLACE},
  };
  for (const auto& c : cases) {
    device->SetTextureBlendColorOp(c.op, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE, c.arg3, 1.0f,
                                   false);
    EXPECT_EQ(EnvMode(), c.mode) << c.op;
  }
  // The alpha form does nothing at all without combiners.
  glEnable(GL_TEXTURE_2D);
  device->SetTextureBlendAlphaOp(TEXTUREOP_DISABLE, TEXTUREARG_NONE, TEXTUREARG_NONE,
                                 TEXTUREARG_NONE, 1.0f, false);
  // Texturing was enabled just before the call, so a disable that got through would show here.
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(Extensions, TheDotProductFollowsTheDecidingCombiner) {
  GLint combine = 0;
  {
    WithoutExtensions off({"GL_NV_texture_env_combine4"});  // the ARB one decides
    device->SetTextureBlendColorOp(TEXTUREOP_DOT3, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE,
                                   TEXTUREARG_NONE, 1.0f, false);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &combine);
    EXPECT_EQ(combine, GL_DOT3_RGBA_ARB);
  }
  {
    // The first block's guard has already put its flag back. The combine state still holds the dot
    // product from that block, so reading GL_MODULATE proves that this call wrote it.
    WithoutExtensions off({"GL_EXT_texture_env_dot3"});  // NV decides, no EXT dot product
    device->SetTextureBlendColorOp(TEXTUREOP_DOT3, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE,
                                   TEXTUREARG_NONE, 1.0f, false);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &combine);
    EXPECT_EQ(combine, GL_MODULATE);
  }
}

TEST_F(Extensions, MissingExtensionsAreNamedAndNothingIsSet) {
  WithoutExtensions off({"GL_EXT_blend_color", "GL_EXT_stencil_wrap", "GL_EXT_blend_subtract"});
  // Sets a known source factor directly in OpenGL, so that the read-back at the end can tell
  // whether the refused SetBlendFunc changed it.
  glBlendFunc(GL_ONE, GL_ZERO);
  device->SetBlendFunc(BLENDFUNC_CONSTCOLOR, BLENDFUNC_ONE, true);
  device->SetStencilOp(STENCILOP_KEEP, STENCILOP_INCR, STENCILOP_KEEP, true);
  device->SetBlendOp(BLENDOP_SUBTRACT, true);
  // The guard covers only capability flags, so the entry points are cleared by hand. This comes
  // after the subtract call, which is refused for its missing extension while blendEquation is
  // still there.
  device->Calls().blendEquation = nullptr;
  device->SetBlendOp(BLENDOP_ADD, true);
  device->Calls().blendColor = nullptr;
  device->SetBlendFactor(1, 1, 1, 1, true);
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{
                "[IGLDevice::SetBlendFunc] Need to have GL_EXT_blend_color extension.\n",
                "[IGLDevice::SetStencilOp] Need extension GL_EXT_stencil_wrap.\n",
                "[IGLDevice::SetBlendOp] No hardware support for blend subtract.\n",
                "[IGLDevice::SetBlendOp] No hardware support for blend min max.\n",
                "[IGLDevice::SetBlendFactor] Need extension GL_EXT_blend_color.\n"}));
  GLint source = 0;
  glGetIntegerv(GL_BLEND_SRC, &source);
  EXPECT_EQ(source, GL_ONE);
  // The refused calls must not leave the device reporting a state change either.
  EXPECT_FALSE(device->HasStateChanged());
}

}  // namespace
}  // namespace orvix::test
