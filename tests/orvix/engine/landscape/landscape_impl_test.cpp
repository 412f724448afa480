// The landscape loader: its "file" attribute and lines, the terrain's key
// from the file or from the node name after "$N#", one terrain per key with
// the later loader taking it over (logged once), the tuning values before a
// terrain exists, the background load held on its loader thread, the
// collection through the octree built once, and the collision of a terrain
// taken back from the cache of released resources.
#include <tinyxml.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "orvix/engine/collide_ray.h"
#include "orvix/engine/group.h"
#include "orvix/engine/landscape/landscape_impl.h"
#include "orvix/engine/landscape/octree.h"
#include "orvix/engine/landscape/terrain_height.h"
#include "support/recording_collector.h"
#include "terrain_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::landscape::LandscapeImpl;
using orvix::engine::landscape::Terrain;

// A landscape node as the loader sees it: a group whose collision space is
// the fixture's.
class LoaderOwner : public orvix::engine::Group {
 public:
  explicit LoaderOwner(orvix::engine::OdeSpaceRef* space) : space_(space) {}
  orvix::engine::OdeSpaceRef* getCollisionSpace() override { return space_; }

 private:
  orvix::engine::OdeSpaceRef* space_;
};

// Notes the resources whose background load ended and the thread it ran
// on.
struct BackgroundLoads {
  static inline std::mutex mutex;
  static inline std::condition_variable changed;
  static inline std::vector<std::pair<orvix::kernel::q5Resource*, std::thread::id>> ended;
  static void hook(orvix::kernel::q5Resource* resource) {
    std::lock_guard lock(mutex);
    ended.emplace_back(resource, std::this_thread::get_id());
    changed.notify_all();
  }
};

class LandscapeImplTest : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    putFlat("terrain/height.png", 129);
    put("a.landscape", description(16).text());
  }
  LoaderOwner owner_{&space_};
};

TEST_F(LandscapeImplTest, TheFileAttributeAndItsLines) {
  LandscapeImpl loader(&owner_, nullptr);
  loader.setFile("old");
  EXPECT_FALSE(loader.loadAttribute(nullptr));
  EXPECT_TRUE(logged("q5Error[LandscapeImpl::loadAttribute]: Invalid params.\r\n"));
  EXPECT_EQ(loader.getFile(), "");
  TiXmlElement element("node");
  loader.setFile("old");
  EXPECT_FALSE(loader.loadAttribute(&element));
  EXPECT_TRUE(logged("q5Error[LandscapeImpl::loadAttribute]: file attribute can't be NULL.\r\n"));
  EXPECT_EQ(loader.getFile(), "");
  element.SetAttribute("file", "/tr/a.landscape");
  EXPECT_TRUE(loader.loadAttribute(&element));
  EXPECT_EQ(loader.getFile(), "/tr/a.landscape");
  TiXmlElement saved("node");
  EXPECT_TRUE(loader.saveAttribute(&saved));
  EXPECT_STREQ(saved.Attribute("file"), "/tr/a.landscape");
}

