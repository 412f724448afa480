// The player trade's server messages: each side's offered items, pets and
// money, its confirmations and the trade's end. Every change of an offer
// withdraws the confirmations of both sides. A trade slot of 15 or more
// or a pet slot of 3 or more is refused with an Error line, and nothing
// is written.
#include <cstdint>
#include <cstring>
#include <string>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_player.h"
#include "client/game/world/game.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/item_manager_calls.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using inventory_steps::readMessage;

namespace {

// Applies the server's trade messages to the trade dialog. A handler reads its record, refuses a
// bad slot where the message carries one, and compares the owner's id with the user to pick the
// side to change. The user's side keeps only inventory slots and pet indices, whose originals are
// locked while offered; the partner's side keeps its own copies of the item and pet data. After a
// change the cell or amount is refreshed and offerChanged() runs; the two confirmation messages
// only move flags, and the end message resets and hides the dialog.
orvix::kernel::bxMPID sideOf(const cvgame::msg::Mpid& owner) {
  return orvix::kernel::bxMPID{owner.words[0], owner.words[1]};
}

// True means the handler must stop. The slot comes from the message and goes on to index
// selfItemSlots_ or targetItems_, so this test has to come before either is touched.
bool refusedItemSlot(const char* handler, uint8_t slot) {
  if (slot < CDlgTradePlayer::kItemSlots) return false;
  orvix::kernel::LogError("[%s] the trade slot %d is no slot of the trade: not handled.\r\n",
                          handler, slot);
  return true;
}

bool refusedPetSlot(const char* handler, uint8_t slot) {
  if (slot < CDlgTradePlayer::kPetSlots) return false;
  orvix::kernel::LogError("[%s] the pet slot %d is no slot of the trade: not handled.\r\n", handler,
                          slot);
  return true;
}

}  // namespace

int32_t CDlgTradePlayer::OnA2CTradePlayerAddItem(const uint8_t* message, uint32_t length) {
  cvgame::msg::TradePlayerAddItem record;
  if (!readMessage(message, length, record)) return -1;
  constexpr const char* kHandler = "CDlgTradePlayer::OnA2CTradePlayerAddItem";
  if (refusedItemSlot(kHandler, record.tradeSlot)) return -1;
  if (!isUserSide(sideOf(record.owner))) {
    // Decoded into a local first, so that a record that does not read leaves the item already
    // shown at this place as it was.
    zephrin::Item item;
    // The record is read only from the bytes the message gave it.
    if (item.decode(record.record.data(), static_cast<int32_t>(record.record.size()), false) <= 0) {
      orvix::kernel::LogError("[%s] the offered item's record does not read: not handled.\r\n",
                              kHandler);
      return -1;
    }
    targetItems_[record.tradeSlot] = item;
    refreshTargetItemCell(record.tradeSlot);
  } else if (CDlgItem* items = CDlgItem::existing();
             items != nullptr && items->GetInvItem(record.inventorySlot) != nullptr) {
    // An inventory slot named earlier at this place is no longer offered.
    const uint8_t earlier = selfItemSlots_[record.tradeSlot];
    // Stored before the test below, so that the test sees the new offer. If place 2 held inventory
    // slot 7 and the message names 9, place 2 becomes 9, slot 7 is unlocked unless another place
    // still offers it, and 9 is locked.
    selfItemSlots_[record.tradeSlot] = record.inventorySlot;
    if (earlier != kNone && !isInventorySlotInTrade(earlier))
      items->setInvItemIsLock(earlier, false);
    refreshSelfItemCell(record.tradeSlot);
    items->setInvItemIsLock(record.inventorySlot, true);
  }
  offerChanged();
  return 0;
}

int32_t CDlgTradePlayer::OnA2CTradePlayerRemoveItem(const uint8_t* message, uint32_t length) {
  cvgame::msg::TradePlayerRemoveItem record;
  if (!readMessage(message, length, record)) return -1;
  constexpr const char* kHandler = "CDlgTradePlayer::OnA2CTradePlayerRemoveItem";
  if (refusedItemSlot(kHandler, record.tradeSlot)) return -1;
  if (isUserSide(sideOf(record.owner))) {
    // Kept before the place is emptied, since the message may name a different inventory slot from
    // the one this place held.
    const uint8_t offered = selfItemSlots_[record.tradeSlot];
    selfItemSlots_[record.tradeSlot] = kNone;
    refreshSelfItemCell(record.tradeSlot);
    // The slot named is unlocked, and the one this place held should the
    // message name another; a slot still offered at another place stays
    // locked.
    if (CDlgItem* items = CDlgItem::existing())
      for (const uint8_t slot : {record.inventorySlot, offered})
        if (slot != kNone && !isInventorySlotInTrade(slot)) items->setInvItemIsLock(slot, false);
  } else {
    targetItems_[record.tradeSlot].clear();
    // Set after clear(), so that kNone is what remains: it marks an emptied place here as it does
    // in selfItemSlots_.
    targetItems_[record.tradeSlot].nID = kNone;
    refreshTargetItemCell(record.tradeSlot);
    callItemManager("delTradeTargetItem", kHandler, record.tradeSlot);
  }
  offerChanged();
  return 0;
}

