// The keyframe model resource: keys built from a keyframe model, the action
// table with its key times and durations, key reduction, the optimised
// forms written and read back byte for byte, the old forms, and files and
// models that do not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/character/model/core_drawable_keyframe.h"
#include "orvix/engine/character/model/keyframe_model.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/model_file_writer.h"
#include "support/temp_dir.h"
#include "support/written_bytes.h"

namespace orvix::test {
namespace {

using orvix::engine::CoreDrawableKeyframe;
using orvix::engine::KeyframeModel;
using orvix::engine::RenderDatas;
using orvix::kernel::MemoryStreamBuffer;
using namespace orvix::test::model_files;

// An ASSERT in a helper ends the helper and not the test that called it. A plan that fails to load
// is reported here, and the test then goes on with whatever the model holds.
void ReadKeyframePlan(const KeyframePlan& plan, KeyframeModel& model) {
  const std::string bytes = KeyframeModelFile(plan);
  MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(model.load(&buffer));
}

// The bytes go through a file of a local file system, closed after writing and opened again for
// reading, so the resource reads a finished file from its start. The verdict is returned and not
// asserted, because the refusal tests expect false. An empty string still makes a file, one with
// nothing in it.
bool LoadKeyframeBytes(CoreDrawableKeyframe& resource, const std::string& bytes) {
  kernel::q5AbstractFS fs;
  kernel::q5File* out = fs.Open("/k.bin", kernel::VFS_OPEN_WRITE);
  if (!bytes.empty()) out->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  fs.Close(out);
  kernel::q5File* in = fs.Open("/k.bin", kernel::VFS_OPEN_READ);
  const bool read = resource.loadFromStream(in);
  fs.Close(in);
  return read;
}

// The expectation inside the lambda does not stop the test: a failed write is reported and the
// bytes written so far still come back for comparison.
std::string KeyframeOptimised(CoreDrawableKeyframe& resource) {
  return WrittenBytes([&](kernel::q5File* file) { EXPECT_TRUE(resource.writeOptimised(file)); });
}

// A one-quad model moved along x by `offsets[f]` in frame f: straight lines
// at the speeds the offsets give, normals unchanged.
KeyframePlan MovingQuad(const std::vector<float>& offsets, std::vector<ActionPlan> actions) {
  KeyframePlan plan;
  plan.model = OneQuadModel(true, true);
  for (float dx : offsets) {
    // Each frame starts from a fresh copy of the base mesh, so an offset is measured from the base
    // and not from the frame before. Offsets {0, 1, 2.2} put the quad at 0, 1 and 2.2, not at 0, 1
    // and 3.2.
    MeshPlan mesh = plan.model.meshes[0];
    for (Vec3& p : mesh.positions) p[0] += dx;
    plan.frames.push_back({mesh});
  }
  plan.actions = std::move(actions);
  return plan;
}

// The two iterators select the range constructor of the vector. Nothing checks the range, so
// `first + count` must not exceed the number of key times.
std::vector<float> TimesOf(const CoreDrawableKeyframe& resource, uint32_t first, uint32_t count) {
  return {resource.keyTimes().begin() + first, resource.keyTimes().begin() + first + count};
}

class KeyframeResourceBuild : public ::testing::Test {};

// Five frames give five keys of ten positions. The faces are fixed by frame 0, so the indices must
// agree between keys, while the positions must follow the frame of the same number.
TEST_F(KeyframeResourceBuild, EveryFrameBecomesAKeyOfTheSameFacesWithItsOwnPositions) {
  KeyframeModel model;
  ReadKeyframePlan(BendingBar(4, 5, 1.0f), model);
  CoreDrawableKeyframe resource;
  ASSERT_TRUE(resource.load(model));
  ASSERT_EQ(resource.keys().size(), 5u);
  const RenderDatas& first = *resource.keys()[0][0];
  EXPECT_EQ(first._positions.size(), 10u);
  for (size_t k = 0; k < 5; ++k) {
    const RenderDatas& key = *resource.keys()[k][0];
    EXPECT_EQ(key._indices, first._indices) << k;
    // Each key's render data points back to the resource that owns the key list.
    EXPECT_EQ(key._pNode, &resource);
    ASSERT_EQ(key._positions.size(), 10u);
    // The bar's far end rises as it bends: vertex order follows frame 0.
    const auto& source = model.frames[k][0].positions;
    EXPECT_FLOAT_EQ(key._positions.back().z, source.back().z) << k;
  }
  // Guards the loop above from passing on a bar that never moves: by the last frame the far end
  // must have risen by more than half a unit.
  EXPECT_GT(resource.keys()[4][0]->_positions.back().z, 0.5f);
  EXPECT_NE(resource.findAction("bend"), nullptr);
  // Action names are looked up with their case as written.
  EXPECT_EQ(resource.findAction("Bend"), nullptr);
  EXPECT_FALSE(resource.isOptimised());
}

// The step of 3 sets both the number of keys and the time between them: 10 / 3 rounded up gives 4
// keys, 9 / 3 gives 3, and 3 frames at 10 frames per second last 0.3 seconds.
TEST_F(KeyframeResourceBuild, ActionTableGivesKeyCountsTimesAndDurations) {
  KeyframeModel model;
  ReadKeyframePlan(MovingQuad(std::vector<float>(10, 0.0f),
                              {{"ten", 0, 0, 10, 3, 10.0f}, {"nine", 4, 0, 9, 3, 10.0f}}),
                   model);
  CoreDrawableKeyframe resource;
  ASSERT_TRUE(resource.load(model));
  const auto* ten = resource.findAction("ten");
  ASSERT_NE(ten, nullptr);
  EXPECT_EQ(ten->keyCount, 4u);
  // Before any reduction the duration is frames over rate, 10 / 10 = 1.0. It is not the sum of the
  // key times, which is 3 * 0.3 + 0 = 0.9 for this action.
  EXPECT_FLOAT_EQ(ten->duration, 1.0f);
  const auto* nine = resource.findAction("nine");
  ASSERT_NE(nine, nullptr);
  EXPECT_EQ(nine->keyCount, 3u);
  // "nine" (keys 4-6) is built before "ten" (keys 0-3): name order.
  const std::vector<float> times = TimesOf(resource, 0, 4);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(times[i], 0.3f, 1e-6f) << i;
  // The last key of an action has no key to move on to, so its time is zero.
  EXPECT_EQ(times[3], 0.0f);
}

TEST_F(KeyframeResourceBuild, ActionsThatCannotPlayAreLeftOutWithAnError) {
  struct Case {
    ActionPlan action;
    const char* why;
  };
  // The first two cases would divide by zero when the keys are counted or timed. In the third,
  // four keys from key 2 are keys 2 to 5, but five frames give only keys 0 to 4.
  const Case cases[] = {{{"a", 0, 0, 4, 0, 10.0f}, "step 0"},
                        {{"a", 0, 0, 4, 1, 0.0f}, "rate 0"},
                        {{"a", 2, 0, 4, 1, 10.0f}, "keys past the frames"}};
  for (const Case& c : cases) {
    KeyframeModel model;
    // A playable action stands beside the bad one, so the test can tell one action left out from a
    // whole table dropped.
    ReadKeyframePlan(MovingQuad(std::vector<float>(5, 0.0f), {c.action, {"ok", 0, 0, 5, 1, 5.0f}}),
                     model);
    CaptureAppender capture;
    CoreDrawableKeyframe resource;
    // A bad action does not refuse the model; it is logged by name and the load still succeeds.
    ASSERT_TRUE(resource.load(model)) << c.why;
    EXPECT_EQ(resource.findAction("a"), nullptr) << c.why;
    EXPECT_NE(resource.findAction("ok"), nullptr) << c.why;
    EXPECT_TRUE(capture.contains("action \"a\"")) << c.why;
    // The writer leaves it out too, and the rest reads back.
    CoreDrawableKeyframe back;
    ASSERT_TRUE(LoadKeyframeBytes(back, KeyframeOptimised(resource))) << c.why;
    EXPECT_EQ(back.keyActions().size(), 1u) << c.why;
  }
}

// Frame 0 sets the meshes and list lengths that later frames are read with. One plan has a frame 1
// without meshes, the other a frame 1 one position short; either would send the build past the end
// of a list.
TEST_F(KeyframeResourceBuild, FramesShortOfFrameZeroAreRefused) {
  KeyframePlan fewer = MovingQuad({0, 1}, {{"a", 0, 0, 2, 1, 10.0f}});
  fewer.frames[1].clear();
  KeyframePlan shorter = MovingQuad({0, 1}, {{"a", 0, 0, 2, 1, 10.0f}});
  shorter.frames[1][0].positions.pop_back();
  for (const KeyframePlan* plan : {&fewer, &shorter}) {
    KeyframeModel model;
    ReadKeyframePlan(*plan, model);
    CaptureAppender capture;
    CoreDrawableKeyframe resource;
    EXPECT_FALSE(resource.load(model));
    // A refused build leaves no keys behind, not even those of the frames that did fit.
    EXPECT_TRUE(resource.keys().empty());
    EXPECT_TRUE(capture.contains("fewer meshes or shorter lists"));
  }
}

TEST_F(KeyframeResourceBuild, CopyKeyMeshTakesKeyZeroAndLeavesTheSecondSetAlone) {
  KeyframeModel model;
  ReadKeyframePlan(MovingQuad({0, 1}, {{"a", 0, 0, 2, 1, 10.0f}}), model);
  CoreDrawableKeyframe resource;
  ASSERT_TRUE(resource.load(model));
  RenderDatas target;
  // A single marker entry in the second coordinate set. Its size is checked after the copy, which
  // must fill set 0 and not clear or resize set 1.
  target._texCoords2[1] = {{9, 9}};
  ASSERT_TRUE(resource.copyKeyMesh(0, target));
  const RenderDatas& key = *resource.keys()[0][0];
  EXPECT_EQ(target._positions, key._positions);
  EXPECT_EQ(target._normals, key._normals);
  EXPECT_EQ(target._texCoords2[0], key._texCoords2[0]);
  EXPECT_EQ(target._indices, key._indices);
  EXPECT_TRUE(target._indexed);
  EXPECT_EQ(target._primitiveCount, 2u);
  EXPECT_EQ(target._usage, 1);
  EXPECT_EQ(target._texCoords2[1].size(), 1u);
  // The number picks a mesh and not a key: the model has two keys but a single mesh, so 1 is out
  // of range and the copy reports false.
  EXPECT_FALSE(resource.copyKeyMesh(1, target));
}

class KeyframeReduction : public ::testing::Test {};

// Keys 1 to 4 lie exactly on the line from key 0 to key 5, so interpolation gives them back and
// they can go. The reduction is seen through a write and a read.
TEST_F(KeyframeReduction, StraightMotionKeepsFirstAndLastKey) {
  KeyframeModel model;
  ReadKeyframePlan(MovingQuad({0, 1, 2, 3, 4, 5}, {{"slide", 0, 0, 6, 1, 10.0f}}), model);
  CoreDrawableKeyframe resource;
  ASSERT_TRUE(resource.load(model));
  CoreDrawableKeyframe back;
  ASSERT_TRUE(LoadKeyframeBytes(back, KeyframeOptimised(resource)));
  const auto* slide = back.findAction("slide");
  ASSERT_NE(slide, nullptr);
  ASSERT_EQ(slide->keyCount, 2u);
  // The last key n / p = 6 lies past the stored keys: key 5 is kept.
  EXPECT_NEAR(back.keyTimes()[0], 0.5f, 1e-6f);
  EXPECT_EQ(back.keyTimes()[1], 0.0f);
  // Key 1 of the file is key 5 of the model; the keys are numbered anew after the reduction.
  EXPECT_FLOAT_EQ(back.keys()[1][0]->_positions[0].x, 5.0f);
  // The reduced duration is the sum of the key times, 0.5 + 0, where frames over rate would give 6
  // / 10 = 0.6.
  EXPECT_NEAR(slide->duration, 0.5f, 1e-6f);
}

TEST_F(KeyframeReduction, AnActionEndsOnTheKeyAfterItsLastStepWhereThatKeyIsStored) {
  // Nine keys in a straight line. "a" (n = 4, p = 1) ends on key 4, the
  // first of "b"; "b" (n = 5, p = 2) on key 4 + 5 / 2 = 6, its own; "c"
  // (n = 2 from key 7) would end on key 9, past the stored keys, and so
  // ends on key 8.
  KeyframeModel model;
  ReadKeyframePlan(
      MovingQuad({0, 1, 2, 3, 4, 5, 6, 7, 8},
                 {{"a", 0, 0, 4, 1, 10.0f}, {"b", 4, 0, 5, 2, 10.0f}, {"c", 7, 0, 2, 1, 10.0f}}),
      model);
  CoreDrawableKeyframe resource;
  ASSERT_TRUE(resource.load(model));
  CoreDrawableKeyframe back;
  ASSERT_TRUE(LoadKeyframeBytes(back, KeyframeOptimised(resource)));
  struct Case {
    const char* name;
    float duration;
    float lastX;  // where the action's last kept key has the quad
  };
  // Each duration is steps times step length. "b" goes from key 4 to key 6 in two steps of 2 / 10
  // = 0.2 seconds, so it lasts 0.4 seconds and ends with the quad at x = 6.
  const Case cases[] = {{"a", 4 * 0.1f, 4}, {"b", 2 * 0.2f, 6}, {"c", 1 * 0.1f, 8}};
  for (const Case& c : cases) {
    const auto* action = back.findAction(c.name);
    ASSERT_NE(action, nullptr) << c.name;
    ASSERT_EQ(action->keyCount, 2u) << c.name;
    EXPECT_NEAR(action->duration, c.duration, 1e-6f) << c.name;
    EXPECT_NEAR(back.keyTimes()[action->firstKey], c.duration, 1e-6f) << c.name;
    // Key 4 ends "a" with time 0 and starts "b" with time 0.4. One entry can't hold both, so the
    // written form has that key once for each action.
    EXPECT_EQ(back.keyTimes()[action->firstKey + 1], 0.0f) << c.name;
    EXPECT_FLOAT_EQ(back.keys()[action->firstKey + 1][0]->_positions[0].x, c.lastX) << c.name;
  }
}

TEST_F(KeyframeReduction, KeysThatInterpolationMissesAreKept) {
  // A jump of more than 3 percent of the box at key 2, then straight.
  KeyframeModel model;
  ReadKeyframePlan(MovingQuad({0, 1, 2.2f, 3.2f, 4.2f}, {{"slide", 0, 0, 4, 1, 10.0f}}), model);
  CoreDrawableKeyframe resource;
  ASSERT_TRUE(resource.load(model));
  // Halfway between keys 0 and 2 the quad would be at 1.1, but key 1 has it at 1.0. The miss of
  // 0.1 is over the tolerance, so the step from key 0 goes no farther than key 1.
  EXPECT_EQ(resource.nextKey(0, 4), 1);
  EXPECT_FALSE(resource.canDropKeys(0, 2, 1));
  // Between 2.2 and 4.2 the midpoint is 3.2, which is just where key 3 is, so key 3 can be dropped
  // and the next call goes straight to key 4.
  EXPECT_TRUE(resource.canDropKeys(2, 4, 3));
  EXPECT_EQ(resource.nextKey(2, 4), 4);
  // At the last key there is nothing to go on to, and -1 says so.
  EXPECT_EQ(resource.nextKey(4, 4), -1);
}

TEST_F(KeyframeReduction, TurnedNormalsKeepTheirKey) {
  // The quad stands still in all three frames, so the positions alone would let key 1 go. Whatever
  // keeps it must come from the normals.
  KeyframePlan plan = MovingQuad({0, 0, 0}, {{"turn", 0, 0, 3, 1, 10.0f}});
  // Key 1's normals lean 30 degrees away from the straight line's.
  for (Vec3& n : plan.frames[1][0].normals) n = {0.5f, 0, 0.8660254f};
  KeyframeModel model;
  ReadKeyframePlan(plan, model);
  CoreDrawableKeyframe resource;
  ASSERT_TRUE(resource.load(model));
  EXPECT_FALSE(resource.canDropKeys(0, 2, 1));
  EXPECT_EQ(resource.nextKey(0, 2), 1);
}

// The bar follows a curve, so a straight line between its end keys misses the keys between them.
// The bounds are open, more than 2 and fewer than 12, because the exact count depends on the
// tolerance.
TEST_F(KeyframeReduction, TheBendingBarKeepsMoreThanItsEnds) {
  KeyframeModel model;
  ReadKeyframePlan(BendingBar(6, 12, 2.5f), model);
  CoreDrawableKeyframe resource;
  ASSERT_TRUE(resource.load(model));
  CoreDrawableKeyframe back;
  ASSERT_TRUE(LoadKeyframeBytes(back, KeyframeOptimised(resource)));
  const auto* bend = back.findAction("bend");
  ASSERT_NE(bend, nullptr);
  EXPECT_GT(bend->keyCount, 2u);
  EXPECT_LT(bend->keyCount, 12u);
  // A one-frame action keeps one key with time 0.
  const auto* still = back.findAction("still");
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->keyCount, 1u);
  EXPECT_EQ(back.keyTimes()[still->firstKey], 0.0f);
  float sum = 0;
  for (uint32_t k = 0; k < bend->keyCount; ++k) sum += back.keyTimes()[bend->firstKey + k];
  // In the written form the duration and the key times must agree, since the time of a dropped key
  // has been added to a kept one.
  EXPECT_FLOAT_EQ(bend->duration, sum);
}

class KeyframeOptimisedForm : public ::testing::Test {};

TEST_F(KeyframeOptimisedForm, AVersionOneFileReadsAndWritesBackByteForByte) {
  OptimisedKeyframePlan plan;
  plan.boxCentre = {1, 2, 3};
  plan.boxSize = {4, 5, 6};
  plan.keyCount = 3;
  // Three keys serve two actions: "go" takes keys 0 and 1, "rest" takes key 2 alone. The last key
  // of each has time 0.
  plan.keyTimes = {0.25f, 0, 0};
  plan.actions = {{"go", 0, 2}, {"rest", 2, 1}};
  OptimisedKeySubMeshPlan sub;
  sub.skinNames = {"bar.skin", "bump.skin"};
  sub.vertexCount = 3;
  sub.texCoords1 = {{0, 0}, {1, 0}, {0, 1}};
  sub.indices = {0, 1, 2};
  for (float x : {0.0f, 1.0f, 2.0f}) {
    sub.positions.push_back({{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
    sub.normals.push_back({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  }
  plan.subMeshes = {sub};
  const std::string bytes = OptimisedKeyframeFile(plan);
  CoreDrawableKeyframe resource;
  ASSERT_TRUE(LoadKeyframeBytes(resource, bytes));
  EXPECT_TRUE(resource.isOptimised());
  // The file holds key ranges that are already worked out, so there are no source records to build
  // the action table from.
  EXPECT_TRUE(resource.actionRecords().empty());
  ASSERT_EQ(resource.keys().size(), 3u);
  EXPECT_EQ(resource.keyTimes(), plan.keyTimes);
  // The plan gives no duration for the action; it follows from its key times, 0.25 + 0.
  EXPECT_FLOAT_EQ(resource.findAction("go")->duration, 0.25f);
  EXPECT_EQ(resource.skinRefs()[0].skinNames, sub.skinNames);
  EXPECT_FLOAT_EQ(resource.keys()[2][0]->_positions[0].x, 2.0f);
  // Keys after key 0 carry only positions and normals.
  EXPECT_TRUE(resource.keys()[1][0]->_indices.empty());
  // Written again, the actions and keys survive as loaded.
  EXPECT_EQ(KeyframeOptimised(resource), bytes);
}

// Reduction must happen once. If the second write reduced the loaded keys again, or wrote anything
// it had not read, the two strings would differ.
TEST_F(KeyframeOptimisedForm, AModelWrittenReadsBackAndWritesTheSameBytes) {
  KeyframeModel model;
  ReadKeyframePlan(BendingBar(4, 8, 1.5f), model);
  CoreDrawableKeyframe resource;
  ASSERT_TRUE(resource.load(model));
  const std::string once = KeyframeOptimised(resource);
  CoreDrawableKeyframe back;
  ASSERT_TRUE(LoadKeyframeBytes(back, once));
  EXPECT_EQ(back.keyActions().size(), 3u);
  EXPECT_EQ(KeyframeOptimised(back), once);
}

TEST_F(KeyframeOptimisedForm, SkinNamesLoseTheModelFolderInAnyCase) {
  KeyframePlan plan = MovingQuad({0, 1}, {{"a", 0, 0, 2, 1, 10.0f}});
  plan.model.skinRefs[0].skinNames = {"/Data/Models/Bar.SKIN", "other/X.skin"};
  KeyframeModel model;
  ReadKeyframePlan(plan, model);
  CoreDrawableKeyframe resource;
  // The folder differs in case from the one in the skin name, yet it is recognised and cut off.
  // The second name lies outside the folder and keeps its directory. Both come out in lower case.
  resource.setPath("/data/MODELS/");
  ASSERT_TRUE(resource.load(model));
  CoreDrawableKeyframe back;
  ASSERT_TRUE(LoadKeyframeBytes(back, KeyframeOptimised(resource)));
  EXPECT_EQ(back.skinRefs()[0].skinNames, (std::vector<std::string>{"bar.skin", "other/x.skin"}));
}

TEST_F(KeyframeOptimisedForm, TextsTooLongForOneByteAreRefused) {
  // One byte can hold a length up to 255, so 256 characters is the shortest name that does not
  // fit. The model itself takes the name; only the write refuses it.
  KeyframePlan plan = MovingQuad({0, 1}, {{std::string(256, 'a'), 0, 0, 2, 1, 10.0f}});
  KeyframeModel model;
  ReadKeyframePlan(plan, model);
  CoreDrawableKeyframe resource;
  ASSERT_TRUE(resource.load(model));
  CaptureAppender capture;
  bool written = true;
  const std::string bytes =
      WrittenBytes([&](kernel::q5File* file) { written = resource.writeOptimised(file); });
  EXPECT_FALSE(written);
  // The length is checked before the first byte goes out, so a refusal leaves no partial file.
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(capture.contains("longer than 255 bytes"));
}

// One good file is the base, and each case changes one thing about it. The expected log line
// proves that the file was refused for that reason and not for some other.
TEST_F(KeyframeOptimisedForm, VersionOneFilesThatDoNotFitAreRefused) {
  OptimisedKeyframePlan good;
  good.keyCount = 2;
  good.keyTimes = {0.5f, 0};
  good.actions = {{"go", 0, 2}};
  OptimisedKeySubMeshPlan sub;
  sub.skinNames = {"s"};
  sub.vertexCount = 3;
  sub.texCoords1 = {{0, 0}, {1, 0}, {0, 1}};
  sub.indices = {0, 1, 2};
  sub.positions.assign(2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  sub.normals.assign(2, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  good.subMeshes = {sub};
  struct Case {
    const char* why;
    std::string bytes;
    const char* line;
  };
  std::vector<Case> cases;
  {
    OptimisedKeyframePlan bad = good;
    bad.subMeshes[0].indices = {0, 1, 3};
    cases.push_back({"index past V", OptimisedKeyframeFile(bad), "index 3 of only 3"});
  }
  {
    OptimisedKeyframePlan bad = good;
    // Two keys starting at key 1 need keys 1 and 2, but the file has keys 0 and 1.
    bad.actions = {{"go", 1, 2}};
    cases.push_back({"keys past F", OptimisedKeyframeFile(bad), "takes keys 1 to 3"});
  }
  {
    OptimisedKeyframePlan bad = good;
    // Each range fits by itself, but the counts add up to 4 with two keys in the file. The
    // position and normal lists are lengthened to four sets to go with those counts.
    bad.actions = {{"go", 0, 2}, {"again", 0, 2}};
    bad.subMeshes[0].positions.resize(4, sub.positions[0]);
    bad.subMeshes[0].normals.resize(4, sub.normals[0]);
    cases.push_back({"more keys than F", OptimisedKeyframeFile(bad), "hold 4 keys of only 2"});
  }
  {
    std::string cut = OptimisedKeyframeFile(good);
    cut.resize(cut.size() - 1);
    cases.push_back({"one byte short", cut, "does not fit"});
  }
  {
    std::string huge = OptimisedKeyframeFile(good);
    // At four bytes a key time, 0x40000000 keys need 2^32 bytes, which becomes 0 in 32-bit
    // arithmetic. The size must be compared so that this can't look like a small file.
    const uint32_t keys = 0x40000000u;
    std::memcpy(huge.data() + 36, &keys, 4);
    cases.push_back({"a huge key count", huge, "does not fit"});
  }
  for (const Case& c : cases) {
    // A new capture for each case, so the line logged by one case can't satisfy the next.
    CaptureAppender capture;
    CoreDrawableKeyframe resource;
    EXPECT_FALSE(LoadKeyframeBytes(resource, c.bytes)) << c.why;
    EXPECT_TRUE(resource.keys().empty()) << c.why;
    EXPECT_TRUE(capture.contains(c.line)) << c.why;
  }
  // The unchanged file loads, which shows that the refusals come from the changes and not from the
  // base.
  CoreDrawableKeyframe resource;
  EXPECT_TRUE(LoadKeyframeBytes(resource, OptimisedKeyframeFile(good)));
}

TEST_F(KeyframeOptimisedForm, OldFormsCarryTheirModelAndBuildTheActionTable) {
  for (const char* version : {"FILE", "EXT0"}) {
    OldKeyframePlan plan;
    std::memcpy(plan.version, version, 4);
    plan.boxCentre = {1, 2, 3};
    plan.boxSize = {4, 5, 6};
    plan.skinRefs = {{"quad", {"quad.skin"}}};
    // The model travels inside the file next to the finished keys. The keys come from the blocks
    // below, the action table from this model.
    plan.model = MovingQuad({0, 1, 2}, {{"slide", 0, 0, 3, 1, 10.0f}});
    for (float x : {0.0f, 1.0f, 2.0f}) {
      OptimisedBlockPlan block;
      block.positions = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
      block.indices = {0, 1, 2};
      block.present[4] = true;
      plan.keys.push_back({block});
    }
    CaptureAppender capture;
    CoreDrawableKeyframe resource;
    ASSERT_TRUE(LoadKeyframeBytes(resource, OldKeyframeFile(plan))) << version;
    EXPECT_FALSE(resource.isOptimised());
    EXPECT_EQ(resource.version(), CoreDrawableKeyframe::kVersionFile);
    ASSERT_NE(resource.sourceModel(), nullptr);
    EXPECT_EQ(resource.sourceModel()->frames.size(), 3u);
    ASSERT_EQ(resource.keys().size(), 3u);
    EXPECT_FLOAT_EQ(resource.keys()[2][0]->_positions[0].x, 2.0f);
    math::Vector3f centre;
    math::Vector3f size;
    resource.getBox(centre, size);
    EXPECT_FLOAT_EQ(centre.y, 2.0f);
    // The keys are flat, with z = 0 throughout, so a depth of 6 can only be the box stored in the
    // file.
    EXPECT_FLOAT_EQ(size.z, 6.0f);
    const auto* slide = resource.findAction("slide");
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->keyCount, 3u);
    // Both sides are booleans: the note about the old version must appear for "EXT0" and must not
    // appear for "FILE".
    EXPECT_EQ(capture.contains("Version Old1."), std::string(version) == "EXT0");
    // Its export is version 1, with the actions reduced.
    CoreDrawableKeyframe back;
    ASSERT_TRUE(LoadKeyframeBytes(back, KeyframeOptimised(resource)));
    // The quad moves by 1 in each step, so the middle key lies on the line and two of the three
    // keys remain.
    EXPECT_EQ(back.findAction("slide")->keyCount, 2u);
  }
}

class KeyframeResourceLoads : public ::testing::Test {
 protected:
  // The loader finds the class by its name, so the engine types are registered before anything is
  // loaded, and the directory exists before a disk folder is mounted on it.
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    engine::InstallCharacterStartHooks();
    engine::registerEngineObjectTypes();
    q5Kernel_CreateDirectory("/keymodels");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/keymodels", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
  }
  // Cached resources are dropped while the folder is still mounted, so the next test can't be
  // handed one of them. The temporary folder goes later, with the fixture's members.
  void TearDown() override {
    orvix::kernel::q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/keymodels");
  }
  utils::AutoRef<CoreDrawableKeyframe> load(const std::string& name, const std::string& bytes) {
    // The stream is a temporary and closes at the end of this statement, so the whole file is on
    // disk before the loader opens it.
    std::ofstream(disk_.path() / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    auto resource = orvix::kernel::ResLoader::instance().Load("CoreDrawableKeyframe", "/keymodels/",
                                                              name.c_str(), true, 0, true);
    // A resource of another class becomes an empty reference, which the ASSERT on the result of
    // each load catches.
    return utils::AutoRef<CoreDrawableKeyframe>(
        dynamic_cast<CoreDrawableKeyframe*>(resource.get()));
  }

  TempDir disk_;
};

TEST_F(KeyframeResourceLoads, EveryFormLoadsThroughTheLoaderAndARefusedFileFails) {
  auto raw = load("bar.km", KeyframeModelFile(BendingBar(3, 6, 1.0f)));
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  EXPECT_EQ(raw->keys().size(), 6u);
  EXPECT_NE(raw->sourceModel(), nullptr);
  // The same class name loads both forms; the file is the export of the model loaded just before.
  auto fast = load("bar.opt", KeyframeOptimised(*raw));
  ASSERT_TRUE(fast);
  EXPECT_EQ(fast->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  EXPECT_TRUE(fast->isOptimisedForm());
  EXPECT_EQ(fast->keyActions().size(), 3u);

  CaptureAppender log;
  std::string cut = KeyframeOptimised(*raw);
  cut.resize(cut.size() - 5);
  auto refused = load("cut.opt", cut);
  // A refused file still gives a resource, and its state tells of the failure. Code that tests the
  // reference alone would take it for a loaded one.
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->getState(), orvix::kernel::RES_STATE_FAILED);
  EXPECT_TRUE(log.contains("/keymodels/cut.opt is refused"));
}

}  // namespace
}  // namespace orvix::test
