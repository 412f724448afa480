// The neighbour table: empty parts answer neutrally with one Info line per
// operation, filled parts are called with the arguments given.
#include "client/dialogs/dialog_neighbours.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs_fixture.h"
#include "orvix/kernel/points.h"

namespace client::dialogs::test {
namespace {

using NeighboursTest = DialogsTest;

TEST_F(NeighboursTest, TheEmptyVipPartAnswersNoExtraRoomAndIsNotedOnce) {
  DialogNeighbours& table = Neighbours();
  EXPECT_EQ(table.vipValue(9), 0);
  EXPECT_EQ(table.vipValue(9), 0);
  EXPECT_EQ(table.vipValue(3), 0);
  EXPECT_EQ(logLines("[DialogNeighbours] vip is not there yet"), 1);
}

TEST_F(NeighboursTest, EveryEmptyPartAnswersNeutrally) {
  DialogNeighbours& table = Neighbours();
  const zephrin::Item* none = nullptr;
  EXPECT_EQ(table.bankItem(3), none);
  EXPECT_FALSE(table.tradeShown());
  EXPECT_FALSE(table.tradeListsSlot(3));
  EXPECT_FALSE(table.npcShopShown());
  EXPECT_FALSE(table.compositeBoxShown());
  EXPECT_FALSE(table.mailWritingShown());
  EXPECT_EQ(table.countQuestItem(7, 2), -1) << "no task";
  table.setBankItemTime(1, 2);
  table.setContainerItem(1);
  table.npcShopItemSold(1);
  table.npcShopRefreshPrompt();
  table.stallForgetSlot(1);
  table.compositeBoxResetOperation();
  table.compositeBoxShowSlot(1);
  table.gemRemovalResetAndShowSlot(1);
  table.mailWritingRefreshMoney();
  table.refreshEndurance();
  table.refreshSkillBookCounts();
  table.refreshPetSkills();
  table.updateManufactureMaterials();
  table.updateDisenchant(1, 255);
  table.rebuildTeachLists();
  table.checkQuestTask(0);
  EXPECT_FALSE(table.canLearnSkill(1, 1, true));
  EXPECT_EQ(table.userSkill(0), nullptr);
  EXPECT_FALSE(table.checkLearnEmote(1, true));
  EXPECT_FALSE(table.mobKnown(1));
  EXPECT_FALSE(table.recipeLearned(3, 9));
  EXPECT_EQ(table.professionName(3), "");
  for (const char* part :
       {"bank", "container", "trade", "npcShop", "stall", "compositeBox", "gemRemoval",
        "mailWriting", "endurance", "skillBookCounts", "petSkills", "manufacture", "disenchant",
        "teachLists", "questCounting", "skill", "emote", "mobBook", "profession"})
    EXPECT_EQ(logLines(std::string("[DialogNeighbours] ") + part + " is not there yet"), 1) << part;
}

TEST_F(NeighboursTest, EachPartIsACensusPointFilledWhileItsDialogFillsIt) {
  orvix::kernel::ResetPointsForTest();
  DeclareNeighbourPoints();
  EXPECT_EQ(orvix::kernel::ListEmptyPoints().size(), 22u);
  Neighbours().vip.value = [](uint8_t) { return 0; };
  const std::vector<orvix::kernel::PointEntry> empty = orvix::kernel::ListEmptyPoints();
  EXPECT_EQ(empty.size(), 21u);
  for (const orvix::kernel::PointEntry& entry : empty)
    EXPECT_NE(entry.name, "DialogNeighbours.vip");
  EXPECT_TRUE(orvix::kernel::PointDeclared("DialogNeighbours.questCounting"));
  for (const char* part : {"skill", "emote", "chat", "mobBook", "profession", "userRelation"})
    EXPECT_TRUE(orvix::kernel::PointDeclared((std::string("DialogNeighbours.") + part).c_str()))
        << part;
  orvix::kernel::ResetPointsForTest();
}

TEST_F(NeighboursTest, AFilledPartIsCalledAndNotNoted) {
  DialogNeighbours& table = Neighbours();
  std::vector<uint8_t> kinds;
  table.vip.value = [&](uint8_t kind) {
    kinds.push_back(kind);
    return kind == 9 ? 15 : 0;
  };
  std::vector<std::pair<uint8_t, uint8_t>> disenchanted;
  table.disenchant.updateMaterialAndTool = [&](uint8_t a, uint8_t b) {
    disenchanted.emplace_back(a, b);
  };
  table.questCounting.count = [](uint32_t id, int32_t amount) {
    return static_cast<int32_t>(id) + amount;
  };
  EXPECT_EQ(table.vipValue(9), 15);
  EXPECT_EQ(table.vipValue(2), 0);
  table.updateDisenchant(4, 255);
  EXPECT_EQ(table.countQuestItem(10, -3), 7);
  EXPECT_EQ(kinds, (std::vector<uint8_t>{9, 2}));
  EXPECT_EQ(disenchanted, (std::vector<std::pair<uint8_t, uint8_t>>{{4, 255}}));
  EXPECT_EQ(logLines("is not there yet"), 0);
}

TEST_F(NeighboursTest, ClearEmptiesThePartsAndNotesAgain) {
  DialogNeighbours& table = Neighbours();
  EXPECT_EQ(table.vipValue(9), 0);
  table.vip.value = [](uint8_t) { return 30; };
  EXPECT_EQ(table.vipValue(9), 30);
  table.clear();
  EXPECT_EQ(table.vipValue(9), 0);
  EXPECT_EQ(logLines("vip is not there yet"), 2);
}

}  // namespace
}  // namespace client::dialogs::test
