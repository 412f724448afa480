// The client connection and the handler table against the stand-in that
// speaks the login road: the login message, the role list, request 19 in
// its envelope, the world entry, relay messages in the world and the
// keep-alive with its token, with and without scrambling; and the
// scrambler check of 10,000 frames each way across seed changes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "client/data/maps/move_event_triggers.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/handlers/move_event_link.h"
#include "client/game/messages/action_bar_messages.h"
#include "client/game/messages/appear_messages.h"
#include "client/game/messages/battle_bonus_messages.h"
#include "client/game/messages/chat_messages.h"
#include "client/game/messages/craft_messages.h"
#include "client/game/messages/duel_messages.h"
#include "client/game/messages/emote_messages.h"
#include "client/game/messages/friend_messages.h"
#include "client/game/messages/gm_messages.h"
#include "client/game/messages/home_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/item_messages.h"
#include "client/game/messages/login_messages.h"
#include "client/game/messages/loot_messages.h"
#include "client/game/messages/mail_messages.h"
#include "client/game/messages/mall_messages.h"
#include "client/game/messages/movement_messages.h"
#include "client/game/messages/network_delay_messages.h"
#include "client/game/messages/npc_messages.h"
#include "client/game/messages/pet_messages.h"
#include "client/game/messages/player_notice_messages.h"
#include "client/game/messages/quest_messages.h"
#include "client/game/messages/resurrection_messages.h"
#include "client/game/messages/skill_messages.h"
#include "client/game/messages/team_messages.h"
#include "client/game/messages/team_request_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/net/scrambler.h"
#include "crafting_items.h"
#include "emote_items.h"
#include "home_items.h"
#include "inventory_items.h"
#include "login_road.h"
#include "mall_mail_items.h"
#include "net_pump.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/threads.h"
#include "script/lua_manager.h"
#include "stall_sale_items.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"
#include "zephrin/game_records.h"
#include "zephrin/lua_table_codec.h"
#include "zephrin/player_appear.h"
#include "zephrin/team_member.h"

namespace cvgame::road::test {
namespace {

using handlers::Target;
using msg::Bytes;
using orvix::testpeer::LoginRoadConfig;
using orvix::testpeer::LoginRoadPeer;

constexpr uint16_t kRoadProbe = 7002;

template <typename Message>
Bytes encoded(const Message& message) {
  Bytes bytes;
  msg::encode(message, bytes);
  return bytes;
}

// The client side: the connection, the handler table and the targets that
// the screens and the game object will be, reduced to what the road needs.
class RoadClient {
 public:
  explicit RoadClient(uint16_t port, bool encrypt) {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::netio::NetIO_Init();
    net.reset(new net::CClientNetIO_M());
    EXPECT_TRUE(net->Init());
    net->bEncrypt = encrypt ? 1 : 0;
    net->sServerIP = "127.0.0.1";
    net->nServerPort = port;
    net->sAccount = "sample";
    const Bytes digest = orvix::testpeer::passwordDigest("sample");
    net->sPassword.assign(digest.begin(), digest.end());
    handlers::RegisterMessageHandlers();
    handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
    handlers::setTargetHandler(Target::MyView, [this](uint16_t id, orvix::netio::NetInfo* info,
                                                      const uint8_t* m, uint32_t size) {
      if (id == msg::kNetEvent && size >= 3 && m[2] == 1) {
        net->OnConnected(info);
        connected = true;
      }
      if (id == msg::kNetEvent && size >= 3 && m[2] != 1) closed = true;
      return 0;
    });
    handlers::setTargetHandler(Target::CLogin, [this](uint16_t id, orvix::netio::NetInfo* info,
                                                      const uint8_t* m, uint32_t size) {
      seen.push_back(id);
      msg::GuardPassword guard;
      if (id == msg::kGuardPassword && msg::decode(m, size, guard) > 0)
        net->TakeLoginSeed(info, guard.seed, guard.token);
      return 0;
    });
    handlers::setTargetHandler(Target::CSelect, [this](uint16_t id, orvix::netio::NetInfo* info,
                                                       const uint8_t* m, uint32_t size) {
      seen.push_back(id);
      msg::RoleList list;
      msg::GatewayConnect gateway;
      if (id == msg::kRoleList && msg::decode(m, size, list) > 0) {
        net->TakeLoginSeed(info, list.seed, list.token);
        loginWords[0] = list.loginWords[0];
        loginWords[1] = list.loginWords[1];
        roles = list.roles.size();
        roleSlots.clear();
        roleRecords.clear();
        for (const msg::RoleEntry& role : list.roles) {
          roleSlots.push_back(role.record.slot);
          roleRecords.push_back(role.record);
        }
      }
      if (id == msg::kGatewayConnect && msg::decode(m, size, gateway) > 0)
        net->TakeGatewaySeed(info, gateway.seed);
      return 0;
    });
    handlers::setTargetHandler(Target::CGame, [this](uint16_t id, orvix::netio::NetInfo* info,
                                                     const uint8_t* m, uint32_t size) {
      seen.push_back(id);
      lastOf[id] = Bytes(m, m + size);
      game.emplace_back(m, m + size);
      if (onGame) onGame(id, game.back());
      msg::PlayerLogin entry;
      msg::Teleport teleport;
      msg::MaxLevel cap;
      if (id == msg::kTeleport && msg::decode(m, size, teleport) > 0)
        teleportMap = static_cast<int32_t>(teleport.mapId);
      if (id == msg::kMaxLevel && msg::decode(m, size, cap) > 0) maxLevel = cap.level;
      if (id == msg::kPlayerLogin && msg::decode(m, size, entry) > 0) {
        net->roleMPID = {entry.role.words[0], entry.role.words[1]};
        net->hLoginNet = info->handle;
        net->SetMode(2);
        mapId = entry.mapId();
        entryLook = entry.look();
      }
      return 0;
    });
    handlers::setTargetHandler(Target::CClientCharUser, [this](uint16_t id, orvix::netio::NetInfo*,
                                                               const uint8_t*, uint32_t) {
      seen.push_back(id);
      return 0;
    });
    // The team manager's messages join the game's, in their order.
    handlers::setTargetHandler(
        Target::TeamManager_Client,
        [this](uint16_t id, orvix::netio::NetInfo*, const uint8_t* m, uint32_t size) {
          seen.push_back(id);
          game.emplace_back(m, m + size);
          return 0;
        });
    handlers::setTargetHandler(Target::CDlgSpeedBar, [this](uint16_t id, orvix::netio::NetInfo*,
                                                            const uint8_t* m, uint32_t size) {
      seen.push_back(id);
      lastOf[id] = Bytes(m, m + size);
      return 0;
    });
    // The skill book's and the quest log's messages are the game's
    // messages to the test.
    for (Target t : {Target::CDlgSkill, Target::CQuestManage})
      handlers::setTargetHandler(
          t, [this](uint16_t id, orvix::netio::NetInfo*, const uint8_t* m, uint32_t size) {
            seen.push_back(id);
            game.emplace_back(m, m + size);
            return 0;
          });
    for (Target t : {Target::CDlgItem, Target::CDlgEquip})
      handlers::setTargetHandler(
          t, [this](uint16_t, orvix::netio::NetInfo*, const uint8_t* m, uint32_t size) {
            items.emplace_back(m, m + size);
            return 0;
          });
    probe.then = [this](const Bytes& bytes) { probes.push_back(bytes); };
    orvix::netio::bxNMsgDispatcher::instance().Register(kRoadProbe, &probe);
  }
  ~RoadClient() {
    orvix::netio::bxNMsgDispatcher::instance().Register(kRoadProbe, nullptr);
    handlers::setScriptListeners(nullptr);
    for (Target t :
         {Target::MyView, Target::CLogin, Target::CSelect, Target::CGame, Target::CClientCharUser,
          Target::CDlgSpeedBar, Target::CDlgItem, Target::CDlgEquip, Target::CDlgSkill,
          Target::TeamManager_Client, Target::CQuestManage})
      handlers::setTargetHandler(t, nullptr);
    net.reset();
  }

  bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    return cvgame::test::pumpUntil(*net, done, timeoutMs);
  }
  bool sawId(uint16_t id) const {
    for (uint16_t s : seen)
      if (s == id) return true;
    return false;
  }

  struct Probe : orvix::netio::bxNMsgProcedurer {
    std::function<void(const Bytes&)> then;
    bool process(orvix::netio::NetInfo*, const uint8_t* m, uint32_t* size) override {
      then(Bytes(m, m + *size));
      return true;
    }
  };

  std::unique_ptr<net::CClientNetIO_M> net;
  std::vector<uint16_t> seen;
  std::map<uint16_t, Bytes> lastOf;  // the game's messages, the last of each id
  std::vector<Bytes> game;           // the game's messages in their order
  std::vector<Bytes> items;          // the inventory's and equipment's, in their order
  std::function<void(uint16_t, const Bytes&)> onGame;
  std::vector<Bytes> probes;
  Probe probe;
  uint32_t loginWords[2] = {0, 0};
  size_t roles = 0;
  std::vector<uint8_t> roleSlots;  // of the last role list
  std::vector<msg::RoleRecord> roleRecords;
  int16_t mapId = -1;
  int entryLook = -1;
  int32_t teleportMap = -1;
  int maxLevel = -1;
  bool closed = false;
  bool connected = false;
};

class LoginRoadTest : public ::testing::TestWithParam<bool> {};

TEST_P(LoginRoadTest, ClientLogsInChoosesTheRoleAndEntersTheWorld) {
  const bool encrypt = GetParam();
  LoginRoadConfig config;
  config.encrypt = encrypt;
  config.gatewaySeed = 0x6A7E0001;
  config.mapId = 3;
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), encrypt);
  ASSERT_TRUE(client.net->ConnectToServer(1, 0));
  ASSERT_TRUE(peer.accept());
  // The connected event sends the login; the stand-in answers the role list.
  ASSERT_TRUE(client.pumpUntil([&] { return client.connected; }));
  ASSERT_TRUE(peer.step());
  ASSERT_TRUE(client.pumpUntil([&] { return client.roles == 1; }));
  EXPECT_EQ(client.net->nSessionValue, config.token);

  msg::EnterWorld enter;
  enter.loginWords[0] = client.loginWords[0];
  enter.loginWords[1] = client.loginWords[1];
  const Bytes request = encoded(enter);
  ASSERT_TRUE(client.net->SendVia1019(request.data(), static_cast<uint32_t>(request.size()), true));
  ASSERT_TRUE(peer.step());
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kGatewayConnect); }));
  EXPECT_EQ(client.mapId, 3);
  EXPECT_EQ(client.net->mode(), 2);

  const Bytes loaded = encoded(msg::MapLoaded{.afterEntry = 1});
  ASSERT_TRUE(client.net->Send(loaded.data(), static_cast<uint32_t>(loaded.size()), true));
  client.net->KeepAlive(61.0f);
  msg::RegionByPosition region;
  region.regionIndex = 4;
  const Bytes ask = encoded(region);
  ASSERT_TRUE(client.net->Send(ask.data(), static_cast<uint32_t>(ask.size()), true));
  ASSERT_TRUE(peer.serve([&] { return peer.received().size() >= 5; }));
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kChangeRegion); }));

  const auto& got = peer.received();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].id, msg::kLogin);
  EXPECT_EQ(got[1].id, 1019);
  EXPECT_EQ(got[1].inner, msg::kEnterWorld);
  EXPECT_EQ(got[2].id, msg::kRelay);
  EXPECT_EQ(got[2].inner, msg::kMapLoaded);
  EXPECT_EQ(got[3].id, msg::kKeepAlive);
  EXPECT_EQ(peer.lastToken(), config.token);
  EXPECT_EQ(got[4].id, msg::kRelay);
  EXPECT_EQ(got[4].inner, msg::kRegionByPosition);
  EXPECT_FALSE(peer.sawUnreadable());
  EXPECT_EQ(peer.records()[1].rfind("{\"id\":1019,\"inner\":19,\"size\":19,", 0), 0u)
      << peer.records()[1];
}

INSTANTIATE_TEST_SUITE_P(EncryptOffAndOn, LoginRoadTest, ::testing::Values(false, true));

// With the delay check on, the stand-in answers every keep-alive with 1287:
// the keep-alive's tick, then 7, 16 and 33 ms.
TEST(LoginRoadDelayTest, EachKeepAliveIsAnsweredByTheDelayCheck) {
  LoginRoadConfig config;
  config.delayCheck = true;
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  std::vector<Bytes> checks;
  handlers::setTargetHandler(Target::NetworkDelay, [&checks](uint16_t, orvix::netio::NetInfo*,
                                                             const uint8_t* m, uint32_t size) {
    checks.emplace_back(m, m + size);
    return 0;
  });
  ASSERT_TRUE(client.net->ConnectToServer(1, 0));
  ASSERT_TRUE(peer.accept());
  ASSERT_TRUE(client.pumpUntil([&] { return client.connected; }));
  ASSERT_TRUE(peer.step());
  ASSERT_TRUE(client.pumpUntil([&] { return client.roles == 1; }));
  uint32_t tick = 0xFFFFFF00u;
  client.net->setTickSource([&tick] { return tick; });
  for (int i = 0; i < 2; ++i) {
    client.net->KeepAlive(61.0f);
    ASSERT_TRUE(peer.serve([&] { return peer.keepAlives() > static_cast<size_t>(i); }));
    ASSERT_TRUE(client.pumpUntil([&] { return checks.size() > static_cast<size_t>(i); }));
    msg::NetworkDelayCheck check;
    ASSERT_EQ(msg::decode(checks[i].data(), static_cast<uint32_t>(checks[i].size()), check), 18);
    EXPECT_EQ(check.tick, tick);
    EXPECT_EQ(check.serverRoundTrip, 7u);
    EXPECT_EQ(check.serverFrame, 16u);
    EXPECT_EQ(check.gatewayFrame, 33u);
    tick += 0x200;
  }
  handlers::setTargetHandler(Target::NetworkDelay, nullptr);
}

// Drives the road up to a stage: 2 sends the login, 3 also the enter
// request, 4 also the map-loaded request. False when a step fails.
bool driveRoad(RoadClient& client, LoginRoadPeer& peer, int stage) {
  if (!client.net->ConnectToServer(1, 0) || !peer.accept()) return false;
  if (!client.pumpUntil([&] { return client.connected; }) || !peer.step()) return false;
  if (stage < 3) return true;
  if (!client.pumpUntil([&] { return client.roles == 1; })) return false;
  msg::EnterWorld enter;
  enter.loginWords[0] = client.loginWords[0];
  enter.loginWords[1] = client.loginWords[1];
  const Bytes request = encoded(enter);
  if (!client.net->SendVia1019(request.data(), static_cast<uint32_t>(request.size()), true) ||
      !peer.step())
    return false;
  if (stage < 4) return true;
  if (!client.pumpUntil([&] { return client.sawId(msg::kPlayerLogin); })) return false;
  const Bytes loaded = encoded(msg::MapLoaded{.afterEntry = 1});
  return client.net->Send(loaded.data(), static_cast<uint32_t>(loaded.size()), true) && peer.step();
}

// The stand-in checks every relay's role against the roles it gave: the
// world entry's, then the role update's. A relay that names another (the
// role 0 of a connection that never took the entry's) gives one line
// naming the carried message.
TEST(LoginRoadScriptTest, TheStandInNamesARelayWithARoleItDidNotGive) {
  LoginRoadConfig config;
  config.worldExtras = {msg::kUpdateRole};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 4));
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kUpdateRole); }));
  EXPECT_TRUE(peer.problems().empty());
  const Bytes ask = encoded(msg::RegionByPosition{});
  for (const orvix::kernel::bxMPID role : {orvix::kernel::bxMPID{42, 3}, orvix::kernel::bxMPID{}}) {
    client.net->roleMPID = role;
    ASSERT_TRUE(client.net->Send(ask.data(), static_cast<uint32_t>(ask.size()), true));
    ASSERT_TRUE(peer.step());
  }
  EXPECT_EQ(peer.problems(),
            (std::vector<std::string>{
                "the relay of message 1191 names role (0,0), not the role given (42,3)"}));
}

// A script message fragment (796) as the script sender makes it: the
// id, the send type, the data length given, the fragment number, data.
Bytes scriptFragment(uint8_t sendType, uint32_t lengthGiven, uint16_t number, const Bytes& data) {
  Bytes fragment{0x1C, 0x03, sendType};
  for (int k = 0; k < 4; ++k) fragment.push_back(static_cast<uint8_t>(lengthGiven >> (8 * k)));
  fragment.push_back(static_cast<uint8_t>(number));
  fragment.push_back(static_cast<uint8_t>(number >> 8));
  fragment.insert(fragment.end(), data.begin(), data.end());
  return fragment;
}

// The stand-in puts script messages together from their fragments and
// checks each fragment against its head and its place, checks move events
// (1359) against the NPC it showed, and names every expected message and
// script data that did not come.
TEST(LoginRoadScriptTest, TheStandInChecksScriptMessagesAndMoveEventsAndNamesWhatDidNotCome) {
  LoginRoadConfig config;
  config.othersAppear = true;
  config.npcId = 1001;
  const Bytes full(15384, 0x5A), rest{1, 2, 3};
  Bytes whole = full;
  whole.insert(whole.end(), rest.begin(), rest.end());
  const Bytes entered = {0x4F, 0x05, 0x84, 0x03, 0, 0, 2, 0, 0, 0, 1, 0};
  config.expectedScriptData = {whole, Bytes{7, 0, 0, 0}};
  config.expectedMessages = {entered, Bytes{0x72, 0x04, 1}};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 4));
  const struct {
    const char* name;
    Bytes message;
    std::vector<std::string> problems;  // the lines it adds
  } sends[] = {
      {"a whole first fragment", scriptFragment(2, 15384, 1, full), {}},
      {"the last fragment", scriptFragment(2, 3, 0, rest), {}},
      {"a fragment that says more than it carries",
       scriptFragment(1, 9, 0, rest),
       {"the script message fragment 0 (796) carries 3 bytes, says 9 data bytes"}},
      {"a fragment out of its place",
       scriptFragment(1, 3, 2, rest),
       {"the script message fragment 2 (796) carries 3 bytes, comes after fragment 0, is not "
        "full but more follows"}},
      {"the rest of it", scriptFragment(1, 0, 0, {}), {}},
      {"a fragment without its head",
       Bytes{0x1C, 0x03, 1, 0},
       {"a script message fragment (796) of 4 bytes has no head"}},
      {"a move event of another NPC",
       Bytes{0x4F, 0x05, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0},
       {"the move event (1359) names NPC (1,2), which was not shown"}},
      {"a cut move event", Bytes{0x4F, 0x05, 1}, {"the move event (1359) has 3 bytes, not 12"}},
      {"the move event of entering", entered, {}},
  };
  std::vector<std::string> expected;
  for (const auto& send : sends) {
    SCOPED_TRACE(send.name);
    ASSERT_TRUE(
        client.net->Send(send.message.data(), static_cast<uint32_t>(send.message.size()), true));
    ASSERT_TRUE(peer.step());
    expected.insert(expected.end(), send.problems.begin(), send.problems.end());
    EXPECT_EQ(peer.problems(), expected);
  }
  ASSERT_EQ(peer.scriptMessages().size(), 3u);
  EXPECT_EQ(peer.scriptMessages()[0].sendType, 2);
  EXPECT_EQ(peer.scriptMessages()[0].data, whole);
  EXPECT_EQ(peer.unmet(),
            (std::vector<std::string>{
                "message 1138 never arrived as 720401",
                "the script message (796) 07000000 never arrived whole; one came "
                "as " +
                    orvix::testpeer::hexText(whole) + "; one came as 010203; one came as 010203"}));
}

TEST(LoginRoadScriptTest, TheStandInClosesInTheScriptedStage) {
  struct Case {
    int stage;
    size_t roles;  // role lists the client got before the close
    bool entered;  // whether the world entry came first
  };
  for (const Case& c : {Case{2, 0, false}, Case{3, 1, false}, Case{4, 1, true}}) {
    SCOPED_TRACE(c.stage);
    LoginRoadConfig config;
    config.closeStage = c.stage;
    LoginRoadPeer peer(config);
    RoadClient client(peer.port(), false);
    ASSERT_TRUE(driveRoad(client, peer, c.stage));
    ASSERT_TRUE(client.pumpUntil([&] { return client.closed; }));
    EXPECT_EQ(client.roles, c.roles);
    EXPECT_EQ(client.sawId(msg::kPlayerLogin), c.entered);
  }
}

TEST(LoginRoadScriptTest, WorldExtrasFollowTheEntryInTheirOrder) {
  for (bool encrypt : {false, true}) {
    SCOPED_TRACE(encrypt);
    LoginRoadConfig config;
    config.encrypt = encrypt;
    config.mapId = 7;
    config.maxLevel = 80;
    config.worldExtras = {msg::kMaxLevel, msg::kPlayerSelect, msg::kTeleport};
    LoginRoadPeer peer(config);
    RoadClient client(peer.port(), encrypt);
    ASSERT_TRUE(driveRoad(client, peer, 3));
    ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kTeleport); }));
    const std::vector<uint16_t> world(client.seen.end() - 4, client.seen.end());
    EXPECT_EQ(world, (std::vector<uint16_t>{msg::kPlayerLogin, msg::kMaxLevel, msg::kPlayerSelect,
                                            msg::kTeleport}));
    EXPECT_EQ(client.maxLevel, 80);
    EXPECT_EQ(client.teleportMap, 7);
  }
}

// Asked for, the user's HP and MP with their maxima follow the world entry
// at once, the maxima first, before the extras.
TEST(LoginRoadScriptTest, TheUsersBarsFollowTheEntryWhenAsked) {
  LoginRoadConfig config;
  config.userBars = true;
  config.worldExtras = {msg::kMaxLevel};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 3));
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kMaxLevel); }));
  const std::vector<uint16_t> world(client.seen.end() - 3, client.seen.end());
  EXPECT_EQ(world, (std::vector<uint16_t>{msg::kPlayerLogin, msg::kPlayerPropertyInteger,
                                          msg::kMaxLevel}));
  const Bytes& bytes = client.lastOf[msg::kPlayerPropertyInteger];
  msg::PlayerPropertyInteger bars;
  ASSERT_GE(msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), bars), 0);
  EXPECT_EQ(bars.player, (msg::Mpid{{42, 1}}));
  std::vector<std::pair<int, uint32_t>> entries;
  for (const auto& entry : bars.entries) entries.emplace_back(entry.id, entry.value);
  EXPECT_EQ(entries,
            (std::vector<std::pair<int, uint32_t>>{{25, 100}, {26, 50}, {23, 60}, {24, 30}}));
}

// Asked for, the role's action-bar list follows the world entry and its
// extras: the sample's four skills (level 1, from the skill page) in the
// first four cells and three of its items in the next three, then bar 2's
// entries and one past the table (action_bar_list_test.cpp).
TEST(LoginRoadScriptTest, TheActionBarListFollowsTheEntryWhenAsked) {
  LoginRoadConfig config;
  config.actionBars = true;
  config.worldExtras = {msg::kMaxLevel};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 3));
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kSpeedBarList); }));
  const std::vector<uint16_t> world(client.seen.end() - 3, client.seen.end());
  EXPECT_EQ(world, (std::vector<uint16_t>{msg::kPlayerLogin, msg::kMaxLevel, msg::kSpeedBarList}));
  const Bytes& bytes = client.lastOf[msg::kSpeedBarList];
  msg::SpeedBarList list;
  ASSERT_EQ(msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), list),
            static_cast<int>(bytes.size()));
  ASSERT_EQ(list.entries.size(), 11u);
  for (uint8_t cell = 0; cell < 7; ++cell) {
    const zephrin::SpeedBarInfo& entry = list.entries[cell];
    EXPECT_EQ(entry._cPos, cell);
    if (cell < 4) {
      EXPECT_EQ(entry._cType, 1) << int{cell};
      EXPECT_EQ(+entry._wSkillId, 1001 + cell);
      EXPECT_EQ(entry._cSkillLvl, 1);
      EXPECT_EQ(entry._cFrom, 7);
    } else {
      EXPECT_EQ(entry._cType, 3) << int{cell};
      EXPECT_EQ(entry.itemId(), 5001u + cell - 4);
      EXPECT_EQ(+entry._nItemUID, 0u);
    }
  }
}

