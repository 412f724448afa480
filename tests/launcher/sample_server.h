#pragma once
// The sample patch server of the launcher's tests: the tree written by
// ov_launcher_sample into a private folder and served by nginx on a free
// port of 127.0.0.1, stopped by its PID.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/child_process.h"
#include "support/temp_dir.h"

namespace orvix::test {

// Waits for outside processes (a server starting, a web process painting),
// looking every 50 ms, for at most the given seconds.
inline bool within(int seconds, const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

class SampleServer {
 public:
  ~SampleServer() { stop(); }

  // Writes the tree (the stand-in as the game, or the given program with
  // the generator's further arguments) and starts nginx; false with the
  // reason in error.
  bool start(const TempDir& root, std::string& error,
             const std::string& program = ORVIX_CLIENT_STANDIN,
             const std::vector<std::string>& more = {}) {
    // nginx's workers run as an unprivileged user when the suite runs as
    // root: the tree must be theirs to read.
    namespace fs = std::filesystem;
    fs::permissions(root.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    port_ = freePort();
    std::vector<std::string> arguments = {ORVIX_SAMPLE_TEMPLATES, root.root(),
                                          std::to_string(port_), program};
    arguments.insert(arguments.end(), more.begin(), more.end());
    if (!runToEnd({ORVIX_LAUNCHER_SAMPLE, arguments})) {
      error = "the sample tree was not written";
      return false;
    }
    platform::SpawnRequest request{"/usr/sbin/nginx",
                                   {"-p", root.file("nginx"), "-c", root.file("nginx/nginx.conf")}};
    int code = 0;
    if (!nginx_.spawn(request, code)) {
      error = "nginx did not start: " + std::to_string(code);
      return false;
    }
    if (!within(20, [&] { return answers(); })) {
      error = "nginx did not answer";
      return false;
    }
    return true;
  }

  void stop() {
    if (nginx_.pid() <= 0 || nginx_.reaped()) return;
    ::kill(nginx_.pid(), SIGTERM);
    int ignored = 0;
    nginx_.reap(ignored);
  }

  uint16_t port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
  }

 private:
  static uint16_t freePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
  }

  bool answers() const {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
  }

  static bool runToEnd(const platform::SpawnRequest& request) {
    platform::ChildProcess child;
    int code = 0;
    return child.spawn(request, code) && child.reap(code) && code == 0;
  }

  uint16_t port_ = 0;
  platform::ChildProcess nginx_;
};

}  // namespace orvix::test
