#pragma once
// A root file system with the remote store mounted at "/data": the local
// folder is "<temp>/game" (mounted at "/game"), the patch server is a
// FakePatchServer whose download functions are installed as the process's
// hooks for the lifetime of the object.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <string>
#include <vector>

#include <zlib.h>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/vfs/file_system.h"
#include "orvix/kernel/vfs/file_verify.h"
#include "orvix/kernel/vfs/remote_file_list.h"
#include "remote_store_fake.h"
#include "vfs/remote/remote_fs.h"

namespace orvix::test {

class RemoteStoreMount {
 public:
  RemoteStoreMount() {
    current() = &server;
    namespace util = kernel::RemoteFSUtil;
    util::g_pDownload = [](const char* url, const char* local,
                           const kernel::RemoteDownloadInfo* info) {
      return current()->hooks().download(url, local, info);
    };
    util::g_pQueryFile = [](const char* path, const char* url, const char* local, bool* needs) {
      return current()->hooks().queryFile(path, url, local, needs);
    };
    util::g_pCheckLocal = &kernel::CheckLocalFile;
    util::g_pGetSpeed = nullptr;
    kernel::g_bSkipRemoteCheck = false;
    kernel::ClearPatchRoots();
    std::filesystem::create_directories(gameFolder());
  }
  ~RemoteStoreMount() {
    root.reset();  // stops the store's jobs while the fake still exists
    kernel::RemoteFSUtil::g_pDownload = nullptr;
    kernel::RemoteFSUtil::g_pQueryFile = nullptr;
    kernel::RemoteFSUtil::g_pGetSpeed = nullptr;
    kernel::g_bSkipRemoteCheck = false;
    kernel::ClearPatchRoots();
    kernel::CoreConfig::instance().setStringVar("client_patch_version", "");
    current() = nullptr;
  }
  RemoteStoreMount(const RemoteStoreMount&) = delete;
  RemoteStoreMount& operator=(const RemoteStoreMount&) = delete;

  std::string gameFolder() const { return dir.file("game"); }

  // Puts a file on the server (below the patch folder for a patch version)
  // and lists it; returns its list item.
  kernel::RemoteFileListItem serve(const std::string& path, const Bytes& bytes,
                                   uint32_t patchVersion = 0, const std::string& rootName = "") {
    kernel::RemoteFileListItem item{
        path,
        static_cast<uint32_t>(bytes.size()),
        1700000000u,
        kernel::Checksum16(bytes.data(), bytes.size()),
        patchVersion,
        static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())))};
    std::string address = path.substr(1);
    if (patchVersion != 0) address = kernel::PatchFolder(patchVersion).substr(1) + "/" + address;
    if (!rootName.empty()) address = rootName + "/" + address;
    server.put(address, bytes);
    (rootName.empty() ? items : rootItems[rootName]).push_back(item);
    return item;
  }
  // Writes the lists of the main root and of every patch root to the server.
  void publishLists(uint32_t version = 3, const std::string& listFolder = "") {
    std::vector<uint8_t> list;
    ASSERT_TRUE(kernel::WriteRemoteFileList(version, items, list));
    server.put(listFolder + "filelist.bin", list);
    for (const auto& [name, rootList] : rootItems) {
      ASSERT_TRUE(kernel::WriteRemoteFileList(version, rootList, list));
      server.put(name + "/filelist.bin", list);
    }
  }
  // A local copy as a finished download leaves it (the listed time).
  void placeLocalCopy(const kernel::RemoteFileListItem& item, const Bytes& bytes) {
    const std::string local = dir.write("game" + item.path, bytes);
    timeval times[2]{};
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(item.modifiedTime);
    utimes(local.c_str(), times);
  }
  // Mounts "/game" and the store at "/data".
  bool mount() {
    root = std::make_unique<kernel::q5FileSystem>();
    return root->CreateDirectory("/game") &&
           root->MountVFS("/game", kernel::VFS_TYPE_PHYSICS, gameFolder().c_str()) &&
           root->CreateDirectory("/data") &&
           root->MountVFS("/data", kernel::VFS_TYPE_REMOTE, "http://patch/game");
  }
  kernel::RemoteFS& store() {
    std::string inner;
    return *dynamic_cast<kernel::RemoteFS*>(root->ServingFileSystem("/data/x", &inner));
  }
  std::vector<std::string> downloadsOf(const std::string& path) {
    std::vector<std::string> found;
    for (const std::string& url : server.downloads())
      if (url.size() >= path.size() &&
          url.compare(url.size() - path.size(), path.size(), path) == 0)
        found.push_back(url);
    return found;
  }

  TempDir dir;
  FakePatchServer server{dir};
  std::vector<kernel::RemoteFileListItem> items;
  std::map<std::string, std::vector<kernel::RemoteFileListItem>> rootItems;
  std::unique_ptr<kernel::q5FileSystem> root;

 private:
  static FakePatchServer*& current() {
    static FakePatchServer* server = nullptr;
    return server;
  }
};

}  // namespace orvix::test
