// The skill table's two forms, skillbase.bin (first byte even) or
// skillbase.xml (odd), the rest being the file, read from a private folder
// mounted in the virtual file system. Oracle: reading the same file twice
// gives equal tables; every record is kept under its own id and level,
// its name is terminated within 30 bytes, and a binary file holds at
// least one whole record's bytes for each record kept; a key the table
// lacks answers the default record, which stays as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "client/data/skill_table.h"
#include "data_folder_fuzz.h"

namespace {

FuzzDataFolder& folder() {
  static FuzzDataFolder disk;
  return disk;
}

// The least bytes of a binary record: its head, the fixed block and the
// description's length.
constexpr size_t kLeastRecord = 5 + cvdata::SkillTable::kFixedBlockBytes + 2;

bool sameRecord(const cvdata::SkillInfoClient& a, const cvdata::SkillInfoClient& b) {
  return std::memcmp(static_cast<const zephrin::SkillInfo*>(&a),
                     static_cast<const zephrin::SkillInfo*>(&b), sizeof(zephrin::SkillInfo)) == 0 &&
         a._nIcon == b._nIcon && a._sDesc == b._sDesc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool mounted = folder().mount("/fuzzskills");
  if (!mounted || size == 0) return 0;
  const bool binary = data[0] % 2 == 0;
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  folder().write(cvdata::SkillTable::kBinaryFile, binary ? file : std::string_view());
  folder().write(cvdata::SkillTable::kXmlFile, binary ? std::string_view() : file);
  // Without a binary form the XML form is read.
  if (!binary) folder().remove(cvdata::SkillTable::kBinaryFile);

  cvdata::SkillTable first;
  cvdata::SkillTable second;
  const cvdata::SkillInfoClient* none = first.GetSkillInfoClient(0xFFFF, 0xFF);
  second.GetSkillInfoClient(0, 0);
  if (first.size() != second.size()) std::abort();
  if (binary && first.size() * kLeastRecord > file.size()) std::abort();
  for (const auto& [key, record] : first.skills()) {
    if (key != cvdata::SkillKey(record._wID, record._cLevel)) std::abort();
    if (std::memchr(record.name, '\0', cvdata::SkillTable::kNameBytes + 1) == nullptr) std::abort();
    const auto other = second.skills().find(key);
    if (other == second.skills().end() || !sameRecord(record, other->second)) std::abort();
    if (first.GetSkillInfoClient(record._wID, record._cLevel) != &record) std::abort();
  }
  if (first.skills().count(cvdata::SkillKey(0xFFFF, 0xFF)) == 0) {
    if (!first.isDefault(none) || std::strcmp(none->name, "NoSkill") != 0 || none->_wID != 0 ||
        none->_nIcon != 0)
      std::abort();
  }
  return 0;
}
