// The keyboard's movement update, combo hook, hotkeys and releases.
#include "client/game/world/keyboard.h"

#include <luabind/luabind.hpp>

#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"
#include "client/game/world/game_dialog_port.h"
#include "client/scripts/cached_functions.h"
#include "client/view/view_services.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "zephrin/ability_cache.h"

extern "C" {
#include <lua.h>
}

namespace cvgame::core {
namespace {

using client::characters::CClientCharUser;
using orvix::kernel::LogError;

// Turns keys into movement, combo input, hotkeys and release notices for the local user. update()
// looks at the held keys and starts run, run-up and turn abilities, keeping what succeeded in
// bMoving, bTurning and bRunningUp so that the next update can stop what has ended.
// handleTranslatedKeyDown() marks the key in abKeyDown, offers a fresh unmodified press to the Lua
// combo hook, and passes what is left to the plain, Alt or Ctrl hotkeys. onKeyUp() and
// releaseAll() clear the marks; without that a key's next press would count as a repeat.
constexpr uint32_t kEnter = 4;
constexpr uint32_t kSpace = 7;
constexpr uint32_t kDigit0 = 22;
constexpr uint32_t kGrave = 43;
constexpr uint32_t kLetterA = 44;
constexpr uint32_t kPad0 = 71;
constexpr uint32_t kF1 = 97;
// Takes a capital letter and does not check it: 'A' gives 44 and 'Z' 69, but 'a' would give 76,
// which lies among the number pad's codes.
constexpr uint32_t letter(char c) { return kLetterA + static_cast<uint32_t>(c - 'A'); }
// The game object's mouse-steering flag among its input flags.
constexpr uint32_t kMouseSteering = 32;
constexpr const char* kKeyDownLabel = "[CKeyboard::handleTranslatedKeyDown]";

// The digit 1-8 of a key; 0 for other keys.
int32_t barDigit(uint32_t key) {
  // Codes 23 to 30 give 1 to 8. The digits 0 and 9 give 0 as well, which plainHotkey reads as "not
  // a bar key".
  return key >= kDigit0 + 1 && key <= kDigit0 + 8 ? static_cast<int32_t>(key - kDigit0) : 0;
}
// The function key 1-8 of a key; 0 for other keys.
int32_t barFunction(uint32_t key) {
  return key >= kF1 && key <= kF1 + 7 ? static_cast<int32_t>(key - kF1 + 1) : 0;
}

bool inWorld() { return client::view::GetGameStage() == client::view::GAMESTAGE_GAME; }

// Slot 8 with sync 1, force 0, from input 1: true when the ability was used.
bool useAbility(CClientCharUser& user, const char* name) {
  const int32_t id = zephrin::LuaAbilityCommon::getInstance().abilityName2ID(name);
  return user.useAbility(id, 1, 0, 1) == 0;
}

// lua_tostring gives null when the error value is neither a string nor a number, hence the "?".
void logScriptError(const char* label, const char* error) {
  LogError("[LUA]error occurred when call %s. bug: %s !\r\n", label,
           error != nullptr ? error : "?");
}

// Calls table.function() without arguments when both exist; no log for a
// missing table or function.
void callTableFunction(const char* table, const char* function) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  const int top = lua_gettop(L);
  lua_getfield(L, LUA_GLOBALSINDEX, table);
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, function);
    // lua_pcall runs only when the field is a function; on failure it leaves the error value on
    // top, where the log reads it.
    if (lua_isfunction(L, -1) && lua_pcall(L, 0, 0, 0) != 0)
      logScriptError(kKeyDownLabel, lua_tostring(L, -1));
  }
  // Drops the table, a field that was no function, or an error value, so every path leaves the
  // stack as it was found.
  lua_settop(L, top);
}

// Calls the function a global holds (the ranking charts' holder).
void callGlobalFunction(const char* global) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  const int top = lua_gettop(L);
  lua_getfield(L, LUA_GLOBALSINDEX, global);
  // Here the global is itself the function, with no table around it; anything else is passed over
  // without a log.
  if (lua_isfunction(L, -1) && lua_pcall(L, 0, 0, 0) != 0)
    logScriptError(kKeyDownLabel, lua_tostring(L, -1));
  lua_settop(L, top);
}

