#pragma once
// A real HTTP server for the downloader's tests and benchmark: nginx from
// the system, started on 127.0.0.1 with a free port, its own prefix,
// configuration and logs in a private folder, serving files put into that
// folder. Stopped (our own child process, by its id) when destroyed.
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "support/temp_dir.h"

namespace orvix::netio::test {

class NginxPeer {
 public:
  // keepAliveSeconds: how long nginx keeps an idle connection open.
  explicit NginxPeer(int keepAliveSeconds = 60);
  ~NginxPeer();
  NginxPeer(const NginxPeer&) = delete;
  NginxPeer& operator=(const NginxPeer&) = delete;

  // False when nginx could not be started (the reason is on stderr).
  bool running() const { return child_ > 0; }
  uint16_t port() const { return port_; }
  std::string url(const std::string& path) const;
  // Puts a file below the served root with the modification time
  // (seconds since 1970), which nginx gives as "Last-Modified".
  void put(const std::string& path, const std::string& content, int64_t modified);
  // Removes a served file.
  void remove(const std::string& path);

 private:
  bool start(uint16_t port, int keepAliveSeconds);
  void stop();

  orvix::test::TempDir dir_;
  pid_t child_ = -1;
  uint16_t port_ = 0;
};

}  // namespace orvix::netio::test
