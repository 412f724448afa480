// The completion-port model's per-connection life driven through a scripted
// port and a test clock: the reference and send-time limits, failed
// completions, the closed event after the last operation, a record given
// back early and the statistics line.
#include <gtest/gtest.h>

#include "compio_fixture.h"
#include "support/capture_appender.h"

namespace {

using orvix::kernel::bxMPID;
using orvix::netio::NETEVENT_CLOSED;
using orvix::netio::NETEVENT_ESTABLISHED;
using orvix::test::CompIOFixture;
using orvix::testpeer::makeMessage;

// Connections adopted from real loopback sockets (so peers have an address)
// onto the scripted port.
class CompIOLimits : public CompIOFixture {
 protected:
  void TearDown() override {
    model_.reset();
    for (platform::Socket socket : peers_) platform::closeSocket(socket);
    if (listener_ != platform::InvalidSocket) platform::closeSocket(listener_);
  }

  // The model's socket and its handle.
  std::pair<platform::Socket, bxMPID> adopt() {
    if (listener_ == platform::InvalidSocket) {
      listener_ = platform::createTcpSocket();
      platform::bindSocket(listener_, 0x7F000001, 0);
      platform::listenSocket(listener_, 8);
    }
    platform::Socket peer = platform::createTcpSocket();
    platform::connectSocket(peer, 0x7F000001, platform::localPort(listener_));
    peers_.push_back(peer);
    platform::Socket socket = platform::acceptSocket(listener_, nullptr, nullptr);
    bxMPID handle = model_->adoptConnection(socket);
    EXPECT_EQ(expectEvent(NETEVENT_ESTABLISHED), handle);
    return {socket, handle};
  }

  bool sendSmall(const bxMPID& handle) {
    auto message = makeMessage(1, std::vector<uint8_t>(100, 5));
    return model_->send(handle, message.data(), static_cast<uint32_t>(message.size()));
  }

  void finishSend(platform::Socket socket, int error = 0) {
    platform::Completion completion;
    ASSERT_TRUE(scripted_->finishSend(socket, error, &completion));
    model_->handleCompletion(completion, 1);
  }
  void finishReceive(platform::Socket socket, const std::vector<uint8_t>& bytes, int index = 1) {
    platform::Completion completion;
    ASSERT_TRUE(scripted_->finishReceive(socket, bytes, 0, &completion));
    model_->handleCompletion(completion, index);
  }

