// An idle client model waits without time-out: its threads sleep in polls
// that only a socket or the model's wake-up ends. Every kind of work asked
// for while they sleep is done at once, so each step below can only have
// been woken by the wake-up.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "nblock_fixture.h"
#include "raw_client.h"

namespace {

using orvix::kernel::bxMPID;
using orvix::test::NBlockFixture;
using orvix::testpeer::Frame;
using orvix::testpeer::makeMessage;

using NBlockIdle = NBlockFixture;

// Waits (bounded) until both threads wait with no time-out.
bool sleeps(orvix::netio::NetTCPNBlock& model) {
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!model.threadsWaitIdle()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST_F(NBlockIdle, SleepsWithoutConnectionAndWithAnIdleOne) {
  EXPECT_TRUE(sleeps(*model_));
  connectToPeer();
  EXPECT_TRUE(sleeps(*model_));
}

TEST_F(NBlockIdle, EveryKindOfWorkWakesIt) {
  // A connect: its end is seen at once.
  ASSERT_TRUE(sleeps(*model_));
  bxMPID handle = connectToPeer();

  // A send reaches the peer.
  ASSERT_TRUE(sleeps(*model_));
  auto message = makeMessage(3, {1, 2, 3});
  ASSERT_TRUE(model_->send(handle, message.data(), static_cast<uint32_t>(message.size())));
  std::vector<Frame> frames;
  ASSERT_TRUE(peer_.readFrames(1, &frames));
  EXPECT_EQ(frames[0].payload, message);

  // Listening: a client is accepted.
  ASSERT_TRUE(sleeps(*model_));
  orvix::test::ReservedPort reserved;
  ASSERT_TRUE(model_->listen("127.0.0.1", reserved.port(), 5));
  orvix::test::RawClient client(reserved.port());
  ASSERT_TRUE(client.connected());
  auto accepted = nextRecord();
  EXPECT_TRUE(orvix::test::isEvent(accepted, orvix::netio::NETEVENT_ESTABLISHED));

  // A closed record given back is destroyed.
  ASSERT_TRUE(sleeps(*model_));
  EXPECT_TRUE(model_->closeNetInfo(accepted.handle));
  expectEvent(orvix::netio::NETEVENT_CLOSED, accepted.handle);
  ASSERT_TRUE(sleeps(*model_));
  EXPECT_EQ(model_->liveRecords(), 2u);
  model_->postDestroyNetInfo(accepted.handle);
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (model_->liveRecords() != 1 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::yield();
  EXPECT_EQ(model_->liveRecords(), 1u);
}

}  // namespace
