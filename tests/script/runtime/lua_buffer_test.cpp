// luaBuffer from native code: little-endian values at every offset and
// width, range and read-only refusals with their lines, texts, copies,
// growing, sharing between handles, borrowed bytes.
#include "script/lua_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/capture_appender.h"

namespace {

using orvix::kernel::luaBuffer;
using orvix::test::CaptureAppender;

// Copies the whole block, so a test can compare it with a literal list in one step. GetData
// without arguments gives the pointer to the bytes; with an offset and a width it gives a value.
std::vector<uint8_t> bytesOf(const luaBuffer& buffer) {
  return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

// Tries each width at offsets 0 to 10 of a nine-byte buffer. The last fitting offsets are 8, 7 and
// 5 for widths 1, 2 and 4. A refused call must leave every byte as it was, and an accepted one
// must change its own bytes and no neighbour.
TEST(LuaBuffer, EveryOffsetAndWidthLittleEndianOrOverflow) {
  constexpr uint32_t kSize = 9;
  const uint32_t values[] = {0, 0x12, 0x1234, 0x12345678};
  for (uint32_t width : {1u, 2u, 4u}) {
    for (uint32_t offset = 0; offset <= kSize + 1; ++offset) {
      CaptureAppender log;
      luaBuffer buffer(kSize);
      // A non-zero fill makes stray writes visible, including zeros written beside the value.
      std::memset(buffer.GetWritableData(), 0xAA, kSize);
      // Widths 1 and 2 index their own value, 0x12 and 0x1234; width 4 takes entry 3, 0x12345678.
      const uint32_t value = values[width == 4 ? 3 : width];
      const bool fits = offset + width <= kSize;
      EXPECT_EQ(buffer.SetData(offset, value, width), fits) << width << "@" << offset;
      EXPECT_EQ(buffer.GetData(offset, width), fits ? value : 0u) << width << "@" << offset;
      if (!fits) {
        EXPECT_EQ(log.messages(), (std::vector<std::string>{"[luaBuffer::SetData]overflow!.\r\n",
                                                            "[luaBuffer::GetData]overflow!.\r\n"}));
        EXPECT_EQ(bytesOf(buffer), std::vector<uint8_t>(kSize, 0xAA)) << "unchanged";
        continue;
      }
      EXPECT_TRUE(log.messages().empty());
      for (uint32_t i = 0; i < kSize; ++i) {
        const bool written = i >= offset && i < offset + width;
        // The lowest byte goes first: 0x12345678 at offset 5 puts 0x78 in byte 5 and 0x12 in byte
        // 8.
        const uint8_t expected = written ? static_cast<uint8_t>(value >> (8 * (i - offset))) : 0xAA;
        EXPECT_EQ(buffer.GetData()[i], expected) << width << "@" << offset << " byte " << i;
      }
    }
  }
}

// Offset plus width would overflow 32 bits here: 0xFFFFFFFF + 4 wraps to 3, which looks as if it
// fitted into eight bytes. The range check has to refuse such offsets without relying on the
// wrapped sum, in the copy's source range as well.
TEST(LuaBuffer, OffsetsNearTheTopDoNotWrapAround) {
  CaptureAppender log;
  luaBuffer buffer(8);
  EXPECT_FALSE(buffer.SetData(0xFFFFFFFFu, 1, 4));
  EXPECT_FALSE(buffer.SetData(0xFFFFFFFEu, 1, 2));
  EXPECT_EQ(buffer.GetData(0xFFFFFFFDu, 4), 0u);
  EXPECT_FALSE(buffer.SetString(0xFFFFFFFFu, "ab"));
  EXPECT_FALSE(buffer.CopyFrom(0, buffer, 0xFFFFFFFFu, 2));
  EXPECT_EQ(buffer.GetMPID(0xFFFFFFFCu), orvix::kernel::bxMPID{});
  // One line for each of the six refused calls.
  EXPECT_EQ(log.messages().size(), 6u);
}

TEST(LuaBuffer, StringsWithoutTerminatorAndUpToTheFirstZero) {
  CaptureAppender log;
  luaBuffer buffer(8);
  EXPECT_TRUE(buffer.SetString(3, "hello"));  // size - 5: five bytes, no zero
  EXPECT_EQ(bytesOf(buffer), (std::vector<uint8_t>{0, 0, 0, 'h', 'e', 'l', 'l', 'o'}));
  EXPECT_EQ(buffer.GetString(3), "hello");  // to the end of the block
  // Byte 0 is zero, so the text is empty. This is a valid read and logs nothing.
  EXPECT_EQ(buffer.GetString(0), "");
  EXPECT_TRUE(buffer.SetString(0, "ab"));
  // No terminator was written; the text ends at byte 2, which is still zero from the start.
  EXPECT_EQ(buffer.GetString(0), "ab");
  // Writing no bytes at the very end is accepted, while reading a text from the same offset below
  // is refused.
  EXPECT_TRUE(buffer.SetString(8, ""));
  EXPECT_TRUE(log.messages().empty());
  EXPECT_FALSE(buffer.SetString(4, "hello"));
  EXPECT_EQ(buffer.GetString(8), "");
  EXPECT_EQ(log.messages(), (std::vector<std::string>{"[luaBuffer::SetString]overflow!.\r\n",
                                                      "[luaBuffer::GetString]overflow!.\r\n"}));
}

TEST(LuaBuffer, IdentifierFromTwoWords) {
  luaBuffer buffer(10);
  buffer.SetData(2, 5, 4);
  buffer.SetData(6, 1, 4);
  EXPECT_EQ(buffer.GetMPID(2), (orvix::kernel::bxMPID{5, 1}));
  // Key 5 in the low word and index 1 in the high word: 1 * 4294967296 + 5.
  EXPECT_EQ(buffer.GetMPID(2).value(), 4294967301ull);
}

TEST(LuaBuffer, CopyFromChecksBothRanges) {
  CaptureAppender log;
  luaBuffer target(6);
  const char source[] = "abcdef";
  // The array has a seventh byte, the literal's terminator, which is left out of the borrow.
  luaBuffer borrowed(source, 6);
  const struct {
    uint32_t offset, sourceOffset, count;
    bool ok;
    const char* result;
  } cases[] = {
      {0, 0, 6, true, "abcdef"},  {4, 1, 2, true, "abcdbc"},  {0, 4, 2, true, "efcdbc"},
      {5, 0, 2, false, "efcdbc"}, {0, 5, 2, false, "efcdbc"}, {6, 6, 0, true, "efcdbc"},
  };
  // The rows build on each other because target is not reset: "bc" copied to offset 4 turns
  // "abcdef" into "abcdbc", then "ef" at 0 gives "efcdbc". The two refused copies, one past the
  // target and one past the source, leave that unchanged, and so does a copy of zero bytes at the
  // very end.
  for (const auto& c : cases) {
    log.clear();
    EXPECT_EQ(target.CopyFrom(c.offset, borrowed, c.sourceOffset, c.count), c.ok);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.GetData()), 6), c.result);
    EXPECT_EQ(log.messages(),
              c.ok ? std::vector<std::string>{}
                   : std::vector<std::string>{"[luaBuffer::CopyFrom]overflow!.\r\n"});
  }
  // Within one buffer, overlapping.
  EXPECT_TRUE(target.CopyFrom(1, target, 0, 5));
  // "efcdb" moves up by one and the first byte stays. A plain forward byte loop would read bytes
  // it had just overwritten and produce "eeeeee".
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.GetData()), 6), "eefcdb");
}

