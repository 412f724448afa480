// The server's home messages on a home over a recording inventory, pet
// window, string table and scripts: every message at its length and one
// byte off, the home match, the slot limits, and what each changes, shows,
// calls in the scripts and refreshes; the installed message handler.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/game/handlers/message_handlers.h"
#include "client/game/home/client_home.h"
#include "client/game/messages/home_messages.h"
#include "orvix/netio/msg_dispatcher.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace cvgame::home::messages_test {
namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

// The constructor gives the home this zone and address, and here() repeats them, so a message
// built with here() matches. They are also the "1 7" at the front of the logged script calls.
constexpr uint8_t kZone = 1;
constexpr uint16_t kAddress = 7;
// The ids double as the numbers in the sound lines: "sound 500" is the sword and "sound 600" the
// shield.
constexpr uint32_t kSword = 500, kShield = 600;

// The result starts with the two-byte message id, low byte first, and then holds the fields, so it
// can go straight to receive(). Tests cut or lengthen this buffer to get wrong lengths.
template <class Message>
Bytes wire(const Message& m) {
  Bytes bytes;
  msg::encode(m, bytes);
  return bytes;
}

// The slot byte is not set here. A caller that puts the record into a slot has to set cSlot itself
// where the test depends on it.
zephrin::Item item(uint32_t id) {
  zephrin::Item record;
  record.nID = id;
  record.wCountOrEndure = 1;
  return record;
}

// Everything but the uid is zero. The tests read uid 0 as an empty pet slot, so pass a nonzero uid
// for a pet that should count as present.
zephrin::PetData pet(uint32_t uid) {
  zephrin::PetData record{};
  record._nUID = uid;
  return record;
}

// The kind says which member of the argument holds the value; any kind not listed falls back to
// the text member.
std::string argText(const cvdata::FormatArg& a) {
  switch (a.kind) {
    case cvdata::FormatArg::Kind::Signed: return std::to_string(a.signedValue);
    case cvdata::FormatArg::Kind::Unsigned: return std::to_string(a.unsignedValue);
    case cvdata::FormatArg::Kind::Floating: return std::to_string(a.floating);
    default: return a.text;
  }
}

// Each value adds a space even when its text is empty. An empty zone name followed by 1 therefore
// gives "HOME_BUY_SUCCEED  1" with two spaces, and a single empty value leaves a space at the end
// of the line.
std::string joined(const char* key, std::span<const cvdata::FormatArg> values) {
  std::string line = key;
  for (const cvdata::FormatArg& a : values) line += " " + argText(a);
  return line;
}

