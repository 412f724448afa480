// The pet dialog's stand-in in the dialog group family.
#include "client/shell/pet_group_wiring.h"

#include <cstdint>

#include "client/characters/pet_dialog_script.h"
#include "client/hud/settings/group_dialog.h"

namespace client::shell {
namespace {

// A member of the pet dialog's tab group with no layout and no tabs of its
// own yet.
class PetGroupDialog : public client::hud::CGroupDialog {
 public:
  static inline uint32_t slot = UINT32_MAX;
  static PetGroupDialog* Instance() {
    if (slot == UINT32_MAX) CDlgSingleton::allocRegistrySlot(&slot);
    return CDlgSingleton::instanceOf<PetGroupDialog>();
  }
};

}  // namespace

void BindPetGroupDialog(lua_State* L) {
  client::hud::RegisterGroupDialogScripts(L);
  luabind::class_<PetGroupDialog, client::hud::CGroupDialog> dialog("CDlgPet");
  luabind::module(L)[client::characters::addPetDialogMembers<PetGroupDialog>(dialog)];
  luabind::globals(L)["DLG_PET"] = PetGroupDialog::Instance();
}

void InstallPetGroupBinding() { client::characters::setPetDialogBinding(&BindPetGroupDialog); }

}  // namespace client::shell
