#pragma once
// The large-format terrain tests' world: the tiled-terrain fixture with the
// large-format classes and the landscape node registered for the test's
// lifetime, and description files written into the mounted folder.
#include <tinyxml.h>

#include <condition_variable>
#include <mutex>
#include <set>

#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/engine/large_terrain/patch_lg.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "sample_kit/patch_lg_writer.h"
#include "sample_kit/terrain_lg_writers.h"
#include "support/background_loads.h"
#include "terrain_fixture.h"

namespace orvix::test {

class TerrainLgTest : public TerrainTest {
 protected:
  using TerrainLgRef = orvix::utils::AutoRef<orvix::engine::landscape::TerrainLg>;
  using LandscapeRef = orvix::utils::AutoRef<orvix::engine::Nlandscape>;

  static constexpr const char* kClasses[] = {"landscape::TerrainLg", "landscape::PatchLg",
                                             "Nlandscape"};

  void SetUp() override {
    TerrainTest::SetUp();
    for (const char* name : kClasses) {
      const auto entry = orvix::engine::engineClassEntry(orvix::engine::engineClassIndex(name));
      q5Kernel_RegisterObjectType(name, entry.create, entry.destroy, entry.typeId);
    }
  }
  void TearDown() override {
    SettleBackgroundLoads();
    orvix::kernel::ResLoader::instance().setTickSource(nullptr);
    TerrainTest::TearDown();
    // The landscape node's own tests see a build without the large format.
    q5Kernel_GetKernelServer()->GetFactory()->UnregisterObjectType("landscape::TerrainLg");
  }

  static TerrainLgRef makeTerrain() {
    auto object = q5Kernel_CreateObject("landscape::TerrainLg");
    return TerrainLgRef(dynamic_cast<orvix::engine::landscape::TerrainLg*>(object.get()));
  }
  // A terrain that loaded the description (a path or an inline text).
  TerrainLgRef loaded(const std::string& description, bool* result = nullptr) {
    TerrainLgRef terrain = makeTerrain();
    EXPECT_TRUE(terrain);
    if (!terrain) return terrain;
    const bool ok = terrain->Load(description);
    if (result != nullptr) *result = ok;
    return terrain;
  }
  static LandscapeRef makeNode(const char* name = nullptr) {
    orvix::engine::Nlandscape::landscapeLoaderEnabled = false;
    auto object = q5Kernel_CreateObject("Nlandscape", name);
    return LandscapeRef(dynamic_cast<orvix::engine::Nlandscape*>(object.get()));
  }
  static bool readNode(orvix::engine::Nlandscape& node, const std::string& file,
                       const char* hidden = nullptr) {
    TiXmlElement element("node");
    element.SetAttribute("class", "Nlandscape");
    element.SetAttribute("file", file.c_str());
    if (hidden != nullptr) element.SetAttribute("InvisiblePatch", hidden);
    return node.loadAttribute(&element);
  }
  // Bumpy packed patches of two details "/tr/<folder>/t<c>.<r>.p" with
  // their light maps for the columns x rows grid, but for the cells listed
  // as missing.
  void putPatches(const std::string& folder, int32_t columns, int32_t rows,
                  const std::set<std::pair<int32_t, int32_t>>& missing = {}, float scaleX = 1.0f) {
    std::filesystem::create_directories(disk_.path() / folder);
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < columns; ++c)
        if (!missing.count({c, r})) {
          auto patch = orvix::sample::PatchLgData::bumpy(c, r, 2);
          patch.scale[0] = patch.scale[2] = scaleX;
          orvix::sample::writePackedPatch(disk_.path() / folder, patch);
        }
  }
  // Background loading with uploads timed by a clock that never moves; the
  // test steps frames and waits for the loads it started.
  void loadInBackground() {
    orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
    loader.setTickSource([] { return uint32_t{1000}; });
    loader.setAsyncLoad(true);
    ended_.clear();
    loader.setTaskHook([](orvix::kernel::q5Resource* resource) {
      std::lock_guard lock(mutex_);
      ended_.push_back(resource);
      changed_.notify_all();
    });
  }
  // Waits (bounded) until count background loads have ended in all.
  bool waitEnded(size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20),
                             [&] { return ended_.size() >= count; });
  }
  // A frame: a new upload budget, the paging pass, then the loads it
  // started are waited for.
  void pagingFrame(orvix::engine::landscape::TerrainLg& terrain, const orvix::math::Vector3f& focus,
                   float extra) {
    orvix::kernel::loadToDeviceTicks.store(0);
    orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
    uint32_t before = 0, after = 0;
    loader.getProgress(&before, nullptr);
    terrain.updatePaging(focus, extra);
    loader.getProgress(&after, nullptr);
    requested_ += after - before;
    ASSERT_TRUE(waitEnded(requested_));
  }

  // Some Error line holds the text.
  bool loggedError(const std::string& text) const {
    for (const std::string& line : log_.errorMessages())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  static inline std::mutex mutex_;
  static inline std::condition_variable changed_;
  static inline std::vector<orvix::kernel::q5Resource*> ended_;
  size_t requested_ = 0;
};

}  // namespace orvix::test
