#pragma once
// The headless give dialog beside the headless inventory: its layout
// ("give.xml") in the GUI folder, the string table's title and notice
// formats, the user in the game with the money the test gives, and
// another player in view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/dialogs/items/dlg_give.h"
#include "client/game/messages/inventory_messages.h"
#include "give_layout.h"
#include "inventory_fixture.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs::test {

// The other player, in view, and a player that is not.
inline constexpr orvix::kernel::bxMPID kGiveTarget{43, 1};
inline constexpr orvix::kernel::bxMPID kAbsentPlayer{44, 1};
inline constexpr const char* kGiveTargetName = "Rolf";

class GiveTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("give.xml", GiveLayout());
    writeData("stringres.xml",
              "<root><string id=\"GIVE_PLAYER\" str=\"Give to %s\"/>"
              "<string id=\"GIVE_APPLY\" str=\"GIVE_APPLY %s\"/></root>");
    cvdata::StringRes::instance().load();
    user_ = new cvgame::world::test::NotedUser(recorder_, "user", {1, 1});
    game_->setUser(user_);
    target_ = new cvgame::world::test::NotedPlayer(recorder_, kGiveTargetName, kGiveTarget);
    game_->addPlayer(target_);
    setMoney(1000);
  }

  void TearDown() override {
    CDlgGive::destroy();
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    InventoryTest::TearDown();
  }

  void setMoney(int32_t money) { game_->userRecord()->dwGold = money; }
  // The give dialog opened for the target with the slot's record (none
  // for slot 255); the requests and hints so far cleared.
  CDlgGive& openWith(uint8_t slot = CDlgGive::kNoItem, const zephrin::Item* item = nullptr) {
    CDlgItem& items = inventory();
    if (item != nullptr) *items.GetInvItem(slot) = *item;
    CDlgGive& give = *CDlgGive::Instance();
    EXPECT_TRUE(give.open(kGiveTarget, slot));
    connection_.requests.clear();
    hints.clear();
    return give;
  }
  // A click on the control.
  int32_t click(CDlgGive& give, orvix::engine::Widget* control) {
    orvix::engine::GUIEvent record = event(orvix::engine::kEventClick, control);
    return give.ProcessMsg(&record);
  }
  // The count box's text typed whole: all but its last character set, the
  // last typed, as the player's last key press reaches the change
  // callback.
  static void typeCount(CDlgGive& give, const std::string& text) {
    orvix::engine::GUI_edit* box = give.countBox();
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(text.empty());
    box->setCaption(text.substr(0, text.size() - 1).c_str());
    box->insertTextMB(text.substr(text.size() - 1).c_str());
  }
  static void setBox(orvix::engine::Widget* box, const std::string& text) {
    ASSERT_NE(box, nullptr);
    box->setCaption(text.c_str());
  }
  static std::string shown(orvix::engine::Widget* box) {
    if (box == nullptr) return "(none)";
    box->prepareCaption();
    return box->getCaption();
  }
  // Request 351 as the server reads it.
  static std::vector<uint8_t> giveBytes(uint8_t slot, uint32_t count, uint32_t gold) {
    std::vector<uint8_t> bytes{0x5F, 0x01, 0};
    auto word = [&bytes](uint32_t value) {
      for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    };
    word(kGiveTarget.key);
    word(kGiveTarget.index);
    bytes.push_back(slot);
    word(count);
    word(gold);
    bytes.push_back(0);
    return bytes;
  }

  cvgame::world::test::NotedUser* user_ = nullptr;
  cvgame::world::test::NotedPlayer* target_ = nullptr;
};

}  // namespace client::dialogs::test