int32_t CDlgTradePlayer::OnA2CTradePlayerGold(const uint8_t* message, uint32_t length) {
  cvgame::msg::TradePlayerGold record;
  if (!readMessage(message, length, record)) return -1;
  if (isUserSide(sideOf(record.owner))) {
    // The server's amount becomes the one sendGold() compares with, so the same amount typed again
    // is not sent a second time.
    lastSentGold_ = record.money;
    if (selfGoldEdit_) selfGoldEdit_->setCaptionF("%u", record.money);
  } else {
    targetGold_ = record.money;
    showTargetGold();
  }
  offerChanged();
  return 0;
}

int32_t CDlgTradePlayer::OnA2CTradePlayerAddPet(const uint8_t* message, uint32_t length) {
  cvgame::msg::TradePlayerAddPet record;
  if (!readMessage(message, length, record)) return -1;
  if (refusedPetSlot("CDlgTradePlayer::OnA2CTradePlayerAddPet", record.petSlot)) return -1;
  DialogNeighbours& neighbours = Neighbours();
  if (isUserSide(sideOf(record.owner))) {
    // A pet that is not in the user's list is only logged. The message still counts as handled,
    // and as offerChanged() is not reached the confirmations stand.
    if (!neighbours.tradePetListed(record.petIndex)) {
      orvix::kernel::LogInfo("CDlgTradePlayer::OnA2CTradePlayerAddPet]pMsg->cFrom = %d.\n",
                             record.petIndex);
      return 0;
    }
    neighbours.tradePetLock(record.petIndex, true);
    selfPetSlots_[record.petSlot] = record.petIndex;
    refreshSelfPetCell(record.petSlot);
  } else {
    clearTargetPet(record.petSlot);
    client::characters::ClientPetData& pet = targetPets_[record.petSlot];
    // The length is that of the destination, so record.pet must hold at least sizeof pet.petData
    // bytes. The rest of the pet is set up from the stream in the next call, which needs petData
    // filled first.
    std::memcpy(&pet.petData, record.pet.data(), sizeof pet.petData);
    neighbours.tradePartnerPetInit(pet, record.stream.data(), record.stream.size());
    refreshTargetPetCell(record.petSlot);
  }
  offerChanged();
  return 0;
}

int32_t CDlgTradePlayer::OnA2CTradePlayerRemovePet(const uint8_t* message, uint32_t length) {
  cvgame::msg::TradePlayerRemovePet record;
  if (!readMessage(message, length, record)) return -1;
  if (refusedPetSlot("CDlgTradePlayer::OnA2CTradePlayerRemovePet", record.petSlot)) return -1;
  if (isUserSide(sideOf(record.owner))) {
    // The pet to unlock is found through the place it was offered at; an empty place has nothing
    // to unlock.
    const uint8_t offered = selfPetSlots_[record.petSlot];
    if (offered != kNone) Neighbours().tradePetLock(offered, false);
    selfPetSlots_[record.petSlot] = kNone;
    refreshSelfPetCell(record.petSlot);
  } else {
    // Marked empty before the cell is refreshed, so the refresh already meets a place without a
    // pet; the remaining data is cleared afterwards.
    targetPets_[record.petSlot].petData._cPos = kNone;
    refreshTargetPetCell(record.petSlot);
    clearTargetPet(record.petSlot);
  }
  offerChanged();
  return 0;
}

int32_t CDlgTradePlayer::OnA2CTradePlayerConfirm(const uint8_t* message, uint32_t length) {
  cvgame::msg::TradePlayerConfirm record;
  if (!readMessage(message, length, record)) return -1;
  if (!isUserSide(sideOf(record.owner))) {
    setTargetConfirm(record.confirmed != 0);
    return 0;
  }
  if (record.confirmed != selfConfirmed_) {
    selfConfirmed_ = record.confirmed;
    // Usable again once the confirmation is withdrawn, while both goods
    // confirmations still stand.
    if (okButton_)
      okButton_->setEnable(selfConfirmed_ == 0 && selfGoodsConfirmed_ != 0 &&
                           targetGoodsConfirmed_ != 0);
  }
  // Outside the test for a change, so a repeated 0 also takes back the user's goods confirmation.
  if (record.confirmed == 0) setSelfGoodsConfirm(false);
  return 0;
}

int32_t CDlgTradePlayer::OnA2CTradePlayerConfirmGoods(const uint8_t* message, uint32_t length) {
  cvgame::msg::TradePlayerConfirmGoods record;
  if (!readMessage(message, length, record)) return -1;
  if (isUserSide(sideOf(record.owner)))
    setSelfGoodsConfirm(record.confirmed != 0);
  else
    setTargetGoodsConfirm(record.confirmed != 0);
  return 0;
}

// The partner is looked up and noted as a temporary friend before resetTrade(), while partnerId_
// still belongs to this trade. Without a game, a partner id or a player found for it, that step is
// skipped, and the dialog is reset and hidden all the same.
int32_t CDlgTradePlayer::OnA2CTradeEnd(const uint8_t* message, uint32_t length) {
  cvgame::msg::TradePlayerEnd record;
  if (!readMessage(message, length, record)) return -1;
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharPlayer* partner =
      game != nullptr && partnerId_ != orvix::kernel::bxMPID{} ? game->LookupPlayer(partnerId_)
                                                               : nullptr;
  constexpr int32_t kTradeFriendReason = 100;
  if (partner != nullptr)
    Neighbours().addTempFriend(partner->getDBID(), partner->Name, kTradeFriendReason,
                               partner->getLevel(), partner->getClasses(), partner->getSex());
  resetTrade();
  Show(false, true);
  return 0;
}

}  // namespace client::dialogs
