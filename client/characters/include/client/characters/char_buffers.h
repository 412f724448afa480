#pragma once
// A character's buff list: 60 entries of the 17-byte buff record, each at
// the index its record names, set whole from the buff-list body of a server
// message. The body is outside input: only whole records inside its length
// are read, however many the count claims, and a record whose index is not
// below 60 is skipped.
#include <cstdint>

#include "zephrin/game_logic_records.h"

namespace client::characters {

inline constexpr int kBuffEntryCount = 60;
inline constexpr uint32_t kBuffRecordSize = sizeof(zephrin::LuaBufferData);
// The buff id that marks an evil player killer.
inline constexpr int32_t kEvilPKBuffId = 9;

struct CharBuffers {
  zephrin::LuaBufferData entries[kBuffEntryCount] = {};
  // The entries with a non-zero buff id.
  uint32_t count = 0;
  // Set when an entry holds the evil-PK buff.
  uint8_t evilPK = 0;

  // Empties the list, then copies each of the first `recordCount` records
  // of `bytes` (`length` bytes) with a non-zero buff id into the entry of
  // its index; a later record for an index replaces an earlier one. Returns
  // the bytes of the records read. Records with an index of 60 or more are
  // skipped with one Info line for the whole body.
  uint32_t set(uint32_t recordCount, const uint8_t* bytes, uint32_t length);
  // True when an entry holds the buff id.
  bool has(int32_t buffId) const;
};

}  // namespace client::characters
