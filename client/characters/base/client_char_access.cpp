// The small operations of the character base: equipment records, property
// updates from the server and the buff entries.
#include <cstring>

#include "client/characters/client_char_base.h"
#include "orvix/kernel/logger.h"

namespace client::characters {

// Rebuilds the equipment array from packed records, applies numbered property updates through the
// character's setters, and hands out buff entries by index. The equipment array is emptied before
// anything is decoded, so afterwards it holds items from this call's bytes alone. Property updates
// for HP, MP, EP and rage also restart that value's recovery timer.
uint32_t CClientCharBase::setEquipData(const uint8_t* bytes, uint32_t length) {
  for (zephrin::Item& item : _aEquip) item = zephrin::Item{};
  if (bytes == nullptr) return 0;
  uint32_t offset = 0;
  while (offset < length) {
    // A record that fails to decode is left part-filled: decode into a
    // scratch record and keep it only when it decoded whole.
    zephrin::Item scratch;
    const uint32_t left = length - offset;
    const int32_t read = scratch.decode(
        bytes + offset, static_cast<int32_t>(left > INT32_MAX ? INT32_MAX : left), false);
    // Stopping here keeps offset at the end of the last whole record, so the return value tells
    // the caller how many bytes were used.
    if (read <= 0 || static_cast<uint32_t>(read) > left) break;
    offset += static_cast<uint32_t>(read);
    // The bytes of a record with an unknown slot are still consumed; when two records name one
    // slot, the later wins.
    if (scratch.cSlot < kEquipCount) _aEquip[scratch.cSlot] = scratch;
  }
  return offset;
}

bool CClientCharBase::updatePro(int32_t id, int32_t value) {
  if (id < 23 || id > 69) return false;
  switch (id) {
    case 23:
      setHP(value);
      _anRecoverTime[0] = 0;
      return true;
    case 24:
      setMP(value);
      _anRecoverTime[1] = 0;
      return true;
    case 25: setMaxHP(value); return true;
    case 26: setMaxMP(value); return true;
    case 31:
      setRage(value);
      _anRecoverTime[3] = 0;
      return true;
    // The value arrives in hundredths: 550 sets a speed of 5.5.
    case 46: setMoveSpeed(static_cast<float>(value) / 100.0f, kSpeedFactorKind); return true;
    case 63:
      setEP(value);
      _anRecoverTime[2] = 0;
      return true;
    case 64: setMaxEP(value); return true;
    case 65: setMaxRage(value); return true;
    case 66: setHPRecover(value); return true;
    case 67: setMPRecover(value); return true;
    case 68: setEPRecover(value); return true;
    case 69: setRageRecover(value); return true;
    default: return false;
  }
}

zephrin::LuaBufferData CClientCharBase::getLuaBuffer(int32_t index) const {
  if (index < 0 || index >= kBuffEntryCount) {
    orvix::kernel::LogError("[CClientCharBase::getLuaBuffer]: nIndex(%d) error! \r\n", index);
    return zephrin::LuaBufferData{};
  }
  return _buffers.entries[index];
}

bool CClientCharBase::isActionInSet(int32_t action) {
  switch (action) {
    case 16:
    case 178:
    case 179:
    case 180:
    case 181:
    case 411:
    case 412: return true;
    default: return false;
  }
}

}  // namespace client::characters
