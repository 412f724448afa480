// The vertex emitter with real sources: a polygon soup (reached through its
// vertex source) and a keyframe model loaded from files in a mounted
// folder. Initial values and setters, emission counts without the density,
// particles leaving the vertices along their normals, the hidden keyframe
// source still animating, a switch of kind loading nothing, the squares as
// the recording collector receives them, the play state, the capacity
// held within 0 and the cap, and the loader's background setting put back.
#include "orvix/engine/effects/nparticlevertexsys.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/character/model/nkeyframe.h"
#include "orvix/engine/effects/nparticlesys.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/vertex_source.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/vfs/vfs.h"
#include "square_checks.h"
#include "support/capture_appender.h"
#include "support/keyframe_config_writer.h"
#include "support/matrix_builders.h"
#include "support/model_file_writer.h"
#include "support/recording_collector.h"
#include "support/recording_device.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::engine::Nkeyframe;
using orvix::engine::Nparticlevertexsys;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using namespace orvix::test::model_files;

using EmitterRef = orvix::utils::AutoRef<Nparticlevertexsys>;

// Both paths lie under the folder SetUp mounts at /models, so they must match the names it writes
// there, quad.sm and slide.kfm.
constexpr const char* kSoupFile = "/models/quad.sm";
constexpr const char* kKeyframeFile = "/models/slide.kfm";

// The quad moved 10 along x from key 0 to key 1 over 0.1 s ("cyc").
KeyframePlan SlidingQuad() {
  KeyframePlan plan;
  plan.model = OneQuadModel(true, false);
  // Each key starts from a new copy of the base mesh, so the offsets do not add up: key 0 stays in
  // place and key 1 has 10 added to the x of its positions.
  for (float dx : {0.0f, 10.0f}) {
    MeshPlan mesh = plan.model.meshes[0];
    for (Vec3& p : mesh.positions) p[0] += dx;
    plan.frames.push_back({mesh});
  }
  plan.actions = {{"cyc", 0, 0, 2, 1, 10.0f}};
  return plan;
}

// Packs three floats into the attribute vector that setGravity takes.
orvix::kernel::AttribVec3 V3(float x, float y, float z) {
  orvix::kernel::AttribVec3 v;
  v.v[0] = x, v.v[1] = y, v.v[2] = z;
  return v;
}

