// The equipment display of a character: the look a position shows by the
// item's type kind and quality (the scripts' answers strictly converted),
// records put on and taken off, broken and repaired, the shown set, the
// item mall's try-on, positions outside the 28 records, the embed effects
// rebuilt after each change the model took, and the look table's entries
// left alone by a character that goes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "char_equip_fixture.h"
#include "client/characters/char_model_config.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;
using client::characters::CharModelConfig;
using client::characters::HairStyleOption;
using Equips = std::vector<std::string>;
using Calls = std::vector<std::string>;

class EquipShowTest : public EquipDisplayTest {
 protected:
  void SetUp() override {
    EquipDisplayTest::SetUp();
    // A ring in both sets: each rebuild of the embed effects asks for its
    // effect once.
    wearItem(player_->_aEquip, 10, kRing);
    wearItem(player_->_aEquip, 24, kRing);
    for (int i = 0; i < 3; ++i) {
      HairStyleOption style;
      style.show = 101 + i;
      look_._detail.hairStyles.push_back(style);
    }
    look_._nLookID = 12;
    player_->_pModelConfig = &look_;
  }
  void TearDown() override {
    player_->_pModelConfig = nullptr;
    EquipDisplayTest::TearDown();
  }
  // Sets qualities[position] to the script expression.
  void quality(int position, const std::string& expression) {
    ASSERT_TRUE(run("qualities[" + std::to_string(position) + "] = " + expression));
  }
  // Whether the record equals a copy taken before.
  static bool same(const zephrin::Item& a, const zephrin::Item& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }

  CharModelConfig look_;
};

TEST_F(EquipShowTest, TheLookByTypeKindAndQuality) {
  struct Case {
    const char* what;
    int position;
    uint32_t id;
    Equips equips;
  };
  const Case cases[] = {
      {"a hat by the formula", 0, kHat, {"0=1120"}},
      {"a weapon kind takes flag 1", 7, kSword, {"7=2121"}},
      {"a one-handed weapon in the second hand is mirrored", 8, kSword, {"8=-2121"}},
      {"so is a two-handed grip of the weapon type", 8, kGreatSword, {"8=-2221"}},
      {"the other weapon kind takes flag 1", 7, kPolearm, {"7=2321"}},
      {"and is not mirrored", 8, kPolearm, {"8=2321"}},
      {"0x800 keeps its look", 5, kBanner, {"5=24"}},
      {"0x100 keeps its look", 8, kShield, {"8=27"}},
      {"0x80 keeps its look", 9, kNecklace, {"9=25"}},
      {"no equipment kind keeps its look", 5, kTrinket, {"5=26"}},
      {"an unknown item shows the default record's look", 5, 9999, {"5=0"}},
  };
  ASSERT_TRUE(run("for p = 0, 13 do qualities[p] = 2 end"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wearItem(player_->_aEquip, c.position, c.id);
    EXPECT_TRUE(player_->RefreshEquip(c.position, true, 0));
    EXPECT_EQ(player_->take(), c.equips);
    // Asked for the position's quality, with no player to name.
    EXPECT_EQ(scriptCalls(), (Calls{"quality " + std::to_string(c.position), "clear"}));
  }
}

// The player's database id goes to the item manager before the quality is
// asked for; none below 1.
TEST_F(EquipShowTest, TheQualityIsAskedForThePlayer) {
  wearItem(player_->_aEquip, 7, kSword);
  EXPECT_TRUE(player_->RefreshEquip(7, true, 77));
  EXPECT_EQ(scriptCalls(), (Calls{"player 77", "quality 7", "clear"}));
  // A failing set or clear call writes its line; the look still shows.
  ASSERT_TRUE(run("ItemManager.failSet = true; ItemManager.failClear = true"));
  player_->take();
  EXPECT_TRUE(player_->RefreshEquip(7, true, 77));
  EXPECT_EQ(player_->take(), Equips{"7=2101"});
  EXPECT_EQ(linesWith(failureLine("[CClientCharBase::RefreshEquip]", "")), 2);
  // Without the item manager nothing is asked and nothing is logged.
  log_.clear();
  scriptCalls();
  client::scripts::cachedFunction("ItemManager.setUpdateEquipPlayerDBID") = luabind::object();
  client::scripts::cachedFunction("ItemManager.getEquipQualityLevel") = luabind::object();
  ASSERT_TRUE(run("ItemManager = nil"));
  EXPECT_TRUE(player_->RefreshEquip(7, true, 77));
  EXPECT_EQ(player_->take(), Equips{"7=2101"});
  EXPECT_EQ(lineCount(), 0);
}

// The quality is a signed byte: an answer that is no number, not finite,
// outside the byte or a failed call counts as 0.
TEST_F(EquipShowTest, QualityAnswersOutsideASignedByteCountAsZero) {
  struct Case {
    const char* answer;
    int32_t look;
    int failures;
  };
  const Case cases[] = {
      {"2", 2121, 0},
      {"2.9", 2121, 0},
      {"-3", 2071, 0},
      {"127", 3371, 0},
      {"-128", 821, 0},
      {"128", 2101, 0},
      {"300", 2101, 0},
      {"-129", 2101, 0},
      {"1 / 0", 2101, 0},
      {"-1 / 0", 2101, 0},
      {"0 / 0", 2101, 0},
      {"2 ^ 40", 2101, 0},
      {"'seven'", 2101, 0},
      {"function() return nil end", 2101, 0},
      {"function() error('no quality') end", 2101, 1},
  };
  wearItem(player_->_aEquip, 7, kSword);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    quality(7, c.answer);
    log_.clear();
    EXPECT_TRUE(player_->RefreshEquip(7, true, 0));
    EXPECT_EQ(player_->take(), Equips{"7=" + std::to_string(c.look)});
    EXPECT_EQ(linesWith(failureLine("get rare in itemextra", "")), c.failures);
  }
}

