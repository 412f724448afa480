#pragma once
// The pet dialog's operations on the dialog port that the home's pet
// storage uses: a pet index's record, its derived values, its removal from
// and return to the list, and the dialog's showing; and the game's toggle.
#include <cstdint>

#include "client/game/world/dialog_port/dialog_port_group.h"
#include "zephrin/game_records.h"

namespace cvgame::world {

// The calls of the pet dialog (CDlgPet).
class PetPort : public DialogPortGroup {
 public:
  // The record of a pet index, occupied or not, to be written in place;
  // null for an index the pet list does not have.
  virtual zephrin::PetData* petRecord(uint8_t index) {
    (void)index;
    absent("CDlgPet", "getPetDataPtr");
    return nullptr;
  }
  // Computes the derived values of a pet index's record.
  virtual void calPetExtData(uint8_t index) {
    (void)index;
    absent("CDlgPet", "calPetExtData");
  }
  // Clears a pet index's record and refreshes the list.
  virtual void removePet(uint8_t index) {
    (void)index;
    absent("CDlgPet", "removePet");
  }
  // Brings a pet index back into the list.
  virtual void addPetToList(uint8_t index) {
    (void)index;
    absent("CDlgPet", "addPetToList");
  }
  // Shows the pet dialog.
  virtual void showPetDialog() { absent("CDlgPet", "show"); }
  // Hides the pet dialog when it is shown, else shows it (the game's
  // "OpenPetDlg" and its U key).
  virtual void togglePetDialog() { absent("CDlgPet", "toggle"); }
};

}  // namespace cvgame::world