// The player notices among the world extras arrive in their order and
// decode with the client's own decoders.
TEST(LoginRoadScriptTest, PlayerNoticesFollowTheEntryAsScripted) {
  LoginRoadConfig config;
  config.mapId = 7;
  config.errorCode = 95;
  config.worldExtras = {msg::kUpdateAccount, msg::kUpdateRole, msg::kPlayerInfo,
                        msg::kPlayerErrorNotice, msg::kRenameResult};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 3));
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kRenameResult); }));
  const std::vector<uint16_t> world(client.seen.end() - 5, client.seen.end());
  EXPECT_EQ(world, (std::vector<uint16_t>{msg::kUpdateAccount, msg::kUpdateRole, msg::kPlayerInfo,
                                          msg::kPlayerErrorNotice, msg::kRenameResult}));
  auto bytesOf = [&](uint16_t id) { return client.lastOf[id]; };
  msg::UpdateAccount account;
  msg::UpdateRole role;
  msg::PlayerInfo info;
  msg::PlayerErrorNotice notice;
  msg::RenameResult rename;
  Bytes b = bytesOf(msg::kUpdateAccount);
  ASSERT_EQ(msg::decode(b.data(), static_cast<uint32_t>(b.size()), account), 10);
  EXPECT_EQ(account.account, (msg::Mpid{{42, 2}}));
  b = bytesOf(msg::kUpdateRole);
  ASSERT_EQ(msg::decode(b.data(), static_cast<uint32_t>(b.size()), role), 10);
  EXPECT_EQ(role.role, (msg::Mpid{{42, 3}}));
  b = bytesOf(msg::kPlayerInfo);
  ASSERT_EQ(msg::decode(b.data(), static_cast<uint32_t>(b.size()), info), 45);
  EXPECT_EQ(info.nameText(), "Other");
  EXPECT_EQ(info.mapId, 7);
  b = bytesOf(msg::kPlayerErrorNotice);
  ASSERT_EQ(msg::decode(b.data(), static_cast<uint32_t>(b.size()), notice), 14);
  EXPECT_EQ(notice.code, 95u);
  b = bytesOf(msg::kRenameResult);
  ASSERT_EQ(msg::decode(b.data(), static_cast<uint32_t>(b.size()), rename), 3);
  EXPECT_EQ(rename.extra(), 2);
}

// A scripted death follows the first map-loaded request only; each
// soul-release request is answered by the soul's count-down.
TEST(LoginRoadScriptTest, AScriptedDeathIsAnsweredBySoulReleasesOnRequest) {
  LoginRoadConfig config;
  config.deathMs = 65000;
  config.soulMs = 30000;
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 4));
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(1153); }));
  EXPECT_EQ(client.lastOf[1153], (Bytes{0x81, 0x04, 0xe8, 0xfd, 0, 0}));
  const Bytes loaded = encoded(msg::MapLoaded{.afterEntry = 1});
  const Bytes release{0x82, 0x04};
  for (const Bytes* request : {&loaded, &release, &release}) {
    ASSERT_TRUE(client.net->Send(request->data(), static_cast<uint32_t>(request->size()), true));
    ASSERT_TRUE(peer.step());
  }
  ASSERT_TRUE(client.pumpUntil(
      [&] { return std::count(client.seen.begin(), client.seen.end(), 1155) == 2; }));
  EXPECT_EQ(std::count(client.seen.begin(), client.seen.end(), 1153), 1);
  EXPECT_EQ(client.lastOf[1155], (Bytes{0x83, 0x04, 0x30, 0x75, 0, 0}));
  EXPECT_EQ(peer.received().back().inner, 1154);
  EXPECT_EQ(peer.received().back().message, release);
}

TEST(LoginRoadScriptTest, CutAndPaddedAnswersAreRefusedByTheClient) {
  struct Case {
    uint32_t cut, pad;
    size_t roles;         // a role list is read whole or not at all
    int maxLevel;         // the exact-length level cap refuses any padding
    const char* refused;  // the line of the first refusal
  };
  for (const Case& c :
       {Case{0, 0, 1, 60, nullptr}, Case{12, 0, 0, -1, "[GMM2C_ROLE_LIST] bad length "},
        Case{0, 1, 1, -1, "[GMA2C_PLAYER_MAXLEVEL] bad length 4"}}) {
    SCOPED_TRACE(testing::Message() << c.cut << "/" << c.pad);
    LoginRoadConfig config;
    config.cutAnswers = c.cut;
    config.padAnswers = c.pad;
    config.worldExtras = {msg::kMaxLevel};
    LoginRoadPeer peer(config);
    RoadClient client(peer.port(), false);
    orvix::test::CaptureAppender log;
    ASSERT_TRUE(client.net->ConnectToServer(1, 0));
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(client.pumpUntil([&] { return client.connected; }));
    ASSERT_TRUE(peer.step());
    ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kRoleList); }));
    EXPECT_EQ(client.roles, c.roles);
    if (c.roles == 1) {
      msg::EnterWorld enter;
      const Bytes request = encoded(enter);
      ASSERT_TRUE(
          client.net->SendVia1019(request.data(), static_cast<uint32_t>(request.size()), true));
      ASSERT_TRUE(peer.step());
      ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kMaxLevel); }));
    }
    EXPECT_EQ(client.maxLevel, c.maxLevel);
    bool refused = false;
    for (const std::string& line : log.messages())
      refused |= c.refused != nullptr && line.rfind(c.refused, 0) == 0;
    EXPECT_EQ(refused, c.refused != nullptr);
  }
}

std::vector<uint16_t> idsOf(const std::vector<Bytes>& messages) {
  std::vector<uint16_t> ids;
  for (const Bytes& message : messages) {
    uint16_t id = 0;
    msg::messageId(message.data(), static_cast<uint32_t>(message.size()), id);
    ids.push_back(id);
  }
  return ids;
}

// Enters the world with the other role in view and the world scripts,
// and waits until the game has taken the entry, the role's appearance
// and count messages more; those count messages.
std::vector<Bytes> scriptedWorld(RoadClient& client, LoginRoadPeer& peer, size_t count) {
  if (!driveRoad(client, peer, 4)) return {};
  // The game's first message is the entry.
  const size_t before = 2;
  if (!client.pumpUntil([&] { return client.game.size() >= before + count; })) return {};
  if (idsOf({client.game[0], client.game[1]}) !=
      std::vector<uint16_t>{msg::kPlayerLogin, msg::kPlayerOtherAppear})
    return {};
  return {client.game.begin() + static_cast<std::ptrdiff_t>(before), client.game.end()};
}

// The client's request for the other role's detail.
Bytes otherDetailAsk() {
  return encoded(msg::RequestAppearDetail{.databaseId = orvix::testpeer::kOtherRole});
}

// Enters the world with the other role in view and a world script that
// waits for the role's detail; with nothing come before it, asks for the
// detail and waits for the script's question of the id: the messages
// after the entry and the role's appearance (none when a step failed).
std::vector<Bytes> questionAfterDetail(RoadClient& client, LoginRoadPeer& peer, uint16_t question) {
  EXPECT_EQ(scriptedWorld(client, peer, 0), std::vector<Bytes>{}) << "nothing before the detail";
  const Bytes ask = otherDetailAsk();
  if (!client.net->Send(ask.data(), static_cast<uint32_t>(ask.size()), true) || !peer.step() ||
      !client.pumpUntil([&] { return client.sawId(question); }))
    return {};
  return {client.game.begin() + 2, client.game.end()};
}

// The mail list (700) and a mail's content (702) through the game-logic
// library's decoders and the shared writers: whether they read every byte
// and write the same again.
bool mailDecodesWhole(uint16_t id, const Bytes& message) {
  const auto size = static_cast<uint32_t>(message.size());
  if (id == msg::kMailListResult) {
    zephrin::GMA2C_Mail_GetMailTitleListResult list;
    return list.SerializeFrom(message.data(), size) == size &&
           msg::EncodeMailTitleList(list) == message;
  }
  zephrin::GMA2C_Mail_GetMailContextResult content;
  return content.SerializeFrom(message.data(), size) == size &&
         msg::EncodeMailContent(content) == message;
}

// Whether a message decodes with the client's decoders, whole, and
// encodes again to the same bytes.
bool decodesWhole(const Bytes& message) {
  uint16_t id = 0;
  if (msg::messageId(message.data(), static_cast<uint32_t>(message.size()), id) &&
      (id == msg::kMailListResult || id == msg::kMailContentResult))
    return mailDecodesWhole(id, message);
  Bytes again;
  int read = 0;
  bool known = false;
  return msg::reencode(message.data(), static_cast<uint32_t>(message.size()), again, read, known) &&
         known && read == static_cast<int>(message.size()) && again == message;
}

// The other role's moves, fight and pet reach the game after its
// appearance, in their scripts' order, and each decodes whole.
TEST(LoginRoadWorldScriptTest, TheOtherRolesMessagesArriveInOrderAndDecode) {
  using orvix::testpeer::WorldScript;
  struct Case {
    WorldScript script;
    std::vector<uint16_t> ids;
  };
  for (const Case& c :
       {Case{WorldScript::Moves, {285, 286, 1120, 1144, 1179, 1283}},
        Case{WorldScript::Battle, {1126, 1151, 224, 772, 225, 260, 1150, 1152}},
        Case{WorldScript::Pets, {207, 215, 211, 206}},
        Case{WorldScript::Chat, {232, 232, 232, 603, 1300}}, Case{WorldScript::ChatBan, {549}}}) {
    SCOPED_TRACE(c.ids.front());
    for (bool encrypt : {false, true}) {
      SCOPED_TRACE(encrypt);
      LoginRoadConfig config;
      config.encrypt = encrypt;
      config.othersAppear = true;
      config.worldScripts = {c.script};
      LoginRoadPeer peer(config);
      RoadClient client(peer.port(), encrypt);
      const std::vector<Bytes> got = scriptedWorld(client, peer, c.ids.size());
      ASSERT_EQ(idsOf(got), c.ids);
      EXPECT_EQ(got, peer.scriptMessages(c.script));
      for (const Bytes& message : got) EXPECT_TRUE(decodesWhole(message)) << idsOf({message})[0];
      EXPECT_FALSE(client.closed);
    }
  }
}

// The fight's skill effect (225) hits the user for 12 and then shows a
// dodge (151) and the plain blow's flash (16), all from the other role;
// the world entry's option word
// shows the user's own name (bit 3) and the others' (bit 5).
TEST(LoginRoadWorldScriptTest, TheFightHitsDodgesAndFlashesAndTheEntryShowsBothNames) {
  LoginRoadPeer peer(LoginRoadConfig{});
  msg::SkillEffect effect;
  bool found = false;
  for (const Bytes& message : peer.scriptMessages(orvix::testpeer::WorldScript::Battle))
    if (idsOf({message})[0] == msg::kSkillEffect)
      found = msg::decode(message.data(), static_cast<uint32_t>(message.size()), effect) >= 0;
  ASSERT_TRUE(found);
  ASSERT_EQ(effect.records.size(), 3u);
  EXPECT_EQ(effect.records[0].kind, 1);
  EXPECT_EQ(effect.records[0].first, 12u);
  EXPECT_EQ(effect.records[1].kind, 151);
  EXPECT_EQ(effect.records[1].first, 0u);
  EXPECT_EQ(effect.records[2].kind, 16);
  EXPECT_EQ(effect.records[2].first, 0u);
  for (const msg::SkillEffect::Record& record : effect.records) {
    EXPECT_EQ(record.sourceType, 1);
    EXPECT_EQ(record.source.words[0], orvix::testpeer::kOtherRole);
  }
  msg::PlayerLogin entry;
  const Bytes bytes = peer.worldEntry();
  ASSERT_GE(msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), entry), 0);
  const uint32_t options = entry.recordU32(msg::PlayerLogin::kRecordOffset +
                                           offsetof(zephrin::PlayerData, nOptionFlagsLow));
  EXPECT_EQ(options & ((1u << 3) | (1u << 5)), (1u << 3) | (1u << 5));
}

// The other role offers to resurrect the user (1157); the client's answer
// (1158) reaches the stand-in in a relay and is recorded as a JSON line.
TEST(LoginRoadWorldScriptTest, AResurrectionOfferIsAnsweredAndTheAnswerRecorded) {
  for (uint8_t answer : {1, 0}) {
    SCOPED_TRACE(static_cast<int>(answer));
    LoginRoadConfig config;
    config.encrypt = true;
    config.othersAppear = true;
    config.worldScripts = {orvix::testpeer::WorldScript::Resurrection};
    LoginRoadPeer peer(config);
    RoadClient client(peer.port(), true);
    msg::Mpid offering;
    client.onGame = [&](uint16_t id, const Bytes& message) {
      msg::ResurrectByOther offer;
      if (id != msg::kResurrectByOther ||
          msg::decode(message.data(), static_cast<uint32_t>(message.size()), offer) < 0)
        return;
      offering = offer.offering;
      const Bytes reply = encoded(msg::ResurrectAnswer{answer});
      client.net->SendWrapped(reply.data(), static_cast<uint32_t>(reply.size()), false);
    };
    ASSERT_EQ(idsOf(scriptedWorld(client, peer, 1)), (std::vector<uint16_t>{1157}));
    EXPECT_EQ(offering, (msg::Mpid{{orvix::testpeer::kOtherRole, 1}}));
    ASSERT_TRUE(peer.step());
    ASSERT_FALSE(peer.received().empty());
    const orvix::testpeer::ReceivedMessage& got = peer.received().back();
    EXPECT_EQ(got.id, msg::kRelay);
    EXPECT_EQ(got.inner, msg::kResurrectAnswer);
    EXPECT_EQ(got.message, (Bytes{0x86, 0x04, answer}));
    EXPECT_EQ(peer.records().back(),
              std::string("{\"id\":1018,\"inner\":1158,\"size\":3,\"hex\":\"86040") +
                  static_cast<char>('0' + answer) + "\"}");
    EXPECT_FALSE(peer.sawUnreadable());
  }
}

// The team script: once the client asked for the other role's detail, the
// role (43) asks to join the user's team (88, after its detail 1327); the
// client's answer (89) reaches the stand-in in a relay and is recorded by
// field. An accepting answer (44) gets the team: 1082, 1098, 1099 with the
// user's and the role's records, 1100 and 1136, each whole; a refusing one
// (45) gets nothing: the next answer the client meets is a second detail.
TEST(LoginRoadWorldScriptTest, TheTeamScriptAsksAfterTheDetailAndAnswersTheAnswer) {
  for (const uint16_t code : {msg::kTeamAnswerAccept, msg::kTeamAnswerRefuse}) {
    SCOPED_TRACE(code);
    LoginRoadConfig config;
    config.othersAppear = true;
    config.worldScripts = {orvix::testpeer::WorldScript::Team};
    LoginRoadPeer peer(config);
    RoadClient client(peer.port(), false);
    const std::vector<Bytes> after = questionAfterDetail(client, peer, msg::kTeamRequest);
    const Bytes ask = otherDetailAsk();
    ASSERT_EQ(idsOf(after), (std::vector<uint16_t>{1327, 88}));
    EXPECT_TRUE(decodesWhole(after[1]));
    msg::TeamRequest request;
    ASSERT_EQ(msg::decode(after[1].data(), static_cast<uint32_t>(after[1].size()), request), 10);
    EXPECT_EQ(request.requester, (msg::Mpid{{orvix::testpeer::kOtherRole, 1}}));
    const Bytes reply = encoded(msg::TeamAnswer{.requester = request.requester, .code = code});
    client.net->SendWrapped(reply.data(), static_cast<uint32_t>(reply.size()), false);
    ASSERT_TRUE(peer.step());
    ASSERT_FALSE(peer.received().empty());
    EXPECT_EQ(peer.received().back().inner, msg::kTeamAnswer);
    EXPECT_EQ(peer.records().back(),
              std::string("{\"id\":1018,\"inner\":89,\"size\":12,\"hex\":\"59002b000000010000002") +
                  (code == msg::kTeamAnswerAccept ? "c" : "d") +
                  "00\",\"fields\":{\"requester\":[43,1],\"code\":" + std::to_string(code) + "}}");
    EXPECT_FALSE(peer.sawUnreadable());
    const size_t asked = client.game.size();
    if (code == msg::kTeamAnswerRefuse) {
      // The detail asked again is the next message: nothing came between.
      ASSERT_TRUE(client.net->Send(ask.data(), static_cast<uint32_t>(ask.size()), true));
      ASSERT_TRUE(peer.step());
      ASSERT_TRUE(client.pumpUntil([&] { return client.game.size() > asked; }));
      EXPECT_EQ(idsOf({client.game[asked]}), (std::vector<uint16_t>{1327}));
      continue;
    }
    ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kTeamChat); }));
    const std::vector<Bytes> team(client.game.begin() + static_cast<long>(asked),
                                  client.game.end());
    ASSERT_EQ(idsOf(team), (std::vector<uint16_t>{1082, 1098, 1099, 1100, 1136}));
    EXPECT_EQ(team, peer.teamJoinedMessages());
    for (const Bytes& message : team) EXPECT_TRUE(decodesWhole(message)) << idsOf({message})[0];
    msg::TeamMembers members;
    ASSERT_GE(msg::decode(team[2].data(), static_cast<uint32_t>(team[2].size()), members), 0);
    EXPECT_EQ(members.tid, orvix::testpeer::kTeamScriptTeam);
    ASSERT_EQ(members.count, 2);
    struct Expected {
      uint32_t databaseId;
      uint32_t inSight;
      const char* name;
    };
    uint32_t used = 0;
    const Expected expected[] = {{42, 42, "Sample"}, {43, 43, "Role 1"}};
    for (uint8_t slot = 0; slot < 2; ++slot) {
      SCOPED_TRACE(static_cast<int>(slot));
      zephrin::TeamMember member;
      const int32_t size = member.decode(members.records.data() + used,
                                         static_cast<uint32_t>(members.records.size() - used));
      ASSERT_GT(size, 0);
      used += static_cast<uint32_t>(size);
      EXPECT_TRUE(member.isValid());
      EXPECT_EQ(member._cIndex, slot);
      EXPECT_EQ(member._mpidTeam, (orvix::kernel::bxMPID{7, 1}));
      EXPECT_EQ(member._nDBID, expected[slot].databaseId);
      EXPECT_EQ(member._mpidSA, (orvix::kernel::bxMPID{expected[slot].inSight, 1}));
      EXPECT_STREQ(member.getName(), expected[slot].name);
      EXPECT_GT(member._nHP, 0);
    }
    EXPECT_EQ(used, members.records.size()) << "the records fill the message";
    msg::TeamChat chat;
    ASSERT_GE(msg::decode(team[4].data(), static_cast<uint32_t>(team[4].size()), chat), 0);
    EXPECT_STREQ(chat.name, "Role 1");
    EXPECT_EQ(chat.speakerId, orvix::testpeer::kOtherRole);
  }
}

// The duel script: once the client asked for the other role's detail, the
// role (43), standing within 10 of the user, challenges the user to a duel
// (276 of kind 4, after its detail 1327); the client's answer (277)
// reaches the stand-in in a relay and is recorded by field.
TEST(LoginRoadWorldScriptTest, TheDuelScriptChallengesAfterTheDetailAndRecordsTheAnswer) {
  for (const uint8_t answer : {uint8_t{1}, uint8_t{0}}) {
    SCOPED_TRACE(static_cast<int>(answer));
    LoginRoadConfig config;
    config.othersAppear = true;
    config.worldScripts = {orvix::testpeer::WorldScript::Duel};
    const float dx = config.otherPosition[0] - config.position[0];
    const float dz = config.otherPosition[2] - config.position[2];
    EXPECT_LE(std::sqrt(dx * dx + dz * dz), 10.0f) << "the challenger stands in reach";
    LoginRoadPeer peer(config);
    RoadClient client(peer.port(), false);
    const std::vector<Bytes> after = questionAfterDetail(client, peer, msg::kDuelAsked);
    ASSERT_EQ(idsOf(after), (std::vector<uint16_t>{1327, 276}));
    msg::DuelAsked challenge;
    ASSERT_EQ(msg::decode(after[1].data(), static_cast<uint32_t>(after[1].size()), challenge), 14);
    EXPECT_EQ(after[1].size(), 14u);
    EXPECT_EQ(challenge.challenger, (msg::Mpid{{orvix::testpeer::kOtherRole, 1}}));
    EXPECT_EQ(challenge.kind, 4u);
    const Bytes reply =
        encoded(msg::DuelAnswer{.challenger = challenge.challenger, .answer = answer});
    client.net->SendWrapped(reply.data(), static_cast<uint32_t>(reply.size()), false);
    ASSERT_TRUE(peer.step());
    ASSERT_FALSE(peer.received().empty());
    EXPECT_EQ(peer.received().back().inner, msg::kDuelAnswer);
    EXPECT_EQ(peer.records().back(),
              std::string("{\"id\":1018,\"inner\":277,\"size\":11,\"hex\":\"15012b00000001000000") +
                  (answer == 1 ? "01" : "00") + "\",\"fields\":{\"challenger\":[43,1],\"answer\":" +
                  std::to_string(answer) + "}}");
    EXPECT_FALSE(peer.sawUnreadable());
  }
}

// A cut message of each family is refused with the decoder's line; the
// connection stays: a whole message still arrives after them and the
// client's next request reaches the stand-in.
TEST(LoginRoadWorldScriptTest, CutMessagesAreRefusedWithoutEndingTheConnection) {
  LoginRoadConfig config;
  config.othersAppear = true;
  config.worldScripts = {orvix::testpeer::WorldScript::CutMessages};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  orvix::test::CaptureAppender log;
  std::vector<std::string> refused;
  client.onGame = [&](uint16_t, const Bytes& message) {
    if (!decodesWhole(message)) refused.push_back(log.messages().back());
  };
  const std::vector<Bytes> got = scriptedWorld(client, peer, 5);
  ASSERT_EQ(idsOf(got), (std::vector<uint16_t>{285, 224, 1157, 207, 285}));
  EXPECT_EQ(refused, (std::vector<std::string>{"[GMA2C_PLAYER_OTHERMOVE] bad length 30\r\n",
                                               "[GMA2C_PLAYER_SKILLCAST] bad length 20\r\n",
                                               "[GMA2C_RESURRENT_BY_OTHER] bad length 8\r\n",
                                               "[GMA2C_PET_SHOW] bad length 60\r\n"}));
  EXPECT_TRUE(decodesWhole(got.back()));
  EXPECT_FALSE(client.closed);
  msg::RegionByPosition region;
  region.regionIndex = 2;
  const Bytes ask = encoded(region);
  ASSERT_TRUE(client.net->Send(ask.data(), static_cast<uint32_t>(ask.size()), true));
  ASSERT_TRUE(peer.step());
  EXPECT_EQ(peer.received().back().inner, msg::kRegionByPosition);
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kChangeRegion); }));
  EXPECT_FALSE(client.closed);
}

