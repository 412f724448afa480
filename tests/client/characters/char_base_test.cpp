// The character base: its defaults, creation counter, property accessors,
// the order of construction, update and destruction, the companions'
// follow step, the timers and the mends of the idle draws and the owner
// records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "client/characters/char_model_config.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "orvix/engine/ntransform.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/random.h"
#include "script/event_dispatcher.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CharacterWorld;
using orvix::math::Vector3f;

// A world that records what the characters ask of it.
class BaseRecordingWorld : public CharacterWorld {
 public:
  CClientCharBase* user = nullptr;
  // Returned for whatever id is looked up; the id itself is ignored.
  CClientCharBase* looked = nullptr;
  int32_t stage = 0;
  // These owners may already be deleted when a test looks at the list, so the pointers are only
  // counted or compared as addresses and never followed.
  std::vector<const CClientCharBase*> removedOwners;
  std::vector<CClientCharBase*> moved;

  CClientCharBase* GetUser() override { return user; }
  CClientCharBase* LookupChar(const orvix::kernel::bxMPID&) override { return looked; }
  int32_t getLevel() override { return 1; }
  int32_t getStage() override { return stage; }
  void onCharPositionChanged(CClientCharBase* c) override { moved.push_back(c); }
  void removeAttachedEffects(const CClientCharBase* owner) override {
    removedOwners.push_back(owner);
  }
};

// A character that records the update steps the later parts fill.
class BaseStepChar : public CClientCharBase {
 public:
  // The log is optional and belongs to the test. It has to outlive the character, because the
  // destructor writes to it.
  explicit BaseStepChar(int32_t kind, std::vector<std::string>* log = nullptr)
      : CClientCharBase(kind), log_(log) {}
  // This body runs before the base destructor, so Name can still be read. The line goes to the
  // outside log because seen dies with the object.
  ~BaseStepChar() override {
    if (log_ != nullptr) log_->push_back("deleted " + Name);
  }
  std::vector<std::string> seen;
  int32_t type = 0;

  int32_t getType() override { return type; }
  // Records the call and then runs the real update, which reaches the overrides below; their
  // entries in seen show what the base decided.
  bool update(float dt, int32_t a, int32_t b) override {
    seen.push_back("update");
    return CClientCharBase::update(dt, a, b);
  }

 protected:
  // Only records the request and doesn't call the base, so a test sees the decision to place a
  // companion without its effects.
  void placePetShow(bool lansquenet) override {
    seen.push_back(lansquenet ? "place lansquenet" : "place pet");
  }
  // Writes the target, the tolerance and then the run flag: "moveTo 1 2 3 5 1" is a run to (1, 2,
  // 3) with tolerance 5. Nothing moves, so distances set by a test stay as they are.
  int32_t moveToPos(const Vector3f& p, bool run, float tolerance) override {
    char text[96];
    std::snprintf(text, sizeof text, "moveTo %g %g %g %g %d", p.x, p.y, p.z, tolerance, run);
    seen.push_back(text);
    return 0;
  }
  void updateGroundMove(float) override { seen.push_back("ground"); }
  void updateHitInfos(float) override { seen.push_back("hits"); }
  // Unlike the other recorded steps this one goes on to the base, so the real end of the battle
  // still happens.
  void onBattleFinish(int32_t pending) override {
    seen.push_back("battle finish " + std::to_string(pending));
    CClientCharBase::onBattleFinish(pending);
  }
  void playIdleAction() override { seen.push_back("idle"); }

 private:
  std::vector<std::string>* log_;
};

class CharBaseTest : public ActorTest {
 protected:
  // The character code keeps plain pointers to these two fixture members, so they are installed
  // after the base fixture is up and withdrawn in TearDown before it goes down.
  void SetUp() override {
    ActorTest::SetUp();
    client::characters::setCharacterWorld(&world_);
    client::characters::setCharRandom(&random_);
  }
  void TearDown() override {
    // A test may leave its trace installed, and that trace refers to a local vector of the test.
    // It has to be dropped here before a later character calls it.
    client::characters::setCharStepTrace(nullptr);
    client::characters::setCharRandom(nullptr);
    client::characters::setCharacterWorld(nullptr);
    ActorTest::TearDown();
  }
  BaseRecordingWorld world_;
  // A fixed seed makes the draws the same on each run.
  orvix::kernel::RandomGenerator random_{12345};
};

