// The pet dialog's wiring and answers: its messages, the portrait's pet
// part, the dialogs' pet part, the user dialogs' pet rows and the action
// bars' battle pet (the dialog made on first use).
#include "client/shell/pet_wiring.h"

#include <algorithm>
#include <cmath>

#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/pet_scripts.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/hud/portraits/portrait_user.h"
#include "client/shell/action_bar_wiring.h"
#include "client/shell/user_record_wiring.h"

namespace client::shell {

namespace {

using client::characters::ClientPetData;
using client::dialogs::CDlgPet;
using client::dialogs::PetTable;

// The row functions below go through this one dialog and its table, so the scripts, the action
// bars and the pet page read the same state. The pointer is used untested and must not be null.
CDlgPet& pets() { return *CDlgPet::Instance(); }
PetTable& table() { return pets().table(); }

// Rounds up, so 99.2 becomes 100; a value that is infinite or not a number becomes 0.
int32_t rounded(double value) {
  return std::isfinite(value) ? static_cast<int32_t>(std::ceil(value)) : 0;
}

// The portrait's pet part from the battle pet; hidden without one.
void portraitPet(const ClientPetData* pet, int32_t faithStyle) {
  // Works only on a portrait that already exists; a pet update does not bring one into being.
  client::hud::CDlgPortraitUser* portrait = client::hud::CDlgPortraitUser::existing();
  if (portrait == nullptr) return;
  if (pet == nullptr) {
    portrait->hidePetPortrait();
    return;
  }
  // Current values come straight from the pet's record, while the HP and MP maxima are computed
  // attributes that fall back to 0 when absent.
  const zephrin::PetData& data = pet->petData;
  portrait->showPetPortrait(true);
  portrait->setPetHP(data._nHP, rounded(pet->getAttribute("EXTRA", "_nHPMax", 0.0)));
  portrait->setPetMP(data._nMP, rounded(pet->getAttribute("EXTRA", "_nMPMax", 0.0)));
  // The ceiling is 64 bits wide and the portrait takes 32, so it is capped before the cast:
  // 3000000000 is passed on as 2147483647.
  const int64_t ceiling = client::dialogs::PetExpCeiling(data._cLevel, data._nMobID);
  portrait->setPetExp(data._nExp, static_cast<int32_t>(std::min<int64_t>(ceiling, INT32_MAX)));
  portrait->setPetStyle(static_cast<uint16_t>(faithStyle));
}

}  // namespace

// The rows look the dialog up when they are called, so filling them here does not need it to exist
// yet.
void WirePetDialog() {
  client::dialogs::LinkPetDialogMessages(true);
  client::dialogs::PetDialogServices services;
  services.hidePortraitPet = [] {
    if (client::hud::CDlgPortraitUser* portrait = client::hud::CDlgPortraitUser::existing())
      portrait->hidePetPortrait();
  };
  services.updatePortraitPet = &portraitPet;
  client::dialogs::SetPetDialogServices(std::move(services));

  // This is a reference to the shared neighbour table, so the assignments take effect at once and
  // touch just the rows named here.
  client::dialogs::DialogNeighbours::Pet& part = client::dialogs::Neighbours().pet;
  part.freeRows = [] { return pets().freeRows(); };
  part.isSkillLearned = [](const ClientPetData& pet, uint16_t skill, uint16_t level) {
    return client::dialogs::IsPetSkillLearned(&pet, skill, level);
  };
  part.count = [] { return table().petCount(); };
  part.show = [] { pets().Show(true, true); };
}

// ---- the action bars' battle pet ----

int32_t GameActionBarWorld::battlePetIndex() { return table().battle(); }
// The index alone does not prove there is a pet, so the record behind it is looked up; the
// functions below make the same test before reading it.
bool GameActionBarWorld::hasPetData() { return table().pet(table().battle()) != nullptr; }
// Returns the first slot holding the skill at the asked level or higher: a request for level 2 is
// met by a slot at level 3, but not by one at level 1. Without a battle pet or a match the answer
// is -1.
int32_t GameActionBarWorld::petSkillIndex(uint16_t id, uint8_t level) {
  const ClientPetData* pet = table().pet(table().battle());
  if (pet == nullptr) return -1;
  for (int32_t slot = 0; slot < client::dialogs::kPetSkillSlots; ++slot)
    if (pet->petData.learnedSkillId[slot] == id && pet->petData.learnedSkillLevel[slot] >= level)
      return slot;
  return -1;
}
uint32_t GameActionBarWorld::petMP() {
  const ClientPetData* pet = table().pet(table().battle());
  if (pet == nullptr) return 0;
  const int32_t mp = pet->petData._nMP;  // a copy: the record is packed
  // Negative MP is raised to 0 before the cast, since -5 would otherwise turn into 4294967291.
  return static_cast<uint32_t>(std::max(mp, 0));
}

// ---- the user dialogs' pet rows ----

ClientPetData* ClientUserDialogs::petEntry(int32_t entry) { return table().slot(entry); }
int32_t ClientUserDialogs::petAtPosition(int32_t position) { return table().atPosition(position); }
int32_t ClientUserDialogs::battlePetIndex() { return table().battle(); }
int32_t ClientUserDialogs::shownPetIndex() { return table().shown(); }
int32_t ClientUserDialogs::selectedPetIndex() { return table().selected(); }
void ClientUserDialogs::setBattlePetIndex(int32_t position) { table().setBattle(position); }
void ClientUserDialogs::setShownPetIndex(int32_t position) { table().setShown(position); }
void ClientUserDialogs::clearPetGUI() { pets().clearDetail(); }
bool ClientUserDialogs::isPetLocked(int32_t entry) { return table().stallLocked(entry); }
void ClientUserDialogs::lockPet(int32_t entry, bool locked) {
  // The lock is set first in any case. The list is redrawn only when setStallLock returns true and
  // the pet has a place in the list.
  if (table().setStallLock(entry, locked) && table().positionOf(entry) != client::dialogs::kPetNone)
    pets().refreshList();
}
int32_t ClientUserDialogs::petExtraRoom() {
  return client::dialogs::Neighbours().vipValue(CDlgPet::kVipPetRows);
}
bool ClientUserDialogs::battlePetFaithOk(int32_t min, int32_t max) {
  return table().battlePetFaithOk(min, max);
}
void ClientUserDialogs::refreshPetCell(int32_t entry, bool) {
  // Selecting the pet again is what refreshes it, so this is done only for the entry that is
  // already selected and still has a record.
  if (entry == table().selected() && table().pet(entry) != nullptr) pets().selectPet(entry, false);
}
void ClientUserDialogs::calPetExtData(int32_t entry) {
  // An entry with no pet behind it is passed over, so recomputeValues gets only entries that have
  // a record.
  if (table().pet(entry) != nullptr) pets().recomputeValues(entry);
}
void ClientUserDialogs::calPetExtDataGUI() {
  // The same test for the selected pet, which also covers the case of nothing being selected.
  if (table().pet(table().selected()) != nullptr) pets().recomputeValues(table().selected());
}
void ClientUserDialogs::updatePortraitPetInfo() { pets().updatePortraitPetInfo(); }
void ClientUserDialogs::petPrompt(ClientPetData& pet, orvix::engine::SuPrompt& prompt) {
  pets().getPetPrompt(pet, prompt, 0);
}
void ClientUserDialogs::setPetDialogBusy(bool busy) {
  if (busy)
    pets().lockButtons();
  else
    pets().unlockButtons();
}
// The local player's extended data report: the pet scripts' set-up, then
// the list.
void ClientUserDialogs::refreshPetDialog() {
  pets().luaInitPetGUI();
  pets().refreshList();
}
int32_t ClientUserDialogs::petCount() { return table().petCount(); }
void ClientUserDialogs::refreshShownPetDialog() {
  // The static isShow is asked first, so a page that is not on show is neither redrawn nor made by
  // this call.
  if (CDlgPet::isShow()) pets().refreshList();
}

}  // namespace client::shell
