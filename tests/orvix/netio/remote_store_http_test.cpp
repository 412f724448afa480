#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <memory>

#include "http_peer.h"
#include "orvix/kernel/checksum16.h"
#include "orvix/kernel/vfs/file_system.h"
#include "orvix/kernel/vfs/remote_file_list.h"
#include "orvix/kernel/vfs/remote_fs_util.h"
#include "orvix/netio/download_hooks.h"
#include "support/temp_dir.h"

namespace orvix::netio {
namespace {

// The remote store mounted over the test server with the HTTP downloads as
// its hooks: mounting fetches the file list, the first open the file.
TEST(RemoteStoreOverHttp, FirstOpenFetchesTheListAndTheFile) {
  test::HttpPeer peer;
  orvix::test::TempDir dir;
  const std::string text = "<config value=\"1\"/>\r\n";
  kernel::RemoteFileListItem item;
  item.path = "/data/config.xml";
  item.size = static_cast<uint32_t>(text.size());
  item.modifiedTime = 1700000000u;
  item.checksum = CheckSum16(text.data(), text.size(), nullptr);
  item.crc = static_cast<uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
  std::vector<uint8_t> list;
  ASSERT_TRUE(kernel::WriteRemoteFileList(3, {item}, list));
  peer.serve("/game/filelist.bin", std::string(list.begin(), list.end()));
  peer.serve("/game/data/config.xml", text);

  InstallRemoteStoreDownloads();
  kernel::RemoteFSUtil::g_pCheckLocal = &kernel::CheckLocalFile;
  const std::string local = (dir.path() / "game").string();
  std::filesystem::create_directories(local);
  {
    auto root = std::make_unique<kernel::q5FileSystem>();
    ASSERT_TRUE(root->CreateDirectory("/game"));
    ASSERT_TRUE(root->MountVFS("/game", kernel::VFS_TYPE_PHYSICS, local.c_str()));
    ASSERT_TRUE(root->CreateDirectory("/data"));
    ASSERT_TRUE(root->MountVFS("/data", kernel::VFS_TYPE_REMOTE, peer.url("/game").c_str()));
    kernel::q5File* file = root->Open("/data/config.xml", kernel::VFS_OPEN_READ);
    ASSERT_NE(file, nullptr);
    std::string read(static_cast<size_t>(root->GetSize(file)), '\0');
    EXPECT_EQ(root->Read(file, read.data(), static_cast<uint32_t>(read.size())), text.size());
    root->Close(file);
    EXPECT_EQ(read, text);
  }
  kernel::RemoteFSUtil::g_pDownload = nullptr;
  kernel::RemoteFSUtil::g_pQueryFile = nullptr;
  kernel::RemoteFSUtil::g_pGetSpeed = nullptr;
  EXPECT_TRUE(std::filesystem::exists(local + "/data/config.xml"));
  EXPECT_FALSE(std::filesystem::exists(local + "/data/config.xml.temp"));
  std::vector<std::string> gets;
  for (const std::string& request : peer.requests())
    if (request.rfind("GET ", 0) == 0) gets.push_back(request.substr(4, request.find(' ', 4) - 4));
  EXPECT_EQ(gets, (std::vector<std::string>{"/game/filelist.bin", "/game/data/config.xml"}));
}

}  // namespace
}  // namespace orvix::netio
