#pragma once
// The headless player trade beside the headless inventory: the sample
// set's layout ("tradeplayer.xml") in the GUI folder, the user {1, 1} and
// the partner "ann" {43, 1} in view, tradable item types, the trade's
// messages linked into the message table, the game's dialog port
// answering the trade group as the client's does, the inventory's trade
// part filled and the trade's "ItemManager" and "CallBack" functions
// recording their calls.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/dialogs/items/dlg_trade_player.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/trade_messages.h"
#include "client/game/world/game_dialog_port.h"
#include "inventory_fixture.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs::test {

namespace trade_msg = cvgame::msg;

inline constexpr cvgame::world::bxMPID kTradeUserId{1, 1};
inline constexpr cvgame::world::bxMPID kPartnerId{43, 1};
inline constexpr trade_msg::Mpid kUserSide{{1, 1}};
inline constexpr trade_msg::Mpid kPartnerSide{{43, 1}};

// The trade's script functions and the item check, recording their calls;
// "tradable" answers the item check (true unless a test sets it), "bind"
// the bind state of every slot.
inline constexpr const char* kTradeScriptStub = R"(
tradable = true
bind = 0
ItemManager.clearTradeItemDlg = function() table.insert(calls, "clearTrade") end
ItemManager.delTradeTargetItem = function(slot) table.insert(calls, "delTarget " .. slot) end
ItemManager.setTradTargetItemEnchantPrompt = function(slot)
  table.insert(calls, "targetPrompt " .. slot)
end
ItemManager.getItemExtraBind = function(slot) return bind end
CallBack = { canItemTrade = function(actor, slot) return tradable end }
)";

