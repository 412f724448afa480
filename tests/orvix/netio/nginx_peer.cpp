#include "nginx_peer.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "platform/sockets.h"
#include "test_addresses.h"

namespace orvix::netio::test {
namespace {
using orvix::test::kLoopback;
constexpr const char* kNginx = "/usr/sbin/nginx";
constexpr int kStartAttempts = 5;
constexpr auto kStartLimit = std::chrono::seconds(10);

// A port nobody listens on just now.
uint16_t FreePort() {
  platform::Socket socket = platform::createTcpSocket();
  uint16_t port = 0;
  if (platform::bindSocket(socket, kLoopback, 0)) port = platform::localPort(socket);
  platform::closeSocket(socket);
  return port;
}

bool Accepts(uint16_t port) {
  platform::Socket socket = platform::createTcpSocket();
  const bool connected = platform::connectSocket(socket, kLoopback, port);
  platform::closeSocket(socket);
  return connected;
}

// One process serving the private folder; everything it writes stays there.
constexpr const char* kConfiguration = R"(daemon off;
master_process off;
pid @ROOT@/nginx.pid;
error_log @ROOT@/error.log warn;
events { worker_connections 256; }
http {
  access_log off;
  default_type application/octet-stream;
  sendfile on;
  keepalive_requests 100000;
  keepalive_timeout @KEEPALIVE@s;
  client_body_temp_path @ROOT@/temp/body;
  proxy_temp_path @ROOT@/temp/proxy;
  fastcgi_temp_path @ROOT@/temp/fastcgi;
  uwsgi_temp_path @ROOT@/temp/uwsgi;
  scgi_temp_path @ROOT@/temp/scgi;
  server {
    listen 127.0.0.1:@PORT@;
    root @ROOT@/www;
  }
}
)";

std::string Configuration(const std::string& root, uint16_t port, int keepAliveSeconds) {
  std::string text = kConfiguration;
  text.replace(text.find("@KEEPALIVE@"), 11, std::to_string(keepAliveSeconds));
  for (size_t at; (at = text.find("@ROOT@")) != std::string::npos;) text.replace(at, 6, root);
  text.replace(text.find("@PORT@"), 6, std::to_string(port));
  return text;
}
}  // namespace

NginxPeer::NginxPeer(int keepAliveSeconds) {
  std::filesystem::create_directories(dir_.path() / "www");
  std::filesystem::create_directories(dir_.path() / "temp");
  for (int attempt = 0; attempt < kStartAttempts && !running(); ++attempt)
    start(FreePort(), keepAliveSeconds);
  if (!running())
    std::fprintf(stderr, "nginx did not start; its log: %s/error.log\n", dir_.root().c_str());
}

NginxPeer::~NginxPeer() { stop(); }

std::string NginxPeer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void NginxPeer::put(const std::string& path, const std::string& content, int64_t modified) {
  const std::string file = dir_.write("www" + path, content);
  platform::setFileTime(file.c_str(), static_cast<uint32_t>(modified));
}

void NginxPeer::remove(const std::string& path) {
  std::filesystem::remove(dir_.path() / ("www" + path));
}

// Starts nginx on the port and waits (bounded) until it accepts; false when
// it ended first (the port was taken meanwhile) or never answered.
bool NginxPeer::start(uint16_t port, int keepAliveSeconds) {
  if (port == 0) return false;
  const std::string root = dir_.root();
  const std::string conf = dir_.write("nginx.conf", Configuration(root, port, keepAliveSeconds));
  const std::string log = root + "/error.log";
  const char* argv[] = {kNginx, "-p", root.c_str(), "-c", conf.c_str(), "-e", log.c_str(), nullptr};
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // The server ends with the test program, whatever way that ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execv(kNginx, const_cast<char**>(argv));
    _exit(127);
  }
  const auto end = std::chrono::steady_clock::now() + kStartLimit;
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(child, nullptr, WNOHANG) == child) return false;
    if (Accepts(port)) {
      child_ = child;
      port_ = port;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return false;
}

void NginxPeer::stop() {
  if (child_ <= 0) return;
  kill(child_, SIGTERM);
  waitpid(child_, nullptr, 0);
  child_ = -1;
}

}  // namespace orvix::netio::test
