// A keyframe model node drawn by the OpenGL device through the view under
// Xvfb: a bar bending over three keys, seen from above with an orthographic
// camera, drawn white by the default material. At two times of its cycle
// the lit pixels match the shape the test interpolates itself from the
// model file's frames, within two pixels along edges; a frame during the
// cross-fade to another cycle lies between the two poses. A textured quad
// with "UseTexture1Flow" moves its texture by the flow speed at every
// frame: two texels of eight at a speed of a quarter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "orvix/basic/q5_image.h"
#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/character/model/nkeyframe.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/render_queue.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/colour_quads.h"
#include "support/model_file_writer.h"
#include "support/temp_dir.h"

// Last: the JPEG header it brings defines FAR and NEAR, which the engine's
// headers use as names.
#include "orvix/basic/library_fixtures.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;
using namespace orvix::test::model_files;

constexpr int kBarSide = 128;
// The orthographic window, in engine units: the bar lies along y from 0
// and is 1 wide in x.
constexpr float kBarLeft = -2.0f, kBarRight = 3.0f, kBarBottom = -0.5f, kBarTop = 4.5f;

using BarMask = std::vector<uint8_t>;

// Keeps each frame as a mask of the pixels brighter than the background.
class KeyframeView : public View {
 public:
  std::vector<BarMask> frames;
  std::vector<uint8_t> colours;  // the last frame, BGRA
  void onCameraDrawn(Camera*) override {
    std::vector<uint8_t> buffer(static_cast<size_t>(kBarSide * kBarSide * 4));
    getDevice()->ReadColorBuffer(0, 0, kBarSide, kBarSide,
                                 static_cast<orvix::glrender::PixelFormat>(4),
                                 static_cast<orvix::glrender::PixelType>(5), buffer.data());
    BarMask lit(static_cast<size_t>(kBarSide * kBarSide), 0);
    for (size_t i = 0; i < lit.size(); ++i) lit[i] = buffer[4 * i + 1] > 128 ? 1 : 0;
    frames.push_back(std::move(lit));
    colours = std::move(buffer);
  }
};

// The bar bends by up to 2.4 radians over three frames, which "bend"
// plays at 30 per second (key times 1/30, 1/30, 0); "flat" is a fourth
// frame, the straight bar again (actions that share keys would share their
// key times). No skin names: the default material draws it.
KeyframePlan ScreenBar() {
  KeyframePlan plan = BendingBar(4, 3, 2.4f);
  plan.frames.push_back(plan.frames[0]);
  plan.model.skinRefs = {{"bar", {}}};
  plan.actions = {{"bend", 0, 0, 3, 1, 30.0f}, {"flat", 3, 0, 1, 1, 10.0f}};
  return plan;
}

// The plan's frame a moved towards frame b by f, as positions per corner.
std::vector<Vec3> Between(const KeyframePlan& plan, size_t a, size_t b, float f) {
  const auto& pa = plan.frames[a][0].positions;
  const auto& pb = plan.frames[b][0].positions;
  std::vector<Vec3> out(pa.size());
  for (size_t v = 0; v < pa.size(); ++v)
    for (int c = 0; c < 3; ++c) out[v][c] = pa[v][c] + (pb[v][c] - pa[v][c]) * f;
  return out;
}

// Pixels whose centre lies in one of the faces seen from above.
BarMask Coverage(const KeyframePlan& plan, const std::vector<Vec3>& positions) {
  BarMask mask(static_cast<size_t>(kBarSide * kBarSide), 0);
  const float scale = kBarSide / (kBarRight - kBarLeft);
  auto px = [&](const Vec3& p) { return (p[0] - kBarLeft) * scale; };
  auto py = [&](const Vec3& p) { return (p[1] - kBarBottom) * scale; };
  for (const FacePlan& face : plan.frames[0][0].faces) {
    const Vec3& a = positions[face.vertex[0]];
    const Vec3& b = positions[face.vertex[1]];
    const Vec3& c = positions[face.vertex[2]];
    const float ax = px(a), ay = py(a), bx = px(b), by = py(b), cx = px(c), cy = py(c);
    const float area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (std::fabs(area) < 1e-6f) continue;
    const int x0 = std::max(0, static_cast<int>(std::min({ax, bx, cx})));
    const int x1 = std::min(kBarSide - 1, static_cast<int>(std::max({ax, bx, cx})) + 1);
    const int y0 = std::max(0, static_cast<int>(std::min({ay, by, cy})));
    const int y1 = std::min(kBarSide - 1, static_cast<int>(std::max({ay, by, cy})) + 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float sx = x + 0.5f, sy = y + 0.5f;
        const float u = ((bx - sx) * (cy - sy) - (cx - sx) * (by - sy)) / area;
        const float v = ((cx - sx) * (ay - sy) - (ax - sx) * (cy - sy)) / area;
        if (u >= 0 && v >= 0 && u + v <= 1) mask[static_cast<size_t>(y * kBarSide + x)] = 1;
      }
  }
  return mask;
}

