// The keyboard's key presses: the combo hook first, the interlude, the
// stage check, the jump on every press of Space, the hotkeys on fresh
// presses with and without Alt, Ctrl+1..4, the V key's script steps, the
// releases handed on once their entries are cleared, and keys beyond the
// table.
#include <gtest/gtest.h>

#include <lauxlib.h>

#include "client/scripts/cached_functions.h"
#include "keyboard_fixture.h"

namespace cvgame::world::test {
namespace {

using Calls = std::vector<std::string>;

// The hotkeys on the game object's toggles, recorded by its dialogs point.
struct PointCase {
  uint32_t key;
  bool alt;
  const char* call;  // the dialog point's call that shows
};

// These three dialogs are opened by the game object itself, so their calls land in recorder_ and
// not in calls_, which holds what the keyboard asks of its own dialogs and the dialog port.
TEST_F(KeyboardTest, HotkeysOnTheGameObjectsToggles) {
  const PointCase cases[] = {{letterKey('C'), false, "CDlgEquip:show"},
                             {letterKey('P'), false, "CDlgSkill:show"},
                             {letterKey('O'), true, "CDlgSystem:show"}};
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.call);
    recorder_.calls.clear();
    // Alt goes straight into held_ without a press of its own: the handler reads modifiers from
    // the held-key source at the moment the hotkey arrives, so Alt must be there before press().
    if (c.alt) held_.insert(kAltKey);
    // A hotkey that runs still answers false; true is kept for a press taken by the combo hook or
    // by an interlude.
    EXPECT_FALSE(press(c.key));
    EXPECT_EQ(recorder_.count(c.call), 1u);
    release(c.key);
    held_.erase(kAltKey);
  }
}

struct DialogCase {
  uint32_t key;
  bool alt;
  Calls calls;  // the interface's calls
};

TEST_F(KeyboardTest, HotkeysOnTheInterface) {
  // Digit d reaches bar entry d + 7 and vehicle slot d - 1, so 8 gives entry 15 and slot 7, while
  // 9 does nothing. Function key n gives slot n - 1, again up to 8. Codes 71 and 80 are the two
  // ends of the quick chat lines, 0 and 9. Alt+O shows only its sound here because its dialog is
  // recorded by recorder_.
  const DialogCase cases[] = {
      {digitKey(1), false, {"bar 8 vehicle 0"}},
      {digitKey(8), false, {"bar 15 vehicle 7"}},
      {digitKey(9), false, {}},
      {functionKey(1), false, {"bar list 0"}},
      {functionKey(8), false, {"bar list 7"}},
      {functionKey(9), false, {}},
      {71, false, {"chat 0"}},
      {80, false, {"chat 9"}},
      {letterKey('L'), false, {"sound 32", "quest log"}},
      {letterKey('M'), false, {"world map"}},
      {letterKey('R'), false, {"chat log"}},
      {letterKey('T'), false, {"sound 33"}},
      {letterKey('O'), true, {"sound 36"}},
      {kEnterKey, true, {"windowed"}},
      {letterKey('W'), true, {"equip made"}},
      {letterKey('I'), false, {"profession"}},
      {letterKey('U'), false, {"pet"}},
      {letterKey('E'), true, {"profession"}},
      {letterKey('K'), false, {}},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.alt) held_.insert(kAltKey);
    calls_.clear();
    EXPECT_FALSE(press(c.key));
    EXPECT_EQ(calls_, c.calls);
    calls_.clear();
    release(c.key);
    held_.erase(kAltKey);
  }
}

// The fixture's release callback adds " held" to its entry when abKeyDown is still set. The
// expected strings lack that suffix, which proves the entry is cleared before the callback runs.
TEST_F(KeyboardTest, AReleaseIsHandedOnOnceItsEntryIsCleared) {
  press(digitKey(3));
  press(functionKey(2));
  calls_.clear();
  release(digitKey(3));
  // Called directly because release() passes false for the focused flag, and this case needs true
  // to reach the callback.
  EXPECT_FALSE(keys_.onKeyUp(functionKey(2), true));
  EXPECT_EQ(released_,
            (Calls{std::to_string(digitKey(3)), std::to_string(functionKey(2)) + " focused"}));
  EXPECT_EQ(keys_.abKeyDown[digitKey(3)], 0);
  EXPECT_EQ(calls_, Calls{});
  // The callback's answer becomes the result of onKeyUp. Key 3 was already released above, so this
  // also shows that a release is handed on when the entry is 0.
  consumedKey_ = digitKey(3);
  EXPECT_TRUE(keys_.onKeyUp(digitKey(3), false));
}

TEST_F(KeyboardTest, AHeldBDoesNotToggleTheInventoryAgain) {
  EXPECT_FALSE(press(letterKey('B')));
  // Goes to the handler without a release in between, so the entry is still set and the press
  // counts as a repeat.
  EXPECT_FALSE(keys_.handleTranslatedKeyDown(letterKey('B')));
  EXPECT_EQ(calls_, (Calls{"sound 31", "inventory"}));
  release(letterKey('B'));
  calls_.clear();
  press(letterKey('B'));
  EXPECT_EQ(calls_, (Calls{"sound 31", "inventory"}));
}

