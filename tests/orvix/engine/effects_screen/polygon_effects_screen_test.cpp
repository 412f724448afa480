// The polygon, ground-polygon and ribbon effects drawn by the view under
// Xvfb on the OpenGL device through the render queue, each with a plain
// skin whose texture is a red PNG: a standing quad seen from the side is
// narrowed while a billboard beside it keeps its full size; a ground
// polygon over a height function with a step at x = 0 shows the raised
// half shifted up the screen; a ribbon behind a node moved on a circle
// leaves an arc that fades towards its tail.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "orvix/basic/library_fixtures.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/ndynatape.h"
#include "orvix/engine/effects/npolygon.h"
#include "orvix/engine/effects/nunderpolygon.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/scene_screen/screen_frames.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::kernel::AttribValue;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using orvix::utils::AutoRef;

constexpr ScreenRgb kFxRed{255, 0, 0};
constexpr ScreenRgb kFxBlack{0, 0, 0};
constexpr float kHalfView = 8.0f;  // the orthographic view spans ±8 units

// The texture times the vertex colour, blended by its alpha.
constexpr const char* kEffectShader =
    "!!Q5CS\n"
    "Shader \"fx_screen\" {\n"
    " StreamStatic = (POSITION, COLOR0, UV0)\n"
    " Pass \"P\" {\n"
    "  StreamMask = (POSITION, COLOR0, UV0)\n"
    "  States { lighting = FALSE nofog = TRUE ztest = FALSE zwrite = FALSE cull = NONE\n"
    "           alphablend = TRUE blendsrc = SRCALPHA blenddst = INVSRCALPHA }\n"
    "  Stages { { colorop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)\n"
    "             alphaop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1) } }\n"
    " }\n"
    "}\n";

class PolygonEffectsScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    startScreenEngine();
    orvix::basic::RegisterImageClasses();
    orvix::engine::registerEffectClasses();
    orvix::engine::registerEngineObjectTypes();
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    Bytes red;
    for (int i = 0; i < 16; ++i) red.insert(red.end(), {255, 0, 0, 255});
    const Bytes png = WritePng(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, red);
    disk_.write("red.png", std::string(png.begin(), png.end()));
    disk_.write("fxred.texture",
                "!!Q5TEX Texture \"fxred\" { type = TEX2D file = \"/fxscreen/red.png\" }");
    disk_.write("fxred.texmap",
                "!!Q5TM\nTexMap \"fxredMap\" {\n { mipmap = FALSE }\n"
                " { type = NORMAL texture = \"fxred\" }\n}\n");
    disk_.write("red.skin",
                "!!Q5SKIN\nSkin {\n shader = \"fx_screen\"\n textures = ((\"fxred\"))\n}\n");
    q5Kernel_CreateDirectory("/fxscreen");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/fxscreen", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    root_ = AutoRef<orvix::engine::Group>(q5Kernel_CreateObject("Group"));
    ASSERT_TRUE(openScreenView(view_, root_.get()));
    shader_ = view_.getDevice()->LoadShader(kEffectShader, nullptr);
    ASSERT_NE(shader_, nullptr);
    root_->setUpdateEnabled(true);
    orvix::glrender::g_FrameTick = 1000;
  }
  void TearDown() override {
    view_.setRootNode(nullptr);
    root_ = nullptr;
    orvix::engine::Nunderpolygon::setHeightFunction(nullptr);
    if (shader_ != nullptr) view_.getDevice()->FreeShader(shader_);
    view_.clear();
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    orvix::kernel::q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/fxscreen");
  }
  // An orthographic camera from the eye towards the origin.
  void look(const Vector3f& eye, const Vector3f& up) {
    orvix::engine::Camera& camera = view_.getMainCamera();
    camera.setLookAt(eye, {0, 0, 0}, up);
    camera.setOrtho(-kHalfView, kHalfView, -kHalfView, kHalfView, 0.1f, 100.0f);
  }
  // A playing effect of the class with the red skin, below the parent.
  template <class T>
  AutoRef<T> effect(const char* className, orvix::engine::Group* parent) {
    AutoRef<T> node(q5Kernel_CreateObject(className));
    EXPECT_TRUE(node) << className;
    if (!node) return node;
    q5Kernel_SetObjectAttrib(node.get(), "Skin", AttribValue(std::string("/fxscreen/red.skin")));
    q5Kernel_SetObjectAttrib(node.get(), "AABBWidth", AttribValue(box(40)));
    node->setCullDistance(-1.0f);
    node->setUpdateEnabled(true);
    parent->append(AutoRef<orvix::engine::Node>(node.get()));
    return node;
  }
  static orvix::kernel::AttribVec3 box(float side) {
    orvix::kernel::AttribVec3 out;
    for (float& v : out.v) v = side;
    return out;
  }
  // One frame of dtMs; the frame's colour buffer.
  const std::vector<uint8_t>& frame(uint32_t dtMs) {
    orvix::glrender::g_FrameTick += dtMs;
    view_.updateScene(orvix::glrender::g_FrameTick, 0.001f * static_cast<float>(dtMs));
    view_.renderScene(nullptr, nullptr, true);
    return view_.frames.back();
  }
  // Frames until the node's skin is ready (the texture in nearest mode).
  void untilReady(orvix::engine::Nsebase& node) {
    for (int n = 0; n < 10; ++n) {
      frame(10);
      orvix::engine::Skin* skin = node.skin().get();
      if (skin != nullptr && skin->updateLoadState() == 3) {
        if (auto* map =
                dynamic_cast<orvix::glrender::TexMap*>(skin->getTexMapGroup(0)->GetlayerTexMap(0)))
          map->minFilter = map->magFilter = orvix::glrender::FILTER_NEAREST;
        return;
      }
    }
    ADD_FAILURE() << "the skin never got ready";
  }
  // The colour at screen coordinates in view units (0 at the centre).
  static ScreenRgb at(const std::vector<uint8_t>& frame, float sx, float sy) {
    const float scale = kScreenSide / (2.0f * kHalfView);
    return screenPixel(frame, static_cast<int>((sx + kHalfView) * scale),
                       static_cast<int>((sy + kHalfView) * scale));
  }

  TempDir disk_;
  ScreenFrameView view_;
  AutoRef<orvix::engine::Group> root_;
  orvix::glrender::IShader* shader_ = nullptr;
  bool wasAsync_ = false;
};

