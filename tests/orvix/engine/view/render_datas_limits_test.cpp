// Counts that come with a model's data: a draw the data cannot form is cut
// at update with one Info line, and the box counts no more vertices than
// there are.
#include <algorithm>

#include "render_datas_fixture.h"

namespace orvix::test {
namespace {

using LimitsTest = RenderDatasTest;

// One draw request and what update should leave of it. Type 2 is a triangle list (n / 3
// triangles), 3 a strip and 4 a fan (n - 2 each, and none below three vertices).
struct LimitCase {
  const char* name;
  bool indexed;
  uint32_t positions;
  uint32_t colors;  // 0: no colour stream
  std::vector<uint16_t> indices;
  int32_t type;
  uint32_t count;
  // Offset into the indices where the draw starts; just the indices from there on can form
  // triangles. With six indices and a first of 3, (6 - 3) / 3 = 1 triangle is left.
  uint32_t first;
  // The count after update. A bad index keeps the whole triangles before it: at position 5 that is
  // 5 / 3 = 1, at position 2 it is 0.
  uint32_t expected;
  const char* line;  // the Info line, or null when the draw stands
};

// clang-format off
const LimitCase kLimitCases[] = {
    {"a draw the data form", false, 6, 0, {}, 2, 2, 0, 2, nullptr},
    {"more triangles than vertices", false, 6, 0, {}, 2, 3, 0, 2,
     "[RenderDatas::update] Primitive count 3 cut to 2 that the data form.\n"},
    {"a fan of four vertices", false, 4, 0, {}, 4, 9, 0, 2,
     "[RenderDatas::update] Primitive count 9 cut to 2 that the data form.\n"},
    {"a strip of two vertices", false, 2, 0, {}, 3, 1, 0, 0,
     "[RenderDatas::update] Primitive count 1 cut to 0 that the data form.\n"},
    {"colours shorter than positions", false, 6, 3, {}, 2, 2, 0, 1,
     "[RenderDatas::update] Primitive count 2 cut to 1 that the data form.\n"},
    {"an index past the vertices", true, 4, 0, {0, 1, 2, 0, 2, 9}, 2, 2, 0, 1,
     "[RenderDatas::update] Index 9 at 5 is not below the vertex count 4.\n"},
    {"an index equal to the vertex count", true, 4, 0, {0, 1, 4, 0, 2, 3}, 2, 2, 0, 0,
     "[RenderDatas::update] Index 4 at 2 is not below the vertex count 4.\n"},
    {"a bad index outside the drawn run", true, 4, 0, {0, 1, 2, 0, 2, 3, 7, 7, 7}, 2, 2, 0, 2,
     nullptr},
    {"more triangles than indices", true, 4, 0, {0, 1, 2, 0, 2, 3}, 2, 5, 0, 2,
     "[RenderDatas::update] Primitive count 5 cut to 2 that the data form.\n"},
    {"a first index near the end", true, 4, 0, {0, 1, 2, 0, 2, 3}, 2, 2, 3, 1,
     "[RenderDatas::update] Primitive count 2 cut to 1 that the data form.\n"},
    {"a first index past the end", true, 4, 0, {0, 1, 2}, 2, 1, 10, 0,
     "[RenderDatas::update] Primitive count 1 cut to 0 that the data form.\n"},
    {"an unknown primitive type", false, 6, 0, {}, 12, 1, 0, 0,
     "[RenderDatas::update] Unknown primitive type 12.\n"},
};
// clang-format on

TEST_F(LimitsTest, ADrawIsCutToWhatTheDataForm) {
  for (const LimitCase& c : kLimitCases) {
    SCOPED_TRACE(c.name);
    // Each case checks for one line or none, so the lines of the case before must go first.
    log.clear();
    RenderDatas data;
    data.addPositions(nullptr, c.positions);
    data._streamFlags = RenderDatas::kPositionFlag;
    // The shortest stream limits the draw: six positions with three colours make three usable
    // vertices, hence one triangle.
    if (c.colors != 0) {
      data.addColors(nullptr, c.colors);
      data._streamFlags |= RenderDatas::kColorFlag;
    }
    data._indexed = c.indexed;
    if (!c.indices.empty())
      data.addIndices(c.indices.data(), static_cast<uint32_t>(c.indices.size()));
    data._primitiveType = c.type;
    data._primitiveCount = c.count;
    // A first index past the end, such as 10 with three indices, must give 0 and not a huge count
    // from an unsigned subtraction.
    data._firstIndex = c.first;
    data.update(device);
    EXPECT_EQ(data._drawPrimitiveCount, c.expected);
    EXPECT_EQ(data._primitiveCount, c.count);  // the request stays as given
    const std::vector<std::string> lines = log.messages();
    if (c.line == nullptr) {
      // The streamed message is evaluated just when the check fails, so front is not called on an
      // empty list.
      EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
      // One line is expected even where a bad index also lowers the count: the index message then
      // stands alone, without a second line about the cut.
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], c.line);
    }
  }
}

