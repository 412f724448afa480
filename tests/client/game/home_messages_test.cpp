// The decoders and encoders of the home messages and the home and key
// requests: each at its length and one byte either side, the fields of the
// record-carrying messages at their offsets, the enter request's four
// forms with their name cuts, and the refusals of malformed forms.
#include "client/game/messages/home_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "least_length_check.h"
#include "support/capture_appender.h"

namespace cvgame::msg::home_test {
namespace {

using test::badLength;
using test::encoded;
using Sample = test::LeastLengthSample;

Bytes head(uint16_t id) { return {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)}; }

// The message's bytes: its id, then bytes counting up from `first`.
Bytes counting(uint16_t id, size_t length, uint8_t first = 1) {
  Bytes bytes = head(id);
  // Starts at 2 because the id fills the first two bytes. The longest message counted this way has
  // 117 bytes and ends at 116, so the values don't wrap and each byte names its own place.
  for (size_t i = 2; i < length; ++i) bytes.push_back(static_cast<uint8_t>(first + i - 2));
  return bytes;
}

TEST(HomeMessagesTest, EachMessageAtItsLengthAndOneByteEitherSide) {
  HomeBuySucceed broadcast;
  // An empty name gives the shortest form of this message: id, zone, style and the closing zero, 5
  // bytes.
  broadcast.name.clear();
  // The lengths include the two id bytes, so 2 means a message without a body. The enter request
  // stands here twice because its length depends on its form: 2 + 1 + 1 + 2 = 6 by address and 2 +
  // 1 + 4 = 7 by room. A rename has 2 + 3 + 40 = 45.
  test::checkLeastLengths(
      {
          {"GMA2C_HOME_RENT", encoded(HomeRentDone{}), 5, true},
          {"GMA2C_HOME_QUERY", encoded(HomeQuery{}), 2, false, true},
          {"GMA2C_HOME_QUERYZONE", encoded(HomeQueryZone{}), 10, true},
          {"GMA2C_HOME_MOVEITEM", encoded(HomeMoveItem{}), 7, true},
          {"GMA2C_HOME_DEPOSITITEM", encoded(HomeDepositItem{}), 7, true},
          {"GMA2C_HOME_WITHDRAWITEM", encoded(HomeWithdrawItem{}), 80, true},
          {"GMA2C_HOME_MOVEPET", encoded(HomeMovePet{}), 7, true},
          {"GMA2C_HOME_DEPOSITPET", encoded(HomeDepositPet{}), 7, true},
          {"GMA2C_HOME_WITHDRAWPET", encoded(HomeWithdrawPet{}), 117, true},
          {"GMA2C_HOME_SETFEEDPET", encoded(HomeSetFeedPet{}), 2, false, true},
          {"GMA2C_HOME_ENERGYCHANGE", encoded(HomeEnergyChange{}), 2, false, true},
          {"GMA2C_HOME_ENERGYMAXCHANGE", encoded(HomeEnergyMaxChange{}), 2, false, true},
          {"GMA2C_HOME_ADDITEMSLOT", encoded(HomeAddItemSlot{}), 2, false, true},
          {"GMA2C_HOME_ADDPETSLOT", encoded(HomeAddPetSlot{}), 2, false, true},
          {"GMA2C_HOME_PAYRENTAL", encoded(HomePayRentalDone{}), 3, true},
          {"GMA2C_HOME_CHANGELOCK", encoded(HomeChangeLockDone{}), 5, true},
          {"GMA2C_HOME_FRESHPETBOX", encoded(HomeFreshPetBox{}), 2, false, true},
          {"GMA2C_HOME_OPERATE", encoded(HomeOperate{}), 2, false, true},
          {"GMA2C_HOME_SETSALE", encoded(HomeSetSaleDone{}), 8, true},
          {"GMA2C_HOME_KEY_FUNC", encoded(HomeKeyFunc{}), 16, true},
          {"GMA2C_HOME_QUREYBYOPERATE", encoded(HomeQueryByOperate{}), 2, false, true},
          {"GMA2C_HOME_FRESHITEMBOX", encoded(HomeFreshItemBox{}), 81, true},
          {"GMA2C_HOME_FRESHPETBOXPOS", encoded(HomeFreshPetBoxPos{}), 2, false, true},
          {"GMA2C_HOME_BUYSUCCEED", encoded(broadcast), 5, false},
          {"GMA2C_HOME_TELEPORT_FAILED", encoded(HomeTeleportFailed{}), 3, false},
          {"GMA2C_HOME_DATA", encoded(HomeDataMessage{}), 89, false},
          {"GMC2A_HOME_BUY", encoded(HomeBuy{}), 4, true},
          {"GMC2A_HOME_GOHOME", encoded(HomeGo{}), 3, true},
          {"GMC2A_HOME_SETSALE", encoded(HomeSetSale{}), 4, true},
          {"GMC2A_HOME_ENTER", encoded(HomeEnter::byAddress(1, 7)), 6, true},
          {"GMC2A_HOME_ENTER", encoded(HomeEnter::byRoom(9)), 7, true},
          {"GMC2A_HOME_LEAVEHOME", encoded(HomeLeave{}), 3, true},
          {"GMC2A_HOME_CHANGENAME", encoded(HomeChangeName{}), 45, true},
          {"GMC2A_HOME_PAYRENTAL", encoded(HomePayRental{}), 4, true},
          {"GMC2A_HOME_CHANGELOCK", encoded(HomeChangeLock{}), 3, true},
          {"GMC2A_HOME_COPYKEY", encoded(HomeCopyKey{}), 3, true},
          {"GMC2A_HOME_USEVIP", encoded(HomeUseVip{}), 4, true},
          {"GMC2A_HOME_MOVEPET", encoded(HomeMovePetRequest{}), 5, true},
          {"GMC2A_HOME_DEPOSITPET", encoded(HomeDepositPetRequest{}), 5, true},
          {"GMC2A_HOME_WITHDRAWPET", encoded(HomeWithdrawPetRequest{}), 5, true},
      },
      &reencodeHome);
}

// Guards the link between the list of home messages and the general reencode: an id in the list
// that reencode doesn't pass on to the home messages fails here.
TEST(HomeMessagesTest, TheRoadsReencodeKnowsEveryHomeMessage) {
  for (uint16_t id : kHomeServerMessages) {
    SCOPED_TRACE(id);
    Bytes out;
    int read = 0;
    bool known = false;
    // The bare id is enough, as the test asks only whether the id is known. Whether such a short
    // message decodes is left open, and the capture takes the lines that a refusal logs.
    const Bytes bytes = head(id);
    orvix::test::CaptureAppender log;
    reencode(bytes.data(), static_cast<uint32_t>(bytes.size()), out, read, known);
    EXPECT_TRUE(known);
  }
}

// Decodes a whole message of type M and reads one field of it.
template <class M>
std::function<uint32_t(const Bytes&)> reads(uint32_t (*field)(const M&)) {
  // The field reader is a plain function pointer, and a lambda isn't matched to that type during
  // deduction, so the callers name M themselves, as in reads<Rent>.
  return [field](const Bytes& bytes) {
    M message;
    // decode answers the number of bytes it read, so equality with the size also proves that
    // nothing was left over at the end.
    EXPECT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), message),
              static_cast<int>(bytes.size()));
    return field(message);
  };
}

