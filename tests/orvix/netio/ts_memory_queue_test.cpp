// The received-message queue: record layout, wrapping, growth, dropping.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "orvix/netio/ts_memory_queue.h"
#include "support/capture_appender.h"

namespace {

using orvix::kernel::bxMPID;
using orvix::netio::tsMemoryQueueEx;

std::vector<uint8_t> bytes(size_t n, uint8_t first) {
  std::vector<uint8_t> data(n);
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(first + i);
  return data;
}

// Moves the queue's positions to offset by writing and reading a filler.
void advance(tsMemoryQueueEx& queue, uint32_t offset) {
  std::vector<uint8_t> filler(offset - 4);
  queue.write(filler.data(), static_cast<uint32_t>(filler.size()));
  std::vector<uint8_t> out(filler.size());
  ASSERT_EQ(queue.read(out.data(), static_cast<int32_t>(out.size())), filler.size());
}

TEST(MessageQueue, RecordHeadSplitAtTheEndIsReadWhole) {
  tsMemoryQueueEx queue(64);
  advance(queue, 59);  // the head starts 5 bytes before the end
  std::vector<uint8_t> payload = bytes(6, 1);
  uint32_t header = 0x80000006 | 0x40000000;  // a peer's bit 30 never reaches the queue
  bxMPID handle(11, 22);
  EXPECT_EQ(queue.writePacket(payload.data(), &header, &handle, 0), 6u);
  EXPECT_EQ(queue.capacity(), 64u);
  uint32_t got = 0;
  bxMPID outHandle;
  std::vector<uint8_t> out(16);
  queue.readPacket(&got, out.data(), 16, &outHandle);
  EXPECT_EQ(got, 0x80000006u);
  EXPECT_EQ(outHandle, handle);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 6), payload);
  EXPECT_TRUE(queue.isEmpty());
}

TEST(MessageQueue, GrowthKeepsWrappedBytesInOrder) {
  orvix::test::CaptureAppender log;
  tsMemoryQueueEx queue(64);
  advance(queue, 44);
  std::vector<uint8_t> first = bytes(36, 10);  // 40 bytes held across the end
  queue.write(first.data(), 36);
  std::vector<uint8_t> second = bytes(26, 100);  // a 30-byte write
  queue.write(second.data(), 26);
  EXPECT_EQ(queue.capacity(), 128u);
  EXPECT_EQ(queue.capacity() - queue.freeBytes(), 70u);
  char expected[96];
  std::snprintf(expected, sizeof expected,
                "[tsMemoryQueueEx::grow]<%p> grow memory size 64 to 128.\r\n",
                static_cast<void*>(&queue));
  EXPECT_EQ(log.messages(), std::vector<std::string>{expected});
  std::vector<uint8_t> out(64);
  ASSERT_EQ(queue.read(out.data(), 64), 36u);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 36), first);
  ASSERT_EQ(queue.read(out.data(), 64), 26u);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 26), second);
}

TEST(MessageQueue, WritingExactlyTheFreeBytesGrowsFirst) {
  tsMemoryQueueEx queue(64);
  std::vector<uint8_t> data(60);
  queue.write(data.data(), 60);  // 64 bytes: the whole free room
  EXPECT_EQ(queue.capacity(), 128u);
  tsMemoryQueueEx fits(64);
  fits.write(data.data(), 59);  // 63 bytes leave one free
  EXPECT_EQ(fits.capacity(), 64u);
}

TEST(MessageQueue, TooLargeRecordIsDroppedAndTheNextOneRead) {
  orvix::test::CaptureAppender log;
  tsMemoryQueueEx queue(1024);
  std::vector<uint8_t> big(16385, 7), small = bytes(3, 1);
  uint32_t bigHeader = 16385, smallHeader = 3;
  bxMPID handle(1, 2), untouched(9, 9);
  queue.writePacket(big.data(), &bigHeader, &handle, 0);
  queue.writePacket(small.data(), &smallHeader, &handle, 0);
  log.clear();
  std::vector<uint8_t> out(16384);
  uint32_t got = 1;
  queue.readPacket(&got, out.data(), 16384, &untouched);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(untouched, bxMPID(9, 9));
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{
                "[tsMemoryQueueEx::read]nOutBufSize(16384) < header._SizeComplete._nPackSize(16385)"
                "\xEF\xBC\x81\r\n",
                "[tsMemoryQueueEx::read]This msg will be ignored.\r\n"}));
  queue.readPacket(&got, out.data(), 16384, &untouched);
  EXPECT_EQ(got, 3u);
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 3), small);
}

