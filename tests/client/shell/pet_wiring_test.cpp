// The pet dialog's answers through the shell: the game's nine calls and the
// battle start through the dialogs point, the dialog port's shown pets, its messages through the
// game's message table, the rename the game hands on, the user dialogs' pet rows, the action bars'
// battle pet and the dialogs' neighbour part all read and change the one pet table.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/pet_messages.h"
#include "client/game/world/game_fixture.h"
#include "client/shell/action_bar_wiring.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/game_wiring.h"
#include "client/shell/loading_wiring.h"
#include "client/shell/pet_wiring.h"
#include "client/shell/user_record_wiring.h"
#include "client/view/my_view.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "support/character_script_bindings.h"

namespace client::shell {
namespace {

namespace msg = cvgame::msg;
using client::dialogs::CDlgPet;
using client::dialogs::kPetNone;
using client::dialogs::PetTable;

class PetWiringTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    // The scripts are handed the local player.
    orvix::test::RegisterCharacterScriptBindings();
    game_->setUser(
        new cvgame::world::test::NotedUser(recorder_, "user", cvgame::world::bxMPID{7, 1}));
    WirePetDialog();
  }
  void TearDown() override {
    client::dialogs::LinkPetDialogMessages(false);
    CDlgPet::destroy();
    client::dialogs::SetPetDialogServices({});
    client::dialogs::Neighbours().clear();
    HeadlessGameTest::TearDown();
    // The game's services make the equipment dialog for the user record,
    // the pet page's skill lookups the skill book.
    client::dialogs::CDlgEquip::destroy();
    client::dialogs::CDlgSkill::destroy();
    orvix::engine::CDlgMgr::instance().destroyAll();
  }

  PetTable& table() { return CDlgPet::Instance()->table(); }

  // A pet added through the game's message table.
  bool add(uint8_t index, int32_t mob, const char* name, uint16_t faith = 500) {
    msg::PetAdd added;
    added.pet._cPos = index;
    added.pet._nMobID = mob;
    std::snprintf(added.pet.name, sizeof added.pet.name, "%s", name);
    added.pet._cLevel = 3;
    added.pet._nMP = 25;
    added.pet._wFaith = faith;
    added.pet.openSkillSlots = 3;
    added.pet.learnedSkillId[0] = 800;
    added.pet.learnedSkillLevel[0] = 2;
    added.pet.learnedSkillId[1] = 801;
    added.pet.learnedSkillLevel[1] = 1;
    msg::Bytes bytes;
    msg::encode(added, bytes);
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(msg::PetAdd::kId);
    return row != nullptr && cvgame::handlers::processRow(*row, nullptr, bytes.data(),
                                                          static_cast<uint32_t>(bytes.size()));
  }
  static int64_t property(int32_t index, int32_t type, uint32_t value) {
    return static_cast<int64_t>(index) << 48 | static_cast<int64_t>(type) << 32 | value;
  }
};

