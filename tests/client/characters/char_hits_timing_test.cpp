// Hits on characters: the timing of a held hit (the scripts' hit time and
// push delay, each good, missing, raising and of the wrong type), the
// reaction actions, deaths and the dead tint, the local player's critical
// hit and quality results, a held hit whose attacker left, the model tint
// and its render object, and the blob shadow.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "char_hits_fixture.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_player.h"
#include "client/characters/model_effect_callback.h"
#include "client/scripts/cached_functions.h"
#include "client/scripts/script_values.h"
#include "orvix/engine/material/pass_draw_states.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/render_queue.h"
#include "orvix/glrender/render_types.h"
#include "orvix/glrender/shader.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/flat_objects.h"

namespace cvchars::test {
namespace {

using client::characters::AttackRecord;
using client::characters::CClientCharPlayer;
using Lines = std::vector<std::string>;

// A player whose reaction actions are noted instead of played.
class HitChar : public CClientCharPlayer {
 public:
  // The list is held by reference, so it has to outlive the character. The overrides note their
  // own name and do not call the base, so no action starts and no state changes through them.
  explicit HitChar(Lines& seen) : CClientCharPlayer(0), seen_(seen) {}
  void die(int32_t) override { seen_.push_back("die"); }
  void hurted(int32_t) override { seen_.push_back("hurted"); }
  void crtatkHurted(int32_t) override { seen_.push_back("crtatkHurted"); }
  void block(int32_t) override { seen_.push_back("block"); }
  void dodge(int32_t) override { seen_.push_back("dodge"); }
  bool hasHitModelEffect() override { return npc; }
  bool isUserControlled() override { return controlled; }
  using CClientCharPlayer::updateHitInfos;
  // Both flags start false. The fixture sets controlled on user_ alone, which makes it the local
  // player, and npc is switched on by the death test.
  bool npc = false, controlled = false;

 private:
  Lines& seen_;
};

// Func 16 is the ordinary hit, 154 is used as a second func for a critical one. The rows 204 to
// 207 name no effect, so what the local player shows for those results cannot come from this
// table.
constexpr const char* kMagicEffects =
    "<effects>"
    "<effect func=\"16\" havevalue=\"1\" fx1=\"spark\" with1=\"0\" playflag=\"2\"/>"
    "<effect func=\"154\" fx1=\"crit\" with1=\"0\" playflag=\"2\"/>"
    "<effect func=\"203\" fx1=\"spark\" with1=\"0\" playflag=\"2\"/>"
    "<effect func=\"204\"/><effect func=\"205\"/><effect func=\"206\"/><effect func=\"207\"/>"
    "</effects>";
// Func 18 has no row on purpose: the tint test uses it as a kind without a record. The 200 ms of
// func 16 are two updates of 0.1 s there.
constexpr const char* kHitModelEffects =
    "<effects><effect func=\"16\" r=\"1\" blend=\"0.5\" time=\"200\"/>"
    "<effect func=\"150\" r=\"0.2\" blend=\"1\" time=\"1000\"/></effects>";

class CharHitsTimingTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    // The effect names listed here are the ones the tests expect to see played. The recorder
    // writes into seen_, the same list the characters use.
    tables_ = std::make_unique<HitTables>(
        seen_, std::vector<std::string>{"spark", "crit", "pingzhisuccess01", "pingzhifail01"},
        std::map<std::string, std::string>{{"magiceffect.xml", kMagicEffects},
                                           {"hit_modeleffect.xml", kHitModelEffects}});
    ASSERT_TRUE(tables_->mounted());
    user_.controlled = true;
    user_.MPID = orvix::kernel::bxMPID(1, 1);
    attacker_->MPID = orvix::kernel::bxMPID(2, 1);
    target_.MPID = orvix::kernel::bxMPID(3, 1);
    world_.user = &user_;
    // The map is keyed by the MPID's value, so the MPIDs have to be set before this line. A hit
    // names its attacker by MPID in atk_, and this map is where that id leads to a character.
    for (HitChar* c : {&user_, attacker_.get(), &target_}) world_.chars[c->MPID.value()] = c;
    atk_.type = 1;
    atk_.mpid = attacker_->MPID;
    atk_.skillId = 301;
  }
  void TearDown() override {
    // The cached functions are global and hold Lua values. They are emptied here so that a later
    // test does not call the functions of this one.
    for (const char* name : {"Hit_effect.getDamageColor", "Hit_effect.playEffectInLua",
                             "Hit_effect.playComboHintEffect"})
      client::scripts::cachedFunction(name) = luabind::object();
    client::scripts::scriptConfigValues() = client::scripts::ScriptConfigValues{};
    EXPECT_TRUE(run("Ability = nil; Hit_effect = nil"));
    // The world points at characters that are members of this fixture, so the pointers are dropped
    // before the members go.
    world_.user = nullptr;
    world_.chars.clear();
    tables_.reset();
    KindTest::TearDown();
  }
  // Empties the list by exchange, so each call gives what was noted since the last one. The list
  // object itself stays the same, which keeps the references of the characters and the recorder
  // valid.
  Lines take() { return std::exchange(seen_, {}); }
  // The timing script's answer of the hit time in milliseconds.
  void hitTime(int32_t ms) {
    // Replaces the whole Ability table. An ASSERT in a helper leaves just the helper, so the test
    // goes on after a failure here.
    ASSERT_TRUE(
        run("Ability = {getHitTime = function() return {nTime = " + std::to_string(ms) + "} end}"));
  }

