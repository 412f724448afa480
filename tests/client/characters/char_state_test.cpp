// Character state, battle, target and regeneration: the revival dust, the
// battle lines, events and the local player's effects, the pending battle
// end, the target rules, the regeneration of players at set frame times,
// the model variant and the spell values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "char_hits_fixture.h"
#include "char_texts_fixture.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/scripts/cached_functions.h"
#include "client/scripts/script_values.h"
#include "kind_points_fixture.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/flat_objects.h"
#include "script/event_dispatcher.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharNPC;
using client::characters::CClientCharPet;
using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using orvix::kernel::bxMPID;
using Lines = std::vector<std::string>;

// The recording points with the battle and display parts noted too.
class StatePoints : public RecordingKindPoints {
 public:
  bool option46 = false;
  void addBattleChatLog(const char* text, bool npc, int32_t userState) override {
    // The flag is written through to_string, so a player's line reads "chat 'Ann enters battle' 0
    // 0" and an NPC's has 1 as its first number. Tests compare this exact text.
    seen.push_back("chat '" + std::string(text) + "' " + std::to_string(npc) + " " +
                   std::to_string(userState));
  }
  void setUserBattle(bool on) override {
    seen.push_back(std::string("userBattle ") + (on ? "1" : "0"));
  }
  // Only option 46 can be on, and only when a test sets the flag; a query for another bit gets
  // false.
  bool displayOption(int32_t bit) override { return bit == 46 && option46; }
  void setModelVariant(CClientCharBase&, int32_t variant) override {
    seen.push_back("variant " + std::to_string(variant));
  }
  void refreshPlayerPortraits(CClientCharBase&) override { seen.push_back("portraits"); }
};

// The list is a function-local static because the event handler below captures nothing and stays
// registered after the fixture that added it is gone.
std::vector<std::vector<int32_t>>& raisedEvents() {
  static std::vector<std::vector<int32_t>> events;
  return events;
}

// Each test records through two channels: display calls go to state_ and are read with take(),
// while custom events go to the static list and are read with events(). Both reads empty their
// record, so an expectation covers only what happened since the previous read.
class CharStateTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    registerEffectTextNodes();
    client::characters::setCharKindPoints(&state_);
    orvix::kernel::EventDispatcher& dispatcher = orvix::kernel::getScriptListenerRegistry();
    // Events still queued from earlier work are delivered now, so that the clear() further down
    // drops them. Without this they would arrive at the first events() call of the new test.
    dispatcher.dispatchCustomEvents();
    // The static initializer runs once per process, so the handler is added a single time however
    // many tests use the fixture. A second registration could record events twice.
    static const bool registered = [] {
      for (uint32_t type : {42u, 43u})
        orvix::kernel::getScriptListenerRegistry().regCustomEventHandler(
            type, "charStateTest",
            [](const orvix::kernel::CustomEvent* e, uint32_t) {
              raisedEvents().push_back({static_cast<int32_t>(e->type), e->data1, e->data2});
            },
            0);
      return true;
    }();
    (void)registered;
    raisedEvents().clear();
    state_.strings["CHAR_BATTLE_START"] = "%s enters battle";
    state_.strings["CHAR_BATTLE_FINISH"] = "%s leaves battle";
  }
  // The effect texts, the effect table, the script config values and the cached function are
  // reached through static accessors and outlast the fixture. Whatever a test put there is reset
  // here, before the base fixture is torn down.
  void TearDown() override {
    CClientCharBase::clearEffectTexts();
    client::characters::magicEffectTable().clear();
    client::scripts::scriptConfigValues() = client::scripts::ScriptConfigValues{};
    client::scripts::cachedFunction("TARGET_OF_TARGET.onCharSetTarget") = luabind::object();
    KindTest::TearDown();
  }
  std::vector<std::vector<int32_t>> events() {
    // Raised events wait in the dispatcher until this call runs the handler. The exchange then
    // hands over the list and leaves an empty one, so a second call with nothing new returns no
    // rows.
    orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
    return std::exchange(raisedEvents(), {});
  }
  StatePoints state_;
};

