// The item mall's store on any sequence of page replies (650), balance
// replies (654) and cart events. Each step is a pick byte: 0 a page and 1
// a balance reply, each then a u16 length and that many bytes after the
// message's id; 2 an addition (category, a u16 index, then a signed
// 16-bit count); 3 a line's units (line, signed 8-bit count); 4 the cart emptied.
// After every step each cached page walks inside its data, every last page
// index lies in -1..49, every line holds 0..500 units (none when free),
// and the three sums equal those recomputed from the lines.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "client/dialogs/items/item_mall_store.h"
#include "client/game/messages/mall_messages.h"

namespace {

using client::dialogs::ItemMallStore;
namespace msg = cvgame::msg;

void fail(const char* what) {
  std::fprintf(stderr, "item mall invariant broken: %s\n", what);
  std::abort();
}

void check(const ItemMallStore& store) {
  for (int32_t c = 0; c < ItemMallStore::kCategories; ++c) {
    const int32_t last = store.lastPage(c);
    if (last < -1 || last > ItemMallStore::kPages - 1) fail("a last page index outside -1..49");
    for (int32_t p = 0; p < ItemMallStore::kPages; ++p) {
      const msg::Bytes* data = store.pageData(c, p);
      if (data == nullptr) continue;
      for (const msg::MallGood& good : msg::walkMallGoods(data->data(), data->size()))
        if (good.offset + good.size > data->size()) fail("a record leaves its page");
      for (int32_t s = 0; s < ItemMallStore::kPageGoods; ++s) {
        const auto good = store.goodAt(c, p * ItemMallStore::kPageGoods + s);
        if (good && good->offset + good->size > data->size()) fail("a slot's record leaves");
      }
    }
  }
  int64_t points = 0;
  int64_t bonus = 0;
  int64_t gained = 0;
  for (int32_t i = 0; i < ItemMallStore::kCartLines; ++i) {
    const ItemMallStore::CartLine& line = store.line(i);
    if (line.isFree()) {
      if (line.quantity != 0) fail("a free line holds units");
      continue;
    }
    if (line.quantity < 1 || line.quantity > ItemMallStore::kLineCap)
      fail("a line outside 1..500 units");
    points += int64_t{line.good.price} * line.quantity;
    bonus += int64_t{line.good.bonusPrice} * line.quantity;
    gained += int64_t{line.good.bonusGiven} * line.quantity;
  }
  if (points != store.pointsNeeded() || bonus != store.bonusNeeded() ||
      gained != store.bonusGained())
    fail("the sums differ from the lines");
}

msg::Bytes withId(uint16_t id, const uint8_t* body, size_t length) {
  msg::Bytes bytes = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
  bytes.insert(bytes.end(), body, body + length);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ItemMallStore store;
  size_t at = 0;
  while (at < size) {
    const uint8_t pick = data[at++] % 5;
    if (pick <= 1) {
      if (size - at < 2) break;
      size_t length = data[at] | static_cast<size_t>(data[at + 1]) << 8;
      at += 2;
      if (length > size - at) length = size - at;
      const msg::Bytes message =
          withId(pick == 0 ? msg::kMallPage : msg::kMallAccount, data + at, length);
      at += length;
      const auto bytes = static_cast<uint32_t>(message.size());
      if (pick == 0) {
        msg::MallPage page;
        if (msg::decode(message.data(), bytes, page) >= 0) store.storePage(page);
      } else {
        msg::MallAccount account;
        if (msg::decode(message.data(), bytes, account) >= 0)
          store.setBalances(account.points, account.bonus);
      }
    } else if (pick == 2) {
      if (size - at < 5) break;
      const int32_t category = data[at] % 13;
      const int32_t index = data[at + 1] | data[at + 2] << 8;
      const auto count = static_cast<int16_t>(data[at + 3] | data[at + 4] << 8);
      at += 5;
      store.addToCart(category, index, count);
    } else if (pick == 3) {
      if (size - at < 2) break;
      const ItemMallStore::CartLine& line = store.line(data[at] % ItemMallStore::kCartLines);
      const auto count = static_cast<int8_t>(data[at + 1]);
      at += 2;
      if (!line.isFree()) store.addToCart(line.category, line.index, count);
    } else {
      store.clearCart();
    }
    check(store);
  }
  return 0;
}
