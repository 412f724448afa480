// The pet rules read from the monster records: the VIP mark of a monster
// type and the player level a pet of the type needs, asked of the shared
// monster table and through the pet table's rows and indexes.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "client/data/data_writer.h"
#include "client/data/mob_db.h"
#include "client/dialogs/character/pet_table.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"

namespace client::dialogs::test {
namespace {

constexpr int32_t kWolf = 5;    // VIP, carry level 12
constexpr int32_t kCat = 6;     // no carry level
constexpr int32_t kHawk = 7;    // rare but not VIP
constexpr int32_t kGhost = 99;  // not in the file

class PetMobRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder_.file("mob.xml")) << cvdata::test::dataXml(
        {{"mobbase",
          {{"id", "5"}, {"name", "Wolf"}, {"type", "1"}, {"rare", "255"}, {"carrylevel", "12"}}},
         {"mobbase", {{"id", "6"}, {"name", "Cat"}, {"type", "1"}}},
         {"mobbase", {{"id", "7"}, {"name", "Hawk"}, {"rare", "254"}, {"carrylevel", "1"}}}});
    mount_ = std::make_unique<orvix::test::DataConfigMount>(folder_.root());
    ASSERT_TRUE(mount_->mounted());
    cvdata::CMobDB::instance() = cvdata::CMobDB();
  }
  void TearDown() override {
    cvdata::CMobDB::instance() = cvdata::CMobDB();
    mount_.reset();
  }
  void occupy(int32_t index, int32_t mobId) {
    ClientPetData* record = table_.slot(index);
    ASSERT_NE(record, nullptr);
    record->petData._cPos = static_cast<uint8_t>(index);
    record->petData._nMobID = mobId;
  }

  orvix::test::TempDir folder_;
  std::unique_ptr<orvix::test::DataConfigMount> mount_;
  PetTable table_;
};

TEST_F(PetMobRulesTest, TheSharedTablesVipMarkAndCarryLevel) {
  const struct {
    int32_t mobId;
    bool vip;
    uint16_t carry;
  } cases[] = {{kWolf, true, 12}, {kCat, false, 0}, {kHawk, false, 1},  {kGhost, false, 0},
               {0, false, 0},     {-1, false, 0},   {0x10005, false, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(cvdata::IsVipPetType(c.mobId), c.vip) << c.mobId;
    EXPECT_EQ(cvdata::PetCarryLevel(c.mobId), c.carry) << c.mobId;
  }
}

TEST_F(PetMobRulesTest, RowsOfVipPets) {
  occupy(0, kCat);
  occupy(2, kWolf);
  occupy(3, kGhost);
  table_.rebuildPetOrder();  // rows: 0 cat, 1 wolf, 2 ghost
  const struct {
    int32_t row;
    bool vip;
  } cases[] = {{0, false}, {1, true}, {2, false}, {3, false}, {-1, false}, {41, false}};
  for (const auto& c : cases) EXPECT_EQ(table_.isVipRow(c.row), c.vip) << c.row;
  // An emptied record is no VIP pet, whatever its row listed.
  table_.clearRecord(2);
  EXPECT_FALSE(table_.isVipRow(1));
}

TEST_F(PetMobRulesTest, APetNeedsItsTypesCarryLevel) {
  occupy(0, kWolf);
  occupy(1, kCat);
  occupy(25, kWolf);
  const struct {
    int32_t index, playerLevel, carry;
    bool needsHigher;
  } cases[] = {
      {0, 11, 12, true}, {0, 12, 12, false}, {0, 13, 12, false},
      {1, 0, 0, false},  {25, 1, 12, true},  {4, 0, 0, false},
      {41, 0, 0, false}, {-1, 0, 0, false},  {kPetNone, 0, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table_.carryLevel(c.index), c.carry) << c.index;
    EXPECT_EQ(table_.needsHigherLevel(c.index, c.playerLevel), c.needsHigher)
        << c.index << " at level " << c.playerLevel;
  }
}

}  // namespace
}  // namespace client::dialogs::test
