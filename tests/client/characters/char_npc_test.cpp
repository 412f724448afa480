// NPCs and corpses: contact distances by type, state effects from the
// data folder's "objectState.xml", the tag rule through death and battle,
// hiding, the corpse's steps and loot, the gather box effect, the
// destruction order and the script members.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "char_texts_fixture.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/characters/object_state_table.h"
#include "client/data/sound_db.h"
#include "client/scripts/script_values.h"
#include "kind_points_fixture.h"
#include "support/capture_appender.h"
#include "support/data_config_mount.h"
#include "support/recording_audio.h"
#include "support/temp_dir.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharNPC;
using client::characters::CClientCharUser;
using orvix::kernel::bxMPID;
using Lines = std::vector<std::string>;

// Each test gets its own temporary folder, mounted as the data folder, with state effects for NPC
// 700 only. An NPC with another id therefore shows none, which several tests rely on to see other
// effects alone.
class CharNpcTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    ASSERT_TRUE(mount_.mounted());
    // The table is shared between tests, so whatever an earlier one read is dropped and this
    // folder's file counts.
    client::characters::resetObjectStateConfig();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before any test reads it.
    std::ofstream(disk_.path() / "objectState.xml")
        << "<root>\n"
           "<NPC id=\"700\">\n"
           " <state id=\"2\"><effect effectname=\"idle_glow\" effectpos=\"1\"/>"
           "<effect effectname=\"idle_flash\" effectpos=\"2\"/></state>\n"
           " <state id=\"7\"><effect effectname=\"dead_smoke\" effectpos=\"0\"/></state>\n"
           "</NPC>\n"
           "</root>\n";
    // Marks this effect as one that ends by itself, which decides whether the NPC keeps its number
    // for stopping it later.
    points_.autoStop["idle_flash"] = true;
  }
  void TearDown() override {
    // The trace functions capture locals of a test by reference. Clearing here covers a test that
    // an assertion ended before it reached its own reset.
    client::characters::setCharStepTrace(nullptr);
    client::characters::resetObjectStateConfig();
    // These values are shared, and the distance test changes one of them.
    client::scripts::scriptConfigValues() = client::scripts::ScriptConfigValues{};
    KindTest::TearDown();
  }
  orvix::test::TempDir disk_;
  // Declared after disk_ because it is built from that folder's root; the reverse order of
  // destruction then unmounts before the folder object goes.
  orvix::test::DataConfigMount mount_{disk_.root()};
};

TEST_F(CharNpcTest, ContactAndMoveToDistancesByType) {
  // Four distances appear: 10, 2, 15, and 5 for the types without one of their own. Types 211 and
  // 108 sit right after 210 and 107 and already fall back to 5.
  struct Case {
    uint32_t type, contact;
  } cases[] = {{107, 10}, {8, 10},   {106, 2},  {101, 2}, {4, 2}, {100, 5},
               {205, 15}, {201, 15}, {210, 15}, {211, 5}, {0, 5}, {108, 5}};
  for (const Case& k : cases) {
    CClientCharNPC npc;
    npc._nNPCType = k.type;
    EXPECT_EQ(npc.getContactDis(), k.contact) << k.type;
    // Without a configured percentage the NPC is approached to half its type's distance, so type
    // 107 with 10 gives 5.
    EXPECT_FLOAT_EQ(npc.getMoveToDis(), 0.5f * k.contact) << k.type;
  }
  client::scripts::scriptConfigValues().moveToNpcDistancePercent = 0.8f;
  CClientCharNPC npc;
  npc._nNPCType = 205;
  npc._nContactDis = 3;  // the field decides the contact, not the move-to distance
  EXPECT_EQ(npc.getContactDis(), 3u);
  // Type 205 has 15, and 15 times 0.8 is 12. Had the field been used, 3 times 0.8 would give 2.4.
  EXPECT_FLOAT_EQ(npc.getMoveToDis(), 12.0f);
}

