#pragma once
// The folders of the dialogs' screen tests: the fixture's folder mounted as
// the engine's GUI folder ("/data/gui", where dialogs read their layouts)
// and made the data folder, with the string table read from it; leaving
// clears the strings, puts the earlier data folder back and unmounts.
#include <string>

#include "client/data/data_files.h"
#include "client/data/string_res.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"

namespace dialog_screen {

class DialogFolders {
 public:
  // root: the folder on disk; folder: where the fixture mounted it. False
  // when the GUI folder cannot be mounted.
  bool enter(const std::string& root, const char* folder) {
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    if (!q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, root.c_str()))
      return false;
    dataDirectory_ = cvdata::DataDirectory();
    cvdata::SetDataDirectory(std::string(folder) + "/");
    cvdata::StringRes::instance().load();
    entered_ = true;
    return true;
  }
  void leave() {
    if (!entered_) return;
    cvdata::StringRes::instance().clearStrings();
    cvdata::SetDataDirectory(dataDirectory_);
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    entered_ = false;
  }

 private:
  std::string dataDirectory_;
  bool entered_ = false;
};

}  // namespace dialog_screen
