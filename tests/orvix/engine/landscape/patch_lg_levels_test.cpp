// The large-format patch's levels and drawing: the shared index buffers of
// every level and neighbour mask against the index-list reference, the
// mask bytes of the sides, the two slots by frame parity, the buffers given
// back at release, the switching distances, the level for the camera, the
// collection of hidden patches and their children, the default material,
// the shader constants and the box.
#include "index_list_reference.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "support/recording_collector.h"
#include "terrain_lg_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::landscape::PatchLg;
using orvix::engine::landscape::PatchLgIndexCache;
using orvix::sample::PatchLgData;
using PatchRef = orvix::utils::AutoRef<PatchLg>;
namespace reference = orvix::test::index_reference;

class PatchLgLevelsTest : public TerrainLgTest {
 protected:
  void SetUp() override {
    TerrainLgTest::SetUp();
    PatchLg::releaseSharedIndexBuffers();
    std::filesystem::create_directories(disk_.path() / "lv");
    terrain_ = loaded("dir=/tr/lv/;version=1;size=256;scale=1,1,1;");
    // Boxes refresh once a frame tick.
    orvix::glrender::g_FrameTick = 1;
  }
  void TearDown() override {
    patches_.clear();
    terrain_ = nullptr;
    PatchLg::releaseSharedIndexBuffers();
    orvix::engine::g_FrameParity = false;
    orvix::glrender::g_FrameTick = 0;
    TerrainLgTest::TearDown();
  }
  PatchRef patchAt(int32_t column, int32_t row, const PatchLgData& data) {
    orvix::sample::writePackedPatch(disk_.path() / "lv", data);
    PatchRef patch(dynamic_cast<PatchLg*>(q5Kernel_CreateObject("landscape::PatchLg").get()));
    patch->setup(column, row, terrain_.get(), false);
    orvix::kernel::ResLoader::instance().load(patch.get(), true);
    patches_.push_back(patch);
    return patch;
  }
  PatchRef bumpy(int32_t column, int32_t row) {
    return patchAt(column, row, PatchLgData::bumpy(column, row, 2));
  }
  // The indices of the buffer the recording device made.
  static std::vector<uint16_t> indicesOf(orvix::glrender::IIndexArray* array) {
    auto* recorded = dynamic_cast<RecordedIndexArray*>(array);
    return recorded != nullptr ? recorded->indices : std::vector<uint16_t>();
  }

  TerrainLgRef terrain_;
  std::vector<PatchRef> patches_;
};

TEST_F(PatchLgLevelsTest, EveryLevelAndMaskPassesTheIndexListReference) {
  PatchLgIndexCache& cache = PatchLgIndexCache::instance();
  size_t checked = 0;
  for (int32_t level = 0; level <= 5; ++level)
    for (uint32_t mask : reference::masksFor(level, 3)) {
      const auto indices = indicesOf(cache.find(level, mask, false));
      ASSERT_FALSE(indices.empty()) << level << " " << mask;
      EXPECT_EQ(reference::checkTiling(reference::listTriangles(indices),
                                       reference::neighbourSteps(level, mask)),
                "")
          << "level " << level << " mask " << std::hex << mask;
      ++checked;
    }
  // Strips: levels capped at 4, neighbours one level coarser.
  for (int32_t level = 0; level <= 4; ++level)
    for (uint32_t mask : reference::masksFor(level, 1)) {
      const auto indices = indicesOf(cache.find(level, mask, true));
      EXPECT_EQ(reference::checkTiling(reference::stripTriangles(indices),
                                       reference::neighbourSteps(level, mask)),
                "")
          << "strip level " << level << " mask " << std::hex << mask;
      for (uint16_t index : indices) ASSERT_LT(index, 1089);
    }
  EXPECT_GT(checked, 100u);
  // Four same-level neighbours: interior quads only.
  EXPECT_EQ(indicesOf(cache.find(0, 0, false)).size(), 2048u * 3);
  EXPECT_EQ(indicesOf(cache.find(5, 0, false)).size(), 2u * 3);
  // One buffer per pair.
  const size_t made = cache.size();
  cache.find(2, 0x82000000u, false);
  EXPECT_EQ(cache.size(), made);
}

