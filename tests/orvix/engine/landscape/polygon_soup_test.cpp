// The polygon soup: collision by "collision", "RenderOrder" and scale (with
// moves afterwards), surface kinds from the materials, the sort key,
// "Skins" variants, "Skin2" lines (restricted, and falling back to the
// converted skin), the drawing rules, bounds, the model shared by file,
// and the export of the optimised form with its refusals.
#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "orvix/engine/character/model/core_drawable_model.h"
#include "orvix/engine/environment/npolygonsoup.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/node_script.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "soup_fixture.h"
#include "support/matrix_builders.h"
#include "support/nearest_ray_hit.h"
#include "support/recording_collector.h"

namespace orvix::test {
namespace {

using model_files::GridModel;
using model_files::ModelPlan;
using model_files::SimpleModelFile;
using orvix::engine::CoreDrawableModel;
using orvix::engine::Npolygonsoup;
using orvix::kernel::AttribValue;
using orvix::math::Matrix44f;

// The collide mask of the nearest hit of a ray down z from z = 5 at (x, y).
uint32_t nearestFlags(dSpaceID space, float x, float y, bool* hit) {
  // The ray starts 5 above the grid's plane and is long enough to cross it. hit is reported apart
  // from the mask, so callers can ask about the hit alone.
  const RayHit best =
      NearestRayHit(space, orvix::math::Vector3f(x, y, 5), orvix::math::Vector3f(0, 0, -1), 100);
  *hit = best.hit;
  return best.mask;
}

// Two sub-meshes side by side in z = 0 (x 0..2, y 0..1); sub-mesh 0 has
// three skin variants, sub-mesh 1 two.
ModelPlan twoMeshGrid() {
  // The two sub-meshes have unequal numbers of variants, so an index that is valid for one can be
  // out of range for the other.
  ModelPlan plan = GridModel(2, 1, true);
  plan.skinRefs = {{"grid", {"a.skin", "b.skin", "c.skin"}}, {"grid2", {"d.skin", "e.skin"}}};
  return plan;
}

// The x scale nearest 1 whose square, in floats, is not inside the limit
// (no float squares to 0.9 or 1.1 exactly), or the next one that is.
float scaleSquaredAt(float limit, bool inside) {
  // A limit below 1 is approached from above and one over 1 from below, so "outwards" means
  // towards 0 for 0.9 and towards 2 for 1.1. The square root is rounded, hence the stepping by
  // single floats: the two answers for one limit are neighbours on either side of it.
  const bool below = limit < 1.0f;
  float s = std::sqrt(limit);
  // Outwards onto the limit, then towards 1 until strictly inside when
  // asked.
  while (below ? s * s > limit : s * s < limit) s = std::nextafter(s, below ? 0.0f : 2.0f);
  while (inside && (below ? !(s * s > limit) : !(s * s < limit))) s = std::nextafter(s, 1.0f);
  return s;
}

// geometryCount counts the places, and a place can be null, so the geometries that exist are
// counted here.
size_t builtGeometries(const Npolygonsoup& node) {
  size_t count = 0;
  for (size_t i = 0; i < node.geometryCount(); ++i) count += node.geometry(i) != nullptr ? 1 : 0;
  return count;
}

// grid.sm is written before each test, and the nodes find it as "/models/grid.sm".
class PolygonSoupTest : public SoupTest {
 protected:
  void SetUp() override {
    SoupTest::SetUp();
    writeFile("grid.sm", SimpleModelFile(twoMeshGrid()));
  }
};

// One line for each sub-mesh. Lines of their own make the materials at once, without waiting for
// the model's skins.
const std::vector<std::string> kTwoMaterials = {"createSkin2_TwoTech()", "createSkin2_TwoTech()"};

TEST_F(PolygonSoupTest, CollisionRenderOrderAndScaleDecideGeometriesDrawsAndSortKey) {
  struct Case {
    int32_t collision;
    int32_t renderOrder;
    float scale;  // of the x axis row
    size_t geometries;
    uint32_t flags;  // of a ray's hit, 0 for no hit
    size_t draws;    // materials not ready on the device
    int32_t sortKey;
  };
  // A hit's mask is the collision value plus 96, the default surface kind: 1 gives 97 and 5 gives
  // 101. Bit 0 asks for geometry and bit 2 stops the drawing, so 4 has neither. A RenderOrder of 3
  // removes both and moves the sort key to 16384. The squared scale must lie strictly between 0.9
  // and 1.1 for collision, but drawing does not depend on it.
  const Case cases[] = {
      {1, 0, 1.0f, 2, 97, 2, 100},
      {0, 0, 1.0f, 0, 0, 2, 100},
      {5, 0, 1.0f, 2, 101, 0, 100},
      {4, 0, 1.0f, 0, 0, 0, 100},
      {1, 3, 1.0f, 0, 0, 0, 16384},
      {1, 0, scaleSquaredAt(0.9f, false), 0, 0, 2, 100},
      {1, 0, scaleSquaredAt(1.1f, false), 0, 0, 2, 100},
      {1, 0, scaleSquaredAt(0.9f, true), 2, 97, 2, 100},
      {1, 0, scaleSquaredAt(1.1f, true), 2, 97, 2, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("collision " + std::to_string(c.collision) + " order " +
                 std::to_string(c.renderOrder) + " scale " + std::to_string(c.scale));
    SoupRef node = place("Npolygonsoup", "grid.sm", scaleMatrix(c.scale, 1, 1),
                         {{"collision", AttribValue(c.collision)},
                          {"RenderOrder", AttribValue(c.renderOrder)},
                          {"Skin2", AttribValue(kTwoMaterials)}});
    ASSERT_TRUE(node->isLoaded());
    EXPECT_EQ(builtGeometries(*node), c.geometries);
    bool hit = false;
    EXPECT_EQ(nearestFlags(space(), 0.5f, 0.5f, &hit), c.flags);
    EXPECT_EQ(hit, c.flags != 0);
    // A hit leads back to the node through its property, so the owner has to be set.
    if (c.geometries != 0) EXPECT_EQ(node->collideProperty(0)->getOwnerNode(), node.get());
    RecordingCollector collector;
    node->collectRenderDatas(nullptr, &collector);
    EXPECT_EQ(collector.batches.size(), c.draws);
    node->updateSortKey();
    EXPECT_EQ(node->getSortKey(), c.sortKey);
    // Emptied so that the next case's ray cannot strike the geometry of this one.
    root->clear();
  }
}

TEST_F(PolygonSoupTest, GeometriesMoveWithTheNodeAndScaledNodesNeverCollide) {
  SoupRef node = place("Npolygonsoup", "grid.sm", Matrix44f());
  bool hit = false;
  EXPECT_EQ(nearestFlags(space(), 0.5f, 0.5f, &hit), 97u);
  auto move = [&](Npolygonsoup& soup, const Matrix44f& world) {
    // setMatrices takes the inverse from its caller, so it is worked out here to agree with the
    // matrix.
    Matrix44f inverse = world;
    inverse.invert();
    soup.setMatrices(world, inverse, true);
  };
  move(*node, translationMatrix(10, 0, 0));
  nearestFlags(space(), 0.5f, 0.5f, &hit);
  EXPECT_FALSE(hit) << "moved away";
  EXPECT_EQ(nearestFlags(space(), 10.5f, 0.5f, &hit), 97u);
  // The scaled matrix would put the grid at x = 20, but the geometries keep their last unscaled
  // place at 10, where the ray below still finds them.
  move(*node, productOf(translationMatrix(20, 0, 0), scaleMatrix(2, 1, 1)));
  EXPECT_EQ(nearestFlags(space(), 10.5f, 0.5f, &hit), 97u) << "a scaled move leaves them";

  // Built scaled: nothing, and a later unscaled move adds nothing.
  SoupRef scaled = place("Npolygonsoup", "grid.sm", scaleMatrix(1, 1.2f, 1));
  EXPECT_EQ(builtGeometries(*scaled), 0u);
  // Whether a node collides is settled when it is built. The y scale of 1.2 squares to 1.44, over
  // the limit, and losing the scale later does not make up for it.
  move(*scaled, translationMatrix(-5, 0, 0));
  nearestFlags(space(), -4.5f, 0.5f, &hit);
  EXPECT_FALSE(hit);

  // Into the space of another parent.
  orvix::utils::AutoRef<orvix::engine::Group> other(q5Kernel_CreateObject("Group"));
  other->createODESpace();
  // The test's own reference keeps the node alive while it has no parent.
  root->remove(node.get());
  other->append(orvix::utils::AutoRef<orvix::engine::Node>(node.get()));
  // The change of space is checked after this move: the geometries must have left the old parent's
  // space and joined the new one's.
  move(*node, translationMatrix(30, 0, 0));
  EXPECT_EQ(node->collisionSpace(), other->getCollisionSpace());
  nearestFlags(space(), 10.5f, 0.5f, &hit);
  EXPECT_FALSE(hit) << "gone from the old space";
  EXPECT_EQ(
      nearestFlags(static_cast<dSpaceID>(other->getCollisionSpace()->space), 30.5f, 0.5f, &hit),
      97u);
}

TEST_F(PolygonSoupTest, ANewFileTakesTheOldModelsGeometriesAway) {
  writeFile("far.sm", SimpleModelFile(GridModel(1, 1, false)));
  SoupRef node = place("Npolygonsoup", "grid.sm", Matrix44f());
  ASSERT_EQ(builtGeometries(*node), 2u);
  // The new model gets no collision of its own, and the old one goes.
  node->setAttribRenderOrder(1);
  orvix::kernel::q5Resource::setCacheSize(0);
  q5Kernel_SetObjectAttrib(node.get(), "file", AttribValue(std::string("/models/far.sm")));
  ASSERT_TRUE(node->load(nullptr, nullptr));
  EXPECT_EQ(node->geometryCount(), 0u);
  bool hit = false;
  // x = 1.5 lies on the second cell of the old two-cell grid, which the new one-cell grid does not
  // reach.
  nearestFlags(space(), 1.5f, 0.5f, &hit);
  EXPECT_FALSE(hit) << "nothing left of the old model in the space";
}

TEST_F(PolygonSoupTest, AMaterialsCollideMaskSetsTheSurfaceKindUnlessItIsZero) {
  SoupRef node = place("Npolygonsoup", "grid.sm", Matrix44f(),
                       {{"collision", AttribValue(int32_t{5})},
                        {"Skin2", AttribValue(std::vector<std::string>{"createSkin2_Earth()",
                                                                       "createSkin2_TwoTech()"})}});
  ASSERT_NE(node->collideProperty(0), nullptr);
  // 96 is 0x60, bits 5 and 6. The material's mask 0x80 takes their place instead of being added,
  // giving 133, while the collision value 5 in the low bits stays.
  EXPECT_EQ(node->collideProperty(0)->flags, 5u + 0x80u) << "bits 5 and 6 of 96 replaced";
  EXPECT_EQ(node->collideProperty(1)->flags, 5u + 96u) << "a zero mask keeps them";
}

TEST_F(PolygonSoupTest, SkinsTextsChooseVariantsPerSubMesh) {
  struct Case {
    const char* skins;
    int variant0;  // -1: no skin
    int variant1;
  };
  // A pair is (sub-mesh, variant), and a sub-mesh that is not named takes variant 0. For
  // "(1,1)(1,0)" the later pair wins. Variant 3 is one past the three of sub-mesh 0, and it and -1
  // give no skin rather than falling back to 0.
  const Case cases[] = {
      {"(0,2)(1,1)", 2, 1}, {"", 0, 0}, {"(1,1)(1,0)", 0, 0}, {"(0,3)", -1, 0}, {"(1,-1)", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skins);
    SoupRef node = place("Npolygonsoup", "grid.sm", Matrix44f(),
                         {{"Skins", AttribValue(std::string(c.skins))}});
    CoreDrawableModel* model = node->model();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(node->materialSlots().size(), 2u);
    const int variants[2] = {c.variant0, c.variant1};
    for (size_t i = 0; i < 2; ++i) {
      // Compared by pointer: the slot must hold the very skin the model hands out for that
      // variant, not an equal one.
      const auto* expected =
          variants[i] < 0 ? nullptr
                          : model->getSkin(nullptr, i, static_cast<size_t>(variants[i])).get();
      EXPECT_EQ(node->materialSlots()[i].skin.get(), expected) << "sub-mesh " << i;
    }
    root->clear();
  }
}

TEST_F(PolygonSoupTest, AnEmptySkin2LineFallsBackToTheConvertedSkin) {
  SoupRef node =
      place("Npolygonsoup", "grid.sm", Matrix44f(),
            {{"Skin2", AttribValue(std::vector<std::string>{"", "createSkin2_Earth()"})}});
  const auto& slots = node->materialSlots();
  ASSERT_EQ(slots.size(), 2u);
  ASSERT_TRUE(slots[0].skin) << "the model's skin of sub-mesh 0";
  EXPECT_FALSE(slots[1].skin) << "a line of its own takes no skin";
  // The conversion needs a skin that is ready, so until then the slot has no material and the node
  // does not count as done.
  EXPECT_FALSE(slots[0].skin2) << "waits for the skin";
  EXPECT_FALSE(node->materialsDone());
  // The state is set by hand to stand for a finished load; the next collection then makes the
  // material.
  slots[0].skin->setState(orvix::kernel::RES_STATE_ON_DEVICE);
  RecordingCollector collector;
  node->collectRenderDatas(nullptr, &collector);
  ASSERT_TRUE(slots[0].skin2);
  EXPECT_TRUE(slots[0].skinConverted);
  EXPECT_EQ(slots[0].skin2->getTechCount(), 1u) << "made by the skin converter";
  EXPECT_TRUE(node->materialsDone());
  ASSERT_EQ(collector.batches.size(), 2u);
  // The first batch is drawn with the converted material, in the same pass that made it.
  EXPECT_EQ(collector.batches[0].skin2, slots[0].skin2.get());
}

TEST_F(PolygonSoupTest, Skin2LinesRunWithoutTheCommandsOfTheSystem) {
  // The script state is shared through one instance, so a value left by an earlier run could make
  // the check below pass without the line having run.
  LuaManager::getInstance()->DoString("osHidden = nil");
  SoupRef node = place("Npolygonsoup", "grid.sm", Matrix44f(),
                       {{"Skin2", AttribValue(std::vector<std::string>{
                                      "recordOsHidden(os.execute == nil); createSkin2_TwoTech()",
                                      "this is not lua"})}});
  EXPECT_EQ(number("osHidden and 1 or 0"), 1) << "a line from a scene file cannot run commands";
  ASSERT_TRUE(node->materialSlots()[0].skin2);
  // Two techniques show that the rest of the line still worked after the check: the restriction
  // takes away the system's commands, not the material functions.
  EXPECT_EQ(node->materialSlots()[0].skin2->getTechCount(), 2u) << "the factory still ran";
  EXPECT_EQ(node->materialSlots()[0].skin2->_texturePriority,
            Npolygonsoup::kSortKey - Npolygonsoup::kMaterialPriorityBase);
  // A line that does not run is an Error line; the material gets the
  // fallback.
  EXPECT_TRUE(log_.contains("[Skin2::CreateSkin2][string \"this is not lua\"]"));
  ASSERT_TRUE(node->materialSlots()[1].skin2);
  // The fallback has one technique, so the broken second line neither leaves the slot empty nor
  // spoils the first.
  EXPECT_EQ(node->materialSlots()[1].skin2->getTechCount(), 1u);
}

TEST_F(PolygonSoupTest, MaterialWorkWaitsWhileTheLoadingBudgetIsSpent) {
  SoupRef node = place("Npolygonsoup", "grid.sm", Matrix44f());
  ASSERT_TRUE(node->modelReady());
  // The budget counts only while loading runs in the background.
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  loader.setAsyncLoad(true);
  // The counter is set straight to the limit, which counts as spent; no time has to pass in the
  // test.
  orvix::kernel::loadToDeviceTicks = orvix::kernel::kUploadBudgetMs;
  node->setAttribSkin2(kTwoMaterials);
  node->updateMaterials(nullptr);
  EXPECT_FALSE(node->materialSlots()[0].skin2) << "budget spent";
  EXPECT_FALSE(node->materialsDone());
  // With the budget free again, a single update finishes both materials. The earlier refusal only
  // postponed the work.
  orvix::kernel::loadToDeviceTicks = 0;
  node->updateMaterials(nullptr);
  EXPECT_TRUE(node->materialSlots()[0].skin2);
  EXPECT_TRUE(node->materialSlots()[1].skin2);
  EXPECT_TRUE(node->materialsDone());
  // The loader is one shared instance, so background loading must be off again for the tests that
  // follow.
  loader.setAsyncLoad(false);
}

TEST_F(PolygonSoupTest, HiddenFadedAndEffectNodesDrawByTheirRules) {
  SoupRef node =
      place("Npolygonsoup", "grid.sm", Matrix44f(), {{"Skin2", AttribValue(kTwoMaterials)}});
  // A fresh collector for each call, so the count is that of one collection with these cull flags.
  auto draws = [&](uint32_t cullFlags) {
    RecordingCollector collector;
    collector._cullFlags = cullFlags;
    node->collectRenderDatas(nullptr, &collector);
    return collector.batches.size();
  };
  EXPECT_EQ(draws(0), 2u);
  node->setFadeFactor(0.009f);
  EXPECT_EQ(draws(0), 0u);
  // A collector with this flag draws the node even when it is faded out, so fading must not be
  // treated as hidden everywhere.
  EXPECT_EQ(draws(orvix::engine::RenderCollector::kCullNoFrustum), 2u) << "fading ignored";
  node->setFadeFactor(1.0f);

  struct Density {
    int32_t isEffect;
    float density;
    bool drawn;
  };
  // The attribute and the global density decide together: 200 is drawn at 0.3 but not at 0.2. Even
  // 255 is not drawn at density 0, while 2 is enough at full density.
  const Density cases[] = {
      {200, 0.3f, true}, {200, 0.2f, false}, {255, 0.0f, false}, {2, 1.0f, true}, {1, 0.0f, false}};
  const float saved = orvix::engine::g_fEffectDensity;
  for (const Density& c : cases) {
    SCOPED_TRACE(std::to_string(c.isEffect) + " at " + std::to_string(c.density));
    node->setAttribIsEffect(c.isEffect);
    orvix::engine::g_fEffectDensity = c.density;
    EXPECT_EQ(node->passesEffectDensity(), c.drawn);
    // An effect waits for ready materials: the test's never are.
    EXPECT_EQ(draws(0), 0u);
  }
  // The density is a global; the value found at the start is put back for other tests.
  orvix::engine::g_fEffectDensity = saved;
  node->setAttribIsEffect(0);
  // 5 has bits 0 and 2 set: the node still asks for collision but is not drawn.
  node->setAttribCollision(5);
  EXPECT_EQ(draws(0), 0u) << "bit 2 hides";
}

TEST_F(PolygonSoupTest, BoundsAreTheModelBoxAndTwoSoupsShareOneModel) {
  SoupRef first = place("Npolygonsoup", "grid.sm", Matrix44f());
  // The name differs in case alone and must still lead to the same model.
  SoupRef second = place("Npolygonsoup", "GRID.sm", translationMatrix(5, 0, 0));
  ASSERT_NE(first->model(), nullptr);
  EXPECT_EQ(first->model(), second->model());
  ASSERT_TRUE(second->updateBounds());
  // The box is in the model's own space: the node stands at x = 5, yet the centre is 1, the middle
  // of the grid's 0 to 2.
  EXPECT_FLOAT_EQ(second->box().center[0], 1.0f);
  EXPECT_FLOAT_EQ(second->box().center[1], 0.5f);
  EXPECT_FLOAT_EQ(second->box().extent[0], 1.0f) << "half the size the model keeps";
  EXPECT_FLOAT_EQ(second->box().extent[1], 0.5f);
  // The model is shared, but geometries belong to a node, since each node places them with its own
  // matrix.
  EXPECT_EQ(builtGeometries(*second), 2u) << "each wraps the shared meshes";

  SoupRef empty(q5Kernel_CreateObject("Npolygonsoup"));
  EXPECT_TRUE(empty->load(nullptr, nullptr)) << "no file loads nothing";
  EXPECT_EQ(empty->model(), nullptr);
  writeFile("broken.sm", "not a model");
  SoupRef broken = place("Npolygonsoup", "broken.sm", Matrix44f());
  // Loaded means that the attempt is over, not that a model is there, so callers still have to
  // allow for an empty node.
  EXPECT_TRUE(broken->isLoaded()) << "a failed model leaves the node loaded and empty";
  RecordingCollector collector;
  broken->collectRenderDatas(nullptr, &collector);
  EXPECT_TRUE(collector.batches.empty());
}

TEST_F(PolygonSoupTest, TheExportWritesOnceAndReadsBackEqual) {
  SoupRef node = place("Npolygonsoup", "grid.sm", Matrix44f());
  node->writeToPGSFile();
  ASSERT_TRUE(fileExists("newfile/grid.sm"));
  // The export goes to "newfile" beside the source and leaves the source as it was.
  orvix::kernel::q5File* file = q5Kernel_OpenFile("/models/newfile/grid.sm", 1);
  ASSERT_NE(file, nullptr);
  CoreDrawableModel read;
  ASSERT_TRUE(read.loadFromStream(file));
  q5Kernel_CloseFile(file);
  EXPECT_TRUE(read.isOptimised());
  CoreDrawableModel& model = *node->model();
  ASSERT_EQ(read.renderDataCount(), model.renderDataCount());
  for (size_t i = 0; i < read.renderDataCount(); ++i) {
    // Positions and indices are compared exactly: the optimised form must not round or reorder
    // them.
    EXPECT_EQ(read.renderData(i)->_positions, model.renderData(i)->_positions);
    EXPECT_EQ(read.renderData(i)->_indices, model.renderData(i)->_indices);
    EXPECT_EQ(read.skinRefs()[i].skinNames, model.skinRefs()[i].skinNames);
  }

  // A copy is kept for the check further down, and the export itself is removed so that a second
  // write would show as a new file.
  std::filesystem::copy_file(disk_.path() / "newfile" / "grid.sm", disk_.path() / "opt.sm");
  std::filesystem::remove(disk_.path() / "newfile" / "grid.sm");
  node->writeToPGSFile();
  EXPECT_FALSE(fileExists("newfile/grid.sm")) << "written once";

  // A model read from the optimised form is not written again.
  SoupRef optimised = place("Npolygonsoup", "opt.sm", Matrix44f());
  // The node for opt.sm has not exported before, so it is the model's optimised form that stops
  // the write here, not the rule of writing once.
  optimised->writeToPGSFile();
  EXPECT_FALSE(fileExists("newfile/opt.sm"));
}

TEST_F(PolygonSoupTest, TheExportRefusesClimbingTargetsAndNamesTooLongForTheFile) {
  // A name the model file could not carry, given to the model in memory.
  writeFile("long.sm", SimpleModelFile(twoMeshGrid()));
  SoupRef tooLong = place("Npolygonsoup", "long.sm", Matrix44f());
  ASSERT_TRUE(tooLong->modelReady());
  const std::string bytes = SimpleModelFile(twoMeshGrid());
  orvix::kernel::MemoryStreamBuffer buffer(reinterpret_cast<const uint8_t*>(bytes.data()),
                                           static_cast<uint32_t>(bytes.size()));
  orvix::engine::SimpleModel source;
  ASSERT_TRUE(source.load(&buffer));
  // 65536 is one more than a 16-bit length can count; cut to 16 bits it would become 0.
  source.skinRefs[1].skinNames[0] = std::string(65536, 'n');
  ASSERT_TRUE(tooLong->model()->load(source));
  tooLong->writeToPGSFile();
  EXPECT_FALSE(fileExists("newfile/long.sm")) << "nothing rather than a cut name";
  EXPECT_TRUE(log_.contains("does not fit the file"));

  std::filesystem::create_directories(disk_.path() / "sub");
  writeFile("sub/grid.sm", SimpleModelFile(twoMeshGrid()));
  SoupRef climbing = place("Npolygonsoup", "sub/../grid.sm", Matrix44f());
  // Reading accepts a path with ".." in it. The refusal concerns the export's target alone.
  ASSERT_TRUE(climbing->modelReady());
  climbing->writeToPGSFile();
  // Neither the place the path resolves to nor the one below "sub" may receive a file.
  EXPECT_FALSE(fileExists("newfile/grid.sm"));
  EXPECT_FALSE(fileExists("sub/newfile/grid.sm"));
  EXPECT_TRUE(log_.contains("refused file name </models/sub/../grid.sm>"));
}

TEST_F(PolygonSoupTest, TheExportSaysWhyItWroteNothing) {
  SoupRef node = place("Npolygonsoup", "grid.sm", Matrix44f());
  // The target taken by a folder: it cannot be opened for writing.
  std::filesystem::create_directories(disk_.path() / "newfile" / "grid.sm");
  // The failure is reported in the log; the call itself returns nothing to check.
  node->writeToPGSFile();
  EXPECT_TRUE(log_.contains(
      "[Npolygonsoup::writeToPGSFile] Write /models/newfile/grid.sm \xe5\x87\xba\xe9\x94\x99 \n"));
  // A model whose node lost its file name.
  node->setAttribFile("");
  node->writeToPGSFile();
  EXPECT_TRUE(
      log_.contains("[Npolygonsoup::writeToPGSFile] Npolygonsoup\xe8\xbe\x93\xe5\x87\xba"
                    "\xe5\x87\xba\xe9\x94\x99\xef\xbc\x8c\xe6\x96\x87\xe4\xbb\xb6"
                    "\xe5\x90\x8d\xe4\xb8\xba\xe7\xa9\xba \n"));
}

TEST_F(PolygonSoupTest, ATechniqueNeedingTheExtraStreamAsksTheModelForIt) {
  SoupRef plain =
      place("Npolygonsoup", "grid.sm", Matrix44f(), {{"Skin2", AttribValue(kTwoMaterials)}});
  // This has to be asked before the second node exists: both share the model of grid.sm, and the
  // request made there would show here too.
  EXPECT_FALSE(plain->model()->tangentsRequested());
  SoupRef node = place(
      "Npolygonsoup", "grid.sm", Matrix44f(),
      {{"Skin2", AttribValue(std::vector<std::string>{
                     "", "orvix_load.skin2:addNewTech('default')._bEnableTangents = true"})}});
  // The first line is empty and the second asks for the stream, so a single sub-mesh is enough to
  // make the whole model provide it.
  EXPECT_TRUE(node->model()->tangentsRequested());
}

TEST_F(PolygonSoupTest, ScriptsSeeTheSoupClassBesideTheNodeClass) {
  // A static local runs its initialiser once per process, so repeating the test does not register
  // the classes a second time in the shared script state.
  static const bool registered = [] {
    orvix::engine::registerNodeScripts(LuaManager::getInstance()->getMainState());
    return true;
  }();
  ASSERT_TRUE(registered);
  EXPECT_EQ(number("(OVNpolygonsoup ~= nil and OVNode ~= nil) and 1 or 0"), 1);
}

}  // namespace
}  // namespace orvix::test
