// Ray and segment queries: the hits nearest first with ties in the
// library's order, the count bounded by maxCount and by 32, the given
// arrays written and the others left alone, a hit through a geometry
// transform naming the transform, no query without a space or a direction,
// the placement by an engine matrix, and a failed library check logged once
// and answered with false or 0, in the placement and inside a query's
// search of the space.
#include <ode/ode.h>

#include <array>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "orvix/engine/collide_property.h"
#include "orvix/engine/collide_ray.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/geom_handle.h"
#include "scene_fixture.h"
#include "support/refused_geom.h"

namespace orvix::test {
namespace {

using orvix::engine::CollideProperty;
using orvix::engine::CollideRay;
using orvix::engine::CollideRayParam;
using orvix::engine::CollideSegment;
using orvix::engine::GeomHandle;

class RayTestProperty : public CollideProperty {
 public:
  explicit RayTestProperty(uint32_t mask) : mask_(mask) {}
  uint32_t getCollideMask(const orvix::math::Vector3f&) const override { return mask_; }
  Node* getOwnerNode() const override { return nullptr; }

 private:
  uint32_t mask_;
};

// A group with its own space and a leaf below it; boxes of size 2 centred
// on the x axis, each with its own mask.
class CollideRayTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(orvix::engine::startCollisionLibrary());
    root_ = makeGroup();
    leaf_ = make("Node");
    root_->append(leaf_);
    root_->createODESpace();
  }
  void TearDown() override {
    for (dGeomID box : boxes_) dGeomDestroy(box);
    root_->remove(leaf_);
    root_.reset();
    leaf_.reset();
    SceneTest::TearDown();
  }
  dSpaceID space() { return static_cast<dSpaceID>(root_->getCollisionSpace()->space); }
  void addBox(float x, uint32_t mask) {
    properties_.push_back(std::make_unique<RayTestProperty>(mask));
    dGeomID box = dCreateBox(space(), 2, 2, 2);
    dGeomSetPosition(box, x, 0, 0);
    dGeomSetData(box, properties_.back().get());
    boxes_.push_back(box);
  }
  static uint32_t maskOf(CollideProperty* property) {
    return property != nullptr ? property->getCollideMask({}) : 0xFFFFFFFFu;
  }

  GroupRef root_;
  NodeRef leaf_;
  std::vector<std::unique_ptr<RayTestProperty>> properties_;
  std::vector<dGeomID> boxes_;
};

const CollideRayParam kAlongX{{0, 0, 0}, {1, 0, 0}, 1000};

TEST_F(CollideRayTest, HitsComeNearestFirstInEveryGivenArray) {
  // Added out of distance order, so the library's order is not the answer.
  addBox(30, 4);
  addBox(10, 1);
  addBox(20, 2);
  std::array<float, 9> positions{};
  std::array<float, 9> normals{};
  std::array<CollideProperty*, 3> hit{};
  ASSERT_EQ(CollideRay(&kAlongX, leaf_.get(), positions.data(), normals.data(), hit.data(), 3), 3u);
  const float entry[] = {9, 19, 29};
  const uint32_t mask[] = {1, 2, 4};
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    EXPECT_NEAR(positions[j * 3], entry[j], 1e-4);
    EXPECT_NEAR(normals[j * 3], -1.0f, 1e-4) << "the face the ray enters";
    EXPECT_EQ(maskOf(hit[j]), mask[j]);
  }
}

TEST_F(CollideRayTest, TheCountIsMaxCountBoundedByTheHitsAndBy32) {
  for (float x : {50.f, 40.f, 30.f, 20.f, 10.f}) addBox(x, static_cast<uint32_t>(x));
  struct Case {
    uint32_t maxCount;
    uint32_t expected;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {32, 5}, {256, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxCount);
    std::array<float, 3 * 32> positions;
    positions.fill(-7);
    std::array<CollideProperty*, 32> hit{};
    EXPECT_EQ(CollideRay(&kAlongX, leaf_.get(), positions.data(), nullptr, hit.data(), c.maxCount),
              c.expected);
    for (uint32_t j = 0; j < c.expected; ++j) EXPECT_EQ(maskOf(hit[j]), 10 * (j + 1));
    EXPECT_EQ(positions[c.expected * 3], -7) << "nothing past the count is written";
  }
  EXPECT_EQ(CollideRay(&kAlongX, leaf_.get(), nullptr, nullptr, nullptr, 32), 5u);
  // 40 boxes in a row: the query stops at 32 contacts.
  for (int i = 0; i < 35; ++i) addBox(60.0f + 3.0f * static_cast<float>(i), 0);
  EXPECT_EQ(CollideRay(&kAlongX, leaf_.get(), nullptr, nullptr, nullptr, 256), 32u);
}

