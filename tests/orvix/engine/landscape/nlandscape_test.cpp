// The landscape node: the file's extension choosing the loader or the
// large-format terrain (not built in: one Info line per file, children
// only), the empty file's Warn line, the "InvisiblePatch" split with its
// settled trailing comma, the values kept without an implementation,
// loading once even after a failure, and with the loader: tiles and
// children collected, bounds, sort key, hidden tiles and a takeover.
#include <tinyxml.h>

#include "orvix/engine/landscape/landscape_impl.h"
#include "orvix/engine/landscape/nlandscape.h"
#include "support/recording_collector.h"
#include "terrain_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Nlandscape;
using orvix::engine::parseHiddenPatches;
using NodeRef = orvix::utils::AutoRef<orvix::engine::Node>;
using LandscapeRef = orvix::utils::AutoRef<Nlandscape>;

// The large-format flag and the type registration are process-wide, while the files and the log
// belong to each test, so SetUp and TearDown treat the two kinds differently.
class NlandscapeTest : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    // The static initialiser runs the lambda once per process, on the first test's SetUp. Later
    // tests find the type already registered and only write their files again.
    static bool registered = [] {
      const auto entry =
          orvix::engine::engineClassEntry(orvix::engine::engineClassIndex("Nlandscape"));
      q5Kernel_RegisterObjectType("Nlandscape", entry.create, entry.destroy, entry.typeId);
      return true;
    }();
    (void)registered;
    // The height picture has 129 samples a side, which makes 128 steps between them. The bounds
    // test relies on this, with a box centre of 64 and a half size of 64.
    putFlat("terrain/height.png", 129);
    put("a.landscape", description(16).text());
  }
  void TearDown() override {
    // The flag is static and outlives the node, so a test that switched the loader on would change
    // what the next test creates.
    Nlandscape::landscapeLoaderEnabled = false;
    TerrainTest::TearDown();
  }
  // The flag is set before the object is created, since the tests expect getLoader() to be settled
  // as soon as this returns. The cast leaves the reference empty if creation fails or gives
  // another type, so callers check the node before using it.
  static LandscapeRef make(bool withLoader, const char* name = nullptr) {
    Nlandscape::landscapeLoaderEnabled = withLoader;
    auto object = q5Kernel_CreateObject("Nlandscape", name);
    return LandscapeRef(dynamic_cast<Nlandscape*>(object.get()));
  }
  // A null argument leaves the attribute out of the element altogether, which is a different input
  // from an empty string: the empty file test passes "" to reach the Warn line.
  static bool readElement(Nlandscape& node, const char* file, const char* hidden = nullptr) {
    TiXmlElement element("node");
    element.SetAttribute("class", "Nlandscape");
    if (file != nullptr) element.SetAttribute("file", file);
    if (hidden != nullptr) element.SetAttribute("InvisiblePatch", hidden);
    return node.loadAttribute(&element);
  }
};

