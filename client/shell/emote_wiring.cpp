// The speech bubbles, the emote book, the action grid and the appearance
// change in the running client, and the action bars' entries of actions (kind 5) and emotes
// (kind 25).
#include "client/shell/emote_wiring.h"

#include "client/data/item_texts.h"
#include "client/dialogs/character/appearance_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/bubbles/chat_bleb.h"
#include "client/dialogs/social/emote_dialog.h"
#include "client/dialogs/social/face_dialog.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/emote_messages.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "client/hud/actionbar/speed_bar.h"
#include "client/shell/action_bar_wiring.h"
#include "orvix/kernel/points.h"

namespace client::shell {

namespace {

using client::dialogs::CDlgEmote;
using client::dialogs::CDlgFace;

// The one pool of bubbles, made on its first bubble and kept, like the
// dialogs, until the process ends.
client::dialogs::ChatBleb& bubbles() {
  static auto* pool = new client::dialogs::ChatBleb;
  return *pool;
}
bool bubblesMade = false;

const client::dialogs::ActionIcon* actionEntry(size_t index) {
  const CDlgFace* grid = CDlgFace::Instance();
  if (grid == nullptr || index >= grid->entries().size()) return nullptr;
  return &grid->entries()[index];
}

}  // namespace

bool EmoteDialogCall(std::string_view name, std::string_view operation, int64_t value,
                     int64_t& answer) {
  answer = 0;
  if (name == "ChatBleb" && operation == "update") {
    if (bubblesMade) bubbles().update(static_cast<float>(value) / 1000.0f);
    return true;
  }
  if (name == "SpeechBubbles" && operation == "clear") {
    if (bubblesMade) bubbles().clear();
    return true;
  }
  if (name == "CDlgShellChange") {
    if (operation == "shown") {
      answer = client::dialogs::CDlgShellChange::isShow() ? 1 : 0;
      return true;
    }
    if (operation == "update") {
      if (client::dialogs::CDlgShellChange::isShow())
        client::dialogs::CDlgShellChange::Instance()->update(static_cast<float>(value) / 1000.0f);
      return true;
    }
  }
  if (name == "CDlgEmote" && operation == "rebuildOwnedList") {
    CDlgEmote::Instance()->rebuildOwnedList(value != 0);
    return true;
  }
  return false;
}

void ShowSpeechBubble(const std::string& text, client::characters::CClientCharBase* speaker) {
  if (speaker == nullptr) return;
  bubblesMade = true;
  bubbles().show(text.c_str(), *speaker, 0);
}

bool PlayEmoteByCommand(const std::string& command) {
  CDlgFace* grid = CDlgFace::Instance();
  if (grid == nullptr) return false;
  grid->doFaceByCommand(command.c_str());
  return true;
}

void WireEmotes() {
  // The book's messages; an emote that came or went redraws the bars too,
  // whose emote entries take their icons from the book.
  cvgame::handlers::setTargetHandler(
      cvgame::handlers::Target::CDlgEmote,
      [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        const int answer = client::dialogs::HandleEmoteMessage(id, message, length);
        if (answer == 0 && (id == cvgame::msg::kEmoteAdd || id == cvgame::msg::kEmoteDelete))
          client::hud::CDlgSpeedBar::updateAll();
        return answer;
      });
  client::dialogs::LinkFaceMessages(true);
  // The inventory's appearance items open the appearance change on their
  // slot.
  client::dialogs::Neighbours().appearance.open = [](uint8_t slot) {
    client::dialogs::CDlgShellChange* dialog = client::dialogs::CDlgShellChange::Instance();
    dialog->setItemSlot(slot);
    dialog->Show(true, true);
  };
  // The inventory's emote items ask whether the user may learn theirs.
  client::dialogs::Neighbours().emote.checkLearn = [](uint32_t id, bool show) {
    return id <= UINT8_MAX &&
           CDlgEmote::Instance()->checkLearnEmote(static_cast<uint8_t>(id), show);
  };
  cvdata::ItemTextWorld& texts = cvdata::GetItemTextWorld();
  texts.emoteName = [](uint32_t id) {
    return id > UINT8_MAX ? std::string()
                          : CDlgEmote::Instance()->getEmoteName(static_cast<uint8_t>(id));
  };
  texts.ownsEmote = [](uint32_t id) {
    return id <= UINT8_MAX && CDlgEmote::Instance()->checkEmote(static_cast<uint8_t>(id));
  };
  for (const char* part :
       {"GameDialogs.ChatBleb", "GameDialogs.SpeechBubbles", "GameDialogs.CDlgShellChange",
        "GameDialogPort.ChatBleb", "GameDialogPort.CDlgFace"})
    orvix::kernel::MarkPointFilled(part);
}

// ---- the action bars' actions and emotes ----

size_t GameActionBarWorld::actionCount() {
  const CDlgFace* grid = CDlgFace::Instance();
  return grid != nullptr ? grid->entries().size() : 0;
}
uint32_t GameActionBarWorld::actionIcon(size_t index) {
  const client::dialogs::ActionIcon* entry = actionEntry(index);
  return entry != nullptr ? entry->icon : 0;
}
std::string GameActionBarWorld::actionName(size_t index) {
  const client::dialogs::ActionIcon* entry = actionEntry(index);
  return entry != nullptr ? entry->word : std::string();
}
void GameActionBarWorld::performAction(uint8_t action) {
  if (CDlgFace* grid = CDlgFace::Instance()) grid->doFace(action);
}
uint32_t GameActionBarWorld::emoteIcon(uint8_t emote) {
  const int32_t icon = CDlgEmote::Instance()->getEmoteIcon(emote);
  return icon > 0 ? static_cast<uint32_t>(icon) : 0;
}
bool GameActionBarWorld::createEmotePrompt(uint8_t emote, orvix::engine::SuPrompt& content) {
  return CDlgEmote::Instance()->addEmotePrompt(emote, &content);
}
void GameActionBarWorld::playEmote(uint8_t emote) { CDlgEmote::Instance()->doEmote(emote); }

}  // namespace client::shell