// Gives each test its own folder mounted at /models, with one soup and one keyframe file in it.
// The loader's setting and the effect density are process-wide, so they are saved on the way in
// and put back on the way out.
class VertexEmitterTest : public ::testing::Test {
 protected:
  // The order matters: the classes are registered before objects are created by name, and the
  // folder is mounted and filled before the action configuration is read through it. TearDown runs
  // even when an ASSERT here fails, so the settings it restores are saved before the first ASSERT.
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::InstallCharacterStartHooks();
    orvix::glrender::RegisterTexMapClasses();
    orvix::engine::registerWorldClasses();
    orvix::engine::registerEffectClasses();
    orvix::engine::registerEngineObjectTypes();
    // The call returns the old setting while turning background loading off. The tests read
    // sources and vertices straight after a load, so nothing may arrive later.
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    density_ = orvix::engine::g_fEffectDensity;
    // A fixed seed makes the random vertex picks repeat from run to run. The check that 40
    // particles reach all four corners relies on this.
    orvix::kernel::CSeedRand(7);
    orvix::glrender::g_FrameTick = 1;
    q5Kernel_CreateDirectory("/models");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/models", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    // Writes go to the real folder behind the mount, and the engine reads the same bytes back
    // through /models.
    write("quad.sm", SimpleModelFile(OneQuadModel(true, false)));
    write("slide.kfm", KeyframeModelFile(SlidingQuad()));
    KeyframeConfigPlan config;
    config.defaults = {{"0", "cyc", "", ""}};
    write("charkeyframe.xml", KeyframeConfigFile(config));
    // Empties the action tables first, so that actions loaded by another test in the same process
    // cannot mix with "cyc".
    Nkeyframe::resetActionTables();
    ASSERT_TRUE(Nkeyframe::loadActionConfig("/models/charkeyframe.xml"));
  }
  // Undoes SetUp while the mount still exists: the update lists, action tables and resource cache
  // are emptied before /models is unmounted.
  void TearDown() override {
    orvix::engine::Node::clearUpdateLists();
    Nkeyframe::resetActionTables();
    orvix::kernel::q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/models");
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    orvix::engine::g_fEffectDensity = density_;
  }
  // Binary mode keeps newline translation from altering the model bytes. The stream is a temporary
  // that closes at the end of the statement, so the file is complete when the function returns.
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(disk_.path() / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // A playing emitter of the file (a soup unless dynamic), loaded with the
  // device: particles at speed 1, size 0.5, a long life.
  EmitterRef emitter(const char* file, bool dynamic = false, int32_t countMax = 1000) {
    EmitterRef node(q5Kernel_CreateObject("Nparticlevertexsys"));
    // EXPECT, not ASSERT, because ASSERT needs a function that returns void; a failed creation is
    // reported here but does not stop the lines below.
    EXPECT_TRUE(node);
    node->setUpdateEnabled(true);
    node->setCountMax(countMax);
    node->setLife(100.0f);
    node->setEmitSpeedMin(1.0f);
    // Minimum and maximum are equal, so the random draw between them has one possible result and
    // the tests can compare speeds and sizes exactly.
    node->setEmitSpeedMax(1.0f);
    node->setEmitSizeMin(0.5f);
    node->setEmitSizeMax(0.5f);
    // The kind is chosen before the file is set and loaded, because it decides which source, soup
    // or keyframe, the load makes. The source exists when load returns.
    node->setIsDynamicModel(dynamic);
    node->setFile(file);
    node->load(&device_, nullptr);
    return node;
  }
  // One frame: the update, then a collection on the collector (a fresh
  // one when none is given).
  void frame(Nparticlevertexsys& node, float dt, RecordingCollector* collector = nullptr) {
    // The tick is raised for every update. Tests that call update themselves raise the same
    // counter, so no two updates in a test share a number.
    node.update(++tick_, dt);
    RecordingCollector fresh;
    // The collection belongs to the frame: a newly set file is loaded here and a hidden keyframe
    // source gets its next pose here, so an update alone would leave both undone.
    node.collectRenderDatas(&device_, collector != nullptr ? collector : &fresh);
  }
  // Particles emitted in each of the frames.
  std::vector<int> run(Nparticlevertexsys& node, const std::vector<float>& frames) {
    std::vector<int> emitted;
    for (float dt : frames) {
      // Emission is measured as the growth of the list. That holds because emitter() gives a life
      // of 100 s and no test runs so long; particles dying in between would be taken off the
      // count.
      const size_t before = node.particles().size();
      frame(node, dt);
      emitted.push_back(static_cast<int>(node.particles().size() - before));
    }
    return emitted;
  }
  static std::vector<float> frames(int count, float dt) { return std::vector<float>(count, dt); }

  TempDir disk_;
  CaptureAppender log_;
  RecordingDevice device_;
  uint32_t tick_ = 1;
  bool wasAsync_ = true;
  float density_ = 1.0f;
};

// Positions, to compare vertices by value.
std::tuple<float, float, float> Key(const Vector3f& v) { return {v.x, v.y, v.z}; }