TEST(HomeMessagesTest, SlotAndFlagFieldsLieAtTheirOffsets) {
  // Each case reads one field of a message whose bytes count up from 1
  // after the id, so byte n of the message holds n - 1.
  struct Case {
    const char* what;
    uint16_t id;
    size_t length;
    std::function<uint32_t(const Bytes&)> field;
    uint32_t expected;
  };
  using Rent = HomeRentDone;
  using Withdraw = HomeWithdrawItem;
  using WithdrawPet = HomeWithdrawPet;
  using Box = HomeFreshItemBox;
  using Data = HomeDataMessage;
  // With these bytes a wrong offset shows in the value. The rent address lies at bytes 3 and 4,
  // which hold 2 and 3, and read low byte first that is 0x0302. The map instance at 81 to 84 gives
  // 0x53525150. The item record of a withdrawal starts at 5 and that of the fresh box at 7,
  // because the box has a 32-bit address and the other a 16-bit one.
  const Case cases[] = {
      {"rent address", kHomeRentDone, 5,
       reads<Rent>([](const Rent& m) { return uint32_t{m.home.address}; }), 0x0302},
      {"query zone at byte 6", kHomeQueryZone, 10,
       reads<HomeQueryZone>([](const HomeQueryZone& m) { return uint32_t{m.zone}; }), 5},
      {"move item to slot", kHomeMoveItem, 7,
       reads<HomeMoveItem>([](const HomeMoveItem& m) { return uint32_t{m.toSlot}; }), 5},
      {"deposit item home slot", kHomeDepositItem, 7,
       reads<HomeDepositItem>([](const HomeDepositItem& m) { return uint32_t{m.homeSlot}; }), 5},
      {"withdraw item record id", kHomeWithdrawItem, 80,
       reads<Withdraw>([](const Withdraw& m) { return uint32_t{m.item.nID}; }), 0x07060504},
      {"withdraw item home slot at 78", kHomeWithdrawItem, 80,
       reads<Withdraw>([](const Withdraw& m) { return uint32_t{m.homeSlot}; }), 77},
      {"withdraw item inventory slot at 79", kHomeWithdrawItem, 80,
       reads<Withdraw>([](const Withdraw& m) { return uint32_t{m.inventorySlot}; }), 78},
      {"deposit pet index", kHomeDepositPet, 7,
       reads<HomeDepositPet>([](const HomeDepositPet& m) { return uint32_t{m.petIndex}; }), 4},
      {"withdraw pet home slot at 5", kHomeWithdrawPet, 117,
       reads<WithdrawPet>([](const WithdrawPet& m) { return uint32_t{m.homeSlot}; }), 4},
      {"withdraw pet index at 6", kHomeWithdrawPet, 117,
       reads<WithdrawPet>([](const WithdrawPet& m) { return uint32_t{m.petIndex}; }), 5},
      {"withdraw pet record slot byte at 11", kHomeWithdrawPet, 117,
       reads<WithdrawPet>([](const WithdrawPet& m) { return uint32_t{m.pet._cPos}; }), 10},
      {"set sale flag at 6", kHomeSetSaleDone, 8,
       reads<HomeSetSaleDone>([](const HomeSetSaleDone& m) { return uint32_t{m.flag}; }), 5},
      {"key flag at 14", kHomeKeyFunc, 16,
       reads<HomeKeyFunc>([](const HomeKeyFunc& m) { return uint32_t{m.flag}; }), 13},
      {"key slot at 15", kHomeKeyFunc, 16,
       reads<HomeKeyFunc>([](const HomeKeyFunc& m) { return uint32_t{m.inventorySlot}; }), 14},
      {"fresh box 32-bit address", kHomeFreshItemBox, 81,
       reads<Box>([](const Box& m) { return uint32_t{m.address}; }), 0x05040302},
      {"fresh box record slot byte at 11", kHomeFreshItemBox, 81,
       reads<Box>([](const Box& m) { return uint32_t{m.item.cSlot}; }), 10},
      {"fresh box home slot at 80", kHomeFreshItemBox, 81,
       reads<Box>([](const Box& m) { return uint32_t{m.homeSlot}; }), 79},
      {"home record address", kHomeData, 89,
       reads<Data>([](const Data& m) { return uint32_t{m.record._nAddress}; }), 0x0302},
      {"home record map instance at 81", kHomeData, 89,
       reads<Data>([](const Data& m) { return uint32_t{m.record._nMapImplID}; }), 0x53525150},
      {"teleport error code", kHomeTeleportFailed, 3,
       reads<HomeTeleportFailed>([](const HomeTeleportFailed& m) { return uint32_t{m.errorCode}; }),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes bytes = counting(c.id, c.length);
    EXPECT_EQ(c.field(bytes), c.expected);
    Bytes out;
    int read = 0;
    bool known = false;
    // Encoding the decoded message again must give back every byte, which also covers the fields
    // that no row reads.
    ASSERT_TRUE(
        reencodeHome(c.id, bytes.data(), static_cast<uint32_t>(bytes.size()), out, read, known));
    EXPECT_EQ(out, bytes);
  }
}

// The two kinds of message differ in the width of the address they carry, so the same number can
// match the home in one and miss it in the other.
TEST(HomeMessagesTest, AMessageMatchesTheHomeOnlyWithZoneAndWholeAddressEqual) {
  zephrin::HomeData home;
  home._nZone = 1;
  home._nAddress = 7;
  struct Case {
    uint8_t zone;
    uint32_t address;
    bool place;  // the 16-bit form of the other messages
    bool box;    // the fresh item box's 32-bit form
  };
  const Case cases[] = {
      {1, 7, true, true},           {2, 7, false, false}, {1, 8, false, false},
      {1, 0x10007, true, false},  // the 16-bit field cannot hold the upper half
      {1, 0xFFFF0007, true, false},
  };
  for (const Case& c : cases) {
    // The plus turns the uint8_t zone into an int, so that it prints as a number.
    SCOPED_TRACE(testing::Message() << +c.zone << " " << c.address);
    // The cast drops the upper half as the 16-bit field does: 0x10007 becomes 7 and matches the
    // home.
    const HomePlace place{c.zone, static_cast<uint16_t>(c.address)};
    EXPECT_EQ(place.matches(home), c.place);
    // Here the address keeps all 32 bits and is compared whole, so 0x10007 is not the home with
    // address 7.
    const HomeFreshItemBox box{.zone = c.zone, .address = c.address, .item = {}, .homeSlot = 0};
    EXPECT_EQ(box.matches(home), c.box);
  }
}

// The expected bytes are written by hand and not taken from the encoder, so a change to the
// message layout shows up here.
TEST(HomeMessagesTest, RequestsEncodeToTheirBytes) {
  const std::string fifty(50, 'h');
  HomeChangeName rename{.home = {2, 0x0107}};
  rename.setName(fifty);
  // Id 1333 is 0x0535 and the address is 0x0107, both sent low byte first; the zone 2 stands
  // between them.
  Bytes renamed = {0x35, 0x05, 2, 0x07, 0x01};
  // The name field has 40 bytes and its last one stays zero, so 39 of the 50 letters fit.
  renamed.insert(renamed.end(), 39, 'h');
  renamed.push_back(0);
  HomeChangeName shortName{.home = {1, 7}};
  shortName.setName("Ivy");
  Bytes shortBytes = {0x35, 0x05, 1, 7, 0, 'I', 'v', 'y'};
  // Three letters and 37 zeros fill the same 40 bytes: a rename has a fixed length whatever the
  // name.
  shortBytes.insert(shortBytes.end(), 37, 0);
  // The enter request has no fixed field: the name is cut to 40 letters here, or to 31 for a
  // player name, and closed by one zero. A short name makes a short message.
  Bytes byHomeName = {0x9A, 0x03, 0};
  byHomeName.insert(byHomeName.end(), 40, 'h');
  byHomeName.push_back(0);
  Bytes byPlayerName = {0x9A, 0x03, 1};
  byPlayerName.insert(byPlayerName.end(), 31, 'h');
  byPlayerName.push_back(0);
  struct Case {
    const char* what;
    Bytes bytes;
    Bytes expected;
  };
  const Case cases[] = {
      {"buy", encoded(HomeBuy{.zone = 1, .style = 6}), {0x46, 0x03, 1, 6}},
      {"go home", encoded(HomeGo{.value = 4}), {0x4A, 0x03, 4}},
      {"set sale", encoded(HomeSetSale{.zone = 3, .flag = 1}), {0x92, 0x03, 3, 1}},
      {"enter by address", encoded(HomeEnter::byAddress(1, 7)), {0x9A, 0x03, 2, 1, 7, 0}},
      {"enter by room", encoded(HomeEnter::byRoom(0x01020304)), {0x9A, 0x03, 3, 4, 3, 2, 1}},
      {"enter by a long home name", encoded(HomeEnter::byHomeName(fifty)), byHomeName},
      {"enter by a long player name", encoded(HomeEnter::byPlayerName(fifty)), byPlayerName},
      {"enter by a short home name",
       encoded(HomeEnter::byHomeName("Ivy")),
       {0x9A, 0x03, 0, 'I', 'v', 'y', 0}},
      {"leave", encoded(HomeLeave::ofMapInstance(0x12AB3456)), {0x9C, 0x03, 0xAB}},
      {"rename, cut to 39", encoded(rename), renamed},
      {"rename, zero-filled", encoded(shortName), shortBytes},
      {"pay rental", encoded(HomePayRental{.keySlot = 12, .weeks = 10}), {0x7E, 0x03, 12, 10}},
      {"change lock", encoded(HomeChangeLock{.keySlot = 9}), {0x83, 0x03, 9}},
      {"copy key", encoded(HomeCopyKey{.keySlot = 8}), {0x9B, 0x03, 8}},
      {"use vip", encoded(HomeUseVip{.vipSlot = 3, .keySlot = 4}), {0xAD, 0x03, 3, 4}},
      {"move a home pet",
       encoded(HomeMovePetRequest{.fromSlot = 2, .toSlot = 9, .keySlot = 14}),
       {0x5E, 0x03, 2, 9, 14}},
      {"deposit a pet",
       encoded(HomeDepositPetRequest{.petIndex = 40, .homeSlot = 3, .keySlot = 7}),
       {0x62, 0x03, 40, 3, 7}},
      {"withdraw a pet",
       encoded(HomeWithdrawPetRequest{.homeSlot = 5, .petIndex = 1, .keySlot = 29}),
       {0x66, 0x03, 5, 1, 29}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.bytes, c.expected);
    Bytes out;
    int read = 0;
    bool known = false;
    // Puts the id together again from its two bytes: 0x46 and 0x03 give 0x0346, which is 838. The
    // shift binds tighter than the or, so no parentheses are needed.
    ASSERT_TRUE(reencodeHome(static_cast<uint16_t>(c.bytes[0] | c.bytes[1] << 8), c.bytes.data(),
                             static_cast<uint32_t>(c.bytes.size()), out, read, known));
    EXPECT_EQ(out, c.bytes);
  }
  // The longest enter request: 2 bytes of id, 1 of kind, 40 letters and the zero.
  EXPECT_EQ(byHomeName.size(), 44u);
}

TEST(HomeMessagesTest, MalformedEnterFormsAreRefused) {
  // 32 letters are one more than a player name may have, so the message is refused even though it
  // is closed properly.
  Bytes overCut = {0x9A, 0x03, 1};
  overCut.insert(overCut.end(), 32, 'p');
  overCut.push_back(0);
  // Exactly 40 letters still pass. Together with the row before it, this shows that the cut length
  // itself is allowed and one more is not.
  Bytes homeNameAtCut = {0x9A, 0x03, 0};
  homeNameAtCut.insert(homeNameAtCut.end(), 40, 'h');
  homeNameAtCut.push_back(0);
  struct Case {
    const char* what;
    Bytes bytes;
    bool taken;
  };
  // The unknown kind has the body of an address form, so the kind alone can be the reason for the
  // refusal. An empty name decodes, although ClientHome doesn't send one.
  const Case cases[] = {
      {"unknown kind", {0x9A, 0x03, 4, 1, 7, 0}, false},
      {"name without its zero", {0x9A, 0x03, 0, 'a', 'b'}, false},
      {"bytes after the name's zero", {0x9A, 0x03, 0, 'a', 0, 'b'}, false},
      {"player name over its cut", overCut, false},
      {"home name at its cut", homeNameAtCut, true},
      {"empty name", {0x9A, 0x03, 1, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    orvix::test::CaptureAppender log;
    HomeEnter enter;
    const int read = decode(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), enter);
    // decode answers a negative number for a refusal and the bytes read otherwise.
    EXPECT_EQ(read >= 0, c.taken);
    if (!c.taken) {
      // A refusal logs exactly one line, with the message's name and the length received.
      EXPECT_EQ(log.messages(),
                std::vector<std::string>{badLength("GMC2A_HOME_ENTER", c.bytes.size())});
    }
  }
}

TEST(HomeMessagesTest, TheBuyersNameEndsAtItsZeroOrTheEndAndShowsThirtyCharacters) {
  const std::string forty(40, 'b');
  struct Case {
    const char* what;
    // Rows with a zero inside give the length as well, because a string built from the literal
    // alone would end at that zero and lose the "xy" behind it.
    std::string afterStyle;
    // Counted from the start of the message, with 4 bytes before the name: "Ada" and its zero give
    // 4 + 3 + 1 = 8, and the two bytes after the zero stay unread. Without a zero the name runs to
    // the end and gives 7.
    int read;
    std::string name;
    bool terminated;
  };
  const Case cases[] = {
      {"ended by its zero", std::string("Ada\0xy", 6), 8, "Ada", true},
      {"running to the end", "Ada", 7, "Ada", false},
      {"empty", std::string("\0", 1), 5, "", true},
      {"longer than shown", forty + std::string("\0", 1), 45, std::string(30, 'b'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = {0x32, 0x05, 1, 2};
    bytes.insert(bytes.end(), c.afterStyle.begin(), c.afterStyle.end());
    HomeBuySucceed message;
    ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), message), c.read);
    // The cut to 30 belongs to playerName alone: the row with 40 letters reads all 45 bytes and
    // also encodes them again, so the message itself keeps the full name.
    EXPECT_EQ(message.playerName(), c.name);
    // Remembers whether the zero was there, which the encoder needs to give back a message that
    // ended without one.
    EXPECT_EQ(message.terminated, c.terminated);
    // Compared with the bytes read and not with the whole input, since whatever follows the zero
    // is not part of the message.
    EXPECT_EQ(encoded(message), Bytes(bytes.begin(), bytes.begin() + c.read));
  }
}

}  // namespace
}  // namespace cvgame::msg::home_test
