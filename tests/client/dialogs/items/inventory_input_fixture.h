/*
 * Turns input on the inventory window into text that a test can compare. SetUp builds on the base
 * fixture, adds the extra item kinds, points the GUI at a window with scripted keys and connects
 * the neighbours' callbacks to note(). A test stocks the window through shownInventory(), sets
 * public state such as open, stallTakes or window_.held, and sends events through send() or
 * drop(). The callbacks read that state when they are called, so a change takes effect at the next
 * event. What the window did is then read from takeNoted(), the connection's requests, the hints
 * and the boxes.
 */
#pragma once
// The inventory window's input against recording neighbours: the headless
// inventory with two more item types (a tradable one and one that may not
// be dropped), a user, the interface's held keys through a window the test
// sets, and every receiver of the right click and the drop router filled
// with a recorder of its calls ("bank.deposit 3 255 1"). A drop event is
// built from two stand-in widgets whose place kinds the test names.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/equip_fixture.h"
#include "client/game/messages/inventory_messages.h"
#include "client/hud/common/input_box.h"
#include "inventory_fixture.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/msgbox.h"
#include "support/recording_window.h"

namespace client::dialogs::test {

inline constexpr uint32_t kTradable = 1201;  // stackable, trade flag 4
inline constexpr uint32_t kNoDrop = 1202;    // trade flag 0x80

// A window whose held keys the test sets.
class HeldKeysWindow : public orvix::test::RecordingWindow {
 public:
  HeldKeysWindow() : RecordingWindow(640, 480) {}
  // Answers from the set alone, so a key stays down over any number of events until the test
  // assigns a new set.
  bool IsKeyDown(int key) override { return held.count(key) != 0; }
  std::set<int> held;
};

class InventoryInputTest : public InventoryTest {
 protected:
  // The other Shift key is kShift + 1, which the tests use to show that either one opens the
  // split.
  static constexpr int kShift = 115;
  static constexpr int kCtrl = 117;

  void SetUp() override {
    InventoryTest::SetUp();
    // The new kinds are appended to the shared table, so the potion, sword and mercenary kinds
    // stay available beside them.
    std::vector<cvdata::test::TestItem> types = InventoryItemTable();
    cvdata::test::TestItem tradable = cvdata::test::ItemOfKind(kTradable, 0x1000, 20);
    tradable.flags = 4;
    cvdata::test::TestItem noDrop = cvdata::test::ItemOfKind(kNoDrop, 0, 1);
    noDrop.flags = 0x80;
    types.push_back(tradable);
    types.push_back(noDrop);
    writeData("item.bin", cvdata::test::itemBin(types));
    // Replaces the singleton with a fresh one after the file is written, so item records held from
    // an earlier table cannot hide the two added kinds.
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    cvdata::GetTextOutputs().messageBox = [this](const char* text) { boxes.push_back(text); };
    // The manager is given the address of a member, so TearDown has to take it back before the
    // fixture is destroyed.
    orvix::engine::GUIManager::instance().setRenderWindow(&window_);
    fillReceivers();
    // Lines logged during setup must not count in a test that counts error lines.
    log_.clear();
  }

  void TearDown() override {
    // Assigning nil removes a Lua global, so a dialog table installed by one test is not found
    // open by the next.
    runScript(
        "FmtExpExtract = nil FmtExpInject = nil ItemStrengthen = nil Ensure = nil "
        "LuaMouseOperationEvent = nil BeginnersGuide = nil dragAnswer = nil");
    orvix::engine::GUIManager::instance().setRenderWindow(nullptr);
    // The equipment dialog exists only where a test asked for its instance; it goes before the
    // base fixture is taken down.
    CDlgEquip::destroy();
    InventoryTest::TearDown();
  }

