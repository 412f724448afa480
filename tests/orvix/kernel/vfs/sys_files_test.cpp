#include "orvix/kernel/vfs/sys_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/capture_appender.h"
#include "temp_tree.h"

namespace {

using namespace orvix::kernel;
using orvix::test::CaptureAppender;
using orvix::test::TempTree;

std::string compose(const char* directory, const char* name) {
  char buffer[128];
  q5Kernel_SysComposePath(directory, name, buffer, sizeof buffer);
  return buffer;
}

TEST(SysPaths, ComposeJoinsWithOneSeparator) {
  EXPECT_EQ(compose("/game/", "/data/x.txt"), "/game/data/x.txt");
  EXPECT_EQ(compose("\\game", "data\\x.txt"), "/game/data/x.txt");
  EXPECT_EQ(compose("", "x.txt"), "/x.txt");
  EXPECT_EQ(q5Kernel_SysComposePath("/a", "b", nullptr, 0), 5u);
  EXPECT_EQ(q5Kernel_SysComposePath(nullptr, "b", nullptr, 0), 0u);
  char small[4];
  q5Kernel_SysComposePath("/abc", "def", small, sizeof small);
  EXPECT_STREQ(small, "/ab");
}

TEST(SysPaths, AbsoluteAndRoot) {
  struct Case {
    const char* path;
    bool absolute;
    bool root;
  };
  const Case cases[] = {
      {"/x", true, false}, {"\\x", true, false}, {"/", true, true},  {"\\", true, true},
      {"/a/..", true, true}, {"x/y", false, false}, {"", false, false}, {"C:x", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(q5Kernel_SysIsAbsolutePath(c.path), c.absolute) << c.path;
    EXPECT_EQ(q5Kernel_SysIsDriveRoot(c.path), c.root) << c.path;
  }
  EXPECT_FALSE(q5Kernel_SysIsAbsolutePath(nullptr));
}

TEST(SysPaths, FullPathsAndTheirParts) {
  EXPECT_EQ(SysFullPath("/a/./b/../c\\d"), "/a/c/d");
  EXPECT_EQ(SysFullPath("/../.."), "/");
  EXPECT_EQ(SysFullPath(""), "");
  char buffer[64];
  EXPECT_EQ(q5Kernel_SysGetFullPath("/a//b/", buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "/a/b");
  EXPECT_EQ(q5Kernel_SysGetFullPath("/a", nullptr, 0), 0u);
  q5Kernel_SysGetFileDir("/a/b/c.txt", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "/a/b");
  q5Kernel_SysGetFileDir("/c.txt", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "/");  // the root keeps its separator
  q5Kernel_SysGetFileName("\\a\\b\\c.txt", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "c.txt");
  EXPECT_EQ(q5Kernel_SysGetFileName("/a/bc", nullptr, 0), 3u);
  q5Kernel_SysGetTempPath(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer).back(), '/');
}

TEST(SysFiles, EmptinessAndDeletion) {
  TempTree tree;
  tree.folder("empty");
  tree.file("zero", "");
  tree.file("full/a/b.txt", "b");
  tree.file("full/c.txt", "c");
  EXPECT_TRUE(q5Kernel_SysIsEmpty(tree.path("empty").c_str()));
  EXPECT_TRUE(q5Kernel_SysIsEmpty(tree.path("zero").c_str()));
  EXPECT_FALSE(q5Kernel_SysIsEmpty(tree.path("full").c_str()));
  EXPECT_FALSE(q5Kernel_SysIsEmpty(tree.path("missing").c_str()));
  EXPECT_TRUE(q5Kernel_SysIsDirEmpty(tree.path("missing").c_str()));
  EXPECT_FALSE(q5Kernel_SysDelete(tree.path("full").c_str()));  // not empty
  EXPECT_FALSE(q5Kernel_SysDelete(tree.path("missing").c_str()));
  EXPECT_EQ(q5Kernel_SysDeleteTree(tree.path("FULL").c_str()), 4u);  // full, a, a/b.txt, c.txt
  EXPECT_FALSE(tree.exists("full"));
  EXPECT_EQ(q5Kernel_SysDeleteTree(tree.path("full").c_str()), 0u);
  EXPECT_TRUE(q5Kernel_SysDelete(tree.path("Zero").c_str()));
  EXPECT_TRUE(q5Kernel_SysCreateDirectory((tree.path("made") + "/").c_str()));
  EXPECT_TRUE(q5Kernel_SysIsDirectory(tree.path("made").c_str()));
  EXPECT_FALSE(q5Kernel_SysCreateDirectory(tree.path("no/such/parent").c_str()));
}

TEST(SysFiles, MixedCaseNamesResolveSegmentBySegment) {
  TempTree tree;
  tree.file("Data/Maps/Town.XML", "<town/>");
  tree.file("Data/maps2/x", "x");
  EXPECT_TRUE(q5Kernel_SysIsFileExist(tree.path("data/maps/town.xml").c_str()));
  EXPECT_TRUE(q5Kernel_SysIsFileExist(tree.path("DATA\\MAPS\\TOWN.xml").c_str()));
  EXPECT_TRUE(q5Kernel_SysIsDirectory(tree.path("data/MAPS").c_str()));
  EXPECT_FALSE(q5Kernel_SysIsFileExist(tree.path("data/maps/town.xm").c_str()));
  EXPECT_EQ(SysDiskPath(tree.path("data/maps/town.xml")), tree.path("Data/Maps/Town.XML"));
  EXPECT_EQ(SysDiskPath(tree.path("data/maps/new/file")), tree.path("Data/Maps/new/file"));
  // A file made after a listing was cached is still found.
  tree.file("Data/Maps/Later.txt", "later");
  EXPECT_TRUE(q5Kernel_SysIsFileExist(tree.path("data/maps/later.TXT").c_str()));
  // Two names that differ only in case: the exact spelling wins.
  tree.file("Data/Maps/town.xml", "lower");
  platform::File file;
  ASSERT_TRUE(SysOpenFile(file, tree.path("Data/Maps/town.xml").c_str(), "rb"));
  char buffer[8] = {};
  file.read(buffer, 5);
  EXPECT_STREQ(buffer, "lower");
}

TEST(SysFiles, SearchListsDotsThenEntriesAndLeavesTheWorkingFolder) {
  TempTree tree;
  tree.file("A.txt", "a");
  tree.folder("Sub");
  const std::string before = platform::workingDirectory();
  intptr_t handle = -1;
  uint32_t attributes = 0;
  const char* name = q5Kernel_SysFindFirst((tree.root() + "/").c_str(), &handle, &attributes);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, ".");
  EXPECT_EQ(attributes, SYS_ATTRIBUTE_DIRECTORY);
  std::vector<std::pair<std::string, uint32_t>> entries;
  while ((name = q5Kernel_SysFindNext(handle, &attributes)) != nullptr) entries.emplace_back(name, attributes);
  q5Kernel_SysFindClose(handle);
  std::sort(entries.begin() + 1, entries.end());
  const std::vector<std::pair<std::string, uint32_t>> expected = {
      {"..", SYS_ATTRIBUTE_DIRECTORY}, {"A.txt", SYS_ATTRIBUTE_NORMAL}, {"Sub", SYS_ATTRIBUTE_DIRECTORY}};
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(platform::workingDirectory(), before);
  EXPECT_EQ(q5Kernel_SysFindNext(handle, nullptr), nullptr);  // closed
  EXPECT_EQ(q5Kernel_SysFindNext(-1, nullptr), nullptr);
  handle = 77;
  EXPECT_EQ(q5Kernel_SysFindFirst(tree.path("missing").c_str(), &handle, nullptr), nullptr);
  EXPECT_EQ(handle, 77);  // untouched on failure
}

TEST(SysFiles, WorkingFolderIsTheKernelsOwn) {
  TempTree tree;
  tree.file("Inner/f.txt", "f");
  const std::string before = platform::workingDirectory();
  const uint32_t needed = q5Kernel_SysGetCurrentDirectory(nullptr, 0);
  std::string saved(needed, '\0');
  q5Kernel_SysGetCurrentDirectory(saved.data(), needed);
  saved.resize(needed - 1);
  EXPECT_FALSE(q5Kernel_SysSetCurrentDirectory(tree.path("inner/f.txt").c_str()));
  ASSERT_TRUE(q5Kernel_SysSetCurrentDirectory(tree.path("inner").c_str()));
  EXPECT_TRUE(q5Kernel_SysIsFileExist("f.txt"));
  EXPECT_EQ(SysFullPath("../x"), tree.path("x"));
  EXPECT_EQ(platform::workingDirectory(), before);  // the process's own is unchanged
  char small[5];
  EXPECT_EQ(q5Kernel_SysGetCurrentDirectory(small, sizeof small), 0u);
  EXPECT_EQ(std::string(small), tree.path("Inner").substr(0, 4));
  ASSERT_TRUE(q5Kernel_SysSetCurrentDirectory(saved.c_str()));
}

TEST(SysFiles, CopiesAndMoves) {
  TempTree tree;
  tree.file("src/a.txt", "a");
  tree.file("src/deep/b.txt", "b");
  tree.folder("dst");
  CaptureAppender capture;
  EXPECT_FALSE(q5Kernel_SysCopyFile(nullptr, "x"));
  EXPECT_TRUE(capture.contains("[q5Kernel_SysCopyFile] Invalid arguments: 0x00000000, 0x"));
  EXPECT_FALSE(q5Kernel_SysCopyFile(tree.path("none").c_str(), tree.path("x").c_str()));
  EXPECT_TRUE(q5Kernel_SysCopyFile(tree.path("SRC/A.txt").c_str(), tree.path("dst/a.txt").c_str()));
  EXPECT_EQ(tree.read("dst/a.txt"), "a");

  EXPECT_TRUE(q5Kernel_SysDeepCopy(tree.path("src").c_str(), tree.path("dst").c_str(), true));
  EXPECT_EQ(tree.read("dst/deep/b.txt"), "b");
  capture.clear();
  EXPECT_FALSE(q5Kernel_SysDeepCopy(tree.path("src").c_str(), tree.path("src/deep").c_str(), true));
  EXPECT_TRUE(capture.contains("[q5AbstractFS::DeepCopy] Invalid path: "));
  EXPECT_FALSE(q5Kernel_SysDeepCopy(nullptr, "x", false));
  EXPECT_TRUE(capture.contains("[q5Kernel_SysDeepCopy] Invalid arguments: 0x00000000, 0x"));

  EXPECT_TRUE(q5Kernel_SysMoveFile(tree.path("dst/a.txt").c_str(), tree.path("dst/moved.txt").c_str()));
  EXPECT_EQ(tree.read("dst/moved.txt"), "a");
  EXPECT_FALSE(tree.exists("dst/a.txt"));
}

TEST(SysFiles, MakeOsDirsCreatesTheDirectoryPart) {
  TempTree tree;
  MakeOsDirs(tree.path("one\\two/three/file.bin").c_str());
  EXPECT_TRUE(tree.exists("one/two/three"));
  EXPECT_FALSE(tree.exists("one/two/three/file.bin"));
  MakeOsDirs("no-separator");  // nothing to make
  MakeOsDirs(nullptr);
}

}  // namespace
