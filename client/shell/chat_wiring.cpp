// The chat's places in the running client.
#include "client/shell/chat_wiring.h"

#include <string>

#include "client/data/text_outputs.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/chat_filter.h"
#include "client/dialogs/social/chat_link_manager.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/dlg_chat_face.h"
#include "client/dialogs/social/dlg_chat_log.h"
#include "client/game/chat/chat_links.h"
#include "client/view/my_view.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/kernel/points.h"

namespace client::shell {
namespace {

using client::dialogs::CDlgChat;
using client::dialogs::CDlgChatFilter;
using client::dialogs::CDlgChatLog;

// The engine's key code of Escape, which leaves the chat input.
constexpr int64_t kEscapeKey = 6;
// The Enter character of the view's character hook.
constexpr uint16_t kEnterCharacter = 13;

// Runs one named operation on the chat input. The return value says only whether the name was
// known: a known operation returns true even when no dialog exists to act on. The answer starts at
// 0, so only the questions "shown" and "inputFocused" can make it 1.
bool ChatInputCall(std::string_view operation, int64_t value, int64_t& answer) {
  answer = 0;
  if (operation == "shown") {
    answer = CDlgChat::isShow() ? 1 : 0;
  } else if (operation == "show") {
    CDlgChat::Instance()->Show(true, false);
  } else if (operation == "restore") {
    // Once the map has loaded: shown, with the caption of its channel.
    CDlgChat* chat = CDlgChat::Instance();
    chat->Show(true, false);
    chat->setChatType(chat->chatType());
  } else if (operation == "hide") {
    // Hiding goes through existing(), whose null result means there is nothing to hide; that still
    // counts as handled.
    if (CDlgChat* chat = CDlgChat::existing()) chat->Show(false, false);
  } else if (operation == "option") {
    // Any nonzero value turns the long input on; 0 turns it off.
    CDlgChat::Instance()->setLongInput(value != 0);
  } else if (operation == "inputFocused") {
    const CDlgChat* chat = CDlgChat::existing();
    answer = chat != nullptr && chat->haveFocus() ? 1 : 0;
  } else if (operation == "key") {
    // Escape leaves the input with its line kept.
    if (value == kEscapeKey && CDlgChat::existing() != nullptr) {
      // The focus is taken from the whole dialog root before the face is hidden. Other key codes,
      // or Escape without a chat, do nothing here yet still return true.
      orvix::engine::DialogGuiRoot().setFocus(nullptr);
      client::dialogs::CDlgChatFace::hide();
    }
  } else if (operation == "update") {
    if (CDlgChat* chat = CDlgChat::existing()) chat->refreshLinks();
  } else if (operation == "reset") {
    if (CDlgChat* chat = CDlgChat::existing()) chat->reset();
  } else {
    return false;
  }
  return true;
}

// The log's counterpart of ChatInputCall, with the same contract: the answer is zeroed first, and
// false means an unknown operation.
bool ChatLogCall(std::string_view operation, int64_t value, int64_t& answer) {
  answer = 0;
  if (operation == "shown") {
    answer = CDlgChatLog::isShow() ? 1 : 0;
  } else if (operation == "show") {
    CDlgChatLog::Instance()->Show(true, false);
  } else if (operation == "hide") {
    if (CDlgChatLog* log = CDlgChatLog::existing()) log->Show(false, false);
  } else if (operation == "update") {
    // The value counts thousandths and the log takes whole units as a float, so 250 is passed on
    // as 0.25.
    if (CDlgChatLog* log = CDlgChatLog::existing())
      log->update(static_cast<float>(value) / 1000.0f);
  } else if (operation == "reset") {
    if (CDlgChatLog* log = CDlgChatLog::existing()) log->clear();
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Routes a call to its dialog by exact name. False means that the name or its operation is
// unknown. The answer is then 0 for the input and the log, which clear it first, but keeps the
// caller's value for other names.
bool ChatDialogCall(std::string_view name, std::string_view operation, int64_t value,
                    int64_t& answer) {
  if (name == "CDlgChat") return ChatInputCall(operation, value, answer);
  if (name == "CDlgChatLog") return ChatLogCall(operation, value, answer);
  // The filter knows only "reset"; any other operation on it falls through to false.
  if (name == "CDlgChatFilter" && operation == "reset") {
    answer = 0;
    CDlgChatFilter::Instance()->setSystemChecked();
    return true;
  }
  return false;
}

// Connects the chat to the outputs, the view and the neighbouring dialogs. The hooks capture
// nothing and look the dialog up on each call, so they hold no pointer to a chat that may not
// exist yet or may be replaced.
void WireChat(client::view::MyView& view) {
  cvgame::chat::setChatLinks(&client::dialogs::ChatLinkManager::instance());
  // The string table's chat lines and system lines go to the chat log.
  cvdata::TextOutputs& outputs = cvdata::GetTextOutputs();
  outputs.chatSystemLine = [](const char* format, const char* text) {
    CDlgChatLog::AddSysLog(CDlgChatLog::Instance(), format, text);
  };
  // The output passes plain integers: the sender's id is turned back to unsigned, so -1 arrives as
  // 0xFFFFFFFF, and any nonzero npc becomes true.
  outputs.chatLine = [](uint32_t channel, const char* text, const char* speaker, int32_t senderId,
                        int32_t npc, int32_t state, int32_t linkLine) {
    CDlgChatLog::Instance()->AddChatLog(static_cast<int32_t>(channel), text, speaker,
                                        static_cast<uint32_t>(senderId), npc != 0, state, linkLine);
  };
  // The view offers the chat input its keys, Enter and pointer moves first.
  view.services().chatKeyDown = [](uint32_t key) {
    // Without a chat the answer is false, the same as when the chat does not take the key.
    CDlgChat* chat = CDlgChat::existing();
    return chat != nullptr && chat->preKeyDown(key);
  };
  view.services().chatChar = [](uint16_t code) {
    // Only Enter is acted on; every other character is ignored here. The same code fills both
    // arguments.
    if (code == kEnterCharacter) CDlgChat::Instance()->onEnterKey(code, code);
  };
  view.services().chatMouseOver = [] {
    if (CDlgChat* chat = CDlgChat::existing()) chat->onMouseMove();
  };
  // The inventory's and the equipment's item links go into the input.
  client::dialogs::DialogNeighbours::Chat& chat = client::dialogs::Neighbours().chat;
  chat.haveFocus = [] {
    const CDlgChat* input = CDlgChat::existing();
    return input != nullptr && input->haveFocus();
  };
  chat.addItemLink = [](uint8_t slotType, uint32_t position) {
    CDlgChat::Instance()->addItemLink(slotType, static_cast<int32_t>(position));
  };
  client::dialogs::LinkChatLogMessages(true);
  // Each mark is the dialog's name behind a common prefix, such as "GameDialogs.CDlgChat". The
  // joined string is a temporary that lives until the call returns.
  for (const char* part : {"CDlgChat", "CDlgChatLog", "CDlgChatFilter"})
    orvix::kernel::MarkPointFilled((std::string("GameDialogs.") + part).c_str());
}

}  // namespace client::shell