  // Reactions and effects land in one list, which lets a test check their order against each
  // other. It is declared before the tables and the characters because they refer to it, and
  // members are destroyed in reverse order.
  Lines seen_;
  std::unique_ptr<HitTables> tables_;
  HitChar user_{seen_}, target_{seen_};
  // On the heap, unlike the other two, so that a test can destroy the attacker while a hit is
  // still held.
  std::unique_ptr<HitChar> attacker_ = std::make_unique<HitChar>(seen_);
  AttackRecord atk_;
};

// The hit plays in two halves: the reaction and the tint shortly before the hit point, the effect
// at it. After 0.4 s a delay of 0.1 s is left and nothing has played; with 0.0005 s left the first
// half has.
TEST_F(CharHitsTimingTest, AHitAt500MsPlaysItsStartHalfFirstAndItsHitHalfAtTheHitPoint) {
  hitTime(500);
  target_.AddMagicEffect(16, 12, 0, &atk_);
  ASSERT_EQ(target_._listHitInfo.size(), 1u);
  EXPECT_FLOAT_EQ(target_._listHitInfo.front().delay, 0.5f);  // no bone model: no 0.1
  EXPECT_TRUE(take().empty());
  target_.updateHitInfos(0.2f);
  target_.updateHitInfos(0.2f);
  EXPECT_TRUE(take().empty());
  target_.updateHitInfos(0.0995f);  // delay 0.0005: the start half alone
  EXPECT_EQ(take(), Lines{"hurted"});
  EXPECT_EQ(target_._nModelEffectKind, 16u);
  // Takes the delay from 0.0005 s to below zero, which plays the second half and removes the entry
  // from the list.
  target_.updateHitInfos(0.001f);
  EXPECT_EQ(take(), Lines{"effect spark root"});
  EXPECT_TRUE(target_._listHitInfo.empty());
}

// The 300 ms of the script become a wait of 0.5 s, so 0.2 s are added to the answer. Here there is
// no hit time, and both halves come in the same update once the wait is over.
TEST_F(CharHitsTimingTest, APushDelayOf300MsHoldsTheHitForHalfASecond) {
  define(*attacker_, "function A.pushHitInfo(self, skill, func) return 300 end");
  target_.AddMagicEffect(16, 12, 0, &atk_);
  ASSERT_EQ(target_._listHitInfo.size(), 1u);
  EXPECT_FLOAT_EQ(target_._listHitInfo.front().wait, 0.5f);
  // Leaves 0.05 s of the wait; the next update of 0.1 s goes past its end.
  target_.updateHitInfos(0.45f);
  EXPECT_TRUE(take().empty());
  target_.updateHitInfos(0.1f);
  EXPECT_EQ(take(), (Lines{"hurted", "effect spark root"}));
  EXPECT_TRUE(target_._listHitInfo.empty());
}

