// The stand-in's answers to the user's item uses and equipping: each
// request that names something the stand-in gave is answered as a game
// server answers its success, and the stand-in's own copy follows, so a
// second request meets what the first left.
#include <gtest/gtest.h>

#include <vector>

#include "client/game/messages/craft_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/item_messages.h"
#include "inventory_answers.h"
#include "inventory_items.h"

namespace {

namespace msg = cvgame::msg;
using orvix::testpeer::InventoryAnswers;
using namespace orvix::testpeer;

template <typename Record>
msg::Bytes bytesOf(const Record& record) {
  msg::Bytes bytes;
  msg::encode(record, bytes);
  return bytes;
}

template <typename Record>
Record only(const std::vector<msg::Bytes>& answers) {
  Record record;
  EXPECT_EQ(answers.size(), 1u);
  if (answers.size() == 1u) {
    EXPECT_GE(msg::decode(answers[0].data(), static_cast<uint32_t>(answers[0].size()), record), 0);
  }
  return record;
}

// The packed record's id as a value (the record is not aligned).
uint32_t idOf(const zephrin::Item& item) { return item.nID; }

std::vector<msg::Bytes> ask(InventoryAnswers& answers, const msg::Bytes& request) {
  uint16_t id = 0;
  EXPECT_TRUE(msg::messageId(request.data(), static_cast<uint32_t>(request.size()), id));
  return answers.answer(id, request);
}

msg::Bytes equipRequest(uint8_t slot, uint8_t position) {
  msg::ItemEquipRequest request;
  request.inventorySlot = slot;
  request.position = position;
  return bytesOf(request);
}

TEST(InventoryAnswersTest, AnEquipPutsTheOldSwordOnAndTheFirstIntoItsSlot) {
  InventoryAnswers answers;
  const auto equip = only<msg::ItemEquip>(ask(answers, equipRequest(kSecondSwordSlot, 7)));
  EXPECT_EQ(equip.inventorySlot, kSecondSwordSlot);
  zephrin::Item worn;
  ASSERT_GT(worn.decode(equip.record.data(), static_cast<int32_t>(equip.record.size()), false), 0);
  EXPECT_EQ(idOf(worn), kOldSwordType.id);
  EXPECT_EQ(worn.cSlot, kSwordPosition);
  EXPECT_EQ(idOf(answers.inventory(kSecondSwordSlot)), kSwordType.id);
  EXPECT_EQ(answers.inventory(kSecondSwordSlot).cSlot, kSecondSwordSlot);
  EXPECT_EQ(idOf(answers.equipment(kSwordPosition)), kOldSwordType.id);
}

TEST(InventoryAnswersTest, ATakeOffGoesToTheSlotAskedOrTheFirstEmptyOne) {
  InventoryAnswers answers;
  msg::ItemUnequipRequest takeOff;
  takeOff.from = kHelmPosition;
  takeOff.to = kPotionSlot;  // occupied: the first empty slot instead
  const auto first = only<msg::ItemUnequip>(ask(answers, bytesOf(takeOff)));
  EXPECT_EQ(first.position, kHelmPosition);
  EXPECT_EQ(first.inventorySlot, 3);
  EXPECT_EQ(idOf(answers.inventory(3)), kHelmType.id);
  EXPECT_EQ(idOf(answers.equipment(kHelmPosition)), 0u);
  // Nothing is worn there any more: no answer.
  EXPECT_TRUE(ask(answers, bytesOf(takeOff)).empty());
  // The absolute form names the record index.
  takeOff.from = kSwordPosition;
  takeOff.to = 9;
  takeOff.absolute = true;
  const auto second = only<msg::ItemUnequip>(ask(answers, bytesOf(takeOff)));
  EXPECT_EQ(second.position, kSwordPosition);
  EXPECT_EQ(second.inventorySlot, 9);
}

TEST(InventoryAnswersTest, AUseTakesOneOfTheStackAndTheLastEmptiesTheSlot) {
  InventoryAnswers answers;
  msg::ItemUseRequest use;
  use.slot = kPotionSlot;
  for (uint16_t left = kPotionCount; left-- > 0;) {
    const auto count = only<msg::ItemCount>(ask(answers, bytesOf(use)));
    EXPECT_EQ(count.slot, kPotionSlot);
    EXPECT_EQ(count.count, left);
  }
  EXPECT_EQ(idOf(answers.inventory(kPotionSlot)), 0u);
  EXPECT_TRUE(ask(answers, bytesOf(use)).empty());
}

TEST(InventoryAnswersTest, TheSetSwitchAndTheEnchantingStartAreAnswered) {
  InventoryAnswers answers;
  msg::EquipChangeRequest change;
  change.set = 1;
  EXPECT_EQ(only<msg::EquipChange>(ask(answers, bytesOf(change))).set, 1);
  EXPECT_EQ(answers.shownSet(), 1);
  // Set 1 is empty: an equip there swaps nothing back.
  only<msg::ItemEquip>(ask(answers, equipRequest(kSecondSwordSlot, 7)));
  EXPECT_EQ(idOf(answers.equipment(14 + 7)), kOldSwordType.id);
  EXPECT_EQ(idOf(answers.inventory(kSecondSwordSlot)), 0u);
  const auto start = only<msg::EnchantStart>(ask(answers, bytesOf(msg::EnchantStartRequest{})));
  EXPECT_EQ(start.player.words[0], 42u);
}

TEST(InventoryAnswersTest, RequestsThatNameNothingOrDoNotReadWholeAreNotAnswered) {
  InventoryAnswers answers;
  msg::Bytes cut = equipRequest(kSecondSwordSlot, 7);
  cut.pop_back();
  const std::vector<msg::Bytes> refused = {
      equipRequest(5, 7),                  // an empty slot
      equipRequest(kSecondSwordSlot, 14),  // no position
      equipRequest(200, 7),                // no slot
      cut,
  };
  for (const msg::Bytes& request : refused)
    EXPECT_TRUE(answers.answer(msg::kItemEquipRequest, request).empty());
  msg::EquipChangeRequest change;
  change.set = 2;
  EXPECT_TRUE(ask(answers, bytesOf(change)).empty());
  EXPECT_TRUE(answers.answer(msg::kItemDrop, equipRequest(0, 0)).empty());
}

}  // namespace
