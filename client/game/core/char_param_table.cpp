// Reading the job parameter table.
#include "client/game/core/char_param_table.h"

#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

int32_t clampTo32(int64_t value) {
  return value > INT32_MAX   ? INT32_MAX
         : value < INT32_MIN ? INT32_MIN
                             : static_cast<int32_t>(value);
}

// The right shift of each column as it is stored: 8 for the base columns.
constexpr std::array<uint8_t, kCharParamColumns> kStoredShift = [] {
  std::array<uint8_t, kCharParamColumns> shifts{};
  for (int column = 6; column < 78; column += 6) shifts[static_cast<size_t>(column)] = 8;
  return shifts;
}();

// Keyed rows gathered in file order and handed to the manager at once.
struct Gathered {
  explicit Gathered(size_t expected) {
    keys.reserve(expected);
    rows.reserve(expected);
  }
  // The row of columns, when its JOB_ID has a key.
  void add(const int32_t (&columns)[kCharParamColumns]) {
    const std::optional<int32_t> key = charParamKey(columns[0]);
    if (!key) return;
    keys.push_back(*key);
    rows.push_back(charParamRow(columns));
  }
  // Stores the rows into manager; how many there were.
  size_t store(zephrin::FormulaManager& manager) {
    const size_t count = keys.size();
    if (count != 0) manager.setCharParams(keys, std::move(rows));
    return count;
  }
  std::vector<int32_t> keys;
  std::vector<zephrin::CharFormulaParam> rows;
};

// Gathers count whole records laid end to end at bytes.
void gatherRecords(Gathered& gathered, const uint8_t* bytes, size_t count) {
  static_assert(sizeof(zephrin::CharFormulaParam::values) == kCharParamRecordBytes - 4);
  for (const uint8_t* record = bytes; count != 0; --count, record += kCharParamRecordBytes) {
    const std::optional<int32_t> key = charParamKey(littleEndian32(record));
    if (!key) continue;
    gathered.keys.push_back(*key);
    // Every value of the row is written.
    zephrin::CharFormulaParam& row = gathered.rows.emplace_back();
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(row.values, record + 4, sizeof row.values);
      for (size_t column = 6; column < kCharParamColumns; column += 6) row.values[column - 1] >>= 8;
    } else {
      for (size_t column = 1; column < kCharParamColumns; ++column)
        row.values[column - 1] = littleEndian32(record + 4 * column) >> kStoredShift[column];
    }
  }
}

// The bytes after the last whole record, read as one more record through
// the stream buffer, which reports the overflow.
void readCutRecord(const uint8_t* bytes, size_t size) {
  if (size == 0) return;
  orvix::kernel::MemoryStreamBuffer stream(bytes, static_cast<uint32_t>(size));
  uint8_t record[kCharParamRecordBytes];
  stream.read(record, kCharParamRecordBytes);
}

enum class Opened : uint8_t { Read, Missing, TooLarge };

// The file at path opened, or why not: a size above limit is refused with
// an Error line.
Opened openAtMost(const std::string& path, uint32_t mode, uint64_t limit,
                  orvix::kernel::q5File*& file, uint32_t& size) {
  file = q5Kernel_OpenFile(path.c_str(), mode);
  if (file == nullptr) return Opened::Missing;
  const int32_t held = file->GetSize();
  if (held < 0 || static_cast<uint64_t>(held) > limit) {
    orvix::kernel::LogError("[loadCharParamTable]%s holds %d bytes, more than the %llu it may\r\n",
                            path.c_str(), held, static_cast<unsigned long long>(limit));
    q5Kernel_CloseFile(file);
    file = nullptr;
    return Opened::TooLarge;
  }
  size = static_cast<uint32_t>(held);
  return Opened::Read;
}

// The records of charparam.bin at path gathered as they are read, a block
// of whole records at a time, and stored at the end; stored counts them.
Opened streamBinary(const std::string& path, zephrin::FormulaManager& manager, size_t& stored) {
  orvix::kernel::q5File* file = nullptr;
  uint32_t left = 0;
  const Opened opened = openAtMost(path, kOpenBinaryRead, kMaxCharParamFileBytes, file, left);
  if (opened != Opened::Read) return opened;
  constexpr size_t kBlockBytes = 256 * kCharParamRecordBytes;
  const std::unique_ptr<uint8_t[]> block(new uint8_t[kBlockBytes]);
  Gathered gathered(left / kCharParamRecordBytes);
  size_t held = 0;
  while (left != 0) {
    const uint32_t want = static_cast<uint32_t>(std::min<size_t>(kBlockBytes - held, left));
    const uint32_t got = file->Read(block.get() + held, want);
    if (got == 0) break;
    left -= got;
    held += got;
    const size_t whole = held / kCharParamRecordBytes;
    gatherRecords(gathered, block.get(), whole);
    held -= whole * kCharParamRecordBytes;
    std::memmove(block.get(), block.get() + whole * kCharParamRecordBytes, held);
  }
  q5Kernel_CloseFile(file);
  stored = gathered.store(manager);
  readCutRecord(block.get(), held);
  return Opened::Read;
}