TEST_F(CharHitsTimingTest, TimingScriptsGoodMissingRaisingAndOfTheWrongType) {
  struct Case {
    const char* script;
    // True where a usable time came back from either script, so the hit is held; false where it
    // plays within the call.
    bool queued;
    // Null leaves the log unchecked for that case; it does not claim that nothing was written.
    const char* failure;  // the label of the failure line, or null
  } cases[] = {
      {"Ability = {getHitTime = function() return {nTime = 300, nFromPos = 2} end}", true, nullptr},
      {"Ability = nil", false, nullptr},
      {"Ability = {getHitTime = function() error('boom') end}", false,
       "get ability hit point time"},
      {"Ability = {getHitTime = 5}", false, nullptr},
      {"Ability = {getHitTime = function() return 'soon' end}", false, nullptr},
      {"Ability = {getHitTime = function() return {nTime = 'x'} end}", false, nullptr},
      // Numbers that are not finite or do not fit leave the timing as it was.
      {"Ability = {getHitTime = function() return {nTime = math.huge} end}", false, nullptr},
      {"Ability = {getHitTime = function() return {nTime = 0/0} end}", false, nullptr},
      {"Ability = {getHitTime = function() return {nTime = 1e300} end}", false, nullptr},
      {"Ability = {getHitTime = function() return {nTime = 300, nFromPos = 1e300, nFunc = 0/0, "
       "nFunc1 = -math.huge} end}",
       true, nullptr},
      {"Ability = nil; function A.pushHitInfo() return 100 end", true, nullptr},
      {"Ability = nil; function A.pushHitInfo() error('push') end", false, "pushHitInfo"},
      {"Ability = nil; function A.pushHitInfo() return 'soon' end", false, nullptr},
      {"Ability = nil; A.pushHitInfo = 7", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The attacker stays the same through the cases, so a pushHitInfo of an earlier one has to be
    // taken away first. Ability needs no such step, since each script assigns it anew.
    define(*attacker_, "A.pushHitInfo = nil");
    define(*attacker_, c.script);
    log_.clear();
    target_.AddMagicEffect(16, 12, 0, &atk_);
    // The case with nTime = 300 and three unusable fields is still held: a bad field is dropped by
    // itself and does not spoil the good time.
    EXPECT_EQ(target_._listHitInfo.size(), c.queued ? 1u : 0u);
    if (!c.queued) EXPECT_EQ(take(), (Lines{"hurted", "effect spark root"}));
    if (c.failure != nullptr) EXPECT_EQ(linesWith(failureLine(c.failure, "")), 1);
    // Drops a held hit without playing it, so that the next case starts with an empty list.
    target_._listHitInfo.clear();
    take();
  }
}

TEST_F(CharHitsTimingTest, HitEffectScriptsGoodMissingRaisingAndOfTheWrongType) {
  // The local player's own hit shows every part.
  atk_.mpid = user_.MPID;
  struct Case {
    const char* script;
    // The strings are the function's label and the arguments it noted, so they check the order of
    // arguments too: the colour function gets the skill 301 before the func 16, the effect
    // function the func before the skill.
    Lines calls;
    int failures;
  } cases[] = {
      {"Hit_effect = {getDamageColor = function(s, f) rec('color', s, f) return {color = 5} "
       "end, playEffectInLua = function(a, t, f, s, p, f2) rec('inLua', f, s, p, f2) end, "
       "playComboHintEffect = function(a, f) rec('combo', f) end}",
       {"color 301 16", "inLua 16 301 -1 0", "combo 16"},
       0},
      {"Hit_effect = {}", {}, 0},
      {"Hit_effect = {getDamageColor = function() error('c') end, playEffectInLua = "
       "function() error('l') end, playComboHintEffect = function() error('h') end}",
       {},
       3},
      {"Hit_effect = {getDamageColor = 1, playEffectInLua = 'x', playComboHintEffect = {}}", {}, 0},
      // White written as 0xFFFFFFFF, and a style that fits no style.
      {"Hit_effect = {getDamageColor = function(s, f) rec('color', s, f) "
       "return {color = 4294967295, model = 1e300} end}",
       {"color 301 16"},
       0},
      {"Hit_effect = {getDamageColor = function(s, f) rec('color', s, f) "
       "return {color = 0/0, model = -math.huge} end}",
       {"color 301 16"},
       0},
  };
  // The last two scripts return numbers such as 1e300, NaN and minus infinity. The hit has to play
  // on as usual with them, without a failure line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(run(c.script));
    // The hit code takes these functions from the cache, so a new global table is not enough. A
    // name missing from the table puts nil into the cache, which also removes the function of the
    // case before.
    for (const char* name : {"getDamageColor", "playEffectInLua", "playComboHintEffect"})
      client::scripts::cachedFunction((std::string("Hit_effect.") + name).c_str()) =
          luabind::globals(L)["Hit_effect"][name];
    ASSERT_TRUE(run("calls = {}"));
    log_.clear();
    target_.AddMagicEffect(16, 12, 0, &atk_);
    EXPECT_EQ(calls(), c.calls);
    // Checked for zero as well, so a missing function or a value that is no function must pass
    // without a line. Each raising function writes its own, which makes three.
    EXPECT_EQ(linesWith("[LUA]error occurred when call [CClientCharBase::AddMagicEffect]"),
              c.failures);
    EXPECT_EQ(take(), (Lines{"hurted", "effect spark root"}));  // the rest plays on
  }
}

