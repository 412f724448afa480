// The home's script classes driven by Lua text on a state of their own: the
// record's fields through the three base classes, the storage slots with
// nil outside, every request reaching the connection with its bytes, the
// fixed answers, the key lists iterated from the script, the key
// operations, and the classes registered once per state.
#include "client/game/home/client_home_script.h"

#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lualib.h>

#include <cstring>
#include <luabind/luabind.hpp>
#include <map>
#include <string>
#include <vector>

#include "client/game/home/client_home.h"
#include "zephrin/game_records.h"
#include "zephrin/item_script.h"

namespace cvgame::home::script_test {
namespace {

using Bytes = std::vector<uint8_t>;

// functionsOf() gives the first three a key function each. The dorm pay item has none, so the
// search for keys passes over it.
constexpr uint32_t kChief = 16001, kSub = 16002, kDeed = 16005, kDorm = 16281;

// Builds a locked key for address 4 in the given zone. The lock has to be nonzero, because the key
// search below skips items whose lock is 0.
zephrin::Item keyItem(uint32_t id, uint8_t slot, uint8_t zone) {
  zephrin::Item item;
  item.nID = id;
  item.cSlot = slot;
  item.wCountOrEndure = 1;
  item.use[0] = 4;  // address 4
  item.use[2] = zone;
  SetKeyLock(item, 7);
  return item;
}

// Each kind of key has its own function flag, and nextKeySlot tests it with a bitwise and. Other
// ids give 0 and match no search.
uint32_t functionsOf(uint32_t id) {
  return id == kChief  ? kChiefKeyFunction
         : id == kSub  ? kSubKeyFunction
         : id == kDeed ? kTitleDeedFunction
                       : 0;
}

// An inventory of 12 slots: chief keys of zones 1 and 2 in 2 and 5, a sub
// key in 7, a title deed in 9 and three dorm pay items in 10.
struct Game {
  // A map keeps its slots in ascending order, so the key search finds the lowest matching slot
  // first without sorting.
  std::map<uint8_t, zephrin::Item> slots;
  std::vector<Bytes> sent;
  // Leaving the home is expected to send the single byte 0xAB, which is bits 16 to 23 of this
  // value.
  int32_t mapInstance = 0x00AB0000;

  Game() {
    for (const zephrin::Item& item :
         {keyItem(kChief, 2, 1), keyItem(kChief, 5, 2), keyItem(kSub, 7, 1), keyItem(kDeed, 9, 3)})
      slots[item.cSlot] = item;
    zephrin::Item pay;
    pay.nID = kDorm;
    pay.cSlot = 10;
    // Three pieces set the limit for paying rent: 3 weeks can be paid and 4 cannot.
    pay.wCountOrEndure = 3;
    slots[10] = pay;
  }

  // The callbacks point into this object, so it must stay in place and outlive the home that
  // receives them.
  ClientHomeServices services() {
    ClientHomeServices s;
    s.keys.inventoryRoom = [] { return 12; };
    // Answers null for an empty slot inside the room as well as for one outside it, as only held
    // items are in the map.
    s.keys.slotItem = [this](uint8_t slot) -> const zephrin::Item* {
      const auto found = slots.find(slot);
      return found != slots.end() ? &found->second : nullptr;
    };
    // Finds the first locked key at or after start. For chief keys, start 3 gives slot 5 and start
    // 6 gives -1, which means there is none left.
    s.keys.nextKeySlot = [this](uint32_t functions, int32_t start) {
      for (const auto& [slot, item] : slots)
        if (slot >= start && (functionsOf(item.nID) & functions) != 0 && KeyLock(item) != 0)
          return int32_t{slot};
      return -1;
    };
    s.keys.firstFreeSlot = []() -> uint8_t { return 0; };
    s.keys.itemCount = [this](uint32_t id) {
      uint32_t count = 0;
      for (const auto& [slot, item] : slots)
        if (item.nID == id) count += item.wCountOrEndure;
      return count;
    };
    s.keys.itemFunctions = functionsOf;
    // Copies the bytes into a vector of its own, so the test can compare them after the sender's
    // buffer is gone.
    s.keys.send = [this](const uint8_t* bytes, uint32_t length) {
      sent.emplace_back(bytes, bytes + length);
    };
    s.mapInstanceId = [this] { return mapInstance; };
    s.keywordFiltered = [](const std::string&) { return false; };
    return s;
  }
};

HomeConfig keyConfig() {
  HomeConfig config;
  config.chiefKeyId = kChief;
  config.subKeyId = kSub;
  return config;
}

class ClientHomeScriptTest : public ::testing::Test {
 protected:
  // The services capture game_, so game_ must be declared before home_: members are built in order
  // of declaration and destroyed in reverse.
  ClientHomeScriptTest() : home_(keyConfig(), game_.services()) {}
  void SetUp() override {
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    // luabind has to be opened on the state before any class is registered. The item and pet
    // classes are needed because getItem and getPet hand such records to the script, and
    // RegisterHomeScript also sets the global g_ClientHome.
    luabind::open(L);
    zephrin::registerItemScript(L);
    zephrin::registerPetRecords(L);
    RegisterHomeScript(L, home_);
  }
  // Closes the state while home_ still exists, since the script's global refers to it.
  void TearDown() override { lua_close(L); }

