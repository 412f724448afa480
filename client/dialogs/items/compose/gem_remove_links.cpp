// The gem removal's ways in: the inventory's part of the neighbour table
// (right click, drop router, the removal's answer), the NPC dialog's
// service window, and the game object's dialog point.
#include <cstdint>
#include <string_view>

#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/compose/gem_remove.h"

namespace client::dialogs {

namespace {

// The equipment cell, where the drop router reads a drag from.
bool locateGemRemovalWidget(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                            int32_t& position) {
  const CDlgGemRemove* dialog = CDlgGemRemove::existing();
  if (dialog == nullptr || widget == nullptr || widget != dialog->equipmentCell()) return false;
  code = CDlgGemRemove::kLocationGemRemoval;
  position = cell;
  return true;
}

void fillGemRemoval(DialogNeighbours::GemRemoval& part) {
  part.resetAndShowSlot = [](uint8_t slot) {
    if (CDlgGemRemove* dialog = CDlgGemRemove::existing()) dialog->resetAndShowSlot(slot);
  };
  part.locate = &locateGemRemovalWidget;
  part.shown = [] { return CDlgGemRemove::isShow(); };
  part.add = [](uint8_t slot, uint8_t kind) {
    if (CDlgGemRemove* dialog = CDlgGemRemove::existing()) dialog->setItem(slot, kind);
  };
  // The equipment dragged back onto the inventory.
  part.clearItem = [] {
    if (CDlgGemRemove* dialog = CDlgGemRemove::existing()) dialog->clearAll();
  };
}

}  // namespace

bool GemRemoveDialogCall(std::string_view operation, int64_t /*value*/, int64_t& answer) {
  answer = 0;
  CDlgGemRemove* dialog = CDlgGemRemove::existing();
  if (operation == "created") {
    answer = dialog != nullptr ? 1 : 0;
  } else if (operation == "shown") {
    answer = CDlgGemRemove::isShow() ? 1 : 0;
  } else if (operation == "reset") {
    if (dialog != nullptr) {
      dialog->clearAll();
      dialog->clearActivator();
    }
  } else if (operation == "close" || operation == "hide") {
    CDlgGemRemove::close();
  } else {
    return false;
  }
  return true;
}

void FillGemRemovalNeighbours(bool fill) {
  DialogNeighbours& neighbours = Neighbours();
  neighbours.gemRemoval = {};
  neighbours.gemRemovalWindow = {};
  if (!fill) return;
  fillGemRemoval(neighbours.gemRemoval);
  neighbours.gemRemovalWindow.show = [] {
    if (CDlgGemRemove* dialog = CDlgGemRemove::Instance()) dialog->Show(true, true);
  };
}

}  // namespace client::dialogs