// A record as a reader sees it.
struct Taken {
  uint32_t header;
  bxMPID handle;
  std::vector<uint8_t> payload;
  bool operator==(const Taken&) const = default;
};

// Everything the queue holds, one record per readPacket.
std::vector<Taken> takeSingly(tsMemoryQueueEx& queue, uint32_t room) {
  std::vector<Taken> taken;
  std::vector<uint8_t> out(room);
  for (;;) {
    uint32_t header = 0;
    bxMPID handle;
    queue.readPacket(&header, out.data(), room, &handle);
    if (header == 0 && queue.isEmpty()) return taken;
    const uint32_t length = header & orvix::netio::kPackSizeMask;
    taken.push_back({header, handle, std::vector<uint8_t>(out.begin(), out.begin() + length)});
  }
}

// Everything the queue holds, in batches of at most size bytes that end
// once they come to enough; checks that each batch is whole records that
// fit and that none goes on past enough.
std::vector<Taken> takeBatched(tsMemoryQueueEx& queue, uint32_t size, uint32_t maxPayload,
                               uint32_t enough) {
  std::vector<Taken> taken;
  std::vector<uint8_t> out(size + 16, 0xEE);
  for (;;) {
    const uint32_t got = queue.readPackets(out.data(), size, maxPayload, enough);
    EXPECT_LE(got, size);
    if (got == 0) return taken;
    for (uint32_t at = 0; at < got;) {
      EXPECT_LT(at, enough);
      uint32_t head[3];
      std::memcpy(head, out.data() + at, sizeof head);
      const uint32_t length = head[0] & orvix::netio::kPackSizeMask;
      EXPECT_LE(length, maxPayload);
      EXPECT_LE(at + 12 + length, got);
      if (at + 12 + length > got) return taken;
      taken.push_back(
          {head[0], bxMPID(head[1], head[2]),
           std::vector<uint8_t>(out.begin() + at + 12, out.begin() + at + 12 + length)});
      at += 12 + length;
    }
  }
}

// Batched reads take the same records as single reads, in order and with
// the same bytes: from every start in a small ring (heads and payloads cut
// at its end, growth with bytes held across it), with payloads around the
// word sizes (1, 3, 4, 7, 8 bytes), an empty record and event records, in
// batches from one head's room up, each taking as much as fits or ending
// past a few bytes.
TEST(MessageQueue, BatchedReadsTakeTheRecordsOfSingleReads) {
  const std::vector<uint32_t> lengths = {1, 3, 4, 7, 8, 0, 9, 2, 16, 5};
  struct Batch {
    uint32_t size, enough;
  };
  std::vector<Batch> batches;
  for (uint32_t size : {12u, 13u, 15u, 16u, 19u, 20u, 21u, 28u, 40u, 64u, 1000u})
    batches.push_back({size, 0xFFFFFFFF});
  for (uint32_t enough : {1u, 12u, 13u, 24u, 25u, 40u}) batches.push_back({1000, enough});
  for (uint32_t offset = 0; offset < 64; ++offset) {
    for (const auto [size, enough] : batches) {
      tsMemoryQueueEx single(64), batched(64);
      for (tsMemoryQueueEx* queue : {&single, &batched}) {
        if (offset < 4) advance(*queue, 32);
        advance(*queue, offset < 4 ? 32 + offset : offset);
      }
      for (size_t r = 0; r < lengths.size(); ++r) {
        const std::vector<uint8_t> payload = bytes(lengths[r], static_cast<uint8_t>(r * 16));
        uint32_t header = lengths[r] | (r % 3 == 1 ? orvix::netio::kMoreFragments : 0u);
        const bxMPID handle(static_cast<uint32_t>(r), 100 + static_cast<uint32_t>(r));
        const uint8_t event = r % 4 == 3 ? 1 : 0;
        single.writePacket(payload.data(), &header, &handle, event);
        batched.writePacket(payload.data(), &header, &handle, event);
      }
      const std::vector<Taken> expected = takeSingly(single, 64);
      ASSERT_EQ(expected.size(), lengths.size());
      // A record longer than the batch's room is dropped (with two lines);
      // the ones after it still come.
      std::vector<Taken> kept;
      for (const Taken& record : expected)
        if (record.payload.size() <= size - 12) kept.push_back(record);
      orvix::test::CaptureAppender log;
      EXPECT_EQ(takeBatched(batched, size, 16384, enough), kept) << offset << " " << size;
      EXPECT_EQ(log.messages().size(), 2 * (expected.size() - kept.size()))
          << offset << " " << size;
      EXPECT_TRUE(batched.isEmpty());
      EXPECT_EQ(batched.freeBytes(), batched.capacity());
    }
  }
}

