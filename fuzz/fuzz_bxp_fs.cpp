// Mounts arbitrary bytes as the file list of a version 1 pack (the list's
// entries point into the pack itself) and reads every file of the tree it
// builds through handles and streams. Names of any shape must neither crash
// the tree nor reach outside it: every name the tree lists is one plain
// name below its folder, and no file of the tree lies outside the pack's
// root. A plain entry reads exactly the pack's bytes it points to.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "orvix/kernel/vfs/file.h"
#include "quiet_log.h"
#include "support/temp_dir.h"
#include "vfs/packs/bxp_format.h"
#include "vfs/packs/bxp_fs.h"

using namespace orvix::kernel;

namespace {

std::string packPath;  // in a private temporary folder, removed at exit

void putU32(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void fail(const char* what, const std::string& name) {
  std::fprintf(stderr, "%s: <%s>\n", what, name.c_str());
  __builtin_trap();
}

// Walks the tree from folder; every listed name is a single plain name.
void walk(CBxpFs& fs, const std::string& folder, int depth, size_t& budget) {
  if (depth > 64 || budget == 0) return;
  std::vector<std::string> names;
  uint32_t handle = 0;
  for (const char* name = fs.FindFirst(folder.c_str(), &handle); name != nullptr && budget > 0;
       name = fs.FindNext(handle), --budget)
    names.emplace_back(name);
  fs.FindClose(handle);
  for (const std::string& name : names) {
    if (name == "." || name == "..") continue;
    if (name.empty() || name.find_first_of("/\\") != std::string::npos)
      fail("tree lists a name that is no plain name", name);
    const std::string path = (folder == "/" ? "" : folder) + "/" + name;
    if (fs.IsDirectory(path.c_str())) walk(fs, path, depth + 1, budget);
  }
}

// Reads the file through a handle in the given mode; false when it does not open.
bool readAll(CBxpFs& fs, const std::string& key, uint32_t mode, std::vector<uint8_t>& out) {
  q5File* file = fs.Open(key.c_str(), mode);
  if (file == nullptr) return false;
  std::vector<uint8_t> buffer(4096);
  for (uint32_t got;
       (got = fs.Read(file, buffer.data(), static_cast<uint32_t>(buffer.size()))) != 0;)
    out.insert(out.end(), buffer.begin(), buffer.begin() + got);
  if (fs.Tell(file) > fs.GetSize(file)) __builtin_trap();
  fs.Close(file);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLogForFuzzing();
  static orvix::test::TempDir folder;
  packPath = folder.file("fuzz.bxp");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> pack = {'B', 'X', 'P'};
  putU32(pack, 1, 4);
  putU32(pack, 19, 8);  // the list follows the head
  putU32(pack, size, 4);
  pack.insert(pack.end(), data, data + size);
  if (FILE* file = std::fopen(packPath.c_str(), "wb")) {
    std::fwrite(pack.data(), 1, pack.size(), file);
    std::fclose(file);
  }
  CBxpFs fs;
  if (!fs.open(packPath.c_str())) return 0;
  for (const auto& [key, entry] : fs.pack().files()) {
    std::vector<uint8_t> bytes;
    if (readAll(fs, key, VFS_OPEN_READ, bytes)) {
      // An entry that passes the pack's check; a plain one gives its stored
      // bytes, at most its size.
      const uint64_t stored = std::min<uint64_t>(entry.size, entry.storedSize);
      if (entry.compressed == 0 && CheckBxpEntry(entry, pack.size(), "fuzz.bxp") &&
          (bytes.size() != stored ||
           !std::equal(bytes.begin(), bytes.end(), pack.begin() + entry.offset)))
        fail("a plain entry reads other bytes than the pack holds", key);
    }
    std::vector<uint8_t> text;
    readAll(fs, key, VFS_OPEN_READ | VFS_OPEN_TEXT, text);
    FileStream* stream = fs.OpenStream(key.c_str(), VFS_OPEN_READ, 0, false);
    if (stream != nullptr) {
      stream->load();
      fs.CloseStream(stream);
    }
  }
  size_t budget = 10000;
  walk(fs, "/", 0, budget);
  if (fs.GetOpenFileCount() != 0) __builtin_trap();
  return 0;
}
