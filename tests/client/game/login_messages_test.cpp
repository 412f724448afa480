// The login road's decoders and encoders: every message survives a round
// trip, every cut-short form is refused with its log line and leaves the
// record untouched, and the variable parts are checked against the bytes
// left.
#include "client/game/messages/login_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/game/messages/npc_messages.h"
#include "client/game/messages/pet_messages.h"
#include "client/game/messages/resurrection_messages.h"
#include "support/capture_appender.h"

namespace cvgame::msg::test {
namespace {

RoleRecord sampleRole(uint8_t slot, uint16_t equip, uint16_t second) {
  RoleRecord role;
  role.slot = slot;
  setFieldText(role.name, sizeof role.name, "Hero" + std::to_string(slot));
  role.roleId = 7000 + slot;
  role.race = 2;
  role.job = 0x104;
  role.look = 3;
  role.lookFields[0] = 1;
  role.lookFields[3] = 4;
  role.level = -2;
  role.mapId = 12;
  role.equipLength = equip;
  role.secondLength = second;
  role.equipSet = 1;
  role.lookField5 = 5;
  role.switches = 0x800ull | (1ull << 40);
  role.position[0] = 1.5f;
  role.position[2] = -3.25f;
  return role;
}

RoleList sampleRoleList() {
  RoleList list;
  list.loginWords[0] = 11;
  list.loginWords[1] = 22;
  list.fatigueState = 1;
  list.seed = 0xA1B2C3D4;
  list.serverTime = 1234567;
  list.token = 0x55AA;
  list.serverIndex = 3;
  list.onlineSeconds = 17999;
  list.countdownSeconds = 30;
  list.roles.push_back({sampleRole(0, 3, 0), {1, 2, 3}, {}});
  list.roles.push_back({sampleRole(2, 0, 2), {}, {9, 8}});
  return list;
}

PlayerLogin samplePlayerLogin() {
  PlayerLogin login;
  login.user = {{1, 2}};
  login.role = {{3, 4}};
  login.kind = 1;
  login.setRecordU16(228, 7);
  login.setRecordF32(234, 10.5f);
  login.setRecordU32(294, 2);
  login.secondsLeftA = 100;
  login.secondsLeftB = 200;
  login.faction = 9;
  login.classExtension = {0, 0, 0, 0, 1};
  return login;
}

template <typename Message>
Bytes encoded(const Message& message) {
  Bytes bytes;
  encode(message, bytes);
  return bytes;
}

struct Sample {
  const char* name;
  Bytes bytes;
  bool exact;
};

std::vector<Sample> samples() {
  Login login;
  login.setAccount("abc");
  const uint8_t digest[16] = {0x10, 0x00, 0xFF, 0x22, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xAB};
  login.setPassword(digest, sizeof digest);
  login.version = 0x01020304;
  setFieldText(login.mac, sizeof login.mac, "00-11-22-33-44-55");
  GuardPassword guard;
  setFieldText(guard.challenge, sizeof guard.challenge, "A1C");
  guard.seed = 77;
  guard.token = 88;
  CreateRoleResult created;
  created.slot = 1;
  created.record = sampleRole(1, 4, 0);
  created.equip = {4, 3, 2, 1};
  CreateRole create;
  create.slot = 4;
  setFieldText(create.name, sizeof create.name, "Newcomer");
  create.classBit = 0x10;
  create.sex = 2;
  Relay relay;
  relay.role = {{5, 6}};
  relay.inner = encoded(MapLoaded{.afterEntry = 1});
  Teleport teleport;
  teleport.mapId = 4;
  teleport.position[1] = 2.0f;
  teleport.kind = 3;
  RegionByPosition region;
  region.regionIndex = -1;
  region.position[2] = 7.0f;
  PetShow pet;
  pet.position = 20;
  setFieldText(pet.name, sizeof pet.name, "Rex");
  pet.offset[1] = 0.5f;
  pet.valueD = 9;
  PetNameChange rename;
  rename.position = -3;  // with an empty name: the shortest form
  NpcGoodsList goods{.listId = 8, .first = 2};
  goods.goods.resize(1);
  goods.goods[0][0] = 7;
  goods.stock = {{2, 65535}};
  NpcTeachSkills skills;
  skills.npc = {{4, 2}};
  skills.entries.resize(1);
  NpcTeachRecipes recipes;
  recipes.npc = {{4, 2}};
  recipes.entries.resize(1);
  std::vector<Sample> npc = {
      {"NpcGoodsList", encoded(goods), true},
      {"NpcGoodsListNormal",
       encoded(NpcGoodsListNormal{.npc = {{4, 2}}, .openMode = 2, .goodsCount = 9, .listId = 8}),
       true},
      {"NpcDiscount", encoded(NpcDiscount{.npc = {{4, 2}}, .discount = 0.5f}), false},
      {"NpcTeachSkills", encoded(skills), false},
      {"NpcTeachRecipes", encoded(recipes), false},
      {"NpcDialogClose", encoded(NpcDialogClose{.npc = {{4, 2}}}), false},
      {"NpcComa", encoded(NpcComa{.npc = {{4, 2}}, .coma = 1}), true},
      {"NpcConversation", encoded(NpcConversation{.npc = {{4, 2}}, .renew = 1}), true},
      {"NpcGoodsPage", encoded(NpcGoodsPage{.listId = 8, .first = 10, .flag = 1}), true},
  };
  static const char* const kActionNames[] = {"NpcAction0", "NpcAction1", "NpcAction2", "NpcAction3",
                                             "NpcAction4", "NpcAction5", "NpcAction6"};
  for (uint8_t kind = 0; kind <= 6; ++kind)
    npc.push_back({kActionNames[kind],
                   encoded(NpcAction{.npc = {{4, 2}}, .kind = kind, .action = 3, .speed = 1.5f}),
                   false});
  std::vector<Sample> all = {
      {"PetShow", encoded(pet), true},
      {"PetShowCancel", encoded(PetShowCancel{.owner = {{1, 2}}, .second = 1}), false},
      {"PetMove", encoded(PetMove{.owner = {{1, 2}}, .offset = {1, 2, 3}, .mode = 1}), false},
      {"PetRide", encoded(PetRide{.owner = {{1, 2}}}), false},
      {"PetRideCancel", encoded(PetRideCancel{.owner = {{1, 2}}}), false},
      {"PetNameChange", encoded(rename), false},
      {"ResurrectByOther", encoded(ResurrectByOther{.offering = {{3, 4}}}), false},
      {"ResurrectAnswer", encoded(ResurrectAnswer{.answer = 1}), true},
      {"NetEvent", encoded(NetEvent{.kind = 2}), false},
      {"LoginError", encoded(LoginError{.code = 6}), false},
      {"GuardPassword", encoded(guard), false},
      {"GuardWrong", encoded(GuardWrong{}), false},
      {"RoleList", encoded(sampleRoleList()), false},
      {"CreateRoleResult", encoded(created), false},
      {"DeleteRoleResult", encoded(DeleteRoleResult{.slot = 2}), false},
      {"PlayerError", encoded(PlayerError{.unread = {}, .code = 36}), false},
      {"GatewayConnect", encoded(GatewayConnect{.seed = 5, .tick = 6}), false},
      {"BackToLogin", encoded(BackToLogin{}), false},
      {"GatewayError", encoded(GatewayError{.code = 37}), false},
      {"PlayerSelect", encoded(PlayerSelect{.account = {{8, 9}}}), false},
      {"UpdateAccount", encoded(UpdateAccount{.account = {{8, 9}}}), true},
      {"UpdateRole", encoded(UpdateRole{.role = {{10, 11}}}), true},
      {"PlayerLogin", encoded(samplePlayerLogin()), false},
      {"Teleport", encoded(teleport), false},
      {"ChangeRegion", encoded(ChangeRegion{.unread = {}, .regionIndex = 5}), false},
      {"MaxLevel", encoded(MaxLevel{.level = 60}), true},
      {"Login", encoded(login), true},
      {"KeepAlive", encoded(KeepAlive{.token = 1, .tick = 2}), true},
      {"GuardAnswer", encoded(GuardAnswer{.loginWords = {1, 2}, .zero = {}, .answer = "xyz"}),
       true},
      {"EnterWorld", encoded(EnterWorld{.loginWords = {1, 2}, .zero = {}, .slot = 3}), true},
      {"CreateRole", encoded(create), true},
      {"DeleteRole", encoded(DeleteRole{.slot = 1, .mac = "00-11-22-33-44-55"}), true},
      {"MapLoaded", encoded(MapLoaded{.afterEntry = 1}), true},
      {"RegionByPosition", encoded(region), true},
      {"Relay", encoded(relay), true},
      {"Envelope",
       [] {
         Bytes bytes;
         encode(Envelope{1019, encoded(EnterWorld{})}, bytes);
         return bytes;
       }(),
       true},
  };
  all.insert(all.end(), npc.begin(), npc.end());
  return all;
}

TEST(LoginMessagesTest, EveryMessageRoundTripsAndHasItsLayoutLength) {
  const std::vector<std::pair<const char*, size_t>> lengths = {
      {"Login", 66},       {"KeepAlive", 10},     {"GuardAnswer", 22}, {"EnterWorld", 19},
      {"CreateRole", 62},  {"DeleteRole", 21},    {"MapLoaded", 3},    {"RegionByPosition", 20},
      {"UpdateRole", 10},  {"UpdateAccount", 10}, {"MaxLevel", 3},     {"Teleport", 23},
      {"PlayerError", 22}, {"GuardPassword", 14}, {"Relay", 23},       {"NetEvent", 3},
      {"PlayerLogin", 764}};
  for (const Sample& sample : samples()) {
    SCOPED_TRACE(sample.name);
    Bytes again;
    int read = 0;
    bool known = false;
    ASSERT_TRUE(reencode(sample.bytes.data(), static_cast<uint32_t>(sample.bytes.size()), again,
                         read, known));
    EXPECT_TRUE(known);
    EXPECT_EQ(read, static_cast<int>(sample.bytes.size()));
    EXPECT_EQ(again, sample.bytes);
    for (const auto& [name, length] : lengths)
      if (std::string(name) == sample.name) EXPECT_EQ(sample.bytes.size(), length);
  }
}

// The pet, resurrection and NPC samples are their messages' least lengths
// (each NPC action kind's own), so that the short-form test below refuses
// every cut of them.
TEST(LoginMessagesTest, PetResurrectionAndNpcMessagesHaveTheirLeastLengths) {
  const std::vector<std::pair<std::string, size_t>> lengths = {{"PetShow", 66},
                                                               {"PetShowCancel", 11},
                                                               {"PetMove", 24},
                                                               {"PetRide", 10},
                                                               {"PetRideCancel", 10},
                                                               {"PetNameChange", 12},
                                                               {"ResurrectByOther", 10},
                                                               {"ResurrectAnswer", 3},
                                                               {"NpcGoodsList", 9 + 34 + 3},
                                                               {"NpcGoodsListNormal", 21},
                                                               {"NpcDiscount", 14},
                                                               {"NpcTeachSkills", 16 + 11},
                                                               {"NpcTeachRecipes", 16 + 8},
                                                               {"NpcDialogClose", 10},
                                                               {"NpcComa", 11},
                                                               {"NpcConversation", 12},
                                                               {"NpcGoodsPage", 9},
                                                               {"NpcAction0", 12},
                                                               {"NpcAction1", 43},
                                                               {"NpcAction2", 43},
                                                               {"NpcAction3", 19},
                                                               {"NpcAction4", 23},
                                                               {"NpcAction5", 39},
                                                               {"NpcAction6", 11}};
  for (const auto& [name, length] : lengths) {
    SCOPED_TRACE(name);
    size_t found = 0;
    for (const Sample& sample : samples())
      if (sample.name == name) found = sample.bytes.size();
    EXPECT_EQ(found, length);
  }
}

// A teacher's list with a negative count is refused.
TEST(LoginMessagesTest, ATeachersListWithANegativeCountIsRefused) {
  NpcTeachSkills skills;
  skills.entries.resize(1);
  Bytes negative = encoded(skills);
  negative[10] = 0xFF;
  negative[11] = 0xFF;
  NpcTeachSkills out;
  EXPECT_EQ(decode(negative.data(), static_cast<uint32_t>(negative.size()), out), -1);
}

TEST(LoginMessagesTest, EveryShortFormIsRefusedWithItsLogLine) {
  for (const Sample& sample : samples()) {
    SCOPED_TRACE(sample.name);
    for (size_t cut = 0; cut < sample.bytes.size(); ++cut) {
      orvix::test::CaptureAppender log;
      Bytes again;
      int read = 0;
      bool known = false;
      EXPECT_FALSE(reencode(sample.bytes.data(), static_cast<uint32_t>(cut), again, read, known))
          << "cut at " << cut;
      EXPECT_EQ(read, -1);
      EXPECT_TRUE(again.empty());
      if (cut >= 2) {
        ASSERT_EQ(log.messages().size(), 1u) << "cut at " << cut;
        EXPECT_NE(log.messages()[0].find(" bad length " + std::to_string(cut) + "\r\n"),
                  std::string::npos)
            << log.messages()[0];
      }
    }
  }
}

TEST(LoginMessagesTest, PaddedMessagesAreRefusedOnlyWhereTheLengthIsExact) {
  for (const Sample& sample : samples()) {
    SCOPED_TRACE(sample.name);
    Bytes padded = sample.bytes;
    padded.push_back(0x5A);
    Bytes again;
    int read = 0;
    bool known = false;
    const bool taken =
        reencode(padded.data(), static_cast<uint32_t>(padded.size()), again, read, known);
    EXPECT_EQ(taken, !sample.exact);
    if (taken) {
      EXPECT_EQ(read, static_cast<int>(sample.bytes.size()));
      EXPECT_EQ(again, sample.bytes);
    }
  }
}

TEST(LoginMessagesTest, RefusalNamesTheMessageAndKeepsTheRecord) {
  orvix::test::CaptureAppender log;
  RoleList list = sampleRoleList();
  const Bytes bytes = encoded(list);
  RoleList out;
  out.seed = 42;
  EXPECT_EQ(decode(bytes.data(), 10, out), -1);
  EXPECT_EQ(out.seed, 42u);
  ASSERT_EQ(log.messages().size(), 1u);
  EXPECT_EQ(log.messages()[0], "[GMM2C_ROLE_LIST] bad length 10\r\n");
  EXPECT_NE(log.lines()[0].find("Info"), std::string::npos) << log.lines()[0];
}

TEST(LoginMessagesTest, RoleListCountsAndBlocksAreCheckedAgainstTheBytesLeft) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
  };
  const std::vector<Case> cases = {
      {"count of six", [](Bytes& b) { b[31] = 6; }},
      {"negative count", [](Bytes& b) { b[31] = 0xFF; }},
      {"count past the records", [](Bytes& b) { b[31] = 3; }},
      {"equipment block past the end", [](Bytes& b) { b[44 + 48] = 0xF0; }},
      {"second block past the end", [](Bytes& b) { b[44 + 74 + 3 + 50] = 0x7F; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = encoded(sampleRoleList());
    c.spoil(bytes);
    RoleList out;
    EXPECT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), out), -1);
    EXPECT_TRUE(out.roles.empty());
  }
  RoleList empty = sampleRoleList();
  empty.roles.clear();
  const Bytes none = encoded(empty);
  RoleList out;
  EXPECT_EQ(decode(none.data(), static_cast<uint32_t>(none.size()), out), 44);
  EXPECT_TRUE(out.roles.empty());
}

