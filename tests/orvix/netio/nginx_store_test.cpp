// The remote file store over nginx with the HTTP downloads as its hooks: a
// small patch-server tree with a file list in its version folder.
#include <filesystem>
#include <memory>

#include "download_fixture.h"
#include "nginx_peer.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/vfs/file_system.h"
#include "orvix/kernel/vfs/remote_file_list.h"
#include "orvix/kernel/vfs/remote_fs_util.h"
#include "orvix/netio/download_hooks.h"
#include "test_addresses.h"

namespace orvix::netio {
namespace {
using orvix::test::kServerTime;

std::string ReadThrough(kernel::q5FileSystem& root, const char* path) {
  kernel::q5File* file = root.Open(path, kernel::VFS_OPEN_READ);
  if (file == nullptr) return "<not opened>";
  std::string read(static_cast<size_t>(root.GetSize(file)), '\0');
  EXPECT_EQ(root.Read(file, read.data(), static_cast<uint32_t>(read.size())), read.size());
  root.Close(file);
  return read;
}

TEST(NginxStore, FirstOpenFetchesFilesOfTheBaseAndOfTheVersionFolder) {
  test::NginxPeer nginx;
  ASSERT_TRUE(nginx.running());
  orvix::test::TempDir dir;
  const std::string base = "<base/>\r\n";
  const std::string patched = "patched bytes";
  const uint32_t version = 0x02000001;  // 2.0.0.1
  std::vector<uint8_t> list;
  ASSERT_TRUE(kernel::WriteRemoteFileList(4,
                                          {test::ListItemOf("/data/base.xml", base, 0),
                                           test::ListItemOf("/data/new.bin", patched, version)},
                                          list));
  nginx.put("/game/pv_2.0.0.1/filelist.bin", std::string(list.begin(), list.end()), kServerTime);
  nginx.put("/game/data/base.xml", base, kServerTime);
  nginx.put("/game/pv_2.0.0.1/data/new.bin", patched, kServerTime);

  kernel::CoreConfig::instance().setStringVar("client_patch_version", "2.0.0.1");
  InstallRemoteStoreDownloads();
  const std::string local = (dir.path() / "game").string();
  std::filesystem::create_directories(local);
  {
    auto root = std::make_unique<kernel::q5FileSystem>();
    ASSERT_TRUE(root->CreateDirectory("/game"));
    ASSERT_TRUE(root->MountVFS("/game", kernel::VFS_TYPE_PHYSICS, local.c_str()));
    ASSERT_TRUE(root->CreateDirectory("/data"));
    ASSERT_TRUE(root->MountVFS("/data", kernel::VFS_TYPE_REMOTE, nginx.url("/game").c_str()));
    EXPECT_TRUE(std::filesystem::exists(local + "/filelist.bin"));
    EXPECT_FALSE(std::filesystem::exists(local + "/data/base.xml"));  // fetched on first open only
    EXPECT_EQ(ReadThrough(*root, "/data/base.xml"), base);
    EXPECT_EQ(ReadThrough(*root, "/data/new.bin"), patched);
  }
  kernel::CoreConfig::instance().setStringVar("client_patch_version", "");
  test::ClearStoreHooks();
  EXPECT_TRUE(std::filesystem::exists(local + "/data/new.bin"));
}

}  // namespace
}  // namespace orvix::netio
