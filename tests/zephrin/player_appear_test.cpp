#include "zephrin/player_appear.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture_appender.h"

namespace {

// A detail pack of the given length: message id, player id, head fields,
// the section flags at 78-79, then filler.
std::vector<uint8_t> detailPack(size_t length, uint16_t sections) {
  std::vector<uint8_t> pack(length, 0xAB);
  pack[0] = 0x10;
  pack[1] = 0x02;
  for (int i = 2; i < 6; ++i) pack[i] = static_cast<uint8_t>(i);
  if (length > 79) {
    pack[78] = static_cast<uint8_t>(sections);
    pack[79] = static_cast<uint8_t>(sections >> 8);
  }
  return pack;
}

std::span<const uint8_t> bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(PlayerAppearTest, FlagsAndTheirRange) {
  orvix::test::CaptureAppender log;
  PlayerAppearPackFlag flag;
  flag.bytes[1] = 0x10;
  EXPECT_TRUE(flag.isHaveFlag(12));
  EXPECT_FALSE(flag.isHaveFlag(11));
  EXPECT_FALSE(flag.isHaveFlag(13));
  EXPECT_TRUE(
      log.contains("[PlayerAppearPackFlag::isHaveFlag] <qorwen> flag<13> is over range!\r\n"));
  log.clear();
  EXPECT_FALSE(flag.isHaveFlag(static_cast<uint32_t>(-1)));
  EXPECT_TRUE(log.contains("flag<-1> is over range!"));
}

TEST(PlayerAppearTest, BufferSizesAreChecked) {
  orvix::test::CaptureAppender log;
  PlayerAppearPackRead read;
  struct Case {
    size_t length;
    bool accepted;
  } details[] = {{79, false}, {80, true}, {763, true}, {764, false}};
  for (const Case& c : details) {
    const std::vector<uint8_t> pack = detailPack(c.length, 1);
    EXPECT_EQ(read.setBuffDetail(pack.data(), static_cast<uint32_t>(pack.size())), c.accepted);
  }
  EXPECT_EQ(read.detailLength(), 763u);
  EXPECT_TRUE(
      log.contains("[PlayerAppearPackRead::setBuffDetail] <qorwen> buff size is too short\r\n"));
  EXPECT_FALSE(read.setBuffDetail(nullptr, 100));
  EXPECT_TRUE(log.contains("[PlayerAppearPackRead::setBuffDetail] <qorwen> buff is NULL!\r\n"));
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
  read.section(2) = {150, 100};  // runs past the copy: cut to it
  EXPECT_EQ(read.sectionBytes(2).size(), 50u);
  read.section(2) = {300, 4};
  EXPECT_TRUE(read.sectionBytes(2).empty());
}

TEST(PlayerAppearTest, TextsAreCutToTheirMaximumAndTheirSection) {
  std::string name(1, static_cast<char>(40));
  name += std::string(40, 'n');
  EXPECT_EQ(PlayerAppearPackRead::getNameText(bytes(name)), std::string(30, 'n'));
  EXPECT_EQ(PlayerAppearPackRead::getStallNameText(bytes(name)), std::string(40, 'n'));
  EXPECT_EQ(PlayerAppearPackRead::getNameText(bytes(name.substr(0, 6))), std::string(5, 'n'));
  EXPECT_EQ(PlayerAppearPackRead::getNameText({}), "");
  std::string title = std::string("\x00\x03", 2) + "Sir";
  EXPECT_EQ(PlayerAppearPackRead::getTitleText(bytes(title)), "Sir");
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
  std::string section = std::string("\x00\x05", 2) + std::string(16 * 2 + 3, 'e');
  const auto entries = PlayerAppearPackRead::getEquipEntries(bytes(section));
  EXPECT_EQ(entries.count, 2u);
  EXPECT_EQ(entries.entries.size(), 32u);
  EXPECT_EQ(entries.entries.data(), bytes(section).data() + 2);
  EXPECT_EQ(PlayerAppearPackRead::getEquipEntries(bytes(section.substr(0, 1))).count, 0u);
}

}  // namespace
