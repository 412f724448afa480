#pragma once
// What the stand-in's MallAndMail script and the sample share: the
// account's balances, the three goods of the mall's first page (a sword
// with a stock and a badge, a timed stack of potions and a helm without a
// stock limit), the two mails of the inbox (an unread one from the guide
// with money and the potions, and a read system mail), and the purchase
// notice's code. The item kinds are the sample item table's
// (inventory_items.h), the icons its icon table's.
#include <cstdint>

#include "inventory_items.h"

namespace orvix::testpeer {

// The account the mall opens with (654).
inline constexpr int32_t kMallScriptPoints = 1000;
inline constexpr int32_t kMallScriptBonus = 50;

// One good of the mall's page: its mall id, its item kind and the units
// one purchase brings, its icon, prices, badge, stock (-1 unlimited) and
// time limit in seconds.
struct MallScriptGood {
  uint32_t mallId;
  InventoryItemType type;
  uint32_t countPerUnit;
  uint32_t icon;
  uint32_t price;
  uint32_t bonusPrice;
  uint32_t badge;
  int32_t stock;
  int32_t timeLimit;
};
// Category 0, page 0 (the only page): the sword first, whose icon (the
// sample's sword icon) the first goods cell shows.
inline constexpr MallScriptGood kMallScriptGoods[] = {{11, kSwordType, 1, 205, 100, 0, 1, 3, 0},
                                                      {12, kPotionType, 5, 207, 20, 5, 0, -1, 3600},
                                                      {13, kHelmType, 1, 206, 60, 0, 0, -1, 0}};
inline constexpr uint32_t kMallScriptCategory = 0;
inline constexpr uint32_t kMallScriptPage = 0;

// The purchase's notice (30): "MALL_SHOPPING_OK" with the points and the
// bonus the cart cost.
inline constexpr uint32_t kMallBoughtCode = 166;

// The inbox (700): the guide's unread mail with 500 copper and the
// potions as its attachment number 1, and a read system mail without
// either. The order values put the guide's first.
inline constexpr uint64_t kGuideMailId = 7001;
inline constexpr const char* kGuideMailSender = "Sample Guide";
inline constexpr const char* kGuideMailTitle = "Welcome";
inline constexpr const char* kGuideMailText = "A few potions for the road.";
inline constexpr uint32_t kGuideMailMoney = 500;
inline constexpr uint8_t kGuideMailAttachment = 1;
inline constexpr uint64_t kSystemMailId = 7002;
inline constexpr const char* kSystemMailSender = "System";
inline constexpr const char* kSystemMailTitle = "Notice";
inline constexpr const char* kSystemMailText = "The mailbox is open.";
// Three days left on each.
inline constexpr int32_t kScriptMailSeconds = 3 * 86400;

}  // namespace orvix::testpeer
