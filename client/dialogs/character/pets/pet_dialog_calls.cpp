// The game's calls of the pet dialog through its dialogs point.
#include <functional>

#include "client/characters/client_char_user.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_message_handlers.h"
#include "client/game/world/game.h"

namespace client::dialogs {

namespace {

constexpr int64_t kLansquenetFlag = 0x100;

// The local player's id, as the table's property changes expect it.
cvgame::msg::Mpid localPlayer() {
  cvgame::msg::Mpid id;
  const cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game == nullptr || game->getUser() == nullptr) return id;
  const orvix::kernel::bxMPID mpid = game->getUser()->getMPID();
  id.words[0] = mpid.key;
  id.words[1] = mpid.index;
  return id;
}

}  // namespace

void LinkPetDialogMessages(bool link) {
  if (!link) {
    LinkPetMessages(std::function<PetMessageHandlers*()>());
    return;
  }
  // The dialog is made on the first message, as at the player's login.
  LinkPetMessages([] { return &CDlgPet::Instance()->handlers(); });
}

bool PetDialogCall(std::string_view operation, int64_t value, int64_t& answer) {
  answer = 0;
  if (operation == "setShownPet") {
    CDlgPet::Instance()->handlers().setShownIndex(static_cast<int32_t>(value & 0xFF),
                                                  (value & kLansquenetFlag) != 0);
    return true;
  }
  if (operation == "shownPet") {
    const CDlgPet* dialog = CDlgPet::existing();
    answer = dialog != nullptr ? dialog->shownIndex(value != 0) : kPetNone;
    return true;
  }
  if (operation == "setProperty") {
    const auto index = static_cast<int32_t>((value >> 48) & 0xFFFF);
    const auto type = static_cast<int32_t>((value >> 32) & 0xFFFF);
    const auto property = static_cast<int32_t>(static_cast<uint32_t>(value & 0xFFFFFFFF));
    CDlgPet::Instance()->setProperty(localPlayer(), index, type, property);
    return true;
  }
  if (operation == "refresh") {
    if (CDlgPet* dialog = CDlgPet::existing()) {
      dialog->refreshList();
      const int32_t selected = dialog->table().selected();
      if (dialog->table().pet(selected) != nullptr) dialog->recomputeValues(selected);
    }
    return true;
  }
  // The login record's two pet bytes: kept by the game, unused here.
  if (operation == "values") return true;
  // The game update's pass: the tooltip over a timed pet every second.
  if (operation == "update") {
    if (CDlgPet* dialog = CDlgPet::existing()) dialog->periodic(false);
    return true;
  }
  if (operation == "reset") {
    if (CDlgPet* dialog = CDlgPet::existing()) dialog->reset();
    return true;
  }
  if (operation == "shown") {
    answer = CDlgPet::isShow() ? 1 : 0;
    return true;
  }
  if (operation == "show") {
    CDlgPet::Instance()->Show(value != 0, true);
    return true;
  }
  if (operation == "onBattleStart") {
    CDlgPet::Instance()->onPlayerBattleStart();
    return true;
  }
  return false;
}

}  // namespace client::dialogs