// The func picks the reaction, and the character's state can suppress it: func 179 gives "hurted"
// in state 2 and nothing in state 12. Func 18 gives none, not even with 154 as its second func.
TEST_F(CharHitsTimingTest, TheReactionActionOfEachResult) {
  struct Case {
    int16_t func;
    int32_t func2, state;
    bool selfHit, shift;
    Lines seen;
  } cases[] = {
      {152, 0, 2, false, false, {"block"}},
      {151, 0, 2, false, false, {"dodge"}},
      {151, 0, 2, false, true, {"dodge"}},  // with the shift: action 31 timed first
      {179, 0, 2, false, false, {"hurted"}},
      {179, 0, 12, false, false, {}},  // the dead are not hurt
      {16, 0, 2, true, false, {}},     // nor the local player by itself
      {18, 0, 2, false, false, {}},    // a heal
      {18, 154, 2, false, false, {}},  // a critical heal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.func) + " " + std::to_string(c.state));
    HitChar& who = c.selfHit ? user_ : target_;
    who._eState = c.state;
    who._bLanded = 1;
    // Cleared in each case, because the check after the hit expects it to be set by the shift
    // alone.
    who._bActionTimed = 0;
    // Written in each case, so the shift switched on for one dodge does not carry over into the
    // next case.
    client::scripts::scriptConfigValues().charShiftOn = c.shift;
    client::scripts::scriptConfigValues().charShiftTimeTotal = 0.75f;
    atk_.mpid = c.selfHit ? user_.MPID : attacker_->MPID;
    who.AddMagicEffect(c.func, 0, c.func2, &atk_);
    Lines seen;
    // Leaves out the lines that begin with "effect" or "attach", since this test is about
    // reactions. Comparing rfind at position 0 tests the beginning of the line.
    for (const std::string& line : take())
      if (line.rfind("effect", 0) != 0 && line.rfind("attach", 0) != 0) seen.push_back(line);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(who._bActionTimed, c.shift ? 1 : 0);
    if (c.shift) {
      EXPECT_EQ(who._nTimedAction, 31);
      EXPECT_FLOAT_EQ(who._fActionTimeLimit, 0.75f);
    }
    who._eState = 2;
  }
}

// Func 150 has no row among the magic effects, so the "spark" of this death can come only from
// func2, which is 16. The tint does have a row for 150.
TEST_F(CharHitsTimingTest, ADeathShowsTheRecordOfFunc2AndTheNpcTintFiveFramesLater) {
  target_.npc = true;
  // Set by hand, because the die of HitChar just notes the call and does not change the state.
  target_._eState = 7;
  // Without an attack record there is no attacker whose scripts could give a time, so the death
  // plays at once.
  target_.AddMagicEffect(150, 0, 16, nullptr);
  EXPECT_EQ(take(), (Lines{"die", "effect spark root"}));
  EXPECT_EQ(target_._nHitEffectFrames, 5);
  EXPECT_EQ(target_._nModelEffectKind, 0u);  // no tint of the start half for a death
  // The steps are 1 ms long to show that frames are counted and not time: the tint appears at the
  // fifth update, after 5 ms in all.
  for (int frame = 1; frame <= 5; ++frame) {
    target_.update(0.001f, 0, 0);
    EXPECT_EQ(target_._nModelEffectKind, frame == 5 ? 150u : 0u) << frame;
  }
  // A dead NPC keeps the dead tint against a later hit.
  target_.playHitModelEffect(16);
  EXPECT_EQ(target_._nModelEffectKind, 150u);
  // A held death sets the time until it lands.
  hitTime(500);
  // With the attack record the same death is held for the 500 ms of the script, and the time is
  // set at once, before the hit lands.
  target_.AddMagicEffect(150, 0, 16, &atk_);
  EXPECT_FLOAT_EQ(target_._fDeadTime, 0.5f);
}

