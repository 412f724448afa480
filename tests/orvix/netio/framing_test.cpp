// The receive framing: packets across any chunking, limits and their lines.
#include <gtest/gtest.h>

#include "framing_fixture.h"
#include "game_server_peer.h"
#include "support/capture_appender.h"

namespace {

using orvix::test::FramingTransport;
using orvix::testpeer::makeMessage;
using orvix::testpeer::makePacket;

std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A packet is a 4-byte header and its payload, and a message starts with a 2-byte id. So a takes 4
// + 5 = 9 bytes, b takes 4 + 3 = 7, and the split at 19 leaves 3 bytes of the third header behind.
TEST(Framing, PacketsComeOutWholeAcrossChunks) {
  FramingTransport transport;
  auto a = makeMessage(7, {1, 2, 3});
  auto b = makeMessage(8, {4});
  auto c = makeMessage(9, std::vector<uint8_t>(40, 5));
  auto wire = concat({makePacket(5, a), makePacket(3, b), makePacket(42, c)});
  // Two whole packets and 3 bytes of the third, then the rest.
  size_t split = 9 + 7 + 3;
  ASSERT_TRUE(transport.feed(wire.data(), split));
  auto first = transport.drain();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].payload, a);
  EXPECT_EQ(first[1].payload, b);
  EXPECT_EQ(first[0].handle, transport.info.handle);
  // The 3 leftover bytes now sit at the front of the buffer, and the next receive is appended to
  // them.
  EXPECT_EQ(transport.info.recvWritePos - transport.info.recvBuffer, 3);
  ASSERT_TRUE(transport.feed(wire.data() + split, wire.size() - split));
  auto rest = transport.drain();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].payload, c);
  EXPECT_EQ(transport.info.recvPackets, 3u);
  EXPECT_EQ(transport.info.recvBytes, wire.size());
}

// The hardest chunking: with one byte per receive, each header is spread over four calls, and
// nothing may be read from it until all four bytes are there.
TEST(Framing, ByteByByteAndSplitHeaders) {
  FramingTransport transport;
  auto wire = concat({makePacket(2, makeMessage(1, {})), makePacket(3, makeMessage(2, {9}))});
  for (size_t i = 0; i < wire.size(); ++i) ASSERT_TRUE(transport.feed(&wire[i], 1));
  auto records = transport.drain();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].payload, makeMessage(2, {9}));
}

// The top bits of the header are flags and not part of the length. Both packets have a 2-byte
// payload whichever flag is set.
TEST(Framing, HeaderBitsAsTheQueueKeepsThem) {
  FramingTransport transport;
  auto wire = concat(
      {makePacket(0x40000002, makeMessage(1, {})), makePacket(0x80000002, makeMessage(2, {}))});
  ASSERT_TRUE(transport.feed(wire.data(), wire.size()));
  auto records = transport.drain();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].header, 2u);           // bit 30 cleared
  EXPECT_EQ(records[1].header, 0x80000002u);  // bit 31 kept
}

TEST(Framing, LargestPacketAcceptedOneMoreRefused) {
  FramingTransport transport;
  // 16384 bytes of payload and the 4-byte header make 16388, the most a packet may take.
  auto largest = makePacket(16384, std::vector<uint8_t>(16384, 1));
  ASSERT_TRUE(transport.feed(largest.data(), 16388));
  EXPECT_EQ(transport.drain().size(), 1u);

  orvix::test::CaptureAppender log;
  // Just 3 payload bytes follow the header, so the refusal rests on the announced length and does
  // not wait for the rest.
  auto over = makePacket(16385, {1, 2, 3});
  EXPECT_FALSE(transport.feed(over.data(), over.size()));
  EXPECT_EQ(log.messages(),
            std::vector<std::string>{
                "[NetTCP::combineLogicMessage]package size = 16389 (MaxSize=16388).\r\n"});
  EXPECT_EQ(transport.info.recvWritePos, transport.info.recvBuffer);  // held bytes discarded
  EXPECT_EQ(transport.closes, 0);                                     // the calling model closes
}

// Unlike an over-long packet, a zero length makes the framing itself close the connection, as the
// count of closes and the state show.
TEST(Framing, ZeroLengthCloses) {
  FramingTransport transport;
  orvix::test::CaptureAppender log;
  auto zero = makePacket(0, {});
  EXPECT_FALSE(transport.feed(zero.data(), zero.size()));
  EXPECT_TRUE(
      log.contains("[NetTCP::combineLogicMessage]package size = 4 (pHead->_nPackSize = 0).\r\n"));
  EXPECT_EQ(transport.closes, 1);
  EXPECT_EQ(transport.info.state, orvix::netio::NETINFO_CLOSED);
}

TEST(Framing, BadReceiveSizesAndMissingQueue) {
  struct Case {
    bool queue;
    int32_t n;
    const char* line;
  };
  const Case cases[] = {
      {true, 0, "[NetTCP::combineLogicMessage]: ALERT: nRecvSize = 0 invalid !\r\n"},
      {true, 16389, "[NetTCP::combineLogicMessage]: ALERT: nRecvSize = 16389 invalid !\r\n"},
      {false, 4, "[NetTCP::combineLogicMessage]MsgQueue = NULL.\r\n"},
  };
  for (const Case& c : cases) {
    FramingTransport transport(c.queue);
    orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
    // Called directly and not through feed(), which would first copy that many bytes into the
    // buffer. Here the size is merely claimed. Sizes outside 1 to 16388 and a missing queue all
    // end in a close.
    EXPECT_FALSE(FramingTransport::combineLogicMessage(&transport, &transport.info, c.n));
    EXPECT_TRUE(log.contains(c.line)) << c.n;
    EXPECT_EQ(transport.closes, 1);
  }
}

// A receive never reaches past the buffer: behind an incomplete packet of
// more than 16384 bytes only the room left may be filled.
TEST(Framing, ReceiveBeyondTheRoomLeftIsRefused) {
  // 16388 is a valid size for an empty buffer. With 16387 bytes already held it would run past the
  // end, so the limit has to be taken from the write position and not from a constant.
  FramingTransport transport;
  auto wire = makePacket(16384, std::vector<uint8_t>(16384, 1));
  ASSERT_TRUE(transport.feed(wire.data(), 16387));  // one byte short
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  EXPECT_FALSE(FramingTransport::combineLogicMessage(&transport, &transport.info, 16388));
  EXPECT_TRUE(log.contains("nRecvSize = 16388 invalid"));
}

}  // namespace
