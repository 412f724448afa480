// How the completion port's workers share the waiting: one polls the
// sockets, the others wait in a list; each item of work wakes one of them,
// and the poller's place never stays empty while a worker waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "platform/completion_port.h"
#include "platform/handles.h"
#include "socket_pair.h"

namespace {

using namespace platform;

// Workers that must not time out wait a minute: on a loaded machine with
// two cores starting four threads can take seconds, and a worker that timed
// out during the set-up would change the scene the test looks at. A passing
// test never waits that long; the waits end on the work posted.
constexpr uint32_t kWorkerWaitMs = 60000;
// How long the set-up waits for the workers to reach a state.
constexpr uint32_t kReachWaitMs = 30000;
// A poller meant to time out waits this long: long enough for a started
// thread to be let go and listed behind it first, even on a loaded machine.
constexpr uint32_t kPollerTimeOutMs = 1000;

// Waits (bounded) until the port has exactly these workers inside next.
bool reaches(CompletionPort& port, int polling, int listed) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReachWaitMs);
  for (;;) {
    CompletionPort::Waiting now = port.waiting();
    if (now.polling == polling && now.listed == listed) return true;
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::yield();
  }
}

// A worker that takes one completion, with its result. A held worker's
// thread runs at once but enters next only when let go.
struct Worker {
  Worker(CompletionPort& port, uint32_t timeoutMs, bool held = false)
      : held_(held), thread([this, &port, timeoutMs, held] {
          if (held) go_.wait();
          result = port.next(&completion, timeoutMs);
          done = true;
        }) {}
  ~Worker() {
    letGo();
    if (thread.joinable()) thread.join();
  }
  void letGo() {
    if (!held_) return;
    held_ = false;
    go_.count_down();
  }
  std::latch go_{1};
  bool held_;
  Completion completion;
  std::atomic<uint32_t> result{WaitFailed};
  std::atomic<bool> done{false};
  std::thread thread;
};

// Four workers: one polls, three are listed. One close request wakes exactly
// one listed worker; the poller keeps polling and the others stay listed.
TEST(CompletionPortWorkers, OneCloseRequestWakesOneWorkerWhileAnotherPolls) {
  CompletionPort port;
  constexpr int kWorkers = 4;
  std::vector<std::unique_ptr<Worker>> workers;
  for (int i = 0; i < kWorkers; ++i) {
    workers.push_back(std::make_unique<Worker>(port, kWorkerWaitMs));
    ASSERT_TRUE(reaches(port, 1, i));
  }
  int request = 0;
  ASSERT_TRUE(port.post(0, &request, 0));
  EXPECT_EQ(port.waiting().listed, kWorkers - 2);  // picked at once, under the post
  auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReachWaitMs);
  int finished = 0;
  while (finished == 0 && std::chrono::steady_clock::now() < give_up) {
    for (auto& worker : workers) finished += worker->done ? 1 : 0;
    std::this_thread::yield();
  }
  ASSERT_EQ(finished, 1);
  CompletionPort::Waiting after = port.waiting();
  EXPECT_EQ(after.polling, 1);
  EXPECT_EQ(after.listed, kWorkers - 2);
  for (auto& worker : workers) {
    if (!worker->done) continue;
    EXPECT_EQ(worker->result, WaitObject0);
    EXPECT_EQ(worker->completion.operation, &request);
  }
  // The rest end one request each.
  std::vector<int> more(kWorkers - 1);
  for (int& tag : more) ASSERT_TRUE(port.post(0, &tag, 0));
  workers.clear();
  EXPECT_TRUE(reaches(port, 0, 0));
}

// With nobody listed a post reaches the poller itself.
TEST(CompletionPortWorkers, APostReachesALonePoller) {
  CompletionPort port;
  Worker poller(port, kWorkerWaitMs);
  ASSERT_TRUE(reaches(port, 1, 0));
  int request = 0;
  ASSERT_TRUE(port.post(5, &request, 7));
  poller.thread.join();
  EXPECT_EQ(poller.result, WaitObject0);
  EXPECT_EQ(poller.completion.operation, &request);
  EXPECT_EQ(poller.completion.key, 5u);
}

