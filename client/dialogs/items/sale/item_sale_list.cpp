// The consignment sale list: the categories by type word, the keyed
// entries with the 1000-entry limit (the history's copies counted), the
// two sorted views with their filter, and the page cursors.
#include "client/dialogs/items/item_sale_list.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/data/item_db.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "zephrin/item.h"

namespace client::dialogs {

namespace {

// The table's own name of an item, not copied (the default record's for
// an id the table lacks, which is empty).
const std::string& nameOf(uint32_t itemId) {
  // Returned by reference, so the empty string has to outlive the call.
  static const std::string kNone;
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(itemId);
  return type != nullptr ? type->sName : kNone;
}

}  // namespace

// Shortens UTF-8 text to at most room bytes without splitting a character. "aé" is the bytes 61 C3
// A9; with room 2, text[2] is the continuation byte A9, so end falls to 1, where C3 starts the
// character, and "a" remains. The view returned points into the caller's text.
std::string_view CutAtCharacter(std::string_view text, size_t room) {
  // This also makes text[room] below a valid index.
  if (text.size() <= room) return text;
  size_t end = room;
  // Step back over continuation bytes to the start of the cut character.
  while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

void ItemSaleRecord::setSellerName(std::string_view name) {
  // One byte is held back for the closing zero, which the memset below supplies along with
  // clearing what a longer former name left.
  const std::string_view kept = CutAtCharacter(name, kSellerNameBytes - 1);
  std::memset(sellerName, 0, sizeof sellerName);
  std::memcpy(sellerName, kept.data(), kept.size());
}

// Returns a copy, where nameOf gives a reference to the table's string.
std::string SaleItemName(uint32_t itemId) { return nameOf(itemId); }

// ---- one category ----

void OneTypeItemSaleMap::add(const ItemSaleRecord& record) {
  // The sorted views hold copies, so a new record shows only after the next sort; until then the
  // stale marks say so. A record with a key already present replaces the old one.
  markStale();
  entries_[record.key()] = record;
}

// Price and time share one view and one mark. The answer therefore does not tell which of the two
// that view was last sorted by; sortType_ holds the last order.
bool OneTypeItemSaleMap::stale(int32_t sortType) const {
  if (sortType == kByName) return nameStale_;
  if (sortType == kByPrice || sortType == kByTime) return valueStale_;
  return false;
}

// Rebuilds the view of one order from the entries and makes it the shown one; the other view keeps
// its rows and its stale mark. The filter is a plain search for a part of the name, case included,
// and an empty filter keeps everything.
void OneTypeItemSaleMap::sort(int32_t sortType, const std::string& filter) {
  const auto kept = [&filter](std::string_view name) {
    return filter.empty() || name.find(filter) != std::string::npos;
  };
  if (sortType == kByName) {
    // Sorted as (name, entry) pairs, then copied: walked from the highest
    // key, so that the stable order by name puts equal names in
    // descending key order.
    std::vector<std::pair<const std::string*, const ItemSaleRecord*>> order;
    order.reserve(entries_.size());
    for (auto at = entries_.rbegin(); at != entries_.rend(); ++at) {
      const std::string& name = nameOf(at->second.itemId);
      if (kept(name)) order.emplace_back(&name, &at->second);
    }
    // For keys 5 and 9 with the same name the backward walk gives 9, 5, and the stable sort leaves
    // them so. An unstable sort could change the order of equal names from one call to the next.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return *a.first < *b.first; });
    nameView_.clear();
    nameView_.reserve(order.size());
    // The name and the record are copied into the view, so its rows stay readable after the entry
    // is erased from the map.
    for (const auto& [name, record] : order) nameView_.push_back({*name, 0, *record});
    nameStale_ = false;
    sortType_ = kByName;
  } else if (sortType == kByPrice || sortType == kByTime) {
    // Walked in key order, so that equal values keep it.
    std::vector<std::pair<uint32_t, const ItemSaleRecord*>> order;
    order.reserve(entries_.size());
    for (const auto& [key, record] : entries_) {
      // Without a filter the name is not needed, which saves a table lookup for each entry.
      if (!filter.empty() && !kept(nameOf(record.itemId))) continue;
      const uint32_t value =
          sortType == kByPrice ? record.price : static_cast<uint32_t>(record.recordTime);
      order.emplace_back(value, &record);
    }
    // Highest first: the dearest, or the newest. Prices 100, 300, 100 at keys 1, 2, 3 come out as
    // keys 2, 1, 3.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    valueView_.clear();
    valueView_.reserve(order.size());
    for (const auto& [value, record] : order) valueView_.push_back({std::string(), value, *record});
    valueStale_ = false;
    sortType_ = sortType;
  } else if (sortType != kNotSorted) {
    orvix::kernel::LogError("[OneTypeItemSaleMap::sort]: sortType = %d非法,应该在%d到%d之间\r\n",
                            sortType, kByName, kNotSorted);
  }
  // Reached for every sort type, so even kNotSorted, which builds no view, takes the new filter
  // and sends both cursors back to the first row.
  filter_ = filter;
  valueCursor_ = 0;
  nameCursor_ = 0;
}

void OneTypeItemSaleMap::clear() {
  filter_.clear();
  entries_.clear();
  valueView_.clear();
  nameView_.clear();
  // Empty views match empty entries, so nothing is stale. sortType_ is left as it was.
  valueStale_ = nameStale_ = false;
  valueCursor_ = nameCursor_ = 0;
}

// Null for a type that has no view, kNotSorted among them; the paging methods and rowEntry rely on
// that to do nothing.
OneTypeItemSaleMap::View* OneTypeItemSaleMap::view(int32_t sortType) {
  if (sortType == kByName) return &nameView_;
  if (sortType == kByPrice || sortType == kByTime) return &valueView_;
  return nullptr;
}
const OneTypeItemSaleMap::View* OneTypeItemSaleMap::view(int32_t sortType) const {
  // The cast only shares the choice above, which changes nothing in the object.
  return const_cast<OneTypeItemSaleMap*>(this)->view(sortType);
}
size_t* OneTypeItemSaleMap::cursorOf(int32_t sortType) {
  if (sortType == kByName) return &nameCursor_;
  if (sortType == kByPrice || sortType == kByTime) return &valueCursor_;
  return nullptr;
}
size_t OneTypeItemSaleMap::cursor(int32_t sortType) const {
  const size_t* at = const_cast<OneTypeItemSaleMap*>(this)->cursorOf(sortType);
  return at != nullptr ? *at : 0;
}

// Gives the number of pages of the shown view, not of its rows.
int32_t OneTypeItemSaleMap::sortedMapSize() const {
  const View* shown = view(sortType_);
  int32_t rows = 0;
  if (shown == nullptr)
    orvix::kernel::LogError("[OneTypeItemSaleMap::sortedMapSize]: 排序类型_Sort=%d无效\r\n",
                            sortType_);
  else
    rows = static_cast<int32_t>(shown->size());
  // Rounds up: exactly kRowsPerPage rows make 1 page, one row more makes 2. No rows also give 1,
  // because -1 divided by a page size above 1 is cut to 0.
  return (rows - 1) / kRowsPerPage + 1;
}

// Pages count from 1, and a number outside the range goes to the nearest page. Page 3 puts the
// cursor on row 2 * kRowsPerPage.
void OneTypeItemSaleMap::seekPage(int32_t page) {
  size_t* at = cursorOf(sortType_);
  if (at == nullptr) return;
  const int32_t pages = sortedMapSize();
  // std::clamp needs an upper bound not below the lower one, which holds because sortedMapSize
  // gives at least 1.
  page = std::clamp(page, 1, pages);
  *at = std::min(static_cast<size_t>(kRowsPerPage) * static_cast<size_t>(page - 1),
                 view(sortType_)->size());
}

// The cursor is held to the size of the view, not to the start of the last page. When it equals
// the size, rowEntry finds no row.
void OneTypeItemSaleMap::nextPage() {
  size_t* at = cursorOf(sortType_);
  if (at == nullptr) return;
  *at = std::min(*at + kRowsPerPage, view(sortType_)->size());
}

// The cursor is unsigned, so it is compared before the subtraction, which would otherwise wrap
// round to a huge row.
void OneTypeItemSaleMap::prevPage() {
  size_t* at = cursorOf(sortType_);
  if (at == nullptr) return;
  *at = *at > static_cast<size_t>(kRowsPerPage) ? *at - kRowsPerPage : 0;
}

// Counts the row from the cursor and gives null past the end. The pointer goes into the view's
// vector, so it holds only until the next sort or clear.
OneTypeItemSaleMap::ViewEntry* OneTypeItemSaleMap::rowEntry(int32_t row) {
  View* shown = view(sortType_);
  // A negative row has to be refused before the cast to size_t turns it into a large one.
  if (shown == nullptr || row < 0) return nullptr;
  const size_t at = cursor(sortType_) + static_cast<size_t>(row);
  return at < shown->size() ? &(*shown)[at] : nullptr;
}

// ---- the whole list ----

ItemSaleClient::ItemSaleClient() {
  for (int32_t i = 0; i < kCategories; ++i) categories_[i] = OneTypeItemSaleMap(i);
}

// One list for the whole client, built at the first call. The sale packet's messages and the reset
// in SaleDialogCall reach the same object.
ItemSaleClient& ItemSaleClient::instance() {
  static ItemSaleClient list;
  return list;
}

// Turns an item's type word into its category, or -1 for an id the table does not know, which add
// then refuses.
int32_t ItemSaleClient::getType(uint32_t itemId) {
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(itemId);
  // The table answers an id it lacks with its default record.
  if (type == nullptr || itemId == 0 || type->nID != itemId) {
    orvix::kernel::LogError("[ItemSaleClient::getType]: 找不到ID为%d的item\r\n", itemId);
    return -1;
  }
  // The word has to equal a listed value: 16384 gives 3, while 2048, or two listed values added
  // together, gives 6.
  switch (type->nType) {
    case 512:
    case 1024: return 0;
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
    case 64:
    case 128:
    case 256: return 1;
    case 4096: return 2;
    case 8192:
    case 16384: return 3;
    case 131072: return 4;
    default: return 6;
  }
}

// Fills a record from a decoded item. The database id and the name come from the seller's
// character, so the seller has to be known to the game; otherwise the answer is false and the
// record is left untouched.
bool ItemSaleClient::init(ItemSaleRecord& record, const zephrin::Item& item, uint32_t price,
                          const orvix::kernel::bxMPID& seller) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharPlayer* player =
      game != nullptr ? game->LookupPlayer(seller) : nullptr;
  if (player == nullptr) {
    orvix::kernel::LogError("[ItemSaleClient::init]: 找不到MPID为%d的CClientCharPlayer\r\n",
                            seller.key);
    return false;
  }
  record.itemId = item.nID;
  record.slot = item.cSlot;
  record.count = item.wCountOrEndure;
  record.enduranceMax = item.wCurrEndureMax;
  record.price = price;
  record.sellerId = player->getDBID();
  // This client's clock at the moment of the message. The order by time and the choice of the
  // oldest purchase in addHistory both use it.
  record.recordTime = static_cast<int64_t>(std::time(nullptr));
  record.state = ItemSaleRecord::kOffered;
  record.setSellerName(player->Name);
  return true;
}

size_t ItemSaleClient::totalEntries() const {
  size_t total = 0;
  for (const OneTypeItemSaleMap& one : categories_) total += one.entries().size();
  return total;
}

bool ItemSaleClient::add(const ItemSaleRecord& record) {
  const int32_t type = getType(record.itemId);
  if (type < 0) return false;
  // The limit is tested without a look at the key, so a full list also refuses a record that would
  // replace one. Nothing is marked as touched before both refusals are past.
  if (totalEntries() >= kMostEntries) return false;
  touched(type);
  categories_[type].add(record);
  return true;
}

// Keeps a purchase even when the list is full, by giving up the oldest purchase for it. A key the
// history already holds needs no room, since its record is replaced.
bool ItemSaleClient::addHistory(const ItemSaleRecord& record) {
  OneTypeItemSaleMap& history = categories_[kHistory];
  auto& entries = history.entries();
  if (entries.find(record.key()) == entries.end() && totalEntries() >= kMostEntries) {
    auto oldest = std::min_element(
        entries.begin(), entries.end(),
        [](const auto& a, const auto& b) { return a.second.recordTime < b.second.recordTime; });
    // The history is empty, so the offers alone fill the list; they are not removed for a
    // purchase.
    if (oldest == entries.end()) {
      orvix::kernel::LogError(
          "[ItemSaleClient::addHistory] the list holds %zu entries and no history: the "
          "purchase is not kept.\r\n",
          totalEntries());
      return false;
    }
    entries.erase(oldest);
  }
  touched(kHistory);
  history.add(record);
  return true;
}

void ItemSaleClient::restart() {
  for (int32_t i = 0; i < kCategories; ++i) categories_[i] = OneTypeItemSaleMap(i);
}

void ItemSaleClient::sort(int32_t category, int32_t sortType, const std::string& filter) {
  if (category < 0 || category >= kCategories) return;
  categories_[category].sort(sortType, filter);
}

// Empties each category in place, so its last sort type stays, while restart puts new categories
// there.
void ItemSaleClient::clearAll() {
  for (OneTypeItemSaleMap& one : categories_) one.clear();
}

// Exchanges two slots of one seller in the list; if only one is filled, its record just moves.
// Both records are taken out before either is put back, because each goes under the other's key
// and would overwrite it. The answer has a bit set for each category changed, bit 0 for category
// 0, and is 0 if neither was found.
uint32_t ItemSaleClient::swapSellerSlots(uint32_t sellerId, uint32_t a, uint32_t b) {
  // Seller in the upper 32 bits, slot in the lower. The id is widened before the shift, which
  // would otherwise push it out of 32 bits.
  const uint64_t keyA = (uint64_t{sellerId} << 32) | a;
  const uint64_t keyB = (uint64_t{sellerId} << 32) | b;
  ItemSaleRecord recordA;
  ItemSaleRecord recordB;
  int32_t foundA = -1;
  int32_t foundB = -1;
  uint32_t touchedBits = 0;
  // Only categories below kHistory are searched, so purchases keep their keys, and the search ends
  // once both records are found.
  for (int32_t c = 0; c < kHistory && (foundA < 0 || foundB < 0); ++c) {
    auto& entries = categories_[c].entries();
    const auto take = [&](uint64_t key, ItemSaleRecord& into, int32_t& found) {
      // A record already found must not be replaced by one from a later category.
      if (found >= 0) return;
      auto at = entries.find(key);
      if (at == entries.end()) return;
      into = at->second;
      entries.erase(at);
      categories_[c].markStale();
      touched(c);
      touchedBits |= 1u << c;
      found = c;
    };
    take(keyA, recordA, foundA);
    take(keyB, recordB, foundB);
  }
  if (foundA >= 0) {
    // The slot is part of the key, so both change together. The record stays in its own category:
    // slot 2 in category 0 and slot 5 in category 1 become slot 5 in category 0 and slot 2 in
    // category 1.
    recordA.slot = b;
    categories_[foundA].entries()[keyB] = recordA;
  }
  if (foundB >= 0) {
    recordB.slot = a;
    categories_[foundB].entries()[keyA] = recordB;
  }
  return touchedBits;
}

}  // namespace client::dialogs
