// The stand-in's bank world script: after the map is loaded the bank's
// list (308) with a stack of fish and a sword, and the bank's requests
// answered as the game server answers each when it succeeds: a move
// inside the bank (345) with the move (348), a deposit (346) with the
// deposit (349) and a withdrawal (347) with the withdrawal (350). Each
// request is recorded by field; one that does not read whole is not
// answered.
#include <cstdio>

#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/item_messages.h"
#include "encoded_message.h"
#include "inventory_items.h"
#include "login_road.h"
#include "request_fields.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

zephrin::Item banked(const InventoryItemType& type, uint8_t slot, uint16_t count) {
  zephrin::Item record;
  record.nID = type.id;
  record.cSlot = slot;
  record.wCountOrEndure = count;
  record.wCurrEndureMax = type.maximum;
  return record;
}

}  // namespace

std::vector<Bytes> LoginRoadPeer::bankScriptMessages() const {
  msg::ItemBank list;
  const std::vector<zephrin::Item> items = {banked(kFishType, kBankStackSlot, kBankStackCount),
                                            banked(kSwordType, kBankSwordSlot, kSwordType.maximum)};
  list.count = static_cast<uint16_t>(items.size());
  list.records = msg::InventoryList::of(items).records;
  return {encoded(list)};
}

std::vector<Bytes> LoginRoadPeer::bankAnswers(uint16_t id, const Bytes& message) const {
  if (id == msg::kBankMoveRequest) {
    msg::BankMoveRequest move;
    if (decoded(message, move)) return {encoded(msg::BankMove{.from = move.from, .to = move.to})};
  } else if (id == msg::kItemDepositRequest) {
    msg::ItemDepositRequest deposit;
    if (decoded(message, deposit))
      return {encoded(msg::ItemDeposit{.inventorySlot = deposit.inventorySlot,
                                       .bankSlot = deposit.bankSlot,
                                       .count = deposit.count})};
  } else if (id == msg::kItemWithdrawRequest) {
    msg::ItemWithdrawRequest withdraw;
    if (decoded(message, withdraw))
      return {encoded(msg::ItemWithdraw{.bankSlot = withdraw.bankSlot,
                                        .inventorySlot = withdraw.inventorySlot})};
  }
  return {};
}

std::string BankRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  char text[96];
  if (inner == msg::kBankMoveRequest) {
    msg::BankMoveRequest move;
    if (!decoded(message, move)) return {};
    std::snprintf(text, sizeof text, ",\"fields\":{\"from\":%u,\"to\":%u}", move.from, move.to);
    return text;
  }
  if (inner == msg::kItemDepositRequest) {
    msg::ItemDepositRequest deposit;
    if (!decoded(message, deposit)) return {};
    std::snprintf(text, sizeof text, ",\"fields\":{\"slot\":%u,\"bankSlot\":%u,\"count\":%u}",
                  deposit.inventorySlot, deposit.bankSlot, deposit.count);
    return text;
  }
  if (inner == msg::kItemWithdrawRequest) {
    msg::ItemWithdrawRequest withdraw;
    if (!decoded(message, withdraw)) return {};
    std::snprintf(text, sizeof text, ",\"fields\":{\"bankSlot\":%u,\"slot\":%u}", withdraw.bankSlot,
                  withdraw.inventorySlot);
    return text;
  }
  return {};
}

}  // namespace orvix::testpeer
