#pragma once
// Writes job parameter files from rows of 78 columns: charparam.bin as
// 312-byte little-endian records, charparam.xml as top-level "row"
// elements. Nothing here reads them back.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/game/core/char_param_table.h"

namespace cvgame::test {

using CharParamColumns = std::array<int32_t, kCharParamColumns>;

// A row whose column c holds c * 10 + salt, with JOB_ID jobId.
inline CharParamColumns charParamColumns(int32_t jobId, int32_t salt = 0) {
  CharParamColumns row{};
  for (int c = 0; c < kCharParamColumns; ++c) row[static_cast<size_t>(c)] = c * 10 + salt;
  row[0] = jobId;
  return row;
}

inline std::string charParamBin(const std::vector<CharParamColumns>& rows) {
  std::string bytes;
  for (const CharParamColumns& row : rows)
    for (int32_t value : row) {
      const auto bits = static_cast<uint32_t>(value);
      for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((bits >> shift) & 0xFF);
    }
  return bytes;
}

// skipColumn: a column left out of every row (-1 for none).
inline std::string charParamXml(const std::vector<CharParamColumns>& rows, int skipColumn = -1) {
  std::string xml = "<?xml version=\"1.0\"?>\n";
  for (const CharParamColumns& row : rows) {
    xml += "<row";
    for (int c = 0; c < kCharParamColumns; ++c) {
      if (c == skipColumn) continue;
      xml += " " + std::string(charParamColumnName(c)) + "=\"" +
             std::to_string(row[static_cast<size_t>(c)]) + "\"";
    }
    xml += "/>\n";
  }
  return xml;
}

}  // namespace cvgame::test
