// A large-format terrain of 8 × 8 ridged packed patches drawn by the view
// under Xvfb, the picture cleared to magenta and the patches loaded in the
// background (one request and one activation a frame). Seen from low down
// through a narrow lens, near patches take full detail and far ones coarser
// levels, and no magenta pixel shows where the ground of loaded patches is
// (no crack between levels). Seen from above at a slant by a camera that
// jumps three patches, the patches newly in range appear within their
// count and two frames, and those past the keep radius leave the picture.
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "landscape_screen_fixture.h"
#include "orvix/engine/group.h"
#include "orvix/engine/large_terrain/patch_lg.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "orvix/kernel/resource.h"
#include "sample_kit/patch_lg_writer.h"
#include "sample_kit/terrain_lg_writers.h"
#include "support/background_loads.h"
#include "support/cannot_run.h"

namespace orvix::test {
namespace {

using orvix::engine::landscape::keyColumn;
using orvix::engine::landscape::keyRow;
using orvix::engine::landscape::patchKey;
using orvix::engine::landscape::PatchLg;
using orvix::engine::landscape::TerrainLg;
using orvix::math::Vector3f;
using Cell = std::pair<int32_t, int32_t>;

constexpr int32_t kSide = 8;          // patches per side
constexpr float kPatchWidth = 32;     // world units of a patch
constexpr float kHeightScale = 1.5f;  // of the patches' heights

// Ridges across x: every row of vertices has the same heights, so a patch
// edge along x carries the patch's whole error at each level, and a gap
// between levels there is as tall as it can be.
float ridges(float x, float) { return std::sin(0.6f * x); }

// Counts the background loads that have ended, so that a frame can wait
// for the loads it started.
struct EndedLoads {
  static inline std::mutex mutex;
  static inline std::condition_variable changed;
  static inline size_t count = 0;
  static void install() {
    {
      std::lock_guard lock(mutex);
      count = 0;
    }
    orvix::kernel::ResLoader::instance().setTaskHook([](orvix::kernel::q5Resource*) {
      std::lock_guard lock(mutex);
      ++count;
      changed.notify_all();
    });
  }
  static bool waitFor(size_t wanted) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(20), [&] { return count >= wanted; });
  }
};

// A ray from the camera through a pixel's centre, its direction of unit
// length.
struct Ray {
  Vector3f origin, direction;
  Vector3f at(float t) const {
    return {origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z};
  }
};

class LargeTerrainScreen : public LandscapeScreenDevices {
 protected:
  void SetUp() override {
    LandscapeScreenDevices::SetUp();
    std::filesystem::create_directories(disk_.path() / "lg");
    for (int32_t r = 0; r < kSide; ++r)
      for (int32_t c = 0; c < kSide; ++c) {
        auto patch = orvix::sample::PatchLgData::bumpy(c, r, 2);
        patch.height = ridges;
        patch.scale[1] = kHeightScale;
        orvix::sample::writePackedPatch(disk_.path() / "lg", patch);
      }
    orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
    // Uploads are timed by a clock that never moves: every read patch is
    // uploaded in the frame that first looks at it.
    loader.setTickSource([] { return uint32_t{1000}; });
    loader.setAsyncLoad(true);
    EndedLoads::install();
  }
  void TearDown() override {
    view_.setRootNode(nullptr);
    ground_ = nullptr;
    root_ = nullptr;
    view_.clear();
    SettleBackgroundLoads();
    orvix::kernel::ResLoader::instance().setTickSource(nullptr);
    LandscapeScreenDevices::TearDown();
  }

