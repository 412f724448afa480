// The script message boxes and the message boxes' button captions.
#include "client/hud/common/script_msg_boxes.h"

#include <lauxlib.h>
#include <lua.h>

#include <map>
#include <string>

#include "client/data/string_res.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace client::hud {

using orvix::engine::CMsgBox;

namespace {

// Lets scripts open and close message boxes by a number and hear how they were answered.
// getNewMsgBox() hands the key to both button callbacks and files the box under it; a button leads
// to answer(), which drops the entry and calls the Lua handler with the key and the choice. Every
// lookup goes through scriptBoxes(), which first sweeps out boxes closed elsewhere. The button
// captions are a separate matter, served from the string table.
struct ScriptBoxes {
  // The pointers are borrowed: the dialog manager holds the boxes, and closeMsgBox() destroys them
  // through it.
  std::map<int32_t, CMsgBox*> boxes;
  // The last key handed out. It is raised before use, so the first key is 1.
  int32_t counter = 0;
};

// The boxes, less those that other code has closed meanwhile (the dialog
// manager no longer holds them): their keys are forgotten, never used.
ScriptBoxes& scriptBoxes() {
  static ScriptBoxes state;
  std::erase_if(state.boxes, [](const auto& entry) {
    return !orvix::engine::CDlgMgr::instance().isRegistered(entry.second);
  });
  return state;
}

// The key travels as the pointer's value; it points at nothing and must not be dereferenced.
// keyOf() turns it back.
void* keyData(int32_t key) { return reinterpret_cast<void*>(static_cast<intptr_t>(key)); }
int32_t keyOf(void* data) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(data)); }

// "Common.onMsgBoxClose"(key, ok) when it is a function.
void answer(int32_t key, bool ok, const char* label) {
  std::map<int32_t, CMsgBox*>& boxes = scriptBoxes().boxes;
  const auto found = boxes.find(key);
  // An unknown key is only logged: the script's handler is still called with it.
  if (found == boxes.end())
    orvix::kernel::LogError("[CLuaMsgBoxEx::onOK] Key: %d not found in _MapMsgBox!\r\n", key);
  else
    boxes.erase(found);
  // The entry is gone before the script runs, so a handler that closes the same key finds nothing
  // and does not destroy the box from within its own callback.
  orvix::script::ScriptCall(label, [key, ok](lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, "Common");
    if (!lua_istable(L, -1)) return;
    lua_getfield(L, -1, "onMsgBoxClose");
    if (!lua_isfunction(L, -1)) return;
    lua_pushnumber(L, key);
    lua_pushboolean(L, ok ? 1 : 0);
    if (lua_pcall(L, 2, 0, 0) != 0) throw std::runtime_error(lua_tostring(L, -1));
  });
}

int luaGetNewMsgBox(lua_State* L) {
  const lua_Number seconds = lua_tonumber(L, 5);
  // Converting a double outside the target's range is undefined in C++, so such seconds become 0,
  // as do negative ones and a value that is not a number. 2.9 becomes 2.
  const int32_t key = CLuaMsgBoxEx::getNewMsgBox(
      lua_tostring(L, 1), lua_tostring(L, 2), static_cast<uint32_t>(lua_tointeger(L, 3)),
      lua_toboolean(L, 4) != 0,
      seconds > 0 && seconds < 4294967295.0 ? static_cast<uint32_t>(seconds) : 0);
  lua_pushnumber(L, key);
  return 1;
}

int luaCloseMsgBox(lua_State* L) {
  CLuaMsgBoxEx::closeMsgBox(static_cast<int32_t>(lua_tointeger(L, 1)));
  return 0;
}

}  // namespace

void InstallMessageBoxCaptions() {
  CMsgBox::SetCaptionProvider([](int32_t index) {
    // The texts are fetched at the first request for a caption and kept from then on, so the
    // string table must be filled by that time. A key without a text leaves its caption empty.
    static const std::array<std::string, kMessageBoxCaptionKeys.size()> texts = [] {
      std::array<std::string, kMessageBoxCaptionKeys.size()> fetched;
      for (size_t i = 0; i < fetched.size(); ++i)
        if (const char* text = cvdata::StringRes::instance().getString(kMessageBoxCaptionKeys[i]))
          fetched[i] = text;
      return fetched;
    }();
    return index >= 0 && static_cast<size_t>(index) < texts.size() ? texts[index] : std::string();
  });
}

int32_t CLuaMsgBoxEx::getNewMsgBox(const char* text, const char* caption, uint32_t style,
                                   bool multiLine, uint32_t seconds) {
  ScriptBoxes& state = scriptBoxes();
  // The key is taken before the box exists because both callbacks carry it.
  const int32_t key = ++state.counter;
  CMsgBox* box = CMsgBox::Show(text, caption, style, &CLuaMsgBoxEx::onOK, keyData(key),
                               &CLuaMsgBoxEx::onCancel, keyData(key), multiLine, seconds);
  // When no box came up the key is still used up and returned; closing it later just logs that it
  // was not found.
  if (box != nullptr) state.boxes[key] = box;
  return key;
}

void CLuaMsgBoxEx::closeMsgBox(int32_t key) {
  std::map<int32_t, CMsgBox*>& boxes = scriptBoxes().boxes;
  const auto found = boxes.find(key);
  if (found == boxes.end()) {
    orvix::kernel::LogInfo("[CLuaMsgBoxEx::closeMsgBox] MsgBox Key: %d not found!\r\n", key);
    return;
  }
  CMsgBox* box = found->second;
  // The entry goes first, so the map does not hold a destroyed box while the manager does its
  // work.
  boxes.erase(found);
  orvix::engine::CDlgMgr::instance().destroyDialog(box);
}

void CLuaMsgBoxEx::onOK(void* key) { answer(keyOf(key), true, "CLuaMsgBoxEx::onOK"); }
void CLuaMsgBoxEx::onCancel(void* key) { answer(keyOf(key), false, "CLuaMsgBoxEx::onCancel"); }

// Boxes closed by other code are swept out before the count.
size_t CLuaMsgBoxEx::openCount() { return scriptBoxes().boxes.size(); }

void CLuaMsgBoxEx::registerScripts(lua_State* L) {
  if (L == nullptr) return;
  lua_register(L, "luaGetNewMsgBox", &luaGetNewMsgBox);
  lua_register(L, "luaCloseMsgBox", &luaCloseMsgBox);
}

}  // namespace client::hud
