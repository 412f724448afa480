/*
 * Tests the edges of reading, seeking and writing on a memory buffer, on item-based streams over a
 * block or a VFS file, and on an in-memory file. They treat a request beyond the end differently,
 * and the cases pin this down: the buffer refuses the whole read, the item streams cut it to whole
 * items, and the file gives the bytes that are left.
 */
#include "orvix/kernel/vfs/stream_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"
#include "support/capture_appender.h"
#include "vfs/streams/rwops.h"

namespace {

using namespace orvix::kernel;
using orvix::test::CaptureAppender;

// The array has an eleventh byte, the terminator; the tests pass a length of 10 to keep it out of
// the data.
const char kTen[] = "0123456789";

TEST(StreamBuffer, ReadsWholeCountsOrNothing) {
  CaptureAppender capture;
  MemoryStreamBuffer buffer(kTen, 10);
  buffer.seek(8, 0);
  char out[4] = {};
  EXPECT_EQ(buffer.read(out, 3), 0u);  // only 2 left: nothing is copied
  EXPECT_EQ(buffer.position(), 8u);
  EXPECT_TRUE(capture.contains("[StreamBuffer::Read] read 3 bytes, overflow.\r\n"));
  EXPECT_EQ(buffer.read(out, 2), 2u);
  EXPECT_EQ(std::string(out, 2), "89");
  EXPECT_TRUE(buffer.eof());
  capture.clear();
  EXPECT_EQ(buffer.read(out, 1), 0u);  // at the end: quietly nothing
  EXPECT_EQ(buffer.read(nullptr, 1), 0u);
  EXPECT_TRUE(capture.lines().empty());
}

TEST(StreamBuffer, SeekClampsAndReturnsTheMove) {
  struct Case {
    uint32_t start;
    int32_t offset;
    int32_t origin;
    uint32_t position;
    int32_t moved;
  };
  // The result is the signed distance moved, not the new position: 100 forward from 3 stops at 10
  // and gives 7. An unknown origin such as 7 counts from the current position, so 3 + 2 gives 5.
  const Case cases[] = {
      {3, -5, 0, 0, -3}, {3, 100, 1, 10, 7}, {3, -2, 2, 8, 5},  {3, 2, 1, 5, 2},
      {3, 2, 7, 5, 2},   {3, -20, 2, 0, -3}, {3, 10, 0, 10, 7}, {9, INT32_MIN, 1, 0, -9},
  };
  for (const Case& c : cases) {
    MemoryStreamBuffer buffer(kTen, 10);
    buffer.seek(static_cast<int32_t>(c.start), 0);
    EXPECT_EQ(buffer.seek(c.offset, c.origin), c.moved) << c.offset << " " << c.origin;
    EXPECT_EQ(buffer.position(), c.position);
  }
}

TEST(IRWopsMem, ReadCutsToWholeItemsAndSetsEof) {
  char block[9];
  std::memcpy(block, "ABCDEFGHI", 9);
  IRWops* stream = CreateIRWopsMem(block, 9);
  uint32_t items[10] = {};
  // Nine bytes hold two items of 4. The ninth byte is not consumed, so the position is 8, yet the
  // short read sets end of file.
  EXPECT_EQ(stream->Read(items, 4, 10), 2u);
  EXPECT_TRUE(stream->Eof());
  EXPECT_EQ(stream->Tell(), 8);
  EXPECT_EQ(std::memcmp(items, "ABCDEFGH", 8), 0);
  EXPECT_EQ(stream->Seek(0, 0), 0);
  EXPECT_FALSE(stream->Eof());
  EXPECT_EQ(stream->Size(), 9u);
  DestroyIRWops(stream);
  DestroyIRWops(nullptr);
}

TEST(IRWopsMem, SeekBeyondEndStopsAtEndWithEof) {
  char block[6] = "abcde";
  IRWopsMem stream(block, 5);
  EXPECT_EQ(stream.Seek(2, 0), 2);
  EXPECT_EQ(stream.Seek(-10, 1), 0);  // before the beginning: the beginning
  EXPECT_FALSE(stream.Eof());
  EXPECT_EQ(stream.Seek(1, 2), 5);
  EXPECT_TRUE(stream.Eof());
  EXPECT_EQ(stream.Seek(1, 3), -1);  // unknown origin changes nothing
  EXPECT_EQ(stream.Tell(), 5);
  // From position 5 this sum does not fit in 32 bits; the seek must still stop at the end and not
  // wrap to the beginning.
  EXPECT_EQ(stream.Seek(INT32_MAX, 1), 5);
}

TEST(IRWopsMem, WriteNeverGrowsTheBlock) {
  char block[6] = "-----";
  IRWopsMem stream(block, 5);
  stream.Seek(3, 0);
  // Two bytes are left from position 3, so "z" is dropped. The block's terminator lies outside the
  // stream's 5 bytes and survives, which lets the string comparison work.
  EXPECT_EQ(stream.Write("xyz", 1, 3), 2u);
  EXPECT_TRUE(stream.Eof());
  EXPECT_STREQ(block, "---xy");
  EXPECT_EQ(stream.Write("q", 0, 3), 0u);  // an item size of 0 writes nothing
}

TEST(IRWopsMem, ReadByteGivesZeroAfterTheEnd) {
  char block[2] = {'\x7f', 'z'};
  IRWopsMem stream(block, 2);
  EXPECT_EQ(stream.ReadByte(), 0x7f);
  EXPECT_EQ(stream.ReadByte(), 'z');
  // Taking the last byte does not set end of file; only the read after it does. A caller needs Eof
  // to tell that 0 from a zero byte in the data.
  EXPECT_FALSE(stream.Eof());
  EXPECT_EQ(stream.ReadByte(), 0);
  EXPECT_TRUE(stream.Eof());
}

TEST(IRWopsVFS, WithoutAFileEveryOperationFails) {
  IRWops* stream = CreateIRWopsVFS(nullptr);
  char buffer[4];
  // Positions fail with -1 and counts with 0. Eof stays false, so a reading loop has to stop on
  // the count.
  EXPECT_EQ(stream->Tell(), -1);
  EXPECT_EQ(stream->Seek(0, 0), -1);
  EXPECT_EQ(stream->Read(buffer, 1, 4), 0u);
  EXPECT_EQ(stream->Write(buffer, 1, 4), 0u);
  EXPECT_EQ(stream->Size(), 0u);
  EXPECT_FALSE(stream->Eof());
  DestroyIRWops(stream);
}

// An in-memory file of 10 bytes, opened for reading.
class OpenMemoryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written through one handle and reopened through another, so the tests start at position 0
    // with a handle that only reads.
    q5File* writer = fs.Open("/ten.bin", VFS_OPEN_WRITE);
    ASSERT_NE(writer, nullptr);
    writer->Write(kTen, 10);
    fs.Close(writer);
    file = fs.Open("/ten.bin", VFS_OPEN_READ);
    ASSERT_NE(file, nullptr);
  }
  void TearDown() override { fs.Close(file); }

  q5AbstractFS fs;
  q5File* file = nullptr;
};

