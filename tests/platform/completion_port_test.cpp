#include "platform/completion_port.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "platform/handles.h"
#include "socket_pair.h"

namespace {

using namespace platform;

constexpr uint32_t kWaitMs = 5000;

// The completions that arrive until the port stays quiet for quietMs.
std::vector<Completion> drain(CompletionPort& port, uint32_t quietMs = 100) {
  std::vector<Completion> completions;
  Completion completion;
  while (port.next(&completion, quietMs) == WaitObject0) completions.push_back(completion);
  return completions;
}

TEST(CompletionPort, EachPostedOperationCompletesOnce) {
  CompletionPort port;
  ASSERT_TRUE(port.valid());
  SocketPair pair;
  ASSERT_TRUE(port.associate(pair.near, 7));
  char buffer[64];
  int receiveTag = 0, sendTag = 0, userTag = 0;
  ASSERT_TRUE(port.postReceive(pair.near, buffer, sizeof buffer, &receiveTag));
  EXPECT_FALSE(port.postReceive(pair.near, buffer, sizeof buffer, &receiveTag));  // one at a time
  const char text[] = "hello";
  SocketSlice slice{text, 5};
  ASSERT_TRUE(port.postSend(pair.near, &slice, 1, &sendTag));
  ASSERT_TRUE(port.post(9, &userTag, 42));
  ASSERT_EQ(sendBytes(pair.far, "abc", 3), 3);

  std::map<void*, Completion> byTag;
  for (const Completion& completion : drain(port)) {
    EXPECT_EQ(byTag.count(completion.operation), 0u) << "completed twice";
    byTag[completion.operation] = completion;
  }
  ASSERT_EQ(byTag.size(), 3u);
  EXPECT_EQ(byTag[&receiveTag].key, 7u);
  EXPECT_EQ(byTag[&receiveTag].bytes, 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(byTag[&sendTag].bytes, 5);
  EXPECT_EQ(byTag[&sendTag].error, 0);
  EXPECT_EQ(byTag[&userTag].key, 9u);
  EXPECT_EQ(byTag[&userTag].bytes, 42);
  char got[5];
  EXPECT_EQ(receiveBytes(pair.far, got, 5), 5);
}

// A send that is written whole at once can come straight back to its poster;
// one that must wait still ends through the port.
TEST(CompletionPort, ASendWrittenAtOnceCanComeBackAtOnce) {
  CompletionPort port;
  SocketPair pair;
  // A small send buffer and a peer that reads only later. (The peer keeps
  // its receive buffer: a tiny one makes the system hold back window
  // updates, and the stream crawls on its probes.)
  setSendBufferSize(pair.near, 4096);
  ASSERT_TRUE(port.associate(pair.near, 3));
  int small = 0;
  Completion now;
  SocketSlice slice{"abc", 3};
  ASSERT_TRUE(port.postSend(pair.near, &slice, 1, &small, &now));
  EXPECT_EQ(now.operation, &small);
  EXPECT_EQ(now.bytes, 3);
  EXPECT_EQ(now.key, 3u);
  std::vector<uint8_t> big(2 << 20, 5);
  SocketSlice bigSlice{big.data(), big.size()};
  int large = 0;
  Completion later;
  ASSERT_TRUE(port.postSend(pair.near, &bigSlice, 1, &large, &later));
  EXPECT_EQ(later.operation, nullptr);  // could not be written whole
  std::thread reader([&] {
    std::vector<uint8_t> sink(big.size() + 3);
    size_t got = 0;
    while (got < sink.size()) {
      long n = receiveBytes(pair.far, sink.data() + got, sink.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
  });
  Completion completion;
  ASSERT_EQ(port.next(&completion, kWaitMs), WaitObject0);
  EXPECT_EQ(completion.operation, &large);
  EXPECT_EQ(completion.bytes, static_cast<long>(big.size()));
  reader.join();
}

TEST(CompletionPort, ReceiveReadsAtMostThePostedLength) {
  CompletionPort port;
  SocketPair pair;
  ASSERT_TRUE(port.associate(pair.near, 1));
  ASSERT_EQ(sendBytes(pair.far, "0123456789", 10), 10);
  char buffer[16] = {};
  int tag = 0;
  Completion completion;
  for (const char* expected : {"0123", "4567", "89"}) {
    ASSERT_TRUE(port.postReceive(pair.near, buffer, 4, &tag));
    ASSERT_EQ(port.next(&completion, kWaitMs), WaitObject0);
    EXPECT_EQ(std::string(buffer, completion.bytes), expected);
  }
}

// The peer does not read: the first sends fill the socket, the rest wait for
// room, and everything reaches the peer in the order it was posted.
TEST(CompletionPort, SendsStayInOrderWhenTheSocketIsFull) {
  CompletionPort port;
  SocketPair pair;
  // A small send buffer and a peer that reads only later. (The peer keeps
  // its receive buffer: a tiny one makes the system hold back window
  // updates, and the stream crawls on its probes.)
  setSendBufferSize(pair.near, 4096);
  ASSERT_TRUE(port.associate(pair.near, 1));
  constexpr int kSends = 256;
  constexpr size_t kSize = 8192;
  std::vector<std::vector<uint8_t>> payloads(kSends);
  std::vector<int> tags(kSends);
  int waiting = 0;  // sends that could not be written whole at once
  for (int i = 0; i < kSends; ++i) {
    payloads[i].assign(kSize, static_cast<uint8_t>(i));
    // Two slices each, so a partial write may stop inside either.
    SocketSlice slices[2] = {{payloads[i].data(), 100}, {payloads[i].data() + 100, kSize - 100}};
    Completion now;
    ASSERT_TRUE(port.postSend(pair.near, slices, 2, &tags[i], &now));
    if (now.operation)
      EXPECT_EQ(now.bytes, static_cast<long>(kSize));
    else
      ++waiting;
  }
  ASSERT_GT(waiting, kSends / 2);
  std::vector<uint8_t> received(kSends * kSize);
  std::atomic<bool> readAll{false};
  std::thread reader([&] {
    size_t got = 0;
    while (got < received.size()) {
      long n = receiveBytes(pair.far, received.data() + got, received.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    readAll = got == received.size();
  });
  // Completions may be taken in another order; the bytes may not.
  std::set<void*> ended;
  Completion completion;
  while (ended.size() < static_cast<size_t>(waiting) &&
         port.next(&completion, kWaitMs) == WaitObject0) {
    EXPECT_EQ(completion.error, 0);
    EXPECT_EQ(completion.bytes, static_cast<long>(kSize));
    EXPECT_TRUE(ended.insert(completion.operation).second) << "completed twice";
  }
  reader.join();
  ASSERT_TRUE(readAll);
  ASSERT_EQ(ended.size(), static_cast<size_t>(waiting));
  EXPECT_EQ(port.next(&completion, 0), WaitTimeout);
  for (int i = 0; i < kSends; ++i) {
    EXPECT_EQ(received[i * kSize], i);
    EXPECT_EQ(received[i * kSize + kSize - 1], i);
  }
}

// How the peer goes away and what the posted receive then reports.
TEST(CompletionPort, ReceiveOnAPeerThatWentAway) {
  struct Case {
    const char* name;
    bool abortive;
    long bytes;
    int error;
  };
  for (const Case& c :
       {Case{"graceful", false, 0, 0}, Case{"abortive", true, 0, SocketConnectionReset}}) {
    SCOPED_TRACE(c.name);
    CompletionPort port;
    SocketPair pair;
    ASSERT_TRUE(port.associate(pair.near, 1));
    char buffer[8];
    int tag = 0;
    ASSERT_TRUE(port.postReceive(pair.near, buffer, sizeof buffer, &tag));
    if (c.abortive) setLinger(pair.far, true, 0);
    closeSocket(pair.far);
    pair.far = InvalidSocket;
    Completion completion;
    ASSERT_EQ(port.next(&completion, kWaitMs), WaitObject0);
    EXPECT_EQ(completion.operation, &tag);
    EXPECT_EQ(completion.bytes, c.bytes);
    EXPECT_EQ(completion.error, c.error);
    EXPECT_TRUE(drain(port, 50).empty());
  }
}

TEST(CompletionPort, SendToAResetPeerCompletesWithAnError) {
  CompletionPort port;
  SocketPair pair;
  ASSERT_TRUE(port.associate(pair.near, 1));
  setLinger(pair.far, true, 0);
  closeSocket(pair.far);
  pair.far = InvalidSocket;
  std::vector<uint8_t> bytes(1 << 16, 1);
  SocketSlice slice{bytes.data(), bytes.size()};
  std::vector<int> tags(4);
  for (int& tag : tags) ASSERT_TRUE(port.postSend(pair.near, &slice, 1, &tag));
  std::vector<Completion> completions = drain(port);
  ASSERT_EQ(completions.size(), tags.size());
  EXPECT_NE(completions.back().error, 0);
}

TEST(CompletionPort, LeavingEndsWhatIsStillPosted) {
  CompletionPort port;
  SocketPair pair;
  ASSERT_TRUE(port.associate(pair.near, 1));
  char buffer[8];
  int tag = 0;
  ASSERT_TRUE(port.postReceive(pair.near, buffer, sizeof buffer, &tag));
  port.dissociate(pair.near);
  std::vector<Completion> completions = drain(port, 50);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0].error, SocketNotSocket);
  EXPECT_FALSE(port.postReceive(pair.near, buffer, sizeof buffer, &tag));
  ASSERT_TRUE(port.associate(pair.near, 2));  // may join again
}

// Eight workers wait on the port for one completion each; eight user posts
// end every wait, each post taken by exactly one worker.
TEST(CompletionPort, EachUserPostWakesOneWorker) {
  CompletionPort port;
  constexpr int kWorkers = 8;
  std::vector<int> tags(kWorkers);
  std::vector<std::atomic<int>> taken(kWorkers);
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&] {
      Completion completion;
      if (port.next(&completion, kWaitMs) == WaitObject0)
        ++taken[static_cast<int*>(completion.operation) - tags.data()];
      ++finished;
    });
  for (int i = 0; i < kWorkers; ++i) ASSERT_TRUE(port.post(0, &tags[i], 0));
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(finished, kWorkers);
  for (int i = 0; i < kWorkers; ++i) EXPECT_EQ(taken[i], 1) << "post " << i;
  Completion completion;
  EXPECT_EQ(port.next(&completion, 0), WaitTimeout);
}

TEST(CompletionPort, AWaitWithATimeOutAnswers258) {
  CompletionPort port;
  Completion completion;
  EXPECT_EQ(port.next(&completion, 20), 258u);
  EXPECT_EQ(port.next(&completion, 0), 258u);
}

}  // namespace
