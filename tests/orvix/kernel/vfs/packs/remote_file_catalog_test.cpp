#include "vfs/remote/remote_file_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "remote_store_fake.h"
#include "support/capture_appender.h"
#include "support/pack_fixtures.h"

namespace orvix::kernel {
namespace {

using test::Bytes;
using test::FakePatchServer;
using test::FileListBytes;

class RemoteCatalogTest : public testing::Test {
 protected:
  std::string localRoot() const { return dir_.file("game"); }
  RemoteFileCatalog catalog() const { return RemoteFileCatalog("http://patch/game", localRoot()); }

  static Bytes mainList() {
    FileListBytes list(4, 2);
    list.folder("data", 2)
        .folder("UI", 2)
        .file("main.lua", 5000, 1700000000, 0x1111, 0x01000002, 0xAAAA)
        .file("skin.xml", 4096, 1700000001, 0x2222, 0, 0xBBBB)
        .file("readme.txt", 1, 1700000002, 0x3333, 0, 0xCCCC)
        .file("top.bin", 0, 1700000003, 0, 0, 0);
    return list.bytes();
  }

  test::TempDir dir_;
  FakePatchServer server_{dir_};
};

TEST_F(RemoteCatalogTest, MainListIsAskedForFetchedAndRead) {
  server_.put("pv_1.0.0.2/filelist.bin", mainList());
  RemoteFileCatalog files = catalog();
  ASSERT_TRUE(files.loadFileList(0, "", "1.0.0.2", server_.hooks()));
  EXPECT_EQ(server_.queries,
            (std::vector<std::string>{"http://patch/game/pv_1.0.0.2/filelist.bin"}));
  EXPECT_EQ(server_.downloads(),
            (std::vector<std::string>{"http://patch/game/pv_1.0.0.2/filelist.bin"}));
  EXPECT_TRUE(test::TempDir::readBytes(localRoot() + "/filelist.bin") == mainList());

  ASSERT_EQ(files.files().size(), 4u);
  const RemoteFileEntry* lua = files.findEntry("/DATA/ui/Main.LUA");
  ASSERT_NE(lua, nullptr);
  EXPECT_EQ(lua->path, "/data/UI/main.lua");
  // The file's own patch folder comes before its path; the local copy has none.
  EXPECT_EQ(lua->url, "http://patch/game/pv_1.0.0.2/data/UI/main.lua");
  EXPECT_EQ(lua->localPath, localRoot() + "/data/UI/main.lua");
  EXPECT_EQ(lua->checksum, 0x1111);
  EXPECT_EQ(lua->crc, 0xAAAAu);
  EXPECT_EQ(files.findEntry("/data/readme.txt")->url, "http://patch/game/data/readme.txt");
  EXPECT_EQ(files.findEntry("/missing"), nullptr);
  EXPECT_EQ(files.folders(), (std::vector<std::string>{"/data", "/data/ui"}));
  EXPECT_EQ(files.listedSize(), 8192u + 4096u + 4096u + 0u);

  std::vector<std::string> ui;
  for (RemoteFileEntry* entry : files.collectEntries("/Data/UI")) ui.push_back(entry->path);
  EXPECT_EQ(ui, (std::vector<std::string>{"/data/UI/main.lua", "/data/UI/skin.xml"}));
  EXPECT_EQ(files.collectEntries("/data/").size(), 3u);
  EXPECT_TRUE(files.collectEntries("/dat").empty());
}

TEST_F(RemoteCatalogTest, PatchRootsLiveInTheirOwnFolder) {
  server_.put("ext/pv_2.0.0.1/filelist.bin",
              FileListBytes(3, 1).file("extra.dat", 3, 4, 5, 0x02000001).bytes());
  RemoteFileCatalog files = catalog();
  ASSERT_TRUE(files.loadFileList(1, "ext", "2.0.0.1", server_.hooks()));
  const RemoteFileEntry* extra = files.findEntry("/extra.dat");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->rootIndex, 1u);
  EXPECT_EQ(extra->url, "http://patch/game/ext/pv_2.0.0.1/extra.dat");
  EXPECT_EQ(extra->localPath, localRoot() + "/ext/extra.dat");
  EXPECT_TRUE(std::filesystem::exists(localRoot() + "/ext/filelist.bin"));

  test::CaptureAppender log(LOG_ERROR);
  EXPECT_FALSE(files.loadFileList(2, "..", "", server_.hooks()));
  EXPECT_TRUE(log.contains("patch root <..> refused"));
}

TEST_F(RemoteCatalogTest, UpToDateOrUncheckedListsAreReadFromTheLocalCopy) {
  dir_.write("game/filelist.bin",
             test::makeCfh(1, FileListBytes(1, 1).file("local.txt", 1, 2).bytes()));
  server_.queryNeedsDownload = false;
  RemoteFileCatalog files = catalog();
  ASSERT_TRUE(files.loadFileList(0, "", "", server_.hooks()));
  EXPECT_TRUE(server_.downloads().empty());
  EXPECT_NE(files.findEntry("/local.txt"), nullptr);

  RemoteStoreHooks skip = server_.hooks();
  skip.skipRemoteCheck = true;
  skip.queryFile = nullptr;
  RemoteFileCatalog skipped = catalog();
  ASSERT_TRUE(skipped.loadFileList(0, "", "", skip));
  EXPECT_NE(skipped.findEntry("/local.txt"), nullptr);
}

TEST_F(RemoteCatalogTest, BrokenListsAreFetchedAgainABoundedNumberOfTimes) {
  Bytes wrongMagic = FileListBytes(2, 0).bytes();
  wrongMagic[0] = '#';
  server_.put("filelist.bin", wrongMagic);
  test::CaptureAppender log(LOG_ERROR);
  RemoteFileCatalog files = catalog();
  EXPECT_FALSE(files.loadFileList(0, "", "", server_.hooks()));
  EXPECT_EQ(server_.downloads().size(), static_cast<size_t>(RemoteFileCatalog::kListFetchAttempts));
  EXPECT_TRUE(log.contains("filelist magic error! redownload !\r\n"));
  EXPECT_TRUE(log.contains("still unreadable after 3 downloads"));
  EXPECT_TRUE(files.files().empty());
}

TEST_F(RemoteCatalogTest, ListFailuresAreReported) {
  struct Case {
    const char* what;
    std::function<void(FakePatchServer&)> setUp;
    const char* line;
    size_t downloads;
  };
  const Case cases[] = {
      {"query fails", [](FakePatchServer& s) { s.answerQueries = false; },
       "[RemoteFS::loadFileList]query", 0},
      {"download fails", [](FakePatchServer& s) { s.fail = true; },
       "[RemoteFS::loadFileList]download http://patch/game/filelist.bin, failed!\r\n", 1},
      {"unknown version",
       [](FakePatchServer& s) { s.put("filelist.bin", FileListBytes(5, 0).bytes()); },
       "filelist version(5) error \r\n", 1},
      {"cut short", [](FakePatchServer& s) { s.put("filelist.bin", FileListBytes(1, 3).bytes()); },
       "cut short", 3},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    FakePatchServer server(dir);
    c.setUp(server);
    test::CaptureAppender log(LOG_ERROR);
    RemoteFileCatalog files("http://patch/game/", dir.file("game"));
    EXPECT_FALSE(files.loadFileList(0, "", "", server.hooks())) << c.what;
    EXPECT_TRUE(log.contains(c.line)) << c.what;
    EXPECT_EQ(server.downloads().size(), c.downloads) << c.what;
  }
}

}  // namespace
}  // namespace orvix::kernel
