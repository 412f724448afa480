// The skill book's skill table filled by its first lookup, from
// skillbase.bin (first byte even) or skillbase.xml (odd, with no binary
// form beside it), the rest being the file, in a private folder mounted
// as the configuration folder. Oracle: two tables filled from the same
// file are equal; every record is kept under its own id and level, its
// name is terminated within 30 bytes and a lookup finds it; a binary file
// holds at least one whole record's bytes for each record kept; a key the
// table lacks answers the default record, which stays as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "client/data/skill_record_bytes.h"
#include "client/dialogs/character/skill_table_writer.h"
#include "client/dialogs/character/skill_tables.h"
#include "data_folder_fuzz.h"
#include "orvix/engine/config.h"
#include "quiet_log.h"

namespace {

using client::dialogs::SkillInfoClient;
using client::dialogs::SkillKey;
using client::dialogs::SkillTables;

FuzzDataFolder& folder() {
  static FuzzDataFolder disk;
  return disk;
}

// The folder where the tables read their files, without its last slash.
bool mountConfigFolder() {
  std::string config = orvix::engine::Config::instance().getConfigPath();
  if (config.size() < 2 || config.back() != '/') return false;
  config.pop_back();
  keepKernelLogPrivate();  // the kernel's log goes to a private folder
  q5Kernel_GetKernelServer()->Initialize();
  const size_t parent = config.rfind('/');
  if (parent != 0 && parent != std::string::npos)
    q5Kernel_CreateDirectory(config.substr(0, parent).c_str());
  return folder().mount(config.c_str());
}

// The least bytes of a binary record: its head, the fixed block and the
// description's length.
constexpr size_t kLeastRecord = 5 + cvdata::kSkillFixedBlockBytes + 2;

bool isNoSkill(const SkillInfoClient& record) {
  return std::strcmp(record.name, "NoSkill") == 0 && record._wID == 0 && record._cLevel == 0 &&
         record._nIcon == 0 && record._sDesc == "\\cFF0000Can not find this skill info\xEF\xBC\x81";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool mounted = mountConfigFolder();
  if (!mounted || size == 0) return 0;
  const bool binary = data[0] % 2 == 0;
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  folder().write("skillbase.bin", binary ? file : std::string_view());
  folder().write("skillbase.xml", binary ? std::string_view() : file);
  // Without a binary form the XML form is read.
  if (!binary) folder().remove("skillbase.bin");

  SkillTables first;
  SkillTables second;
  const SkillInfoClient* none = first.skill(0xFFFF, 0xFF);
  second.skill(0, 0);
  if (first.skills().size() != second.skills().size()) std::abort();
  if (binary && first.skills().size() * kLeastRecord > file.size()) std::abort();
  for (const auto& [key, record] : first.skills()) {
    if (key != SkillKey(record._wID, record._cLevel)) std::abort();
    if (std::memchr(record.name, '\0', SkillInfoClient::kNameBytes + 1) == nullptr) std::abort();
    const auto other = second.skills().find(key);
    if (other == second.skills().end() || !client::dialogs::SameSkillRecord(record, other->second))
      std::abort();
    if (first.skill(record._wID, record._cLevel) != &record) std::abort();
  }
  if (first.skills().count(SkillKey(0xFFFF, 0xFF)) == 0) {
    if (!first.isDefault(none) || !isNoSkill(*none)) std::abort();
  }
  if (!isNoSkill(first.defaultSkill())) std::abort();
  return 0;
}