TEST_F(PetWiringTest, TheGamesCallsReachThePetDialog) {
  ASSERT_TRUE(add(3, 1001, "Rex"));
  ASSERT_TRUE(add(22, 2002, "Hal"));
  struct Case {
    const char* operation;
    int64_t value;
    int64_t answer;
  };
  const Case cases[] = {
      {"setShownPet", 3, 0}, {"shownPet", 0, 3}, {"setShownPet", 22 + 256, 0},
      {"shownPet", 1, 22},   {"shownPet", 0, 3}, {"setProperty", property(3, 23, 55), 0},  // HP
      {"refresh", 0, 0},     {"values", 9, 0},   {"update", 0, 0},
      {"show", 1, 0},        {"shown", 0, 0},  // no layout: never shown
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnswerGameDialog("CDlgPet", c.operation, c.value), c.answer) << c.operation;
  EXPECT_EQ(+table().pet(3)->petData._nHP, 55);
  // The battle index followed the shown lansquenet, the last shown.
  EXPECT_EQ(table().battle(), 22);
  // The game's dialog port reads the same shown indexes.
  EXPECT_EQ(ClientDialogPort().currentPetIndex(), 3);
  EXPECT_EQ(ClientDialogPort().lansquenetIndex(), 22);

  AnswerGameDialog("CDlgPet", "onBattleStart", 0);
  EXPECT_TRUE(table().busy());
  ClientDialogPort().unlockPetButtons();
  EXPECT_FALSE(table().busy());
  AnswerGameDialog("CDlgPet", "onBattleStart", 0);
  AnswerGameDialog("CDlgPet", "reset", 0);
  EXPECT_FALSE(table().busy());
  EXPECT_EQ(table().pet(3), nullptr);
  EXPECT_EQ(AnswerGameDialog("CDlgPet", "shownPet", 0), kPetNone);
  EXPECT_EQ(AnswerGameDialog("CDlgPet", "shownPet", 1), kPetNone);
}

TEST_F(PetWiringTest, TheGamesRenameIsThePetDialogsRecord) {
  ASSERT_TRUE(add(1, 1001, "Rex"));
  client::view::MyView view;
  cvgame::world::test::RecordingLoading loading(recorder_);
  const cvgame::world::GameServices services = GameSubsystemServices(view, loading);
  ASSERT_TRUE(services.petNameChange);
  services.petNameChange(1, "Brutus");
  EXPECT_EQ(table().petName(1), "Brutus");
  // An empty or bad index changes nothing.
  services.petNameChange(2, "Nobody");
  services.petNameChange(41, "Nobody");
  EXPECT_EQ(table().petName(2), "");
}

TEST_F(PetWiringTest, TheUserDialogsPetRowsReadAndChangeTheTable) {
  ASSERT_TRUE(add(0, 1001, "Rex", 950));
  ASSERT_TRUE(add(4, 1002, "Tom", 300));
  ClientUserDialogs user;
  ASSERT_NE(user.petEntry(4), nullptr);
  EXPECT_EQ(+user.petEntry(4)->petData._nMobID, 1002);
  EXPECT_NE(user.petEntry(5), nullptr) << "an empty slot is still a slot";
  EXPECT_EQ(user.petEntry(41), nullptr);
  EXPECT_EQ(user.petAtPosition(0), 0);
  EXPECT_EQ(user.petAtPosition(1), 4);
  EXPECT_EQ(user.petAtPosition(2), kPetNone);
  EXPECT_EQ(user.petCount(), 2);
  EXPECT_EQ(user.selectedPetIndex(), 4);

  user.setBattlePetIndex(0);
  user.setShownPetIndex(4);
  EXPECT_EQ(user.battlePetIndex(), 0);
  EXPECT_EQ(user.shownPetIndex(), 4);
  EXPECT_EQ(table().battle(), 0);
  const struct {
    int32_t low, high;
    bool ok;
  } faith[] = {{900, 1000, true}, {950, 950, true}, {0, 949, false}};
  for (const auto& c : faith)
    EXPECT_EQ(user.battlePetFaithOk(c.low, c.high), c.ok) << c.low << ".." << c.high;

  EXPECT_FALSE(user.isPetLocked(4));
  user.lockPet(4, true);
  EXPECT_TRUE(user.isPetLocked(4));
  EXPECT_TRUE(table().stallLocked(4));
  user.lockPet(41, true);
  EXPECT_FALSE(user.isPetLocked(41));

  // No VIP buff: no extra rows.
  EXPECT_EQ(user.petExtraRoom(), 0);

  user.setPetDialogBusy(true);
  EXPECT_TRUE(table().busy());
  user.setPetDialogBusy(false);
  EXPECT_FALSE(table().busy());

  // The working copy follows the selected pet when it is recomputed.
  table().workingCopy().petData._nMobID = 0;
  user.calPetExtDataGUI();
  EXPECT_EQ(+table().workingCopy().petData._nMobID, 1002);
  user.refreshPetCell(0, false);  // not the selected one: nothing
  EXPECT_EQ(+table().workingCopy().petData._nMobID, 1002);
  user.clearPetGUI();
  EXPECT_EQ(user.selectedPetIndex(), kPetNone);
  EXPECT_EQ(+table().workingCopy().petData._nMobID, 0);
  user.refreshShownPetDialog();
  user.updatePortraitPetInfo();
}