// The game view's input script: the herb node and the monster come into
// view after the role; the monster's death, posted by a test, brings its
// state, its corpse with two loot entries and the user's loot right, each
// whole for the client's decoders. The client's contact with the herb gets
// the user's gathering of kind 1 for 1,500 ms, and its gathering request
// is recorded and gets the gathering's stop; a contact with another NPC
// gets nothing.
TEST(LoginRoadWorldScriptTest, TheGameViewInputScriptShowsLootAndGathers) {
  using orvix::testpeer::WorldScript;
  LoginRoadConfig config;
  config.othersAppear = true;
  config.worldScripts = {WorldScript::GameViewInput};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  const std::vector<Bytes> got = scriptedWorld(client, peer, 2);
  ASSERT_EQ(idsOf(got), (std::vector<uint16_t>{243, 243}));
  EXPECT_EQ(got, peer.scriptMessages(WorldScript::GameViewInput));
  std::vector<uint32_t> npcIds;
  for (const Bytes& message : got) {
    EXPECT_TRUE(decodesWhole(message));
    msg::NpcAppear appear;
    ASSERT_GE(msg::decode(message.data(), static_cast<uint32_t>(message.size()), appear), 0);
    npcIds.push_back(appear.npcId);
  }
  EXPECT_EQ(npcIds, (std::vector<uint32_t>{1002, 1003}));

  const std::vector<Bytes> death = peer.monsterDeath();
  ASSERT_EQ(idsOf(death), (std::vector<uint16_t>{1150, 1119, 1128, 1132}));
  for (const Bytes& message : death) EXPECT_TRUE(decodesWhole(message)) << idsOf({message})[0];
  msg::CorpseAppear corpse;
  ASSERT_GE(msg::decode(death[2].data(), static_cast<uint32_t>(death[2].size()), corpse), 0);
  EXPECT_EQ(corpse.npcId, 1003u);
  EXPECT_EQ(corpse.entries.size(), 2 * msg::kLootEntrySize);
  msg::LootRight right;
  ASSERT_GE(msg::decode(death[3].data(), static_cast<uint32_t>(death[3].size()), right), 0);
  EXPECT_EQ(right.corpse, corpse.corpse);
  EXPECT_EQ(right.bag, corpse.lootBag);
  EXPECT_EQ(right.entries, corpse.entries);

  const Bytes other = encoded(msg::NpcConversation{.npc = orvix::testpeer::kShownNpc});
  EXPECT_TRUE(peer.scriptAnswers(msg::kNpcConversation, other).empty());
  const Bytes contact = encoded(msg::NpcConversation{.npc = orvix::testpeer::kHerbNpc});
  ASSERT_TRUE(
      client.net->SendWrapped(contact.data(), static_cast<uint32_t>(contact.size()), false));
  ASSERT_TRUE(peer.step());
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kPlayerBeginGather); }));
  msg::PlayerBeginGather begin;
  const Bytes& began = client.lastOf[msg::kPlayerBeginGather];
  ASSERT_GE(msg::decode(began.data(), static_cast<uint32_t>(began.size()), begin), 0);
  EXPECT_EQ(begin.gatherer, (msg::Mpid{{42, 1}}));
  EXPECT_EQ(begin.resource, orvix::testpeer::kHerbNpc);
  EXPECT_EQ(begin.kind, 1);
  EXPECT_EQ(begin.gatherMs, 1500);
  EXPECT_FALSE(client.sawId(msg::kPlayerStopGather));
  const Bytes request = encoded(msg::RequestStartGather{.toolPosition = 255});
  ASSERT_TRUE(
      client.net->SendWrapped(request.data(), static_cast<uint32_t>(request.size()), false));
  ASSERT_TRUE(peer.step());
  EXPECT_EQ(peer.received().back().inner, msg::kRequestStartGather);
  EXPECT_EQ(peer.received().back().message, request);
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kPlayerStopGather); }));
  EXPECT_TRUE(decodesWhole(client.lastOf[msg::kPlayerStopGather]));
  EXPECT_FALSE(client.closed);
}

// The bank script lists the bank's stack of fish and its sword after the
// map is loaded, answers each whole bank request with its move and records
// it by field; a cut request gets no answer and is recorded bare.
TEST(LoginRoadWorldScriptTest, TheBankScriptListsTheBankAndAnswersItsRequests) {
  using orvix::testpeer::WorldScript;
  LoginRoadConfig config;
  config.othersAppear = true;
  config.worldScripts = {WorldScript::Bank};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  // The bank's own messages (348) join the game's, until the test ends.
  struct Unlink {
    ~Unlink() { handlers::setTargetHandler(Target::CDlgBank, nullptr); }
  } unlink;
  handlers::setTargetHandler(Target::CDlgBank, [&client](uint16_t id, orvix::netio::NetInfo*,
                                                         const uint8_t* m, uint32_t size) {
    client.seen.push_back(id);
    client.lastOf[id] = Bytes(m, m + size);
    return 0;
  });
  const std::vector<Bytes> got = scriptedWorld(client, peer, 1);
  ASSERT_EQ(idsOf(got), std::vector<uint16_t>{msg::kItemBank});
  EXPECT_TRUE(decodesWhole(got[0]));
  msg::ItemBank list;
  ASSERT_GE(msg::decode(got[0].data(), static_cast<uint32_t>(got[0].size()), list), 0);
  ASSERT_EQ(list.count, 2);
  msg::InventoryList records;
  records.records = list.records;
  records.dataLength = static_cast<uint16_t>(list.records.size());
  const std::vector<zephrin::Item> items = records.items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(+items[0].nID, orvix::testpeer::kFishType.id);
  EXPECT_EQ(items[0].cSlot, orvix::testpeer::kBankStackSlot);
  EXPECT_EQ(+items[0].wCountOrEndure, orvix::testpeer::kBankStackCount);
  EXPECT_EQ(+items[1].nID, orvix::testpeer::kSwordType.id);
  EXPECT_EQ(items[1].cSlot, orvix::testpeer::kBankSwordSlot);
  struct Case {
    Bytes request;
    uint16_t answerId;
    Bytes answer;
    const char* fields;
  } cases[] = {
      {encoded(msg::ItemWithdrawRequest{.bankSlot = 0, .inventorySlot = 3}), msg::kItemWithdraw,
       encoded(msg::ItemWithdraw{.bankSlot = 0, .inventorySlot = 3}),
       ",\"fields\":{\"bankSlot\":0,\"slot\":3}"},
      {encoded(msg::ItemDepositRequest{.inventorySlot = 3, .bankSlot = 7, .count = 12}),
       msg::kItemDeposit, encoded(msg::ItemDeposit{.inventorySlot = 3, .bankSlot = 7, .count = 12}),
       ",\"fields\":{\"slot\":3,\"bankSlot\":7,\"count\":12}"},
      {encoded(msg::BankMoveRequest{.from = 5, .to = 140}), msg::kBankMove,
       encoded(msg::BankMove{.from = 5, .to = 140}), ",\"fields\":{\"from\":5,\"to\":140}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answerId);
    ASSERT_TRUE(client.net->Send(c.request.data(), static_cast<uint32_t>(c.request.size()), true));
    ASSERT_TRUE(peer.step());
    EXPECT_NE(peer.records().back().find(c.fields), std::string::npos) << peer.records().back();
    ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(c.answerId); }));
    EXPECT_EQ(client.lastOf[c.answerId], c.answer);
    EXPECT_TRUE(decodesWhole(c.answer));
  }
  const size_t heard = client.game.size();
  const Bytes cut = {0x5B, 0x01, 4};
  ASSERT_TRUE(client.net->Send(cut.data(), static_cast<uint32_t>(cut.size()), true));
  ASSERT_TRUE(peer.step());
  EXPECT_EQ(peer.records().back().find("fields"), std::string::npos) << peer.records().back();
  EXPECT_EQ(peer.scriptAnswers(msg::kItemWithdrawRequest, cut), std::vector<Bytes>{});
  EXPECT_EQ(client.game.size(), heard);
  EXPECT_FALSE(client.closed);
}

// The give script brings the other role into view where the others do not
// appear, and its detail carries the role's name; where they appear, it
// sends nothing of its own.
TEST(LoginRoadWorldScriptTest, TheGiveScriptShowsTheRoleWithItsName) {
  using orvix::testpeer::WorldScript;
  LoginRoadConfig config;
  config.worldScripts = {WorldScript::Give};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  ASSERT_EQ(scriptedWorld(client, peer, 0), std::vector<Bytes>{}) << "the role's 282 alone";
  const Bytes ask = otherDetailAsk();
  ASSERT_TRUE(client.net->Send(ask.data(), static_cast<uint32_t>(ask.size()), true));
  ASSERT_TRUE(peer.step());
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kPlayerAppearDetail); }));
  EXPECT_EQ(client.lastOf[msg::kPlayerAppearDetail],
            peer.otherDetail(orvix::testpeer::kOtherRoleName));
  config.othersAppear = true;
  EXPECT_EQ(LoginRoadPeer(config).scriptMessages(WorldScript::Give), std::vector<Bytes>{});
}

// The stand-in records the gift request by field, its last byte among
// them; a request a byte short is recorded bare.
TEST(LoginRoadWorldScriptTest, TheGiftRequestIsRecordedByField) {
  LoginRoadConfig config;
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 4));
  const Bytes give =
      encoded(msg::ItemGiveRequest{.target = {{43, 1}}, .slot = 255, .count = 0, .gold = 250});
  ASSERT_TRUE(client.net->Send(give.data(), static_cast<uint32_t>(give.size()), true));
  ASSERT_TRUE(peer.step());
  EXPECT_NE(peer.records().back().find(",\"fields\":{\"kind\":0,\"target\":[43,1],\"slot\":255,"
                                       "\"count\":0,\"gold\":250,\"tail\":0}"),
            std::string::npos)
      << peer.records().back();
  const Bytes cut(give.begin(), give.end() - 1);
  ASSERT_TRUE(client.net->Send(cut.data(), static_cast<uint32_t>(cut.size()), true));
  ASSERT_TRUE(peer.step());
  EXPECT_EQ(peer.records().back().find("fields"), std::string::npos) << peer.records().back();
}

// The shop script opens the VIP shop after the map is loaded, with the
// user's worn sword broken in the equipment given before it; a purchase
// is recorded by field and answered with the item and the money left.
TEST(LoginRoadWorldScriptTest, TheShopScriptOpensTheShopAndAnswersAPurchase) {
  using orvix::testpeer::WorldScript;
  LoginRoadConfig config;
  config.othersAppear = true;
  config.inventory = true;
  config.worldScripts = {WorldScript::Shop};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  const std::vector<Bytes> got = scriptedWorld(client, peer, 1);
  ASSERT_EQ(idsOf(got), std::vector<uint16_t>{msg::kNpcGoodsListNormal});
  EXPECT_TRUE(decodesWhole(got[0]));
  msg::NpcGoodsListNormal shop;
  ASSERT_GE(msg::decode(got[0].data(), static_cast<uint32_t>(got[0].size()), shop), 0);
  EXPECT_EQ(shop.npc, msg::kVirtualNpc);
  EXPECT_EQ(shop.listId, 7u);
  ASSERT_FALSE(client.items.empty());
  msg::ItemEquipList worn;
  ASSERT_GE(
      msg::decode(client.items[0].data(), static_cast<uint32_t>(client.items[0].size()), worn), 0);
  bool broken = false;
  for (const zephrin::Item& item : worn.items())
    broken |= item.nID == orvix::testpeer::kSwordType.id && item.wCountOrEndure == 0;
  EXPECT_TRUE(broken);
  const size_t before = client.items.size();
  const Bytes buy = encoded(msg::ShopBuyRequest{.goodsIndex = 0, .slot = 3, .count = 1});
  ASSERT_TRUE(client.net->Send(buy.data(), static_cast<uint32_t>(buy.size()), true));
  ASSERT_TRUE(peer.step());
  EXPECT_NE(peer.records().back().find(",\"fields\":{\"goods\":0,\"slot\":3,\"count\":1}"),
            std::string::npos)
      << peer.records().back();
  ASSERT_TRUE(client.pumpUntil([&] { return client.items.size() >= before + 2; }));
  EXPECT_EQ(idsOf({client.items[before], client.items[before + 1]}),
            (std::vector<uint16_t>{msg::kItemGet, msg::kItemGold}));
  EXPECT_TRUE(peer.problems().empty());
  EXPECT_FALSE(client.closed);
}

// A run that cannot post to the stand-in pulls the monster's death by its
// trigger file: a turn of the clock without the file sends nothing, the
// turn after the file appears sends the death, and later turns no second
// one (the region answer behind them arrives with one death before it).
TEST(LoginRoadWorldScriptTest, TheMonstersDeathFollowsItsTriggerFileOnce) {
  using orvix::testpeer::WorldScript;
  const std::string trigger = ::testing::TempDir() + "death-trigger-" + std::to_string(::getpid());
  std::remove(trigger.c_str());
  LoginRoadConfig config;
  config.othersAppear = true;
  config.worldScripts = {WorldScript::GameViewInput};
  config.deathTrigger = trigger;
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  ASSERT_EQ(scriptedWorld(client, peer, 2).size(), 2u);
  peer.tick();
  std::ofstream(trigger).put('1');
  peer.tick();
  peer.tick();
  std::remove(trigger.c_str());
  msg::RegionByPosition region;
  region.regionIndex = 2;
  const Bytes ask = encoded(region);
  ASSERT_TRUE(client.net->Send(ask.data(), static_cast<uint32_t>(ask.size()), true));
  ASSERT_TRUE(peer.step());
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kChangeRegion); }));
  const std::vector<uint16_t> ids = idsOf(client.game);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), uint16_t{1150}), 1);
  const auto death = std::find(ids.begin(), ids.end(), uint16_t{1150});
  ASSERT_LE(death + 4, ids.end());
  EXPECT_EQ(std::vector<uint16_t>(death, death + 4),
            (std::vector<uint16_t>{1150, 1119, 1128, 1132}));
  EXPECT_FALSE(client.closed);
}

// Asked for, the user's equipment (303: a sword at the weapon position, a
// helm at the helm's), inventory (305: a stack of 5, a second sword, a
// timed item, a loudspeaker) and money (357) follow the first map-loaded request and
// reach the inventory and the equipment, each whole for the client's
// decoders; a second map-loaded request brings them no more, and without
// the ask they never come.
TEST(LoginRoadInventoryTest, TheUsersItemsFollowTheFirstMapLoadedRequest) {
  LoginRoadConfig config;
  config.inventory = true;
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 4));
  ASSERT_TRUE(client.pumpUntil([&] { return client.items.size() >= 3; }));
  ASSERT_EQ(idsOf(client.items), (std::vector<uint16_t>{303, 305, 357}));
  for (const Bytes& message : client.items) EXPECT_TRUE(decodesWhole(message));

  struct Expected {
    uint32_t id;
    uint8_t slot;
    uint16_t count;
    int32_t time;
  };
  const auto check = [](const std::vector<zephrin::Item>& items,
                        const std::vector<Expected>& expected) {
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      // The record is packed: its fields are read by value.
      EXPECT_EQ(+items[i].nID, expected[i].id);
      EXPECT_EQ(items[i].cSlot, expected[i].slot);
      EXPECT_EQ(+items[i].wCountOrEndure, expected[i].count);
      EXPECT_EQ(+items[i].nTime, expected[i].time);
      EXPECT_FALSE(items[i].bFreeze);
    }
  };
  msg::ItemEquipList equipment;
  ASSERT_GT(
      msg::decode(client.items[0].data(), static_cast<uint32_t>(client.items[0].size()), equipment),
      0);
  check(equipment.items(), {{1001, 7, 100, 0}, {1002, 0, 60, 0}});
  msg::ItemInventory inventory;
  ASSERT_GT(
      msg::decode(client.items[1].data(), static_cast<uint32_t>(client.items[1].size()), inventory),
      0);
  EXPECT_EQ(inventory.listedBytes(), inventory.records.size());
  check(inventory.items(),
        {{1003, 0, 5, 0}, {1005, 1, 100, 0}, {1004, 2, 1, 1086400}, {1007, 4, 1, 0}});
  msg::ItemGold gold;
  ASSERT_GT(
      msg::decode(client.items[2].data(), static_cast<uint32_t>(client.items[2].size()), gold), 0);
  EXPECT_EQ(gold.money, 12345);

  const Bytes loaded = encoded(msg::MapLoaded{.afterEntry = 1});
  ASSERT_TRUE(client.net->Send(loaded.data(), static_cast<uint32_t>(loaded.size()), true));
  const Bytes ask = encoded(msg::RegionByPosition{});
  ASSERT_TRUE(client.net->Send(ask.data(), static_cast<uint32_t>(ask.size()), true));
  ASSERT_TRUE(peer.step());
  ASSERT_TRUE(peer.step());
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kChangeRegion); }));
  EXPECT_EQ(client.items.size(), 3u);
}

TEST(LoginRoadInventoryTest, WithoutTheAskTheUsersItemsNeverCome) {
  LoginRoadPeer peer(LoginRoadConfig{});
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 4));
  const Bytes ask = encoded(msg::RegionByPosition{});
  ASSERT_TRUE(client.net->Send(ask.data(), static_cast<uint32_t>(ask.size()), true));
  ASSERT_TRUE(peer.step());
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kChangeRegion); }));
  EXPECT_TRUE(client.items.empty());
}

// The inventory's move and drop requests and the equipment's option flags
// and camera choice reach the stand-in and are recorded as JSON lines like
// every other message, the option flags with their fields; one that its
// decoder refuses is a problem line.
TEST(LoginRoadInventoryTest, TheInventoryRequestsAreRecordedAndCheckedWhole) {
  LoginRoadPeer peer(LoginRoadConfig{});
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 4));
  struct Case {
    Bytes request;
    const char* recorded;
  } cases[] = {
      {encoded(msg::ItemMoveRequest{{.from = 0, .to = 4, .count = 0}}),
       "\"inner\":312,\"size\":6,\"hex\":\"380100040000\"}"},
      {encoded(msg::ItemDrop{.slot = 2}), "\"inner\":314,\"size\":3,\"hex\":\"3a0102\"}"},
      {encoded(msg::PlayerFlags{.low = 1, .high = 0x10000, .argument = 0}),
       "\"inner\":593,\"size\":11,\"hex\":\"5102010000000000010000\","
       "\"fields\":{\"low\":1,\"high\":65536,\"argument\":0}}"},
      {encoded(msg::SettingChoice{.value = 2}), "\"inner\":592,\"size\":3,\"hex\":\"500202\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recorded);
    ASSERT_TRUE(client.net->Send(c.request.data(), static_cast<uint32_t>(c.request.size()), true));
    ASSERT_TRUE(peer.step());
    EXPECT_EQ(peer.received().back().message, c.request);
    const std::string& line = peer.records().back();
    EXPECT_NE(line.find(c.recorded), std::string::npos) << line;
  }
  EXPECT_TRUE(peer.problems().empty());
  Bytes longer = cases[0].request;
  longer.push_back(0);
  ASSERT_TRUE(client.net->Send(longer.data(), static_cast<uint32_t>(longer.size()), true));
  ASSERT_TRUE(peer.step());
  EXPECT_EQ(peer.problems(),
            (std::vector<std::string>{"the inventory request (312) 38010004000000 is not whole"}));
}

// The skill-use request is recorded with its fields; one that is not
// whole is recorded bare.
TEST(LoginRoadSkillUseTest, TheSkillUseRequestIsRecordedWithItsFields) {
  LoginRoadPeer peer(LoginRoadConfig{});
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 4));
  msg::SkillUseRequest use;
  use.position[0] = 1.5f;
  use.facing[2] = -1.0f;
  use.casterKind = 1;
  use.skillId = 901;
  use.parameter = 0x10002;
  use.level = 3;
  use.targetType = 2;
  use.target = msg::Mpid{{40, 2}};
  use.point[1] = 8.0f;
  use.valueA = 4;
  use.valueB = 250;
  const Bytes whole = encoded(use);
  ASSERT_EQ(whole.size(), 59u);
  ASSERT_TRUE(client.net->Send(whole.data(), static_cast<uint32_t>(whole.size()), true));
  ASSERT_TRUE(peer.step());
  EXPECT_EQ(peer.received().back().message, whole);
  const std::string& line = peer.records().back();
  EXPECT_NE(line.find("\"inner\":1122,\"size\":59,"), std::string::npos) << line;
  EXPECT_NE(line.find(",\"fields\":{\"caster\":1,\"skill\":901,\"parameter\":65538,"
                      "\"level\":3,\"targetType\":2,\"target\":[40,2],\"a\":4,\"b\":250,"
                      "\"position\":[1.5,0,0],\"facing\":[0,0,-1],\"point\":[0,8,0]}}"),
            std::string::npos)
      << line;
  Bytes cut(whole.begin(), whole.end() - 1);
  ASSERT_TRUE(client.net->Send(cut.data(), static_cast<uint32_t>(cut.size()), true));
  ASSERT_TRUE(peer.step());
  EXPECT_EQ(peer.records().back().find("fields"), std::string::npos) << peer.records().back();
  EXPECT_TRUE(peer.problems().empty());
  EXPECT_FALSE(peer.sawUnreadable());
}

// The maps' bare requests are recorded by name; one with a byte after
// its id is recorded bare.
TEST(LoginRoadMapRequestTest, TheMapsBareRequestsAreRecordedByName) {
  LoginRoadPeer peer(LoginRoadConfig{});
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 4));
  struct Case {
    uint16_t id;
    const char* name;
  };
  for (const Case& c :
       {Case{656, "mallOpen"}, Case{1355, "factionPositions"}, Case{1357, "factionPositionsEnd"}}) {
    const Bytes bare{static_cast<uint8_t>(c.id & 0xFF), static_cast<uint8_t>(c.id >> 8)};
    ASSERT_TRUE(client.net->Send(bare.data(), static_cast<uint32_t>(bare.size()), true));
    ASSERT_TRUE(peer.step());
    const std::string& line = peer.records().back();
    EXPECT_NE(line.find(std::string(",\"fields\":{\"request\":\"") + c.name + "\"}"),
              std::string::npos)
        << line;
    Bytes longer = bare;
    longer.push_back(0);
    ASSERT_TRUE(client.net->Send(longer.data(), static_cast<uint32_t>(longer.size()), true));
    ASSERT_TRUE(peer.step());
    EXPECT_EQ(peer.records().back().find("fields"), std::string::npos) << peer.records().back();
  }
  EXPECT_FALSE(peer.sawUnreadable());
}

// The two chat requests are recorded with their fields, the team line
// inside its team route; a cut one is recorded bare.
TEST(LoginRoadChatTest, TheChatRequestsAreRecordedWithTheirFields) {
  LoginRoadPeer peer(LoginRoadConfig{});
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 4));
  msg::PlayerChatRequest line;
  line.channel = 3;
  std::strcpy(line.target, "bob");
  line.text = {'s', 'a', 'y', ' ', '"', 'h', 'i', '"', 0};
  const Bytes whole = encoded(line);
  ASSERT_TRUE(client.net->Send(whole.data(), static_cast<uint32_t>(whole.size()), true));
  ASSERT_TRUE(peer.step());
  EXPECT_NE(peer.records().back().find(",\"fields\":{\"channel\":3,\"target\":\"bob\",\"length\":9,"
                                       "\"text\":\"say \\\"hi\\\"\",\"links\":0}}"),
            std::string::npos)
      << peer.records().back();
  msg::TeamChatRequest team;
  std::strcpy(team.name, "Sample");
  team.text = {'g', 'o', 0};
  team.links = {4, 0, 1, 2};
  const Bytes teamBytes = encoded(team);
  ASSERT_TRUE(
      client.net->SendVia1053(teamBytes.data(), static_cast<uint32_t>(teamBytes.size()), true));
  ASSERT_TRUE(peer.step());
  EXPECT_NE(peer.records().back().find("{\"id\":1053,\"inner\":1135,"), std::string::npos)
      << peer.records().back();
  EXPECT_NE(peer.records().back().find(",\"fields\":{\"name\":\"Sample\",\"length\":3,"
                                       "\"text\":\"go\",\"links\":4}}"),
            std::string::npos)
      << peer.records().back();
  const Bytes cut(whole.begin(), whole.begin() + 40);
  ASSERT_TRUE(client.net->Send(cut.data(), static_cast<uint32_t>(cut.size()), true));
  ASSERT_TRUE(peer.step());
  EXPECT_EQ(peer.records().back().find("fields"), std::string::npos) << peer.records().back();
  EXPECT_FALSE(peer.sawUnreadable());
}

