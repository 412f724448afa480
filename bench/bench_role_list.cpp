// The login road's selection, measured in the same run against outside
// anchors: cv_clients started through the launcher's side of the link (not
// embedded, 640 x 480) on the generated sample set, with the game-server
// stand-in on 127.0.0.1 holding five roles. From Enter on the login screen
// (the account and password typed through XTest) to the first picture that
// shows the chosen role's figure in the role list, against a plain client
// on a blocking socket that connects, sends the same 66-byte login and
// reads the same role list (the network alone); ten alternating rounds,
// the medians and their difference (aim: at most 300 ms above the anchor).
// Then the frames a second the selection screen shows with the five roles,
// against the bare program clearing and swapping in a loop, both counted by
// the X server's damage reports (aim: at least 60).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "alternating_rounds.h"
#include "bench_display.h"
#include "client/game/messages/login_messages.h"
#include "client_runs.h"
#include "game_server_peer.h"
#include "login_road.h"
#include "role_list_screen.h"
#include "support/launcher_link_harness.h"
#include "support/served_sample_set.h"
#include "support/temp_dir.h"
#include "window_frame_rate.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kFirstLoginFrame = "The login screen's first frame.";
// The chosen role's figure, in the colour of its skin (the sample's
// figure.png), stands in the window's middle column of the role list.
constexpr uint32_t kFigureColour = 0xC83C3C;
constexpr double kRateSeconds = 5.0;

orvix::testpeer::LoginRoadConfig standInConfig() {
  orvix::testpeer::LoginRoadConfig config;
  config.account = "sample";
  config.password = "secret";
  config.version = 0x01000001;
  config.roleSlots = {0, 1, 2, 3, 4};
  return config;
}

// The stand-in on a thread of its own until it is destroyed.
class StandIn {
 public:
  StandIn() : peer_(standInConfig()) {
    thread_ = std::thread([this] {
      bool accepted = false;
      while (!stop_ && !accepted) accepted = peer_.accept(100);
      while (!stop_) peer_.step(100);
    });
  }
  ~StandIn() {
    stop_ = true;
    thread_.join();
  }
  uint16_t port() const { return peer_.port(); }

 private:
  orvix::testpeer::LoginRoadPeer peer_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Milliseconds from Enter on the login screen to the first picture with
// the role's figure; negative when it did not come. With a rate, the
// selection screen's frames a second are counted once it shows.
double loginToRoleList(const fs::path& local, const orvix::test::ServedSampleSet& set,
                       double* rate = nullptr) {
  std::error_code error;
  fs::remove_all(local / "system" / "log", error);
  StandIn standIn;
  orvix::test::LinkHarness launcher(
      {"client_patch_version=1.0.0.1;not_embed=1;encrypt=0;game_server_ip=127.0.0.1;"
       "game_server_port=" +
           std::to_string(standIn.port()) + ";game_server_version=1.0.0.1;",
       local.string() + "/", set.dataUrl()});
  launcher.setWorkingFolder(set.systemFolder());
  if (!launcher.start(CV_CLIENTS) || !launcher.awaitRecord("post 4000 1 0", 120000)) return -1;
  const orvix::bench::XWindowId window = orvix::test::ReportedWindow(launcher.lines());
  const double taken = orvix::bench::TypeLoginAndTimeFigure(
      window, {"sample", "secret", kFigureColour},
      [&local] { return orvix::bench::ClientLogHolds(local, kFirstLoginFrame); },
      Clock::now() + std::chrono::seconds(60));
  if (rate != nullptr && taken >= 0)
    *rate = orvix::bench::WindowFramesPerSecond(window, nullptr, kRateSeconds);
  launcher.terminate(20000);
  return taken;
}

// Milliseconds from connecting a plain blocking socket to the stand-in to
// reading its role list in answer to the same login.
double networkAlone() {
  StandIn standIn;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(standIn.port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  cvgame::msg::Login login;
  login.setAccount("sample");
  const cvgame::msg::Bytes digest = orvix::testpeer::passwordDigest("secret");
  login.setPassword(digest.data(), digest.size());
  login.version = 0x01000001;
  cvgame::msg::Bytes message;
  cvgame::msg::encode(login, message);
  const std::vector<uint8_t> packet =
      orvix::testpeer::makePacket(static_cast<uint32_t>(message.size()), message);
  const auto start = Clock::now();
  double taken = -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::send(fd, packet.data(), packet.size(), 0) == static_cast<ssize_t>(packet.size())) {
    std::vector<uint8_t> pending;
    uint8_t buffer[4096];
    for (;;) {
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      pending.insert(pending.end(), buffer, buffer + got);
      bool listed = false;
      while (pending.size() >= 4) {
        const uint32_t length = (pending[0] | pending[1] << 8 | pending[2] << 16 |
                                 static_cast<uint32_t>(pending[3]) << 24) &
                                0x3FFFFFFF;
        if (pending.size() < 4 + length) break;
        listed =
            listed || (length >= 2 && (pending[4] | pending[5] << 8) == cvgame::msg::kRoleList);
        pending.erase(pending.begin(), pending.begin() + 4 + length);
      }
      if (listed) {
        taken = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        break;
      }
    }
  }
  ::close(fd);
  return taken;
}

}  // namespace

int main() {
  orvix::test::XDisplayServer server;
  if (!orvix::bench::StartDisplay(server)) return 1;
  orvix::test::ServedSampleSet set;
  if (!set.ok()) {
    std::fprintf(stderr, "the sample set: %s\n", set.error().c_str());
    return 1;
  }
  orvix::test::TempDir local;
  // The first run fills the cache; it is not counted.
  if (loginToRoleList(local.path(), set) < 0) {
    std::fprintf(stderr, "the first run did not reach the role list's figure\n");
    return 1;
  }
  std::vector<double> client, network;
  for (int round = 0; round < 10; ++round) {
    client.push_back(loginToRoleList(local.path(), set));
    network.push_back(networkAlone());
    if (client.back() < 0 || network.back() < 0) {
      std::fprintf(stderr, "round %d failed: client %.1f, network %.1f\n", round, client.back(),
                   network.back());
      return 1;
    }
  }
  const double a = orvix::bench::Median(client);
  const double b = orvix::bench::Median(network);
  std::printf("%-40s median %9.2f ms vs %9.2f ms   above %.1f ms (aim: at most 300)\n",
              "Enter to the role's figure vs network", a, b, a - b);
  double selectionRate = -1;
  if (loginToRoleList(local.path(), set, &selectionRate) < 0 || selectionRate < 0) {
    std::fprintf(stderr, "the selection screen's frames could not be counted\n");
    return 1;
  }
  const double bareRate = orvix::bench::BareLoopRate(kRateSeconds);
  std::printf("%-40s %9.1f vs %9.1f frames a second (aim: at least 60)\n",
              "selection screen (5 roles) vs bare", selectionRate, bareRate);
  return 0;
}