TEST(LoginMessagesTest, WorldEntryStreamAndCreationBlockMustFit) {
  Bytes login = encoded(samplePlayerLogin());
  login[755] = 6;  // stream length 6, 5 bytes left
  PlayerLogin entry;
  EXPECT_EQ(decode(login.data(), static_cast<uint32_t>(login.size()), entry), -1);

  CreateRoleResult created;
  created.record = sampleRole(0, 5, 0);
  created.equip = {1, 2, 3, 4};  // one short of the record's length
  const Bytes bytes = encoded(created);
  CreateRoleResult out;
  EXPECT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), out), -1);
}

TEST(LoginMessagesTest, WorldEntryFieldsAreReadByTheirMessageOffsets) {
  const Bytes bytes = encoded(samplePlayerLogin());
  EXPECT_EQ(bytes[228] | (bytes[229] << 8), 7);
  PlayerLogin out;
  ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), out),
            static_cast<int>(bytes.size()));
  EXPECT_EQ(out.mapId(), 7);
  EXPECT_EQ(out.entryCount(), 2u);
  EXPECT_FLOAT_EQ(out.recordF32(234), 10.5f);
  EXPECT_EQ(out.classExtension, (Bytes{0, 0, 0, 0, 1}));
}

TEST(LoginMessagesTest, LoginFieldsCarryTheAccountCutAndTheDigestWhole) {
  Login login;
  login.setAccount("abcdefghijklmnopqrstuvwxy");  // 25 characters
  const uint8_t digest[16] = {0x31, 0x00, 0x32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x99};
  login.setPassword(digest, sizeof digest);
  const Bytes bytes = encoded(login);
  ASSERT_EQ(bytes.size(), 66u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[2])), "abcdefghijklmnopqrst");
  EXPECT_EQ(bytes[22], 0);
  // A zero byte inside the digest does not cut it short.
  EXPECT_EQ(std::memcmp(&bytes[23], digest, sizeof digest), 0);
  EXPECT_EQ(bytes[23 + 15], 0x99);

  Login small;
  small.setAccount("abc");
  const Bytes abc = encoded(small);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&abc[2])), "abc");
  EXPECT_EQ(abc[5], 0);
}