// A line that links an item is recorded with its block's first link: the
// one the other role's linked line carries names the sword at place 8.
TEST(LoginRoadChatTest, ALinkedLineIsRecordedWithItsFirstLink) {
  LoginRoadConfig config;
  config.othersAppear = true;
  config.worldScripts = {orvix::testpeer::WorldScript::Chat};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 4));
  msg::PlayerChat linked;
  for (const Bytes& message : peer.scriptMessages(orvix::testpeer::WorldScript::Chat))
    if (msg::decode(message.data(), static_cast<uint32_t>(message.size()), linked) >= 0 &&
        !linked.links.empty())
      break;
  ASSERT_FALSE(linked.links.empty());
  msg::PlayerChatRequest line;
  line.text = {'s', 'e', 'e', ' ', 0};
  line.links = linked.links;
  const Bytes bytes = encoded(line);
  ASSERT_TRUE(client.net->Send(bytes.data(), static_cast<uint32_t>(bytes.size()), true));
  ASSERT_TRUE(peer.step());
  EXPECT_NE(peer.records().back().find(",\"links\":" + std::to_string(linked.links.size()) +
                                       ",\"first\":{\"type\":0,\"position\":8,\"item\":1001}}"),
            std::string::npos)
      << peer.records().back();
  EXPECT_FALSE(peer.sawUnreadable());
}

// The local player's five ability reports are recorded with their fields
// and answered with nothing; one that does not decode has null fields.
TEST(LoginRoadAbilityReportTest, TheReportsAreLoggedWithTheirFields) {
  LoginRoadPeer peer(LoginRoadConfig{});
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 4));
  const float position[3] = {1, 2, 3}, facing[3] = {0, 0, 1};
  msg::AbilityReport use{.ability = 16};
  msg::RunReport run{.ability = 15, .moveAngle = 0.5f, .speed = 3.5f};
  msg::RunToPosReport toPos{.ability = 12, .force = 1};
  msg::TurnReport turn{.ability = 13, .turn = -0.25f};
  msg::JumpReport jump{.first = 7, .second = 8, .third = 9};
  for (int i = 0; i < 3; ++i) {
    use.position[i] = run.position[i] = toPos.position[i] = turn.position[i] = jump.position[i] =
        position[i];
    use.direction[i] = run.direction[i] = turn.direction[i] = jump.direction[i] = facing[i];
    toPos.destination[i] = position[i] + 3;
  }
  Bytes shortRun = encoded(run);
  shortRun.pop_back();
  struct Case {
    Bytes report;
    const char* fields;
  } cases[] = {
      {encoded(use), R"("fields":{"ability":16,"position":[1,2,3],"direction":[0,0,1]}})"},
      {encoded(run),
       R"("fields":{"ability":15,"position":[1,2,3],"direction":[0,0,1],"moveAngle":0.5,)"
       R"("speed":3.5,"last":0}})"},
      {encoded(toPos),
       R"("fields":{"ability":12,"position":[1,2,3],"destination":[4,5,6],"force":1}})"},
      {encoded(turn),
       R"("fields":{"ability":13,"position":[1,2,3],"direction":[0,0,1],"turn":-0.25}})"},
      {encoded(jump),
       R"("fields":{"first":7,"position":[1,2,3],"direction":[0,0,1],"second":8,"third":9}})"},
      {shortRun, R"("fields":null})"},
  };
  const size_t seenBefore = client.seen.size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    ASSERT_TRUE(client.net->Send(c.report.data(), static_cast<uint32_t>(c.report.size()), true));
    ASSERT_TRUE(peer.step());
    EXPECT_EQ(peer.received().back().message, c.report);
    const std::string& line = peer.records().back();
    EXPECT_NE(line.find(std::string("\",") + c.fields), std::string::npos) << line;
  }
  // A request that is answered comes back after any answer to the reports.
  const Bytes ask = encoded(msg::RegionByPosition{});
  ASSERT_TRUE(client.net->Send(ask.data(), static_cast<uint32_t>(ask.size()), true));
  ASSERT_TRUE(peer.step());
  ASSERT_TRUE(client.pumpUntil(
      [&] { return client.seen.size() > seenBefore && client.seen.back() == msg::kChangeRegion; }));
  EXPECT_EQ(
      std::vector<uint16_t>(client.seen.begin() + static_cast<long>(seenBefore), client.seen.end()),
      std::vector<uint16_t>{msg::kChangeRegion});
  EXPECT_TRUE(peer.problems().empty());
}

TEST(LoginRoadScramblerTest, TenThousandFramesEachWayAcrossSeedChanges) {
  LoginRoadConfig config;
  config.encrypt = true;
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), true);
  ASSERT_TRUE(client.net->ConnectToServer(1, 0));
  ASSERT_TRUE(peer.accept());
  ASSERT_TRUE(client.pumpUntil([&] { return client.connected; }));
  ASSERT_TRUE(peer.step());  // the login; the role list goes back
  ASSERT_TRUE(client.pumpUntil([&] { return client.roles == 1; }));

  constexpr int kRounds = 100, kPerRound = 100;
  uint32_t seed = 0x1000;
  size_t expectedProbes = 0, clientSent = 0;
  for (int round = 0; round < kRounds; ++round) {
    // The stand-in changes the seed in turn with 953, 1034 and 82.
    ++seed;
    const size_t seenBefore = client.seen.size();
    if (round % 3 == 0) {
      msg::GuardPassword guard;
      guard.seed = seed;
      guard.token = config.token;
      ASSERT_TRUE(peer.sendMessage(encoded(guard)));
      peer.takeSeed(seed);
    } else if (round % 3 == 1) {
      msg::RoleList list;
      list.seed = seed;
      list.token = config.token;
      ASSERT_TRUE(peer.sendMessage(encoded(list)));
      peer.takeSeed(seed);
    } else {
      ASSERT_TRUE(peer.sendMessage(encoded(msg::GatewayConnect{.seed = seed, .tick = 0})));
      peer.takeGatewaySeed(seed);
    }
    for (int i = 0; i < kPerRound; ++i) {
      Bytes message(4 + (round * 7 + i) % 60, static_cast<uint8_t>(round + i));
      message[0] = kRoadProbe & 0xFF;
      message[1] = kRoadProbe >> 8;
      ASSERT_TRUE(peer.sendMessage(message));
    }
    expectedProbes += kPerRound;
    ASSERT_TRUE(client.pumpUntil([&] {
      return client.probes.size() == expectedProbes && client.seen.size() > seenBefore;
    })) << "round "
        << round;
    // The client answers with frames and a keep-alive in between.
    for (int i = 0; i < kPerRound; ++i) {
      if (i == kPerRound / 2) client.net->KeepAlive(61.0f);
      Bytes message(3 + (round + i * 5) % 70, static_cast<uint8_t>(i * 3 + round));
      message[0] = kRoadProbe & 0xFF;
      message[1] = kRoadProbe >> 8;
      ASSERT_TRUE(client.net->Send(message.data(), static_cast<uint32_t>(message.size()), false));
      ++clientSent;
    }
    const size_t want = peer.received().size() + kPerRound + 1;
    ASSERT_TRUE(peer.serve([&] { return peer.received().size() >= want; })) << "round " << round;
  }
  EXPECT_EQ(clientSent, 10000u);
  EXPECT_EQ(client.probes.size(), 10000u);
  // Every frame decodes to what was sent.
  size_t index = 0;
  for (int round = 0; round < kRounds; ++round)
    for (int i = 0; i < kPerRound; ++i, ++index) {
      Bytes message(4 + (round * 7 + i) % 60, static_cast<uint8_t>(round + i));
      message[0] = kRoadProbe & 0xFF;
      message[1] = kRoadProbe >> 8;
      ASSERT_EQ(client.probes[index], message) << round << "/" << i;
    }
  size_t probeIndex = 0;
  int round = 0, i = 0;
  for (const auto& got : peer.received()) {
    if (got.id != kRoadProbe) continue;
    Bytes message(3 + (round + i * 5) % 70, static_cast<uint8_t>(i * 3 + round));
    message[0] = kRoadProbe & 0xFF;
    message[1] = kRoadProbe >> 8;
    ASSERT_EQ(got.message, message) << round << "/" << i;
    ++probeIndex;
    if (++i == kPerRound) {
      i = 0;
      ++round;
    }
  }
  EXPECT_EQ(probeIndex, 10000u);
  EXPECT_EQ(peer.keepAlives(), 100u);
  EXPECT_FALSE(peer.sawUnreadable());
}

}  // namespace
}  // namespace cvgame::road::test

namespace cvgame::road::test {
namespace {

// The stand-in as a program: it prints its port, answers the login road
// and prints every frame it got as a JSON line, and ends by itself once
// the client has gone.
TEST(LoginRoadProgramTest, ProgramRecordsTheLoginRoadAsJsonLines) {
  const std::string command = std::string(GAME_SERVER_PEER_TOOL) +
                              " --login-road --seconds 10 --encrypt --account sample"
                              " --password sample";
  FILE* program = popen(command.c_str(), "r");
  ASSERT_NE(program, nullptr);
  char line[4096];
  ASSERT_NE(std::fgets(line, sizeof line, program), nullptr);
  const int port = std::atoi(line);
  ASSERT_GT(port, 0);
  std::vector<std::string> lines;
  {
    RoadClient client(static_cast<uint16_t>(port), true);
    ASSERT_TRUE(client.net->ConnectToServer(1, 0));
    ASSERT_TRUE(client.pumpUntil([&] { return client.roles == 1; }));
    client.net->KeepAlive(61.0f);
    for (int i = 0; i < 2 && std::fgets(line, sizeof line, program) != nullptr; ++i)
      lines.emplace_back(line);
    client.net->Disconnect();
  }
  // Once the client has gone the program ends by itself.
  while (std::fgets(line, sizeof line, program) != nullptr) lines.emplace_back(line);
  EXPECT_EQ(pclose(program), 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("{\"id\":1,\"inner\":1,\"size\":66,", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("{\"id\":81,\"inner\":81,\"size\":10,", 0), 0u) << lines[1];
}

// A program that refuses its arguments: it ends with 3 before it prints a
// port.
void ExpectRefusedBeforeListening(FILE* program) {
  ASSERT_NE(program, nullptr);
  char line[64];
  EXPECT_EQ(std::fgets(line, sizeof line, program), nullptr);
  const int status = pclose(program);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
}

// Script files: the world extras, the user's items and a scripted close
// reach the client through the program; a script with a stage the road has not, or a world
// script it does not know, is refused.
TEST(LoginRoadProgramTest, ScriptFilesDriveTheProgram) {
  orvix::test::TempDir folder;
  const std::string extras = (folder.path() / "extras.txt").string();
  const std::string close = (folder.path() / "close.txt").string();
  const std::string bad = (folder.path() / "bad.txt").string();
  std::ofstream(extras)
      << "# the cap and a teleport\nworld_extras=1386,280\nmax_level=70\nmap=9\naction_bars=1\n"
      << "inventory=1\n";
  std::ofstream(close) << "close_stage=3\n";
  std::ofstream(bad) << "close_stage=9\n";
  const std::string badScript = (folder.path() / "bad_script.txt").string();
  std::ofstream(badScript) << "world_scripts=moves,dance\n";
  auto start = [](const std::string& script) {
    const std::string command = std::string(GAME_SERVER_PEER_TOOL) +
                                " --login-road --seconds 10 --script " + script + " 2>/dev/null";
    return popen(command.c_str(), "r");
  };
  char line[4096];
  // Runs the program with a script, logs in, asks to enter the world and
  // waits for what the script makes the client see.
  auto enterWith = [&](const std::string& script, const std::function<void(RoadClient&)>& check) {
    FILE* program = start(script);
    ASSERT_NE(program, nullptr);
    ASSERT_NE(std::fgets(line, sizeof line, program), nullptr);
    {
      RoadClient client(static_cast<uint16_t>(std::atoi(line)), false);
      ASSERT_TRUE(client.net->ConnectToServer(1, 0));
      ASSERT_TRUE(client.pumpUntil([&] { return client.roles == 1; }));
      const Bytes request = encoded(msg::EnterWorld{});
      ASSERT_TRUE(
          client.net->SendVia1019(request.data(), static_cast<uint32_t>(request.size()), true));
      check(client);
      client.net->Disconnect();
    }
    while (std::fgets(line, sizeof line, program) != nullptr) {
    }
    EXPECT_EQ(pclose(program), 0);
  };
  enterWith(extras, [](RoadClient& client) {
    ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kSpeedBarList); }));
    EXPECT_TRUE(client.sawId(msg::kTeleport));
    EXPECT_EQ(client.maxLevel, 70);
    EXPECT_EQ(client.teleportMap, 9);
    const Bytes loaded = encoded(msg::MapLoaded{.afterEntry = 1});
    ASSERT_TRUE(client.net->Send(loaded.data(), static_cast<uint32_t>(loaded.size()), true));
    ASSERT_TRUE(client.pumpUntil([&] { return client.items.size() >= 3; }));
    EXPECT_EQ(idsOf(client.items), (std::vector<uint16_t>{303, 305, 357}));
  });
  enterWith(close, [](RoadClient& client) {
    ASSERT_TRUE(client.pumpUntil([&] { return client.closed; }));
    EXPECT_FALSE(client.sawId(msg::kPlayerLogin));
  });
  ExpectRefusedBeforeListening(start(bad));
  ExpectRefusedBeforeListening(start(badScript));
}

// A world script on cue: --trigger titles=FILE holds the titles back at
// the first map-loaded request (the region's answer to a later request
// comes first) and sends them once the file exists, once only; a trigger
// that names no world script or no file is refused before the program
// listens.
TEST(LoginRoadProgramTest, ATriggeredWorldScriptGoesOutOnceItsFileExists) {
  orvix::test::TempDir folder;
  const std::string cue = (folder.path() / "titles.cue").string();
  auto start = [](const std::string& trigger) {
    const std::string command = std::string(GAME_SERVER_PEER_TOOL) +
                                " --login-road --seconds 20 --trigger '" + trigger +
                                "' 2>/dev/null";
    return popen(command.c_str(), "r");
  };
  auto titlesSeen = [](const RoadClient& client) {
    const std::vector<uint16_t> ids = idsOf(client.items);
    return std::count_if(ids.begin(), ids.end(), [](uint16_t id) {
      return id == msg::kTitleAdd || id == msg::kTitleSelect;
    });
  };
  auto regionsSeen = [](const RoadClient& client) {
    return std::count(client.seen.begin(), client.seen.end(), msg::kChangeRegion);
  };
  FILE* program = start("titles=" + cue);
  ASSERT_NE(program, nullptr);
  char line[4096];
  ASSERT_NE(std::fgets(line, sizeof line, program), nullptr);
  {
    RoadClient client(static_cast<uint16_t>(std::atoi(line)), false);
    ASSERT_TRUE(client.net->ConnectToServer(1, 0));
    ASSERT_TRUE(client.pumpUntil([&] { return client.roles == 1; }));
    const Bytes enter = encoded(msg::EnterWorld{});
    ASSERT_TRUE(client.net->SendVia1019(enter.data(), static_cast<uint32_t>(enter.size()), true));
    ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kPlayerLogin); }));
    const Bytes loaded = encoded(msg::MapLoaded{.afterEntry = 1});
    const Bytes region = encoded(msg::RegionByPosition{});
    auto askRegion = [&](long answers) {
      ASSERT_TRUE(client.net->Send(region.data(), static_cast<uint32_t>(region.size()), true));
      ASSERT_TRUE(client.pumpUntil([&] { return regionsSeen(client) == answers; }));
    };
    ASSERT_TRUE(client.net->Send(loaded.data(), static_cast<uint32_t>(loaded.size()), true));
    ASSERT_NO_FATAL_FAILURE(askRegion(1));
    EXPECT_EQ(titlesSeen(client), 0);
    std::ofstream(cue) << "go\n";
    ASSERT_TRUE(client.pumpUntil([&] { return titlesSeen(client) == 3; }));
    EXPECT_EQ(idsOf(client.items),
              (std::vector<uint16_t>{msg::kTitleAdd, msg::kTitleAdd, msg::kTitleSelect}));
    // The file stays; the script does not go again.
    ASSERT_NO_FATAL_FAILURE(askRegion(2));
    ASSERT_NO_FATAL_FAILURE(askRegion(3));
    EXPECT_EQ(titlesSeen(client), 3);
    client.net->Disconnect();
  }
  while (std::fgets(line, sizeof line, program) != nullptr) {
  }
  EXPECT_EQ(pclose(program), 0);
  for (const std::string& bad :
       std::vector<std::string>{"dance=" + cue, "titles", "titles=", "=" + cue}) {
    SCOPED_TRACE(bad);
    ExpectRefusedBeforeListening(start(bad));
  }
}

// The move-event registers' link: the clear message's row answers handled,
// and a move-event message leaves through the connection, wrapped in a
// relay message in the world. (Unlinked, the row answers "not handled" with
// one line per process, which the handler table's own test counts.)
TEST(MoveEventLinkTest, TheClearRowAndTheMoveMessagesGoThroughTheConnection) {
  LoginRoadConfig config;
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  const handlers::MessageRow* row = handlers::findRow(1402);
  ASSERT_NE(row, nullptr);
  const uint8_t clear[2] = {0x7A, 0x05};
  handlers::LinkMoveEvents(*client.net);
  EXPECT_TRUE(handlers::processRow(*row, nullptr, clear, sizeof clear));

  ASSERT_TRUE(driveRoad(client, peer, 3));
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kPlayerLogin); }));
  const Bytes move = {0x4F, 0x05, 1, 2, 3, 4, 5, 6, 7, 8, 1, 0};
  cvdata::PlayerMoveRegisterMgr::getInstance().send(move.data(),
                                                    static_cast<uint32_t>(move.size()));
  ASSERT_TRUE(peer.serve([&] { return peer.received().back().inner == 1359; }));
  EXPECT_EQ(peer.received().back().id, msg::kRelay);
  EXPECT_EQ(peer.received().back().message, move);

  handlers::UnlinkMoveEvents();
}

// The role list's slots come from --roles; a list that is not distinct
// slots of the list's range is refused before the program listens.
TEST(LoginRoadProgramTest, TheRolesOptionGivesTheRoleListsSlots) {
  auto start = [](const std::string& roles) {
    const std::string command = std::string(GAME_SERVER_PEER_TOOL) +
                                " --login-road --seconds 10 --roles '" + roles + "' 2>/dev/null";
    return popen(command.c_str(), "r");
  };
  char line[4096];
  struct SlotsCase {
    const char* roles;
    std::vector<uint8_t> slots;
  };
  for (const SlotsCase& c : {SlotsCase{"0,1", {0, 1}}, SlotsCase{"3,0,4", {3, 0, 4}}}) {
    SCOPED_TRACE(c.roles);
    FILE* program = start(c.roles);
    ASSERT_NE(program, nullptr);
    ASSERT_NE(std::fgets(line, sizeof line, program), nullptr);
    {
      RoadClient client(static_cast<uint16_t>(std::atoi(line)), false);
      ASSERT_TRUE(client.net->ConnectToServer(1, 0));
      ASSERT_TRUE(client.pumpUntil([&] { return client.roles == c.slots.size(); }));
      EXPECT_EQ(client.roleSlots, c.slots);
      client.net->Disconnect();
    }
    while (std::fgets(line, sizeof line, program) != nullptr) {
    }
    EXPECT_EQ(pclose(program), 0);
  }
  for (const char* bad : {"", "0,0", "5", "0,", ",1", "01", "-1", "a"}) {
    SCOPED_TRACE(bad);
    ExpectRefusedBeforeListening(start(bad));
  }
}

// A port nothing listens on: the connection fails and the client hears it.
TEST(LoginRoadProgramTest, AClosedPortFailsTheConnection) {
  const std::string command = std::string(GAME_SERVER_PEER_TOOL) + " --closed-port";
  FILE* program = popen(command.c_str(), "r");
  ASSERT_NE(program, nullptr);
  char line[64];
  ASSERT_NE(std::fgets(line, sizeof line, program), nullptr);
  EXPECT_EQ(pclose(program), 0);
  const int port = std::atoi(line);
  ASSERT_GT(port, 0);
  RoadClient client(static_cast<uint16_t>(port), false);
  ASSERT_TRUE(client.net->ConnectToServer(1, 0));
  ASSERT_TRUE(client.pumpUntil([&] { return client.closed; }));
  EXPECT_FALSE(client.connected);
  EXPECT_TRUE(client.seen.empty());
}

}  // namespace
}  // namespace cvgame::road::test

namespace cvgame::road::test {
namespace {

using orvix::testpeer::kShowcaseLegMs;
using orvix::testpeer::ShowcasePlaces;

template <typename Message>
Message decodedAs(const Bytes& bytes) {
  Message message;
  EXPECT_EQ(msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), message),
            static_cast<int>(bytes.size()));
  return message;
}

bool samePlace(const float (&a)[3], const float (&b)[3]) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// A frame the client reads after everything the stand-in sent before it.
Bytes roadProbe() { return {kRoadProbe & 0xFF, kRoadProbe >> 8, 0}; }

// The game's messages that arrive until the stand-in's next probe.
std::vector<Bytes> gameUntilProbe(RoadClient& client, LoginRoadPeer& peer) {
  const size_t before = client.game.size(), probes = client.probes.size();
  if (!peer.sendMessage(roadProbe()) ||
      !client.pumpUntil([&] { return client.probes.size() > probes; }))
    return {Bytes{}};
  return {client.game.begin() + static_cast<std::ptrdiff_t>(before), client.game.end()};
}

// Sends a request and checks the stand-in's record of it: the fields of
// its line, or none (nullptr: recorded bare).
void sendRecorded(RoadClient& client, LoginRoadPeer& peer, const Bytes& bytes, const char* fields) {
  ASSERT_TRUE(client.net->Send(bytes.data(), static_cast<uint32_t>(bytes.size()), true));
  ASSERT_TRUE(peer.step());
  const std::string& line = peer.records().back();
  if (fields != nullptr)
    EXPECT_NE(line.find(fields), std::string::npos) << line;
  else
    EXPECT_EQ(line.find("fields"), std::string::npos) << line;
}

// A request that a world script records: its bytes, the fields of its
// record line (nullptr: recorded bare) and the answers it gets, in order.
struct ScriptRequest {
  const char* name;
  Bytes bytes;
  const char* fields;
  std::vector<Bytes> answers;
};

// Sends each request and checks the stand-in's record of it and the
// answers meanwhile, each decoding whole: those that reach `collected` (the
// test's own targets), then the game's. `other`, a stand-in without the
// script, answers none of them.
void expectScriptRequests(RoadClient& client, LoginRoadPeer& peer,
                          const std::vector<Bytes>& collected,
                          const std::vector<ScriptRequest>& requests, const LoginRoadPeer* other) {
  for (const ScriptRequest& r : requests) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(sendRecorded(client, peer, r.bytes, r.fields));
    const size_t before = collected.size();
    const std::vector<Bytes> game = gameUntilProbe(client, peer);
    std::vector<Bytes> answers(collected.begin() + static_cast<std::ptrdiff_t>(before),
                               collected.end());
    answers.insert(answers.end(), game.begin(), game.end());
    EXPECT_EQ(answers, r.answers);
    for (const Bytes& answer : answers) EXPECT_TRUE(decodesWhole(answer));
    if (other != nullptr)
      EXPECT_TRUE(other->scriptAnswers(static_cast<uint16_t>(r.bytes[0] | r.bytes[1] << 8), r.bytes)
                      .empty());
  }
}

// The user's MPID (the world entry's) and the walking role's.
constexpr msg::Mpid kUserMpid{{42, 1}};
constexpr msg::Mpid kWalkerMpid{{orvix::testpeer::kOtherRole, 1}};

