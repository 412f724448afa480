// The sample's home data read back through the client's own readers:
// homeconfig.xml through the home's configuration reader from the data
// folder, the key kinds and the rent's pay items through the item table
// (its binary form, as the client reads it) with icons of icon.xml whose
// pictures the set holds, the string table's home keys, and the stand-in
// home script's inventory through the client's home keys over that
// configuration and table.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/bindings/item_functions.h"
#include "client/data/data_files.h"
#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/game/home/home_config.h"
#include "client/game/home/home_keys.h"
#include "client/game/messages/home_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "home_items.h"
#include "login_road.h"
#include "mounted_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "sample_home_icons.h"
#include "sample_tree.h"

namespace orvix::sample {
namespace {

namespace peer = orvix::testpeer;
namespace home = cvgame::home;

using SampleHomeTest = test::SampleIconsTest;

// The configuration from the data folder: the two levels by style, the two
// storage units and the four key ids, those of the item table's chief and
// spare keys and their gilded kinds.
TEST_F(SampleHomeTest, TheHomeConfigurationReadsItsLevelsUnitsAndKeyIds) {
  const home::HomeConfig config = home::LoadHomeConfig();
  EXPECT_EQ(config.levels, (std::map<int32_t, home::HomeLevel>{{1, {"", 1}}, {2, {"", 4}}}));
  EXPECT_EQ(config.units, (std::map<int32_t, int32_t>{{1, 90}, {2, 10}}));
  EXPECT_EQ(config.chiefKeyId, static_cast<int32_t>(peer::kChiefKeyType.type.id));
  EXPECT_EQ(config.subKeyId, static_cast<int32_t>(peer::kSubKeyType.type.id));
  EXPECT_EQ(config.vipChiefKeyId, static_cast<int32_t>(peer::kVipChiefKeyType.type.id));
  EXPECT_EQ(config.vipSubKeyId, static_cast<int32_t>(peer::kVipSubKeyType.type.id));
  // The file's text read alone gives the same tables.
  home::HomeConfig again;
  ASSERT_TRUE(
      home::ReadHomeConfigText(tree_.served("/data/config/homeconfig.xml"), "sample", again));
  again.zoneNames = config.zoneNames;
  EXPECT_EQ(again, config);
}

// Each key kind and pay item is an item of the table with the shared
// name, kind and maximum, its kind's function flag (none for the pay
// items), a description and an icon of its own; the pay items are the ids
// the client pays the rent with when the scripts set none.
TEST_F(SampleHomeTest, TheKeyKindsAndPayItemsAreItemsOfTheTable) {
  cvdata::ItemDBClient items;
  ASSERT_TRUE(items.loadItemInfoBin());
  struct Expected {
    peer::InventoryItemType type;
    uint32_t flags;
  };
  std::vector<Expected> expected;
  for (const peer::HomeKeyType& key : peer::kHomeKeyTypes)
    expected.push_back({key.type, key.functionFlag});
  expected.push_back({peer::kDormPayType, 0});
  expected.push_back({peer::kApartmentPayType, 0});
  std::set<uint16_t> icons;
  for (const Expected& row : expected) {
    SCOPED_TRACE(row.type.id);
    const zephrin::ItemInfoClient* item = items.getItemInfo(row.type.id);
    ASSERT_EQ(item->nID, row.type.id);
    EXPECT_EQ(item->sName, row.type.name);
    EXPECT_EQ(item->nType, row.type.typeWord);
    EXPECT_EQ(item->wCountOrEndureMax, row.type.maximum);
    EXPECT_EQ(item->flags, row.flags);
    EXPECT_FALSE(item->sDesc.empty());
    icons.insert(item->wIcon);
    expectIconOfTheSet(item->wIcon);
  }
  EXPECT_EQ(icons.size(), expected.size());
  const cvbind::HomeItemIds defaults;
  EXPECT_EQ(peer::kDormPayType.id, static_cast<uint32_t>(defaults.dormPay));
  EXPECT_EQ(peer::kApartmentPayType.id, static_cast<uint32_t>(defaults.apartment));
  // The sheet's icons are the table's, in the table's order.
  for (uint32_t index = 0; index < kHomeIconCount; ++index)
    EXPECT_EQ(HomeIconId(index), items.getItemInfo(expected[index].type.id)->wIcon) << index;
}

// The home's keys: each shown text is there without a mark, each format
// takes its values (the names at 30 characters) without a mark left, and
// every zone the configuration names has a text of its own.
TEST_F(SampleHomeTest, TheHomeKeysTakeTheirValues) {
  auto table = std::make_unique<cvdata::StringRes>();
  table->load();
  for (const char* key :
       {"HOME_TELEPORT_FAILED", "HOME_STYLE_PRIMARY", "HOME_STYLE_SECONDARY", "HOME_STYLE_ADVANCED",
        "HOME_STYLE_VILLATIC", "HOME_STYLE_CASTELLAR", "HOME_STYLE_FEUDAL", "HOME_ZONE_HUMAN",
        "HOME_ZONE_VAMPIRE", "HOME_ZONE_WEREWOLV"}) {
    ASSERT_NE(table->findEntry(key), nullptr) << key;
    EXPECT_EQ(std::string(table->getString(key)).find('%'), std::string::npos) << key;
  }
  const std::string name(30, 'N');
  struct Case {
    const char* key;
    std::vector<cvdata::FormatArg> args;
    std::vector<std::string> shown;
  } cases[] = {
      {"HOME_BUY_SUCCEED", {name, 65535}, {name, "65535"}},
      {"HOME_BUY_BROADCAST_SUCCEED", {name, "Zone", "Style"}, {name, "Zone", "Style"}},
      {"HOME_PAY_WEEK_INFO", {10}, {"10"}},
      {"HOME_CHANGE_LOCK", {name}, {name}},
      {"HOME_PLAYER_SETSALE", {name}, {name}},
      {"HOME_PLAYER_SETUSE", {name}, {name}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_NE(table->findEntry(c.key), nullptr);
    std::string text;
    cvdata::FormatChecked(text, SIZE_MAX, table->getString(c.key), c.args);
    EXPECT_EQ(text.find('%'), std::string::npos) << text;
    for (const std::string& part : c.shown) EXPECT_NE(text.find(part), std::string::npos) << text;
  }
  std::set<std::string> zones;
  for (int32_t zone : home::kNamedHomeZones) {
    const std::string key = "HOME_ZONE_" + std::to_string(zone);
    ASSERT_NE(table->findEntry(key.c_str()), nullptr) << key;
    zones.insert(table->getString(key.c_str()));
  }
  EXPECT_EQ(zones.size(), std::size(home::kNamedHomeZones));
}

// The stand-in's inventory (305) through the client's home keys over the
// sample's configuration and item table: the chief key is listed at its
// slot, of the home's zone, and pays two weeks with the dorm items it
// carries (894) but not more weeks than it has items.
TEST_F(SampleHomeTest, TheScriptsChiefKeyIsListedAndPaysTheRent) {
  cvdata::ItemDBClient table;
  ASSERT_TRUE(table.loadItemInfoBin());
  const home::HomeConfig config = home::LoadHomeConfig();
  cvgame::msg::ItemInventory inventory;
  size_t inventories = 0;
  for (const cvgame::msg::Bytes& message :
       peer::LoginRoadPeer(peer::LoginRoadConfig{}).homeScriptMessages())
    if (message.size() >= 2 && (message[0] | message[1] << 8) == cvgame::msg::kItemInventory) {
      ++inventories;
      ASSERT_GE(
          cvgame::msg::decode(message.data(), static_cast<uint32_t>(message.size()), inventory), 0);
    }
  ASSERT_EQ(inventories, 1u);
  constexpr int32_t kRoom = 30;
  std::vector<zephrin::Item> slots(kRoom);
  for (const zephrin::Item& item : inventory.items())
    if (item.cSlot < kRoom) slots[item.cSlot] = item;
  std::vector<std::vector<uint8_t>> sent;
  home::HomeKeyServices services;
  services.inventoryRoom = [] { return kRoom; };
  services.slotItem = [&slots](uint8_t slot) -> const zephrin::Item* {
    return slot < slots.size() && slots[slot].nID != 0 ? &slots[slot] : nullptr;
  };
  services.itemFunctions = [&table](uint32_t id) { return table.getItemInfo(id)->flags; };
  services.nextKeySlot = [&slots, &table](uint32_t functions, int32_t start) {
    for (int32_t slot = start < 0 ? 0 : start; slot < kRoom; ++slot)
      if (slots[slot].nID != 0 && (table.getItemInfo(slots[slot].nID)->flags & functions) != 0 &&
          home::KeyLock(slots[slot]) != 0)
        return slot;
    return -1;
  };
  services.itemCount = [&slots](uint32_t id) {
    uint32_t count = 0;
    for (const zephrin::Item& item : slots)
      if (item.nID == id) count += item.wCountOrEndure;
    return count;
  };
  services.send = [&sent](const uint8_t* bytes, uint32_t length) {
    sent.emplace_back(bytes, bytes + length);
  };
  home::HomeKeys keys(config, services);
  keys.freshKeyList(home::kChiefKeyFunction, -1);
  EXPECT_EQ(keys.keyList(home::kChiefKeyFunction),
            (std::vector<home::HomeKeyInfo>{{peer::kHomeKeySlot, ""}}));
  keys.freshKeyList(home::kChiefKeyFunction, peer::kHomeZone + 1);
  EXPECT_TRUE(keys.keyList(home::kChiefKeyFunction).empty());
  keys.freshKeyList(home::kSubKeyFunction, -1);
  EXPECT_TRUE(keys.keyList(home::kSubKeyFunction).empty());
  EXPECT_EQ(keys.getKeyZone(peer::kHomeKeySlot), peer::kHomeZone);
  EXPECT_EQ(keys.getKeyZone(peer::kHomePaySlot), home::kNoZone);
  EXPECT_EQ(home::KeyAddress(slots[peer::kHomeKeySlot]), peer::kHomeAddress);
  EXPECT_EQ(home::KeyLock(slots[peer::kHomeKeySlot]), peer::kHomeKeyLock);

  EXPECT_EQ(keys.payRental(peer::kHomeKeySlot, peer::kHomePayCount + 1), 0);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(keys.payRental(peer::kHomeKeySlot, 2), 1);
  cvgame::msg::Bytes paid;
  encode(cvgame::msg::HomePayRental{.keySlot = peer::kHomeKeySlot, .weeks = 2}, paid);
  EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{paid}));
}

}  // namespace
}  // namespace orvix::sample