TEST_F(VertexEmitterTest, ANewNodeStartsAtItsValuesAndItsSettersDoWhatTheySay) {
  EmitterRef node(q5Kernel_CreateObject("Nparticlevertexsys"));
  ASSERT_TRUE(node);
  EXPECT_EQ(node->getCountMax(), 50);
  EXPECT_EQ(node->capacity(), 50);
  EXPECT_EQ(node->getShowModel(), 1);
  EXPECT_EQ(node->getIsDynamicModel(), 0);
  EXPECT_EQ(node->getModelUpdateSpeed(), 1.0f);
  EXPECT_TRUE(node->rebuildPending());
  EXPECT_TRUE(node->modelChangePending());
  EXPECT_EQ(node->keyframeSource(), nullptr);
  EXPECT_EQ(node->soupSource(), nullptr);

  // A file without "Life" leaves the new node's 2 seconds, not the
  // table's 5.
  TiXmlElement element("node");
  // EmitRate shows that the element was really read: it changes to 7 while Life, absent from the
  // element, keeps its value.
  element.SetAttribute("EmitRate", "7");
  ASSERT_TRUE(node->loadAttribute(&element));
  EXPECT_EQ(node->getLife(), 2.0f);
  EXPECT_EQ(node->getEmitRate(), 7.0f);

  // CountMax: only a larger value asks for new streams.
  node->load(nullptr, nullptr);
  EXPECT_FALSE(node->rebuildPending());
  // Going from 50 to 40 lowers the capacity at once and keeps the present streams, which are large
  // enough; 100 no longer fits them.
  node->setCountMax(40);
  EXPECT_FALSE(node->rebuildPending());
  EXPECT_EQ(node->capacity(), 40);
  node->setCountMax(100);
  EXPECT_TRUE(node->rebuildPending());

  // "file" asks for the source anew; EmitTime restarts the node.
  auto source = emitter(kSoupFile);
  run(*source, {0.1f});
  ASSERT_EQ(source->particles().size(), 2u);
  EXPECT_FALSE(source->modelChangePending());
  // The same path again still counts as a request, so setting a file does not compare it with the
  // old name.
  source->setFile(kSoupFile);
  EXPECT_TRUE(source->modelChangePending());
  source->setEmitTime(3.0f);
  EXPECT_TRUE(source->particles().empty());
  EXPECT_EQ(source->playState(), Nparticlevertexsys::kWaiting);

  // The update speed goes to the keyframe source as it is made, and later.
  EmitterRef dynamic(q5Kernel_CreateObject("Nparticlevertexsys"));
  // No source exists yet when the speed is set, so 3.0 has to be kept by the emitter and handed
  // over when load makes the source. The later 2.5 goes straight through to it.
  dynamic->setIsDynamicModel(1);
  dynamic->setModelUpdateSpeed(3.0f);
  dynamic->setFile(kKeyframeFile);
  dynamic->load(&device_, nullptr);
  ASSERT_NE(dynamic->keyframeSource(), nullptr);
  EXPECT_EQ(dynamic->keyframeSource()->getUpdateSpeed(), 3.0f);
  dynamic->setModelUpdateSpeed(2.5f);
  EXPECT_EQ(dynamic->keyframeSource()->getUpdateSpeed(), 2.5f);
}

TEST_F(VertexEmitterTest, WithoutAFileThereIsNoSourceNoParticleAndNoError) {
  auto node = emitter("");
  for (int i = 0; i < 5; ++i) {
    RecordingCollector collector;
    frame(*node, 0.1f, &collector);
    ASSERT_EQ(collector.batches.size(), 1u) << "queued with nothing in it";
    EXPECT_EQ(collector.batches[0].triangles, 0u);
  }
  EXPECT_TRUE(node->particles().empty());
  EXPECT_EQ(node->soupSource(), nullptr);
  EXPECT_EQ(node->keyframeSource(), nullptr);
  // The request for a model is dropped although nothing was loaded, so an empty name is not tried
  // anew in every frame.
  EXPECT_FALSE(node->modelChangePending());
  // Comparing with an empty list, not just testing for emptiness, prints the unexpected messages
  // when this fails.
  EXPECT_EQ(log_.errorMessages(), std::vector<std::string>{});
}

