#pragma once
// The binary form of the sample's job parameter table, made from its XML
// template: each "row" element at the top level becomes one 312-byte record
// of the 78 columns in file order (cvgame::charParamColumnName), each a
// little-endian 32-bit integer, so that both forms hold the same rows.
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::sample {

// False, with the reason, for a text without rows, or a row that lacks a
// column or holds a value that is not a 32-bit decimal integer.
bool MakeCharParamRecords(const std::string& xml, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace orvix::sample