// Func2 154 makes the hit critical. From the local player it adds the "crit" effect and leaves the
// reaction out; from another attacker it plays crtatkHurted and adds no "crit". The "spark" of
// func 16 comes in both cases.
TEST_F(CharHitsTimingTest, TheLocalPlayersCriticalHitShowsTheCriticalEffectWithoutTheAction) {
  struct Case {
    HitChar* attacker;
    Lines seen;
  } cases[] = {
      {&user_, {"effect crit root", "effect spark root"}},
      {attacker_.get(), {"crtatkHurted", "effect spark root"}},
  };
  for (const Case& c : cases) {
    atk_.mpid = c.attacker->MPID;
    target_.AddMagicEffect(16, 30, 154, &atk_);
    EXPECT_EQ(take(), c.seen) << (c.attacker == &user_ ? "user" : "other");
  }
}

TEST_F(CharHitsTimingTest, TheLocalPlayersQualityResultsShowOnlyTheirEffect) {
  // The funcs 203 to 206 share the success effect and 207 has the failure one. They are attached
  // to Bip01, not played at the root.
  for (int16_t func = 203; func <= 207; ++func) {
    user_.AddMagicEffect(func, 5, 0, nullptr);
    EXPECT_EQ(take(),
              Lines{func == 207 ? "attach pingzhifail01 Bip01" : "attach pingzhisuccess01 Bip01"})
        << func;
  }
  // On a character other than the local player, 203 is an ordinary func and shows the "spark" of
  // its row in the table.
  target_.AddMagicEffect(203, 5, 0, nullptr);
  EXPECT_EQ(take(), Lines{"effect spark root"});
}

TEST_F(CharHitsTimingTest, AHeldHitWhoseAttackerLeftPlaysWithoutIt) {
  hitTime(500);
  ASSERT_TRUE(
      run("calls = {}; Hit_effect = {playComboHintEffect = function(a, f) "
          "rec('combo', f) end}"));
  client::scripts::cachedFunction("Hit_effect.playComboHintEffect") =
      luabind::globals(L)["Hit_effect"]["playComboHintEffect"];
  target_.AddMagicEffect(16, 12, 0, &atk_);
  ASSERT_EQ(target_._listHitInfo.size(), 1u);
  // The map holds plain pointers, so the entry goes before the character is destroyed. The held
  // hit has to cope with an id that leads nowhere.
  world_.chars.erase(attacker_->MPID.value());
  attacker_.reset();
  // Longer than the whole delay of 0.5 s, so both halves play in this one update.
  target_.updateHitInfos(0.6f);
  EXPECT_EQ(take(), (Lines{"hurted", "effect spark root"}));
  EXPECT_TRUE(calls().empty());  // no combo hint without the attacker
  EXPECT_TRUE(target_._listHitInfo.empty());
}

TEST_F(CharHitsTimingTest, TheTintGoesOnTheModelPartsAndComesOffWhenItsTimeIsUp) {
  target_._modelNode = orvix::utils::AutoRef<orvix::engine::Ntransform>(
      q5Kernel_CreateObject("Ntransform", nullptr));
  orvix::utils::AutoRef<orvix::engine::Ntransform> part(
      q5Kernel_CreateObject("Ntransform", nullptr));
  orvix::utils::AutoRef<orvix::engine::Node> leaf(q5Kernel_CreateObject("Node", nullptr));
  ASSERT_NE(target_._modelNode, nullptr);
  ASSERT_NE(leaf, nullptr);
  part->append(leaf);
  // The leaf now sits two levels under the model node, so the test shows that the tint goes down
  // through nested transforms.
  target_._modelNode->append(orvix::utils::AutoRef<orvix::engine::Node>(part.get()));
  target_.playHitModelEffect(16);
  EXPECT_EQ(target_._nModelEffectKind, 16u);
  EXPECT_EQ(target_._nModelEffectDelayMs, 200);
  ASSERT_NE(leaf->findRenderCallback("model_effect_normal"), nullptr);
  // Uses up 100 of the 200 ms, so the callback is still there. The second update brings the rest
  // to zero, which takes it off and sets the kind back to 0.
  target_.update(0.1f, 0, 0);
  EXPECT_NE(leaf->findRenderCallback("model_effect_normal"), nullptr);
  target_.update(0.1f, 0, 0);
  EXPECT_EQ(leaf->findRenderCallback("model_effect_normal"), nullptr);
  EXPECT_EQ(target_._nModelEffectKind, 0u);
  // No record or no kind: nothing.
  target_.playHitModelEffect(18);
  EXPECT_EQ(target_._nModelEffectKind, 0u);
}