TEST_F(VertexEmitterTest, EmissionFollowsTheRateAndTheFramesButNotTheDensity) {
  struct Case {
    const char* what;
    float rate;
    float density;
    int32_t countMax;
    std::vector<float> frames;
    std::vector<int> emitted;
    // Rows that leave this out get 0, which sets no limit: the density row goes on emitting in all
    // three frames.
    float emitTime = 0.0f;
    bool pause = false;
  };
  // Emission per frame is rate times the time gathered since the last emission. In the first row
  // 20 × 0.02 gives 0.4, 0.8, then 1.2, which emits one and starts again from 0; a carried 0.2
  // would bring the next particle a frame earlier. In the CountMax row 400 × 0.1 emits 40, and
  // then only 10 places are left of 50.
  const Case cases[] = {
      {"products 0.4, 0.8, 1.2: every third frame",
       20.0f,
       1.0f,
       1000,
       frames(6, 0.02f),
       {0, 0, 1, 0, 0, 1}},
      {"a long frame is clamped to 0.1 s", 20.0f, 1.0f, 1000, {0.5f}, {2}},
      {"the density does not apply", 20.0f, 0.5f, 1000, frames(3, 0.1f), {2, 2, 2}},
      {"CountMax 50 at density 0.5 keeps 50", 400.0f, 0.5f, 50, frames(2, 0.1f), {40, 10}},
      {"a negative rate emits nothing", -20.0f, 1.0f, 1000, frames(2, 0.1f), {0, 0}},
      {"EmitTime 0.15 s of node time", 20.0f, 1.0f, 1000, frames(3, 0.1f), {2, 0, 0}, 0.15f},
      {"Pause does not stop it", 20.0f, 1.0f, 1000, frames(2, 0.1f), {2, 2}, 0.0f, true},
  };
  for (const Case& c : cases) {
    // Set before the emitter is made, so that its load as well as its frames run under the row's
    // density.
    orvix::engine::g_fEffectDensity = c.density;
    auto node = emitter(kSoupFile, false, c.countMax);
    node->setEmitRate(c.rate);
    // Setting EmitTime restarts the node and drops its particles, so it has to come before the
    // counted frames.
    node->setEmitTime(c.emitTime);
    node->setAttribPause(c.pause);
    EXPECT_EQ(run(*node, c.frames), c.emitted) << c.what;
    EXPECT_EQ(node->liveCount(), static_cast<int32_t>(node->particles().size())) << c.what;
    EXPECT_EQ(node->capacity(), c.countMax) << c.what;
  }
}

TEST_F(VertexEmitterTest, ParticlesLeaveTheSoupsVerticesAlongTheirNormals) {
  auto node = emitter(kSoupFile);
  ASSERT_NE(node->soupSource(), nullptr);
  EXPECT_EQ(std::string(node->soupSource()->GetClassName()), "Npolygonsoup");
  orvix::engine::VertexSource* source = orvix::engine::findVertexSource(node->soupSource());
  ASSERT_NE(source, nullptr) << "the soup registered itself once its model was there";
  ASSERT_EQ(source->vertexDataCount(), 1u);
  // Positions are compared by exact float value. This works because a particle is stored at its
  // vertex unchanged in the step that emits it, with neither speed nor gravity applied yet.
  std::set<std::tuple<float, float, float>> vertices;
  for (const Vector3f& v : source->vertexData(0)->_positions) vertices.insert(Key(v));
  EXPECT_EQ(vertices.size(), 4u);

  node->setEmitSpeedMin(2.0f);
  node->setEmitSpeedMax(2.0f);
  node->setEmitRate(400.0f);
  node->setGravity(V3(0.0f, -10.0f, 0.0f));
  run(*node, {0.1f});
  ASSERT_EQ(node->particles().size(), 40u);
  std::set<std::tuple<float, float, float>> used;
  for (const Nparticlevertexsys::Particle& p : node->particles()) {
    const Vector3f at(p.position[0], p.position[1], p.position[2]);
    EXPECT_TRUE(vertices.count(Key(at))) << at.x << ", " << at.y << ", " << at.z;
    used.insert(Key(at));
    EXPECT_EQ(p.velocity[0], 0.0f);
    EXPECT_EQ(p.velocity[1], 0.0f);
    EXPECT_EQ(p.velocity[2], 2.0f) << "the normal (0, 0, 1) at the drawn speed";
    EXPECT_FALSE(p.absolute);
  }
  EXPECT_EQ(used.size(), 4u) << "picks spread over the vertices";

  // The next step moves them: gravity, then the step; no collision.
  node->setEmitRate(0.0f);
  run(*node, {0.1f});
  const Nparticlevertexsys::Particle& p = node->particles().front();
  EXPECT_FLOAT_EQ(p.velocity[1], -1.0f);
  EXPECT_FLOAT_EQ(p.position[2], 0.2f);
  EXPECT_FLOAT_EQ(p.age, 0.1f);

  // ShowModel draws the soup beside the particles; off, only the squares.
  RecordingCollector shown;
  frame(*node, 0.01f, &shown);
  EXPECT_EQ(shown.of(node->soupSource()).size(), 1u);
  EXPECT_EQ(shown.of(node.get()).size(), 1u);
  node->setShowModel(0);
  RecordingCollector hidden;
  frame(*node, 0.01f, &hidden);
  EXPECT_TRUE(hidden.of(node->soupSource()).empty());
  EXPECT_EQ(hidden.of(node.get()).size(), 1u);

  // The soup leaves the table as it goes with its emitter.
  const orvix::engine::Node* soup = node->soupSource();
  node = nullptr;
  EXPECT_EQ(orvix::engine::findVertexSource(soup), nullptr);
}

