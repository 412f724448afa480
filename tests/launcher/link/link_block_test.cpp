// Filling the shared block and reading it back within its bounds.
#include "launcher/link/link_block.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/capture_appender.h"

namespace launcher::link {
namespace {

// The fill is not zero, so a header word or terminating NUL that FillLinkBlock fails to write
// shows up.
std::vector<uint8_t> freshBlock() { return std::vector<uint8_t>(kBlockSize, 0xCD); }

TEST(LinkBlock, FillsHeaderInOrderAndReadsBack) {
  std::vector<uint8_t> block = freshBlock();
  const LinkStrings strings{"account=a;pwd=b;", "/home/u/cache/p1/", "http://127.0.0.1:8/d/"};
  ASSERT_TRUE(FillLinkBlock(block.data(), block.size(), 0x3a00007, 1, strings));

  // The header is 11 words, 44 bytes. After the window come offset and length of the three
  // strings: 44 + 16 + 1 for the NUL gives 61, 61 + 17 + 1 gives 79, and 79 + 21 + 1 gives 101,
  // where the queue starts. The lengths leave the NUL out.
  const uint32_t expected[11] = {0, 0x3a00007, 44, 16, 61, 17, 79, 21, 101, 1, 0};
  for (size_t word = 0; word < 11; ++word)
    EXPECT_EQ(LoadWord(block.data() + 4 * word), expected[word]) << word;
  // The NULs of the first and third strings, at 44 + 16 and 79 + 21.
  EXPECT_EQ(block[60], 0);
  EXPECT_EQ(block[100], 0);

  LinkBlockView view;
  ASSERT_TRUE(ReadLinkBlock(block.data(), block.size(), view));
  EXPECT_EQ(view.window, 0x3a00007u);
  EXPECT_EQ(view.hostWord, 1u);
  EXPECT_EQ(view.queueOffset, 101u);
  EXPECT_EQ(view.strings.launchParameters, strings.launchParameters);
  EXPECT_EQ(view.strings.cacheFolder, strings.cacheFolder);
  EXPECT_EQ(view.strings.downloadUrls, strings.downloadUrls);
}

// An empty string is just its NUL, so the offsets stay distinct and rise by one from the end of
// the header.
TEST(LinkBlock, EmptyStringsStillTakeOneByteEach) {
  std::vector<uint8_t> block = freshBlock();
  ASSERT_TRUE(FillLinkBlock(block.data(), block.size(), 0, 0, {}));
  EXPECT_EQ(LoadWord(block.data() + kString1Offset), 44u);
  EXPECT_EQ(LoadWord(block.data() + kString2Offset), 45u);
  EXPECT_EQ(LoadWord(block.data() + kString3Offset), 46u);
  EXPECT_EQ(LoadWord(block.data() + kQueueOffsetWord), 47u);
}

TEST(LinkBlock, StringsMustLeaveRoomForAFullQueue) {
  orvix::test::CaptureAppender log;
  // What the strings may take together once the header, their three NULs and a queue of full
  // capacity are set aside. The first fill uses it to the last byte.
  const size_t room = kBlockSize - kHeaderSize - 3 - kQueueCapacity * kQueueEntrySize;
  std::vector<uint8_t> block = freshBlock();
  EXPECT_TRUE(FillLinkBlock(block.data(), block.size(), 0, 0, {std::string(room, 'a'), "", ""}));

  block = freshBlock();
  // The lengths add up to room + 1, one byte too many. Split over two strings, they show that the
  // sum is what counts.
  EXPECT_FALSE(FillLinkBlock(block.data(), block.size(), 0, 0,
                             {std::string(room - 10, 'a'), "", std::string(11, 'u')}));
  EXPECT_TRUE(log.contains("<Error>"));
  EXPECT_EQ(block, freshBlock()) << "a refused fill leaves the block as it was";
}

// Blocks the other process could have written: each must be refused
// without reading past the end.
TEST(LinkBlock, ReaderRefusesWhatLiesOutsideTheBlock) {
  struct Case {
    const char* name;
    size_t word;
    uint32_t value;
  };
  // Each value replaces one header word of an otherwise valid block. An offset equal to the
  // block's size leaves no byte even for a NUL, and 0xFFFFFFF0 would wrap to 0 if 16 were added in
  // 32 bits.
  const Case cases[] = {
      {"string 1 inside the header", kString1Offset, 12},
      {"string 2 at the end", kString2Offset, kBlockSize},
      {"string 3 far beyond", kString3Offset, 0xFFFFFFF0u},
      {"queue beyond the block", kQueueOffsetWord, kBlockSize + 1},
      {"queue inside the header", kQueueOffsetWord, 4},
  };
  orvix::test::CaptureAppender log;
  for (const Case& c : cases) {
    std::vector<uint8_t> block = freshBlock();
    ASSERT_TRUE(FillLinkBlock(block.data(), block.size(), 0, 0, {"a", "b", "c"}));
    StoreWord(block.data() + c.word, c.value);
    LinkBlockView view;
    EXPECT_FALSE(ReadLinkBlock(block.data(), block.size(), view)) << c.name;
  }
  EXPECT_TRUE(log.contains("lies outside the block"));

  // A last string without its NUL runs into the block's end.
  std::vector<uint8_t> block(200, 'x');
  // Strings 1 and 2 share the bytes from 44 up to the NUL at 50, which the reader accepts. The
  // length words still hold 'x' bytes, so the successful read below shows that a string's end is
  // found by its NUL and not by the stored length.
  StoreWord(block.data() + kString1Offset, 44);
  StoreWord(block.data() + kString2Offset, 44);
  StoreWord(block.data() + kString3Offset, 100);
  block[50] = 0;
  StoreWord(block.data() + kQueueOffsetWord, 60);
  LinkBlockView view;
  EXPECT_FALSE(ReadLinkBlock(block.data(), block.size(), view));
  // A NUL in the very last byte is enough: string 3 runs from 100 to 198, 99 characters.
  block[199] = 0;
  EXPECT_TRUE(ReadLinkBlock(block.data(), block.size(), view));
  EXPECT_EQ(view.strings.downloadUrls.size(), 99u);

  // One byte less than the header.
  EXPECT_FALSE(ReadLinkBlock(block.data(), 43, view));
}

TEST(LinkBlock, QueueEntriesAreReadOnlyBelowCountCapacityAndEnd) {
  std::vector<uint8_t> block = freshBlock();
  ASSERT_TRUE(FillLinkBlock(block.data(), block.size(), 0, 0, {}));
  LinkBlockView view;
  ASSERT_TRUE(ReadLinkBlock(block.data(), block.size(), view));
  QueueEntry entry;
  EXPECT_FALSE(ReadQueueEntry(block.data(), block.size(), view, 0, entry)) << "count 0";
  // The view is changed, not the block: the entry reader goes by the view's count and offset. A
  // count of 300 is above the capacity of 256, so index 255 is the last one allowed.
  view.queueCount = 300;
  EXPECT_TRUE(ReadQueueEntry(block.data(), block.size(), view, 255, entry));
  EXPECT_FALSE(ReadQueueEntry(block.data(), block.size(), view, 256, entry));
  // Leaves 20 bytes for the queue. Entry 1 would take bytes 12 to 23 of it and so cross the end.
  view.queueOffset = kBlockSize - 20;
  EXPECT_FALSE(ReadQueueEntry(block.data(), block.size(), view, 1, entry));
}

}  // namespace
}  // namespace launcher::link
