// The launcher's queue writer and the block's lock word.
#include "launcher/link/link_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "launcher/link/link_block.h"
#include "support/capture_appender.h"

namespace launcher::link {
namespace {

// A block as the launcher leaves it before the first post. The queue offset is read right after
// the fill, before a test changes the header. A writer holds a pointer into bytes, so the vector
// must not be resized while one is in use.
struct FilledBlock {
  FilledBlock() : bytes(kBlockSize, 0) {
    EXPECT_TRUE(FillLinkBlock(bytes.data(), bytes.size(), 7, 0, {"p", "c", "u"}));
    queueOffset = LoadWord(bytes.data() + kQueueOffsetWord);
  }
  // Reads the header anew, so a view taken earlier does not show later posts.
  LinkBlockView view() const {
    LinkBlockView out;
    EXPECT_TRUE(ReadLinkBlock(bytes.data(), bytes.size(), out));
    return out;
  }
  std::vector<uint8_t> bytes;
  uint32_t queueOffset = 0;
};

TEST(LinkQueue, EntriesFollowStringThreeAndTheCountGrows) {
  FilledBlock block;
  LinkQueueWriter writer(block.bytes.data(), block.bytes.size(), block.queueOffset);
  // Two 16-bit values packed into one word, 1024 in the low half and 768 in the high half.
  EXPECT_EQ(writer.post(1, 768u << 16 | 1024), QueuePost::kWritten);
  EXPECT_EQ(writer.post(0, 600u << 16 | 800), QueuePost::kWritten);

  const LinkBlockView view = block.view();
  EXPECT_EQ(view.queueOffset, 50u);  // 44 + "p\0" + "c\0" + "u\0"
  EXPECT_EQ(view.queueCount, 2u);
  QueueEntry entry;
  ASSERT_TRUE(ReadQueueEntry(block.bytes.data(), block.bytes.size(), view, 1, entry));
  EXPECT_EQ(entry.tag, kQueueTag);
  EXPECT_EQ(entry.wparam, 0u);
  EXPECT_EQ(entry.lparam, 600u << 16 | 800);
  // An entry is three words, tag, wparam and lparam, so the second one starts 12 bytes after the
  // first.
  EXPECT_EQ(LoadWord(block.bytes.data() + 50 + 12), kQueueTag);
  EXPECT_EQ(LoadWord(block.bytes.data() + kLockWordOffset), 0u) << "the lock is free again";
}

TEST(LinkQueue, The257thEntryIsCountedButNotWritten) {
  FilledBlock block;
  LinkQueueWriter writer(block.bytes.data(), block.bytes.size(), block.queueOffset);
  for (uint32_t i = 0; i < kQueueCapacity; ++i) ASSERT_EQ(writer.post(0, i), QueuePost::kWritten);
  // A copy of the full block, taken before the post that finds no room.
  const std::vector<uint8_t> before = block.bytes;
  EXPECT_EQ(writer.post(1, 99), QueuePost::kOverflow);
  EXPECT_EQ(block.view().queueCount, 257u);
  std::vector<uint8_t> after = block.bytes;
  // Sets the count in the copy back from 257 to 256, after which the whole block must match; this
  // would reveal an entry written past the queue's end.
  StoreWord(after.data() + kQueueCountOffset, 256);
  EXPECT_EQ(after, before) << "nothing but the count changes";
}

// The client can write the whole block. The writer keeps to its own offset
// and count, so a changed header cannot steer the launcher's writes.
TEST(LinkQueue, WriterIgnoresOffsetAndCountWrittenByTheClient) {
  FilledBlock block;
  LinkQueueWriter writer(block.bytes.data(), block.bytes.size(), block.queueOffset);
  // An entry written at this offset would run 8 bytes past the end of the block.
  StoreWord(block.bytes.data() + kQueueOffsetWord, kBlockSize - 4);
  StoreWord(block.bytes.data() + kQueueCountOffset, 0x7FFFFFFF);
  EXPECT_EQ(writer.post(1, 5), QueuePost::kWritten);
  EXPECT_EQ(LoadWord(block.bytes.data() + block.queueOffset), kQueueTag);
  // The lparam, the third word of the entry.
  EXPECT_EQ(LoadWord(block.bytes.data() + block.queueOffset + 8), 5u);
  // The writer stores its own count over the client's; adding one to the word in the block would
  // have given 0x80000000.
  EXPECT_EQ(LoadWord(block.bytes.data() + kQueueCountOffset), 1u);
}

TEST(LinkQueue, WaitsForTheLockWordWhileItIsHeld) {
  FilledBlock block;
  StoreWord(block.bytes.data() + kLockWordOffset, 1);  // the other side holds it
  uint32_t now = 0;
  int pauses = 0;
  QueueLockWait wait;
  // Time moves only in the pause hook, so the wait is exact and the test does not sleep.
  wait.tick = [&] { return now; };
  wait.pause = [&] {
    now += 1;
    // The third pause frees the lock as the other side would. The writer must then look at the
    // word again and take it without another pause, which the count below confirms.
    if (++pauses == 3) StoreWord(block.bytes.data() + kLockWordOffset, 0);
  };
  LinkQueueWriter writer(block.bytes.data(), block.bytes.size(), block.queueOffset, wait);
  EXPECT_EQ(writer.post(1, 2), QueuePost::kWritten);
  EXPECT_EQ(pauses, 3);
  EXPECT_EQ(LoadWord(block.bytes.data() + kLockWordOffset), 0u);
}

TEST(LinkQueue, GivesUpOnALockHeldForASecond) {
  orvix::test::CaptureAppender log;
  FilledBlock block;
  StoreWord(block.bytes.data() + kLockWordOffset, 1);
  // The tick passes zero after 256 ms. Elapsed time must come from an unsigned difference: after
  // 26 pauses the tick is 4, and 4 - 0xFFFFFF00 is 260. Comparing against a start plus 1000 would
  // go wrong here.
  uint32_t now = 0xFFFFFF00u;  // the tick wraps during the wait
  QueueLockWait wait;
  wait.tick = [&] { return now; };
  wait.pause = [&] { now += 10; };
  LinkQueueWriter writer(block.bytes.data(), block.bytes.size(), block.queueOffset, wait);
  EXPECT_EQ(writer.post(1, 2), QueuePost::kLockTimeout);
  // A hundred pauses of 10 ms: the writer gives up when the full second is reached, not before.
  EXPECT_EQ(now - 0xFFFFFF00u, 1000u);
  // A post that timed out is counted neither by the writer nor in the block.
  EXPECT_EQ(writer.count(), 0u);
  EXPECT_EQ(LoadWord(block.bytes.data() + kQueueCountOffset), 0u);
  EXPECT_EQ(LoadWord(block.bytes.data() + kLockWordOffset), 1u)
      << "a lock the writer never took stays";
  EXPECT_TRUE(log.contains("<Error>"));
}

}  // namespace
}  // namespace launcher::link