  // The first value of a Lua expression as text, "none" for no value,
  // "error: ..." when it fails.
  std::string value(const std::string& expression) {
    // select('#') tells a call without a result, "none", from one that returned nil, "nil". The
    // extra parentheses cut several results down to the first.
    const std::string chunk =
        "local function show(...) if select('#', ...) == 0 then return 'none' end "
        "return tostring((...)) end return show(" +
        expression + ")";
    if (luaL_dostring(L, chunk.c_str()) != 0) {
      std::string error = std::string("error: ") + lua_tostring(L, -1);
      lua_pop(L, 1);
      return error;
    }
    // The text is copied before the pop, because Lua may free the string once it is off the stack.
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
  // For chunks whose result does not matter. An error fails the test with the chunk's text but
  // does not stop it.
  void run(const std::string& chunk) {
    if (luaL_dostring(L, chunk.c_str()) != 0) {
      ADD_FAILURE() << chunk << ": " << lua_tostring(L, -1);
      lua_pop(L, 1);
    }
  }

  Game game_;
  ClientHome home_;
  lua_State* L = luaL_newstate();
};

TEST_F(ClientHomeScriptTest, RecordFieldsReadThroughTheBaseClasses) {
  zephrin::HomeBase record;
  record._nZone = 2;
  // 0xBEEF is 48879 and 0x01020304 is 16909060, so a lost or swapped byte would show in the number
  // read by the script.
  record._nAddress = 0xBEEF;
  record._nMapImplID = 0x01020304;
  static_cast<zephrin::HomeBase&>(home_) = record;
  EXPECT_EQ(value("g_ClientHome._nZone"), "2");
  EXPECT_EQ(value("g_ClientHome._nAddress"), "48879");
  EXPECT_EQ(value("g_ClientHome._nMapImplID"), "16909060");
  // 259 is 0x103 and keeps 3 in one byte; 0x12345 keeps 0x2345 in two.
  run("g_ClientHome._nZone = 259 g_ClientHome._nAddress = 0x12345 g_ClientHome._nMapImplID = 9");
  EXPECT_EQ(int{home_._nZone}, 3) << "cut to the field's width";
  EXPECT_EQ(int{home_._nAddress}, 0x2345);
  EXPECT_EQ(uint32_t{home_._nMapImplID}, 9u);
  for (const char* base : {"HomeBase", "HomeRent", "HomeData", "ClientHome", "HomeKey"})
    EXPECT_EQ(value(std::string("type(") + base + ")"), "userdata") << base;
}

TEST_F(ClientHomeScriptTest, SlotsAreTheHomesOwnAndNilOutsideTheStorage) {
  // 89 and 9 are the last slots of the two storages; the cases below ask for 90, 10 and -1 to see
  // nil on both sides of the range.
  home_.getItem(89)->nID = 777;
  home_.getPet(9)->_nUID = 555;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"g_ClientHome:getItem(0)._cSlot", "0"}, {"g_ClientHome:getItem(89)._nID", "777"},
      {"g_ClientHome:getItem(90)", "nil"},     {"g_ClientHome:getItem(-1)", "nil"},
      {"g_ClientHome:getPet(0)._cPos", "0"},   {"g_ClientHome:getPet(9)._nUID", "555"},
      {"g_ClientHome:getPet(10)", "nil"},      {"g_ClientHome:getPet(-1)", "nil"},
  };
  for (const auto& [expression, expected] : cases)
    EXPECT_EQ(value(expression), expected) << expression;
  run("g_ClientHome:getItem(3)._nID = 31");
  EXPECT_EQ(uint32_t{home_.getItem(3)->nID}, 31u) << "the script writes the home's own slot";
}

// Puts the id in front of the payload, low byte first, which is how the expected messages are
// written below.
Bytes withId(uint16_t id, Bytes rest) {
  Bytes bytes{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

TEST_F(ClientHomeScriptTest, RequestsReachTheConnectionWithTheirBytes) {
  Bytes renamed = withId(1333, {1, 5, 0, 'n', 'e', 'w'});
  // The whole message is 45 bytes: 2 of id, 1 of zone, 2 of address and 40 for the name, filled up
  // with zeros.
  renamed.resize(45, 0);
  struct Case {
    const char* call;
    const char* result;
    std::vector<Bytes> sent;
  };
  // The first payload byte of message 922 tells the ways to enter apart: 0 for a home name, 1 for
  // a player name, 2 for zone and address, 3 for a room id. Numbers follow low byte first and
  // names end with a zero. An address or id of 0 and an empty name send nothing.
  const std::vector<Case> cases = {
      {"g_ClientHome:requestBuy(1, 2)", "none", {withId(838, {1, 2})}},
      {"g_ClientHome:requestBuy(4, 1)", "none", {}},
      {"g_ClientHome:requestBuy(1, 7)", "none", {}},
      {"g_ClientHome:goHome(0x1234)", "2", {withId(842, {0x34})}},
      {"g_ClientHome:setsale(2, true)", "1", {withId(914, {2, 1})}},
      {"g_ClientHome:saleHome(3, false)", "1", {withId(914, {3, 0})}},
      {"g_ClientHome:setsale(258, true)", "1", {withId(914, {2, 1})}},  // the zone's byte
      {"g_ClientHome:requestEnterHome(2, 0x0102)", "none", {withId(922, {2, 2, 2, 1})}},
      {"g_ClientHome:requestEnterHome(2, 0)", "none", {}},
      {"g_ClientHome:requestEnterHomeByRoomID(0x01020304)", "none", {withId(922, {3, 4, 3, 2, 1})}},
      {"g_ClientHome:requestEnterHomeByRoomID(0)", "none", {}},
      {"g_ClientHome:requestEnterHomeByHomeName('ab')", "none", {withId(922, {0, 'a', 'b', 0})}},
      {"g_ClientHome:requestEnterHomeByHomeName('')", "none", {}},
      {"g_ClientHome:requestEnterHomeByPlayerName('cd')", "none", {withId(922, {1, 'c', 'd', 0})}},
      {"g_ClientHome:leavehome()", "none", {withId(924, {0xAB})}},
      {"g_ClientHome:requestChangeHomeName(1, 5, 'new')", "none", {renamed}},
      {"g_ClientHome:requestChangeHomeName(4, 5, 'new')", "none", {}},
  };
  for (const Case& c : cases) {
    // Cleared before every call, so the comparison also proves that a refused request sent
    // nothing.
    game_.sent.clear();
    EXPECT_EQ(value(c.call), c.result) << c.call;
    EXPECT_EQ(game_.sent, c.sent) << c.call;
  }
}

TEST_F(ClientHomeScriptTest, HousingTheServerDecidesAnswersFixedValuesAndSendsNothing) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"g_ClientHome:getPetFeed(3)", "0"},
      {"g_ClientHome:renthome(1, 2, true)", "2"},
      {"g_ClientHome:homerest(1)", "0"},
      {"g_ClientHome:getbed()", "0"},
      {"g_ClientHome:isYourBed(1)", "false"},
      {"g_ClientHome:showItem(1)", "none"},
      {"g_ClientHome:showPetBox(1)", "none"},
      {"g_ClientHome:checkCanCreatHome(3, 6)", "true"},
      {"g_ClientHome:checkCanCreatHome(0, 1)", "false"},
      {"g_ClientHome:checkCanCreatHome(1, 0)", "false"},
  };
  for (const auto& [call, result] : cases) EXPECT_EQ(value(call), result) << call;
  // The list is not cleared between the calls, so this one check covers all of them.
  EXPECT_TRUE(game_.sent.empty());
}