// The game around the home: an inventory of 20 slots, five pet records
// (index 4 missing), and a log of everything the home asked for.
class HomeMessagesTest : public ::testing::Test {
 protected:
  HomeMessagesTest() : home_(HomeConfig{}) {
    inventory_.resize(20);
    for (size_t i = 0; i < inventory_.size(); ++i) inventory_[i].cSlot = static_cast<uint8_t>(i);
    inventory_[3] = item(kShield);
    // Assigning a whole record over the slot also replaced the slot byte numbered by the loop, so
    // it is put back.
    inventory_[3].cSlot = 3;
    // The uids are 100 to 103 by index, so pet 2 is recognised later as 102. Index 4 lies past the
    // end and petRecord answers null for it.
    for (uint32_t i = 0; i < 4; ++i) pets_.push_back(pet(100 + i));
    ClientHomeServices s;
    s.keys.inventoryRoom = [this] { return static_cast<int32_t>(inventory_.size()); };
    s.keys.slotItem = [this](uint8_t slot) -> const zephrin::Item* {
      return slot < inventory_.size() ? &inventory_[slot] : nullptr;
    };
    s.keys.showHint = [this](const char* key) { events_.push_back(std::string("hint ") + key); };
    // The request is only logged; the inventory record keeps its lock. A test sees the effect as
    // "lock <slot> <value>".
    s.keys.setKeyLock = [this](uint8_t slot, uint32_t lock) {
      events_.push_back("lock " + std::to_string(slot) + " " + std::to_string(lock));
    };
    s.keys.rebuildTooltip = [this] { events_.push_back("tooltip"); };
    // The angle brackets mark text that came from the string table, which tells a looked-up name
    // such as <HOME_ZONE_VAMPIRE> from a key passed through as it is.
    s.text = [](const char* key) { return std::string("<") + key + ">"; };
    s.formattedHint = [this](const char* key, std::span<const cvdata::FormatArg> values) {
      events_.push_back("hint " + joined(key, values));
    };
    // Returns the line instead of logging it. It reaches the log only when the home hands it on,
    // as in the "gm ..." line of the purchase broadcast.
    s.formattedText = [](const char* key, std::span<const cvdata::FormatArg> values) {
      return joined(key, values);
    };
    s.gmHint = [this](const std::string& text) { events_.push_back("gm " + text); };
    // Hands out the fixture's own record for writing, so a deposit or withdrawal shows up directly
    // in inventory_. The pointers hold as long as the vector does not grow, and it is sized once
    // above.
    s.inventoryRecord = [this](uint8_t slot) -> zephrin::Item* {
      return slot < inventory_.size() ? &inventory_[slot] : nullptr;
    };
    // Builds a callback that logs a fixed word and the slot number. It keeps just the pointer to
    // the word, so pass string literals, which outlive the callback.
    auto note = [this](const char* what) {
      return [this, what](uint8_t n) { events_.push_back(what + std::to_string(n)); };
    };
    s.refreshInventoryCell = note("inventory cell ");
    s.refreshHomeItemCell = note("home cell ");
    s.refreshCraftingWindows = note("crafting ");
    s.playItemSound = [this](uint32_t id) { events_.push_back("sound " + std::to_string(id)); };
    s.petRecord = [this](uint8_t index) -> zephrin::PetData* {
      return index < pets_.size() ? &pets_[index] : nullptr;
    };
    s.computePetValues = note("pet values ");
    s.removePet = note("remove pet ");
    s.addPetToList = note("add pet ");
    s.showPets = [this] { events_.push_back("show pets"); };
    // The callbacks hold a pointer to this fixture. home_ is declared after the inventory, pets
    // and log, so it is destroyed before the data its callbacks use.
    home_.setServices(std::move(s));
    // Without these two values the messages built with here() would be dropped as belonging to
    // another home.
    home_._nZone = kZone;
    home_._nAddress = kAddress;
  }

  void SetUp() override {
    // Replaces ItemManager with four recording functions. Each closure keeps its own name and
    // appends one line made of that name and its arguments, such as "moveHomeItem 1 7 5 7". The
    // arguments must be numbers or strings, because table.concat fails on others.
    ASSERT_TRUE(lua().DoString(
        "home_calls = {} ItemManager = {} "
        "for _, name in ipairs({'moveHomeItem', 'moveItemToHome', 'moveHomeToItem', "
        "'delHomeItem'}) do ItemManager[name] = function(...) "
        "table.insert(home_calls, name .. ' ' .. table.concat({...}, ' ')) end end"));
  }
  // The Lua manager is one instance shared by the whole process, so globals left here would be
  // seen by later tests.
  void TearDown() override { lua().DoString("ItemManager = nil home_calls = nil home_seen = nil"); }

