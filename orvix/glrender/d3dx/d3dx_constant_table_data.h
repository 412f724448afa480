#pragma once
// The constant table's binary form, as a "CTAB" comment of Direct3D 9
// bytecode carries it: a header, one record per constant and a type record
// for each, all found by offsets from the table's start. Read from outside
// bytecode, so every offset is checked against the table's size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shader/shader_program.h"

namespace orvix::glrender::d3dx {

struct ConstantTableData {
  std::string creator;
  uint32_t version = 0;  // the shader's version token
  std::vector<platform::shader::Constant> constants;
};

// The table in `data` (the bytes after the "CTAB" code). False for a table
// whose header, records, names or types do not lie inside it, or whose
// register sets, classes or types are unknown.
bool ReadConstantTable(const uint8_t* data, size_t size, ConstantTableData& table);

// The binary form of a table: what ReadConstantTable reads back.
std::vector<uint8_t> WriteConstantTable(const ConstantTableData& table);

// The first "CTAB" comment of bytecode of `size` bytes: its table bytes,
// or false when the bytecode has none before its end token or a comment
// runs past the end.
bool FindConstantTable(const uint8_t* bytes, size_t size, const uint8_t*& table, size_t& tableSize);

// The version token of a profile name ("vs_2_0" -> 0xFFFE0200); 0 for a
// name that is none.
uint32_t VersionTokenOfProfile(const std::string& profile);

}  // namespace orvix::glrender::d3dx
