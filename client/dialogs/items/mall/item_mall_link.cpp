// The item mall's links to the game: its handler of the balance and page
// replies, its rows of the game object's dialog points, and the scripts'
// recharge point.
#include <string_view>

#include "client/bindings/item_functions.h"
#include "client/dialogs/items/dlg_item_mall.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/mall_messages.h"

namespace client::dialogs {

// Ties the mall to the game: one function sets or clears the message handler and the scripts'
// recharge point, the other answers dialog calls made by name. Both only forward to the mall's
// methods. Linking and unlinking touch the same two points, so a new one must be added to both
// branches.
void LinkItemMall(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::CItemMall, {});
    cvbind::itemScriptPoints().openMallRecharge = nullptr;
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CItemMall,
      [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        CItemMall* mall = CItemMall::Instance();
        // No mall or an unknown id answers -1. A passed message answers 0, even if the mall then
        // drops it for failing to decode.
        if (mall == nullptr) return -1;
        if (id == cvgame::msg::kMallAccount)
          mall->OnA2CQueryAccount(message, length);
        else if (id == cvgame::msg::kMallPage)
          mall->OnA2CQueryMallItem(message, length);
        else
          return -1;
        return 0;
      });
  cvbind::itemScriptPoints().openMallRecharge = [] {
    if (CItemMall* mall = CItemMall::Instance()) mall->openRechargePage();
  };
}

bool MallDialogCall(std::string_view name, std::string_view operation, int64_t value,
                    int64_t& answer) {
  // False tells the caller that the call is for another dialog; answer is left as it was.
  if (name != CItemMall::kFamilyClass) return false;
  answer = 0;
  if (operation == "shown" || operation == "isShow") {
    answer = CItemMall::isShow() ? 1 : 0;
    return true;
  }
  if (operation == "hide") {
    // A hidden mall is not hidden again, because Show(false) would empty the cart and free the
    // pages once more.
    if (CItemMall* mall = CItemMall::existing(); mall != nullptr && CItemMall::isShow())
      mall->Show(false, true);
    return true;
  }
  CItemMall* mall = CItemMall::existing();
  if (operation == "enableCartBuy") {
    // The operation counts as handled even with no mall, so the caller gets true and an answer of
    // 0.
    if (mall != nullptr) mall->enableCartBuy();
    return true;
  }
  if (operation == "addPoints" || operation == "addBonus") {
    if (mall != nullptr) {
      const auto n = static_cast<int32_t>(value);
      if (operation == "addPoints")
        mall->addPoints(n);
      else
        mall->addBonus(n);
    }
    return true;
  }
  if (operation == "update") {
    // The frame time comes in milliseconds.
    if (mall != nullptr && CItemMall::isShow()) mall->update(static_cast<float>(value) / 1000.0f);
    return true;
  }
  // The name matched but the operation is unknown; answer has already been set to 0.
  return false;
}

}  // namespace client::dialogs