TEST_F(CharNpcTest, KindIdentityAndNpcInformation) {
  CClientCharNPC npc;
  // The questions go through the base class, so they test the NPC's overrides the way general
  // character code reaches them.
  client::characters::CClientCharBase& base = npc;
  EXPECT_EQ(base.GetCharType(), client::characters::CHARTYPE_NPC);
  EXPECT_EQ(base.getType(), 2);
  base.setDBID(700);
  EXPECT_EQ(base.getDBID(), 700u);
  EXPECT_EQ(npc.getNPCFunctionId(), 0u);
  EXPECT_EQ(base.getMobType(), 0);
  EXPECT_FLOAT_EQ(base.getBodyWidth(), 0.0f);
  npc._nNPCFaction = 4;
  EXPECT_EQ(base.getFaction(), 4u);
  // The answer tells whether the faction changed: going from 4 to 9 is true, and setting 9 again
  // is false.
  EXPECT_TRUE(base.setFaction(9));
  EXPECT_EQ(base.getFaction(), 9u);
  EXPECT_FALSE(base.setFaction(9));
}

TEST_F(CharNpcTest, StateEffectsFollowTheState) {
  CClientCharNPC npc;
  npc.setDBID(700);
  // Written directly, so no effect starts yet and the next call is a real change of state.
  npc._eState = 1;
  npc.setState(2);
  // The effect that ends by itself is not kept.
  EXPECT_EQ(points_.take(),
            (Lines{"addEffect idle_glow 1 -> 100", "addEffect idle_flash 2 -> 101"}));
  // Number 101 belongs to the effect that ends by itself, so only 100 remains to be stopped on the
  // next change.
  EXPECT_EQ(npc._listStateEffect, (std::list<uint32_t>{100}));
  npc.setState(2);  // the same state again keeps the first call's effects
  EXPECT_EQ(points_.take(), Lines{});
  EXPECT_EQ(npc._listStateEffect, (std::list<uint32_t>{100}));
  // The old state's effect is stopped before the new one starts. The new number is 102, because
  // the unkept 101 was used up as well.
  npc.setState(7);
  EXPECT_EQ(points_.take(), (Lines{"stopEffect 100 0.5", "addEffect dead_smoke 0 -> 102"}));
  // Leaving the dead state counts as a revival, and its dust comes before the smoke is stopped;
  // the comparison of the lines fixes that order.
  npc.setState(4);  // no entry for this state; the revival plays its dust
  EXPECT_EQ(points_.take(), (Lines{"addEffect dust01 0 -> 103", "stopEffect 102 0.5"}));
  EXPECT_TRUE(npc._listStateEffect.empty());
  CClientCharNPC stranger;
  stranger.setDBID(5);
  // An NPC the file does not list is no failure: the answer is still true and no effect is
  // started.
  EXPECT_TRUE(stranger.SetStateCase(2));
  EXPECT_EQ(points_.take(), Lines{});
}

// The tag shown over the NPC: its slot's flags and its node under the
// head node.
bool tagShown(CClientCharNPC& npc, int32_t tag) {
  // Null when the NPC has no head node or one that cannot hold children; the tag then counts as
  // not hanging. The tag number must lie within the slot arrays.
  auto* head = dynamic_cast<orvix::engine::Group*>(npc._headNode.get());
  const bool hangs =
      head != nullptr && npc._aSlotRef[tag] != nullptr && npc._aSlotRef[tag]->getParent() == head;
  EXPECT_EQ(npc._abSlotFlagA[tag], npc._abSlotFlagB[tag]);
  EXPECT_EQ(hangs, npc._abSlotFlagB[tag] != 0);
  return npc._abSlotFlagB[tag] != 0;
}

// A freshly made NPC here has no head of its own to hang a tag on, so tests that look for a tag's
// node call this first.
void giveHeadNode(CClientCharNPC& npc) {
  npc._headNode = orvix::utils::AutoRef<orvix::engine::Ntransform>(
      q5Kernel_CreateObject("Ntransform", nullptr));
}

