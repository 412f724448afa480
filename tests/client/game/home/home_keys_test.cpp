// The home keys over a recording inventory, item table and connection: the
// key lists by flag and zone, a key's zone, the four key requests with
// their checks, the server's key message, and the neutral answers while no
// service is installed.
#include "client/game/home/home_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/bindings/item_functions.h"
#include "support/capture_appender.h"

namespace cvgame::home {
namespace {

using Bytes = std::vector<uint8_t>;

// The first five are key and deed ids, kSword is an item with no key function, and the last two
// are the items that pay the rent in these tests.
constexpr uint32_t kChief = 16001, kSub = 16002, kVipChief = 16003, kVipSub = 16004, kDeed = 16005,
                   kSword = 500, kDorm = 16281, kApartment = 16282;

// Builds a key as the home code reads it: the address in use[0] and use[1], low byte first, the
// zone in use[2], and the lock behind them. A lock of 0 makes a key that the lists leave out.
zephrin::Item keyItem(uint32_t id, uint8_t zone, uint16_t address, uint32_t lock) {
  zephrin::Item item;
  item.nID = id;
  item.wCountOrEndure = 1;
  item.use[0] = static_cast<uint8_t>(address);
  item.use[1] = static_cast<uint8_t>(address >> 8);
  item.use[2] = zone;
  SetKeyLock(item, lock);
  return item;
}

zephrin::Item stack(uint32_t id, uint16_t count) {
  zephrin::Item item;
  item.nID = id;
  item.wCountOrEndure = count;
  return item;
}

// An inventory of a given room; items put in slots get their slot byte.
class FakeInventory {
 public:
  // The room is fixed here, and an empty optional is a free slot. With a room of 12 the valid
  // slots are 0 to 11.
  explicit FakeInventory(int32_t room) : slots_(static_cast<size_t>(room)) {}

  // Takes the item by value, so that its slot byte can be set to match its place without touching
  // the caller's item. A slot outside the room throws.
  void put(uint8_t slot, zephrin::Item item) {
    item.cSlot = slot;
    slots_.at(slot) = item;
  }
  // Fills just the gaps, so the keys and pay items put in before keep their slots.
  void fill() {
    for (size_t i = 0; i < slots_.size(); ++i)
      if (!slots_[i]) put(static_cast<uint8_t>(i), stack(kSword, 1));
  }

  // The services capture this inventory and the three recorders by reference, so all of them must
  // live as long as the services are called.
  HomeKeyServices services(std::vector<Bytes>& sent, std::vector<std::string>& hints,
                           int& tooltips) {
    HomeKeyServices s;
    s.inventoryRoom = [this] { return static_cast<int32_t>(slots_.size()); };
    s.slotItem = [this](uint8_t slot) -> const zephrin::Item* {
      // The range test has to come first, since indexing past the vector is undefined. The pointer
      // leads into the inventory and shows later changes to that slot, such as a lock set by
      // setKeyLock.
      return slot < slots_.size() && slots_[slot] ? &*slots_[slot] : nullptr;
    };
    // Finds the next key at or after start, so a caller walks on from the slot found plus one
    // until it gets -1. functions is a mask, and a key with lock 0 is passed over, which is how a
    // locked-out key leaves the lists.
    s.nextKeySlot = [this](uint32_t functions, int32_t start) {
      for (int32_t i = start; i >= 0 && i < static_cast<int32_t>(slots_.size()); ++i)
        if (slots_[i] && (functionsOf(slots_[i]->nID) & functions) && KeyLock(*slots_[i]) != 0)
          return i;
      return -1;
    };
    s.firstFreeSlot = [this]() -> uint8_t {
      for (size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i]) return static_cast<uint8_t>(i);
      return kNoSlot;
    };
    // Adds up the counts of the stacks, not their number: one stack of 2 dorm items counts as 2.
    s.itemCount = [this](uint32_t id) {
      uint32_t count = 0;
      for (const auto& item : slots_)
        if (item && item->nID == id) count += item->wCountOrEndure;
      return count;
    };
    // Needs a slot that holds an item: at throws outside the inventory, and the dereference
    // requires a value. onKeyFunction therefore has to test both before it calls this.
    s.setKeyLock = [this](uint8_t slot, uint32_t lock) { SetKeyLock(*slots_.at(slot), lock); };
    s.itemFunctions = functionsOf;
    s.showHint = [&hints](const char* key) { hints.emplace_back(key); };
    s.rebuildTooltip = [&tooltips] { ++tooltips; };
    s.send = [&sent](const uint8_t* bytes, uint32_t length) {
      sent.emplace_back(bytes, bytes + length);
    };
    return s;
  }

