/*
 * Checks whether IItemDB::canAddItems correctly tells if a list of items fits into an inventory.
 * Apart from one direct call, requests go through the fixture's canAdd, which runs the real
 * function and the step-by-step model on the same slots, expects equal answers and expects the
 * slots to be byte for byte unchanged. Hand-made cases come first, then random inventories look
 * for disagreements.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "inventory_model.h"
#include "support/capture_appender.h"

namespace zephrin::test {
namespace {

// Id 0 means an empty slot and 7 is never registered, so random ids from 0 to 7 cover both.
constexpr uint32_t kPlain = 1, kUnique = 2, kStack = 3, kUses = 4, kBag = 5, kOtherBag = 6;

class InventoryRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.add(kPlain, 0x200, 1);
    db.add(kUnique, 0x1, 1, ItemInfoBase::kUnique);
    // The 9 pairs this item with kBag, whose functionId[0] is the same; kOtherBag has 8 and must
    // not accept it.
    db.add(kStack, 0x1000, 20).functionId[0] = 9;
    db.add(kUses, 0x8000000, 5);
    ItemInfoBase& bag = db.add(kBag, ItemInfoBase::kContainer, 1);
    bag.functionId[0] = 9;
    bag.functionId[1] = 50;
    ItemInfoBase& other = db.add(kOtherBag, ItemInfoBase::kContainer, 1);
    other.functionId[0] = 8;
    other.functionId[1] = 50;
    slots.assign(4, Item());
  }
  bool canAdd(std::vector<uint32_t> ids, std::vector<int32_t> counts) {
    const std::vector<Item> before = slots;
    const bool result = db.canAddItems(slots, ids, counts);
    EXPECT_EQ(result, modelCanAdd(db, modelSlots(slots), ids, counts));
    EXPECT_EQ(std::memcmp(before.data(), slots.data(), sizeof(Item) * slots.size()), 0);
    return result;
  }
  // Occupies the slots from the given index on, leaving the ones before it as they are.
  void fill(size_t from) {
    for (size_t i = from; i < slots.size(); ++i) slots[i].nID = kPlain;
  }

  FakeItemDB db;
  std::vector<Item> slots;
};

TEST_F(InventoryRoomTest, ListsAndUnknownIds) {
  EXPECT_TRUE(canAdd({}, {}));
  EXPECT_FALSE(canAdd({99}, {1}));
  orvix::test::CaptureAppender log;
  // Called directly because the model reads counts[k] for each id and needs lists of equal length.
  EXPECT_FALSE(db.canAddItems(slots, std::vector<uint32_t>{1, 2}, std::vector<int32_t>{1}));
  EXPECT_TRUE(log.contains("[IItemDB::canAddItems]: 2 ids but 1 counts! \r\n"));
}

TEST_F(InventoryRoomTest, UniqueItems) {
  EXPECT_TRUE(canAdd({kUnique}, {1}));
  EXPECT_FALSE(canAdd({kUnique, kUnique}, {1, 1}));
  slots[3].nID = kUnique;
  EXPECT_FALSE(canAdd({kUnique}, {1}));
}

TEST_F(InventoryRoomTest, StacksAndFreeSlots) {
  fill(1);
  EXPECT_FALSE(canAdd({kStack}, {25}));
  slots[2].nID = kStack;
  slots[2].wCountOrEndure = 10;
  // The stack has room for 10 and the free slot for 20, so 30 is the limit: 25 fits and 31 does
  // not.
  EXPECT_TRUE(canAdd({kStack}, {25}));
  EXPECT_FALSE(canAdd({kStack}, {31}));
  EXPECT_TRUE(canAdd({kStack}, {-5}));
}

TEST_F(InventoryRoomTest, PlainItemsNeedASlotEach) {
  fill(2);
  EXPECT_TRUE(canAdd({kPlain}, {2}));
  EXPECT_FALSE(canAdd({kPlain}, {3}));
  // Both entries draw on the same two free slots: the first takes one, and the second finds one
  // for its two pieces.
  EXPECT_FALSE(canAdd({kPlain, kPlain}, {1, 2}));
}

TEST_F(InventoryRoomTest, ContainersAndUses) {
  fill(0);
  slots[0].nID = kBag;
  EXPECT_TRUE(canAdd({kStack}, {50}));
  EXPECT_FALSE(canAdd({kStack}, {51}));
  slots[0].bFreeze = true;  // a frozen container is never filled
  EXPECT_FALSE(canAdd({kStack}, {1}));
  slots[0].bFreeze = false;
  slots[0].nID = kOtherBag;  // another kind of container
  EXPECT_FALSE(canAdd({kStack}, {1}));
  slots[1].nID = kUses;
  slots[1].setNumberOfUses(3);
  // Three of five uses are taken, which leaves room for exactly two without a free slot.
  EXPECT_TRUE(canAdd({kUses}, {2}));
  EXPECT_FALSE(canAdd({kUses}, {3}));
}

TEST_F(InventoryRoomTest, AgreesWithTheModelOnRandomInventories) {
  // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    slots.assign(6, Item());
    for (Item& slot : slots) {
      slot.nID = random() % 8;
      // Values up to 24 exceed the stack maximum of 20, which exercises overfull slots.
      slot.wCountOrEndure = random() % 25;
      slot.setNumberOfUses(random() % 7);
      slot.bFreeze = random() % 5 == 0;
      // Must follow setNumberOfUses, which shares these bytes and would overwrite the held id.
      slot.use[2] = random() % 8;
      slot.use[4] = random() % 60;
    }
    std::vector<uint32_t> ids;
    std::vector<int32_t> counts;
    for (int k = random() % 4; k > 0; --k) {
      ids.push_back(random() % 8);
      // Counts run from -5 to 74, so requests for nothing occur as well.
      counts.push_back(static_cast<int32_t>(random() % 80) - 5);
    }
    canAdd(ids, counts);
  }
}

}  // namespace
}  // namespace zephrin::test
