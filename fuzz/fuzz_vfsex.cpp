// Arbitrary text as "/data/config/vfsex.xml", applied to the kernel's root
// file system. The kernel directory is a fresh folder with one subfolder and
// one file, so that folder, pack and refused mounts all happen. Every mount
// and directory the text made is removed again after each input, so inputs
// do not pile up state: after the clean-up the root holds exactly the
// folders it held before the first input, and nothing stands over the root
// itself. Nothing may crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_config.h"
#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/sys_files.h"
#include "quiet_log.h"
#include "support/temp_dir.h"

using namespace orvix::kernel;

namespace {

struct Installation {
  Installation() {
    std::filesystem::create_directories(folder + "/data/maps");
    std::ofstream(folder + "/data/maps/a.txt") << "a";
    std::ofstream(folder + "/pack.dat") << "not a pack";
    // The kernel directory is the working directory at its first use; the
    // process goes back at once so that libFuzzer's relative paths hold.
    const std::string previous = std::filesystem::current_path().string();
    if (chdir(folder.c_str()) != 0) std::abort();
    q5Kernel_GetKernelDir();
    if (chdir(previous.c_str()) != 0) std::abort();
    // Once the kernel directory is fixed (the configuration is read from
    // it): the run's log stays out of the installation the text mounts.
    keepKernelLogPrivate();
    // Relative disk paths of the text resolve against the installation.
    if (!q5Kernel_SysSetCurrentDirectory(folder.c_str())) std::abort();
    q5Kernel_GetKernelServer()->Initialize();
    root = dynamic_cast<q5AbstractFS*>(q5Kernel_GetKernelServer()->GetFileSystem());
    if (root == nullptr) std::abort();
    initial = topNames();
    initialMounts = mountsBelow(root->FindNode("/", &exact));
  }

  // The paths of every mount and alias at or below node.
  std::set<std::string> mountsBelow(VfsNode* node) {
    std::set<std::string> paths;
    if (node->mounted || node->link != nullptr) paths.insert(node->path);
    for (const auto& child : node->children)
      if (!child->isDots()) paths.merge(mountsBelow(child.get()));
    return paths;
  }

  // Unmounts every mount below node that the text made, deepest first.
  void unmountBelow(VfsNode* node) {
    std::vector<VfsNode*> children;
    for (const auto& child : node->children)
      if (!child->isDots()) children.push_back(child.get());
    for (VfsNode* child : children) unmountBelow(child);
    if ((node->mounted || node->link != nullptr) && initialMounts.count(node->path) == 0)
      root->UnmountVFS(node->path.c_str());
  }

  // True when a file system or an alias stands over the root itself: the
  // tree below would be hidden, and the names above no longer tell.
  bool rootMountedOver() {
    const VfsNode* top = root->FindNode("/", &exact);
    return top->mounted != nullptr || top->link != nullptr;
  }

  // The names at the top of the root, "." and ".." left out.
  std::set<std::string> topNames() {
    std::set<std::string> names;
    for (const auto& child : root->FindNode("/", &exact)->children)
      if (!child->isDots()) names.insert(child->name);
    return names;
  }

  // Removes what the text added. An alias keeps the folder it shows in use,
  // so a folder may only go in a later pass, after the alias; each pass
  // removes at least one alias or folder, so the passes are bounded by the
  // number of names the text added.
  void reset() {
    // Mounts over folders that were there before (the kernel's own "/var",
    // say) may keep an added folder in use: they go first.
    for (const std::string& name : initial) {
      bool found = false;
      VfsNode* node = root->FindNode("/" + name, &found);
      if (found) unmountBelow(node);
    }
    for (size_t pass = 0; pass <= kMaxPasses; ++pass) {
      std::vector<std::string> added;
      for (const std::string& name : topNames())
        if (initial.count(name) == 0) added.push_back("/" + name);
      if (added.empty()) return;
      for (const std::string& path : added) {
        bool found = false;
        VfsNode* node = root->FindNode(path, &found);
        if (found) unmountBelow(node);
        root->DeleteTree(path.c_str());
        root->Delete(path.c_str());
      }
    }
  }
  static constexpr size_t kMaxPasses = 8;

  orvix::test::TempDir scratch;
  std::string folder = scratch.root();
  q5AbstractFS* root = nullptr;
  bool exact = false;
  std::set<std::string> initial;
  std::set<std::string> initialMounts;
};

}  // namespace

static Installation* installation = nullptr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLogForFuzzing();
  static Installation made;
  installation = &made;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KernelConfig config;
  config.mountVFSExText(std::string(reinterpret_cast<const char*>(data), size),
                        "/data/config/vfsex.xml");
  // Search directories registered by the text are walked once.
  std::string path;
  for (const auto& kind : config.seekDirectories())
    config.seekFilePath(kind.first.c_str(), nullptr, "a.txt", path, false, true);
  if (installation->rootMountedOver()) {
    std::fprintf(stderr, "the root is mounted over\n");
    __builtin_trap();
  }
  installation->reset();
  if (installation->topNames() != installation->initial) {
    for (const std::string& name : installation->topNames())
      if (installation->initial.count(name) == 0)
        std::fprintf(stderr, "left behind: /%s\n", name.c_str());
    __builtin_trap();
  }
  return 0;
}
