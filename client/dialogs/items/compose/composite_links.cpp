// The composite box's ways in: its parts of the neighbour table, the
// script points of "modeCheck" and "checkEquipMatch", and the game
// object's dialog-point rows.
#include <cstdint>
#include <string_view>

#include "client/bindings/item_functions.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/composite_box.h"

namespace client::dialogs {

namespace {

// Answers only for the box's own item cell. On false, code and position are left as the caller set
// them.
bool locateCompositeWidget(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                           int32_t& position) {
  const CDlgCompositeBox* box = CDlgCompositeBox::existing();
  if (box == nullptr || widget == nullptr || widget != box->itemCell()) return false;
  code = CDlgCompositeBox::kLocationComposite;
  position = cell;
  return true;
}

// Runs the action on the box if there is one and otherwise drops it silently, so callers get no
// sign that nothing happened.
template <class F>
void withBox(F&& f) {
  if (CDlgCompositeBox* box = CDlgCompositeBox::existing()) f(*box);
}

// The rows hold no pointer to the box but look it up at each call, so they remain usable when the
// box comes or goes after filling.
void fillBox(DialogNeighbours::CompositeBox& part) {
  part.shown = [] { return CDlgCompositeBox::isShow(); };
  part.resetOperation = [] { withBox([](CDlgCompositeBox& box) { box.clearAll(); }); };
  part.showSlot = [](uint8_t slot) {
    withBox([slot](CDlgCompositeBox& box) { box.setResultItem(slot); });
  };
  part.locate = &locateCompositeWidget;
  part.add = [](uint8_t slot, uint8_t place) {
    withBox([=](CDlgCompositeBox& box) { box.addItem(slot, place); });
  };
  // The place is passed on unchecked, as removeFromCell ignores anything above 2.
  part.returnEntry = [](uint8_t place) {
    withBox([place](CDlgCompositeBox& box) { box.removeFromCell(place); });
  };
  part.clearAll = [] { withBox([](CDlgCompositeBox& box) { box.clearAll(); }); };
  part.setResultItem = [](int32_t slot) {
    withBox([slot](CDlgCompositeBox& box) { box.setResultItem(slot); });
  };
  part.setResultPet = [](int32_t pet) {
    withBox([pet](CDlgCompositeBox& box) { box.setResultPet(pet); });
  };
  part.setResultFailed = [] { withBox([](CDlgCompositeBox& box) { box.setResultFailed(); }); };
  part.mode = [] {
    const CDlgCompositeBox* box = CDlgCompositeBox::existing();
    // Without a box the answer is the same as for a box with no mode set.
    return box != nullptr ? box->getMode() : CDlgCompositeBox::kNoMode;
  };
  part.addPet = [](int32_t pet, uint8_t place) {
    // A pet index beyond a byte names no pet.
    if (pet < 0 || pet > 254) return;
    // The range test above makes this cast lossless; without it pet 256 would become pet 0.
    withBox([=](CDlgCompositeBox& box) { box.addPet(static_cast<uint8_t>(pet), place); });
  };
}

// Unlike the rows in fillBox, these go through Instance() instead of existing(), and still check
// for null.
void fillModes(DialogNeighbours::CompositeBoxModes& part) {
  part.switchMode = [](int32_t mode) {
    if (CDlgCompositeBox* box = CDlgCompositeBox::Instance()) box->setMode(mode);
  };
  part.show = [] {
    if (CDlgCompositeBox* box = CDlgCompositeBox::Instance()) box->Show(true, true);
  };
}

}  // namespace

// The return value tells whether the operation is known, not whether it had an effect: "reset"
// without a box returns true with answer 0. Only "created" and "shown" can set answer to 1.
bool CompositeBoxDialogCall(std::string_view operation, int64_t /*value*/, int64_t& answer) {
  answer = 0;
  CDlgCompositeBox* box = CDlgCompositeBox::existing();
  if (operation == "created") {
    answer = box != nullptr ? 1 : 0;
  } else if (operation == "shown") {
    answer = CDlgCompositeBox::isShow() ? 1 : 0;
  } else if (operation == "reset") {
    if (box != nullptr) box->clearAll();
  } else if (operation == "close" || operation == "hide") {
    // The box is hidden only if it is shown, so repeated calls don't run Show again.
    if (box != nullptr && CDlgCompositeBox::isShow()) box->Show(false, true);
  } else {
    return false;
  }
  return true;
}

// Everything is cleared first, so a call with false removes all the links and a repeated call with
// true starts from empty rows.
void FillCompositeBoxNeighbours(bool fill) {
  DialogNeighbours& neighbours = Neighbours();
  neighbours.compositeBox = {};
  neighbours.compositeBoxModes = {};
  cvbind::ItemScriptPoints& scripts = cvbind::itemScriptPoints();
  scripts.modeCheck = nullptr;
  scripts.checkEquipMatch = nullptr;
  if (!fill) return;
  fillBox(neighbours.compositeBox);
  fillModes(neighbours.compositeBoxModes);
  // The script gets false both for a refused item and for a missing box. A call also changes the
  // box's mode, as scriptModeCheck stores it.
  scripts.modeCheck = [](int32_t kind, int32_t slot, int32_t cell, int32_t mode) {
    CDlgCompositeBox* box = CDlgCompositeBox::Instance();
    return box != nullptr && box->scriptModeCheck(kind, slot, cell, mode);
  };
  scripts.checkEquipMatch = [](int32_t mode, int32_t first, int32_t second) {
    CDlgCompositeBox* box = CDlgCompositeBox::Instance();
    return box != nullptr && box->scriptCheckEquipMatch(mode, first, second);
  };
}

}  // namespace client::dialogs