TEST(LoginMessagesTest, GuardChallengeStaysInsideItsField) {
  GuardPassword guard;
  std::memcpy(guard.challenge, "ABCD", 4);  // no zero in the field
  guard.seed = 0x31313131;
  const Bytes bytes = encoded(guard);
  GuardPassword out;
  ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), out), 14);
  EXPECT_EQ(out.challengeText(), "ABCD");
  EXPECT_EQ(out.seed, 0x31313131u);
}

TEST(LoginMessagesTest, RelayAndEnvelopeLengthsMustAgree) {
  Relay relay;
  relay.inner = {33, 0, 1};
  const Bytes good = encoded(relay);
  ASSERT_EQ(good.size(), 23u);
  EXPECT_EQ(good[2], 17);  // length + 14
  EXPECT_EQ(good[8], 3);   // length
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  };
  for (const Case& c :
       {Case{"outer length", 2, 18}, Case{"inner tag", 6, 0}, Case{"inner length", 8, 2}}) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    bad[c.at] = c.value;
    Relay out;
    EXPECT_EQ(decode(bad.data(), static_cast<uint32_t>(bad.size()), out), -1);
  }

  Bytes envelope;
  encode(Envelope{1053, {7, 0}}, envelope);
  Envelope out;
  EXPECT_EQ(decode(envelope.data(), static_cast<uint32_t>(envelope.size()), out), 8);
  EXPECT_EQ(out.id, 1053);
  for (const Case& c : {Case{"zero length", 2, 0}, Case{"length past the data", 2, 3},
                        Case{"not an envelope id", 0, 20}}) {
    SCOPED_TRACE(c.what);
    Bytes bad = envelope;
    bad[c.at] = c.value;
    EXPECT_EQ(decode(bad.data(), static_cast<uint32_t>(bad.size()), out), -1);
  }
}

TEST(LoginMessagesTest, OversizedAndUnknownMessagesAreNotTaken) {
  Bytes huge(kMaxMessage + 1, 0);
  huge[0] = kGatewayError & 0xFF;
  huge[1] = kGatewayError >> 8;
  Bytes again;
  int read = 0;
  bool known = false;
  EXPECT_FALSE(reencode(huge.data(), static_cast<uint32_t>(huge.size()), again, read, known));
  EXPECT_TRUE(known);
  const Bytes unknown = {0x39, 0x05, 1, 2};
  EXPECT_FALSE(reencode(unknown.data(), 4, again, read, known));
  EXPECT_FALSE(known);
}

}  // namespace
}  // namespace cvgame::msg::test
