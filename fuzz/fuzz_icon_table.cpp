// The icon and cursor table: any bytes as icon.xml, read from a private
// folder mounted in the virtual file system. Oracle: the table holds
// exactly 46 cursor records, none with an image (there is no device); a
// text without any cursor element leaves every record on the default file
// (a cursor element's "file" is taken as it stands, the empty text too, so
// only an input that names cursors changes them); reading the same file
// again gives the same icons and cursors; every stored id and a few absent
// ones answer an entry (the stored one, or the default entry for an absent
// id); requests of every cursor type and of types beyond the table answer
// without a device and leave a type behind that was asked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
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

bool sameIcon(const cvdata::IconEntry& a, const cvdata::IconEntry& b) {
  return a.file == b.file && a.left == b.left && a.top == b.top && a.width == b.width &&
         a.height == b.height;
}

bool sameRecords(const cvdata::CIconRes& a, const cvdata::CIconRes& b) {
  if (a.icons().size() != b.icons().size()) return false;
  for (const auto& [id, entry] : a.icons()) {
    const auto other = b.icons().find(id);
    if (other == b.icons().end() || !sameIcon(entry, other->second)) return false;
  }
  for (size_t type = 0; type < a.cursors().size(); ++type) {
    const cvdata::CursorRecord& x = a.cursors()[type];
    const cvdata::CursorRecord& y = b.cursors()[type];
    if (x.file != y.file || x.hotx != y.hotx || x.hoty != y.hoty || x.hideflag != y.hideflag)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  folder().write("icon.xml", text);
  cvdata::CIconRes table;
  table.Load();
  if (table.cursors().size() != cvdata::CIconRes::kCursorCount) std::abort();
  const bool namesCursors = text.find("cursor") != std::string_view::npos;
  for (const cvdata::CursorRecord& cursor : table.cursors()) {
    if (cursor.image) std::abort();
    if (!namesCursors && cursor.file != cvdata::CIconRes::kDefaultCursorFile) std::abort();
  }
  cvdata::CIconRes again;
  again.Load();
  if (!sameRecords(table, again)) std::abort();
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
