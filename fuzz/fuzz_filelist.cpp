// Reads arbitrary bytes as a remote store's "filelist.bin"; a list that reads
// is written again and must read back with the same files.
#include <cstdint>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/remote_file_list.h"
#include "quiet_log.h"
#include "vfs/safe_path.h"

using namespace orvix::kernel;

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
  if (ParseRemoteFileList(written.data(), written.size(), again, "fuzz") != RemoteFileListResult::Ok ||
      again.files.size() != list.files.size())
    __builtin_trap();
  return 0;
}