// The look formula's answer must be a finite number inside 32 bits;
// otherwise the item's own look shows.
TEST_F(EquipShowTest, FormulaAnswersThatAreNoIntegerKeepTheLook) {
  struct Case {
    const char* formula;
    int32_t look;
  };
  const Case cases[] = {
      {"function() return 41.9 end", 41},         {"function() return -7 end", -7},
      {"function() return 1 / 0 end", 21},        {"function() return 0 / 0 end", 21},
      {"function() return 2 ^ 40 end", 21},       {"function() return 'x' end", 21},
      {"function() error('no formula') end", 21},
  };
  wearItem(player_->_aEquip, 7, kSword);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    ASSERT_TRUE(run(std::string("formula = ") + c.formula));
    client::scripts::scriptConfigValues().formulaForEquipLook = luabind::globals(L)["formula"];
    EXPECT_TRUE(player_->RefreshEquip(7, true, 0));
    EXPECT_EQ(player_->take(), Equips{"7=" + std::to_string(c.look)});
  }
}

TEST_F(EquipShowTest, ABrokenItemIsHiddenAndItsRepairShowsIt) {
  wearItem(player_->_aEquip, 7, kSword);
  struct Step {
    const char* what;
    int position;
    uint16_t durability;
    Equips equips;
    int rebuilds;
  };
  const Step steps[] = {
      {"it breaks", 7, 0, {"7=0"}, 1},
      {"still broken", 7, 0, {"7=0"}, 1},
      {"repaired", 7, 5, {"7=2101"}, 1},
      {"worn down", 7, 4, {}, 0},
      {"a fashion record breaks while the normal set shows", 21, 0, {}, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    player_->updateEquipState(s.position, s.durability, 40, 0);
    const zephrin::Item record = player_->_aEquip[s.position];
    EXPECT_EQ(int{record.wCountOrEndure}, s.durability);
    EXPECT_EQ(int{record.wCurrEndureMax}, 40);
    EXPECT_EQ(player_->take(), s.equips);
    EXPECT_EQ(embedRebuilds(), s.rebuilds);
  }
  // A repair in the fashion set shows it when that set is shown.
  wearItem(player_->_aEquip, 21, kFashionSword, 0);
  player_->_cShowEquipSet = 1;
  player_->updateEquipState(21, 9, 40, 0);
  EXPECT_EQ(player_->take(), (Equips{"8=0", "7=3101"}));
  EXPECT_EQ(embedRebuilds(), 1);
  // A model that refuses the look rebuilds nothing.
  player_->answer = false;
  player_->updateEquipState(21, 0, 40, 0);
  EXPECT_EQ(embedRebuilds(), 0);
}

// With the fashion set shown and no fashion hat, the normal hat shows only
// with bit 17 of the player's mask; else the look's hair style.
TEST_F(EquipShowTest, MaskBit17LetsTheNormalHatShowThrough) {
  wearItem(player_->_aEquip, 0, kHat);
  player_->_lookInfo[0] = 1;
  player_->setEquipShowSet(1, true, true, 0);
  Equips shown = player_->take();
  ASSERT_EQ(shown.size(), 14u);
  EXPECT_EQ(shown[0], "0=102");
  EXPECT_EQ(embedRebuilds(), 1);
  player_->_nPlayerSwitch = uint64_t{1} << 17;
  player_->setEquipShowSet(1, true, true, 0);
  shown = player_->take();
  ASSERT_EQ(shown.size(), 14u);
  EXPECT_EQ(shown[0], "0=1100");
  EXPECT_EQ(embedRebuilds(), 1);
  // Without refresh only the set is stored; a set above 1 is stored as 1.
  player_->setEquipShowSet(2, false, true, 0);
  EXPECT_EQ(player_->_cShowEquipSet, 1);
  player_->setEquipShowSet(0, false, true, 0);
  EXPECT_EQ(player_->_cShowEquipSet, 0);
  EXPECT_EQ(player_->take(), Equips{});
  EXPECT_EQ(embedRebuilds(), 0);
}

TEST_F(EquipShowTest, SetEquipKeepsTheRecordAndShowsIt) {
  zephrin::Item item = itemRecord(3, kTrinket);
  std::strcpy(item.name, "Charm");
  EXPECT_TRUE(player_->SetEquip(3, &item, 0));
  EXPECT_TRUE(same(player_->_aEquip[3], item));
  EXPECT_EQ(player_->take(), Equips{"3=26"});
  EXPECT_EQ(embedRebuilds(), 1);
  // Without an item the record is emptied and the item manager told.
  EXPECT_TRUE(player_->SetEquip(3, nullptr, 0));
  EXPECT_TRUE(same(player_->_aEquip[3], zephrin::Item{}));
  EXPECT_EQ(player_->take(), Equips{"3=0"});
  EXPECT_EQ(scriptCalls(), (Calls{"delete 3", "embed"}));
  // A model that refuses the look rebuilds nothing.
  player_->answer = false;
  EXPECT_TRUE(player_->SetEquip(3, &item, 0));
  EXPECT_EQ(embedRebuilds(), 0);
}

// Position 0 emptied shows the hair style that the look record chooses;
// look 0 for a choice the look does not have.
TEST_F(EquipShowTest, TheHairStyleShowsWhereTheHatWas) {
  wearItem(player_->_aEquip, 0, kHat);
  player_->_lookInfo[0] = 1;
  EXPECT_TRUE(player_->removeEquip(0, 255));
  player_->_lookInfo[0] = 5;
  EXPECT_TRUE(player_->removeEquip(0, 255));
  EXPECT_EQ(player_->take(), (Equips{"0=102", "0=0"}));
}

// Put on and taken off by the server: the record at its own position,
// the embed effects rebuilt once more; a position outside the records is
// refused.
TEST_F(EquipShowTest, AddAndRemoveEquip) {
  zephrin::Item item = itemRecord(5, kBanner);
  EXPECT_TRUE(player_->addEquip(item, 3));
  EXPECT_EQ(uint32_t{player_->_aEquip[5].nID}, static_cast<uint32_t>(kBanner));
  EXPECT_EQ(player_->take(), Equips{"5=24"});
  EXPECT_EQ(embedRebuilds(), 2);
  EXPECT_TRUE(player_->removeEquip(5, 3));
  EXPECT_EQ(uint32_t{player_->_aEquip[5].nID}, 0u);
  EXPECT_EQ(embedRebuilds(), 2);
  item.cSlot = 40;
  EXPECT_FALSE(player_->addEquip(item, 3));
  EXPECT_FALSE(player_->removeEquip(28, 3));
  EXPECT_EQ(embedRebuilds(), 0);
}

// A fashion record changed while the normal set shows leaves the model as
// it is: the normal item at its position keeps showing.
TEST_F(EquipShowTest, AHiddenSetChangesNothingOnTheModel) {
  wearItem(player_->_aEquip, 6, kTrinket);
  const zephrin::Item item = itemRecord(20, kNecklace);
  EXPECT_TRUE(player_->SetEquip(20, &item, 0));
  EXPECT_EQ(uint32_t{player_->_aEquip[20].nID}, static_cast<uint32_t>(kNecklace));
  EXPECT_FALSE(player_->RefreshEquip(20, true, 0));
  EXPECT_EQ(player_->take(), Equips{});
  EXPECT_EQ(embedRebuilds(), 0);
}

// Positions outside the 28 records change nothing, with one Info line.
TEST_F(EquipShowTest, PositionsOutsideTheRecordsChangeNothing) {
  wearItem(player_->_aEquip, 2, kTrinket);
  zephrin::Item records[client::characters::kEquipCount];
  std::memcpy(records, player_->_aEquip, sizeof records);
  const zephrin::Item item = itemRecord(2, kBanner);
  struct Case {
    const char* operation;
    void (*call)(CClientCharBase&, int, const zephrin::Item&);
  };
  const Case operations[] = {
      {"SetEquip", [](CClientCharBase& c, int p, const zephrin::Item& i) { c.SetEquip(p, &i, 1); }},
      {"updateEquipState",
       [](CClientCharBase& c, int p, const zephrin::Item&) { c.updateEquipState(p, 0, 9, 1); }},
      {"tryOnItem",
       [](CClientCharBase& c, int p, const zephrin::Item& i) { c.tryOnItem(p, i.nID, 0); }},
      {"RefreshEquip",
       [](CClientCharBase& c, int p, const zephrin::Item&) { c.RefreshEquip(p, true, 1); }},
  };
  for (const Case& op : operations) {
    for (int position : {28, 30, 44, -1, -16}) {
      SCOPED_TRACE(std::string(op.operation) + " " + std::to_string(position));
      log_.clear();
      op.call(*player_, position, item);
      EXPECT_EQ(std::memcmp(records, player_->_aEquip, sizeof records), 0);
      EXPECT_EQ(player_->take(), Equips{});
      EXPECT_EQ(scriptCalls(), Calls{});
      EXPECT_EQ(linesWith("[CClientCharBase::" + std::string(op.operation) + "] position " +
                          std::to_string(position)),
                1);
      EXPECT_EQ(lineCount(), 1);
    }
  }
}

TEST_F(EquipShowTest, TryOnWritesTheShownSetsRecordAndShowsTheLook) {
  struct Case {
    const char* what;
    uint8_t set;
    int position;
    uint32_t id;
    int record;  // -1: none written
    Equips equips;
  };
  const Case cases[] = {
      {"an item", 0, 3, kTrinket, 3, {"3=26"}},
      {"the fashion set", 1, 3, kFashionHat, 17, {"3=12"}},
      {"the last fashion record", 1, 13, kNecklace, 27, {"13=25"}},
      {"nothing at the head shows the hair style byte", 0, 0, 0, 0, {"0=2"}},
      {"nothing elsewhere", 0, 5, 0, 5, {"5=0"}},
      {"a weapon kind in the second hand is mirrored", 0, 8, kSword, 8, {"8=-21"}},
      {"the other weapon kind too", 0, 8, kPolearm, 8, {"8=-23"}},
      {"other kinds are not", 0, 8, kShield, 8, {"8=27"}},
      {"a fashion record while the normal set shows", 0, 20, kTrinket, 20, {}},
      {"past the 28 records", 1, 14, kTrinket, -1, {}},
      {"a set above 1", 3, 2, kTrinket, -1, {}},
  };
  player_->_lookInfo[0] = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int p = 0; p < client::characters::kEquipCount; ++p)
      if (p != 10 && p != 24) player_->_aEquip[p].nID = 0xFFFF;
    player_->_cShowEquipSet = c.set;
    log_.clear();
    player_->tryOnItem(c.position, c.id, 0);
    for (int p = 0; p < client::characters::kEquipCount; ++p)
      if (p != 10 && p != 24)
        EXPECT_EQ(uint32_t{player_->_aEquip[p].nID}, p == c.record ? c.id : 0xFFFFu) << p;
    EXPECT_EQ(player_->take(), c.equips);
    EXPECT_EQ(embedRebuilds(), c.record >= 0 && c.set <= 1 ? 1 : 0);
    EXPECT_EQ(linesWith("[CClientCharBase::tryOnItem]"), c.record < 0 ? 1 : 0);
  }
}

// A character keeps pointers into the look table and never frees them:
// the entries outlive a character that shows a cosplay look over its own.
TEST_F(EquipShowTest, TheLookTableOutlivesItsCharacters) {
  client::characters::ResetCharModelConfigForTest();
  ASSERT_TRUE(client::characters::LoadCharModelConfigText(
      "<root><look id=\"12\" speakhi=\"own\"/><look id=\"35000\" speakhi=\"cosplay\"/></root>"));
  {
    CClientCharPlayer dressed(client::characters::kCreateWorld);
    dressed._pBaseModelConfig = client::characters::GetModelConfig(12);
    dressed._pModelConfig = client::characters::GetModelConfig(35000);
    EXPECT_EQ(dressed.getLook(), 12u);
  }
  EXPECT_EQ(client::characters::CharModelConfigCount(), 2u);
  EXPECT_EQ(client::characters::GetModelConfig(12)->_strSpeakHi, "own");
  EXPECT_EQ(client::characters::GetModelConfig(35000)->_strSpeakHi, "cosplay");
  client::characters::ResetCharModelConfigForTest();
}

}  // namespace
}  // namespace cvchars::test