TEST_F(CharStateTest, RevivalPlaysTheDustOnlyWhenLeavingTheDeadStates) {
  CClientCharPlayer p(0);
  define(p, "function A.resetaction(self, v) rec('reset', v) end");
  // The steps run on one character, so each starts from the state the last one left. States 7 and
  // 12 both count as dead: going from 7 to 12 is no revival, going from 12 to 2 is, and going from
  // 2 to 4 leaves no dead state.
  struct Step {
    int32_t state;
    Lines seen, calls;
  } steps[] = {{7, {}, {}},
               {7, {}, {}},
               {12, {}, {}},
               {2, {"addEffect dust01 0 -> 100"}, {"reset REVIVE"}},
               {4, {}, {}}};
  for (const Step& s : steps) {
    ASSERT_TRUE(run("calls = {}"));
    p._fModelRefreshTime = 0.0f;
    p.setState(s.state);
    EXPECT_EQ(p._eState, s.state);
    EXPECT_EQ(state_.take(), s.seen) << s.state;
    EXPECT_EQ(calls(), s.calls) << s.state;
  }
  // The character is in state 4 here, so this is a fresh entry into a dead state. It starts the
  // 0.4 s model refresh time and sets the flag.
  p.setState(7);
  EXPECT_FLOAT_EQ(p._fModelRefreshTime, 0.4f);
  EXPECT_EQ(p._bModelFlag, 1);
}

TEST_F(CharStateTest, IdleTellsTheSkillBarTheSkillInUse) {
  CClientCharPlayer p(0);
  define(p,
         "function A.getSkillUsing(self) return 88 end\n"
         "function A.playerSkillBarChangeTime(self, a, b) rec('bar', a, b) end");
  // Starting at 4 makes the call below a real change into idle. The script is then given the skill
  // from getSkillUsing, 88, with -1 as the second value.
  p._eState = 4;
  p.setState(2);
  EXPECT_EQ(calls(), Lines{"bar 88 -1"});
}

TEST_F(CharStateTest, BattleStartAndDelayedFinish) {
  // The two times serve different phases: the first is how long a pending end waits before the
  // battle is over, the second is the countdown that starts once it is over.
  client::scripts::scriptConfigValues().waitBattleEndTime = 2.0f;
  client::scripts::scriptConfigValues().leaveBattleDelay = 3.0f;
  CClientCharPlayer p(0);
  p.Name = "Ann";
  p.setDBID(31);
  p.onBattleStart();
  EXPECT_EQ(p._bBattling, 1);
  EXPECT_EQ(state_.take(), Lines{"chat 'Ann enters battle' 0 0"});
  // The row is event type, data1, data2; the last is the DBID set above. The finish raises the
  // same row with type 43.
  EXPECT_EQ(events(), (std::vector<std::vector<int32_t>>{{42, 1, 31}}));
  p.onBattleFinish(1);
  EXPECT_EQ(p._bLeaveBattlePending, 1);
  EXPECT_FLOAT_EQ(p._fBattleTime, 2.0f);
  // A start during the pending end cancels it: no line, no event.
  p.onBattleStart();
  EXPECT_EQ(p._bLeaveBattlePending, 0);
  EXPECT_FLOAT_EQ(p._fBattleTime, 0.0f);
  EXPECT_EQ(state_.take(), Lines{});
  EXPECT_TRUE(events().empty());
  // The pending end completes from the update.
  p.onBattleFinish(1);
  // The wait is 2 s, so after 1 s the character is still battling. The next 1.5 s passes the end,
  // and only then do the line and the event appear.
  p.update(1.0f, 0, 0);
  EXPECT_EQ(p._bBattling, 1);
  p.update(1.5f, 0, 0);
  EXPECT_EQ(p._bBattling, 0);
  EXPECT_FLOAT_EQ(p._fBattleLeaveTime, 1.5f);  // 3 s, counted down by the same update
  EXPECT_EQ(state_.take(), Lines{"chat 'Ann leaves battle' 0 0"});
  EXPECT_EQ(events(), (std::vector<std::vector<int32_t>>{{43, 1, 31}}));
  // Nothing pending and out of battle: nothing.
  p.onBattleFinish(0);
  EXPECT_EQ(state_.take(), Lines{});
  EXPECT_TRUE(events().empty());
}

TEST_F(CharStateTest, BattleLineTakesOnlyTheNameAndIsCut) {
  // Only the first %s may take the name; the later %d and %s have no arguments behind them and
  // must not be read as if they had. The 80 x's alone push the text past the 63 characters that
  // are kept.
  state_.strings["CHAR_BATTLE_START"] = "%s %d %s " + std::string(80, 'x');
  CClientCharNPC npc;
  npc.Name = "Wolf";
  npc.onBattleStart();
  const Lines seen = state_.take();
  ASSERT_EQ(seen.size(), 1u);
  // The recorded entry starts with "chat '", six characters, and the text runs to the last quote.
  // Searching from the end keeps the cut right even if the text held a quote itself.
  const std::string line = seen[0].substr(6, seen[0].rfind('\'') - 6);
  EXPECT_EQ(line.size(), 63u);
  EXPECT_EQ(line.substr(0, 5), "Wolf ");
  EXPECT_EQ(seen[0].substr(seen[0].rfind('\'')), "' 1 0");
}

