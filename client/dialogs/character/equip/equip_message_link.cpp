// The equipment's messages from the game's message table: the equipment
// list, the records', the titles' messages and the data refresh (596)
// reach the dialog; a row of the dialog without a handler here would be
// logged once per id.
// And the game's calls through its dialogs point.
#include <cstdint>
#include <set>

#include "client/dialogs/character/equip_dialog.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/inventory_messages.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

using Handler = int32_t (CDlgEquip::*)(const uint8_t*, uint32_t);

Handler handlerOf(uint16_t id) {
  namespace msg = cvgame::msg;
  switch (id) {
    case msg::kEquipShow: return &CDlgEquip::onA2CEquipShow;
    case msg::kItemEquipList: return &CDlgEquip::onA2CEquipList;
    case msg::kEquipGet: return &CDlgEquip::OnA2CItemGet;
    case msg::kEquipFix: return &CDlgEquip::onA2CEquipFix;
    case msg::kEnchantEquipOk: return &CDlgEquip::onA2CEnchantOK;
    case msg::kPrivityChange: return &CDlgEquip::onA2CPrivityChange;
    case msg::kEquipAbandon: return &CDlgEquip::onA2CEquipAbandon;
    case msg::kTitleSelect: return &CDlgEquip::onA2CTitleSelect;
    case msg::kTitleDel: return &CDlgEquip::delTitle;
    case msg::kTitleAdd: return &CDlgEquip::addTitle;
    case msg::kPlayerUpdateDataExt: return &CDlgEquip::onA2CUpdateDataExt;
    default: return nullptr;
  }
}

int handleEquipMessage(uint16_t id, const uint8_t* message, uint32_t length) {
  if (const Handler handler = handlerOf(id)) {
    CDlgEquip* equip = CDlgEquip::Instance();
    return equip != nullptr ? (equip->*handler)(message, length) : -1;
  }
  static std::set<uint16_t> reported;
  if (reported.insert(id).second)
    orvix::kernel::LogInfo("[CDlgEquip] message %d has no handler yet, not handled.\r\n", id);
  return -1;
}
}  // namespace

void LinkEquipMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::CDlgEquip, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgEquip, [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message,
                            uint32_t length) { return handleEquipMessage(id, message, length); });
}

bool EquipDialogCall(std::string_view operation, int64_t value, int64_t& answer) {
  // A dialog not made yet has nothing to reset, to tick or to check.
  CDlgEquip* equip = CDlgEquip::existing();
  if (operation == "reset") {
    if (equip != nullptr) equip->reset();
  } else if (operation == "update") {
    if (equip != nullptr) equip->updateFrame(false);
  } else if (operation == "fatigue") {
    if (equip != nullptr) equip->checkFatigue(false);
  } else if (operation == "shown") {
    answer = CDlgEquip::isShow() ? 1 : 0;
    return true;
  } else if (operation == "show") {
    // Showing makes the dialog; hiding one never made makes nothing.
    if (value != 0)
      CDlgEquip::Instance()->Show(true, true);
    else if (equip != nullptr)
      equip->Show(false, true);
  } else if (operation == "refreshCharView") {
    if (equip != nullptr) equip->refreshCharView();
  } else if (operation == "onBattleStart") {
    // The worn records are guarded in battle by the take-off itself; the
    // panel shows nothing of it.
  } else {
    return false;
  }
  answer = 0;
  return true;
}

}  // namespace client::dialogs
