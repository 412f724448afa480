// The completion-port model on real loopback sockets: listening once,
// accepted connections, framing, per-connection send order, fragments, the
// ways a peer leaves, many connections and destruction.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <set>

#include "compio_fixture.h"
#include "support/capture_appender.h"

namespace {

using orvix::kernel::bxMPID;
using orvix::netio::NETEVENT_CLOSED;
using orvix::netio::NETEVENT_ESTABLISHED;
using orvix::netio::NETEVENT_LISTEN_ENDED;
using orvix::test::CompIOFixture;
using orvix::test::RawClient;
using orvix::testpeer::Frame;
using orvix::testpeer::makeMessage;
using orvix::testpeer::makePacket;

using CompIOListen = CompIOFixture;

// An attempt that fails on its arguments or at bind leaves the model free to try again. The first
// success uses up its only chance, and stopping does not bring it back.
TEST_F(CompIOListen, ListensOnlyOnce) {
  makeModel();
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  EXPECT_FALSE(model_->listen(nullptr, 5, 5));
  EXPECT_FALSE(model_->listen("127.0.0.1", 0, 5));
  EXPECT_TRUE(log.contains("[NetTCPCompIO::listen]: Invalid params.\r\n"));
  // Port 0 lets the system choose, and localPort reads back the choice. The socket stays open
  // until the model has tried the same port, as the expected bind error depends on it.
  platform::Socket taken = platform::createTcpSocket();
  platform::bindSocket(taken, 0x7F000001, 0);
  platform::listenSocket(taken, 1);
  EXPECT_FALSE(model_->listen("127.0.0.1", platform::localPort(taken), 5));
  EXPECT_TRUE(log.contains("[NetTCPCompIO::listen]: bind failed. Socket Error:WSAEADDRINUSE"));
  platform::closeSocket(taken);

  uint16_t port = reserved_.port();
  ASSERT_TRUE(model_->listen("127.0.0.1", port, 5));  // a failed bind left nothing behind
  EXPECT_EQ(model_->listeningPort(), port);
  EXPECT_EQ(model_->workThreadCount(), static_cast<int32_t>(2 * platform::processorCount()));
  orvix::test::ReservedPort another;
  EXPECT_FALSE(model_->listen("127.0.0.1", another.port(), 5));
  EXPECT_TRUE(log.contains("[NetTCPCompIO::listen]: CompIO model can only listen once.\r\n"));
  EXPECT_TRUE(model_->listen_stop());
  // A listen end belongs to no connection, so its handle is the default one. The event is also the
  // wait for the accept thread: its line is looked for right afterwards, so it must be written
  // before the event is queued.
  EXPECT_EQ(expectEvent(NETEVENT_LISTEN_ENDED), bxMPID{});
  EXPECT_TRUE(
      log.contains("[NetTCPCompIO::AccetpThread]: Listen port closed.accept thread end.....\r\n"));
  // The same text was captured by the second listen above; unless it is dropped, the next check
  // would pass on the old line.
  log.clear();
  EXPECT_FALSE(model_->listen("127.0.0.1", another.port(), 5));
  EXPECT_TRUE(log.contains("CompIO model can only listen once."));
}

TEST_F(CompIOListen, FramesAnswersAndClosesOnce) {
  listen();
  RawClient client(port_);
  bxMPID handle = expectEvent(NETEVENT_ESTABLISHED);
  EXPECT_EQ(model_->getNetInfo(handle)->state, orvix::netio::NETINFO_CONNECTED);
  std::vector<uint8_t> bytes;
  for (uint16_t id : {1, 2}) {
    // Header 4 is the two id bytes plus two data bytes. Both packets go into one buffer, so the
    // model must find where the first ends.
    auto packet = makePacket(4, makeMessage(id, {7, 7}));
    bytes.insert(bytes.end(), packet.begin(), packet.end());
  }
  ASSERT_TRUE(client.send(bytes, 1));  // one byte per write: split headers
  for (uint16_t id : {1, 2}) {
    auto record = nextRecord();
    EXPECT_EQ(record.payload, makeMessage(id, {7, 7}));
    EXPECT_EQ(record.handle, handle);
  }
  // A thousand answers leave in the order they were sent.
  for (uint32_t i = 0; i < 1000; ++i) {
    // Data lengths run from 0 to 299 and start again, so message 299 has 301 bytes with its id and
    // message 300 just 2.
    auto message = makeMessage(static_cast<uint16_t>(i), std::vector<uint8_t>(i % 300, 1));
    // The client reads nothing before the loop ends. Sends must complete meanwhile, as the fixture
    // allows 750 references to a connection and 1000 messages are sent.
    ASSERT_TRUE(model_->send(handle, message.data(), static_cast<uint32_t>(message.size())));
  }
  std::vector<Frame> frames;
  ASSERT_TRUE(client.readFrames(1000, &frames));
  for (uint32_t i = 0; i < 1000; ++i)
    ASSERT_EQ(frames[i].payload,
              makeMessage(static_cast<uint16_t>(i), std::vector<uint8_t>(i % 300, 1)));

  client.closeGraceful();
  EXPECT_EQ(expectEvent(NETEVENT_CLOSED), handle);
  EXPECT_EQ(nextRecord(100).header, 0u);
  EXPECT_TRUE(model_->postDestroyNetInfo(handle));
  EXPECT_EQ(model_->getNetInfo(handle), nullptr);
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  EXPECT_FALSE(model_->postDestroyNetInfo(handle));
  EXPECT_TRUE(log.contains("[NetTCPCompIO::postDestroyNetInfo]: Invalid params.\r\n"));
}

// Messages above one packet leave as fragments any receiver can join.
TEST_F(CompIOListen, LargeMessagesLeaveAsFragments) {
  listen();
  RawClient client(port_);
  bxMPID handle = expectEvent(NETEVENT_ESTABLISHED);
  struct Case {
    uint32_t dataBytes;
    // The top bit marks a fragment that has more behind it; the low bits hold its payload size,
    // 0x3FFC being 16380. Each fragment repeats the two id bytes and so carries up to 16378 data
    // bytes. For 40000 that leaves 40000 - 2 * 16378 = 7244, and the last header is 7246 without
    // the bit.
    std::vector<uint32_t> headers;
  };
  const Case cases[] = {
      {16378, {16380}},
      {16379, {0x80003FFC, 3}},
      {16382, {0x80003FFC, 6}},
      {32756, {0x80003FFC, 16380}},
      {40000, {0x80003FFC, 0x80003FFC, 7246}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataBytes);
    std::vector<uint8_t> data(c.dataBytes);
    // The pattern repeats every 256 bytes, which does not divide 16378, so fragments begin at
    // different values (0, 178, 100) and a swapped pair shows up in the comparison.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 13);
    auto message = makeMessage(0x4321, data);
    ASSERT_TRUE(model_->send(handle, message.data(), static_cast<uint32_t>(message.size())));
    std::vector<Frame> frames;
    ASSERT_TRUE(client.readFrames(c.headers.size(), &frames));
    std::vector<uint8_t> joined;
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].header, c.headers[i]);
      EXPECT_EQ(frames[i].payload[0], 0x21);
      EXPECT_EQ(frames[i].payload[1], 0x43);
      joined.insert(joined.end(), frames[i].payload.begin() + 2, frames[i].payload.end());
    }
    EXPECT_EQ(joined, data);
  }
}

