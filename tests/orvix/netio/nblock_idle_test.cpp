// An idle client model waits without time-out: its threads sleep in polls
// that only a socket or the model's wake-up ends. Every kind of work asked
// for while they sleep is done at once, so each step below can only have
// been woken by the wake-up.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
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

// A destroy posted between the work thread's last turn and the clear of its
// wake-up: the clear takes the wake-up the post gave, so the destroy must be
// seen by the turn itself, not left for a wake-up that never comes. The hook
// posts it in exactly that window.
std::atomic<orvix::netio::NetTCPNBlock*> destroyModel{nullptr};
std::atomic<bool> destroyArmed{false};
bxMPID destroyHandle;
void postDestroyBeforeTheClear(const platform::SocketPoll&) {
  if (destroyArmed.exchange(false)) destroyModel.load()->postDestroyNetInfo(destroyHandle);
}

TEST_F(NBlockIdle, ADestroyPostedBeforeTheWakeUpIsClearedIsDone) {
  bxMPID handle = connectToPeer();
  EXPECT_TRUE(model_->closeNetInfo(handle));
  expectEvent(orvix::netio::NETEVENT_CLOSED, handle);
  ASSERT_TRUE(sleeps(*model_));
  ASSERT_EQ(model_->liveRecords(), 1u);
  destroyModel.store(model_.get());
  destroyHandle = handle;
  destroyArmed.store(true);
  model_->setWorkTurnHook(&postDestroyBeforeTheClear);
  model_->setConnectTimeout(5000);  // any request wakes the thread for a turn
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((destroyArmed.load() || model_->liveRecords() != 0) &&
         std::chrono::steady_clock::now() < giveUp)
    std::this_thread::yield();
  model_->setWorkTurnHook(nullptr);
  EXPECT_FALSE(destroyArmed.load()) << "the work thread took no turn";
  EXPECT_EQ(model_->liveRecords(), 0u) << "the destroy waits for a wake-up the clear took";
}

// The end of the model asked for just as the work thread begins a turn.
// A turn woken by a socket, not by the wake-up, is held where it begins
// until the model's end has signalled the wake-up; the thread must still
// see the end and stop instead of waiting on its idle connection for ever.
std::atomic<bool> heldTurnBegan{false};
void holdTurnUntilWoken(const platform::SocketPoll& wakeup) {
  heldTurnBegan.store(true);
  platform::SocketPoll poll = wakeup;
  platform::pollSockets(&poll, 1, 10000);
}

TEST_F(NBlockIdle, AnEndAskedForAsATurnBeginsIsSeen) {
  connectToPeer();
  ASSERT_TRUE(sleeps(*model_));
  heldTurnBegan.store(false);
  model_->setWorkTurnHook(&holdTurnUntilWoken);
  ASSERT_TRUE(peer_.sendChunks(orvix::testpeer::makePacket(3, makeMessage(4, {1}))));
  EXPECT_EQ(nextRecord().payload, makeMessage(4, {1}));
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!heldTurnBegan.load() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::yield();
  ASSERT_TRUE(heldTurnBegan.load());

  auto ended = std::async(std::launch::async, [this] { model_.reset(); });
  bool stopped = ended.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  EXPECT_TRUE(stopped) << "the work thread missed the end and still waits";
  // A thread that missed it is woken by its connection closing.
  if (!stopped) peer_.closeGraceful();
  ended.wait();
}

}  // namespace
