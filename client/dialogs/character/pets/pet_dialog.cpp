// The pet dialog's window and its table side: the layout (the dialog works
// without it), the list refresh, the selection with the working copy and
// the skill entries, the buttons' busy state, the shown indexes, the
// property and name changes the game passes on, and the reset.
#include "client/dialogs/character/pet_dialog.h"

#include "client/dialogs/character/pet_scripts.h"
#include "client/dialogs/dialog_neighbours.h"
#include "orvix/kernel/logger.h"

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

void CDlgPet::updatePortraitPetInfo() {
  const ClientPetData* battle =
      PetGroup(table_.battle()) == 1 ? table_.pet(table_.battle()) : nullptr;
  pet_services::UpdatePortraitPet(battle, table_.battleFaithStyle());
}

// ---- the list and the selection ----

void CDlgPet::refreshList() {
  // The pet part follows the records; the lansquenets keep their order.
  table_.rebuildPetOrder();
  table_.dropEmptyFromOrder();
}

void CDlgPet::refreshButtons() {
  // The buttons' look comes with the layout's controls; the busy flag and
  // the selection decide them.
}

void CDlgPet::selectPet(int32_t index, bool scroll) {
  table_.setSelected(index);
  if (scroll) {
    const int32_t position = table_.positionOf(index);
    if (position != kPetNone) table_.scrollTo(position);
    refreshList();
  }
  ClientPetData* record = table_.pet(index);
  ClientPetData& working = table_.workingCopy();
  if (record == nullptr) {
    working.init();
    buildSkillEntries();
    refreshButtons();
    return;
  }
  // The working copy starts as the selected pet, its script side set up
  // from the pet's.
  working.init();
  working.petData = record->petData;
  PetLuaInitData(working, record);
  const int64_t ceiling = expCeiling(record->petData._cLevel, record->petData._nMobID);
  if (ceiling > 0 && record->petData._nExp > ceiling) {
    record->petData._nExp = static_cast<int32_t>(ceiling);
    working.petData._nExp = record->petData._nExp;
  }
  buildSkillEntries();
  beginPointEditing();
  refreshButtons();
}

void CDlgPet::buildSkillEntries() {
  std::array<hud::ActionBarInfo, kPetSkillSlots>& entries = table_.skillEntries();
  const ClientPetData* record = table_.pet(table_.selected());
  for (int32_t slot = 0; slot < kPetSkillSlots; ++slot) {
    hud::ActionBarInfo& entry = entries[static_cast<size_t>(slot)];
    entry = hud::ActionBarInfo{};
    if (record == nullptr || record->petData.learnedSkillId[slot] == 0) continue;
    entry._cType = hud::kBarPetSkill;
    entry._wSkillId = record->petData.learnedSkillId[slot];
    entry._cSkillLvl = record->petData.learnedSkillLevel[slot];
    entry._cPos = static_cast<uint8_t>(slot);
  }
}

void CDlgPet::clearDetail() {
  table_.setSelected(kPetNone);
  table_.workingCopy().init();
  buildSkillEntries();
  refreshButtons();
}

void CDlgPet::recomputeValues(int32_t index) {
  if (table_.pet(index) == nullptr) {
    orvix::kernel::LogError(
        "[CDlgPet::calPetExtData]: !checkPetIndex(nInteralIndex) || "
        "_Pet[nInteralIndex].empty()\r\n");
    return;
  }
  if (index == table_.selected()) selectPet(index, false);
}

void CDlgPet::propertyShown(int32_t index, int32_t /*type*/) {
  if (index == table_.battle()) updatePortraitPetInfo();
  if (index == table_.selected()) recomputeValues(index);
}

void CDlgPet::showHook(int32_t show, int32_t kind) { Show(show != 0, kind != 0); }

void CDlgPet::removeRowLockMarks() {
  // The six rows' lock marks are drawn from the locks, which stay.
}

void CDlgPet::updateFaithStyle() { updatePortraitPetInfo(); }

void CDlgPet::hidePortraitPet() { pet_services::HidePortraitPet(); }

}  // namespace client::dialogs
