#include <filesystem>
#include <memory>

#include "download_fixture.h"
#include "orvix/kernel/vfs/file_system.h"
#include "orvix/kernel/vfs/remote_file_list.h"
#include "orvix/kernel/vfs/remote_fs_util.h"
#include "orvix/netio/download_hooks.h"

namespace orvix::netio {
namespace {

// The remote store mounted over the test server with the HTTP downloads as
// its hooks.
class RemoteStoreOverHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallRemoteStoreDownloads();
    std::filesystem::create_directories(localRoot());
  }
  void TearDown() override { test::ClearStoreHooks(); }

  std::string localRoot() const { return (dir_.path() / "game").string(); }

  // Serves a list of the files (path, text) and the files themselves.
  void publish(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<kernel::RemoteFileListItem> items;
    for (const auto& [path, text] : files) {
      items.push_back(test::ListItemOf(path, text));
      peer_.serve("/game" + path, text);
    }
    std::vector<uint8_t> list;
    ASSERT_TRUE(kernel::WriteRemoteFileList(3, items, list));
    peer_.serve("/game/filelist.bin", std::string(list.begin(), list.end()));
  }

  // Mounts the store on a new root and reads the file through it.
  std::string mountAndRead() {
    auto root = std::make_unique<kernel::q5FileSystem>();
    EXPECT_TRUE(root->CreateDirectory("/game"));
    EXPECT_TRUE(root->MountVFS("/game", kernel::VFS_TYPE_PHYSICS, localRoot().c_str()));
    EXPECT_TRUE(root->CreateDirectory("/data"));
    EXPECT_TRUE(root->MountVFS("/data", kernel::VFS_TYPE_REMOTE, peer_.url("/game").c_str()));
    kernel::q5File* file = root->Open("/data/config.xml", kernel::VFS_OPEN_READ);
    if (file == nullptr) return "<not opened>";
    std::string read(static_cast<size_t>(root->GetSize(file)), '\0');
    EXPECT_EQ(root->Read(file, read.data(), static_cast<uint32_t>(read.size())), read.size());
    root->Close(file);
    return read;
  }

  // The paths of the GET requests so far.
  std::vector<std::string> gets() {
    std::vector<std::string> paths;
    for (const std::string& request : peer_.requests())
      if (request.rfind("GET ", 0) == 0)
        paths.push_back(request.substr(4, request.find(' ', 4) - 4));
    return paths;
  }

  test::HttpPeer peer_;
  orvix::test::TempDir dir_;
};

TEST_F(RemoteStoreOverHttp, FirstOpenFetchesTheListAndTheFile) {
  const std::string text = "<config value=\"1\"/>\r\n";
  publish({{"/data/config.xml", text}});
  EXPECT_EQ(mountAndRead(), text);
  EXPECT_TRUE(std::filesystem::exists(localRoot() + "/data/config.xml"));
  EXPECT_FALSE(std::filesystem::exists(localRoot() + "/data/config.xml.temp"));
  EXPECT_EQ(gets(), (std::vector<std::string>{"/game/filelist.bin", "/game/data/config.xml"}));
}

TEST_F(RemoteStoreOverHttp, ListIsFetchedAgainOnlyWhenTheServersCopyChanged) {
  const std::string text = "<config value=\"1\"/>\r\n";
  publish({{"/data/config.xml", text}});
  EXPECT_EQ(mountAndRead(), text);
  EXPECT_EQ(mountAndRead(), text);  // the local list and file are current
  EXPECT_EQ(gets(), (std::vector<std::string>{"/game/filelist.bin", "/game/data/config.xml"}));

  // The server's list grows by a file (its copy here no longer matches).
  const std::string changed = "<config value=\"22\"/>\r\n";
  publish({{"/data/config.xml", changed}, {"/data/more.txt", "more"}});
  EXPECT_EQ(mountAndRead(), changed);
  EXPECT_EQ(gets(), (std::vector<std::string>{"/game/filelist.bin", "/game/data/config.xml",
                                              "/game/filelist.bin", "/game/data/config.xml"}));
}

}  // namespace
}  // namespace orvix::netio
