// The message dispatcher and the send-buffer pools.
#include <gtest/gtest.h>

#include <vector>

#include "orvix/netio/msg_dispatcher.h"
#include "orvix/netio/net_tcp.h"
#include "orvix/netio/per_io_send.h"
#include "support/capture_appender.h"

namespace {

using orvix::netio::bxNMsgDispatcher;
using orvix::netio::bxNMsgProcedurer;
using orvix::netio::NetInfo;
using orvix::netio::PerIODataSend;
using orvix::netio::PerIODataSendPool;

// Keeps the raw pointers it is handed, so a test can check that the dispatcher passes the caller's
// own buffer on. The size is copied out of its pointer at the time of the call. Returning true is
// what makes the dispatcher's process() return true in these tests.
struct Recorder : bxNMsgProcedurer {
  bool process(NetInfo* connection, const uint8_t* message, uint32_t* size) override {
    calls.push_back({connection, message, *size});
    return true;
  }
  struct Call {
    NetInfo* connection;
    const uint8_t* message;
    uint32_t size;
  };
  std::vector<Call> calls;
};

// The count is the highest registered id plus one, so id 841 gives 842 while the capacity is still
// 1536. Id 1600 does not fit in 1536 slots, and the table doubles to 3072 and logs a line. The
// registration of 841 has to survive that growth until it is replaced.
TEST(Dispatcher, RegistrationGrowsTheTable) {
  orvix::test::CaptureAppender log;
  bxNMsgDispatcher dispatcher;
  Recorder first, second;
  dispatcher.Register(841, &first);
  EXPECT_EQ(dispatcher.capacity(), 1536u);
  EXPECT_EQ(dispatcher.count(), 842u);
  EXPECT_TRUE(log.lines().empty());
  dispatcher.Register(1600, &first);
  EXPECT_EQ(dispatcher.capacity(), 3072u);
  EXPECT_TRUE(log.contains("start grow ArrayEx 1536 to 3072.\r\n"));
  dispatcher.Register(841, &second);  // the later registration holds
  // The id is the first two bytes, low byte first: 0x49 0x03 is 0x0349, or 841.
  uint8_t message[] = {0x49, 0x03, 1};
  uint32_t size = 3;
  EXPECT_TRUE(dispatcher.process(nullptr, message, &size));
  EXPECT_TRUE(first.calls.empty());
  ASSERT_EQ(second.calls.size(), 1u);
  EXPECT_EQ(second.calls[0].message, message);  // not copied
}

// Four ways to reach no handler. Id 1500 (0xDC 0x05) lies past the end of the table, and id 5 lies
// inside it in a slot nobody filled. Id 10 does have a handler, but a size of 0x80000000, negative
// as a signed number, counts as empty, and so does a null message.
TEST(Dispatcher, UnhandledAndEmptyMessages) {
  bxNMsgDispatcher dispatcher;
  Recorder handler;
  dispatcher.Register(10, &handler);
  NetInfo connection;
  connection.source = 6;
  struct Case {
    std::vector<uint8_t> message;
    bool nullMessage;
    uint32_t size;
    const char* line;
  };
  const Case cases[] = {
      {{0xDC, 0x05},
       false,
       2,
       "[bxNMsgDispatcher::process] the packet 1500 havn't register,source:6\n"},
      {{5, 0}, false, 2, "[bxNMsgDispatcher::process] the packet 5 havn't register,source:6\n"},
      {{10, 0}, false, 0x80000000, "[bxNMsgDispatcher::process] receive a empty packet.\n"},
      {{}, true, 4, "[bxNMsgDispatcher::process] receive a empty packet.\n"},
  };
  for (const Case& c : cases) {
    orvix::test::CaptureAppender log;
    uint32_t size = c.size;
    EXPECT_FALSE(
        dispatcher.process(&connection, c.nullMessage ? nullptr : c.message.data(), &size));
    EXPECT_EQ(log.messages(), std::vector<std::string>{c.line});
  }
  EXPECT_TRUE(handler.calls.empty());
}

// Id 0 is an ordinary slot and not a mark for "no id". The handler gets the size with the two id
// bytes still counted, 3 here, and a null connection is passed through.
TEST(Dispatcher, TransportEventsReachIdZero) {
  bxNMsgDispatcher dispatcher;
  Recorder events;
  dispatcher.Register(0, &events);
  uint8_t payload[] = {0, 0, 2};
  uint32_t size = 3;
  EXPECT_TRUE(dispatcher.process(nullptr, payload, &size));
  ASSERT_EQ(events.calls.size(), 1u);
  EXPECT_EQ(events.calls[0].size, 3u);
}

// A buffer holds a 4-byte header and the payload, cut into chunks of 2048 bytes. 2044 + 4 fills
// one chunk exactly, 2045 + 4 leaves 1 byte for a second, and 16380 + 4 fills all eight. An empty
// payload still sends its 4 header bytes.
TEST(SendPools, SizeClassesAndChunks) {
  struct Case {
    int32_t size;
    uint32_t chunkCount;
    uint32_t lastChunk;
  };
  const Case cases[] = {{0, 1, 4},       {2044, 1, 2048},  {2045, 2, 1},
                        {4092, 2, 2048}, {16380, 8, 2048}, {6000, 3, 6004 - 4096}};
  PerIODataSendPool pools;
  pools.init(1);
  for (const Case& c : cases) {
    PerIODataSend* buffer = pools.createPerIODataSend(c.size);
    ASSERT_NE(buffer, nullptr) << c.size;
    EXPECT_EQ(buffer->chunkCount, c.chunkCount) << c.size;
    EXPECT_EQ(buffer->chunks[c.chunkCount - 1].length, c.lastChunk) << c.size;
    for (uint32_t i = 0; i + 1 < c.chunkCount; ++i) EXPECT_EQ(buffer->chunks[i].length, 2048u);
    for (uint32_t i = c.chunkCount; i < 8; ++i) EXPECT_EQ(buffer->chunks[i].length, 0u);
    // The first chunk starts at the header itself, so header and payload leave as one run of
    // bytes. The header value is the payload size without its own 4 bytes.
    EXPECT_EQ(buffer->chunks[0].data, reinterpret_cast<uint8_t*>(&buffer->packetHeader));
    EXPECT_EQ(buffer->packetHeader, static_cast<uint32_t>(c.size));
    EXPECT_EQ(buffer->refCount.load(), 1);
    // Pools are indexed by chunk count less one, so a three-chunk buffer is counted in pool 2.
    EXPECT_EQ(pools.usedCount(c.chunkCount - 1), 1u);
    pools.destroyPerIODataSend(buffer);
    EXPECT_EQ(pools.usedCount(c.chunkCount - 1), 0u);
  }
}

// With the header, 16381 bytes would need 16385, one more than eight chunks hold. The size is
// checked before a pool is needed, so this works without init().
TEST(SendPools, RefusedSizes) {
  PerIODataSendPool pools;
  for (int32_t size : {16381, -1}) {
    orvix::test::CaptureAppender log;
    EXPECT_EQ(pools.createPerIODataSend(size), nullptr);
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"[PerIODataSendPool::createPerIODataSend]size:" +
                                       std::to_string(size) + " not right\r\n"});
  }
}

