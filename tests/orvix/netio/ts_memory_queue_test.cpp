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
