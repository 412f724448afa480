// The select model's sending side: connect with its time-out, the message
// cache under back-pressure and its bound, staging, fragments, broadcasts
// and the close protocol.
#include <gtest/gtest.h>
#include <algorithm>

#include <cstring>
#include <thread>

#include "game_server_peer.h"
#include "select_fixture.h"
#include "support/capture_appender.h"

namespace {

using orvix::kernel::bxMPID;
using orvix::test::SelectFixture;
using orvix::testpeer::Frame;
using orvix::testpeer::GameServerPeer;
using orvix::testpeer::makeMessage;

using SelectSend = SelectFixture;

// The connect runs before the accept on the same thread, which works because the system completes
// the handshake from the peer's listen queue. Both checks only record a failure, so the caller
// goes on even with an empty handle.
bxMPID connectTo(orvix::netio::NetTCPSelect& model, GameServerPeer& peer) {
  bxMPID handle = model.connect("127.0.0.1", peer.port());
  EXPECT_NE(handle, bxMPID{});
  EXPECT_TRUE(peer.accept());
  return handle;
}

TEST_F(SelectSend, ConnectSucceedsFailsOrTimesOut) {
  orvix::test::CaptureAppender log(orvix::kernel::LOG_INFO);
  GameServerPeer peer;
  bxMPID handle = connectTo(*model_, peer);
  EXPECT_EQ(model_->getNetInfo(handle)->state, orvix::netio::NETINFO_CONNECTED);
  EXPECT_EQ(nextRecord(100).header, 0u);  // no event for a connect of this model

  orvix::test::ReservedPort reserved;  // bound, not listening: refused
  uint16_t nobody = reserved.port();
  EXPECT_EQ(model_->connect("127.0.0.1", nobody), bxMPID{});
  EXPECT_TRUE(log.contains(
      "[NetTCPSelect::connect]:Connect to 127.0.0.1:" + std::to_string(nobody) + " failed!\r\n"));

  // A listener whose queue is full drops the handshake: the connect waits
  // for its time-out only.
  platform::Socket full = platform::createTcpSocket();
  platform::bindSocket(full, 0x7F000001, 0);
  platform::listenSocket(full, 0);
  // The filler is never accepted, so it holds its place in the queue of the full listener and must
  // stay alive until the connect below has given up.
  orvix::test::RawClient filler(platform::localPort(full));
  model_->setConnectTimeout(100);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(model_->connect("127.0.0.1", platform::localPort(full)), bxMPID{});
  // The bound is loose enough for a slow machine, yet it catches a connect that falls back on the
  // system's own, much longer retries.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  platform::closeSocket(full);
  // Both failed connects gave their records back: the one left belongs to the first handle.
  EXPECT_EQ(model_->liveRecords(), 1u);
}

// The peer stops reading: a send that cannot be written within its wait is
// cached ("overload"), and the next send that gets through writes the cache
// first ("normal").
TEST_F(SelectSend, CacheHoldsWhatCouldNotBeWritten) {
  GameServerPeer peer;
  // Set before the connection is made, so that back-pressure comes after fewer messages.
  peer.setSmallReceiveBuffer();
  bxMPID handle = connectTo(*model_, peer);
  model_->setSendWait(5);
  orvix::test::CaptureAppender log(orvix::kernel::LOG_INFO | orvix::kernel::LOG_ERROR);
  std::vector<uint8_t> body(198, 0);
  int sent = 0;
  // The break skips the increment, so sent is both the count of written messages and the number of
  // the one that was cached. If message 500 fails, 0 to 499 were written, 500 waits in the cache,
  // and with the last message the peer gets 502 frames.
  for (; sent < 200000; ++sent) {
    body[0] = static_cast<uint8_t>(sent);
    auto message = makeMessage(static_cast<uint16_t>(sent), body);
    if (!model_->send(handle, message.data(), static_cast<uint32_t>(message.size()))) break;
  }
  // Reaching the limit would mean about 40 MB (200000 times 204 bytes with the head) went out
  // without back-pressure, and the rest would test nothing.
  ASSERT_LT(sent, 200000);
  EXPECT_TRUE(model_->overloaded());
  EXPECT_TRUE(log.contains("[NetTCPSelect::send]: maybee overload now \r\n"));
  EXPECT_TRUE(log.contains("[NetTCPSelect::send]: select failed. Socket Error:WSAETIMEDOUT"));

  std::vector<Frame> frames;
  // The reader has to run before the next send, which waits for room that only reading can make.
  // The frames belong to that thread until the join.
  std::thread reader([&] { peer.readFrames(static_cast<size_t>(sent) + 2, &frames, 10000); });
  model_->setSendWait(5000);
  auto last = makeMessage(0xBEEF, body);
  EXPECT_TRUE(model_->send(handle, last.data(), static_cast<uint32_t>(last.size())));
  reader.join();
  ASSERT_EQ(frames.size(), static_cast<size_t>(sent) + 2);
  for (int i = 0; i <= sent; ++i) {
    // Byte 0 is the low byte of the id and byte 2 the first of the body, both the message number
    // modulo 256: frame 300 must carry 44. A lost or swapped neighbour shows at once.
    ASSERT_EQ(frames[i].payload[0], static_cast<uint8_t>(i)) << i;  // the cached one in its place
    ASSERT_EQ(frames[i].payload[2], static_cast<uint8_t>(i)) << i;
  }
  EXPECT_EQ(frames.back().payload, last);
  EXPECT_FALSE(model_->overloaded());
  EXPECT_TRUE(log.contains("[NetTCPSelect::send]: maybee normal now \r\n"));
  EXPECT_TRUE(log.contains("[NetTCPSelect::NetInfoSelect::popMsgCache] cache size = 0.\r\n"));
}

// A peer that never reads again cannot make the cache grow without end.
TEST_F(SelectSend, CacheBoundClosesAPeerThatStopsReading) {
  GameServerPeer peer;
  peer.setSmallReceiveBuffer();
  bxMPID handle = connectTo(*model_, peer);
  model_->setSendWait(1);
  model_->setCacheLimit(2000);
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  auto message = makeMessage(3, std::vector<uint8_t>(198, 1));
  // The result of send is ignored, as false is normal once messages are being cached. The record
  // outlives its socket until postDestroyNetInfo, so it can still be asked for the socket after
  // the close.
  for (int i = 0; i < 200000 && model_->getNetInfo(handle)->socket != platform::InvalidSocket; ++i)
    model_->send(handle, message.data(), static_cast<uint32_t>(message.size()));
  EXPECT_TRUE(
      log.contains("[NetTCPSelect::send]: message cache over 2000 bytes, connection closed.\r\n"));
  auto record = nextRecord();
  EXPECT_TRUE(orvix::test::isEvent(record, orvix::netio::NETEVENT_CLOSED));
  EXPECT_TRUE(peer.waitClosed());
}

// Large messages stalled half-way close the connection: the peer only ever
// sees whole frames.
TEST_F(SelectSend, NoPacketIsLeftHalfWritten) {
  GameServerPeer peer;
  peer.setSmallReceiveBuffer();
  bxMPID handle = connectTo(*model_, peer);
  model_->setSendWait(5);
  model_->setFragmentWait(5);
  // With its two id bytes this one is 16380 bytes and goes out as a single packet, while the next,
  // 40002 bytes, has to be split. Alternating them lets the stall hit either kind.
  std::vector<uint8_t> message = makeMessage(9, std::vector<uint8_t>(16378, 2));
  std::vector<uint8_t> huge = makeMessage(10, std::vector<uint8_t>(40000, 3));
  int sent = 0;
  for (; sent < 2000; ++sent) {
    auto& next = sent % 2 ? huge : message;
    if (!model_->send(handle, next.data(), static_cast<uint32_t>(next.size()))) break;
  }
  ASSERT_LT(sent, 2000);
  bool closed = model_->getNetInfo(handle)->socket == platform::InvalidSocket;
  // If the failed send left the connection open, it is closed here so that the reading below meets
  // an end. The million frames asked for are more than 2000 sends can produce, so the count never
  // stops it.
  if (!closed) model_->closeNetInfo(handle);
  std::vector<Frame> frames;
  peer.readFrames(1000000, &frames, 2000);
  EXPECT_FALSE(peer.sawBadFrame());
  for (const Frame& frame : frames) {
    uint32_t length = frame.header & 0x3FFFFFFF;
    // Each fragment repeats the id, leaving 16382 bytes for data: 40000 is 16382 + 16382 + 7236,
    // and the tail with its id is 7238, the value of the last term. The mask above takes the two
    // flag bits off the length.
    EXPECT_TRUE(length == 16380 || length == 16384 || length == 40002 - 2 * 16382)
        << std::hex << frame.header;
  }
}

TEST_F(SelectSend, StagingAndFragments) {
  GameServerPeer peer;
  bxMPID handle = connectTo(*model_, peer);
  orvix::test::CaptureAppender log(orvix::kernel::LOG_INFO | orvix::kernel::LOG_ERROR);
  uint8_t* payload = nullptr;
  EXPECT_EQ(model_->send_begin(handle, &payload, 16385), nullptr);
  EXPECT_TRUE(log.contains("[NetTCPSelect::send_begin] size must<= 16384\r\n"));
  // The index is that of a live record and only the key differs, so the key must be compared too.
  EXPECT_EQ(model_->send_begin(bxMPID{handle.key + 1, handle.index}, &payload, 4), nullptr);
  EXPECT_TRUE(log.contains("[NetTCPSelect::send_begin] hNet is invalid\r\n"));

  auto* buffer = model_->send_begin(handle, &payload, 4);
  ASSERT_NE(buffer, nullptr);
  const uint8_t staged[4] = {7, 0, 'a', 'b'};
  std::memcpy(payload, staged, 4);
  EXPECT_TRUE(model_->send_end(handle, buffer));

  // id + 16383 data bytes: one full fragment and a tail of one byte.
  std::vector<uint8_t> data(16383);
  // Neighbouring bytes differ, so a cut one byte off would show: the last byte is 242 and the one
  // before it 235.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  auto message = makeMessage(0x1234, data);
  EXPECT_TRUE(model_->send(handle, message.data(), static_cast<uint32_t>(message.size())));
  std::vector<Frame> frames;
  ASSERT_TRUE(peer.readFrames(3, &frames));
  EXPECT_EQ(frames[0].payload, (std::vector<uint8_t>{7, 0, 'a', 'b'}));
  // 0x4000 is the full 16384 bytes, id included, and the top bit says that more fragments follow.
  // The tail has that bit clear and a length of 3.
  EXPECT_EQ(frames[1].header, 0x80004000u);
  EXPECT_EQ(frames[1].payload,
            makeMessage(0x1234, std::vector<uint8_t>(data.begin(), data.end() - 1)));
  EXPECT_EQ(frames[2].header, 3u);
  EXPECT_EQ(frames[2].payload, makeMessage(0x1234, {data.back()}));
  EXPECT_TRUE(
      log.contains("\xe5\x8f\x91\xe9\x80\x81 \xe5\x8c\x85(\xe5\xb0\xbe\xe5\x8c\x85"
                   "0) size=3.\r\n"));
}

TEST_F(SelectSend, BroadcastReachesEveryTarget) {
  GameServerPeer first, second;
  bxMPID a = connectTo(*model_, first);
  bxMPID b = connectTo(*model_, second);
  auto message = makeMessage(4, {1, 2, 3});
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);

