// The XML readers of the data tables, the reader chosen by the first byte,
// the rest being the file's text, read from a private folder mounted in the
// virtual file system. Oracle: reading the same text twice gives equal
// tables, and a key or id that the text does not hold answers the default
// (the missing-key text, null).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "client/data/data_files.h"
#include "client/data/string_res.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/temp_dir.h"

namespace {

const orvix::test::TempDir& folder() {
  static const orvix::test::TempDir disk;
  return disk;
}

bool mountOnce() {
  keepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  q5Kernel_CreateDirectory("/fuzzdata");
  cvdata::SetDataDirectory("/fuzzdata/");
  return q5Kernel_MountVFS("/fuzzdata", orvix::kernel::VFS_TYPE_PHYSICS, folder().root().c_str());
}

void writeFile(const char* name, const uint8_t* data, size_t size) {
  std::ofstream out(folder().path() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool sameEntries(const cvdata::StringRes& a, const cvdata::StringRes& b) {
  if (a.entries().size() != b.entries().size()) return false;
  auto other = b.entries().begin();
  for (const auto& [key, entry] : a.entries()) {
    const cvdata::StringResEntry& same = (other++)->second;
    if (other == b.entries().begin() || key != std::prev(other)->first ||
        entry.text != same.text || entry.flags != same.flags || entry.colour != same.colour ||
        entry.hasRect != same.hasRect || entry.style != same.style ||
        std::memcmp(entry.rect.values, same.rect.values, sizeof entry.rect.values) != 0 ||
        entry.fadeIn != same.fadeIn || entry.showTime != same.showTime)
      return false;
  }
  return true;
}

void stringTable(const uint8_t* data, size_t size) {
  writeFile("stringres.xml", data, size);
  cvdata::StringRes first;
  cvdata::StringRes second;
  first.load();
  second.load();
  if (!sameEntries(first, second)) std::abort();
  const std::string absent = "\x01" "absent";
  if (std::string(first.getString(absent.c_str())) != "Can't find string: " + absent)
    std::abort();
  for (const auto& [key, entry] : first.entries())
    if (entry.wideText.size() != 0 || first.getString(key.c_str()) != entry.text.c_str())
      std::abort();
}

void titleNames(const uint8_t* data, size_t size) {
  writeFile("title.xml", data, size);
  cvdata::StringRes first;
  cvdata::StringRes second;
  first.loadTitles();
  second.loadTitles();
  if (first.titleNames() != second.titleNames()) std::abort();
  for (uint32_t id = 0; id < 65536; id += 257)
    if (first.titleNames().count(static_cast<uint16_t>(id)) == 0 &&
        first.getTitleString(static_cast<uint16_t>(id)) != nullptr)
      std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool mounted = mountOnce();
  if (!mounted || size == 0) return 0;
  switch (data[0] % 2) {
    case 0:
      stringTable(data + 1, size - 1);
      break;
    default:
      titleNames(data + 1, size - 1);
  }
  return 0;
}
