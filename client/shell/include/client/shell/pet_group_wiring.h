#pragma once
// The pet dialog as a member of its tab group: until the pet dialog itself
// is built, a dialog of the group family without a layout stands for it,
// so that the scripts' "DLG_PET" is a "CGroupDialog" ("setDialogGroup")
// whose "CDlgPet" members answer from the pet dialog's rows.
struct lua_State;

namespace client::shell {

// Fills the pets' registration with the binding below; call before
// regAllLua.
void InstallPetGroupBinding();

// Registers "CGroupDialog" (base "CDlgSingleton"), then "CDlgPet" on it,
// and sets "DLG_PET" to the group member, made on first use.
void BindPetGroupDialog(lua_State* L);

}  // namespace client::shell
