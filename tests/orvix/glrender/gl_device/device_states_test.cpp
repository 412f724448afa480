// The OpenGL device's setters: each enumeration value reaches OpenGL as its
// constant, values outside the enumeration are refused with their line, and
// markChanged raises the state-changed flag.
#include <GL/gl.h>
#include <GL/glext.h>

#include <functional>

#include "device_fixture.h"

namespace orvix::test {
namespace {

// The first value of the state. Some states answer more than one
// (GL_POLYGON_MODE gives the front's and the back's mode), so the driver
// gets room for four instead of writing past a single integer.
GLint Integer(GLenum what) {
  // The array starts at zero so that a query OpenGL refuses, which writes nothing, still returns a
  // defined 0.
  GLint values[4] = {};
  glGetIntegerv(what, values);
  return values[0];
}

using Device = GLDeviceTest;

// Each table below is indexed by the engine's enumeration value, so its order is the enumeration's
// and not OpenGL's; moving an entry breaks the match. Every setter here gets a valid value, which
// is why the log has to be empty at the end.
TEST_F(Device, EveryEnumerationValueReachesOpenGL) {
  // Value 0 is GL_LEQUAL and value 2 is GL_GEQUAL, whereas OpenGL numbers its own comparisons from
  // GL_NEVER upwards, so adding an offset to the value could not replace a table. Depth, alpha and
  // stencil tests share this one.
  const GLenum compare[] = {GL_LEQUAL, GL_LESS,     GL_GEQUAL, GL_GREATER,
                            GL_EQUAL,  GL_NOTEQUAL, GL_NEVER,  GL_ALWAYS};
  for (int i = 0; i < 8; ++i) {
    const auto func = static_cast<CompareFunc>(i);
    device->SetZFunc(func, false);
    EXPECT_EQ(Integer(GL_DEPTH_FUNC), GLint(compare[i])) << i;
    device->SetAlphaFunc(func, 0.5f, false);
    EXPECT_EQ(Integer(GL_ALPHA_TEST_FUNC), GLint(compare[i])) << i;
    device->SetStencilFunc(func, 3, 0xFF, false);
    EXPECT_EQ(Integer(GL_STENCIL_FUNC), GLint(compare[i])) << i;
  }
  const GLenum factors[] = {GL_ZERO,
                            GL_ONE,
                            GL_SRC_COLOR,
                            GL_DST_COLOR,
                            GL_SRC_ALPHA,
                            GL_DST_ALPHA,
                            GL_CONSTANT_COLOR,
                            GL_CONSTANT_ALPHA,
                            GL_ONE_MINUS_SRC_COLOR,
                            GL_ONE_MINUS_DST_COLOR,
                            GL_ONE_MINUS_SRC_ALPHA,
                            GL_ONE_MINUS_DST_ALPHA,
                            GL_ONE_MINUS_CONSTANT_COLOR,
                            GL_ONE_MINUS_CONSTANT_ALPHA};
  for (int i = 0; i < 14; ++i) {
    // The destination runs backwards through the same table, and since 13 is odd the two factors
    // differ at every step, so swapped arguments would show. At i = 2 the source is GL_SRC_COLOR
    // and the destination is entry 11, GL_ONE_MINUS_DST_ALPHA.
    device->SetBlendFunc(static_cast<BlendFactor>(i), static_cast<BlendFactor>(13 - i), false);
    EXPECT_EQ(Integer(GL_BLEND_SRC), GLint(factors[i])) << i;
    EXPECT_EQ(Integer(GL_BLEND_DST), GLint(factors[13 - i])) << i;
  }
  const GLenum stencil[] = {GL_KEEP,      GL_ZERO,   GL_REPLACE, GL_INCR_WRAP,
                            GL_DECR_WRAP, GL_INVERT, GL_INCR,    GL_DECR};
  for (int i = 0; i < 8; ++i) {
    // The middle argument is the depth-fail operation and runs the other way, so it never equals
    // its neighbours: i = 1 expects GL_ZERO, GL_INCR, GL_ZERO. In the table the wrapping increment
    // and decrement come before the clamping ones.
    device->SetStencilOp(static_cast<StencilOp>(i), static_cast<StencilOp>(7 - i),
                         static_cast<StencilOp>(i), false);
    EXPECT_EQ(Integer(GL_STENCIL_FAIL), GLint(stencil[i])) << i;
    EXPECT_EQ(Integer(GL_STENCIL_PASS_DEPTH_FAIL), GLint(stencil[7 - i])) << i;
    EXPECT_EQ(Integer(GL_STENCIL_PASS_DEPTH_PASS), GLint(stencil[i])) << i;
  }
  const GLenum fog[] = {GL_EXP, GL_EXP2, GL_LINEAR};
  for (int i = 0; i < 3; ++i) {
    device->SetFogMode(static_cast<FogMode>(i), false);
    EXPECT_EQ(Integer(GL_FOG_MODE), GLint(fog[i]));
  }
  const GLenum fill[] = {GL_FILL, GL_LINE, GL_POINT};
  // Counting down makes the first step a real change from OpenGL's initial GL_FILL and leaves the
  // device filling polygons again after the last one.
  for (int i = 2; i >= 0; --i) {
    device->SetFillMode(static_cast<FillMode>(i), false);
    EXPECT_EQ(Integer(GL_POLYGON_MODE), GLint(fill[i]));
    EXPECT_EQ(device->GetFillMode(), i);
  }
  const GLenum equations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_MAX, GL_MIN};
  for (int i = 0; i < 4; ++i) {
    device->SetBlendOp(static_cast<BlendOp>(i), false);
    EXPECT_EQ(Integer(GL_BLEND_EQUATION), GLint(equations[i]));
  }
  // OpenGL starts out with GL_SMOOTH, so reading GL_FLAT shows that the call arrived.
  device->SetShadeMode(SHADEMODE_FLAT, false);
  EXPECT_EQ(Integer(GL_SHADE_MODEL), GL_FLAT);
  device->SetCullMode(CULLMODE_FRONT, false);
  EXPECT_EQ(device->GetCullMode(), CULLMODE_FRONT);
  device->SetCullMode(CULLMODE_NONE, false);
  EXPECT_EQ(device->GetCullMode(), CULLMODE_NONE);
  // The cull state is changed here behind the device's back, right after it was given
  // CULLMODE_NONE. The getter must answer from OpenGL's current state; a remembered value would
  // still say CULLMODE_NONE.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT_AND_BACK);
  EXPECT_EQ(device->GetCullMode(), CULLMODE_ALL);
  EXPECT_TRUE(log.messages().empty());
}

TEST_F(Device, RefusalsLogAndMarkAsTheyShould) {
  // Each case holds the exact log line, whether the refused call still raises the state-changed
  // flag, and the call itself. All calls that take markChanged pass true, so a false in the second
  // column means the refusal returns without marking.
  const struct {
    const char* line;
    bool marks;
    std::function<void(IGLDevice&)> call;
  } cases[] = {
      {"[IGLDevice::SetCullMode] Invalid arguments: 4.\n", true,
       [](IGLDevice& d) { d.SetCullMode(static_cast<CullMode>(4), true); }},
      {"[IGLDevice::SetFillMode] Invalid arguments: 3.\n", true,
       [](IGLDevice& d) { d.SetFillMode(static_cast<FillMode>(3), true); }},
      {"[IGLDevice::SetShadeMode] Invalid arguments: 2.\n", true,
       [](IGLDevice& d) { d.SetShadeMode(static_cast<ShadeMode>(2), true); }},
      {"[IGLDevice::SetZFunc] Invalid arguments: 8.\n", true,
       [](IGLDevice& d) { d.SetZFunc(static_cast<CompareFunc>(8), true); }},
      {"[IGLDevice::SetAlphaFunc] Invalid arguments: -1, 0.500000.\n", true,
       [](IGLDevice& d) { d.SetAlphaFunc(static_cast<CompareFunc>(-1), 0.5f, true); }},
      {"[IGLDevice::SetFogMode] Invalid arguments: 3.\n", true,
       [](IGLDevice& d) { d.SetFogMode(static_cast<FogMode>(3), true); }},
      {"[IGLDevice::SetColorMaterial] Invalid arguments: 4.\n", true,
       [](IGLDevice& d) { d.SetColorMaterial(static_cast<ColorMaterial>(4), true); }},
      {"[IGLDevice::SetBlendOp] Invalid arguments: 4.\n", true,
       [](IGLDevice& d) { d.SetBlendOp(static_cast<BlendOp>(4), true); }},
      {"[IGLDevice::SetStencilOp] Invalid arguments: 8, 0, 0.\n", false,
       [](IGLDevice& d) {
         // One bad value is enough to refuse the whole call, and the line prints all three
         // arguments as numbers, the valid STENCILOP_KEEP as 0.
         d.SetStencilOp(static_cast<StencilOp>(8), STENCILOP_KEEP, STENCILOP_KEEP, true);
       }},
      {"[IGLDevice::SetStencilFunc] Invalid arguments: 9, 1, 255.\n", false,
       [](IGLDevice& d) { d.SetStencilFunc(static_cast<CompareFunc>(9), 1, 255, true); }},
      // A factor past the enumeration never reaches glBlendFunc.
      {"[IGLDevice::SetBlendFunc] Invalid arguments: 14, 1.\n", false,
       [](IGLDevice& d) { d.SetBlendFunc(static_cast<BlendFactor>(14), BLENDFUNC_ONE, true); }},
      {"[IGLDevice::SetFrontFace] Invalid arguments: 2.\n", false,
       [](IGLDevice& d) { d.SetFrontFace(static_cast<FrontFace>(2)); }},
      {"[IGLDevice::EnableTextureGen] Invalid arguments: 4, 1.\n", false,
       [](IGLDevice& d) { d.EnableTextureGen(static_cast<TexCoord>(4), true, true); }},
      {"[IGLDevice::SetTextureGenMode] Invalid arguments: 0, 6.\n", false,
       [](IGLDevice& d) { d.SetTextureGenMode(TEXCOORD_S, static_cast<TexGenMode>(6), true); }},
      {"[IGLDevice::SetTextureGenEyePlane] Invalid coord: 5.\n", false,
       [](IGLDevice& d) {
         const float plane[4] = {};
         d.SetTextureGenEyePlane(static_cast<TexCoord>(5), plane, true);
       }},
  };
  for (const auto& c : cases) {
    // The log and the flag carry over from case to case, so both are reset; otherwise the one-line
    // comparison would fail and a flag raised earlier would pass for this case's.
    log.clear();
    device->SetStateChanged(false);
    // This gives a known source factor to look for after the call: it must still be GL_ONE
    // whichever setter was refused.
    glBlendFunc(GL_ONE, GL_ZERO);
    c.call(*device);
    EXPECT_EQ(log.messages(), std::vector<std::string>{c.line});
    EXPECT_EQ(device->HasStateChanged(), c.marks) << c.line;
    EXPECT_EQ(Integer(GL_BLEND_SRC), GL_ONE) << c.line;
    // A bad enumerant handed on to OpenGL would leave an error here. Reading the error also clears
    // it, so one case cannot spoil the next.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.line;
  }
}

TEST_F(Device, PackedColoursAndClearValues) {
  device->SetClearColor(0x80FF0000u);  // bytes 0, 0, 255, 128 from the lowest up
  float c[4];
  device->GetClearColor(&c[0], &c[1], &c[2], &c[3]);
  EXPECT_EQ(std::vector<float>(c, c + 4), (std::vector<float>{0, 0, 1.0f, 128 / 255.0f}));
  // Here red comes from the highest byte and alpha from the lowest, the reverse of SetClearColor
  // above: 0xFF gives red 1.0 and 0x80 gives alpha 128/255. The getter packs the colour back in
  // the same order.
  device->SetAmbientColor(0xFF000080u);  // bytes 128, 0, 0, 255 from the lowest up
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, c);
  EXPECT_FLOAT_EQ(c[0], 1.0f);
  EXPECT_FLOAT_EQ(c[3], 128 / 255.0f);
  EXPECT_EQ(device->GetAmbientColor(), 0xFF000080u);
  // The colour comes back clamped to 0..1 and cut to whole 255ths: 2.0 gives 1.0, -1.0 gives 0,
  // and 0.5 * 255 = 127.5 is truncated to 127.
  device->SetGlobalColor(2.0f, 0.5f, -1.0f, 1.0f);
  device->GetGlobalColor(&c[0], &c[1], &c[2], &c[3]);
  EXPECT_EQ(std::vector<float>(c, c + 4), (std::vector<float>{1.0f, 127 / 255.0f, 0, 1.0f}));
}

