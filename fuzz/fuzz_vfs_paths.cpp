// Virtual paths from outside input: normalisation, lookup and the tree
// operations on a small tree with aliases. Nothing may crash, and every full
// path stays rooted and normalises to itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"
#include "quiet_log.h"

using namespace orvix::kernel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLogForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  q5AbstractFS fs;
  fs.ForceCreateDir("/data/maps/sub");
  fs.ForceCreateDir("/game");
  fs.MountVFS("/game", VFS_TYPE_ALIAS, "/data/maps");

  char buffer[64];
  while (input.remaining_bytes() > 0) {
    const std::string path = input.ConsumeRandomLengthString(80);
    const std::string other = input.ConsumeRandomLengthString(40);
    const std::string full = NormaliseVirtualPath(path.c_str(), fs.FullPath(nullptr));
    if (full.empty() || full[0] != '/') std::abort();
    // A normalised path is its own normal form, or what it makes is lost.
    if (NormaliseVirtualPath(full.c_str(), "/") != full) std::abort();
    // A path taken as it is would come through the rounds of clean-up
    // unchanged too (the leading blank sends it through them).
    if (NormaliseVirtualPath((" " + full).c_str(), "/") != full) std::abort();
    bool exact = false;
    VfsNode* node = fs.FindNode(full, &exact);
    if (node == nullptr || (exact && node->path.size() > full.size() + 1)) std::abort();
    const uint32_t small = input.ConsumeIntegralInRange<uint32_t>(0, sizeof buffer);
    switch (input.ConsumeIntegralInRange(0, 14)) {
      case 0: fs.CreateDirectory(path.c_str()); break;
      case 1: fs.ForceCreateDir(path.c_str()); break;
      case 2: fs.Delete(path.c_str()); break;
      case 3: fs.DeleteTree(path.c_str()); break;
      case 4: fs.Rename(path.c_str(), other.c_str()); break;
      case 5: fs.SetCurrentDirectory(path.c_str()); break;
      case 6: fs.MountVFS(path.c_str(), VFS_TYPE_ALIAS, other.c_str()); break;
      case 7: fs.UnmountVFS(path.c_str()); break;
      case 8: {
        q5File* file = fs.Open(path.c_str(), input.ConsumeIntegralInRange<uint32_t>(0, 63));
        if (file != nullptr) {
          file->Write(other.data(), static_cast<uint32_t>(other.size()));
          file->Seek(input.ConsumeIntegral<int32_t>(), input.ConsumeIntegralInRange(0, 3));
          file->Read(buffer, small);
          fs.Close(file);
        }
        break;
      }
      case 9: {
        uint32_t handle = 0;
        for (const char* name = fs.FindFirst(path.c_str(), &handle); name != nullptr;
             name = fs.FindNext(handle)) {
        }
        fs.FindClose(handle);
        break;
      }
      case 10: fs.GetFileDir(path.c_str(), buffer, small); break;
      case 11: fs.GetFileName(path.c_str(), buffer, small); break;
      case 12: fs.ComposePath(path.c_str(), other.c_str(), buffer, small); break;
      case 13: fs.MountedPathToReal(path.c_str(), buffer, small); break;
      default: fs.DeepCopy(path.c_str(), other.c_str(), input.ConsumeBool()); break;
    }
    fs.IsFileExist(path.c_str());
    fs.IsEmpty(path.c_str());
    fs.IsParentOf(path.c_str(), other.c_str());
  }
  return 0;
}
