// The client's dialog port: the server's start of the user's enchanting
// reaches the inventory, which starts the enchanting wait; the L key and
// the quest refresh reach the quest log; the console's mall and mail
// requests reach the game.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/game/world/game_fixture.h"
#include "client/hud/common/wait_dialog.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/npc_quest_dialogs_wiring.h"
#include "client/shell/user_record_wiring.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace client::shell {
namespace {

using client::dialogs::CDlgItem;
using client::hud::DlgWait;

class DialogPortWiringTest : public cvgame::world::test::HeadlessGameTest {
 protected:
  void TearDown() override {
    DlgWait::destroy();
    CDlgItem::destroy();
    client::dialogs::CQuestManage::destroy();
    client::dialogs::CDlgNPC::destroy();
    client::dialogs::CDlgQuest::destroy();
    HeadlessGameTest::TearDown();
    orvix::engine::CDlgMgr::instance().destroyAll();
  }
};

TEST_F(DialogPortWiringTest, TheEnchantStartIsTheInventorysWait) {
  ClientDialogPort().startEnchantProgress();
  EXPECT_EQ(DlgWait::existing(), nullptr) << "no inventory, no enchant item";
  ASSERT_NE(CDlgItem::Instance(), nullptr);
  ClientDialogPort().startEnchantProgress();
  DlgWait* wait = DlgWait::existing();
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(wait->mode(), DlgWait::kModeEnchant);
  EXPECT_TRUE(wait->running());
}

// The mall's open request and the mail list's go out as their ids alone
// through the running game, before any mall or inbox window exists;
// without a game nothing is sent.
TEST_F(DialogPortWiringTest, TheMallAndMailRequestsAreSentThroughTheGame) {
  game_.reset();
  ClientDialogPort().requestMallOpen();
  ClientDialogPort().requestMailList();
  cvgame::world::test::RecordingConnection connection(recorder_);
  cvgame::world::GameServices withConnection = services();
  withConnection.connection = &connection;
  game_ = std::make_unique<cvgame::world::CGame>(withConnection);
  ClientDialogPort().requestMallOpen();
  ClientDialogPort().requestMailList();
  ASSERT_EQ(connection.requests.size(), 2u);
  EXPECT_EQ(connection.requests[0].bytes, (std::vector<uint8_t>{0x90, 0x02})) << "656";
  EXPECT_EQ(connection.requests[1].bytes, (std::vector<uint8_t>{0xB4, 0x02})) << "692";
  game_.reset();
}

// The home point: the inventory's item of the slot takes the map and the
// position as its stored place; without an inventory or an item, nothing.
TEST_F(DialogPortWiringTest, TheHomePointIsStoredOnTheInventorysItem) {
  EXPECT_FALSE(ClientDialogPort().setItemPlace(3, 7, 10.5f, 2.0f, -3.0f)) << "no inventory";
  CDlgItem* items = CDlgItem::Instance();
  ASSERT_NE(items, nullptr);
  EXPECT_FALSE(ClientDialogPort().setItemPlace(3, 7, 10.5f, 2.0f, -3.0f)) << "an empty slot";
  zephrin::Item* item = items->GetInvItem(3);
  ASSERT_NE(item, nullptr);
  item->nID = 500;
  EXPECT_TRUE(ClientDialogPort().setItemPlace(3, 7, 10.5f, 2.0f, -3.0f));
  EXPECT_EQ(item->mapId(), 7);
  EXPECT_FLOAT_EQ(item->x(), 10.5f);
  EXPECT_FLOAT_EQ(item->y(), 2.0f);
  EXPECT_FLOAT_EQ(item->z(), -3.0f);
}

// The L key asks the port whether the log is shown and shows it, which
// makes the log; the quest-state refresh runs the scripts' refresh of the
// tracked tasks; a task id beyond 16 bits is no task to select.
TEST_F(DialogPortWiringTest, TheLKeyAndTheRefreshReachTheQuestLog) {
  using client::dialogs::CQuestManage;
  cvgame::world::GameServices withPort = services();
  withPort.dialogPort = &ClientDialogPort();
  game_ = std::make_unique<cvgame::world::CGame>(withPort);
  EXPECT_FALSE(ClientDialogPort().questLogShown());
  EXPECT_EQ(CQuestManage::existing(), nullptr) << "asking makes no log";
  game_->toggleQuestDlg();
  EXPECT_NE(CQuestManage::existing(), nullptr);
  ASSERT_EQ(luaL_dostring(lua_, R"(
    refreshed = 0
    Task = {updatAllTrackTask = function() refreshed = refreshed + 1 return true end})"),
            0);
  ClientDialogPort().refreshQuestLog();
  EXPECT_EQ(evaluate("return refreshed"), "1");
  EXPECT_EQ(evaluate("Task = nil refreshed = nil return 'gone'"), "gone");
  // The map entry's region box and the player's rows that show the log on
  // a task and read its selection: the log answers them all.
  ClientDialogPort().questLogEntersMap();
  ClientUserDialogs user;
  EXPECT_EQ(user.selectedTaskId(), -1) << "nothing selected";
  user.showTaskList(70000);
  size_t notFound = 0;
  for (const std::string& line : log_.messages())
    notFound +=
        line.find("[CQuestManage::showTaskList]: nTaskID(0) not find!") != std::string::npos;
  EXPECT_EQ(notFound, 1u);
  for (const std::string& line : log_.messages())
    EXPECT_EQ(line.find("not there yet"), std::string::npos) << line;
}

// The NPC dialog's group of the port and the dialogs point's "isShow" and
// "hide" answer with the NPC dialog; the greetings come from the task
// scripts; the quest dialog's showing is the quest dialog's.
TEST_F(DialogPortWiringTest, TheNpcAndQuestDialogsAnswerThePortAndTheDialogsPoint) {
  cvgame::world::GameDialogPort& port = ClientDialogPort();
  ASSERT_EQ(luaL_dostring(lua_, R"(
    Task = {getNPCHello = function(id, value) return 'Hello ' .. id .. ' ' .. value end,
            getHelloByIndex = function(id, value, index)
              return 'Again ' .. id .. ' ' .. value .. ' ' .. index
            end})"),
            0);
  EXPECT_EQ(port.getNPCHello(7), "Hello 7 1 \\n") << "the markup line break";
  EXPECT_EQ(port.getNPCHelloS(7, 3, 4), "Again 7 3 4");
  EXPECT_EQ(evaluate("Task = nil return 'gone'"), "gone");
  int64_t answer = -1;
  EXPECT_TRUE(NpcDialogCall("isShow", answer));
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(NpcDialogCall("hide", answer));
  EXPECT_FALSE(NpcDialogCall("show", answer)) << "not a call of the game";
  EXPECT_EQ(client::dialogs::CDlgNPC::existing(), nullptr) << "asking makes no dialog";
  port.SetDlgContent("Welcome");
  EXPECT_NE(client::dialogs::CDlgNPC::existing(), nullptr);
  port.closeNpcDialog();
  EXPECT_FALSE(port.questDialogShown());
  port.hideQuestDialog();
  for (const std::string& line : log_.messages())
    EXPECT_EQ(line.find("not there yet"), std::string::npos) << line;
}

// A GM hint (the home's purchase broadcast) reaches the game hints' GM
// line with its colour given full alpha and its seconds.
TEST_F(DialogPortWiringTest, TheGmHintReachesTheGameHintsWithFullAlpha) {
  struct Shown {
    std::string text;
    uint32_t rgba;
    float seconds;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> shown;
  auto& hint = client::dialogs::Neighbours().gameHint.showGMHint;
  const auto kept = hint;
  hint = [&shown](const std::string& text, uint32_t rgba, float seconds) {
    shown.push_back({text, rgba, seconds});
  };
  ClientDialogPort().showGMHint("Ash has bought a home", 0x102030u, 60.0f);
  ClientDialogPort().showGMHint("everyone", 0xFFFFFFFFu, 5.0f);
  hint = kept;
  EXPECT_EQ(shown, (std::vector<Shown>{{"Ash has bought a home", 0x102030FFu, 60.0f},
                                       {"everyone", 0xFFFFFFFFu, 5.0f}}));
}

}  // namespace
}  // namespace client::shell