TEST_F(OpenMemoryFile, ShortReadSetsEofAndSeekClearsIt) {
  char buffer[100];
  file->Seek(6, 0);
  EXPECT_FALSE(file->IsEof());
  EXPECT_EQ(file->Read(buffer, 100), 4u);
  EXPECT_TRUE(file->IsEof());
  EXPECT_EQ(file->Seek(0, 0), 0);
  EXPECT_FALSE(file->IsEof());
  // Landing on the end sets end of file without any read.
  EXPECT_EQ(file->Seek(0, 2), 10);
  EXPECT_TRUE(file->IsEof());
}

TEST_F(OpenMemoryFile, VfsStreamReadsWholeItemsThroughTheFile) {
  IRWops* stream = CreateIRWopsVFS(file);
  char items[12] = {};
  EXPECT_EQ(stream->Size(), 10u);
  EXPECT_EQ(stream->Read(items, 3, 4), 3u);  // 10 bytes hold 3 whole items
  EXPECT_TRUE(stream->Eof());
  // Four back from the end of 10 is 6, where the digit is '6' too.
  EXPECT_EQ(stream->Seek(-4, 2), 6);
  EXPECT_EQ(stream->ReadByte(), '6');
  EXPECT_EQ(stream->Seek(0, 9), -1);
  EXPECT_EQ(stream->Read(items, 0, 4), 0u);
  DestroyIRWops(stream);  // the file stays open: the fixture closes it
  EXPECT_EQ(fs.GetOpenFileCount(), 1u);
}

}  // namespace