TEST_F(CharStateTest, BattleEffectsOnlyForTheLocalPlayerAndItsVehicle) {
  // The battle start and end effects of the magic effect table, placed in
  // the world.
  HitTables tables(state_.seen, {"battle_start", "battle_end"},
                   {{"magiceffect.xml",
                     "<effects><effect func=\"3001\" fx1=\"battle_start\" with1=\"0\" "
                     "playflag=\"2\"/><effect func=\"3002\" fx1=\"battle_end\" "
                     "with1=\"0\" playflag=\"2\"/></effects>"}});
  ASSERT_TRUE(tables.mounted());
  CClientCharUser user(0);
  CClientCharPlayer other(0), vehicle(0);
  vehicle._nCharType = client::characters::CHARTYPE_VEHICLE;
  vehicle.MPID = bxMPID(70, 0);
  world_.chars[vehicle.MPID.value()] = &vehicle;
  world_.user = &user;
  struct Case {
    CClientCharBase* who;
    bool effects;
  } cases[] = {{&user, true}, {&other, false}, {&vehicle, false}};
  // The vehicle gets the effects only in the second pass, when the local player's vehicle id names
  // it. The other player gets none in either pass.
  for (bool riding : {false, true}) {
    user._mpidVehicle = riding ? vehicle.MPID : bxMPID{};
    for (const Case& k : cases) {
      const bool effects = k.effects || (riding && k.who == &vehicle);
      // Clearing the flag makes each start a fresh one. The finish with 0 ends the battle at once,
      // so the end effect is seen without an update.
      k.who->_bBattling = 0;
      k.who->onBattleStart();
      k.who->onBattleFinish(0);
      Lines seen = state_.take();
      Lines expected;
      // The chat lines are not tied to the local player, so they are filtered out and only the
      // effects and the userBattle calls are compared.
      for (const std::string& line : seen)
        if (line.rfind("chat", 0) != 0) expected.push_back(line);
      EXPECT_EQ(expected, effects ? (Lines{"effect battle_start root", "userBattle 1",
                                           "effect battle_end root", "userBattle 0"})
                                  : Lines{})
          << riding;
    }
  }
  // The user is a local of this test, so the world must drop its pointer before the object is
  // destroyed.
  world_.user = nullptr;
}

// A vehicle that lets itself be targeted as the test says.
class SelectableVehicle : public CClientCharPlayer {
 public:
  SelectableVehicle() : CClientCharPlayer(0) {}
  // The target rule asks the vehicle through this virtual method, so flipping the field switches
  // between a vehicle that accepts and one that refuses.
  bool isSelectable() override { return selectable; }
  bool selectable = true;
};

TEST_F(CharStateTest, AVehicleOfNoVehicleKindIsNeverATarget) {
  CClientCharPlayer vehicle(0);
  vehicle._nCharType = client::characters::CHARTYPE_VEHICLE;
  vehicle.MPID = bxMPID(72, 0);
  // The vehicle is registered in the world, so the refusal below comes from isSelectable() and not
  // from a failed lookup by id.
  world_.chars[vehicle.MPID.value()] = &vehicle;
  EXPECT_FALSE(vehicle.isSelectable());
  CClientCharPlayer p(0);
  p.setTargetInfo(8, 2, vehicle.MPID);
  EXPECT_EQ(p.TargetType, 0);
  EXPECT_EQ(p.TargetID, bxMPID{});
  CClientCharPlayer player(0);
  EXPECT_TRUE(player.isSelectable());
  world_.chars.erase(vehicle.MPID.value());
}

