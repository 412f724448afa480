// Render targets read the Direct3D 9 way up on the OpenGL device: a target
// whose top half is drawn red and bottom half green (clip-space y above 0
// red), then laid over the window with texture coordinates that put v = 0
// at the top, shows red at the top. The pattern is drawn and read with the
// fixed function and with translated programs, in every mix, with back
// faces culled while drawing into the target (the flip turns the winding
// round with it).
#include <gtest/gtest.h>

#include <string>

#include "device_program_fixture.h"

namespace orvix::test {
namespace {

constexpr uint32_t kOrientationTargetFlags = TEXTURE_2D | TEXTURE_NOMIPMAP | TEXTURE_RENDERTARGET;
constexpr uint32_t kOrientationRed = 0xFF0000FFu;  // 0xAABBGGRR
constexpr uint32_t kOrientationGreen = 0xFF00FF00u;

// The pattern's programs: the vertex colour through.
constexpr const char* kColourVertex =
    "vs_1_1\ndcl_position v0\ndcl_color v1\nmov oPos, v0\nmov oD0, v1\n";
constexpr const char* kColourPixel = "ps_2_0\ndcl v0\nmov oC0, v0\n";
// The reading programs: Direct3D 9's texture coordinates of the position
// (u = x / 2 + 1/2, v = 1/2 - y / 2) and the texture sampled there.
constexpr const char* kTexCoordVertex =
    "vs_2_0\ndef c0, 0.5, -0.5, 0, 0\ndef c1, 0.5, 0.5, 0, 0\ndcl_position v0\n"
    "mov oPos, v0\nmad oT0, v0, c0, c1\n";
constexpr const char* kSamplePixel =
    "ps_2_0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nmov oC0, r0\n";

struct OrientationCase {
  const char* name;
  bool drawWithPrograms;
  bool readWithPrograms;
};

const OrientationCase kOrientationCases[] = {
    {"fixed function into the target, fixed function reads", false, false},
    {"fixed function into the target, programs read", false, true},
    {"programs into the target, fixed function reads", true, false},
    {"programs into the target, programs read", true, true},
};

class TargetOrientation : public DevicePrograms,
                          public ::testing::WithParamInterface<OrientationCase> {
 protected:
  OGL_GPUProgram2* compiled(int type, const char* source) {
    OGL_GPUProgram2* made = program(type, "asm", "", source);
    EXPECT_TRUE(made->Compile()) << source;
    return made;
  }
  void bindPair(const char* vertexSource, const char* pixelSource) {
    device->BindGPUProgram(compiled(0, vertexSource));
    device->BindGPUProgram(compiled(1, pixelSource));
    device->CommitShaderConstants(0);
    device->CommitShaderConstants(1);
  }
  void unbindPair() {
    device->UnbindGPUProgram(0);
    device->UnbindGPUProgram(1);
  }
  // Red above clip-space y = 0, green below, with back faces culled.
  void drawPattern(bool withPrograms) {
    device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device->Clear(true, true, false);
    device->EnableTexture(kTexture2D, false);
    device->SetCullMode(CULLMODE_BACK, false);
    if (withPrograms) bindPair(kColourVertex, kColourPixel);
    device->SetStreamSource(quad(-1, 0, 1, 1, 0, kOrientationRed), 0);
    device->RenderStreams(PRIMITIVE_QUADS, 1);
    device->SetStreamSource(quad(-1, -1, 1, 0, 0, kOrientationGreen), 0);
    device->RenderStreams(PRIMITIVE_QUADS, 1);
    if (withPrograms) unbindPair();
    device->SetCullMode(CULLMODE_NONE, false);
  }
  // The target over the window, v = 0 at its top.
  void readPattern(ITexture* target, bool withPrograms) {
    device->SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    device->Clear(true, true, false);
    device->ActivateTextureLayer(0);
    device->BindTexture(target);
    device->SetTextureFilter(target, 0, FILTER_NEAREST, false);
    device->SetTextureFilter(target, 1, FILTER_NEAREST, false);
    if (withPrograms) {
      bindPair(kTexCoordVertex, kSamplePixel);
      device->SetStreamSource(quad(-1, -1, 1, 1, 0, 0xFFFFFFFFu), 0);
      device->RenderStreams(PRIMITIVE_QUADS, 1);
      unbindPair();
      return;
    }
    device->EnableTexture(kTexture2D, true);
    device->SetTextureBlendColorOp(TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE,
                                   TEXTUREARG_NONE, 1.0f, false);
    ASSERT_TRUE(device->Begin(PRIMITIVE_QUADS));
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      device->TexCoord(0, (c[0] + 1) / 2, (1 - c[1]) / 2);
      device->Vertex(c[0], c[1], 0);
    }
    device->End();
    device->EnableTexture(kTexture2D, false);
  }
};

TEST_P(TargetOrientation, TheTopOfATargetStaysOnTop) {
  const OrientationCase& c = GetParam();
  AutoRef<ITexture> target =
      device->CreateTexture("$orientation", nullptr, kSize, kSize, 0, 0, kOrientationTargetFlags);
  ASSERT_TRUE(target);
  ASSERT_TRUE(device->SetRenderTarget(target.get()));
  drawPattern(c.drawWithPrograms);
  ASSERT_TRUE(device->SetRenderTarget(nullptr));
  readPattern(target.get(), c.readWithPrograms);
  const struct {
    const char* where;
    int y;  // from the bottom of the window
    Rgba expected;
  } probes[] = {{"top", kSize - 8, {255, 0, 0, 255}}, {"bottom", 8, {0, 255, 0, 255}}};
  for (const auto& probe : probes) {
    const Rgba seen = pixel(kSize / 2, probe.y);
    EXPECT_TRUE(near(seen, probe.expected))
        << probe.where << ": " << seen[0] << " " << seen[1] << " " << seen[2];
  }
  // The engine's own winding and projection are the ones it gave.
  EXPECT_EQ(device->GetFrontFace(), FRONTFACE_CCW);
  float projection[16];
  device->GetTransform(TRANSFORM_PROJECTION, projection);
  EXPECT_EQ(projection[5], 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Mixes, TargetOrientation, ::testing::ValuesIn(kOrientationCases),
                         [](const ::testing::TestParamInfo<OrientationCase>& info) {
                           return std::string(info.param.drawWithPrograms ? "Programs" : "Fixed") +
                                  "Into" +
                                  (info.param.readWithPrograms ? "ProgramsRead" : "FixedRead");
                         });

// What OpenGL's stacks give back is what was loaded at the push, flipped or
// not: the engine's projection and winding come back as the engine set
// them, and OpenGL's follow the target bound at the pop.
using TargetFlipStacks = DeviceTextures;

TEST_F(TargetFlipStacks, PopsGiveTheEngineItsValuesAndOpenGLTheFlipInForce) {
  AutoRef<ITexture> target =
      device->CreateTexture("$flipstacks", nullptr, 16, 16, 0, 0, kOrientationTargetFlags);
  ASSERT_TRUE(target);
  auto glProjectionY = [] {
    float m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    return m[13];  // y's translation (column-major)
  };
  auto glWinding = [] {
    GLint winding = 0;
    glGetIntegerv(GL_FRONT_FACE, &winding);
    return winding;
  };
  orvix::math::Matrix44f raised;
  raised.MakeTranslation(0.0f, 0.5f, 0.0f);
  device->SetTransform(TRANSFORM_PROJECTION, raised.data());
  device->SetFrontFace(FRONTFACE_CCW);
  const struct {
    const char* name;
    bool boundAtPush, boundAtPop;
  } cases[] = {{"pushed on the screen, popped in the target", false, true},
               {"pushed in the target, popped on the screen", true, false},
               {"pushed and popped in the target", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(device->SetRenderTarget(c.boundAtPush ? target.get() : nullptr));
    device->PushMatrix(TRANSFORM_PROJECTION);
    device->PushRenderStates();
    ASSERT_TRUE(device->SetRenderTarget(c.boundAtPop ? target.get() : nullptr));
    device->SetTransform(TRANSFORM_PROJECTION, orvix::math::Matrix44f::Identity.data());
    device->SetFrontFace(FRONTFACE_CW);
    device->PopRenderStates();
    device->PopMatrix(TRANSFORM_PROJECTION);
    float projection[16];
    device->GetTransform(TRANSFORM_PROJECTION, projection);
    EXPECT_EQ(orvix::math::Matrix44f(projection), raised);
    EXPECT_EQ(device->GetFrontFace(), FRONTFACE_CCW);
    EXPECT_FLOAT_EQ(glProjectionY(), c.boundAtPop ? -0.5f : 0.5f);
    EXPECT_EQ(glWinding(), c.boundAtPop ? GL_CW : GL_CCW);
    ASSERT_TRUE(device->SetRenderTarget(nullptr));
    EXPECT_FLOAT_EQ(glProjectionY(), 0.5f);
    EXPECT_EQ(glWinding(), GL_CCW);
  }
}

}  // namespace
}  // namespace orvix::test
