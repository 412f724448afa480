/*
 * Builds a mall layout from a table of controls and drives the dialog with encoded replies and GUI
 * events. MallTest writes that layout in SetUp, before a test body asks for the mall; openMall
 * then feeds a balance reply, and sendPage the goods. Requests and log lines land in recorders
 * inherited from InventoryTest. Boxes, the static sources and the mall are process-wide, so
 * TearDown resets them before the inherited teardown runs.
 */
#pragma once
// The headless item mall beside the headless inventory: "item_mall.xml"
// with every bound control (or without one), the page builder's pages
// sent as the server's replies, the mall's message boxes read back.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/dialogs/items/dlg_item_mall.h"
#include "client/game/messages/mall_messages.h"
#include "inventory_fixture.h"
#include "item_mall_pages.h"
#include "orvix/engine/gui/msgbox.h"

namespace client::dialogs::test {

// The layout's controls (type, name, rectangle).
struct MallControl {
  std::string type;
  std::string id;
  std::array<int32_t, 4> rect;
};
inline std::vector<MallControl> MallControls() {
  std::vector<MallControl> controls = {
      {"button", "mall.button.preview.rotateleft", {10, 300, 30, 20}},
      {"button", "mall.button.preview.rotateright", {50, 300, 30, 20}},
      {"button", "mall.button.preview.revert", {90, 300, 30, 20}},
      {"button", "mall.button.cart.recharge", {10, 480, 60, 20}},
      {"button", "mall.button.cart.clear", {80, 480, 60, 20}},
      {"button", "mall.button.cart.buy", {150, 480, 60, 20}},
      {"button", "mall.button.itemlist.pageup", {300, 480, 40, 20}},
      {"button", "mall.button.itemlist.pagedown", {400, 480, 40, 20}},
      {"button", "mall.button.itemlist.exit", {700, 480, 40, 20}},
      {"cell", "mall.cell.itemlist.item", {300, 40, 80, 400}},
      {"cell", "mall.cell.cart.container", {10, 340, 280, 40}},
      {"label", "mall.label.itemlist.page", {350, 480, 40, 20}},
      {"window", "mall.window.preview", {10, 40, 280, 250}},
  };
  // The five cost labels share one rectangle, so a test has to tell them apart by id, not by
  // position.
  for (const char* cost : {"needPrice", "needBonus", "remainPrice", "remainBonus", "addBonus"})
    controls.push_back({"label", std::string("mall.cost.") + cost, {10, 400, 60, 16}});
  // One row of labels per good of a page, 40 apart: row 3 sits at y = 40 + 40 * 3 = 160.
  for (int s = 0; s < 10; ++s) {
    const std::string n = std::to_string(s);
    for (const char* text : {"name", "price", "Nowprice", "bonus", "Givebonus"})
      controls.push_back(
          {"label", std::string("mall.label.itemlist.") + text + n, {390, 40 + 40 * s, 60, 16}});
    // This second column has ids without the "itemlist." part, so "mall.label.price3" and
    // "mall.label.itemlist.price3" are two different controls.
    for (const char* caption : {"price", "Nowprice", "bonus", "Givebonus"})
      controls.push_back(
          {"label", std::string("mall.label.") + caption + n, {460, 40 + 40 * s, 60, 16}});
  }
  for (int c = 0; c < 12; ++c)
    controls.push_back({"checkbox",
                        "mall.checkbox.itemlist.type" + std::to_string(c),
                        {300 + 36 * c, 10, 34, 20}});
  return controls;
}

// The layout with every control; `without` leaves one out.
inline std::string MallLayout(const std::string& without = "") {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "mall", {10, 10, 760, 520}, {}, "", "default"};
  // The id must match exactly. A misspelt one drops nothing, and a test of an absent control would
  // then run on the full layout.
  for (const MallControl& control : MallControls())
    if (control.id != without) window.children.push_back({control.type, control.id, control.rect});
  return orvix::test::WriteAttributeLayout({window});
}

class MallTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("item_mall.xml", MallLayout());
    // Open boxes are kept in a static list, so one left by an earlier test would turn up in
    // boxTexts().
    closeBoxes();
  }
  void TearDown() override {
    closeBoxes();
    // A test's source or clock may capture its local variables by reference, and those are gone by
    // now. Left installed, a later mall would read through them.
    CItemMall::SetServerIndexSource(nullptr);
    CItemMall::SetPreviewClock(nullptr);
    CItemMall::destroy();
    InventoryTest::TearDown();
  }

  static void closeBoxes() {
    // The list is asked again on each turn because destroying a box changes it. The loop ends only
    // if destroyDialog takes the box out of the list at once.
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CDlgMgr::instance().destroyDialog(orvix::engine::CMsgBox::openBoxes().back());
  }
  // The texts of the open boxes, oldest first.
  static std::vector<std::string> boxTexts() {
    std::vector<std::string> texts;
    for (const orvix::engine::CMsgBox* box : orvix::engine::CMsgBox::openBoxes())
      texts.emplace_back(box->text().begin(), box->text().end());
    return texts;
  }

  // The mall opened by a balance reply, its page request forgotten.
  CItemMall& openMall(int32_t points = 1000, int32_t bonus = 50) {
    CItemMall& mall = *CItemMall::Instance();
    const cvgame::msg::Bytes reply = bytesOf(cvgame::msg::MallAccount{points, bonus});
    mall.OnA2CQueryAccount(reply.data(), static_cast<uint32_t>(reply.size()));
    // Cleared after the reply, not before, so that later checks see only what the test itself
    // causes.
    connection_.requests.clear();
    log_.clear();
    return mall;
  }
  void sendPage(CItemMall& mall, const cvgame::msg::MallPage& page) {
    const cvgame::msg::Bytes bytes = mall_test::pageBytes(page);
    mall.OnA2CQueryMallItem(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  template <class Message>
  static cvgame::msg::Bytes bytesOf(const Message& message) {
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(message, bytes);
    return bytes;
  }
  template <class Message>
  static std::vector<uint8_t> requestOf(const Message& message) {
    const cvgame::msg::Bytes bytes = bytesOf(message);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  int32_t send(orvix::engine::CDlgBase& dialog, uint32_t type, orvix::engine::Widget* widget,
               uint32_t data1 = 0, uint32_t data2 = 0) {
    // The record is a local and valid only during ProcessMsg. The event goes straight to the
    // dialog with the widget given, so no position is looked up.
    orvix::engine::GUIEvent record = event(type, widget, data1, data2);
    return dialog.ProcessMsg(&record);
  }
  static std::string caption(const orvix::engine::Widget* widget) {
    // The placeholder keeps an absent control apart from one whose caption is empty.
    return widget != nullptr ? widget->getCaption() : "<none>";
  }
};

}  // namespace client::dialogs::test
