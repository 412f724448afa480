// The buff list's setter on bodies that the server may send: the count
// capped by the whole records inside the length, records without a buff id
// left out, indices of 60 and more skipped with one Info line, a later
// record for an index replacing an earlier one, and the evil-PK buff.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/characters/char_buffers.h"
#include "support/capture_appender.h"

namespace cvchars::test {
namespace {

using client::characters::CharBuffers;
using client::characters::kBuffRecordSize;

std::vector<uint8_t> record(uint8_t index, int32_t id, int32_t time = 5) {
  zephrin::LuaBufferData data{static_cast<char>(index), id, time, 7, 8};
  std::vector<uint8_t> bytes(kBuffRecordSize);
  std::memcpy(bytes.data(), &data, kBuffRecordSize);
  return bytes;
}

// Packed fields read by value (a reference to them would be misaligned).
int32_t idAt(const CharBuffers& buffers, int index) { return buffers.entries[index]._nID; }
int32_t timeAt(const CharBuffers& buffers, int index) { return buffers.entries[index]._nTime; }

std::vector<uint8_t> body(const std::vector<std::vector<uint8_t>>& records) {
  std::vector<uint8_t> out;
  for (const auto& one : records) out.insert(out.end(), one.begin(), one.end());
  return out;
}

TEST(CharBuffersTest, SetsEachRecordAtItsIndex) {
  CharBuffers buffers;
  const auto bytes = body({record(3, 41), record(0, 0), record(59, 9, 2)});
  orvix::test::CaptureAppender log;
  EXPECT_EQ(buffers.set(3, bytes.data(), static_cast<uint32_t>(bytes.size())), 3 * 17u);
  EXPECT_EQ(buffers.count, 2u);
  EXPECT_EQ(idAt(buffers, 3), 41);
  EXPECT_EQ(timeAt(buffers, 59), 2);
  EXPECT_EQ(idAt(buffers, 0), 0);
  EXPECT_EQ(buffers.evilPK, 1);
  EXPECT_TRUE(buffers.has(41));
  EXPECT_FALSE(buffers.has(42));
  EXPECT_TRUE(log.lines().empty());
  // A new body replaces the whole list.
  const auto next = body({record(4, 2)});
  buffers.set(1, next.data(), static_cast<uint32_t>(next.size()));
  EXPECT_EQ(buffers.count, 1u);
  EXPECT_EQ(idAt(buffers, 3), 0);
  EXPECT_EQ(buffers.evilPK, 0);
}

TEST(CharBuffersTest, ReadsOnlyWholeRecordsInsideTheLength) {
  struct Case {
    const char* name;
    uint32_t count;
    uint32_t length;  // of a body of three records
    uint32_t read;
    uint32_t set;
  };
  const Case cases[] = {
      {"count as sent", 3, 51, 51, 3},        {"count beyond the body", 1000, 51, 51, 3},
      {"a cut record", 3, 50, 34, 2},         {"shorter than a record", 3, 16, 0, 0},
      {"count below the body", 1, 51, 17, 1}, {"nothing", 0, 51, 0, 0}};
  const auto bytes = body({record(1, 11), record(2, 12), record(3, 13)});
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    CharBuffers buffers;
    EXPECT_EQ(buffers.set(entry.count, bytes.data(), entry.length), entry.read);
    EXPECT_EQ(buffers.count, entry.set);
  }
  CharBuffers none;
  EXPECT_EQ(none.set(5, nullptr, 85), 0u);
}

TEST(CharBuffersTest, IndicesOutsideTheListAreSkippedWithOneLine) {
  CharBuffers buffers;
  const auto bytes = body({record(60, 1), record(200, 2), record(7, 3)});
  orvix::test::CaptureAppender log;
  EXPECT_EQ(buffers.set(3, bytes.data(), static_cast<uint32_t>(bytes.size())), 51u);
  EXPECT_EQ(buffers.count, 1u);
  EXPECT_EQ(idAt(buffers, 7), 3);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("2 buff records name no entry below 60"), std::string::npos);
}

TEST(CharBuffersTest, ALaterRecordForAnIndexReplacesTheEarlierOne) {
  CharBuffers buffers;
  const auto bytes = body({record(5, 9), record(5, 30, 77)});
  buffers.set(2, bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(buffers.count, 1u);  // one entry holds a buff
  EXPECT_EQ(idAt(buffers, 5), 30);
  EXPECT_EQ(timeAt(buffers, 5), 77);
  EXPECT_EQ(buffers.evilPK, 0);  // the evil-PK record was replaced
}

}  // namespace
}  // namespace cvchars::test