  // The VIP keys carry the same function as the plain ones, so a list asked for by function holds
  // both kinds.
  static uint32_t functionsOf(uint32_t id) {
    switch (id) {
      case kChief:
      case kVipChief: return kChiefKeyFunction;
      case kSub:
      case kVipSub: return kSubKeyFunction;
      case kDeed: return kTitleDeedFunction;
      default: return 0;
    }
  }

 private:
  std::vector<std::optional<zephrin::Item>> slots_;
};

HomeConfig keyConfig() {
  HomeConfig config;
  config.chiefKeyId = kChief;
  config.subKeyId = kSub;
  config.vipChiefKeyId = kVipChief;
  config.vipSubKeyId = kVipSub;
  return config;
}

class HomeKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pay item ids are shared by all tests and one test changes them, so they are reset before
    // and after each. With the reset value, slots 8 and 9 hold the pay items.
    cvbind::homeItemIds() = {};
    // Slots 0-9: chief keys of zones 1 and 2 (one locked out), a sub key of
    // zone 100, a VIP sub key of zone 99, a title deed, a sword, pay items.
    inventory_.put(0, keyItem(kChief, 1, 7, 99));
    inventory_.put(1, keyItem(kSub, 100, 3, 5));
    inventory_.put(2, keyItem(kChief, 2, 8, 1));
    // Lock 0: this key is missing from the lists but still has its zone 2.
    inventory_.put(3, keyItem(kChief, 2, 9, 0));
    inventory_.put(4, keyItem(kDeed, 2, 8, 4));
    inventory_.put(5, keyItem(kVipChief, 3, 1, 0x01020304));
    inventory_.put(6, stack(kSword, 1));
    inventory_.put(7, keyItem(kVipSub, 99, 2, 6));
    // The counts of this stack and the next set the limits in the rent tests: 2 weeks for a dorm
    // and 4 for an apartment.
    inventory_.put(8, stack(kDorm, 2));
    inventory_.put(9, stack(kApartment, 4));
    keys_.setServices(inventory_.services(sent_, hints_, tooltips_));
  }
  void TearDown() override { cvbind::homeItemIds() = {}; }

  // Refills the list before reading it, because keyList returns what the last freshKeyList left
  // and doesn't look at the inventory itself.
  std::vector<int32_t> listed(uint32_t flag, int32_t zone) {
    keys_.freshKeyList(flag, zone);
    std::vector<int32_t> slots;
    for (const HomeKeyInfo& key : keys_.keyList(flag)) {
      EXPECT_EQ(key.nStr, "");
      slots.push_back(key.nPos);
    }
    return slots;
  }

  // Declared before keys_, which is built from it and goes on reading it: a test that assigns a
  // new config_ changes the answers of the existing keys_.
  HomeConfig config_ = keyConfig();
  FakeInventory inventory_{12};
  HomeKeys keys_{config_};
  std::vector<Bytes> sent_;
  std::vector<std::string> hints_;
  int tooltips_ = 0;
};

// Pins the byte layout inside the item record: address at 17 and 18, zone at 19, lock at 20 to 23,
// each number low byte first. KeyHome joins zone and address into one number, the zone above the
// 16 address bits: 0xAB and 0x1234 give 0xAB1234.
TEST(HomeKeyRecord, FieldsSitAtTheirBytes) {
  zephrin::Item item = keyItem(kChief, 0xAB, 0x1234, 0xDEADBEEF);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&item);
  EXPECT_EQ(Bytes(bytes + 17, bytes + 24), (Bytes{0x34, 0x12, 0xAB, 0xEF, 0xBE, 0xAD, 0xDE}));
  EXPECT_EQ(KeyAddress(item), 0x1234);
  EXPECT_EQ(KeyZone(item), 0xAB);
  EXPECT_EQ(KeyLock(item), 0xDEADBEEFu);
  EXPECT_EQ(KeyHome(item), 0xAB1234u);
}