TEST_F(CharBaseTest, NewCharacterHasTheDefaults) {
  BaseStepChar c(0);
  EXPECT_EQ(c.getLevel(), 1);
  EXPECT_EQ(c.getMaxHP(), 10);
  EXPECT_EQ(c.getMaxMP(), 10);
  EXPECT_EQ(c.getMaxEP(), 10);
  EXPECT_EQ(c.getMaxRage(), 10);
  EXPECT_EQ(c._eState, 2);
  EXPECT_EQ(c.TargetIndex, 127);
  EXPECT_FALSE(c.hasTarget());
  EXPECT_EQ(c._cSeatPos, 255);
  EXPECT_EQ(c._nHorseLook, -1);
  EXPECT_EQ(c._nNameColorDef, -1);
  EXPECT_EQ(c._nCharType, -1);
  EXPECT_EQ(c._vScale.x, 1.0f);
  EXPECT_EQ(c._vScale.y, 1.0f);
  EXPECT_EQ(c._vScale.z, 1.0f);
  EXPECT_FLOAT_EQ(c.Height, 1.9f);
  EXPECT_FLOAT_EQ(c._body._fBodyHeight, 1.9f);
  EXPECT_FLOAT_EQ(c._body._fBodyRadius, 0.5f);
  // With the default size the radius decides: 1.192 x 0.5 = 0.596, more than 0.3 x 1.9 = 0.57.
  EXPECT_NEAR(c._body._fStepHeight, 0.596f, 1e-6);
  // The delay is a whole number of seconds from 15 to 24, which is why the floor check below
  // holds.
  EXPECT_GE(c._fIdleSpeakDelay, 15.0f);
  EXPECT_LT(c._fIdleSpeakDelay, 25.0f);
  EXPECT_EQ(std::floor(c._fIdleSpeakDelay), c._fIdleSpeakDelay);
  // The actor table names the character, and the unit is read back from it.
  EXPECT_TRUE(run("assert(A == nil)"));
  luabind::globals(L)["A"] = c._objActor;
  luabind::globals(L)["U"] = c._objUnit;
  EXPECT_TRUE(run("assert(A._pUnit ~= nil and A._pUnit == U); U = nil"));
  EXPECT_TRUE(c._vPos.is_valid());
}

TEST_F(CharBaseTest, CreationIndicesAreOneApart) {
  // Reading the next index doesn't use it up: the first character still gets this very value, and
  // after two characters the counter stands two higher. Both kinds share the one counter.
  const uint32_t next = client::characters::nextCharIndex();
  BaseStepChar first(0);
  BaseStepChar second(2);
  EXPECT_EQ(first._nCharIndex, next);
  EXPECT_EQ(second._nCharIndex, first._nCharIndex + 1);
  EXPECT_EQ(client::characters::nextCharIndex(), next + 2);
}

// A setter limits the value it writes to the current maximum, but lowering the maximum leaves the
// value alone, so HP 7 stays above MaxHP 5. There is no lower bound either: EP takes -3. Only the
// HP and MaxHP writes reach the actor's updateObj; MP, EP and sex do not.
TEST_F(CharBaseTest, PropertySettersClampOnlyTheValue) {
  BaseStepChar c(0);
  define(c, "function A.updateObj(self, name) rec('updateObj', name) end");
  c.setHP(25);
  EXPECT_EQ(c.getHP(), 10);
  c.setHP(7);
  c.setMaxHP(5);
  EXPECT_EQ(c.getHP(), 7);
  EXPECT_EQ(c.getMaxHP(), 5);
  c.setMP(11);
  c.setEP(-3);
  EXPECT_EQ(c.getMP(), 10);
  EXPECT_EQ(c.getEP(), -3);
  c.setSex(-1);
  EXPECT_EQ(c.getSex(), -1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"updateObj HP", "updateObj HP", "updateObj MaxHP"}));
}

