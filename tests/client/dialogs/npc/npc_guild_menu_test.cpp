// The guild NPC's pages: the start page by guild, rank, level and
// balance, formatted whole; the dismissal page; the guild name input.
#include "npc_dialog_fixture.h"

namespace client::dialogs::test {
namespace {

class NpcGuildTest : public NpcDialogTest {
 protected:
  void SetUp() override {
    NpcDialogTest::SetUp();
    contactNpc(20);
    shown();
  }
  // Writes straight into the user record kept by the equipment dialog, which is where the guild
  // page gets its level and balance.
  void setUser(int16_t level, int32_t gold) {
    zephrin::PlayerData* record = CDlgEquip::Instance()->getUserProperty();
    record->Level = level;
    record->dwGold = gold;
  }
  bool inputShown() { return dialog().guildNameInput()->isShown(); }
  std::string inputText() {
    dialog().guildNameInput()->prepareCaption();
    return dialog().guildNameInput()->getCaption();
  }
};

struct StartCase {
  uint32_t guild;
  int32_t rank;
  int16_t level;
  int32_t gold;
  const char* text;
};

TEST_F(NpcGuildTest, TheStartPageNeedsLevelAndBalanceUnlessTheUserIsMaster) {
  // Both limits are inclusive: level 19 fails with enough gold, 99999 gold fails at level 20, and
  // 20 with 100000 passes. Rank 5 skips both checks, even at level 1 with no gold. Being in a
  // guild swaps the create entry for dismiss.
  const StartCase cases[] = {
      {0, 0, 19, 100000, "not available: 100000 20"},
      {0, 0, 20, 99999, "not available: 100000 20"},
      {0, 0, 20, 100000, "begin;intro;create;end"},
      {9, 4, 19, 500000, "not available: 100000 20"},
      {9, 4, 20, 100000, "begin;intro;dismiss;end"},
      {9, 5, 1, 0, "begin;intro;dismiss;end"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " for level " + std::to_string(c.level));
    guildId = c.guild;
    guildRank = c.rank;
    setUser(c.level, c.gold);
    // The builder's text and the page that choice 11 shows are checked against the same string, so
    // the two cannot drift apart.
    EXPECT_EQ(dialog().buildGuildNpcStartText(), c.text);
    click("11");
    EXPECT_EQ(contentText(), c.text);
  }
}

TEST_F(NpcGuildTest, TheUnavailablePageIsFormattedWhole) {
  // Long enough that a short fixed buffer would cut off the two numbers at the end, giving a text
  // that no longer matches.
  const std::string longText(300, 'x');
  writeData("stringres.xml",
            "<root><string id=\"GUILD_NPC_NOT_AVAILABLE\" str=\"" + longText + " %d %d\"/></root>");
  cvdata::StringRes::instance().load();
  // Level 1 without gold fails the requirements, which selects the unavailable text.
  setUser(1, 0);
  EXPECT_EQ(dialog().buildGuildNpcStartText(), longText + " 100000 20");
}

struct DismissCase {
  uint32_t guild;
  int32_t rank;
  bool pending;
  const char* page;
};

TEST_F(NpcGuildTest, TheDismissalPageFollowsGuildRankAndPendingState) {
  // The rows fix the order of the checks. The first has rank 5 and a pending dismissal but no
  // guild, and the missing guild wins; then rank decides, and the pending state counts for the
  // master.
  const DismissCase cases[] = {
      {0, 5, true, "GUILD_NPC_NOT_JOINED"},
      {9, 4, false, "GUILD_NPC_NOT_MASTER"},
      {9, 5, true, "GUILD_NPC_WAIT_DISMISS"},
      {9, 5, false, "GUILD_NPC_CAN_DISMISS"},
  };
  for (const DismissCase& c : cases) {
    guildId = c.guild;
    guildRank = c.rank;
    dismissPending = c.pending;
    click("313");
    EXPECT_EQ(contentText(), c.page);
  }
  click("311");
  EXPECT_EQ(contentText(), "GUILD_NPC_INTRO");
  click("314");
  EXPECT_EQ(contentText(), "GUILD_NPC_CAN_REPAIR");
}

TEST_F(NpcGuildTest, TheCreationPageShowsTheInputAndTheStartPageHidesAndEmptiesIt) {
  EXPECT_FALSE(inputShown());
  EXPECT_EQ(dialog().guildNameInput()->getMaxBytes(), CDlgNPC::kGuildNameBytes);
  click("312");
  EXPECT_EQ(contentText(), "GUILD_NPC_CREATE_GUILD");
  EXPECT_TRUE(inputShown());
  EXPECT_TRUE(dialog().guildNameInput()->hasFocus());
  dialog().guildNameInput()->insertTextMB("Lanterns");
  // Drops what the creation page recorded, so that the createGuild call stands alone in the next
  // check.
  takeSeen();
  click("381");
  EXPECT_EQ(takeSeen(), std::vector<std::string>{"createGuild 'Lanterns'"});
  click("11");
  EXPECT_FALSE(inputShown());
  EXPECT_EQ(inputText(), "");
}

struct HideCase {
  int32_t stage;
  bool dialogReset;
  bool emptied;
};

TEST_F(NpcGuildTest, HidingEmptiesTheInputOnlyInTheGameOutsideADialogReset) {
  // The input is emptied when both conditions hold, and the other rows break one each. The reset
  // row must stay last, because nothing in the loop ends a dialog reset once it has begun.
  const HideCase cases[] = {
      {client::characters::kGameStageInGame, false, true},
      {3, false, false},
      {client::characters::kGameStageInGame, true, false},
  };
  for (const HideCase& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.dialogReset ? ", reset" : ""));
    shown();
    click("312");
    dialog().guildNameInput()->setCaption("Lanterns");
    client::view::SetGameStage(c.stage);
    if (c.dialogReset) game_->enterBattleInterface();
    ASSERT_EQ(game_->isDialogReset(), c.dialogReset);
    CDlgNPC::hideDialog();
    EXPECT_FALSE(CDlgNPC::isShow());
    // The input has a shown state of its own: where it is not emptied it still counts as shown
    // although the dialog around it is hidden.
    EXPECT_EQ(inputShown(), !c.emptied);
    EXPECT_EQ(inputText(), c.emptied ? "" : "Lanterns");
    EXPECT_NE(user_->getCurrContactNPCMPID(), orvix::kernel::bxMPID{})
        << "hiding keeps the contact";
    // The stage is global, so it is put back for the next row and for later tests.
    client::view::SetGameStage(client::characters::kGameStageInGame);
  }
}

TEST_F(NpcGuildTest, ClearingTheWorldEndsTheDialogReset) {
  game_->enterBattleInterface();
  EXPECT_TRUE(game_->isDialogReset());
  // The dialog goes first, while the world it refers to still exists.
  CDlgNPC::destroy();
  game_->clearWorld(false);
  // The fixture's pointers are cleared along with the world, so that nothing afterwards reaches
  // its characters through them.
  user_ = nullptr;
  npc_ = nullptr;
  EXPECT_FALSE(game_->isDialogReset());
}

}  // namespace
}  // namespace client::dialogs::test