  // Opens the view over a landscape node holding the terrain; false when
  // no window can be had.
  bool openTerrain() {
    root_ = orvix::utils::AutoRef<orvix::engine::Group>(q5Kernel_CreateObject("Group"));
    if (!openScreenView(view_, root_.get())) return false;
    view_.getMainCamera().setClearColourValue(1.0f, 0.0f, 1.0f, 1.0f);
    ground_ = orvix::utils::AutoRef<orvix::engine::Nlandscape>(
        dynamic_cast<orvix::engine::Nlandscape*>(q5Kernel_CreateObject("Nlandscape").get()));
    EXPECT_TRUE(ground_);
    if (!ground_) return true;
    TiXmlElement element("node");
    element.SetAttribute("class", "Nlandscape");
    const std::string text = orvix::sample::terrainLgInline(
        "/lscreen/lg/", 1, kSide * static_cast<int32_t>(kPatchWidth), 1, kHeightScale, 1);
    element.SetAttribute("file", text.c_str());
    ground_->loadAttribute(&element);
    root_->append(orvix::utils::AutoRef<orvix::engine::Node>(ground_.get()));
    return true;
  }
  TerrainLg* terrain() const { return ground_ ? ground_->getLargeFormatTerrain() : nullptr; }
  // From 40 units over (x, 128) at 80 degrees down, an orthographic picture
  // 420 units wide holding the whole terrain; its far distance of 70 pages
  // three patches around the eye and keeps five.
  void overview(float x) {
    orvix::engine::Camera& camera = view_.getMainCamera();
    camera.setOrtho(-210, 210, -210, 210, 1, 70);
    const float back = 40 / std::tan(80 * 3.14159265f / 180);
    camera.setLookAt({x, 40, 128 - back}, {x, 0, 128}, {0, 1, 0});
  }

  // A frame: a new upload budget, the view's frame, then the background
  // loads it started are waited for. A threaded frame is drawn by the
  // view's render thread, and collected while that thread holds the
  // context.
  void frame(bool threaded = false) {
    orvix::kernel::loadToDeviceTicks.store(0);
    orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
    uint32_t before = 0, after = 0;
    loader.getProgress(&before, nullptr);
    view_.renderScene(nullptr, nullptr, !threaded);
    loader.getProgress(&after, nullptr);
    submitted_ += after - before;
    ASSERT_TRUE(EndedLoads::waitFor(submitted_));
  }
  // Frames until every patch in range is active (at most limit).
  int settle(int limit, bool threaded = false) {
    for (int count = 1; count <= limit; ++count) {
      frame(threaded);
      if (terrain() != nullptr && terrain()->pendingPatches.empty() && terrain()->nothingRequested)
        return count;
    }
    return -1;
  }
  std::set<Cell> active() const {
    std::set<Cell> out;
    if (terrain() != nullptr)
      for (uint32_t key : terrain()->activePatches) out.insert({keyColumn(key), keyRow(key)});
    return out;
  }
  PatchLg* patchAt(const Cell& cell) const {
    auto* record = terrain()->getPatchRecord(patchKey(cell.first, cell.second));
    return record != nullptr ? record->patch.get() : nullptr;
  }
  static std::set<Cell> circle(const Cell& centre, int32_t radius) {
    std::set<Cell> out;
    for (int32_t r = 0; r < kSide; ++r)
      for (int32_t c = 0; c < kSide; ++c) {
        const int32_t dc = c - centre.first, dr = r - centre.second;
        if (dc * dc + dr * dr <= radius * radius) out.insert({c, r});
      }
    return out;
  }

  float groundHeight(float x, float z) const { return ridges(x, z) * kHeightScale; }