TEST_F(CharNpcTest, TagRuleThroughDeathAndBattle) {
  CClientCharNPC npc;
  giveHeadNode(npc);
  // The wanted tag is set once and never again below, so each return of the tag shows that the
  // number survived battle and death.
  npc._nTagIndex = 3;
  // The steps run in order on one NPC, each starting from the state the last one left. States 7
  // and 12 both hide the tag, and going from 12 to 2 is a revival with dust, while 2 to 4 is an
  // ordinary change without it.
  struct Step {
    const char* what;
    void (*act)(CClientCharNPC&);
    Lines seen;
    bool tag;
  } steps[] = {
      {"battle", [](CClientCharNPC& n) { n._bBattling = 1, n.onBattleStart(); }, {}, false},
      {"end", [](CClientCharNPC& n) { n._bBattling = 0, n.onBattleFinish(0); }, {}, true},
      {"dead", [](CClientCharNPC& n) { n.setState(7); }, {}, false},
      {"soul", [](CClientCharNPC& n) { n.setState(12); }, {}, false},
      {"alive", [](CClientCharNPC& n) { n.setState(2); }, {"addEffect dust01 0 -> 100"}, true},
      {"other", [](CClientCharNPC& n) { n.setState(4); }, {}, true},
  };
  // The NPC has no id from the state file, so the dust is the only effect that can appear in these
  // lines.
  for (const Step& s : steps) {
    s.act(npc);
    EXPECT_EQ(points_.take(), s.seen) << s.what;
    EXPECT_EQ(tagShown(npc, 3), s.tag) << s.what;
  }
}

TEST_F(CharNpcTest, RefreshTagAsksTheQuestScript) {
  // The script answers 5 for NPC 700 and -1 for any other, so changing the id below is enough to
  // switch the tag off.
  ASSERT_TRUE(run("Task = { onNPCShowTag = function(u, id) return id == 700 and 5 or -1 end }"));
  CClientCharNPC npc;
  giveHeadNode(npc);
  npc.setDBID(700);
  npc.refreshTag(true);
  EXPECT_EQ(npc._nTagIndex, 5);
  EXPECT_TRUE(tagShown(npc, 5));
  // Remembered to show that a second refresh uses the node again instead of building a new one.
  const orvix::engine::Node* node = npc._aSlotRef[5].get();
  npc.refreshTag(false);
  EXPECT_TRUE(tagShown(npc, 5));
  EXPECT_EQ(npc._aSlotRef[5].get(), node) << "the tag's node is kept";
  // The answer becomes -1, and the refresh must also take down tag 5, which the stored number no
  // longer names.
  npc.setDBID(9);
  npc.refreshTag(true);
  EXPECT_EQ(npc._nTagIndex, -1);
  EXPECT_FALSE(tagShown(npc, 5));
  EXPECT_EQ(points_.take(), Lines{});
}

