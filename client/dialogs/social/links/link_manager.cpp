// The clicks on links in interface texts and the scripts' move-to link
// texts.
#include "client/dialogs/social/link_manager.h"

#include <luabind/luabind.hpp>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/dialogs/social/chat_link_manager.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

// The parameter's fields between its colons (an empty text is one empty
// field; a trailing colon gives a last empty field).
std::vector<std::string> splitFields(const char* para) {
  // The vector starts with one empty string, so fields[0] exists even for an empty text. That is
  // what lets processLinkTextC read it without testing the size. "7:120:" gives "7", "120" and "".
  std::vector<std::string> fields(1);
  for (const char* at = para; *at != '\0'; ++at) {
    if (*at == ':')
      fields.emplace_back();
    else
      fields.back() += *at;
  }
  return fields;
}

// Digits are read up to the first other character, so "12ab" gives 12 and a field without leading
// digits gives 0.
int32_t decimal(const std::string& field) {
  return static_cast<int32_t>(std::strtol(field.c_str(), nullptr, 10));
}

// Pushes LINK.<function> on the stack; false (logged with the caller's
// names) when either is missing or of another type.
bool pushLinkFunction(lua_State* L, const char* function, const char* tableName,
                      const char* functionName) {
  // Nothing is popped here: on success the table stays on the stack with the function above it, so
  // callers take the function from index -1.
  lua_getfield(L, LUA_GLOBALSINDEX, "LINK");
  // The table's type must be tested before the next lua_getfield, since indexing a nil would raise
  // a Lua error.
  if (!LuaManager::checkStackType(L, -1, LUA_TTABLE, true, tableName)) return false;
  lua_getfield(L, -1, function);
  return LuaManager::checkStackType(L, -1, LUA_TFUNCTION, true, functionName);
}

// The script's text for the id, kept in result; null for none.
const char* moveToText(std::string& result, int32_t id, const char* function, const char* label,
                       const char* tableName, const char* functionName) {
  // Tells "no text" apart from an empty text: a script that returns "" still gives a non-null
  // pointer. When the call fails, result keeps its earlier content and null is returned.
  bool found = false;
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    if (!pushLinkFunction(L, function, tableName, functionName)) return;
    const luabind::object fn(luabind::from_stack(L, -1));
    const luabind::object text = luabind::call_function<luabind::object>(fn, id);
    // A strict type test: a script that returns a number gets no text, although Lua itself could
    // convert it.
    if (luabind::type(text) != LUA_TSTRING) return;
    result = luabind::object_cast<std::string>(text);
    found = true;
  });
  return found ? result.c_str() : nullptr;
}

}  // namespace

// True means that the link belongs to the chat links, not that it was opened. A malformed one is
// claimed too, which keeps processLinkText from passing it on to the scripts.
bool LinkManager::processLinkTextC(const char* para, const orvix::engine::GUIEvent&,
                                   bool ctrlDown) {
  if (para == nullptr) return false;
  const std::vector<std::string> fields = splitFields(para);
  if (decimal(fields[0]) != ChatLinkManager::kChatLinkKind) return false;
  if (fields.size() < 2) {
    orvix::kernel::LogError("[LinkManager::processLinkTextC] Error Link Para.\r\n");
    return true;
  }
  // Fields after the second are ignored.
  ChatLinkManager::instance().processLink(decimal(fields[1]), ctrlDown);
  return true;
}

// The chat links get the first chance, and only a link of another kind reaches
// LINK.processLinkText. A missing script function, or an answer that isn't a boolean, counts as
// not handled.
bool LinkManager::processLinkText(const char* para, const orvix::engine::GUIEvent& event,
                                  bool ctrlDown) {
  if (para == nullptr) {
    orvix::kernel::LogError("[LinkManager::processLinkText] para is NULL\r\n");
    return false;
  }
  if (processLinkTextC(para, event, ctrlDown)) return true;
  return orvix::script::ScriptCallResult<bool>(
      "LinkManager::processLinkText", false, [&](lua_State* L) {
        if (!pushLinkFunction(L, "processLinkText", "LinkManager::processLinkText - LINK",
                              "LinkManager::processLinkText - LINK.processLinkText"))
          return false;
        const luabind::object fn(luabind::from_stack(L, -1));
        // The scripts get their own copy of the event.
        orvix::engine::GUIEvent copy = event;
        // The script receives a pointer to a local, so the event may be used only while this call
        // runs.
        const luabind::object handled =
            luabind::call_function<luabind::object>(fn, std::string(para), &copy, ctrlDown);
        // The type is tested before the cast, so a script function that returns nothing reads as
        // false instead of failing in object_cast.
        return luabind::type(handled) == LUA_TBOOLEAN && luabind::object_cast<bool>(handled);
      });
}

const char* LinkManager::getMoveToItemLinkText(int32_t id) {
  // The returned pointer refers to this static, so it holds until the next call that finds a text.
  // Callers that need the text longer must copy it.
  static std::string result;
  return moveToText(result, id, "getMoveToItemLinkText", "LinkManager::getMoveToItemLinkText",
                    "LinkManager::getMoveToItemLinkText - LINK",
                    "LinkManager::getMoveToItemLinkText - LINK.getMoveToItemLinkText");
}

const char* LinkManager::getMoveToMobLinkText(int32_t id) {
  // A static apart from the item version's, so fetching a mob text leaves an item text fetched
  // earlier intact.
  static std::string result;
  return moveToText(result, id, "getMoveToMobLinkText", "LinkManager::getMoveToMobLinkText",
                    "LinkManager::getMoveToMobLinkText - LINK",
                    "LinkManager::getMoveToMobLinkText - LINK.getMoveToMobLinkText");
}

}  // namespace client::dialogs