TEST_F(CharStateTest, TargetRules) {
  ASSERT_TRUE(
      run("TARGET_OF_TARGET = { onCharSetTarget = function(u, t, id) rec('tot', t, tostring(id)) "
          "end }"));
  // The call goes through the cached function, so defining the script global alone would not be
  // enough; the cache entry is filled by hand.
  client::scripts::cachedFunction("TARGET_OF_TARGET.onCharSetTarget") =
      luabind::globals(L)["TARGET_OF_TARGET"]["onCharSetTarget"];
  SelectableVehicle vehicle;
  vehicle._nCharType = client::characters::CHARTYPE_VEHICLE;
  vehicle.MPID = bxMPID(70, 0);
  world_.chars[vehicle.MPID.value()] = &vehicle;
  struct Case {
    uint8_t type;
    bxMPID id;
    bool targetable;
    uint8_t storedType;
    bxMPID storedId;
    Lines calls;
  } cases[] = {
      {3, {5, 0}, true, 3, {5, 0}, {"tot 3 5"}},
      {3, {5, 0}, true, 3, {5, 0}, {}},  // the same target: nothing
      {9, {6, 0}, true, 0, {6, 0}, {"tot 9 6"}},
      {8, {71, 0}, true, 0, {6, 0}, {}},   // no such vehicle
      {8, {70, 0}, false, 0, {6, 0}, {}},  // it refuses
      {8, {70, 0}, true, 8, {70, 0}, {"tot 8 70"}},
  };
  // One character runs all the cases, so their order matters. Type 9 stores its id but a type of
  // 0, though the script is still told 9. The two refused vehicles after it leave that 0 and id 6
  // untouched.
  CClientCharPlayer p(0);
  for (const Case& k : cases) {
    vehicle.selectable = k.targetable;
    ASSERT_TRUE(run("calls = {}"));
    p.setTargetInfo(k.type, 2, k.id);
    EXPECT_EQ(p.TargetType, k.storedType) << int(k.type);
    EXPECT_EQ(p.TargetID, k.storedId) << int(k.type);
    EXPECT_EQ(calls(), k.calls) << int(k.type);
  }
  // The local player tells nobody.
  CClientCharUser user(0);
  world_.user = &user;
  ASSERT_TRUE(run("calls = {}"));
  user.setTargetInfo(3, 1, bxMPID(9, 0));
  EXPECT_EQ(user.TargetType, 3);
  EXPECT_TRUE(calls().empty());
  world_.user = nullptr;
}

// A player with every resource at 50 of 100 and each rate 1.
void halfFull(CClientCharBase& c, int32_t classes, int32_t state) {
  // Starting at 50 of 100 leaves room for a gain of 2, so the maximum does not hide a result.
  c.MaxHP = c.MaxMP = c.MaxEP = c.MaxRage = 100;
  c.HP = c.MP = c.EP = c.Rage = 50;
  c._nHPRecover = c._nMPRecover = c._nEPRecover = c._nRageRecover = 1;
  c.Classes = static_cast<uint8_t>(classes);
  c._eState = state;
}

TEST_F(CharStateTest, RegenerationByClassStateAndBattle) {
  enum Battle { Battling, Pending, Idle };
  for (int32_t classes = 1; classes <= 8; ++classes) {
    for (int32_t state : {2, 7, 12}) {
      for (Battle battle : {Battling, Pending, Idle}) {
        CClientCharPlayer p(0);
        halfFull(p, classes, state);
        // A pending end keeps the battling flag set as well, and regeneration treats it as out of
        // battle. Only battling with no pending end holds HP and MP back.
        p._bBattling = battle != Idle;
        p._bLeaveBattlePending = battle == Pending;
        p.updateRecover(2.0f);
        // Two seconds at rate 1 give 2 points. For example, class 4 in state 2 while battling
        // keeps HP, MP and EP at 50 and gets Rage 52; with the end pending, HP and MP are 52 too.
        // In states 7 and 12 nothing rises.
        const bool dead = state != 2;
        const bool hold = battle == Battling;
        const bool ep = (classes == 1 || classes == 8) && !dead;
        const bool mp = (classes == 2 || classes == 4) && !dead && !hold;
        const std::string where = "class " + std::to_string(classes) + " state " +
                                  std::to_string(state) + " battle " + std::to_string(battle);
        EXPECT_EQ(p.HP, !dead && !hold ? 52 : 50) << where;
        EXPECT_EQ(p.EP, ep ? 52 : 50) << where;
        EXPECT_EQ(p.MP, mp ? 52 : 50) << where;
        EXPECT_EQ(p.Rage, !dead ? 52 : 50) << where;
      }
    }
  }
}

