// The completion port over epoll. Each associated socket is watched one-shot,
// so one worker at a time handles its readiness; the worker that wakes does
// the read or the writes and turns them into completions. Finished
// operations that no waiting worker has taken yet (user posts, sends that
// completed at once, the second of two completions found together) wait in
// a ready list counted by a semaphore-mode eventfd in the same epoll set.
#include "platform/completion_port.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "platform/handles.h"

namespace platform {
namespace {

constexpr size_t kMaxSlices = 16;
constexpr uint64_t kWakeId = 0;

struct SendOperation {
  iovec vectors[kMaxSlices];
  size_t count = 0;
  size_t first = 0;  // first vector not yet written out
  long written = 0;
  long total = 0;
  void* operation = nullptr;
};

struct Watched {
  std::mutex mutex;
  Socket socket = InvalidSocket;
  uintptr_t key = 0;
  uint64_t id = 0;
  bool dead = false;
  bool receivePending = false;
  void* receiveBuffer = nullptr;
  size_t receiveSize = 0;
  void* receiveOperation = nullptr;
  std::deque<SendOperation> sends;
};

// Moves the send past n written bytes; true once it is whole.
bool advance(SendOperation& send, size_t n) {
  send.written += static_cast<long>(n);
  while (send.first < send.count && n >= send.vectors[send.first].iov_len) {
    n -= send.vectors[send.first].iov_len;
    ++send.first;
  }
  if (send.first < send.count) {
    iovec& partial = send.vectors[send.first];
    partial.iov_base = static_cast<char*>(partial.iov_base) + n;
    partial.iov_len -= n;
  }
  return send.written >= send.total;
}

}  // namespace

struct CompletionPort::State {
  int epoll = -1;
  int wake = -1;
  std::mutex watchedMutex;
  std::unordered_map<uint64_t, std::shared_ptr<Watched>> byId;
  std::unordered_map<Socket, uint64_t> bySocket;
  uint64_t nextId = 1;
  std::mutex readyMutex;
  std::deque<Completion> ready;

  ~State() {
    if (epoll >= 0) ::close(epoll);
    if (wake >= 0) ::close(wake);
  }

  std::shared_ptr<Watched> find(Socket socket) {
    std::lock_guard<std::mutex> guard(watchedMutex);
    auto found = bySocket.find(socket);
    return found == bySocket.end() ? nullptr : byId[found->second];
  }

  std::shared_ptr<Watched> findId(uint64_t id) {
    std::lock_guard<std::mutex> guard(watchedMutex);
    auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
  }

  void push(const Completion& completion) {
    {
      std::lock_guard<std::mutex> guard(readyMutex);
      ready.push_back(completion);
    }
    uint64_t one = 1;
    while (::write(wake, &one, sizeof one) < 0 && errno == EINTR) {
    }
  }

  // Takes one ready completion if this worker won the eventfd count.
  bool takeReady(Completion* completion) {
    uint64_t count = 0;
    if (::read(wake, &count, sizeof count) != sizeof count) return false;
    std::lock_guard<std::mutex> guard(readyMutex);
    *completion = ready.front();
    ready.pop_front();
    return true;
  }

  // Watches what the socket waits for, one-shot. A socket that waits for
  // nothing stays disarmed after its last event.
  void rearm(Watched& watched) {
    uint32_t events = (watched.receivePending ? EPOLLIN : 0u) |
                      (watched.sends.empty() ? 0u : static_cast<uint32_t>(EPOLLOUT));
    if (events == 0) return;
    epoll_event event{};
    event.events = events | EPOLLONESHOT;
    event.data.u64 = watched.id;
    epoll_ctl(epoll, EPOLL_CTL_MOD, watched.socket, &event);
  }

  void writeSends(Watched& watched, std::deque<Completion>& done) {
    while (!watched.sends.empty()) {
      SendOperation& send = watched.sends.front();
      msghdr message{};
      message.msg_iov = send.vectors + send.first;
      message.msg_iovlen = send.count - send.first;
      ssize_t n = ::sendmsg(watched.socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n < 0) {
        done.push_back({watched.key, send.operation, send.written, lastSocketError()});
      } else if (advance(send, static_cast<size_t>(n))) {
        done.push_back({watched.key, send.operation, send.written, 0});
      } else {
        continue;
      }
      watched.sends.pop_front();
    }
  }