TEST_F(CompIOListen, APeerThatBreaksOrLeavesIsClosedOnce) {
  listen();
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // Null where the bytes alone must make the model close; the client is then still connected.
    void (RawClient::*leave)();
  };
  // The two bad packets are a header without a body, so the verdict has to come from the header
  // alone.
  const Case cases[] = {
      {"zero length", makePacket(0, {}), nullptr}, {"oversized", makePacket(16385, {}), nullptr},
      {"graceful", {}, &RawClient::closeGraceful}, {"abortive", {}, &RawClient::closeAbortive},
      {"half close", {}, &RawClient::halfClose},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawClient client(port_);
    bxMPID handle = expectEvent(NETEVENT_ESTABLISHED);
    if (!c.bytes.empty()) ASSERT_TRUE(client.send(c.bytes, 1));
    if (c.leave) (client.*c.leave)();
    EXPECT_EQ(expectEvent(NETEVENT_CLOSED), handle);
    EXPECT_EQ(nextRecord(50).header, 0u);
    EXPECT_TRUE(model_->postDestroyNetInfo(handle));
  }
  EXPECT_EQ(model_->liveRecords(), 0u);
}

TEST_F(CompIOListen, RefusedSendsAndBroadcasts) {
  listen();
  RawClient first(port_);
  bxMPID a = expectEvent(NETEVENT_ESTABLISHED);
  RawClient second(port_);
  bxMPID b = expectEvent(NETEVENT_ESTABLISHED);
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ALL);
  auto message = makeMessage(6, {1, 2});
  EXPECT_FALSE(model_->send(a, message.data(), 0));
  EXPECT_FALSE(model_->send(a, nullptr, 4));
  // The index is that of a live connection, but the key differs by one; both must match.
  EXPECT_FALSE(model_->send(bxMPID{a.key + 1, a.index}, message.data(), 4));
  EXPECT_TRUE(log.lines().empty());

  uint8_t* payload = nullptr;
  EXPECT_EQ(model_->broadcast_begin(&payload, 16385), nullptr);
  EXPECT_TRUE(log.contains("[NetTCPCompIO::broadcast_begin] send size must < 16384\r\n"));
  // 16381 passes the first check, and the send pool then turns it down: 16380 is the most one
  // packet holds.
  EXPECT_EQ(model_->broadcast_begin(&payload, 16381), nullptr);
  EXPECT_TRUE(log.contains("[PerIODataSendPool::createPerIODataSend]size:16381 not right\r\n"));
  auto* unused = model_->broadcast_begin(&payload, 10);
  ASSERT_NE(unused, nullptr);
  EXPECT_TRUE(model_->broadcast_end(unused));  // no targets: back to its pool
  EXPECT_EQ(model_->sendPool().usedCount(0), 0u);

  EXPECT_FALSE(model_->broadcast(message.data(), 4));  // no targets
  model_->setBroadcastTargets({b});
  EXPECT_TRUE(model_->broadcast(message.data(), 4));  // one target: a send
  model_->setBroadcastTargets({a, b});
  // payload points into the buffer to be sent, so the message is written there between begin and
  // end; 4 is its whole size, id included.
  auto* shared = model_->broadcast_begin(&payload, 4);
  std::copy(message.begin(), message.end(), payload);
  EXPECT_TRUE(model_->broadcast_end(shared));
  std::vector<Frame> frames;
  ASSERT_TRUE(first.readFrames(1, &frames));
  ASSERT_TRUE(second.readFrames(2, &frames));
  for (const Frame& frame : frames) EXPECT_EQ(frame.payload, message);
  EXPECT_FALSE(model_->broadcast(message.data(), 4));  // the list was emptied

  EXPECT_TRUE(model_->closeNetInfo(a));
  EXPECT_FALSE(model_->send(a, message.data(), 4));  // closing
  EXPECT_EQ(expectEvent(NETEVENT_CLOSED), a);
}

