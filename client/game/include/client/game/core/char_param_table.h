#pragma once
// The job parameter table: per job, the growth rates, the points per level
// and the base and factors of twelve derived values, read once from
// "charparam.bin" (312-byte records of 78 little-endian 32-bit integers) or,
// without it, "charparam.xml" ("row" elements with 78 integer attributes)
// of the data folder into the formula manager. Main thread only.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zephrin {
class FormulaManager;
struct CharFormulaParam;
}  // namespace zephrin

namespace cvgame {

inline constexpr int kCharParamColumns = 78;
inline constexpr size_t kCharParamRecordBytes = kCharParamColumns * 4;
// The largest charparam.bin read: a larger one is refused and the XML
// read instead (which may be as large as any data table).
inline constexpr uint64_t kMaxCharParamFileBytes = 16ull << 20;

// The attribute name of each column in file order ("JOB_ID" ..
// "HIT_BACK_LVL_FACTOR").
std::string_view charParamColumnName(int column);
// True for the twelve base columns, stored in the files with 8 fraction bits.
bool isCharParamBaseColumn(int column);

// The key a JOB_ID is stored under; none for a row that is skipped.
std::optional<int32_t> charParamKey(int32_t jobId);
// The stored row of the 78 columns of a file: columns 1 to 77, the base
// columns shifted right by 8 (towards minus infinity).
zephrin::CharFormulaParam charParamRow(const int32_t (&columns)[kCharParamColumns]);

// Whether this process has filled a table (the table's own record of it).
struct CharParamLoadState {
  bool filled = false;
};

// Fills manager once: true when state says it is filled already or when a
// file was read (even without a usable row); false when neither file could
// be opened. state.filled becomes true once a row was stored.
bool loadCharParamTable(zephrin::FormulaManager& manager, CharParamLoadState& state);

// The steps of the two forms on bytes in memory, the rows stored into
// manager; each returns how many rows it stored (the binary form nothing,
// with an Error line, above kMaxCharParamFileBytes; the XML form nothing
// when the text does not parse).
size_t storeCharParamBinary(zephrin::FormulaManager& manager, const uint8_t* bytes, size_t size);
size_t storeCharParamXml(zephrin::FormulaManager& manager, std::string_view text);

}  // namespace cvgame
