#pragma once
// The stand-in's Shop world script: the VIP shop (1396 for the virtual
// NPC, with repair at kShopRepairRate, list kShopListId of kShopListCount
// goods) and its answers as the game server gives them when each request
// succeeds: a page request (1397) with the page's goods and the stock of
// the limited ones (252), a purchase (249) with the item (310) and the
// money left (357), a sale (250) with the slot emptied (319, count 0) and
// the money (357), a buy-back (251) with the item sold last (310), and the
// repair of an inventory item (321) or a worn one (343) with its full
// endurance (322, 344). It keeps the user's items as the stand-in gave
// them (inventory_items.h, the worn sword broken) and the money. A request
// that does not read whole, or names an empty slot or no goods, is not
// answered.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "zephrin/item.h"

namespace orvix::testpeer {

class ShopAnswers {
 public:
  ShopAnswers();

  // The shop's opening (1396).
  std::vector<cvgame::msg::Bytes> opening() const;
  // The answers to one client message (none for any other).
  std::vector<cvgame::msg::Bytes> answer(uint16_t id, const cvgame::msg::Bytes& message);

  int32_t money() const { return money_; }
  const zephrin::Item& inventory(uint8_t slot) const { return inventory_.at(slot); }
  const zephrin::Item& equipment(uint8_t index) const { return equipment_.at(index); }

 private:
  std::vector<cvgame::msg::Bytes> page(const cvgame::msg::Bytes& message) const;
  std::vector<cvgame::msg::Bytes> buy(const cvgame::msg::Bytes& message);
  std::vector<cvgame::msg::Bytes> sell(const cvgame::msg::Bytes& message);
  std::vector<cvgame::msg::Bytes> buyBack(const cvgame::msg::Bytes& message);
  std::vector<cvgame::msg::Bytes> fixItem(const cvgame::msg::Bytes& message);
  std::vector<cvgame::msg::Bytes> fixEquip(const cvgame::msg::Bytes& message);
  // 310 with the record at the slot, kept in the inventory.
  cvgame::msg::Bytes give(const zephrin::Item& record);

  std::array<zephrin::Item, 150> inventory_{};
  std::array<zephrin::Item, 28> equipment_{};
  zephrin::Item lastSold_{};
  int32_t money_ = 0;
};

// The shop's requests' fields (1397: list, first, count, flag; 249: goods
// index, slot, count; 250: slot, count; 251 and 321: slot; 343: index);
// empty for any other message or one that is not whole.
std::string ShopRequestFields(uint16_t inner, const std::vector<uint8_t>& message);

}  // namespace orvix::testpeer
