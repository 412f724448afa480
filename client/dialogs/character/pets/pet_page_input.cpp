// The pet page's input as far as its view goes: a left click on a list
// row holding a pet selects that pet in place.
#include "client/dialogs/character/pet_dialog.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs {

int32_t CDlgPet::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  if (client::hud::CGroupDialog::ProcessMsg(event) == 2) return 2;
  if (event->type != orvix::engine::kEventClick) return 0;
  const int32_t row = rowOf(event->widget.get());
  const int32_t index = table_.atRow(row);
  if (row < 0 || table_.pet(index) == nullptr) return 0;
  selectPet(index, false);
  return 2;
}

}  // namespace client::dialogs
