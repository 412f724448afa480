#pragma once
// The item table's binary form: the 154-byte record of each field at its
// fixed little-endian offset, and the "item.bin" record (the 154 bytes, the
// name and description each behind a 16-bit length, then icon, pick-up
// sound and show). Decoded and encoded field by field through one field
// list, so the encoder writes back exactly the bytes the decoder read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "zephrin/item_info.h"

namespace cvdata {

void DecodeItemBase(const uint8_t* bytes, zephrin::ItemInfoBase& info);
void EncodeItemBase(const zephrin::ItemInfoBase& info, uint8_t* bytes);

// What reading one item.bin record came to.
enum class ItemRecordRead : uint8_t {
  Whole,     // a complete record
  NoBase,    // fewer than 154 bytes left (none at all at the end)
  CutTexts,  // the base was read, the texts or the trailing 6 bytes were cut
};

// Reads the record at data[0..size): the bytes it used in used.
ItemRecordRead DecodeItemRecord(const uint8_t* data, size_t size, zephrin::ItemInfoClient& info,
                                size_t& used);
// Appends the record; false (nothing appended) for a name or description
// longer than 65,535 bytes.
bool EncodeItemRecord(const zephrin::ItemInfoClient& info, std::string& out);

}  // namespace cvdata
