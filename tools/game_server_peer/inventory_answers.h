#pragma once
// The stand-in's side of the user's item use and equipping: it keeps the
// items it gave (inventory_items.h) and answers the requests as the game
// server does when each succeeds: an equip (338) with the item put on
// (341, swapping what was worn), a take-off (339) with the item taken off
// (342), a set switch (337) with the set shown (340), a use (315) with the
// stack one less (319) and the enchanting's start (403) with its start
// (404). A request that names an empty slot or record, or that does not
// read whole, is not answered.
#include <array>
#include <cstdint>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "zephrin/item.h"

namespace orvix::testpeer {

class InventoryAnswers {
 public:
  InventoryAnswers();

  // The answers to one client message (none for another request).
  std::vector<cvgame::msg::Bytes> answer(uint16_t id, const cvgame::msg::Bytes& message);

  const zephrin::Item& inventory(uint8_t slot) const { return inventory_.at(slot); }
  const zephrin::Item& equipment(uint8_t index) const { return equipment_.at(index); }
  uint8_t shownSet() const { return shownSet_; }

 private:
  std::vector<cvgame::msg::Bytes> equip(const cvgame::msg::Bytes& message);
  std::vector<cvgame::msg::Bytes> unequip(const cvgame::msg::Bytes& message);
  std::vector<cvgame::msg::Bytes> switchSet(const cvgame::msg::Bytes& message);
  std::vector<cvgame::msg::Bytes> use(const cvgame::msg::Bytes& message);
  std::vector<cvgame::msg::Bytes> startEnchant(const cvgame::msg::Bytes& message);

  std::array<zephrin::Item, 150> inventory_{};
  std::array<zephrin::Item, 28> equipment_{};
  uint8_t shownSet_ = 0;
};

}  // namespace orvix::testpeer
