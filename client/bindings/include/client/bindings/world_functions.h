#pragma once
// The script functions of the effect, sound and level tables: the eighteen
// effect functions of step 28 of the master registration, and the level,
// region, effect, sound, music and server-index functions that the client
// function registration (step 13) binds in its second function group.
//
// What these functions need of the layers above the bindings comes through
// the points below, which their owners fill at start-up: how a "ClientChar"
// script value becomes a character, the current level and the local
// player's region depth, the music switch and the main view's playlist.
#include <cstdint>
#include <functional>
#include <luabind/object.hpp>
#include <luabind/scope.hpp>
#include <string>

namespace client::characters {
class CClientCharBase;
}

namespace cvdata {
class MapInfo;
}

namespace cvbind {

using client::characters::CClientCharBase;

struct WorldScriptPoints {
  // A "ClientChar" script value: null for nil; a value of another class
  // raises the script error of a failed conversion. None set: always null.
  std::function<CClientCharBase*(const luabind::object& value)> character;
  // The game object exists; the current level's record (null without one);
  // the depth that the local player's region record names.
  std::function<bool()> hasGame;
  std::function<cvdata::MapInfo*()> currentLevel;
  std::function<int32_t()> userRegionDepth;
  // The sound settings page: the background-music switch and its volume
  // setting (index 2, tenths). Unset: on, 10.
  std::function<bool()> musicOn;
  std::function<int32_t()> musicVolumeSetting;
  // The main view brings back the normal playlist.
  std::function<void()> restoreMusic;
  // The launcher's settings file, relative to the kernel directory.
  std::string launcherConfig = "launcher_config.xml";
};

// The points in force (a copy the functions read at each call).
WorldScriptPoints& worldScriptPoints();

// Step 28: binds effectFunctions() into the manager's main state.
void regEffectLua();
// The eighteen effect functions, in their order.
luabind::scope effectFunctions();
// The level, region, effect, sound, music and server-index functions.
luabind::scope worldFunctions();
// Adds regEffectLua to step 28 and worldFunctions to the second function
// group of step 13; once per process.
bool installWorldFunctions();

// The position object of "playSoundByName" and "playSoundByID": a table's
// entries [1] to [3] (an entry that is not a number stays 0, reported by
// the script manager's type check), a "Vector3f", or (0, 0, 0) with an
// Error line for any other type.
struct ScriptPosition {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};
ScriptPosition readScriptPosition(const luabind::object& position);

}  // namespace cvbind
