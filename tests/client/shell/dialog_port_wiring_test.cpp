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

}  // namespace
}  // namespace client::shell
