#pragma once
// The headless gamble shop and glass-ball trade beside the headless
// inventory: their layouts in the GUI folder, the goods file
// "gamable.xml" in the data folder as each test writes it, an icon table
// whose pictures are named after the icon, glass balls (item 60000) in
// the item table, the shop's string keys, and the user in the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/data/icon_res.h"
#include "client/data/string_res.h"
#include "client/dialogs/items/gamble_shop.h"
#include "client/dialogs/items/glassball_trade.h"
#include "inventory_fixture.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/msgbox.h"

namespace client::dialogs::test {

inline std::string GambleLayout() {
  LayoutControl window{"window", "gamable", {300, 100, 200, 120}, {}, "", "default"};
  window.children.push_back({"cell", "gamable.cell.good", {10, 10, 180, 80}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string GlassBallLayout() {
  LayoutControl window{"window", "tradeglassball", {300, 240, 120, 80}, {}, "", "default"};
  window.children.push_back({"cell", "tradeglassbal.cell.good", {10, 10, 40, 40}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

// Icon N is the picture "/icons/N.png".
inline std::string GambleIcons() {
  std::string text = "<icons>";
  for (int id : {7, 8, 9, 11})
    text += "<icon id=\"" + std::to_string(id) + "\" file=\"/icons/" + std::to_string(id) +
            ".png\" rect=\"0,0,20,20\"/>";
  return text + "</icons>";
}

// Three goods, the second without a price: the shop keeps two.
inline constexpr const char* kThreeGoods =
    "<root>"
    "<good icon=\"7\" price=\"5\"><prompt value=\"red\"/><prompt value=\"blue\"/>"
    "<prompt value=\"green\"/></good>"
    "<good icon=\"8\"><prompt value=\"lost\"/></good>"
    "<good icon=\"9\" price=\"12\"/>"
    "</root>";

class GambleTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("gamable.xml", GambleLayout());
    writeLayout("tradeglassball.xml", GlassBallLayout());
    std::vector<cvdata::test::TestItem> table = InventoryItemTable();
    cvdata::test::TestItem balls = cvdata::test::ItemOfKind(DlgGamable::kGlassBall, 0x1000, 999);
    table.push_back(balls);
    writeData("item.bin", cvdata::test::itemBin(table));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    writeData("icon.xml", GambleIcons());
    cvdata::CIconRes::instance().Unload();
    writeData("stringres.xml",
              "<root><string id=\"STRING_GAMABLE_PRICE\" str=\"Price: %s\"/>"
              "<string id=\"STRING_GAMABLE_BUY\" str=\"Buy it?\"/>"
              "<string id=\"STRING_GAMABLE_NOGLASS\" str=\"Too few glass balls\"/>"
              "<string id=\"STRING_ITEM_FULL\" str=\"The bag is full\"/></root>");
    cvdata::StringRes::instance().load();
    user_ = new cvgame::world::test::NotedUser(recorder_, "user", {1, 1});
    game_->setUser(user_);
  }

  void TearDown() override {
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CDlgMgr::instance().destroyDialog(orvix::engine::CMsgBox::openBoxes().back());
    DlgGamable::destroy();
    DlgTradeGlassball::destroy();
    FillGambleNeighbours(false);
    cvdata::CIconRes::instance().Unload();
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    InventoryTest::TearDown();
  }

  // The shop bound over the goods file's text (none: no file).
  DlgGamable& shop(const char* goods = kThreeGoods) {
    if (goods != nullptr) writeData("gamable.xml", goods);
    DlgGamable& dialog = *DlgGamable::Instance();
    connection_.requests.clear();
    return dialog;
  }
  // count glass balls in slot 0 (none for 0) and the first free slots
  // filled up to `taken` slots.
  void holdBalls(int32_t count, int32_t taken = 1) {
    CDlgItem& items = inventory();
    if (count > 0)
      *items.GetInvItem(0) = record(DlgGamable::kGlassBall, 0, static_cast<uint16_t>(count));
    for (int32_t slot = 1; slot < taken; ++slot)
      *items.GetInvItem(static_cast<uint8_t>(slot)) =
          record(kPotion, static_cast<uint8_t>(slot), 1);
  }
  static orvix::engine::GUIEvent cellEvent(uint32_t type, orvix::engine::Widget* cell,
                                           int32_t index, int32_t x = 0, int32_t y = 0) {
    orvix::engine::GUIEvent e;
    e.type = type;
    e.widget = cell;
    e.data1 = static_cast<uint32_t>(index);
    e.data2 = static_cast<uint32_t>(x & 0xFFFF) | static_cast<uint32_t>(y) << 16;
    return e;
  }
  // The texts of the open boxes with their button sets, oldest first.
  static std::vector<std::string> boxes() {
    std::vector<std::string> texts;
    for (const orvix::engine::CMsgBox* box : orvix::engine::CMsgBox::openBoxes())
      texts.push_back(std::string(box->text().begin(), box->text().end()) + " / " +
                      std::to_string(box->buttons()));
    return texts;
  }
  static std::vector<std::string> lines(const orvix::engine::SuPrompt& content) {
    std::vector<std::string> out;
    for (const orvix::engine::SuPrompt::Line& line : content.lines)
      out.emplace_back(line.text.begin(), line.text.end());
    return out;
  }
  static std::string priceLine(uint32_t price) {
    std::string coins;
    cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(price), coins,
                                                 DlgGamable::kPriceIconSize);
    return "Price: " + coins;
  }

  cvgame::world::test::NotedUser* user_ = nullptr;
};

}  // namespace client::dialogs::test
