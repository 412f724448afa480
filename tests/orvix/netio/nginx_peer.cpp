#include "nginx_peer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "platform/sockets.h"

extern char** environ;

namespace orvix::netio::test {
namespace {
constexpr uint32_t kLoopback = 0x7F000001;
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

std::string Configuration(const std::string& root, uint16_t port) {
  return "daemon off;\nuser root;\nworker_processes auto;\npid " + root +
         "/nginx.pid;\nerror_log " + root +
         "/error.log warn;\nevents { worker_connections 256; }\nhttp {\n  access_log off;\n  "
         "default_type "
         "application/octet-stream;\n  sendfile on;\n  keepalive_requests 100000;\n  "
         "keepalive_timeout 60s;\n"
         "  client_body_temp_path " +
         root + "/temp/body;\n  proxy_temp_path " + root +
         "/temp/proxy;\n"
         "  fastcgi_temp_path " +
         root + "/temp/fastcgi;\n  uwsgi_temp_path " + root +
         "/temp/uwsgi;\n"
         "  scgi_temp_path " +
         root + "/temp/scgi;\n  server {\n    listen 127.0.0.1:" + std::to_string(port) +
         ";\n    root " + root + "/www;\n  }\n}\n";
}
}  // namespace

NginxPeer::NginxPeer() {
  std::filesystem::create_directories(dir_.path() / "www");
  std::filesystem::create_directories(dir_.path() / "temp");
  for (int attempt = 0; attempt < kStartAttempts && !running(); ++attempt) start(FreePort());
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
bool NginxPeer::start(uint16_t port) {
  if (port == 0) return false;
  const std::string root = dir_.root();
  const std::string conf = dir_.write("nginx.conf", Configuration(root, port));
  const std::string log = root + "/error.log";
  const char* argv[] = {kNginx, "-p", root.c_str(), "-c", conf.c_str(), "-e", log.c_str(), nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, kNginx, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return false;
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