// The V key: Pray.BelieverDlg.ShowHide(), each step's type logged.
void showHideBelieverDialog() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  const int top = lua_gettop(L);
  LuaManager& scripts = *LuaManager::getInstance();
  try {
    luabind::object pray = luabind::globals(L)["Pray"];
    // Each check guards the next step, since indexing or calling a value of the wrong type would
    // raise a Lua error.
    if (scripts.checkObjType(pray, LUA_TTABLE, true,
                             "[CKeyboard::handleTranslatedKeyDown] - Pray")) {
      luabind::object dialog = pray["BelieverDlg"];
      if (scripts.checkObjType(dialog, LUA_TTABLE, true,
                               "[CKeyboard::handleTranslatedKeyDown] - Pray.BelieverDlg")) {
        luabind::object showHide = dialog["ShowHide"];
        if (scripts.checkObjType(showHide, LUA_TFUNCTION, true,
                                 "[CKeyboard::handleTranslatedKeyDown] - Pray.BelieverDlg.show"))
          showHide();
      }
    }
  } catch (const luabind::error& error) {
    // The message still lies on the Lua stack, so it has to be read before the stack is reset
    // below.
    logScriptError(kKeyDownLabel, lua_tostring(error.state(), -1));
  }
  lua_settop(L, top);
}

// "MERCENARY.setMercenaryState" with the state 1-4, when the scripts define it.
void setMercenaryState(int32_t state) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  luabind::object& function = client::scripts::cachedFunction("MERCENARY.setMercenaryState");
  // Validity is tested before the type, because an empty luabind object has no Lua value to ask
  // about.
  if (L == nullptr || !function.is_valid() || luabind::type(function) != LUA_TFUNCTION) return;
  const int top = lua_gettop(L);
  // lua_pcall expects the function below its argument, so the function is pushed first.
  function.push(L);
  lua_pushinteger(L, state);
  if (lua_pcall(L, 1, 0, 0) != 0) logScriptError(kKeyDownLabel, lua_tostring(L, -1));
  lua_settop(L, top);
}

}  // namespace

CKeyboard& keyboard() {
  static CKeyboard keys;
  return keys;
}

// Falls back to a default object when no dialogs are set, so the hotkeys can call through the
// reference without a null test.
KeyboardDialogs& CKeyboard::dialogs() {
  static KeyboardDialogs none;
  return sources_.dialogs != nullptr ? *sources_.dialogs : none;
}

bool CKeyboard::modifierHeld(bool& ctrl, bool& alt, bool& shift) const {
  ctrl = held(client::view::kKeyLeftCtrl) || held(client::view::kKeyRightCtrl);
  alt = held(client::view::kKeyLeftAlt) || held(client::view::kKeyRightAlt);
  shift = held(client::view::kKeyLeftShift) || held(client::view::kKeyRightShift);
  return ctrl || alt || shift;
}

