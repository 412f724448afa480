// The pet dialog's window and its table side: the layout (the dialog works
// without it), the buttons' busy state, the shown indexes, the property
// and name changes the game passes on, and the reset.
#include "client/dialogs/character/pet_dialog.h"

#include "client/dialogs/dialog_neighbours.h"

namespace client::dialogs {

CDlgPet::CDlgPet() = default;

CDlgPet::~CDlgPet() = default;

bool CDlgPet::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

int32_t CDlgPet::capacity() { return PetCapacity(Neighbours().vipValue(kVipPetRows)); }

int32_t CDlgPet::freeRows() { return table_.firstFreeRow(capacity()); }

int32_t CDlgPet::shownIndex(bool lansquenet) const {
  return lansquenet ? table_.shownLansquenet() : table_.shown();
}

int32_t CDlgPet::OnA2CPetNameChange(int32_t index, const std::string& name) {
  return handlers_.onNameChange(index, name);
}

void CDlgPet::setProperty(const cvgame::msg::Mpid& player, int32_t index, int32_t type,
                          int64_t value) {
  handlers_.setProperty(player, index, type, value);
}

void CDlgPet::reset() {
  table_.reset();
  refreshButtons();
  refreshList();
}

void CDlgPet::lockButtons() {
  table_.setBusy(true);
  refreshButtons();
}

void CDlgPet::unlockButtons() {
  table_.setBusy(false);
  refreshButtons();
}

}  // namespace client::dialogs