TEST_F(LimitsTest, AFaultIsReportedOncePerChangeNotEveryFrame) {
  RenderDatas data;
  data.addPositions(nullptr, 3);
  data._streamFlags = RenderDatas::kPositionFlag;
  data._primitiveCount = 4;
  // Four triangles are asked of three vertices. The first update cuts the draw to one and logs it;
  // the next two find nothing changed and stay silent.
  for (int frame = 0; frame < 3; ++frame) data.update(device);
  EXPECT_EQ(log.messages().size(), 1u);
  EXPECT_EQ(data._drawPrimitiveCount, 1u);
  // New positions are checked again: now they form two triangles.
  data.addPositions(nullptr, 3);
  data.update(device);
  EXPECT_EQ(data._drawPrimitiveCount, 2u);
  // Six vertices form two triangles, still fewer than the four asked for, so the new check logs a
  // second line.
  EXPECT_EQ(log.messages().size(), 2u);
  // The request now equals what the data form, so the draw stands and no third line appears.
  data._primitiveCount = 2;
  data.update(device);
  EXPECT_EQ(data._drawPrimitiveCount, 2u);
  EXPECT_EQ(log.messages().size(), 2u);
}

TEST_F(LimitsTest, TheCutCountIsWhatTheDeviceDraws) {
  RenderDatas data;
  fillQuad(data);
  // The last index now points past the four vertices. The second triangle is lost and the first,
  // 0-1-2, is still drawn, which shows as the count of 1 in the call.
  data._indices[5] = 40;
  data.update(device);
  take();
  data.render(device);
  EXPECT_EQ(take(), (std::vector<std::string>{"RenderStreamsIndexed i1 2 1 0 at " +
                                              std::to_string(data._createTick)}));
}

// Vertices and the box expected from them, with center = (min + max) / 2 and half = (max - min) /
// 2 on each axis. In the first case z runs from 1 to 6, giving 3.5 and 2.5; the 1 comes from the
// last vertex, so leaving that one out would show.
struct BoxCase {
  const char* name;
  std::vector<Vector3f> vertices;
  // How many leading vertices the box covers: 0 stands for the whole list, and a count above the
  // size is held to the size.
  uint32_t boxVertexCount;
  Vector3f center;
  Vector3f half;
};

// clang-format off
const BoxCase kBoxCases[] = {
    {"every vertex, the last included", {{-1, 0, 2}, {3, 4, 6}, {0, 1, 3}, {1, 1, 1}}, 0,
     {1, 2, 3.5f}, {2, 2, 2.5f}},
    {"two leading vertices", {{-1, 0, 2}, {3, 4, 6}, {9, 9, 9}}, 2, {1, 2, 4}, {2, 2, 2}},
    {"a count beyond the vertices", {{-1, 0, 2}, {3, 4, 6}}, 1000, {1, 2, 4}, {2, 2, 2}},
    {"one vertex", {{5, 6, 7}}, 0, {5, 6, 7}, {0, 0, 0}},
    {"no vertices", {}, 3, {0, 0, 0}, {0, 0, 0}},
};
// clang-format on

TEST_F(LimitsTest, BoxesFromTheirVertices) {
  for (const BoxCase& c : kBoxCases) {
    SCOPED_TRACE(c.name);
    // The same expectations hold for both kinds of storage, plain positions and skinned vertices;
    // the stream flags tell getBoundingBox which one to read.
    for (const bool skinned : {false, true}) {
      RenderDatas data;
      if (skinned) {
        for (const Vector3f& v : c.vertices)
          data._weightedVertices.push_back({{v.x, v.y, v.z}, {1, 0, 0}, {0, 0, 0, 0}});
        // Asks for no spare capacity, so that a count of 1000 read unchecked would leave the
        // allocation, where a memory checker can notice it.
        data._weightedVertices.shrink_to_fit();
        data._streamFlags = RenderDatas::kWeightedFlag;
      } else {
        data._positions = c.vertices;
        data._positions.shrink_to_fit();
        data._streamFlags = RenderDatas::kPositionFlag;
      }
      data._boxVertexCount = c.boxVertexCount;
      // The vectors were filled directly and not through the add methods that mark the box, so the
      // mark is set by hand.
      data._boxStale = true;
      Vector3f center;
      Vector3f half;
      data.getBoundingBox(center, half);
      EXPECT_FALSE(data._boxStale);
      EXPECT_FLOAT_EQ(center.x, c.center.x);
      EXPECT_FLOAT_EQ(center.y, c.center.y);
      EXPECT_FLOAT_EQ(center.z, c.center.z);
      EXPECT_FLOAT_EQ(half.x, c.half.x);
      EXPECT_FLOAT_EQ(half.y, c.half.y);
      EXPECT_FLOAT_EQ(half.z, c.half.z);
    }
  }
}

