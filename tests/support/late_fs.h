#pragma once
// An in-memory file system whose streams stay pending until the test says
// they arrive, and its mount below a folder of the kernel's root file
// system for the length of a test.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/file_system.h"

namespace orvix::test {

// An in-memory file system whose streams stay pending until arrive().
class LateFS : public orvix::kernel::q5AbstractFS {
 public:
  orvix::kernel::FileStream* OpenNamedStream(const char* path, uint32_t mode, int32_t priority,
                                             bool, const char* name,
                                             const char* vfsDirectory) override {
    orvix::kernel::FileStream* stream =
        q5AbstractFS::OpenNamedStream(path, mode, priority, false, name, vfsDirectory);
    if (stream != nullptr) held.push_back(stream);
    return stream;
  }
  void CloseStream(orvix::kernel::FileStream* stream) override {
    held.erase(std::remove(held.begin(), held.end(), stream), held.end());
    q5AbstractFS::CloseStream(stream);
  }
  // Every held stream's content arrives.
  void arrive() {
    for (orvix::kernel::FileStream* stream : held) stream->load();
  }
  bool put(const char* path, const std::string& text) {
    orvix::kernel::q5File* file = Open(path, orvix::kernel::VFS_OPEN_WRITE);
    if (file == nullptr) return false;
    Write(file, text.data(), static_cast<uint32_t>(text.size()));
    Close(file);
    return true;
  }
  std::vector<orvix::kernel::FileStream*> held;
};

// A file system of the test's own (FS, a q5AbstractFS) mounted at a folder
// ("/late") of the kernel's root file system while the mount lives.
template <class FS>
class AbstractFsMount {
 public:
  explicit AbstractFsMount(const char* folder) {
    orvix::kernel::q5FileSystem* root = q5Kernel_GetKernelServer()->GetRootFileSystem();
    root->ForceCreateDir(folder);
    bool exact = false;
    node_ = root->FindNode(root->FullPath((std::string(folder) + "/").c_str()), &exact);
    if (!exact) {
      node_ = nullptr;
      return;
    }
    savedFs_ = node_->fs;
    auto fs = std::make_unique<FS>();
    fs_ = fs.get();
    node_->mounted = std::move(fs);
    node_->fs = fs_;
    node_->rootPath = "/";
  }
  ~AbstractFsMount() {
    if (node_ == nullptr) return;
    node_->mounted.reset();
    node_->fs = savedFs_;
    node_->rootPath.clear();
  }
  AbstractFsMount(const AbstractFsMount&) = delete;
  AbstractFsMount& operator=(const AbstractFsMount&) = delete;

  // Null when the folder could not be mounted.
  FS* fs() const { return fs_; }

 private:
  orvix::kernel::VfsNode* node_ = nullptr;
  orvix::kernel::q5VFS* savedFs_ = nullptr;
  FS* fs_ = nullptr;
};

using LateMount = AbstractFsMount<LateFS>;

}  // namespace orvix::test