// Seen from 45° to the side, the standing 4 × 2 quad above the centre
// spans ±1.41 across the screen, the 4 × 2 billboard below it ±2.
TEST_F(PolygonEffectsScreen, AStandingQuadTurnsWithTheNodeAndABillboardFacesTheCamera) {
  look({10, 0, 10}, {0, 1, 0});
  auto place = [this](float y) {
    AutoRef<orvix::engine::Ntransform> holder(q5Kernel_CreateObject("Ntransform"));
    holder->setTranslation({0, y, 0});
    root_->append(AutoRef<orvix::engine::Node>(holder.get()));
    return holder;
  };
  auto upper = place(3), lower = place(-3);
  auto standing = effect<orvix::engine::Npolygon>("Npolygon", upper.get());
  auto billboard = effect<orvix::engine::Npolygon>("Npolygon", lower.get());
  for (auto* node : {standing.get(), billboard.get()}) {
    q5Kernel_SetObjectAttrib(node, "Width", AttribValue(4.0f));
    q5Kernel_SetObjectAttrib(node, "Height", AttribValue(2.0f));
  }
  q5Kernel_SetObjectAttrib(billboard.get(), "IsBillboard", AttribValue(int32_t{1}));
  untilReady(*standing);
  const auto& seen = frame(10);
  struct Probe {
    float sx, sy;
    bool red;
  };
  const Probe probes[] = {{0, 3, true},      {1.2f, 3, true},   {-1.2f, 3, true}, {1.7f, 3, false},
                          {0, 4.4f, false},  {0, -3, true},     {1.7f, -3, true}, {-1.7f, -3, true},
                          {2.4f, -3, false}, {0, -4.4f, false}, {0, 0, false}};
  for (const Probe& p : probes)
    EXPECT_TRUE(screenClose(at(seen, p.sx, p.sy), p.red ? kFxRed : kFxBlack))
        << p.sx << ", " << p.sy;
}