TEST_F(LimitsTest, AFreshBoxIsReturnedAsSetUntilItGoesStale) {
  RenderDatas data;
  data.addPosition(10, 10, 10);
  data._streamFlags = RenderDatas::kPositionFlag;
  // The box set here does not fit the single position on purpose: getting it back unchanged shows
  // that a fresh box is not recomputed.
  data.setBoundingBox(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
  Vector3f center;
  Vector3f half;
  data.getBoundingBox(center, half);
  EXPECT_FLOAT_EQ(center.y, 2.0f);
  EXPECT_FLOAT_EQ(half.z, 6.0f);
  // Asking for write access is enough to make the box stale, even though nothing is written
  // through the result.
  data.mutablePositions();
  data.getBoundingBox(center, half);
  EXPECT_FLOAT_EQ(center.y, 10.0f);
  data.clearAll();
  data.getBoundingBox(center, half);
  EXPECT_FLOAT_EQ(center.x, 0.0f);
  // An empty batch gets a zero box and still loses the stale mark, so later reads do not compute
  // it again.
  EXPECT_FALSE(data._boxStale);
}

// Filling positions marks the box stale: the next read computes it from
// them, whatever box was known before.
TEST_F(LimitsTest, FillingPositionsRecomputesTheBox) {
  // On x the corners span -1 to 3, so center is 1 and half is 2; y and z give 3 and 1, then 5 and
  // 2.
  const Vector3f corners[2] = {{-1, 2, 3}, {3, 4, 7}};
  const struct {
    const char* name;
    void (*fill)(RenderDatas&, const Vector3f*);
    Vector3f center, half;
  } cases[] = {
      {"addPositions",
       [](RenderDatas& d, const Vector3f* c) { d.addPositions(c, 2); },
       {1, 3, 5},
       {2, 1, 2}},
      {"addPosition",
       [](RenderDatas& d, const Vector3f* c) {
         for (int i = 0; i < 2; ++i) d.addPosition(c[i].x, c[i].y, c[i].z);
       },
       {1, 3, 5},
       {2, 1, 2}},
      {"clearPositions",
       [](RenderDatas& d, const Vector3f*) { d.clearPositions(); },
       {0, 0, 0},
       {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RenderDatas data;
    data._streamFlags = RenderDatas::kPositionFlag;
    // A box that matches none of the expected ones, so a fill that forgot to mark it stale would
    // return these values and fail.
    data.setBoundingBox(Vector3f(9, 9, 9), Vector3f(1, 1, 1));
    c.fill(data, corners);
    Vector3f center;
    Vector3f half;
    data.getBoundingBox(center, half);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_FLOAT_EQ((&center.x)[axis], (&c.center.x)[axis]) << axis;
      EXPECT_FLOAT_EQ((&half.x)[axis], (&c.half.x)[axis]) << axis;
    }
  }
}

TEST_F(LimitsTest, TheViewDistanceIsSquared) {
  RenderDatas data;
  orvix::math::Matrix44f camera;
  camera.MakeTranslation(3, 4, 0);
  // With no box set the centre is the origin, so the result is 3² + 4² = 25, without a square
  // root.
  EXPECT_FLOAT_EQ(data.getViewDistance(orvix::math::Matrix44f(), camera), 25.0f);
  // The box centre goes through the world matrix first.
  data.setBoundingBox(Vector3f(1, 0, 0), Vector3f(1, 1, 1));
  orvix::math::Matrix44f world;
  world.MakeTranslation(0, 0, 2);
  // The centre (1, 0, 0) moves to (1, 0, 2) in the world. Its differences to the camera at (3, 4,
  // 0) are 2, 4 and 2, whose squares add up to 24.
  EXPECT_FLOAT_EQ(data.getViewDistance(world, camera), 4.0f + 16.0f + 4.0f);
}

}  // namespace
}  // namespace orvix::test