// The strength falls in a straight line from the blend value to zero over the time: 0.5 at tick
// 1000, half of that after 100 of the 200 ms, and nothing at 1200.
TEST_F(CharHitsTimingTest, TheTintRenderObjectBlendsAndPutsBackThreeColours) {
  client::characters::RenderCallbackModelEffect tint("model_effect_fire");
  tint.set(1.0f, 0.0f, 0.0f, 0.5f, 200, 1000);
  EXPECT_FLOAT_EQ(tint.strengthAt(1000), 0.5f);
  EXPECT_FLOAT_EQ(tint.strengthAt(1100), 0.25f);
  EXPECT_FLOAT_EQ(tint.strengthAt(1200), 0.0f);
  // With a time of 0 the strength does not fade, so the result does not depend on how many ticks
  // pass before begin reads the clock.
  tint.set(1.0f, 0.0f, 0.0f, 0.5f, 0, orvix::kernel::GetTickMs());
  orvix::engine::PassDrawStates states;
  const orvix::engine::PassDrawStates before = states;
  tint.begin(nullptr, nullptr, nullptr, &states, nullptr);
  // Half strength towards red takes a diffuse green of 1 down to 0.5 and an emission red of 0 up
  // to 0.5.
  EXPECT_FLOAT_EQ(states.material.diffuse[1], 0.5f);
  EXPECT_FLOAT_EQ(states.material.emission[0], 0.5f);
  tint.end(nullptr, nullptr, nullptr, &states, nullptr);
  // Compared exactly and not within a tolerance: end has to put back the stored values, because
  // undoing the blend by arithmetic could leave small errors that add up over many draws.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(states.material.diffuse[i], before.material.diffuse[i]);
    EXPECT_EQ(states.material.ambient[i], before.material.ambient[i]);
    EXPECT_EQ(states.material.emission[i], before.material.emission[i]);
  }
  // An unlit pass is lit for the draw, so that it shows the colours.
  states.light = false;
  tint.begin(nullptr, nullptr, nullptr, &states, nullptr);
  EXPECT_TRUE(states.light);
  tint.end(nullptr, nullptr, nullptr, &states, nullptr);
  EXPECT_FALSE(states.light);
  // Without a states record nor an old-style shader nothing is touched.
  tint.begin(nullptr, nullptr, nullptr, nullptr, nullptr);
  tint.end(nullptr, nullptr, nullptr, nullptr, nullptr);
}

// An old-style shader whose first pass the test holds.
class OldShader : public orvix::glrender::IShader {
 public:
  OldShader() : IShader("tinted", nullptr), first(orvix::glrender::CreateShaderPass(nullptr)) {}
  // There is one pass; any other index gives null.
  orvix::glrender::IShaderPass* GetPass(int index) override {
    return index == 0 ? first.get() : nullptr;
  }
  std::unique_ptr<orvix::glrender::IShaderPass> first;
};

