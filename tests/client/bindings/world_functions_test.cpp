// The effect functions and the level, region, effect, sound, music and
// server-index functions on the manager's main state, over one generated
// data folder (texiao.xml, level.xml with a region file, soundres.xml), a
// recording effects manager and audio output, and test characters that
// scripts name by number.
#include <gtest/gtest.h>
#include <lua.h>

#include <filesystem>
#include <fstream>
#include <luabind/luabind.hpp>
#include <memory>

#include "binding_fixture.h"
#include "client/bindings/client_function_groups.h"
#include "client/bindings/world_functions.h"
#include "client/data/effect_res.h"
#include "client/data/maps/client_region.h"
#include "client/data/maps/level_res.h"
#include "client/data/sound_db.h"
#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/random.h"
#include "script/kernel_script.h"
#include "support/data_config_mount.h"
#include "support/recording_audio.h"
#include "support/recording_effects.h"
#include "support/temp_dir.h"
#include "zephrin/game_logic_script.h"

namespace cvbind::test {
namespace {

using cvdata::test::RecordingAudio;
using cvdata::test::RecordingEffects;
using cvdata::test::TestCharacter;
using cvdata::test::TestCharacters;
using orvix::engine::Node;

// The tests call the bound functions from script and judge them by their answers and by what the
// recording effects manager and audio output wrote down. The suite writes the XML texts to a
// temporary folder and mounts it before any test runs. Each SetUp then points the client's global
// effects, characters, audio and script points at members of the fixture, and TearDown detaches
// them again. Expected values come straight from the XML, so changing an id, a name or a box here
// changes results further down.
constexpr const char* kTexiao = R"xml(<root>
  <effect effectname="fire" duration="2"/>
  <effect effectname="aura"/>
  <effect effectname="bolt" move_target_speed="12" move_target_muzzle_velocity="1,2,3"
          move_target_accelerate_delay="0.5"/>
</root>)xml";

// Level 1 alone has a range and a region file, level 2 has purpose 0 and stays out of the list,
// and id 9 is left free for queries about a missing map.
constexpr const char* kLevels = R"xml(<root>
  <level id="1" name="Land" purpose="1" range="1,2,3,4" region="land_regions.xml"/>
  <level id="2" name="Hidden" purpose="0"/>
  <level id="3" name="Isle" purpose="1"/>
</root>)xml";

// A land with two towns, the first holding a market without a name.
constexpr const char* kRegions = R"xml(<root>
  <region index="1" boundingbox="0,0,0,1000,100,1000" name="Land">
    <region index="2" boundingbox="0,0,0,500,100,500" name="TownA">
      <region index="4" boundingbox="0,0,0,100,100,100" name=""/>
    </region>
    <region index="3" boundingbox="600,0,600,900,100,900" name="TownB"/>
  </region>
</root>)xml";

constexpr const char* kSounds = R"xml(<root>
  <sound id="5" path="/data/sound/five.wav"/>
</root>)xml";

