#pragma once
// What the chat input calls outside the dialogs: the game's console check
// and chat request for each finished line, the view's own key handling,
// and the width of a text in a widget's font. An empty member takes the
// default: the current game (none: the line is no console command, and a
// request is refused with an Error line), the dialogs' GUI root, the font
// system's measure. Tests and the shell set their own. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace orvix::engine {
class Widget;
}

namespace client::dialogs {

struct ChatInputPort {
  // The game's console check of a line: 0 when the console took it.
  std::function<int32_t(const char* line)> consoleLine;
  // The game's chat request: true when the line was handled.
  std::function<bool(int32_t channel, const char* text, const char* target, bool confirmed)>
      requestChat;
  // The view's own key-down handling: true when something took the key.
  std::function<bool(uint32_t key)> viewKeyDown;
  // The width in pixels of the text (internal code page) in the widget's
  // font.
  std::function<int32_t(const orvix::engine::Widget& widget, const std::string& text)> textWidth;
};

// Replaces the port (an empty port takes every default again).
void setChatInputPort(ChatInputPort port);

// The port's calls, each falling back on its default.
int32_t chatConsoleLine(const char* line);
bool chatRequest(int32_t channel, const char* text, const char* target, bool confirmed);
bool chatViewKeyDown(uint32_t key);
int32_t chatTextWidth(const orvix::engine::Widget& widget, const std::string& text);

}  // namespace client::dialogs