  model_->setBroadcastTargets({a, b});
  EXPECT_TRUE(model_->broadcast(message.data(), static_cast<uint32_t>(message.size())));
  uint8_t* payload = nullptr;
  // The first broadcast used up its target list, so only b is named for the second one and the
  // first peer must not get it.
  model_->addBroadcastTarget(b);
  auto* buffer = model_->broadcast_begin(&payload, 2);
  payload[0] = 5;
  payload[1] = 0;
  EXPECT_TRUE(model_->broadcast_end(buffer));
  std::vector<Frame> frames;
  ASSERT_TRUE(first.readFrames(1, &frames));
  // The frames are appended to those already read: index 0 came from the first peer, 1 and 2 from
  // the second.
  ASSERT_TRUE(second.readFrames(2, &frames));
  EXPECT_EQ(frames[0].payload, message);
  EXPECT_EQ(frames[1].payload, message);
  EXPECT_EQ(frames[2].payload, (std::vector<uint8_t>{5, 0}));

  std::vector<uint8_t> tooBig(16381, 1);
  model_->setBroadcastTargets({a});
  // The limit here is lower than the 16384 bytes send_begin takes, and the refusal writes no error
  // line.
  EXPECT_FALSE(model_->broadcast(tooBig.data(), 16381));
  EXPECT_TRUE(log.lines().empty());
  model_->addBroadcastTarget(a);
  // A refused call uses up the targets as well: a was just added, yet the valid broadcast after it
  // reaches nobody.
  EXPECT_FALSE(model_->broadcast(nullptr, 3));
  EXPECT_TRUE(log.contains("[NetTCPSelect::broadcast]: Invalid params..\r\n"));
  EXPECT_TRUE(
      model_->broadcast(message.data(), static_cast<uint32_t>(message.size())));  // no targets left
  EXPECT_FALSE(first.readFrames(1, &frames, 100));
}