TEST_F(CharBaseTest, NewRegenerationRateSettlesTheOldOne) {
  BaseStepChar c(0);
  c.MaxHP = 1000;
  // The rate goes in before the timer, because setting a rate clears the timer.
  c.setHPRecover(4);
  c._anRecoverTime[0] = 2500;  // two whole seconds at rate 4
  c._afRecoverScale[0] = 1.5f;
  // Pays out the old rate before storing the new one: 2 whole seconds x 4 x 1.5 = 12, from an HP
  // of 0. The remaining 500 ms are dropped, since the timer returns to 0. At the new rate the
  // result would have been 27.
  c.setHPRecover(9);
  EXPECT_EQ(c.getHP(), 12);
  EXPECT_EQ(c._nHPRecover, 9);
  EXPECT_EQ(c._anRecoverTime[0], 0);
}

TEST_F(CharBaseTest, BodySizesAndTheirStepHeights) {
  // The step is the largest of 0.4, 0.3 x height and 1.192 x radius. Each case lets another one
  // win: 1.192 x 0.5 = 0.596, then the floor 0.4 over 0.15 and 0.119, then 0.3 x 3 = 0.9.
  struct Case {
    float height, radius, step;
  } cases[] = {{1.0f, 0.5f, 0.596f}, {0.5f, 0.1f, 0.4f}, {3.0f, 0.2f, 0.9f}};
  for (const Case& k : cases) {
    BaseStepChar c(0);
    ASSERT_TRUE(c.setBodySize(k.height, k.radius));
    EXPECT_NEAR(c._body._fStepHeight, k.step, 1e-5) << k.height << " " << k.radius;
    EXPECT_NEAR(c.getStepCheckHeight(), 0.9f * k.height, 1e-5);
  }
}

TEST_F(CharBaseTest, BuffIdsZeroAndNine) {
  BaseStepChar c(0);
  // Two records of 17 bytes, each an index byte followed by the id, whose low byte comes first.
  // Offsets 0 and 17 are therefore the indices and 18 is the second id.
  uint8_t body[2 * 17] = {};
  body[0] = 3;  // index 3, buff id 0: skipped
  body[17] = 5;
  body[18] = 9;  // index 5, buff id 9: the evil-PK mark
  // The result counts bytes read, not entries set: the skipped record still adds its 17, giving 34
  // with a count of 1.
  EXPECT_EQ(c.setBuffers(2, body, sizeof body), 34u);
  EXPECT_EQ(c._buffers.count, 1u);
  EXPECT_EQ(c._bEvilPK, 1);
  // The same entry sent again with another id must clear the mark, so the flag follows the latest
  // list and isn't kept from an earlier one.
  body[18] = 4;
  c.setBuffers(2, body, sizeof body);
  EXPECT_EQ(c._bEvilPK, 0);
}

TEST_F(CharBaseTest, UpdateRunsItsStepsInOrder) {
  std::vector<std::string> steps;
  // The trace is installed before the character is made, or the construction steps would be
  // missed. The vector is declared before the character too, so it is still there when the
  // destruction steps are traced.
  client::characters::setCharStepTrace([&](std::string_view s) { steps.emplace_back(s); });
  BaseStepChar c(0);
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "construct:actor", "construct:defaults", "construct:records",
                       "construct:body", "construct:unit", "construct:vectors", "construct:move"}));
  steps.clear();
  EXPECT_FALSE(c.update(0.1f, 0, 0));
  ASSERT_EQ(steps.size(), 22u);
  // Each step must begin with its own number, counted from 1. The space after the number keeps
  // "update:1" from matching "update:10".
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(steps[i].rfind("update:" + std::to_string(i + 1) + " ", 0), 0u) << steps[i];
  // The result of update follows the moving flag: false before this line, true after it.
  c._bMoving = 1;
  EXPECT_TRUE(c.update(0.1f, 0, 0));
  steps.clear();
}

