#pragma once
// A skill record in the bytes of skillbase.bin, little-endian: id (u16),
// level (u8), the name with its u16 length, the 86-byte block of the
// fields from the type to the icon, the description with its u16 length.
// The skill book reads its table with the decoder; whatever writes the
// file (the sample set, tests, fuzz seeds) uses the encoder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/data/skill_info_client.h"

namespace cvdata {

// The bytes of a binary record between its name and its description.
inline constexpr size_t kSkillFixedBlockBytes = 86;

// Appends the record; false (nothing appended) for a description longer
// than 65,535 bytes.
bool EncodeSkillRecord(const SkillInfoClient& record, std::string& out);

// One record at data, with size bytes left: false when the bytes end
// inside it (used is then left alone). A name longer than the record's
// room keeps its first 30 bytes.
bool DecodeSkillRecord(const uint8_t* data, size_t size, SkillInfoClient& record, size_t& used);

}  // namespace cvdata
