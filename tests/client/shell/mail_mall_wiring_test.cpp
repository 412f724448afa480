// The mailbox and the item mall as the running client wires them: once
// wired, the balance reply reaches the mall, the mail's neighbour parts and
// the scripts' recharge point are filled, and the game's rows of the three
// dialogs are answered; others are left to the rest of the dialog point.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/bindings/item_functions.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item_mall.h"
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_send.h"
#include "client/dialogs/items/mail_services.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/mall_messages.h"
#include "client/hud/hud_dialog_fixture.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/mail_mall_wiring.h"

namespace client::shell {
namespace {

using client::dialogs::CItemMall;
using client::dialogs::Neighbours;

class MailMallWiringTest : public hud_tests::HudDialogTest {
 protected:
  void TearDown() override {
    client::dialogs::LinkMailMessages(false);
    client::dialogs::LinkItemMall(false);
    client::dialogs::FillMailNeighbours(false);
    client::dialogs::SetMailServices({});
    Neighbours().clear();
    CItemMall::destroy();
    client::dialogs::CDlgMailInbox::destroy();
    client::dialogs::CDlgMailSend::destroy();
    HudDialogTest::TearDown();
  }
  static void deliverBalance() {
    cvgame::msg::Bytes message;
    cvgame::msg::encode(cvgame::msg::MallAccount{.points = 1000, .bonus = 50}, message);
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(cvgame::msg::kMallAccount);
    ASSERT_NE(row, nullptr);
    cvgame::handlers::processRow(*row, nullptr, message.data(),
                                 static_cast<uint32_t>(message.size()));
  }
};

TEST_F(MailMallWiringTest, StartUpLinksTheMallAndFillsTheMailsParts) {
  ASSERT_NO_FATAL_FAILURE(deliverBalance());
  EXPECT_EQ(CItemMall::existing(), nullptr) << "unlinked, the balance makes no mall";
  EXPECT_FALSE(cvbind::itemScriptPoints().openMallRecharge);
  EXPECT_FALSE(Neighbours().mailWriting.addAttachment);
  WireMailAndMall();
  EXPECT_TRUE(cvbind::itemScriptPoints().openMallRecharge);
  EXPECT_TRUE(Neighbours().mailWriting.addAttachment);
  EXPECT_TRUE(Neighbours().mailWriting.addPetAttachment);
  ASSERT_NO_FATAL_FAILURE(deliverBalance());
  EXPECT_NE(CItemMall::existing(), nullptr) << "linked, the balance opens the mall";
}

TEST_F(MailMallWiringTest, TheGamesRowsOfTheThreeDialogsAreAnswered) {
  WireMailAndMall();
  const struct {
    const char* name;
    const char* operation;
    bool handled;
  } cases[] = {{"CItemMall", "shown", true},         {"CItemMall", "hide", true},
               {"CItemMall", "update", true},        {"CDlgMailInbox", "shown", true},
               {"CDlgMailInbox", "clearList", true}, {"CDlgMailInbox", "update", true},
               {"CDlgMailSend", "shown", true},      {"CDlgMailInbox", "open", false},
               {"CDlgSale", "shown", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "." + c.operation);
    int64_t answer = -1;
    EXPECT_EQ(MailMallDialogCall(c.name, c.operation, 16, answer), c.handled);
    EXPECT_EQ(answer, 0) << "nothing is on show";
  }
}

// The console's and the mini-map's mall button: the port sees the mall
// the balance opened (a bare window will do) and hides it; without a
// mall it is not shown.
TEST_F(MailMallWiringTest, ThePortSeesAndHidesTheMall) {
  WireMailAndMall();
  EXPECT_FALSE(ClientDialogPort().mallShown());
  ClientDialogPort().hideMall();
  orvix::test::LayoutControl window{"window", "mall", {10, 10, 600, 440}, {}, "", "default"};
  writeLayout("item_mall.xml", orvix::test::WriteAttributeLayout({window}));
  ASSERT_NO_FATAL_FAILURE(deliverBalance());
  ASSERT_NE(CItemMall::existing(), nullptr);
  EXPECT_TRUE(ClientDialogPort().mallShown());
  ClientDialogPort().hideMall();
  EXPECT_FALSE(ClientDialogPort().mallShown());
  EXPECT_FALSE(CItemMall::isShow());
}

}  // namespace
}  // namespace client::shell