// Unlike the hotkeys, the jump has no fresh-press test and ignores Ctrl: the first press, the
// repeat and the repeat with Ctrl each add one jump.
TEST_F(KeyboardTest, SpaceJumpsOnEveryPress) {
  press(kSpaceKey);
  keys_.handleTranslatedKeyDown(kSpaceKey);
  held_.insert(kCtrlKey);
  keys_.handleTranslatedKeyDown(kSpaceKey);
  EXPECT_EQ(calls_, (Calls{"jump", "jump", "jump"}));
}

// Of the four presses only the first one acts. The second is a repeat, the third has Shift, and
// the last has Shift with Alt, where Shift wins: not even the sound 36 of Alt+O is played.
TEST_F(KeyboardTest, ShiftOrARepeatRunsNoHotkey) {
  press(letterKey('M'));
  keys_.handleTranslatedKeyDown(letterKey('M'));
  release(letterKey('M'));
  held_.insert(kShiftKey);
  press(letterKey('M'));
  held_.insert(kAltKey);
  press(letterKey('O'));
  EXPECT_EQ(calls_, Calls{"world map"});
}

TEST_F(KeyboardTest, CtrlDigitsSetTheMercenaryState) {
  ASSERT_EQ(luaL_dostring(lua_,
                          "pushed = {} MERCENARY = {setMercenaryState = function(n) "
                          "pushed[#pushed + 1] = n end}"),
            0);
  // The handler calls the function through this cached slot, so defining the Lua global alone is
  // not enough; the slot has to be filled by hand.
  client::scripts::cachedFunction("MERCENARY.setMercenaryState") =
      luabind::globals(lua_)["MERCENARY"]["setMercenaryState"];
  held_.insert(kCtrlKey);
  // Only 1 to 4 set a state, so 5 and 0 push nothing. With Ctrl held the digits do not fall
  // through to the bar either, which is why calls_ stays empty.
  for (int digit : {1, 4, 5, 0}) press(digitKey(digit));
  // Ctrl together with Alt is not the Ctrl hotkey: the 2 pressed next is missing from the pushed
  // list.
  held_.insert(kAltKey);
  press(digitKey(2));
  // TearDown clears the MERCENARY global but not this slot. Left filled, it would go on referring
  // to a function of this test's Lua state.
  client::scripts::cachedFunction("MERCENARY.setMercenaryState") = luabind::object();
  EXPECT_EQ(evaluate("return table.concat(pushed, ',')"), "1,4");
  EXPECT_EQ(calls_, Calls{});
}

TEST_F(KeyboardTest, AnInterludeOnlyMarksTheKeyAfterTheComboHook) {
  ASSERT_EQ(luaL_dostring(lua_,
                          "pushed = {} Combo_skill = {pushKey = function(k) "
                          "pushed[#pushed + 1] = k return false end}"),
            0);
  user_->_bInInterlude = 1;
  // The hook answers false, so the true comes from the interlude, which sets the key's entry and
  // ends the press before the world map or the jump is reached.
  EXPECT_TRUE(press(letterKey('M')));
  EXPECT_TRUE(press(kSpaceKey));
  EXPECT_EQ(keys_.abKeyDown[letterKey('M')], 1);
  EXPECT_EQ(keys_.abKeyDown[kSpaceKey], 1);
  keys_.handleTranslatedKeyDown(letterKey('M'));
  // The hook gets the engine codes: M is 44 + 12 = 56 and Space is 7. The repeated M adds no third
  // number.
  EXPECT_EQ(evaluate("return table.concat(pushed, ',')"), "56,7") << "a repeat is not offered";
  EXPECT_EQ(calls_, Calls{});
  user_->_bInInterlude = 0;
}