// Zone -1 asks for every zone. The chief list is then 0, 2, 5: slot 3 is a chief key too but has
// lock 0, and slot 5 is the VIP one. Asking for zone 2 leaves slot 2 alone.
TEST_F(HomeKeysTest, ListsHoldLiveKeysOfTheFlagInSlotOrderAndOfTheZoneAsked) {
  struct Case {
    uint32_t flag;
    int32_t zone;
    std::vector<int32_t> slots;
  } cases[] = {
      {kChiefKeyFunction, -1, {0, 2, 5}}, {kChiefKeyFunction, 2, {2}},
      {kChiefKeyFunction, 3, {5}},        {kChiefKeyFunction, 4, {}},
      {kSubKeyFunction, -1, {1, 7}},      {kSubKeyFunction, 99, {7}},
      {kTitleDeedFunction, -1, {4}},      {kTitleDeedFunction, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flag " << c.flag << " zone " << c.zone);
    EXPECT_EQ(listed(c.flag, c.zone), c.slots);
  }
  // Refilling one list leaves the others as they were; another flag has none.
  keys_.freshKeyList(kChiefKeyFunction, -1);
  // With zone 100 the sub key list shrinks to slot 1, while the chief list keeps its three
  // entries, since each function has a list of its own.
  keys_.freshKeyList(kSubKeyFunction, 100);
  EXPECT_EQ(keys_.keyList(kChiefKeyFunction).size(), 3u);
  EXPECT_EQ(keys_.keyList(kSubKeyFunction), (std::vector<HomeKeyInfo>{{1, ""}}));
  // 8 is none of the three functions with a list, so refilling it must do nothing and reading it
  // must give an empty list.
  keys_.freshKeyList(8, -1);
  EXPECT_TRUE(keys_.keyList(8).empty());
}

// The rows share one inventory, so the row that really locks a key comes last. Before it, the
// wrong flag, the three unusable slots and the unchanged lists show that nothing was touched.
TEST_F(HomeKeysTest, KeyMessageLocksTheKeyOutOfTheListButKeepsItsZone) {
  struct Case {
    uint8_t flag, slot;
    std::vector<int32_t> chiefKeys;
  } cases[] = {
      {1, 2, {0, 2, 5}},    // another flag changes nothing
      {0, 255, {0, 2, 5}},  // no slot
      {0, 12, {0, 2, 5}},   // outside the inventory
      {0, 11, {0, 2, 5}},   // an empty slot
      {0, 2, {0, 5}},
  };
  int rebuilt = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flag " << int{c.flag} << " slot " << int{c.slot});
    keys_.onKeyFunction(c.flag, c.slot);
    // The tooltip is rebuilt for every message, even one that changes no key, so the expected
    // number grows with each row.
    EXPECT_EQ(tooltips_, ++rebuilt);
    EXPECT_EQ(listed(kChiefKeyFunction, -1), c.chiefKeys);
  }
  // Slot 2 has just lost its lock and its place in the list, but its zone byte is still there and
  // getKeyZone doesn't ask for the lock.
  EXPECT_EQ(keys_.getKeyZone(2), 2);
}

