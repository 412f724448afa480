// The equipment records of a character from any bytes: only positions
// below 28 are stored, every stored record's compact form decodes whole
// and encodes to the same bytes, the bytes read never pass the length, and
// a second call on the same bytes gives the same records.
#include <cstdint>
#include <cstring>

#include "char_fuzz_world.h"
#include "client/characters/client_char_base.h"

using client::characters::CClientCharBase;
using client::characters::kEquipCount;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareCharacterFuzzing();
  static CClientCharBase character(client::characters::kCreateWorld);
  const uint32_t length = static_cast<uint32_t>(size);
  const uint32_t read = character.setEquipData(data, length);
  if (read > length) __builtin_trap();
  for (int position = 0; position < kEquipCount; ++position) {
    const zephrin::Item& item = character._aEquip[position];
    static const zephrin::Item empty{};
    if (std::memcmp(&item, &empty, sizeof item) == 0) continue;
    if (item.cSlot != position) __builtin_trap();
    // Its compact form decodes whole and encodes to the very same bytes.
    zephrin::CompactItem first{};
    const int32_t written = item.encode(first, false);
    zephrin::Item again;
    if (again.decode(first.data(), written, false) != written) __builtin_trap();
    zephrin::CompactItem second{};
    if (again.encode(second, false) != written) __builtin_trap();
    if (std::memcmp(first.data(), second.data(), static_cast<size_t>(written)) != 0)
      __builtin_trap();
  }
  zephrin::Item first[kEquipCount];
  std::memcpy(first, character._aEquip, sizeof first);
  if (character.setEquipData(data, length) != read) __builtin_trap();
  if (std::memcmp(first, character._aEquip, sizeof first) != 0) __builtin_trap();
  return 0;
}