// The selection dialog's question: true only when the quest script gives
// the NPC a text; a missing, wrong or raising script answers false with
// the line of its fault.
TEST_F(CharNpcTest, ClickAsksTheQuestScriptForTheNpcsText) {
  // False from the script is a valid way of saying there is no text. A number is not turned into
  // text: it is refused with a line that names its type.
  struct Case {
    const char* script;
    uint32_t dbid;
    bool answer;
    const char* line;  // expected in the log; null: none asked
  } cases[] = {
      {"Task = { onNPCClick = function(u, id) return id == 700 and 'Hello' or false end }", 700,
       true, nullptr},
      {"Task = { onNPCClick = function(u, id) return id == 700 and 'Hello' or false end }", 9,
       false, nullptr},
      {"Task = nil", 700, false, nullptr},
      {"Task = { onNPCClick = 3 }", 700, false, nullptr},
      {"Task = { onNPCClick = function() return 5 end }", 700, false,
       "Task.onNPCClick() return(type:number) error"},
      {"Task = { onNPCClick = function() error('no quest') end }", 700, false, "no quest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " " + std::to_string(c.dbid));
    ASSERT_TRUE(run(c.script));
    CClientCharNPC npc;
    npc.setDBID(c.dbid);
    // Made anew for each case, so a line logged by an earlier script cannot satisfy this one.
    orvix::test::CaptureAppender log;
    EXPECT_EQ(npc.onNPCClick(1), c.answer);
    if (c.line != nullptr) EXPECT_TRUE(log.contains(c.line)) << testing::PrintToString(log.lines());
  }
}

TEST_F(CharNpcTest, HiddenStateTakesTheNpcOutOfTheScene) {
  registerEffectTextNodes();
  CClientCharNPC npc;
  CClientCharNPC other;
  npc.AddEffectText("3", -1, 0);
  other.AddEffectText("4", -1, 3);
  ASSERT_EQ(client::characters::effectTextCount(), 2u);
  // Marks the text beforehand, so the later check can tell a refresh from a text that was simply
  // left alone.
  markHeadText(npc);
  npc.setState(15);
  EXPECT_EQ(npc._bVisible, 0);
  EXPECT_EQ(points_.take(), (Lines{}));
  // Hiding a character clears the floating texts of every character.
  EXPECT_EQ(client::characters::effectTextCount(), 0u);
  EXPECT_TRUE(headTextRefreshed(npc));
  EXPECT_EQ(npc._bHeadNameShown, 0);
}

TEST_F(CharNpcTest, ContactEndingClosesTheNpcDialog) {
  CClientCharNPC npc;
  // Set by hand, since no contact is opened here. Entering state 14 closes nothing; the dialog
  // closes when the NPC leaves that state.
  npc._bFacingContact = 1;
  npc.setState(14);
  EXPECT_EQ(points_.take(), Lines{});
  npc.setState(2);
  EXPECT_EQ(points_.take(), Lines{"closeNpcDialog"});
}

TEST_F(CharNpcTest, CorpseStepsInOrder) {
  ASSERT_TRUE(run("lua_buffer = { removeLuaBufferAll = function(a) rec('buffers', a) end }"));
  // The function is placed in the script function cache by hand, so the corpse's last step finds
  // the recording version defined above.
  client::scripts::cachedFunction("lua_buffer.removeLuaBufferAll") =
      luabind::globals(L)["lua_buffer"]["removeLuaBufferAll"];
  std::vector<std::string> steps;
  CClientCharNPC npc;
  npc.Name = "Wolf";
  // Starting from 50 makes the zeros after the call evidence that becoming a corpse cleared both
  // values.
  npc.MaxHP = npc.HP = 50;
  luabind::globals(L)["A"] = npc._objActor;
  client::characters::setCharStepTrace([&](std::string_view step) {
    // Other steps pass through the same trace, so only those starting with the seven characters
    // "corpse:" are kept.
    if (step.substr(0, 7) == "corpse:") steps.emplace_back(step);
  });
  npc.initAsCorpse(bxMPID(31, 2), false, true);
  // Taken off before the second corpse below, whose steps would otherwise be recorded too.
  client::characters::setCharStepTrace(nullptr);
  // The cache outlasts this test, so its hold on the test's Lua function is released.
  client::scripts::cachedFunction("lua_buffer.removeLuaBufferAll") = luabind::object();
  EXPECT_EQ(steps,
            (Lines{"corpse:1 identity", "corpse:2 contact", "corpse:3 position", "corpse:4 dead",
                   "corpse:5 loot", "corpse:6 name", "corpse:7 sound", "corpse:8 buffers"}));
  // The same object answered 2 as a living NPC; becoming a corpse changes its type in place, and
  // its name stays.
  EXPECT_EQ(npc.getType(), 6);
  EXPECT_EQ(npc.GetCharType(), client::characters::CHARTYPE_NPCCORPSE);
  EXPECT_EQ(npc.MPID, bxMPID(31, 2));
  EXPECT_EQ(npc.getContactDis(), 6u);
  EXPECT_EQ(npc.HP, 0);
  EXPECT_EQ(npc.MaxHP, 0);
  EXPECT_EQ(npc._eState, 7);
  EXPECT_EQ(npc.Name, "Wolf");
  EXPECT_EQ(calls(), Lines{"buffers A"});
  // A zero MPID keeps the one held.
  CClientCharNPC other;
  other.MPID = bxMPID(8, 0);
  other.initAsCorpse(bxMPID{}, false, true);
  EXPECT_EQ(other.MPID, bxMPID(8, 0));
}

// A sound the character plays follows the corpse; one the sound table no
// longer holds is forgotten with a line.
TEST_F(CharNpcTest, CorpseSoundsFollowTheCorpse) {
  cvdata::SoundDB& sounds = cvdata::SoundDB::instance();
  const uint32_t playing = sounds.playBuffer(std::make_shared<cvdata::test::TestBuffer>("hum.wav"),
                                             true, {0.0f, 0.0f, 0.0f}, false);
  ASSERT_NE(playing, 0u);
  CClientCharNPC npc;
  // One slot holds a sound that is really playing, the other a number the table does not have. The
  // first must keep its number and the second must become 0, with a single line logged for it.
  npc._anLinkedId[0] = playing;
  npc._anLinkedId[1] = playing + 100;
  log_.clear();
  npc.initAsCorpse(bxMPID(31, 2), false, true);
  EXPECT_EQ(npc._anLinkedId[0], playing);
  EXPECT_EQ(npc._anLinkedId[1], 0u);
  EXPECT_EQ(linesWith("[CClientCharNPC::initAsCorpse] <qorwen> resetSoundEntity return false!."),
            1);
  // The sound table is shared, so the sound started here is removed before other tests run.
  sounds.clear();
}

// The loot dialog's menu through the NPC's script members: entries with a
// caption (text or number), the reset and the popup; the chosen value
// reaches "LOOT_DLG.callBackOnPopMenu", and nothing is said without it.
TEST_F(CharNpcTest, LootMenuThroughTheScriptMembers) {
  CClientCharNPC npc;
  luabind::globals(L)["A"] = npc._objActor;
  // The item with a nil caption must vanish without stopping the script, while the number 12
  // becomes the caption '12'.
  ASSERT_TRUE(
      run("A._pUnit:resetPopMenu() A._pUnit:addPopMenuItem('Take', 3) "
          "A._pUnit:addPopMenuItem(nil, 4) A._pUnit:addPopMenuItem(12, 5) "
          "A._pUnit:popMenu(40, 50)"));
  EXPECT_EQ(points_.take(),
            (Lines{"menuReset", "menuItem 'Take' 3", "menuItem '12' 5", "menuPopup 40 50"}));
  // The popup leaves behind the function that receives the choice. It is checked first because
  // calling an empty one would throw.
  ASSERT_TRUE(points_.menuChosen);
  ASSERT_TRUE(run("LOOT_DLG = { callBackOnPopMenu = function(v) rec('chosen', v) end }"));
  points_.menuChosen(5);
  EXPECT_EQ(calls(), Lines{"chosen 5"});
  log_.clear();
  // Both a missing table and a table without the function are passed over silently, unlike the
  // loot scripts, which log.
  for (const char* missing : {"LOOT_DLG = nil", "LOOT_DLG = {}"}) {
    ASSERT_TRUE(run(missing));
    points_.menuChosen(3);
  }
  EXPECT_TRUE(log_.messages().empty());
  ASSERT_TRUE(run("A = nil"));
}

// (word, bit) -> whether the NPC has that activity tool, as the scripts
// ask it; the bit is taken modulo 32.
TEST_F(CharNpcTest, ActivityToolsByBit) {
  struct Case {
    uint32_t word;
    int32_t bit;
    bool has;
  };
  // The bit wraps in both directions: 33 becomes 1, which 0x2 has set, -1 becomes 31, the top bit,
  // and 64 becomes 0.
  const Case cases[] = {{0x5u, 0, true},         {0x5u, 1, false},       {0x5u, 2, true},
                        {0x80000000u, 31, true}, {0x2u, 33, true},       {0x80000000u, -1, true},
                        {0u, 7, false},          {0xFFFFFFFFu, 64, true}};
  CClientCharNPC npc;
  luabind::globals(L)["A"] = npc._objActor;
  for (const Case& c : cases) {
    npc._nActivityTool = c.word;
    EXPECT_EQ(npc.haveActivityTool(c.bit), c.has) << c.word << " " << c.bit;
    // The same question is asked again from Lua, so a binding that lost the sign or the result
    // would differ from the direct call.
    ASSERT_TRUE(run("probe = A._pUnit:haveActivityTool(" + std::to_string(c.bit) + ")"));
    EXPECT_EQ(luabind::object_cast<bool>(luabind::globals(L)["probe"]), c.has);
  }
  ASSERT_TRUE(run("A = nil probe = nil"));
}

TEST_F(CharNpcTest, LootRightCallsTheLootScriptsOnlyWithLoot) {
  ASSERT_TRUE(
      run("CORPSE_EFFECT = { changeLootEffect = function(a) rec('effect', a) end }\n"
          "BeginnersGuide = { onHaveLoot = function(a) rec('guide', a) end }"));
  // Both conditions are needed: the right to loot and something to take. When they hold, the
  // effect script runs before the guide script.
  struct Case {
    bool right, empty;
    Lines calls;
  } cases[] = {{true, true, {}}, {false, false, {}}, {true, false, {"effect A", "guide A"}}};
  for (const Case& k : cases) {
    CClientCharNPC npc;
    luabind::globals(L)["A"] = npc._objActor;
    // The recorded calls are emptied for each case, so each list holds only what this NPC caused.
    ASSERT_TRUE(run("calls = {}"));
    npc.setLootRight(k.right, k.empty);
    EXPECT_EQ(npc.bHaveRight, k.right);
    EXPECT_EQ(npc.bLootsEmpty, k.empty);
    EXPECT_EQ(calls(), k.calls) << k.right << k.empty;
  }
  // Missing and raising scripts log and go on.
  ASSERT_TRUE(
      run("CORPSE_EFFECT = nil; BeginnersGuide = { onHaveLoot = function() error('g') end }"));
  CClientCharNPC npc;
  log_.clear();
  npc.setLootRight(true, false);
  // Type 0 is Lua's nil, so the line tells that the table is missing.
  EXPECT_EQ(linesWith("[CORPSE_EFFECT]: nObjType(0) is not table!"), 1);
  EXPECT_EQ(linesWith(failureLine("CClientCharNPC::setLootRight", "")), 1);
  // The right is stored even though one script is missing and the other raises.
  EXPECT_EQ(npc.bHaveRight, 1);
}

TEST_F(CharNpcTest, LootEmptiedWhileTargetedClearsTheTarget) {
  CClientCharUser user(0);
  world_.user = &user;
  CClientCharNPC corpse;
  corpse.MPID = bxMPID(12, 1);
  corpse.nlootEffectID = 40;
  user.setTargetInfo(6, 2, corpse.MPID);
  // Reporting that loot remains must leave the target alone; only the change to empty drops it.
  corpse.setLootsEmpty(false);
  EXPECT_TRUE(user.hasTarget());
  corpse.setLootsEmpty(true);
  EXPECT_FALSE(user.hasTarget());
  EXPECT_EQ(user.TargetIndex, 127);
  // Besides clearing the target, emptying the corpse stops its loot effect, here number 40.
  EXPECT_EQ(points_.take(), Lines{"stopEffect 40 0.5"});
  // Another target stays.
  CClientCharNPC other;
  other.MPID = bxMPID(13, 1);
  // The first corpse is targeted again and a different one emptied, which shows that the MPID is
  // compared and not merely that some corpse ran out.
  user.setTargetInfo(6, 2, corpse.MPID);
  other.setLootsEmpty(true);
  EXPECT_TRUE(user.hasTarget());
  world_.user = nullptr;
}

TEST_F(CharNpcTest, GatherBoxEffectFromTheScript) {
  // Only a usable number becomes an effect. In Lua 1/0 is infinity rather than an error, and it
  // ends as 0 like a text, a missing table or a raising script.
  struct Case {
    const char* script;
    int32_t id;
  } cases[] = {{"gather = { clientDoBoxEffect = function(a) return 55 end }", 55},
               {"gather = { clientDoBoxEffect = function(a) return 1/0 end }", 0},
               {"gather = { clientDoBoxEffect = function(a) return 'x' end }", 0},
               {"gather = nil", 0},
               {"gather = { clientDoBoxEffect = function(a) error('b') end }", 0}};
  for (const Case& k : cases) {
    ASSERT_TRUE(run(k.script));
    CClientCharNPC node;
    node._nNPCType = 103;
    // The answer tells whether an effect was already held when the call began, so the first call
    // is false even when the script has just supplied 55. The second call then answers true.
    EXPECT_FALSE(node.doGatherBoxEffect()) << k.script;
    EXPECT_EQ(node._nGatherBoxEffectID, k.id) << k.script;
    if (k.id > 0) EXPECT_TRUE(node.doGatherBoxEffect());
  }
  points_.take();  // the first node stopped its effect when it went
  // A node the local player cannot gather at loses its effect.
  CClientCharNPC node;
  node._nNPCType = 4;
  EXPECT_FALSE(node.doGatherBoxEffect());
  node._nGatherBoxEffectID = 9;
  // The held effect makes the answer true by the same rule, though this very call stops it and
  // sets the number to 0.
  EXPECT_TRUE(node.doGatherBoxEffect());
  EXPECT_EQ(node._nGatherBoxEffectID, 0);
  EXPECT_EQ(points_.take(), Lines{"stopEffect 9 0.5"});
}

TEST_F(CharNpcTest, DestructionOrder) {
  std::vector<std::string> steps;
  {
    // Allocated by hand so that the delete below runs while the trace is set and still inside the
    // block.
    auto* npc = new CClientCharNPC;
    // The fields are filled so that the destructor has a loot bag, a box effect and state effects
    // to deal with.
    npc->_mpidLootBag = bxMPID(3, 0);
    npc->_nGatherBoxEffectID = 17;
    npc->_listStateEffect = {1, 2};
    client::characters::setCharStepTrace([&](std::string_view step) {
      // Keeps the NPC's own steps and the one step of the general destruction that must come after
      // them; other steps are left out.
      if (step.substr(0, 4) == "npc:" || step == "destroy:effects") steps.emplace_back(step);
    });
    delete npc;
    client::characters::setCharStepTrace(nullptr);
  }
  EXPECT_EQ(steps, (Lines{"npc:loot bag", "npc:gather box", "npc:actor", "npc:contact",
                          "npc:state effects", "destroy:effects"}));
  // The state effects are not stopped; the gather box effect is.
  EXPECT_EQ(points_.take(), Lines{"stopEffect 17 0.5"});
}

TEST_F(CharNpcTest, ScriptMembersReachTheNpc) {
  CClientCharNPC npc;
  npc.setDBID(700);
  npc.nlootEffectID = 21;
  luabind::globals(L)["A"] = npc._objActor;
  // bLootsEmpty goes through tostring because Lua cannot join a boolean to text. The fields are
  // then written from the script, and the checks on the C++ object show that the writes reach the
  // NPC itself, with true stored as 1.
  ASSERT_TRUE(
      run("local u = A._pUnit\n"
          "probe = tostring(u.bLootsEmpty) .. ' ' .. u.nlootEffectID .. ' ' .. u:GetDBID()\n"
          "u.nlootEffectID = 30; u.bHaveRight = true"));
  EXPECT_EQ(luabind::object_cast<std::string>(luabind::globals(L)["probe"]), "true 21 700");
  EXPECT_EQ(npc.nlootEffectID, 30);
  EXPECT_EQ(npc.bHaveRight, 1);
}

}  // namespace
}  // namespace cvchars::test