TEST_F(ClientHomeScriptTest, KeyListsIterateFromTheScriptAfterTheirRefresh) {
  // The key list itself serves as the iterator of the for loop. Every key becomes its slot with
  // its nStr in brackets, so "2[],5[]" means slots 2 and 5 with empty strings.
  run("function listed(keys) local t = {} for k in keys do t[#t + 1] = k.nPos .. '[' .. k.nStr "
      ".. ']' end return table.concat(t, ',') end");
  struct Case {
    const char* fresh;
    const char* list;
    const char* expected;
  };
  // -1 takes the keys of every zone, while another value keeps only that zone. Chief keys for zone
  // 2 leave slot 5, and the sub key of zone 1 is gone when zone 2 is asked for.
  const std::vector<Case> cases = {
      {"g_ClientHome:freshchiefkey(-1)", "listed(g_ClientHome.chiefkeys)", "2[],5[]"},
      {"g_ClientHome:freshchiefkey(2)", "listed(g_ClientHome.chiefkeys)", "5[]"},
      {"g_ClientHome:freshsubkey(-1)", "listed(g_ClientHome.subkeys)", "7[]"},
      {"g_ClientHome:freshsubkey(2)", "listed(g_ClientHome.subkeys)", ""},
      {"g_ClientHome:freshtitle(-1)", "listed(g_ClientHome.titlekeys)", "9[]"},
  };
  EXPECT_EQ(value("listed(g_ClientHome.chiefkeys)"), "") << "empty before the first refresh";
  // The refresh fills the list, so it has to run before the list is read. It also replaces the
  // earlier content: the second case gives slot 5 alone.
  for (const auto& [fresh, list, expected] : cases) {
    run(fresh);
    EXPECT_EQ(value(list), expected) << fresh;
  }
}