// A part drawn with an old-style shader has no states record: the flash
// adds a stage that adds its colour at its strength, taken off after the
// draw; a flash whose time is up, or a pass with every stage taken, gets
// none.
TEST_F(CharHitsTimingTest, TheTintAddsItsColourAsAStageOfAnOldStyleShaderPass) {
  using namespace orvix::glrender;
  OldShader shader;
  ASSERT_NE(shader.first, nullptr);
  ShaderPassDesc& desc = shader.first->Desc();
  // The shader's own stage is number 0, so the one added by the flash is number 1 and the count
  // becomes 2.
  desc.SetNumberStages(1);
  orvix::engine::RenderQueueEntry entry;
  entry.shader = &shader;
  client::characters::RenderCallbackModelEffect tint("model_effect_fire");
  tint.set(1.0f, 0.0f, 0.0f, 0.5f, 0, orvix::kernel::GetTickMs());
  tint.begin(nullptr, &entry, nullptr, nullptr, nullptr);
  ASSERT_EQ(desc.GetNumberStages(), 2);
  int op = 0, a1 = 0, a2 = 0, a3 = 0, scale = 0;
  // The stage adds a constant to the result of the stage before it. The constant is the colour
  // already multiplied by the strength, 1.0 x 0.5 = 0.5 in red, and its alpha of 1 leaves a
  // multiplied alpha unchanged.
  desc.GetColorOp(1, &op, &a1, &a2, &a3, &scale);
  EXPECT_EQ(op, TEXTUREOP_ADD);
  EXPECT_EQ(a1, TEXTUREARG_PREVIOUS);
  EXPECT_EQ(a2, TEXTUREARG_CONSTANT);
  desc.GetAlphaOp(1, &op, &a1, &a2, &a3, &scale);
  EXPECT_EQ(op, TEXTUREOP_MODULATE);
  const float* added = desc.GetConst(1);
  EXPECT_FLOAT_EQ(added[0], 0.5f);
  EXPECT_FLOAT_EQ(added[1], 0.0f);
  EXPECT_FLOAT_EQ(added[3], 1.0f);
  tint.end(nullptr, &entry, nullptr, nullptr, nullptr);
  EXPECT_EQ(desc.GetNumberStages(), 1);

  struct Case {
    const char* what;
    int stages;
    uint32_t setAgoMs;
  } const cases[] = {{"time up", 1, 500}, {"every stage taken", ShaderPassDesc::kMaxStages, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desc.SetNumberStages(c.stages);
    // The first case starts a flash of 200 ms 500 ms in the past, so it is over by 300 ms. The
    // second is fresh but finds no free stage.
    tint.set(1.0f, 0.0f, 0.0f, 0.5f, 200, orvix::kernel::GetTickMs() - c.setAgoMs);
    tint.begin(nullptr, &entry, nullptr, nullptr, nullptr);
    EXPECT_EQ(desc.GetNumberStages(), c.stages);
    // End must take off a stage only if begin added one; otherwise the pass would lose a stage of
    // its own.
    tint.end(nullptr, &entry, nullptr, nullptr, nullptr);
    EXPECT_EQ(desc.GetNumberStages(), c.stages);
  }
}

// The polygon class stands in for the effects' own where this program does
// not link them (registered once; registering again keeps one).
void registerPolygonStandIn() {
  if (q5Kernel_CreateObject("Npolygon", nullptr) != nullptr) return;
  // Static, because the registration takes its address, which has to stay valid after this
  // function returns.
  static orvix::kernel::ScriptInterfaceTable table;
  // A plain node is enough here: the shadow test looks at the class name, the parent and the cull
  // distance, not at any geometry.
  q5Kernel_RegisterObjectType(
      "Npolygon", []() -> orvix::kernel::q5Object* { return new orvix::engine::Node(); },
      [](orvix::kernel::q5Object* object) { delete dynamic_cast<orvix::engine::Node*>(object); },
      &table);
}

TEST_F(CharHitsTimingTest, TheShadowIsOnePolygonShownOnceAndRemovedWhenHidden) {
  registerPolygonStandIn();
  client::characters::EffectCase shadowed;
  shadowed.shadow = "shadow.dds";
  client::characters::CharModelConfig look;
  look._pEffectCase = &shadowed;
  target_._pModelConfig = &look;
  target_._transform = orvix::utils::AutoRef<orvix::engine::Ntransform>(
      q5Kernel_CreateObject("Ntransform", nullptr));
  ASSERT_NE(target_._transform, nullptr);
  target_.setShadowVisible(true);
  // The second call must find the shadow already there; a second polygon would show up in the
  // count of children.
  target_.setShadowVisible(true);
  ASSERT_NE(target_._shadowNode, nullptr);
  EXPECT_EQ(target_._transform->children().size(), 1u);
  EXPECT_EQ(target_._transform->children()[0], target_._shadowNode);
  EXPECT_STREQ(target_._shadowNode->GetClassName(), "Npolygon");
  EXPECT_EQ(target_._shadowNode->attribCullDistance(), -1.0f);  // never culled by distance
  target_.setShadowVisible(false);
  EXPECT_EQ(target_._shadowNode, nullptr);
  EXPECT_TRUE(target_._transform->children().empty());
  // A case without a shadow shows none.
  shadowed.shadow.clear();
  target_.setShadowVisible(true);
  EXPECT_EQ(target_._shadowNode, nullptr);
  // The look and its effect case are locals of this test, while target_ lives on into TearDown, so
  // the pointer is cleared before they go.
  target_._pModelConfig = nullptr;
}

}  // namespace
}  // namespace cvchars::test
