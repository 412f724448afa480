/*
 * Checks how an appearance pack is taken over by a reader, divided into its flagged sections and
 * decoded into texts and equipment entries. The helpers build packs as an 80-byte head, whose last
 * two bytes hold the section flags, followed by the section bodies. setBuffDetail takes such a
 * pack, then getData hands out the flagged sections in index order while nextSection tells which
 * one is due, with 13 meaning that none is left. The static getters need no reader: they work on
 * the bytes of a single section. A log capture has to exist before the calls whose lines it
 * checks.
 */
#include "zephrin/player_appear.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/capture_appender.h"

namespace {

// A detail pack of the given length: message id, player id, head fields,
// the section flags at 78-79, then filler.
std::vector<uint8_t> detailPack(size_t length, uint16_t sections) {
  // The filler is non-zero, so bytes read by mistake don't pass for empty fields. The length must
  // be at least 6, because the id bytes are written without a check.
  std::vector<uint8_t> pack(length, 0xAB);
  pack[0] = 0x10;
  pack[1] = 0x02;
  for (int i = 2; i < 6; ++i) pack[i] = static_cast<uint8_t>(i);
  // The flag word needs both bytes 78 and 79, so a pack of 79 bytes, the longest one refused as
  // too short, goes without it. The low byte comes first: 0x0005 is stored as 05 00.
  if (length > 79) {
    pack[78] = static_cast<uint8_t>(sections);
    pack[79] = static_cast<uint8_t>(sections >> 8);
  }
  return pack;
}

// The span only borrows the string. A temporary such as name.substr(0, 6) lives until the end of
// the full expression, so its span may be used inside one EXPECT_EQ but not stored.
std::span<const uint8_t> bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(PlayerAppearTest, FlagsAndTheirRange) {
  orvix::test::CaptureAppender log;
  PlayerAppearPackFlag flag;
  // Flag n is bit n % 8 of byte n / 8: flag 12 is bit 4 of byte 1, hence 0x10. Valid flags run
  // from 0 to 12, and 13 is the first to be logged and answered with false.
  flag.bytes[1] = 0x10;
  EXPECT_TRUE(flag.isHaveFlag(12));
  EXPECT_FALSE(flag.isHaveFlag(11));
  EXPECT_FALSE(flag.isHaveFlag(13));
  EXPECT_TRUE(
      log.contains("[PlayerAppearPackFlag::isHaveFlag] <qorwen> flag<13> is over range!\r\n"));
  log.clear();
  // The index is unsigned but logged as signed, so the largest value shows up as -1.
  EXPECT_FALSE(flag.isHaveFlag(static_cast<uint32_t>(-1)));
  EXPECT_TRUE(log.contains("flag<-1> is over range!"));
}

TEST(PlayerAppearTest, BufferSizesAreChecked) {
  orvix::test::CaptureAppender log;
  PlayerAppearPackRead read;
  struct Case {
    size_t length;
    // Both limits from each side: 80 to 763 bytes are accepted.
    bool accepted;
  } details[] = {{79, false}, {80, true}, {763, true}, {764, false}};
  for (const Case& c : details) {
    const std::vector<uint8_t> pack = detailPack(c.length, 1);
    EXPECT_EQ(read.setBuffDetail(pack.data(), static_cast<uint32_t>(pack.size())), c.accepted);
  }
  // The refused 764 bytes leave the pack accepted before them in place.
  EXPECT_EQ(read.detailLength(), 763u);
  EXPECT_TRUE(
      log.contains("[PlayerAppearPackRead::setBuffDetail] <qorwen> buff size is too short\r\n"));
  // The length of 100 would be accepted, so the refusal comes from the null pointer alone.
  EXPECT_FALSE(read.setBuffDetail(nullptr, 100));
  EXPECT_TRUE(log.contains("[PlayerAppearPackRead::setBuffDetail] <qorwen> buff is NULL!\r\n"));
  // The vector holds 80 bytes so that even the call with the excess length stays within its
  // memory. All are 1, so a 0 in normal() proves that the refused calls stored nothing. Unlike the
  // detail pack, this one has a single valid length, 79.
  const std::vector<uint8_t> normal(80, 1);
  EXPECT_FALSE(read.setBuffNormal(normal.data(), 78));
  EXPECT_FALSE(read.setBuffNormal(normal.data(), 80));
  EXPECT_TRUE(log.contains("[PlayerAppearPackRead::setBuffNormal] <qorwen> buff size error\r\n"));
  EXPECT_EQ(read.normal()[0], 0);
  EXPECT_TRUE(read.setBuffNormal(normal.data(), 79));
  EXPECT_EQ(read.normal()[78], 1);
}

TEST(PlayerAppearTest, TheCursorFollowsThePresentSections) {
  orvix::test::CaptureAppender log;
  PlayerAppearPackRead read;
  // 0x0005 flags sections 0 and 2. The cursor moves to the first flagged section at or after the
  // given index: 1 leads to 2, while 3 finds nothing and ends at 13.
  const std::vector<uint8_t> pack = detailPack(200, 0x0005);
  ASSERT_TRUE(read.setBuffDetail(pack.data(), 200));
  EXPECT_EQ(read.nextSection(), 0u);
  read.setNextNeedRead(1);
  EXPECT_EQ(read.nextSection(), 2u);
  read.setNextNeedRead(3);
  EXPECT_EQ(read.nextSection(), 13u);
  log.clear();
  read.setNextNeedRead(-5);  // one line, then from 0
  EXPECT_EQ(read.nextSection(), 0u);
  EXPECT_EQ(log.lines().size(), 1u);
  // A section is an offset and a length within the pack. Of 150 + 100 only the 50 bytes up to 200
  // are left; an offset of 300 lies wholly outside and must give an empty span, not a negative
  // length.
  read.section(2) = {150, 100};  // runs past the copy: cut to it
  EXPECT_EQ(read.sectionBytes(2).size(), 50u);
  read.section(2) = {300, 4};
  EXPECT_TRUE(read.sectionBytes(2).empty());
}

TEST(PlayerAppearTest, TextsAreCutToTheirMaximumAndTheirSection) {
  // A length byte of 40 with 40 characters: the name is limited to 30, the stall name takes them
  // all. Cut to six bytes, the same input holds the length byte and five characters, so the
  // section's end decides instead.
  std::string name(1, static_cast<char>(40));
  name += std::string(40, 'n');
  EXPECT_EQ(PlayerAppearPackRead::getNameText(bytes(name)), std::string(30, 'n'));
  EXPECT_EQ(PlayerAppearPackRead::getStallNameText(bytes(name)), std::string(40, 'n'));
  EXPECT_EQ(PlayerAppearPackRead::getNameText(bytes(name.substr(0, 6))), std::string(5, 'n'));
  EXPECT_EQ(PlayerAppearPackRead::getNameText({}), "");
  // The explicit size of 2 is needed because the first byte is zero and would otherwise end the
  // literal. The title's length is the second byte, not the first.
  std::string title = std::string("\x00\x03", 2) + "Sir";
  EXPECT_EQ(PlayerAppearPackRead::getTitleText(bytes(title)), "Sir");
  // Twelve bytes, the two length bytes, then both texts from offset 14. The second text begins
  // where the first one's length says it ends: 14 + 4 = 18.
  std::string team(12, '\0');
  team += static_cast<char>(4);  // text 1 length at 12
  team += static_cast<char>(3);  // text 2 length at 13
  team += "Alfa";
  team += "Bee";
  team[12] = 4;
  EXPECT_EQ(PlayerAppearPackRead::getTeamText1(bytes(team)), "Alfa");
  EXPECT_EQ(PlayerAppearPackRead::getTeamText2(bytes(team)), "Bee");
  team[12] = static_cast<char>(250);  // text 2 would start past the section
  EXPECT_EQ(PlayerAppearPackRead::getTeamText2(bytes(team)), "");
}

TEST(PlayerAppearTest, EquipmentEntriesAreClampedToTheSection) {
  // The count byte says five, but 35 bytes follow it. Entries take 16 bytes each, so two whole
  // ones fit and the last three bytes are left out.
  std::string section = std::string("\x00\x05", 2) + std::string(16 * 2 + 3, 'e');
  const auto entries = PlayerAppearPackRead::getEquipEntries(bytes(section));
  EXPECT_EQ(entries.count, 2u);
  EXPECT_EQ(entries.entries.size(), 32u);
  // The entries are a view into the section, not a copy, so they are valid only as long as the
  // section's bytes.
  EXPECT_EQ(entries.entries.data(), bytes(section).data() + 2);
  EXPECT_EQ(PlayerAppearPackRead::getEquipEntries(bytes(section.substr(0, 1))).count, 0u);
}

// A detail pack of the head and the given sections' bytes, with their flags.
std::vector<uint8_t> packOf(
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& sections) {
  uint16_t flags = 0;
  for (const auto& [index, body] : sections) flags |= static_cast<uint16_t>(1u << index);
  std::vector<uint8_t> pack = detailPack(80, flags);
  // Bodies are appended in the order given, while the reader expects them by rising index, so
  // callers must list the sections in that order.
  for (const auto& [index, body] : sections) pack.insert(pack.end(), body.begin(), body.end());
  return pack;
}

TEST(PlayerAppearSectionsTest, EachSectionTakesItsOwnSize) {
  // The bodies cover each way a size is found: a length byte plus its text (0, 4), a text after a
  // two-byte head (5), a count of 16-byte entries (6), two lengths after a fixed part (9), and
  // fixed sizes for the others.
  struct Case {
    uint32_t index;
    std::vector<uint8_t> body;
  } cases[] = {
      {0, {3, 'a', 'b', 'c'}},
      {1, {1, 2, 3, 4}},
      {2, {1, 2, 3, 4}},
      {3, {9}},
      {4, {2, 's', 't'}},
      {5, {7, 2, 'h', 'i'}},
      {6, std::vector<uint8_t>(2 + 16 * 2, 0)},
      {7, std::vector<uint8_t>(8, 0)},
      {8, std::vector<uint8_t>(9, 0)},
      {9, std::vector<uint8_t>(14 + 2 + 1, 0)},
      {10, {1, 2, 3}},
      {11, std::vector<uint8_t>(10, 0)},
      {12, std::vector<uint8_t>(13, 0)},
  };
  // The counts must agree with the body sizes above: 2 + 2 * 16 = 34 bytes for section 6, and 14 +
  // 2 + 1 = 17 for section 9.
  cases[6].body[1] = 2;   // two equipment entries
  cases[9].body[12] = 2;  // team name of two bytes
  cases[9].body[13] = 1;  // second text of one
  orvix::test::CaptureAppender log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    std::vector<uint8_t> pack = packOf({{c.index, c.body}});
    // Without this byte, a getData that simply returned the rest of the pack would pass.
    pack.push_back(0xEE);  // one byte more than the section, never taken
    PlayerAppearPackRead read;
    ASSERT_TRUE(read.setBuffDetail(pack.data(), static_cast<uint32_t>(pack.size())));
    const std::span<const uint8_t> data = read.getData(c.index);
    ASSERT_NE(data.data(), nullptr);
    EXPECT_EQ(data.data(), read.detail().data() + 80);
    EXPECT_EQ(data.size(), c.body.size());
    EXPECT_EQ(read.nextSection(), 13u);
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST(PlayerAppearSectionsTest, PresentSectionsFollowEachOtherInIndexOrder) {
  orvix::test::CaptureAppender log;
  PlayerAppearPackRead read;
  // Only the head: nothing to read, and nothing logged.
  std::vector<uint8_t> head = packOf({});
  ASSERT_TRUE(read.setBuffDetail(head.data(), 80));
  // A null data pointer means "not present" and is no error, so asking for any section of a bare
  // head stays silent.
  for (uint32_t index = 0; index < 13; ++index) EXPECT_EQ(read.getData(index).data(), nullptr);
  EXPECT_TRUE(log.lines().empty());
  // Sections 0 and 12: 12 starts right after the name.
  std::vector<uint8_t> both = packOf({{0, {3, 'a', 'b', 'c'}}, {12, std::vector<uint8_t>(13, 7)}});
  ASSERT_TRUE(read.setBuffDetail(both.data(), static_cast<uint32_t>(both.size())));
  EXPECT_EQ(read.getData(0).data(), read.detail().data() + 80);
  // Sections 1 to 11 aren't flagged, so the cursor goes straight to 12. That section starts at 80
  // + 4 = 84, after the name's length byte and three letters.
  EXPECT_EQ(read.nextSection(), 12u);
  const std::span<const uint8_t> last = read.getData(12);
  EXPECT_EQ(last.data(), read.detail().data() + 84);
  EXPECT_EQ(last.size(), 13u);
  // Read again, a section keeps its place and moves nothing.
  EXPECT_EQ(read.getData(0).size(), 4u);
  EXPECT_EQ(read.getData(12).data(), last.data());
  // A new pack places every section afresh.
  std::vector<uint8_t> three =
      packOf({{0, {1, 'x'}}, {2, {5, 6, 7, 8}}, {5, {1, 3, 'S', 'i', 'r'}}});
  // The reader is reused on purpose: offsets kept from the former pack would be wrong here. The
  // new places are 80, then 80 + 2 = 82, then 82 + 4 = 86.
  ASSERT_TRUE(read.setBuffDetail(three.data(), static_cast<uint32_t>(three.size())));
  EXPECT_EQ(read.getData(0).size(), 2u);
  EXPECT_EQ(read.getData(2).data(), read.detail().data() + 82);
  const std::span<const uint8_t> title = read.getData(5);
  EXPECT_EQ(title.data(), read.detail().data() + 86);
  EXPECT_EQ(PlayerAppearPackRead::getTitleText(title), "Sir");
  EXPECT_TRUE(log.lines().empty());
}

TEST(PlayerAppearSectionsTest, AnUnreadEarlierSectionOrAShortPackStopsTheReading) {
  orvix::test::CaptureAppender log;
  PlayerAppearPackRead read;
  std::vector<uint8_t> pack = packOf({{1, {1, 2, 3, 4}}, {3, {9}}});
  ASSERT_TRUE(read.setBuffDetail(pack.data(), static_cast<uint32_t>(pack.size())));
  // Where section 3 starts depends on the size of section 1, so it can't be placed before that one
  // is read. The refusal changes nothing: once 1 has been read, the same call works.
  EXPECT_EQ(read.getData(3).data(), nullptr);
  EXPECT_TRUE(log.contains(
      "[PlayerAppearPackRead::getData] <qorwen> you must read struct<type:1> first!\r\n"));
  EXPECT_NE(read.getData(1).data(), nullptr);
  EXPECT_NE(read.getData(3).data(), nullptr);
  log.clear();
  // Section 9's texts run past the end: it and every later one stay unread.
  std::vector<uint8_t> team(14, 0);
  // The lengths ask for 14 + 30 + 5 = 49 bytes, but only 23 follow the head, counting section 10.
  team[12] = 30;
  team[13] = 5;
  team.resize(20, 'n');
  std::vector<uint8_t> cut = packOf({{9, team}, {10, {1, 2, 3}}});
  ASSERT_TRUE(read.setBuffDetail(cut.data(), static_cast<uint32_t>(cut.size())));
  EXPECT_EQ(read.getData(9).data(), nullptr);
  EXPECT_TRUE(log.contains("[PlayerAppearPackRead::getData] <qorwen> buff size if too short!\r\n"));
  // A failed read doesn't move the cursor, and that is what blocks every later section: section 10
  // is refused with the line that names 9.
  EXPECT_EQ(read.nextSection(), 9u);
  EXPECT_EQ(read.getData(10).data(), nullptr);
  EXPECT_TRUE(log.contains("you must read struct<type:9> first!"));
  // A length byte beyond the pack (a name section flagged, no byte left).
  std::vector<uint8_t> bare = packOf({{0, {}}});
  ASSERT_TRUE(read.setBuffDetail(bare.data(), 80));
  log.clear();
  EXPECT_EQ(read.getData(0).data(), nullptr);
  EXPECT_TRUE(log.contains("buff size if too short!"));
  EXPECT_EQ(read.getData(13).data(), nullptr);
  EXPECT_TRUE(log.contains("flag<13> is over range!"));
}

}  // namespace
