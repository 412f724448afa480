// HUD batch merging: the merged render data of a group (its state from the
// first entry that adds vertices, entries left out and drawn before it,
// indexed sources expanded, groups too small to merge drawn whole), the
// vertex transforms, the pool, and a property check over random groups
// that every merged vertex is its source vertex carried through that
// entry's own matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/merged_render_datas.h"
#include "render_queue_fixture.h"
#include "support/matrix_builders.h"

namespace orvix::test {
namespace {

using orvix::engine::MergedRenderDatas;
using orvix::engine::MergedRenderDatasPool;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

// The point through the matrix in double precision, divided by w.
Vector3f referencePoint(const Matrix44f& m, const Vector3f& p) {
  const float* e = m.data();
  double out[4];
  for (int row = 0; row < 4; ++row)
    out[row] = double(e[row * 4]) * p.x + double(e[row * 4 + 1]) * p.y +
               double(e[row * 4 + 2]) * p.z + double(e[row * 4 + 3]);
  if (out[3] == 0.0) return p;
  return Vector3f(float(out[0] / out[3]), float(out[1] / out[3]), float(out[2] / out[3]));
}

bool nearPoint(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f) {
  const float scale = std::max({1.0f, std::fabs(b.x), std::fabs(b.y), std::fabs(b.z)});
  return std::fabs(a.x - b.x) <= tolerance * scale && std::fabs(a.y - b.y) <= tolerance * scale &&
         std::fabs(a.z - b.z) <= tolerance * scale;
}

class MergedRenderDatasTest : public RenderQueueTest {
 protected:
  void TearDown() override {
    for (RenderQueueEntry* entry : taken_) RenderQueue::releaseEntry(entry);
    RenderQueueTest::TearDown();
  }
  // A render data of whole triangles at the points, coloured by index.
  RenderDatas* triangles(const std::vector<Vector3f>& points, bool screenSpace = true) {
    auto datas = std::make_unique<RenderDatas>();
    datas->addPositions(points.data(), static_cast<uint32_t>(points.size()));
    std::vector<uint32_t> colours;
    for (size_t i = 0; i < points.size(); ++i) colours.push_back(0xFF000000u + uint32_t(i));
    datas->addColors(colours.data(), static_cast<uint32_t>(colours.size()));
    datas->_streamFlags |= RenderDatas::kColorFlag;
    datas->_screenSpace = screenSpace;
    datas->_primitiveCount = static_cast<uint32_t>(points.size() / 3);
    datas_.push_back(std::move(datas));
    return datas_.back().get();
  }
  // An entry of the render data with the projection, clip rectangle and
  // sort word.
  RenderQueueEntry* entryOf(RenderDatas* datas, const Matrix44f& projection = Matrix44f(),
                            uint32_t shaderId = 7, float clip = 0.0f) {
    RenderQueueEntry* entry = RenderQueue::takeEntry();
    entry->renderDatas = datas;
    entry->projection = projection;
    entry->shaderId = shaderId;
    entry->clipRect[0] = clip;
    taken_.push_back(entry);
    return entry;
  }
  // One merge: the draw list and the merged entry (kept for release).
  bool merge(MergedRenderDatas& merged, const std::vector<RenderQueueEntry*>& group,
             std::vector<RenderQueueEntry*>& drawList, RenderQueueEntry** entry) {
    const bool done = merged.mergeGroup(collector.get(), group, drawList, entry);
    if (*entry != nullptr) taken_.push_back(*entry);
    return done;
  }

