// The equipment's server messages: the equipment list (303), the local
// player's integer (380) and string properties (381), and the record's
// push to the local player after login.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/messages/inventory_messages.h"
#include "equip_services.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {
// Both property messages use the same head: the entry count is the byte at 10 and the first entry
// starts at 11, so a message of at least 11 bytes is enough to read the count.
constexpr uint32_t kPropertyCountAt = 10;
constexpr uint32_t kPropertyEntriesAt = 11;
// An integer entry is one type byte and a four-byte value, so entry 2 starts at 11 + 2 * 5 = 21.
constexpr uint32_t kIntegerEntryBytes = 5;
// A string property's text: a zeroed buffer of 125 bytes, so at most 124
// bytes of the entry are taken; a text of 31 bytes or more is refused.
constexpr size_t kStringBuffer = 125;
// Size of a string field in the user record: at most 30 bytes of text and the closing zero.
constexpr size_t kStringPropertyRoom = 31;

// Puts the value together lowest byte first, so the address needs no alignment. The casts before
// the shifts keep a top byte of 128 or more out of signed arithmetic.
uint32_t readU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}
uint8_t* recordBytes(zephrin::PlayerData& record) { return reinterpret_cast<uint8_t*>(&record); }
}  // namespace

// Replaces the worn records as a whole: a slot the list does not name ends up empty. A message
// that does not decode returns -1 before anything is cleared, so the old records stay.
int32_t CDlgEquip::onA2CEquipList(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemEquipList list;
  if (cvgame::msg::decode(message, message != nullptr ? length : 0, list) < 0) return -1;
  // An id of 0 marks an empty record, so clearing the id is enough to empty it; the other fields
  // keep their old values until a listed record overwrites them.
  for (zephrin::Item& record : m_aEquip) record.nID = 0;
  clearCells();
  // The records are read only as far as both the list's length and the
  // message go.
  for (const zephrin::Item& record : list.items())
    if (record.cSlot < kEquipRecords) m_aEquip[record.cSlot] = record;
  // The refreshes come after the copying, when the new records are in place.
  Neighbours().refreshEndurance();
  equip_services::RefreshActionBars();
  equip_services::RefreshUserLook();
  return 0;
}

// Hands each entry on as a type and a signed value. A count larger than the message can hold is
// not an error: the whole entries are applied and the result is still 0.
int32_t CDlgEquip::onA2CPropertyInteger(const uint8_t* message, uint32_t length) {
  if (message == nullptr || length < kPropertyEntriesAt) {
    orvix::kernel::LogInfo("[CDlgEquip::onA2CPropertyInteger] bad length %u\n", length);
    return -1;
  }
  const uint32_t count = message[kPropertyCountAt];
  for (uint32_t entry = 0; entry < count; ++entry) {
    const uint32_t at = kPropertyEntriesAt + entry * kIntegerEntryBytes;
    // With a length of 20 and a count of 2, entry 0 takes bytes 11 to 15; entry 1 would end at 21,
    // so the loop stops there.
    if (at + kIntegerEntryBytes > length) break;
    equip_services::UserProperty(message[at], static_cast<int32_t>(readU32(message + at + 1)));
  }
  return 0;
}

// Writes one text into the local player's record and then passes it on. Both refusals, by length
// and by type, come before the first write, so a refused text leaves the old one untouched.
void CDlgEquip::storeStringProperty(int8_t type, const char* text) {
  if (std::strlen(text) >= kStringPropertyRoom) {
    orvix::kernel::LogInfo("[CDlgEquip::setProperty] 字符串长度错误！");
    return;
  }
  size_t at = 0;
  if (type == 55)
    at = kStringProperty55At;
  else if (type == 56)
    at = kStringProperty56At;
  else {
    orvix::kernel::LogInfo("[CDlgEquip::setProperty] 错误的属性类型 \r\n");
    return;
  }
  char* target = reinterpret_cast<char*>(recordBytes(m_userProperty) + at);
  // The whole field is zeroed first because the copy below leaves out the closing zero; without
  // this a shorter text would keep the tail of the longer one before it.
  std::memset(target, 0, kStringPropertyRoom);
  std::memcpy(target, text, std::strlen(text));
  equip_services::UserStringProperty(type, text);
}