TEST_F(CharBaseTest, DestructionRunsItsStepsInOrderInEveryStage) {
  for (int32_t stage : {0, 4}) {
    world_.stage = stage;
    world_.removedOwners.clear();
    std::vector<std::string> steps;
    auto* c = new BaseStepChar(0);
    // Kept only as an address, to compare with the recorded owner once the character is gone.
    const CClientCharBase* self = c;
    define(*c, "function A.destroy(self) rec('destroy') end");
    // The prefix filter keeps other steps out, so the list holds the destruction alone.
    client::characters::setCharStepTrace([&](std::string_view s) {
      if (s.rfind("destroy:", 0) == 0) steps.emplace_back(s);
    });
    delete c;
    // The trace writes into a vector local to this pass, so it has to go before the pass ends.
    client::characters::setCharStepTrace(nullptr);
    // The owner's records go, whatever the stage.
    EXPECT_EQ(world_.removedOwners, (std::vector<const CClientCharBase*>{self})) << stage;
    EXPECT_EQ(calls(), (std::vector<std::string>{"destroy"}));
    EXPECT_EQ(steps,
              (std::vector<std::string>{"destroy:effects", "destroy:actor", "destroy:transform",
                                        "destroy:scene", "destroy:pets", "destroy:widgets",
                                        "destroy:move", "destroy:icons", "destroy:members"}));
    // The recorded script calls outlive the character; without this reset the second stage would
    // find two "destroy" entries.
    run("calls = {}");
  }
}

// The character owns all four companions and deletes them in a fixed order, each pet or lansquenet
// before its spare. Only the companions get the log, so the owner adds no line, yet the world
// hears of five owners: the four and the character itself.
TEST_F(CharBaseTest, DestructionDeletesTheShownCompanions) {
  std::vector<std::string> deleted;
  auto* c = new BaseStepChar(0);
  c->_pPetShow = new BaseStepChar(0, &deleted);
  c->_pPetShow->Name = "pet";
  c->_pPetShowSpare = new BaseStepChar(0, &deleted);
  c->_pPetShowSpare->Name = "pet spare";
  c->_pLansquenetShow = new BaseStepChar(0, &deleted);
  c->_pLansquenetShow->Name = "lansquenet";
  c->_pLansquenetSpare = new BaseStepChar(0, &deleted);
  c->_pLansquenetSpare->Name = "spare";
  delete c;
  EXPECT_EQ(deleted, (std::vector<std::string>{"deleted pet", "deleted pet spare",
                                               "deleted lansquenet", "deleted spare"}));
  EXPECT_EQ(world_.removedOwners.size(), 5u);
}

// With the master at the origin, the pet's x is the distance. At 11 the companions are placed anew
// and nothing walks; at 6 the pet runs to the follow offset; at 4 it stays where it is. In these
// three cases the pet is still updated. A master of kind 2 neither places nor updates it.
TEST_F(CharBaseTest, ShownPetFollowsByDistance) {
  struct Case {
    int32_t kind;
    float distance;
    std::vector<std::string> master, pet;
  } cases[] = {
      {0, 11.0f, {"place pet", "place lansquenet"}, {"update"}},
      {0, 6.0f, {}, {"moveTo 1 2 3 5 1", "update"}},
      {0, 4.0f, {}, {"update"}},
      {2, 11.0f, {}, {}},
  };
  for (const Case& k : cases) {
    BaseStepChar master(k.kind);
    auto* pet = new BaseStepChar(0);
    master._pPetShow = pet;
    pet->_transform = orvix::utils::AutoRef<orvix::engine::Ntransform>(
        q5Kernel_CreateObject("Ntransform", nullptr));
    master._vPosition = Vector3f(0, 0, 0);
    // The master stands at the origin, so this offset is also the point the pet is sent to, (1, 2,
    // 3).
    master._vPetFollowOffset[0] = Vector3f(1, 2, 3);
    pet->_vPosition = Vector3f(k.distance, 0, 0);
    master.seen.clear();
    master.update(0.1f, 0, 0);
    // Only the placing steps are compared; the master also records others, such as its own update,
    // that don't matter here.
    std::vector<std::string> masterSteps;
    for (const std::string& s : master.seen)
      if (s.rfind("place", 0) == 0) masterSteps.push_back(s);
    std::vector<std::string> petSteps;
    for (const std::string& s : pet->seen)
      if (s == "update" || s.rfind("moveTo", 0) == 0) petSteps.push_back(s);
    EXPECT_EQ(masterSteps, k.master) << k.kind << " " << k.distance;
    EXPECT_EQ(petSteps, k.pet) << k.kind << " " << k.distance;
  }
}

