// The client connection and the handler table against the stand-in that
// speaks the login road: the login message, the role list, request 19 in
// its envelope, the world entry, relay messages in the world and the
// keep-alive with its token, with and without scrambling; and the
// scrambler check of 10,000 frames each way across seed changes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/login_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/net/scrambler.h"
#include "login_road.h"
#include "net_pump.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/threads.h"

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
      }
      if (id == msg::kGatewayConnect && msg::decode(m, size, gateway) > 0)
        net->TakeGatewaySeed(info, gateway.seed);
      return 0;
    });
    handlers::setTargetHandler(Target::CGame, [this](uint16_t id, orvix::netio::NetInfo* info,
                                                     const uint8_t* m, uint32_t size) {
      seen.push_back(id);
      msg::PlayerLogin entry;
      if (id == msg::kPlayerLogin && msg::decode(m, size, entry) > 0) {
        net->roleMPID = {entry.role.words[0], entry.role.words[1]};
        net->hLoginNet = info->handle;
        net->SetMode(2);
        mapId = entry.mapId();
      }
      return 0;
    });
    handlers::setTargetHandler(Target::CClientCharUser, [this](uint16_t id, orvix::netio::NetInfo*,
                                                               const uint8_t*, uint32_t) {
      seen.push_back(id);
      return 0;
    });
    probe.then = [this](const Bytes& bytes) { probes.push_back(bytes); };
    orvix::netio::bxNMsgDispatcher::instance().Register(kRoadProbe, &probe);
  }
  ~RoadClient() {
    orvix::netio::bxNMsgDispatcher::instance().Register(kRoadProbe, nullptr);
    handlers::setScriptListeners(nullptr);
    for (Target t :
         {Target::MyView, Target::CLogin, Target::CSelect, Target::CGame, Target::CClientCharUser})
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
  std::vector<Bytes> probes;
  Probe probe;
  uint32_t loginWords[2] = {0, 0};
  size_t roles = 0;
  int16_t mapId = -1;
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

}  // namespace
}  // namespace cvgame::road::test
