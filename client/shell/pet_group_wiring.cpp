// The pet dialog in the dialog group family, as the scripts see it.
#include "client/shell/pet_group_wiring.h"

#include <luabind/luabind.hpp>

#include "client/characters/pet_dialog_script.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/hud/settings/group_dialog.h"

namespace client::shell {

using client::dialogs::CDlgPet;

void BindPetGroupDialog(lua_State* L) {
  client::hud::RegisterGroupDialogScripts(L);
  luabind::module(
      L)[luabind::class_<CDlgPet, client::hud::CGroupDialog>("CDlgPet")
             .def(
                 "getPetDataPtr",
                 +[](CDlgPet& dialog, int index) { return dialog.table().pet(index); })
             .property(
                 "_nBattleLansquenet",
                 +[](const CDlgPet& dialog) { return dialog.table().battleLansquenet(); },
                 +[](CDlgPet& dialog, int index) { dialog.table().setBattleLansquenet(index); })
             .property(
                 "_nShowLansquenet",
                 +[](const CDlgPet& dialog) { return dialog.table().shownLansquenet(); },
                 +[](CDlgPet& dialog, int index) { dialog.table().setShownLansquenet(index); })
             .def(
                 "clearGUI",
                 +[](CDlgPet& dialog) {
                   dialog.clearDetail();
                   return true;
                 })
             .def(
                 "getPetShow", +[](CDlgPet& dialog) { return dialog.table().shownPet(); })];
  luabind::globals(L)["DLG_PET"] = CDlgPet::Instance();
}

void InstallPetGroupBinding() { client::characters::setPetDialogBinding(&BindPetGroupDialog); }

}  // namespace client::shell
