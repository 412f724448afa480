// The item mall's page cache, balances and cart.
#include "client/dialogs/items/item_mall_store.h"

#include <algorithm>
#include <climits>

#include "client/dialogs/items/typed_number.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using cvgame::msg::MallGood;

namespace {

bool mallCategoryInRange(int32_t category) {
  return category >= 0 && category < ItemMallStore::kCategories;
}
bool mallPageInRange(int32_t page) { return page >= 0 && page < ItemMallStore::kPages; }

// A stock moved by units, held to 32 bits.
int32_t movedStock(int32_t stock, int64_t units) {
  // The sum is made in 64 bits and clamped before narrowing, so a large move stops at the 32-bit
  // limits instead of wrapping.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{stock} + units, INT32_MIN, INT32_MAX));
}

}  // namespace

// ---- the page cache ----

bool ItemMallStore::storePage(const cvgame::msg::MallPage& message) {
  // fits() has to come first, because category and page are used as array indices below with no
  // further check.
  if (!message.fits()) return false;
  const auto category = static_cast<int32_t>(message.category);
  const auto page = static_cast<int32_t>(message.page);
  auto& entry = pages_[static_cast<size_t>(category)][static_cast<size_t>(page)];
  if (message.dataLength > 0) {
    entry =
        Page{cvgame::msg::Bytes(message.data.begin(), message.data.begin() + message.dataLength),
             message.recordCount};
    // The last page is a zero-based index and is held to the final cache slot.
    lastPage_[static_cast<size_t>(category)] =
        static_cast<int32_t>(std::min<uint32_t>(message.lastPage, kPages - 1));
  } else {
    // An empty message drops this page and forgets the last page of the whole category, while the
    // category's other cached pages stay.
    entry.reset();
    lastPage_[static_cast<size_t>(category)] = kNoPage;
  }
  // The page just received becomes the current one, even when it came empty.
  setCurrent(category, page);
  return true;
}

// The pointer leads into the cache itself, so it must not be kept across storePage() or
// freePages(). Null means out of range or not cached.
const cvgame::msg::Bytes* ItemMallStore::pageData(int32_t category, int32_t page) const {
  if (!mallCategoryInRange(category) || !mallPageInRange(page)) return nullptr;
  const auto& entry = pages_[static_cast<size_t>(category)][static_cast<size_t>(page)];
  return entry ? &entry->data : nullptr;
}

int32_t ItemMallStore::lastPage(int32_t category) const {
  return mallCategoryInRange(category) ? lastPage_[static_cast<size_t>(category)] : kNoPage;
}

// An index counts goods across the whole category. The quotient by kPageGoods picks the page and
// the remainder the record: with 10 goods to a page, index 23 is record 3 of page 2.
std::optional<size_t> ItemMallStore::recordOffset(int32_t category, int32_t index) const {
  if (index < 0) return std::nullopt;
  const cvgame::msg::Bytes* data = pageData(category, index / kPageGoods);
  if (data == nullptr) return std::nullopt;
  MallGood good;
  if (!cvgame::msg::mallGoodAt(data->data(), data->size(), index % kPageGoods, good))
    return std::nullopt;
  return good.offset;
}

std::optional<MallGood> ItemMallStore::goodAt(int32_t category, int32_t index) const {
  if (index < 0) return std::nullopt;
  const cvgame::msg::Bytes* data = pageData(category, index / kPageGoods);
  MallGood good;
  if (data == nullptr ||
      !cvgame::msg::mallGoodAt(data->data(), data->size(), index % kPageGoods, good))
    return std::nullopt;
  return good;
}

// Searches cached pages only, in category and then page order, and returns the first match. An id
// that is not cached gives the same empty result as an unknown one.
std::optional<MallGood> ItemMallStore::findGood(uint32_t mallId) const {
  if (mallId == 0) return std::nullopt;
  for (int32_t c = 0; c < kCategories; ++c)
    for (int32_t p = 0; p < kPages; ++p)
      if (const cvgame::msg::Bytes* data = pageData(c, p))
        for (const MallGood& good : cvgame::msg::walkMallGoods(data->data(), data->size()))
          if (good.mallId == mallId) return good;
  return std::nullopt;
}