TEST_F(CharBaseTest, BattleTimerEndsTheBattleOnTheFrameItRunsOut) {
  BaseStepChar c(0);
  // 0.5 and 0.25 are exact in binary, so the second frame brings the timer to exactly 0, and that
  // frame must already end the battle. The third frame checks that a spent timer doesn't end it
  // again.
  c._fBattleTime = 0.5f;
  c.update(0.25f, 0, 0);
  EXPECT_EQ(std::count(c.seen.begin(), c.seen.end(), "battle finish 0"), 0);
  c.update(0.25f, 0, 0);
  EXPECT_EQ(std::count(c.seen.begin(), c.seen.end(), "battle finish 0"), 1);
  c.update(0.25f, 0, 0);
  EXPECT_EQ(std::count(c.seen.begin(), c.seen.end(), "battle finish 0"), 1);
}

TEST_F(CharBaseTest, BattleStanceEndsThroughTheActor) {
  BaseStepChar c(0);
  define(c, "function A.setBattleState(self, a, m, b) rec('setBattleState', a, b) end");
  // The first frame leaves 0.05 and must stay silent; the second takes the timer below zero and
  // makes the one call. The stub records only its first and last arguments.
  c._fBattleLeaveTime = 0.15f;
  c.update(0.1f, 0, 0);
  EXPECT_TRUE(calls().empty());
  c.update(0.1f, 0, 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"setBattleState false false"}));
}

TEST_F(CharBaseTest, IdleAndSpeechDrawsWithAnEmptyRangeTakeTheMinimum) {
  // The upper end is exclusive, so 1000 to 1001 has one possible result, 1.0 s, but still draws. A
  // maximum equal to or below the minimum gives the minimum, as 500 to 100 gives 0.5 s.
  struct Case {
    int32_t minMs, maxMs;
    float seconds;
    bool draws;
  } cases[] = {{500, 500, 0.5f, false},
               {500, 100, 0.5f, false},
               {0, -7, 0.0f, false},
               {1000, 1001, 1.0f, true}};
  for (const Case& k : cases) {
    // A changed generator state is the sign that a number was drawn. An empty range has to leave
    // it alone, or later draws would shift.
    const uint32_t before = random_.state();
    EXPECT_FLOAT_EQ(CClientCharBase::rollIdleTime(k.minMs, k.maxMs), k.seconds);
    EXPECT_FLOAT_EQ(CClientCharBase::rollRandSoundTime(k.minMs, k.maxMs), k.seconds);
    EXPECT_EQ(random_.state() != before, k.draws) << k.minMs << " " << k.maxMs;
  }
  // A maximum of exactly 0 differs from one merely below the minimum: the result is 0 and not 0.5.
  EXPECT_EQ(CClientCharBase::rollIdleTime(500, 0), 0.0f);  // no idle range
  const float drawn = CClientCharBase::rollIdleTime(1000, 3000);
  EXPECT_GE(drawn, 1.0f);
  EXPECT_LT(drawn, 3.0f);
}

