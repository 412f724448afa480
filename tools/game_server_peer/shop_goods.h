#pragma once
// The Shop script's goods list and the prices of the sample's items it
// sells and buys: list kShopListId of kShopListCount goods, whose first
// page (ten goods, one of them of a limited stock) the script sends on the
// client's page request, each priced in money; the sample writer gives
// the items their shop price, the price the shop pays for one and the
// tradeable flag from the same table, so the client and the stand-in
// agree on every sum.
#include <cstdint>

#include "inventory_items.h"

namespace orvix::testpeer {

inline constexpr uint32_t kShopListId = 7;
inline constexpr uint8_t kShopListCount = 12;
// The shop's repair rate (its shop flag) and its open mode: with repair.
inline constexpr uint8_t kShopRepairRate = 100;
inline constexpr uint8_t kShopOpenWithRepair = 2;
// The item flag of what may be traded and sold to a shop.
inline constexpr uint32_t kTradeableFlag = 0x4;

// An item's shop price and the price the shop pays for one.
struct ShopPrice {
  uint32_t itemId;
  uint32_t price;
  uint32_t soldToShop;
};
inline constexpr ShopPrice kShopPrices[] = {
    {kSwordType.id, 400, 50},
    {kHelmType.id, 300, 40},
    {kPotionType.id, 20, 5},
    {kTimedType.id, 80, 10},
    {kOldSwordType.id, 200, 20},
    {kFishType.id, 10, 3},
    {kBasketType.id, 60, 8},
    {5001, 15, 4},
    {5002, 30, 6},
    {5003, 100, 12},
    {5004, 25, 5},
    {kBugleType.id, 500, 0},
};
// The price record of an item, or null.
inline constexpr const ShopPrice* ShopPriceOf(uint32_t itemId) {
  for (const ShopPrice& price : kShopPrices)
    if (price.itemId == itemId) return &price;
  return nullptr;
}

// The list by index: the item and its stock (-1 not limited); the first
// page is the first ten. The star charms are limited to kShopLimitedStock;
// the loudspeaker is sold, but the shop buys none back.
struct ShopEntry {
  uint32_t itemId;
  int32_t stock;
};
inline constexpr uint16_t kShopLimitedStock = 3;
inline constexpr ShopEntry kShopGoods[kShopListCount] = {
    {kFishType.id, -1},   {kPotionType.id, -1}, {kSwordType.id, -1},       {kHelmType.id, -1},
    {5001, -1},           {5002, -1},           {5003, kShopLimitedStock}, {5004, -1},
    {kBasketType.id, -1}, {kTimedType.id, -1},  {kOldSwordType.id, -1},    {kBugleType.id, -1},
};
inline constexpr uint8_t kShopPageGoods = 10;
// The goods the road test buys: the fish, entry 0 of the first page.
inline constexpr uint8_t kShopFishEntry = 0;

}  // namespace orvix::testpeer
