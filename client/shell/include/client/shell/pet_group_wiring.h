#pragma once
// The pet dialog as a member of its tab group: the scripts' "DLG_PET" is
// the pet dialog, a "CGroupDialog" ("setDialogGroup") whose "CDlgPet"
// members answer from its table.
struct lua_State;

namespace client::shell {

// Fills the pets' registration with the binding below; call before
// regAllLua.
void InstallPetGroupBinding();

// Registers "CGroupDialog" (base "CDlgSingleton"), then "CDlgPet" on it,
// and sets "DLG_PET" to the pet dialog, made on first use.
void BindPetGroupDialog(lua_State* L);

}  // namespace client::shell