TEST_F(VertexEmitterTest, AHiddenKeyframeSourceKeepsAnimatingAndTheParticlesFollowIt) {
  auto node = emitter(kKeyframeFile, true);
  Nkeyframe* model = node->keyframeSource();
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->isBuilt());
  model->setCycleName("cyc");
  node->setShowModel(0);
  // At speed 0 the particles stay where they were born while the model slides on beneath them.
  node->setEmitSpeedMin(0.0f);
  node->setEmitSpeedMax(0.0f);
  node->setEmitRate(100.0f);
  std::vector<float> lowestX;
  for (int i = 0; i < 6; ++i) {
    // The pose the emission reads is the one brought up to date by the
    // last collection.
    std::set<std::tuple<float, float, float>> pose;
    for (const Vector3f& v : model->renderData(0)->_positions) pose.insert(Key(v));
    // New particles are appended, so everything from this index on was emitted by the update below
    // and must sit on the pose just copied. At 100 per second a frame of 0.02 s yields 2.
    const size_t before = node->particles().size();
    // Update and collection are called separately here, not through frame(), because the checks
    // have to run before the collection moves the pose on.
    node->update(++tick_, 0.02f);
    ASSERT_GT(node->particles().size(), before) << i;
    for (auto it = std::next(node->particles().begin(), static_cast<std::ptrdiff_t>(before));
         it != node->particles().end(); ++it)
      EXPECT_TRUE(pose.count(Key(Vector3f(it->position[0], it->position[1], it->position[2]))))
          << "frame " << i;
    // Follows the x of one fixed vertex, the first, before this round's collection changes it.
    lowestX.push_back(model->renderData(0)->_positions[0].x);
    RecordingCollector collector;
    node->collectRenderDatas(&device_, &collector);
    EXPECT_TRUE(collector.of(model).empty()) << "the model is not drawn";
    EXPECT_EQ(collector.of(node.get()).size(), 1u);
  }
  // The margin of 1 is a tenth of the 10 units the quad slides, well above rounding noise.
  EXPECT_GT(lowestX.back(), lowestX.front() + 1.0f) << "the hidden pose moved on";

  node->setShowModel(1);
  RecordingCollector shown;
  frame(*node, 0.02f, &shown);
  EXPECT_EQ(shown.of(model).size(), 1u);
}