  void readReceive(Watched& watched, std::deque<Completion>& done) {
    ssize_t n;
    do {
      n = ::recv(watched.socket, watched.receiveBuffer, watched.receiveSize, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    watched.receivePending = false;
    if (n < 0)
      done.push_back({watched.key, watched.receiveOperation, 0, lastSocketError()});
    else
      done.push_back({watched.key, watched.receiveOperation, static_cast<long>(n), 0});
  }

  void handle(uint64_t id, uint32_t events, std::deque<Completion>& done) {
    std::shared_ptr<Watched> watched = findId(id);
    if (!watched) return;
    std::lock_guard<std::mutex> guard(watched->mutex);
    if (watched->dead) return;
    constexpr uint32_t kBroken = EPOLLERR | EPOLLHUP;
    if (watched->receivePending && (events & (EPOLLIN | kBroken))) readReceive(*watched, done);
    if (!watched->sends.empty() && (events & (EPOLLOUT | kBroken))) writeSends(*watched, done);
    rearm(*watched);
  }
};

CompletionPort::CompletionPort() : state_(std::make_unique<State>()) {
  state_->epoll = epoll_create1(EPOLL_CLOEXEC);
  state_->wake = eventfd(0, EFD_SEMAPHORE | EFD_NONBLOCK | EFD_CLOEXEC);
  if (state_->epoll < 0 || state_->wake < 0) return;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.u64 = kWakeId;
  epoll_ctl(state_->epoll, EPOLL_CTL_ADD, state_->wake, &event);
}

CompletionPort::~CompletionPort() = default;

bool CompletionPort::valid() const { return state_->epoll >= 0 && state_->wake >= 0; }

bool CompletionPort::associate(Socket socket, uintptr_t key) {
  if (!valid() || socket == InvalidSocket || !setNonBlocking(socket, true)) return false;
  auto watched = std::make_shared<Watched>();
  watched->socket = socket;
  watched->key = key;
  std::lock_guard<std::mutex> guard(state_->watchedMutex);
  if (state_->bySocket.count(socket)) return false;
  watched->id = state_->nextId++;
  // Nothing is waited for yet: a hang-up before the first post wakes one
  // worker, which finds nothing to do and leaves the socket disarmed.
  epoll_event event{};
  event.events = EPOLLONESHOT;
  event.data.u64 = watched->id;
  if (epoll_ctl(state_->epoll, EPOLL_CTL_ADD, socket, &event) != 0) return false;
  state_->bySocket[socket] = watched->id;
  state_->byId[watched->id] = std::move(watched);
  return true;
}

void CompletionPort::dissociate(Socket socket) {
  std::shared_ptr<Watched> watched;
  {
    std::lock_guard<std::mutex> guard(state_->watchedMutex);
    auto found = state_->bySocket.find(socket);
    if (found == state_->bySocket.end()) return;
    watched = state_->byId[found->second];
    state_->byId.erase(found->second);
    state_->bySocket.erase(found);
  }
  std::lock_guard<std::mutex> guard(watched->mutex);
  watched->dead = true;
  epoll_ctl(state_->epoll, EPOLL_CTL_DEL, socket, nullptr);
  if (watched->receivePending)
    state_->push({watched->key, watched->receiveOperation, 0, SocketNotSocket});
  watched->receivePending = false;
  for (const SendOperation& send : watched->sends)
    state_->push({watched->key, send.operation, send.written, SocketNotSocket});
  watched->sends.clear();
}

bool CompletionPort::postReceive(Socket socket, void* buffer, size_t size, void* operation) {
  std::shared_ptr<Watched> watched = state_->find(socket);
  if (!watched) return false;
  std::lock_guard<std::mutex> guard(watched->mutex);
  if (watched->dead || watched->receivePending) return false;
  watched->receivePending = true;
  watched->receiveBuffer = buffer;
  watched->receiveSize = size;
  watched->receiveOperation = operation;
  state_->rearm(*watched);
  return true;
}

bool CompletionPort::postSend(Socket socket, const SocketSlice* slices, size_t count,
                              void* operation, Completion* doneNow) {
  if (count > kMaxSlices) return false;
  std::shared_ptr<Watched> watched = state_->find(socket);
  if (!watched) return false;
  SendOperation send;
  send.count = count;
  send.operation = operation;
  for (size_t i = 0; i < count; ++i) {
    send.vectors[i].iov_base = const_cast<void*>(slices[i].data);
    send.vectors[i].iov_len = slices[i].size;
    send.total += static_cast<long>(slices[i].size);
  }
  std::deque<Completion> done;
  {
    std::lock_guard<std::mutex> guard(watched->mutex);
    if (watched->dead) return false;
    watched->sends.push_back(send);
    if (watched->sends.size() == 1) state_->writeSends(*watched, done);
    state_->rearm(*watched);
  }
  // Written at once only when it was alone: done then holds this send alone.
  if (doneNow && !done.empty()) {
    *doneNow = done.front();
    return true;
  }
  for (const Completion& completion : done) state_->push(completion);
  return true;
}

bool CompletionPort::post(uintptr_t key, void* operation, long bytes) {
  if (!valid()) return false;
  state_->push({key, operation, bytes, 0});
  return true;
}

uint32_t CompletionPort::next(Completion* completion, uint32_t timeoutMs) {
  if (!valid()) return WaitFailed;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int wait = -1;
    if (timeoutMs != Infinite) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
    epoll_event event{};
    int n = epoll_wait(state_->epoll, &event, 1, wait);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return WaitFailed;
    if (n == 0) return WaitTimeout;
    if (event.data.u64 == kWakeId) {
      if (state_->takeReady(completion)) return WaitObject0;
      continue;
    }
    std::deque<Completion> done;
    state_->handle(event.data.u64, event.events, done);
    if (done.empty()) continue;
    *completion = done.front();
    for (size_t i = 1; i < done.size(); ++i) state_->push(done[i]);
    return WaitObject0;
  }
}

}  // namespace platform
