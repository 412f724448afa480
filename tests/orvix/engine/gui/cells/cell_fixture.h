#pragma once
// Fixture of the item cell grid's tests: the toolkit's test fixture with
// the twelve-part cell style loaded, grids made in it, items put into
// slots with texture names that tell the slot, and the pointer driven
// through the manager's input entries with the test clock between events.
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_style.h"
#include "support/cell_style_fixture.h"
#include "support/gui_test_fixture.h"

namespace orvix::test {

class CellTest : public GuiTest {
 public:
  using GridRef = orvix::utils::AutoRef<orvix::engine::GUI_cell>;

  void SetUp() override {
    GuiTest::SetUp();
    orvix::engine::GUIStyleMgr::instance().loadGUIStyleText(CellStyleXml());
  }

  void TearDown() override {
    orvix::engine::SetGUIScale(1.0f);
    GuiTest::TearDown();
  }

  // A grid with the "items" style at rect with cells of cell x cell pixels.
  GridRef makeGrid(const char* name, std::vector<int32_t> rect, int32_t cell, int32_t count,
                   int32_t colSpacing = 0, int32_t rowSpacing = 0) {
    GridRef grid = make<orvix::engine::GUI_cell>("cell", std::move(rect), nullptr, 3, name);
    grid->setStyle("items");
    grid->setItemSize(cell, cell);
    grid->setItemCount(count);
    grid->setColSpacing(colSpacing);
    grid->setRowSpacing(rowSpacing);
    grid->setAcceptDrag(true);
    grid->updateLayout();
    grid->placeItems();
    return grid;
  }

  // An item whose texture names the grid and the slot.
  static bool put(orvix::engine::GUI_cell* grid, int32_t slot, int32_t count = 1,
                  bool showCount = true) {
    const std::string texture = std::string(grid->GetObjectName()) + "_" + std::to_string(slot);
    static const int32_t kIcon[4] = {0, 0, 32, 32};
    static const int32_t kUseIcon[4] = {-1, -1, -1, -1};
    return grid->setItem(texture.c_str(), kIcon, count, showCount, slot, kUseIcon, 0);
  }

  // The screen point at the centre of a visible slot's cell.
  static void cellCentre(orvix::engine::GUI_cell* grid, int32_t slot, int32_t* x, int32_t* y) {
    const auto& cells = grid->getCellPositions();
    const auto& cell = cells.at(static_cast<size_t>(slot - grid->getFirstVisible()));
    *x = cell.first + grid->getCellWidth() / 2;
    *y = cell.second + grid->getCellHeight() / 2;
    grid->clientToScreen(x, y);
  }

  // The slots of the grid's items in order, with their texture names.
  static std::string itemsOf(const orvix::engine::GUI_cell* grid) {
    std::string out;
    for (const auto& [slot, item] : grid->items())
      out += std::to_string(slot) + ":" + item->getImageName() + " ";
    return out;
  }

  // The drained events as "type(data1,data2)@widget" with signed data.
  std::string eventText() {
    std::string out;
    for (const SeenEvent& event : drain())
      out += std::to_string(event.type) + "(" + std::to_string(static_cast<int32_t>(event.data1)) +
             "," + std::to_string(static_cast<int32_t>(event.data2)) + ")@" + event.widget + " ";
    return out;
  }

  // The drained event types other than enter and leave.
  std::vector<uint32_t> protocolTypes() {
    std::vector<uint32_t> types;
    for (uint32_t type : drainTypes())
      if (type != orvix::engine::kEventMouseEnter && type != orvix::engine::kEventMouseLeave)
        types.push_back(type);
    return types;
  }
};

}  // namespace orvix::test
