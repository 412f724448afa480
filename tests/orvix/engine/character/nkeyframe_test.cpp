// The keyframe model node: the action tables of "charkeyframe.xml", the id
// lookup with its copy on first use, playback of cycles and one-shot
// actions with the key pair search and the cross-fade, the attributes, skin
// swaps, texture flow and the export of the optimised form.
#include "orvix/engine/character/model/nkeyframe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/keyframe_config_writer.h"
#include "support/model_file_writer.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;
using namespace orvix::test::model_files;

// A quad slid along x: frame f is key 0 moved by kSlide[f]. "cyc" plays
// keys 0 to 2 (key times 0.1, 0.1, 0; 0.3 s), "jump" keys 3 and 4 (0.1, 0;
// 0.2 s) and "walk" keys 5 and 6.
const std::vector<float> kSlide = {0, 1, 2, 10, 20, 5, 6};

// Makes one frame for each entry of kSlide by moving copies of the base mesh. In an action the
// first number is the start frame, the third the frame count and the last the frames per second,
// so "cyc" lasts 3 / 10 = 0.3 s. Two skins are named so that a swap has a second choice.
KeyframePlan SlidingQuad() {
  KeyframePlan plan;
  plan.model = OneQuadModel(true, true);
  plan.model.skinRefs = {{"quad", {"a.skin", "b.skin"}}};
  for (float dx : kSlide) {
    MeshPlan mesh = plan.model.meshes[0];
    for (Vec3& p : mesh.positions) p[0] += dx;
    plan.frames.push_back({mesh});
  }
  plan.actions = {
      {"cyc", 0, 0, 3, 1, 10.0f}, {"jump", 3, 0, 2, 1, 10.0f}, {"walk", 5, 0, 2, 1, 10.0f}};
  return plan;
}

// The sliding quad's keys and actions on a grid of 2 x 2 squares: nine
// welded vertices, more than a multiple of four. Each key also shears the
// grid by its slide, so that every vertex moves its own way.
KeyframePlan SlidingGrid() {
  KeyframePlan plan;
  plan.model = GridModel(2, 2, false);
  for (float dx : kSlide) {
    MeshPlan mesh = plan.model.meshes[0];
    for (Vec3& p : mesh.positions) {
      // The shear has to read x before the slide changes it. With dx = 2 and x = 1 it adds 2 to y,
      // but in the other order it would add 6.
      p[1] += dx * p[0];
      p[0] += dx;
    }
    plan.frames.push_back({mesh});
  }
  plan.actions = SlidingQuad().actions;
  return plan;
}

// Default ids 0 "cyc" and 1 "jump"; the model's own table ids 0 "cyc",
// 2 "walk" with a time of its own, and 7, which the model lacks.
KeyframeConfigPlan SlideConfig() {
  KeyframeConfigPlan plan;
  // Id 0 is in both tables and id 1 just in the defaults, so a lookup shows which table it was
  // answered from.
  plan.defaults = {{"0", "cyc", "", ""}, {"1", "jump", "", ""}};
  plan.models = {{"/kfm/slide.kfm",
                  {{"0", "cyc", "", ""}, {"2", "walk", "2.5", ""}, {"7", "nothing", "", ""}}}};
  return plan;
}