TEST_F(LandscapeImplTest, TheKeyComesFromTheFileOrFromTheNameAfterTheMarker) {
  struct Case {
    const char* file;
    const char* name;
    bool loads;
    const char* key;   // the terrain's object name
    const char* line;  // logged when it does not load
  };
  const Case cases[] = {
      {"/tr/a.landscape", "anything", true, "/tr/a.landscape", nullptr},
      {"", "lv$N#/tr/a.landscape", true, "/tr/a.landscape", nullptr},
      {"", "ground", false, nullptr,
       "q5Error[LandscapeImpl::load]: objectname is named manually,This is IMPOSSIBLE!\r\n"},
      {"", "", false, nullptr,
       "q5Error[LandscapeImpl::load]: objectname is NULL,Please invoke loadAttribute first.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " / " + c.name);
    log_.clear();
    LandscapeImpl loader(&owner_, nullptr);
    loader.setFile(c.file);
    EXPECT_EQ(loader.load(device_.get(), nullptr, c.name, {}), c.loads);
    if (!c.loads) {
      EXPECT_TRUE(logged(c.line));
      EXPECT_EQ(loader.getTerrain(), nullptr);
      continue;
    }
    Terrain* terrain = loader.getTerrain();
    ASSERT_NE(terrain, nullptr);
    EXPECT_STREQ(terrain->GetObjectName(), c.key);
    EXPECT_EQ(terrain->getPriority(), 12288);
    EXPECT_EQ(terrain->getOwner(), &loader);
    EXPECT_EQ(terrain->collisionSpace, &space_);
    EXPECT_EQ(loader.getFile(), c.file);
    EXPECT_TRUE(terrain->checkLoaded());
    // Loading again keeps the terrain.
    EXPECT_TRUE(loader.load(device_.get(), nullptr, c.name, {}));
    EXPECT_EQ(loader.getTerrain(), terrain);
  }
}

TEST_F(LandscapeImplTest, ALaterLoaderOfTheSameFileTakesTheTerrainOver) {
  LandscapeImpl first(&owner_, nullptr), second(&owner_, nullptr);
  first.setFile("/tr/a.landscape");
  second.setFile("/tr/a.landscape");
  ASSERT_TRUE(first.load(device_.get(), nullptr, "", {2}));
  Terrain* terrain = first.getTerrain();
  ASSERT_NE(terrain, nullptr);
  log_.clear();
  ASSERT_TRUE(second.load(device_.get(), nullptr, "", {}));
  EXPECT_EQ(second.getTerrain(), terrain);
  EXPECT_EQ(first.getTerrain(), nullptr);
  EXPECT_EQ(terrain->getOwner(), &second);
  int lines = 0;
  for (const std::string& line : log_.lines())
    if (line.find("[LandscapeImpl] terrain /tr/a.landscape taken over by another landscape "
                  "node.\n") != std::string::npos)
      ++lines;
  EXPECT_EQ(lines, 1);
  // The first shows nothing from then on; a load does not take it back.
  RecordingCollector collector;
  first.collectRenderDatas(device_.get(), &collector);
  EXPECT_TRUE(collector.batches.empty());
  EXPECT_EQ(first.getTerrainBox(), nullptr);
  EXPECT_NE(second.getTerrainBox(), nullptr);
}

TEST_F(LandscapeImplTest, TuningValuesBeforeAndAfterTheTerrainExists) {
  LandscapeImpl loader(&owner_, nullptr);
  loader.setMinPixelError(3.6f);
  loader.setBasemapDistance(7);
  loader.setForcedLod(2);
  EXPECT_FLOAT_EQ(loader.getMinPixelError(), 10.0f);
  EXPECT_FLOAT_EQ(loader.getBasemapDistance(), 100.0f);
  EXPECT_EQ(loader.getForcedLod(), 0);
  EXPECT_FALSE(loader.isForcedLodOn());
  EXPECT_TRUE(loader.getUseBasemap());
  loader.setFile("/tr/a.landscape");
  ASSERT_TRUE(loader.load(device_.get(), nullptr, "", {}));
  loader.setMinPixelError(3.6f);
  EXPECT_FLOAT_EQ(loader.getMinPixelError(), 4.0f);
  loader.setForcedLod(9);
  EXPECT_EQ(loader.getForcedLod(), 4);
  loader.setForcedLodOn(false);
  EXPECT_EQ(loader.getForcedLod(), -1);
  loader.setForcedLodOn(true);
  EXPECT_TRUE(loader.isForcedLodOn());
  EXPECT_EQ(loader.getForcedLod(), 0);
}

TEST_F(LandscapeImplTest, TheTerrainLoadsOnALoaderThreadAndShowsNothingUntilReady) {
  orvix::kernel::ResLoader& resources = orvix::kernel::ResLoader::instance();
  resources.setAsyncLoad(true);
  BackgroundLoads::ended.clear();
  resources.setTaskHook(&BackgroundLoads::hook);
  device_->texturesReady = false;
  LandscapeImpl loader(&owner_, nullptr);
  loader.setFile("/tr/a.landscape");
  ASSERT_TRUE(loader.load(device_.get(), nullptr, "", {}));
  Terrain* terrain = loader.getTerrain();
  ASSERT_NE(terrain, nullptr);
  // The light map is not ready: the terrain is not, and nothing is built.
  EXPECT_FALSE(terrain->waitLoaded());
  {
    // The state is handed over before the hook runs: wait for it.
    std::unique_lock lock(BackgroundLoads::mutex);
    BackgroundLoads::changed.wait(lock, [] { return !BackgroundLoads::ended.empty(); });
    ASSERT_EQ(BackgroundLoads::ended.size(), 1u);
    EXPECT_EQ(BackgroundLoads::ended[0].first, terrain);
    EXPECT_NE(BackgroundLoads::ended[0].second, std::this_thread::get_id());
  }
  resources.setTaskHook(nullptr);
  RecordingCollector collector;
  loader.collectRenderDatas(device_.get(), &collector);
  EXPECT_EQ(loader.getOctree(), nullptr);
  EXPECT_EQ(loader.getTerrainBox(), nullptr);
  ASSERT_FALSE(device_->loaded.empty());
  device_->loaded.front()->ready = true;
  EXPECT_TRUE(terrain->checkLoaded());
  EXPECT_EQ(terrain->patchCount(), 16);
  loader.collectRenderDatas(device_.get(), &collector);
  EXPECT_NE(loader.getOctree(), nullptr);
  EXPECT_NE(loader.getTerrainBox(), nullptr);
}

TEST_F(LandscapeImplTest, CollectionCullsTheTilesThroughAnOctreeBuiltOnce) {
  LandscapeImpl loader(&owner_, nullptr);
  loader.setFile("/tr/a.landscape");
  ASSERT_TRUE(loader.load(device_.get(), nullptr, "", {}));
  RecordingCollector collector(800, 600);
  collector.camera.setPerspective(1.0f, 800.0f / 600.0f, 0.5f, 60.0f);
  // Before the terrain's first corner, looking into the first tile; the far
  // plane ends the view long before the far corner.
  collector.camera.setLookAt(orvix::math::Vector3f(16, 10, -5), orvix::math::Vector3f(16, 0, 10),
                             orvix::math::Vector3f(0, 1, 0));
  loader.collectRenderDatas(device_.get(), &collector);
  orvix::engine::landscape::Octree* octree = loader.getOctree();
  ASSERT_NE(octree, nullptr);
  Terrain* terrain = loader.getTerrain();
  EXPECT_FALSE(collector.of(terrain->patch(0)).empty());
  EXPECT_TRUE(collector.of(terrain->patch(15)).empty());
  EXPECT_LT(collector.batches.size(), 16u);
  loader.collectRenderDatas(device_.get(), &collector);
  EXPECT_EQ(loader.getOctree(), octree);
}

// A terrain released with its loader waits in the cache of released
// resources; the next loader of its file takes it back from there, tiles
// and all, and the ground is in the owner's collision space again: rays
// and the ground height find it as they did before the release.
TEST_F(LandscapeImplTest, ATerrainTakenBackFromTheCacheIsInTheCollisionSpaceAgain) {
  orvix::kernel::q5Resource::setCacheSize(4);
  auto groundFound = [&] {
    orvix::engine::CollideRayParam ray{{40.5f, 100, 20.25f}, {0, -1, 0}, 200};
    float positions[3 * 4], normals[3 * 4];
    const uint32_t hits = orvix::engine::CollideRay(&ray, &owner_, positions, normals, nullptr, 4);
    float y = -1;
    const bool height =
        orvix::engine::TerrainHeight(&owner_, orvix::math::Vector3f(40.5f, 1, 20.25f), y);
    return hits == 1 && height && std::abs(positions[1]) < 1e-3f && std::abs(y) < 1e-3f;
  };
  Terrain* first = nullptr;
  {
    LandscapeImpl loader(&owner_, nullptr);
    loader.setFile("/tr/a.landscape");
    ASSERT_TRUE(loader.load(device_.get(), nullptr, "", {}));
    first = loader.getTerrain();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->checkLoaded());
    EXPECT_TRUE(groundFound());
  }
  ASSERT_TRUE(first->isInCache());
  EXPECT_FALSE(groundFound());
  LandscapeImpl again(&owner_, nullptr);
  again.setFile("/tr/a.landscape");
  ASSERT_TRUE(again.load(device_.get(), nullptr, "", {}));
  ASSERT_EQ(again.getTerrain(), first);
  EXPECT_FALSE(first->isInCache());
  EXPECT_EQ(first->collisionSpace, &space_);
  EXPECT_TRUE(groundFound());
}

}  // namespace
}  // namespace orvix::test