TEST_F(Device, ClearIgnoresTheWriteMasksAndPutsThemBack) {
  device->SetClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  // OpenGL's own clear obeys the write masks, so with all four channels off the green can only
  // appear if Clear opens the mask for the duration and restores it afterwards.
  device->SetColorMask(false, false, false, false, false);
  device->Clear(true, false, false);
  EXPECT_TRUE(near(pixel(10, 10), {0, 255, 0, 255}));
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_FALSE(mask[0] || mask[1] || mask[2] || mask[3]);
  // Depth likewise: cleared to the pending value with writes off before
  // and after.
  device->EnableZWrite(false, false);
  device->SetClearDepth(0.25f);
  device->Clear(false, true, false);
  float depth = 0;
  ASSERT_TRUE(device->ReadDepthBuffer(10, 10, 1, 1, static_cast<PixelType>(6), &depth));
  EXPECT_NEAR(depth, 0.25f, 1e-3f);
  // Starting from GL_TRUE makes the check fail if the query writes nothing.
  GLboolean depthMask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  EXPECT_FALSE(depthMask);
  EXPECT_FALSE(device->ReadDepthBuffer(0, 0, 1, 1, static_cast<PixelType>(7), &depth));
  EXPECT_EQ(log.messages().back(), "[IGLDevice::ReadDepthBuffer] Invalid type: 7.\n");
}

