#pragma once
// "CDlgPet" until the pet dialog itself is built: its members answer from
// the pet dialog's rows (UserDialogs). The pets' registration (step 12)
// binds the class and its object "DLG_PET" after "ClientPet": on a
// stand-in object with no base, unless the program gives a binding of its
// own, which puts the class on the object that stands for the dialog in
// its dialog family, with that family's base.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/characters/client_pet_data.h"

namespace client::characters {

// The members' answers: the occupied pet slot of an entry 0..40 (null for
// any other entry or an empty slot); the battle and shown pet positions;
// the dialog's widgets put into their no-pet state (always true); the
// shown pet's slot (null for 127, a position past 40 or an empty slot).
ClientPetData* petDialogEntry(int entry);
int petDialogBattlePosition();
void setPetDialogBattlePosition(int position);
int petDialogShownPosition();
void setPetDialogShownPosition(int position);
bool clearPetDialogGUI();
ClientPetData* petDialogShown();

// Adds the members of "CDlgPet" to a class binding of the native class
// Dialog that stands for the pet dialog.
template <class Dialog, class Binding>
Binding& addPetDialogMembers(Binding& binding) {
  binding
      .def(
          "getPetDataPtr", +[](const Dialog&, int entry) { return petDialogEntry(entry); })
      .property(
          "_nBattleLansquenet", +[](const Dialog&) { return petDialogBattlePosition(); },
          +[](Dialog&, int position) { setPetDialogBattlePosition(position); })
      .property(
          "_nShowLansquenet", +[](const Dialog&) { return petDialogShownPosition(); },
          +[](Dialog&, int position) { setPetDialogShownPosition(position); })
      .def(
          "clearGUI", +[](Dialog&) { return clearPetDialogGUI(); })
      .def(
          "getPetShow", +[](const Dialog&) { return petDialogShown(); });
  return binding;
}

// Registers "CDlgPet" and sets "DLG_PET" in the state; null gives the
// stand-in binding back.
using PetDialogBinding = void (*)(lua_State* L);
void setPetDialogBinding(PetDialogBinding binding);

}  // namespace client::characters
