#pragma once
// The pet page as the scripts see it: the script class "CDlgPet" on the
// dialog group's "CGroupDialog" (registered first when the state lacks
// it) with "getPetDataPtr" (the record of an index 0..40, nil for any
// other or an empty one), the properties "_nBattleLansquenet" and
// "_nShowLansquenet", "clearGUI" (the page in its no-pet state; true) and
// "getPetShow" (the shown pet's record, nil for none); the global
// "DLG_PET", the dialog made on first use; and the function
// "doDiscardPet", the release the script's question confirmed.
struct lua_State;

namespace client::dialogs {

// Registers the class once per state and sets "DLG_PET" and
// "doDiscardPet" in it.
void RegisterPetPageScript(lua_State* L);
// Makes the registration above the pets' registration of "CDlgPet".
void InstallPetPageScript();

}  // namespace client::dialogs