// The folder, the mount and the class registration are shared by the whole suite, while the
// recorders and characters are new for each test. Scripts name the characters by the numbers in
// the globals hero and foe.
class WorldFunctionsTest : public BindingTest {
 protected:
  static void SetUpTestSuite() {
    folder_ = new orvix::test::TempDir();
    // The temporary stream is closed at the end of the statement, so each file is complete before
    // the folder is mounted.
    auto put = [](const char* name, const char* text) {
      std::ofstream(folder_->path() / name) << text;
    };
    put("texiao.xml", kTexiao);
    put("level.xml", kLevels);
    put("land_regions.xml", kRegions);
    put("soundres.xml", kSounds);
    mount_ = new orvix::test::DataConfigMount(folder_->path().string());
    static const bool registered = [] {
      // The master registration's test, in the same program, may have
      // bound the classes already.
      lua_State* L = LuaManager::getInstance()->getCurrentState();
      const luabind::object globals = LuaManager::getInstance()->getGlobals();
      // An unset global means the class is not bound yet, which keeps it from being registered a
      // second time in the shared state.
      auto missing = [&](const char* name) { return luabind::type(globals[name]) == LUA_TNIL; };
      orvix::script::regKernelScript(L);
      if (missing("CServerRegion")) zephrin::regGameLogicLua();
      if (missing("ClientRegion")) zephrin::regClientRegionLua();
      // Through the units the master registration uses, once per state.
      regEffectLua();
      registerClientFunctionsOnce(L, &worldFunctions);
      return true;
    }();
    (void)registered;
  }
  static void TearDownTestSuite() {
    // The mount goes first because it refers to the folder.
    delete mount_;
    delete folder_;
  }
  void SetUp() override {
    BindingTest::SetUp();
    cvdata::SetEffectManager(&effects_);
    cvdata::SetEffectCharacters(&characters_);
    cvdata::SetAudioOutput(&audio_);
    audio_.files["/data/sound/five.wav"] = 1;
    WorldScriptPoints& points = worldScriptPoints();
    // Assigning a default object drops every hook and setting, so a test starts with only the
    // character point below.
    points = WorldScriptPoints{};
    points.character = [this](const luabind::object& value) -> CClientCharBase* {
      // Anything but a number, such as the nil that scripts pass for "no character", becomes a
      // null pointer. Numbers index cast_ directly and must be 1 or 2, as entry 0 is a null
      // filler.
      if (luabind::type(value) != LUA_TNUMBER) return nullptr;
      return cast_[luabind::object_cast<int>(value)]->handle();
    };
    // The point reads cast_ only when a script calls it, so filling the vector after setting the
    // hook is fine.
    cast_ = {nullptr, &hero_, &foe_};
    run("hero = 1; foe = 2");
  }
  void TearDown() override {
    cvdata::SetEffectManager(nullptr);
    cvdata::SetEffectCharacters(nullptr);
    cvdata::SetAudioOutput(nullptr);
    // One test installs a generator that lives on its own stack, so the effect table must not keep
    // the pointer.
    cvdata::CEffectRes::instance().setRandom(nullptr);
    worldScriptPoints() = WorldScriptPoints{};
    run("hero = nil; foe = nil; __binding_value = nil");
    BindingTest::TearDown();
  }
  // Gives the node a name for the recorder's text and keeps a reference in nodes_, so the raw
  // pointer returned stays valid for the whole test.
  Node* MakeTestNodeKept(const std::string& name) {
    cvdata::NodeRef node = cvdata::test::MakeTestNode();
    effects_.name(node.get(), name);
    nodes_.push_back(node);
    return node.get();
  }
  // Hands over the recorded calls and leaves the recorder empty, matrices included. Effect ids are
  // not reset and keep counting.
  std::vector<std::string> takeCalls() {
    effects_.matrices.clear();
    return std::exchange(effects_.calls, {});
  }
  // Both ends of a line must match. An empty string matches every line, so either condition can be
  // left out that way.
  size_t countMatching(const std::string& start, const std::string& end) const {
    size_t n = 0;
    for (const std::string& line : messages())
      if (line.starts_with(start) && line.ends_with(end)) ++n;
    return n;
  }

  static orvix::test::TempDir* folder_;
  static orvix::test::DataConfigMount* mount_;
  RecordingEffects effects_;
  TestCharacters characters_;
  RecordingAudio audio_;
  TestCharacter hero_;
  TestCharacter foe_;
  std::vector<TestCharacter*> cast_;
  std::vector<cvdata::NodeRef> nodes_;
};

orvix::test::TempDir* WorldFunctionsTest::folder_ = nullptr;
orvix::test::DataConfigMount* WorldFunctionsTest::mount_ = nullptr;

// An unknown effect is neither enduring nor worth keeping, so the two queries answer in opposite
// ways. Together they log the missing name once. Of the known effects, "aura" has no duration and
// endures, while "fire" has 2 and does not.
TEST_F(WorldFunctionsTest, EnduringAndRemovalQueriesOfUnknownNames) {
  EXPECT_FALSE(value<bool>("isEnduringEffect('nope')"));
  EXPECT_TRUE(value<bool>("isNeedRemoveEffect('nope')"));
  EXPECT_TRUE(value<bool>("isEnduringEffect('aura')"));
  EXPECT_FALSE(value<bool>("isEnduringEffect('fire')"));
  EXPECT_EQ(count("[CEffectRes::IsEffectAutoStop]can not find nope\r\n"), 1u);
}