class KeyframeNodes : public ::testing::Test {
 protected:
  // Mounts a temporary folder as "/kfm" and writes the model and the action config into it. A
  // failing ASSERT here keeps the test body from running on a half-built world.
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    InstallCharacterStartHooks();
    registerEngineObjectTypes();
    q5Kernel_CreateDirectory("/kfm");
    ASSERT_TRUE(q5Kernel_MountVFS("/kfm", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    // With background loading off, makeNode can expect a built node after a single load.
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    write("slide.kfm", KeyframeModelFile(SlidingQuad()));
    write("charkeyframe.xml", KeyframeConfigFile(SlideConfig()));
    // The action tables are shared by all nodes, so what another test left in them is dropped
    // before the config is read.
    Nkeyframe::resetActionTables();
    ASSERT_TRUE(Nkeyframe::loadActionConfig("/kfm/charkeyframe.xml"));
  }
  // The node goes first, while its model and the mount still exist. The resource cache is emptied
  // because the next test uses the same paths with a new folder behind them, and the unmount comes
  // before that folder is removed with the fixture.
  void TearDown() override {
    node_.reset();
    Node::clearUpdateLists();
    Nkeyframe::resetActionTables();
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    orvix::kernel::q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/kfm");
  }
  void write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the bytes unchanged on platforms where a text stream would turn each "\n"
    // into two bytes.
    std::ofstream(disk_.path() / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // A node of the file, loaded and built.
  void makeNode(const char* file = "/kfm/slide.kfm") {
    // Stops at the first step that fails, so the checks of a test do not go on with a node that
    // was never built.
    node_ = utils::AutoRef<Nkeyframe>(q5Kernel_CreateObject("Nkeyframe"));
    ASSERT_TRUE(node_);
    node_->setAttribFile(file);
    ASSERT_TRUE(node_->load(nullptr, nullptr));
    ASSERT_TRUE(node_->isBuilt());
  }
  // One frame: the update with the frame time, then the collect.
  void frame(float seconds) {
    // Each call passes a new frame number, because a second animate within one frame does nothing.
    node_->updateTime(++frame_, seconds);
    node_->collectRenderDatas(nullptr, nullptr);
  }
  // How far the node's quad stands from key 0 along x (all vertices move
  // together).
  float slide() const {
    const RenderDatas* key0 = node_->model()->keys()[0][0].get();
    // One vertex is enough as every key moves the whole quad alike. The grid test covers vertices
    // that move differently.
    return node_->renderData(0)->_positions[0].x - key0->_positions[0].x;
  }

  TempDir disk_;
  CaptureAppender log_;
  // Taken when the fixture is constructed, before SetUp turns background loading off, so TearDown
  // can restore the real former value.
  bool wasAsync_ = orvix::kernel::ResLoader::instance().isAsyncLoad();
  utils::AutoRef<Nkeyframe> node_;
  uint32_t frame_ = 0;
};

TEST_F(KeyframeNodes, TablesKeepTheLaterCharAndTheLaterActionOfAnId) {
  KeyframeConfigPlan plan;
  // Id 3 comes twice and the later entry wins with its time. The entry without an id is skipped
  // with a log line, and the read still succeeds.
  plan.defaults = {{"3", "first", "", ""}, {"3", "second", "1.5", ""}, {"", "noid", "", ""}};
  plan.models = {{"/m/a.kfm", {{"1", "old", "", ""}}}, {"/m/a.kfm", {{"2", "new", "", ""}}}};
  KeyframeActionTables tables;
  const std::string text = KeyframeConfigFile(plan);
  ASSERT_TRUE(Nkeyframe::readActionConfig(text.data(), text.size(), "/c.xml", tables));
  ASSERT_EQ(tables.defaults.size(), 1u);
  EXPECT_EQ(tables.defaults[3].animation, "second");
  EXPECT_FLOAT_EQ(tables.defaults[3].time, 1.5f);
  EXPECT_TRUE(log_.contains("[Nkeyframe::loadActionConfig]load action failed（/c.xml）."));
  ASSERT_EQ(tables.models.size(), 1u);
  // The second element for the same file has its own table and does not add to the first, so id 1
  // is gone and one entry is left.
  EXPECT_EQ(tables.models["/m/a.kfm"].size(), 1u) << "the later char replaces the table";
  EXPECT_EQ(tables.models["/m/a.kfm"][2].animation, "new");
}

TEST_F(KeyframeNodes, BrokenConfigFilesAreErrorLinesThatKeepWhatWasRead) {
  struct Case {
    const char* what;
    KeyframeConfigPlan plan;
    const char* line;
    size_t defaults;
    size_t models;
  };
  KeyframeConfigPlan noRoot;
  noRoot.root = false;
  noRoot.defaults = {{"1", "a", "", ""}};
  KeyframeConfigPlan charWithoutFile;
  charWithoutFile.defaults = {{"1", "a", "", ""}};
  // The middle element has no file. The counts expected below, one default and one model, show
  // that the reading stops there and never reaches "/m/c.kfm".
  charWithoutFile.models = {{"/m/a.kfm", {{"2", "b", "", ""}}},
                            {"", {{"3", "c", "", ""}}},
                            {"/m/c.kfm", {{"4", "d", "", ""}}}};
  const Case cases[] = {
      {"no root", noRoot, "The config file is invalid (no <root> element).", 0, 0},
      {"char without file", charWithoutFile, "The config file is invalid about a <char xxx>.", 1,
       1},
  };
  // The log is not cleared between cases, which works because each case looks for a different
  // line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyframeActionTables tables;
    const std::string text = KeyframeConfigFile(c.plan);
    EXPECT_FALSE(Nkeyframe::readActionConfig(text.data(), text.size(), "/c.xml", tables));
    EXPECT_TRUE(log_.contains(c.line));
    EXPECT_EQ(tables.defaults.size(), c.defaults);
    EXPECT_EQ(tables.models.size(), c.models);
  }
  EXPECT_FALSE(Nkeyframe::loadActionConfig("/kfm/missing.xml"));
  EXPECT_TRUE(log_.contains("[Nkeyframe::loadActionConfig]: load /kfm/missing.xml failed."));
}

TEST_F(KeyframeNodes, FindActionCopiesItsTableOnFirstUseAndFallsBackToTheDefaults) {
  makeNode();
  Action* cycle = node_->findAction(0, nullptr);
  ASSERT_NE(cycle, nullptr);
  // Three frames at 10 frames per second give 0.3 s. The "walk" entry carries a time of its own,
  // 2.5, and keeps it.
  EXPECT_FLOAT_EQ(cycle->time, 0.3f) << "time 0 takes the key action's own duration";
  EXPECT_FLOAT_EQ(node_->findAction(2, nullptr)->time, 2.5f);
  // Id 1 is not in the model's own table, so the node does not hold it until it is asked for. The
  // lookup below copies it in from the defaults.
  EXPECT_EQ(node_->nodeActions().count(1), 0u);
  Action* jump = node_->findAction(1, nullptr);
  ASSERT_NE(jump, nullptr) << "taken from the default table";
  EXPECT_EQ(jump->animation, "jump");
  EXPECT_EQ(node_->nodeActions().count(1), 1u);

  // Id 7 is listed for this model, but the file has no key action of that name. The lookup gives
  // null and must not leave a useless entry in the node's table.
  EXPECT_EQ(node_->findAction(7, nullptr), nullptr) << "the model has no \"nothing\"";
  EXPECT_EQ(node_->nodeActions().count(7), 0u);
  EXPECT_EQ(node_->findAction(-1, nullptr), nullptr);
  EXPECT_EQ(node_->findAction(9, nullptr), nullptr);
  EXPECT_TRUE(log_.contains("Can't find </kfm/slide.kfm> action = 9."));
}

TEST_F(KeyframeNodes, ANodeWithoutATableOfItsOwnUsesTheDefaults) {
  // The config does not name this file, so ids 0 and 1 come from the defaults, while id 2 belongs
  // to the other model's table and is not found.
  write("other.kfm", KeyframeModelFile(SlidingQuad()));
  makeNode("/kfm/other.kfm");
  EXPECT_NE(node_->findAction(1, nullptr), nullptr);
  EXPECT_EQ(node_->findAction(2, nullptr), nullptr);
  EXPECT_TRUE(log_.contains("Can't find </kfm/other.kfm> action = 2."));
}

TEST_F(KeyframeNodes, TheCycleInterpolatesBetweenTheKeyPairOfItsTime) {
  makeNode();
  // A frame draws at the current time and then adds its seconds, so this one shows time 0 and
  // leaves the node at 0.05.
  frame(0.05f);  // the default cycle (id 0, "cyc") starts; drawn at time 0
  ASSERT_NE(node_->currentCycle(), nullptr);
  EXPECT_EQ(node_->currentCycle()->name, "cyc");
  EXPECT_NEAR(slide(), 0.0f, 1e-4);
  struct Step {
    float seconds;
    float slide;  // drawn at the time before the step
  };
  // Drawn at 0.05, 0.15 (pair 1-2 at 0.5) and 0.25 (past the key times:
  // the first key); at 0.35 the time wraps to 0 at the end of the step.
  const Step steps[] = {{0.1f, 0.5f}, {0.1f, 1.5f}, {0.1f, 0.0f}};
  for (const Step& s : steps) {
    frame(s.seconds);
    EXPECT_NEAR(slide(), s.slide, 1e-3) << "time " << node_->time();
  }
  EXPECT_FLOAT_EQ(node_->time(), 0.0f) << "past 0.3 s the cycle wraps";

  // A second animate in the same frame changes nothing.
  const float before = node_->time();
  // No new frame number has come in, so the time must not advance again.
  node_->animate();
  EXPECT_FLOAT_EQ(node_->time(), before);
}

TEST_F(KeyframeNodes, AnActionCrossFadesInPlaysOnceAndHandsBackToTheCycle) {
  makeNode();
  frame(0.05f);
  frame(0.1f);  // drawn at 0.05: slide 0.5
  ASSERT_NEAR(slide(), 0.5f, 1e-4);
  // The request is queued and does not touch the pose yet. It is carried out by the next frame,
  // which is why the pose is checked only after that.
  ASSERT_TRUE(node_->doAction(1, 0, 0, false, 0));
  frame(0.05f);  // the request runs: "jump" from 0 with the fade full
  EXPECT_TRUE(node_->isDoingAction());
  EXPECT_EQ(node_->currentAction()->name, "jump");
  EXPECT_NEAR(slide(), 0.5f, 1e-4) << "w = 1: the last drawn pose";
  frame(0.05f);  // time 0.05: target 15, w = 1 - 0.05 / 0.15
  const float w = 1.0f - 0.05f / 0.15f;
  // The target is halfway between slides 10 and 20, so 15, and w is 2/3. The result is 15 - 14.5 *
  // 2/3, about 5.33.
  EXPECT_NEAR(slide(), 15.0f + (0.5f - 15.0f) * w, 1e-3) << "between the two poses";
  frame(0.05f);  // time 0.1: past the key times, the first key; w = 1/3
  // The fade still starts from the pose kept at its beginning, 0.5, and not from the blend drawn a
  // frame ago: 10 - 9.5 / 3 is about 6.83.
  EXPECT_NEAR(slide(), 10.0f + (0.5f - 10.0f) / 3.0f, 1e-3);
  EXPECT_LT(node_->crossFadeRemaining(), 1e-6f) << "the fade is over";
  // The bound of four frames keeps the test from hanging if the action never ends.
  for (int n = 0; n < 4 && node_->isDoingAction(); ++n) frame(0.05f);
  EXPECT_FALSE(node_->isDoingAction()) << "past 0.2 s the action ends";
  EXPECT_FLOAT_EQ(node_->time(), 0.0f);
  // The end of the action fills the fade again, so the change back to the cycle is blended like
  // the change into the action.
  EXPECT_FLOAT_EQ(node_->crossFadeRemaining(), Nkeyframe::kCrossFadeSeconds);
  frame(0.05f);
  EXPECT_EQ(node_->currentCycle()->name, "cyc");
  EXPECT_NEAR(slide(), 10.0f, 1e-3) << "the cycle fades in from the action's last pose";
}

// The grid's keys shear as well as slide, so each vertex is checked against its own expected
// place. Nine vertices also leave one over when they are handled in groups of four.
TEST_F(KeyframeNodes, EveryVertexFollowsTheKeyPairAndTheFade) {
  write("grid.kfm", KeyframeModelFile(SlidingGrid()));
  makeNode("/kfm/grid.kfm");
  const auto& keys = node_->model()->keys();
  // A reference to the live positions, so it shows the newest frame without being fetched again.
  const std::vector<math::Vector3f>& drawn = node_->renderData(0)->_positions;
  ASSERT_EQ(drawn.size(), 9u);
  auto key = [&](size_t k, size_t i) { return keys[k][0]->_positions[i]; };
  auto lerp = [](const math::Vector3f& a, const math::Vector3f& b, float f) {
    return math::Vector3f(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f);
  };
  auto expectEvery = [&](const char* when, auto expected) {
    for (size_t i = 0; i < drawn.size(); ++i) {
      const math::Vector3f e = expected(i);
      EXPECT_NEAR(drawn[i].x, e.x, 1e-4) << when << ", vertex " << i;
      EXPECT_NEAR(drawn[i].y, e.y, 1e-4) << when << ", vertex " << i;
      EXPECT_NEAR(drawn[i].z, e.z, 1e-4) << when << ", vertex " << i;
    }
  };
  frame(0.05f);
  frame(0.1f);  // drawn at 0.05: halfway from key 0 to key 1
  expectEvery("cycle", [&](size_t i) { return lerp(key(0, i), key(1, i), 0.5f); });
  // This has to be a copy. The drawn positions are overwritten by the next frame, while the fade
  // keeps starting from this pose.
  const std::vector<math::Vector3f> pose = drawn;
  ASSERT_TRUE(node_->doAction(1, 0, 0, false, 0));
  frame(0.05f);  // "jump" from 0, the fade full: the last drawn pose
  expectEvery("fade start", [&](size_t i) { return pose[i]; });
  frame(0.05f);  // time 0.05: halfway from key 3 to key 4, w = 1 - 0.05 / 0.15
  const float w = 1.0f - 0.05f / 0.15f;
  // Two blends in a fixed order: first between the two keys of the action, then from that result
  // towards the old pose by w.
  expectEvery("fade", [&](size_t i) { return lerp(lerp(key(3, i), key(4, i), 0.5f), pose[i], w); });
}

TEST_F(KeyframeNodes, ANewCycleDuringAnActionKeepsTheActionTime) {
  makeNode();
  frame(0.05f);
  node_->setActionName("jump");
  frame(0.05f);
  frame(0.05f);
  // The action started at 0 and has run for two steps of 0.05, so it is at 0.1 of its 0.2 s and
  // still playing when the cycle is changed.
  const float time = node_->time();
  node_->setCycleName("walk");
  EXPECT_EQ(node_->currentCycle()->name, "walk");
  EXPECT_FLOAT_EQ(node_->time(), time);
  EXPECT_TRUE(node_->isDoingAction());
  // An unknown name gives a log line and leaves the current cycle as it was. The same holds for
  // the action name below.
  node_->setCycleName("none");
  EXPECT_TRUE(log_.contains("[Nkeyframe::setCycleName]: Can't find the action <none>."));
  EXPECT_EQ(node_->currentCycle()->name, "walk");
  node_->setActionName("none");
  EXPECT_TRUE(log_.contains("[Nkeyframe::setActionName]: Can't find the action <none>."));
  EXPECT_EQ(node_->attribActionName(), "jump");
}

TEST_F(KeyframeNodes, RemovingAnyActionStopsTheOneShot) {
  makeNode();
  frame(0.05f);
  node_->setActionName("jump");
  frame(0.05f);
  ASSERT_TRUE(node_->isDoingAction());
  // The removed id is not the one playing, yet the action stops, the time goes back to 0 and the
  // fade is filled. Callers cannot remove one action and expect another to go on.
  node_->removeAction(2, 0);  // "walk", not the one playing
  EXPECT_FALSE(node_->isDoingAction());
  EXPECT_FLOAT_EQ(node_->time(), 0.0f);
  EXPECT_FLOAT_EQ(node_->crossFadeRemaining(), Nkeyframe::kCrossFadeSeconds);
}

TEST_F(KeyframeNodes, NamesSetBeforeTheBuildAreStoredAndOnlyTheCycleIsPlayed) {
  node_ = utils::AutoRef<Nkeyframe>(q5Kernel_CreateObject("Nkeyframe"));
  node_->setAttribFile("/kfm/slide.kfm");
  // Both names are set while no model exists. The load applies the cycle, but the action name is
  // just kept as a value and starts nothing.
  node_->setAttribActionName("jump");
  node_->setAttribCycleName("walk");
  EXPECT_EQ(node_->attribActionName(), "jump");
  ASSERT_TRUE(node_->load(nullptr, nullptr));
  EXPECT_FALSE(node_->isDoingAction());
  ASSERT_NE(node_->currentCycle(), nullptr);
  EXPECT_EQ(node_->currentCycle()->name, "walk");
  EXPECT_TRUE(node_->queuedRequests().empty()) << "no default cycle over a named one";
}

TEST_F(KeyframeNodes, LoadWithoutAFileOrWithAFileOfAnotherKindFails) {
  node_ = utils::AutoRef<Nkeyframe>(q5Kernel_CreateObject("Nkeyframe"));
  // Without a file name the load fails with its own log line. The second part names a file that
  // does not exist and must leave the node unbuilt.
  EXPECT_FALSE(node_->load(nullptr, nullptr));
  EXPECT_TRUE(log_.contains("[Nkeyframe::load]: _sFilePath is NULL"));
  node_->setAttribFile("/kfm/missing.kfm");
  EXPECT_FALSE(node_->load(nullptr, nullptr));
  EXPECT_FALSE(node_->isBuilt());
}

// A model file is read byte for byte: one whose box begins with the bytes
// "\r\n" keeps them (a text-mode read would join them into one byte and
// shift the whole file).
TEST_F(KeyframeNodes, ModelFilesAreReadAsBinary) {
  const uint8_t bytes[4] = {0x0D, 0x0A, 0x80, 0x3F};
  float crlf = 0;
  std::memcpy(&crlf, bytes, sizeof crlf);
  KeyframePlan plan = SlidingQuad();
  // The box centre stands at the very start of the file, so the byte pair is met first and one
  // lost byte would shift every count after it. On a little-endian machine the four bytes make the
  // ordinary number 1.000307, which can be compared exactly.
  plan.model.boxCentre[0] = crlf;
  write("crlf.kfm", KeyframeModelFile(plan));
  makeNode("/kfm/crlf.kfm");
  ASSERT_TRUE(node_->updateBounds());
  EXPECT_EQ(node_->box().center[0], crlf);
  EXPECT_EQ(node_->model()->keys().size(), kSlide.size());
}

TEST_F(KeyframeNodes, BoundsComeFromTheModelBox) {
  makeNode();
  ASSERT_TRUE(node_->updateBounds());
  EXPECT_FLOAT_EQ(node_->box().center[0], 0.5f);
  EXPECT_FLOAT_EQ(node_->box().extent[1], 0.5f);
}

TEST_F(KeyframeNodes, SkinsTextGivesOnePairPerBracketAsScanfWould) {
  using Choices = std::vector<Nkeyframe::SkinChoice>;
  struct Case {
    const char* text;
    Choices pairs;
  };
  // A number that cannot be read keeps its earlier value, starting from 0. "(5)" therefore gives 5
  // and 0, "(x,9)" repeats that pair, and "(7," takes the 2 of the pair before it. A number too
  // large for 32 bits stops at 2147483647.
  const Case cases[] = {
      {"(0,1)(2,1)", {{0, 1}, {2, 1}}},       {"( 3, 4)", {{3, 4}}},
      {"(5)(x,9)", {{5, 0}, {5, 0}}},         {"(1,2)(7,", {{1, 2}, {7, 2}}},
      {"(99999999999,1)", {{2147483647, 1}}}, {"no pairs", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Nkeyframe::parseSkins(c.text), c.pairs) << c.text;
}

TEST_F(KeyframeNodes, SkinPairsOutOfRangeChangeNothing) {
  makeNode();
  // Kept as a plain pointer, since the checks ask just whether the entry still holds the same
  // object.
  Skin* first = node_->modelPart().entries()[0].skin.get();
  // The cases are a first number that is too large, a second number that is too large, a negative
  // one, and a text without brackets. Each is followed by a frame before the skin is looked at.
  for (const char* skins : {"(5,1)", "(0,7)", "(-1,0)", "no pairs"}) {
    node_->setAttribSkins(skins);
    frame(0.01f);
    EXPECT_EQ(node_->modelPart().entries()[0].skin.get(), first) << skins;
  }
  node_->setAttribSkins("(0,1)");
  frame(0.01f);
  // The model names two skins for the quad, so choice 1 is in range and the entry must now hold
  // the second one.
  EXPECT_EQ(node_->modelPart().entries()[0].skin.get(),
            node_->model()->getSkin(nullptr, 0, 1).get());
}

TEST_F(KeyframeNodes, TheAttributeTableListsItsKeysAndTheFlowSpeedStartsAtItsDefault) {
  const char* const keys[] = {"file",
                              "action",
                              "cycle",
                              "actionname",
                              "cyclename",
                              "CycleRandomTime",
                              "ActionRandomTimeFrom",
                              "ActionRandomTimeTo",
                              "Skins",
                              "UseTexture1Flow",
                              "Texture1FlowSpeed",
                              "Texture1FlowAngle"};
  auto& table = Nkeyframe::Nkeyframe_ScriptInterface::instance();
  // Compares position as well as spelling. Only the first twelve entries are looked at, so keys
  // added behind them would not fail here.
  for (int32_t i = 0; i < 12; ++i) EXPECT_STREQ(table.GetAttribAccessorAt(i)->name(), keys[i]) << i;
  orvix::kernel::AttribValue stored;
  ASSERT_TRUE(table.GetAttribAccessor("Texture1FlowSpeed")->getDefaultValue(stored));
  makeNode();
  // The stored default may be of another type, in which case the pointer is null. It is checked
  // before it is read.
  ASSERT_NE(stored.get<float>(), nullptr);
  EXPECT_FLOAT_EQ(node_->attribTexture1FlowSpeed(), *stored.get<float>())
      << "a speed of the default is not written and must come back the same";
  // A value other than 0 and 1 is stored as 1.
  node_->setAttribUseTexture1Flow(7);
  EXPECT_EQ(node_->attribUseTexture1Flow(), 1);
}

TEST_F(KeyframeNodes, TextureFlowMovesTheSecondLayerByTheSpeedPerCollect) {
  makeNode();
  Skin::Ref skin = node_->model()->getSkin(nullptr, 0, 0);
  ASSERT_TRUE(skin);
  // The node has to draw with the very skin object that is changed below, or the flow would never
  // reach the test's own texture maps.
  ASSERT_EQ(node_->modelPart().entries()[0].skin.get(), skin.get());
  ASSERT_TRUE(orvix::glrender::RegisterTexMapClasses());
  utils::AutoRef<orvix::glrender::TexMapGroup> group(q5Kernel_CreateObject("TexMapGroup"));
  utils::AutoRef<orvix::glrender::INormalTexMap> base(q5Kernel_CreateObject("INormalTexMap"));
  utils::AutoRef<orvix::glrender::INormalTexMap> top(q5Kernel_CreateObject("INormalTexMap"));
  ASSERT_TRUE(group && base && top);
  group->SetlayerCount(2);
  group->SetlayerTexMap(0, base.get());
  group->SetlayerTexMap(1, top.get());
  skin->setTexMapGroupCount(1);
  skin->setTexMapGroup(0, group);

  node_->setAttribUseTexture1Flow(1);
  node_->setAttribTexture1FlowSpeed(0.01f);
  // At 90 degrees the whole movement goes into v, and u stays at 0 within rounding. The default
  // direction would not show which component the angle acts on.
  node_->setAttribTexture1FlowAngle(90.0f);
  for (int i = 1; i <= 3; ++i) {
    frame(0.01f);
    EXPECT_TRUE(top->animatedTransform);
    // The offset adds up with each collect: 0.01, 0.02 and then 0.03.
    EXPECT_NEAR(top->currentMatrix.data()[7], 0.01f * static_cast<float>(i), 1e-5) << "v";
    EXPECT_NEAR(top->currentMatrix.data()[3], 0.0f, 1e-5) << "u";
  }
  EXPECT_FALSE(base->animatedTransform) << "layer 1 moves when the group has one";
  EXPECT_FALSE(top->transform.HasActions());
  // Takes the group off the skin again, because the model shares that skin and would otherwise
  // keep the test's maps.
  skin->setTexMapGroupCount(0);
}

TEST_F(KeyframeNodes, ExportWritesTheOptimisedFormBesideTheModel) {
  makeNode();
  node_->writeToPGSFile();
  const std::filesystem::path written = disk_.path() / "newfile" / "slide.kfm";
  ASSERT_TRUE(std::filesystem::exists(written));
  std::ifstream in(written, std::ios::binary);
  // Eleven bytes are read, of which the seven letters of the mark and the byte 1 behind them are
  // checked.
  std::string head(11, '\0');
  in.read(head.data(), 11);
  EXPECT_EQ(head.substr(0, 7), "OPT_PGS");
  EXPECT_EQ(head[7], 1);

  // The written file loads as optimised, and a node on it writes nothing.
  std::filesystem::copy_file(written, disk_.path() / "fast.kfm");
  // The folder is removed so that the last check can tell whether the second node wrote anything.
  std::filesystem::remove_all(disk_.path() / "newfile");
  node_.reset();
  makeNode("/kfm/fast.kfm");
  // The three actions of the plan have to survive the way through the optimised form.
  EXPECT_EQ(node_->model()->keyActions().size(), 3u);
  node_->writeToPGSFile();
  EXPECT_FALSE(std::filesystem::exists(disk_.path() / "newfile"));
}

TEST_F(KeyframeNodes, ExportRefusesPathsThatClimbOutOfTheirFolder) {
  std::filesystem::create_directory(disk_.path() / "sub");
  write("sub/slide.kfm", KeyframeModelFile(SlidingQuad()));
  // The path leads to a real file, so the node loads and builds. The export alone refuses it
  // because of the ".." inside.
  makeNode("/kfm/sub/../sub/slide.kfm");
  node_->writeToPGSFile();
  EXPECT_TRUE(log_.contains("[Nkeyframe::writeToPGSFile] refused file name"));
  EXPECT_FALSE(std::filesystem::exists(disk_.path() / "sub" / "newfile"));
  // A node that never got a file has no name to derive the target from, and the export ends with a
  // log line.
  node_ = utils::AutoRef<Nkeyframe>(q5Kernel_CreateObject("Nkeyframe"));
  node_->writeToPGSFile();
  EXPECT_TRUE(log_.contains("[Nkeyframe::writeToPGSFile] Nkeyframe输出出错，文件名为空"));
}

}  // namespace
}  // namespace orvix::test
