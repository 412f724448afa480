// The chat input's calls outside the dialogs and their defaults.
#include "client/dialogs/social/chat_input_port.h"

#include <utility>

#include "client/game/world/game.h"
#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// What OnDlgChatBtnSend answers for a line that is no console command.
constexpr int32_t kNoConsoleLine = 3;

// Holds the one set of replaceable calls. Each chat function below uses its member if that is set
// and its own default otherwise, so a replacement may fill in only some of them.
ChatInputPort& port() {
  static ChatInputPort current;
  return current;
}

int32_t fontTextWidth(const orvix::engine::Widget& widget, const std::string& text) {
  orvix::font::FontHandle font = orvix::engine::FindGUIFont(widget.getFont().c_str());
  // Without a font or text there is nothing to measure, and the width is 0.
  if (font == nullptr || text.empty()) return 0;
  const std::u16string wide = orvix::engine::InternalToWide(text.c_str());
  int x = 0, y = 0, width = 0, height = 0, direction = 0;
  // The length is counted in UTF-16 units of the converted text, not in bytes of the original.
  // Only the width is used of what the call fills in.
  ovFont_GetTextExtent(font, wide.c_str(), static_cast<int>(wide.size()), &x, &y, &width, &height,
                       &direction, nullptr, 0, 0);
  return width;
}

}  // namespace

// Replaces the whole set: a member left empty goes back to its default, even if it was set before.
void setChatInputPort(ChatInputPort replacement) { port() = std::move(replacement); }

int32_t chatConsoleLine(const char* line) {
  if (port().consoleLine) return port().consoleLine(line);
  cvgame::world::CGame* game = cvgame::world::currentGame();
  // Without a game the line counts as no console command, so the caller can treat it as ordinary
  // chat.
  return game != nullptr ? game->OnDlgChatBtnSend(line) : kNoConsoleLine;
}

bool chatRequest(int32_t channel, const char* text, const char* target, bool confirmed) {
  if (port().requestChat) return port().requestChat(channel, text, target, confirmed);
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game == nullptr) {
    orvix::kernel::LogError("[CDlgChat::sendInput] no game to send the line to");
    return false;
  }
  return game->requestChat(channel, text, target, confirmed);
}

bool chatViewKeyDown(uint32_t key) {
  if (port().viewKeyDown) return port().viewKeyDown(key);
  return orvix::engine::DialogGuiRoot().inputKeyDown(key);
}

int32_t chatTextWidth(const orvix::engine::Widget& widget, const std::string& text) {
  if (port().textWidth) return port().textWidth(widget, text);
  return fontTextWidth(widget, text);
}

}  // namespace client::dialogs
