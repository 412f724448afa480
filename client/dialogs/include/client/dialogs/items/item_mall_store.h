#pragma once
// The item mall's state without its window: the page cache of 12
// categories by 50 pages, each page's records in a buffer of its own; the
// current category and page; the cart's eight lines, each with its own
// copy of the good's record; the two balances and the cart's three sums.
// The sums and the balance checks run in 64 bits, so no large price
// wraps into "enough points"; a line never goes below 0 units nor above
// kLineCap. The window (CItemMall) draws what this holds. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/game/messages/mall_messages.h"

namespace client::dialogs {

class ItemMallStore {
 public:
  static constexpr int32_t kCategories = cvgame::msg::kMallCategories;
  static constexpr int32_t kPages = cvgame::msg::kMallPages;
  static constexpr int32_t kPageGoods = 10;
  static constexpr int32_t kCartLines = 8;
  static constexpr int32_t kLineCap = 500;
  static constexpr int32_t kUnlimited = -1;
  static constexpr int32_t kNoPage = -1;
  // The counted purchase's limits.
  static constexpr int32_t kMostCounted = 20;

  struct CartLine {
    cvgame::msg::MallGood good;  // mallId 0: the line is free
    int32_t quantity = 0;
    int32_t category = -1;
    int32_t index = -1;
    bool isFree() const { return good.mallId == 0; }
  };

  // What an addition did: a refusal's string key (empty when none), the
  // line it went to (-1 when none) and the units that went in or out.
  struct Added {
    std::string refusal;
    std::string refusalName;  // the good's name for "MALL_AMOUNT_NOT_ENOUGH"
    int32_t line = -1;
    int32_t units = 0;
    bool found = false;
  };

  // The use-condition check of a good's contained items: the refusal's
  // key ("STRING_NEED_SEX", "STRING_NEED_TARGET_JOB") or empty.
  using ConditionCheck = std::function<std::string(const cvgame::msg::MallGood&)>;

  // ---- the page cache ----
  // A page reply: one that does not fit (MallPage::fits) changes nothing
  // and is false. A page with data keeps its first L bytes and sets the
  // category's last page (capped at 49); one without frees the entry and
  // empties the category (last page -1). Either way its category and page
  // become current.
  bool storePage(const cvgame::msg::MallPage& page);
  const cvgame::msg::Bytes* pageData(int32_t category, int32_t page) const;
  bool hasPage(int32_t category, int32_t page) const { return pageData(category, page) != nullptr; }
  int32_t lastPage(int32_t category) const;
  // The good of a category's index (page index / 10, slot index % 10).
  std::optional<cvgame::msg::MallGood> goodAt(int32_t category, int32_t index) const;
  // The first cached good with the mall id, in category and page order.
  std::optional<cvgame::msg::MallGood> findGood(uint32_t mallId) const;
  // Writes the stock of a cached good; false when it is not cached.
  bool setStock(int32_t category, int32_t index, int32_t stock);
  void freePages();

  int32_t category() const { return category_; }
  int32_t page() const { return page_; }
  void setCurrent(int32_t category, int32_t page);
  // "%d/%d " with page + 1 and the category's last page + 1; empty when
  // the category has no pages.
  std::string pageText() const;

  // ---- balances ----
  void setBalances(int32_t points, int32_t bonus);
  void addPoints(int32_t n) { points_ += n; }
  void addBonus(int32_t n) { bonus_ += n; }
  int64_t points() const { return points_; }
  int64_t bonus() const { return bonus_; }

  // ---- the cart ----
  // The six checks in order (a good of mall id 0 is not found: that id
  // marks a free line), then the units that fit the line (at most
  // kLineCap, never below 0); the sums and, for a limited good, the
  // cached stock move with them; a line at 0 units becomes free.
  Added addToCart(int32_t category, int32_t index, int32_t count,
                  const ConditionCheck& conditions = {});
  // Lines 7 down to 0 give their units back to the cached stock; then the
  // cart and the sums are empty. The lines whose good went back, by
  // (category, index).
  std::vector<std::pair<int32_t, int32_t>> clearCart();
  const CartLine& line(int32_t i) const { return lines_[static_cast<size_t>(i)]; }
  int64_t pointsNeeded() const { return pointsNeeded_; }
  int64_t bonusNeeded() const { return bonusNeeded_; }
  int64_t bonusGained() const { return bonusGained_; }
  // The balances minus the needs (bonus gained left out).
  int64_t pointsLeft() const { return points_ - pointsNeeded_; }
  int64_t bonusLeft() const { return bonus_ - bonusNeeded_; }
  // The purchase text: "<mall id>,<units>;" per line with units, lines
  // 0..7; empty for an empty cart.
  std::string buyText() const;
  // Per item id, the units the cart's lines bring (units times count per
  // unit), in 64 bits.
  std::map<uint32_t, int64_t> itemsBrought() const;
  // Nothing to pay: the buy does nothing.
  bool nothingToPay() const { return pointsNeeded_ + bonusNeeded_ == 0; }

  // The counted purchase's typed text: 1..kMostCounted, else none.
  static std::optional<int32_t> readCount(std::string_view typed);

 private:
  struct Page {
    cvgame::msg::Bytes data;
    uint32_t records = 0;
  };
  std::optional<size_t> recordOffset(int32_t category, int32_t index) const;
  std::array<std::array<std::optional<Page>, kPages>, kCategories> pages_{};
  std::array<int32_t, kCategories> lastPage_ = filledLastPages();
  int32_t category_ = 0;
  int32_t page_ = 0;
  std::array<CartLine, kCartLines> lines_{};
  int64_t points_ = 0;
  int64_t bonus_ = 0;
  int64_t pointsNeeded_ = 0;
  int64_t bonusNeeded_ = 0;
  int64_t bonusGained_ = 0;

  static std::array<int32_t, kCategories> filledLastPages() {
    std::array<int32_t, kCategories> pages{};
    pages.fill(kNoPage);
    return pages;
  }
};

}  // namespace client::dialogs