// The item id decides, not the bytes: the deed in slot 4 has zone 2 written in it and still
// answers kNoZone. Slot 10 is empty, and 12 is the first index outside.
TEST_F(HomeKeysTest, KeyZoneIsTheZoneByteOfTheFourKeyItemsOnly) {
  struct Case {
    int32_t slot;
    int32_t zone;
  } cases[] = {{0, 1},        {1, 100},      {3, 2},        {5, 3},
               {7, 99},       {4, kNoZone},  {6, kNoZone},  {10, kNoZone},
               {-1, kNoZone}, {12, kNoZone}, {200, kNoZone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(keys_.getKeyZone(c.slot), c.zone);
  }
}

// An id left at 0 means that this kind of key is unknown. Without the sub key id, slot 1 loses its
// zone while the other three kinds keep theirs.
TEST_F(HomeKeysTest, KeyIdsLeftAtZeroAnswerNoZone) {
  struct Case {
    const char* name;
    HomeConfig config;
    std::vector<int32_t> zones;  // slots 0, 1, 5, 7 and the empty 10
  } cases[] = {
      {"no configuration", HomeConfig{}, {kNoZone, kNoZone, kNoZone, kNoZone, kNoZone}},
      {"without keysub",
       [] {
         HomeConfig c = keyConfig();
         c.subKeyId = 0;
         return c;
       }(),
       {1, kNoZone, 3, 99, kNoZone}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place because keys_ reads this very object, so no new HomeKeys is needed for
    // each row.
    config_ = c.config;
    std::vector<int32_t> zones;
    for (int32_t slot : {0, 1, 5, 7, 10}) zones.push_back(keys_.getKeyZone(slot));
    EXPECT_EQ(zones, c.zones);
  }
}

// The rent requests show how the pay item is chosen and limited: zones 1 and 99 pay with dorm
// items, zone 100 with apartment items, one item a week. Slot 1 can pay 4 weeks from the stack of
// 4, but 5 weeks answer 0 and send nothing.
TEST_F(HomeKeysTest, RequestsAfterTheirChecks) {
  struct Case {
    const char* name;
    std::function<int32_t(HomeKeys&)> call;
    // Lets all four requests share one table: the calls without a result return 0 from their
    // lambda.
    int32_t answer;  // payrental's; 0 for the others
    std::vector<Bytes> sent;
  } cases[] = {
      {"pay chief key zone 1 with dorm items",
       [](HomeKeys& k) { return k.payRental(0, 2); },
       1,
       {{0x7E, 0x03, 0, 2}}},
      {"pay sub key zone 100 with apartment items",
       [](HomeKeys& k) { return k.payRental(1, 4); },
       1,
       {{0x7E, 0x03, 1, 4}}},
      {"pay VIP sub key zone 99 with dorm items",
       [](HomeKeys& k) { return k.payRental(7, 1); },
       1,
       {{0x7E, 0x03, 7, 1}}},
      {"pay zone 100 beyond the apartment items",
       [](HomeKeys& k) { return k.payRental(1, 5); },
       0,
       {}},
      {"pay weeks 3 with two dorm items", [](HomeKeys& k) { return k.payRental(0, 3); }, 0, {}},
      {"pay weeks 11", [](HomeKeys& k) { return k.payRental(0, 11); }, 0, {}},
      {"pay weeks 0", [](HomeKeys& k) { return k.payRental(0, 0); }, 0, {}},
      {"pay with a title deed", [](HomeKeys& k) { return k.payRental(4, 1); }, 0, {}},
      {"pay with a sword", [](HomeKeys& k) { return k.payRental(6, 1); }, 0, {}},
      {"pay from an empty slot", [](HomeKeys& k) { return k.payRental(10, 1); }, 0, {}},
      {"pay from outside", [](HomeKeys& k) { return k.payRental(12, 1); }, 0, {}},
      {"change a chief key's lock",
       [](HomeKeys& k) {
         k.changeLock(2);
         return 0;
       },
       0,
       {{0x83, 0x03, 2}}},
      {"change a locked-out chief key's lock",
       [](HomeKeys& k) {
         // Slot 3 has lock 0 and the request still goes out, so changeLock goes by the kind of key
         // and not by whether it is in the list.
         k.changeLock(3);
         return 0;
       },
       0,
       {{0x83, 0x03, 3}}},
      {"change a sub key's lock",
       [](HomeKeys& k) {
         // A sub key is turned down without a message, since this request is for chief keys.
         k.changeLock(1);
         return 0;
       },
       0,
       {}},
      {"change a lock outside",
       [](HomeKeys& k) {
         k.changeLock(-1);
         return 0;
       },
       0,
       {}},
      {"copy a key",
       [](HomeKeys& k) {
         k.copyKey(0);
         return 0;
       },
       0,
       {{0x9B, 0x03, 0}}},
      {"use a VIP item on a key",
       [](HomeKeys& k) {
         // Slot 6 holds the sword, and the request is sent all the same: on this side the two
         // slots are checked for their range, not for the kind of item in them.
         k.useVipOnKey(6, 0);
         return 0;
       },
       0,
       {{0xAD, 0x03, 6, 0}}},
      {"use a VIP item from outside",
       [](HomeKeys& k) {
         k.useVipOnKey(12, 0);
         return 0;
       },
       0,
       {}},
      {"use a VIP item on a key outside",
       [](HomeKeys& k) {
         k.useVipOnKey(6, -1);
         return 0;
       },
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sent_.clear();
    EXPECT_EQ(c.call(keys_), c.answer);
    EXPECT_EQ(sent_, c.sent);
  }
  // hints_ isn't cleared in the loop, so this one check covers all rows: no refusal here shows the
  // player a hint.
  EXPECT_TRUE(hints_.empty());
}

TEST_F(HomeKeysTest, PayItemsFollowTheirSetters) {
  // The order is dorm item, then apartment item. One sword pays 1 week for the zone 1 key and
  // fails for 2, and two dorm items pay 2 weeks for the zone 100 key and fail for 3.
  cvbind::homeItemIds() = {kSword, kDorm};  // dorm rent in swords, apartments in dorm items
  EXPECT_EQ(keys_.payRental(0, 1), 1);
  EXPECT_EQ(keys_.payRental(0, 2), 0);
  EXPECT_EQ(keys_.payRental(1, 2), 1);
  EXPECT_EQ(keys_.payRental(1, 3), 0);
  EXPECT_EQ(sent_, (std::vector<Bytes>{{0x7E, 0x03, 0, 1}, {0x7E, 0x03, 1, 2}}));
}

TEST_F(HomeKeysTest, CopyingIntoAFullInventoryShowsTheHintAndSendsNothing) {
  // Takes the last free slots, 10 and 11, so firstFreeSlot answers kNoSlot. The key in slot 0
  // stays, which leaves the missing room as the reason for the refusal.
  inventory_.fill();
  keys_.copyKey(0);
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(hints_, std::vector<std::string>{"STRING_ITEM_FULL"});
}

TEST(HomeKeysWithoutServices, AnswerNeutrallyWithOneNoteEach) {
  orvix::test::CaptureAppender log;
  // A named object and not a temporary, because HomeKeys goes on reading the configuration it was
  // built from.
  const HomeConfig config = keyConfig();
  HomeKeys keys(config);
  // The second round makes the same calls again, so a note logged on every use would be counted
  // twice.
  for (int round = 0; round < 2; ++round) {
    keys.freshKeyList(kChiefKeyFunction, -1);
    EXPECT_TRUE(keys.keyList(kChiefKeyFunction).empty());
    EXPECT_EQ(keys.getKeyZone(0), kNoZone);
    EXPECT_EQ(keys.payRental(0, 1), 0);
    keys.copyKey(0);
    keys.changeLock(0);
    keys.useVipOnKey(0, 1);
    keys.onKeyFunction(0, 0);
  }
  std::map<std::string, int> notes;
  // rfind with position 0 matches at the start of the line, so other messages are left out of the
  // count.
  for (const std::string& line : log.messages())
    if (line.rfind("[HomeKeyServices] ", 0) == 0) ++notes[line];
  // slotItem and send are not among the five: without an inventory every slot lies outside, and
  // the calls stop before they ask for an item or send anything.
  EXPECT_EQ(notes.size(),
            5u);  // nextKeySlot, inventoryRoom, firstFreeSlot, showHint, rebuildTooltip
  for (const auto& [line, times] : notes) EXPECT_EQ(times, 1) << line;
}

}  // namespace
}  // namespace cvgame::home
