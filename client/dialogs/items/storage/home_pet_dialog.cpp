// The home's pet store: binding, the pet's lines, the three requests with
// the key's slot, input and showing.
#include "client/characters/client_char_user.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/items/dlg_home_pet.h"
#include "client/dialogs/items/home_storage_services.h"
#include "client/game/home/client_home.h"
#include "client/game/messages/home_messages.h"
#include "client/game/world/game.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/logger.h"
#include "script/event_dispatcher.h"

namespace client::dialogs {

using orvix::engine::GUI_cell;
using orvix::engine::GUI_progressbar;
using orvix::engine::Widget;

namespace {

// Serves any request type that has an encode overload. The bytes live only for this call.
template <class Request>
void sendHomeRequest(const Request& request) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  cvgame::world::sendToCurrentGame(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The home's pet record of a slot; null outside its ten slots.
zephrin::PetData* homePet(int32_t slot) {
  cvgame::home::ClientHome* home = StorageHome();
  return home != nullptr ? home->getPet(slot) : nullptr;
}

// Tells an empty slot from a filled one: a record with _nUID 0 is a slot without a pet. Null
// counts as no pet too, so callers that need the slot to exist test for null separately.
bool holdsPet(const zephrin::PetData* pet) { return pet != nullptr && pet->_nUID != 0; }

// Points into the pet page's own table, so the result is for use within the call and is not to be
// kept.
PetTable* petTable() {
  CDlgPet* pets = CDlgPet::Instance();
  return pets != nullptr ? &pets->table() : nullptr;
}

}  // namespace

CDlgHomePet::~CDlgHomePet() = default;

bool CDlgHomePet::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

// Binds the controls by layout name; those absent or of another type stay null and are skipped
// wherever they are used.
void CDlgHomePet::onInitDlg() {
  petList_ = dynamic_cast<GUI_cell*>(findCtrl("home_treasure_box.cell.petlist"));
  boxList_ = dynamic_cast<GUI_cell*>(findCtrl("home_treasure_box.cell.boxlist"));
  expLabel_ = findCtrl("home_treasure_box.petexplabel");
  expBar_ = dynamic_cast<GUI_progressbar*>(findCtrl("home_treasure_box.progressbar.petexp"));
  energyLabel_ = findCtrl("home_treasure_box.boxenergy");
  energyBar_ = dynamic_cast<GUI_progressbar*>(findCtrl("home_treasure_box.progressbar.boxenergy"));
  name_ = findCtrl("home_treasure_box.petname");
  level_ = findCtrl("home_treasure_box.petlvl");
  faith_ = findCtrl("home_treasure_box.petfaith");
  if (petList_) {
    petList_->setCanDrag(true);
    petList_->setAcceptDrag(true);
  }
  if (boxList_) boxList_->setCanDrag(true);
  // The energy stays at 0 until the home's energy messages are read.
  if (energyBar_) energyBar_->setRange(0, kEnergyBarMax, 0);
  clearPetInfo();
}

// Resets the pet's lines, but only while nothing is selected. A caller that wants them emptied
// must set selected_ to kNoSelection first, as withdrawPet does.
void CDlgHomePet::clearPetInfo() {
  if (selected_ != kNoSelection) return;
  for (Widget* label : {name_.get(), level_.get(), faith_.get()})
    if (label != nullptr) label->setCaption("");
  if (expLabel_) expLabel_->setCaption("0/0");
  if (expBar_) expBar_->setRange(0, kExpBarMax, 0);
}

// ---- requests ----

void CDlgHomePet::depositPet(int32_t petIndex, int32_t homeSlot) {
  const int32_t key = FindHomeKeySlot();
  if (key < 0) return;
  const zephrin::PetData* target = homePet(homeSlot);
  if (target == nullptr) {
    orvix::kernel::LogError("[CDlgHomePet::depositPet]: home pet slot %d is not the home's\r\n",
                            homeSlot);
    return;
  }
  // An occupied home slot ends the deposit without a message; no other slot is tried here.
  if (holdsPet(target)) return;
  const PetTable* table = petTable();
  if (table == nullptr || table->pet(petIndex) == nullptr) return;
  // The indices are narrowed to a byte only after the lookups above have accepted them.
  sendHomeRequest(cvgame::msg::HomeDepositPetRequest{.petIndex = static_cast<uint8_t>(petIndex),
                                                     .homeSlot = static_cast<uint8_t>(homeSlot),
                                                     .keySlot = static_cast<uint8_t>(key)});
}

// Both slots must be the home's and the source must hold a pet. Unlike a deposit, a move may name
// an occupied target.
void CDlgHomePet::movePet(int32_t from, int32_t to) {
  const int32_t key = FindHomeKeySlot();
  if (key < 0) return;
  const zephrin::PetData* source = homePet(from);
  if (source == nullptr || homePet(to) == nullptr || from == to || !holdsPet(source)) return;
  sendHomeRequest(cvgame::msg::HomeMovePetRequest{.fromSlot = static_cast<uint8_t>(from),
                                                  .toSlot = static_cast<uint8_t>(to),
                                                  .keySlot = static_cast<uint8_t>(key)});
}

// Asks for a pet back. The given pet index is kept only when its row exists and is empty;
// otherwise the pet page supplies one.
void CDlgHomePet::withdrawPet(int32_t homeSlot, int32_t petIndex) {
  const int32_t key = FindHomeKeySlot();
  if (key < 0 || homePet(homeSlot) == nullptr) return;
  CDlgPet* pets = CDlgPet::Instance();
  if (pets == nullptr) return;
  PetTable& table = pets->table();
  // The right click passes kPetNone and so always takes this way.
  if (petIndex == kPetNone || table.slot(petIndex) == nullptr || table.pet(petIndex) != nullptr)
    petIndex = pets->freeRows();
  // Also catches the case in which the pet page had no usable row to give.
  if (!IsPetIndex(petIndex)) return;
  // The pet whose lines are shown is leaving. The selection must go first, or clearPetInfo would
  // return without clearing.
  if (homeSlot == selected_) {
    selected_ = kNoSelection;
    clearPetInfo();
  }
  sendHomeRequest(cvgame::msg::HomeWithdrawPetRequest{.homeSlot = static_cast<uint8_t>(homeSlot),
                                                      .petIndex = static_cast<uint8_t>(petIndex),
                                                      .keySlot = static_cast<uint8_t>(key)});
}

// ---- input ----

bool CDlgHomePet::locateCell(Widget* widget, int32_t cell, uint8_t& kind, int32_t& slot) {
  // Names the grid a widget belongs to. It finds the store through existing() because it is also
  // handed out as a plain function, to the neighbour table and as the default drop classifier. The
  // outputs are written only when it returns true.
  const CDlgHomePet* store = existing();
  if (store == nullptr || widget == nullptr) return false;
  // The null test above also covers a grid that was not bound: a null grid can never equal the
  // widget.
  if (widget == store->petList_.get()) {
    kind = kDropHomePet;
  } else if (widget == store->boxList_.get()) {
    kind = kDropHomeFeed;
  } else {
    return false;
  }
  // The grids have no pages here, so the cell is the slot.
  slot = cell;
  return true;
}

int32_t CDlgHomePet::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  Widget* widget = event->widget.get();
  const bool onPets = petList_ && widget == petList_.get();
  const bool onBox = boxList_ && widget == boxList_.get();
  switch (event->type) {
    case orvix::engine::kEventClick: {
      // Every click the window receives drops the selection in both grids, including one on the
      // close button.
      if (petList_) petList_->setSelect(-1);
      if (boxList_) boxList_->setSelect(-1);
      const orvix::engine::GUI_window* window = getWindow();
      if (window != nullptr && widget == window->getCloseButton().get()) {
        Show(false, true);
        // The feed listeners are removed on this path and not in Show, so hiding the window by
        // another call leaves them registered.
        for (const char* name : kFeedListeners)
          orvix::kernel::getScriptListenerRegistry().removeNetMsgHandlers(name);
        return 2;
      }
      return onPets || onBox ? 2 : 0;
    }
    case orvix::engine::kEventRightClick:
      // No row is named, so withdrawPet lets the pet page choose one.
      if (onPets) withdrawPet(static_cast<int32_t>(event->data1), kPetNone);
      return onPets || onBox ? 2 : 0;
    case orvix::engine::kEventDoubleClick: return onPets || onBox ? 2 : 0;
    case orvix::engine::kEventDrop: return onDrop(*event);
    default: return 0;
  }
}

// Sorts a drop by its source and target. The default classifier knows this window's two grids
// alone, so a source of kDropPetRow can only come from an installed one.
int32_t CDlgHomePet::onDrop(const orvix::engine::GUIEvent& event) {
  const auto& classify = InstalledHomeStorageServices().classifyDropWidget;
  uint8_t sourceKind = 0, targetKind = 0;
  int32_t source = 0, target = 0;
  // Two cells are packed in data2: the low byte is the source and bits 16 to 23 are the target.
  // For 0x00050002 the source is cell 2 and the target cell 5.
  const auto sourceCell = static_cast<int32_t>(event.data2 & 0xFF);
  const auto targetCell = static_cast<int32_t>((event.data2 >> 16) & 0xFF);
  // Both ends must be recognised; otherwise the drop is left to others.
  if (!classify(event.data1Widget.get(), sourceCell, sourceKind, source) ||
      !classify(event.widget.get(), targetCell, targetKind, target))
    return 0;
  if (targetKind == kDropHomePet && sourceKind == kDropPetRow) {
    const PetTable* table = petTable();
    // The classifier gives a position in the pet page's list, while the request needs the pet's
    // index, so it is translated first.
    if (table != nullptr) depositPet(table->atPosition(source), target);
  } else if (targetKind == kDropHomePet && sourceKind == kDropHomePet) {
    movePet(source, target);
  }
  // A drop between known widgets counts as handled even when the pair leads to no request.
  return 2;
}

// ---- showing ----

void CDlgHomePet::Show(bool show, bool withSound) {
  // Returns before the pet page is touched, so neither window opens without the home's data.
  if (show && !HomeDataPresent()) return;
  // Opening goes through Instance(), while closing only reaches for a pet page that exists.
  if (CDlgPet* pets = show ? CDlgPet::Instance() : CDlgPet::existing()) pets->Show(show, withSound);
  if (!show) {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    client::characters::CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
    // While the game switches between NPC services the contact stays.
    if (game != nullptr && !game->npcSwitching() && user != nullptr) user->npcContactOver();
  }
  CDlgBase::Show(show, withSound);
  OnResize(true);
}

}  // namespace client::dialogs