// Walks entries of varying length: a type byte, a length byte, then the text without a closing
// zero. A text that is refused does not stop the entries after it.
int32_t CDlgEquip::setProperty(const uint8_t* message, uint32_t length) {
  if (message == nullptr || length < kPropertyEntriesAt) {
    orvix::kernel::LogInfo("[CDlgEquip::setProperty] bad length %u\n", length);
    return -1;
  }
  const uint32_t count = message[kPropertyCountAt];
  uint32_t at = kPropertyEntriesAt;
  for (uint32_t entry = 0; entry < count; ++entry) {
    // An entry's head past the message ends the list; its text is taken
    // only as far as the message goes.
    if (at + 2 > length) break;
    // Read as signed, so type bytes from 128 up turn negative and are skipped below.
    const int8_t type = static_cast<int8_t>(message[at]);
    const uint32_t textLength = message[at + 1];
    const uint32_t textAt = at + 2;
    // The cursor moves on before any skip, so a passed-over entry cannot stall the list. For a
    // head at 11 with 5 bytes of text, the text starts at 13 and the next head is at 18.
    at = textAt + textLength;
    char text[kStringBuffer] = {};
    // The head check above ensures textAt is not past the length, so the subtraction cannot wrap;
    // it gives 0 when the message ends right after the head.
    const uint32_t present = std::min(textLength, length - textAt);
    std::memcpy(text, message + textAt, std::min<size_t>(present, kStringBuffer - 1));
    if (type < 0) continue;
    storeStringProperty(type, text);
  }
  return 0;
}

// Sets a text for whichever player the id names: the local player's goes into the record, another
// player's is only passed on.
void CDlgEquip::setStringProperty(int8_t type, const char* text,
                                  const orvix::kernel::bxMPID& mpid) {
  if (text == nullptr || type < 0) return;
  char bounded[kStringBuffer] = {};
  // Copies at most 124 bytes into the zeroed buffer, so the text is closed even when the source is
  // longer.
  std::strncpy(bounded, text, kStringBuffer - 1);
  orvix::kernel::bxMPID own;
  if (equip_services::UserMpid(own) && own == mpid) {
    storeStringProperty(type, bounded);
    return;
  }
  // Another player's text does not go through storeStringProperty, so the same limits on length
  // and type are applied here.
  if (std::strlen(bounded) >= kStringPropertyRoom) {
    orvix::kernel::LogInfo("[CDlgEquip::setProperty] 字符串长度错误！");
    return;
  }
  if (type != 55 && type != 56) {
    orvix::kernel::LogInfo("[CDlgEquip::setProperty] 错误的属性类型 \r\n");
    return;
  }
  equip_services::OtherStringProperty(mpid, type, bounded);
}

// Replays the stored record through the calls the property messages use, so the values arrive as
// if each had just been received.
void CDlgEquip::pushUserProperties() {
  uint8_t* bytes = recordBytes(m_userProperty);
  equip_services::UserProperty(15, m_userProperty.wAddPoint);
  equip_services::UserProperty(21, m_userProperty.Level);
  equip_services::UserProperty(22, m_userProperty.dwExp);
  equip_services::UserProperty(42, m_userProperty.cJob);
  showNameAndId();
  equip_services::UserProperty(53, bytes[kProperty53At]);
  for (const auto& [type, at] : {std::pair<int8_t, size_t>{55, kStringProperty55At},
                                 std::pair<int8_t, size_t>{56, kStringProperty56At}}) {
    // One byte longer than the field, so a field filled to its last byte still ends in a zero.
    char text[kStringPropertyRoom + 1] = {};
    std::memcpy(text, bytes + at, kStringPropertyRoom);
    equip_services::UserStringProperty(type, text);
  }
  equip_services::UserProperty(57, static_cast<int32_t>(readU32(bytes + kProperty57At)));
  refreshTitle();
  checkFatigue(true);
}

}  // namespace client::dialogs