// Writes the stock into the cached message bytes, so later goodAt() and findGood() calls read the
// new value.
bool ItemMallStore::setStock(int32_t category, int32_t index, int32_t stock) {
  const std::optional<size_t> offset = recordOffset(category, index);
  if (!offset) return false;
  // recordOffset() succeeded, which proves that the indices are in range and the page is present.
  auto& data = pages_[static_cast<size_t>(category)][static_cast<size_t>(index / kPageGoods)]->data;
  const auto bits = static_cast<uint32_t>(stock);
  // The lowest byte goes first: a stock of 258 is stored as 2, 1, 0, 0.
  for (size_t i = 0; i < 4; ++i)
    data[*offset + cvgame::msg::kMallStockOffset + i] = static_cast<uint8_t>(bits >> (8 * i));
  return true;
}

// Last pages, the current position and the cart are left alone. Cart lines hold their own copy of
// the good, so they outlive the pages.
void ItemMallStore::freePages() {
  for (auto& category : pages_)
    for (auto& page : category) page.reset();
}

void ItemMallStore::setCurrent(int32_t category, int32_t page) {
  // Each value is taken or ignored by itself, so a bad page does not stop a valid category from
  // being set.
  if (mallCategoryInRange(category)) category_ = category;
  if (mallPageInRange(page)) page_ = page;
}

std::string ItemMallStore::pageText() const {
  // Both numbers are turned from zero-based to one-based: page 0 with last page 4 reads "1/5 ". A
  // category with no known last page gives empty text.
  const int32_t pages = lastPage(category_) + 1;
  if (pages < 1) return {};
  return std::to_string(page_ + 1) + "/" + std::to_string(pages) + " ";
}

// ---- balances ----

void ItemMallStore::setBalances(int32_t points, int32_t bonus) {
  points_ = points;
  bonus_ = bonus;
}

// ---- the cart ----

ItemMallStore::Added ItemMallStore::addToCart(int32_t category, int32_t index, int32_t count,
                                              const ConditionCheck& conditions) {
  // Each check returns at the first refusal, and neither cart, totals nor stock change until all
  // have passed. With found still false there was no usable good; with found true and a refusal
  // set, the good exists but was not added.
  Added added;
  std::optional<MallGood> good = goodAt(category, index);
  if (!good) return added;
  // Mall id 0 marks a free line: such a good cannot go into the cart.
  if (good->mallId == 0) {
    orvix::kernel::LogInfo("[ItemMallStore::addToCart] goods %d of category %d have mall id 0.\r\n",
                           index, category);
    return added;
  }
  added.found = true;
  if (conditions) {
    added.refusal = conditions(*good);
    if (!added.refusal.empty()) return added;
  }
  // A negative stock skips this check, and a negative count, which takes units out, always passes
  // it.
  if (good->stock >= 0 && good->stock < count) {
    added.refusal = "MALL_AMOUNT_NOT_ENOUGH";
    added.refusalName = good->name;
    return added;
  }
  const int64_t units = count;
  // Worked in 64 bits so that price times count cannot overflow. With 100 points, 60 already
  // needed and 3 units at 15, the result is -5 and the good is refused.
  if (points_ - int64_t{good->price} * units - pointsNeeded_ < 0) {
    added.refusal = "MALL_POINT_NOT_ENOUGH";
    return added;
  }
  // Bonus given by the goods offsets their bonus price, both for this addition and for the cart so
  // far. A balance of 10, a price of 8 and 3 given back leave exactly 0 for two units in an empty
  // cart, which passes.
  if (bonus_ - (int64_t{good->bonusPrice} - int64_t{good->bonusGiven}) * units - bonusNeeded_ +
          bonusGained_ <
      0) {
    added.refusal = "MALL_BONUS_NOT_ENOUGH";
    return added;
  }
  // A line that already holds this mall id wins, so an id never takes two lines. Only if there is
  // none does the second loop take a free line, starting from the highest.
  int32_t at = -1;
  for (int32_t i = 0; i < kCartLines && at < 0; ++i)
    if (!lines_[static_cast<size_t>(i)].isFree() &&
        lines_[static_cast<size_t>(i)].good.mallId == good->mallId)
      at = i;
  for (int32_t i = kCartLines - 1; i >= 0 && at < 0; --i)
    if (lines_[static_cast<size_t>(i)].isFree()) at = i;
  if (at < 0) {
    added.refusal = "MALL_CART_FULL";
    return added;
  }
  CartLine& line = lines_[static_cast<size_t>(at)];
  if (line.isFree()) {
    // The line keeps a copy of the good, so its price and contents stay known after the cached
    // page is replaced or freed.
    line.good = *good;
    line.quantity = 0;
    line.category = category;
    line.index = index;
  }
  // Neither above the cap nor below none.
  const int32_t moved = std::clamp(count, -line.quantity, kLineCap - line.quantity);
  line.quantity += moved;
  pointsNeeded_ += int64_t{line.good.price} * moved;
  bonusNeeded_ += int64_t{line.good.bonusPrice} * moved;
  bonusGained_ += int64_t{line.good.bonusGiven} * moved;
  // Stock moves opposite to the cart. The unlimited mark is left untouched, since arithmetic on it
  // would turn it into an ordinary number.
  if (good->stock != kUnlimited)
    setStock(category, index, movedStock(good->stock, -int64_t{moved}));
  // A line without units becomes free again, including one that was taken just above but received
  // nothing.
  if (line.quantity == 0) line = CartLine{};
  added.line = at;
  added.units = moved;
  return added;
}