inline std::string SampleTradeLayout() {
  std::ifstream in(std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/gui/tradeplayer.xml");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game's dialog port with the trade group answered by the trade.
class TradePort : public cvgame::world::GameDialogPort {
 public:
  bool setRequestBox(orvix::engine::CMsgBox* box) override {
    return TradePlayerPortSetRequestBox(box);
  }
  bool prepareTrade(const std::string& userName, const std::string& partnerName,
                    const orvix::kernel::bxMPID& partner) override {
    return TradePlayerPortPrepare(userName, partnerName, partner);
  }
  void showPlayerTrade() override { TradePlayerPortShow(); }
  bool inventoryShown() override { return CDlgItem::isShow(); }
};

class TradePlayerTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    const std::string layout = SampleTradeLayout();
    ASSERT_FALSE(layout.empty());
    writeLayout("tradeplayer.xml", layout);
    std::vector<cvdata::test::TestItem> types = InventoryItemTable();
    // Potions and swords may be traded; the rest may not.
    for (cvdata::test::TestItem& type : types)
      if (type.id == kPotion || type.id == kSword) type.flags |= 0x4;
    writeData("item.bin", cvdata::test::itemBin(types));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    // The captions name their keys.
    std::string strings = "<root><string id=\"TRADEPLAYER_TITLE\" str=\"Trade with %s\"/>";
    for (const char* key : {"TRADE_GOODS_CONFIRMED", "TRADE_GOODS_NOT_CONFIRM", "TRADE_CONFIRMED",
                            "TRADE_NOT_CONFIRM"})
      strings += std::string("<string id=\"") + key + "\" str=\"" + key + "\"/>";
    writeData("stringres.xml", strings + "</root>");
    cvdata::StringRes::instance().load();
    runScript(kTradeScriptStub);
    user_ = new cvgame::world::test::NotedUser(recorder_, "user", kTradeUserId);
    game_->setUser(user_);
    partner_ = new cvgame::world::test::NotedPlayer(recorder_, "ann", kPartnerId);
    game_->addPlayer(partner_);
    LinkTradePlayerMessages(true);
    FillTradePlayerNeighbours(true);
    DialogNeighbours& neighbours = Neighbours();
    neighbours.friends.addTempFriend = [this](uint32_t id, const std::string& name, int32_t reason,
                                              int32_t level, int32_t classes, int32_t sex) {
      friends.push_back(name + " " + std::to_string(id) + " " + std::to_string(reason) + " " +
                        std::to_string(level) + " " + std::to_string(classes) + " " +
                        std::to_string(sex));
    };
    log_.clear();
  }

  void TearDown() override {
    LinkTradePlayerMessages(false);
    CDlgTradePlayer::destroy();
    runScript("CallBack = nil tradable = nil bind = nil");
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    InventoryTest::TearDown();
  }

  void adjustServices(cvgame::world::GameServices& services) override {
    services.dialogPort = &port_;
  }

  // The inventory holding the records, and the trade started with ann
  // through the game's 174.
  CDlgTradePlayer& trading(std::vector<zephrin::Item> records = {}) {
    CDlgItem& items = inventory();
    for (const zephrin::Item& item : records) *items.GetInvItem(item.cSlot) = item;
    const std::vector<uint8_t> start = EncodedOf(trade_msg::TradeStart{.partner = kPartnerSide});
    EXPECT_EQ(handle(trade_msg::kTradeStart, start), 0);
    CDlgTradePlayer* trade = CDlgTradePlayer::existing();
    EXPECT_NE(trade, nullptr);
    connection_.requests.clear();
    log_.clear();
    return *trade;
  }

  template <class Message>
  static std::vector<uint8_t> EncodedOf(const Message& message) {
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(message, bytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  // The trade's messages through their rows of the message table (0 when
  // handled), the game's own through the game.
  int handle(uint16_t id, const std::vector<uint8_t>& bytes) {
    const auto size = static_cast<uint32_t>(bytes.size());
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    if (row != nullptr && row->target == cvgame::handlers::Target::CDlgTradePlayer)
      return cvgame::handlers::processRow(*row, nullptr, bytes.data(), size) ? 0 : -1;
    return game_->handleMessage(id, nullptr, bytes.data(), size);
  }
  // The message through the message table, cut to keep bytes when given.
  template <class Message>
  int deliver(const Message& message, size_t keep = SIZE_MAX) {
    std::vector<uint8_t> bytes = EncodedOf(message);
    if (keep < bytes.size()) bytes.resize(keep);
    return handle(Message::kId, bytes);
  }
  // A side's item record in the trade slot as the server sends it.
  static trade_msg::TradePlayerAddItem offered(const trade_msg::Mpid& side, uint8_t slot,
                                               uint8_t place, const zephrin::Item& item) {
    trade_msg::TradePlayerAddItem message{.owner = side, .inventorySlot = slot, .tradeSlot = place};
    zephrin::CompactItem compact{};
    const int32_t size = item.encode(compact, false);
    message.record.assign(compact.begin(), compact.begin() + size);
    return message;
  }
  static trade_msg::TradePlayerConfirmGoods goods(const trade_msg::Mpid& side, uint8_t confirmed) {
    return {.owner = side, .confirmed = confirmed};
  }
  static trade_msg::TradePlayerConfirm finalConfirm(const trade_msg::Mpid& side,
                                                    uint8_t confirmed) {
    return {.owner = side, .confirmed = confirmed};
  }

  int32_t send(orvix::engine::CDlgBase& dialog, uint32_t type, orvix::engine::Widget* widget,
               uint32_t data1 = 0, uint32_t data2 = 0) {
    orvix::engine::GUIEvent record = event(type, widget, data1, data2);
    return dialog.ProcessMsg(&record);
  }
  // An inventory cell of the page shown dropped on a cell of the trade.
  int32_t dropFromInventory(orvix::engine::Widget* target, uint8_t cell, uint8_t targetCell) {
    orvix::engine::GUIEvent record =
        event(orvix::engine::kEventDrop, target, 0, (uint32_t{targetCell} << 16) | cell);
    record.data1Widget = CDlgItem::Instance()->getCellGrid();
    return CDlgTradePlayer::existing()->ProcessMsg(&record);
  }

  static std::string captionOf(const orvix::engine::Widget* widget) {
    return widget != nullptr ? widget->getCaption() : "(none)";
  }
  // "red", "green" or the colour's four values.
  static std::string colourOf(const orvix::engine::Widget* widget) {
    int32_t colour[4] = {};
    if (widget == nullptr || !widget->getTextColorSlot(0, colour)) return "(none)";
    if (colour[0] == 255 && colour[1] == 0 && colour[2] == 0 && colour[3] == 255) return "red";
    if (colour[0] == 0 && colour[1] == 255 && colour[2] == 0 && colour[3] == 255) return "green";
    return std::to_string(colour[0]) + "," + std::to_string(colour[1]) + "," +
           std::to_string(colour[2]) + "," + std::to_string(colour[3]);
  }
  // The four flags as "SG TG SC TC" of 0s and 1s.
  static std::string flagsOf(const CDlgTradePlayer& trade) {
    return std::to_string(trade.selfGoodsConfirmed()) +
           std::to_string(trade.targetGoodsConfirmed()) + std::to_string(trade.selfConfirmed()) +
           std::to_string(trade.targetConfirmed());
  }

  cvgame::world::test::NotedUser* user_ = nullptr;
  cvgame::world::test::NotedPlayer* partner_ = nullptr;
  std::vector<std::string> friends;
  TradePort port_;
};

}  // namespace client::dialogs::test
