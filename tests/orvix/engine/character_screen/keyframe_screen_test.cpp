// A keyframe model node drawn by the OpenGL device through the view under
// Xvfb: a bar bending over three keys, seen from above with an orthographic
// camera, drawn white by the default material. At two times of its cycle
// the lit pixels match the shape the test interpolates itself from the
// model file's frames, within two pixels along edges; a frame during the
// cross-fade to another cycle lies between the two poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/character/model/nkeyframe.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/render_queue.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/colour_quads.h"
#include "support/model_file_writer.h"
#include "support/temp_dir.h"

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
  void onCameraDrawn(Camera*) override {
    std::vector<uint8_t> buffer(static_cast<size_t>(kBarSide * kBarSide * 4));
    getDevice()->ReadColorBuffer(0, 0, kBarSide, kBarSide,
                                 static_cast<orvix::glrender::PixelFormat>(4),
                                 static_cast<orvix::glrender::PixelType>(5), buffer.data());
    BarMask lit(static_cast<size_t>(kBarSide * kBarSide), 0);
    for (size_t i = 0; i < lit.size(); ++i) lit[i] = buffer[4 * i + 1] > 128 ? 1 : 0;
    frames.push_back(std::move(lit));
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

}  // namespace
}  // namespace orvix::test