TEST_F(WorldFunctionsTest, AddEffectExGivesOnlyEnduringEffectsAFiveSecondLife) {
  Node* transform = MakeTestNodeKept("foeTransform");
  foe_.transform = transform;
  // The last argument supplies the node: foe's transform appears in the recorded call, and nil is
  // recorded as null.
  EXPECT_EQ(value<int>("AddEffectEx('aura', Vector3f(1, 2, 3), 2, hero, foe)"), 1);
  EXPECT_EQ(value<int>("AddEffectEx('fire', Vector3f(1, 2, 3), 2, nil, nil)"), 2);
  EXPECT_EQ(value<int>("AddEffectEx('nope', Vector3f(1, 2, 3), 2, nil, nil)"), -1);
  effects_.nextId = 0;  // an id below 1 gets no life either
  EXPECT_EQ(value<int>("AddEffectEx('aura', Vector3f(1, 2, 3), 2, nil, nil)"), 0);
  // "aura" gets a life of 5 under id 1, and "fire" none since its own duration of 2 ends it. The
  // unknown name never reaches the manager, so it leaves no entry and uses up no id.
  EXPECT_EQ(effects_.calls, (std::vector<std::string>{
                                "insertEffect effect:aura 0 root foeTransform 0 -> 1",
                                "SetEffectLife 1 5",
                                "insertEffect effect:fire 2 root null 0 -> 2",
                                "insertEffect effect:aura 0 root null 0 -> 0",
                            }));
}

TEST_F(WorldFunctionsTest, EffectFunctionsForwardToTheTable) {
  Node* hand = MakeTestNodeKept("hand");
  // Both points use the same node but different names, "rh" and "sp", so the recorded text tells
  // the source's point from the target's.
  hero_.points[2] = {hand, "rh"};
  foe_.points[1] = {hand, "sp"};
  hero_.world.MakeTranslation(7, 8, 9);
  run("AddEffect('fire', Vector3f(1, 2, 3), 1, hero)\n"
      "AddEffectOn('fire', hero, 2)\n"
      "AddEffectAttachment('fire', hero, 2)\n"
      "AddEffectChannel('fire', hero, 2, foe, 1)\n"
      "AddEffectEmission('bolt', hero, 2, foe, 1)\n"
      "AddEffectEmissionToPos('bolt', hero, 2, Vector3f(1, 2, 3), 4)\n"
      "DelEffect(3)\n"
      "setEffectTransform(3, Vector3f(1, 2, 3), Vector3f(0, 0, 1))");
  // The recorded ids run from 1 to 6 across all kinds of effect. The 12, the 1,2,3 and the 0.5 of
  // the "bolt" emission come from its XML entry and not from the script.
  EXPECT_EQ(effects_.calls,
            (std::vector<std::string>{
                "insertEffect effect:fire 2 root null 0 -> 1",
                "AddAttach effect:fire hand rh 1 2 none 0 0 -> 2",
                "AddAttach effect:fire hand rh 1 2 none 1 0 -> 3",
                "AddChannel effect:fire hand rh hand sp 1 2 -> 4",
                "AddEmission effect:bolt hand rh hand sp 12 1 0 0 1,2,3 0.5 none none -> 5",
                "AddEmissionToPos effect:bolt hand rh 1,2,3 12 1 5 4 -> 6",
                "Remove 3 0.5",
                "SetEffectMatrix 3",
            }));
  // With a character given, AddEffect uses that character's world matrix, here a translation by 7,
  // 8, 9, and not the position 1, 2, 3 from the script.
  EXPECT_TRUE(cvdata::test::NearMatrix(effects_.matrices[0], hero_.world));
  EXPECT_EQ(value<int>("AddEffectOn('fire', nil, 2)"), -1);
}

