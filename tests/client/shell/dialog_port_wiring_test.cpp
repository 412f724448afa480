// The client's dialog port: the server's start of the user's enchanting
// reaches the inventory, which starts the enchanting wait.
#include <gtest/gtest.h>

#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game_fixture.h"
#include "client/hud/common/wait_dialog.h"
#include "client/shell/dialog_port_wiring.h"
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

}  // namespace
}  // namespace client::shell