// One buffer can be queued on several connections, with one reference for each. Of the three
// releases here the first two just lower the count, and the third gives the buffer back to its
// pool.
TEST(SendPools, SharedBufferReturnsOnTheLastRelease) {
  PerIODataSendPool pools;
  pools.init(0);
  PerIODataSend* buffer = pools.createPerIODataSend(100);
  buffer->refCount.store(3);
  pools.destroyPerIODataSend(buffer);
  pools.destroyPerIODataSend(buffer);
  EXPECT_EQ(pools.usedCount(0), 1u);
  pools.destroyPerIODataSend(buffer);
  EXPECT_EQ(pools.usedCount(0), 0u);
}

TEST(SendPools, InitialSizes) {
  PerIODataSendPool pools;
  pools.init(0);
  // Indexed by chunk count less one: small buffers get the most room up front.
  const uint32_t expected[] = {512, 256, 128, 64, 64, 64, 64, 64};
  for (uint32_t k = 0; k < 8; ++k) EXPECT_EQ(pools.maxCount(k), expected[k]) << k;
  PerIODataSendPool small;
  // With init(1) the smallest class alone gets a block of 64, and the others stay at zero until a
  // buffer of their size is asked for.
  small.init(1);
  EXPECT_EQ(small.maxCount(0), 64u);
  for (uint32_t k = 1; k < 8; ++k) EXPECT_EQ(small.maxCount(k), 0u) << k;
  PerIODataSend* buffer = small.createPerIODataSend(16380);
  EXPECT_EQ(small.maxCount(7), 64u);  // its first block on first use
  small.destroyPerIODataSend(buffer);
}

}  // namespace
