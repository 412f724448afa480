// The neighbour table: empty parts answer neutrally with one Info line per
// operation, filled parts are called with the arguments given.
#include "client/dialogs/dialog_neighbours.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/characters/client_pet_data.h"
#include "dialogs_fixture.h"
#include "orvix/kernel/points.h"
#include "zephrin/item.h"

namespace client::dialogs::test {
namespace {

using NeighboursTest = DialogsTest;

TEST_F(NeighboursTest, TheEmptyVipPartAnswersNoExtraRoomAndIsNotedOnce) {
  DialogNeighbours& table = Neighbours();
  EXPECT_EQ(table.vipValue(9), 0);
  EXPECT_EQ(table.vipValue(9), 0);
  EXPECT_EQ(table.vipValue(3), 0);
  // Three calls with two different arguments leave one line: the note belongs to the part, not to
  // the call or its argument.
  EXPECT_EQ(logLines("[DialogNeighbours] vip is not there yet"), 1);
}

TEST_F(NeighboursTest, EveryEmptyPartAnswersNeutrally) {
  DialogNeighbours& table = Neighbours();
  // A null with the item pointer type, so that the comparison below is between two pointers of the
  // same kind.
  const zephrin::Item* none = nullptr;
  EXPECT_EQ(table.bankItem(3), none);
  EXPECT_FALSE(table.tradeShown());
  EXPECT_FALSE(table.tradeListsSlot(3));
  EXPECT_FALSE(table.npcShopShown());
  EXPECT_FALSE(table.compositeBoxShown());
  EXPECT_FALSE(table.mailWritingShown());
  // Not 0, which would read as a task that still counts nothing.
  EXPECT_EQ(table.countQuestItem(7, 2), -1) << "no task";
  // These return nothing, so the test is that each comes back while its part is empty and that the
  // notes below appear.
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
  // Several of these parts were asked more than once, npcShop and compositeBox among them, and
  // must still have one line each. The closing words belong to the searched text: without them a
  // short name could also match a longer one that begins with it.
  for (const char* part :
       {"bank", "container", "trade", "npcShop", "stall", "compositeBox", "gemRemoval",
        "mailWriting", "endurance", "petSkills", "manufacture", "disenchant", "teachLists",
        "questCounting", "skill", "emote", "mobBook", "profession"})
    EXPECT_EQ(logLines(std::string("[DialogNeighbours] ") + part + " is not there yet"), 1) << part;
}

TEST_F(NeighboursTest, TheConditionsNeighboursRefuseWhileEmptyAndPassTheirArguments) {
  DialogNeighbours& table = Neighbours();
  const client::characters::ClientPetData pet;
  // A refusal must leave the caller's string alone, so it starts with a text that can be
  // recognised afterwards.
  std::string name = "kept";
  EXPECT_FALSE(table.hasSkillLevel(7, 1));
  EXPECT_FALSE(table.skillName(7, name));
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(table.professionLevel(2), 0);
  EXPECT_EQ(table.freePetRows(), 0);
  EXPECT_FALSE(table.questGathers(1001, 0));
  EXPECT_FALSE(table.questDoCheck(5, 1, 0, 1, 0, nullptr, nullptr));
  for (const char* part : {"skill", "profession", "pet", "questChecks"})
    EXPECT_EQ(logLines(std::string("[DialogNeighbours] ") + part + " is not there yet"), 1) << part;
  std::vector<std::string> asked;
  // Operations are filled one at a time on the live table; the reference taken at the top sees
  // them at once.
  table.skill.hasLevel = [&](uint16_t skill, uint16_t level) {
    asked.push_back("level " + std::to_string(skill) + " " + std::to_string(level));
    return true;
  };
  table.skill.name = [&](uint16_t skill, std::string& out) {
    out = "skill" + std::to_string(skill);
    return true;
  };
  // Doubles its input, so the 4 expected for type 2 can come neither from the neutral 0 nor from
  // the argument passed straight back.
  table.profession.level = [](uint16_t type) { return type * 2; };
  table.pet.freeRows = [] { return 3; };
  table.questChecks.gathers = [&](uint32_t item, int32_t held) {
    asked.push_back("gather " + std::to_string(item) + " " + std::to_string(held));
    return true;
  };
  // Notes the five numbers in order and leaves out the two pointers, which the test passes as
  // null. The bytes are turned into text through to_string, so they appear as digits and not as
  // characters.
  table.questChecks.doCheck = [&](uint32_t value, uint8_t show, uint8_t phase, uint8_t userKind,
                                  uint8_t targetKind, client::characters::CClientCharBase*,
                                  const zephrin::ItemInfoBase*) {
    asked.push_back("check " + std::to_string(value) + " " + std::to_string(show) + " " +
                    std::to_string(phase) + " " + std::to_string(userKind) + " " +
                    std::to_string(targetKind));
    return true;
  };
  EXPECT_TRUE(table.hasSkillLevel(7, 1));
  EXPECT_TRUE(table.skillName(7, name));
  EXPECT_EQ(name, "skill7");
  EXPECT_EQ(table.professionLevel(2), 4);
  EXPECT_EQ(table.freePetRows(), 3);
  EXPECT_TRUE(table.questGathers(1001, 4));
  EXPECT_TRUE(table.questDoCheck(5, 1, 2, 1, 3, nullptr, nullptr));
  // Filling pet.freeRows does not answer for this operation. An operation that is still empty goes
  // on refusing beside filled ones.
  EXPECT_FALSE(table.petSkillLearned(pet, 1, 1)) << "still empty";
  // One entry per filled call, in call order; the refused calls made before the filling left
  // nothing here.
  EXPECT_EQ(asked, (std::vector<std::string>{"level 7 1", "gather 1001 4", "check 5 1 2 1 3"}));
}

TEST_F(NeighboursTest, TheEmptyReceiversOfItemsRefuseAndDoNothing) {
  DialogNeighbours& table = Neighbours();
  EXPECT_FALSE(table.disenchantShown());
  EXPECT_FALSE(table.bankShown());
  EXPECT_FALSE(table.stallShown());
  EXPECT_FALSE(table.stallCanOpen());
  // An add that reaches no stall reports failure, so the caller is not told that the item was
  // taken.
  EXPECT_FALSE(table.stallAdd(1, 3, -1, 1));
  EXPECT_FALSE(table.gemRemovalShown());
  EXPECT_FALSE(table.homeShown());
  EXPECT_FALSE(table.chatHaveFocus());
  // Searches for a free slot answer -1 when there is nobody to ask, while the page queries below
  // answer 0.
  EXPECT_EQ(table.bankFreeSlot(1), -1);
  EXPECT_EQ(table.homeFreeSlot(1), -1);
  EXPECT_EQ(table.tradeFreeSlot(), -1);
  EXPECT_EQ(table.bankPage(), 0);
  EXPECT_EQ(table.homePage(), 0);
  // From here on the calls have no result. They cover the moves of items in and out of each
  // receiver, and each must come back without effect.
  table.disenchantSetSlot(1);
  table.bankDeposit(1, 255, 1);
  table.bankWithdraw(1, 2);
  table.bankMove(1, 2);
  table.hideContainer();
  table.showStall();
  table.stallPriceEntered();
  table.stallMoveEntry(1, 2);
  table.stallMovePetEntry(1, 2);
  table.stallReturnEntry(1);
  table.tradeAddItem(1, 0);
  table.tradeRemoveItem(1);
  table.compositeBoxAdd(1, 255);
  table.compositeBoxReturnEntry(1);
  table.gemRemovalAdd(1, 3);
  table.gemRemovalClearItem();
  table.mailWritingAddAttachment(1, -1, 1);
  table.mailWritingRemoveAttachment(1);
  table.mailReadingTakeAttachment(1);
  table.salePacketTake(1, 2, 3);
  table.salePacketPriceEntered();
  table.salePacketReturnEntry(1);
  table.gambleReturnEntry(1);
  table.glassBallTake(1, 2, -1);
  table.homeDeposit(1, 255);
  table.homeWithdraw(1, 2);
  table.npcShopCloseSellConfirm();
  table.npcShopSell(1);
  table.npcShopBuyBack(1, 255);
  table.npcShopBuy(1, 2, 1);
  table.npcShopFixItem(1);
  table.chatAddItemLink(1, 2);
  // Most of these parts were used by several calls above, stall by eight of them, yet each may be
  // noted once.
  for (const char* part : {"disenchant", "bank", "container", "stall", "trade", "compositeBox",
                           "gemRemoval", "mailWriting", "mailReading", "salePacket", "gamble",
                           "glassBall", "home", "npcShop", "chat"})
    EXPECT_EQ(logLines(std::string("[DialogNeighbours] ") + part + " is not there yet"), 1) << part;
}

TEST_F(NeighboursTest, AnEmptyNameListTakesNothingAndIsNotedOnce) {
  DialogNeighbours& table = Neighbours();
  table.clearNameList();
  table.addNameListRow("Bea");
  table.colourNameListRow(0, 1, 2, 3, 4);
  table.selectNameListRow(0);
  // Four different operations of the same part share a single note.
  EXPECT_EQ(logLines("[DialogNeighbours] nameList is not there yet"), 1);
}

TEST_F(NeighboursTest, AFilledReceiverIsCalledWithItsArguments) {
  std::vector<int32_t> seen;
  // The three bytes are widened into a list of ints, so the check compares numbers and fails if
  // slot and bankSlot change places.
  Neighbours().bank.requestDeposit = [&](uint8_t slot, uint8_t bankSlot, uint8_t flag) {
    seen = {slot, bankSlot, flag};
  };
  Neighbours().home.findFreeSlot = [](int32_t page) { return page + 30; };
  Neighbours().bankDeposit(4, 255, 1);
  EXPECT_EQ(seen, (std::vector<int32_t>{4, 255, 1}));
  // Page 2 plus 30 is 32, which shows that both the argument and the result pass through the table
  // unchanged.
  EXPECT_EQ(Neighbours().homeFreeSlot(2), 32);
  // Searches without a part name, so a note from any part would be found.
  EXPECT_EQ(logLines("is not there yet"), 0);
}

TEST_F(NeighboursTest, TheItemUsesEmptyPartsOpenNothingKnowNoPetAndAllowTheStores) {
  DialogNeighbours& table = Neighbours();
  table.openVipRename(1);
  table.openBugleChat(1);
  table.openVipTeleport();
  table.openAppearance(1);
  table.homeUseVip(zephrin::Item{});
  table.showPetDialog();
  table.questDoExe(1, 2, 1, 0, nullptr, 127);
  EXPECT_EQ(table.petCount(), 0);
  // The amount goes in by reference and the callee may lower it. An empty part agrees and leaves
  // it at 70, so experience is not held back by a missing neighbour.
  uint32_t amount = 70;
  EXPECT_TRUE(table.checkAddExp(amount));
  EXPECT_TRUE(table.checkAddSoulExp(amount));
  EXPECT_EQ(amount, 70u);
  for (const char* part : {"vipRename", "bugleChat", "vipTeleport", "appearance", "clientHome",
                           "pet", "questChecks", "userProgress"})
    EXPECT_EQ(logLines(std::string("[DialogNeighbours] ") + part + " is not there yet"), 1) << part;
  // A filled check can lower the amount and refuse in the same call; both the 5 and the false have
  // to reach the caller.
  table.userProgress.checkAddExp = [](uint32_t& fits) {
    fits = 5;
    return false;
  };
  EXPECT_FALSE(table.checkAddExp(amount));
  EXPECT_EQ(amount, 5u);
}

// While empty, every chat tab shows every channel, the settings are not
// shown, and the other operations do nothing; each part notes itself once.
TEST_F(NeighboursTest, TheChatLogsNeighboursAnswerNeutrallyWhileEmpty) {
  DialogNeighbours& table = Neighbours();
  // Showing is the neutral answer here, unlike the other queries in this test: with no channel
  // settings, no line is hidden.
  for (int32_t tab = 0; tab < 5; ++tab) EXPECT_TRUE(table.chatTabShows(tab, 3));
  EXPECT_FALSE(table.chatSettingsShown());
  table.setChatSettingsTab(2);
  table.showChatSettings();
  table.closeChatSettings();
  table.addBugleLine("line");
  table.showGMHint("hint", 0xFF0000FF, 60.0f);
  const uint8_t pet[32] = {};
  table.showPetInfo(pet, sizeof pet);
  table.addTempFriend(7, "ann", 102, 0, 0, 0);
  for (const char* part : {"chatChannels", "bugleLog", "gameHint", "petInfo", "friends"})
    EXPECT_EQ(logLines(std::string("[DialogNeighbours] ") + part + " is not there yet"), 1) << part;
  std::vector<int32_t> asked;
  table.chatChannels.tabShows = [&](int32_t tab, int32_t channel) {
    // Packs both arguments into one number: tab 1 with channel 4 becomes 104, tab 2 becomes 204.
    // Swapped arguments would give 401 and 402.
    asked.push_back(tab * 100 + channel);
    return tab != 1;
  };
  EXPECT_FALSE(table.chatTabShows(1, 4));
  EXPECT_TRUE(table.chatTabShows(2, 4));
  EXPECT_EQ(asked, (std::vector<int32_t>{104, 204}));
  size_t shownLength = 0;
  table.petInfo.show = [&](const uint8_t*, size_t length) { shownLength = length; };
  // Passes 20 of the 32 bytes, so the expected length can come from the argument alone and not
  // from the size of the array.
  table.showPetInfo(pet, 20);
  EXPECT_EQ(shownLength, 20u);
}

TEST_F(NeighboursTest, EachPartIsACensusPointFilledWhileItsDialogFillsIt) {
  // The points live in a registry shared by the whole process, so entries declared earlier would
  // spoil the counts below.
  orvix::kernel::ResetPointsForTest();
  DeclareNeighbourPoints();
  // The number of declared parts, all of them empty at this stage. Adding or removing a declared
  // part changes this figure and the 46 below.
  EXPECT_EQ(orvix::kernel::ListEmptyPoints().size(), 47u);
  // Assigned after the declaration, yet the next listing already leaves vip out: emptiness is
  // looked up when the list is made, not when the point is declared.
  Neighbours().vip.value = [](uint8_t) { return 0; };
  const std::vector<orvix::kernel::PointEntry> empty = orvix::kernel::ListEmptyPoints();
  EXPECT_EQ(empty.size(), 46u);
  for (const orvix::kernel::PointEntry& entry : empty)
    EXPECT_NE(entry.name, "DialogNeighbours.vip");
  EXPECT_TRUE(orvix::kernel::PointDeclared("DialogNeighbours.questCounting"));
  // Asks by full name, with the "DialogNeighbours." prefix in front. The joined string is a
  // temporary that lives to the end of the check, so the pointer handed over stays valid during
  // the call.
  for (const char* part : {"skill",
                           "emote",
                           "mobBook",
                           "profession",
                           "userRelation",
                           "pet",
                           "questChecks",
                           "mailReading",
                           "salePacket",
                           "gamble",
                           "glassBall",
                           "home",
                           "chat",
                           "vipRename",
                           "bugleChat",
                           "vipTeleport",
                           "appearance",
                           "clientHome",
                           "userProgress",
                           "characterPanel",
                           "compositeBoxModes",
                           "gemRemovalWindow",
                           "guildData",
                           "questPet",
                           "tradePets",
                           "nameList"})
    EXPECT_TRUE(orvix::kernel::PointDeclared((std::string("DialogNeighbours.") + part).c_str()))
        << part;
  // Leaves the registry empty for later tests. The checks above are EXPECT and not ASSERT, so this
  // line is reached even when one of them fails.
  orvix::kernel::ResetPointsForTest();
}

TEST_F(NeighboursTest, AFilledPartIsCalledAndNotNoted) {
  DialogNeighbours& table = Neighbours();
  std::vector<uint8_t> kinds;
  table.vip.value = [&](uint8_t kind) {
    kinds.push_back(kind);
    // Answers 15 for kind 9 and 0 for the rest. The 0 for kind 2 equals the neutral answer, so the
    // kinds list is what proves that the second call arrived as well.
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
  // 10 plus -3 is 7: a negative amount must arrive with its sign.
  EXPECT_EQ(table.countQuestItem(10, -3), 7);
  EXPECT_EQ(kinds, (std::vector<uint8_t>{9, 2}));
  EXPECT_EQ(disenchanted, (std::vector<std::pair<uint8_t, uint8_t>>{{4, 255}}));
  // A filled part leaves no note, even when its answer happens to be 0.
  EXPECT_EQ(logLines("is not there yet"), 0);
}

TEST_F(NeighboursTest, ClearEmptiesThePartsAndNotesAgain) {
  DialogNeighbours& table = Neighbours();
  EXPECT_EQ(table.vipValue(9), 0);
  table.vip.value = [](uint8_t) { return 30; };
  EXPECT_EQ(table.vipValue(9), 30);
  // Removes the filled function and also forgets which parts were noted. The value falls back from
  // 30 to 0, and the next call writes a second line, where a kept memory would have left the total
  // at 1.
  table.clear();
  EXPECT_EQ(table.vipValue(9), 0);
  EXPECT_EQ(logLines("vip is not there yet"), 2);
}

}  // namespace
}  // namespace client::dialogs::test
