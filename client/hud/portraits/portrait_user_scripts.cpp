// The user portrait's script calls.
#include "portrait_user_scripts.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/scripts/cached_functions.h"
#include "client/scripts/checked_table_function.h"
#include "script/script_call.h"

namespace client::hud {

std::string BarCaptionText(int32_t value) {
  // The index is looked up at the first call and kept. Whether the function is defined is asked
  // again at each call.
  static const int index = client::scripts::cachedFunctionIndex("Global_Config.getHPMPBarCaption");
  // The decimal text is ready before the script runs, so it remains the answer when the function
  // is missing or the call fails.
  std::string text = std::to_string(value);
  if (!client::scripts::isCachedFunctionDefined(index)) return text;
  const luabind::object& function = client::scripts::cachedFunction(index);
  orvix::script::ScriptCall("Global_Config.getHPMPBarCaption", [&](lua_State*) {
    const luabind::object answer = luabind::call_function<luabind::object>(function, value);
    // Only a true string replaces the text. A number as answer is not converted, and the decimal
    // text stays.
    if (luabind::type(answer) == LUA_TSTRING) text = luabind::object_cast<std::string>(answer);
  });
  return text;
}

void CallEffectWidgetShow(bool shown) {
  // The function is looked up anew at each call, so one that the scripts define later is found
  // without any reset here.
  const luabind::object function =
      client::scripts::checkedTableFunction("Effect_widget", "Show", "Effect_widget.Show");
  if (!function.is_valid()) return;
  orvix::script::ScriptCall("Effect_widget.Show",
                            [&](lua_State*) { luabind::call_function<void>(function, shown); });
}

void CallUserRightMenu(int32_t x, int32_t y) {
  const luabind::object function = client::scripts::checkedTableFunction(
      "Portraituser_Rightmenu", "showRightMenu", "Portraituser_Rightmenu.showRightMenu");
  if (!function.is_valid()) return;
  // The text is only the name of this call for the script layer; the function called is the one
  // looked up above.
  orvix::script::ScriptCall(
      "[CDlgPortraitUser::luaShowUserRightMenu]:Portraituser_Rightmenu.showRightMenu",
      [&](lua_State*) { luabind::call_function<void>(function, x, y); });
}

}  // namespace client::hud
