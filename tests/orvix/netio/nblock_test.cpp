// The client's model against the game-server stand-in.
#include <gtest/gtest.h>

#include <cstring>

#include "nblock_fixture.h"
#include "support/cannot_run.h"
#include "support/capture_appender.h"

namespace {

using orvix::kernel::bxMPID;
using orvix::netio::NETEVENT_CLOSED;
using orvix::netio::NETEVENT_CONNECT_FAILED;
using orvix::netio::NetInfo;
using orvix::test::NBlockFixture;
using orvix::testpeer::Frame;
using orvix::testpeer::makeMessage;
using orvix::testpeer::makePacket;

using NBlock = NBlockFixture;

std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> data(n);
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(seed + i * 7);
  return data;
}

TEST_F(NBlock, ConnectReceiveAndStates) {
  bxMPID handle = connectToPeer();
  NetInfo* info = model_->getNetInfo(handle);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->state, orvix::netio::NETINFO_CONNECTED);
  auto message = makeMessage(77, {1, 2, 3});
  ASSERT_TRUE(peer_.sendChunks(makePacket(5, message)));
  auto record = nextRecord();
  EXPECT_EQ(record.header, 5u);
  EXPECT_EQ(record.payload, message);
  EXPECT_EQ(record.handle, handle);
  EXPECT_EQ(info->state, orvix::netio::NETINFO_RECEIVING);
  EXPECT_FALSE(model_->receive());
}

// The stand-in writes a script of packets in several chunkings; every
// message arrives whole and in order.
TEST_F(NBlock, ScriptedPacketsInAnyChunking) {
  bxMPID handle = connectToPeer();
  std::vector<std::vector<uint8_t>> messages;
  std::vector<uint8_t> wire;
  std::vector<uint32_t> headers;
  // Whole messages, the largest payloads, and a run of fragments (bit 31 on
  // all but the last) that the client queues one record each.
  for (uint32_t header :
       {2u, 3u, 100u, 16384u, 2u, 5000u, 16384u, 7u, 0x80003FFCu, 0x80003FFCu, 9u}) {
    uint32_t length = header & orvix::netio::kPackSizeMask;
    messages.push_back(pattern(length, static_cast<uint8_t>(length)));
    headers.push_back(header);
    auto packet = makePacket(header, messages.back());
    wire.insert(wire.end(), packet.begin(), packet.end());
  }
  const std::vector<std::vector<size_t>> chunkings = {{}, {1}, {2, 3}, {4093}, {16388}, {5, 16383}};
  for (const auto& sizes : chunkings) {
    ASSERT_TRUE(peer_.sendChunks(wire, sizes));
    for (size_t i = 0; i < messages.size(); ++i) {
      auto record = nextRecord();
      ASSERT_EQ(record.header, headers[i]);
      ASSERT_EQ(record.payload, messages[i]);
    }
  }
  EXPECT_EQ(model_->getNetInfo(handle)->recvPackets, chunkings.size() * messages.size());
}

// A new queue replaces the old one while the connection receives; records
// arrive in the new queue only.
TEST_F(NBlock, QueueReplacedWhileReceiving) {
  bxMPID handle = connectToPeer();
  orvix::netio::tsMemoryQueueEx* old = model_->msgQueue();
  ASSERT_TRUE(model_->createMsgQueue(4096, 1u << 20));
  EXPECT_NE(model_->msgQueue(), old);
  ASSERT_TRUE(peer_.sendChunks(makePacket(3, makeMessage(4, {1}))));
  auto record = nextRecord();
  EXPECT_EQ(record.payload, makeMessage(4, {1}));
  EXPECT_EQ(record.handle, handle);
  EXPECT_TRUE(old->isEmpty());
}

TEST_F(NBlock, SendsOnePacketOrFragments) {
  bxMPID handle = connectToPeer();
  auto whole = makeMessage(5, pattern(16378, 1));  // 16380 bytes: one packet
  auto split = makeMessage(6, pattern(16379, 2));  // 16381: two fragments
  auto exact = makeMessage(7, pattern(32756, 3));  // two full fragments
  ASSERT_TRUE(model_->send(handle, whole.data(), static_cast<uint32_t>(whole.size())));
  ASSERT_TRUE(model_->send(handle, split.data(), static_cast<uint32_t>(split.size())));
  ASSERT_TRUE(model_->send(handle, exact.data(), static_cast<uint32_t>(exact.size())));
  std::vector<Frame> frames;
  ASSERT_TRUE(peer_.readFrames(5, &frames));
  EXPECT_EQ(frames[0].header, 16380u);
  EXPECT_EQ(frames[0].payload, whole);
  EXPECT_EQ(frames[1].header, 0x80003FFCu);
  EXPECT_EQ(frames[1].payload, std::vector<uint8_t>(split.begin(), split.begin() + 16380));
  EXPECT_EQ(frames[2].header, 3u);
  EXPECT_EQ(frames[2].payload, (std::vector<uint8_t>{6, 0, split.back()}));
  EXPECT_EQ(frames[3].header, 0x80003FFCu);
  EXPECT_EQ(frames[4].header, 16380u);
  std::vector<uint8_t> joined(exact.begin(), exact.begin() + 2);
  joined.insert(joined.end(), frames[3].payload.begin() + 2, frames[3].payload.end());
  joined.insert(joined.end(), frames[4].payload.begin() + 2, frames[4].payload.end());
  EXPECT_EQ(joined, exact);
}