// The showcase after the first map-loaded request: the walking role at
// its first corner, the NPC with the state effect and the monster (the
// field's twins on map 1, the valley's own on map 4) at their places
// around the spawn point, on the valley the banker far off (20 from the
// spawn point), the user's pet shown beside the user, given its follow
// offset and renamed; each message decodes whole. The role's detail
// request is answered with its detail pack. Without the showcase nothing
// of it is sent.
TEST(LoginRoadShowcaseTest, TheOthersComeIntoViewAroundTheSpawnPointAfterTheMapLoads) {
  struct Case {
    int16_t map;
    float spawn[3];
    uint32_t stateNpc, monster, pet;
    bool farNpc;
  };
  for (const Case& c : {Case{1, {10.0f, 0.0f, 10.0f}, 2011, 2012, 3101, false},
                        Case{4, {64.0f, 0.0f, 64.0f}, 2001, 2002, 3103, true}}) {
    SCOPED_TRACE(c.map);
    LoginRoadConfig config;
    config.showcase = true;
    config.mapId = c.map;
    std::memcpy(config.position, c.spawn, sizeof config.position);
    LoginRoadPeer peer(config);
    RoadClient client(peer.port(), false);
    ASSERT_TRUE(driveRoad(client, peer, 4));
    // The entry came before the map-loaded request.
    const std::vector<Bytes> got = gameUntilProbe(client, peer);
    std::vector<uint16_t> ids{282, 243, 243, 207, 215, 211};
    if (c.farNpc) ids.insert(ids.begin() + 3, 243);
    ASSERT_EQ(idsOf(got), ids);
    for (size_t k = 0; k < got.size(); ++k) EXPECT_TRUE(decodesWhole(got[k])) << k;
    const ShowcasePlaces places = peer.showcasePlaces();
    EXPECT_EQ(places.farNpcShown, c.farNpc);
    const size_t petAt = c.farNpc ? 4 : 3;
    if (c.farNpc) {
      const auto far = decodedAs<msg::NpcAppear>(got[3]);
      EXPECT_EQ(far.npcId, orvix::testpeer::kValleyFarNpc);
      EXPECT_EQ(far.npc, orvix::testpeer::kFarNpcMpid);
      EXPECT_EQ(far.state, 2);  // idle
      EXPECT_TRUE(samePlace(far.position, places.farNpc));
      EXPECT_FLOAT_EQ(std::hypot(places.farNpc[0] - c.spawn[0], places.farNpc[2] - c.spawn[2]),
                      20.0f);
      EXPECT_EQ(places.farNpc[1], c.spawn[1]);
    }
    const auto walker = decodedAs<msg::PlayerOtherAppear>(got[0]);
    EXPECT_EQ(walker.player, kWalkerMpid);
    EXPECT_TRUE(samePlace(walker.position, places.corners[0]));
    const auto stateNpc = decodedAs<msg::NpcAppear>(got[1]);
    const auto monster = decodedAs<msg::NpcAppear>(got[2]);
    EXPECT_EQ(stateNpc.npcId, c.stateNpc);
    EXPECT_EQ(monster.npcId, c.monster);
    EXPECT_EQ(stateNpc.npc, orvix::testpeer::kStateNpcMpid);
    EXPECT_EQ(monster.npc, orvix::testpeer::kMonsterMpid);
    EXPECT_EQ(stateNpc.state, orvix::testpeer::kShowcaseEffectState);
    EXPECT_EQ(monster.state, 2);  // idle
    EXPECT_TRUE(samePlace(stateNpc.position, places.stateNpc));
    EXPECT_TRUE(samePlace(monster.position, places.monster));
    // Every place a few units from the spawn point, on its height, and
    // none on another.
    std::vector<const float*> spots = {places.stateNpc, places.monster};
    for (const auto& corner : places.corners) spots.push_back(corner);
    for (size_t a = 0; a < spots.size(); ++a) {
      const float dx = spots[a][0] - c.spawn[0], dz = spots[a][2] - c.spawn[2];
      EXPECT_GT(std::hypot(dx, dz), 1.0f) << a;
      EXPECT_LT(std::hypot(dx, dz), 12.0f) << a;
      EXPECT_EQ(spots[a][1], c.spawn[1]) << a;
      for (size_t b = a + 1; b < spots.size(); ++b)
        EXPECT_GT(std::hypot(spots[a][0] - spots[b][0], spots[a][2] - spots[b][2]), 1.0f)
            << a << "/" << b;
    }
    const auto pet = decodedAs<msg::PetShow>(got[petAt]);
    EXPECT_EQ(pet.owner, kUserMpid);
    EXPECT_EQ(pet.monsterId, c.pet);
    EXPECT_FALSE(msg::isSecondPetPosition(pet.position));
    EXPECT_EQ(pet.nameText(), "Pip");
    EXPECT_TRUE(samePlace(pet.offset, places.petOffset));
    const auto follow = decodedAs<msg::PetMove>(got[petAt + 1]);
    EXPECT_EQ(follow.owner, kUserMpid);
    EXPECT_EQ(follow.mode, 1);
    EXPECT_TRUE(samePlace(follow.offset, places.petOffset));
    const auto rename = decodedAs<msg::PetNameChange>(got[petAt + 2]);
    EXPECT_EQ(rename.owner, kUserMpid);
    EXPECT_EQ(rename.name, "Pip the Bold");
    // The walking role's detail.
    const Bytes ask = encoded(msg::RequestAppearDetail{.databaseId = orvix::testpeer::kOtherRole});
    ASSERT_TRUE(client.net->Send(ask.data(), static_cast<uint32_t>(ask.size()), true));
    ASSERT_TRUE(peer.step());
    EXPECT_EQ(idsOf(gameUntilProbe(client, peer)), (std::vector<uint16_t>{1327}));
    // A second map-loaded request brings nothing again.
    const Bytes loaded = encoded(msg::MapLoaded{.afterEntry = 1});
    ASSERT_TRUE(client.net->Send(loaded.data(), static_cast<uint32_t>(loaded.size()), true));
    ASSERT_TRUE(peer.step());
    EXPECT_EQ(gameUntilProbe(client, peer), std::vector<Bytes>{});
  }
  LoginRoadPeer plain{LoginRoadConfig{}};
  RoadClient client(plain.port(), false);
  ASSERT_TRUE(driveRoad(client, plain, 4));
  plain.tick();
  EXPECT_EQ(gameUntilProbe(client, plain), std::vector<Bytes>{});
}

// The walk by the injected clock: a leg is due every 3 s from the first
// map-loaded request, each the role's run (1145, the sample's RunToPos)
// from one corner to the next, round the loop; nothing before its time,
// one leg a call, and a late call does not send the legs it missed in a
// burst.
TEST(LoginRoadShowcaseTest, TheWalkRunsCornerToCornerAtTheInjectedTimes) {
  uint64_t now = 50000;
  LoginRoadConfig config;
  config.showcase = true;
  LoginRoadPeer peer(config);
  peer.setClock([&now] { return now; });
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 4));
  ASSERT_EQ(gameUntilProbe(client, peer).size(), 6u);
  const ShowcasePlaces places = peer.showcasePlaces();
  struct Tick {
    uint64_t afterMs;  // after the map-loaded request
    int leg;           // the leg sent, -1 none
  };
  const Tick ticks[] = {{0, -1},    {2999, -1},  {3000, 0},   {3000, -1}, {5999, -1},
                        {6000, 1},  {9000, 2},   {12000, 3},  {15000, 4}, {15001, -1},
                        {40000, 5}, {40001, -1}, {42999, -1}, {43000, 6}};
  for (const Tick& t : ticks) {
    SCOPED_TRACE(t.afterMs);
    now = 50000 + t.afterMs;
    peer.tick();
    const std::vector<Bytes> got = gameUntilProbe(client, peer);
    if (t.leg < 0) {
      EXPECT_EQ(got, std::vector<Bytes>{});
      continue;
    }
    ASSERT_EQ(idsOf(got), (std::vector<uint16_t>{1145}));
    const size_t leg = static_cast<size_t>(t.leg);
    const auto run = decodedAs<msg::AbilityUseRunToPos>(got[0]);
    EXPECT_EQ(run.ability, orvix::testpeer::kShowcaseRunToPos);
    EXPECT_EQ(run.player, kWalkerMpid);
    EXPECT_TRUE(samePlace(run.position, places.corners[leg % 4]));
    EXPECT_TRUE(samePlace(run.destination, places.corners[(leg + 1) % 4]));
    EXPECT_TRUE(decodesWhole(got[0]));
  }
  // The legs are a few units long (a second or two at the role's run
  // speed of 3).
  for (size_t k = 0; k < 4; ++k) {
    const float* a = places.corners[k];
    const float* b = places.corners[(k + 1) % 4];
    const float length = std::hypot(a[0] - b[0], a[2] - b[2]);
    EXPECT_GE(length, 1.5f) << k;
    EXPECT_LE(length, 3.0f * kShowcaseLegMs / 1000.0f - 3.0f) << k;
  }
}

// The Skills script: the user's list (220: skill 1 at level 1 in slot 0,
// skill 2 at level 2 in slot 1, skill 3 in slot 5) follows the first
// map-loaded request; three seconds later by the injected clock, and not
// before, skill 2 reaches level 3 and skill 4 is learned in slot 2 (two
// 386), once. Each decodes whole. The client's action-bar set request
// (241) is recorded, and a cut one is a problem line.
TEST(LoginRoadWorldScriptTest, TheSkillsScriptListsTheSkillsAndTeachesTwoMoreLater) {
  using orvix::testpeer::WorldScript;
  uint64_t now = 80000;
  LoginRoadConfig config;
  config.othersAppear = true;
  config.worldScripts = {WorldScript::Skills};
  LoginRoadPeer peer(config);
  peer.setClock([&now] { return now; });
  RoadClient client(peer.port(), false);
  const std::vector<Bytes> got = scriptedWorld(client, peer, 1);
  ASSERT_EQ(idsOf(got), (std::vector<uint16_t>{220}));
  EXPECT_TRUE(decodesWhole(got[0]));
  const auto list = decodedAs<msg::SkillList>(got[0]);
  using Skill = std::vector<int>;  // slot, skill, level
  std::vector<Skill> listed;
  for (const zephrin::SkillData& record : list.records)
    listed.push_back({record._cPos, record._wSkillID, record._cLevel});
  EXPECT_EQ(listed, (std::vector<Skill>{{0, 1, 1}, {1, 2, 2}, {5, 3, 1}}));

  struct Tick {
    uint64_t afterMs;
    bool learns;
  };
  for (const Tick& t : {Tick{0, false}, Tick{2999, false}, Tick{3000, true}, Tick{9000, false}}) {
    SCOPED_TRACE(t.afterMs);
    now = 80000 + t.afterMs;
    peer.tick();
    const std::vector<Bytes> learned = gameUntilProbe(client, peer);
    if (!t.learns) {
      EXPECT_EQ(learned, std::vector<Bytes>{});
      continue;
    }
    ASSERT_EQ(idsOf(learned), (std::vector<uint16_t>{386, 386}));
    EXPECT_EQ(learned, peer.skillLearnMessages());
    std::vector<Skill> skills;
    for (const Bytes& message : learned) {
      EXPECT_TRUE(decodesWhole(message));
      const auto learn = decodedAs<msg::SkillLearn>(message);
      skills.push_back({learn.slot, learn.skillId, learn.level});
    }
    EXPECT_EQ(skills, (std::vector<Skill>{{1, 2, 3}, {2, 4, 1}}));
  }

  msg::SpeedBarSet set;
  set.entry._cPos = 3;
  set.entry._cType = 1;
  set.entry._wSkillId = 2;
  set.entry._cSkillLvl = 3;
  set.entry._cFrom = 7;
  const Bytes request = encoded(set);
  ASSERT_EQ(request, (Bytes{0xF1, 0x00, 3, 1, 2, 0, 3, 7, 0, 0, 0, 0}));
  for (const Bytes& sent : {request, Bytes(request.begin(), request.end() - 1)}) {
    ASSERT_TRUE(client.net->Send(sent.data(), static_cast<uint32_t>(sent.size()), true));
    ASSERT_TRUE(peer.step());
    EXPECT_EQ(peer.received().back().inner, msg::kSpeedBarSet);
    EXPECT_EQ(peer.received().back().message, sent);
  }
  EXPECT_EQ(peer.problems(),
            (std::vector<std::string>{
                "an action-bar set request (241) of 11 bytes that its decoder refuses"}));
  EXPECT_FALSE(client.closed);
}

// The stall script: asked for the other role's detail, the stand-in sends
// it (1327) in the stall state with the stall's name and the hat at the
// head position, and the switch bit that lets the head item show through
// an empty fashion one; then the role's fashion set (340, set 1). Its
// stall's end (502) names the role. Without the script the detail holds
// neither section, and the state and the switch word stay 0.
TEST(LoginRoadWorldScriptTest, TheStallScriptsDetailKeepsAStallAndAHatAndShowsTheFashionSet) {
  using orvix::testpeer::WorldScript;
  // The detail's head: the state and the switch word's first half.
  constexpr size_t kStateAt = 26, kSwitchAt = 35;
  LoginRoadConfig config;
  config.othersAppear = true;
  config.worldScripts = {WorldScript::Stall};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  const std::vector<Bytes> after = questionAfterDetail(client, peer, msg::kEquipChange);
  ASSERT_EQ(idsOf(after), (std::vector<uint16_t>{1327, 340}));
  for (const Bytes& message : after) EXPECT_TRUE(decodesWhole(message)) << idsOf({message})[0];
  EXPECT_EQ(after[0], peer.otherDetail());

  PlayerAppearPackRead pack;
  ASSERT_TRUE(pack.setBuffDetail(after[0].data(), static_cast<uint32_t>(after[0].size())));
  const std::span<const uint8_t> head = pack.detail();
  EXPECT_EQ(head[kStateAt], 10);
  uint32_t switchWord = 0;
  std::memcpy(&switchWord, &head[kSwitchAt], sizeof switchWord);
  EXPECT_EQ(switchWord, 1u << 17 | 1u << 11);
  for (uint32_t section = 0; section < PlayerAppearPackFlag::kSections; ++section)
    EXPECT_EQ(pack.flags().isHaveFlag(section), section == 4 || section == 6) << section;
  EXPECT_EQ(PlayerAppearPackRead::getStallNameText(pack.getData(4)), "Sample stall");
  const PlayerAppearPackRead::EquipEntries worn =
      PlayerAppearPackRead::getEquipEntries(pack.getData(6));
  ASSERT_EQ(worn.count, 1u);
  uint32_t itemId = 0;
  uint16_t durability = 0;
  std::memcpy(&itemId, &worn.entries[0], sizeof itemId);
  std::memcpy(&durability, &worn.entries[5], sizeof durability);
  EXPECT_EQ(itemId, orvix::testpeer::kHatType.id);
  EXPECT_EQ(worn.entries[4], 0) << "the head position";
  EXPECT_EQ(durability, orvix::testpeer::kHatType.maximum) << "shown: not broken";
  EXPECT_EQ(pack.detailLength(), after[0].size()) << "the sections fill the pack";

  const auto shown = decodedAs<msg::EquipChange>(after[1]);
  EXPECT_EQ(shown.player, (msg::Mpid{{orvix::testpeer::kOtherRole, 1}}));
  EXPECT_EQ(shown.set, 1);
  const auto ended = decodedAs<msg::StallCancel>(peer.stallCancel());
  EXPECT_EQ(ended.player, (msg::Mpid{{orvix::testpeer::kOtherRole, 1}}));

  LoginRoadConfig plainConfig;
  plainConfig.othersAppear = true;
  const Bytes detail = LoginRoadPeer(plainConfig).otherDetail();
  ASSERT_TRUE(pack.setBuffDetail(detail.data(), static_cast<uint32_t>(detail.size())));
  EXPECT_EQ(pack.detail()[kStateAt], 0);
  EXPECT_EQ(pack.detail()[kSwitchAt + 2], 0);
  EXPECT_FALSE(pack.flags().isHaveFlag(4));
  EXPECT_FALSE(pack.flags().isHaveFlag(6));
}

// A stand-in program started with the switches: --look gives the role
// list's look, --map the entry's map (the valley's spawn point on map 4),
// --showcase the others after the map-loaded request; bad numbers are
// refused before the program listens.
TEST(LoginRoadProgramTest, TheShowcaseMapAndLookSwitchesDriveTheProgram) {
  auto start = [](const std::string& switches) {
    const std::string command = std::string(GAME_SERVER_PEER_TOOL) + " --login-road --seconds 10 " +
                                switches + " 2>/dev/null";
    return popen(command.c_str(), "r");
  };
  char line[4096];
  FILE* program = start("--showcase --map 4 --look 3");
  ASSERT_NE(program, nullptr);
  ASSERT_NE(std::fgets(line, sizeof line, program), nullptr);
  {
    RoadClient client(static_cast<uint16_t>(std::atoi(line)), false);
    ASSERT_TRUE(client.net->ConnectToServer(1, 0));
    ASSERT_TRUE(client.pumpUntil([&] { return client.roles == 1; }));
    ASSERT_EQ(client.roleRecords.size(), 1u);
    EXPECT_EQ(client.roleRecords[0].look, 3);
    EXPECT_EQ(client.roleRecords[0].mapId, 4);
    EXPECT_TRUE(samePlace(client.roleRecords[0].position, orvix::testpeer::kValleySpawn));
    const Bytes request = encoded(msg::EnterWorld{});
    ASSERT_TRUE(
        client.net->SendVia1019(request.data(), static_cast<uint32_t>(request.size()), true));
    ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kPlayerLogin); }));
    EXPECT_EQ(client.mapId, 4);
    EXPECT_EQ(client.entryLook, 3);
    const Bytes loaded = encoded(msg::MapLoaded{.afterEntry = 1});
    ASSERT_TRUE(client.net->Send(loaded.data(), static_cast<uint32_t>(loaded.size()), true));
    ASSERT_TRUE(client.pumpUntil([&] { return client.game.size() >= 10; }));
    // The program's role has its HP and MP with the entry and is given its
    // run speed (property 46) first once in the map.
    EXPECT_EQ(idsOf(client.game),
              (std::vector<uint16_t>{msg::kPlayerLogin, msg::kPlayerPropertyInteger,
                                     msg::kEntityProInteger, 282, 243, 243, 243, 207, 215, 211}));
    const auto speed = decodedAs<msg::EntityProInteger>(client.game[2]);
    ASSERT_EQ(speed.records.size(), 1u);
    EXPECT_EQ(speed.records[0].id, 46u);
    EXPECT_EQ(speed.records[0].value, 300u);
    EXPECT_EQ(decodedAs<msg::NpcAppear>(client.game[4]).npcId, 2001u);
    EXPECT_EQ(decodedAs<msg::NpcAppear>(client.game[5]).npcId, 2002u);
    EXPECT_EQ(decodedAs<msg::NpcAppear>(client.game[6]).npcId, 2003u);
    client.net->Disconnect();
  }
  while (std::fgets(line, sizeof line, program) != nullptr) {
  }
  EXPECT_EQ(pclose(program), 0);
  for (const char* bad : {"--map 0", "--map 32768", "--map 4x", "--map ''", "--look 256",
                          "--look -1", "--look three"}) {
    SCOPED_TRACE(bad);
    ExpectRefusedBeforeListening(start(bad));
  }
}

// The setting gm_word puts the GM word into the world entry's record (the
// u32 at 299 of the record), and the client's GM command is recorded by
// field.
TEST(LoginRoadScriptTest, TheGmWordGoesIntoTheEntryAndGmCommandsAreRecordedByField) {
  LoginRoadConfig config;
  config.gmWord = 0x80000001u;
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  ASSERT_TRUE(driveRoad(client, peer, 4));
  const Bytes& bytes = client.lastOf[msg::kPlayerLogin];
  msg::PlayerLogin entry;
  ASSERT_GT(msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), entry), 0);
  EXPECT_EQ(entry.recordU32(msg::PlayerLogin::kRecordOffset + 299), 0x80000001u);
  msg::GmCommand command = msg::makeGmCommand(1, 5, 2.0f);
  command.nameLength = 2;
  command.tail = {'m', 'e'};
  const Bytes request = encoded(command);
  ASSERT_TRUE(client.net->Send(request.data(), static_cast<uint32_t>(request.size()), true));
  ASSERT_TRUE(peer.step());
  const std::string fields =
      "\"fields\":{\"code\":1,\"a\":5,\"b\":2,\"c\":0,\"d\":0,\"nameLength\":2,"
      "\"tail\":\"6d65\"}";
  size_t found = 0;
  for (const std::string& record : peer.records())
    found += record.find("\"inner\":422,") != std::string::npos &&
             record.find(fields) != std::string::npos;
  EXPECT_EQ(found, 1u);
}

// Whether a task message decodes with the quest log's decoders, whole,
// and encodes again to the same bytes.
bool questDecodesWhole(const Bytes& message) {
  Bytes again;
  int read = 0;
  bool known = false;
  return msg::reencodeQuest(static_cast<uint16_t>(message[0] | message[1] << 8), message.data(),
                            static_cast<uint32_t>(message.size()), again, read, known) &&
         known && read == static_cast<int>(message.size()) && again == message;
}