// A record too long for the reader ends the batch before it, and is
// dropped with readPacket's two lines when it comes first; an empty queue
// and a buffer without room for a head give 0 and take nothing.
TEST(MessageQueue, BatchedReadsStopBeforeATooLargeRecordAndThenDropIt) {
  orvix::test::CaptureAppender log;
  tsMemoryQueueEx queue(1024);
  std::vector<uint8_t> out(20000);
  EXPECT_EQ(queue.readPackets(out.data(), 20000, 16384), 0u);
  std::vector<uint8_t> big(16385, 7), first = bytes(3, 1), last = bytes(5, 9);
  uint32_t bigHeader = 16385, firstHeader = 3, lastHeader = 5;
  const bxMPID handle(1, 2);
  queue.writePacket(first.data(), &firstHeader, &handle, 0);
  queue.writePacket(big.data(), &bigHeader, &handle, 0);
  queue.writePacket(last.data(), &lastHeader, &handle, 0);
  log.clear();
  EXPECT_EQ(queue.readPackets(out.data(), 11, 16384), 0u);
  ASSERT_EQ(queue.readPackets(out.data(), 20000, 16384), 15u);
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 12, out.begin() + 15), first);
  EXPECT_TRUE(log.messages().empty());
  ASSERT_EQ(queue.readPackets(out.data(), 20000, 16384), 17u);
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 12, out.begin() + 17), last);
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{
                "[tsMemoryQueueEx::read]nOutBufSize(16384) < header._SizeComplete._nPackSize(16385)"
                "\xEF\xBC\x81\r\n",
                "[tsMemoryQueueEx::read]This msg will be ignored.\r\n"}));
  EXPECT_TRUE(queue.isEmpty());
}

TEST(MessageQueue, EmptyReadsAreSilent) {
  orvix::test::CaptureAppender log;
  tsMemoryQueueEx queue(16);
  char out[8];
  EXPECT_EQ(queue.read(out, 8), 0u);
  uint32_t header = 5;
  bxMPID handle;
  queue.readPacket(&header, out, 8, &handle);
  EXPECT_EQ(header, 0u);
  EXPECT_TRUE(log.lines().empty());
}

TEST(MessageQueue, LengthRecordTooLargeIsDropped) {
  orvix::test::CaptureAppender log;
  tsMemoryQueueEx queue(64);
  queue.write("abcdef", 6);
  queue.write("xy", 2);
  char out[8];
  EXPECT_EQ(queue.read(out, 4), 0u);
  EXPECT_TRUE(log.contains("[tsMemoryQueueEx::read]nOutBufSize(4) < nSize(6)\xEF\xBC\x81\r\n"));
  EXPECT_EQ(queue.read(out, 4), 2u);
  EXPECT_EQ(std::string(out, 2), "xy");
}

// An empty record may come without data (a fuzz finding: copying from a
// null pointer).
TEST(MessageQueue, EmptyRecordsWithoutData) {
  tsMemoryQueueEx queue(8);
  EXPECT_EQ(queue.write(nullptr, 0), 0u);
  EXPECT_FALSE(queue.isEmpty());
  char out[1];
  EXPECT_EQ(queue.read(out, 0), 0u);
  EXPECT_TRUE(queue.isEmpty());
  EXPECT_EQ(queue.freeBytes(), queue.capacity());
}

TEST(MessageQueue, LimitRefusesRecordsInsteadOfGrowing) {
  orvix::test::CaptureAppender log;
  tsMemoryQueueEx queue(64);
  queue.setLimit(128);
  std::vector<uint8_t> payload(110);
  uint32_t header = 110;
  bxMPID handle(1, 1);
  EXPECT_EQ(queue.writePacket(payload.data(), &header, &handle, 0), 110u);
  EXPECT_EQ(queue.writePacket(payload.data(), &header, &handle, 0), 0u);
  EXPECT_EQ(queue.capacity(), 128u);
  EXPECT_TRUE(log.contains("queue full"));
  uint32_t event = 3;
  uint8_t closed[3] = {0, 0, 0};
  EXPECT_EQ(queue.writePacket(closed, &event, &handle, 1), 3u);  // events always fit
  EXPECT_EQ(queue.capacity(), 256u);
  std::vector<uint8_t> out(110);
  uint32_t got = 0;
  queue.readPacket(&got, out.data(), 110, &handle);
  EXPECT_EQ(got, 110u);
  queue.readPacket(&got, out.data(), 110, &handle);
  EXPECT_EQ(got, 3u | orvix::netio::kEventFlag);
  EXPECT_TRUE(queue.isEmpty());
}

}  // namespace
