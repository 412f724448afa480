/*
 * Turns rows of plain test values into mall page replies: makeGood fills a record, makePage
 * appends the encoded records and derives length and count from them, and pageBytes encodes the
 * whole message for the dialog's handler.
 */
#pragma once
// Pages of the item mall built from the shared records: goods with a
// price, stock and contained items, and the page reply holding them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/game/messages/mall_messages.h"

namespace client::dialogs::mall_test {

// Tests fill rows with designated initializers, which must follow the declaration order, so moving
// a field can break their compilation.
struct MallGoodRow {
  uint32_t mallId = 1;
  uint32_t price = 10;
  uint32_t bonusPrice = 0;
  uint32_t bonusGiven = 0;
  // -1 means unlimited stock.
  int32_t stock = -1;
  std::vector<cvgame::msg::MallContained> contained{};
  std::string name = "Good";
  std::string description = "";
  uint32_t badge = 0;
  int32_t timeLimit = 0;
  uint32_t icon = 3001;
};

inline cvgame::msg::MallGood makeGood(const MallGoodRow& row) {
  cvgame::msg::MallGood good;
  good.mallId = row.mallId;
  // Kept 5 above the price so that a mix-up of the two shows: the default 10 gives 15.
  good.listPrice = row.price + 5;
  good.price = row.price;
  good.bonusPrice = row.bonusPrice;
  good.bonusGiven = row.bonusGiven;
  good.icon = row.icon;
  good.badge = row.badge;
  good.stock = row.stock;
  good.timeLimit = row.timeLimit;
  good.name = row.name;
  good.description = row.description;
  good.contained = row.contained;
  return good;
}

inline cvgame::msg::MallPage makePage(uint32_t category, uint32_t page, uint32_t lastPage,
                                      const std::vector<MallGoodRow>& goods) {
  cvgame::msg::MallPage message;
  message.category = category;
  message.page = page;
  message.lastPage = lastPage;
  for (const MallGoodRow& row : goods) {
    const cvgame::msg::Bytes record = cvgame::msg::encodeMallGood(makeGood(row));
    message.data.insert(message.data.end(), record.begin(), record.end());
  }
  // Both totals come from what was appended, so a page is consistent until a test alters a field
  // afterwards.
  message.dataLength = static_cast<uint32_t>(message.data.size());
  message.recordCount = static_cast<uint32_t>(goods.size());
  return message;
}

inline cvgame::msg::Bytes pageBytes(const cvgame::msg::MallPage& page) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(page, bytes);
  return bytes;
}

}  // namespace client::dialogs::mall_test
