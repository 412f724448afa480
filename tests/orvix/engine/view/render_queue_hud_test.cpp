// The screen-space list of bucket 3: clipping records against the clip
// rectangle, the grouping rule, the merge through its registration point
// (or none: every entry drawn alone) and what is listed for update.
#include <gtest/gtest.h>

#include <algorithm>

#include "orvix/engine/merged_render_datas.h"
#include "render_queue_draw_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::HudList;

class HudListTest : public QueueDrawTest {
 protected:
  void SetUp() override {
    QueueDrawTest::SetUp();
    orvix::engine::g_bMergeHUD = true;
    camera.setViewport(0, 0, 800, 600);
    setClip(0, 0, 0, 0);  // the whole viewport
  }
  void TearDown() override {
    orvix::engine::SetHudMerger(&orvix::engine::MergeHudGroup);
    QueueDrawTest::TearDown();
  }
  void setClip(int x, int y, int w, int h) {
    collector->_clipRect[0] = x, collector->_clipRect[1] = y;
    collector->_clipRect[2] = w, collector->_clipRect[3] = h;
  }
  // A screen-space entry of the material and texture, covering the rectangle.
  LabelledDatas* hud(const std::string& label, uint32_t material, uint32_t texture, int x, int y,
                     int w, int h, Node* node = nullptr) {
    collector->_hudRect[0] = x, collector->_hudRect[1] = y;
    collector->_hudRect[2] = w, collector->_hudRect[3] = h;
    LabelledDatas* batch = makeData(label);
    RenderQueueEntry record;
    record.renderDatas = batch;
    record.shaderId = material;
    for (int i = 0; i < 4; ++i) record.clipRect[i] = static_cast<float>(collector->_clipRect[i]);
    record.sourceNode = AutoRef<Node>(node);
    if (node != nullptr) record.callbacks = node->renderCallbacks();
    collector->queueEntry(3, 0, record);
    collector->bucket(3)._hud.added().back()->stateKey = texture;
    return batch;
  }
  HudList& list() { return collector->bucket(3)._hud; }
  std::vector<std::vector<size_t>> groups() {
    list().prepare(*collector, collector->sortKey(3));
    return list().groups();
  }
};

TEST_F(HudListTest, GroupsEqualStatesUnlessSomethingBetweenOverlaps) {
  struct Case {
    const char* label;
    int blockerX;  // the other material's rectangle, 10 wide, at y 0
    std::vector<std::vector<size_t>> groups;
  };
  const Case cases[] = {
      // The blocker overlaps the last entry: it may not jump over it.
      {"overlap blocks", 55, {{0, 1}, {2}, {3}}},
      // Only touching at an edge is no overlap.
      {"touching joins", 40, {{0, 1, 3}, {2}}},
  };
  for (const Case& c : cases) {
    collector->clear();
    hud("a", 1, 5, 0, 0, 10, 10);
    hud("b", 1, 5, 20, 0, 10, 10);
    hud("blocker", 2, 5, c.blockerX, 0, 10, 10);
    hud("c", 1, 5, 50, 0, 10, 10);
    EXPECT_EQ(groups(), c.groups) << c.label;
  }
  // A texture apart, or a node's callbacks, keeps an entry out.
  collector->clear();
  ProbeCallback probe("probe");
  auto node = create<Node>("Node");
  node->addRenderCallback(&probe);
  hud("a", 1, 5, 0, 0, 10, 10);
  hud("other texture", 1, 6, 20, 0, 10, 10);
  hud("with callbacks", 1, 5, 40, 0, 10, 10, node.get());
  hud("d", 1, 5, 60, 0, 10, 10);
  EXPECT_EQ(groups(), (std::vector<std::vector<size_t>>{{0, 3}, {1}, {2}}));
  node->removeRenderCallback(&probe);
}