TEST_F(ClientHomeScriptTest, KeyOperationsReachTheKeys) {
  const std::vector<std::pair<std::string, std::string>> zones = {
      {"g_ClientHome:getkeyzone(2)", "1"},
      {"g_ClientHome:getkeyzone(5)", "2"},
      {"g_ClientHome:getkeyzone(9)", "255"},  // a title deed is no key item
      {"g_ClientHome:getkeyzone(200)", "255"},
  };
  for (const auto& [call, zone] : zones) EXPECT_EQ(value(call), zone) << call;
  struct Case {
    const char* call;
    const char* result;
    std::vector<uint16_t> ids;
  };
  // Only the chief key can change the lock, so the sub key in slot 7 sends nothing. Four weeks
  // exceed the three pay items and answer 0, and slot 12 is the first outside the inventory.
  const std::vector<Case> cases = {
      {"g_ClientHome:changeLock(2)", "none", {899}}, {"g_ClientHome:changeLock(7)", "none", {}},
      {"g_ClientHome:copyKey(2)", "none", {923}},    {"g_ClientHome:payrental(2, 3)", "1", {894}},
      {"g_ClientHome:payrental(2, 4)", "0", {}},     {"g_ClientHome:usevip(10, 2)", "none", {941}},
      {"g_ClientHome:usevip(12, 2)", "none", {}},
  };
  for (const Case& c : cases) {
    game_.sent.clear();
    EXPECT_EQ(value(c.call), c.result) << c.call;
    std::vector<uint16_t> ids;
    // Reads the id back from the first two bytes: 0x83 and 0x03 give 0x0383, which is 899.
    for (const Bytes& message : game_.sent)
      ids.push_back(static_cast<uint16_t>(message.at(0) | message.at(1) << 8));
    EXPECT_EQ(ids, c.ids) << c.call;
  }
}

TEST_F(ClientHomeScriptTest, ASecondRegistrationAddsNoOverloadAndMovesTheGlobal) {
  ClientHome other(HomeConfig{});
  // Zone 3 differs from the fixture's 0, so the value read through the global tells which home it
  // refers to.
  other._nZone = 3;
  RegisterHomeScript(L, other);
  // A null state is accepted and leaves the registration on L as it was.
  RegisterHomeScript(nullptr, other);
  EXPECT_EQ(value("g_ClientHome._nZone"), "3");
  EXPECT_EQ(value("g_ClientHome:goHome(1)"), "2") << "one overload, no ambiguity";
  // Points the global back at the fixture's home before the local one goes out of scope at the end
  // of the test.
  RegisterHomeScript(L, home_);
  EXPECT_EQ(value("g_ClientHome._nZone"), "0");
}

}  // namespace
}  // namespace cvgame::home::script_test
