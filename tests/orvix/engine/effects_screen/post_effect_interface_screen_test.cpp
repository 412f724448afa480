// The interface drawn after the post effects on the OpenGL device under
// Xvfb: a quad through the interface toolkit's own shader, placed as the
// interface places its widgets (its corners from its own origin, the
// widget's place on the screen in the projection), lands where it lands
// without the effect. The frame is smaller than the window and than the
// bloom's own targets, as a game window is not their size.
#include <functional>

#include "orvix/engine/material/pass2.h"
#include "orvix/glrender/interface_shader_text.h"
#include "post_effect_screen_fixture.h"

namespace orvix::test {
namespace {

constexpr int kFrameWidth = 200, kFrameHeight = 150;
// The quad's rectangle in the frame's pixels, rows from the top: away from
// the frame's centre, where a quad drawn without its placement would land.
constexpr int kQuadX = 16, kQuadY = 100, kQuadWidth = 64, kQuadHeight = 24;
constexpr uint8_t kQuadColour[3] = {0xE0, 0x50, 0x20};

class PostEffectInterfaceScreen : public PostEffectScreen {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PostEffectScreen::SetUp());
    // The device of the suite keeps the shader it loaded once.
    int errorLine = 0;
    shader_ = device->LookupShader("GUI");
    if (shader_ == nullptr)
      shader_ = device->LoadShader(gl::InterfaceShaderText(0).c_str(), &errorLine);
    ASSERT_NE(shader_, nullptr) << "line " << errorLine;
    buildQuad();
  }

  // The quad's corners from its top left in clip units of the frame; the
  // projection carries it to its place, as the interface's widgets are.
  void buildQuad() {
    const float w = 2.0f * kQuadWidth / kFrameWidth, h = 2.0f * kQuadHeight / kFrameHeight;
    const float corners[4][2] = {{0, 0}, {0, -h}, {w, -h}, {w, 0}};
    const uint32_t colour = 0xFF000000u | kQuadColour[2] << 16 | kQuadColour[1] << 8 |
                            kQuadColour[0];  // A, B, G, R from the top byte
    const uint32_t colours[4] = {colour, colour, colour, colour};
    for (const auto& corner : corners) {
      quad_.addPosition(corner[0], corner[1], 0.5f);
      quad_.addTexCoord(0, 0.0f, 0.0f);
    }
    quad_.addColors(colours, 4);
    quad_._streamFlags = orvix::engine::RenderDatas::kPositionFlag |
                         orvix::engine::RenderDatas::kColorFlag |
                         orvix::engine::RenderDatas::stageBits(0, 2);
    quad_._indexed = false;
    quad_._primitiveType = gl::PRIMITIVE_TRIANGLE_FAN;
    quad_._primitiveCount = 2;
  }

  // The frame's picture, what the case draws over it, then the interface
  // quad as the render queue draws a screen-space batch of the interface.
  Picture drawFrame(const std::function<void()>& between) {
    device->SetViewport(0, 0, kFrameWidth, kFrameHeight);
    drawPicture(filled(40));
    if (between) between();
    orvix::math::Matrix44f placement = orvix::math::Matrix44f::Identity;
    placement.data()[3] = -1.0f + 2.0f * kQuadX / kFrameWidth;
    placement.data()[7] = 1.0f - 2.0f * kQuadY / kFrameHeight;
    device->SetShader(shader_);
    device->SetTransform(gl::TRANSFORM_WORLD, orvix::math::Matrix44f::Identity.data());
    device->SetTransform(gl::TRANSFORM_CAMERA, orvix::math::Matrix44f::Identity.data());
    device->SetTransform(gl::TRANSFORM_PROJECTION, placement.data());
    quad_.update(device);
    if (quad_.beginRender(device)) {
      quad_.bindStreams(device, nullptr);
      quad_.render(device);
      quad_.endRender(device);
    }
    device->SetShader(nullptr);
    return readBack();
  }

  // The quad's colour covers its rectangle and nothing else (the frame's
  // rows from the top are the window's below the rows above the frame, as
  // the frame starts at the window's lower left).
  static void expectTheQuadInItsRectangle(const Picture& picture) {
    int inside = 0, outside = 0;
    const int top = kSide - kFrameHeight;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const uint8_t* p = at(picture, x, y);
        bool coloured = true;
        for (int c = 0; c < 3; ++c) coloured = coloured && std::abs(p[c] - kQuadColour[c]) <= 2;
        if (!coloured) continue;
        const bool within = x >= kQuadX && x < kQuadX + kQuadWidth && y >= top + kQuadY &&
                            y < top + kQuadY + kQuadHeight;
        ++(within ? inside : outside);
      }
    EXPECT_EQ(inside, kQuadWidth * kQuadHeight) << "the quad's pixels in its rectangle";
    EXPECT_EQ(outside, 0) << "the quad's pixels elsewhere";
  }

  gl::IShader* shader_ = nullptr;
  orvix::engine::RenderDatas quad_;
};

// Each effect leaves the device as a plain interface draw needs it: the
// quad lands in its rectangle, and the frame around it is the one drawn
// without the effect (the dark grey picture stays below the glow's
// threshold and is its own grey).
TEST_F(PostEffectInterfaceScreen, TheInterfaceAfterAnEffectLandsWhereItLandsWithout) {
  const Picture plain = drawFrame(nullptr);
  expectTheQuadInItsRectangle(plain);
  ASSERT_FALSE(HasFailure()) << "the quad without an effect";
  for (const char* effect : {"PostEffectBloom", "PostEffectGray"}) {
    SCOPED_TRACE(effect);
    queue = std::make_unique<PostEffectQueue>();
    queue->beginFrame(&collector);
    ASSERT_NO_FATAL_FAILURE(addLoaded(effect));
    const Picture withEffect = drawFrame([this] { queue->render(device); });
    expectTheQuadInItsRectangle(withEffect);
    EXPECT_TRUE(withEffect == plain) << "the frame with the effect and the quad";
  }
}

// The interface's fixed-function pass draws without the programs a
// material pass left bound, whoever drew that pass: here an effect's pass
// applied by hand, with no queue to put the device back.
TEST_F(PostEffectInterfaceScreen, TheInterfaceAfterAProgramPassIsDrawnWithoutItsPrograms) {
  const Picture plain = drawFrame(nullptr);
  orvix::engine::Skin2::Ref material;
  orvix::engine::Skin2::CreateSkin2(material, "createSkin2_PostEffectBloom()", 0, nullptr, nullptr);
  // Its programs compile on the first polls.
  bool ready = false;
  for (int poll = 0; poll < 50 && !ready; ++poll)
    ready = orvix::engine::PostEffectMaterialReady(material.get());
  ASSERT_TRUE(ready);
  orvix::engine::Pass2* pass =
      orvix::engine::PostEffectPass(orvix::engine::PostEffectTechnique(material.get(), "gray"));
  ASSERT_NE(pass, nullptr);
  const Picture afterPass = drawFrame([pass] { pass->apply(nullptr); });
  expectTheQuadInItsRectangle(afterPass);
  EXPECT_TRUE(afterPass == plain) << "the frame with the pass and the quad";
}

}  // namespace
}  // namespace orvix::test
