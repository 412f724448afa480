// Two large-format terrains side by side under one parent: which ones join
// (same scale, a whole number of patches apart), the offsets and borrowed
// records, the master paging the joined terrain's patches into that
// terrain's sets, neighbour links across the seam, and the borrowed records
// leaving with the joined terrain.
#include "orvix/engine/ntransform.h"
#include "orvix/glrender/frame_values.h"
#include "terrain_lg_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::landscape::patchKey;
using orvix::engine::landscape::PatchLg;
using orvix::engine::landscape::TerrainLg;
using orvix::math::Vector3f;

class TerrainLgJoinTest : public TerrainLgTest {
 protected:
  void SetUp() override {
    TerrainLgTest::SetUp();
    const auto entry =
        orvix::engine::engineClassEntry(orvix::engine::engineClassIndex("Ntransform"));
    q5Kernel_RegisterObjectType("Ntransform", entry.create, entry.destroy, entry.typeId);
    parent_ = orvix::utils::AutoRef<orvix::engine::Ntransform>(
        dynamic_cast<orvix::engine::Ntransform*>(q5Kernel_CreateObject("Ntransform").get()));
    ASSERT_TRUE(parent_);
    for (const char* folder : {"a", "b"}) {
      std::filesystem::create_directories(disk_.path() / folder);
      for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 2; ++c) {
          auto patch = orvix::sample::PatchLgData::bumpy(c, r, 2);
          patch.scale[0] = patch.scale[2] = 2.0f;
          orvix::sample::writePackedPatch(disk_.path() / folder, patch);
        }
    }
  }
  void TearDown() override {
    while (!parent_->children().empty()) parent_->remove(parent_->children().back());
    nodes_.clear();
    parent_ = nullptr;
    TerrainLgTest::TearDown();
  }
  // A landscape node under the parent at x, with a 2 x 2 terrain of the
  // scale in "/tr/<folder>/".
  TerrainLg* place(const char* folder, float x, const char* scale) {
    LandscapeRef node = makeNode();
    EXPECT_TRUE(parent_->append(orvix::utils::AutoRef<orvix::engine::Node>(node.get())));
    node->setTranslation(Vector3f(x, 0, 0));
    readNode(*node, std::string("dir=/tr/") + folder + "/;version=1;size=64;scale=" + scale + ";");
    nodes_.push_back(node);
    return node->getLargeFormatTerrain();
  }

  orvix::utils::AutoRef<orvix::engine::Ntransform> parent_;
  std::vector<LandscapeRef> nodes_;
};

TEST_F(TerrainLgJoinTest, OnlyASameScaleTerrainAWholeNumberOfPatchesAwayJoins) {
  struct Case {
    float x;
    const char* scale;
    bool joins;
    int32_t offset;
    size_t records;  // the master's afterwards
  };
  // Overlapping by a column, the master keeps its own records there.
  const Case cases[] = {{128.0f, "2,1,2", true, 2, 8},    {128.01f, "2,1,2", false, 0, 4},
                        {128.0f, "2,5,2", false, 0, 4},   {-128.0f, "2,1,2", true, -2, 8},
                        {128.0005f, "2,1,2", true, 2, 8}, {1e30f, "2,1,2", false, 0, 4},
                        {-64.0f, "2,1,2", true, -1, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + c.scale);
    TerrainLg* master = place("a", 0.0f, "2,1,2");
    TerrainLg* joined = place("b", c.x, c.scale);
    ASSERT_TRUE(master && joined);
    orvix::glrender::g_FocusPosition = Vector3f(-1e6f, 0, -1e6f);  // pages nothing
    EXPECT_EQ(joined->linkToNeighbourTerrain(), c.joins);
    EXPECT_EQ(master->isLinkMaster, c.joins);
    EXPECT_EQ(joined->linkedTerrain.get(), c.joins ? master : nullptr);
    EXPECT_EQ(joined->linkOffsetColumn, c.offset);
    EXPECT_EQ(master->patches.size(), c.records);
    if (c.joins && c.records == 8) {
      // A master joins nothing itself.
      EXPECT_FALSE(master->linkToNeighbourTerrain());
      const auto* borrowed = master->getPatchRecord(patchKey(c.offset + 1, 1));
      ASSERT_NE(borrowed, nullptr);
      EXPECT_EQ(borrowed->owner, joined);
      EXPECT_EQ(borrowed->column, 1);
    }
    while (!parent_->children().empty()) parent_->remove(parent_->children().back());
    nodes_.clear();
  }
}

TEST_F(TerrainLgJoinTest, TheMasterPagesTheJoinedPatchesAndTheyLeaveWithTheirTerrain) {
  TerrainLg* master = place("a", 0.0f, "2,1,2");
  TerrainLg* joined = place("b", 128.0f, "2,1,2");
  orvix::glrender::g_FocusPosition = Vector3f(-1e6f, 0, -1e6f);
  ASSERT_TRUE(joined->linkToNeighbourTerrain());
  // Radius int((40 + 24) / 64) = 1 around the master's (1, 0): its (1, 0)
  // and (1, 1), and the joined terrain's (0, 0) across the seam.
  master->updatePaging(Vector3f(100, 0, 10), 24.0f);
  EXPECT_TRUE(master->activePatches.count(patchKey(1, 0)));
  EXPECT_TRUE(master->activePatches.count(patchKey(1, 1)));
  EXPECT_TRUE(joined->pendingPatches.count(patchKey(0, 0)));
  EXPECT_FALSE(master->pendingPatches.count(patchKey(2, 0)));
  // The joined terrain activates its own patch in its own pass, without
  // requesting, and links it across the seam.
  joined->updatePaging(Vector3f(100 - 128, 0, 10), 24.0f);
  EXPECT_TRUE(joined->activePatches.count(patchKey(0, 0)));
  EXPECT_EQ(joined->activePatches.size(), 1u);
  PatchLg* seam = joined->getPatchRecord(patchKey(0, 0))->patch.get();
  PatchLg* left = master->getPatchRecord(patchKey(1, 0))->patch.get();
  EXPECT_EQ(seam->getNeighbour(PatchLg::kSideColumnBefore), left);
  EXPECT_EQ(left->getNeighbour(PatchLg::kSideColumnAfter), seam);
  // The joined terrain goes: the master keeps only its own records.
  parent_->remove(orvix::utils::AutoRef<orvix::engine::Node>(nodes_[1].get()));
  nodes_.pop_back();
  EXPECT_EQ(master->patches.size(), 4u);
  EXPECT_EQ(master->getPatchRecord(patchKey(2, 0)), nullptr);
}

}  // namespace
}  // namespace orvix::test
