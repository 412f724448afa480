// Items and skills used on the pets: feeding the selected pet, the game's
// mouse operation on a pet of the list, and forgetting a skill with the
// item in use (request 1385).
#include <string>

#include "client/data/text_format.h"
#include "client/dialogs/character/pet_actions.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/game/messages/pet_messages.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// Routes an item or skill to one pet, after checking that the record exists and what the mouse
// operation or the item in use allows. feed works on the selected pet, doThings2Pet on a pet
// picked from the list, and askForgetSkill on one skill slot of the selected pet. The use slot and
// the mouse operation, both kept behind pet_actions, carry the pending action between these calls,
// so they are reset once it has been dealt with. Questions to the player finish in a callback that
// keeps indices, not record pointers.
constexpr uint16_t kFeedFunction = 33;
constexpr uint16_t kForgetFunction = 94;
// Feeding stops at this value: a pet at 999 can still be fed, one at 1000 gets the hint.
constexpr uint16_t kFullFaith = 1000;
constexpr uint8_t kNoItemSlot = 255;
constexpr int32_t kSkillWaits = 11;
constexpr int32_t kItemWaits = 18;

void faithFull() {
  pet_actions::ChatLogLine("PET_FAITH_FULL");
  pet_services::ShowHint("PET_FAITH_FULL", {});
}

}  // namespace

// The item is looked for before the pet, so the missing-item hint appears even with no pet
// selected.
void CDlgPet::feed() {
  const uint8_t slot = pet_actions::FindItemByFunc(kFeedFunction);
  if (slot == kNoItemSlot) {
    pet_services::ShowHint("NO_FEED_ITEM", {});
    return;
  }
  const int32_t index = table_.selected();
  const ClientPetData* record = table_.pet(index);
  if (record == nullptr) return;
  if (record->petData._wFaith >= kFullFaith) {
    faithFull();
    return;
  }
  // The slot is set first because UseItemOnPet is given only the pet, not the item.
  pet_actions::SetUseSlot(slot);
  pet_actions::UseItemOnPet(index);
}

// position is a place in the list, or already a table index when internalIndex is true. Only
// indices below kPetGroupSize are accepted, so a lansquenet is turned away with a log line.
void CDlgPet::doThings2Pet(int32_t position, bool internalIndex) {
  int32_t index = position;
  if (!internalIndex) {
    index = position >= 0 && position < kPetRecords ? table_.atPosition(position) : kPetNone;
  }
  if (index < 0 || index >= kPetGroupSize) {
    orvix::kernel::LogError("[CDlgPet::doThings2Pet]: Pet(listPos: %d) not find! \r\n", position);
    return;
  }
  const ClientPetData* record = table_.pet(index);
  if (record == nullptr) {
    orvix::kernel::LogError("[CDlgPet::doThings2Pet]: Pet(index: %d) is NULL! \r\n", index);
    return;
  }
  const int32_t mode = pet_actions::MouseOperation();
  if (mode == kSkillWaits) {
    // The mode is cleared only if the skill was taken up; otherwise it stays and another pet can
    // be picked.
    if (pet_actions::SkillOnPet(index)) pet_actions::SetMouseOperation(0);
    return;
  }
  if (mode != kItemWaits) {
    pet_actions::ScriptMouseOperation(mode, index);
    return;
  }
  uint32_t skill = 0, level = 0;
  // The skill book comes before the faith test, so a pet with full faith can still learn from a
  // book.
  if (pet_actions::PendingSkillBook(skill, level)) {
    std::string skillName;
    pet_actions::SkillRecord(static_cast<uint16_t>(skill), static_cast<uint8_t>(level), skillName);
    const std::string text =
        nameOf(index) + pet_actions::Text("STRING_LEARN_PETSKILL_MSG") + skillName;
    pet_actions::Ask(text, [index](bool ok) {
      if (ok) pet_actions::UseItemOnPet(index);
    });
    // The mode ends as soon as the question is put, whatever the answer will be.
    pet_actions::SetMouseOperation(0);
    return;
  }
  if (record->petData._wFaith < kFullFaith)
    pet_actions::UseItemOnPet(index);
  else
    faithFull();
}

void CDlgPet::askForgetSkill(int32_t slot) {
  const int32_t index = table_.selected();
  const ClientPetData* record = table_.pet(index);
  // Both limits matter: kPetSkillSlots bounds the arrays, openSkillSlots what this pet has open.
  // With 4 open slots, 0 to 3 pass and 4 is refused.
  if (record == nullptr || slot < 0 || slot >= kPetSkillSlots ||
      slot >= record->petData.openSkillSlots)
    return;
  const uint16_t skill = record->petData.learnedSkillId[slot];
  const uint8_t level = record->petData.learnedSkillLevel[slot];
  // An id or level of 0 means the slot is empty, so there is nothing to ask about.
  if (skill < 1 || level < 1) return;
  std::string skillName;
  if (!pet_actions::SkillRecord(skill, level, skillName)) return;
  const std::string text = cvdata::FormatText(pet_actions::Text("FORGET_PET_SKILL_SURE").c_str(),
                                              {PetRecordName(record->petData), skillName});
  // The answer may come after the dialog, the record or the selection has changed. The callback
  // therefore fetches everything again by index and gives up if the pet is no longer the selected
  // one, the slot is empty or the item in use lacks the forget function.
  pet_actions::Ask(text, [index, slot](bool ok) {
    if (!ok) return;
    CDlgPet* dialog = CDlgPet::existing();
    const ClientPetData* pet = dialog != nullptr ? dialog->table().pet(index) : nullptr;
    if (pet == nullptr || dialog->table().selected() != index) return;
    if (pet->petData.learnedSkillId[slot] < 1 || pet->petData.learnedSkillLevel[slot] < 1) return;
    const uint8_t itemSlot = pet_actions::UseSlot();
    if (itemSlot == kNoItemSlot || !pet_actions::SlotHasFunc(itemSlot, kForgetFunction)) return;
    cvgame::msg::PetForgetSkillByItemRequest request;
    request.index = static_cast<uint8_t>(index);
    request.skillSlot = static_cast<uint8_t>(slot);
    request.inventorySlot = itemSlot;
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(request, bytes);
    pet_services::Send(bytes.data(), static_cast<uint32_t>(bytes.size()));
    pet_actions::SetUseSlot(kNoItemSlot);
    pet_actions::SetMouseOperation(0);
  });
}

}  // namespace client::dialogs
