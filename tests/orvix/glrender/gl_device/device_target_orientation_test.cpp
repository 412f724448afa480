// Render targets read the Direct3D 9 way up on the OpenGL device: a target
// whose top half is drawn red and bottom half green (clip-space y above 0
// red), then laid over the window with texture coordinates that put v = 0
// at the top, shows red at the top. The pattern is drawn and read with the
// fixed function and with translated programs, in every mix, with back
// faces culled while drawing into the target (the flip turns the winding
// round with it). A scissor rectangle and a viewport inside a target cut
// and place the picture where they do in the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Drawing into a target and laying it over the window, v = 0 at its top.
class TargetDrawing : public DevicePrograms {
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

class TargetOrientation : public TargetDrawing,
                          public ::testing::WithParamInterface<OrientationCase> {};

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

// A scissor rectangle or a viewport given inside a target (rows from the
// bottom, as in the window) cuts or places a white quad where it does in
// the window: the target laid over the window shows the picture drawn
// straight into the window, the quarter off the middle that the rectangle
// names white and the rest the clear colour, also for a rectangle set
// before the target is bound and for a target that is not square.
using TargetRectangles = TargetDrawing;

TEST_F(TargetRectangles, AScissorOrViewportInATargetCutsWhereItDoesInTheWindow) {
  constexpr int kQuarter = kSize / 4;
  const int rect[4] = {kQuarter / 2, kQuarter, kSize / 2, kQuarter};  // rows 16 to 31
  const int none[4] = {0, 0, 0, 0};
  enum Kind { kScissor, kViewport, kScissorBeforeTheTarget };
  const struct {
    const char* name;
    Kind kind;
    uint32_t targetWidth;
  } cases[] = {{"a scissor rectangle", kScissor, kSize},
               {"a viewport", kViewport, kSize},
               {"a scissor rectangle set before the target", kScissorBeforeTheTarget, kSize},
               {"a scissor rectangle in a wide target", kScissor, 2 * kSize}};
  // White through the rectangle on black.
  auto drawCut = [&](Kind kind, bool intoTarget, ITexture* target) {
    if (kind == kScissorBeforeTheTarget) device->SetScissorRect(rect);
    if (intoTarget) ASSERT_TRUE(device->SetRenderTarget(target));
    device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device->Clear(true, true, false);
    device->EnableTexture(kTexture2D, false);
    if (kind == kViewport)
      device->SetViewport(rect[0], rect[1], rect[2], rect[3]);
    else
      device->SetScissorRect(rect);
    device->SetStreamSource(quad(-1, -1, 1, 1, 0, 0xFFFFFFFFu), 0);
    device->RenderStreams(PRIMITIVE_QUADS, 1);
    device->SetScissorRect(none);
    device->SetViewport(0, 0, intoTarget ? static_cast<int>(target->GetWidth()) : kSize, kSize);
    if (intoTarget) ASSERT_TRUE(device->SetRenderTarget(nullptr));
  };
  int made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "$rectangles" + std::to_string(made++);
    AutoRef<ITexture> target = device->CreateTexture(name.c_str(), nullptr, c.targetWidth, kSize, 0,
                                                     0, kOrientationTargetFlags);
    ASSERT_TRUE(target);
    drawCut(c.kind, false, nullptr);
    std::vector<Rgba> window;
    for (int y = 0; y < kSize; y += 4)
      for (int x = 0; x < kSize; x += 4) window.push_back(pixel(x, y));
    drawCut(c.kind, true, target.get());
    readPattern(target.get(), false);
    size_t i = 0;
    int white = 0;
    for (int y = 0; y < kSize; y += 4)
      for (int x = 0; x < kSize; x += 4, ++i) {
        // The wide target's right half lies beyond the window.
        const int windowX = c.targetWidth == kSize ? x : x * 2;
        if (windowX >= kSize) continue;
        const Rgba seen = pixel(x, y);
        const Rgba expected =
            window[static_cast<size_t>(y / 4) * (kSize / 4) + static_cast<size_t>(windowX / 4)];
        EXPECT_TRUE(near(seen, expected))
            << x << "," << y << ": " << seen[0] << " " << seen[1] << " " << seen[2];
        if (seen[0] > 200) ++white;
      }
    EXPECT_GT(white, 0);
    device->FreeTexture(target.get());
  }
}

}  // namespace
}  // namespace orvix::test