// Many hits at one distance, behind a nearer one: the ties come in the order
// the library found them (a sort that is not stable reorders them).
TEST_F(CollideRayTest, HitsAtEqualDistanceKeepTheLibrarysOrder) {
  for (uint32_t i = 0; i < 24; ++i) addBox(20, 100 + i);
  addBox(10, 1);
  struct Found {
    dGeomID ray;
    std::vector<uint32_t> masks;
  } found;
  GeomHandle ray(GeomHandle::Ray{1000});
  ray.setRay(0, 0, 0, 1, 0, 0);
  found.ray = ray.geom;
  dSpaceCollide2(ray.geom, reinterpret_cast<dGeomID>(space()), &found,
                 [](void* data, dGeomID a, dGeomID b) {
                   auto* f = static_cast<Found*>(data);
                   dGeomID other = a == f->ray ? b : a;
                   dContactGeom contact;
                   if (dCollide(f->ray, other, 1, &contact, sizeof contact) == 1) {
                     auto* p = static_cast<CollideProperty*>(dGeomGetData(other));
                     if (p->getCollideMask({}) != 1) f->masks.push_back(p->getCollideMask({}));
                   }
                 });
  ASSERT_EQ(found.masks.size(), 24u);
  std::array<CollideProperty*, 32> hit{};
  ASSERT_EQ(CollideRay(&kAlongX, leaf_.get(), nullptr, nullptr, hit.data(), 32), 25u);
  EXPECT_EQ(maskOf(hit[0]), 1u);
  for (size_t j = 0; j < 24; ++j) EXPECT_EQ(maskOf(hit[j + 1]), found.masks[j]) << j;
}