TEST_F(PatchLgLevelsTest, CoarserReadyNeighboursSetTheirSidesByteInTheMask) {
  PatchRef centre = bumpy(2, 2);
  PatchRef sides[4] = {bumpy(2, 1), bumpy(2, 3), bumpy(3, 2), bumpy(1, 2)};
  for (int side = 0; side < 4; ++side) centre->setNeighbour(side, sides[side].get());
  struct Case {
    int32_t levels[4];  // the neighbours' levels, the centre at 1
    uint32_t mask;
  };
  const Case cases[] = {{{1, 1, 1, 1}, 0},           {{0, 0, 0, 0}, 0},
                        {{3, 1, 1, 1}, 0x82u},       {{1, 2, 1, 1}, 0x8100u},
                        {{1, 1, 3, 1}, 0x82000000u},  // side 2: byte 3
                        {{1, 1, 1, 2}, 0x810000u},    // side 3: byte 2
                        {{2, 2, 2, 2}, 0x81818181u}};
  for (const Case& c : cases) {
    centre->lod = 1;
    for (int side = 0; side < 4; ++side) sides[side]->lod = c.levels[side];
    centre->selectIndexBuffer();
    EXPECT_EQ(centre->neighbourMask(), c.mask) << std::hex << c.mask;
  }
  // A neighbour that is not ready counts as none.
  sides[0]->lod = 4;
  sides[0]->setState(orvix::kernel::RES_STATE_LOADED);
  centre->selectIndexBuffer();
  EXPECT_EQ(centre->neighbourMask() & 0xFFu, 0u);
  sides[0]->setState(orvix::kernel::RES_STATE_ON_DEVICE);
}

TEST_F(PatchLgLevelsTest, CollectionFillsTheSlotTheNextFrameDrawsAndReleaseGivesEveryBufferBack) {
  const size_t arraysBefore = device_->liveIndexArrays().size();
  PatchRef patch = bumpy(1, 1);
  terrain_->forcedLod = 0;
  RecordingCollector collector(800, 600);
  collector.camera.setPerspective(1.0f, 800.0f / 600.0f, 0.5f, 500.0f);
  collector.camera.setLookAt(orvix::math::Vector3f(48, 40, -20), orvix::math::Vector3f(48, 0, 48),
                             orvix::math::Vector3f(0, 1, 0));
  // Frames: collect with the parity of that frame, flip, draw.
  struct Frame {
    int32_t level;
  };
  orvix::glrender::IIndexArray* collected[3] = {};
  const int32_t levels[3] = {0, 3, 5};
  for (int frame = 0; frame < 3; ++frame) {
    terrain_->forcedLod = levels[frame];
    const bool parity = orvix::engine::g_FrameParity;
    ++orvix::glrender::g_FrameTick;
    patch->collectRenderDatas(device_.get(), &collector);
    collected[frame] = patch->indexBuffers[parity ? 0 : 1];
    ASSERT_NE(collected[frame], nullptr);
    orvix::engine::g_FrameParity = !parity;
    // Drawing after the flip reads what this frame's collection wrote.
    device_->calls.clear();
    patch->renderGeometry(device_.get());
    ASSERT_EQ(device_->callsStartingWith("RenderStreamsIndexed").size(), 1u);
    EXPECT_EQ(patch->indexBuffers[orvix::engine::g_FrameParity ? 1 : 0], collected[frame]);
    if (frame > 0) {
      // The previous frame's buffer sits in the other slot until the next
      // collection writes it.
      EXPECT_EQ(patch->indexBuffers[orvix::engine::g_FrameParity ? 0 : 1], collected[frame - 1]);
    }
  }
  EXPECT_NE(collected[0], collected[1]);
  EXPECT_GT(device_->liveIndexArrays().size(), arraysBefore);
  PatchLg::releaseSharedIndexBuffers();
  EXPECT_EQ(device_->liveIndexArrays().size(), arraysBefore);
  EXPECT_EQ(PatchLgIndexCache::instance().size(), 0u);
}

TEST_F(PatchLgLevelsTest, LevelsFollowTheCameraDistanceAndAFlatPatchDropsStraightToTheTop) {
  PatchLgData flat = PatchLgData::bumpy(3, 3, 2);
  flat.height = [](float, float) { return 0.0f; };
  PatchRef patch = patchAt(3, 3, flat);
  for (int level = 0; level <= 5; ++level)
    EXPECT_EQ(patch->lodDistanceSq[level], patch->boxDiagonalSq) << level;
  EXPECT_FLOAT_EQ(patch->boxDiagonalSq, 4.0f * (16 * 16 + 16 * 16));
  PatchRef rough = bumpy(4, 4);
  for (int level = 1; level <= 5; ++level)
    EXPECT_GE(rough->lodDistanceSq[level], rough->lodDistanceSq[level - 1]) << level;
  EXPECT_GT(rough->lodDistanceSq[5], rough->boxDiagonalSq);

  // The camera on the flat patch's centre line: inside the diagonal level
  // 0, beyond it the top level; the base-map switch at exactly its
  // distance stays clear, a hair beyond it is set.
  orvix::engine::CameraBase camera;
  auto at = [&](float distance) {
    camera.setLookAt(orvix::math::Vector3f(patch->patchBox[0], patch->patchBox[1] + distance,
                                           patch->patchBox[2]),
                     orvix::math::Vector3f(patch->patchBox[0], 0, patch->patchBox[2] + 1),
                     orvix::math::Vector3f(0, 1, 0));
    patch->updateLod(camera);
  };
  terrain_->basemapDistance = 100.0f;
  at(10.0f);
  EXPECT_EQ(patch->lod, 0);
  EXPECT_FALSE(patch->farFromCamera);
  at(100.0f);
  EXPECT_EQ(patch->lod, 5);
  EXPECT_FALSE(patch->farFromCamera);
  at(100.01f);
  EXPECT_TRUE(patch->farFromCamera);
  // A forced level holds whatever the distance; the far flag keeps its value.
  terrain_->forcedLod = 2;
  at(1.0f);
  EXPECT_EQ(patch->lod, 2);
  EXPECT_TRUE(patch->farFromCamera);
}

