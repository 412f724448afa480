// The keyboard's movement update: the held keys, the mouse-steering flag
// and the modifiers choose the movement, turning and run-up abilities, and
// the first update after the keys stop driving them uses each stop once.
#include <gtest/gtest.h>

#include <cctype>

#include "keyboard_fixture.h"

namespace cvgame::world::test {
namespace {

using Calls = std::vector<std::string>;

struct MoveCase {
  const char* name;
  std::vector<uint32_t> keys;
  bool steering;  // the game object's mouse-steering flag
  // The order matters: movement comes before turning, as in RunForward and then TurnLeft for W+A.
  Calls used;     // the update with the keys held
  Calls stopped;  // the update after every key is released
};

// Where opposite keys are held together, W beats S, Q beats E and A beats D. A and D turn the
// player, but strafe like Q and E while the mouse steers. A run-up ends with two calls, StopRunUp
// and then StopMove. The rows with a modifier expect no stop, because nothing was started.
const MoveCase kMoves[] = {
    {"W", {letterKey('W')}, false, {"RunForward"}, {"StopMove"}},
    {"W+Q", {letterKey('W'), letterKey('Q')}, false, {"RunForwardLeft"}, {"StopMove"}},
    {"W+E", {letterKey('W'), letterKey('E')}, false, {"RunForwardRight"}, {"StopMove"}},
    {"Q+E+W",
     {letterKey('Q'), letterKey('E'), letterKey('W')},
     false,
     {"RunForwardLeft"},
     {"StopMove"}},
    {"S", {letterKey('S')}, false, {"RunBackward"}, {"StopMove"}},
    {"S+Q", {letterKey('S'), letterKey('Q')}, false, {"RunBackwardLeft"}, {"StopMove"}},
    {"S+E", {letterKey('S'), letterKey('E')}, false, {"RunBackwardRight"}, {"StopMove"}},
    {"W+S: forward wins", {letterKey('W'), letterKey('S')}, false, {"RunForward"}, {"StopMove"}},
    {"Q", {letterKey('Q')}, false, {"RunLeft"}, {"StopMove"}},
    {"E", {letterKey('E')}, false, {"RunRight"}, {"StopMove"}},
    {"Q+E: left wins", {letterKey('Q'), letterKey('E')}, false, {"RunLeft"}, {"StopMove"}},
    {"A turns", {letterKey('A')}, false, {"TurnLeft"}, {"stopTurn"}},
    {"D turns", {letterKey('D')}, false, {"TurnRight"}, {"stopTurn"}},
    {"A strafes while steering", {letterKey('A')}, true, {"RunLeft"}, {"StopMove"}},
    {"D strafes while steering", {letterKey('D')}, true, {"RunRight"}, {"StopMove"}},
    {"W+A turns",
     {letterKey('W'), letterKey('A')},
     false,
     {"RunForward", "TurnLeft"},
     {"StopMove", "stopTurn"}},
    {"W+A steering", {letterKey('W'), letterKey('A')}, true, {"RunForwardLeft"}, {"StopMove"}},
    {"A+D: left turn wins", {letterKey('A'), letterKey('D')}, false, {"TurnLeft"}, {"stopTurn"}},
    {"Space runs up", {kSpaceKey}, false, {"RunUp"}, {"StopRunUp", "StopMove"}},
    {"W with Ctrl", {letterKey('W'), kCtrlKey}, false, {}, {}},
    {"W with Alt", {letterKey('W'), kAltKey}, false, {}, {}},
    {"W with Shift", {letterKey('W'), kShiftKey}, false, {}, {}},
    {"nothing", {}, false, {}, {}},
};

class KeyboardMoveTest : public KeyboardTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(KeyboardMoveTest, UsesTheAbilityThenStopsOnce) {
  const MoveCase& c = GetParam();
  // Bit 32 of the input flags is the mouse-steering flag that the update reads.
  game_->m_nInputFlags = c.steering ? 32u : 0u;
  // The keys are only put into held_ and never pressed: update() asks the held-key source and does
  // not need abKeyDown. This also keeps Space from recording a jump here.
  held_.insert(c.keys.begin(), c.keys.end());
  EXPECT_EQ(frame(), c.used);
  held_.clear();
  EXPECT_EQ(frame(), c.stopped);
  // A third update with no keys shows that the stop is not repeated.
  EXPECT_EQ(frame(), Calls{});
}

// GoogleTest accepts only letters, digits and underscores in these names, so "W+S: forward wins"
// becomes W_S__forward_wins. Two rows whose names differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardMoveTest, ::testing::ValuesIn(kMoves), [](const auto& info) {
  std::string name;
  for (char c : std::string(info.param.name))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

TEST_F(KeyboardTest, AbilitiesGoThroughTheInputSlot) {
  held_.insert(letterKey('W'));
  frame();
  // In order: sync 1, force 0, fromInput 1.
  EXPECT_EQ(user_->lastArguments, "1,0,1");
}

TEST_F(KeyboardTest, HeldKeysRepeatTheAbilityEveryUpdate) {
  held_.insert(letterKey('S'));
  EXPECT_EQ(frame(), Calls{"RunBackward"});
  EXPECT_EQ(frame(), Calls{"RunBackward"});
  held_.clear();
  EXPECT_EQ(frame(), Calls{"StopMove"});
  EXPECT_EQ(frame(), Calls{});
}

// Codes 115, 117 and 119 act as modifiers just like the named Shift, Ctrl and Alt codes 116, 118
// and 120. W stays held throughout, so the stop comes from the modifier and not from a release.
TEST_F(KeyboardTest, AModifierStopsTheMoveInTheNextUpdate) {
  for (uint32_t modifier : {kCtrlKey, kAltKey, kShiftKey, 115u, 117u, 119u}) {
    SCOPED_TRACE(modifier);
    // Assigning the whole set also drops the modifier of the previous round.
    held_ = {letterKey('W')};
    EXPECT_EQ(frame(), Calls{"RunForward"});
    held_.insert(modifier);
    EXPECT_EQ(frame(), Calls{"StopMove"});
    EXPECT_EQ(frame(), Calls{});
  }
}

// The player records the request and then refuses it with 1. The keyboard notes a move or turn as
// running only when the ability is accepted, so the release brings neither StopMove nor stopTurn.
TEST_F(KeyboardTest, ARefusedAbilityNeedsNoStop) {
  user_->refused = {"RunForward", "TurnLeft"};
  held_ = {letterKey('W'), letterKey('A')};
  EXPECT_EQ(frame(), (Calls{"RunForward", "TurnLeft"}));
  held_.clear();
  EXPECT_EQ(frame(), Calls{});
}

// The jump is checked before the ability is asked for, so not even a refused RunUp is recorded.
TEST_F(KeyboardTest, NoRunUpWhileJumping) {
  user_->jumping = true;
  held_ = {kSpaceKey};
  EXPECT_EQ(frame(), Calls{});
  EXPECT_EQ(keys_.bRunningUp, 0);
}

// A run-up that starts, and one that stops, make the next position report
// due (the report time goes back to 0); one that goes on does not.
TEST_F(KeyboardTest, ARunUpsStartAndStopMakeTheNextReportDue) {
  user_->_fLastPosSyncTime = 5.0f;
  held_ = {kSpaceKey};
  EXPECT_EQ(frame(), Calls{"RunUp"});
  EXPECT_EQ(user_->_fLastPosSyncTime, 0.0f) << "the start";
  // Set back to a nonzero time so that another reset by the next update would show.
  user_->_fLastPosSyncTime = 5.0f;
  EXPECT_EQ(frame(), Calls{"RunUp"});
  EXPECT_EQ(user_->_fLastPosSyncTime, 5.0f) << "going on";
  held_.clear();
  EXPECT_EQ(frame(), (Calls{"StopRunUp", "StopMove"}));
  EXPECT_EQ(user_->_fLastPosSyncTime, 0.0f) << "the stop";
}

TEST_F(KeyboardTest, ATurnPointsTheMapIcon) {
  held_ = {letterKey('D')};
  frame();
  EXPECT_EQ(recorder_.count("CDlgMap:setUserDirAngle"), 1u);
}

TEST_F(KeyboardTest, UpdateOnlyInTheWorld) {
  client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
  held_ = {letterKey('W')};
  EXPECT_EQ(frame(), Calls{});
  // The update leaves before it touches the movement state.
  EXPECT_EQ(keys_.bMoving, 0);
}

TEST_F(KeyboardTest, UpdateWithoutALocalPlayerDoesNothing) {
  held_ = {letterKey('W')};
  EXPECT_EQ(frame(), Calls{"RunForward"});
  game_->setUser(nullptr);
  ASSERT_EQ(game_->getUser(), nullptr);
  // W is still held, so an update that got as far as the movement code would ask for RunForward
  // again.
  EXPECT_EQ(frame(), Calls{});
}

// releaseAll() empties both key tables but keeps the note that a move is running; if it dropped
// that too, the player would never be told to stop.
TEST_F(KeyboardTest, ReleaseAllClearsTheKeysAndKeepsTheStop) {
  held_ = {letterKey('W')};
  keys_.handleTranslatedKeyDown(letterKey('W'));
  frame();
  keys_.abKeyAux[5] = 1;
  keys_.releaseAll();
  for (uint32_t key = 0; key < core::kKeyboardKeys; ++key) {
    EXPECT_EQ(keys_.abKeyDown[key], 0);
    EXPECT_EQ(keys_.abKeyAux[key], 0);
  }
  // The held-key source is separate from the tables, so with W left in held_ the update would run
  // forward again instead of stopping.
  held_.clear();
  EXPECT_EQ(frame(), Calls{"StopMove"});
}

// Function key n has code 96 + n, so 105 is F9 and 104 is F8; either one alone is enough. Codes
// 119 and 120 are the Alt keys.
TEST_F(KeyboardTest, SelfCastReadsF9AndF8NotTheAltKeys) {
  held_ = {kAltKey, 119};
  EXPECT_FALSE(keys_.selfCastHeld());
  held_ = {105};
  EXPECT_TRUE(keys_.selfCastHeld());
  held_ = {104};
  EXPECT_TRUE(keys_.selfCastHeld());
}

}  // namespace
}  // namespace cvgame::world::test
