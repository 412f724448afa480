// Reading the job parameter table.
#include "client/game/core/char_param_table.h"

#include <tinyxml.h>

#include <array>
#include <cstring>
#include <string>

#include "client/data/data_files.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "orvix/kernel/xml_text.h"
#include "zephrin/formula_manager.h"

namespace cvgame {
namespace {

constexpr uint32_t kOpenBinaryRead = 1;
constexpr uint32_t kOpenTextRead = 17;

const std::array<std::string, kCharParamColumns>& columnNames() {
  static const std::array<std::string, kCharParamColumns> names = [] {
    std::array<std::string, kCharParamColumns> built{"JOB_ID",        "STR_GROW_RATE",
                                                     "AGI_GROW_RATE", "VIT_GROW_RATE",
                                                     "INT_GROW_RATE", "POINT_PER_LVL"};
    static const char* const groups[12] = {"HP",       "MP",        "DAMAGE", "DEFENCE",
                                           "M_DAMAGE", "M_DEFENCE", "SPEED",  "EVADE",
                                           "TO_HIT",   "CRI_HIT",   "BLOCK",  "HIT_BACK"};
    static const char* const parts[6] = {"_BASE",       "_STR_FACTOR", "_VIT_FACTOR",
                                         "_AGI_FACTOR", "_INT_FACTOR", "_LVL_FACTOR"};
    for (int g = 0; g < 12; ++g)
      for (int p = 0; p < 6; ++p)
        built[static_cast<size_t>(6 + 6 * g + p)] = std::string(groups[g]) + parts[p];
    return built;
  }();
  return names;
}

int32_t littleEndian32(const uint8_t* bytes) {
  return static_cast<int32_t>(
      static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
      static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

void storeRow(zephrin::FormulaManager& manager, const int32_t (&columns)[kCharParamColumns],
              size_t& stored) {
  const std::optional<int32_t> key = charParamKey(columns[0]);
  if (!key) return;
  manager.setCharParam(*key, charParamRow(columns));
  ++stored;
}

enum class Opened : uint8_t { Read, Missing, TooLarge };

// The whole file at path, at most limit bytes.
Opened readWhole(const std::string& path, uint32_t mode, uint64_t limit, std::string& bytes) {
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path.c_str(), mode);
  if (file == nullptr) return Opened::Missing;
  const int32_t size = file->GetSize();
  if (size < 0 || static_cast<uint64_t>(size) > limit) {
    orvix::kernel::LogError("[loadCharParamTable]%s holds %d bytes, more than the %llu it may\r\n",
                            path.c_str(), size, static_cast<unsigned long long>(limit));
    q5Kernel_CloseFile(file);
    return Opened::TooLarge;
  }
  bytes.assign(static_cast<size_t>(size), '\0');
  const uint32_t got = size > 0 ? file->Read(bytes.data(), static_cast<uint32_t>(size)) : 0;
  bytes.resize(got);
  q5Kernel_CloseFile(file);
  return Opened::Read;
}

}  // namespace

std::string_view charParamColumnName(int column) {
  if (column < 0 || column >= kCharParamColumns) return {};
  return columnNames()[static_cast<size_t>(column)];
}

bool isCharParamBaseColumn(int column) { return column >= 6 && column < 78 && column % 6 == 0; }

std::optional<int32_t> charParamKey(int32_t jobId) {
  if (jobId > 300000000) return jobId - 300000000;
  if (jobId > 200000000) return 0;
  if (jobId > 100000000 && jobId < 200000000) return 100000000 - jobId;
  return std::nullopt;
}

zephrin::CharFormulaParam charParamRow(const int32_t (&columns)[kCharParamColumns]) {
  zephrin::CharFormulaParam row;
  for (int column = 1; column < kCharParamColumns; ++column) {
    const int32_t value = columns[column];
    // >> on a negative value is arithmetic from C++20 on.
    row.values[column - 1] = isCharParamBaseColumn(column) ? value >> 8 : value;
  }
  return row;
}

size_t storeCharParamBinary(zephrin::FormulaManager& manager, const uint8_t* bytes, size_t size) {
  if (size > kMaxCharParamFileBytes) {
    orvix::kernel::LogError(
        "[loadCharParamTable]%zu bytes of records, more than the %llu it may\r\n", size,
        static_cast<unsigned long long>(kMaxCharParamFileBytes));
    return 0;
  }
  orvix::kernel::MemoryStreamBuffer stream(bytes, static_cast<uint32_t>(size));
  size_t stored = 0;
  uint8_t record[kCharParamRecordBytes];
  while (stream.read(record, kCharParamRecordBytes) == kCharParamRecordBytes) {
    int32_t columns[kCharParamColumns];
    for (int column = 0; column < kCharParamColumns; ++column)
      columns[column] = littleEndian32(record + 4 * column);
    storeRow(manager, columns, stored);
  }
  return stored;
}

size_t storeCharParamXml(zephrin::FormulaManager& manager, std::string_view text) {
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text);
  size_t stored = 0;
  int rowNumber = 0;
  for (const TiXmlElement* row = document.FirstChildElement("row"); row != nullptr;
       row = row->NextSiblingElement("row")) {
    ++rowNumber;
    int32_t columns[kCharParamColumns];
    const char* missing = nullptr;
    for (int column = 0; column < kCharParamColumns; ++column) {
      const std::string& name = columnNames()[static_cast<size_t>(column)];
      int64_t value = 0;
      if (!cvdata::AttributeInteger(*row, name.c_str(), value) && missing == nullptr)
        missing = name.c_str();
      columns[column] = value > INT32_MAX   ? INT32_MAX
                        : value < INT32_MIN ? INT32_MIN
                                            : static_cast<int32_t>(value);
    }
    if (missing != nullptr)
      orvix::kernel::LogInfo("[loadCharParamTable]row %d has no %s, its missing columns are 0\r\n",
                             rowNumber, missing);
    storeRow(manager, columns, stored);
  }
  return stored;
}

bool loadCharParamTable(zephrin::FormulaManager& manager, CharParamLoadState& state) {
  if (state.filled) return true;
  const uint32_t start = orvix::kernel::GetTickMs();
  const std::string folder = cvdata::DataDirectory();
  std::string bytes;
  if (readWhole(folder + "charparam.bin", kOpenBinaryRead, kMaxCharParamFileBytes, bytes) ==
      Opened::Read) {
    if (storeCharParamBinary(manager, reinterpret_cast<const uint8_t*>(bytes.data()),
                             bytes.size()) != 0)
      state.filled = true;
    orvix::kernel::LogInfo("LoadConfig charparam.xml(use time:%d ms).\r\n",
                           static_cast<int>(orvix::kernel::GetTickMs() - start));
    return true;
  }
  const Opened xml =
      readWhole(folder + "charparam.xml", kOpenTextRead, cvdata::kMaxTableFileBytes, bytes);
  if (xml != Opened::Read) {
    if (xml == Opened::Missing)
      orvix::kernel::LogInfo("[loadCharParamTable]Create failed, open charparam.xml failed\n");
    return false;
  }
  if (storeCharParamXml(manager, bytes) != 0) state.filled = true;
  orvix::kernel::LogInfo("LoadConfig(%d)charparam.xml.\r\n",
                         static_cast<int>(orvix::kernel::GetTickMs() - start));
  return true;
}

}  // namespace cvgame
