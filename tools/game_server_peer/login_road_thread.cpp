// The login-road stand-in on its own thread (login_road_thread.h).
#include "login_road_thread.h"

#include <algorithm>
#include <utility>

namespace orvix::testpeer {

namespace {

// The thread's reads and accepts wait this long at most, so that a stop
// is taken within it.
constexpr int kStepMs = 100;
constexpr auto kPollEvery = std::chrono::milliseconds(50);

}  // namespace

LoginRoadThread::LoginRoadThread(LoginRoadConfig config) : peer_(std::move(config)) {
  // Started in the body, once the members are constructed, because run() uses them at once.
  thread_ = std::thread([this] { run(); });
}

LoginRoadThread::~LoginRoadThread() { stop(); }

void LoginRoadThread::stop() {
  // The flag must be set before the join, or run() would never leave its loops. A second call
  // finds nothing joinable, so the destructor may follow an explicit stop().
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void LoginRoadThread::run() {
  bool accepted = false;
  while (!stop_ && !accepted) accepted = peer_.accept(kStepMs);
  while (!stop_) {
    peer_.step(kStepMs);
    peer_.tick();
    // Taken only after step() and tick(), so callers don't wait out a read of up to kStepMs.
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Bytes& message : posted_) {
      peer_.sendMessage(message);
      sentAt_.push_back(std::chrono::steady_clock::now());
    }
    posted_.clear();
    // The size of received_ marks how far copying got: with 3 held and 5 in the peer, entries 3
    // and 4 are added. records() must be as long as received(), since both use k.
    for (size_t k = received_.size(); k < peer_.received().size(); ++k) {
      received_.push_back(peer_.received()[k].inner);
      records_.push_back(peer_.records()[k]);
    }
    problems_ = peer_.problems();
  }
}

std::vector<uint16_t> LoginRoadThread::received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

std::vector<std::string> LoginRoadThread::records() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}

std::vector<std::string> LoginRoadThread::problems() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return problems_;
}

size_t LoginRoadThread::countOf(uint16_t id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<size_t>(std::count(received_.begin(), received_.end(), id));
}

// The test gets a copy and runs without the lock, so it may call the other getters.
bool LoginRoadThread::await(const std::function<bool(const std::vector<uint16_t>&)>& test,
                            int timeoutMs) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Tests at least once, even with a timeout of 0.
  do {
    if (test(received())) return true;
    std::this_thread::sleep_for(kPollEvery);
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

bool LoginRoadThread::awaitCount(uint16_t id, size_t count, int timeoutMs) const {
  return await(
      [id, count](const std::vector<uint16_t>& ids) {
        // Counts from the start of the run; to wait for one more, pass countOf(id) + 1.
        return static_cast<size_t>(std::count(ids.begin(), ids.end(), id)) >= count;
      },
      timeoutMs);
}

// Only queues; run() sends in posting order once a connection is accepted.
void LoginRoadThread::post(Bytes message) {
  std::lock_guard<std::mutex> lock(mutex_);
  posted_.push_back(std::move(message));
}

std::vector<std::chrono::steady_clock::time_point> LoginRoadThread::sentAt() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sentAt_;
}

}  // namespace orvix::testpeer