TEST_F(PatchLgLevelsTest, AHiddenPatchDrawsOnlyItsChildrenAndAnUnreadyMaterialIsTheDefault) {
  PatchRef patch = bumpy(1, 1);
  // A drawable child: another loaded patch, standing beside it.
  PatchRef child = bumpy(2, 1);
  ASSERT_TRUE(patch->append(orvix::utils::AutoRef<orvix::engine::Node>(child.get())));
  PatchRef second = bumpy(1, 2);
  ASSERT_TRUE(patch->append(orvix::utils::AutoRef<orvix::engine::Node>(second.get())));
  RecordingCollector collector(800, 600);
  collector.camera.setPerspective(1.0f, 800.0f / 600.0f, 0.5f, 500.0f);
  collector.camera.setLookAt(orvix::math::Vector3f(48, 40, -20), orvix::math::Vector3f(48, 0, 48),
                             orvix::math::Vector3f(0, 1, 0));
  patch->collectRenderDatas(device_.get(), &collector);
  const auto drawn = collector.of(patch.get());
  ASSERT_EQ(drawn.size(), 1u);
  // No material scripts here: the default material (none of its own).
  EXPECT_EQ(drawn[0]->skin2, nullptr);
  collector.batches.clear();
  patch->setHidden(true);
  ++orvix::glrender::g_FrameTick;
  patch->collectRenderDatas(device_.get(), &collector);
  EXPECT_TRUE(collector.of(patch.get()).empty());
  EXPECT_EQ(collector.of(child.get()).size(), 1u);
  EXPECT_EQ(collector.of(second.get()).size(), 1u);
  // The box covers the patch's vertices and the children's.
  patch->updateBounds();
  EXPECT_FLOAT_EQ(patch->box().minimum(0), 32.0f);
  EXPECT_FLOAT_EQ(patch->box().maximum(0), 96.0f);
  EXPECT_FLOAT_EQ(patch->box().maximum(2), 96.0f);
  EXPECT_FLOAT_EQ(patch->childBox[0], 64.0f);
}

TEST_F(PatchLgLevelsTest, ShaderConstantsByTheFirstCharacterOfTheirName) {
  PatchLgData data = PatchLgData::bumpy(2, 5, 2);
  data.scale[0] = data.scale[2] = 4.0f;
  TerrainLgRef scaled = loaded("dir=/tr/lv/;version=1;size=256;scale=4,1,4;");
  orvix::sample::writePackedPatch(disk_.path() / "lv", data);
  PatchRef patch(dynamic_cast<PatchLg*>(q5Kernel_CreateObject("landscape::PatchLg").get()));
  patch->setup(2, 5, scaled.get(), false);
  orvix::kernel::ResLoader::instance().load(patch.get(), true);
  struct Case {
    const char* name;
    bool set;
    float value[4];
  };
  const Case cases[] = {
      {"0tile", true, {4.0f / 128, 4.0f / 128, 0, 0}},
      {"1", true, {5.0f / 128, 5.0f / 128, -2, -5}},
      {"3x", true, {0, 0, -2, -5}},
      {"alpha", true, {1.0f / 128, 1.0f / 128, 0, 0}},
      {"patch", true, {2 * 32 * 4, 0, 5 * 32 * 4, 0}},
      {"4", false, {}},
      {"light", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    float value[4] = {-1, -1, -1, -1};
    EXPECT_EQ(patch->shaderConstant(c.name, value), c.set) << c.name;
    if (!c.set) continue;
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(value[i], c.value[i]) << c.name << " " << i;
  }
}

}  // namespace
}  // namespace orvix::test