TEST_F(SelectSend, CloseAndDestroyFollowTheProtocol) {
  GameServerPeer peer;
  bxMPID handle = connectTo(*model_, peer);
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ALL);
  const uint8_t nothing[1] = {};
  EXPECT_FALSE(model_->send(handle, nothing, 0));  // an empty packet would end the connection
  uint8_t* staged = nullptr;
  EXPECT_EQ(model_->send_begin(handle, &staged, 0), nullptr);
  EXPECT_EQ(model_->broadcast_begin(&staged, 0), nullptr);
  auto invalid = log.messages();
  // All three zero-length calls report under the name of send, the two begin calls included. The
  // log is then cleared so that the later check for the same line can't be met by these.
  EXPECT_EQ(
      std::count(invalid.begin(), invalid.end(), "[NetTCPSelect::send]: Invalid params..\r\n"), 3);
  log.clear();
  // A record may be given back only after its socket is closed; before that the call throws and
  // the connection stays usable for the close below.
  EXPECT_ANY_THROW(model_->postDestroyNetInfo(handle));
  EXPECT_TRUE(
      log.contains("[NetTCPSelect::postDestroyNetInfo]: You must use me when net event.At "
                   "this time the socket of the netinfo should be INVALID_SOCKET!\r\n"));
  EXPECT_TRUE(model_->closeNetInfo(handle));
  EXPECT_TRUE(log.contains("[NetTCPSelect::closeNetInfo]: Close the pNetInfo 0x"));
  EXPECT_TRUE(model_->closeNetInfo(handle));  // already closed
  auto record = nextRecord();
  EXPECT_TRUE(orvix::test::isEvent(record, orvix::netio::NETEVENT_CLOSED));
  EXPECT_EQ(nextRecord(100).header, 0u);  // one event only
  EXPECT_TRUE(peer.waitClosed());
  auto message = makeMessage(1, {1});
  // The record still exists at this point, so it is the closed socket that makes the send fail.
  EXPECT_FALSE(model_->send(handle, message.data(), 3));
  EXPECT_TRUE(log.contains("[NetTCPSelect::send]: Invalid params..\r\n"));
  EXPECT_TRUE(model_->postDestroyNetInfo(handle));
  // The select thread destroys the record some time after it was given back, so looking the handle
  // up without this wait would be a race.
  EXPECT_TRUE(waitRecords(0));
  EXPECT_EQ(model_->getNetInfo(handle), nullptr);
  // A handle whose record is gone gives false and a log line, unlike the throw for an open
  // connection.
  EXPECT_FALSE(model_->postDestroyNetInfo(handle));
  EXPECT_TRUE(log.contains("[NetTCPSelect::postDestroyNetInfo]: Invalid params.\r\n"));
}

}  // namespace
