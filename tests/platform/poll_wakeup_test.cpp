// The poll wake-up: a signal ends the poll that holds its entry, whether it
// came before the poll or during it, and a clear takes every signal so far.
#include <gtest/gtest.h>

#include <thread>

#include "platform/poll_wakeup.h"
#include "platform/sockets.h"
#include "socket_pair.h"

namespace {

using namespace platform;

// Long enough never to run out here: a poll that returns before it was woken.
constexpr int kBoundMs = 10000;

bool wokenAt(PollWakeup& wakeup, int timeoutMs) {
  SocketPoll entry = wakeup.pollEntry();
  return pollSockets(&entry, 1, timeoutMs) == 1 && entry.readable;
}

TEST(PollWakeup, ASignalBeforeThePollEndsItAtOnceUntilCleared) {
  PollWakeup wakeup;
  ASSERT_TRUE(wakeup.valid());
  EXPECT_FALSE(wokenAt(wakeup, 0));
  for (int i = 0; i < 3; ++i) wakeup.signal();
  EXPECT_TRUE(wokenAt(wakeup, kBoundMs));
  EXPECT_TRUE(wokenAt(wakeup, kBoundMs));  // polling takes nothing
  wakeup.clear();
  EXPECT_FALSE(wokenAt(wakeup, 0));  // three signals, one clear
  wakeup.signal();                   // the flag dropped with the clear
  EXPECT_TRUE(wokenAt(wakeup, kBoundMs));
  wakeup.clear();
  wakeup.clear();  // clearing nothing does not wait
  EXPECT_FALSE(wokenAt(wakeup, 0));
}

// The waiter polls a quiet socket and the wake-up; only the other thread's
// signal can end the poll.
TEST(PollWakeup, ASignalFromAnotherThreadEndsThePoll) {
  PollWakeup wakeup;
  SocketPair pair;
  SocketPoll entries[2] = {{pair.near, true, false, false, false, false}, wakeup.pollEntry()};
  int ready = 0;
  std::thread waiter([&] { ready = pollSockets(entries, 2, kBoundMs); });
  wakeup.signal();
  waiter.join();
  EXPECT_EQ(ready, 1);
  EXPECT_FALSE(entries[0].readable);
  EXPECT_TRUE(entries[1].readable);
}

}  // namespace
