#pragma once
// A dialog's event told to the beginners' guide: the script function
// "BeginnersGuide.Guide.onCEvent" (event name, arguments...), which the
// client keeps from its script configuration. Skipped when the scripts
// have no guide; a script error is logged under the function's name.
// Main thread only.
#include <luabind/luabind.hpp>

#include "client/scripts/cached_functions.h"
#include "script/script_call.h"

namespace client::dialogs {

template <class... Args>
void TellGuideEvent(const char* event, const Args&... arguments) {
  luabind::object& guide = client::scripts::cachedFunction("BeginnersGuide.Guide.onCEvent");
  if (!guide.is_valid() || luabind::type(guide) != LUA_TFUNCTION) return;
  orvix::script::ScriptCall("BeginnersGuide.Guide.onCEvent",
                            [&](lua_State*) { guide(event, arguments...); });
}

}  // namespace client::dialogs