  // Every receiver records its call; the shown states and free slots are
  // the test's.
  void fillReceivers() {
    // The callbacks capture this, so they are valid only as long as the fixture lives. The part
    // names are captured as bare pointers, which works because string literals last for the whole
    // program.
    DialogNeighbours& n = Neighbours();
    auto shownOf = [this](const char* part) {
      return [this, part] { return open.count(part) != 0; };
    };
    n.disenchant.shown = shownOf("disenchant");
    n.disenchant.setSlot = [this](uint8_t s) { note("disenchant.set", s); };
    n.bank.shown = shownOf("bank");
    n.bank.item = [](uint8_t) { return nullptr; };
    // The receivers record and send nothing, so a test can also expect that the connection saw no
    // request.
    n.bank.requestDeposit = [this](uint8_t s, uint8_t t, uint8_t f) {
      note("bank.deposit", s, t, f);
    };
    n.bank.requestWithdraw = [this](uint8_t s, uint8_t t) { note("bank.withdraw", s, t); };
    n.bank.requestMove = [this](uint8_t s, uint8_t t) { note("bank.move", s, t); };
    // With currentPage answering 1 this gives 1 * 30 + 4 = 34, which is easy to tell from a 255 in
    // a recorded call.
    n.bank.findFreeSlot = [](int32_t page) { return page * 30 + 4; };
    n.bank.currentPage = [] { return 1; };
    n.container.shown = shownOf("container");
    n.container.hide = [this] { note("container.hide"); };
    n.stall.shown = shownOf("stall");
    n.stall.show = [this] { note("stall.show"); };
    n.stall.canOpen = [this] { return stallMayOpen; };
    n.stall.add = [this](uint8_t k, uint8_t s, int32_t p, uint8_t f) {
      // The call is noted before the answer is given, so an add that the stall refuses still
      // appears in the record.
      note("stall.add", k, s, p, f);
      return stallTakes;
    };
    n.stall.priceEntered = [this] { note("stall.price"); };
    n.stall.moveEntry = [this](uint8_t s, uint8_t t) { note("stall.move", s, t); };
    n.stall.movePetEntry = [this](uint8_t s, uint8_t t) { note("stall.movePet", s, t); };
    n.stall.returnEntry = [this](uint8_t s) { note("stall.return", s); };
    n.trade.shown = shownOf("trade");
    // A fixed answer, which is where the 2 in "trade.add 1 2" comes from.
    n.trade.firstFreeSlot = [] { return 2; };
    n.trade.addItem = [this](uint8_t s, int32_t p) { note("trade.add", s, p); };
    n.trade.removeItem = [this](uint8_t p) { note("trade.remove", p); };
    n.compositeBox.shown = shownOf("composite");
    n.compositeBox.add = [this](uint8_t s, uint8_t p) { note("composite.add", s, p); };
    n.compositeBox.returnEntry = [this](uint8_t p) { note("composite.return", p); };
    n.gemRemoval.shown = shownOf("gemRemoval");
    n.gemRemoval.add = [this](uint8_t s, uint8_t k) { note("gemRemoval.add", s, k); };
    n.gemRemoval.clearItem = [this] { note("gemRemoval.clear"); };
    n.mailWriting.shown = shownOf("mail");
    n.mailWriting.addAttachment = [this](uint8_t s, int32_t p, uint8_t f) {
      note("mail.attach", s, p, f);
    };
    n.mailWriting.removeAttachment = [this](uint8_t p) { note("mail.remove", p); };
    n.mailReading.takeAttachment = [this](uint8_t p) { note("mailReceive.take", p); };
    n.salePacket.take = [this](uint8_t k, uint8_t s, uint8_t p) { note("sale.take", k, s, p); };
    n.salePacket.priceEntered = [this] { note("sale.price"); };
    n.salePacket.returnEntry = [this](uint8_t p) { note("sale.return", p); };
    n.gamble.returnEntry = [this](uint8_t p) { note("gamble.return", p); };
    n.glassBall.take = [this](uint8_t p, uint8_t s, int32_t c) { note("glassBall.take", p, s, c); };
    n.home.shown = shownOf("home");
    n.home.depositItem = [this](uint8_t s, uint8_t t) { note("home.deposit", s, t); };
    n.home.withdrawItem = [this](uint8_t s, uint8_t t) { note("home.withdraw", s, t); };
    // Notes the page that was searched, then answers -1 for no free slot; a search therefore shows
    // up in the record even when nothing is deposited.
    n.home.findFreeSlot = [this](int32_t page) {
      note("home.freeSlot", page);
      return -1;
    };
    n.home.currentPage = [] { return 1; };
    n.npcShop.shown = shownOf("shop");
    // Does nothing and notes nothing, so closing the confirmation never shows up in an expected
    // list of calls.
    n.npcShop.closeSellConfirm = [] {};
    n.npcShop.sellItem = [this](uint8_t s) { note("shop.sell", s); };
    n.npcShop.buyBack = [this](uint8_t e, uint8_t s) { note("shop.buyBack", e, s); };
    n.npcShop.buy = [this](uint8_t e, uint8_t s, uint32_t c) { note("shop.buy", e, s, c); };
    n.npcShop.fixItem = [this](uint8_t s) { note("shop.fix", s); };
    n.chat.haveFocus = [this] { return chatFocused; };
    n.chat.addItemLink = [this](uint8_t k, uint8_t s) { note("chat.link", k, s); };
  }

