// Mounts arbitrary bytes as the file list of a version 1 pack (the list's
// entries point into the pack itself) and reads every file of the tree it
// builds through handles and streams: names of any shape must neither
// crash the tree nor reach outside it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "orvix/kernel/vfs/bxp_fs.h"
#include "orvix/kernel/vfs/file.h"
#include "quiet_log.h"
#include "support/temp_dir.h"

using namespace orvix::kernel;

namespace {

std::string packPath;  // in a private temporary folder, removed at exit

void putU32(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLogForFuzzing();
  static const orvix::test::TempDir folder;
  packPath = folder.file("pack.bxp");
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
  std::vector<uint8_t> buffer(4096);
  for (const auto& [key, entry] : fs.pack().files()) {
    for (uint32_t mode : {uint32_t{VFS_OPEN_READ}, uint32_t{VFS_OPEN_READ | VFS_OPEN_TEXT}}) {
      q5File* file = fs.Open(key.c_str(), mode);
      if (file == nullptr) continue;
      while (fs.Read(file, buffer.data(), static_cast<uint32_t>(buffer.size())) != 0) {
      }
      if (fs.Tell(file) > fs.GetSize(file)) __builtin_trap();
      fs.Close(file);
    }
    FileStream* stream = fs.OpenStream(key.c_str(), VFS_OPEN_READ, 0, false);
    if (stream != nullptr) {
      stream->load();
      fs.CloseStream(stream);
    }
  }
  uint32_t handle = 0;
  for (const char* name = fs.FindFirst("/", &handle); name != nullptr; name = fs.FindNext(handle)) {
  }
  fs.FindClose(handle);
  if (fs.GetOpenFileCount() != 0) __builtin_trap();
  return 0;
}
