#pragma once
// The message boxes that scripts open and close by an integer key
// (CLuaMsgBoxEx): "luaGetNewMsgBox" opens one through the engine's message
// box and answers its key (1, 2, ... never reused in a run);
// "luaCloseMsgBox" closes one. The player's answer removes the key and
// goes to the script function "Common.onMsgBoxClose" with the key and true
// (OK) or false (Cancel), in a script call scope: a script error is
// logged and never leaves the toolkit's callback. Also the six button
// captions of the engine's message boxes, from the string table on the
// first request. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>

struct lua_State;

namespace client::hud {

// The string-table keys of the message boxes' button captions by index.
inline constexpr std::array<const char*, 6> kMessageBoxCaptionKeys = {
    "STRING_OK", "STRING_CANCEL", "STRING_ACCEPT", "STRING_REFUSE", "STRING_WILL", "STRING_UNWILL"};

// Installs the caption provider in the engine's message box; the texts are
// looked up once, on the first request, and kept.
void InstallMessageBoxCaptions();

class CLuaMsgBoxEx {
 public:
  // Opens a box and answers its key.
  static int32_t getNewMsgBox(const char* text, const char* caption, uint32_t style, bool multiLine,
                              uint32_t seconds);
  // Closes the box of the key; an unknown key is only logged.
  static void closeMsgBox(int32_t key);
  // The boxes' answers (the key in the data pointer).
  static void onOK(void* key);
  static void onCancel(void* key);
  // The keys open now.
  static size_t openCount();
  // Registers "luaGetNewMsgBox" and "luaCloseMsgBox" in the state.
  static void registerScripts(lua_State* L);
};

}  // namespace client::hud
