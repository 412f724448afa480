// The NPC-information table "npc.xml" on arbitrary bytes, read from a
// private folder mounted in the virtual file system as the data folder.
// Oracle: a table only when the input names the root "RECORDS"; no more
// records than "RECORD" elements in the input; every record under its own
// NPC id; every name from the input (so no longer than it) or the string
// table's text for a row without one; reading the same bytes again
// gives the same table; a failed read leaves the table as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/data/string_res.h"
#include "client/game/world/npc_information.h"
#include "data_folder_fuzz.h"

namespace {

FuzzDataFolder& folder() {
  static FuzzDataFolder disk;
  return disk;
}

bool same(const cvgame::world::NpcInformation& a, const cvgame::world::NpcInformation& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || i->second.sName != j->second.sName ||
        i->second.nNPCType != j->second.nNPCType || i->second.nMapID != j->second.nMapID ||
        i->second.nBodyID != j->second.nBodyID)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool mounted = folder().mount("/fuzznpc");
  if (!mounted) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  folder().write("npc.xml", input);
  cvgame::world::NpcInformation kept;
  kept[-1].sName = "kept";
  const bool read = cvgame::world::LoadNpcInformation(kept);
  if (!read) {
    if (kept.size() != 1 || kept.at(-1).sName != "kept") std::abort();
    return 0;
  }
  if (input.find("RECORDS") == std::string::npos) std::abort();
  cvgame::world::NpcInformation table, again;
  if (!cvgame::world::LoadNpcInformation(table) || !cvgame::world::LoadNpcInformation(again) ||
      !same(table, again))
    std::abort();
  // "RECORDS" holds "RECORD" too, and so does its closing tag.
  if (table.size() > wordCount(input, "RECORD")) std::abort();
  const char* unnamed = cvdata::StringRes::instance().getString("NAME_NULL");
  const std::string noName = unnamed != nullptr ? unnamed : "";
  for (const auto& [id, record] : table)
    if (id != record.nNPCID || (record.sName.size() > input.size() && record.sName != noName))
      std::abort();
  return 0;
}
