// The quadtree over a height field: block indices and children, neighbour
// links against the grid they stand for, boxes, ray picks down to a cell's
// triangles (straight, grazing, parallel, beyond the best distance), and the
// tile under a position at any cell size.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/quadtree.h"

namespace orvix::test {
namespace {

using orvix::engine::HeightField;
using orvix::engine::Quadtree;
using orvix::engine::QuadtreeBase;
using orvix::engine::QuadtreeRay;
using orvix::math::Vector3f;

// A field filled in place, as a load would leave it.
void fillField(HeightField& field, int32_t size, float cellX, float cellZ,
               float (*height)(int32_t column, int32_t row)) {
  field.size = size;
  field.setScale(cellX, 1, cellZ);
  // The tile test fills the same field once per case, so old vertices must go first or the new
  // ones would be appended behind them.
  field.positions.clear();
  // Both loops include the upper bound because size counts cells, and a row of 32 cells has 33
  // vertices. Vertex (c, r) therefore lands at r * (size + 1) + c, and a field of 32 holds 1089.
  for (int32_t r = 0; r <= size; ++r)
    for (int32_t c = 0; c <= size; ++c)
      field.positions.emplace_back(static_cast<float>(c) * cellX, height(c, r),
                                   static_cast<float>(r) * cellZ);
}
float flat(int32_t, int32_t) { return 0; }
// Whole heights from 0 to 10, for example (7 + 6) % 11 = 2 at column 1, row 2. The box test calls
// this again to work out its expected heights.
float bumpy(int32_t c, int32_t r) { return static_cast<float>((c * 7 + r * 3) % 11); }

// The key needs the size as well as the index, since indices start again from 0 at each size. The
// null check ends the descent below the single-cell blocks.
void collect(QuadtreeBase* node, std::map<std::pair<int32_t, int32_t>, QuadtreeBase*>& all) {
  if (node == nullptr) return;
  all[{node->size, node->index}] = node;
  for (QuadtreeBase* child : node->children) collect(child, all);
}

using Blocks = std::map<std::pair<int32_t, int32_t>, QuadtreeBase*>;

// Builds the tree and lists its blocks by (size, index).
Blocks buildAndList(QuadtreeBase& root, const HeightField* field) {
  // Building comes first, as collect follows the child links. The map holds plain pointers into
  // the tree, so root has to outlive it.
  root.build(field);
  Blocks all;
  collect(&root, all);
  return all;
}

// The field is the test's own object, not one the factory made (whose last
// release would delete it).
class QuadtreeTest : public ::testing::Test {
 protected:
  HeightField fieldObject_;
  HeightField* field_ = &fieldObject_;
};

TEST_F(QuadtreeTest, BlocksCoverTheFieldWithTheirChildrenInOrder) {
  fillField(*field_, 32, 1, 1, flat);
  Quadtree root(32, 0);
  const Blocks all = buildAndList(root, field_);
  for (int32_t size = 32; size >= 1; size /= 2) {
    const int32_t n = 32 / size;
    for (int32_t i = 0; i < n * n; ++i) ASSERT_TRUE(all.count({size, i})) << size << " " << i;
  }
  // The loop above proves that no expected block is missing; this total of 1365 proves that there
  // are no others.
  EXPECT_EQ(all.size(), 1u + 4 + 16 + 64 + 256 + 1024);
  // Children: (2r, 2c), (2r+1, 2c), (2r, 2c+1), (2r+1, 2c+1).
  for (const auto& [key, node] : all) {
    if (node->size == 1) {
      for (QuadtreeBase* child : node->children) EXPECT_EQ(child, nullptr);
      continue;
    }
    // An index counts row by row, with n blocks a side at this size and m a side at the
    // children's. Size 16, index 2 is row 1, column 0 with m = 4, so its children are 8, 12, 9 and
    // 13.
    const int32_t n = 32 / node->size, row = node->index / n, column = node->index % n, m = 2 * n;
    const int32_t expected[4] = {2 * row * m + 2 * column, (2 * row + 1) * m + 2 * column,
                                 2 * row * m + 2 * column + 1, (2 * row + 1) * m + 2 * column + 1};
    for (int i = 0; i < 4; ++i) {
      ASSERT_NE(node->children[i], nullptr);
      EXPECT_EQ(node->children[i]->index, expected[i]);
      EXPECT_EQ(node->children[i]->size, node->size / 2);
    }
  }
  EXPECT_NE(dynamic_cast<Quadtree*>(root.children[3]->children[0]), nullptr);
  // The first children by hand: size 16 at 0, 2, 1, 3; under the third,
  // size 8 at 2, 6, 3, 7.
  const int32_t first[4] = {0, 2, 1, 3};
  const int32_t under[4] = {2, 6, 3, 7};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(root.children[i]->index, first[i]);
    EXPECT_EQ(root.children[2]->children[i]->index, under[i]);
  }
}

TEST_F(QuadtreeTest, NeighboursAreTheBlocksOfTheSameSizeAround) {
  fillField(*field_, 32, 1, 1, flat);
  QuadtreeBase root(32, 0);
  const Blocks all = buildAndList(root, field_);
  for (const auto& [key, node] : all) {
    const int32_t size = node->size, n = 32 / size, row = node->index / n, column = node->index % n;
    auto at = [&](int32_t r, int32_t c) -> QuadtreeBase* {
      // Without this check a column of -1 would wrap to a real block: with n = 4, row 1, column -1
      // gives index 3, the end of row 0.
      if (r < 0 || c < 0 || r >= n || c >= n) return nullptr;
      return all.at({size, r * n + c});
    };
    SCOPED_TRACE(testing::Message() << node->size << " " << node->index);
    EXPECT_EQ(node->neighbourWest, at(row, column - 1));
    EXPECT_EQ(node->neighbourEast, at(row, column + 1));
    EXPECT_EQ(node->neighbourNorth, at(row - 1, column));
    EXPECT_EQ(node->neighbourSouth, at(row + 1, column));
  }
}

TEST_F(QuadtreeTest, EachBoxBoundsItsBlocksVertices) {
  // Different cell sizes along x and z make a box that mixes up the two axes fail.
  fillField(*field_, 64, 2, 3, bumpy);
  QuadtreeBase root(64, 0);
  const Blocks all = buildAndList(root, field_);
  for (const auto& [key, node] : all) {
    // The block's first vertex row and column. Size 16, index 5 has n = 4 and starts at (16, 16),
    // so its centre is expected at x = 2 * 24 = 48 and z = 3 * 24 = 72.
    const int32_t n = 64 / node->size, r0 = (node->index / n) * node->size,
                  c0 = (node->index % n) * node->size;
    float lowY = 1e9f, highY = -1e9f;
    // The far edge is included because a block shares its border vertices with the next one.
    for (int32_t r = r0; r <= r0 + node->size; ++r)
      for (int32_t c = c0; c <= c0 + node->size; ++c) {
        lowY = std::fmin(lowY, bumpy(c, r));
        highY = std::fmax(highY, bumpy(c, r));
      }
    SCOPED_TRACE(testing::Message() << node->size << " " << node->index);
    EXPECT_FLOAT_EQ(node->boxCentre.x, 2.0f * (static_cast<float>(c0) + node->size / 2.0f));
    EXPECT_FLOAT_EQ(node->boxHalfExtent.x, node->size * 1.0f);
    EXPECT_FLOAT_EQ(node->boxCentre.z, 3.0f * (static_cast<float>(r0) + node->size / 2.0f));
    EXPECT_FLOAT_EQ(node->boxCentre.y, (lowY + highY) / 2);
    EXPECT_FLOAT_EQ(node->boxHalfExtent.y, (highY - lowY) / 2);
  }
}

TEST_F(QuadtreeTest, PicksTheNearestCellAlongTheRay) {
  fillField(*field_, 32, 1, 1, flat);
  QuadtreeBase root(32, 0);
  root.build(field_);
  struct Case {
    const char* name;
    QuadtreeRay ray;
    float best;
    int32_t cell;  // -1: none
    float distance;
  };
  // A cell of -2 accepts whichever leaf is hit, since a vertex belongs to four cells. The slanted
  // ray falls 4 at 0.8 per unit, so it lands after 5 units at x = 0.5 + 3 = 3.5, in cell 3 of row
  // 0.
  const Case cases[] = {
      {"straight down", {{10.3f, 5, 7.6f}, {0, -1, 0}, 0}, 1000000, 7 * 32 + 10, 5},
      {"down through a vertex", {{10, 5, 7}, {0, -1, 0}, 0}, 1000000, -2, 5},
      {"grazing the diagonal", {{10.5f + 4e-6f, 5, 7.5f}, {0, -1, 0}, 0}, 1000000, 7 * 32 + 10, 5},
      {"slanted", {{0.5f, 4, 0.5f}, {0.6f, -0.8f, 0}, 0}, 1000000, 3, 5},
      {"parallel above", {{-1, 0.5f, 3.5f}, {1, 0, 0}, 0}, 1000000, -1, 0},
      {"parallel in the plane", {{-1, 0, 3.5f}, {1, 0, 0}, 0}, 1000000, -1, 0},
      {"up and away", {{10.3f, 5, 7.6f}, {0, 1, 0}, 0}, 1000000, -1, 0},
      {"beyond the best", {{10.3f, 5, 7.6f}, {0, -1, 0}, 0}, 4, -1, 0},
      {"too short", {{10.3f, 5, 7.6f}, {0, -1, 0}, 4}, 1000000, -1, 0},
      {"outside the field", {{40, 5, 7}, {0, -1, 0}, 0}, 1000000, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // pick reads best as its limit and writes the hit distance back, so each case works on a copy.
    // A miss has to leave it unchanged.
    float best = c.best;
    QuadtreeBase* hit = root.pick(field_, c.ray, best);
    if (c.cell == -1) {
      EXPECT_EQ(hit, nullptr);
      EXPECT_EQ(best, c.best);
      continue;
    }
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->size, 1);
    if (c.cell >= 0) EXPECT_EQ(hit->index, c.cell);
    EXPECT_NEAR(best, c.distance, 1e-4);
  }
  float best = 1000000;
  // The same ray as the straight-down case, which hits, so only the null field can explain the
  // miss.
  const QuadtreeRay down{{10.3f, 5, 7.6f}, {0, -1, 0}, 0};
  EXPECT_EQ(root.pick(nullptr, down, best), nullptr) << "a leaf needs the field";
}

// A tile is 32 cells a side: at a cell size of 2 that is 64 world units,
// so the position's offset is divided by 64, not 32.
TEST_F(QuadtreeTest, TheTileUnderAPositionFollowsTheCellSize) {
  struct Case {
    float cellX, cellZ;
    Vector3f position;
    int32_t tile;
  };
  // A field of 64 has two tiles a side, numbered row * 2 + column, and positions outside take the
  // nearest tile: (-50, 900) gives column 0, row 1, tile 2. With cells of 2 by 0.5 a tile measures
  // 64 by 16, so (70, 17) is in tile 3.
  const Case cases[] = {
      {1, 1, {5, 0, 5}, 0},         {1, 1, {40, 0, 5}, 1},  {1, 1, {5, 0, 40}, 2},
      {1, 1, {63.9f, 0, 63.9f}, 3}, {1, 1, {64, 0, 64}, 3}, {1, 1, {-50, 0, 900}, 2},
      {2, 2, {40, 0, 5}, 0},        {2, 2, {60, 0, 70}, 2}, {2, 0.5f, {70, 0, 17}, 3},
      {2, 2, {500, 0, 500}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cellX << " " << c.position.x << " " << c.position.z);
    fillField(*field_, 64, c.cellX, c.cellZ, flat);
    Quadtree root(64, 0);
    root.build(field_);
    EXPECT_EQ(Quadtree::patchIndexAt(root, *field_, c.position), c.tile);
  }
}

}  // namespace
}  // namespace orvix::test
