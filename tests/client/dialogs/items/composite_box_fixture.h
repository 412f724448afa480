#pragma once
// The headless composite box beside the headless inventory: its layout
// ("compositeBox.xml", written here, optionally without one control), the
// user with money, item types for every mode (equipment, a mount, the
// materials, luck, protection and evolution items), the box's neighbour
// parts and script points filled, and the rate and price formulas as
// script functions that record their inputs and answer what a test sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/dialogs/items/composite_box.h"
#include "client/game/messages/inventory_messages.h"
#include "inventory_fixture.h"

namespace client::dialogs::test {

inline constexpr uint32_t kBoxArmour = 2001;        // equipment, level 10, next level 7
inline constexpr uint32_t kBoxSealedArmour = 2002;  // equipment forbidding holes, gems, upgrades
inline constexpr uint32_t kBoxMount = 2003;         // a mount
inline constexpr uint32_t kBoxNoFixArmour = 2004;   // equipment that cannot be repaired
inline constexpr uint32_t kBoxQualityStone = 2010;  // function 61, Y 7
inline constexpr uint32_t kBoxHoleDrill = 2011;     // function 62, Y 7
inline constexpr uint32_t kBoxGem = 2012;           // function 63, Y 0
inline constexpr uint32_t kBoxLuckCharm = 2013;     // function 96, X 20
inline constexpr uint32_t kBoxLuckStone = 2014;     // functions 96 (X 30) and 61 (Y 7)
inline constexpr uint32_t kBoxWrongStone = 2015;    // function 61, Y 8
inline constexpr uint32_t kBoxGuard = 2016;         // function 132, X 9
inline constexpr uint32_t kBoxRepairKit = 2017;     // function 70
inline constexpr uint32_t kBoxHorseFeed = 2018;     // function 419
inline constexpr uint32_t kBoxCord = 2019;          // function 91
inline constexpr uint32_t kBoxBook = 2020;          // function 92
inline constexpr uint32_t kBoxEvolution16290 = 16290;

inline std::vector<cvdata::test::TestItem> CompositeItemTable() {
  std::vector<cvdata::test::TestItem> types = InventoryItemTable();
  auto add = [&](uint32_t id, uint32_t bits, uint16_t count) -> cvdata::test::TestItem& {
    types.push_back(cvdata::test::ItemOfKind(id, bits, count));
    types.back().icon = static_cast<uint16_t>(id % 100);
    return types.back();
  };
  auto withFunction = [](cvdata::test::TestItem& type, int index, uint16_t f, uint32_t x,
                         uint32_t y) {
    type.func[index] = f;
    type.x[index] = x;
    type.y[index] = y;
  };
  cvdata::test::TestItem& armour = add(kBoxArmour, 0x2, 100);
  armour.level = 10;
  armour.nextLevel = 7;
  add(kBoxSealedArmour, 0x2, 100).rare = 0x7;
  add(kBoxMount, 0x800, 100).nextLevel = 7;
  add(kBoxNoFixArmour, 0x2, 100).flags = 0x800;
  withFunction(add(kBoxQualityStone, 0, 1), 0, 61, 0, 7);
  withFunction(add(kBoxHoleDrill, 0, 1), 0, 62, 0, 7);
  withFunction(add(kBoxGem, 0, 1), 0, 63, 0, 0);
  withFunction(add(kBoxLuckCharm, 0, 1), 0, 96, 20, 0);
  cvdata::test::TestItem& luckStone = add(kBoxLuckStone, 0, 1);
  withFunction(luckStone, 0, 96, 30, 0);
  withFunction(luckStone, 1, 61, 0, 7);
  withFunction(add(kBoxWrongStone, 0, 1), 0, 61, 0, 8);
  withFunction(add(kBoxGuard, 0, 1), 0, 132, 9, 0);
  withFunction(add(kBoxRepairKit, 0, 1), 0, 70, 0, 0);
  withFunction(add(kBoxHorseFeed, 0, 1), 0, 419, 0, 0);
  withFunction(add(kBoxCord, 0, 1), 0, 91, 2, 0);
  withFunction(add(kBoxBook, 0, 1), 0, 92, 0, 0);
  for (uint32_t id = CDlgCompositeBox::kFirstEvolutionItem;
       id <= CDlgCompositeBox::kLastEvolutionItem; ++id)
    add(id, 0, 1);
  return types;
}

// The box's controls; the one named in skip is left out.
inline std::string CompositeBoxLayout(const std::string& skip = "") {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "compositeBox", {300, 100, 260, 260}, {}, "", "default"};
  auto add = [&](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    if (id == skip) return;
    window.children.push_back({type, id, rect, {}, "", ""});
  };
  add("label", "compositeBox.title", {10, 8, 240, 16});
  add("cell", "compositeBox.cell.item", {10, 30, 120, 40});
  if (skip != "compositeBox.cell.item")
    window.children.back().attributes = {{"cellwidth", "36"}, {"cellheight", "36"}, {"count", "3"}};
  add("cell", "compositeBox.cell.result", {180, 30, 40, 40});
  add("label", "compositeBox.plussign", {50, 74, 16, 16});
  add("label", "compositeBox.celltip1", {10, 92, 40, 16});
  add("label", "compositeBox.celltip2", {50, 92, 40, 16});
  add("label", "compositeBox.celltip3", {90, 92, 40, 16});
  add("label", "compositeBox.label.priceName", {10, 112, 60, 16});
  add("label", "compositeBox.statictext.price", {80, 112, 100, 16});
  add("label", "compositeBox.statictext.successrateS", {10, 132, 60, 16});
  add("label", "compositeBox.statictext.successrate", {80, 132, 100, 16});
  add("editlog", "compositeBox.editlog.desc", {10, 152, 240, 60});
  add("button", "compositeBox.button.ok", {40, 220, 60, 24});
  add("button", "compositeBox.button.cancel", {140, 220, 60, 24});
  return orvix::test::WriteAttributeLayout({window});
}

