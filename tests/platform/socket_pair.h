#pragma once
// A connected pair of loopback sockets (127.0.0.1, ephemeral port): near is
// the side under test, far plays the peer and stays blocking.
#include "platform/sockets.h"

namespace platform {

struct SocketPair {
  SocketPair() {
    constexpr uint32_t kLoopback = 0x7F000001;
    Socket listener = createTcpSocket();
    bindSocket(listener, kLoopback, 0);
    listenSocket(listener, 1);
    near = createTcpSocket();
    connectSocket(near, kLoopback, localPort(listener));
    far = acceptSocket(listener, nullptr, nullptr);
    closeSocket(listener);
  }
  ~SocketPair() {
    closeSocket(near);
    closeSocket(far);
  }
  SocketPair(const SocketPair&) = delete;
  SocketPair& operator=(const SocketPair&) = delete;

  Socket near = InvalidSocket;
  Socket far = InvalidSocket;
};

}  // namespace platform