// The Quests script: the finished task 3 (106), the two tasks (100: task 1
// needs one sword; task 2 five kills of monster 7 with three done, under a
// time limit 600 s after the role list's server time) and task 1 tracked
// (1242) follow the first map-loaded request; by the injected clock, at 3
// s and not before, task 2 at four kills (102), at 6 s task 1 completed
// (103), each once. The client's task requests are recorded with their
// task, and a cut one is a problem line.
TEST(LoginRoadWorldScriptTest, TheQuestsScriptGivesTwoTasksThenTheirProgressAndEnd) {
  using orvix::testpeer::WorldScript;
  uint64_t now = 50000;
  LoginRoadConfig config;
  config.othersAppear = true;
  config.worldScripts = {WorldScript::Quests};
  LoginRoadPeer peer(config);
  peer.setClock([&now] { return now; });
  RoadClient client(peer.port(), false);
  const std::vector<Bytes> got = scriptedWorld(client, peer, 3);
  ASSERT_EQ(idsOf(got), (std::vector<uint16_t>{106, 100, 1242}));
  for (const Bytes& message : got) EXPECT_TRUE(questDecodesWhole(message)) << idsOf({message})[0];
  EXPECT_EQ(decodedAs<msg::QuestFinishedList>(got[0]).words, (std::vector<uint32_t>{1u << 3}));
  // Id, time kind, time, then the first condition: kind, target, count, need.
  using Task = std::vector<int64_t>;
  auto taskOf = [](const msg::TaskRecordBytes& r) {
    int32_t time = 0;
    uint32_t target = 0;
    std::memcpy(&time, &r[3], 4);
    std::memcpy(&target, &r[9], 4);
    return Task{r[0] | r[1] << 8, r[2], time, r[8], target, r[13], r[14]};
  };
  const auto list = decodedAs<msg::QuestTaskList>(got[1]);
  ASSERT_EQ(list.records.size(), 2u);
  EXPECT_EQ(taskOf(list.records[0]), (Task{1, 0, 0, 1, orvix::testpeer::kSwordType.id, 0, 1}));
  const int64_t deadline = orvix::testpeer::kRoleListServerTime + 600;
  EXPECT_EQ(taskOf(list.records[1]), (Task{2, 1, deadline, 3, 7, 3, 5}));
  EXPECT_EQ(decodedAs<msg::QuestTrackedTasks>(got[2]).tasks,
            (std::array<uint16_t, 10>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  struct Tick {
    uint64_t afterMs;
    std::vector<uint16_t> ids;
  };
  for (const Tick& t : {Tick{0, {}}, Tick{2999, {}}, Tick{3000, {102}}, Tick{5999, {}},
                        Tick{6000, {103}}, Tick{20000, {}}}) {
    SCOPED_TRACE(t.afterMs);
    now = 50000 + t.afterMs;
    peer.tick();
    const std::vector<Bytes> later = gameUntilProbe(client, peer);
    ASSERT_EQ(idsOf(later), t.ids);
    if (t.ids.empty()) continue;
    EXPECT_TRUE(questDecodesWhole(later[0]));
    if (t.ids[0] == 102) {
      EXPECT_EQ(taskOf(decodedAs<msg::QuestTaskUpdate>(later[0]).record),
                (Task{2, 1, deadline, 3, 7, 4, 5}));
    } else {
      const auto gone = decodedAs<msg::QuestTaskDelete>(later[0]);
      EXPECT_EQ(gone.task, 1);
      EXPECT_EQ(gone.completed, 1);
    }
  }

  struct Request {
    Bytes bytes;
    const char* recorded;
  };
  const Request requests[] = {
      {encoded(msg::QuestTaskDeleteRequest{.task = 2}), "\"inner\":104,"},
      {encoded(msg::QuestTrackRequest{.task = 2}), "\"inner\":1243,"},
      {encoded(msg::QuestUntrackRequest{.task = 1}), "\"inner\":1244,"},
  };
  for (const Request& r : requests) {
    SCOPED_TRACE(r.recorded);
    ASSERT_EQ(r.bytes.size(), 4u);
    ASSERT_TRUE(client.net->Send(r.bytes.data(), static_cast<uint32_t>(r.bytes.size()), true));
    ASSERT_TRUE(peer.step());
    const std::string& line = peer.records().back();
    EXPECT_NE(line.find(r.recorded), std::string::npos) << line;
    const std::string task = std::to_string(r.bytes[2]);
    EXPECT_NE(line.find("\"fields\":{\"task\":" + task + "}"), std::string::npos) << line;
  }
  EXPECT_TRUE(peer.problems().empty());
  const Bytes cutTrack(requests[1].bytes.begin(), requests[1].bytes.end() - 1);
  ASSERT_TRUE(client.net->Send(cutTrack.data(), static_cast<uint32_t>(cutTrack.size()), true));
  ASSERT_TRUE(peer.step());
  EXPECT_EQ(peer.records().back().find("fields"), std::string::npos) << peer.records().back();
  EXPECT_EQ(
      peer.problems(),
      (std::vector<std::string>{"a task request (1243) of 3 bytes that its decoder refuses"}));
  EXPECT_FALSE(client.closed);
}

// The execute-task request as the quest dialog builds it: mode, task,
// widget, choice, pet slot, then the count and the inventory slots.
Bytes executeTaskRequest(uint8_t mode, uint16_t task, uint16_t widget,
                         const std::vector<uint8_t>& slots) {
  Bytes bytes = {orvix::testpeer::kExecuteTaskRequest & 0xFF,
                 orvix::testpeer::kExecuteTaskRequest >> 8,
                 mode,
                 static_cast<uint8_t>(task),
                 static_cast<uint8_t>(task >> 8),
                 static_cast<uint8_t>(widget),
                 static_cast<uint8_t>(widget >> 8),
                 0,
                 255,
                 static_cast<uint8_t>(slots.size())};
  bytes.insert(bytes.end(), slots.begin(), slots.end());
  return bytes;
}

// The Npc script: the sample's NPC 1001 stands 1.5 along x from the
// user (243). A whole execute-task request gets the execute answer (424,
// result 1, its task and widget) and then its task's record (102, one
// sword needed); a cut one or one with more slot bytes than its count
// gets nothing and is a problem line. The execute-task request, the
// contact request (246) and the contact's end (254) are recorded by field.
TEST(LoginRoadWorldScriptTest, TheNpcScriptShowsNpc1001AndAnswersTheExecuteTaskRequest) {
  using orvix::testpeer::WorldScript;
  LoginRoadConfig config;
  config.othersAppear = true;
  config.worldScripts = {WorldScript::Npc};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  const std::vector<Bytes> got = scriptedWorld(client, peer, 1);
  ASSERT_EQ(idsOf(got), (std::vector<uint16_t>{243}));
  const auto npc = decodedAs<msg::NpcAppear>(got[0]);
  EXPECT_EQ(npc.npc, (msg::Mpid{{1001, 2}}));
  EXPECT_EQ(npc.npcId, 1001u);
  EXPECT_EQ(npc.position[0], config.position[0] + 1.5f);
  EXPECT_EQ(npc.position[1], config.position[1]);
  EXPECT_EQ(npc.position[2], config.position[2]);

  struct Request {
    const char* name;
    Bytes bytes;
    std::vector<uint16_t> answers;
    const char* fields;  // nullptr: none recorded
  };
  Bytes cut = executeTaskRequest(5, 10, 2, {3});
  cut.pop_back();
  Bytes longer = executeTaskRequest(5, 10, 2, {});
  longer.push_back(4);
  const Bytes contactOver = {254, 0, 0xE9, 3, 0, 0, 2, 0, 0, 0};
  const Request requests[] = {
      {"whole",
       executeTaskRequest(5, 10, 2, {}),
       {424, 102},
       ",\"fields\":{\"mode\":5,\"task\":10,\"widget\":2,\"choice\":0,\"pet\":255,\"slots\":[]}"},
      {"with slots",
       executeTaskRequest(5, 7, 3, {3, 9}),
       {424, 102},
       ",\"fields\":{\"mode\":5,\"task\":7,\"widget\":3,\"choice\":0,\"pet\":255,\"slots\":[3,9]}"},
      {"cut", cut, {}, nullptr},
      {"longer than its count", longer, {}, nullptr},
      {"contact",
       encoded(msg::NpcConversation{.npc = npc.npc}),
       {},
       ",\"fields\":{\"npc\":[1001,2],\"renew\":0}"},
      {"contact over", contactOver, {}, ",\"fields\":{\"npc\":[1001,2]}"},
  };
  for (const Request& r : requests) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(sendRecorded(client, peer, r.bytes, r.fields));
    const std::vector<Bytes> answers = gameUntilProbe(client, peer);
    ASSERT_EQ(idsOf(answers), r.answers);
    if (r.answers.empty()) continue;
    const auto execute = decodedAs<msg::QuestTaskExecute>(answers[0]);
    EXPECT_EQ(execute.result, 1);
    EXPECT_EQ(execute.task, r.bytes[3]);
    EXPECT_EQ(execute.widget, r.bytes[5]);
    EXPECT_TRUE(questDecodesWhole(answers[1]));
    const msg::TaskRecordBytes record = decodedAs<msg::QuestTaskUpdate>(answers[1]).record;
    uint32_t target = 0;
    std::memcpy(&target, &record[9], 4);
    EXPECT_EQ(record[0] | record[1] << 8, r.bytes[3]);
    EXPECT_EQ((std::vector<int64_t>{record[8], target, record[13], record[14]}),
              (std::vector<int64_t>{1, orvix::testpeer::kSwordType.id, 0, 1}));
  }
  EXPECT_EQ(peer.problems(), (std::vector<std::string>{
                                 "an execute-task request (423) of 10 bytes that is not whole",
                                 "an execute-task request (423) of 11 bytes that is not whole"}));
  EXPECT_FALSE(client.closed);
}

// The Titles script: after the first map-loaded request the user gains
// titles 3 and 5 (430) and wears 3 (389), each decoding whole; the title
// request (388) is recorded by field and answered with the user wearing
// the title it names, 255 included; a cut or longer request is recorded
// bare, answered with nothing and named a problem.
TEST(LoginRoadWorldScriptTest, TheTitlesScriptGivesTwoTitlesWearsOneAndAnswersTheChoice) {
  using orvix::testpeer::WorldScript;
  LoginRoadConfig config;
  config.worldScripts = {WorldScript::Titles};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  // The equipment's messages reach the test as the dialogs' items.
  ASSERT_TRUE(driveRoad(client, peer, 4));
  ASSERT_TRUE(client.pumpUntil([&] { return client.items.size() >= 3; }));
  const std::vector<Bytes> got = client.items;
  ASSERT_EQ(idsOf(got), (std::vector<uint16_t>{430, 430, 389}));
  for (const Bytes& message : got) EXPECT_TRUE(decodesWhole(message));
  EXPECT_EQ(decodedAs<msg::TitleAdd>(got[0]).title, 3);
  EXPECT_EQ(decodedAs<msg::TitleAdd>(got[1]).title, 5);
  const auto worn = decodedAs<msg::TitleSelect>(got[2]);
  EXPECT_EQ(worn.player, kUserMpid);
  EXPECT_EQ(worn.title, orvix::testpeer::kScriptWornTitle);

  struct Request {
    const char* name;
    Bytes bytes;
    int answered;  // the title worn in the answer; -1 none
  } requests[] = {
      {"wear 5", encoded(msg::TitleSelectRequest{.title = 5}), 5},
      {"take off", encoded(msg::TitleSelectRequest{}), 255},
      {"cut", {0x84, 0x01}, -1},
      {"longer", {0x84, 0x01, 3, 0}, -1},
  };
  for (const Request& r : requests) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(client.net->Send(r.bytes.data(), static_cast<uint32_t>(r.bytes.size()), true));
    ASSERT_TRUE(peer.step());
    const std::string& line = peer.records().back();
    if (r.answered >= 0)
      EXPECT_NE(line.find(",\"fields\":{\"title\":" + std::to_string(r.answered) + "}"),
                std::string::npos)
          << line;
    else
      EXPECT_EQ(line.find("fields"), std::string::npos) << line;
    const size_t before = client.items.size();
    ASSERT_EQ(gameUntilProbe(client, peer), std::vector<Bytes>{});
    const std::vector<Bytes> answers(client.items.begin() + static_cast<std::ptrdiff_t>(before),
                                     client.items.end());
    if (r.answered < 0) {
      EXPECT_TRUE(answers.empty());
      continue;
    }
    ASSERT_EQ(idsOf(answers), std::vector<uint16_t>{389});
    const auto answer = decodedAs<msg::TitleSelect>(answers[0]);
    EXPECT_EQ(answer.player, kUserMpid);
    EXPECT_EQ(answer.title, r.answered);
  }
  EXPECT_EQ(peer.problems(),
            (std::vector<std::string>{"a title request (388) of 2 bytes that is not whole",
                                      "a title request (388) of 4 bytes that is not whole"}));
  EXPECT_FALSE(client.closed);
}

// The PetsAndProfessions script: after the first map-loaded request the
// user's two pets (194, the first named with its two skills, the second
// unnamed) with the codec's one-entry extension list, then its mining and
// guns (392, mining with recipe 1), each decoding whole. A forget request
// (416) is answered with the removal (417), the pet requests as a server
// answers them (the battle with the battle pet and the pet shown, the show
// of no pet with its hiding, the rename, the release, the points with the
// pet's base attributes); each is recorded by field, and a cut forget
// request is recorded bare and not answered.
TEST(LoginRoadWorldScriptTest, ThePetsAndProfessionsScriptGivesBothAndAnswersTheForget) {
  using orvix::testpeer::WorldScript;
  LoginRoadConfig config;
  config.worldScripts = {WorldScript::PetsAndProfessions};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  std::vector<Bytes> got;
  struct Unlink {
    ~Unlink() {
      handlers::setTargetHandler(Target::CDlgPet, nullptr);
      handlers::setTargetHandler(Target::CDlgProfession, nullptr);
      handlers::setTargetHandler(Target::CGame, nullptr);
    }
  } unlink;
  for (Target t : {Target::CDlgPet, Target::CDlgProfession})
    handlers::setTargetHandler(
        t, [&got](uint16_t, orvix::netio::NetInfo*, const uint8_t* m, uint32_t size) {
          got.emplace_back(m, m + size);
          return 0;
        });
  ASSERT_TRUE(driveRoad(client, peer, 4));
  ASSERT_TRUE(client.pumpUntil([&] { return got.size() >= 2; }));
  ASSERT_EQ(idsOf(got), (std::vector<uint16_t>{msg::kPetList, msg::kProfessionList}));
  for (const Bytes& message : got) EXPECT_TRUE(decodesWhole(message));

  const auto pets = decodedAs<msg::PetList>(got[0]);
  ASSERT_EQ(pets.count, 2);
  ASSERT_EQ(pets.pets.size(), 2u);
  struct PetCase {
    uint8_t index;
    const char* name;
    uint8_t level;
    uint16_t faith;
    std::vector<int> skills;  // id, level of each learned slot
  } petCases[] = {{0, "Sample Cat", 5, 950, {1, 1, 2, 2}}, {1, "", 12, 420, {}}};
  for (size_t k = 0; k < 2; ++k) {
    const PetCase& c = petCases[k];
    const zephrin::PetData& pet = pets.pets[k];
    SCOPED_TRACE(c.index);
    EXPECT_EQ(+pet._cPos, c.index);
    EXPECT_NE(+pet._nMobID, 0);
    EXPECT_EQ(msg::fieldText(pet.name, sizeof pet.name), c.name);
    EXPECT_EQ(+pet._cLevel, c.level);
    EXPECT_EQ(+pet._wFaith, c.faith);
    std::vector<int> skills;
    for (int slot = 0; slot < 10; ++slot)
      if (pet.learnedSkillId[slot] != 0)
        skills.insert(skills.end(), {pet.learnedSkillId[slot], pet.learnedSkillLevel[slot]});
    EXPECT_EQ(skills, c.skills);
    EXPECT_EQ(size_t{pet.openSkillSlots}, c.skills.size() / 2);
  }
  EXPECT_NE(+pets.pets[0]._nUID, +pets.pets[1]._nUID);
  // The extension list reads back through the client's decoder.
  ASSERT_FALSE(pets.extension.empty());
  LuaManager* manager = LuaManager::getInstance();
  ASSERT_TRUE(manager->DoString("__pet_extensions = {}"));
  uint32_t recordSize = 0;
  ASSERT_TRUE(AppendLuaDataStream::stream2LuaTable(manager->getGlobals()["__pet_extensions"],
                                                   pets.extension.data(), pets.extension.size(),
                                                   &recordSize));
  EXPECT_EQ(recordSize, pets.extension.size());
  ASSERT_TRUE(manager->DoString(
      "__pet_extensions_ok = #__pet_extensions == 1 and __pet_extensions[1][1] == 0 and "
      "__pet_extensions[1][2] == 3; __pet_extensions = nil"));
  EXPECT_TRUE(luabind::object_cast<bool>(manager->getGlobals()["__pet_extensions_ok"]));
  ASSERT_TRUE(manager->DoString("__pet_extensions_ok = nil"));

  const auto professions = decodedAs<msg::ProfessionList>(got[1]);
  ASSERT_EQ(professions.records.size(), 2u);
  struct ProfessionCase {
    uint16_t type;
    uint32_t exp, expLimit;
    std::vector<uint32_t> recipes;
  } professionCases[] = {{101, 30, 100, {1}}, {201, 250, 1000, {}}};
  for (size_t k = 0; k < 2; ++k) {
    const ProfessionCase& c = professionCases[k];
    const zephrin::ProfessionRecord& record = professions.records[k];
    SCOPED_TRACE(c.type);
    EXPECT_EQ(+record.wProfessionType, c.type);
    EXPECT_EQ(+record.exp, c.exp);
    EXPECT_EQ(+record.expLimit, c.expLimit);
    std::vector<uint32_t> recipes;
    for (uint32_t recipe = 1; recipe <= zephrin::kMaxRecipeId; ++recipe)
      if (record.hasRecipe(recipe)) recipes.push_back(recipe);
    EXPECT_EQ(recipes, c.recipes);
  }

  // From here the answers for the game (the pets beside the user, names,
  // properties) are collected too.
  handlers::setTargetHandler(
      Target::CGame, [&got](uint16_t, orvix::netio::NetInfo*, const uint8_t* m, uint32_t size) {
        got.emplace_back(m, m + size);
        return 0;
      });
  const msg::Mpid user{{42, 1}};
  msg::PetShow catShown;
  catShown.position = 0;
  catShown.owner = user;
  catShown.monsterId = 3105;
  msg::setFieldText(catShown.name, sizeof catShown.name, "Sample Cat");
  catShown.offset[2] = 1.5f;
  msg::PetNameChange renamed;
  renamed.owner = user;
  renamed.position = 1;
  renamed.name = "Kit";
  msg::EntityProInteger attributes;
  attributes.entityType = msg::EntityProInteger::kUserPet;
  attributes.who = {{0, 0}};
  for (uint16_t k = 0; k < 5; ++k)
    attributes.records.push_back({.id = static_cast<uint16_t>(16 + k), .value = 11u + k});
  const std::vector<ScriptRequest> requests = {
      {"forget",
       encoded(msg::ProfessionForget{.profession = 201}),
       ",\"fields\":{\"profession\":201}",
       {encoded(msg::ProfessionRemove{.profession = 201})}},
      {"cut forget", {0xA0, 0x01, 201}, nullptr, {}},
      {"rename",
       encoded([] {
         msg::PetRenameRequest r;
         r.index = 1;
         msg::setFieldText(r.name, sizeof r.name, "Kit");
         return r;
       }()),
       ",\"fields\":{\"index\":1,\"name\":\"4b6974\"}",
       {encoded(renamed)}},
      {"free",
       encoded(msg::PetFreeRequest{.index = 1}),
       ",\"fields\":{\"index\":1}",
       {encoded(msg::PetFree{.index = 1})}},
      {"battle",
       encoded(msg::PetJoinBattleRequest{.index = 0, .lansquenet = 0}),
       ",\"fields\":{\"index\":0,\"lansquenet\":0}",
       {encoded(msg::PetJoinBattle{.index = 0, .lansquenet = 0}), encoded(catShown)}},
      {"show",
       encoded(msg::PetShowRequest{.index = 127, .lansquenet = 1}),
       ",\"fields\":{\"index\":127,\"lansquenet\":1}",
       {encoded(msg::PetShowCancel{.owner = user})}},
      {"points",
       encoded(msg::PetAddPointRequest{.index = 0, .values = {11, 12, 13, 14, 15}}),
       ",\"fields\":{\"index\":0,\"values\":[11,12,13,14,15]}",
       {encoded(attributes)}},
      {"forget skill",
       encoded(msg::PetForgetSkillByItemRequest{.index = 0, .skillSlot = 1, .inventorySlot = 7}),
       ",\"fields\":{\"index\":0,\"skillSlot\":1,\"inventorySlot\":7}",
       {}},
  };
  expectScriptRequests(client, peer, got, requests, nullptr);
  EXPECT_EQ(peer.problems(), std::vector<std::string>{});
  EXPECT_FALSE(client.closed);
}

// The Crafting script: after the first map-loaded request the user's
// gunsmithing with recipes 1 and 2 (392), the work bench and the recipe
// teacher beside the user (243, within their contact distance), six
// stacks of materials (305) and the money for the teacher, each decoding
// whole. A make start (408) gets
// its start (410: the profession, the recipe, 2,000 ms), a make end (409)
// the success (407) and a cancel (409 all zero) nothing, a contact with the teacher (246) its offer
// (258: a known, a learnable and a costly recipe at a discount of 0.25); each request is recorded
// by field, a cut one bare and unanswered, and a stand-in without the script answers none of them.
TEST(LoginRoadWorldScriptTest, TheCraftingScriptGivesTheWorkshopAndAnswersTheMake) {
  using orvix::testpeer::WorldScript;
  namespace tp = orvix::testpeer;
  LoginRoadConfig config;
  config.worldScripts = {WorldScript::Crafting};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  std::vector<Bytes> dialogs;
  struct Unlink {
    ~Unlink() {
      handlers::setTargetHandler(Target::CDlgProfession, nullptr);
      handlers::setTargetHandler(Target::CDlgItem, nullptr);
    }
  } unlink;
  for (Target t : {Target::CDlgProfession, Target::CDlgItem})
    handlers::setTargetHandler(
        t, [&dialogs](uint16_t, orvix::netio::NetInfo*, const uint8_t* m, uint32_t size) {
          dialogs.emplace_back(m, m + size);
          return 0;
        });
  ASSERT_TRUE(driveRoad(client, peer, 4));
  ASSERT_TRUE(client.pumpUntil([&] { return dialogs.size() >= 3; }));
  ASSERT_EQ(idsOf(dialogs), (std::vector<uint16_t>{msg::kProfessionList, 305, msg::kItemGold}));
  EXPECT_EQ(decodedAs<msg::ItemGold>(dialogs[2]).money, tp::kSampleMoney);
  for (const Bytes& message : dialogs) EXPECT_TRUE(decodesWhole(message));

  const auto professions = decodedAs<msg::ProfessionList>(dialogs[0]);
  ASSERT_EQ(professions.records.size(), 1u);
  const zephrin::ProfessionRecord& record = professions.records[0];
  EXPECT_EQ(+record.wProfessionType, 201);
  EXPECT_EQ(+record.exp, 250u);
  std::vector<uint32_t> recipes;
  for (uint32_t recipe = 1; recipe <= zephrin::kMaxRecipeId; ++recipe)
    if (record.hasRecipe(recipe)) recipes.push_back(recipe);
  EXPECT_EQ(recipes, (std::vector<uint32_t>{1, 2}));

  const auto inventory = decodedAs<msg::ItemInventory>(dialogs[1]);
  std::vector<std::array<uint32_t, 3>> stacks;  // item, slot, count
  for (const zephrin::Item& item : inventory.items())
    stacks.push_back({item.nID, item.cSlot, item.wCountOrEndure});
  EXPECT_EQ(stacks, (std::vector<std::array<uint32_t, 3>>{{1101, 10, 10},
                                                          {1102, 11, 10},
                                                          {1103, 12, 10},
                                                          {1104, 13, 10},
                                                          {1105, 14, 10},
                                                          {1106, 15, 10}}));

  ASSERT_EQ(gameUntilProbe(client, peer), std::vector<Bytes>{});
  std::vector<Bytes> shown;
  for (const Bytes& message : client.game)
    if (idsOf({message}) == std::vector<uint16_t>{243}) shown.push_back(message);
  ASSERT_EQ(shown.size(), 2u);
  struct Shown {
    msg::Mpid npc;
    uint32_t id;
    float distance;
  };
  std::vector<Shown> npcs;
  for (const Bytes& message : shown) {
    EXPECT_TRUE(decodesWhole(message));
    const auto appear = decodedAs<msg::NpcAppear>(message);
    npcs.push_back({appear.npc, appear.npcId,
                    std::hypot(appear.position[0] - config.position[0],
                               appear.position[2] - config.position[2])});
  }
  ASSERT_EQ(npcs.size(), 2u);
  EXPECT_EQ(npcs[0].npc, tp::kWorkBench);
  EXPECT_EQ(npcs[0].id, 1005u);
  EXPECT_EQ(npcs[1].npc, tp::kRecipeTeacher);
  EXPECT_EQ(npcs[1].id, 1006u);
  for (const Shown& npc : npcs) EXPECT_LT(npc.distance, 3.0f);

  msg::MakeStart start;
  start.maker = kUserMpid;
  start.professionType = 201;
  start.recipeId = 2;
  start.makeMs = 2000;
  msg::MakeEnd end;
  end.recipe = 1;
  end.profession = 201;
  end.npc = tp::kWorkBench;
  end.materials = {{10, 2}, {11, 2}, {12, 2}, {13, 2}, {14, 2}, {15, 2}};
  msg::NpcTeachRecipes offer;
  offer.npc = tp::kRecipeTeacher;
  offer.discount = 0.25f;
  for (const auto& [recipe, price] : {std::pair<uint16_t, uint32_t>{1, 100}, {3, 10}, {4, 900}})
    offer.entries.push_back(
        msg::TeachRecipeEntry{.recipeId = recipe, .professionType = 201, .price = price}.bytes());
  const std::vector<ScriptRequest> requests = {
      {"make start",
       encoded(msg::MakeBegin{.profession = 201, .recipe = 2}),
       ",\"fields\":{\"profession\":201,\"recipe\":2}",
       {encoded(start)}},
      {"make end",
       encoded(end),
       ",\"fields\":{\"recipe\":1,\"profession\":201,\"npc\":[1005,2],\"rare\":0,\"gender\":0,"
       "\"materials\":[[10,2],[11,2],[12,2],[13,2],[14,2],[15,2]]}",
       {encoded(msg::ProfessionStop{.maker = kUserMpid, .result = 1})}},
      {"cancel",
       encoded(msg::MakeEnd{}),
       ",\"fields\":{\"recipe\":0,\"profession\":0,\"npc\":[0,0],\"rare\":0,\"gender\":0,"
       "\"materials\":[]}",
       {}},
      {"teacher contact",
       encoded(msg::NpcConversation{.npc = tp::kRecipeTeacher}),
       ",\"fields\":{\"npc\":[1006,2],\"renew\":0}",
       {encoded(offer)}},
      {"bench contact",
       encoded(msg::NpcConversation{.npc = tp::kWorkBench}),
       ",\"fields\":{\"npc\":[1005,2],\"renew\":0}",
       {}},
      {"learn recipe", encoded(msg::TeachLearnRecipe{.index = 1}), ",\"fields\":{\"index\":1}", {}},
      {"learn skill",
       encoded(msg::TeachLearnSkill{.index = 2}),
       ",\"fields\":{\"index\":2,\"mode\":65535}",
       {}},
      {"break skill",
       encoded(msg::TeachLearnSkill{.index = 0, .mode = 0}),
       ",\"fields\":{\"index\":0,\"mode\":0}",
       {}},
      {"work stop", encoded(msg::ProfessionWorkStop{}), ",\"fields\":{}", {}},
      {"cut make start", {0x98, 0x01, 201, 0, 2}, nullptr, {}},
      {"long learn recipe", {0x03, 0x01, 1, 0, 0}, nullptr, {}},
      {"cut make end",
       [&] {
         Bytes cut = encoded(end);
         cut.resize(22);
         return cut;
       }(),
       nullptr,
       {}},
  };
  LoginRoadConfig otherConfig;
  otherConfig.worldScripts = {WorldScript::PetsAndProfessions};
  const LoginRoadPeer other(otherConfig);
  expectScriptRequests(client, peer, dialogs, requests, &other);
  EXPECT_EQ(peer.problems(), std::vector<std::string>{});
  EXPECT_FALSE(client.closed);
}