TEST_F(CharStateTest, RegenerationWaitsForTwoSecondsAndResetsWhenFull) {
  CClientCharPlayer p(0);
  halfFull(p, 3, 2);
  p.updateRecover(1.5f);
  EXPECT_EQ(p.HP, 50);
  // The counter is in milliseconds. Adding 750 to 1500 gives 2250; the 2000 ms tick pays 2 HP and
  // the remaining 250 carries over.
  EXPECT_EQ(p._anRecoverTime[0], 1500);
  p.updateRecover(0.75f);
  EXPECT_EQ(p.HP, 52);
  EXPECT_EQ(p._anRecoverTime[0], 250);
  p.HP = 100;
  // At full HP the counter drops to 0 instead of growing to 750, so a later loss of HP waits the
  // full two seconds again.
  p.updateRecover(0.5f);
  EXPECT_EQ(p._anRecoverTime[0], 0);
  // Only players regenerate here.
  CClientCharNPC npc;
  halfFull(npc, 3, 2);
  npc.updateRecover(5.0f);
  EXPECT_EQ(npc.HP, 50);
}

TEST_F(CharStateTest, FrameTimeThatIsNotFiniteOrNegativeCountsAsNothing) {
  for (float dt : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                   -3.0f, -std::numeric_limits<float>::infinity()}) {
    CClientCharPlayer p(0);
    halfFull(p, 3, 2);
    // At 1900 the counter is 100 ms short of a tick, so a bad frame time that slipped through as a
    // large value would show in HP, and a negative one in the counter.
    p._anRecoverTime[0] = 1900;
    p.updateRecover(dt);
    EXPECT_EQ(p._anRecoverTime[0], 1900) << dt;
    EXPECT_EQ(p.HP, 50) << dt;
  }
}

TEST_F(CharStateTest, RegenerationNumbersOnlyForTheLocalPlayerWithTheOption) {
  // The gains show as floating texts in the look of the HP and MP records.
  auto& records = client::characters::magicEffectTable();
  records[18].func = 18;
  records[18].effecttext = "+%d HP";
  records[19].func = 19;
  records[19].effecttext = "+%d MP";
  struct Case {
    bool user, option;
    Lines shown;
  } cases[] = {{true, true, {"+1 HP", "+2 MP"}}, {true, false, {}}, {false, true, {}}};
  for (const Case& k : cases) {
    state_.option46 = k.option;
    CClientCharUser user(0);
    CClientCharPlayer other(0);
    CClientCharBase& c = k.user ? static_cast<CClientCharBase&>(user) : other;
    halfFull(c, 2, 2);
    // HP goes from 50 to 51 and the text says +1, not the 2 of the tick. Class 2 also regenerates
    // MP, which has room for the full +2.
    c.MaxHP = 51;  // the gain shown is capped at the maximum
    c.updateRecover(2.0f);
    Lines shown;
    for (const client::characters::EffectTextView& text : client::characters::effectTextsNow()) {
      EXPECT_EQ(text.ownerIndex, c._nCharIndex);
      shown.push_back(text.node->getText());
    }
    EXPECT_EQ(shown, k.shown) << k.user << k.option;
    // The texts are shared by all characters, so they are cleared before the next case counts its
    // own.
    CClientCharBase::clearEffectTexts();
  }
}

TEST_F(CharStateTest, ModelVariantOnlyForPlayerModels) {
  CClientCharPlayer p(0);
  struct Case {
    int32_t kind, variant;
    Lines seen;
  } cases[] = {{3, 2, {}},  {1, 7, {}},
               {1, -1, {}}, {1, 2, {"variant 2", "portraits"}},
               {1, 2, {}},  {1, 0, {"variant 0", "portraits"}}};
  // The cases share one character. Kind 3 and the variants 7 and -1 are refused, and the second 2
  // is silent because that variant is already set.
  for (const Case& k : cases) {
    p._nAvatarKind = k.kind;
    p.setModelVariant(k.variant);
    EXPECT_EQ(state_.take(), k.seen) << k.kind << " " << k.variant;
  }
  // A character made as a preview changes its model without refreshing the portraits.
  CClientCharPlayer preview(client::characters::kCreatePreview);
  preview._nAvatarKind = 1;
  preview.setModelVariant(3);
  EXPECT_EQ(preview._nModelVariant, 3);
  EXPECT_EQ(state_.take(), Lines{"variant 3"});
}