TEST_F(WorldFunctionsTest, SoulEffectsMakeCountEmissionsAndLeaveTheEntry) {
  Node* hand = MakeTestNodeKept("hand");
  hero_.points[2] = {hand, "rh"};
  foe_.points[1] = {hand, "sp"};
  value<bool>("isEnduringEffect('bolt')");  // the table is read
  orvix::kernel::RandomGenerator random(5);
  cvdata::CEffectRes::instance().setRandom(&random);
  run("addGetSoulEffectEx(3, 'bolt', 10, 40, hero, 2, foe, 1)");
  // A second generator with the same seed replays the draws. The loop must therefore ask for them
  // in the same order as the function: sign and size of x, size of y, sign and size of z, then the
  // delay. One draw more or less shifts everything after it.
  orvix::kernel::RandomGenerator same(5);
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) {
    const bool nx = same.next(2) == 0;
    const float x = static_cast<float>(same.next(30)) / 10.0f + 1.0f;
    // A draw of 25 gives 2.5 + 1.0 = 3.5. The size is built in tenths, and y has no sign draw, so
    // it stays positive.
    const float y = static_cast<float>(same.next(30)) / 10.0f + 1.0f;
    const bool nz = same.next(2) == 0;
    const float z = static_cast<float>(same.next(30)) / 10.0f + 1.0f;
    // A draw of 3 gives a delay of 0.8, so the entry's own 0.5 is replaced in each emission.
    const float delay = 0.5f + static_cast<float>(same.next(5)) / 10.0f;
    expected.push_back("AddEmission effect:bolt hand rh hand sp 12 1 0 0 " +
                       cvdata::test::VectorText({nx ? -x : x, y, nz ? -z : z}) + " " +
                       cvdata::test::Number(delay) + " none none -> " + std::to_string(i + 1));
  }
  EXPECT_EQ(effects_.calls, expected);
  // The random velocity and delay must not be written back to the shared table entry, or later
  // "bolt" emissions would inherit them.
  const cvdata::EffectEntry* entry = cvdata::CEffectRes::instance().FindEffect("bolt");
  EXPECT_EQ(cvdata::test::VectorText(entry->muzzleVelocity), "1,2,3");
  EXPECT_FLOAT_EQ(entry->accelerateDelay, 0.5f);
}

TEST_F(WorldFunctionsTest, PlayEffectAndSetEffectDurationTimeOnlyEnduringEffects) {
  struct Row {
    const char* script;
    const char* answer;
    std::vector<std::string> calls;
  };
  // Rows depend on each other, as ids keep counting: the third row creates the "aura" with id 3
  // that the last two rows then change. A time of 0 or 0.001 becomes 5 seconds, while 7 and 2 are
  // taken as they are. Playing with false sets no life, "fire" is never given one, and id 0 is
  // refused.
  const Row rows[] = {
      {"playEffect('aura', Vector3f(1, 2, 3), true, 0)",
       "1",
       {"insertEffect effect:aura 0 root null 0 -> 1", "SetEffectLife 1 5"}},
      {"playEffect('aura', Vector3f(1, 2, 3), true, 7)",
       "2",
       {"insertEffect effect:aura 0 root null 0 -> 2", "SetEffectLife 2 7"}},
      {"playEffect('aura', Vector3f(1, 2, 3), false, 7)",
       "3",
       {"insertEffect effect:aura 0 root null 0 -> 3"}},
      {"playEffect('fire', Vector3f(1, 2, 3), true, 7)",
       "4",
       {"insertEffect effect:fire 2 root null 0 -> 4"}},
      {"setEffectDuration('aura', 0, 3)", "false", {}},
      {"setEffectDuration('fire', 4, 3)", "false", {}},
      {"setEffectDuration('aura', 3, 0.001)", "true", {"SetEffectLife 3 5"}},
      {"setEffectDuration('aura', 3, 2)", "true", {"SetEffectLife 3 2"}},
  };
  for (const Row& row : rows) {
    // Calls of the previous row are thrown away, so each row is compared with its own only.
    takeCalls();
    EXPECT_EQ(value<std::string>(std::string("tostring(") + row.script + ")"), row.answer)
        << row.script;
    EXPECT_EQ(effects_.calls, row.calls) << row.script;
  }
}