TEST_F(VertexEmitterTest, ASwitchOfKindLoadsNothingUntilTheFileIsSetAgain) {
  auto node = emitter(kSoupFile);
  node->setEmitRate(100.0f);
  ASSERT_NE(node->soupSource(), nullptr);
  // Kept to show by address that the soup is the same node after both switches, not one loaded
  // again.
  orvix::engine::Node* soup = node->soupSource();
  node->setIsDynamicModel(1);
  EXPECT_EQ(run(*node, frames(3, 0.1f)), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(node->keyframeSource(), nullptr);
  EXPECT_EQ(node->soupSource(), soup) << "the other kind is kept, not released";

  // Back to the soup: it emits again at once.
  node->setIsDynamicModel(0);
  // 100 × 0.1 gives 10 for this frame alone; the three frames without a source leave no backlog to
  // emit.
  EXPECT_EQ(run(*node, {0.1f}), std::vector<int>{10});
  // The keyframe file, named again, is loaded at the next draw.
  node->setIsDynamicModel(1);
  node->setFile(kKeyframeFile);
  // A frame of 0 s emits nothing but still collects, and that is what loads the named file. The
  // next frame then emits its plain 10.
  frame(*node, 0.0f);
  ASSERT_NE(node->keyframeSource(), nullptr);
  EXPECT_EQ(node->soupSource(), soup);
  EXPECT_EQ(run(*node, {0.1f}), std::vector<int>{10});

  // A soup file that is no soup model and a keyframe file that is missing
  // leave no vertices, and the keyframe is not tried again.
  auto missing = emitter("/models/none.kfm", true);
  // The failed load has already used up the request, and the frames that follow do not raise it
  // again.
  EXPECT_FALSE(missing->modelChangePending());
  EXPECT_EQ(run(*missing, frames(2, 0.1f)), (std::vector<int>{0, 0}));
  EXPECT_FALSE(missing->modelChangePending());
}

TEST_F(VertexEmitterTest, SquaresFaceTheCameraFromTheSourcesFrame) {
  struct Case {
    const char* what;
    bool global;
    bool absolute;
    bool followPath;
    Matrix44f world;   // the collector's current world matrix
    Matrix44f camera;  // camera to world
    float halfSize;
    float angle;
  };
  // Half size is 0.5 times the scale of the world matrix, so a scale of 2 on x gives 1.0. With the
  // world moved 3 on x and the camera 10 on z, a vertex (x, y, z) is drawn around (x + 3, y, z -
  // 10), except in the global row, which takes positions as already in camera space.
  const Case cases[] = {
      {"facing", false, false, false, Matrix44f(), Matrix44f(), 0.5f, 0.0f},
      {"scaled 2 on x", false, false, false, scaleMatrix(2, 1, 1), Matrix44f(), 1.0f, 0.0f},
      {"moved camera", false, false, false, translationMatrix(3, 0, 0), translationMatrix(0, 0, 10),
       0.5f, 0.0f},
      {"global: camera-space positions", true, false, false, translationMatrix(3, 0, 0),
       translationMatrix(0, 0, 10), 0.5f, 0.0f},
      {"absolute: made world positions at the first draw", false, true, false,
       translationMatrix(3, 0, 0), translationMatrix(0, 0, 10), 0.5f, 0.0f},
      // The normal (0, 0, 1) points at the camera: no part along right or
      // up, so the square turns by −FollowAngle.
      {"follows a path seen head-on", false, false, true, Matrix44f(), Matrix44f(), 0.5f, -1.57f},
  };
  for (const Case& c : cases) {
    auto node = emitter(kSoupFile);
    node->setShowModel(0);
    node->setIsGlobalEffect(c.global);
    node->setIsAbsPosition(c.absolute);
    node->setFollowPath(c.followPath);
    node->setEmitRate(20.0f);
    // Only an update, no collection: the first collection may rewrite the positions, and the
    // expected centres need them as emitted.
    node->update(++tick_, 0.1f);
    ASSERT_EQ(node->particles().size(), 2u) << c.what;
    // A copy, not references, because the absolute row changes the particles in place when they
    // are first drawn.
    const std::vector<Nparticlevertexsys::Particle> before(node->particles().begin(),
                                                           node->particles().end());
    RecordingCollector collector;
    collector.camera.transform.setMatrix(c.camera.data());
    collector._world = c.world;
    // An offset used nowhere else in the test, so that this matrix is recognised when it comes
    // back in the batch and from getMatrices.
    collector._projection = translationMatrix(0, 7, 0);
    node->collectRenderDatas(&device_, &collector);
    ASSERT_EQ(collector.batches.size(), 1u) << c.what;
    const RecordingCollector::Batch& batch = collector.batches[0];
    Matrix44f view = c.camera;
    // The row gives camera to world; the inverse is the view, which applied after the world matrix
    // brings a vertex into camera space.
    view.invertAffine();
    Matrix44f viewWorld;
    Matrix44f::Multiply(viewWorld, view, c.world);
    for (size_t i = 0; i < before.size(); ++i) {
      const Vector3f at(before[i].position[0], before[i].position[1], before[i].position[2]);
      Vector3f centre = at;
      if (!c.global) Matrix44f::TransformPoint(centre, viewWorld, at);
      // Every square takes six positions, two triangles without shared corners, so square i starts
      // at 6 × i.
      ExpectSquareAt(batch.positions, 6 * i, centre, c.halfSize, c.angle, c.what);
    }
    EXPECT_EQ(batch.renderClass, 1) << c.what;
    EXPECT_EQ(batch.hint, 4) << c.what;
    EXPECT_EQ(batch.world, c.camera) << c.what << ": the item carries the camera's placement";
    EXPECT_EQ(batch.model, collector._projection) << c.what;
    EXPECT_EQ(batch.triangles, 4u) << c.what;
    EXPECT_TRUE(batch.skinName.empty()) << c.what << ": queued without a skin";
    Matrix44f out[2];
    node->getMatrices(out, collector);
    EXPECT_EQ(out[0], c.camera) << c.what;
    EXPECT_EQ(out[1], collector._projection) << c.what;
    if (!c.absolute) continue;
    // Converted once: the node moving on does not move them.
    const Nparticlevertexsys::Particle& first = node->particles().front();
    // The flag marks a position still waiting for conversion. The first draw adds the world's 3 on
    // x and clears it, so with the world at 50 the second draw leaves x at the old value plus 3.
    EXPECT_FALSE(first.absolute);
    EXPECT_EQ(first.position[0], before[0].position[0] + 3.0f);
    collector._world = translationMatrix(50, 0, 0);
    node->collectRenderDatas(&device_, &collector);
    EXPECT_EQ(node->particles().front().position[0], before[0].position[0] + 3.0f);
  }
}

TEST_F(VertexEmitterTest, AReadySkinIsNamedAndTheViewDistanceIsTheNodesOwn) {
  orvix::engine::Skin::Ref skin(q5Kernel_CreateObject("Skin", "/fx/vertex_spark.skin"));
  ASSERT_TRUE(skin);
  // The state is set by hand because no skin file stands behind this name; it makes the skin count
  // as ready for the emitter.
  skin->setState(orvix::kernel::RES_STATE_ON_DEVICE);
  auto node = emitter(kSoupFile);
  node->setSkin("/fx/vertex_spark.skin");
  RecordingCollector collector;
  frame(*node, 0.1f, &collector);
  ASSERT_EQ(collector.of(node.get()).size(), 1u);
  EXPECT_EQ(collector.of(node.get())[0]->skinName, "/fx/vertex_spark.skin");

  Matrix44f world = translationMatrix(0, 0, 3);
  Matrix44f inverse = translationMatrix(0, 0, -3);
  node->setMatrices(world, inverse, false);
  node->setBoundingBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
  const Matrix44f camera = translationMatrix(0, 0, 10);
  // The distance is squared: the camera at z 10 and the node at z 3 are 7 apart, which gives 49.
  EXPECT_FLOAT_EQ(node->getViewDistance(camera, camera), 49.0f)
      << "the node's own placement, not the camera's handed in";
  skin->SetObjectName(nullptr);
}

TEST_F(VertexEmitterTest, OutsideItsPlayTimeNothingMovesAndNothingIsDrawn) {
  auto waiting = emitter(kSoupFile);
  waiting->setStartTime(1.0f);
  RecordingCollector early;
  frame(*waiting, 0.1f, &early);
  EXPECT_TRUE(early.batches.empty());
  EXPECT_TRUE(waiting->particles().empty());

  auto ending = emitter(kSoupFile);
  // The clock reaches 0.1 and 0.2 within the 0.25 s, with 2 particles emitted in each frame. The
  // third frame takes it to 0.3, past the end.
  ending->setDuration(0.25f);
  run(*ending, frames(2, 0.1f));
  ASSERT_EQ(ending->particles().size(), 4u);
  const float age = ending->particles().front().age;
  RecordingCollector finished;
  frame(*ending, 0.1f, &finished);
  EXPECT_EQ(ending->playState(), Nparticlevertexsys::kFinished);
  EXPECT_TRUE(finished.batches.empty()) << "its particles disappear at once";
  // Exact equality is meant: a finished node leaves its particles untouched but keeps them in the
  // list.
  EXPECT_EQ(ending->particles().front().age, age) << "and stop";
}

TEST_F(VertexEmitterTest, TheCapacityIsCountMaxWithinNoneAndTheCap) {
  struct Case {
    int32_t countMax;
    int32_t capacity;
    bool capped;
  };
  const Case cases[] = {
      {-5, 0, false}, {0, 0, false}, {1, 1, false}, {65536, 65536, false}, {70000, 65536, true}};
  for (const Case& c : cases) {
    // Messages of the row before must not count for this one.
    log_.clear();
    auto node = emitter(kSoupFile, false, c.countMax);
    node->SetObjectName(("sparks" + std::to_string(c.countMax)).c_str());
    // The load in emitter() ran before the node had its name. One more than the loaded count asks
    // for new streams, so a capping message can now carry the name, and the next line returns to
    // the value under test.
    node->setCountMax(c.countMax + 1);
    node->setCountMax(c.countMax);
    node->setEmitRate(20.0f);
    EXPECT_EQ(node->capacity(), c.capacity) << c.countMax;
    run(*node, {0.1f});
    RecordingCollector collector;
    frame(*node, 0.0f, &collector);
    // The streams are sized for the full capacity, not for the live particles: 65536 places need
    // 393216 positions even with 2 particles alive.
    EXPECT_EQ(node->_positions.size(), 6u * static_cast<size_t>(c.capacity)) << c.countMax;
    // 20 × 0.1 would emit 2, so capacities 0 and 1 cut it to 0 and 1.
    EXPECT_EQ(node->particles().size(), static_cast<size_t>(std::min(2, c.capacity))) << c.countMax;
    ASSERT_EQ(collector.of(node.get()).size(), 1u);
    EXPECT_EQ(collector.of(node.get())[0]->triangles, 2u * node->particles().size());
    EXPECT_EQ(log_.contains("sparks" + std::to_string(c.countMax) + ": 70000 particles asked"),
              c.capped)
        << c.countMax;
    node->SetObjectName(nullptr);
  }
}

TEST_F(VertexEmitterTest, TheSourceLoadsAtOnceAndLeavesTheLoadersSettingAsItWas) {
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  // Both settings are tried, since the model must be there at once even when the loader would work
  // in the background, and the caller's choice must survive the load.
  for (const bool async : {false, true}) {
    loader.setAsyncLoad(async);
    auto node = emitter(kSoupFile);
    EXPECT_EQ(loader.isAsyncLoad(), async);
    orvix::engine::VertexSource* source = orvix::engine::findVertexSource(node->soupSource());
    ASSERT_NE(source, nullptr) << async;
    EXPECT_EQ(source->vertexDataCount(), 1u) << async << ": the model came at once";
    // Empties the cache so that the second pass is not handed the model the first one left there.
    orvix::kernel::q5Resource::clearCache();
  }
  // Returns to the synchronous mode of the fixture; TearDown then puts back the setting from
  // before the test.
  loader.setAsyncLoad(false);
}

}  // namespace
}  // namespace orvix::test