// The early returns leave the three state flags alone, so a stop that is still due is made by a
// later update that finds the user in the world.
void CKeyboard::update(float) {
  if (!inWorld()) return;
  world::CGame* game = this->game();
  CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
  // Without a local player there is nothing to move or stop.
  if (user == nullptr) return;
  bool ctrl = false, alt = false, shift = false;
  bool moving = false, turning = false, runningUp = false;
  // While Ctrl, Alt or Shift is held no movement key is read. All three results stay false, and
  // whatever was running is stopped below.
  if (!modifierHeld(ctrl, alt, shift)) {
    // Mouse steering changes what A and D do: with it they run sideways like Q and E, without it
    // they turn the user.
    const bool steering = (game->m_nInputFlags & kMouseSteering) != 0;
    const bool a = held(letter('A')), d = held(letter('D'));
    const bool left = held(letter('Q')) || (steering && a);
    const bool right = held(letter('E')) || (steering && d);
    const char* run = nullptr;
    // W wins over S, and left wins over right: W, Q and E together give "RunForwardLeft".
    if (held(letter('W')))
      run = left ? "RunForwardLeft" : (!right ? "RunForward" : "RunForwardRight");
    else if (!held(letter('S')))
      run = left ? "RunLeft" : (right ? "RunRight" : nullptr);
    else
      run = left ? "RunBackwardLeft" : (right ? "RunBackwardRight" : "RunBackward");
    // A refused ability counts as not moving, so an earlier run is then stopped even though its
    // key is still down.
    if (run != nullptr) moving = useAbility(*user, run);
    if (held(kSpace)) {
      // A run-up that starts makes the next report due.
      if (bRunningUp == 0) user->resetSynchronizeState();
      // During a jump no run-up is asked for, so runningUp stays false and a run-up from the last
      // update ends below. A successful one also counts as moving.
      if (!user->isJumping() && useAbility(*user, "RunUp")) {
        moving = true;
        runningUp = true;
      }
    }
    // A wins when both turn keys are held.
    const char* turn = a && !steering ? "TurnLeft" : (d && !steering ? "TurnRight" : nullptr);
    if (turn != nullptr) {
      turning = useAbility(*user, turn);
      float x = 0.0f, z = 0.0f;
      // The direction is read after the turn ability has been used, and is handed to the game even
      // when that ability was refused.
      user->getDirXZ(x, z);
      game->setUserDirAngle(x, z);
    }
  }
  // The flags still hold the last update's state here. With W released after a run, bMoving is 1
  // and moving is false, so StopMove() is called once; the flags must be overwritten after these
  // tests, not before.
  if (bRunningUp != 0 && !runningUp) {
    useAbility(*user, "StopRunUp");
    user->resetSynchronizeState();
  }
  if (bMoving != 0 && !moving) user->StopMove();
  if (bTurning != 0 && !turning) user->stopTurn();
  bMoving = moving ? 1 : 0;
  bTurning = turning ? 1 : 0;
  bRunningUp = runningUp ? 1 : 0;
}

// Hands the key to the script's Combo_skill.pushKey and returns its boolean, where true swallows
// the press. A missing hook, a script error or another type of answer gives false, so the key goes
// on to the hotkeys.
bool CKeyboard::checkComboSkill(uint32_t key) {
  if (!inWorld() || game() == nullptr) return false;
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return false;
  const int top = lua_gettop(L);
  bool consumed = false;
  lua_getfield(L, LUA_GLOBALSINDEX, "Combo_skill");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "pushKey");
    if (lua_isfunction(L, -1)) {
      lua_pushinteger(L, static_cast<lua_Integer>(key));
      // One result is requested, so a function that returns nothing yields nil and is logged as a
      // wrong answer.
      if (lua_pcall(L, 1, 1, 0) != 0) {
        logScriptError("[CKeyboard::checkComboSkill]:Combo_skill.pushKey", lua_tostring(L, -1));
      } else if (!lua_isboolean(L, -1)) {
        logScriptError("[CKeyboard::checkComboSkill]:Combo_skill.pushKey",
                       "the answer is not a boolean");
      } else {
        consumed = lua_toboolean(L, -1) != 0;
      }
    }
  }
  lua_settop(L, top);
  return consumed;
}

// True means the combo hook or an interlude swallowed the key. A hotkey that ran still returns
// false.
bool CKeyboard::handleTranslatedKeyDown(uint32_t key) {
  // The engine's codes reach 255; only the table's keys have a meaning here.
  if (key >= kKeyboardKeys) return false;
  bool ctrl = false, alt = false, shift = false;
  const bool modified = modifierHeld(ctrl, alt, shift);
  // A fresh press without modifiers goes to the combo hook first.
  const bool fresh = abKeyDown[key] == 0;
  abKeyDown[key] = 1;
  if (fresh && !modified && checkComboSkill(key)) return true;
  world::CGame* game = this->game();
  CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
  // An interlude blocks the jump and the hotkeys, but the combo hook above has already had its
  // turn.
  if (user != nullptr && user->_bInInterlude != 0) return true;
  if (!inWorld() || game == nullptr) {
    orvix::kernel::LogWarn("[CKeyboard] game state wrong, key press invalid!\n");
    return false;
  }
  // The jump does not ask for a fresh press or for free modifiers, so repeats of a held Space
  // reach it too.
  if (key == kSpace && user != nullptr) user->useAbilityJump();
  // Ctrl and Alt together match no branch, and Shift blocks all three. Ctrl with code 24, the
  // digit 2, sets mercenary state 2.
  if (!ctrl && !alt) {
    if (fresh && !shift) plainHotkey(*game, key);
  } else if (alt && !ctrl) {
    if (fresh && !shift) altHotkey(*game, key);
  } else if (ctrl && !alt && !shift && fresh && key >= kDigit0 + 1 && key <= kDigit0 + 4) {
    setMercenaryState(static_cast<int32_t>(key - kDigit0));
  }
  return false;
}