TEST_F(CharBaseTest, IdleTimerPlaysTheIdleActionWhenItRunsOut) {
  BaseStepChar c(0);
  // Equal ends leave no chance in the draw, so the timer is always 0.3 s.
  c._nIdleMinMs = 300;
  c._nIdleMaxMs = 300;
  // The frame that draws the time doesn't count it down, so 0.3 remains in full. The next frame
  // leaves about 0.1, and the one after that runs it out.
  c.update(0.1f, 0, 0);  // not positive: drawn
  EXPECT_FLOAT_EQ(c._fIdleTime, 0.3f);
  c.update(0.2f, 0, 0);
  EXPECT_EQ(std::count(c.seen.begin(), c.seen.end(), "idle"), 0);
  c.update(0.2f, 0, 0);
  EXPECT_EQ(std::count(c.seen.begin(), c.seen.end(), "idle"), 1);
}

// The timer runs out and is drawn again in both stages, but the actor is asked to speak in only
// one of them. Only the minimum is set, and the new time is that minimum, 2000 ms = 2.0 s.
TEST_F(CharBaseTest, SpeechTimerCallsTheActorOnlyInGame) {
  BaseStepChar c(0);
  define(c, "function A.playRandSound(self) rec('playRandSound') end");
  c._nSpeakMinMs = 2000;
  for (int32_t stage : {0, 4}) {
    world_.stage = stage;
    c._bRandSound = 1;
    c._fRandSoundTime = 0.05f;
    c.update(0.1f, 0, 0);
    EXPECT_FLOAT_EQ(c._fRandSoundTime, 2.0f);
  }
  EXPECT_EQ(calls(), (std::vector<std::string>{"playRandSound"}));
  // Without a minimum no new time comes out of the draw, and the sound flag is switched off
  // instead of the timer running out on every frame.
  c._nSpeakMinMs = 0;
  c._fRandSoundTime = 0.0f;
  c.update(0.1f, 0, 0);
  EXPECT_EQ(c._bRandSound, 0);
}

TEST_F(CharBaseTest, VehicleSizesItsBodyFromTheModelBoxOnce) {
  BaseStepChar c(0);
  c._nCharType = client::characters::CHARTYPE_VEHICLE;
  // Entries 3 to 5 are the extents of the model box, after its centre. Entry 4, the vertical one,
  // becomes the body height 2.0.
  c._modelBox[3] = 3.0f;
  c._modelBox[4] = 2.0f;
  c._modelBox[5] = 4.0f;
  c.update(0.1f, 0, 0);
  EXPECT_EQ(c._bBodySizeSet, 1);
  EXPECT_FLOAT_EQ(c._body._fBodyHeight, 2.0f);
  EXPECT_FLOAT_EQ(c._body._fBodyRadius, 2.5f);
  // An empty box would give no body: the size is refused and kept.
  BaseStepChar empty(0);
  empty._nCharType = client::characters::CHARTYPE_VEHICLE;
  empty.update(0.1f, 0, 0);
  EXPECT_FLOAT_EQ(empty._body._fBodyRadius, 0.5f);
}

// A transform whose box the test sets, standing for a figure's node.
class BoxedTransform : public orvix::engine::Ntransform {
 public:
  orvix::engine::Box testBox;
  // Reports the test's box as the computed bounds, so no real geometry is needed.
  bool updateBounds() override {
    box() = testBox;
    return true;
  }
};