TEST(LuaBuffer, BorrowedBytesAreReadOnly) {
  CaptureAppender log;
  uint8_t bytes[4] = {0xFF, 0x01, 0x02, 0x03};
  luaBuffer borrowed(bytes, 4);
  luaBuffer owned(4);
  EXPECT_TRUE(borrowed.IsReadOnly());
  EXPECT_EQ(borrowed.GetData(0, 4), 0x030201FFu);
  // Native code gets no writable pointer to borrowed bytes, so callers must check for null.
  EXPECT_EQ(borrowed.GetWritableData(), nullptr);
  EXPECT_FALSE(borrowed.SetData(0, 1, 1));
  EXPECT_FALSE(borrowed.SetString(0, "x"));
  // The ranges fit; the copy fails because its target is read-only. Reading from a borrowed source
  // is allowed.
  EXPECT_FALSE(borrowed.CopyFrom(0, owned, 0, 1));
  borrowed.Resize(100);
  EXPECT_EQ(borrowed.GetSize(), 4u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{"[luaBuffer::SetData]set data to readonly buffer.\r\n",
                                      "[luaBuffer::SetString]set data to readonly buffer.\r\n",
                                      "[luaBuffer::CopyFrom]set data to readonly buffer.\r\n",
                                      "[luaBuffer::Resize] resize a readonly buffer.\r\n"}));
  // A borrowed block over nothing stays empty and refuses to grow.
  luaBuffer nothing(nullptr, 10);
  // The length 10 is ignored for a null pointer, so no read can reach through it.
  EXPECT_EQ(nothing.GetSize(), 0u);
  nothing.Resize(4);
  EXPECT_EQ(nothing.GetSize(), 0u);
}

TEST(LuaBuffer, GrowsNeverShrinksAndKeepsBytes) {
  luaBuffer buffer(4);
  buffer.SetData(0, 0x04030201, 4);
  buffer.Resize(2);
  EXPECT_EQ(buffer.GetSize(), 4u);
  buffer.Resize(7);
  // The earlier Resize(2) changed nothing. Growing keeps the old bytes and sets the added ones to
  // zero.
  EXPECT_EQ(bytesOf(buffer), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0}));
  luaBuffer empty;
  EXPECT_EQ(empty.GetSize(), 0u);
  EXPECT_EQ(empty.GetData(0, 1), 0u);
  EXPECT_EQ(empty.GetString(0), "");
  // A buffer made without a size is an owned one and can grow, unlike the borrowed buffer over
  // nothing.
  empty.Resize(3);
  EXPECT_EQ(bytesOf(empty), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(LuaBuffer, HandlesShareOneBlock) {
  luaBuffer first(2);
  luaBuffer second(first);
  luaBuffer third;
  third = second;
  EXPECT_TRUE(first.SharesWith(third));
  third.SetData(0, 7, 1);
  EXPECT_EQ(first.GetData(0, 1), 7u);
  first.Resize(16);
  // Growth may move the bytes, so the handles must share the block itself and not keep separate
  // pointers and sizes.
  EXPECT_EQ(second.GetSize(), 16u);
  EXPECT_EQ(third.GetSize(), 16u);
  // The block outlives the handle that made it.
  first.Release();
  // Release detaches this handle alone and leaves it usable as an empty buffer.
  EXPECT_EQ(first.GetSize(), 0u);
  EXPECT_EQ(third.GetData(0, 1), 7u);
  const luaBuffer& same = third;
  // Self-assignment, made through a reference. The next line takes second off the block too, which
  // leaves third as its last handle; had this assignment lost its hold, the final read would fail.
  third = same;
  second = luaBuffer(1);
  EXPECT_FALSE(second.SharesWith(third));
  EXPECT_EQ(third.GetData(0, 1), 7u);
}

}  // namespace