TEST_F(CharStateTest, VisibilityHangsTheTransformUnderItsParent) {
  CClientCharPlayer p(0);
  orvix::utils::AutoRef<orvix::engine::Group> parent(q5Kernel_CreateObject("Group", nullptr));
  p._transform = orvix::utils::AutoRef<orvix::engine::Ntransform>(
      q5Kernel_CreateObject("Ntransform", nullptr));
  p._parentNode = orvix::utils::AutoRef<orvix::engine::Node>(parent.get());
  parent->append(orvix::utils::AutoRef<orvix::engine::Node>(p._transform.get()));
  // Each step shows one more floating text of another character first:
  // hiding clears every text, of every character. Every name shows while
  // the character is shown: the head text follows each change, and only a
  // change.
  CClientCharPlayer other(0);
  world_.showAll = true;
  p.Name = "P";
  struct Step {
    bool visible;
    size_t children;
    Lines seen;
    size_t texts;
    bool refreshed;
    int32_t nameShow;  // the name line's Show; -1: no line
  } steps[] = {{true, 1, {}, 1, false, -1},
               {false, 0, {}, 0, true, -1},
               {false, 0, {}, 1, false, -1},
               {true, 1, {}, 2, true, 1}};
  // The text count shows when hiding really happened. The first hide clears both texts, giving 0;
  // the second is no change, so the one just added stays; showing again clears nothing, so there
  // are 2.
  for (const Step& s : steps) {
    other.AddEffectText("8", -1, 0);
    markHeadText(p);
    p.setVisible(s.visible);
    EXPECT_EQ(p._bVisible, s.visible);
    EXPECT_EQ(parent->children().size(), s.children) << s.visible;
    EXPECT_EQ(state_.take(), s.seen) << s.visible;
    EXPECT_EQ(client::characters::effectTextCount(), s.texts) << s.visible;
    EXPECT_EQ(headTextRefreshed(p), s.refreshed) << s.visible;
    // No name line exists until the character is shown again after being hidden, hence the -1 in
    // the first three steps.
    EXPECT_EQ(p._aSceneNodes[0] != nullptr ? p._aSceneNodes[0]->getShow() : -1, s.nameShow)
        << s.visible;
  }
  EXPECT_EQ(p._bHeadNameShown, 1);
  p.setVisible(false);
  // Hiding keeps the name line's node and only turns its Show off.
  EXPECT_EQ(p._aSceneNodes[0]->getShow(), 0);
  EXPECT_EQ(p._bHeadNameShown, 0);
}

TEST_F(CharStateTest, HiddenPetsGoToTheirSparePointers) {
  ASSERT_TRUE(
      run("ClientPet_ExtDataInLua = { clearPetStarLevelIcon = function(p, i) "
          "rec('stars', p.Name, i) end }"));
  for (bool second : {false, true}) {
    ASSERT_TRUE(run("calls = {}"));
    CClientCharPlayer owner(0);
    auto* pet = new CClientCharPet(0, second);
    pet->Name = second ? "hired" : "pet";
    (second ? owner._pLansquenetShow : owner._pPetShow) = pet;
    // The index 3 is passed on to the script, which clears the star icon there. The pet object
    // itself is kept: it moves to the spare pointer and turns invisible.
    owner.HidePetShow(3, second);
    EXPECT_EQ(second ? owner._pLansquenetShow : owner._pPetShow, nullptr);
    EXPECT_EQ(second ? owner._pLansquenetSpare : owner._pPetShowSpare, pet);
    EXPECT_EQ(pet->_bVisible, 0);
    EXPECT_EQ(calls(), Lines{"stars " + pet->Name + " 3"});
    owner.HidePetShow(3, second);  // none shown: nothing
    EXPECT_EQ(calls().size(), 1u);
  }
  ASSERT_TRUE(run("ClientPet_ExtDataInLua = nil"));
}

TEST_F(CharStateTest, SpellValuesReachTheActor) {
  CClientCharPlayer p(0);
  define(p, "function A.setSpellValues(self, a, b, c, d, e, f, g) rec(a, b, c, d, e, f, g) end");
  // 0.5 and 1.25 are exact in binary, so the recorded text has no rounding digits.
  p.setSpellValues(1, -2, 3, 4, 0.5f, 1.25f, true);
  EXPECT_EQ(calls(), Lines{"1 -2 3 4 0.5 1.25 true"});
  CClientCharPlayer none(0);
  // This character has no script actor defined. The log is emptied first, so the count covers only
  // this call, which must pass without a script error.
  log_.clear();
  none.setSpellValues(1, 2, 3, 4, 0, 0, false);
  EXPECT_EQ(linesWith("[LUA]error"), 0);
}

}  // namespace
}  // namespace cvchars::test
