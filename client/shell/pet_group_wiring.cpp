// The pet dialog in the dialog group family, as the scripts see it: the
// pet page's own registration.
#include "client/shell/pet_group_wiring.h"

#include "client/characters/pet_dialog_script.h"
#include "client/dialogs/character/pet_page_script.h"

namespace client::shell {

void BindPetGroupDialog(lua_State* L) { client::dialogs::RegisterPetPageScript(L); }

void InstallPetGroupBinding() { client::characters::setPetDialogBinding(&BindPetGroupDialog); }

}  // namespace client::shell
