#pragma once
// Writes ".water" files byte by byte from their layout: the 20-byte header
// ("$WT", two unread fields, cellSize, rowCount, shoreLineCount), the rows
// (firstColumn, vertexCount, quadStartColumn, quadCount, the depths) and the
// shore lines (pointCount, then cellX, cellZ and the direction flags of each
// point). The counts written can be overridden to make the malformed files
// a reader must refuse.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvix::test {

struct WaterRow {
  WaterRow() = default;
  WaterRow(int32_t first, std::vector<float> rowDepths, int32_t quadStart, int32_t quads)
      : firstColumn(first),
        depths(std::move(rowDepths)),
        quadStartColumn(quadStart),
        quadCount(quads) {}
  int32_t firstColumn = 0;
  std::vector<float> depths;
  int32_t quadStartColumn = 0;
  int32_t quadCount = 0;
  // Written in place of depths.size() when set.
  std::optional<int32_t> vertexCountField;
};

struct WaterShorePoint {
  int8_t cellX = 0;
  int8_t cellZ = 0;
  uint8_t flags = 0;
};

struct WaterShoreLine {
  std::vector<WaterShorePoint> points;
  std::optional<uint32_t> pointCountField;
};

struct WaterFileLayout {
  float cellSize = 1.0f;
  std::vector<WaterRow> rows;
  std::vector<WaterShoreLine> shoreLines;
  std::optional<int32_t> rowCountField;
  std::optional<int32_t> shoreLineCountField;
  std::string magic = "$WT";
  // Bytes cut from the end of the written file.
  size_t truncate = 0;
};

inline void appendWaterInt(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}

inline void appendWaterFloat(std::string& out, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  appendWaterInt(out, bits);
}

inline std::string writeWaterFile(const WaterFileLayout& layout) {
  std::string out = layout.magic.substr(0, 3);
  out.resize(8, '\0');  // byte 3 and bytes 4-7 are not read
  appendWaterFloat(out, layout.cellSize);
  appendWaterInt(out, static_cast<uint32_t>(
                          layout.rowCountField.value_or(static_cast<int32_t>(layout.rows.size()))));
  appendWaterInt(out, static_cast<uint32_t>(layout.shoreLineCountField.value_or(
                          static_cast<int32_t>(layout.shoreLines.size()))));
  for (const WaterRow& row : layout.rows) {
    appendWaterInt(out, static_cast<uint32_t>(row.firstColumn));
    appendWaterInt(out, static_cast<uint32_t>(row.vertexCountField.value_or(
                            static_cast<int32_t>(row.depths.size()))));
    appendWaterInt(out, static_cast<uint32_t>(row.quadStartColumn));
    appendWaterInt(out, static_cast<uint32_t>(row.quadCount));
    for (float depth : row.depths) appendWaterFloat(out, depth);
  }
  for (const WaterShoreLine& line : layout.shoreLines) {
    appendWaterInt(out, line.pointCountField.value_or(static_cast<uint32_t>(line.points.size())));
    for (const WaterShorePoint& point : line.points) {
      out.push_back(static_cast<char>(point.cellX));
      out.push_back(static_cast<char>(point.cellZ));
      out.push_back(static_cast<char>(point.flags));
    }
  }
  out.resize(out.size() - std::min(layout.truncate, out.size()));
  return out;
}

// A rectangle of rows × columns vertices at one depth, a quad between every
// two neighbours.
inline WaterFileLayout waterRectangle(int32_t rows, int32_t columns, float depth,
                                      float cellSize = 1.0f) {
  WaterFileLayout layout;
  layout.cellSize = cellSize;
  for (int32_t r = 0; r < rows; ++r) {
    WaterRow row;
    row.depths.assign(static_cast<size_t>(columns), depth);
    row.quadCount = columns - 1;
    layout.rows.push_back(row);
  }
  return layout;
}

}  // namespace orvix::test