TEST_F(HudListTest, RectanglesClipAgainstTheClipRectangleCountedFromTheBottom) {
  // The clip rectangle's y counts from the top; the records' from the bottom.
  setClip(100, 50, 200, 100);
  hud("cut", 1, 5, 50, 400, 100, 100);
  hud("inside", 1, 5, 150, 460, 10, 10);
  hud("cut the same", 1, 5, 50, 400, 100, 100);
  const std::vector<HudList::Rect>& rects = list().rects();
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0].x, 100);
  EXPECT_EQ(rects[0].width, 50);
  EXPECT_EQ(rects[0].y, 450);
  EXPECT_EQ(rects[0].height, 50);
  EXPECT_TRUE(rects[0].clipped);
  EXPECT_FALSE(rects[1].clipped);
  // An entry that nothing clipped draws without a scissor.
  EXPECT_EQ(list().added()[1]->clipRect[2], 0.0f);
  EXPECT_EQ(list().added()[0]->clipRect[2], 200.0f);
  // Clipped entries group only with equal rectangles.
  EXPECT_EQ(groups(), (std::vector<std::vector<size_t>>{{0, 2}, {1}}));
}

TEST_F(HudListTest, LargeGroupsMergeThroughTheRegisteredMergerOthersDrawAlone) {
  static int merges = 0;
  static RenderDatas* mergedData = nullptr;
  merges = 0;
  LabelledDatas* merged = makeData("merged");
  mergedData = merged;
  orvix::engine::SetHudMerger([](const std::vector<RenderQueueEntry*>& group, RenderQueue&,
                                 orvix::engine::MergedRenderDatasPool&,
                                 std::vector<RenderQueueEntry*>& drawList,
                                 std::vector<RenderQueueEntry*>& made) {
    ++merges;
    RenderQueueEntry* entry = RenderQueue::takeEntry();
    entry->renderDatas = mergedData;
    entry->shaderId = group.front()->shaderId;
    RenderQueue::pendingUpdates().push_back(mergedData);
    drawList.push_back(entry);
    made.push_back(entry);
    return true;
  });
  const RenderQueue::PoolCounts before = RenderQueue::poolCounts();
  RenderQueue::pendingUpdates().clear();
  LabelledDatas* a = hud("a", 1, 5, 0, 0, 10, 10);
  LabelledDatas* b = hud("b", 1, 5, 20, 0, 10, 10);
  LabelledDatas* c = hud("c", 1, 5, 40, 0, 10, 10);
  LabelledDatas* lone = hud("lone", 2, 5, 60, 0, 10, 10);
  // Nothing is listed while the list is filled: the merge decides.
  EXPECT_TRUE(RenderQueue::pendingUpdates().empty());
  // The merge runs with the sort, on the collecting thread, not in draw.
  collector->sortQueue();
  EXPECT_EQ(merges, 1);
  run();  // sorting again merges nothing twice
  EXPECT_EQ(merges, 1);
  EXPECT_EQ(draws(), drawn({"merged", "lone"}));
  std::vector<RenderDatas*>& pending = RenderQueue::pendingUpdates();
  EXPECT_EQ(std::count(pending.begin(), pending.end(), merged), 1);
  EXPECT_EQ(std::count(pending.begin(), pending.end(), lone), 1);
  for (RenderDatas* member :
       {static_cast<RenderDatas*>(a), static_cast<RenderDatas*>(b), static_cast<RenderDatas*>(c)})
    EXPECT_EQ(std::count(pending.begin(), pending.end(), member), 0);
  // The merged entry goes back to the pool with the others.
  collector->clear();
  const RenderQueue::PoolCounts after = RenderQueue::poolCounts();
  EXPECT_EQ(after.created - after.free, before.created - before.free);

  // Without a merger every entry draws alone and is listed for update.
  orvix::engine::SetHudMerger(nullptr);
  RenderQueue::pendingUpdates().clear();
  hud("a", 1, 5, 0, 0, 10, 10);
  hud("b", 1, 5, 20, 0, 10, 10);
  hud("c", 1, 5, 40, 0, 10, 10);
  run();
  EXPECT_EQ(draws(), drawn({"a", "b", "c"}));
  EXPECT_EQ(RenderQueue::pendingUpdates().size(), 3u);
}

TEST_F(HudListTest, WithMergingOffEntriesDrawAsAddedAndListThemselves) {
  orvix::engine::g_bMergeHUD = false;
  RenderQueue::pendingUpdates().clear();
  hud("b", 2, 5, 20, 0, 10, 10);
  hud("a", 1, 5, 0, 0, 10, 10);
  EXPECT_EQ(RenderQueue::pendingUpdates().size(), 2u);
  run();
  EXPECT_EQ(draws(), drawn({"b", "a"}));
  EXPECT_TRUE(list().groups().empty());
}

}  // namespace
}  // namespace orvix::test
