// The buff bar's services inside the client: a VIP message's attribute
// buff reaches the equipment dialog's bonus of its type (and its end
// removes it), and the inventory and the bank, once they are there, draw
// their page boxes again for the room that the message gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/bank_layout.h"
#include "client/dialogs/items/dlg_bank.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/inventory_layout.h"
#include "client/hud/common/buffer_dialog.h"
#include "client/hud/hud_dialog_fixture.h"
#include "client/shell/hint_dialog_wiring.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "zephrin/vip_data.h"

namespace client::shell {
namespace {

using client::dialogs::CDlgEquip;
using client::dialogs::CDlgItem;
using client::hud::DlgBuffer;

// The strength buff (type 28, a duration and the bonus) and the
// inventory's extra room (type 9).
constexpr uint8_t kStrength = 28;

std::vector<uint8_t> VipMessage(const std::vector<zephrin::VipEntry>& entries) {
  const std::vector<uint8_t> block = zephrin::writeVipBlock(entries);
  std::vector<uint8_t> message{0x53, 0x02, static_cast<uint8_t>(block.size()),
                               static_cast<uint8_t>(block.size() >> 8)};
  message.insert(message.end(), block.begin(), block.end());
  return message;
}

class BufferServicesWiringTest : public hud_tests::HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("item.xml", client::dialogs::test::InventoryLayout());
    writeLayout("bank.xml", client::dialogs::test::BankLayout());
    WireBufferServices();
  }
  void TearDown() override {
    DlgBuffer::destroy();
    CDlgItem::destroy();
    client::dialogs::CDlgBank::destroy();
    CDlgEquip::destroy();
    client::hud::linkBufferMessages(false);
    client::hud::SetBufferServices({});
    client::dialogs::Neighbours().clear();
    HudDialogTest::TearDown();
  }
  void receive(const std::vector<zephrin::VipEntry>& entries) {
    const std::vector<uint8_t> message = VipMessage(entries);
    ASSERT_EQ(
        DlgBuffer::Instance()->onVIPData(message.data(), static_cast<uint32_t>(message.size())), 0);
  }
  // Whether each of the page boxes 1 to 4 is enabled.
  std::vector<bool> pagesEnabled() {
    std::vector<bool> enabled;
    for (int box = 1; box < CDlgItem::kPageCount; ++box) {
      const auto* control = dynamic_cast<orvix::engine::Widget*>(
          CDlgItem::Instance()->findCtrl(("item.checkbox." + std::to_string(box)).c_str()));
      enabled.push_back(control != nullptr && control->isEnabled());
    }
    return enabled;
  }
};

TEST_F(BufferServicesWiringTest, AnAttributeBuffGivesTheEquipmentItsBonusAndItsEndTakesItAway) {
  ASSERT_NO_FATAL_FAILURE(receive({{.type = kStrength, .value1 = 600, .value2 = 15}}));
  EXPECT_EQ(CDlgEquip::Instance()->vipAttribute(kStrength), 15u);
  // A bonus of 0 is no buff: the bar reports it ended.
  ASSERT_NO_FATAL_FAILURE(receive({{.type = kStrength, .value1 = 600, .value2 = 0}}));
  EXPECT_EQ(CDlgEquip::Instance()->vipAttribute(kStrength), 0u);
}

TEST_F(BufferServicesWiringTest, AVipMessageRedrawsTheInventorysPagesForItsRoom) {
  ASSERT_NO_FATAL_FAILURE(receive({{.type = CDlgItem::kVipInventoryRoom, .value1 = 45}}));
  EXPECT_FALSE(CDlgItem::isCreated()) << "no inventory is made for the message";
  ASSERT_NE(CDlgItem::Instance(), nullptr);
  ASSERT_NO_FATAL_FAILURE(receive({{.type = CDlgItem::kVipInventoryRoom, .value1 = 45}}));
  EXPECT_EQ(pagesEnabled(), (std::vector<bool>{true, true, false, false}));
  ASSERT_NO_FATAL_FAILURE(receive({{.type = CDlgItem::kVipInventoryRoom, .value1 = 120}}));
  EXPECT_EQ(pagesEnabled(), (std::vector<bool>{true, true, true, true}));
  // A message without entries clears every record: the base room alone.
  ASSERT_NO_FATAL_FAILURE(receive({}));
  EXPECT_EQ(pagesEnabled(), (std::vector<bool>{false, false, false, false}));
}

// The bank's extra room (VIP kind 10): its pages of 30 follow it.
TEST_F(BufferServicesWiringTest, AVipMessageRedrawsTheBanksPagesForItsRoom) {
  using client::dialogs::CDlgBank;
  ASSERT_NE(CDlgBank::Instance(), nullptr);
  const auto banksPages = [] {
    std::vector<bool> enabled;
    for (int box = 1; box < CDlgBank::kPageCount; ++box) {
      const auto* control = dynamic_cast<orvix::engine::Widget*>(
          CDlgBank::Instance()->findCtrl(("bank.checkbox." + std::to_string(box)).c_str()));
      enabled.push_back(control != nullptr && control->isEnabled());
    }
    return enabled;
  };
  ASSERT_NO_FATAL_FAILURE(receive({{.type = CDlgBank::kVipBankRoom, .value1 = 45}}));
  EXPECT_EQ(banksPages(), (std::vector<bool>{true, true, false, false}));
  ASSERT_NO_FATAL_FAILURE(receive({}));
  EXPECT_EQ(banksPages(), (std::vector<bool>{false, false, false, false}));
}

}  // namespace
}  // namespace client::shell
