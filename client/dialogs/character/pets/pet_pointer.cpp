// The pointer over the pet page: a small tooltip at the pointer with the
// row's pet name (and the carry level it needs when the player's is
// lower), or the tooltip of the skill entry under it.
#include <string>

#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/character/pet_actions.h"
#include "client/dialogs/character/pet_dialog.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_tooltip.h"

namespace client::dialogs {

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;

}  // namespace

int32_t CDlgPet::onPointerOver(orvix::engine::GUIEvent& event) {
  orvix::engine::Widget* widget = event.widget.get();
  if (widget == nullptr) return 0;
  const int32_t x = orvix::engine::PositionX(event.data2);
  const int32_t y = orvix::engine::PositionY(event.data2);
  if (widget == findCtrl("pet.cell.skill")) {
    const auto slot = static_cast<int32_t>(event.data1);
    const ClientPetData* record = table_.pet(table_.selected());
    if (record == nullptr || slot < 0 || slot >= kPetSkillSlots ||
        slot >= record->petData.openSkillSlots)
      return 0;
    table_.skillEntries()[static_cast<size_t>(slot)].showPrompt(x, y);
    return 2;
  }
  const int32_t index = petAtRow(listRowOf(widget));
  if (index == kPetNone) return 0;
  orvix::engine::SuPrompt content;
  content.rect[0] = x;
  content.rect[1] = y;
  content.addString(nameOf(index).c_str());
  const int32_t carry = table_.carryLevel(index);
  if (table_.needsHigherLevel(index, pet_actions::Player().level)) {
    content.setColor(kRed);
    content.addString(
        cvdata::FormatText(pet_actions::Text("PET_SHOW_LEVLENEED").c_str(), {carry}).c_str());
  }
  orvix::engine::CDlgPrompt::showPrompt(content, 0.0f);
  return 2;
}

}  // namespace client::dialogs