// Hundreds of peers at once: each message is framed for its own connection
// and each answer reaches its own peer; destruction ends every work thread.
TEST_F(CompIOListen, ServesHundredsOfPeersAndEndsEveryWorker) {
  listen();
  constexpr int kPeers = 300;
  std::list<RawClient> clients;
  for (int i = 0; i < kPeers; ++i) clients.emplace_back(port_);
  std::set<bxMPID> accepted;
  // Accept order need not follow the order of the clients, so handles are only collected here; the
  // ids in the messages pair them up later.
  for (int i = 0; i < kPeers; ++i) accepted.insert(expectEvent(NETEVENT_ESTABLISHED));
  ASSERT_EQ(accepted.size(), static_cast<size_t>(kPeers));
  int n = 0;
  for (RawClient& client : clients) {
    auto packet = makePacket(4, makeMessage(static_cast<uint16_t>(n++), {1, 2}));
    ASSERT_TRUE(client.send(packet, 3));
  }
  std::map<uint16_t, bxMPID> byId;
  for (int i = 0; i < kPeers; ++i) {
    auto record = nextRecord();
    ASSERT_EQ(record.header, 4u);
    // The id arrives low byte first: 299 comes as 0x2B, 0x01 and gives 0x2B | 0x01 << 8 = 299.
    byId[static_cast<uint16_t>(record.payload[0] | record.payload[1] << 8)] = record.handle;
  }
  ASSERT_EQ(byId.size(), static_cast<size_t>(kPeers));
  for (auto& [id, handle] : byId) {
    EXPECT_EQ(accepted.count(handle), 1u);
    auto answer = makeMessage(id, {9});
    ASSERT_TRUE(model_->send(handle, answer.data(), 3));
  }
  n = 0;
  for (RawClient& client : clients) {
    std::vector<Frame> frames;
    ASSERT_TRUE(client.readFrames(1, &frames));
    EXPECT_EQ(frames[0].payload, makeMessage(static_cast<uint16_t>(n++), {9}));
  }
  orvix::test::CaptureAppender log(orvix::kernel::LOG_INFO);
  // Read before the reset, which destroys the model. The lines are counted straight after it, so
  // the destructor has to have waited for its threads.
  int32_t workers = model_->workThreadCount();
  model_.reset();
  int ended = 0;
  for (const std::string& line : log.lines())
    if (line.find("[NetTCPCompIO::WorkThread]: Other thread terminate our thread[") !=
        std::string::npos)
      ++ended;
  EXPECT_EQ(ended, workers);
  for (RawClient& client : clients) EXPECT_TRUE(client.waitClosed());
}

}  // namespace