TEST_F(CollideRayTest, AHitThroughAGeometryTransformNamesTheTransform) {
  // A square of two triangles in the plane y = 0, facing up.
  static const float vertices[] = {-5, 0, -5, 5, 0, -5, 5, 0, 5, -5, 0, 5};
  static const dTriIndex indices[] = {0, 2, 1, 0, 3, 2};
  dTriMeshDataID data = dGeomTriMeshDataCreate();
  dGeomTriMeshDataBuildSingle(data, vertices, 3 * sizeof(float), 4, indices, 6,
                              3 * sizeof(dTriIndex));
  dGeomID mesh = dCreateTriMesh(nullptr, data, nullptr, nullptr, nullptr);
  RayTestProperty water(8);
  {
    GeomHandle transform(GeomHandle::wrapInTransform(mesh, space()));
    dGeomSetData(transform.geom, &water);
    const float lowered[16] = {1, 0, 0, 0, 0, 1, 0, -3, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_TRUE(orvix::engine::SetGeomTransform(&transform, lowered));
    const CollideRayParam down{{1, 10, 1}, {0, -1, 0}, 100};
    float position[3];
    CollideProperty* hit = nullptr;
    ASSERT_EQ(CollideRay(&down, leaf_.get(), position, nullptr, &hit, 1), 1u);
    EXPECT_NEAR(position[1], -3.0f, 1e-4);
    EXPECT_EQ(hit, &water);
  }
  dGeomDestroy(mesh);
  dGeomTriMeshDataDestroy(data);
}

// Without a space, a length or a direction the query answers 0 and writes
// nothing; a zero direction would otherwise reach the library, which turns
// it into some direction of its own and finds the boxes along x.
TEST_F(CollideRayTest, NoSpaceNoLengthOrNoDirectionAnswersZeroAndWritesNothing) {
  addBox(10, 1);
  NodeRef alone = make("Node");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    CollideRayParam ray;
    Node* node;
  };
  const Case cases[] = {
      {"no space", kAlongX, alone.get()},
      {"zero direction", {{0, 0, 0}, {0, 0, 0}, 100}, leaf_.get()},
      {"zero length", {{0, 0, 0}, {1, 0, 0}, 0}, leaf_.get()},
      {"nan direction", {{0, 0, 0}, {nan, 0, 0}, 100}, leaf_.get()},
      {"infinite origin", {{-inf, 0, 0}, {1, 0, 0}, 100}, leaf_.get()},
      {"nan length", {{0, 0, 0}, {1, 0, 0}, nan}, leaf_.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float position[3] = {-7, -7, -7};
    CollideProperty* hit = nullptr;
    EXPECT_EQ(CollideRay(&c.ray, c.node, position, position, &hit, 32), 0u);
    EXPECT_EQ(position[0], -7);
    EXPECT_EQ(hit, nullptr);
  }
  const float origin[3] = {0, 0, 0};
  const float zero[3] = {0, 0, 0};
  const float nanVector[3] = {nan, 0, 0};
  EXPECT_EQ(CollideSegment(leaf_.get(), origin, zero, nullptr, nullptr, nullptr, 32), 0u);
  EXPECT_EQ(CollideSegment(leaf_.get(), origin, nanVector, nullptr, nullptr, nullptr, 32), 0u);
}

TEST_F(CollideRayTest, ASegmentReachesAsFarAsItsVector) {
  addBox(10, 1);
  addBox(20, 2);
  const float origin[3] = {0, 0, 0};
  struct Case {
    float length;
    uint32_t expected;
  };
  const Case cases[] = {{8.5f, 0}, {9.5f, 1}, {19.5f, 2}, {-9.5f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const float vector[3] = {c.length, 0, 0};
    CollideProperty* hit[2] = {};
    EXPECT_EQ(CollideSegment(leaf_.get(), origin, vector, nullptr, nullptr, hit, 2), c.expected);
    if (c.expected > 0) EXPECT_EQ(maskOf(hit[0]), 1u);
  }
}

TEST_F(CollideRayTest, SetGeomTransformPlacesRotationThenPosition) {
  GeomHandle holder(dCreateBox(nullptr, 1, 1, 1));
  // A quarter turn about z, then moved to (4, 5, 6).
  const float m[16] = {0, -1, 0, 4, 1, 0, 0, 5, 0, 0, 1, 6, 0, 0, 0, 1};
  ASSERT_TRUE(orvix::engine::SetGeomTransform(&holder, m));
  const dReal* r = dGeomGetRotation(holder.geom);
  const float rows[12] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(r[i], rows[i], 1e-6) << i;
  const dReal* p = dGeomGetPosition(holder.geom);
  EXPECT_NEAR(p[0], 4, 1e-6);
  EXPECT_NEAR(p[1], 5, 1e-6);
  EXPECT_NEAR(p[2], 6, 1e-6);
  GeomHandle empty;
  EXPECT_FALSE(orvix::engine::SetGeomTransform(&empty, m));
  EXPECT_FALSE(orvix::engine::SetGeomTransform(nullptr, m));
}

size_t assertLines(const CaptureAppender& log) {
  size_t count = 0;
  for (const std::string& line : log.messages())
    if (line.rfind("[ODE Assert failed, ", 0) == 0) ++count;
  return count;
}

// A plane cannot be placed: the library's check fails, one line is logged
// and the placement answers false instead of ending the frame loop.
TEST_F(CollideRayTest, AFailedCheckIsLoggedOnceAndAnsweredWithFalse) {
  GeomHandle plane(dCreatePlane(nullptr, 0, 1, 0, 0));
  const float m[16] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
  log_.clear();
  EXPECT_FALSE(orvix::engine::SetGeomTransform(&plane, m));
  EXPECT_EQ(assertLines(log_), 1u);
}

// The ray meets a geometry the library refuses inside the space's search:
// one line, 0 from the ray and the segment, and the space still takes new
// geometries and answers the next query (a check thrown through the
// search would leave the space locked).
TEST_F(CollideRayTest, AFailedCheckInsideTheSearchAnswersZeroAndLeavesTheSpaceUsable) {
  addBox(10, 1);
  dGeomID wrong = createRefusedGeom();
  dSpaceAdd(space(), wrong);
  const float origin[3] = {0, 0, 0};
  const float vector[3] = {100, 0, 0};
  struct Case {
    const char* name;
    uint32_t (*query)(Node*, const float*, const float*, float*, CollideProperty**);
  };
  const Case cases[] = {
      {"ray",
       [](Node* node, const float*, const float*, float* position, CollideProperty** hit) {
         return CollideRay(&kAlongX, node, position, nullptr, hit, 32);
       }},
      {"segment",
       [](Node* node, const float* o, const float* v, float* position, CollideProperty** hit) {
         return CollideSegment(node, o, v, position, nullptr, hit, 32);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    float position[3 * 32] = {-7};
    CollideProperty* hit[32] = {};
    EXPECT_EQ(c.query(leaf_.get(), origin, vector, position, hit), 0u);
    EXPECT_EQ(assertLines(log_), 1u);
    EXPECT_EQ(position[0], -7);
    EXPECT_EQ(hit[0], nullptr);
  }
  dSpaceRemove(space(), wrong);
  dGeomDestroy(wrong);
  log_.clear();
  addBox(20, 2);
  CollideProperty* hit[2] = {};
  EXPECT_EQ(CollideRay(&kAlongX, leaf_.get(), nullptr, nullptr, hit, 2), 2u);
  EXPECT_EQ(maskOf(hit[1]), 2u);
  EXPECT_EQ(assertLines(log_), 0u);
}

// The handler names the file and line of an assertion text, else the
// library and the error number, and throws.
TEST_F(CollideRayTest, TheCheckHandlerLogsTheTextsPlaceAndThrows) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"assertion \"n > 0\" failed in dFoo() [collision_space.cpp:412]",
       "[ODE Assert failed, assertion \"n > 0\" failed in dFoo() [collision_space.cpp(line 412)]"},
      {"Bad argument(s) in dGeomSetRotation()",
       "[ODE Assert failed, Bad argument(s) in dGeomSetRotation() [ode(line 5)]"},
      {"odd [text:x]", "[ODE Assert failed, odd [text:x] [ode(line 5)]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log_.clear();
    EXPECT_THROW(dDebug(5, "%s", c.text), orvix::engine::OdeCheckFailed);
    const auto lines = log_.messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string(c.line) + "\r\n");
  }
  try {
    orvix::engine::OdeAssertFailed("m", "f", 1);
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "ode assert failed");
  }
}

