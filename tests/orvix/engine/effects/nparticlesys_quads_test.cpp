// The particle emitter's squares as the recording collector receives them:
// corners, texture coordinates, packed colours in both byte orders, the
// camera-facing and planar kinds with scale, camera, global and absolute
// positions, FollowPath, the pass group and bucket, the capacity, and the
// skin gate.
#include <cmath>
#include <string>
#include <vector>

#include "orvix/engine/pass_camera.h"
#include "particle_fixture.h"
#include "square_checks.h"
#include "support/recording_collector.h"

namespace orvix::test {
namespace {

// One particle at (1, 2, 3) of half-size 0.5 moving along +x at the speed,
// coloured (1, 0.5, 0, 1), with the skin, loaded.
orvix::utils::AutoRef<PlacedParticles> oneParticle(float speed = 1.0f) {
  orvix::utils::AutoRef<PlacedParticles> node(q5Kernel_CreateObject("PlacedParticles"));
  node->setUpdateEnabled(true);
  node->setLife(100.0f);
  // Equal minimum and maximum pin each random draw, so the tests can state exact positions and
  // colours.
  node->setEmitRangeMin(V3(1.0f, 2.0f, 3.0f));
  node->setEmitRangeMax(V3(1.0f, 2.0f, 3.0f));
  node->setEmitDirMin(V3(1.0f, 0.0f, 0.0f));
  node->setEmitDirMax(V3(1.0f, 0.0f, 0.0f));
  node->setEmitSpeedMin(speed);
  node->setEmitSpeedMax(speed);
  node->setEmitSizeMin(0.5f);
  node->setEmitSizeMax(0.5f);
  node->setEmitColorMin(V4(1.0f, 0.5f, 0.0f, 1.0f));
  node->setEmitColorMax(V4(1.0f, 0.5f, 0.0f, 1.0f));
  node->setSkin(kSkin);
  node->setEmitRate(10.0f);
  // A rate of 10 over 0.1 s emits exactly one particle, which does not move in this frame. The
  // rate then drops to 0 so that a later update adds none unless a test raises it again.
  node->update(0, 0.1f);
  node->setEmitRate(0.0f);
  return node;
}

Matrix44f Scaling(float x, float y, float z) {
  Matrix44f m;
  m.MakeScale(x, y, z);
  return m;
}

Matrix44f Translation(float x, float y, float z) {
  Matrix44f m;
  m.MakeTranslation(x, y, z);
  return m;
}

TEST_F(ParticleTest, SquaresArePlacedAndQueuedAsTheirKindSays) {
  // One row of flags and matrices with the square they must give. The global flag is false in all
  // rows; the next test covers it.
  struct Case {
    const char* what;
    bool planar;
    bool global;
    bool absolute;
    bool followPath;
    float speed;
    Matrix44f world;   // the collector's current world matrix
    Matrix44f camera;  // camera to world
    Vector3f centre;
    float halfSize;
    float angle;
  };
  // A path along +x and a zero velocity both have path angle 0, so both rows expect this same turn
  // and a particle at rest needs no special case.
  const float follow = -1.57f;
  // Facing centres are taken through the world matrix and then into camera space: z = 3 with the
  // camera at 10 gives -7. A scale of 2 on x alone moves x from 1 to 2 and doubles the half-size
  // in both directions, so the square stays square. Planar squares keep x and y, drop z to 0 and
  // ignore the scale.
  const Case cases[] = {
      {"facing", false, false, false, false, 1.0f, Matrix44f(), Matrix44f(), {1, 2, 3}, 0.5f, 0},
      {"facing, scaled 2 on x",
       false,
       false,
       false,
       false,
       1.0f,
       Scaling(2, 1, 1),
       Matrix44f(),
       {2, 2, 3},
       1.0f,
       0},
      {"facing, moved camera",
       false,
       false,
       false,
       false,
       1.0f,
       Matrix44f(),
       Translation(0, 0, 10),
       {1, 2, -7},
       0.5f,
       0},
      {"facing, absolute: the world matrix is left out",
       false,
       false,
       true,
       false,
       1.0f,
       Translation(5, 0, 0),
       Translation(0, 0, 10),
       {1, 2, -7},
       0.5f,
       0},
      {"facing, follows its path to the right",
       false,
       false,
       false,
       true,
       1.0f,
       Matrix44f(),
       Matrix44f(),
       {1, 2, 3},
       0.5f,
       follow},
      {"facing, follows a path of zero velocity",
       false,
       false,
       false,
       true,
       0.0f,
       Matrix44f(),
       Matrix44f(),
       {1, 2, 3},
       0.5f,
       follow},
      {"planar: no scale, no z",
       true,
       false,
       false,
       false,
       1.0f,
       Scaling(2, 1, 1),
       Translation(0, 0, 10),
       {1, 2, 0},
       0.5f,
       0},
      {"planar, follows its path",
       true,
       false,
       true,
       true,
       1.0f,
       Matrix44f(),
       Matrix44f(),
       {1, 2, 0},
       0.5f,
       follow},
  };
  for (const Case& c : cases) {
    auto node = oneParticle(c.speed);
    node->setPlanar(c.planar);
    node->setIsGlobalEffect(c.global);
    // Set after emission, so it changes only how the draw treats the stored position (1, 2, 3),
    // which is the same in all rows.
    node->setIsAbsPosition(c.absolute);
    node->setFollowPath(c.followPath);
    RecordingCollector collector;
    collector.camera.transform.setMatrix(c.camera.data());
    collector._world = c.world;
    // A projection unlike the identity and unlike the other matrices, so the check of the model
    // matrix can tell which one was handed on.
    collector._projection = Translation(0, 7, 0);
    node->collectRenderDatas(nullptr, &collector);
    ASSERT_EQ(collector.batches.size(), 1u) << c.what;
    const RecordingCollector::Batch& batch = collector.batches[0];
    ExpectSquareAt(batch.positions, 0, c.centre, c.halfSize, c.angle, c.what);
    EXPECT_EQ(batch.renderClass, c.planar ? 4 : 1) << c.what;
    EXPECT_EQ(batch.hint, 4) << c.what;
    // Facing corners are already in camera space; the camera's placement as world matrix takes
    // them back to the world.
    EXPECT_EQ(batch.world, c.camera) << c.what << ": the item carries the camera's placement";
    EXPECT_EQ(batch.model, c.planar ? Matrix44f() : collector._projection) << c.what;
    EXPECT_EQ(batch.triangles, 2u) << c.what;
    EXPECT_EQ(batch.skinName, kSkin) << c.what;
    EXPECT_EQ(batch.node, node.get()) << c.what;
  }
}

TEST_F(ParticleTest, AGlobalParticleStaysInFrontOfTheCameraWhereverItGoes) {
  auto node = oneParticle(0.0f);
  node->setEmitRangeMin(V3(0.0f, 0.0f, -5.0f));
  node->setEmitRangeMax(V3(0.0f, 0.0f, -5.0f));
  // The helper has already emitted a particle at (1, 2, 3). The restart drops it, so that the next
  // one comes from the new range and is the first square.
  node->reset(1);
  node->setEmitRate(10.0f);
  node->update(0, 0.1f);
  node->setIsGlobalEffect(1);
  for (const Matrix44f& camera : {Matrix44f(), Translation(30, -4, 2)}) {
    RecordingCollector collector;
    collector.camera.transform.setMatrix(camera.data());
    // Neither this matrix nor the camera's may move the square: it stays at (0, 0, -5) in camera
    // space for both cameras.
    collector._world = Translation(9, 9, 9);
    node->collectRenderDatas(nullptr, &collector);
    ASSERT_EQ(collector.batches.size(), 1u);
    ExpectSquareAt(collector.batches[0].positions, 0, {0, 0, -5}, 0.5f, 0.0f, "global");
    EXPECT_EQ(collector.batches[0].world, camera);
  }
}

TEST_F(ParticleTest, TextureCoordinatesAreWrittenOnceAndColoursInTheDevicesOrder) {
  auto node = oneParticle();
  RecordingCollector first;
  node->collectRenderDatas(nullptr, &first);
  EXPECT_TRUE(node->_texCoordDirty[0]) << "written by the first load";
  // Two triangles of three corners: entries 2 and 3 are the same corner, as are 0 and 5. The
  // coordinates stop 0.01 short of the texture's edges.
  const std::vector<orvix::math::Vector2f> expected = {{0.01f, 0.99f}, {0.99f, 0.99f},
                                                       {0.99f, 0.01f}, {0.99f, 0.01f},
                                                       {0.01f, 0.01f}, {0.01f, 0.99f}};
  struct Case {
    uint8_t direct3D;
    uint32_t colour;
  };
  // The colour (1, 0.5, 0, 1) packs 0.5 as 0x7F. From the high byte down, the first value holds
  // alpha, blue, green, red and the second alpha, red, green, blue.
  for (const Case c : {Case{0, 0xFF007FFFu}, Case{1, 0xFFFF7F00u}}) {
    orvix::glrender::useDirect3D9 = c.direct3D;
    RecordingCollector collector;
    // Cleared by hand, so that a draw which wrote the coordinates again would show as a flag set
    // again.
    node->_texCoordDirty[0] = false;
    node->collectRenderDatas(nullptr, &collector);
    ASSERT_EQ(collector.batches.size(), 1u);
    const RecordingCollector::Batch& batch = collector.batches[0];
    EXPECT_FALSE(node->_texCoordDirty[0]) << "not rewritten per frame";
    // Six corners for each of the 40 places, 240 in all, although one particle is alive.
    ASSERT_EQ(batch.texCoords.size(), 6u * 40u) << "sized for the capacity";
    for (size_t i = 0; i < batch.texCoords.size(); ++i) {
      EXPECT_EQ(batch.texCoords[i].x, expected[i % 6].x) << i;
      EXPECT_EQ(batch.texCoords[i].y, expected[i % 6].y) << i;
    }
    // Colours are checked for the one living square. The cast makes the failure message print a
    // number, as a uint8_t would print as a character.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(batch.colours[i], c.colour) << int(c.direct3D);
  }
}

TEST_F(ParticleTest, OnlyTheOldestCapacityParticlesAreDrawnAndOnlyWithAReadySkin) {
  auto node = oneParticle();
  node->setCountMax(5);
  node->setEmitRate(10.0f);
  // One particle from the helper and one from each of these four frames fill the capacity of 5.
  for (int i = 0; i < 4; ++i) node->update(0, 0.1f);
  ASSERT_EQ(node->particles().size(), 5u);
  // Lowering the capacity limits what is drawn and removes no living particle.
  node->setCountMax(2);
  RecordingCollector collector;
  node->collectRenderDatas(nullptr, &collector);
  ASSERT_EQ(collector.batches.size(), 1u);
  EXPECT_EQ(collector.batches[0].triangles, 4u) << "two squares";
  // The front particle is the oldest. Four frames at speed 1 took it from x = 1 to 1.4, so its
  // left corner is at 0.9, while the newest one's would be at 0.5.
  const float oldestX = node->particles().front().position[0];
  EXPECT_NEAR(collector.batches[0].positions[0].x, oldestX - 0.5f, 1e-5f);
  EXPECT_EQ(node->particles().size(), 5u) << "the others live on";

  // A skin that is still loading draws nothing, and neither does no skin;
  // the particles go on all the same.
  skin_->setState(orvix::kernel::RES_STATE_OPENED);
  RecordingCollector loading;
  node->collectRenderDatas(nullptr, &loading);
  EXPECT_TRUE(loading.batches.empty());
  RecordingCollector none;
  orvix::utils::AutoRef<PlacedParticles> unskinned(q5Kernel_CreateObject("PlacedParticles"));
  unskinned->setEmitRate(10.0f);
  unskinned->setUpdateEnabled(true);
  unskinned->update(0, 0.1f);
  // Makes sure there is something to draw, so that the empty collector below is due to the missing
  // skin.
  ASSERT_EQ(unskinned->particles().size(), 1u);
  unskinned->collectRenderDatas(nullptr, &none);
  EXPECT_TRUE(none.batches.empty());
}

TEST_F(ParticleTest, TheMatricesAndTheViewDistanceUseTheCameraAndTheNode) {
  auto node = oneParticle();
  RecordingCollector collector;
  const Matrix44f camera = Translation(0, 0, 10);
  collector.camera.transform.setMatrix(camera.data());
  collector._projection = Translation(0, 7, 0);
  // Filled with recognisable matrices, so that an entry left unwritten can be told from one that
  // was written.
  Matrix44f out[2] = {Translation(1, 1, 1), Translation(2, 2, 2)};
  node->getMatrices(out, collector);
  EXPECT_EQ(out[0], camera);
  EXPECT_EQ(out[1], collector._projection);
  node->setPlanar(1);
  out[1] = Translation(2, 2, 2);
  node->getMatrices(out, collector);
  EXPECT_EQ(out[1], Translation(2, 2, 2)) << "not written when planar";

  node->place(Translation(0, 0, 3));
  node->setBoundingBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
  // The distance is squared: camera at z = 10, node at z = 3, so 7 * 7 = 49. Measured from the
  // matrix passed in, which equals the camera's, it would be 0.
  EXPECT_FLOAT_EQ(node->getViewDistance(camera, Translation(0, 0, 10)), 49.0f)
      << "the node's own placement, not the camera's handed in";
}

}  // namespace
}  // namespace orvix::test