bool AnyWithin(const BarMask& mask, int x, int y, uint8_t value) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int sx = x + dx, sy = y + dy;
      if (sx < 0 || sy < 0 || sx >= kBarSide || sy >= kBarSide) continue;
      if (mask[static_cast<size_t>(sy * kBarSide + sx)] == value) return true;
    }
  return false;
}

// Lit pixels with no covered pixel within two, and covered pixels deep
// inside the shape that are dark.
int Mismatches(const BarMask& lit, const BarMask& expected) {
  int bad = 0;
  for (int y = 0; y < kBarSide; ++y)
    for (int x = 0; x < kBarSide; ++x) {
      const bool on = lit[static_cast<size_t>(y * kBarSide + x)] != 0;
      if (on && !AnyWithin(expected, x, y, 1)) ++bad;
      if (!on && !AnyWithin(expected, x, y, 0)) ++bad;
    }
  return bad;
}

int LitCount(const BarMask& mask) {
  return static_cast<int>(std::count(mask.begin(), mask.end(), 1));
}

// The highest lit row, -1 when none.
int TopRow(const BarMask& mask) {
  for (int y = kBarSide - 1; y >= 0; --y)
    for (int x = 0; x < kBarSide; ++x)
      if (mask[static_cast<size_t>(y * kBarSide + x)] != 0) return y;
  return -1;
}

Skin2::Ref g_barWhite;
Skin2* barWhiteMaterial() { return g_barWhite.get(); }

class KeyframeScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::glrender::RegisterRenderClasses();
    orvix::basic::RegisterImageClasses();
    Skin2::registerClass();
    InstallCharacterStartHooks();
    registerEngineObjectTypes();
    q5Kernel_CreateDirectory("/kfs");
    ASSERT_TRUE(q5Kernel_MountVFS("/kfs", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    const std::string bytes = KeyframeModelFile(plan_);
    std::ofstream(disk_.path() / "bar.kfm", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    orvix::glrender::g_FrameTick = 1;
    Nkeyframe::resetActionTables();
    g_barWhite = VertexColourSkin2(603, false);
    g_barWhite->getTech("default")->getPass(0)->_nStreamMask = RenderDatas::kPositionFlag;
    MaterialVariants variants;
    variants.defaultMaterial = &barWhiteMaterial;
    SetMaterialVariants(variants);
  }
  void TearDown() override {
    view_.setRootNode(nullptr);
    bar_ = nullptr;
    root_ = nullptr;
    view_.clear();
    SetMaterialVariants({});
    g_barWhite = nullptr;
    Node::clearUpdateLists();
    Nkeyframe::resetActionTables();
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    orvix::kernel::q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/kfs");
  }
  void open() {
    root_ = utils::AutoRef<Group>(q5Kernel_CreateObject("Group"));
    ASSERT_TRUE(view_.open(kBarSide, kBarSide, false, 0));
    view_.getDevice()->SetObjectName("$RenderDevice");
    view_.setRootNode(root_.get());
    Camera& camera = view_.getMainCamera();
    camera.setLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    camera.setOrtho(kBarLeft, kBarRight, kBarBottom, kBarTop, 0.1f, 100.0f);
    camera.setClearColour(true);
    camera.setClearColourValue(0.0f, 0.0f, 0.0f, 1.0f);
    bar_ = utils::AutoRef<Nkeyframe>(q5Kernel_CreateObject("Nkeyframe"));
    ASSERT_TRUE(bar_);
    bar_->setAttribFile("/kfs/bar.kfm");
    bar_->setAttribCycleName("bend");
    root_->append(utils::AutoRef<Node>(bar_.get()));
  }
  // One frame of the given length: the node's update, then the draw.
  const BarMask& frame(float seconds) {
    bar_->updateTime(++frame_, seconds);
    view_.renderScene(nullptr, nullptr, true);
    return view_.frames.back();
  }

  KeyframePlan plan_ = ScreenBar();
  TempDir disk_;
  bool wasAsync_ = true;
  KeyframeView view_;
  utils::AutoRef<Group> root_;
  utils::AutoRef<Nkeyframe> bar_;
  uint32_t frame_ = 0;
};

TEST_F(KeyframeScreen, TheBarAtTwoTimesMatchesTheInterpolatedShape) {
  ASSERT_NO_FATAL_FAILURE(open());
  const BarMask start = frame(0.025f);  // built and drawn at time 0: frame 0
  ASSERT_TRUE(bar_->isBuilt());
  const BarMask straight = Coverage(plan_, plan_.frames[0][0].positions);
  EXPECT_GT(LitCount(straight), 500) << "the bar is on screen";
  EXPECT_EQ(Mismatches(start, straight), 0);

  // Drawn at 0.025 s: three quarters of the way from frame 0 to frame 1.
  const BarMask bent = frame(0.025f);
  const BarMask expected = Coverage(plan_, Between(plan_, 0, 1, 0.75f));
  EXPECT_EQ(Mismatches(bent, expected), 0);
  EXPECT_GT(Mismatches(bent, straight), 0) << "the two times differ on screen";

  // Drawn at 0.05 s: halfway from frame 1 to frame 2.
  const BarMask later = frame(0.025f);
  EXPECT_EQ(Mismatches(later, Coverage(plan_, Between(plan_, 1, 2, 0.5f))), 0);
}

TEST_F(KeyframeScreen, AFrameDuringTheCrossFadeLiesBetweenThePoses) {
  ASSERT_NO_FATAL_FAILURE(open());
  frame(0.025f);
  frame(0.025f);
  const BarMask from = frame(0.025f);  // drawn halfway from frame 1 to frame 2
  bar_->setCycleName("flat");
  ASSERT_GT(bar_->crossFadeRemaining(), 0.0f);
  EXPECT_EQ(Mismatches(frame(0.05f), from), 0) << "the fade starts at the last pose";
  const BarMask during = frame(0.05f);  // w = 2/3 of the old pose
  const BarMask flat = Coverage(plan_, plan_.frames[0][0].positions);
  const int top = TopRow(during);
  EXPECT_GT(top, TopRow(from) + 2);
  EXPECT_LT(top, TopRow(flat) - 2);
  frame(0.05f);
  frame(0.05f);  // the fade is over
  EXPECT_EQ(Mismatches(view_.frames.back(), flat), 0);
}

// The flowing quad: 2 by 2 units from the origin with texture coordinates
// 0 to 1, two still frames, the skin "flow.skin".
KeyframePlan FlowQuad() {
  KeyframePlan plan;
  plan.model = OneQuadModel(false, true);
  for (Vec3& p : plan.model.meshes[0].positions) p = {p[0] * 2, p[1] * 2, 0};
  plan.model.skinRefs = {{"quad", {"flow.skin"}}};
  plan.frames = {{plan.model.meshes[0]}, {plan.model.meshes[0]}};
  plan.actions = {{"still", 0, 0, 2, 1, 10.0f}};
  return plan;
}

constexpr const char* kFlowShader =
    "!!Q5CS\n"
    "Shader \"flow_screen\" {\n"
    " StreamStatic = (POSITION, UV0)\n"
    " Pass \"P\" {\n"
    "  StreamMask = (POSITION, UV0)\n"
    "  States { lighting = FALSE nofog = TRUE ztest = FALSE cull = NONE alphablend = FALSE }\n"
    "  Stages { { colorop = (REPLACE, TEXTURE, NONE, NONE, 1)\n"
    "             alphaop = (REPLACE, TEXTURE, NONE, NONE, 1) } }\n"
    " }\n"
    "}\n";

TEST_F(KeyframeScreen, TextureFlowMovesTheTextureByTheSpeedEveryFrame) {
  // Eight texels across: four red, then four green.
  orvix::test::Bytes pixels;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t texel[4] = {static_cast<uint8_t>(x < 4 ? 255 : 0),
                                static_cast<uint8_t>(x < 4 ? 0 : 255), 0, 255};
      pixels.insert(pixels.end(), texel, texel + 4);
    }
  const orvix::test::Bytes png = WritePng(8, 8, PNG_COLOR_TYPE_RGB_ALPHA, 8, pixels);
  std::ofstream(disk_.path() / "flow.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::ofstream(disk_.path() / "flow.texture")
      << "!!Q5TEX Texture \"flow\" { type = TEX2D file = \"/kfs/flow.png\" }";
  std::ofstream(disk_.path() / "flow.texmap")
      << "!!Q5TM\nTexMap \"flowMap\" {\n { mipmap = FALSE }\n"
         " { type = NORMAL texture = \"flow\" }\n}\n";
  std::ofstream(disk_.path() / "flow.skin")
      << "!!Q5SKIN\nSkin {\n shader = \"flow_screen\"\n textures = ((\"flow\"))\n}\n";
  const std::string model = KeyframeModelFile(FlowQuad());
  std::ofstream(disk_.path() / "quad.kfm", std::ios::binary)
      .write(model.data(), static_cast<std::streamsize>(model.size()));

  ASSERT_NO_FATAL_FAILURE(open());
  orvix::glrender::IShader* shader = view_.getDevice()->LoadShader(kFlowShader, nullptr);
  ASSERT_NE(shader, nullptr);
  root_->remove(utils::AutoRef<Node>(bar_.get()));
  bar_ = utils::AutoRef<Nkeyframe>(q5Kernel_CreateObject("Nkeyframe"));
  bar_->setAttribFile("/kfs/quad.kfm");
  bar_->setAttribCycleName("still");
  root_->append(utils::AutoRef<Node>(bar_.get()));

  // Frames until the skin and its texture are ready.
  Skin* skin = nullptr;
  for (int n = 0; n < 10 && (skin == nullptr || skin->updateLoadState() != 3); ++n) {
    frame(0.01f);
    if (bar_->isBuilt()) skin = bar_->modelPart().entries()[0].skin.get();
  }
  ASSERT_NE(skin, nullptr);
  ASSERT_EQ(skin->updateLoadState(), 3u);
  auto* map = dynamic_cast<orvix::glrender::TexMap*>(skin->getTexMapGroup(0)->GetlayerTexMap(0));
  ASSERT_NE(map, nullptr);
  map->minFilter = map->magFilter = orvix::glrender::FILTER_NEAREST;

  // The colour at the middle of quarter q of the quad's width, halfway up.
  const float scale = kBarSide / (kBarRight - kBarLeft);
  auto quarter = [&](int q) {
    const int x = static_cast<int>((0.5f * (q + 0.5f) - kBarLeft) * scale);
    const int y = static_cast<int>((1.0f - kBarBottom) * scale);
    const uint8_t* p = &view_.colours[static_cast<size_t>(4 * (y * kBarSide + x))];
    return p[2] > 128 && p[1] < 128 ? 'r' : (p[1] > 128 && p[2] < 128 ? 'g' : '?');
  };
  auto strip = [&] {
    std::string out;
    for (int q = 0; q < 4; ++q) out += quarter(q);
    return out;
  };
  frame(0.01f);
  EXPECT_EQ(strip(), "rrgg") << "at rest";
  bar_->setAttribUseTexture1Flow(1);
  bar_->setAttribTexture1FlowSpeed(0.25f);
  bar_->setAttribTexture1FlowAngle(0.0f);
  // Each collect moves u by a quarter before the draw: two texels.
  frame(0.01f);
  EXPECT_EQ(strip(), "rggr");
  frame(0.01f);
  EXPECT_EQ(strip(), "ggrr");
  frame(0.01f);
  EXPECT_EQ(strip(), "grrg");
  view_.setRootNode(nullptr);
  view_.getDevice()->FreeShader(shader);
}

}  // namespace
}  // namespace orvix::test
