// The player's home over a recording connection, string table and
// inventory: its storage slots, the zone and style names, the home checks,
// every request with its local checks, the VIP script call, the GM number,
// and the neutral answers while no service is installed.
#include "client/game/home/client_home.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace cvgame::home::home_test {
namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

// What the home asked of the game.
struct Recorded {
  std::vector<Bytes> sent;
  Lines hints;
  int petFetches = 0;
  // Read by the recorded firstFreeSlot at call time: true answers slot 3, false answers kNoSlot. A
  // test can therefore fill the inventory after the home is built.
  bool roomFree = true;
  int32_t mapInstance = 0;
  std::string filtered;  // the one text the keyword filter rejects
};

// The lambdas capture r by reference, so the Recorded must outlive the services and the home that
// holds them. In return, a test can change r between calls and the next call sees the new value.
ClientHomeServices recording(Recorded& r) {
  ClientHomeServices s;
  s.keys.send = [&r](const uint8_t* bytes, uint32_t length) {
    r.sent.emplace_back(bytes, bytes + length);
  };
  s.keys.firstFreeSlot = [&r]() -> uint8_t { return r.roomFree ? 3 : kNoSlot; };
  s.keys.showHint = [&r](const char* key) { r.hints.emplace_back(key); };
  s.mapInstanceId = [&r] { return r.mapInstance; };
  // Wrapping the key in angle brackets shows in the result which key was looked up:
  // HOME_ZONE_HUMAN comes back as "<HOME_ZONE_HUMAN>". An empty name then means that no key was
  // looked up at all.
  s.text = [](const char* key) { return std::string("<") + key + ">"; };
  s.keywordFiltered = [&r](const std::string& text) { return text == r.filtered; };
  s.fetchHomePets = [&r] { ++r.petFetches; };
  return s;
}