TEST_F(Device, TextureGenerationAndCoordinateCounts) {
  // With a count of 2, generation is on for the first two coordinates, S and T, and off for R and
  // Q.
  device->SetTextureTransformFlags(7, 2);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S) && glIsEnabled(GL_TEXTURE_GEN_T));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_R) || glIsEnabled(GL_TEXTURE_GEN_Q));
  // Setting a mode also switches generation on for that coordinate, which the count above had left
  // off; TEXGEN_OFF switches it off again.
  device->SetTextureGenMode(TEXCOORD_R, TEXGEN_REFLECTION_MAP, false);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_R));
  GLint mode = 0;
  glGetTexGeniv(GL_R, GL_TEXTURE_GEN_MODE, &mode);
  EXPECT_EQ(mode, GL_REFLECTION_MAP);
  device->SetTextureGenMode(TEXCOORD_R, TEXGEN_OFF, false);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_R));
}

TEST_F(Device, CombinerArgumentsBecomeSourcesAndOperands) {
  // A known third source is set first, because an argument of TEXTUREARG_NONE must leave its
  // source alone.
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_CONSTANT);
  // The argument 0x4001 becomes the source GL_PREVIOUS with the complementing operand
  // GL_ONE_MINUS_SRC_COLOR, while the plain TEXTUREARG_TEXTURE gets GL_SRC_COLOR.
  device->SetTextureBlendColorOp(TEXTUREOP_ADD, static_cast<TexArg>(0x4001), TEXTUREARG_TEXTURE,
                                 TEXTUREARG_NONE, 1.0f, false);
  auto env = [](GLenum what) {
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, what, &value);
    return value;
  };
  EXPECT_EQ(env(GL_TEXTURE_ENV_MODE), GL_COMBINE);
  EXPECT_EQ(env(GL_COMBINE_RGB), GL_ADD);
  EXPECT_EQ(env(GL_OPERAND0_RGB), GL_ONE_MINUS_SRC_COLOR);
  EXPECT_EQ(env(GL_SOURCE0_RGB), GL_PREVIOUS);
  EXPECT_EQ(env(GL_OPERAND1_RGB), GL_SRC_COLOR);
  EXPECT_EQ(env(GL_SOURCE1_RGB), GL_TEXTURE);
  EXPECT_EQ(env(GL_SOURCE2_RGB), GL_CONSTANT);  // untouched
  // Alpha has its own combiner state, and its operands are the alpha variants: 0x4002 reads
  // GL_PRIMARY_COLOR through GL_ONE_MINUS_SRC_ALPHA.
  device->SetTextureBlendAlphaOp(TEXTUREOP_MODULATE, static_cast<TexArg>(0x4002),
                                 TEXTUREARG_CONSTANT, TEXTUREARG_NONE, 2.0f, false);
  EXPECT_EQ(env(GL_COMBINE_ALPHA), GL_MODULATE);
  EXPECT_EQ(env(GL_OPERAND0_ALPHA), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(env(GL_SOURCE0_ALPHA), GL_PRIMARY_COLOR);
  EXPECT_EQ(env(GL_SOURCE1_ALPHA), GL_CONSTANT);
  // Texturing is enabled directly so that TEXTUREOP_DISABLE has something to switch off.
  glEnable(GL_TEXTURE_2D);
  device->SetTextureBlendColorOp(TEXTUREOP_DISABLE, TEXTUREARG_NONE, TEXTUREARG_NONE,
                                 TEXTUREARG_NONE, 1.0f, false);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// OpenGL refuses scales other than 1, 2 and 4 and keeps the old one; the
// zero of a new pass's stage must not leave an earlier 4 in force.
TEST_F(Device, CombinerScalesOutsideOneTwoFourScaleByOne) {
  auto scaleOf = [](GLenum what) {
    GLfloat value = 0;
    glGetTexEnvfv(GL_TEXTURE_ENV, what, &value);
    return value;
  };
  // The order matters: 0 follows 4 and 3 follows 2, so a refused scale that left the previous one
  // standing would read 4 or 2 instead of 1.
  const struct { float given, rgb; } cases[] = {{4, 4}, {0, 1}, {2, 2}, {3, 1}, {-1, 1}, {1, 1}};
  for (const auto& c : cases) {
    device->SetTextureBlendColorOp(TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE,
                                   TEXTUREARG_NONE, c.given, false);
    device->SetTextureBlendAlphaOp(TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE,
                                   TEXTUREARG_NONE, c.given, false);
    EXPECT_EQ(scaleOf(GL_RGB_SCALE), c.rgb) << c.given;
    EXPECT_EQ(scaleOf(GL_ALPHA_SCALE), c.rgb) << c.given;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.given;
  }
}

TEST_F(Device, LightsTakeSlotsAndProgramOpenGL) {
  LightDesc light;
  light.type = LIGHT_DIRECTIONAL;
  light.direction[0] = 0;
  light.direction[2] = -1;
  // Nine lights are one more than the eight slots. Adding a light takes no slot; enabling it does.
  int handles[9];
  for (int& handle : handles) handle = device->AddLight(&light);
  // EnableLight returns the slot counted from one, so handles[7] gives 8 and lights GL_LIGHT7.
  // That leaves 0 free to mean that no slot was left, as for the ninth light.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(device->EnableLight(handles[i]), i + 1);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT7));
  EXPECT_EQ(device->EnableLight(handles[8]), 0);
  float position[4];
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  // A directional light is given to OpenGL as the reversed direction with w = 0: the direction (0,
  // 0, -1) becomes the position (0, 0, 1, 0), which points towards the light.
  EXPECT_EQ(std::vector<float>(position, position + 4), (std::vector<float>{0, 0, 1, 0}));
  // DisableLight returns the slot it frees, again counted from one: the third handle held slot 3,
  // which is GL_LIGHT2.
  EXPECT_EQ(device->DisableLight(handles[2]), 3);
  EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
}

}  // namespace
}  // namespace orvix::test