  std::vector<std::unique_ptr<RenderDatas>> datas_;
  std::vector<RenderQueueEntry*> taken_;
};

const std::vector<Vector3f> kTriangleA = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

TEST_F(MergedRenderDatasTest, ThreeTrianglesBecomeOneListOfNineVertices) {
  MergedRenderDatas merged;
  EXPECT_EQ(merged._usage, 1);
  EXPECT_EQ(merged.mergedVertexCount(), 0u);
  std::vector<RenderQueueEntry*> group;
  for (float x : {0.0f, 10.0f, 20.0f})
    group.push_back(
        entryOf(triangles({{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}}), translationMatrix(0, 0, 0.5f)));
  std::vector<RenderQueueEntry*> drawList;
  RenderQueueEntry* entry = nullptr;
  RenderQueue::pendingUpdates().clear();
  ASSERT_TRUE(merge(merged, group, drawList, &entry));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(drawList, (std::vector<RenderQueueEntry*>{entry}));
  EXPECT_EQ(entry->renderDatas, &merged);
  EXPECT_EQ(merged.mergedVertexCount(), 9u);
  EXPECT_EQ(merged._primitiveCount, 3u);
  EXPECT_EQ(merged._positions.size(), 9u);
  EXPECT_EQ(merged._colors.size(), 9u);
  EXPECT_FALSE(merged._indexed);
  EXPECT_TRUE(merged._screenSpace) << "final vertices: drawn with identity matrices";
  EXPECT_TRUE(nearPoint(merged._positions[3], {10, 0, 0.5f}));
  EXPECT_EQ(merged._colors[4], 0xFF000001u);
  EXPECT_EQ(RenderQueue::pendingUpdates(), (std::vector<RenderDatas*>{&merged}));
  for (int k = 0; k < 16; ++k) EXPECT_EQ(entry->projection.data()[k], k % 5 == 0 ? 1.0f : 0.0f);
}

// The second entry is no triangle list: drawn alone, before the merged
// entry, listed for update; the first and third merge.
TEST_F(MergedRenderDatasTest, EntriesThatCannotMergeAreDrawnBeforeTheMergedOne) {
  MergedRenderDatas merged;
  RenderDatas* strip = triangles(kTriangleA);
  strip->_primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_STRIP;
  std::vector<RenderQueueEntry*> group = {entryOf(triangles(kTriangleA)), entryOf(strip),
                                          entryOf(triangles(kTriangleA))};
  std::vector<RenderQueueEntry*> drawList;
  RenderQueueEntry* entry = nullptr;
  RenderQueue::pendingUpdates().clear();
  ASSERT_TRUE(merge(merged, group, drawList, &entry));
  EXPECT_EQ(drawList, (std::vector<RenderQueueEntry*>{group[1], entry}));
  EXPECT_EQ(merged.mergedVertexCount(), 6u);
  EXPECT_EQ(RenderQueue::pendingUpdates(), (std::vector<RenderDatas*>{strip, &merged}));
}

// The first entry adds nothing: the state is the second's.
TEST_F(MergedRenderDatasTest, TheStateComesFromTheFirstEntryThatAddsVertices) {
  MergedRenderDatas merged;
  RenderDatas* strip = triangles(kTriangleA, false);
  strip->_primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_STRIP;
  RenderDatas* second = triangles(kTriangleA);
  second->addTexCoord(0, 0.25f, 0.5f);
  second->addTexCoord(0, 0.5f, 0.5f);
  second->addTexCoord(0, 0.75f, 0.5f);
  second->_streamFlags |= RenderDatas::stageBits(0, 2);
  std::vector<RenderQueueEntry*> group = {entryOf(strip, Matrix44f(), 7, 1.0f),
                                          entryOf(second, Matrix44f(), 7, 2.0f),
                                          entryOf(triangles(kTriangleA), Matrix44f(), 7, 3.0f)};
  group[1]->stateKey = 44;
  group[1]->flags = 0;
  std::vector<RenderQueueEntry*> drawList;
  RenderQueueEntry* entry = nullptr;
  ASSERT_TRUE(merge(merged, group, drawList, &entry));
  EXPECT_FLOAT_EQ(entry->clipRect[0], 2.0f);
  EXPECT_EQ(entry->stateKey, 44u);
  EXPECT_EQ(merged._streamFlags & RenderDatas::stageMask(0), RenderDatas::stageBits(0, 2));
  EXPECT_EQ(merged._streamFlags & RenderDatas::kColorFlag, RenderDatas::kColorFlag);
  ASSERT_EQ(merged._texCoords2[0].size(), 6u);
  EXPECT_FLOAT_EQ(merged._texCoords2[0][2].x, 0.75f);
}

// Mergeable entries with fewer than three vertices in all merge nothing,
// and the HUD list draws every entry of the group (they used to be lost).
TEST_F(MergedRenderDatasTest, GroupsTooSmallToMergeAreDrawnWhole) {
  MergedRenderDatas merged;
  std::vector<RenderQueueEntry*> group = {entryOf(triangles({{0, 0, 0}, {1, 0, 0}})),
                                          entryOf(triangles({})), entryOf(triangles({}))};
  std::vector<RenderQueueEntry*> drawList;
  RenderQueueEntry* entry = nullptr;
  EXPECT_FALSE(merge(merged, group, drawList, &entry));
  EXPECT_EQ(entry, nullptr);
  EXPECT_TRUE(drawList.empty());

  MergedRenderDatasPool pool;
  std::vector<RenderQueueEntry*> made;
  EXPECT_FALSE(orvix::engine::MergeHudGroup(group, *collector, pool, drawList, made));
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(pool.freeCount(), pool.size()) << "the merged render data goes back to the pool";

  // Through the HUD list: all three drawn, each on its own.
  orvix::engine::g_bMergeHUD = true;
  for (RenderQueueEntry* member : group) {
    RenderQueueEntry record;
    record.renderDatas = member->renderDatas;
    record.shaderId = member->shaderId;
    collector->queueEntry(3, 0, record);
  }
  collector->sortQueue();
  EXPECT_EQ(collector->bucket(3)._hud.drawList().size(), 3u);
  collector->clear();
}

// An indexed source is drawn through its index list; one whose list names
// a vertex it lacks is left out.
TEST_F(MergedRenderDatasTest, IndexedSourcesAreExpandedThroughTheirIndices) {
  MergedRenderDatas merged;
  RenderDatas* quad = triangles({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  quad->addIndices(indices, 6);
  quad->_indexed = true;
  quad->_primitiveCount = 2;
  RenderDatas* broken = triangles(kTriangleA);
  const uint16_t bad[3] = {0, 1, 9};
  broken->addIndices(bad, 3);
  broken->_indexed = true;
  std::vector<RenderQueueEntry*> group = {entryOf(quad), entryOf(broken),
                                          entryOf(triangles(kTriangleA))};
  std::vector<RenderQueueEntry*> drawList;
  RenderQueueEntry* entry = nullptr;
  ASSERT_TRUE(merge(merged, group, drawList, &entry));
  EXPECT_EQ(merged.mergedVertexCount(), 9u);
  EXPECT_TRUE(nearPoint(merged._positions[4], {2, 2, 0}));
  EXPECT_TRUE(nearPoint(merged._positions[5], {0, 2, 0}));
  EXPECT_EQ(merged._colors[5], 0xFF000003u);
  EXPECT_EQ(drawList, (std::vector<RenderQueueEntry*>{group[1], entry}));
}

// Sources in view space go through their projection alone; others through
// projection × view × world. A source with fewer normals than positions
// leaves the merged normals alone.
TEST_F(MergedRenderDatasTest, TheMatrixFollowsTheFirstSourcesSpace) {
  collector->_view = translationMatrix(0, 0, 10);  // the camera stands at z 10
  Matrix44f projection;
  projection.makeOrthoOffCenter(-20, 20, -20, 20, 0.5f, 100);
  for (const bool viewSpace : {true, false}) {
    SCOPED_TRACE(viewSpace);
    MergedRenderDatas merged;
    std::vector<RenderQueueEntry*> group;
    for (int i = 0; i < 3; ++i) {
      RenderDatas* datas = triangles(kTriangleA, viewSpace);
      RenderQueueEntry* entry = entryOf(datas, projection);
      entry->world = translationMatrix(float(i), 0, 0);
      group.push_back(entry);
    }
    Vector3f up(0, 0, 1);
    group[0]->renderDatas->addNormals(std::vector<Vector3f>(3, up).data(), 3);
    group[0]->renderDatas->_streamFlags |= RenderDatas::kNormalFlag;
    group[1]->renderDatas->addNormals(&up, 1);
    std::vector<RenderQueueEntry*> drawList;
    RenderQueueEntry* entry = nullptr;
    ASSERT_TRUE(merge(merged, group, drawList, &entry));
    const Matrix44f expected =
        viewSpace ? projection
                  : productOf(projection,
                              productOf(translationMatrix(0, 0, -10), translationMatrix(2, 0, 0)));
    EXPECT_TRUE(nearPoint(merged._positions[7], referencePoint(expected, {1, 0, 0})));
    ASSERT_EQ(merged._normals.size(), 9u);
    EXPECT_TRUE(nearPoint(merged._normals[0], {0, 0, projection.data()[10]}));
  }
}

TEST_F(MergedRenderDatasTest, PointsAndDirectionsGoThroughEveryElementByRows) {
  Matrix44f m;  // sixteen different elements, so that a swapped pair shows
  for (int k = 0; k < 16; ++k) m.data()[k] = 0.5f + float(k) * (k % 2 ? 1.0f : -0.75f);
  const float* e = m.data();
  const Vector3f in[5] = {{1, 2, 3}, {-4, 0.5f, 2}, {0, 0, 0}, {7, -3, -1}, {0.25f, 6, -5}};
  Vector3f points[5];
  Vector3f directions[5];
  MergedRenderDatas::transformPoints(m, in, points, 5);
  MergedRenderDatas::transformDirections(m, in, directions, 5);
  for (int i = 0; i < 5; ++i) {
    const Vector3f& d = in[i];
    EXPECT_TRUE(nearPoint(points[i], referencePoint(m, d))) << "point " << i;
    const Vector3f direction(e[0] * d.x + e[1] * d.y + e[2] * d.z,
                             e[4] * d.x + e[5] * d.y + e[6] * d.z,
                             e[8] * d.x + e[9] * d.y + e[10] * d.z);
    EXPECT_TRUE(nearPoint(directions[i], direction)) << "direction " << i;
  }
}

TEST_F(MergedRenderDatasTest, APointWithWOfZeroKeepsItsPlace) {
  Matrix44f flat;
  flat.data()[15] = 0.0f;  // w = 0 for every point on z = 0
  const Vector3f in[2] = {{3, 4, 0}, {1, 2, 1}};
  Vector3f out[2];
  MergedRenderDatas::transformPoints(flat, in, out, 2);
  EXPECT_TRUE(nearPoint(out[0], in[0]));
  EXPECT_TRUE(std::isfinite(out[1].x) && std::isfinite(out[1].y));
  EXPECT_TRUE(nearPoint(out[1], {1, 2, 1}));
  Matrix44f scale = scaleMatrix(2, 3, 4);
  scale.data()[3] = 100.0f;  // a translation does not move a direction
  MergedRenderDatas::transformDirections(scale, in, out, 1);
  EXPECT_TRUE(nearPoint(out[0], {6, 12, 0}));
}

TEST_F(MergedRenderDatasTest, ThePoolRecyclesNewestFirstAfterReset) {
  MergedRenderDatasPool pool;
  MergedRenderDatas* a = pool.acquire();
  MergedRenderDatas* b = pool.acquire();
  EXPECT_NE(a, b);
  EXPECT_EQ(pool.size(), 2u);
  pool.release(a);
  EXPECT_EQ(pool.acquire(), a);
  pool.reset();
  EXPECT_EQ(pool.freeCount(), 2u);
  EXPECT_EQ(pool.acquire(), b) << "the most recently created first";
  EXPECT_EQ(pool.acquire(), a);
  EXPECT_EQ(pool.acquire()->_usage, 1) << "a third one is new";
  EXPECT_EQ(pool.size(), 3u);
}

// Random groups of random triangle lists, some indexed, in view space or
// world space: every merged vertex is its source vertex through that
// entry's own matrix, with the entries in group order.
TEST_F(MergedRenderDatasTest, EveryMergedVertexIsItsSourceThroughItsOwnMatrix) {
  std::mt19937 random(20261218);
  std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
  std::uniform_int_distribution<int> small(0, 4);
  collector->_view = productOf(translationMatrix(3, -2, 40), rotationMatrix(0.3f, 0, 1, 0));
  Matrix44f perspective;
  perspective.makePerspectiveOffCenter(-1, 1, -1, 1, 1, 500);
  MergedRenderDatasPool pool;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const bool viewSpace = random() % 2 == 0;
    std::vector<RenderQueueEntry*> group;
    std::vector<std::vector<Vector3f>> expected;
    for (int i = 0, count = 3 + small(random); i < count; ++i) {
      std::vector<Vector3f> points;
      for (int v = 0, n = 3 * (1 + small(random)); v < n; ++v)
        points.emplace_back(coordinate(random), coordinate(random), coordinate(random) - 100.0f);
      RenderDatas* datas = triangles(points, viewSpace);
      std::vector<uint32_t> order;
      if (random() % 3 == 0) {
        std::vector<uint16_t> indices;
        for (size_t k = 0; k < points.size(); ++k)
          indices.push_back(uint16_t(random() % points.size()));
        datas->addIndices(indices.data(), uint32_t(indices.size()));
        datas->_indexed = true;
        order.assign(indices.begin(), indices.end());
      } else {
        for (size_t k = 0; k < points.size(); ++k) order.push_back(uint32_t(k));
      }
      RenderQueueEntry* entry = entryOf(datas, random() % 2 ? perspective : Matrix44f());
      entry->world = productOf(translationMatrix(coordinate(random), 0, coordinate(random)),
                               scaleMatrix(1.5f, 0.5f, 1.0f));
      group.push_back(entry);
      const Matrix44f m = MergedRenderDatas::clipMatrix(collector.get(), *entry, viewSpace);
      std::vector<Vector3f> through;
      for (uint32_t k : order) through.push_back(referencePoint(m, points[k]));
      expected.push_back(through);
    }
    // The matrix itself, independently: P alone, or P · V⁻¹ · W.
    const RenderQueueEntry& first = *group.front();
    Matrix44f view = collector->_view;
    view.invertAffine();
    const Matrix44f independent =
        viewSpace ? first.projection : productOf(first.projection, productOf(view, first.world));
    const Matrix44f used = MergedRenderDatas::clipMatrix(collector.get(), first, viewSpace);
    for (int k = 0; k < 16; ++k)
      ASSERT_NEAR(used.data()[k], independent.data()[k],
                  1e-3f * (1 + std::fabs(independent.data()[k])));

    MergedRenderDatas* merged = pool.acquire();
    std::vector<RenderQueueEntry*> drawList;
    RenderQueueEntry* entry = nullptr;
    ASSERT_TRUE(merge(*merged, group, drawList, &entry));
    size_t at = 0;
    for (const std::vector<Vector3f>& points : expected)
      for (const Vector3f& point : points) {
        ASSERT_LT(at, merged->_positions.size());
        ASSERT_TRUE(nearPoint(merged->_positions[at], point, 1e-3f)) << "vertex " << at;
        ++at;
      }
    EXPECT_EQ(at, merged->mergedVertexCount());
    pool.reset();
  }
}

}  // namespace
}  // namespace orvix::test
