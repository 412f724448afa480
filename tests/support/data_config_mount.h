#pragma once
// A disk folder mounted at "/data/config" in the virtual file system, with
// the data tables pointed at it, while the object lives. Link the data
// tables (cv_client_data).
#include <string>

#include "client/data/data_files.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"

namespace orvix::test {

class DataConfigMount {
 public:
  explicit DataConfigMount(const std::string& folder) {
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/config");
    mounted_ = q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, folder.c_str());
    cvdata::SetDataDirectory("/data/config/");
  }
  ~DataConfigMount() {
    if (mounted_) q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/config");
  }
  DataConfigMount(const DataConfigMount&) = delete;
  DataConfigMount& operator=(const DataConfigMount&) = delete;
  bool mounted() const { return mounted_; }

 private:
  bool mounted_ = false;
};

}  // namespace orvix::test
