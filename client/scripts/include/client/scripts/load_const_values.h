#pragma once
// loadLuaConstValue: copies the script configuration values and the cached
// script functions from the scripts' globals into the program, and the
// script function "ReloadLuaConstValue" that runs it again. Main thread.
namespace client::scripts {

// What the copy hands to subsystems that are not here; a null hook is
// skipped.
struct ScriptValueHooks {
  // Appends one file to the main view's battle playlist
  // (MyView::addBattleMusicFile).
  void (*addBattleMusicFile)(const char* file) = nullptr;
  // The characters' reader of the swimming effect values
  // ("Actor.PLAY_EFFECT_INWATER_TIME_MIN" and its companions).
  void (*readSwimEffectValues)() = nullptr;
  // The characters' reader of the magic-effect values
  // ("Global_Config.EffectMode_0").
  void (*readMagicEffectValues)() = nullptr;
};

void setScriptValueHooks(const ScriptValueHooks& hooks);

// Copies, in this order: the value rows down to
// "Global_Config.g_nPlayerCorpseDisMax", the 93 function references, the
// last four value rows, then the two character readers. A name that does
// not resolve with its type (LuaManager::getLuaObj logs it) leaves its
// variable as it was. The battle playlist is only appended to.
void loadLuaConstValue();

// Registers "ReloadLuaConstValue" in the globals of the manager's state.
void regReloadLuaConstValue();
// Adds that registration to the master registration's engine step, once
// per process; later calls do nothing.
void installScriptValueBinding();

}  // namespace client::scripts
