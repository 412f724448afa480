// IPv4 TCP sockets over POSIX, with errno mapped to the engine's numbers.
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

struct ErrnoMapping {
  int error;
  int code;
};

constexpr ErrnoMapping kErrnoMappings[] = {
    {EINTR, SocketInterrupted},
    {EACCES, SocketAccess},
    {EPERM, SocketAccess},
    {EFAULT, SocketFault},
    {EINVAL, SocketInvalid},
    {EMFILE, SocketTooManyFiles},
    {ENFILE, SocketTooManyFiles},
    {EAGAIN, SocketWouldBlock},
    {EINPROGRESS, SocketWouldBlock},  // a non-blocking connect under way
    {EALREADY, SocketAlready},
    {ENOTSOCK, SocketNotSocket},
    {EBADF, SocketNotSocket},
    {EMSGSIZE, SocketMessageSize},
    {EPROTOTYPE, SocketProtocolType},
    {EPROTONOSUPPORT, SocketNoProtocol},
    {ESOCKTNOSUPPORT, SocketTypeUnsupported},
    {EOPNOTSUPP, SocketOperationUnsupported},
    {EAFNOSUPPORT, SocketFamilyUnsupported},
    {EADDRINUSE, SocketAddressInUse},
    {EADDRNOTAVAIL, SocketAddressUnavailable},
    {ENETDOWN, SocketNetworkDown},
    {ENETUNREACH, SocketNetworkUnreachable},
    {EHOSTUNREACH, SocketNetworkUnreachable},
    {ENETRESET, SocketNetworkReset},
    {ECONNABORTED, SocketConnectionAborted},
    {ECONNRESET, SocketConnectionReset},
    {EPIPE, SocketConnectionReset},
    {ENOBUFS, SocketNoBuffers},
    {ENOMEM, SocketNoBuffers},
    {EISCONN, SocketIsConnected},
    {ENOTCONN, SocketNotConnected},
    {ESHUTDOWN, SocketShutdown},
    {ETIMEDOUT, SocketTimedOut},
    {ECONNREFUSED, SocketConnectionRefused},
};

sockaddr_in makeAddress(uint32_t address, uint16_t port) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_addr.s_addr = htonl(address);
  result.sin_port = htons(port);
  return result;
}

bool setIntOption(Socket socket, int level, int name, int value) {
  return setsockopt(socket, level, name, &value, sizeof value) == 0;
}

}  // namespace

int socketErrorFromErrno(int error) {
  if (error == 0) return SocketErrorNone;
  for (const ErrnoMapping& mapping : kErrnoMappings)
    if (mapping.error == error) return mapping.code;
  return 10000 + error;  // outside the named set: logged as unknown
}

int lastSocketError() { return socketErrorFromErrno(errno); }

Socket createTcpSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }

void closeSocket(Socket socket) {
  if (socket != InvalidSocket) ::close(socket);
}

void shutdownSocket(Socket socket) { ::shutdown(socket, SHUT_RDWR); }

bool setNonBlocking(Socket socket, bool on) {
  int flags = fcntl(socket, F_GETFL, 0);
  if (flags < 0) return false;
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return fcntl(socket, F_SETFL, flags) == 0;
}

bool setReceiveBufferSize(Socket socket, int bytes) {
  return setIntOption(socket, SOL_SOCKET, SO_RCVBUF, bytes);
}
bool setSendBufferSize(Socket socket, int bytes) {
  return setIntOption(socket, SOL_SOCKET, SO_SNDBUF, bytes);
}
bool setNoDelay(Socket socket, bool on) {
  return setIntOption(socket, IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0);
}
bool setReuseAddress(Socket socket, bool on) {
  return setIntOption(socket, SOL_SOCKET, SO_REUSEADDR, on ? 1 : 0);
}
bool setKeepAlive(Socket socket, int idleSeconds, int intervalSeconds) {
  return setIntOption(socket, SOL_SOCKET, SO_KEEPALIVE, 1) &&
         setIntOption(socket, IPPROTO_TCP, TCP_KEEPIDLE, idleSeconds) &&
         setIntOption(socket, IPPROTO_TCP, TCP_KEEPINTVL, intervalSeconds);
}
bool setLinger(Socket socket, bool on, int seconds) {
  linger value{on ? 1 : 0, seconds};
  return setsockopt(socket, SOL_SOCKET, SO_LINGER, &value, sizeof value) == 0;
}