  // The camera's axes from its placement: right, up and the way it looks.
  void axes(Vector3f& right, Vector3f& up, Vector3f& forward) {
    const float* m = view_.getMainCamera().getViewMatrix();
    right = {m[0], m[4], m[8]};
    up = {m[1], m[5], m[9]};
    forward = {-m[2], -m[6], -m[10]};
  }
  Vector3f eye() {
    const float* m = view_.getMainCamera().getViewMatrix();
    return {m[3], m[7], m[11]};
  }
  // The ray of the pixel (x, y), counted from the bottom left.
  Ray pixelRay(int x, int y) {
    orvix::engine::Camera& camera = view_.getMainCamera();
    Vector3f right, up, forward;
    axes(right, up, forward);
    const float u = (static_cast<float>(x) + 0.5f) / kScreenSide;
    const float v = (static_cast<float>(y) + 0.5f) / kScreenSide;
    Ray ray{eye(), forward};
    if (camera.perspective) {
      const float h = std::tan(camera.fovY / 2);
      const float sx = (2 * u - 1) * h * camera.aspect, sy = (2 * v - 1) * h;
      ray.direction = {forward.x + sx * right.x + sy * up.x, forward.y + sx * right.y + sy * up.y,
                       forward.z + sx * right.z + sy * up.z};
    } else {
      const float sx = camera.left + u * (camera.right - camera.left);
      const float sy = camera.bottom + v * (camera.top - camera.bottom);
      ray.origin = {ray.origin.x + sx * right.x + sy * up.x,
                    ray.origin.y + sx * right.y + sy * up.y,
                    ray.origin.z + sx * right.z + sy * up.z};
    }
    const Vector3f& d = ray.direction;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    ray.direction = {d.x / length, d.y / length, d.z / length};
    return ray;
  }
  // The pixel (x, y) of a world point, counted from the bottom left.
  std::pair<int, int> pixelOf(const Vector3f& point) {
    orvix::engine::Camera& camera = view_.getMainCamera();
    Vector3f right, up, forward;
    axes(right, up, forward);
    const Vector3f e = eye();
    const Vector3f d(point.x - e.x, point.y - e.y, point.z - e.z);
    const auto dot = [&d](const Vector3f& a) { return d.x * a.x + d.y * a.y + d.z * a.z; };
    float u = 0, v = 0;
    if (camera.perspective) {
      const float h = std::tan(camera.fovY / 2), depth = dot(forward);
      u = (dot(right) / (depth * h * camera.aspect) + 1) / 2;
      v = (dot(up) / (depth * h) + 1) / 2;
    } else {
      u = (dot(right) - camera.left) / (camera.right - camera.left);
      v = (dot(up) - camera.bottom) / (camera.top - camera.bottom);
    }
    return {static_cast<int>(std::floor(u * kScreenSide)),
            static_cast<int>(std::floor(v * kScreenSide))};
  }
  Vector3f patchCentre(const Cell& cell) const {
    const float x = (static_cast<float>(cell.first) + 0.5f) * kPatchWidth;
    const float z = (static_cast<float>(cell.second) + 0.5f) * kPatchWidth;
    return {x, groundHeight(x, z), z};
  }
  // Where the ray first meets the true ground within the distance; false
  // when it meets none.
  bool groundHit(const Ray& ray, float distance, Vector3f& hit) const {
    const float step = 0.25f;
    const auto below = [&](float t) {
      const Vector3f p = ray.at(t);
      return p.y <= groundHeight(p.x, p.z);
    };
    for (float t = 0; t < distance; t += step)
      if (below(t)) {
        float low = t - step, high = t;
        for (int i = 0; i < 20; ++i) (below((low + high) / 2) ? high : low) = (low + high) / 2;
        hit = ray.at(high);
        return true;
      }
    return false;
  }
  // The pixels whose ray meets the ground more than margin inside the
  // active patches and nearer than the far distance less the margin: ground
  // that must be drawn whatever the level of its patch.
  std::vector<std::pair<int, int>> loadedGroundPixels(float margin) {
    const std::set<Cell> loaded = active();
    const auto inLoaded = [&](float x, float z) {
      const Cell cell(static_cast<int32_t>(std::floor(x / kPatchWidth)),
                      static_cast<int32_t>(std::floor(z / kPatchWidth)));
      return loaded.count(cell) > 0;
    };
    std::vector<std::pair<int, int>> out;
    Vector3f p;
    for (int y = 0; y < kScreenSide; ++y)
      for (int x = 0; x < kScreenSide; ++x)
        if (groundHit(pixelRay(x, y), view_.getMainCamera().farPlane - margin, p) &&
            inLoaded(p.x - margin, p.z - margin) && inLoaded(p.x + margin, p.z - margin) &&
            inLoaded(p.x - margin, p.z + margin) && inLoaded(p.x + margin, p.z + margin))
          out.emplace_back(x, y);
    return out;
  }
  // The patches whose centre is not magenta in the picture.
  std::set<Cell> shownPatches(const std::vector<uint8_t>& picture) {
    std::set<Cell> out;
    for (int32_t r = 0; r < kSide; ++r)
      for (int32_t c = 0; c < kSide; ++c) {
        const auto [x, y] = pixelOf(patchCentre({c, r}));
        if (x >= 0 && y >= 0 && x < kScreenSide && y < kScreenSide &&
            !screenClose(pixel(picture, x, y), kMagenta))
          out.insert({c, r});
      }
    return out;
  }
  std::string device() const { return GetParam() ? "d3d9" : "gl"; }
  // The colour at (x, y) from the bottom left: the Direct3D 9 layer reads
  // its target top row first, the OpenGL device bottom row first.
  ScreenRgb pixel(const std::vector<uint8_t>& picture, int x, int y) const {
    return screenPixel(picture, x, GetParam() ? kScreenSide - 1 - y : y);
  }
  // Keeps the picture as a PNG the right way up.
  void keepPicture(const std::vector<uint8_t>& picture, const std::string& name) const {
    std::vector<uint8_t> rows = picture;
    if (GetParam())
      for (int y = 0; y < kScreenSide; ++y)
        std::copy_n(picture.begin() + (kScreenSide - 1 - y) * kScreenSide * 4, kScreenSide * 4,
                    rows.begin() + y * kScreenSide * 4);
    keep(rows, "large_terrain_screen_" + name + "_" + device() + ".png");
  }