  platform::Socket listener_ = platform::InvalidSocket;
  std::vector<platform::Socket> peers_;
};

// With a limit of 5: the send that finds 5 references is queued, the one
// that finds 6 closes the connection.
TEST_F(CompIOLimits, ReferenceLimitClosesABlockedConnection) {
  configure(5, 5000, 60000);
  script();
  auto [socket, handle] = adopt();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(sendSmall(handle));  // 1 receive + 4 sends
  EXPECT_TRUE(sendSmall(handle));                              // found 5: queued, now 6
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  EXPECT_FALSE(sendSmall(handle));
  EXPECT_TRUE(
      log.contains("[NetTCPCompIO::closeConnectionIfBlocked]: Too many msg to send.cur/max:6/5,"
                   "will close this connection.NetInfo:"));
  EXPECT_TRUE(log.contains(".IP:127.0.0.1 \r\n"));
  EXPECT_EQ(scripted_->watched[socket].sends.size(), 5u);
  for (int i = 0; i < 5; ++i) finishSend(socket);
  EXPECT_EQ(nextRecord(0).header, 0u);  // the receive is still out
  finishReceive(socket, {});
  EXPECT_EQ(expectEvent(NETEVENT_CLOSED), handle);
  EXPECT_EQ(nextRecord(0).header, 0u);
}

// A send slower than the limit closes its connection; the line comes once
// per peer address.
TEST_F(CompIOLimits, SlowSendClosesWithOneLinePerPeer) {
  configure(750, 100, 60000);
  script();
  orvix::netio::NetTCPCompIO::forgetSlowPeers();
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  for (int round = 0; round < 2; ++round) {
    auto [socket, handle] = adopt();
    ASSERT_TRUE(sendSmall(handle));
    clock() += 100;
    finishSend(socket);  // exactly at the limit: fine
    EXPECT_EQ(model_->getNetInfo(handle)->state, orvix::netio::NETINFO_CONNECTED);
    ASSERT_TRUE(sendSmall(handle));
    clock() += 101;
    finishSend(socket);
    EXPECT_EQ(model_->getNetInfo(handle)->state, orvix::netio::NETINFO_CLOSED);
    finishReceive(socket, {});
    EXPECT_EQ(expectEvent(NETEVENT_CLOSED), handle);
  }
  int lines = 0;
  for (const std::string& line : log.messages())
    if (line.rfind("[NetInfoIOCP::OnPerIOEnd]A message sending  spends 101 ms beyond 100 ms.Msg "
                   "count to handle:2,IP:127.0.0.1, average send time:",
                   0) == 0)
      ++lines;
  EXPECT_EQ(lines, 1);
}

// The closed event waits for the last operation, whichever order they end in.
TEST_F(CompIOLimits, ClosedEventFollowsTheLastOperation) {
  script();
  auto [socket, handle] = adopt();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(sendSmall(handle));
  EXPECT_TRUE(model_->closeNetInfo(handle));
  EXPECT_FALSE(sendSmall(handle));
  finishReceive(socket, {});
  finishSend(socket);
  finishSend(socket, platform::SocketConnectionReset);
  EXPECT_EQ(nextRecord(0).header, 0u);
  finishSend(socket);
  EXPECT_EQ(expectEvent(NETEVENT_CLOSED), handle);
  EXPECT_EQ(nextRecord(0).header, 0u);
  EXPECT_TRUE(model_->postDestroyNetInfo(handle));
  EXPECT_EQ(model_->liveRecords(), 0u);
}

// Fragments still queued behind a send that fails end with the connection:
// they are never posted, and the closed event still comes.
TEST_F(CompIOLimits, QueuedBuffersEndWithAFailedSend) {
  script();
  auto [socket, handle] = adopt();
  auto huge = makeMessage(8, std::vector<uint8_t>(40000, 1));
  ASSERT_TRUE(model_->send(handle, huge.data(), static_cast<uint32_t>(huge.size())));
  EXPECT_EQ(scripted_->watched[socket].sends.size(), 1u);  // the rest waits for room
  EXPECT_EQ(model_->sendPool().usedCount(7), 2u);
  finishSend(socket, platform::SocketConnectionReset);
  EXPECT_TRUE(scripted_->watched[socket].sends.empty());
  finishReceive(socket, {});
  EXPECT_EQ(expectEvent(NETEVENT_CLOSED), handle);
  for (uint32_t k = 0; k < 8; ++k) EXPECT_EQ(model_->sendPool().usedCount(k), 0u) << k;
}

// A completion that carries an error on an open connection is reported and
// closes it; the failed operation still ends.
TEST_F(CompIOLimits, FailedCompletionsCloseTheConnection) {
  struct Case {
    const char* name;
    bool send;
    const char* line;
  };
  for (const Case& c : {Case{"send", true, "[WorkThread]: Failed operation type:IO_SEND.NetInfo:"},
                        Case{"receive", false, "[WorkThread]: Failed operation type:0.NetInfo:"}}) {
    SCOPED_TRACE(c.name);
    script();
    auto [socket, handle] = adopt();
    orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
    platform::Completion completion;
    if (c.send) {
      ASSERT_TRUE(sendSmall(handle));
      ASSERT_TRUE(scripted_->finishSend(socket, platform::SocketConnectionReset, &completion));
    } else {
      ASSERT_TRUE(
          scripted_->finishReceive(socket, {}, platform::SocketConnectionReset, &completion));
    }
    model_->handleCompletion(completion, 1);
    EXPECT_TRUE(
        log.contains("[WorkThread]: GetQueuedCompletionStatus failed Socket Error:WSAECONNRESET"));
    EXPECT_TRUE(log.contains(c.line));
    EXPECT_TRUE(log.contains("IP:127.0.0.1"));
    if (c.send) finishReceive(socket, {});
    EXPECT_EQ(expectEvent(NETEVENT_CLOSED), handle);
    EXPECT_TRUE(model_->postDestroyNetInfo(handle));
  }
}

// Given back before its closed event, a record is closed but kept until its
// last operation ended; then it goes by itself.
TEST_F(CompIOLimits, EarlyGiveBackWaitsForTheLastOperation) {
  script();
  auto [socket, handle] = adopt();
  ASSERT_TRUE(sendSmall(handle));
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  EXPECT_TRUE(model_->postDestroyNetInfo(handle));
  EXPECT_TRUE(
      log.contains("[NetTCPCompIO::postDestroyNetInfo]: You must use me when net event.At "
                   "this time the socket of the netinfo should be INVALID_SOCKET!\r\n"));
  ASSERT_NE(model_->getNetInfo(handle), nullptr);
  EXPECT_EQ(model_->getNetInfo(handle)->state, orvix::netio::NETINFO_CLOSED);
  finishReceive(socket, {});
  ASSERT_NE(model_->getNetInfo(handle), nullptr);
  finishSend(socket);
  EXPECT_EQ(expectEvent(NETEVENT_CLOSED), handle);
  EXPECT_EQ(model_->getNetInfo(handle), nullptr);
  EXPECT_EQ(model_->liveRecords(), 0u);
}

// Work thread 0 writes the line once the interval passed; a whole time of 0
// gives rates of 0 rather than a division by zero.
TEST_F(CompIOLimits, StatisticsLine) {
  configure(750, 5000, 10);
  script();
  auto [socket, handle] = adopt();
  auto packet = orvix::testpeer::makePacket(4, makeMessage(2, {1, 1}));
  orvix::test::CaptureAppender log(orvix::kernel::LOG_INFO);
  clock() = 0xFFFFFFF0u;
  finishReceive(socket, packet, 0);  // the baseline
  clock() = 0;
  finishReceive(socket, packet, 0);
  std::vector<std::string> stats;
  for (const std::string& line : log.messages())
    if (line.rfind("IOCP[", 0) == 0) stats.push_back(line);
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_NE(
      stats[0].find("]Stat: Total Recv:0Kb(0KBps), Send:0Kb(0KBps), time=0. Recent Recv 0KBps, "
                    "Send 0KBps\r\n"),
      std::string::npos)
      << stats[0];
  finishReceive(socket, packet, 1);  // other threads never write it
  clock() = 100;
  finishReceive(socket, packet, 0);
  EXPECT_TRUE(
      log.contains("]Stat: Total Recv:0Kb(0KBps), Send:0Kb(0KBps), time=100. Recent Recv 0KBps"));
  (void)handle;
}

}  // namespace