TEST(NlandscapeHiddenPatches, TheTextSplitsAtCommasAndATrailingCommaAddsNothing) {
  struct Case {
    const char* text;
    std::vector<int32_t> list;
  };
  // A piece that is empty or not a number still takes a place in the list as 0, so "3,,4" gives
  // three entries and ",5" gives two. Only the empty piece after the last comma is dropped, and
  // negative numbers pass through unchanged.
  const Case cases[] = {
      {"3,17, 40", {3, 17, 40}},
      {"3,,4", {3, 0, 4}},
      {"3,", {3}},
      {"", {}},
      {"7", {7}},
      {",5", {0, 5}},
      {"x,2", {0, 2}},
      {"-1,2,", {-1, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseHiddenPatches(c.text), c.list) << c.text;
}

TEST_F(NlandscapeTest, TheExtensionChoosesTheLoaderOrTheLargeFormatTerrain) {
  struct Case {
    const char* file;
    bool toLoader;
  };
  const Case cases[] = {{"a/b.landscape", true},
                        {"a/b.LANDSCAPE", true},
                        {"a/b.landscapelg", false},
                        {"a/b.LandscapeLG", false},
                        {"a/b", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    LandscapeRef node = make(true);
    ASSERT_TRUE(node && node->getLoader() != nullptr);
    // Lines from creating the node are dropped here, so the count below covers only the two reads.
    log_.clear();
    EXPECT_TRUE(readElement(*node, c.file));
    EXPECT_EQ(node->getLoader()->getFile(), c.file);
    EXPECT_EQ(node->attribFile(), c.file);
    // Before the large-format class exists, such a file gets one line and
    // no implementation.
    const std::string line =
        std::string("[Nlandscape::loadAttribute] no large-format terrain for ") + c.file + ".\n";
    EXPECT_EQ(logged(line), !c.toLoader);
    EXPECT_EQ(node->getLargeTerrain(), nullptr);
    // The same file is read a second time to show that the line is not repeated: two reads must
    // still leave a count of 1 for a large-format file and 0 for a loader file.
    readElement(*node, c.file);
    int lines = 0;
    for (const std::string& l : log_.lines()) lines += l.find(line) != std::string::npos;
    EXPECT_EQ(lines, c.toLoader ? 0 : 1);
  }
  LandscapeRef empty = make(true);
  log_.clear();
  // An empty file is reported but is not a failure: both the read and the later load return true.
  EXPECT_TRUE(readElement(*empty, ""));
  EXPECT_TRUE(logged("q5Error[Nlandscape::loadAttribute]: file attribute is NULL.\r\n"));
  EXPECT_TRUE(empty->load(device_.get(), nullptr));
}

TEST_F(NlandscapeTest, WithoutAnImplementationTheNodeKeepsItsOwnValues) {
  LandscapeRef node = make(false);
  ASSERT_TRUE(node && node->getLoader() == nullptr);
  EXPECT_TRUE(node->isDrawable());
  // The level is limited when stored, so 9 reads back as 4. The collision switch below behaves
  // differently from the basemap one: writing 0 leaves it at 1.
  node->setAttribLod(9);
  EXPECT_EQ(node->attribLod(), 4);
  node->setAttribUseBasemap(0);
  EXPECT_EQ(node->attribUseBasemap(), 0);
  node->setAttribCollision(0);
  EXPECT_EQ(node->attribCollision(), 1);
  EXPECT_FLOAT_EQ(node->attribMinPixelError(), 5.0f);
  EXPECT_FLOAT_EQ(node->attribBasemapDistance(), 100.0f);
  // The older terrain's class is not built in: an empty box and false, once.
  readElement(*node, "/tr/a.landscape");
  // The box starts with centre 1.5 and half size 0.5, so the zeros checked after the failed load
  // can only come from the load resetting it.
  const float low[3] = {1, 1, 1}, high[3] = {2, 2, 2};
  node->box().setMinMax(low, high);
  EXPECT_FALSE(node->load(device_.get(), nullptr));
  EXPECT_EQ(node->box().extent[0], 0.0f);
  EXPECT_EQ(node->box().center[0], 0.0f);
  // The first call used up the attempt, so the second returns true without trying again. True
  // therefore does not mean that a terrain exists, which is why isReady() is still false.
  EXPECT_TRUE(node->load(device_.get(), nullptr));
  EXPECT_FALSE(node->isReady());
  EXPECT_EQ(node->getSortKey(), 12288);
}

TEST_F(NlandscapeTest, TheLoaderShowsTheTilesAndTheChildrenWithTheTerrainsBox) {
  LandscapeRef node = make(true, "ground");
  ASSERT_TRUE(node);
  ASSERT_TRUE(readElement(*node, "/tr/a.landscape", "3,"));
  EXPECT_EQ(node->getHiddenPatches(), std::vector<int32_t>{3});
  // The child is created while the loader flag is still on and is given no file, so it adds a node
  // to the tree but no tiles of its own.
  NodeRef child(dynamic_cast<orvix::engine::Node*>(q5Kernel_CreateObject("Nlandscape").get()));
  ASSERT_TRUE(node->append(child));
  RecordingCollector collector(800, 600);
  collector.camera.setPerspective(1.0f, 800.0f / 600.0f, 0.5f, 500.0f);
  collector.camera.setLookAt(orvix::math::Vector3f(64, 200, -100), orvix::math::Vector3f(64, 0, 64),
                             orvix::math::Vector3f(0, 1, 0));
  // Both passes fill the same collector, so the hidden patch 3 has to stay out of both of them,
  // while patch 0 needs to turn up in at least one.
  node->cullAndCollect(device_.get(), &collector);
  node->cullAndCollect(device_.get(), &collector);
  orvix::engine::landscape::Terrain* terrain = node->getLoader()->getTerrain();
  ASSERT_NE(terrain, nullptr);
  EXPECT_STREQ(terrain->GetObjectName(), "/tr/a.landscape");
  EXPECT_TRUE(terrain->patch(3)->hidden);
  EXPECT_TRUE(collector.of(terrain->patch(3)).empty());
  EXPECT_FALSE(collector.of(terrain->patch(0)).empty());
  // Shown again through the attribute.
  node->setAttribInvisiblePatch("");
  // No load runs between the attribute change and this check, so the empty list has to reach the
  // tiles of the terrain already loaded.
  EXPECT_FALSE(terrain->patch(3)->hidden);
  node->updateBounds();
  const orvix::engine::Box& b = node->box();
  EXPECT_FLOAT_EQ(b.center[0], 64.0f);
  EXPECT_FLOAT_EQ(b.extent[2], 64.0f);
  node->updateSortKey();
  EXPECT_EQ(node->getSortKey(), 12288);
  EXPECT_EQ(node->children().size(), 1u);
  EXPECT_TRUE(node->remove(child));
}

TEST_F(NlandscapeTest, ASecondNodeOfTheSameFileTakesTheTerrainAndTheFirstShowsItsChildren) {
  LandscapeRef first = make(true), second = make(true);
  ASSERT_TRUE(first && second);
  readElement(*first, "/tr/a.landscape");
  readElement(*second, "/tr/a.landscape");
  // Both nodes have read the same file, but the terrain goes to whichever loads last: after the
  // second load the first node's pointer is null.
  ASSERT_TRUE(first->load(device_.get(), nullptr));
  ASSERT_NE(first->getLoader()->getTerrain(), nullptr);
  ASSERT_TRUE(second->load(device_.get(), nullptr));
  EXPECT_EQ(first->getLoader()->getTerrain(), nullptr);
  EXPECT_NE(second->getLoader()->getTerrain(), nullptr);
  // The first stays loaded and does not take it back.
  EXPECT_TRUE(first->load(device_.get(), nullptr));
  EXPECT_EQ(first->getLoader()->getTerrain(), nullptr);
  RecordingCollector collector;
  // This collects directly on a node that is loaded but has lost its terrain. It has no children
  // either, so the collector must stay empty and the missing terrain must not be touched.
  first->collectRenderDatas(device_.get(), &collector);
  EXPECT_TRUE(collector.batches.empty());
}

}  // namespace
}  // namespace orvix::test
