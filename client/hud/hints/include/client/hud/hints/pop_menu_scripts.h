#pragma once
// The player pop-up menu's script calls: the three "Sociality" checks that
// decide whether an entry is shown, the "Sociality" entries' calls and
// "Ai.startFollow"; and the script functions "showPopMenu" and
// "GetPopMenuTargetPlayer". Main thread only.
#include <luabind/scope.hpp>

namespace orvix::engine {
struct GUIEvent;
}

namespace client::hud {

// "Sociality.<function>"() under the label of the show; true only for a
// boolean true. Without a script state, or a failing call: false.
bool SocialityCheck(const char* function);
// "Sociality.<function>" with the event (or without arguments for a null
// one), table and function tested silently, a failure logged under the
// label.
void CallSociality(const char* function, const char* label, orvix::engine::GUIEvent* event);
// "Ai.startFollow"(), its tests logged.
void StartFollowScript();

luabind::scope popMenuFunctions();
// Adds "showPopMenu" and "GetPopMenuTargetPlayer" to the registration
// (once).
bool installPopMenuScripts();

}  // namespace client::hud
