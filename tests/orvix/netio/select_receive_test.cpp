// The select model's reading side: accepted connections, framing of bytes in
// any chunking, the ways a peer goes away, and the full socket set.
#include <gtest/gtest.h>

#include <iterator>
#include <list>
#include <set>

#include "select_fixture.h"
#include "support/capture_appender.h"

namespace {

using orvix::kernel::bxMPID;
using orvix::test::RawClient;
using orvix::test::SelectFixture;
using orvix::testpeer::makeMessage;
using orvix::testpeer::makePacket;

using SelectReceive = SelectFixture;

TEST_F(SelectReceive, StartsItsThreadOnce) {
  EXPECT_FALSE(model_->receive());
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  EXPECT_FALSE(model_->listen("127.0.0.1", port_, 5));
  EXPECT_TRUE(log.contains("[NetTCPSelect::listen] only listen once plz.\r\n"));
}

// Well-formed bytes in awkward chunkings all come out as the same records.
TEST_F(SelectReceive, FramesBytesInAnyChunking) {
  std::vector<uint8_t> bytes;
  for (uint16_t id : {1, 2, 3}) {
    auto packet = makePacket(5, makeMessage(id, {9, 8, 7}));
    bytes.insert(bytes.end(), packet.begin(), packet.end());
  }
  auto big = makePacket(16384, std::vector<uint8_t>(16384, 4));
  bytes.insert(bytes.end(), big.begin(), big.end());
  for (size_t chunk : {size_t{1}, size_t{2}, size_t{3}, size_t{4093}, size_t{0}}) {
    SCOPED_TRACE(chunk);
    RawClient client(port_);
    bxMPID handle = accept(client);
    ASSERT_TRUE(client.send(bytes, chunk));
    for (uint16_t id : {1, 2, 3}) {
      auto record = nextRecord();
      EXPECT_EQ(record.header, 5u);
      EXPECT_EQ(record.payload, makeMessage(id, {9, 8, 7}));
      EXPECT_EQ(record.handle, handle);
    }
    EXPECT_EQ(nextRecord().header, 16384u);
    client.closeGraceful();
    expectClosed(handle);
    EXPECT_TRUE(model_->postDestroyNetInfo(handle));
  }
}

// Each way a peer breaks or leaves ends in one closed event.
TEST_F(SelectReceive, APeerThatBreaksOrLeavesIsClosed) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    void (RawClient::*leave)();
    const char* line;
  };
  const Case cases[] = {
      {"zero length", makePacket(0, {}), nullptr, "(pHead->_nPackSize = 0)"},
      {"oversized", makePacket(16385, {}), nullptr, "package size = 16389 (MaxSize=16388)"},
      {"graceful",
       {},
       &RawClient::closeGraceful,
       "recv failed,check the reason below. n_bytetransf= 0"},
      {"abortive", {}, &RawClient::closeAbortive, "Socket Error:WSAECONNRESET"},
      {"half close",
       {},
       &RawClient::halfClose,
       "recv failed,check the reason below. n_bytetransf= 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
    RawClient client(port_);
    bxMPID handle = accept(client);
    if (!c.bytes.empty()) ASSERT_TRUE(client.send(c.bytes, 1));
    if (c.leave) (client.*c.leave)();
    expectClosed(handle);
    EXPECT_TRUE(log.contains(c.line));
    EXPECT_TRUE(model_->postDestroyNetInfo(handle));
  }
  EXPECT_TRUE(waitRecords(0));
}

// 63 connections and the listening socket fill the set of 64; the clients
// beyond are refused at once, without an event, instead of never being read.
TEST_F(SelectReceive, ConnectionsBeyondTheSocketSetAreRefused) {
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  std::list<RawClient> clients;
  std::vector<bxMPID> handles;
  for (int i = 0; i < 65; ++i) clients.emplace_back(port_);
  for (int i = 0; i < 63; ++i) handles.push_back(accept(clients.front()));
  // Accepted in the order they connected: the last two are the refused.
  EXPECT_TRUE(std::next(clients.begin(), 63)->waitClosed());
  EXPECT_TRUE(clients.back().waitClosed());
  EXPECT_EQ(model_->socketCount(), 64u);
  EXPECT_TRUE(log.contains("socket set full (64 sockets), connection refused."));
  EXPECT_EQ(model_->connect("127.0.0.1", port_), bxMPID{});
  EXPECT_EQ(nextRecord(100).header, 0u);  // no event for the refused ones
  // Every kept connection is read.
  auto packet = makePacket(3, makeMessage(5, {1}));
  for (auto it = clients.begin(); it != std::next(clients.begin(), 63); ++it) it->send(packet);
  std::set<bxMPID> heard;
  for (int i = 0; i < 63; ++i) heard.insert(nextRecord().handle);
  EXPECT_EQ(heard, std::set<bxMPID>(handles.begin(), handles.end()));
}

}  // namespace
