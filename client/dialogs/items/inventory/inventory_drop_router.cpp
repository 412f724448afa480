// The drop router that the inventory and the dialogs beside it share: both
// ends of a drop resolved into (kind, index), the two refusals, the table
// of routes by (target kind, source kind), and the scripts' container hook
// for what the table leaves.
#include <luabind/luabind.hpp>

#include <algorithm>
#include <array>

#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "container_take_out.h"
#include "inventory_input_steps.h"
#include "inventory_message_steps.h"
#include "inventory_requests.h"
#include "item_kinds.h"
#include "orvix/engine/gui/gui_event.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "script_numbers.h"

namespace client::dialogs {

namespace {

// The kinds of the places an item is dragged from or dropped on.
enum Place : uint8_t {
  // These numbers are shared: getWidgetLocation fills them in, and checkContainerDrag hands them
  // to the scripts. Renumbering one here alone would send drops to the wrong route. A kind without
  // a name in this list has no route and goes to the container hook.
  kEquipment = 0,
  kInventory = 1,
  kBank = 2,
  kSale = 3,
  kShopBuyBack = 4,
  kShop = 5,
  kTrade = 6,
  kGamble = 7,
  kGlassBall = 8,
  kComposite = 9,
  kPet = 10,
  kStallItem = 11,
  kStallPet = 12,
  kGemRemoval = 13,
  kInventoryPage = 14,
  kBankPage = 15,
  kMailSend = 16,
  kMailReceive = 17,
  kContainer = 21,
  kHome = 22,
  kHomePage = 25,
};

// How a route ends: the router's answer, or on to the container hook.
enum class End { kHandled, kNotHandled, kOnward };

// Both ends of one drop, built in dispatchItemDrop for a single route call. It holds the dialog by
// reference, so a route must not keep it for later.
struct Drop {
  CDlgItem& items;
  uint8_t sourceKind;
  int32_t source;
  uint8_t targetKind;
  int32_t target;

