// The skill book's two binary tables, skillbase.bin (first byte even) or
// buffinfo.bin (odd), the rest being the file, read from a private folder
// mounted in the virtual file system. Oracle: reading the file twice gives
// equal tables; every record is kept under its own key with its name
// terminated within 30 bytes; and every stored record written back and
// read again is equal to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "client/dialogs/character/skill_table_writer.h"
#include "client/dialogs/character/skill_tables.h"
#include "data_folder_fuzz.h"

namespace {

using client::dialogs::SameBuffRecord;
using client::dialogs::SameSkillRecord;
using client::dialogs::SkillTables;

constexpr const char* kFolder = "/fuzzskilltables";

FuzzDataFolder& folder() {
  static FuzzDataFolder disk;
  return disk;
}

std::string path(const char* name) { return std::string(kFolder) + "/" + name; }

void skills(std::string_view file) {
  folder().write("skillbase.bin", file);
  SkillTables first;
  SkillTables second;
  if (!first.loadSkillFromBin(path("skillbase.bin")) ||
      !second.loadSkillFromBin(path("skillbase.bin")) ||
      first.skills().size() != second.skills().size())
    std::abort();
  std::string written;
  for (const auto& [key, record] : first.skills()) {
    if (key != client::dialogs::SkillKey(record._wID, record._cLevel) ||
        std::memchr(record.name, '\0', 31) == nullptr ||
        !SameSkillRecord(record, second.skills().at(key)) ||
        first.skill(record._wID, record._cLevel) != &record ||
        !client::dialogs::AppendSkillRecord(record, written))
      std::abort();
  }
  folder().write("again.bin", written);
  SkillTables again;
  if (!again.loadSkillFromBin(path("again.bin")) || again.skills().size() != first.skills().size())
    std::abort();
  for (const auto& [key, record] : first.skills())
    if (!SameSkillRecord(record, again.skills().at(key))) std::abort();
}

void buffs(std::string_view file) {
  folder().write("buffinfo.bin", file);
  SkillTables first;
  SkillTables second;
  if (!first.loadBuffInfoFromBin(path("buffinfo.bin")) ||
      !second.loadBuffInfoFromBin(path("buffinfo.bin")) ||
      first.buffs().size() != second.buffs().size())
    std::abort();
  std::string written;
  for (const auto& [id, record] : first.buffs()) {
    if (id != record._nID || !SameBuffRecord(record, second.buffs().at(id)) ||
        first.buff(id) != &record || !client::dialogs::AppendBuffRecord(record, written))
      std::abort();
  }
  folder().write("again.bin", written);
  SkillTables again;
  if (!again.loadBuffInfoFromBin(path("again.bin")) || again.buffs().size() != first.buffs().size())
    std::abort();
  for (const auto& [id, record] : first.buffs())
    if (!SameBuffRecord(record, again.buffs().at(id))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool mounted = folder().mount(kFolder);
  if (!mounted || size == 0) return 0;
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0)
    skills(file);
  else
    buffs(file);
  return 0;
}