// An empty packet would make the server close the connection: an empty send
// is refused with the select model's line and puts nothing on the wire.
TEST_F(NBlock, EmptySendIsRefused) {
  bxMPID handle = connectToPeer();
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  auto message = makeMessage(8, {1, 2});
  EXPECT_FALSE(model_->send(handle, message.data(), 0));
  EXPECT_FALSE(model_->send(handle, nullptr, 4));
  uint8_t* staged = nullptr;
  EXPECT_EQ(model_->send_begin(handle, &staged, 0), nullptr);
  EXPECT_EQ(model_->broadcast_begin(&staged, 0), nullptr);
  EXPECT_EQ(model_->sendPool().usedCount(0), 0u);
  EXPECT_EQ(log.messages(),
            std::vector<std::string>(4, "[NetTCPNBlock::send]: Invalid params..\r\n"));
  ASSERT_TRUE(model_->send(handle, message.data(), static_cast<uint32_t>(message.size())));
  std::vector<Frame> frames;
  ASSERT_TRUE(peer_.readFrames(1, &frames));
  EXPECT_FALSE(peer_.sawBadFrame());
  EXPECT_EQ(frames[0].payload, message);
}

TEST_F(NBlock, BroadcastLimitsAndEmptyTargets) {
  uint8_t* payload = nullptr;
  {
    orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
    EXPECT_EQ(model_->broadcast_begin(&payload, 16385), nullptr);
    EXPECT_EQ(log.messages(), std::vector<std::string>{
                                  "[NetTCPNBlock::broadcast_begin] send size must < 16384\r\n"});
  }
  for (uint32_t size : {16381u, 16384u}) {
    orvix::test::CaptureAppender log;
    EXPECT_EQ(model_->broadcast_begin(&payload, size), nullptr);
    EXPECT_TRUE(log.contains("size:" + std::to_string(size) + " not right"));
  }
  auto* buffer = model_->broadcast_begin(&payload, 10);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(model_->sendPool().usedCount(0), 1u);
  EXPECT_TRUE(model_->broadcast_end(buffer));
  EXPECT_EQ(model_->sendPool().usedCount(0), 0u);
}

TEST_F(NBlock, BroadcastReachesEveryTargetOnce) {
  bxMPID first = connectToPeer();
  orvix::testpeer::GameServerPeer second;
  bxMPID other = connectTo(second);
  model_->addBroadcastTarget(first);
  model_->addBroadcastTarget(other);
  uint8_t* payload = nullptr;
  auto* buffer = model_->broadcast_begin(&payload, 4);
  const uint8_t message[] = {9, 0, 'a', 'b'};
  std::memcpy(payload, message, 4);
  EXPECT_TRUE(model_->broadcast_end(buffer));
  for (auto* peer : {&peer_, &second}) {
    std::vector<Frame> frames;
    ASSERT_TRUE(peer->readFrames(1, &frames));
    EXPECT_EQ(frames[0].payload, (std::vector<uint8_t>{9, 0, 'a', 'b'}));
  }
}

TEST_F(NBlock, ConnectToAClosedPortFails) {
  uint16_t port = peer_.port();
  peer_.stopListening();
  bxMPID handle = model_->connect("127.0.0.1", port);
  if (handle == bxMPID{}) ORVIX_TEST_CANNOT_RUN("the system refused the connect at once");
  expectEvent(NETEVENT_CONNECT_FAILED, handle);
  EXPECT_EQ(model_->getNetInfo(handle)->state, orvix::netio::NETINFO_CLOSED);
  EXPECT_TRUE(model_->postDestroyNetInfo(handle));
}

TEST_F(NBlock, BadArguments) {
  orvix::test::CaptureAppender log;
  EXPECT_EQ(model_->connect(nullptr, 5), bxMPID{});
  EXPECT_EQ(model_->connect("127.0.0.1", 0), bxMPID{});
  EXPECT_EQ(model_->closeNetInfo(bxMPID(1, 0)), false);
  EXPECT_EQ(model_->getNetInfo(bxMPID{}), nullptr);
  auto messages = log.messages();
  EXPECT_EQ(
      std::count(messages.begin(), messages.end(), "[NetTCPNBlock::connect]: Invalid params.\r\n"),
      2);
  EXPECT_TRUE(log.contains("[NetTCPNBlock::closeNetInfo]: Invalid params.\r\n"));
}

