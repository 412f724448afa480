// Record sockets: a SOCK_SEQPACKET pair of the local domain.
#include "platform/record_socket.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

RecordSocket& RecordSocket::operator=(RecordSocket&& other) noexcept {
  if (this != &other) {
    close();
    descriptor_ = other.release();
  }
  return *this;
}

bool RecordSocket::makePair(RecordSocket& first, RecordSocket& second, int& error) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
    error = errno;
    return false;
  }
  first = RecordSocket(ends[0]);
  second = RecordSocket(ends[1]);
  return true;
}

bool RecordSocket::send(const void* data, size_t size) {
  if (descriptor_ < 0) return false;
  ssize_t sent;
  do {
    sent = ::send(descriptor_, data, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent >= 0 && static_cast<size_t>(sent) == size;
}

bool RecordSocket::setSendTimeout(uint32_t milliseconds) {
  if (descriptor_ < 0) return false;
  timeval limit{};
  limit.tv_sec = static_cast<time_t>(milliseconds / 1000);
  limit.tv_usec = static_cast<suseconds_t>((milliseconds % 1000) * 1000);
  return ::setsockopt(descriptor_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0;
}

RecordSocket::Received RecordSocket::receive(std::vector<uint8_t>& out, size_t maxSize, bool wait) {
  if (descriptor_ < 0) return Received::kFailed;
  // One byte more than the limit shows a longer record as truncated.
  out.resize(maxSize + 1);
  ssize_t got;
  do {
    got = ::recv(descriptor_, out.data(), out.size(), MSG_TRUNC | (wait ? 0 : MSG_DONTWAIT));
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    out.clear();
    return errno == EAGAIN || errno == EWOULDBLOCK ? Received::kNothing : Received::kFailed;
  }
  if (got == 0) {
    // An empty record cannot be told from the peer's end on this socket
    // type; nobody sends one.
    out.clear();
    return Received::kClosed;
  }
  if (static_cast<size_t>(got) > maxSize) {
    out.clear();
    return Received::kTruncated;
  }
  out.resize(static_cast<size_t>(got));
  return Received::kRecord;
}

int RecordSocket::release() {
  const int descriptor = descriptor_;
  descriptor_ = -1;
  return descriptor;
}

void RecordSocket::close() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

}  // namespace platform
