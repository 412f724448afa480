// The mailbox and the item mall as the running client wires them: once
// wired, the balance reply reaches the mall, the mail's neighbour parts and
// the scripts' recharge point are filled, and the game's rows of the three
// dialogs are answered; others are left to the rest of the dialog point.
// The game's notices name the mall's cached goods.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "client/bindings/item_functions.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item_mall.h"
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_send.h"
#include "client/dialogs/items/mail_services.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/mall_messages.h"
#include "client/game/world/game_fakes.h"
#include "client/game/world/game_notices.h"
#include "client/hud/hud_dialog_fixture.h"
#include "client/shell/dialog_port_wiring.h"
#include "client/shell/game_wiring.h"
#include "client/shell/mail_mall_wiring.h"
#include "client/view/my_view.h"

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

// A failed purchase's notice (code 143) names the good by its mall id
// from the pages the mall holds; without the mall or the good, none.
TEST_F(MailMallWiringTest, TheGamesNoticesNameTheMallsCachedGood) {
  client::view::MyView view;
  cvgame::world::test::Recorder recorder;
  cvgame::world::test::RecordingLoading loading(recorder);
  cvgame::world::GameNotices* notices = GameSubsystemServices(view, loading).notices;
  ASSERT_NE(notices, nullptr);
  EXPECT_EQ(notices->mallEntryText(12), std::nullopt) << "no mall yet";

  cvgame::msg::MallPage page;
  page.category = 2;
  for (const auto& [id, name] : {std::pair{12u, "Sword"}, std::pair{13u, "Potion"}}) {
    cvgame::msg::MallGood good;
    good.mallId = id;
    good.name = name;
    const cvgame::msg::Bytes record = cvgame::msg::encodeMallGood(good);
    page.data.insert(page.data.end(), record.begin(), record.end());
  }
  page.dataLength = static_cast<uint32_t>(page.data.size());
  page.recordCount = 2;
  cvgame::msg::Bytes message;
  cvgame::msg::encode(page, message);
  CItemMall::Instance()->OnA2CQueryMallItem(message.data(), static_cast<uint32_t>(message.size()));

  const struct {
    uint32_t id;
    std::optional<std::string> text;
  } cases[] = {{12, "Sword"}, {13, "Potion"}, {14, std::nullopt}, {0, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(notices->mallEntryText(c.id), c.text) << c.id;
  CItemMall::destroy();
  EXPECT_EQ(notices->mallEntryText(12), std::nullopt) << "the mall gone";
  // The game's services made the equipment dialog for the user record.
  client::dialogs::CDlgEquip::destroy();
}

// The contact's end closes the shown mail dialogs; the roles of the other
// services are not the mail's.
TEST_F(MailMallWiringTest, TheContactsEndClosesTheShownMailDialogs) {
  WireMailAndMall();
  for (const char* role : {"mailInbox", "mailWrite"}) EXPECT_TRUE(CloseMailService(role)) << role;
  EXPECT_FALSE(CloseMailService("bank"));
  orvix::test::LayoutControl inbox{"window", "mail_inbox", {10, 10, 300, 250}, {}, "", "default"};
  orvix::test::LayoutControl writer{"window", "mail_send", {10, 10, 280, 300}, {}, "", "default"};
  writeLayout("mail_inbox.xml", orvix::test::WriteAttributeLayout({inbox}));
  writeLayout("mail_send.xml", orvix::test::WriteAttributeLayout({writer}));
  client::dialogs::CDlgMailInbox::Instance()->Show(true, false);
  ASSERT_TRUE(client::dialogs::CDlgMailInbox::isShow());
  ClientDialogPort().closeNpcService("mailInbox");
  EXPECT_FALSE(client::dialogs::CDlgMailInbox::isShow());
  client::dialogs::CDlgMailSend::Instance()->Show(true, false);
  ASSERT_TRUE(client::dialogs::CDlgMailSend::isShow());
  ClientDialogPort().closeNpcService("mailWrite");
  EXPECT_FALSE(client::dialogs::CDlgMailSend::isShow());
}

}  // namespace
}  // namespace client::shell
