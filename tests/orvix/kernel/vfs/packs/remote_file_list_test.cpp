#include "orvix/kernel/vfs/remote_file_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/capture_appender.h"
#include "support/pack_fixtures.h"

namespace orvix::kernel {
namespace {

using test::Bytes;
using test::FileListBytes;
using Result = RemoteFileListResult;

Result parse(const Bytes& bytes, RemoteFileList& list) {
  return ParseRemoteFileList(bytes.data(), bytes.size(), list, "filelist.bin");
}

class FileListVersionTest : public testing::TestWithParam<uint32_t> {};

TEST_P(FileListVersionTest, ReadsFoldersAndFilesWithTheFieldsOfItsVersion) {
  const uint32_t version = GetParam();
  // data/ (config/ (a.xml, b.xml), readme.txt), top.bin
  FileListBytes bytes(version, 2);
  bytes.folder("data", 2)
      .folder("config", 2)
      .file("a.xml", 100, 1700000000, 0x1234, 0x01020304, 0xDEADBEEF)
      .file("b.xml", 0, 1, 0xFFFF, 0, 1)
      .file("readme.txt", 7, 2, 3, 4, 5)
      .file("top.bin", 8, 9, 10, 11, 12);
  RemoteFileList list;
  ASSERT_EQ(parse(bytes.bytes(), list), Result::Ok);
  EXPECT_EQ(list.version, version);
  EXPECT_EQ(list.folders, (std::vector<std::string>{"/data", "/data/config"}));
  ASSERT_EQ(list.files.size(), 4u);
  EXPECT_EQ(list.files[0].path, "/data/config/a.xml");
  EXPECT_EQ(list.files[1].path, "/data/config/b.xml");
  // The item after a folder's children belongs to the folder's parent.
  EXPECT_EQ(list.files[2].path, "/data/readme.txt");
  EXPECT_EQ(list.files[3].path, "/top.bin");
  const RemoteFileListItem& a = list.files[0];
  EXPECT_EQ(a.size, 100u);
  EXPECT_EQ(a.modifiedTime, 1700000000u);
  EXPECT_EQ(a.checksum, version >= 2 ? 0x1234 : 0);
  EXPECT_EQ(a.patchVersion, version >= 3 ? 0x01020304u : 0u);
  EXPECT_EQ(a.crc, version >= 4 ? 0xDEADBEEFu : 0u);
  EXPECT_EQ(list.files[3].size, 8u);
  EXPECT_EQ(list.files[3].modifiedTime, 9u);
}

TEST_P(FileListVersionTest, WrittenListsReadBackUnchanged) {
  const uint32_t version = GetParam();
  std::vector<RemoteFileListItem> files = {
      {"/data/config/a.xml", 100, 1700000000, 0x1234, 0x01020304, 0xDEADBEEF},
      {"/data/ui/main.lua", 5, 6, 7, 8, 9},
      {"/data/config/b.xml", 1, 2, 3, 4, 5},
      {"/root.txt", 10, 11, 12, 13, 14},
  };
  Bytes bytes;
  ASSERT_TRUE(WriteRemoteFileList(version, files, bytes));
  RemoteFileList list;
  ASSERT_EQ(parse(bytes, list), Result::Ok);
  EXPECT_EQ(list.folders, (std::vector<std::string>{"/data", "/data/config", "/data/ui"}));
  // Files come back grouped by folder, in the order the folders were seen.
  const char* order[] = {"/data/config/a.xml", "/data/config/b.xml", "/data/ui/main.lua",
                         "/root.txt"};
  ASSERT_EQ(list.files.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list.files[i].path, order[i]);
    const auto original =
        std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.path == order[i]; });
    EXPECT_EQ(list.files[i].size, original->size);
    EXPECT_EQ(list.files[i].modifiedTime, original->modifiedTime);
    EXPECT_EQ(list.files[i].checksum, version >= 2 ? original->checksum : 0);
    EXPECT_EQ(list.files[i].patchVersion, version >= 3 ? original->patchVersion : 0u);
    EXPECT_EQ(list.files[i].crc, version >= 4 ? original->crc : 0u);
  }
}

