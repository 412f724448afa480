// The icon and cursor table: any bytes as icon.xml, read from a private
// folder mounted in the virtual file system. Oracle: the table holds
// exactly 46 cursor records, each with a file and (without a device) no
// image; every stored id and a
// few absent ones answer an entry (the stored one, or the default entry
// for an absent id); requests of every cursor type and of types beyond the
// table answer without a device and leave a type behind that was asked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/data/icon_res.h"
#include "data_folder_fuzz.h"

namespace {

FuzzDataFolder& folder() {
  static FuzzDataFolder disk;
  static const bool mounted = disk.mount("/fuzzicons");
  if (!mounted) std::abort();
  return disk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  folder().write("icon.xml", std::string_view(reinterpret_cast<const char*>(data), size));
  cvdata::CIconRes table;
  table.Load();
  if (table.cursors().size() != cvdata::CIconRes::kCursorCount) std::abort();
  for (const cvdata::CursorRecord& cursor : table.cursors())
    if (cursor.file.empty() || cursor.image) std::abort();
  const cvdata::IconEntry& fallback = table.GetDefaultIcon();
  for (const auto& [id, entry] : table.icons())
    if (&table.GetIcon(id) != &entry) std::abort();
  for (int32_t absent : {-7, 0, 5, 999999, INT32_MIN, INT32_MAX})
    if (table.icons().count(absent) == 0 && &table.GetIcon(absent) != &fallback) std::abort();
  for (int32_t type = -1; type <= cvdata::CIconRes::kCursorCount + 1; ++type) {
    table.setCursorType(type);
    if (table.requestedType() != type) std::abort();
    const int32_t applied = table.appliedType();
    if (applied < 0 || applied >= cvdata::CIconRes::kCursorCount) std::abort();
  }
  table.Unload();
  if (table.loaded() || !table.icons().empty()) std::abort();
  return 0;
}
