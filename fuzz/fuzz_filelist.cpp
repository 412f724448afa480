// Reads arbitrary bytes as a remote store's "filelist.bin". A list that reads
// names only safe relative paths, and written again it reads back equal
// field by field: version, folders and every file with all its fields. The
// writer keeps one folder per name, so the files of a folder that the list
// names twice come back together: files are matched by path, not by place.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/remote_file_list.h"
#include "quiet_log.h"
#include "vfs/safe_path.h"

using namespace orvix::kernel;

namespace {

bool sameFile(const RemoteFileListItem& a, const RemoteFileListItem& b) {
  return a.path == b.path && a.size == b.size && a.modifiedTime == b.modifiedTime &&
         a.checksum == b.checksum && a.patchVersion == b.patchVersion && a.crc == b.crc;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLogForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RemoteFileList list;
  if (ParseRemoteFileList(data, size, list, "fuzz") != RemoteFileListResult::Ok) return 0;
  for (const RemoteFileListItem& item : list.files)
    if (!IsSafeRelativePath(item.path)) __builtin_trap();
  std::vector<uint8_t> written;
  if (!WriteRemoteFileList(list.version, list.files, written)) return 0;
  RemoteFileList again;
  if (ParseRemoteFileList(written.data(), written.size(), again, "fuzz") !=
      RemoteFileListResult::Ok)
    __builtin_trap();
  if (again.version != list.version || again.files.size() != list.files.size()) __builtin_trap();
  std::map<std::string, const RemoteFileListItem*> readBack;
  for (const RemoteFileListItem& item : again.files)
    if (!readBack.emplace(item.path, &item).second) __builtin_trap();  // a path read twice
  for (const RemoteFileListItem& item : list.files) {
    const auto found = readBack.find(item.path);
    if (found == readBack.end() || !sameFile(item, *found->second)) {
      std::fprintf(stderr, "file <%s> differs after writing\n", item.path.c_str());
      __builtin_trap();
    }
  }
  // Folders that hold no file are not written; every folder written again
  // was a folder before.
  for (const std::string& folder : again.folders) {
    bool known = false;
    for (const std::string& before : list.folders) known |= before == folder;
    if (!known) __builtin_trap();
  }
  return 0;
}