// Only a Lua boolean counts as an answer. A number, nil, a string or a raised error is logged and
// treated as not consumed, so the key goes on to its normal hotkey.
TEST_F(KeyboardTest, TheComboHookConsumesWithTrueOnly) {
  const struct {
    const char* answer;
    bool consumed;
    bool errorLine;
  } cases[] = {{"true", true, false}, {"false", false, false}, {"1", false, true},
               {"nil", false, true},  {"'yes'", false, true},  {"error('no')", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ASSERT_EQ(luaL_dostring(lua_, (std::string("Combo_skill = {pushKey = function(k) return ") +
                                   c.answer + " end}")
                                      .c_str()),
              0);
    log_.clear();
    calls_.clear();
    EXPECT_EQ(keys_.checkComboSkill(letterKey('M')), c.consumed);
    EXPECT_EQ(press(letterKey('M')), c.consumed);
    EXPECT_EQ(calls_, c.consumed ? Calls{} : Calls{"world map"});
    size_t errors = 0;
    for (const std::string& line : log_.messages())
      errors += line.find("[CKeyboard::checkComboSkill]:Combo_skill.pushKey") != std::string::npos;
    // Two lines for each bad answer, since the hook runs once in the direct checkComboSkill call
    // and once more inside press().
    EXPECT_EQ(errors, c.errorLine ? 2u : 0u);
    // Clears the entry so that M is a fresh press in the next case; a repeat would not reach the
    // hook.
    release(letterKey('M'));
  }
}

TEST_F(KeyboardTest, TheComboHookIsSkippedWithAModifierOrOutsideTheWorld) {
  ASSERT_EQ(luaL_dostring(lua_, "Combo_skill = {pushKey = function(k) return true end}"), 0);
  held_.insert(kAltKey);
  // The hook would consume any key it is offered, so a false result together with the sound shows
  // that Alt kept it from being asked.
  EXPECT_FALSE(press(letterKey('O')));
  EXPECT_EQ(calls_, Calls{"sound 36"});
  client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
  EXPECT_FALSE(keys_.checkComboSkill(letterKey('M')));
}

TEST_F(KeyboardTest, OutsideTheWorldAPressOnlyWarns) {
  client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
  EXPECT_FALSE(press(letterKey('M')));
  EXPECT_FALSE(press(kSpaceKey));
  EXPECT_EQ(logged("[CKeyboard] game state wrong, key press invalid!\n"), 2u);
  EXPECT_EQ(calls_, Calls{});
  // The entry is set even though the press is turned down, so marking the key does not depend on
  // the stage.
  EXPECT_EQ(keys_.abKeyDown[letterKey('M')], 1);
}

// Space and X need the player and do nothing, while T and M still work. calls_ is not cleared
// between the two checks, so the second list includes the first.
TEST_F(KeyboardTest, WithoutALocalPlayerTheUsersHotkeysDoNothing) {
  game_->setUser(nullptr);
  EXPECT_FALSE(press(kSpaceKey));
  EXPECT_FALSE(press(letterKey('X')));
  EXPECT_FALSE(press(letterKey('T')));
  EXPECT_EQ(calls_, Calls{"sound 33"});
  press(letterKey('M'));
  EXPECT_EQ(calls_, (Calls{"sound 33", "world map"}));
}

TEST_F(KeyboardTest, KeysBeyondTheTableChangeNothing) {
  ASSERT_EQ(luaL_dostring(lua_,
                          "pushed = {} Combo_skill = {pushKey = function(k) "
                          "pushed[#pushed + 1] = k return false end}"),
            0);
  // Keys outside the table are dropped at both ends: a press is neither offered to the hook nor
  // marked, and a release is not handed on. The loop at the end confirms that no entry inside the
  // table was touched.
  for (uint32_t key : {135u, 200u, 255u, 1000u}) {
    EXPECT_FALSE(press(key));
    keys_.onKeyUp(key, false);
  }
  EXPECT_EQ(evaluate("return #pushed"), "0");
  EXPECT_EQ(calls_, Calls{});
  EXPECT_EQ(released_, Calls{});
  for (uint32_t key = 0; key < core::kKeyboardKeys; ++key) EXPECT_EQ(keys_.abKeyDown[key], 0);
}

// The steps are looked up one after another, and the first one missing is logged and ends the
// chain. The third label ends in show, though the function that gets called is ShowHide.
TEST_F(KeyboardTest, TheVKeyLogsEachMissingStep) {
  const struct {
    const char* script;
    const char* label;  // the step whose type test fails; null when it is called
  } cases[] = {
      {"Pray = nil", "[CKeyboard::handleTranslatedKeyDown] - Pray"},
      {"Pray = {}", "[CKeyboard::handleTranslatedKeyDown] - Pray.BelieverDlg"},
      {"Pray = {BelieverDlg = {}}", "[CKeyboard::handleTranslatedKeyDown] - Pray.BelieverDlg.show"},
      {"pushed = 0 Pray = {BelieverDlg = {ShowHide = function() pushed = pushed + 1 end}}",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_EQ(luaL_dostring(lua_, c.script), 0);
    log_.clear();
    press(letterKey('V'));
    release(letterKey('V'));
    bool labelled = false;
    // The closing bracket is part of the match; without it the label ending in Pray would also
    // match the lines for Pray.BelieverDlg.
    for (const std::string& line : log_.messages())
      labelled = labelled ||
                 (c.label != nullptr && line.find(std::string(c.label) + "]") != std::string::npos);
    EXPECT_EQ(labelled, c.label != nullptr);
  }
  // Only the last script counts, so 1 means that its function ran exactly once.
  EXPECT_EQ(evaluate("return pushed"), "1");
  ASSERT_EQ(luaL_dostring(lua_, "Pray = {BelieverDlg = {ShowHide = function() error('x') end}}"),
            0);
  log_.clear();
  press(letterKey('V'));
  bool errorLine = false;
  for (const std::string& line : log_.messages())
    errorLine = errorLine || line.find(
                                 "[LUA]error occurred when call "
                                 "[CKeyboard::handleTranslatedKeyDown]") == 0;
  EXPECT_TRUE(errorLine);
}

TEST_F(KeyboardTest, OneKeyboardBehindTheAccessor) {
  EXPECT_EQ(&core::keyboard(), &core::keyboard());
}

}  // namespace
}  // namespace cvgame::world::test