// The local player's extended data report refreshes the pet dialog, which
// runs the pet scripts' set-up.
TEST_F(PetWiringTest, TheExtendedDataReportRunsThePetScriptsSetUp) {
  ASSERT_EQ(luaL_dostring(lua_,
                          "petInit = 0 PetManage = {PetDataInitialize = function(u)\n"
                          "  petInit = petInit + 1 end}"),
            0);
  ASSERT_TRUE(add(2, 1001, "Rex"));
  table().setAtPosition(5, 2);  // a stale position the refresh drops
  ClientUserDialogs user;
  user.refreshPetDialog();
  EXPECT_EQ(evaluate("return petInit"), "1");
  EXPECT_EQ(table().atPosition(0), 2);
  EXPECT_EQ(table().atPosition(5), kPetNone);
  // An empty shown record ends the set-up with its line.
  table().setShown(6);
  log_.clear();
  user.refreshPetDialog();
  EXPECT_EQ(linesWith("[CDlgPet::OnA2CPetList]: _Pet[_nShow].empty() == true"), 1u);
  ASSERT_EQ(luaL_dostring(lua_, "petInit = nil PetManage = nil"), 0);
}

TEST_F(PetWiringTest, TheActionBarsReadTheBattlePet) {
  GameActionBarWorld bars;
  EXPECT_EQ(bars.battlePetIndex(), kPetNone);
  EXPECT_FALSE(bars.hasPetData());
  EXPECT_EQ(bars.petSkillIndex(800, 1), -1);
  EXPECT_EQ(bars.petMP(), 0u);
  ASSERT_TRUE(add(3, 1001, "Rex"));
  table().setBattle(3);
  EXPECT_EQ(bars.battlePetIndex(), 3);
  EXPECT_TRUE(bars.hasPetData());
  const struct {
    uint16_t id;
    uint8_t level;
    int32_t slot;
  } skills[] = {{800, 1, 0}, {800, 2, 0}, {800, 3, -1}, {801, 1, 1}, {802, 1, -1}};
  for (const auto& c : skills)
    EXPECT_EQ(bars.petSkillIndex(c.id, c.level), c.slot) << c.id << " " << +c.level;
  EXPECT_EQ(bars.petMP(), 25u);
  // A battle index with an empty record has no data.
  table().setBattle(5);
  EXPECT_FALSE(bars.hasPetData());
  EXPECT_EQ(bars.petMP(), 0u);
}

TEST_F(PetWiringTest, TheDialogsNeighbourPartAnswersFromTheTable) {
  client::dialogs::DialogNeighbours::Pet& part = client::dialogs::Neighbours().pet;
  ASSERT_TRUE(part.freeRows && part.isSkillLearned && part.count && part.show);
  EXPECT_EQ(part.freeRows(), 0);
  EXPECT_EQ(part.count(), 0);
  ASSERT_TRUE(add(0, 1001, "Rex"));
  EXPECT_EQ(part.freeRows(), 1);
  EXPECT_EQ(part.count(), 1);
  const client::characters::ClientPetData& rex = *table().pet(0);
  EXPECT_TRUE(part.isSkillLearned(rex, 800, 2));
  EXPECT_FALSE(part.isSkillLearned(rex, 800, 3));
  part.show();
  EXPECT_FALSE(CDlgPet::isShow()) << "no layout here";
}

}  // namespace
}  // namespace client::shell