// The Emotes script brings the other role into view, speaking on the
// nearby channel, and gives the user three emotes; with the others in view
// it sends no second appearance. The user's emote is played back for the
// user and every face or action request gets the script's face and action
// for the user; the requests are recorded by field, cut or long ones bare.
TEST(LoginRoadWorldScriptTest, TheEmotesScriptShowsASpeakerGivesEmotesAndPlaysThemBack) {
  using orvix::testpeer::WorldScript;
  LoginRoadConfig config;
  config.worldScripts = {WorldScript::Emotes};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  std::vector<Bytes> dialogs;
  struct Unlink {
    ~Unlink() {
      handlers::setTargetHandler(Target::CDlgEmote, nullptr);
      handlers::setTargetHandler(Target::CDlgFace, nullptr);
    }
  } unlink;
  for (Target t : {Target::CDlgEmote, Target::CDlgFace})
    handlers::setTargetHandler(
        t, [&dialogs](uint16_t, orvix::netio::NetInfo*, const uint8_t* m, uint32_t size) {
          dialogs.emplace_back(m, m + size);
          return 0;
        });
  ASSERT_TRUE(driveRoad(client, peer, 4));
  ASSERT_TRUE(client.pumpUntil([&] { return dialogs.size() >= 3; }));
  std::vector<uint32_t> owned;
  for (const Bytes& message : dialogs) {
    EXPECT_TRUE(decodesWhole(message));
    owned.push_back(decodedAs<msg::EmoteAdd>(message).emote);
  }
  EXPECT_EQ(idsOf(dialogs), (std::vector<uint16_t>(3, msg::kEmoteAdd)));
  EXPECT_EQ(owned, (std::vector<uint32_t>{1, 2, 17}));

  std::vector<Bytes> seen;
  for (const Bytes& message : client.game)
    if (idsOf({message})[0] == msg::kPlayerOtherAppear || idsOf({message})[0] == msg::kPlayerChat)
      seen.push_back(message);
  ASSERT_EQ(idsOf(seen), (std::vector<uint16_t>{msg::kPlayerOtherAppear, msg::kPlayerChat}));
  EXPECT_EQ(decodedAs<msg::PlayerOtherAppear>(seen[0]).player, kWalkerMpid);
  const auto line = decodedAs<msg::PlayerChat>(seen[1]);
  EXPECT_EQ(line.channel, 0);
  EXPECT_EQ(line.speaker, kWalkerMpid);
  EXPECT_EQ(std::string(line.text.begin(), line.text.end()), orvix::testpeer::kEmoteScriptLine);
  for (const Bytes& message : seen) EXPECT_TRUE(decodesWhole(message));

  // The role's detail names it, as the chat line does.
  const Bytes ask = otherDetailAsk();
  ASSERT_TRUE(client.net->Send(ask.data(), static_cast<uint32_t>(ask.size()), true));
  ASSERT_TRUE(peer.step());
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kPlayerAppearDetail); }));
  EXPECT_EQ(client.lastOf[msg::kPlayerAppearDetail],
            peer.otherDetail(orvix::testpeer::kOtherRoleName));

  const Bytes played = encoded(msg::FaceAction{.player = kUserMpid, .face = 3, .action = 5});
  const std::vector<ScriptRequest> requests = {
      {"emote",
       encoded(msg::EmoteDo{.emote = 17}),
       ",\"fields\":{\"emote\":17}",
       {encoded(msg::EmotePlayed{.player = kUserMpid, .emote = 17})}},
      {"face",
       encoded(msg::FaceActionRequest{.face = 1}),
       ",\"fields\":{\"face\":1,\"action\":255}",
       {played}},
      {"action",
       encoded(msg::FaceActionRequest{.action = 2}),
       ",\"fields\":{\"face\":255,\"action\":2}",
       {played}},
      {"learn", encoded(msg::EmoteLearn{.emote = 4}), ",\"fields\":{\"emote\":4}", {}},
      {"hair change",
       encoded(msg::ShellChange{.itemSlot = 7, .hairStyle = 1, .hairColor = 2}),
       ",\"fields\":{\"slot\":7,\"hairStyle\":1,\"hairColor\":2}",
       {}},
      {"cut emote", {0xE1, 0x04}, nullptr, {}},
      {"long face request", {0xA9, 0x01, 1, 2, 3}, nullptr, {}},
      {"cut hair change",
       [] {
         Bytes cut = encoded(msg::ShellChange{.itemSlot = 7});
         cut.pop_back();
         return cut;
       }(),
       nullptr,
       {}},
  };
  LoginRoadConfig otherConfig;
  otherConfig.worldScripts = {WorldScript::Crafting};
  const LoginRoadPeer other(otherConfig);
  expectScriptRequests(client, peer, dialogs, requests, &other);
  EXPECT_EQ(peer.problems(), std::vector<std::string>{});
  EXPECT_FALSE(client.closed);

  config.othersAppear = true;
  EXPECT_EQ(idsOf(LoginRoadPeer(config).scriptMessages(WorldScript::Emotes)),
            (std::vector<uint16_t>{msg::kPlayerChat, msg::kSpeedBarList, msg::kEmoteAdd,
                                   msg::kEmoteAdd, msg::kEmoteAdd}));

  // The bars' list before the emotes ends with the first emote (kind 25)
  // on the main bar's last cell: alone, or after the sample list's 11
  // entries when those are given (a list replaces the whole table).
  for (const bool actionBars : {false, true}) {
    SCOPED_TRACE(actionBars ? "with the sample list" : "alone");
    config.actionBars = actionBars;
    const Bytes bytes = LoginRoadPeer(config).scriptMessages(WorldScript::Emotes)[1];
    msg::SpeedBarList list;
    ASSERT_EQ(msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), list),
              static_cast<int>(bytes.size()));
    ASSERT_EQ(list.entries.size(), actionBars ? 12u : 1u);
    const zephrin::SpeedBarInfo& emote = list.entries.back();
    EXPECT_EQ(emote._cPos, 7);
    EXPECT_EQ(emote._cType, 25);
    EXPECT_EQ(+emote._wSkillId, 1);
    if (actionBars) EXPECT_EQ(list.entries.front()._cType, 1);
  }
}

// The battle bonus: with the key, the offer (735, position 2) follows the
// first map-loaded request; the client's choice (736) is recorded with its
// position.
TEST(LoginRoadBattleBonusTest, TheOfferFollowsTheMapAndTheChoiceIsRecorded) {
  LoginRoadConfig config;
  config.battleBonus = 2;
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  std::vector<Bytes> offers;
  handlers::setTargetHandler(Target::CDlgBattleBonuds, [&offers](uint16_t, orvix::netio::NetInfo*,
                                                                 const uint8_t* m, uint32_t size) {
    offers.emplace_back(m, m + size);
    return 0;
  });
  ASSERT_TRUE(driveRoad(client, peer, 4));
  ASSERT_TRUE(client.pumpUntil([&] { return !offers.empty(); }));
  EXPECT_EQ(offers, (std::vector<Bytes>{encoded(msg::BattleBonus{.position = 2})}));
  const Bytes choice = encoded(msg::BattleBonusChoice{.position = 2});
  ASSERT_TRUE(client.net->Send(choice.data(), static_cast<uint32_t>(choice.size()), true));
  ASSERT_TRUE(peer.step());
  EXPECT_EQ(peer.received().back().message, choice);
  const std::string& line = peer.records().back();
  EXPECT_NE(line.find("\"inner\":736,\"size\":3,"), std::string::npos) << line;
  EXPECT_NE(line.find(",\"fields\":{\"position\":2}"), std::string::npos) << line;
  // A second map-loaded request brings no second offer.
  const Bytes loaded = encoded(msg::MapLoaded{.afterEntry = 1});
  ASSERT_TRUE(client.net->Send(loaded.data(), static_cast<uint32_t>(loaded.size()), true));
  const Bytes ask = encoded(msg::RegionByPosition{});
  ASSERT_TRUE(client.net->Send(ask.data(), static_cast<uint32_t>(ask.size()), true));
  ASSERT_TRUE(peer.step());
  ASSERT_TRUE(peer.step());
  ASSERT_TRUE(client.pumpUntil([&] { return client.sawId(msg::kChangeRegion); }));
  EXPECT_EQ(offers.size(), 1u);
  handlers::setTargetHandler(Target::CDlgBattleBonuds, nullptr);
}

// Whether a friend message decodes with the friend list's decoders,
// whole, and encodes again to the same bytes.
bool friendDecodesWhole(const Bytes& message) {
  Bytes again;
  int read = 0;
  bool known = false;
  return msg::reencodeFriend(static_cast<uint16_t>(message[0] | message[1] << 8), message.data(),
                             static_cast<uint32_t>(message.size()), again, read, known) &&
         known && read == static_cast<int>(message.size()) && again == message;
}

// The Friends script: the friend list (109) follows the first map-loaded
// request with friend 5 offline and 9 and 2 online, in that order, each
// with its name, class, level, sex, favour and the user's map; by the
// injected clock, at 2 s and not before, friend 5 comes online (124, kind
// 0, value 1), at 4 s player 77 "Dee" asks to become a friend (730), each
// once. The friend requests and the option flags are recorded by field;
// a cut one is recorded bare and nothing answers any of them.
TEST(LoginRoadWorldScriptTest, TheFriendsScriptListsThreeFriendsThenOneOnlineAndARequest) {
  using orvix::testpeer::WorldScript;
  uint64_t now = 70000;
  LoginRoadConfig config;
  config.worldScripts = {WorldScript::Friends};
  LoginRoadPeer peer(config);
  peer.setClock([&now] { return now; });
  RoadClient client(peer.port(), false);
  struct Unlink {
    ~Unlink() { handlers::setTargetHandler(Target::CDlgSoce_Friend, nullptr); }
  } unlink;
  size_t friendMessages = 0;
  handlers::setTargetHandler(Target::CDlgSoce_Friend, [&](uint16_t, orvix::netio::NetInfo*,
                                                          const uint8_t* m, uint32_t size) {
    ++friendMessages;
    client.game.emplace_back(m, m + size);
    return 0;
  });
  ASSERT_TRUE(driveRoad(client, peer, 4));
  ASSERT_TRUE(client.pumpUntil([&] { return friendMessages >= 1; }));
  ASSERT_FALSE(client.game.empty());
  const Bytes list = client.game.back();
  ASSERT_EQ(idsOf({list}), std::vector<uint16_t>{msg::kFriendList});
  EXPECT_EQ(friendMessages, 1u);
  EXPECT_TRUE(friendDecodesWhole(list));
  const auto friends = decodedAs<msg::FriendList>(list).friends;
  struct Friend {
    int32_t id;
    std::string name;
    int job, level, sex, favour, map, online;
    bool operator==(const Friend&) const = default;
  };
  std::vector<Friend> got;
  for (const msg::ListedFriend& f : friends)
    got.push_back({f.card.nDBID, msg::fieldText(f.card.sName, sizeof f.card.sName), f.card.cJob,
                   f.card.cLvl, f.card.cSex, f.card.wFavorToOther, f.card.wMapID, f.online});
  EXPECT_EQ(got, (std::vector<Friend>{{5, "Ash", 1, 7, 1, 20, 1, 0},
                                      {9, "Bree", 2, 12, 2, 35, 1, 1},
                                      {2, "Cole", 1, 9, 1, 5, 1, 1}}));

  struct Tick {
    uint64_t afterMs;
    std::vector<uint16_t> ids;
  };
  for (const Tick& t : {Tick{0, {}}, Tick{1999, {}}, Tick{2000, {msg::kFriendState}},
                        Tick{3999, {}}, Tick{4000, {msg::kFriendRequest}}, Tick{30000, {}}}) {
    SCOPED_TRACE(t.afterMs);
    now = 70000 + t.afterMs;
    peer.tick();
    const std::vector<Bytes> later = gameUntilProbe(client, peer);
    ASSERT_EQ(idsOf(later), t.ids);
    if (t.ids.empty()) continue;
    EXPECT_TRUE(friendDecodesWhole(later[0]));
    if (t.ids[0] == msg::kFriendState) {
      const auto state = decodedAs<msg::FriendState>(later[0]);
      EXPECT_EQ(state.id, 5);
      EXPECT_EQ(state.kind, msg::FriendState::kOnline);
      EXPECT_EQ(state.value, 1);
    } else {
      const auto request = decodedAs<msg::FriendRequest>(later[0]);
      EXPECT_EQ(request.id, 77u);
      EXPECT_EQ(request.name, "Dee");
    }
  }

  struct Request {
    const char* name;
    Bytes bytes;
    const char* fields;  // nullptr: recorded bare
  } requests[] = {
      {"add by id", encoded(msg::FriendAddRequest::byId(12)), ",\"fields\":{\"mode\":0,\"id\":12}"},
      {"add by name", encoded(msg::FriendAddRequest::byName("Eve")),
       ",\"fields\":{\"mode\":1,\"name\":\"457665\"}"},
      {"delete", encoded(msg::FriendDeleteRequest{.id = 9}), ",\"fields\":{\"id\":9}"},
      {"answer", encoded(msg::FriendRequestAnswer{.id = 77, .answer = 1}),
       ",\"fields\":{\"id\":77,\"answer\":1}"},
      {"summon", encoded(msg::FriendSummonRequest{.id = 9}), ",\"fields\":{\"id\":9}"},
      {"teleport", encoded(msg::FriendTeleportRequest::to("Bree")),
       ",\"fields\":{\"name\":\"42726565\",\"flag\":1}"},
      {"flags", encoded(msg::PlayerFlags::of(uint64_t{1} << 35 | 6, 0)),
       ",\"fields\":{\"low\":6,\"high\":8,\"argument\":0}"},
      {"cut summon", {0x26, 0x03, 9, 0, 0}, nullptr},
      {"long answer", {0xDB, 0x02, 77, 0, 0, 0, 1, 0}, nullptr},
  };
  for (const Request& r : requests) {
    SCOPED_TRACE(r.name);
    ASSERT_NO_FATAL_FAILURE(sendRecorded(client, peer, r.bytes, r.fields));
    EXPECT_EQ(peer.received().back().message, r.bytes);
    EXPECT_EQ(gameUntilProbe(client, peer), std::vector<Bytes>{});
  }
  EXPECT_EQ(friendMessages, 3u);
  EXPECT_FALSE(client.closed);
}

// The Home script gives the user's home record (1350: zone 1, address 7,
// "Sample Home", map instance 5), its zone (845), a second sword in the
// home's item slot 0 (933) and the rent's notice (837), then the
// inventory (305) with the home's chief key (zone, address and lock 99 in
// its use block) and three dorm pay items, and last Ash's purchase of a
// plain home in zone 1 (1330); the world entry names map
// instance 5 while the script runs or waits on cue, 0 otherwise. A rent
// payment (894) gets the paid notice (893, two weeks); the enter forms
// (922), the payment and the lock change (899) are recorded by field, cut
// or long ones bare and unanswered, and a stand-in without the script
// answers none of them.
TEST(LoginRoadWorldScriptTest, TheHomeScriptGivesTheHomeItsSwordAndKeyAndAnswersTheRent) {
  using orvix::testpeer::WorldScript;
  namespace tp = orvix::testpeer;
  LoginRoadConfig config;
  config.worldScripts = {WorldScript::Home};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  std::vector<Bytes> homes;
  struct Unlink {
    ~Unlink() { handlers::setTargetHandler(Target::ClientHome, nullptr); }
  } unlink;
  handlers::setTargetHandler(Target::ClientHome, [&homes](uint16_t, orvix::netio::NetInfo*,
                                                          const uint8_t* m, uint32_t size) {
    homes.emplace_back(m, m + size);
    return 0;
  });
  ASSERT_TRUE(driveRoad(client, peer, 4));
  ASSERT_TRUE(client.pumpUntil([&] { return homes.size() >= 5 && !client.items.empty(); }));
  ASSERT_EQ(idsOf(homes),
            (std::vector<uint16_t>{msg::kHomeData, msg::kHomeQueryZone, msg::kHomeFreshItemBox,
                                   msg::kHomeRentDone, msg::kHomeBuySucceed}));
  for (const Bytes& message : homes) EXPECT_TRUE(decodesWhole(message)) << idsOf({message})[0];
  // The purchase comes last, after the inventory.
  EXPECT_EQ(idsOf(peer.scriptMessages(WorldScript::Home)),
            (std::vector<uint16_t>{msg::kHomeData, msg::kHomeQueryZone, msg::kHomeFreshItemBox,
                                   msg::kHomeRentDone, msg::kItemInventory, msg::kHomeBuySucceed}));
  const zephrin::HomeData record = decodedAs<msg::HomeDataMessage>(homes[0]).record;
  EXPECT_EQ(+record._nZone, 1);
  EXPECT_EQ(+record._nAddress, 7);
  EXPECT_EQ(record.nameText(), "Sample Home");
  EXPECT_EQ(+record._nMapImplID, 5u);
  EXPECT_EQ(decodedAs<msg::HomeQueryZone>(homes[1]).zone, 1);
  const auto box = decodedAs<msg::HomeFreshItemBox>(homes[2]);
  EXPECT_TRUE(box.matches(record));
  EXPECT_EQ(box.homeSlot, 0);
  EXPECT_EQ(+box.item.nID, tp::kSwordType.id);
  EXPECT_EQ(+box.item.cSlot, 0);
  EXPECT_EQ(decodedAs<msg::HomeRentDone>(homes[3]).home, (msg::HomePlace{1, 7}));
  const auto bought = decodedAs<msg::HomeBuySucceed>(homes[4]);
  EXPECT_EQ(bought.zone, 1);
  EXPECT_EQ(bought.style, 1);
  EXPECT_EQ(bought.playerName(), "Ash");
  EXPECT_TRUE(bought.terminated);

  ASSERT_EQ(idsOf(client.items), (std::vector<uint16_t>{msg::kItemInventory}));
  EXPECT_TRUE(decodesWhole(client.items[0]));
  struct Carried {
    uint32_t id, slot, count, address, zone, lock;
    bool operator==(const Carried&) const = default;
  };
  std::vector<Carried> carried;
  for (const zephrin::Item& item : decodedAs<msg::ItemInventory>(client.items[0]).items()) {
    uint32_t lock = 0;
    for (int i = 3; i >= 0; --i) lock = lock << 8 | item.use[3 + i];
    carried.push_back({item.nID, item.cSlot, item.wCountOrEndure,
                       static_cast<uint32_t>(item.use[0] | item.use[1] << 8), item.use[2], lock});
  }
  EXPECT_EQ(carried, (std::vector<Carried>{{1201, 5, 1, 7, 1, 99}, {16281, 6, 3, 0, 0, 0}}));

  // The world entry's home id: the map instance of the home while the
  // script runs or waits for its cue.
  struct Entry {
    const char* name;
    std::vector<WorldScript> scripts;
    bool cued;
    uint32_t homeId;
  } entries[] = {{"home script", {WorldScript::Home}, false, 5},
                 {"home on cue", {}, true, 5},
                 {"other script", {WorldScript::Emotes}, false, 0}};
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    LoginRoadConfig entryConfig;
    entryConfig.worldScripts = e.scripts;
    if (e.cued) entryConfig.triggers.push_back({WorldScript::Home, "/nonexistent/home-now"});
    const auto entry = decodedAs<msg::PlayerLogin>(LoginRoadPeer(entryConfig).worldEntry());
    EXPECT_EQ(entry.recordU32(tp::kWorldEntryHomeIdOffset), e.homeId);
  }
  EXPECT_EQ(decodedAs<msg::PlayerLogin>(client.lastOf[msg::kPlayerLogin])
                .recordU32(tp::kWorldEntryHomeIdOffset),
            5u);

  const std::vector<ScriptRequest> requests = {
      {"enter by address",
       encoded(msg::HomeEnter::byAddress(1, 7)),
       ",\"fields\":{\"kind\":2,\"zone\":1,\"address\":7}",
       {}},
      {"enter by room",
       encoded(msg::HomeEnter::byRoom(70000)),
       ",\"fields\":{\"kind\":3,\"room\":70000}",
       {}},
      {"enter by home name",
       encoded(msg::HomeEnter::byHomeName("Oak")),
       ",\"fields\":{\"kind\":0,\"name\":\"4f616b\"}",
       {}},
      {"enter by owner",
       encoded(msg::HomeEnter::byPlayerName("Ash")),
       ",\"fields\":{\"kind\":1,\"name\":\"417368\"}",
       {}},
      {"pay rent",
       encoded(msg::HomePayRental{.keySlot = 5, .weeks = 2}),
       ",\"fields\":{\"slot\":5,\"weeks\":2}",
       {encoded(msg::HomePayRentalDone{.weeks = tp::kHomePaidWeeks})}},
      {"pay rent for longer",
       encoded(msg::HomePayRental{.keySlot = 5, .weeks = 9}),
       ",\"fields\":{\"slot\":5,\"weeks\":9}",
       {encoded(msg::HomePayRentalDone{.weeks = tp::kHomePaidWeeks})}},
      {"change lock", encoded(msg::HomeChangeLock{.keySlot = 5}), ",\"fields\":{\"slot\":5}", {}},
      {"cut pay rent", {0x7E, 0x03, 5}, nullptr, {}},
      {"long change lock", {0x83, 0x03, 5, 0}, nullptr, {}},
      {"cut enter", {0x9A, 0x03, 2, 1}, nullptr, {}},
  };
  LoginRoadConfig otherConfig;
  otherConfig.worldScripts = {WorldScript::Crafting};
  const LoginRoadPeer other(otherConfig);
  expectScriptRequests(client, peer, homes, requests, &other);
  EXPECT_EQ(peer.problems(), std::vector<std::string>{});
  EXPECT_FALSE(client.closed);
}

// A sale entry as the packet messages carry it: the item's compact record
// and its price.
Bytes saleEntryOf(const zephrin::Item& item, uint32_t price) {
  zephrin::CompactItem compact{};
  const int32_t length = item.encode(compact, false);
  Bytes bytes(compact.begin(), compact.begin() + length);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(price >> shift));
  return bytes;
}

zephrin::Item itemOf(uint32_t id, uint8_t slot, uint16_t count, uint16_t maximum) {
  zephrin::Item item;
  item.nID = id;
  item.cSlot = slot;
  item.wCountOrEndure = count;
  item.wCurrEndureMax = maximum;
  return item;
}

Bytes itemGetOf(const zephrin::Item& item) {
  zephrin::CompactItem compact{};
  const int32_t length = item.encode(compact, false);
  msg::ItemGet get;
  get.record.assign(compact.begin(), compact.begin() + length);
  return encoded(get);
}