// The whole file at path, at most limit bytes.
Opened readWhole(const std::string& path, uint32_t mode, uint64_t limit, std::string& bytes) {
  orvix::kernel::q5File* file = nullptr;
  uint32_t size = 0;
  const Opened opened = openAtMost(path, mode, limit, file, size);
  if (opened != Opened::Read) return opened;
  // Room for the parser's padding, which is then added without a copy.
  bytes.reserve(static_cast<size_t>(size) + orvix::kernel::kXmlTextPadding);
  bytes.assign(static_cast<size_t>(size), '\0');
  const uint32_t got = size > 0 ? file->Read(bytes.data(), static_cast<uint32_t>(size)) : 0;
  bytes.resize(got);
  q5Kernel_CloseFile(file);
  return Opened::Read;
}

// The top-level "row" elements of document stored into manager; how many
// were stored.
size_t storeXmlRows(zephrin::FormulaManager& manager, const TiXmlDocument& document) {
  // Grown as rows come: a text may name far more rows than have a key.
  Gathered gathered(0);
  int rowNumber = 0;
  for (const TiXmlElement* row = document.FirstChildElement("row"); row != nullptr;
       row = row->NextSiblingElement("row")) {
    ++rowNumber;
    int32_t columns[kCharParamColumns];
    // Written rows carry the columns in file order: those are taken as they
    // come, the rest (or all, in another order) looked up by name.
    int column = 0;
    for (const TiXmlAttribute* attribute = row->FirstAttribute();
         attribute != nullptr && column < kCharParamColumns &&
         attribute->NameTStr() == columnNames()[static_cast<size_t>(column)];
         attribute = attribute->Next(), ++column)
      columns[column] = clampTo32(cvdata::ParseWideInteger(attribute->Value()));
    const char* missing = nullptr;
    for (; column < kCharParamColumns; ++column) {
      const std::string& name = columnNames()[static_cast<size_t>(column)];
      int64_t value = 0;
      if (!cvdata::AttributeInteger(*row, name.c_str(), value) && missing == nullptr)
        missing = name.c_str();
      columns[column] = clampTo32(value);
    }
    if (missing != nullptr)
      orvix::kernel::LogInfo("[loadCharParamTable]row %d has no %s, its missing columns are 0\r\n",
                             rowNumber, missing);
    gathered.add(columns);
  }
  return gathered.store(manager);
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
  // >> on a negative value is arithmetic from C++20 on.
  for (size_t column = 1; column < kCharParamColumns; ++column)
    row.values[column - 1] = columns[column] >> kStoredShift[column];
  return row;
}

size_t storeCharParamBinary(zephrin::FormulaManager& manager, const uint8_t* bytes, size_t size) {
  if (size > kMaxCharParamFileBytes) {
    orvix::kernel::LogError(
        "[loadCharParamTable]%zu bytes of records, more than the %llu it may\r\n", size,
        static_cast<unsigned long long>(kMaxCharParamFileBytes));
    return 0;
  }
  const size_t whole = size / kCharParamRecordBytes;
  Gathered gathered(whole);
  gatherRecords(gathered, bytes, whole);
  const size_t stored = gathered.store(manager);
  readCutRecord(bytes + whole * kCharParamRecordBytes, size - whole * kCharParamRecordBytes);
  return stored;
}

size_t storeCharParamXml(zephrin::FormulaManager& manager, std::string_view text) {
  // A text that does not parse stores none of the rows read before its
  // fault.
  TiXmlDocument document;
  if (!orvix::kernel::ParseXmlText(document, text, "charparam.xml")) return 0;
  return storeXmlRows(manager, document);
}

bool loadCharParamTable(zephrin::FormulaManager& manager, CharParamLoadState& state) {
  if (state.filled) return true;
  const uint32_t start = orvix::kernel::GetTickMs();
  const std::string folder = cvdata::DataDirectory();
  size_t stored = 0;
  if (streamBinary(folder + "charparam.bin", manager, stored) == Opened::Read) {
    if (stored != 0) state.filled = true;
    orvix::kernel::LogInfo("LoadConfig charparam.xml(use time:%d ms).\r\n",
                           static_cast<int>(orvix::kernel::GetTickMs() - start));
    return true;
  }
  std::string bytes;
  const Opened xml =
      readWhole(folder + "charparam.xml", kOpenTextRead, cvdata::kMaxTableFileBytes, bytes);
  if (xml != Opened::Read) {
    if (xml == Opened::Missing)
      orvix::kernel::LogInfo("[loadCharParamTable]Create failed, open charparam.xml failed\n");
    return false;
  }
  TiXmlDocument document;
  const std::string path = folder + "charparam.xml";
  if (orvix::kernel::ParseXmlTextInPlace(document, bytes, path.c_str()) &&
      storeXmlRows(manager, document) != 0)
    state.filled = true;
  orvix::kernel::LogInfo("LoadConfig(%d)charparam.xml.\r\n",
                         static_cast<int>(orvix::kernel::GetTickMs() - start));
  return true;
}

}  // namespace cvgame