TEST_F(WorldFunctionsTest, LevelsByIdAndTheListedLevels) {
  EXPECT_EQ(value<std::string>("GetMapNameByID(1)"), "Land");
  // A missing level still gets a printable name, built from its id.
  EXPECT_EQ(value<std::string>("GetMapNameByID(9)"), "Map:9");
  EXPECT_EQ(value<float>("getLevelRange(1).w"), 4.0f);
  // A missing map answers a zero range; the answer is a copy.
  EXPECT_EQ(value<std::string>("(function() local r = getLevelRange(9)\n"
                               "  return r.x .. ',' .. r.y .. ',' .. r.z .. ',' .. r.w end)()"),
            "0,0,0,0");
  // The script writes 99 into its own copy. The next query must still find 1, or scripts could
  // change the level table.
  run("local r = getLevelRange(1); r.x = 99");
  EXPECT_EQ(value<float>("getLevelRange(1).x"), 1.0f);
  EXPECT_EQ(value<std::string>("(function() local t = getLevelsIDAndNameList()\n"
                               "  local s = '' for i, e in ipairs(t) do\n"
                               "    s = s .. e[1] .. '=' .. e[2] .. ';' end return s end)()"),
            "1=Land;3=Isle;");
}

TEST_F(WorldFunctionsTest, RegionsOfAMapByIndexAndPosition) {
  struct Row {
    const char* expression;
    const char* answer;
  };
  // The point 50,50,50 lies in regions 1, 2 and 4 at once, and the plain query answers the
  // deepest, 4. Region levels count from the outermost: 1 gives region 1, 2 gives region 2, and 5,
  // deeper than the tree goes, gives 4. Region 4 has an empty name, so the name comes from its
  // parent, TownA. TownA's box ends at 500, so 400 is inside and 600 is not.
  const Row rows[] = {
      {"getRegionInLevelByPos(1, Vector3f(50, 50, 50))", "4"},
      {"getRegionInLevelByPos(1, Vector3f(700, 50, 700))", "3"},
      {"getRegionInLevelByPos(1, Vector3f(2000, 50, 50))", "-1"},
      {"getRegionInLevelByPos(9, Vector3f(50, 50, 50))", "-1"},  // no record: -1, not nil
      {"checkPosInRegion(1, 1, Vector3f(50, 50, 50))", "1"},
      {"checkPosInRegion(1, 2, Vector3f(50, 50, 50))", "2"},
      {"checkPosInRegion(1, -1, Vector3f(50, 50, 50))", "4"},
      {"checkPosInRegion(1, 2, Vector3f(2000, 0, 0))", "-1"},
      {"getRegionNameInLevelByIndex(1, 4)", "TownA"},  // the nearest name
      {"getRegionNameInLevelByIndex(1, 9)", "nil"},
      {"getRegionNameInLevelByIndex(9, 1)", "nil"},
      {"getRegionNameByIndex(3)", "nil"},  // no current level
      {"getRegionInLevelByIndex(1, 3) ~= nil", "true"},
      {"getRegionInLevelByIndex(1, 8) == nil", "true"},
      {"getClientRegionByRegionLevel(1, 1, Vector3f(50, 50, 50)):getID()", "1"},  // walks up
      {"getClientRegionByRegionLevel(1, 2, Vector3f(50, 50, 50)):getID()", "2"},
      {"getClientRegionByRegionLevel(1, 5, Vector3f(50, 50, 50)):getID()", "4"},
      {"getClientRegionByRegionLevel(1, 0, Vector3f(50, 50, 50))", "nil"},
      {"getClientRegionByRegionLevel(1, 1, nil)", "nil"},
      {"getClientRegionByRegionLevel(9, 1, Vector3f(50, 50, 50))", "nil"},
      {"testPosInRegion(nil, Vector3f(1, 1, 1))", "false"},
      {"testPosInRegion(getClientRegionByRegionLevel(1, 2, Vector3f(1, 1, 1)), "
       "Vector3f(600, 1, 600))",
       "false"},
      {"testPosInRegion(getClientRegionByRegionLevel(1, 2, Vector3f(1, 1, 1)), "
       "Vector3f(400, 1, 400))",
       "true"},
      {"setRegionByVector3f(Vector3f(50, 50, 50))", "nil"},  // no game object
  };
  for (const Row& row : rows)
    EXPECT_EQ(value<std::string>(std::string("tostring(") + row.expression + ")"), row.answer)
        << row.expression;
  // With a game, its current level and the local player's depth.
  WorldScriptPoints& points = worldScriptPoints();
  // The same functions answered nil above. They need these hooks because their arguments name no
  // level.
  points.hasGame = [] { return true; };
  points.currentLevel = [] { return &cvdata::CLevelRes::instance().GetLevel(1); };
  points.userRegionDepth = [] { return 2; };
  EXPECT_EQ(value<std::string>("getRegionNameByIndex(3)"), "TownB");
  // The depth of 2 picks TownA, although region 4 also contains the point.
  EXPECT_EQ(value<int>("setRegionByVector3f(Vector3f(50, 50, 50)):getID()"), 2);
}