TEST_P(FileListVersionTest, EveryCutOfAListIsRefused) {
  FileListBytes bytes(GetParam(), 1);
  bytes.folder("d", 2).file("x", 1, 2, 3, 4, 5).file("y", 6, 7, 8, 9, 10);
  const Bytes& full = bytes.bytes();
  test::CaptureAppender quiet(0);
  for (size_t length = 0; length < full.size(); ++length) {
    Bytes cut(full.begin(), full.begin() + length);
    RemoteFileList list;
    list.version = 99;
    EXPECT_NE(parse(cut, list), Result::Ok) << length;
    EXPECT_EQ(list.version, 99u) << "list changed at length " << length;
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, FileListVersionTest, testing::Values(1u, 2u, 3u, 4u));

TEST(RemoteFileList, RefusesWrongMagicAndVersion) {
  struct Case {
    Bytes bytes;
    Result result;
    uint32_t version;
  };
  Bytes wrongMagic = FileListBytes(2, 0).bytes();
  wrongMagic[1] = 'X';
  const Case cases[] = {
      {Bytes{}, Result::BadMagic, 0},
      {test::toBytes("$FL"), Result::BadMagic, 0},
      {wrongMagic, Result::BadMagic, 0},
      {FileListBytes(0, 0).bytes(), Result::BadVersion, 0},
      {FileListBytes(5, 0).bytes(), Result::BadVersion, 5},
      {FileListBytes(0xFFFFFFFF, 0).bytes(), Result::BadVersion, 0xFFFFFFFF},
      {test::literalBytes("$FL$\2\0\0\0"), Result::Damaged, 2},
      {FileListBytes(3, 0).bytes(), Result::Ok, 3},
  };
  for (const Case& c : cases) {
    RemoteFileList list;
    uint32_t version = 0;
    EXPECT_EQ(ParseRemoteFileList(c.bytes.data(), c.bytes.size(), list, "f", &version), c.result);
    EXPECT_EQ(version, c.version);
  }
}

TEST(RemoteFileList, UnsafeNamesAreDroppedWithTheirItems) {
  const std::vector<std::string> unsafe = {
      "..", ".", "", "a/b", "a\\b", "c:", std::string("x\0y", 3), "\x01"};
  for (const std::string& bad : unsafe) {
    FileListBytes bytes(4, 3);
    bytes.file("before", 1, 1)
        .folder(bad, 2)
        .file("inside", 2, 2)
        .folder("deeper", 1)
        .file("deepest", 3, 3)
        .file(bad, 4, 4)
        .file("after", 5, 5);
    // The file named bad sits at the top level too: four top-level items.
    Bytes raw = bytes.bytes();
    raw[8] = 4;
    test::CaptureAppender log(LOG_ERROR);
    RemoteFileList list;
    ASSERT_EQ(parse(raw, list), Result::Ok) << bad;
    ASSERT_EQ(list.files.size(), 2u) << bad;
    EXPECT_EQ(list.files[0].path, "/before");
    EXPECT_EQ(list.files[1].path, "/after");
    EXPECT_TRUE(list.folders.empty());
    EXPECT_EQ(log.lines().size(), 2u) << bad;  // one line per refused item, none for its children
    EXPECT_TRUE(log.contains("unsafe name")) << bad;
  }
}

TEST(RemoteFileList, FolderCountsBeyondTheDataAreRefused) {
  FileListBytes bytes(1, 1);
  bytes.folder("d", 0xFFFF).file("only", 1, 1);
  RemoteFileList list;
  test::CaptureAppender log(LOG_ERROR);
  EXPECT_EQ(parse(bytes.bytes(), list), Result::Damaged);
  EXPECT_TRUE(log.contains("cut short"));
}

TEST(RemoteFileList, DeepNestingIsBoundedByThePathLength) {
  // 600 nested folders of 1-byte names: the path passes 1024 bytes.
  FileListBytes bytes(1, 1);
  for (int i = 0; i < 600; ++i) bytes.folder("n", 1);
  bytes.file("f", 1, 1);
  RemoteFileList list;
  test::CaptureAppender log(LOG_ERROR);
  EXPECT_EQ(parse(bytes.bytes(), list), Result::Damaged);
  EXPECT_TRUE(log.contains("longer than 1024 bytes"));

  FileListBytes shallow(1, 1);
  for (int i = 0; i < 400; ++i) shallow.folder("n", 1);
  shallow.file("f", 1, 1);
  EXPECT_EQ(parse(shallow.bytes(), list), Result::Ok);
  EXPECT_EQ(list.files.at(0).path.size(), 802u);
}

TEST(RemoteFileList, TrailingBytesAfterTheItemsAreIgnored) {
  Bytes bytes = FileListBytes(2, 1).file("a", 1, 2, 3).bytes();
  bytes.push_back(0xAA);
  RemoteFileList list;
  ASSERT_EQ(parse(bytes, list), Result::Ok);
  EXPECT_EQ(list.files.size(), 1u);
}

TEST(RemoteFileListWriter, RefusesWhatCannotBeListed) {
  const std::string longName(256, 'a');
  const std::vector<std::vector<RemoteFileListItem>> refused = {
      {{"relative/a"}},   {{"/a/../b"}},      {{"/a\\b"}},        {{"/c:/x"}},
      {{"/a//b"}},        {{"/a/"}},          {{"/" + longName}}, {{"/a"}, {"/a"}},
      {{"/a"}, {"/a/b"}}, {{"/a/b"}, {"/a"}},
  };
  for (const auto& files : refused) {
    test::CaptureAppender log(LOG_ERROR);
    Bytes out{1, 2, 3};
    EXPECT_FALSE(WriteRemoteFileList(2, files, out)) << files.back().path;
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.contains("[RemoteFileList]can't write the path")) << files.back().path;
  }
  Bytes out;
  EXPECT_FALSE(WriteRemoteFileList(0, {}, out));
  EXPECT_FALSE(WriteRemoteFileList(5, {}, out));
  std::vector<RemoteFileListItem> crowded(65536);
  for (size_t i = 0; i < crowded.size(); ++i) crowded[i].path = "/f" + std::to_string(i);
  EXPECT_FALSE(WriteRemoteFileList(1, crowded, out));
  crowded.pop_back();
  EXPECT_TRUE(WriteRemoteFileList(1, crowded, out));
}

}  // namespace
}  // namespace orvix::kernel