// The stall script: the other role comes into view with its named detail
// in the stall state under the stall's title, opens its stall (500) and
// sends its contents (504: the stack of 5 potions and the helm, no pets),
// each decoding whole. A purchase (506) of goods still on the stall gets
// the sale report to the buyer (507) and the item in the next empty slot
// (310); goods sold, another stall byte or a pet get nothing, nor does
// leaving (505); each request is recorded by field, a cut one bare, and a
// stand-in without the script answers none of them. With the role in view
// already, the script starts with the detail.
TEST(LoginRoadWorldScriptTest, TheStallScriptOpensTheRolesStallAndSellsItsGoods) {
  using orvix::testpeer::WorldScript;
  namespace tp = orvix::testpeer;
  LoginRoadConfig config;
  config.worldScripts = {WorldScript::StallGoods};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  std::vector<Bytes> stalls;
  struct Unlink {
    ~Unlink() { handlers::setTargetHandler(Target::CDlgStallBuy, nullptr); }
  } unlink;
  handlers::setTargetHandler(Target::CDlgStallBuy, [&stalls](uint16_t, orvix::netio::NetInfo*,
                                                             const uint8_t* m, uint32_t size) {
    stalls.emplace_back(m, m + size);
    return 0;
  });
  ASSERT_TRUE(driveRoad(client, peer, 4));
  ASSERT_TRUE(client.pumpUntil([&] { return !stalls.empty(); }));
  std::vector<Bytes> seen;
  for (const Bytes& message : client.game)
    if (const uint16_t id = idsOf({message})[0];
        id == msg::kPlayerOtherAppear || id == msg::kPlayerAppearDetail || id == msg::kStallStart)
      seen.push_back(message);
  ASSERT_EQ(idsOf(seen), (std::vector<uint16_t>{msg::kPlayerOtherAppear, msg::kPlayerAppearDetail,
                                                msg::kStallStart}));
  for (const Bytes& message : seen) EXPECT_TRUE(decodesWhole(message)) << idsOf({message})[0];
  EXPECT_EQ(seen[1], peer.otherDetail(tp::kOtherRoleName));
  PlayerAppearPackRead pack;
  ASSERT_TRUE(pack.setBuffDetail(seen[1].data(), static_cast<uint32_t>(seen[1].size())));
  EXPECT_EQ(pack.detail()[26], 10) << "the stall state";
  for (uint32_t section = 0; section < PlayerAppearPackFlag::kSections; ++section)
    EXPECT_EQ(pack.flags().isHaveFlag(section), section == 0 || section == 4) << section;
  pack.getData(0);  // the name comes first
  EXPECT_EQ(PlayerAppearPackRead::getStallNameText(pack.getData(4)), tp::kStallScriptTitle);
  const auto opened = decodedAs<msg::StallStart>(seen[2]);
  EXPECT_EQ(opened.player, kWalkerMpid);
  EXPECT_EQ(std::string(opened.name.begin(), opened.name.end()), tp::kStallScriptTitle);

  ASSERT_EQ(idsOf(stalls), (std::vector<uint16_t>{msg::kStallInfo}));
  EXPECT_TRUE(decodesWhole(stalls[0]));
  const auto info = decodedAs<msg::StallInfo>(stalls[0]);
  EXPECT_EQ(info.vendor, kWalkerMpid);
  EXPECT_EQ(info.stallByte, tp::kStallScriptByte);
  EXPECT_EQ(std::string(info.ad.begin(), info.ad.end()), tp::kStallScriptAd);
  EXPECT_EQ(info.petCount, 0);
  EXPECT_TRUE(msg::stallInfoPets(info).empty());
  struct Goods {
    uint32_t id, count, price, place;
    bool operator==(const Goods&) const = default;
  };
  std::vector<Goods> goods;
  for (const msg::StallItemGoods& g : msg::stallInfoItems(info))
    goods.push_back({g.item.nID, g.item.wCountOrEndure, g.price, g.place});
  EXPECT_EQ(goods, (std::vector<Goods>{{1003, 5, 150, 0}, {1002, 1, 900, 2}}));

  const msg::StallBuyRequest stack{
      .vendor = kWalkerMpid, .stallByte = 7, .kind = msg::kStallGoodsItem, .place = 0};
  msg::StallBuyRequest helm = stack, otherStall = stack, pet = stack;
  helm.place = 2;
  otherStall.stallByte = 6;
  otherStall.place = 2;
  pet.kind = msg::kStallGoodsPet;
  Bytes cutBuy = encoded(helm);
  cutBuy.pop_back();
  auto soldOut = [](uint8_t place, uint32_t item) {
    return encoded(msg::StallSaleOut{.seller = kWalkerMpid,
                                     .buyer = kUserMpid,
                                     .first = msg::kStallGoodsItem,
                                     .second = place,
                                     .itemId = item});
  };
  const std::vector<ScriptRequest> requests = {
      {"buy the stack",
       encoded(stack),
       ",\"fields\":{\"vendor\":[43,1],\"stallByte\":7,\"kind\":11,\"place\":0}",
       {itemGetOf(itemOf(1003, 3, 5, 20)), soldOut(0, 1003)}},
      {"buy the stack again",
       encoded(stack),
       ",\"fields\":{\"vendor\":[43,1],\"stallByte\":7,\"kind\":11,\"place\":0}",
       {}},
      {"another stall byte",
       encoded(otherStall),
       ",\"fields\":{\"vendor\":[43,1],\"stallByte\":6,\"kind\":11,\"place\":2}",
       {}},
      {"a pet", encoded(pet), ",\"fields\":{\"vendor\":[43,1],\"stallByte\":7,\"kind\":12", {}},
      {"buy the helm",
       encoded(helm),
       ",\"fields\":{\"vendor\":[43,1],\"stallByte\":7,\"kind\":11,\"place\":2}",
       {itemGetOf(itemOf(1002, 5, 1, 60)), soldOut(2, 1002)}},
      {"leave", encoded(msg::StallLeaveRequest{}), ",\"fields\":{}", {}},
      {"cut buy", cutBuy, nullptr, {}},
      {"long leave", {0xF9, 0x01, 0}, nullptr, {}},
  };
  LoginRoadConfig otherConfig;
  otherConfig.worldScripts = {WorldScript::Crafting};
  const LoginRoadPeer other(otherConfig);
  expectScriptRequests(client, peer, client.items, requests, &other);
  EXPECT_EQ(peer.problems(), std::vector<std::string>{});
  EXPECT_FALSE(client.closed);
  // The goods sold leave the contents.
  const auto left = decodedAs<msg::StallInfo>(peer.stallContents());
  EXPECT_TRUE(msg::stallInfoItems(left).empty());

  config.othersAppear = true;
  EXPECT_EQ(idsOf(LoginRoadPeer(config).scriptMessages(WorldScript::StallGoods)),
            (std::vector<uint16_t>{msg::kPlayerAppearDetail, msg::kStallStart, msg::kStallInfo}));
}

// The sale script: the other role comes into view with its named detail
// and puts the sword and the old sword into its sale packet (331 from its
// inventory slots 2 and 3 to places 0 and 1), each decoding whole. A
// purchase (325) of one of them gets its answer (330), once; the user's
// own packet follows its requests: an item put in (332) comes back as the
// user's exchange (331), a place taken back (333) too, each once; the
// user's stall opens (498 gets 500 under its title) and closes (501 gets
// 502). Each request is recorded by field, a cut one bare, and a
// stand-in without the script answers none of them.
TEST(LoginRoadWorldScriptTest, TheSaleScriptOffersTwoItemsAndAnswersThePacketAndStall) {
  using orvix::testpeer::WorldScript;
  namespace tp = orvix::testpeer;
  LoginRoadConfig config;
  config.worldScripts = {WorldScript::Sale};
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  std::vector<Bytes> sales;
  struct Unlink {
    ~Unlink() {
      handlers::setTargetHandler(Target::CDlgSale, nullptr);
      handlers::setTargetHandler(Target::CDlgSalePacket, nullptr);
    }
  } unlink;
  for (Target t : {Target::CDlgSale, Target::CDlgSalePacket})
    handlers::setTargetHandler(
        t, [&sales](uint16_t, orvix::netio::NetInfo*, const uint8_t* m, uint32_t size) {
          sales.emplace_back(m, m + size);
          return 0;
        });
  ASSERT_TRUE(driveRoad(client, peer, 4));
  ASSERT_TRUE(client.pumpUntil([&] { return sales.size() >= 2; }));
  ASSERT_TRUE(client.sawId(msg::kPlayerAppearDetail));
  EXPECT_EQ(client.lastOf[msg::kPlayerAppearDetail], peer.otherDetail(tp::kOtherRoleName));
  ASSERT_EQ(idsOf(sales), (std::vector<uint16_t>{msg::kSaleSwap, msg::kSaleSwap}));
  struct Offer {
    uint32_t id, place, price, container, source;
    bool operator==(const Offer&) const = default;
  };
  std::vector<Offer> offers;
  for (const Bytes& message : sales) {
    EXPECT_TRUE(decodesWhole(message));
    const auto swap = decodedAs<msg::SaleSwap>(message);
    EXPECT_EQ(swap.seller, kWalkerMpid);
    zephrin::Item item;
    uint32_t price = 0;
    EXPECT_EQ(
        item.decodeSaleEntry(swap.entry.data(), static_cast<int32_t>(swap.entry.size()), price),
        static_cast<int32_t>(swap.entry.size()));
    EXPECT_LE(swap.entry.size(), 42u) << "read within the 42 bytes a swap's entry gets";
    offers.push_back({item.nID, item.cSlot, price, swap.container, swap.sourceSlot});
  }
  EXPECT_EQ(offers, (std::vector<Offer>{{1001, 0, 300, 1, 2}, {1005, 1, 90, 1, 3}}));

  auto buy = [](uint32_t seller, const zephrin::Item& item, uint32_t price) {
    msg::SaleBuyRequest request;
    request.sellerId = seller;
    request.price = price;
    std::memcpy(request.item, &item, sizeof item);
    return encoded(request);
  };
  const Bytes sword = buy(43, itemOf(1001, 0, 1, 100), 300);
  const zephrin::Item potions = [] {
    zephrin::Item item = itemOf(1003, 2, 5, 20);
    item.nUID = orvix::testpeer::kPotionUid;
    return item;
  }();
  auto own = [&](const zephrin::Item& item, uint32_t price) {
    msg::SaleSwap swap;
    swap.seller = kUserMpid;
    swap.container = 1;
    swap.entry = saleEntryOf(item, price);
    return encoded(swap);
  };
  const Bytes put =
      encoded(msg::SalePutRequest{.price = 40, .container = 1, .sourceSlot = 0, .place = 2});
  msg::StallStartRequest stall;
  stall.title = {'M', 'i', 'n', 'e'};
  stall.ad = {'C', 'h', 'e', 'a', 'p'};
  stall.items = {{.price = 100, .place = 0, .slot = 0}};
  Bytes cutPut = put;
  cutPut.pop_back();
  const std::vector<ScriptRequest> requests = {
      {"buy the sword",
       sword,
       ",\"fields\":{\"seller\":43,\"item\":1001,\"slot\":0,\"count\":1,\"price\":300}",
       {encoded(msg::SaleBuyAnswer{.sellerId = 43, .slot = 0})}},
      {"buy the sword again", sword, ",\"fields\":{\"seller\":43,\"item\":1001", {}},
      {"another seller's", buy(44, itemOf(1005, 1, 1, 100), 90), ",\"fields\":{\"seller\":44", {}},
      {"put the potions",
       put,
       ",\"fields\":{\"price\":40,\"container\":1,\"slot\":0,\"place\":2}",
       {own(potions, 40)}},
      {"put onto a full place",
       encoded(msg::SalePutRequest{.price = 9, .container = 1, .sourceSlot = 1, .place = 2}),
       ",\"fields\":{\"price\":9,\"container\":1,\"slot\":1,\"place\":2}",
       {}},
      {"put an empty slot",
       encoded(msg::SalePutRequest{.price = 9, .container = 1, .sourceSlot = 3, .place = 4}),
       ",\"fields\":{\"price\":9,\"container\":1,\"slot\":3,\"place\":4}",
       {}},
      {"take the potions back",
       encoded(msg::SaleTakeBackRequest{.place = 2}),
       ",\"fields\":{\"place\":2}",
       {own(potions, 40)}},
      {"take an empty place back",
       encoded(msg::SaleTakeBackRequest{.place = 2}),
       ",\"fields\":{\"place\":2}",
       {}},
      {"open the own stall",
       encoded(stall),
       ",\"fields\":{\"title\":\"4d696e65\",\"ad\":\"4368656170\",\"items\":[[100,0,0]],"
       "\"pets\":[]}",
       {encoded(msg::StallStart{.player = kUserMpid, .name = stall.title})}},
      {"close the own stall",
       encoded(msg::StallCancelRequest{}),
       ",\"fields\":{}",
       {encoded(msg::StallCancel{.player = kUserMpid})}},
      {"cut put", cutPut, nullptr, {}},
      {"long take back", {0x4D, 0x01, 2, 0}, nullptr, {}},
  };
  LoginRoadConfig otherConfig;
  otherConfig.worldScripts = {WorldScript::Crafting};
  const LoginRoadPeer other(otherConfig);
  expectScriptRequests(client, peer, sales, requests, &other);
  EXPECT_EQ(peer.problems(), std::vector<std::string>{});
  EXPECT_FALSE(client.closed);
}

// The mall and mail script, on its cue: nothing of it before the file
// exists; then the inbox (700: the guide's unread mail with 500 copper
// and attachments first, the read system mail second) and the account
// (654: 1000 points, 50 bonus), each decoding whole. The first page
// (650 for 647 of category 0, page 0) holds the sword (stock 3, badge
// 1), the five potions with a 3600 s limit and the helm with no stock
// limit; reading the guide's mail (694) gets its content (702) with the
// potions as attachment 1, whole; taking (695) gets its result (703),
// buying (657) the purchase notice (30, code 166) with the cart's points
// and bonus; a new mail (693) gets nothing. Each request is recorded by field, cut or odd ones bare
// and unanswered, and a stand-in without the script answers none of them.
TEST(LoginRoadWorldScriptTest, TheMallAndMailScriptOpensTheMallAndInboxAndAnswersThem) {
  using orvix::testpeer::WorldScript;
  namespace tp = orvix::testpeer;
  orvix::test::TempDir folder;
  const std::string cue = (folder.path() / "mall-and-mail").string();
  LoginRoadConfig config;
  config.triggers.push_back({WorldScript::MallAndMail, cue});
  LoginRoadPeer peer(config);
  RoadClient client(peer.port(), false);
  std::vector<Bytes> got;
  const Target targets[] = {Target::CItemMall, Target::CDlgMailInbox, Target::CDlgMailReceive};
  struct Unlink {
    const Target (&targets)[3];
    ~Unlink() {
      for (Target t : targets) handlers::setTargetHandler(t, nullptr);
    }
  } unlink{targets};
  for (Target t : targets)
    handlers::setTargetHandler(
        t, [&got](uint16_t, orvix::netio::NetInfo*, const uint8_t* m, uint32_t size) {
          got.emplace_back(m, m + size);
          return 0;
        });
  ASSERT_TRUE(driveRoad(client, peer, 4));
  peer.tick();
  ASSERT_NE(gameUntilProbe(client, peer), std::vector<Bytes>{Bytes{}});
  EXPECT_EQ(got, std::vector<Bytes>{}) << "nothing before the cue";
  std::ofstream(cue) << "now\n";
  peer.tick();
  ASSERT_TRUE(client.pumpUntil([&] { return got.size() >= 2; }));
  ASSERT_EQ(idsOf(got), (std::vector<uint16_t>{msg::kMailListResult, msg::kMallAccount}));
  for (const Bytes& message : got) EXPECT_TRUE(decodesWhole(message)) << idsOf({message})[0];
  const auto account = decodedAs<msg::MallAccount>(got[1]);
  EXPECT_EQ(account.points, 1000);
  EXPECT_EQ(account.bonus, 50);
  zephrin::GMA2C_Mail_GetMailTitleListResult list;
  list.SerializeFrom(got[0].data(), static_cast<uint32_t>(got[0].size()));
  struct Title {
    uint64_t id;
    std::string sender;
    uint32_t flags, money;
    int32_t seconds;
    bool operator==(const Title&) const = default;
  };
  std::vector<Title> titles;
  for (const zephrin::CMailTitleData& t : list.titles)
    titles.push_back({msg::MailIdOf(t.mailId), t.sender, t.flags, t.money(), t.secondsLeft()});
  EXPECT_EQ(titles, (std::vector<Title>{{7001, "Sample Guide", 2 | 4, 500, 3 * 86400},
                                        {7002, "System", 8, 0, 3 * 86400}}));
  EXPECT_GT(list.titles[0].orderValue(), list.titles[1].orderValue());

  // The page and the guide's mail as the script answers them.
  const Bytes ask = encoded(msg::MallAskPage{.category = 0, .page = 0});
  const std::vector<Bytes> pages = peer.scriptAnswers(msg::kMallAskPage, ask);
  ASSERT_EQ(idsOf(pages), std::vector<uint16_t>{msg::kMallPage});
  const auto page = decodedAs<msg::MallPage>(pages[0]);
  EXPECT_TRUE(page.fits());
  EXPECT_EQ(page.lastPage, 0u);
  EXPECT_EQ(page.recordCount, 3u);
  struct Good {
    uint32_t mallId, item, units, icon, badge;
    int32_t stock, limit;
    bool operator==(const Good&) const = default;
  };
  std::vector<Good> goods;
  for (const msg::MallGood& g : msg::walkMallGoods(page.data.data(), page.data.size())) {
    ASSERT_EQ(g.contained.size(), 1u);
    goods.push_back({g.mallId, g.contained[0].itemId, g.contained[0].countPerUnit, g.icon, g.badge,
                     g.stock, g.timeLimit});
  }
  EXPECT_EQ(goods, (std::vector<Good>{{11, tp::kSwordType.id, 1, 205, 1, 3, 0},
                                      {12, tp::kPotionType.id, 5, 207, 0, -1, 3600},
                                      {13, tp::kHelmType.id, 1, 206, 0, -1, 0}}));
  auto read = [](uint64_t id) { return encoded(msg::MailRead{.padding = {}, .mailId = id}); };
  const std::vector<Bytes> contents = peer.scriptAnswers(msg::kMailRead, read(7001));
  ASSERT_EQ(idsOf(contents), std::vector<uint16_t>{msg::kMailContentResult});
  zephrin::GMA2C_Mail_GetMailContextResult guide;
  guide.SerializeFrom(contents[0].data(), static_cast<uint32_t>(contents[0].size()));
  EXPECT_EQ(msg::MailIdOf(guide.mailId), 7001u);
  ASSERT_EQ(guide.attachments.size(), 1u);
  const zephrin::CMailAttachData& potions = guide.attachments[0];
  EXPECT_EQ(potions.kind, 0);
  EXPECT_EQ(potions.cellIndex, 1);
  zephrin::Item item;
  ASSERT_GT(item.decode(potions.block, static_cast<int32_t>(potions.keptBlockLength()), false), 0);
  EXPECT_EQ(+item.nID, tp::kPotionType.id);
  EXPECT_EQ(+item.wCountOrEndure, 5);
  const std::vector<Bytes> system = peer.scriptAnswers(msg::kMailRead, read(7002));
  ASSERT_EQ(idsOf(system), std::vector<uint16_t>{msg::kMailContentResult});

  auto take = [](uint64_t id, uint8_t number) {
    return encoded(msg::MailTake{.padding = {}, .mailId = id, .number = number, .tail = {}});
  };
  auto taken = [](uint64_t id, int8_t number) {
    msg::MailTakeResult result;
    result.mailId = id;
    result.number = number;
    return encoded(result);
  };
  auto bought = [](uint32_t points, uint32_t bonus) {
    return encoded(msg::PlayerErrorNotice{.code = 166, .value1 = points, .value2 = bonus});
  };
  auto buy = [](const char* text) {
    msg::MallBuy request;
    request.text = text;
    return encoded(request);
  };
  msg::MailForward forward;
  forward.mailId = 7001;
  forward.setReceiver("Ash");
  forward.setTitle("Fw");
  zephrin::GMC2A_Mail_SendMail mail;
  std::strcpy(mail.receiver, "Ash");
  std::strcpy(mail.title, "Hi");
  std::strcpy(mail.text, "Yo");
  mail.money = 7;
  mail.codMoney = 3;
  mail.fee = 60;
  mail.cells = {2, 9};
  zephrin::GMC2A_Mail_SendMail bare;
  std::strcpy(bare.receiver, "Ash");
  bare.fee = 30;
  Bytes cutSend = msg::EncodeMailSend(mail);
  cutSend.pop_back();
  Bytes cutTake = take(7001, 1);
  cutTake.pop_back();
  const std::vector<ScriptRequest> requests = {
      {"the first page", ask, ",\"fields\":{\"category\":0,\"page\":0}", pages},
      {"a second page",
       encoded(msg::MallAskPage{.category = 0, .page = 1}),
       ",\"fields\":{\"category\":0,\"page\":1}",
       {}},
      {"another category",
       encoded(msg::MallAskPage{.category = 3, .page = 0}),
       ",\"fields\":{\"category\":3,\"page\":0}",
       {}},
      {"buy the sword", buy("11,1;"), ",\"fields\":{\"cart\":\"11,1;\"}", {bought(100, 0)}},
      {"buy a cart", buy("11,2;12,3;"), ",\"fields\":{\"cart\":\"11,2;12,3;\"}", {bought(260, 15)}},
      {"a cart of letters", buy("a,1;"), nullptr, {}},
      {"the list", encoded(msg::MailGetList{}), ",\"fields\":{}", {}},
      {"read the guide's mail", read(7001), ",\"fields\":{\"mail\":7001}", contents},
      {"read the system mail", read(7002), ",\"fields\":{\"mail\":7002}", system},
      {"read an unknown mail", read(9), ",\"fields\":{\"mail\":9}", {}},
      {"take the money",
       take(7001, 0),
       ",\"fields\":{\"mail\":7001,\"number\":0}",
       {taken(7001, 0)}},
      {"take the potions",
       take(7001, 1),
       ",\"fields\":{\"mail\":7001,\"number\":1}",
       {taken(7001, 1)}},
      {"take from an unknown mail", take(9, 1), ",\"fields\":{\"mail\":9,\"number\":1}", {}},
      {"delete",
       encoded(msg::MailDelete{.padding = {}, .mailId = 7002}),
       ",\"fields\":{\"mail\":7002}",
       {}},
      {"return",
       encoded(msg::MailReturn{.padding = {}, .mailId = 7001}),
       ",\"fields\":{\"mail\":7001}",
       {}},
      {"forward",
       encoded(forward),
       ",\"fields\":{\"mail\":7001,\"receiver\":\"417368\",\"title\":\"4677\"}",
       {}},
      {"send",
       msg::EncodeMailSend(mail),
       ",\"fields\":{\"receiver\":\"417368\",\"title\":\"4869\",\"text\":\"596f\","
       "\"money\":7,\"payment\":3,\"postage\":60,\"cells\":[2,9]}",
       {}},
      {"send without attachments",
       msg::EncodeMailSend(bare),
       ",\"fields\":{\"receiver\":\"417368\",\"title\":\"\",\"text\":\"\","
       "\"money\":0,\"payment\":0,\"postage\":30,\"cells\":[]}",
       {}},
      {"cut send", cutSend, nullptr, {}},
      {"cut take", cutTake, nullptr, {}},
      {"long list", {0xB4, 0x02, 0}, nullptr, {}},
  };
  LoginRoadConfig otherConfig;
  otherConfig.worldScripts = {WorldScript::Crafting};
  const LoginRoadPeer other(otherConfig);
  expectScriptRequests(client, peer, got, requests, &other);
  EXPECT_EQ(peer.problems(), std::vector<std::string>{});
  EXPECT_FALSE(client.closed);
}

}  // namespace
}  // namespace cvgame::road::test