inline const char* const kCompositeControls[] = {
    "compositeBox.title",
    "compositeBox.cell.item",
    "compositeBox.cell.result",
    "compositeBox.plussign",
    "compositeBox.celltip1",
    "compositeBox.celltip2",
    "compositeBox.celltip3",
    "compositeBox.label.priceName",
    "compositeBox.statictext.price",
    "compositeBox.statictext.successrateS",
    "compositeBox.statictext.successrate",
    "compositeBox.editlog.desc",
    "compositeBox.button.ok",
    "compositeBox.button.cancel",
};

// The formulas of the box as script functions: each records its name and
// inputs in "formulaCalls" and answers the global of its name in
// "answers" (a function there is called: it may raise).
inline constexpr const char* kCompositeFormulaStub = R"(
formulaCalls = {}
answers = {}
local function formula(name)
  _G[name] = function(...)
    local parts = {name}
    for _, v in ipairs({...}) do table.insert(parts, tostring(v)) end
    table.insert(formulaCalls, table.concat(parts, " "))
    local answer = answers[name]
    if type(answer) == "function" then return answer() end
    return answer or 0
  end
end
for _, name in ipairs({"formula_upgrade_quality_success_rate", "formula_upgrade_quality_price",
    "formula_make_hole_success_rate", "formula_make_hole_price", "formula_embed_success_rate",
    "formula_embed_price", "formula_remove_gem_price", "formula_pet_compound_price"}) do
  formula(name)
end
quality = 0
ItemManager.getItemExtraQuality = function(slot) return quality end
)";

class CompositeBoxTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("compositeBox.xml", CompositeBoxLayout());
    writeData("item.bin", cvdata::test::itemBin(CompositeItemTable()));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    runScript(kCompositeFormulaStub);
    user_ = new cvgame::world::test::NotedUser(recorder_, "user", {1, 1});
    game_->setUser(user_);
    setMoney(1000);
    FillCompositeBoxNeighbours(true);
    log_.clear();
  }

  void TearDown() override {
    FillCompositeBoxNeighbours(false);
    CDlgCompositeBox::destroy();
    runScript("formulaCalls = nil answers = nil quality = nil");
    InventoryTest::TearDown();
  }

  void setMoney(int32_t money) { game_->userRecord()->dwGold = money; }

  // The inventory holding the records and the box shown in the mode.
  CDlgCompositeBox& boxWith(int32_t mode, const std::vector<zephrin::Item>& records = {}) {
    CDlgItem& items = inventory();
    for (const zephrin::Item& item : records) *items.GetInvItem(item.cSlot) = item;
    CDlgCompositeBox* box = CDlgCompositeBox::Instance();
    EXPECT_NE(box, nullptr);
    box->Show(true, false);
    box->setMode(mode);
    connection_.requests.clear();
    hints.clear();
    return *box;
  }
  static zephrin::Item holed(uint32_t id, uint8_t slot, std::array<uint16_t, 4> holes) {
    zephrin::Item item = record(id, slot, 50);
    for (uint32_t i = 0; i < 4; ++i) item.setHole(i, holes[i]);
    return item;
  }
  bool locked(uint8_t slot) const { return CDlgItem::Instance()->isInvItemLocked(slot); }
  std::string rateText(const CDlgCompositeBox& box) const {
    return box.successRateText() != nullptr ? box.successRateText()->getCaption() : "(none)";
  }
  std::string priceText(const CDlgCompositeBox& box) const {
    return box.priceText() != nullptr ? box.priceText()->getCaption() : "(none)";
  }

  cvgame::world::test::NotedUser* user_ = nullptr;
};

}  // namespace client::dialogs::test