TEST_F(WorldFunctionsTest, AllChildRegionsDepthFirst) {
  const std::string join =
      "(function(t) local s = '' for i, v in ipairs(t) do s = s .. v .. ' ' end\n"
      "  return s .. #t end)";
  // The children in the order the region keeps them, each with its own
  // children straight after it.
  const std::string all = value<std::string>(join + "(getAllChildRegionID(1, 1))");
  // The last number is the length of the list and not a region, so "1 2 4 3 4" means regions 1, 2,
  // 4, 3 and a count of 4. Either town may come first, but region 4 has to follow its parent 2
  // directly.
  EXPECT_TRUE(all == "1 2 4 3 4" || all == "1 3 2 4 4") << all;
  EXPECT_EQ(value<std::string>(join + "(getAllChildRegionID(1, 4))"), "4 1");  // a leaf
  // An unknown region or map gives an empty table and not nil, leaving just the count 0.
  EXPECT_EQ(value<std::string>(join + "(getAllChildRegionID(1, 8))"), "0");
  EXPECT_EQ(value<std::string>(join + "(getAllChildRegionID(9, 1))"), "0");
}

TEST_F(WorldFunctionsTest, SoundPositionsFromTablesVectorsAndOtherValues) {
  struct Row {
    const char* call;
    const char* position;  // where the source was placed
    const char* line;      // the start of the one line reported, if any
  };
  // In a table only the bad component becomes 0, so {1, 'a', 3} is placed at 1,0,3. A value that
  // is neither table nor vector gives 0,0,0 as a whole, and the line names its Lua type, 3 for a
  // number and 4 for a string.
  const Row rows[] = {
      {"playSoundByID(5, true, {1, 2, 3}, false)", "1,2,3", nullptr},
      {"playSoundByID(5, true, {1, 'a', 3}, false)", "1,0,3", "[luaPlaySoundByName - pos[2]]"},
      {"playSoundByID(5, true, {nil, 2, 4}, false)", "0,2,4", "[luaPlaySoundByName - pos[1]]"},
      {"playSoundByID(5, true, Vector3f(4, 5, 6), false)", "4,5,6", nullptr},
      {"playSoundByName('/data/sound/five.wav', true, 7, false)", "0,0,0",
       "[luaPlaySoundByName]: objTPos type<3> invalid!"},
      {"playSoundByName('/data/sound/five.wav', true, 'x', false)", "0,0,0",
       "[luaPlaySoundByName]: objTPos type<4> invalid!"},
  };
  for (const Row& row : rows) {
    log_.clear();
    audio_.log.clear();
    EXPECT_NE(value<uint32_t>(row.call), 0u) << row.call;
    // Playing only queues the sound. Starting the queue makes the output place the source, so the
    // position can be checked only after this.
    cvdata::SoundDB::instance().startQueued(0, 0);
    bool placed = false;
    for (const std::string& line : audio_.log)
      placed = placed || line.ends_with(std::string(" position ") + row.position);
    EXPECT_TRUE(placed) << row.call;
    if (row.line != nullptr) {
      EXPECT_EQ(messages().size(), 1u) << row.call;
      EXPECT_EQ(countMatching(row.line, ""), 1u) << row.call;
    } else {
      EXPECT_TRUE(messages().empty()) << row.call;
    }
  }
  // A userdata of another class is a script error, and only that.
  EXPECT_FALSE(run("playSoundByID(5, true, getRegionInLevelByIndex(1, 1), false)"));
  // Not positioned: the object is not read.
  log_.clear();
  // The same 7 would be reported for a positioned sound, so the empty log shows that the argument
  // was skipped.
  EXPECT_NE(value<uint32_t>("playSoundByID(5, false, 7, false)"), 0u);
  EXPECT_TRUE(messages().empty());
  // The inner call runs first and its id is written into the script text, so the sound being
  // stopped is one that really exists.
  EXPECT_TRUE(value<bool>(
      "stopSound(" + std::to_string(value<uint32_t>("playSoundByID(5, false, 7, false)")) + ")"));
  EXPECT_FALSE(value<bool>("stopSound(123456)"));
}

