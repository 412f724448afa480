// Message 1232 on the local player: every whole entry inside the message
// reaches "RankingCharts" with its item, table and values, a count that
// claims more is cut with one Info line, an entry whose table does not
// decode is skipped, the name ends at its first 0 inside its 66 bytes, and
// the chart is drawn again after the loop; the table good, missing and
// raising.
#include <algorithm>
#include <string>
#include <vector>

#include "user_bridges_fixture.h"
#include "weapon_chart_bytes.h"

namespace cvchars::test {
namespace {

class UserWeaponChartTest : public UserBridgesTest {
 protected:
  void SetUp() override {
    UserBridgesTest::SetUp();
    ASSERT_TRUE(
        run("RankingCharts = {\n"
            "  addWeapinInfoToContainer = function(item, t, v)\n"
            "    rec('item', item._nID, item._wCountOrEndure, t[1], v) end,\n"
            "  onReceiveChartWeaponData = function(...) rec('data', ...) end,\n"
            "  updateChartByChartType = function(...) rec('update', ...) end}"));
  }
  int32_t receive(const std::vector<uint8_t>& message) {
    return user().onSR2CWeaponRankChart(message.data(), static_cast<uint32_t>(message.size()));
  }
  static ChartEntryBytes entry(uint32_t id, const std::string& name, double number) {
    ChartEntryBytes e;
    e.first = 1;
    e.second = 2;
    e.third = 3;
    e.fourth = -4;
    e.name = name;
    e.item.nID = id;
    e.item.wCountOrEndure = 7;
    e.table = chartNumberTable(number);
    return e;
  }
};

TEST_F(UserWeaponChartTest, EveryWholeEntryReachesTheScripts) {
  EXPECT_EQ(receive(weaponChartMessage(2, {entry(500, "Blade", 9), entry(501, "Axe", 8)})), 0);
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"item 500 7 9 2", "data Blade 1 2 3 -4", "item 501 7 8 2",
                                      "data Axe 1 2 3 -4", "update 3 1 true"}));
}

// The count claims three entries; the message holds one whole entry and
// part of a second: only the first is read, with one Info line.
TEST_F(UserWeaponChartTest, ACountThatClaimsMoreIsCutToTheWholeEntries) {
  std::vector<uint8_t> message = weaponChartMessage(3, {entry(500, "Blade", 9), entry(501, "", 1)});
  message.resize(kChartFirstEntry + kChartEntryBytes + 100);
  log_.clear();
  EXPECT_EQ(receive(message), 0);
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"item 500 7 9 2", "data Blade 1 2 3 -4", "update 3 1 true"}));
  EXPECT_EQ(linesWith("[CClientCharUser::onSR2CWeaponRankChart] count 3 but only 1 whole"), 1);
  // Shorter than its count byte: refused.
  const uint8_t tiny[] = {0xd0, 0x04};
  EXPECT_EQ(user().onSR2CWeaponRankChart(tiny, sizeof tiny), -1);
  EXPECT_EQ(linesWith("[CClientCharUser::onSR2CWeaponRankChart] bad length 2"), 1);
}

// A name with no 0 in its 66 bytes ends there.
TEST_F(UserWeaponChartTest, TheNameEndsInsideItsRoom) {
  EXPECT_EQ(receive(weaponChartMessage(1, {entry(500, std::string(66, 'w'), 9)})), 0);
  ASSERT_EQ(calls().size(), 3u);
  EXPECT_EQ(calls().at(1), "data " + std::string(66, 'w') + " 1 2 3 -4");
}

// A table whose record runs past its entry does not decode, even when the
// message's bytes after the entry would complete it: the entry is skipped.
TEST_F(UserWeaponChartTest, TheTableDecodesWithinItsEntry) {
  std::vector<uint8_t> message = weaponChartMessage(1, {entry(500, "Blade", 9)});
  zephrin::CompactItem compact{};
  const size_t tableAt =
      kChartFirstEntry + 86 + static_cast<size_t>(entry(500, "", 0).item.encode(compact, false));
  // One string element of 1500 bytes: u16 count, the tag 4, u16 length.
  const size_t text = 1500;
  std::vector<uint8_t> table = {1, 0, 4, static_cast<uint8_t>(text & 0xFF),
                                static_cast<uint8_t>(text >> 8)};
  table.insert(table.end(), text, 's');
  message.resize(tableAt + 4 + table.size());
  putChartI32(message, tableAt, static_cast<int32_t>(table.size()));
  std::copy(table.begin(), table.end(), message.begin() + static_cast<ptrdiff_t>(tableAt) + 4);
  EXPECT_EQ(receive(message), 0);
  EXPECT_EQ(calls(), std::vector<std::string>{"update 3 1 true"});
}

// An item whose flags claim every field takes more bytes than the one
// written: its table is read from inside the old table and does not
// decode, so the entry is skipped.
TEST_F(UserWeaponChartTest, AnEntryWhoseTableDoesNotDecodeIsSkipped) {
  std::vector<uint8_t> message =
      weaponChartMessage(2, {entry(500, "Blade", 9), entry(501, "Axe", 8)});
  message[kChartFirstEntry + 86 + 9] = 0xFF;
  message[kChartFirstEntry + 86 + 10] = 0xFF;
  EXPECT_EQ(receive(message), 0);
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"item 501 7 8 2", "data Axe 1 2 3 -4", "update 3 1 true"}));
}

TEST_F(UserWeaponChartTest, MissingOrRaisingTablesAreSkipped) {
  const std::vector<uint8_t> message = weaponChartMessage(1, {entry(500, "Blade", 9)});
  ASSERT_TRUE(run("RankingCharts = nil"));
  log_.clear();
  EXPECT_EQ(receive(message), 0);
  EXPECT_EQ(calls(), std::vector<std::string>{});
  EXPECT_EQ(linesWith("[CClientCharUser::onSR2CWeaponRankChart] - RankingCharts"), 1);
  ASSERT_TRUE(
      run("RankingCharts = {addWeapinInfoToContainer = function() error('broken') end,\n"
          "  updateChartByChartType = function(...) rec('update', ...) end}"));
  EXPECT_EQ(receive(message), 0);
  EXPECT_EQ(calls(), std::vector<std::string>{"update 3 1 true"});
  EXPECT_EQ(linesWith(failureLine("[CClientCharUser::onSR2CWeaponRankChart]", "")), 1);
}

}  // namespace
}  // namespace cvchars::test