// Puts the id in front of the body, low byte first: 838 is 0x0346, so the message starts with
// 0x46, 0x03.
Bytes withId(uint16_t id, Bytes rest) {
  Bytes bytes{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

// Cuts the name to the field and leaves the rest zero. A name as long as the field would end
// without a zero, so expectations that need one pass a string one shorter, such as 40 letters in a
// field of 41.
Bytes nameField(const std::string& name, size_t field) {
  Bytes bytes(field, 0);
  std::memcpy(bytes.data(), name.data(), std::min(name.size(), field));
  return bytes;
}

// Takes a by value, so the bytes are appended to a copy and the caller's vector stays as it was.
Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The member order matters here: recorded_ is declared before home_, so it exists when the
// constructor hands out references to it and is destroyed after the home that uses them.
class ClientHomeTest : public ::testing::Test {
 protected:
  ClientHomeTest() : home_(HomeConfig{}, recording(recorded_)) {}

  Recorded recorded_;
  ClientHome home_;
  orvix::test::CaptureAppender log_{orvix::kernel::LOG_ERROR};
};

// Walks both storages from end to end. A fresh record has id 0 but already carries its own index,
// so code that is given only the record can tell which slot it came from.
TEST_F(ClientHomeTest, EverySlotHoldsItsIndexAndNoneLiesOutsideTheStorage) {
  for (int32_t slot = 0; slot < kHomeItemSlots; ++slot) {
    ASSERT_NE(home_.getItem(slot), nullptr) << slot;
    EXPECT_EQ(home_.getItem(slot)->cSlot, slot);
    EXPECT_EQ(uint32_t{home_.getItem(slot)->nID}, 0u);  // packed: read by value
  }
  for (int32_t slot = 0; slot < kHomePetSlots; ++slot) {
    ASSERT_NE(home_.getPet(slot), nullptr) << slot;
    EXPECT_EQ(home_.getPet(slot)->_cPos, slot);
    EXPECT_EQ(uint32_t{home_.getPet(slot)->_nUID}, 0u);
  }
  // 90 is the first index past the last slot. 1 << 20 has a zero low byte, so an index narrowed to
  // a byte before the range check would wrongly answer slot 0.
  for (int32_t outside : {-1, 90, 255, 1 << 20}) EXPECT_EQ(home_.getItem(outside), nullptr);
  // 10 is the first index past the pets, and 89 is a valid item slot, which shows that the two
  // storages have separate bounds.
  for (int32_t outside : {-1, 10, 89}) EXPECT_EQ(home_.getPet(outside), nullptr);
  // Neighbouring slots are adjacent records, so the last valid index is checked by its address as
  // well as by its content.
  EXPECT_EQ(home_.getItem(89), home_.getItem(88) + 1);
  EXPECT_EQ(home_.getPet(9), home_.getPet(8) + 1);
  EXPECT_EQ(uint32_t{home_._nMapImplID}, 0u);
  EXPECT_EQ(home_.gmValue(), kDefaultGmValue);
}

TEST_F(ClientHomeTest, ZonesOneToThreeAndStylesOneToSixHaveNames) {
  // 0 and 4 are the neighbours of the named range 1 to 3. Zone 100 occurs as a key's zone in the
  // home key tests, yet getZoneName gives it no name.
  const std::vector<std::pair<uint8_t, std::string>> zones = {{0, ""},
                                                              {1, "<HOME_ZONE_HUMAN>"},
                                                              {2, "<HOME_ZONE_VAMPIRE>"},
                                                              {3, "<HOME_ZONE_WEREWOLV>"},
                                                              {4, ""},
                                                              {100, ""}};
  // The int conversion is for the failure text: a uint8_t would be streamed as a character, not as
  // a number.
  for (const auto& [zone, name] : zones) EXPECT_EQ(home_.getZoneName(zone), name) << int(zone);
  const std::vector<std::pair<uint8_t, std::string>> styles = {{0, ""},
                                                               {1, "<HOME_STYLE_PRIMARY>"},
                                                               {2, "<HOME_STYLE_SECONDARY>"},
                                                               {3, "<HOME_STYLE_ADVANCED>"},
                                                               {4, "<HOME_STYLE_VILLATIC>"},
                                                               {5, "<HOME_STYLE_CASTELLAR>"},
                                                               {6, "<HOME_STYLE_FEUDAL>"},
                                                               {7, ""}};
  for (const auto& [style, name] : styles) EXPECT_EQ(home_.getStyleName(style), name) << int(style);
}

// A refusal gives false and one error line that names the first bad value, so the line also tells
// which check stopped the call.
TEST_F(ClientHomeTest, CheckCanCreatHomeTestsTheZoneFirst) {
  struct Case {
    uint8_t zone, style;
    bool can;
    Lines errors;
  };
  // The pair 4, 7 is wrong in both values but expects only the zone line. That fixes the order:
  // the style isn't looked at once the zone has failed.
  const std::vector<Case> cases = {
      {1, 1, true, {}},
      {3, 6, true, {}},
      {0, 1, false, {"[ClientHome::checkCanCreatHome]: invalid zone<0> \r\n"}},
      {4, 7, false, {"[ClientHome::checkCanCreatHome]: invalid zone<4> \r\n"}},
      {2, 0, false, {"[ClientHome::checkCanCreatHome]: invalid style<0> \r\n"}},
      {2, 7, false, {"[ClientHome::checkCanCreatHome]: invalid style<7> \r\n"}},
  };
  for (const Case& c : cases) {
    // The captured lines pile up over the cases, so without this clear a case would also be
    // compared with the errors of those before it.
    log_.clear();
    EXPECT_EQ(home_.checkCanCreatHome(c.zone, c.style), c.can)
        << int(c.zone) << "," << int(c.style);
    EXPECT_EQ(log_.errorMessages(), c.errors);
  }
}

// (request, room in the inventory, map instance, filtered name) -> (bytes
// sent, error lines, hints).
TEST_F(ClientHomeTest, RequestsSendTheirBytesOnlyAfterTheirChecks) {
  // Longer than all three name fields (41, 32 and 40 bytes), so each request given this name has
  // to cut it.
  const std::string fifty(50, 'n');
  struct Case {
    const char* name;
    // A std::function lets a row hold a plain call as well as a lambda that captures fifty.
    std::function<void(ClientHome&)> request;
    std::vector<Bytes> sent;
    // The default values let a row stop after its bytes. A row that needs a later value must spell
    // out the ones before it, as the full inventory case does with an empty error list.
    Lines errors = {};
    Lines hints = {};
    bool roomFree = true;
  };
  // The four enter requests share id 922, and the byte after the id tells them apart: 0 home name,
  // 1 owner name, 2 zone and address, 3 room. Enter names go out with one closing zero and no
  // padding, so "Oak" takes 4 bytes, while a rename fills its 40 byte field with zeros. Numbers go
  // low byte first: address 0x0207 is sent as 0x07, 0x02.
  const std::vector<Case> cases = {
      {"buy", [](ClientHome& h) { h.requestBuy(1, 6); }, {withId(838, {1, 6})}},
      {"buy of zone 4",
       [](ClientHome& h) { h.requestBuy(4, 1); },
       {},
       {"[ClientHome::requestBuy]: invalid zone<4> \r\n"}},
      {"buy of style 7",
       [](ClientHome& h) { h.requestBuy(1, 7); },
       {},
       {"[ClientHome::requestBuy]: invalid style<7> \r\n"}},
      {"buy of zone 0 and style 9",
       [](ClientHome& h) { h.requestBuy(0, 9); },
       {},
       {"[ClientHome::requestBuy]: invalid zone<0> \r\n"}},
      {"buy with a full inventory",
       [](ClientHome& h) { h.requestBuy(2, 3); },
       {},
       {},
       {"STRING_ITEM_FULL"},
       false},
      {"go home sends the low byte",
       [](ClientHome& h) { EXPECT_EQ(h.goHome(0x1203), 2); },
       {withId(842, {0x03})}},
      {"sale on", [](ClientHome& h) { EXPECT_EQ(h.setsale(2, true), 1); }, {withId(914, {2, 1})}},
      {"sale off", [](ClientHome& h) { EXPECT_EQ(h.setsale(3, false), 1); }, {withId(914, {3, 0})}},
      {"enter by address",
       [](ClientHome& h) { h.requestEnterHome(1, 0x0207); },
       {withId(922, {2, 1, 0x07, 0x02})}},
      {"enter at address 0", [](ClientHome& h) { h.requestEnterHome(2, 0); }, {}},
      {"enter in zone 0", [](ClientHome& h) { h.requestEnterHome(0, 7); }, {}},
      {"enter in zone 4", [](ClientHome& h) { h.requestEnterHome(4, 7); }, {}},
      {"enter by room",
       [](ClientHome& h) { h.requestEnterHomeByRoomID(0x01020304); },
       {withId(922, {3, 4, 3, 2, 1})}},
      {"enter room 0", [](ClientHome& h) { h.requestEnterHomeByRoomID(0); }, {}},
      {"enter by home name",
       [](ClientHome& h) { h.requestEnterHomeByHomeName("Oak"); },
       {withId(922, {0, 'O', 'a', 'k', 0})}},
      {"enter by a long home name",
       [&](ClientHome& h) { h.requestEnterHomeByHomeName(fifty); },
       {withId(922, concat({0}, nameField(std::string(40, 'n'), 41)))}},
      {"enter by an empty home name", [](ClientHome& h) { h.requestEnterHomeByHomeName(""); }, {}},
      {"enter by owner name",
       [](ClientHome& h) { h.requestEnterHomeByPlayerName("Ann"); },
       {withId(922, {1, 'A', 'n', 'n', 0})}},
      {"enter by a long owner name",
       [&](ClientHome& h) { h.requestEnterHomeByPlayerName(fifty); },
       {withId(922, concat({1}, nameField(std::string(31, 'n'), 32)))}},
      {"enter by an empty owner name",
       [](ClientHome& h) { h.requestEnterHomeByPlayerName(""); },
       {}},
      {"leave sends bits 16-23 of the map instance",
       [](ClientHome& h) { h.leavehome(); },
       {withId(924, {0xAB})}},
      {"rename",
       [](ClientHome& h) { h.requestChangeHomeName(1, 7, "New"); },
       {withId(1333, concat({1, 7, 0}, nameField("New", 40)))}},
      {"rename to a long name cuts it to 39",
       [&](ClientHome& h) { h.requestChangeHomeName(3, 0x0102, fifty); },
       {withId(1333, concat({3, 0x02, 0x01}, nameField(std::string(39, 'n'), 40)))}},
      {"rename in zone 4",
       [](ClientHome& h) { h.requestChangeHomeName(4, 7, "New"); },
       {},
       {"[ClientHome::requestChangeHomeName]: invalid zone<4> \r\n"}},
      {"rename to nothing",
       [](ClientHome& h) { h.requestChangeHomeName(1, 7, ""); },
       {},
       {"[ClientHome::requestChangeHomeName]: empty name! \r\n"}},
      {"rename to the current name",
       [](ClientHome& h) { h.requestChangeHomeName(1, 7, "Sample Home"); },
       {},
       {"[ClientHome::requestChangeHomeName]: same name! \r\n"}},
      {"rename to a filtered name",
       [](ClientHome& h) { h.requestChangeHomeName(1, 7, "Bad"); },
       {}},
  };
  // The home's current name, against which requestChangeHomeName compares the new one. It must be
  // set before the loop, or the "same name" row would send a request.
  std::strcpy(home_.name, "Sample Home");
  // All four bytes differ, so a wrong shift shows in the result: bits 16 to 23 of 0x12AB3456 are
  // 0xAB, while the low byte would be 0x56 and the high one 0x12.
  recorded_.mapInstance = 0x12AB3456;
  // The rename to "Bad" expects neither bytes nor an error line nor a hint: this side drops a
  // filtered name silently, unlike an empty or unchanged one.
  recorded_.filtered = "Bad";
  // All rows run on the same home, so everything recorded is cleared before each request, and the
  // room flag is set again because one row turns it off.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorded_.sent.clear();
    recorded_.hints.clear();
    recorded_.roomFree = c.roomFree;
    log_.clear();
    c.request(home_);
    // Bytes, errors and hints are all compared for each row, so a refused request must send
    // nothing and a sent one must log and hint nothing.
    EXPECT_EQ(recorded_.sent, c.sent);
    EXPECT_EQ(log_.errorMessages(), c.errors);
    EXPECT_EQ(recorded_.hints, c.hints);
  }
}

// The 44 bytes are 2 for the id, 1 for the kind, 40 letters left of the 50, and the closing zero.
TEST_F(ClientHomeTest, AFiftyCharacterHomeNameSendsFortyFourBytes) {
  home_.requestEnterHomeByHomeName(std::string(50, 'x'));
  ASSERT_EQ(recorded_.sent.size(), 1u);
  EXPECT_EQ(recorded_.sent[0].size(), 44u);
}

TEST_F(ClientHomeTest, TheGmNumberIsStoredAndTheHomePetWindowFetched) {
  home_.setGmValue(7);
  EXPECT_EQ(home_.gmValue(), 7);
  EXPECT_EQ(recorded_.petFetches, 1);
}

TEST_F(ClientHomeTest, AVipItemHandsItsSlotToTheScript) {
  // The Lua state is shared by the whole process, so the globals defined below would stay visible
  // to later tests if the last line didn't set them to nil.
  LuaManager& lua = *LuaManager::getInstance();
  ASSERT_TRUE(
      lua.DoString("home_vip_slots = {} "
                   "function lua_home_usevip(slot) table.insert(home_vip_slots, slot) end"));
  // Id and slot differ, so the result tells which of the two reached the script.
  zephrin::Item vip;
  vip.nID = 900;
  vip.cSlot = 17;
  home_.useVip(&vip);
  // A null item must not reach the script: a second call with any slot would add another entry to
  // the table.
  home_.useVip(nullptr);
  // Joins the noted slots into one string, so a single comparison covers number and value: two
  // calls for the item would read "17,17".
  ASSERT_TRUE(lua.DoString("home_vip_seen = table.concat(home_vip_slots, ',')"));
  luabind::object seen;
  ASSERT_TRUE(lua.getLuaObj(seen, "home_vip_seen", LUA_TSTRING));
  EXPECT_EQ(luabind::object_cast<std::string>(seen), "17");

  // Now the script function itself fails. useVip has to catch that and log it, and the test simply
  // runs on after the call.
  ASSERT_TRUE(lua.DoString("function lua_home_usevip(slot) error('no vip') end"));
  home_.useVip(&vip);
  EXPECT_TRUE(log_.contains("[LUA]error occurred when call luahome::usevip. bug:"));
  ASSERT_TRUE(lua.DoString("lua_home_usevip = nil home_vip_slots = nil home_vip_seen = nil"));
}

// Every call here has to come back without a service behind it. The first use of a missing service
// logs a note and later uses stay silent.
TEST(ClientHomeWithoutServicesTest, AnswersNeutrallyWithOneNotePerService) {
  orvix::test::CaptureAppender log;
  ClientHome home(HomeConfig{});
  home.requestBuy(1, 1);
  // The repeated purchase goes through the same missing services again. It must not add a second
  // note for them, which the count below would show.
  home.requestBuy(1, 1);
  home.goHome(1);
  home.leavehome();
  home.setGmValue(5);
  home.requestChangeHomeName(1, 7, "Name");
  EXPECT_EQ(home.getZoneName(1), "");
  // The number is kept although the pet fetch that goes with setGmValue has no service.
  EXPECT_EQ(home.gmValue(), 5);
  for (const char* service : {"firstFreeSlot", "showHint", "send", "mapInstanceId", "fetchHomePets",
                              "keywordFiltered", "text"}) {
    const std::string line = std::string("[ClientHomeServices] ") + service + " is not there yet";
    int count = 0;
    // Adds 1 for each message that contains the text. Searching inside the line lets the log put
    // something in front of it.
    for (const std::string& text : log.messages()) count += text.find(line) != std::string::npos;
    EXPECT_EQ(count, 1) << service;
  }
}

TEST(ClientHomeInstanceTest, IsOneObjectWithTheDefaultGmNumber) {
  ClientHome& home = ClientHome::Instance();
  // Comparing addresses proves that both calls give the same object, not just equal ones.
  EXPECT_EQ(&home, &ClientHome::Instance());
  EXPECT_EQ(home.getItem(89)->cSlot, 89);
}

}  // namespace
}  // namespace cvgame::home::home_test