  // Every value is widened to int64_t before printing, so a uint8_t of 255 reads "255" and an
  // int32_t of -1 reads "-1". Expected strings contain both, depending on the receiver's parameter
  // type.
  template <class... Values>
  void note(const std::string& name, Values... values) {
    std::string call = name;
    ((call += " " + std::to_string(static_cast<int64_t>(values))), ...);
    calls.push_back(call);
  }
  // Joins the calls in the order they came and empties the list, so each check sees only what
  // happened since the last one; no calls give "".
  std::string takeNoted() {
    std::string joined;
    for (const std::string& call : calls) joined += (joined.empty() ? "" : ", ") + call;
    calls.clear();
    return joined;
  }

  // The inventory shown, with the records given at their slots.
  CDlgItem& shownInventory(std::vector<zephrin::Item> records, int32_t room = 0) {
    CDlgItem& items = inventory(room);
    // Each record is written straight to the slot it names, before the window is shown. The slot
    // has to exist, since the pointer is dereferenced unchecked, and of two records with the same
    // slot the later one wins.
    for (const zephrin::Item& item : records) *items.GetInvItem(item.cSlot) = item;
    items.Show(true, false);
    // Showing the window may itself cause traffic, so both records start empty for the test's own
    // events.
    connection_.requests.clear();
    calls.clear();
    return items;
  }

  // Until this is called the game has no user, a state that the give button is tested in as well.
  cvgame::world::test::NotedUser& addUser() {
    auto* user = new cvgame::world::test::NotedUser(recorder_, "user", cvgame::world::bxMPID{1, 1});
    game_->setUser(user);
    return *user;
  }

  // The tests read the result as 2 for an event the window took, even if it only refused it, and 0
  // for one it left alone.
  int32_t send(CDlgItem& items, uint32_t type, orvix::engine::Widget* widget, uint32_t data1,
               uint32_t data2 = 0) {
    orvix::engine::GUIEvent record = event(type, widget, data1, data2);
    return items.ProcessMsg(&record);
  }
  // A cell of -1 becomes 0xFFFFFFFF in data1 and stands for a click on no item.
  int32_t click(CDlgItem& items, int32_t cell) {
    return send(items, orvix::engine::kEventClick, items.getCellGrid(),
                static_cast<uint32_t>(cell));
  }
  int32_t rightClick(CDlgItem& items, int32_t cell) {
    return send(items, orvix::engine::kEventRightClick, items.getCellGrid(),
                static_cast<uint32_t>(cell));
  }

  int32_t mouseOperation() const { return game_->getMouseOperation(); }
  bool inputBoxShown() const { return client::hud::CInputBox::isShow(); }

  // The stand-ins of the two ends of a drop, answering the kinds given.
  void placeDropEnds(uint8_t sourceKind, uint8_t targetKind) {
    // Two text widgets of the layout are borrowed as the ends of the drop. They are recognised by
    // address, so locate answers false for any other widget. The kinds are captured by value
    // because they are parameters and end with this call.
    sourceWidget_ = named("item.statictext.money");
    targetWidget_ = named("item.statictext.token");
    Neighbours().bank.locate = [=, this](orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                                         int32_t& position) {
      if (widget != sourceWidget_ && widget != targetWidget_) return false;
      code = widget == sourceWidget_ ? sourceKind : targetKind;
      position = cell;
      return true;
    };
  }
  int32_t drop(CDlgItem& items, uint8_t sourceKind, uint8_t source, uint8_t targetKind,
               uint8_t target) {
    placeDropEnds(sourceKind, targetKind);
    orvix::engine::GUIEvent record =
        event(orvix::engine::kEventDrop, targetWidget_, 0, (uint32_t{target} << 16) | source);
    // The event's own widget is the target and the source travels in data1Widget. Both cells share
    // data2, target in the upper half: source 3 and target 7 give 0x00070003.
    record.data1Widget = sourceWidget_;
    return items.dispatchItemDrop(&record);
  }

  // A request's bytes as its record encodes them.
  template <class Request>
  static std::vector<uint8_t> bytesOf(const Request& request) {
    // Expected bytes come from the message encoder, so tests name a request's fields instead of
    // spelling out its layout.
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(request, bytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  static std::vector<uint8_t> moveBytes(uint8_t from, uint8_t to, uint16_t count) {
    cvgame::msg::ItemMoveRequest move;
    move.from = from;
    move.to = to;
    move.count = count;
    return bytesOf(move);
  }

  // Holds the names given to shownOf, such as "gemRemoval"; a name not used there opens nothing.
  std::set<std::string> open;
  std::vector<std::string> calls;
  std::vector<std::string> boxes;
  bool stallMayOpen = false;
  bool stallTakes = true;
  bool chatFocused = false;
  HeldKeysWindow window_;

 private:
  orvix::engine::Widget* sourceWidget_ = nullptr;
  orvix::engine::Widget* targetWidget_ = nullptr;
};

}  // namespace client::dialogs::test