// The report gives the count: it rises while a triangle mesh lives and
// comes back when it is gone.
TEST_F(CollideRayTest, TheMemoryReportFollowsATriangleMesh) {
  auto reported = [&] {
    log_.clear();
    orvix::engine::ReportOdeMemory();
    const auto lines = log_.messages();
    long long bytes = -1;
    if (lines.size() == 1) std::sscanf(lines[0].c_str(), "ODE memory use %lld bytes", &bytes);
    EXPECT_EQ(lines.size(), 1u);
    if (!lines.empty()) EXPECT_EQ(lines[0].substr(lines[0].size() - 8), " bytes\r\n");
    return bytes;
  };
  static const float vertices[] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
  static const dTriIndex indices[] = {0, 1, 2};
  struct Mesh {
    dTriMeshDataID data = dGeomTriMeshDataCreate();
    dGeomID geom = nullptr;
    Mesh() {
      dGeomTriMeshDataBuildSingle(data, vertices, 3 * sizeof(float), 3, indices, 3,
                                  3 * sizeof(dTriIndex));
      geom = dCreateTriMesh(nullptr, data, nullptr, nullptr, nullptr);
    }
    ~Mesh() {
      dGeomDestroy(geom);
      dGeomTriMeshDataDestroy(data);
    }
  };
  // The library's own start allocates, and so does the first mesh (its
  // collider cache stays for the thread): both happen before the count.
  ASSERT_TRUE(orvix::engine::startCollisionLibrary());
  { Mesh first; }
  const long long start = reported();
  EXPECT_EQ(start, orvix::engine::g_CollisionMemoryUse.load());
  {
    Mesh mesh;
    EXPECT_GT(reported(), start);
  }
  EXPECT_EQ(reported(), start);
}

// A loader thread prepares its collision data once and can then build and
// free a triangle mesh; the count returns to where it was.
TEST_F(CollideRayTest, ALoaderThreadBuildsMeshDataAfterPreparing) {
  const int64_t before = orvix::engine::g_CollisionMemoryUse.load();
  bool built = false;
  std::thread loader([&built] {
    orvix::engine::prepareCollisionThread();
    orvix::engine::prepareCollisionThread();  // once is enough
    static const float vertices[] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    static const dTriIndex indices[] = {0, 1, 2};
    dTriMeshDataID data = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle(data, vertices, 3 * sizeof(float), 3, indices, 3,
                                3 * sizeof(dTriIndex));
    dGeomID mesh = dCreateTriMesh(nullptr, data, nullptr, nullptr, nullptr);
    built = mesh != nullptr;
    dGeomDestroy(mesh);
    dGeomTriMeshDataDestroy(data);
    dCleanupODEAllDataForThread();
  });
  loader.join();
  EXPECT_TRUE(built);
  EXPECT_EQ(orvix::engine::g_CollisionMemoryUse.load(), before);
}

}  // namespace
}  // namespace orvix::test
