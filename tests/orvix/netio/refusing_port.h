#pragma once
// A port on 127.0.0.1 where nobody listens, for as long as the object
// lives: a socket bound to a free port and never put to listen, so that
// every connection to it is refused at once and no other program can take
// the port meanwhile.
#include <string>

#include "platform/sockets.h"

namespace orvix::netio::test {

class RefusingPort {
 public:
  RefusingPort() : socket_(platform::createTcpSocket()) {
    if (socket_ != platform::InvalidSocket && platform::bindSocket(socket_, 0x7F000001, 0))
      port_ = platform::localPort(socket_);
  }
  ~RefusingPort() { platform::closeSocket(socket_); }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  // 0 when no port could be had.
  uint16_t port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  platform::Socket socket_;
  uint16_t port_ = 0;
};

}  // namespace orvix::netio::test
