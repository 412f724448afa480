#pragma once
// The offers of other players' sale packets that the user has seen:
// eight categories (seven by the item type's type word, 7 the history of
// the user's purchases), each keyed by seller id x 2^32 + slot, with a
// name view and a price/time view rebuilt only on request and read in
// pages of seven rows. At most 1000 keyed entries over all categories,
// the history included. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvix/kernel/bx_mpid.h"

namespace zephrin {
struct Item;
}

namespace client::dialogs {

struct ItemSaleRecord {
  static constexpr size_t kSellerNameBytes = 36;
  // The entry states, which are also the row looks of the sale dialog.
  static constexpr uint32_t kOffered = 0;
  static constexpr uint32_t kBought = 1;
  static constexpr uint32_t kRequested = 2;

  uint32_t itemId = 0;
  uint32_t slot = 0;
  uint32_t sellerId = 0;
  uint32_t price = 0;
  int64_t recordTime = 0;
  uint16_t count = 0;
  uint16_t enduranceMax = 0;
  uint32_t state = kOffered;
  // Zero-terminated, cut to the field at a UTF-8 character boundary.
  char sellerName[kSellerNameBytes] = {};

  uint64_t key() const { return (uint64_t{sellerId} << 32) | slot; }
  void setSellerName(std::string_view name);
};

// The text cut to at most `room` bytes without splitting a UTF-8 character.
std::string_view CutAtCharacter(std::string_view text, size_t room);

class OneTypeItemSaleMap {
 public:
  static constexpr int32_t kByName = 0;
  static constexpr int32_t kByPrice = 1;
  static constexpr int32_t kByTime = 2;
  static constexpr int32_t kNotSorted = 3;
  static constexpr int32_t kRowsPerPage = 7;

  // A row of a view: the item's name (name view), the sort value (price
  // or the low 32 bits of the record time) and a copy of the entry.
  struct ViewEntry {
    std::string name;
    uint32_t value = 0;
    ItemSaleRecord record;
  };
  using View = std::vector<ViewEntry>;

  explicit OneTypeItemSaleMap(int32_t category = 0) : category_(category) {}

  // Stores the record under its key (replacing one there) and flags both
  // views stale. No limit is checked here.
  void add(const ItemSaleRecord& record);
  // Rebuilds the view of the sort type from the keyed entries whose item
  // name holds the filter's bytes (all for an empty filter); 3 keeps the
  // views, any other value logs and keeps them. Always stores the filter
  // and puts both cursors on their first rows.
  void sort(int32_t sortType, const std::string& filter);
  // Empties the filter, the entries and the views; the sort type stays.
  void clear();
  // (rows of the current view - 1) / 7 + 1; sort type 3 logs and counts as
  // an empty view.
  int32_t sortedMapSize() const;
  // The current view's cursor at page p (clamped to 1..pages).
  void seekPage(int32_t page);
  // Moves the current view's cursor up to 7 rows on or back.
  void nextPage();
  void prevPage();

  int32_t category() const { return category_; }
  int32_t sortType() const { return sortType_; }
  std::string getFilter() const { return filter_; }
  bool stale(int32_t sortType) const;
  void markStale() { nameStale_ = valueStale_ = true; }

  std::map<uint64_t, ItemSaleRecord>& entries() { return entries_; }
  const std::map<uint64_t, ItemSaleRecord>& entries() const { return entries_; }
  // The view of a sort type (0 name, 1 and 2 price/time), null otherwise,
  // and its cursor.
  View* view(int32_t sortType);
  const View* view(int32_t sortType) const;
  size_t cursor(int32_t sortType) const;
  // The row `row` of the current page of the current view; null past its
  // end or for a sort type without a view.
  ViewEntry* rowEntry(int32_t row);

 private:
  size_t* cursorOf(int32_t sortType);

  int32_t category_;
  int32_t sortType_ = kNotSorted;
  std::string filter_;
  std::map<uint64_t, ItemSaleRecord> entries_;
  View valueView_;
  View nameView_;
  size_t valueCursor_ = 0;
  size_t nameCursor_ = 0;
  bool valueStale_ = false;
  bool nameStale_ = false;
};

class ItemSaleClient {
 public:
  static constexpr int32_t kCategories = 8;
  static constexpr int32_t kHistory = 7;
  static constexpr size_t kMostEntries = 1000;

  static ItemSaleClient& instance();

  // The category of an item id by its type word (0..6), -1 with a log
  // line when the item table lacks it.
  static int32_t getType(uint32_t itemId);
  // The record of another player's offer: false (logged, record as it
  // was) when no known player has the MPID.
  static bool init(ItemSaleRecord& record, const zephrin::Item& item, uint32_t price,
                   const orvix::kernel::bxMPID& seller);
  // Adds an offer to its item's category: false for an unknown item or
  // with 1000 entries over all categories. The sale dialog's refresh
  // button is enabled when the category is on show.
  bool add(const ItemSaleRecord& record);
  // Adds a copy to the history: it counts against the 1000 entries, and
  // at the limit the history's oldest entry by record time makes room.
  // False only when the list is full without a history entry to drop.
  bool addHistory(const ItemSaleRecord& record);
  void sort(int32_t category, int32_t sortType, const std::string& filter);
  void clearAll();
  // The list as at start-up: every category empty and not sorted yet.
  void restart();
  // A seller's move inside his packet: the entries of slots a and b change
  // places within their categories 0..6 (an entry alone moves). The
  // categories touched, a bit each.
  uint32_t swapSellerSlots(uint32_t sellerId, uint32_t a, uint32_t b);

  // Told the category of each offer or move that reaches the list: the
  // sale dialog installs it while it exists, to enable its refresh button
  // for the category on show.
  void setTouchedListener(std::function<void(int32_t category)> listener) {
    touched_ = std::move(listener);
  }

  size_t totalEntries() const;
  OneTypeItemSaleMap& category(int32_t index) { return categories_[index & 7]; }
  const OneTypeItemSaleMap& category(int32_t index) const { return categories_[index & 7]; }

 private:
  ItemSaleClient();
  void touched(int32_t category) const {
    if (touched_) touched_(category);
  }
  std::array<OneTypeItemSaleMap, kCategories> categories_;
  std::function<void(int32_t category)> touched_;
};

// The name of an item in the item table ("" when it lacks the id).
std::string SaleItemName(uint32_t itemId);

}  // namespace client::dialogs
