// The pet page's script class "CDlgPet", its object "DLG_PET" and the
// release confirmation "doDiscardPet".
#include "client/dialogs/character/pet_page_script.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/characters/pet_dialog_script.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/hud/settings/group_dialog.h"
#include "orvix/kernel/logger.h"
#include "script/registration_once.h"

namespace client::dialogs {
namespace {

// Exposes the pet dialog to Lua through small free functions, since the lansquenet indices and the
// shown pet live in the dialog's table and not in the dialog itself. InstallPetPageScript only
// hands over the registration function; the classes and globals appear when that function is later
// run with a Lua state.
ClientPetData* petDataPtr(CDlgPet& dialog, int index) { return dialog.table().pet(index); }
int battleLansquenet(const CDlgPet& dialog) { return dialog.table().battleLansquenet(); }
void setBattleLansquenet(CDlgPet& dialog, int index) { dialog.table().setBattleLansquenet(index); }
int shownLansquenet(const CDlgPet& dialog) { return dialog.table().shownLansquenet(); }
void setShownLansquenet(CDlgPet& dialog, int index) { dialog.table().setShownLansquenet(index); }
bool clearGUI(CDlgPet& dialog) {
  dialog.clearGUI();
  return true;
}
ClientPetData* petShow(CDlgPet& dialog) { return dialog.table().shownPet(); }
// Takes no index: the pet to release is the one that discard stored as pending in the table.
void discardConfirmed() { CDlgPet::Instance()->doDiscardPet(); }

}  // namespace

void RegisterPetPageScript(lua_State* L) {
  if (L == nullptr) {
    orvix::kernel::LogError("[RegisterPetPageScript]: no script state\r\n");
    return;
  }
  // The base class has to be known to luabind before CDlgPet is registered as derived from it.
  client::hud::RegisterGroupDialogScripts(L);
  if (orvix::script::beginScriptRegistration(L, "RegisterPetPageScript")) {
    luabind::module(L)[luabind::class_<CDlgPet, client::hud::CGroupDialog>("CDlgPet")
                           .def("getPetDataPtr", &petDataPtr)
                           .property("_nBattleLansquenet", &battleLansquenet, &setBattleLansquenet)
                           .property("_nShowLansquenet", &shownLansquenet, &setShownLansquenet)
                           .def("clearGUI", &clearGUI)
                           .def("getPetShow", &petShow)];
    luabind::module(L)[luabind::def("doDiscardPet", &discardConfirmed)];
  }
  // Stands outside the registration guard, so the global is set on each call with a valid state,
  // even when the class is already registered.
  luabind::globals(L)["DLG_PET"] = CDlgPet::Instance();
}

void InstallPetPageScript() { client::characters::setPetDialogBinding(&RegisterPetPageScript); }

}  // namespace client::dialogs
