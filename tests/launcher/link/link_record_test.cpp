// The record codec of the socket pair.
#include "launcher/link/link_record.h"

#include <gtest/gtest.h>

#include <string>

#include "launcher/link/link_layout.h"
#include "support/capture_appender.h"

namespace launcher::link {
namespace {

// The encoded bytes are temporaries here and are gone when the record is examined, so its data
// must not point into them. A failed decode is reported and the test goes on with the record's
// defaults.
LinkRecord decoded(const std::vector<uint8_t>& bytes) {
  LinkRecord record;
  EXPECT_TRUE(DecodeRecord(bytes.data(), bytes.size(), record));
  return record;
}

TEST(LinkRecord, EachKindReadsBack) {
  const std::string hint = "Checking files for update (3/9).";
  const LinkRecord text = decoded(EncodeCopy(2, hint.data(), static_cast<uint32_t>(hint.size())));
  EXPECT_EQ(text.kind, RecordKind::kCopy);
  EXPECT_EQ(text.code, 2u);
  EXPECT_EQ(text.size, hint.size());
  EXPECT_EQ(text.data, hint);

  // A command carries its value as four bytes of data, unlike the value copy below, which has
  // none.
  const LinkRecord command = decoded(EncodeCommand(10, 0x00030009));
  EXPECT_EQ(command.size, 4u);
  EXPECT_EQ(command.value(), 0x00030009u);

  const LinkRecord window = decoded(EncodeCopyValue(0, 0x4400002));
  EXPECT_FALSE(window.hasData);
  EXPECT_EQ(window.value(), 0x4400002u) << "without data the value travels in cbData";

  const LinkRecord post = decoded(EncodePost(4000, 1, 0));
  EXPECT_EQ(post.kind, RecordKind::kPost);
  EXPECT_EQ(post.code, 4000u);
  // In a post the size field holds the second argument rather than a length, so 1 does not
  // announce a payload byte.
  EXPECT_EQ(post.size, 1u);
  EXPECT_EQ(post.lparam, 0u);

  // A null pointer is allowed with length 0. The record then has empty data, and its value reads
  // as 0.
  const LinkRecord empty = decoded(EncodeCopy(3, nullptr, 0));
  EXPECT_TRUE(empty.data.empty());
  EXPECT_EQ(empty.value(), 0u);
  // The first byte is the lowest: 0x05 and 0x01 give 0x105, with the two missing bytes taken as 0.
  EXPECT_EQ(decoded(EncodeCopy(4, "\x05\x01", 2)).value(), 0x105u) << "short data is zero-extended";
}

TEST(LinkRecord, MalformedRecordsAreDroppedWithAnInfoLine) {
  // Takes the record by value and overwrites one word of the copy, so a valid record becomes wrong
  // in one place. The kind is at offset 0, cbData at 8 and the data flag at 12.
  const auto withWord = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
    StoreWord(bytes.data() + at, value);
    return bytes;
  };
  std::vector<uint8_t> longPost = EncodePost(4000, 1, 0);
  longPost.push_back(0);
  // Five bytes of data remain while cbData still says 6.
  std::vector<uint8_t> truncated = EncodeCopy(2, "abcdef", 6);
  truncated.pop_back();
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // One byte above the limit, in a record that is otherwise well formed.
  const std::string big(kMaxRecordPayload + 1, 'h');
  // Fifteen bytes are one short of the header. A cbData of 0xFFFFFFFF would wrap if the header's
  // size were added in 32 bits. A data flag of 1 means that no bytes follow, so four of them
  // contradict it.
  const Case cases[] = {
      {"empty", {}},
      {"short header", std::vector<uint8_t>(15, 0)},
      {"unknown kind", withWord(EncodePost(1, 2, 3), 0, 3)},
      {"kind zero", withWord(EncodePost(1, 2, 3), 0, 0)},
      {"post with payload", longPost},
      {"copy shorter than cbData", truncated},
      {"cbData beyond the record", withWord(EncodeCopy(2, "ab", 2), 8, 0xFFFFFFFFu)},
      {"value copy with bytes", withWord(EncodeCopy(2, "abcd", 4), 12, 1)},
      {"unknown data flag", withWord(EncodeCopy(2, "ab", 2), 12, 2)},
      {"payload above the limit", EncodeCopy(2, big.data(), static_cast<uint32_t>(big.size()))},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so a line logged for an earlier record cannot satisfy the check.
    orvix::test::CaptureAppender log;
    LinkRecord record;
    // A marker value: had the decoder filled in the record before finding the fault, 77 would be
    // gone.
    record.code = 77;
    EXPECT_FALSE(DecodeRecord(c.bytes.data(), c.bytes.size(), record)) << c.name;
    EXPECT_EQ(record.code, 77u) << c.name << ": a dropped record leaves the output alone";
    EXPECT_TRUE(log.contains("<Info>")) << c.name;
    EXPECT_FALSE(log.contains("<Error>")) << c.name;
  }
}

}  // namespace
}  // namespace launcher::link