// However the poller leaves (its time runs out, or it takes work and does
// not come back), the listed worker takes its place and sees the socket. The
// listed worker's thread is started before the poller's time runs, and let
// go once the poller polls: how long a thread takes to start does not matter.
TEST(CompletionPortWorkers, ThePollersPlaceIsHandedOn) {
  for (bool pollerTimesOut : {true, false}) {
    SCOPED_TRACE(pollerTimesOut ? "poller times out" : "poller takes work");
    CompletionPort port;
    SocketPair pair;
    ASSERT_TRUE(port.associate(pair.near, 1));
    // A socket is writable as it joins: that edge is taken here, or the
    // poller could leave with it and trade places with the listed worker.
    Completion none;
    ASSERT_EQ(port.next(&none, 0), WaitTimeout);
    char first[8], second[8];
    int firstTag = 0, secondTag = 0;
    ASSERT_TRUE(reaches(port, 0, 0));
    Worker listed(port, kWorkerWaitMs, true);
    Worker poller(port, pollerTimesOut ? kPollerTimeOutMs : kWorkerWaitMs);
    ASSERT_TRUE(reaches(port, 1, 0));
    listed.letGo();
    ASSERT_TRUE(reaches(port, 1, 1));
    if (!pollerTimesOut) {
      ASSERT_TRUE(port.postReceive(pair.near, first, sizeof first, &firstTag));
      ASSERT_EQ(sendBytes(pair.far, "one", 3), 3);
    }
    poller.thread.join();
    EXPECT_EQ(poller.result, pollerTimesOut ? WaitTimeout : WaitObject0);
    if (!pollerTimesOut) EXPECT_EQ(poller.completion.operation, &firstTag);
    ASSERT_TRUE(reaches(port, 1, 0));  // the listed worker polls now
    ASSERT_TRUE(port.postReceive(pair.near, second, sizeof second, &secondTag));
    ASSERT_EQ(sendBytes(pair.far, "two", 3), 3);
    listed.thread.join();
    ASSERT_EQ(listed.result, WaitObject0);
    EXPECT_EQ(listed.completion.operation, &secondTag);
    EXPECT_EQ(std::string(second, 3), "two");
  }
}

TEST(CompletionPortWorkers, AListedWorkerTimesOutWith258) {
  CompletionPort port;
  Worker poller(port, kWorkerWaitMs);
  ASSERT_TRUE(reaches(port, 1, 0));
  Completion completion;
  EXPECT_EQ(port.next(&completion, 20), WaitTimeout);
  EXPECT_EQ(port.waiting().listed, 0);
  int request = 0;
  ASSERT_TRUE(port.post(0, &request, 0));
  poller.thread.join();
  EXPECT_EQ(poller.completion.operation, &request);
}

// Bytes that came while no receive was posted are read by the next receive,
// though their arrival was seen before it.
TEST(CompletionPortWorkers, BytesThatCameBeforeTheReceiveAreRead) {
  CompletionPort port;
  SocketPair pair;
  ASSERT_TRUE(port.associate(pair.near, 1));
  ASSERT_EQ(sendBytes(pair.far, "early", 5), 5);
  Completion completion;
  EXPECT_EQ(port.next(&completion, 0), WaitTimeout);  // sees the arrival, nothing posted
  char buffer[8];
  int tag = 0;
  ASSERT_TRUE(port.postReceive(pair.near, buffer, sizeof buffer, &tag));
  ASSERT_EQ(port.next(&completion, kWorkerWaitMs), WaitObject0);
  EXPECT_EQ(completion.operation, &tag);
  EXPECT_EQ(std::string(buffer, completion.bytes), "early");
}

}  // namespace