// Looking down at 45°, the ground at height 0 for x < 0 and 3 beyond: a
// point (x, y, z) shows at screen height (y − z) / √2, so the raised half
// lies 2.1 higher on the screen than the lower one.
TEST_F(PolygonEffectsScreen, AGroundPolygonShowsTheStepOfTheGround) {
  look({0, 10, 10}, {0, 1, -1});
  orvix::engine::Nunderpolygon::setHeightFunction(
      [](float x, float, float) { return x >= 0.0f ? 3.0f : 0.0f; });
  auto ground = effect<orvix::engine::Nunderpolygon>("Nunderpolygon", root_.get());
  q5Kernel_SetObjectAttrib(ground.get(), "Width", AttribValue(8.0f));
  q5Kernel_SetObjectAttrib(ground.get(), "Height", AttribValue(4.0f));
  q5Kernel_SetObjectAttrib(ground.get(), "Density", AttribValue(int32_t{30}));
  untilReady(*ground);
  const auto& seen = frame(10);
  const float r = 1.0f / std::sqrt(2.0f);
  struct Probe {
    float sx, sy;
    bool red;
  };
  const Probe probes[] = {{-2, 0, true},
                          {-2, -1.2f, true},
                          {-2, 2.5f, false},
                          {2, 2.5f, true},
                          {2, 3.5f * r * 1.2f, true},
                          {2, -1.2f, false},
                          {-5, 0, false},
                          {5, 2.5f, false}};
  for (const Probe& p : probes)
    EXPECT_TRUE(screenClose(at(seen, p.sx, p.sy), p.red ? kFxRed : kFxBlack))
        << p.sx << ", " << p.sy;
}

// A node on a circle of radius 5, half a turn a second, its segment
// pointing out from the centre, "Life" 1: after 1.5 s the arc covers the
// last half turn, bright at the node and dimmer along the tail, and
// nothing lies ahead of the node or at the centre.
TEST_F(PolygonEffectsScreen, ARibbonBehindACirclingNodeLeavesAFadingArc) {
  look({0, 0, 10}, {0, 1, 0});
  auto ribbon = effect<orvix::engine::Ndynatape>("Ndynatape", root_.get());
  q5Kernel_SetObjectAttrib(ribbon.get(), "TapeWidth", AttribValue(1.5f));
  const float kRadius = 5.0f, kSpeed = 3.14159265f;
  float angle = 0.0f;
  auto move = [&](float a) {
    Matrix44f world, inverse;
    world.MakeRotation(a, 0, 0, 1);
    world.set(0, 3, kRadius * std::cos(a));
    world.set(1, 3, kRadius * std::sin(a));
    inverse = world;
    inverse.invert();
    ribbon->setMatrices(world, inverse, false);
  };
  move(angle);
  untilReady(*ribbon);
  const std::vector<uint8_t>* seen = nullptr;
  for (int i = 0; i < 50; ++i) {
    angle += kSpeed * 0.03f;
    move(angle);
    seen = &frame(30);
  }
  auto red = [&](float a) {
    const ScreenRgb c = at(*seen, kRadius * std::cos(a), kRadius * std::sin(a));
    EXPECT_LT(c[1], 40) << a;
    EXPECT_LT(c[2], 40) << a;
    return c[0];
  };
  const int head = red(angle - 0.15f), middle = red(angle - 1.5f), tail = red(angle - 2.6f);
  EXPECT_GT(head, 200) << "bright at the node";
  EXPECT_GT(middle, 70);
  EXPECT_LT(middle, head - 50) << "fading";
  EXPECT_GT(tail, 10);
  EXPECT_LT(tail, middle - 40) << "fading further";
  EXPECT_TRUE(screenClose(
      at(*seen, kRadius * std::cos(angle + 1.0f), kRadius * std::sin(angle + 1.0f)), kFxBlack))
      << "nothing ahead";
  EXPECT_TRUE(screenClose(at(*seen, 0, 0), kFxBlack)) << "nothing at the centre";
}

}  // namespace
}  // namespace orvix::test
