// One request of the manager on a connection of its own: connect within a
// time limit, send, read one answer, close.
#include <vector>

#include "orvix/kernel/logger.h"
#include "platform/sockets.h"
#include "zephrin/http_request_mgr.h"

namespace zephrin {
namespace {
using orvix::kernel::LogError;

// 0 when connected within the limit, else the socket error.
int ConnectWithin(platform::Socket socket, uint32_t address, uint16_t port, uint32_t timeoutMs) {
  platform::setNonBlocking(socket, true);
  int error = platform::connectSocket(socket, address, port) ? 0 : platform::lastSocketError();
  if (error == platform::SocketWouldBlock) {
    platform::SocketPoll poll{socket, false, true, false, false, false};
    error = platform::pollSockets(&poll, 1, static_cast<int>(timeoutMs)) == 1
                ? platform::pendingSocketError(socket)
                : platform::SocketTimedOut;
  }
  platform::setNonBlocking(socket, false);
  return error;
}

bool SendWhole(platform::Socket socket, const char* data, uint32_t length) {
  uint32_t sent = 0;
  while (sent < length) {
    const long n = platform::sendBytes(socket, data + sent, length - sent);
    if (n <= 0) return false;
    sent += static_cast<uint32_t>(n);
  }
  return true;
}

// One receive, once the socket is readable within the time limit; the
// count, or -1 with error set.
long ReceiveOnce(platform::Socket socket, char* buffer, uint32_t size, uint32_t timeoutMs,
                 int& error) {
  platform::SocketPoll poll{socket, true, false, false, false, false};
  error = platform::SocketTimedOut;
  if (platform::pollSockets(&poll, 1, static_cast<int>(timeoutMs)) != 1) return -1;
  const long received = platform::receiveBytes(socket, buffer, size);
  error = received < 0    ? platform::lastSocketError()
          : received == 0 ? platform::SocketConnectionReset
                          : 0;
  return received;
}
}  // namespace

int32_t HttpRequestMgr::connectAndSendData(const char* host, uint16_t port, const char* data,
                                           uint32_t length, char* answer,
                                           uint32_t* answerLength) const {
  const platform::Socket socket = platform::createTcpSocket();
  if (socket == platform::InvalidSocket) {
    LogError("[HttpRequestMgr::connectAndSendData]: socket error %d. \r\n",
             platform::lastSocketError());
    return -3;
  }
  const std::vector<uint32_t> addresses = platform::resolveHostAddresses(host);
  if (addresses.empty()) {
    LogError("[HttpRequestMgr::gethostbyname]: socket error %d. \r\n", platform::lastSocketError());
    platform::closeSocket(socket);
    return -4;
  }
  if (const int error = ConnectWithin(socket, addresses.front(), port, connectTimeoutMs_.load());
      error != 0) {
    LogError("[HttpRequestMgr::connectAndSendData]: connect %s:%d error %d. \r\n", host, port,
             error);
    platform::closeSocket(socket);
    return -5;
  }
  if (!SendWhole(socket, data, length))
    LogError("[HttpRequestMgr::connectAndSendData]: send error %d. \r\n",
             platform::lastSocketError());
  if (answer != nullptr && answerLength != nullptr) {
    int error = 0;
    const long received =
        ReceiveOnce(socket, answer, *answerLength, answerTimeoutMs_.load(), error);
    if (received < 1) {
      LogError("[HttpRequestMgr::connectAndSendData]: recv error %d. \r\n", error);
      *answerLength = 0;
    } else {
      *answerLength = static_cast<uint32_t>(received);
    }
  }
  platform::closeSocket(socket);
  return 0;
}

}  // namespace zephrin