// In the model's refresh window the metrics come from the model: the box
// of its node (here the transform) and the look's height, its dead height
// while dead; a look without a height leaves the height as it was when no
// bone answers. Without a node the box stays.
TEST_F(CharBaseTest, ModelMetricsTakeTheNodesBoxAndTheLooksHeight) {
  // Into the kernel's present factory (a name already there is kept).
  q5Kernel_RegisterObjectType(
      "BoxedTransform", []() -> orvix::kernel::q5Object* { return new BoxedTransform; },
      [](orvix::kernel::q5Object* object) { delete dynamic_cast<BoxedTransform*>(object); },
      &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
  orvix::utils::AutoRef<orvix::engine::Ntransform> node(q5Kernel_CreateObject("BoxedTransform"));
  auto* boxed = dynamic_cast<BoxedTransform*>(node.get());
  ASSERT_NE(boxed, nullptr);
  boxed->testBox.center[1] = 0.9f;
  boxed->testBox.extent[0] = 0.25f;
  boxed->testBox.extent[1] = 0.9f;
  boxed->testBox.extent[2] = 0.15f;
  // The characters below hold a plain pointer to this look, so it is declared before them and
  // outlives them.
  client::characters::CharModelConfig look;
  look._fHeight = 1.7f;
  look._fDeadHeight = 0.4f;
  BaseStepChar c(0);
  c._transform = node;
  c._pModelConfig = &look;
  struct Step {
    int32_t state;
    float height;  // the look's
    float expected;
  };
  // The passes share one character, so the order matters. The last look height, 5e-8, is not zero
  // but counts as no height, and the 0.4 from the dead state before it has to remain.
  for (const Step& step :
       {Step{2, 1.7f, 1.7f}, Step{7, 1.7f, 0.4f}, Step{12, 1.7f, 0.4f}, Step{2, 5e-8f, 0.4f}}) {
    SCOPED_TRACE(step.state);
    // A new frame tick and dirty bounds on each pass keep the node from answering with what it
    // worked out in the pass before.
    ++orvix::glrender::g_FrameTick;
    boxed->setBoundsDirty(true);
    look._fHeight = step.height;
    c._eState = step.state;
    c._bModelFlag = 1;
    // The window is still open after the 0.1 s of this update, so the metrics are taken on this
    // frame.
    c._fModelRefreshTime = 0.4f;
    c.update(0.1f, 0, 0);
    EXPECT_EQ(std::vector<float>(c._modelBox, c._modelBox + 6),
              (std::vector<float>{0.0f, 0.9f, 0.0f, 0.25f, 0.9f, 0.15f}));
    EXPECT_FLOAT_EQ(c.Height, step.expected);
    EXPECT_EQ(c._bModelFlag, 0);
  }
  // A character without a node still takes its height from the look; only the box needs the node.
  BaseStepChar bare(0);
  bare._pModelConfig = &look;
  look._fHeight = 1.6f;
  bare._fModelRefreshTime = 0.4f;
  bare.update(0.1f, 0, 0);
  EXPECT_FLOAT_EQ(bare.Height, 1.6f);
  EXPECT_EQ(std::vector<float>(bare._modelBox, bare._modelBox + 6), std::vector<float>(6, 0.0f));
  c._transform = nullptr;
}

TEST_F(CharBaseTest, UpdateExtraReportsTheMove) {
  std::vector<int32_t> events;
  // The handler lambda can't capture the local list, so it reaches it through this static pointer.
  static std::vector<int32_t>* sink = nullptr;
  sink = &events;
  orvix::kernel::EventDispatcher& dispatcher = orvix::kernel::getScriptListenerRegistry();
  dispatcher.regCustomEventHandler(
      client::characters::CUSTOMEVENT_PLAYER_MOVED, "charBaseTest",
      [](const orvix::kernel::CustomEvent* e, uint32_t) { sink->push_back(e->data1); }, 0);
  // The event depends on the type and the world hook on the kind: type 0 raises no event but still
  // calls the hook, while kind 2 raises the event and skips the hook.
  struct Case {
    int32_t kind, type;
    size_t events, hooks;
  } cases[] = {{0, 1, 1, 1}, {0, 0, 0, 1}, {2, 1, 1, 0}};
  for (const Case& k : cases) {
    events.clear();
    world_.moved.clear();
    BaseStepChar c(k.kind);
    c.type = k.type;
    c.updateExtra(false, Vector3f(4, 5, 6));
    dispatcher.dispatchCustomEvents();
    EXPECT_EQ(c._vPosition.y, 5.0f);
    EXPECT_EQ(events.size(), k.events) << k.kind << " " << k.type;
    EXPECT_EQ(world_.moved.size(), k.hooks) << k.kind << " " << k.type;
  }
  // The handler is taken away first and the sink cleared after it, because a handler still
  // registered would write through a null pointer.
  dispatcher.regCustomEventHandler(client::characters::CUSTOMEVENT_PLAYER_MOVED, "charBaseTest",
                                   nullptr, 0);
  dispatcher.dispatchCustomEvents();
  sink = nullptr;
}

TEST_F(CharBaseTest, CanUseSkillOnTargetAsksTheActor) {
  BaseStepChar c(0);
  EXPECT_FALSE(c.canUseSkillOnTarget(5, 1, 2));  // no member
  define(c, "function A.canUseSkillOnTarget(self, s, a, b) rec('can', s, a, b) return s == 5 end");
  // Skill 0 is refused before the actor is asked, which is why no "can 0" stands among the
  // recorded calls.
  EXPECT_FALSE(c.canUseSkillOnTarget(0, 1, 2));
  EXPECT_TRUE(c.canUseSkillOnTarget(5, 1, 2));
  EXPECT_FALSE(c.canUseSkillOnTarget(6, 1, 2));
  EXPECT_EQ(calls(), (std::vector<std::string>{"can 5 1 2", "can 6 1 2"}));
  // Once the character is destroyed the answer is false again, though the same skill was accepted
  // before.
  c.destroy();
  EXPECT_FALSE(c.canUseSkillOnTarget(5, 1, 2));
}

TEST_F(CharBaseTest, AppendAndRemoveHangNodesUnderTheModelNode) {
  BaseStepChar c(0);
  orvix::utils::AutoRef<orvix::engine::Ntransform> child(
      q5Kernel_CreateObject("Ntransform", nullptr));
  EXPECT_FALSE(c.Append(child.get()));  // no model node yet
  c._modelNode = orvix::utils::AutoRef<orvix::engine::Ntransform>(
      q5Kernel_CreateObject("Ntransform", nullptr));
  // The flag is cleared before each operation, so a 1 afterwards can only come from the Append or
  // Remove under test.
  c._bTransformDirty = 0;
  EXPECT_TRUE(c.Append(child.get()));
  EXPECT_EQ(c._bTransformDirty, 1);
  EXPECT_EQ(child->getParent(), c._modelNode.get());
  // Only the model node carries the owner. ownerOfNode has to climb from the child through its
  // parents to find it, and finds nothing once the child is removed.
  c._modelNode->setUserData(&c);
  EXPECT_EQ(CClientCharBase::ownerOfNode(child.get()), &c);
  c._bTransformDirty = 0;
  EXPECT_TRUE(c.Remove(child.get()));
  EXPECT_EQ(c._bTransformDirty, 1);
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_EQ(CClientCharBase::ownerOfNode(child.get()), nullptr);
}

TEST_F(CharBaseTest, EmptyWorldWritesOneLinePerName) {
  client::characters::setCharacterWorld(nullptr);
  // Each pass asks the absent world twice, once for the move and once for the attached effects
  // when the character is destroyed, so a line per call would give three of each.
  for (int i = 0; i < 3; ++i) {
    BaseStepChar c(0);
    c.updateExtra(false, Vector3f(1, 2, 3));
  }
  int moved = 0, effects = 0;
  for (const std::string& line : log_.lines()) {
    moved += line.find("onCharPositionChanged") != std::string::npos;
    effects += line.find("removeAttachedEffects") != std::string::npos;
  }
  // At most one, not exactly one: a line written once per name may already have been spent by an
  // earlier test in the same process.
  EXPECT_LE(moved, 1);
  EXPECT_LE(effects, 1);
  client::characters::setCharacterWorld(&world_);
}

}  // namespace
}  // namespace cvchars::test
