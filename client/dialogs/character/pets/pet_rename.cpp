// Renaming the selected pet (request 213) and releasing a pet: the
// script's question, then its confirmation (request 201).
#include <cstring>
#include <string>

#include "client/data/mob_db.h"
#include "client/data/text_format.h"
#include "client/dialogs/character/pet_actions.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/game/messages/pet_messages.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/logger.h"
#include "pet_action_scripts.h"

namespace client::dialogs {

// Checks and sends a new name for the selected pet, and releases a pet in two steps. The name has
// to pass the length check, the filter and a comparison with the present name before a request
// goes out. For a release, discard stores the index in the table and lets a script ask the player;
// doDiscardPet reads that index back when the answer comes and sends the request.
void CDlgPet::rename() {
  const int32_t index = table_.selected();
  if (index < 0 || index >= kPetGroupSize) {
    pet_services::ShowHint("STRING_NOT_PET", {});
    return;
  }
  // Stays empty when the edit control is missing, which then ends in the length notice.
  std::string name;
  if (auto* edit = control<orvix::engine::GUI_edit>("pet.edit.petname")) {
    edit->setColor(200, 200, 200, 255);
    orvix::engine::Manager& root = orvix::engine::DialogGuiRoot();
    if (root.getFocus() == edit) root.setFocus(nullptr);
    name = edit->getCaption();
  }
  // The name field holds 30 bytes and its zero: the length is counted in
  // bytes, whatever the characters.
  if (name.empty() || name.size() > static_cast<size_t>(kPetNameBytes)) {
    pet_actions::Notice(cvdata::FormatText(pet_actions::Text("NAME_LEN_VALID").c_str(),
                                           {pet_actions::Text("NAME"), kPetNameBytes}));
    return;
  }
  if (pet_actions::NameFiltered(name)) return;
  const ClientPetData* record = table_.pet(index);
  if (record == nullptr || name == PetRecordName(record->petData)) return;
  sendRename(index, name);
}

void CDlgPet::discard(int32_t index) {
  if (!IsPetIndex(index)) {
    orvix::kernel::LogError("[CDlgPet::discard]: !checkPetIndex( nIndexInternal )\r\n");
    return;
  }
  const ClientPetData* record = table_.pet(index);
  if (record == nullptr) {
    orvix::kernel::LogError("[CDlgPet::discard]: _Pet[nIndexInternal].empty()\r\n");
    return;
  }
  // Stored before the question is shown, because the confirmation passes no index of its own.
  table_.setPendingRelease(index);
  const zephrin::MobBaseInfo& mob =
      cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(record->petData._nMobID));
  // The length is bounded by the array, so a name that fills it without a closing zero is still
  // read correctly.
  pet_scripts::ShowDropPetEnsure(index, std::string(mob.name, strnlen(mob.name, sizeof mob.name)));
}

void CDlgPet::doDiscardPet() {
  const int32_t index = table_.pendingRelease();
  // Time passes between question and answer, so the stall lock is tested now and not in discard. A
  // negative pending index ends here too, before the cast to uint8_t.
  if (index < 0 || index >= kPetGroupSize || table_.stallLocked(index)) return;
  cvgame::msg::PetFreeRequest request;
  request.index = static_cast<uint8_t>(index);
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  pet_services::Send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace client::dialogs