bool bindSocket(Socket socket, uint32_t address, uint16_t port) {
  sockaddr_in local = makeAddress(address, port);
  return ::bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
}

bool listenSocket(Socket socket, int backlog) { return ::listen(socket, backlog) == 0; }

uint16_t localPort(Socket socket) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  return ntohs(local.sin_port);
}

Socket acceptSocket(Socket listening, uint32_t* address, uint16_t* port) {
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  Socket socket = ::accept4(listening, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
  if (socket == InvalidSocket) return InvalidSocket;
  if (address) *address = ntohl(peer.sin_addr.s_addr);
  if (port) *port = ntohs(peer.sin_port);
  return socket;
}

bool connectSocket(Socket socket, uint32_t address, uint16_t port) {
  sockaddr_in remote = makeAddress(address, port);
  return ::connect(socket, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
}

int pendingSocketError(Socket socket) {
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return lastSocketError();
  return socketErrorFromErrno(error);
}

bool peerAddress(Socket socket, uint32_t* address, uint16_t* port) {
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  bool ok = getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
  if (address) *address = ntohl(peer.sin_addr.s_addr);
  if (port) *port = ntohs(peer.sin_port);
  return ok;
}

namespace {

long receiveWith(Socket socket, void* buffer, size_t size, int flags) {
  for (;;) {
    ssize_t n = ::recv(socket, buffer, size, flags);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

long sendSlicesWith(Socket socket, const SocketSlice* slices, size_t count, int flags) {
  iovec vectors[16];
  if (count > 16) count = 16;
  for (size_t i = 0; i < count; ++i) {
    vectors[i].iov_base = const_cast<void*>(slices[i].data);
    vectors[i].iov_len = slices[i].size;
  }
  msghdr message{};
  message.msg_iov = vectors;
  message.msg_iovlen = count;
  for (;;) {
    ssize_t n = ::sendmsg(socket, &message, MSG_NOSIGNAL | flags);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

}  // namespace

long receiveBytes(Socket socket, void* buffer, size_t size) {
  return receiveWith(socket, buffer, size, 0);
}

long receiveNoWait(Socket socket, void* buffer, size_t size) {
  return receiveWith(socket, buffer, size, MSG_DONTWAIT);
}

long sendBytes(Socket socket, const void* data, size_t size) {
  SocketSlice slice{data, size};
  return sendSlices(socket, &slice, 1);
}

long sendSlices(Socket socket, const SocketSlice* slices, size_t count) {
  return sendSlicesWith(socket, slices, count, 0);
}

long sendSlicesNoWait(Socket socket, const SocketSlice* slices, size_t count) {
  return sendSlicesWith(socket, slices, count, MSG_DONTWAIT);
}

int pollSockets(SocketPoll* entries, size_t count, int timeoutMs) {
  std::vector<pollfd> fds(count);
  for (size_t i = 0; i < count; ++i) {
    fds[i].fd = entries[i].socket;
    fds[i].events = static_cast<short>((entries[i].wantRead ? POLLIN : 0) |
                                       (entries[i].wantWrite ? POLLOUT : 0));
  }
  int ready = ::poll(fds.data(), fds.size(), timeoutMs);
  if (ready < 0) return errno == EINTR ? 0 : -1;
  for (size_t i = 0; i < count; ++i) {
    short got = fds[i].revents;
    bool failed = (got & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    entries[i].failed = failed;
    entries[i].readable = (got & POLLIN) != 0 || failed;
    entries[i].writable = (got & POLLOUT) != 0 || failed;
  }
  return ready;
}

bool parseDottedAddress(const char* text, uint32_t* address) {
  in_addr parsed{};
  if (!text || inet_pton(AF_INET, text, &parsed) != 1) return false;
  *address = ntohl(parsed.s_addr);
  return true;
}

std::vector<uint32_t> resolveHostAddresses(const char* name) {
  std::vector<uint32_t> result;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (!name || getaddrinfo(name, nullptr, &hints, &list) != 0) return result;
  for (addrinfo* entry = list; entry; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET) continue;
    uint32_t address = ntohl(reinterpret_cast<sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
    bool seen = false;
    for (uint32_t known : result) seen = seen || known == address;
    if (!seen) result.push_back(address);
  }
  freeaddrinfo(list);
  return result;
}

bool localHostName(char* buffer, size_t size) {
  if (size == 0) return false;
  std::memset(buffer, 0, size);
  return gethostname(buffer, size - 1) == 0;
}

}  // namespace platform