void CKeyboard::plainHotkey(world::CGame& game, uint32_t key) {
  KeyboardDialogs& ui = dialogs();
  CClientCharUser* user = game.getUser();
  if (const int32_t digit = barDigit(key)) {
    // Digit 1 passes 8 and 0, digit 8 passes 15 and 7.
    ui.pressBarDigit(digit + 7, digit - 1);
    return;
  }
  if (const int32_t function = barFunction(key)) {
    ui.pressBarFunction(function - 1);
    return;
  }
  if (key >= kPad0 && key <= kPad0 + 9) {
    ui.sendQuickChat(static_cast<int32_t>(key - kPad0));
    return;
  }
  if (key == kGrave) {
    callTableFunction("Battlefield", "showFalseBattlefieldDlg");
    return;
  }
  // Keeps the subtraction below from wrapping for codes under A, and the result within 'A' to 'Z'.
  if (key < kLetterA || key > letter('Z')) return;
  switch (static_cast<char>('A' + (key - kLetterA))) {
    case 'B':
      ui.playToolbarSound(31);
      game.dialogPort().toggleInventory();
      break;
    case 'C': game.toggleEquipDlg(); break;
    case 'F':
      ui.playToolbarSound(34);
      game.OnDlgMainToolbarBtnCommunity();
      break;
    case 'G':
      ui.playToolbarSound(35);
      game.OnDlgMainToolbarBtnGuild();
      break;
    case 'H': game.OnDlgMainToolbarBtnBrellBird(); break;
    case 'I': game.toggleProfessionDlg(); break;
    case 'J': callGlobalFunction("g_funcShowRankingCharts"); break;
    case 'L':
      ui.playToolbarSound(32);
      game.toggleQuestDlg();
      break;
    case 'M': game.toggleWorldMap(); break;
    case 'N': game.OnDlgMainToolbarBtnSoul(); break;
    case 'P': game.toggleSkillDlg(); break;
    case 'R': ui.showChatLogFully(); break;
    case 'T':
      ui.playToolbarSound(33);
      // The sound plays even without a user; just the dialog call depends on one.
      if (user != nullptr) callTableFunction("TeamManager", "showHideTeamDlg");
      break;
    case 'U': game.OpenPetDlg(); break;
    case 'V': showHideBelieverDialog(); break;
    case 'X':
      // Flips the battle stance, and does nothing while the user has a vehicle.
      if (user != nullptr && user->getVehicle() == nullptr)
        user->setStandInBattle(!user->getBattleState(), false);
      break;
    case 'Z': callTableFunction("HORSE", "changeMountState"); break;
    default: break;
  }
}

void CKeyboard::altHotkey(world::CGame& game, uint32_t key) {
  KeyboardDialogs& ui = dialogs();
  if (key == kEnter) {
    ui.flipWindowedMode();
  } else if (key == letter('E')) {
    game.toggleProfessionDlg();
  } else if (key == letter('O')) {
    ui.playToolbarSound(36);
    game.toggleSystemDlg();
  } else if (key == letter('W')) {
    ui.createEquipDialog();
  }
}

bool CKeyboard::onKeyUp(uint32_t key, bool focused) {
  if (key >= kKeyboardKeys) return false;
  // The marks are cleared before the release handler runs, and also when no handler is set.
  abKeyDown[key] = 0;
  abKeyAux[key] = 0;
  return sources_.release ? sources_.release(key, focused) : false;
}

// Clears the marks without calling the release handler. The movement flags are kept, so update()
// can still see what was running and stop it.
void CKeyboard::releaseAll() {
  for (uint32_t key = 0; key < kKeyboardKeys; ++key) {
    abKeyDown[key] = 0;
    abKeyAux[key] = 0;
  }
}

}  // namespace cvgame::core
