// The client's model under pressure: bounded queues, failed sends and
// connects that never complete.
#include <gtest/gtest.h>

#include "nblock_fixture.h"
#include "support/capture_appender.h"

namespace {

using orvix::kernel::bxMPID;
using orvix::netio::NETEVENT_CLOSED;
using orvix::netio::NETEVENT_CONNECT_FAILED;
using orvix::netio::NETEVENT_ESTABLISHED;
using orvix::test::NBlockFixture;
using orvix::testpeer::Frame;
using orvix::testpeer::makeMessage;
using orvix::testpeer::makePacket;

using NBlockLimits = NBlockFixture;

// The stand-in stops reading: the socket fills, then the send list, and the
// message that would pass its bound closes the connection instead of
// growing memory.
TEST_F(NBlockLimits, SendListBoundClosesAFloodedConnection) {
  peer_.setSmallReceiveBuffer();
  bxMPID handle = connectToPeer();
  model_->setSendListLimit(256 * 1024);
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  std::vector<uint8_t> message = makeMessage(4, std::vector<uint8_t>(16378, 1));
  int sent = 0;
  while (sent < 100000 && model_->send(handle, message.data(), 16380)) ++sent;
  ASSERT_LT(sent, 100000);
  EXPECT_TRUE(log.contains("[NetTCPNBlock::addToSendList]send list full"));
  expectEvent(NETEVENT_CLOSED, handle);
  model_->postDestroyNetInfo(handle);
}

// The owner stops draining: the queue refuses the packet that would pass its
// bound and the flooding connection is closed; the close event still fits.
TEST_F(NBlockLimits, QueueBoundClosesAFloodingPeer) {
  model_->msgQueue()->setLimit(2u << 20);
  bxMPID handle = connectToPeer();
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  auto packet = makePacket(16384, std::vector<uint8_t>(16384, 2));
  std::vector<uint8_t> flood;
  for (int i = 0; i < 200; ++i) flood.insert(flood.end(), packet.begin(), packet.end());
  peer_.sendChunks(flood);  // 3.2 MB against a 2 MiB bound
  EXPECT_TRUE(peer_.waitClosed());
  EXPECT_TRUE(log.contains("queue full"));
  EXPECT_TRUE(
      log.contains("[NetTCP::combineLogicMessage]message queue full, connection closed.\r\n"));
  int messages = 0;
  for (;;) {
    auto record = nextRecord();
    ASSERT_NE(record.header, 0u);
    if (record.header & orvix::netio::kEventFlag) {
      EXPECT_EQ(record.payload, (std::vector<uint8_t>{0, 0, NETEVENT_CLOSED}));
      EXPECT_EQ(record.handle, handle);
      break;
    }
    ASSERT_EQ(record.header, 16384u);
    ++messages;
  }
  EXPECT_GT(messages, 0);
  EXPECT_LT(messages, 200);
}

// Messages for a connection the peer reset are dropped; the send thread goes
// on serving the other connections, in order.
TEST_F(NBlockLimits, ResetConnectionDoesNotStopTheOthers) {
  bxMPID broken = connectToPeer();
  orvix::testpeer::GameServerPeer other;
  bxMPID healthy = connectTo(other);
  peer_.closeAbortive();
  expectEvent(NETEVENT_CLOSED, broken);
  std::vector<uint8_t> message = makeMessage(8, {1});
  for (int i = 0; i < 3; ++i) model_->send(broken, message.data(), 3);
  for (uint8_t i = 0; i < 50; ++i) {
    std::vector<uint8_t> numbered = makeMessage(9, {i});
    ASSERT_TRUE(model_->send(healthy, numbered.data(), 3));
  }
  std::vector<Frame> frames;
  ASSERT_TRUE(other.readFrames(50, &frames));
  for (uint8_t i = 0; i < 50; ++i) EXPECT_EQ(frames[i].payload[2], i);
}

// A listening socket whose accept queue is full drops further connection
// requests, so that connect stays under way until the model's time-out.
TEST_F(NBlockLimits, ConnectTimesOut) {
  platform::Socket listener = platform::createTcpSocket();
  ASSERT_TRUE(platform::bindSocket(listener, 0x7F000001, 0));
  ASSERT_TRUE(platform::listenSocket(listener, 0));
  uint16_t port = platform::localPort(listener);
  std::vector<platform::Socket> fillers;
  for (int i = 0; i < 4; ++i) {
    platform::Socket filler = platform::createTcpSocket();
    platform::setNonBlocking(filler, true);
    platform::connectSocket(filler, 0x7F000001, port);
    fillers.push_back(filler);
  }
  model_->setConnectTimeout(300);
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  bxMPID handle = model_->connect("127.0.0.1", port);
  ASSERT_NE(handle, bxMPID{});
  expectEvent(NETEVENT_CONNECT_FAILED, handle);
  EXPECT_TRUE(log.contains("[NetTCPNBlock::processConnecting]connect timed out after "));
  EXPECT_EQ(model_->getNetInfo(handle)->state, orvix::netio::NETINFO_CLOSED);
  model_->postDestroyNetInfo(handle);
  for (platform::Socket filler : fillers) platform::closeSocket(filler);
  platform::closeSocket(listener);
}

}  // namespace