  static LuaManager& lua() { return *LuaManager::getInstance(); }
  // The script calls so far, emptied.
  Lines scriptCalls() {
    // The calls leave Lua as one string joined with '|', and the list is emptied in the same step.
    // Each check therefore sees just the calls since the last one, and a second read without a
    // message in between is empty.
    EXPECT_TRUE(lua().DoString("home_seen = table.concat(home_calls, '|') home_calls = {}"));
    luabind::object seen;
    if (!lua().getLuaObj(seen, "home_seen", LUA_TSTRING)) return {};
    const std::string all = luabind::object_cast<std::string>(seen);
    Lines calls;
    // Splits at the bars. For "a|b" the first round takes "a" and moves start to 2; the second
    // finds no bar, takes "b" up to the size 3, and start becomes 4, which ends the loop. An empty
    // string gives no lines.
    for (size_t start = 0; start < all.size();) {
      const size_t bar = std::min(all.find('|', start), all.size());
      calls.push_back(all.substr(start, bar - start));
      start = bar + 1;
    }
    return calls;
  }
  int receive(const Bytes& bytes) {
    return home_.onMessage(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  msg::HomePlace here() const { return {kZone, kAddress}; }
  // The pointer is used without a check, so ask only for slots inside the storage: 0 to 89 here
  // and 0 to 9 for petId().
  uint32_t homeId(int slot) { return home_.getItem(slot)->nID; }
  uint32_t petId(int slot) { return home_.getPet(slot)->_nUID; }

  std::vector<zephrin::Item> inventory_;
  std::vector<zephrin::PetData> pets_;
  Lines events_;
  ClientHome home_;
  orvix::test::CaptureAppender log_{orvix::kernel::LOG_ERROR};
};

// Every fixed message one byte short and one byte long is refused with its
// line and changes nothing; the three messages of least lengths refuse
// shorter ones.
TEST_F(HomeMessagesTest, WrongLengthsAreRefusedWithTheirLines) {
  // Withdrawal and fresh-item messages carry a whole item record, so they are filled field by
  // field before the table uses them.
  msg::HomeWithdrawItem withdraw;
  withdraw.home = here();
  withdraw.item = item(kSword);
  msg::HomeFreshItemBox fresh;
  fresh.zone = kZone;
  fresh.address = kAddress;
  fresh.item = item(kSword);
  struct Case {
    Bytes bytes;
    std::string line;
  };
  // Every entry is a well-formed message for this home with values that would have an effect or a
  // hint if accepted. The wrong length is made in the loop below, which leaves length as the only
  // reason for the refusal.
  const std::vector<Case> cases = {
      {wire(msg::HomeRentDone{.home = here()}), "[ClientHome]OnA2CARent:message length is error!"},
      {wire(msg::HomeQueryZone{.zone = 3}),
       "[ClientHome]OnA2CQueryZone: message length is error!\r\n"},
      {wire(msg::HomeMoveItem{.home = here(), .fromSlot = 1, .toSlot = 2}),
       "[ClientHome]OnA2CMoveItem: message length is error!\r\n"},
      {wire(msg::HomeDepositItem{.home = here(), .inventorySlot = 3, .homeSlot = 0}),
       "[ClientHome]GMA2C_Home_DepositItem: message length is error!\r\n"},
      {wire(withdraw), "[ClientHome]GMA2M_Home_WithdrawItem: message length is error!\r\n"},
      {wire(msg::HomeMovePet{.home = here(), .fromSlot = 1, .toSlot = 2}),
       "[ClientHome]OnA2CMovePet:messagelength is error!\r\n"},
      {wire(msg::HomeDepositPet{.home = here(), .petIndex = 0, .homeSlot = 0}),
       "[ClientHome]OnA2CDepositPet:message length is error!"},
      {wire(msg::HomeWithdrawPet{.home = here(), .homeSlot = 0, .petIndex = 0, .pet = pet(9)}),
       "[ClientHome]OnA2CWithdrawPet:message length is error!"},
      {wire(msg::HomePayRentalDone{.weeks = 4}),
       "[ClientHome]OnA2CPayRental:message length is error!"},
      {wire(msg::HomeChangeLockDone{.home = here()}),
       "[ClientHome]OnA2CChangeLock:message length is error!"},
      {wire(msg::HomeSetSaleDone{.home = here(), .flag = 1}),
       "[ClientHome]OnA2CSetSale:message length is error!"},
      {wire(msg::HomeKeyFunc{.flag = 0, .inventorySlot = 3}),
       "[ClientHome]OnA2CHomeKeyFunc:message length is error!"},
      {wire(fresh), "[ClientHome]OnA2CHomeFreshItemBox:message length is error!"},
  };
  for (const Case& c : cases) {
    for (const bool longer : {false, true}) {
      // Works on a copy, so the long run starts again from the right length and not from the
      // shortened bytes.
      Bytes bytes = c.bytes;
      if (longer)
        bytes.push_back(0);
      else
        bytes.pop_back();
      SCOPED_TRACE(c.line + (longer ? " long" : " short"));
      // The checks compare the whole log and event list, so both have to start empty in every
      // round.
      log_.clear();
      events_.clear();
      EXPECT_EQ(receive(bytes), -1);
      EXPECT_EQ(log_.errorMessages(), Lines{c.line});
      EXPECT_EQ(events_, Lines{});
      EXPECT_EQ(scriptCalls(), Lines{});
      // This catches the zone query, which carries zone 3 and would overwrite zone 1 if it were
      // applied. The slot and inventory checks do the same for the item messages.
      EXPECT_EQ(home_._nZone, kZone);
      for (int slot : {0, 1, 2}) EXPECT_EQ(homeId(slot), 0u);
      EXPECT_EQ(uint32_t{inventory_[3].nID}, kShield);
    }
  }
  // The least lengths: 5 for the broadcast, 3 for the teleport failure, 89
  // for the home record.
  struct Least {
    // The byte count is one below the least length for that id: 4 of 5, 2 of 3 and 88 of 89.
    uint16_t id;
    size_t bytes;
    const char* name;
  };
  for (const Least& l :
       {Least{1330, 4, "GMA2C_HOME_BUYSUCCEED"}, Least{1338, 2, "GMA2C_HOME_TELEPORT_FAILED"},
        Least{1350, 88, "GMA2C_HOME_DATA"}}) {
    // The filler 0x41 is nonzero, so a record copied despite the refusal would change the zone
    // from 1 to 65. The id goes over the first two bytes, low byte first: 1330 is 0x0532 and
    // becomes 0x32, 0x05.
    Bytes bytes(l.bytes, 0x41);
    bytes[0] = static_cast<uint8_t>(l.id);
    bytes[1] = static_cast<uint8_t>(l.id >> 8);
    log_.clear();
    events_.clear();
    EXPECT_EQ(receive(bytes), -1) << l.name;
    EXPECT_EQ(log_.errorMessages(),
              Lines{std::string("[ClientHome] ") + l.name + ": message length is error!\r\n"});
    EXPECT_EQ(events_, Lines{});
    EXPECT_EQ(home_._nZone, kZone);
  }
}

TEST_F(HomeMessagesTest, MessagesOfAnotherHomeAreDroppedWithTheirLines) {
  msg::HomeWithdrawItem withdraw;
  // Here the zone is right and the address is not, while the other cases use the right address in
  // zone 2. Both halves of the place have to match.
  withdraw.home = {kZone, 8};
  withdraw.item = item(kSword);
  // Inventory slot 5 is empty, so only the foreign address can stop this withdrawal. The check
  // after the loop finds the slot still empty.
  withdraw.inventorySlot = 5;
  struct Case {
    Bytes bytes;
    Lines lines;
  };
  const msg::HomePlace other{2, kAddress};
  const std::vector<Case> cases = {
      {wire(msg::HomeMoveItem{.home = other, .fromSlot = 0, .toSlot = 1}),
       {"[ClientHome]OnA2CMoveItem: HomeAdress is error!\r\n"}},
      {wire(msg::HomeDepositItem{.home = other, .inventorySlot = 3, .homeSlot = 0}),
       {"[ClientHome]OnA2CDepositItem: Home is error!\r\n"}},
      {wire(withdraw), {"[ClientHome]OnA2CWithdrawItem: HomeID is error!\r\n"}},
      {wire(msg::HomeMovePet{.home = other, .fromSlot = 0, .toSlot = 1}),
       {"[ClientHome]OnA2CMovePet:HomeAddress is error!"}},
      {wire(msg::HomeDepositPet{.home = other, .petIndex = 0, .homeSlot = 0}),
       {"[ClientHome]OnA2CDepositPet:Home is error!"}},
      {wire(msg::HomeWithdrawPet{.home = other, .homeSlot = 0, .petIndex = 0, .pet = pet(9)}),
       {"[ClientHome]OnA2CWithdrawPet:HomeAdress is error!"}},
  };
  // A message for another home returns 0, unlike a wrong length, which returns -1; the log line is
  // the only trace. Events and script calls are not cleared between cases, so the checks after the
  // loop cover all of them together.
  for (const Case& c : cases) {
    log_.clear();
    EXPECT_EQ(receive(c.bytes), 0);
    EXPECT_EQ(log_.errorMessages(), c.lines);
  }
  EXPECT_EQ(events_, Lines{});
  EXPECT_EQ(scriptCalls(), Lines{});
  EXPECT_EQ(uint32_t{inventory_[3].nID}, kShield);
  EXPECT_EQ(uint32_t{inventory_[5].nID}, 0u);
  EXPECT_EQ(uint32_t{pets_[0]._nUID}, 100u);
  EXPECT_EQ(homeId(0), 0u);
  EXPECT_EQ(petId(0), 0u);
}

TEST_F(HomeMessagesTest, QueryZoneSetsOnlyTheZone) {
  // Keeps just the HomeData part of the home, which is what the comparison at the end needs.
  const zephrin::HomeData before = home_;
  msg::HomeQueryZone query;
  // The bytes around the zone have values of their own, so reading one place too early or too late
  // would give 9 or 8 instead of 3.
  query.before = {9, 9, 9, 9};
  query.zone = 3;
  query.after = {8, 8, 8};
  // 2 bytes of id, 4 before the zone, the zone itself and 3 after it make 10.
  ASSERT_EQ(wire(query).size(), 10u);
  EXPECT_EQ(receive(wire(query)), 0);
  EXPECT_EQ(home_._nZone, 3);
  zephrin::HomeData after = home_;
  // With the old zone put back, the two records must be equal byte for byte, so a change to any
  // other field shows.
  after._nZone = before._nZone;
  EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
}

TEST_F(HomeMessagesTest, StorageItemsMoveSwapAndArriveFromTheServer) {
  msg::HomeFreshItemBox fresh;
  fresh.zone = kZone;
  fresh.address = kAddress;
  fresh.item = item(kSword);
  fresh.item.cSlot = 44;  // the slot byte follows the slot
  fresh.homeSlot = 5;
  EXPECT_EQ(receive(wire(fresh)), 0);
  EXPECT_EQ(homeId(5), kSword);
  EXPECT_EQ(home_.getItem(5)->cSlot, 5);
  EXPECT_EQ(events_, Lines{"home cell 5"});

  // 5 to the empty 7: the record moves, slot 5 keeps id 0.
  events_.clear();
  // The slot numbers stay with their places while the record moves. The sound is that of the moved
  // item, and both cells are refreshed, source first.
  EXPECT_EQ(receive(wire(msg::HomeMoveItem{.home = here(), .fromSlot = 5, .toSlot = 7})), 0);
  EXPECT_EQ(homeId(5), 0u);
  EXPECT_EQ(homeId(7), kSword);
  EXPECT_EQ(home_.getItem(7)->cSlot, 7);
  EXPECT_EQ(home_.getItem(5)->cSlot, 5);
  // The script gets zone, address, source slot and target slot, in that order.
  EXPECT_EQ(scriptCalls(), Lines{"moveHomeItem 1 7 5 7"});
  EXPECT_EQ(events_, (Lines{"sound 500", "home cell 5", "home cell 7"}));

  // Two held slots swap.
  fresh.item = item(kShield);
  // 89 is the last storage slot, so this also covers the upper edge of the range.
  fresh.homeSlot = 89;
  EXPECT_EQ(receive(wire(fresh)), 0);
  EXPECT_EQ(receive(wire(msg::HomeMoveItem{.home = here(), .fromSlot = 7, .toSlot = 89})), 0);
  EXPECT_EQ(homeId(7), kShield);
  EXPECT_EQ(homeId(89), kSword);
  EXPECT_EQ(home_.getItem(89)->cSlot, 89);
  // Only the move is listed: the fresh item put into slot 89 just before carried a real id and
  // called no script.
  EXPECT_EQ(scriptCalls(), Lines{"moveHomeItem 1 7 7 89"});

  // An emptied slot tells the scripts.
  fresh.item = item(0);
  fresh.homeSlot = 7;
  // A fresh record with id 0 clears the slot. This is the case in which the fresh-item message
  // does call the scripts, with zone, address and slot.
  EXPECT_EQ(receive(wire(fresh)), 0);
  EXPECT_EQ(homeId(7), 0u);
  EXPECT_EQ(scriptCalls(), Lines{"delHomeItem 1 7 7"});
}

// Slots 90 and up, an address with an upper half and a move onto itself
// change nothing and call no script.
TEST_F(HomeMessagesTest, SlotsOutsideTheStorageAndForeignAddressesAreDropped) {
  msg::HomeFreshItemBox fresh;
  fresh.zone = kZone;
  fresh.address = kAddress;
  fresh.item = item(kSword);
  fresh.homeSlot = 3;
  // Slot 3 must hold an item first, because the cases below use it both as the source of a move
  // and as an occupied target.
  ASSERT_EQ(receive(wire(fresh)), 0);
  events_.clear();
  msg::HomeFreshItemBox upper = fresh;
  // The value is 0x00010007. Its lower 16 bits equal the home's address 7, so a comparison cut to
  // 16 bits would wrongly accept it.
  upper.address = 0x00010000u | kAddress;
  upper.homeSlot = 4;
  msg::HomeFreshItemBox slot90 = fresh;
  // The storage has slots 0 to 89, so 90 is the first one outside.
  slot90.homeSlot = 90;
  msg::HomeWithdrawItem withdraw90;
  withdraw90.home = here();
  withdraw90.item = item(kSword);
  withdraw90.homeSlot = 90;
  // Inventory slot 5 is free, which leaves home slot 90 as the only reason to drop the withdrawal.
  withdraw90.inventorySlot = 5;
  const std::vector<Bytes> dropped = {
      wire(upper),
      wire(slot90),
      wire(msg::HomeMoveItem{.home = here(), .fromSlot = 3, .toSlot = 90}),
      wire(msg::HomeMoveItem{.home = here(), .fromSlot = 90, .toSlot = 3}),
      wire(msg::HomeDepositItem{.home = here(), .inventorySlot = 3, .homeSlot = 90}),
      wire(msg::HomeDepositItem{.home = here(), .inventorySlot = 3, .homeSlot = 3}),   // occupied
      wire(msg::HomeDepositItem{.home = here(), .inventorySlot = 20, .homeSlot = 0}),  // no room
      wire(withdraw90),
      wire(msg::HomeMovePet{.home = here(), .fromSlot = 0, .toSlot = 10}),
      wire(msg::HomeMovePet{.home = here(), .fromSlot = 0, .toSlot = 0}),
      wire(msg::HomeDepositPet{.home = here(), .petIndex = 0, .homeSlot = 10}),
      wire(msg::HomeDepositPet{.home = here(), .petIndex = 4, .homeSlot = 0}),  // no pet
      wire(msg::HomeWithdrawPet{.home = here(), .homeSlot = 10, .petIndex = 0, .pet = pet(9)}),
  };
  // These messages have the right length, so they return 0. No error line is logged for them
  // either, unlike the messages of another home.
  for (const Bytes& bytes : dropped) EXPECT_EQ(receive(bytes), 0);
  EXPECT_EQ(events_, Lines{});
  EXPECT_EQ(scriptCalls(), Lines{});
  EXPECT_EQ(log_.errorMessages(), Lines{});
  EXPECT_EQ(homeId(3), kSword);
  EXPECT_EQ(homeId(4), 0u);
  EXPECT_EQ(uint32_t{inventory_[3].nID}, kShield);
  EXPECT_EQ(uint32_t{pets_[0]._nUID}, 100u);
}

TEST_F(HomeMessagesTest, ItemsGoBetweenTheInventoryAndTheStorage) {
  // The record moves to home slot 9, takes that slot's number and leaves id 0 behind in the
  // inventory. The expected events fix the order: sound, inventory cell, home cell, crafting
  // windows.
  EXPECT_EQ(receive(wire(msg::HomeDepositItem{.home = here(), .inventorySlot = 3, .homeSlot = 9})),
            0);
  EXPECT_EQ(homeId(9), kShield);
  EXPECT_EQ(home_.getItem(9)->cSlot, 9);
  EXPECT_EQ(uint32_t{inventory_[3].nID}, 0u);
  EXPECT_EQ(scriptCalls(), Lines{"moveItemToHome 1 7 3 9"});
  EXPECT_EQ(events_, (Lines{"sound 600", "inventory cell 3", "home cell 9", "crafting 3"}));

  events_.clear();
  msg::HomeWithdrawItem withdraw;
  withdraw.home = here();
  withdraw.item = item(kShield);
  // The record arrives with its storage slot number 9. It has to read 6 once it lies in inventory
  // slot 6.
  withdraw.item.cSlot = 9;
  withdraw.homeSlot = 9;
  withdraw.inventorySlot = 6;
  EXPECT_EQ(receive(wire(withdraw)), 0);
  EXPECT_EQ(uint32_t{inventory_[6].nID}, kShield);
  EXPECT_EQ(inventory_[6].cSlot, 6);
  EXPECT_EQ(homeId(9), 0u);
  // The home slot comes before the inventory slot here; moveItemToHome has them the other way
  // round. In both the source is named first.
  EXPECT_EQ(scriptCalls(), Lines{"moveHomeToItem 1 7 9 6"});
  EXPECT_EQ(events_, (Lines{"sound 600", "inventory cell 6", "home cell 9", "crafting 6"}));

  // Into an occupied inventory slot: nothing.
  events_.clear();
  // The same bytes again: inventory slot 6 now holds the shield, so the message has no effect, yet
  // it still returns 0.
  EXPECT_EQ(receive(wire(withdraw)), 0);
  EXPECT_EQ(events_, Lines{});
  EXPECT_EQ(scriptCalls(), Lines{});
}

TEST_F(HomeMessagesTest, AFailingScriptLeavesTheNativePartDone) {
  // Only this one function is replaced by one that raises. TearDown drops the whole ItemManager,
  // so the failure does not reach other tests.
  ASSERT_TRUE(lua().DoString("ItemManager.moveItemToHome = function() error('broken') end"));
  EXPECT_EQ(receive(wire(msg::HomeDepositItem{.home = here(), .inventorySlot = 3, .homeSlot = 0})),
            0);
  // The item is in the storage and the message returned 0 although the script failed; the error
  // ends up in the log under the name of the handling method.
  EXPECT_EQ(homeId(0), kShield);
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call ClientHome::OnA2CDepositItem. bug:"));
}

TEST_F(HomeMessagesTest, PetsGoBetweenThePetWindowAndTheStorage) {
  // Pet index 2 has uid 102. Its old record is left with uid 0, and the position byte of the
  // stored pet becomes the home slot.
  EXPECT_EQ(receive(wire(msg::HomeDepositPet{.home = here(), .petIndex = 2, .homeSlot = 9})), 0);
  EXPECT_EQ(petId(9), 102u);
  EXPECT_EQ(home_.getPet(9)->_cPos, 9);
  EXPECT_EQ(uint32_t{pets_[2]._nUID}, 0u);
  EXPECT_EQ(events_, Lines{"remove pet 2"});

  // 9 to the empty 0, then 0 and 1 swap.
  EXPECT_EQ(receive(wire(msg::HomeMovePet{.home = here(), .fromSlot = 9, .toSlot = 0})), 0);
  EXPECT_EQ(petId(0), 102u);
  EXPECT_EQ(petId(9), 0u);
  EXPECT_EQ(home_.getPet(0)->_cPos, 0);
  // Pet 101 goes to home slot 1, so the next move from 0 to 1 finds both slots held and swaps
  // them.
  EXPECT_EQ(receive(wire(msg::HomeDepositPet{.home = here(), .petIndex = 1, .homeSlot = 1})), 0);
  EXPECT_EQ(receive(wire(msg::HomeMovePet{.home = here(), .fromSlot = 0, .toSlot = 1})), 0);
  EXPECT_EQ(petId(0), 101u);
  EXPECT_EQ(petId(1), 102u);
  EXPECT_EQ(home_.getPet(1)->_cPos, 1);

  events_.clear();
  msg::HomeWithdrawPet withdraw{.home = here(), .homeSlot = 1, .petIndex = 2, .pet = pet(102)};
  // The pet arrives with its home position 1 and has to read 2 after landing at index 2, which the
  // first deposit left free.
  withdraw.pet._cPos = 1;
  EXPECT_EQ(receive(wire(withdraw)), 0);
  EXPECT_EQ(uint32_t{pets_[2]._nUID}, 102u);
  EXPECT_EQ(pets_[2]._cPos, 2);
  EXPECT_EQ(petId(1), 0u);
  // The values are computed both before and after the pet is added to the list, and the window is
  // shown last. The comparison holds this exact order.
  EXPECT_EQ(events_, (Lines{"pet values 2", "add pet 2", "pet values 2", "show pets"}));
}

TEST_F(HomeMessagesTest, TheHomeRecordIsPresentOnlyOnceAWholeHomeDataCame) {
  msg::HomeDataMessage data;
  data.record._nZone = 2;
  Bytes whole = wire(data);
  // One byte short, so the message is refused and must not mark the record as present.
  Bytes shorter(whole.begin(), whole.end() - 1);
  EXPECT_FALSE(home_.hasHomeData());
  receive(wire(msg::HomeQueryZone{.zone = 2}));
  EXPECT_FALSE(home_.hasHomeData()) << "the zone alone is no record";
  EXPECT_EQ(receive(shorter), -1);
  EXPECT_FALSE(home_.hasHomeData());
  EXPECT_EQ(receive(whole), 0);
  EXPECT_TRUE(home_.hasHomeData());
}

// (message) -> (hints and other effects).
TEST_F(HomeMessagesTest, NoticesShowTheirHints) {
  // The name is 40 characters long, while the broadcast is expected to show just the first 30.
  msg::HomeBuySucceed bought{.zone = 2, .style = 6, .name = std::string(40, 'b')};
  msg::HomeDataMessage data;
  data.record._nZone = 2;
  data.record._nAddress = 9;
  data.record._nMapImplID = 5;
  std::strcpy(data.record.name, "Sample Home");
  struct Case {
    Bytes bytes;
    Lines events;
  };
  // Zone 5 has no name, so its text is empty in the rent hint. A key message unlocks only with
  // flag 0 and a slot inside the inventory; flag 1 or slot 255 just rebuilds the tooltip.
  const std::vector<Case> cases = {
      {wire(msg::HomeRentDone{.home = {2, 300}}),
       {"hint HOME_BUY_SUCCEED <HOME_ZONE_VAMPIRE> 300"}},
      {wire(msg::HomeRentDone{.home = {5, 1}}), {"hint HOME_BUY_SUCCEED  1"}},
      {wire(msg::HomePayRentalDone{.weeks = 4}), {"hint HOME_PAY_WEEK_INFO 4"}},
      {wire(msg::HomeChangeLockDone{.home = here()}), {"hint HOME_CHANGE_LOCK "}},
      {wire(msg::HomeSetSaleDone{.home = here(), .flag = 1}), {"hint HOME_PLAYER_SETUSE "}},
      {wire(msg::HomeSetSaleDone{.home = here(), .flag = 0}), {"hint HOME_PLAYER_SETSALE "}},
      {wire(msg::HomeKeyFunc{.flag = 0, .inventorySlot = 3}), {"lock 3 0", "tooltip"}},
      {wire(msg::HomeKeyFunc{.flag = 1, .inventorySlot = 3}), {"tooltip"}},
      {wire(msg::HomeKeyFunc{.flag = 0, .inventorySlot = 255}), {"tooltip"}},
      {wire(bought),
       {"gm HOME_BUY_BROADCAST_SUCCEED " + std::string(30, 'b') +
        " <HOME_ZONE_VAMPIRE> <HOME_STYLE_FEUDAL>"}},
      {wire(msg::HomeTeleportFailed{.errorCode = 6}), {"hint HOME_TELEPORT_FAILED"}},
      {wire(data), {}},
      {wire(msg::HomeEnergyChange{.rest = {1, 2, 3}}), {}},
      {Bytes{0x6F, 0x03}, {}},  // 879 is no home message
  };
  for (const Case& c : cases) {
    events_.clear();
    const int result = receive(c.bytes);
    EXPECT_EQ(events_, c.events) << (c.events.empty() ? "" : c.events[0]);
    // 879 is 0x036F, sent low byte first. An id the home does not know returns -1, as a refused
    // length does.
    if (c.bytes == Bytes{0x6F, 0x03})
      EXPECT_EQ(result, -1);
    else
      EXPECT_EQ(result, 0);
  }
  // The hint for a failed teleport leaves out the error code, so the log is the place where it
  // shows. The log is not cleared in the loop, so the line is still there.
  EXPECT_TRUE(log_.contains("[ClientHome::onA2CTeleportFailed]: nErrorCode: 6 \r\n"));
  // These values come from the home record message, which replaced the zone 1 and address 7 of the
  // fixture. The rent and purchase notices before it only showed hints.
  EXPECT_EQ(home_._nZone, 2);
  EXPECT_EQ(uint16_t{home_._nAddress}, 9);
  EXPECT_EQ(uint32_t{home_._nMapImplID}, 5u);
  EXPECT_EQ(home_.nameText(), "Sample Home");
}

TEST(HomeMessageHandlerTest, TheInstalledHandlerFeedsTheOneHome) {
  cvgame::handlers::RegisterMessageHandlers();
  ClientHome& home = ClientHome::Instance();
  // This test uses the one shared home, so the zone is kept and written back at the end for the
  // tests that follow.
  const uint8_t zoneBefore = home._nZone;
  msg::HomeQueryZone query;
  query.zone = static_cast<uint8_t>(zoneBefore + 1);
  Bytes bytes = wire(query);
  // Takes the bytes by reference, so later changes to them are what gets sent. The size is passed
  // by pointer, so each call starts with a fresh copy.
  auto dispatch = [&bytes] {
    uint32_t size = static_cast<uint32_t>(bytes.size());
    return orvix::netio::bxNMsgDispatcher::instance().process(nullptr, bytes.data(), &size);
  };
  LinkHomeMessages(true);
  EXPECT_TRUE(dispatch());
  EXPECT_EQ(home._nZone, zoneBefore + 1);
  bytes.pop_back();  // refused: the dispatcher hears of it
  EXPECT_FALSE(dispatch());
  // Once unlinked, the dispatcher reports false even for a well-formed message, and the zone 0 it
  // carries does not reach the home.
  LinkHomeMessages(false);
  bytes = wire(msg::HomeQueryZone{.zone = 0});
  EXPECT_FALSE(dispatch());
  EXPECT_EQ(home._nZone, zoneBefore + 1);
  home._nZone = zoneBefore;
}

}  // namespace
}  // namespace cvgame::home::messages_test
