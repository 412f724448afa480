// The gamble shop's and the glass-ball trade's ways in: the game's dialog
// points, their cells as the inventory's drop router finds them, and the
// router's hand-overs.
#include <cstdint>

#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/gamble_shop.h"
#include "client/dialogs/items/glassball_trade.h"

namespace client::dialogs {

namespace {

// The location codes of the two cells.
constexpr uint8_t kLocationGamble = 7;
constexpr uint8_t kLocationGlassBall = 8;

bool locateGambleGrid(const orvix::engine::GUI_cell* grid, uint8_t kind,
                      orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                      int32_t& position) {
  if (grid == nullptr || widget == nullptr || widget != grid) return false;
  code = kind;
  position = cell;
  return true;
}

bool locateGambleCell(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                      int32_t& position) {
  const DlgGamable* shop = DlgGamable::existing();
  return shop != nullptr &&
         locateGambleGrid(shop->goodsCell(), kLocationGamble, widget, cell, code, position);
}

bool locateGlassBallCell(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                         int32_t& position) {
  const DlgTradeGlassball* window = DlgTradeGlassball::existing();
  return window != nullptr &&
         locateGambleGrid(window->goodsCell(), kLocationGlassBall, widget, cell, code, position);
}

}  // namespace

bool GambleDialogCall(std::string_view name, std::string_view operation, int64_t /*value*/,
                      int64_t& answer) {
  answer = 0;
  if (name == DlgGamable::kFamilyClass) {
    if (operation == "created") {
      answer = DlgGamable::isCreated() ? 1 : 0;
    } else if (operation == "shown") {
      answer = DlgGamable::isShow() ? 1 : 0;
    } else if (operation == "Show") {
      DlgGamable::Instance()->Show(true, true);
    } else if (operation == "close" || operation == "hide") {
      DlgGamable::close();
    } else {
      return false;
    }
    return true;
  }
  if (name == DlgTradeGlassball::kFamilyClass) {
    if (operation == "created") {
      answer = DlgTradeGlassball::isCreated() ? 1 : 0;
    } else if (operation == "shown") {
      answer = DlgTradeGlassball::isShow() ? 1 : 0;
    } else if (operation == "close" || operation == "hide") {
      DlgTradeGlassball::hide();
    } else {
      return false;
    }
    return true;
  }
  return false;
}

void FillGambleNeighbours(bool fill) {
  DialogNeighbours& table = Neighbours();
  table.gamble = {};
  table.glassBall = {};
  if (!fill) return;
  table.gamble.locate = &locateGambleCell;
  // The shop's goods are the server's, never the player's items: a good
  // dragged back to the inventory has nothing to give back.
  table.gamble.returnEntry = [](uint8_t) {};
  table.glassBall.locate = &locateGlassBallCell;
  table.glassBall.take = [](uint8_t slot, uint8_t target, int32_t count) {
    DlgTradeGlassball::Instance()->takeItem(slot, target, count);
  };
}

}  // namespace client::dialogs