  ScreenFrameView view_;
  orvix::utils::AutoRef<orvix::engine::Group> root_;
  orvix::utils::AutoRef<orvix::engine::Nlandscape> ground_;
  size_t submitted_ = 0;
};

// From 24 units up, 80 behind the middle of column 3 and through a lens of
// about 11 degrees, the picture holds patches (3, 1) to (3, 4) from 40 to
// 140 units away: full detail near, levels 1 and 2 further on. Seen from
// the front, a gap along a patch edge opens onto the magenta behind it.
TEST_P(LargeTerrainScreen, PatchesOfDifferentLevelsMeetWithoutCracks) {
  if (!openTerrain()) ORVIX_TEST_CANNOT_RUN("no window on the display");
  ASSERT_NE(terrain(), nullptr);
  orvix::engine::Camera& camera = view_.getMainCamera();
  camera.setPerspective(0.2f, 1.0f, 1.0f, 140.0f);
  camera.setLookAt({112, 24, 20}, {112, 0, 100}, {0, 1, 0});
  ASSERT_GT(settle(80), 0);
  frame();
  const std::vector<uint8_t>& picture = view_.frames.back();
  int lowest = 99, highest = -1, stitched = 0;
  for (int32_t row = 1; row <= 4; ++row) {
    PatchLg* patch = patchAt({3, row});
    ASSERT_NE(patch, nullptr) << row;
    lowest = std::min(lowest, patch->lod);
    highest = std::max(highest, patch->lod);
    stitched += patch->neighbourMask() != 0;
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_GE(highest, 2);
  EXPECT_GE(stitched, 2);
  const auto ground = loadedGroundPixels(2.0f);
  EXPECT_EQ(ground.size(), static_cast<size_t>(kScreenSide * kScreenSide));
  int magenta = 0;
  for (const auto& [x, y] : ground) magenta += screenClose(pixel(picture, x, y), kMagenta);
  EXPECT_EQ(magenta, 0);
  if (HasFailure()) keepPicture(picture, "levels");
}

// The overview of the terrain's middle, then the camera jumps three
// patches along x.
TEST_P(LargeTerrainScreen, PatchesArriveAheadOfTheMovingCameraAndLeaveBehindIt) {
  if (!openTerrain()) ORVIX_TEST_CANNOT_RUN("no window on the display");
  ASSERT_NE(terrain(), nullptr);
  overview(112);
  ASSERT_GT(settle(60), 0);
  const std::set<Cell> before = active();
  EXPECT_EQ(before, circle({3, 3}, 3));
  frame();
  // A patch shows at its centre exactly while it is active.
  std::vector<std::string> wrong;
  const auto checkPicture = [&](const std::string& when) {
    const std::set<Cell> shown = shownPatches(view_.frames.back()), loaded = active();
    if (shown == loaded) return;
    wrong.push_back(when + ": shown " + ::testing::PrintToString(shown) + ", active " +
                    ::testing::PrintToString(loaded));
    keepPicture(view_.frames.back(), when);
  };
  checkPicture("settled");

  overview(208);
  std::set<Cell> reached, freed;
  for (const Cell& cell : circle({6, 3}, 3))
    if (!before.count(cell)) reached.insert(cell);
  for (const Cell& cell : before) {
    const int32_t dc = cell.first - 6, dr = cell.second - 3;
    if (dc * dc + dr * dr >= 25) freed.insert(cell);
  }
  ASSERT_FALSE(reached.empty());
  ASSERT_FALSE(freed.empty());
  size_t frames = 0;
  const auto arrived = [&] {
    const std::set<Cell> loaded = active();
    return std::includes(loaded.begin(), loaded.end(), reached.begin(), reached.end());
  };
  while (frames < reached.size() + 2 && !arrived()) {
    frame();
    ++frames;
    checkPicture("frame" + std::to_string(frames));
  }
  EXPECT_TRUE(arrived());
  // In the last picture the reached patches show and the freed ones do not.
  const std::set<Cell> shown = shownPatches(view_.frames.back());
  EXPECT_TRUE(std::includes(shown.begin(), shown.end(), reached.begin(), reached.end()));
  for (const Cell& cell : freed) EXPECT_FALSE(shown.count(cell)) << ::testing::PrintToString(cell);
  // One activation a frame: they arrive over as many frames as they are.
  EXPECT_GE(frames, reached.size());
  EXPECT_LE(frames, reached.size() + 2);
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

// The same picture drawn by the view's render thread: the patches are
// collected on the main thread while the render thread holds the context.
TEST_P(LargeTerrainScreen, PatchesCollectedBesideTheRenderThreadShowToo) {
  if (!openTerrain()) ORVIX_TEST_CANNOT_RUN("no window on the display");
  ASSERT_NE(terrain(), nullptr);
  overview(112);
  view_.setAsynRender(true);
  ASSERT_GT(settle(60, true), 0);
  // A threaded frame, then one drawn by the main thread after waiting for
  // it (but collected while the render thread held the context): both show
  // every active patch. The Direct3D 9 layer's read-back on the render
  // thread gives no picture here, so only its main thread's frame is
  // looked at.
  frame(true);
  frame();
  view_.setAsynRender(false);
  ASSERT_GE(view_.frames.size(), 2u);
  const std::set<Cell> loaded = active();
  EXPECT_EQ(loaded, circle({3, 3}, 3));
  for (size_t back = 1; back <= (GetParam() ? 1u : 2u); ++back) {
    const std::vector<uint8_t>& picture = view_.frames[view_.frames.size() - back];
    const std::set<Cell> shown = shownPatches(picture);
    EXPECT_EQ(shown, loaded) << (back == 1 ? "drawn by the main thread" : "threaded");
    if (shown != loaded) keepPicture(picture, back == 1 ? "main_thread" : "threaded");
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, LargeTerrainScreen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Direct3D9" : "OpenGL";
                         });

}  // namespace
}  // namespace orvix::test