TEST_F(WorldFunctionsTest, BackgroundMusicSwitches) {
  bool restored = false;
  worldScriptPoints().restoreMusic = [&] { restored = true; };
  // Switching to true hands over to the restoring hook and plays nothing itself.
  run("switchUserBgmMusic(true, 0)");
  EXPECT_TRUE(restored);
  EXPECT_EQ(audio_.log, (std::vector<std::string>{"music disabled 0"}));
  EXPECT_EQ(count("[switchUserBgmMusic] <qorwen> this function is unused but be called!\r\n"), 1u);
  audio_.log.clear();
  worldScriptPoints().musicVolumeSetting = [] { return 7; };
  run("switchUserBgmMusic(false, 5)");
  // The setting counts in tenths, so 7 becomes a volume of 0.7. Sound 5 is looked up by its id and
  // played by its path.
  EXPECT_EQ(audio_.log,
            (std::vector<std::string>{"music disabled 0", "music play /data/sound/five.wav 20000",
                                      "music volume 0.7"}));
  audio_.log.clear();
  worldScriptPoints().musicOn = [] { return false; };
  EXPECT_FALSE(value<bool>("getGroundMusicOnoff()"));
  run("switchUserBgmMusic(false, 5)");
  // With music turned off in the settings the function still records the first step, but starts
  // nothing and sets no volume.
  EXPECT_EQ(audio_.log, (std::vector<std::string>{"music disabled 0"}));
  // The line is written at every call, and this was the third.
  EXPECT_EQ(count("[switchUserBgmMusic] <qorwen> this function is unused but be called!\r\n"), 3u);
  run("setSoundParam(1, 2, 3)");
  // The script's values 1, 2, 3 go into state that TearDown does not touch, so the test sets these
  // numbers itself before it ends.
  cvdata::SoundDB::setSoundParam(10, 30, 1);
}

TEST_F(WorldFunctionsTest, TheServerIndexIsReadAtEveryCall) {
  orvix::test::TempDir disk;
  const std::filesystem::path file = disk.path() / "launcher_config.xml";
  // The setting is taken relative to the kernel folder, so the temporary file's path is converted
  // to that form.
  worldScriptPoints().launcherConfig =
      std::filesystem::relative(file, q5Kernel_GetKernelDir()).string();
  // Every call replaces the whole file and closes it before the next query reads it.
  auto write = [&](const std::string& body) {
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<config>" << body << "</config>\n";
  };
  // A readable file without the wanted entry answers -1, the same as a missing file.
  write("<integer name=\"OTHER\" value=\"3\"/>");
  EXPECT_EQ(value<int>("GetCurServerIndex()"), -1);
  write("<integer name=\"SELECTED_SERVER_INDEX\" value=\"4\"/>");
  EXPECT_EQ(value<int>("GetCurServerIndex()"), 4);
  write("<integer name=\"SELECTED_SERVER_INDEX\" value=\"6\"/>");
  EXPECT_EQ(value<int>("GetCurServerIndex()"), 6);
  std::filesystem::remove(file);
  // After the file is gone the answer falls back to -1. A remembered value would still say 6.
  EXPECT_EQ(value<int>("GetCurServerIndex()"), -1);
}

}  // namespace
}  // namespace cvbind::test
