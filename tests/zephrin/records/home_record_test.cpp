// The home record's wire form: the read fields at their offsets, the kept
// bytes written back unchanged, the name's end and short input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zephrin/game_records.h"
#include "zephrin/records/record_bytes.h"

namespace zephrin {
namespace {

using test::RecordBytes;

// Every byte differs from its neighbours so that a field read one byte off
// shows.
RecordBytes countingRecord() {
  RecordBytes bytes(HomeBase::kWireSize);
  for (size_t i = 0; i < HomeBase::kWireSize; ++i) bytes.put(i, 1, static_cast<int64_t>(i + 100));
  return bytes;
}

TEST(HomeRecordTest, ReadsEachFieldAtItsOffsetAndWritesEveryByteBack) {
  RecordBytes bytes = countingRecord();
  bytes.put(0, 1, 3).put(1, 2, 0xBEEF).put(79, 4, 0x89ABCDEF).text(8, std::string("Hill\0", 5));
  HomeData home;
  ASSERT_TRUE(home.read(bytes.bytes().data(), bytes.bytes().size()));
  EXPECT_EQ(+home._nZone, 3);
  EXPECT_EQ(+home._nAddress, 0xBEEF);
  EXPECT_EQ(+home._nMapImplID, 0x89ABCDEFu);
  EXPECT_EQ(home.nameText(), "Hill");
  EXPECT_EQ(home.homeKey(), 0x3BEEFu);
  uint8_t back[HomeBase::kWireSize] = {};
  home.write(back);
  EXPECT_EQ(std::vector<uint8_t>(back, back + sizeof back), bytes.bytes());
}

TEST(HomeRecordTest, NameEndsAtItsZeroOrAtTheMapInstanceField) {
  struct Case {
    std::string textAt8;
    std::string name;
  };
  const std::string full(71, 'n');
  const Case cases[] = {
      {std::string("\0abc", 4), ""},
      {std::string("Rose Cottage\0zz", 15), "Rose Cottage"},
      {full, full},
  };
  for (const Case& c : cases) {
    RecordBytes bytes = countingRecord();
    bytes.text(8, c.textAt8);
    HomeData home;
    ASSERT_TRUE(home.read(bytes.bytes().data(), bytes.bytes().size()));
    EXPECT_EQ(home.nameText(), c.name) << c.name.size();
  }
}

TEST(HomeRecordTest, ShortOrMissingInputLeavesTheRecordAlone) {
  const RecordBytes bytes = countingRecord();
  HomeData home;
  home._nZone = 9;
  home._nMapImplID = 5;
  EXPECT_FALSE(home.read(bytes.bytes().data(), HomeBase::kWireSize - 1));
  EXPECT_FALSE(home.read(nullptr, HomeBase::kWireSize));
  EXPECT_EQ(+home._nZone, 9);
  EXPECT_EQ(+home._nMapImplID, 5u);
  EXPECT_EQ(home.nameText(), "");
}

}  // namespace
}  // namespace zephrin