// Puts the cart's units back into the cached stock and returns the category and index of each good
// whose stock changed.
std::vector<std::pair<int32_t, int32_t>> ItemMallStore::clearCart() {
  std::vector<std::pair<int32_t, int32_t>> returned;
  for (int32_t i = kCartLines - 1; i >= 0; --i) {
    const CartLine& line = lines_[static_cast<size_t>(i)];
    if (line.isFree() || line.quantity <= 0) continue;
    // The page may have been freed or replaced since the good was added, so the units go back only
    // if the same mall id still stands at that place.
    const std::optional<MallGood> cached = goodAt(line.category, line.index);
    if (cached && cached->mallId == line.good.mallId && cached->stock != kUnlimited) {
      setStock(line.category, line.index, movedStock(cached->stock, line.quantity));
      returned.emplace_back(line.category, line.index);
    }
  }
  lines_.fill(CartLine{});
  // The three totals are running sums over the lines and have to be reset together with them.
  pointsNeeded_ = 0;
  bonusNeeded_ = 0;
  bonusGained_ = 0;
  return returned;
}

std::string ItemMallStore::buyText() const {
  std::string text;
  // Each line adds "id,quantity;", so 3 of good 12 and 1 of good 40 give "12,3;40,1;". An empty
  // cart gives empty text.
  for (const CartLine& line : lines_)
    if (!line.isFree() && line.quantity > 0)
      text += std::to_string(line.good.mallId) + "," + std::to_string(line.quantity) + ";";
  return text;
}

std::map<uint32_t, int64_t> ItemMallStore::itemsBrought() const {
  // Items shared by several goods are summed under one id: 2 units holding 5 each and 1 unit
  // holding 3 make 13.
  std::map<uint32_t, int64_t> items;
  for (const CartLine& line : lines_) {
    if (line.isFree()) continue;
    for (const cvgame::msg::MallContained& item : line.good.contained)
      items[item.itemId] += int64_t{line.quantity} * item.countPerUnit;
  }
  return items;
}

std::optional<int32_t> ItemMallStore::readCount(std::string_view typed) {
  const std::optional<uint64_t> number = ReadDigits(typed, INT32_MAX);
  // Zero, values above kMostCounted and text that ReadDigits() does not accept all come back as no
  // count.
  if (!number || *number < 1 || *number > kMostCounted) return std::nullopt;
  return static_cast<int32_t>(*number);
}

}  // namespace client::dialogs
