// The completion port over epoll. Each associated socket is watched
// edge-triggered for reading and writing from the start, so posting never
// changes the epoll set; the socket's record remembers what the edges said.
// The worker that takes a socket's readiness from the queue does the read or
// the writes under the record's lock and turns them into completions. A
// receive posted on a socket that still holds unread bytes is read at once.
#include "platform/completion_port.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "completion_queue.h"
#include "platform/handles.h"

namespace platform {
namespace {

constexpr size_t kMaxSlices = 16;
constexpr uint32_t kReadable = EPOLLIN | EPOLLRDHUP | EPOLLERR | EPOLLHUP;
constexpr uint32_t kWritable = EPOLLOUT | EPOLLERR | EPOLLHUP;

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
  // An edge said there is something to read (bytes, the end, an error) and
  // no read has emptied the socket since.
  bool readable = false;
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

// Where the completions of one turn of socket work go: the first to the
// worker that did the work when it asked for it, the others to the queue.
class Results {
 public:
  Results(CompletionQueue& queue, Completion* first) : queue_(queue), first_(first) {}
  void add(const Completion& completion) {
    if (first_ && !taken_) {
      *first_ = completion;
      taken_ = true;
    } else {
      queue_.push(completion);
    }
  }
  bool taken() const { return taken_; }

 private:
  CompletionQueue& queue_;
  Completion* first_;
  bool taken_ = false;
};

}  // namespace

struct CompletionPort::State {
  CompletionQueue queue;
  std::mutex watchedMutex;
  std::unordered_map<uint64_t, std::shared_ptr<Watched>> byId;
  std::unordered_map<Socket, uint64_t> bySocket;
  uint64_t nextId = 1;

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

  // Writes the queued sends in order until the socket is full. The
  // system's EAGAIN marks the socket as waiting for room, so the next edge
  // for writing comes once there is some.
  static void writeSends(Watched& watched, Results& results) {
    while (!watched.sends.empty()) {
      SendOperation& send = watched.sends.front();
      msghdr message{};
      message.msg_iov = send.vectors + send.first;
      message.msg_iovlen = send.count - send.first;
      ssize_t n = ::sendmsg(watched.socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n < 0) {
        results.add({watched.key, send.operation, send.written, lastSocketError()});
      } else if (advance(send, static_cast<size_t>(n))) {
        results.add({watched.key, send.operation, send.written, 0});
      } else {
        continue;
      }
      watched.sends.pop_front();
    }
  }

  // A read shorter than asked emptied the socket: any byte after it brings
  // a new edge. A full one may have left more behind.
  static void readReceive(Watched& watched, Results& results) {
    ssize_t n;
    do {
      n = ::recv(watched.socket, watched.receiveBuffer, watched.receiveSize, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      watched.readable = false;
      return;
    }
    watched.receivePending = false;
    if (n < 0) {
      results.add({watched.key, watched.receiveOperation, 0, lastSocketError()});
      return;
    }
    if (n > 0 && static_cast<size_t>(n) < watched.receiveSize) watched.readable = false;
    results.add({watched.key, watched.receiveOperation, static_cast<long>(n), 0});
  }

  void handle(uint64_t id, uint32_t events, Results& results) {
    std::shared_ptr<Watched> watched = findId(id);
    if (!watched) return;
    std::lock_guard<std::mutex> guard(watched->mutex);
    if (watched->dead) return;
    if (events & kReadable) watched->readable = true;
    if (watched->receivePending && watched->readable) readReceive(*watched, results);
    if (!watched->sends.empty() && (events & kWritable)) writeSends(*watched, results);
  }
};

CompletionPort::CompletionPort() : state_(std::make_unique<State>()) {}

CompletionPort::~CompletionPort() = default;

bool CompletionPort::valid() const { return state_->queue.valid(); }

bool CompletionPort::associate(Socket socket, uintptr_t key) {
  if (!valid() || socket == InvalidSocket || !setNonBlocking(socket, true)) return false;
  auto watched = std::make_shared<Watched>();
  watched->socket = socket;
  watched->key = key;
  std::lock_guard<std::mutex> guard(state_->watchedMutex);
  if (state_->bySocket.count(socket)) return false;
  watched->id = state_->nextId++;
  // Joining reports what the socket already holds as a first edge.
  epoll_event event{};
  event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
  event.data.u64 = watched->id;
  if (epoll_ctl(state_->queue.epoll(), EPOLL_CTL_ADD, socket, &event) != 0) return false;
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
  epoll_ctl(state_->queue.epoll(), EPOLL_CTL_DEL, socket, nullptr);
  if (watched->receivePending)
    state_->queue.push({watched->key, watched->receiveOperation, 0, SocketNotSocket});
  watched->receivePending = false;
  for (const SendOperation& send : watched->sends)
    state_->queue.push({watched->key, send.operation, send.written, SocketNotSocket});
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
  if (watched->readable) {
    Results results(state_->queue, nullptr);
    State::readReceive(*watched, results);
  }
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
  std::lock_guard<std::mutex> guard(watched->mutex);
  if (watched->dead) return false;
  watched->sends.push_back(send);
  // Written at once only when alone: what ends now is this send alone.
  if (watched->sends.size() == 1) {
    Results results(state_->queue, doneNow);
    State::writeSends(*watched, results);
  }
  return true;
}

bool CompletionPort::post(uintptr_t key, void* operation, long bytes) {
  if (!valid()) return false;
  state_->queue.push({key, operation, bytes, 0});
  return true;
}

uint32_t CompletionPort::next(Completion* completion, uint32_t timeoutMs) {
  const WaitLimit limit = WaitLimit::after(timeoutMs);
  for (;;) {
    QueuedWork work;
    uint32_t result = state_->queue.take(&work, limit);
    if (result != WaitObject0) return result;
    if (work.watchedId == 0) {
      *completion = work.completion;
      return WaitObject0;
    }
    Results results(state_->queue, completion);
    state_->handle(work.watchedId, work.events, results);
    if (results.taken()) return WaitObject0;
  }
}

CompletionPort::Waiting CompletionPort::waiting() { return state_->queue.waiting(); }

}  // namespace platform
