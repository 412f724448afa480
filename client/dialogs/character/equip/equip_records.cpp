// The equipment records' lookups and the user record's option flags, with
// their requests: 593 (the option word) and 592 (the camera choice).
#include <cstring>

#include "client/dialogs/character/equip_dialog.h"
#include "client/game/messages/inventory_messages.h"
#include "equip_services.h"

namespace client::dialogs {

namespace {
// Some fields of the record are reached by byte offset, so it is viewed as plain bytes; the const
// form serves the getters.
uint8_t* recordBytes(zephrin::PlayerData& record) { return reinterpret_cast<uint8_t*>(&record); }
const uint8_t* recordBytes(const zephrin::PlayerData& record) {
  return reinterpret_cast<const uint8_t*>(&record);
}
uint32_t readU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}
// The reverse of readU32, lowest byte first: 0x01020304 is stored as 04 03 02 01.
void writeU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
}  // namespace

// The index runs over the records of both sets, not over the shown cells. The pointer leads into
// the dialog's own array, so a caller's write changes the record itself.
zephrin::Item* CDlgEquip::getEquipItem(uint8_t index) {
  return index < kEquipRecords ? &m_aEquip[index] : nullptr;
}

// With the second set shown and shownSetOnly given, the search starts at 14 and ends before 28. An
// id of 0 would match the first empty record in the range.
zephrin::Item* CDlgEquip::findEquipById(uint32_t itemId, bool shownSetOnly) {
  const uint32_t first = shownSetOnly ? shownSet() * kEquipPositions : 0;
  for (uint32_t index = first; index < first + kEquipPositions; ++index)
    if (m_aEquip[index].nID == itemId) return &m_aEquip[index];
  return nullptr;
}

// Looks through both sets from the front, so the lowest index wins when the same item is worn
// twice.
uint32_t CDlgEquip::getEquipIndexById(uint32_t itemId) const {
  for (uint32_t index = 0; index < kEquipRecords; ++index)
    if (m_aEquip[index].nID == itemId) return index;
  return kNoEquipIndex;
}

uint32_t CDlgEquip::getEquipIndexByUid(uint32_t uid) const {
  for (uint32_t index = 0; index < kEquipRecords; ++index)
    if (m_aEquip[index].nUID == uid) return index;
  return kNoEquipIndex;
}

// Sets the time and lifts the freeze together, then marks the prompt dirty. An index outside the
// records is ignored.
void CDlgEquip::setEquipTime(uint8_t index, int32_t time) {
  zephrin::Item* record = getEquipItem(index);
  if (record == nullptr) return;
  record->nTime = time;
  record->bFreeze = false;
  setPromptDirty(true);
}

// The 64 flags lie in the record as two separate 32-bit words, so flag 40 is bit 8 of the high
// word. The high word is widened before the shift, since shifting a 32-bit value by 32 is
// undefined.
uint64_t CDlgEquip::optionFlags() const {
  const uint8_t* bytes = recordBytes(m_userProperty);
  return static_cast<uint64_t>(readU32(bytes + kOptionFlagsHighAt)) << 32 |
         readU32(bytes + kOptionFlagsLowAt);
}

// Changes only the local record; sending the flags is left to sendPlayerFlags.
void CDlgEquip::setOptionFlags(uint64_t flags) {
  uint8_t* bytes = recordBytes(m_userProperty);
  writeU32(bytes + kOptionFlagsLowAt, static_cast<uint32_t>(flags));
  writeU32(bytes + kOptionFlagsHighAt, static_cast<uint32_t>(flags >> 32));
}

void CDlgEquip::send(const uint8_t* bytes, uint32_t length) { equip_services::Send(bytes, length); }

// Sends the complete flag word as the record holds it now, so a change must be stored before this
// is called.
void CDlgEquip::sendPlayerFlags(uint8_t argument) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(cvgame::msg::PlayerFlags::of(optionFlags(), argument), bytes);
  send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Sets a flag once: the first call stores, sends and shows the hint, and later calls find the bit
// set and return false without doing any of it.
bool CDlgEquip::unlockBit(uint32_t bit, const char* hint) {
  if (optionBit(bit)) return false;
  // The 1 is 64 bits wide so that flags above 31 can be reached. The store comes before the send,
  // which reads the record again.
  setOptionFlags(optionFlags() | uint64_t{1} << bit);
  sendPlayerFlags(0);
  equip_services::ShowHint(hint);
  return true;
}

bool CDlgEquip::unlockPetDlg() { return unlockBit(kPetDialogBit, "STRING_PET_DLG_UNLOCK"); }
bool CDlgEquip::setTitleMaskSwitchUnlock() {
  return unlockBit(kTitleMaskBit, "STRING_TITLE_DLG_UNLOCK");
}
bool CDlgEquip::setPrayMaskSwitchUnlock() {
  return unlockBit(kPrayMaskBit, "STRING_BELIEVER_UNLOCK");
}

uint8_t CDlgEquip::settingChoice() const { return recordBytes(m_userProperty)[kCameraChoiceAt]; }

// Stores the choice without a request or a notice, unlike setSettingChoice.
void CDlgEquip::keepSettingChoice(uint8_t choice) {
  recordBytes(m_userProperty)[kCameraChoiceAt] = choice;
}

// An unchanged choice sends nothing. A new one is stored first, so settingChoice already gives it
// when the change is announced.
void CDlgEquip::setSettingChoice(uint8_t choice) {
  if (choice == settingChoice()) return;
  recordBytes(m_userProperty)[kCameraChoiceAt] = choice;
  equip_services::CameraChoiceChanged(choice);
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(cvgame::msg::SettingChoice{.value = choice}, bytes);
  send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace client::dialogs
