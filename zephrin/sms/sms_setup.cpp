// The blacklist and the templates of the player's own SMS setup. The
// blacklist's words lie at an odd place of the packed record, so they are
// read and written by copy, never through a reference.
#include <cstring>

#include "zephrin/sms_setup.h"

namespace zephrin {
namespace {

uint32_t slotAt(const CSmsSetup& setup, int index) {
  uint32_t value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(setup.blacklist) + index * sizeof value,
              sizeof value);
  return value;
}

void setSlot(CSmsSetup& setup, int index, uint32_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(setup.blacklist) + index * sizeof value, &value,
              sizeof value);
}

int findSlot(const CSmsSetup& setup, uint32_t value) {
  for (int i = 0; i < CSmsSetup::kBlacklistSlots; ++i)
    if (slotAt(setup, i) == value) return i;
  return -1;
}

}  // namespace

CSmsTemplate* CSmsSetup::getSmsTemplate(int32_t index) {
  return index >= 0 && index < kTemplates ? &templates[index] : nullptr;
}

bool CSmsSetup::inBlacklist(uint32_t id) const { return id != 0 && findSlot(*this, id) >= 0; }

bool CSmsSetup::addToBlacklist(uint32_t id) {
  if (id < 1 || inBlacklist(id)) return false;
  const int free = findSlot(*this, 0);
  if (free < 0) return false;
  setSlot(*this, free, id);
  blacklistChanged = 1;
  return true;
}

bool CSmsSetup::delFromBlacklist(uint32_t id) {
  const int slot = id < 1 ? -1 : findSlot(*this, id);
  if (slot < 0) return false;
  setSlot(*this, slot, 0);
  blacklistChanged = 1;
  return true;
}

bool CSmsSetup::setTemplate(uint32_t id, int32_t which, const char* text) {
  for (CSmsTemplate& entry : templates) {
    if (entry.ID != id) continue;
    return which == 0 ? entry.setContent(text) : entry.setName(text);
  }
  return false;
}

}  // namespace zephrin