  // Most requests take a byte, so the index is cut to its low 8 bits. Routes that need the whole
  // number, such as those for a page, read source or target directly.
  uint8_t sourceByte() const { return static_cast<uint8_t>(source); }
  uint8_t targetByte() const { return static_cast<uint8_t>(target); }
};

// One entry of the table: run is called when both kinds match. The target stands before the
// source, in the entries as well as in findRoute.
struct Route {
  uint8_t target;
  uint8_t source;
  End (*run)(const Drop& drop);
};

DialogNeighbours& others() { return Neighbours(); }

End equipmentToInventory(const Drop& d) {
  CDlgEquip* equipment = CDlgEquip::Instance();
  const zephrin::Item* held = d.items.GetInvItem(d.targetByte());
  // On an occupied cell the held item is equipped, which names the inventory slot first. On an
  // empty one the equipment is taken off into that cell, which names the equipment slot first.
  if (held != nullptr && held->nID != 0)
    equipment->sendEquipMsg(d.targetByte(), d.sourceByte());
  else
    equipment->Unequip(d.sourceByte(), d.targetByte(), false);
  return End::kHandled;
}

End inventoryMove(const Drop& d) {
  d.items.requestMoveItem(d.sourceByte(), d.targetByte(), 0);
  return End::kHandled;
}

End bankWithdraw(const Drop& d) {
  others().bankWithdraw(d.sourceByte(), d.targetByte());
  return End::kHandled;
}

End saleReturn(const Drop& d) {
  others().salePacketReturnEntry(d.sourceByte());
  return End::kHandled;
}

// The cell under the mouse is not used; kNone is passed as the slot. With the shop closed nothing
// is sent, but the drop still counts as handled.
End shopBuyBack(const Drop& d) {
  if (others().npcShopShown()) others().npcShopBuyBack(d.sourceByte(), CDlgItem::kNone);
  return End::kHandled;
}

End shopBuy(const Drop& d) {
  if (others().npcShopShown()) others().npcShopBuy(d.sourceByte(), d.targetByte(), 1);
  return End::kHandled;
}

End tradeReturn(const Drop& d) {
  others().tradeRemoveItem(d.sourceByte());
  return End::kHandled;
}

End gambleReturn(const Drop& d) {
  others().gambleReturnEntry(d.sourceByte());
  return End::kHandled;
}

End glassBallTake(const Drop& d) {
  others().glassBallTake(d.sourceByte(), d.targetByte(), -1);
  return End::kHandled;
}

End compositeReturn(const Drop& d) {
  others().compositeBoxReturnEntry(d.sourceByte());
  return End::kHandled;
}

End stallReturn(const Drop& d) {
  others().stallReturnEntry(d.sourceByte());
  return End::kHandled;
}

End gemRemovalClear(const Drop&) {
  others().gemRemovalClearItem();
  return End::kHandled;
}

End mailSendReturn(const Drop& d) {
  others().mailWritingRemoveAttachment(d.sourceByte());
  return End::kHandled;
}

End mailReceiveTake(const Drop& d) {
  others().mailReadingTakeAttachment(d.sourceByte());
  return End::kHandled;
}

// Out of a container item (the source is its slot) onto an empty slot:
// at most one stack of the kept item.
End containerTakeOut(const Drop& d) {
  const zephrin::Item* container = d.items.GetInvItem(d.sourceByte());
  const zephrin::Item* target = d.items.GetInvItem(d.targetByte());
  // Taking out needs an empty target cell, so nothing is merged with or swapped for an item
  // already there. The drop still counts as handled.
  if (container == nullptr || target == nullptr || target->nID != 0) return End::kHandled;
  const uint16_t count =
      ContainerTakeOutCount(*container, "CDlgItem::dispatchItemDrop", d.sourceByte());
  // A count of 0 means there is nothing to take out, so no request is sent.
  if (count == 0) return End::kHandled;
  cvgame::msg::ItemMoveRequest move;
  // The request names the container's own slot as the origin, since the kept item has no cell of
  // its own.
  move.from = d.sourceByte();
  move.to = d.targetByte();
  move.count = count;
  sendInventoryRequest(move);
  return End::kHandled;
}

End homeWithdraw(const Drop& d) {
  others().homeWithdraw(d.sourceByte(), d.targetByte());
  return End::kHandled;
}

End bankDeposit(const Drop& d) {
  others().bankDeposit(d.sourceByte(), d.targetByte(), 1);
  return End::kHandled;
}

End bankMove(const Drop& d) {
  others().bankMove(d.sourceByte(), d.targetByte());
  return End::kHandled;
}

// Serves equipment and inventory alike, so the source kind is passed on to tell which of the two
// the slot belongs to.
End saleTake(const Drop& d) {
  others().salePacketTake(d.sourceKind, d.sourceByte(), d.targetByte());
  // The price is entered later, when this Drop no longer exists. The callback therefore captures
  // nothing and fetches the neighbours again.
  input_steps::showPriceBox("STRING_SALE_INPUT", [] { Neighbours().salePacketPriceEntered(); });
  return End::kHandled;
}

End stallOffer(const Drop& d) {
  input_steps::offerToStall(d.items, d.sourceByte(), d.target, 0);
  return End::kHandled;
}

End stallMove(const Drop& d) {
  others().stallMoveEntry(d.sourceByte(), d.targetByte());
  return End::kHandled;
}

// Ends the drop with the answer 0. Without this entry the pair would go on to the container hook,
// and kStallPet would then be kept with 2.
End petNotHere(const Drop&) { return End::kNotHandled; }

End stallPetMove(const Drop& d) {
  others().stallMovePetEntry(d.sourceByte(), d.targetByte());
  return End::kHandled;
}

// Here the target is a page number and not a cell. The item goes to the first empty cell of that
// page. Dropping it on the page already shown, or on a full page, moves nothing but is still
// handled.
End toInventoryPage(const Drop& d) {
  if (static_cast<uint32_t>(d.target) == d.items.currentPage()) return End::kHandled;
  const uint8_t free = d.items.getFirstEmpty(static_cast<uint32_t>(d.target));
  if (free != CDlgItem::kNone) d.items.requestMoveItem(d.sourceByte(), free, 0);
  return End::kHandled;
}

// There is no test for the current page as in toInventoryPage, because an item from the bank can
// go to the page on display too.
End bankToInventoryPage(const Drop& d) {
  const uint8_t free = d.items.getFirstEmpty(static_cast<uint32_t>(d.target));
  if (free != CDlgItem::kNone) others().bankWithdraw(d.sourceByte(), free);
  return End::kHandled;
}

End toBankPage(const Drop& d) {
  // The neighbour answers a negative number when the page has no free slot, so the sign is tested
  // before the cast to a byte.
  const int32_t free = others().bankFreeSlot(d.target);
  if (free >= 0) others().bankDeposit(d.sourceByte(), static_cast<uint8_t>(free), 1);
  return End::kHandled;
}

End bankToBankPage(const Drop& d) {
  // The item already comes from the bank, so dropping it on the page shown there would only shift
  // it within that page.
  if (d.target == others().bankPage()) return End::kHandled;
  const int32_t free = others().bankFreeSlot(d.target);
  if (free >= 0) others().bankMove(d.sourceByte(), static_cast<uint8_t>(free));
  return End::kHandled;
}

End mailAttach(const Drop& d) {
  others().mailWritingAddAttachment(d.sourceByte(), d.target, 1);
  return End::kHandled;
}

// The home storage decides its own answers: its routes go on to the
// container hook and end unhandled.
End homeDeposit(const Drop& d) {
  others().homeDeposit(d.sourceByte(), d.targetByte());
  return End::kOnward;
}

End homeMove(const Drop& d) {
  others().homeWithdraw(d.sourceByte(), d.targetByte());
  return End::kOnward;
}

// The home storage names no free slot of a page, so nothing moves.
End toHomePage(const Drop& d) {
  others().homeFreeSlot(d.target);
  return End::kOnward;
}

End homeToHomePage(const Drop& d) {
  if (d.target != others().homePage()) others().homeFreeSlot(d.target);
  return End::kOnward;
}

// Each pair may stand here once: findRoute takes the first match, so a second entry for the same
// pair would never run. The order is otherwise free, and the array takes its size from the
// entries.
constexpr std::array kRoutes = {
    Route{kInventory, kEquipment, equipmentToInventory},
    Route{kInventory, kInventory, inventoryMove},
    Route{kInventory, kBank, bankWithdraw},
    Route{kInventory, kSale, saleReturn},
    Route{kInventory, kShopBuyBack, shopBuyBack},
    Route{kInventory, kShop, shopBuy},
    Route{kInventory, kTrade, tradeReturn},
    Route{kInventory, kGamble, gambleReturn},
    Route{kInventory, kGlassBall, glassBallTake},
    Route{kInventory, kComposite, compositeReturn},
    Route{kInventory, kStallItem, stallReturn},
    Route{kInventory, kGemRemoval, gemRemovalClear},
    Route{kInventory, kMailSend, mailSendReturn},
    Route{kInventory, kMailReceive, mailReceiveTake},
    Route{kInventory, kContainer, containerTakeOut},
    Route{kInventory, kHome, homeWithdraw},
    Route{kBank, kInventory, bankDeposit},
    Route{kBank, kBank, bankMove},
    Route{kSale, kEquipment, saleTake},
    Route{kSale, kInventory, saleTake},
    Route{kStallItem, kInventory, stallOffer},
    Route{kStallItem, kStallItem, stallMove},
    Route{kStallPet, kPet, petNotHere},
    Route{kStallPet, kStallPet, stallPetMove},
    Route{kInventoryPage, kInventory, toInventoryPage},
    Route{kInventoryPage, kBank, bankToInventoryPage},
    Route{kBankPage, kInventory, toBankPage},
    Route{kBankPage, kBank, bankToBankPage},
    Route{kMailSend, kInventory, mailAttach},
    Route{kHome, kInventory, homeDeposit},
    Route{kHome, kHome, homeMove},
    Route{kHomePage, kInventory, toHomePage},
    Route{kHomePage, kHome, homeToHomePage},
};

// Null means that the table has no entry for the pair, which sends the drop to the container hook.
const Route* findRoute(uint8_t target, uint8_t source) {
  for (const Route& route : kRoutes)
    if (route.target == target && route.source == source) return &route;
  return nullptr;
}

// The kinds whose drops the router keeps when nothing took them.
bool keepsUnroutedDrops(uint8_t targetKind) {
  return targetKind == kInventory || targetKind == kBank || targetKind == kSale ||
         targetKind == kStallItem || targetKind == kStallPet;
}

using inventory_steps::hint;

}  // namespace

// Resolves both ends, tries the two refusals, then the table and last the scripts. The answer is 0
// when the drop was not handled and 2 when it was handled or refused; a number other than 0 from
// the scripts is passed through.
int32_t CDlgItem::dispatchItemDrop(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  // getWidgetLocation fills these in, and the drop ends with 0 if either end cannot be resolved. A
  // data2 of 0x00050003 gives item index 3 for the source and 5 for the target.
  uint8_t sourceKind = 0;
  uint8_t targetKind = 0;
  int32_t source = 0;
  int32_t target = 0;
  // The source's item index is the low byte of the second word, the
  // target's its third byte.
  if (!getWidgetLocation(event->data1Widget.get(), static_cast<int32_t>(event->data2 & 0xFF),
                         sourceKind, source) ||
      !getWidgetLocation(event->widget.get(), static_cast<int32_t>((event->data2 >> 16) & 0xFF),
                         targetKind, target))
    return 0;
  // The refusals come before the table, so no route runs for a refused drop. Only an inventory
  // source is tested, because the index of another kind does not refer to locks_.
  if (sourceKind == kInventory && isInvItemLocked(source)) {
    hint("STRING_STALL_ITEM_USING");
    return 2;
  }
  if (input_steps::userInStallState() && (sourceKind == kStallItem || targetKind == kStallPet)) {
    hint("STRING_STALL_STATE_CANNOT_CHANGE");
    return 2;
  }
  if (const Route* route = findRoute(targetKind, sourceKind)) {
    const End end = route->run(Drop{*this, sourceKind, source, targetKind, target});
    if (end == End::kHandled) return 2;
    // The remaining result, kOnward, falls through to the container hook, just as a pair without a
    // route does.
    if (end == End::kNotHandled) return 0;
  }
  const int32_t hooked = checkContainerDrag(sourceKind, source, targetKind, target);
  if (hooked != 0) return hooked;
  // Reached when the scripts answered 0. A pet dropped on the inventory, which has no route, still
  // ends with 2, while one dropped on the shop ends with 0.
  return keepsUnroutedDrops(targetKind) ? 2 : 0;
}

// Offers the drop to the scripts' Container table with the kinds and indexes unchanged. A missing
// table or function, or an answer that is not a number, leaves 0, which the router reads as not
// taken.
int32_t CDlgItem::checkContainerDrag(int32_t sourceKind, int32_t sourceIndex, int32_t targetKind,
                                     int32_t targetIndex) {
  int32_t answer = 0;
  orvix::script::ScriptCall(
      "[CDlgItem::checkContainerDrag] Container.checkContainerDrag", [&](lua_State*) {
        LuaManager* manager = LuaManager::getInstance();
        const luabind::object table = manager->getGlobals()["Container"];
        if (luabind::type(table) != LUA_TTABLE) return;
        const luabind::object function = table["checkContainerDrag"];
        if (luabind::type(function) != LUA_TFUNCTION) return;
        const luabind::object result = luabind::call_function<luabind::object>(
            function, sourceKind, sourceIndex, targetKind, targetIndex);
        if (luabind::type(result) == LUA_TNUMBER)
          answer = ScriptInteger(luabind::object_cast<double>(result));
      });
  return answer;
}

}  // namespace client::dialogs