TEST_F(NBlock, CloseTwiceGivesOneEvent) {
  bxMPID handle = connectToPeer();
  EXPECT_TRUE(model_->closeNetInfo(handle));
  EXPECT_TRUE(model_->closeNetInfo(handle));
  expectEvent(NETEVENT_CLOSED, handle);
  EXPECT_EQ(nextRecord(100).header, 0u);
  EXPECT_TRUE(peer_.waitClosed());
  EXPECT_TRUE(model_->postDestroyNetInfo(handle));
}

TEST_F(NBlock, PeerClosingGracefullyOrAbortivelyGivesEventZero) {
  for (bool abortive : {false, true}) {
    orvix::testpeer::GameServerPeer peer;
    bxMPID handle = connectTo(peer);
    ASSERT_TRUE(peer.sendChunks(makePacket(2, makeMessage(3, {}))));
    EXPECT_EQ(nextRecord().header, 2u);
    abortive ? peer.closeAbortive() : peer.closeGraceful();
    expectEvent(NETEVENT_CLOSED, handle);
    model_->postDestroyNetInfo(handle);
  }
}

TEST_F(NBlock, FramingErrorsCloseTheConnection) {
  const char* const lines[] = {
      "[NetTCP::combineLogicMessage]package size = 16389 (MaxSize=16388).\r\n",
      "[NetTCP::combineLogicMessage]package size = 4 (pHead->_nPackSize = 0).\r\n",
  };
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  for (uint32_t header : {16385u, 0u}) {
    orvix::testpeer::GameServerPeer peer;
    bxMPID handle = connectTo(peer);
    ASSERT_TRUE(peer.sendChunks(makePacket(header, {1, 2, 3, 4})));
    expectEvent(NETEVENT_CLOSED, handle);
    EXPECT_TRUE(peer.waitClosed());
    model_->postDestroyNetInfo(handle);
  }
  // The model logs its own line after the framing closed the connection;
  // ending the model (its threads join) orders that line before the checks.
  model_.reset();
  auto messages = log.messages();
  for (const char* line : lines)
    EXPECT_EQ(std::count(messages.begin(), messages.end(), line), 1) << line;
  EXPECT_EQ(std::count(messages.begin(), messages.end(),
                       "[NetTCPNBlock::OnIORecvComplete]: combineLogicMessage failed.\r\n"),
            2);
}

// Messages for a destroyed handle are dropped and their buffers given back.
// The send thread handles entries in order and gives each buffer back before
// it writes the next, so once the stand-in has the second marker, every
// buffer before it is back in its pool.
TEST_F(NBlock, DestroyedHandlesDropTheirMessages) {
  bxMPID handle = connectToPeer();
  orvix::testpeer::GameServerPeer other;
  bxMPID live = connectTo(other);
  model_->closeNetInfo(handle);
  expectEvent(NETEVENT_CLOSED, handle);
  model_->postDestroyNetInfo(handle);
  auto message = makeMessage(1, {2});
  EXPECT_TRUE(model_->send(handle, message.data(), 3));
  EXPECT_TRUE(model_->send(handle, message.data(), 3));
  for (uint8_t marker : {1, 2}) {
    auto numbered = makeMessage(5, {marker});
    ASSERT_TRUE(model_->send(live, numbered.data(), 3));
  }
  std::vector<Frame> frames;
  ASSERT_TRUE(other.readFrames(2, &frames));
  EXPECT_EQ(frames[1].payload, makeMessage(5, {2}));
  EXPECT_LE(model_->sendPool().usedCount(0), 1u);
  EXPECT_TRUE(peer_.waitClosed());  // nothing reached the closed one
}

// The stand-in does not read until the client has queued more than both
// sockets can hold (16 MB against at most about 10 MB of socket buffers): the
// send thread meets a full socket, keeps the rest listed, and the messages
// still arrive whole and in the order they were sent.
TEST_F(NBlock, BackPressureKeepsTheOrder) {
  bxMPID handle = connectToPeer();
  constexpr uint32_t kMessages = 4000;
  for (uint32_t i = 0; i < kMessages; ++i) {
    auto message = makeMessage(6, pattern(4094, static_cast<uint8_t>(i)));
    std::memcpy(message.data() + 2, &i, 4);
    ASSERT_TRUE(model_->send(handle, message.data(), 4096));
  }
  EXPECT_GT(model_->sendPool().usedCount(2), 0u);  // some are still waiting
  std::vector<Frame> frames;
  ASSERT_TRUE(peer_.readFrames(kMessages, &frames, 30000));
  for (uint32_t i = 0; i < kMessages; ++i) {
    uint32_t number;
    std::memcpy(&number, frames[i].payload.data() + 2, 4);
    ASSERT_EQ(number, i);
    ASSERT_EQ(frames[i].payload.size(), 4096u);
  }
}

}  // namespace
