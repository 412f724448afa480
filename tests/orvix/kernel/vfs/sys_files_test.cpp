/*
 * Tests the path and file functions that work directly on disk names. The first tests check path
 * text; the others build temporary folders and check that names are found whatever their case,
 * that files and trees are copied, moved and deleted, and that searches list a folder. Relative
 * paths start from a working folder that the kernel keeps apart from the process's own. It is
 * shared by the whole process, so the test that changes it puts it back.
 */
#include "orvix/kernel/vfs/sys_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace {

using namespace orvix::kernel;
using orvix::test::CaptureAppender;
using orvix::test::TempDir;

std::string compose(const char* directory, const char* name) {
  char buffer[128];
  // The buffer holds 128 bytes, enough for the short paths here.
  q5Kernel_SysComposePath(directory, name, buffer, sizeof buffer);
  return buffer;
}

TEST(SysPaths, ComposeJoinsWithOneSeparator) {
  // Separators on both sides of the joint become one, and backslashes come out as slashes.
  EXPECT_EQ(compose("/game/", "/data/x.txt"), "/game/data/x.txt");
  EXPECT_EQ(compose("\\game", "data\\x.txt"), "/game/data/x.txt");
  EXPECT_EQ(compose("", "x.txt"), "/x.txt");
  // Without a buffer the result is the size needed: four characters of "/a/b" and the terminator.
  EXPECT_EQ(q5Kernel_SysComposePath("/a", "b", nullptr, 0), 5u);
  EXPECT_EQ(q5Kernel_SysComposePath(nullptr, "b", nullptr, 0), 0u);
  char small[4];
  // A buffer that is too small gets as much as fits, here three characters, and is still
  // terminated.
  q5Kernel_SysComposePath("/abc", "def", small, sizeof small);
  EXPECT_STREQ(small, "/ab");
}

TEST(SysPaths, AbsoluteAndRoot) {
  struct Case {
    const char* path;
    bool absolute;
    bool root;
  };
  // The root test looks at the resolved path, so "/a/.." counts as the root. A drive letter gives
  // neither an absolute path nor a root here.
  const Case cases[] = {
      {"/x", true, false},   {"\\x", true, false},  {"/", true, true},  {"\\", true, true},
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
  // Going up from the root stays at the root.
  EXPECT_EQ(SysFullPath("/../.."), "/");
  // An empty path stays empty and does not become the working folder.
  EXPECT_EQ(SysFullPath(""), "");
  char buffer[64];
  // This result is the length without the terminator, 4 for "/a/b", and 0 when there is no buffer.
  // SysComposePath and SysGetFileName, called without a buffer, count the terminator instead, so
  // "bc" gives 3 below.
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
  TempDir tree;
  tree.folder("empty");
  tree.write("zero", "");
  tree.write("full/a/b.txt", "b");
  tree.write("full/c.txt", "c");
  EXPECT_TRUE(q5Kernel_SysIsEmpty(tree.file("empty").c_str()));
  // A file counts as empty when it has no bytes, a folder when it has no entries.
  EXPECT_TRUE(q5Kernel_SysIsEmpty(tree.file("zero").c_str()));
  EXPECT_FALSE(q5Kernel_SysIsEmpty(tree.file("full").c_str()));
  // The two tests differ for a missing path: SysIsEmpty says no, SysIsDirEmpty says yes.
  EXPECT_FALSE(q5Kernel_SysIsEmpty(tree.file("missing").c_str()));
  EXPECT_TRUE(q5Kernel_SysIsDirEmpty(tree.file("missing").c_str()));
  EXPECT_FALSE(q5Kernel_SysDelete(tree.file("full").c_str()));  // not empty
  EXPECT_FALSE(q5Kernel_SysDelete(tree.file("missing").c_str()));
  EXPECT_EQ(q5Kernel_SysDeleteTree(tree.file("FULL").c_str()), 4u);  // full, a, a/b.txt, c.txt
  EXPECT_FALSE(tree.exists("full"));
  // The count tells what was removed, so a missing tree gives 0.
  EXPECT_EQ(q5Kernel_SysDeleteTree(tree.file("full").c_str()), 0u);
  // Deleting ignores case as well: "Zero" removes the file "zero".
  EXPECT_TRUE(q5Kernel_SysDelete(tree.file("Zero").c_str()));
  // A separator at the end of the name is accepted.
  EXPECT_TRUE(q5Kernel_SysCreateDirectory((tree.file("made") + "/").c_str()));
  EXPECT_TRUE(q5Kernel_SysIsDirectory(tree.file("made").c_str()));
  // Only the last folder of the path is made, and its parent has to exist; MakeOsDirs is the one
  // that makes a whole chain.
  EXPECT_FALSE(q5Kernel_SysCreateDirectory(tree.file("no/such/parent").c_str()));
}

TEST(SysFiles, MixedCaseNamesResolveSegmentBySegment) {
  TempDir tree;
  tree.write("Data/Maps/Town.XML", "<town/>");
  // A neighbour whose name starts with "maps" must not be taken for the folder Maps. In the same
  // way "town.xm" below must not match Town.XML.
  tree.write("Data/maps2/x", "x");
  EXPECT_TRUE(q5Kernel_SysIsFileExist(tree.file("data/maps/town.xml").c_str()));
  EXPECT_TRUE(q5Kernel_SysIsFileExist(tree.file("DATA\\MAPS\\TOWN.xml").c_str()));
  EXPECT_TRUE(q5Kernel_SysIsDirectory(tree.file("data/MAPS").c_str()));
  EXPECT_FALSE(q5Kernel_SysIsFileExist(tree.file("data/maps/town.xm").c_str()));
  EXPECT_EQ(SysDiskPath(tree.file("data/maps/town.xml")), tree.file("Data/Maps/Town.XML"));
  // Segments take the spelling on disk as far as they exist, and the rest stays as asked:
  // "data/maps" becomes "Data/Maps", "new/file" is unchanged. A new file therefore lands in the
  // existing folder and not in a second one that differs only in case.
  EXPECT_EQ(SysDiskPath(tree.file("data/maps/new/file")), tree.file("Data/Maps/new/file"));
  // A file made after a listing was cached is still found.
  tree.write("Data/Maps/Later.txt", "later");
  EXPECT_TRUE(q5Kernel_SysIsFileExist(tree.file("data/maps/later.TXT").c_str()));
  // Two names that differ only in case: the exact spelling wins.
  tree.write("Data/Maps/town.xml", "lower");
  platform::File file;
  ASSERT_TRUE(SysOpenFile(file, tree.file("Data/Maps/town.xml").c_str(), "rb"));
  char buffer[8] = {};
  file.read(buffer, 5);
  EXPECT_STREQ(buffer, "lower");
}

// Reads the whole file that a name opens for reading; "" when none opens.
std::string readThrough(const std::string& path) {
  platform::File file;
  if (!SysOpenFile(file, path.c_str(), "rb")) return "";
  char buffer[32] = {};
  // One byte less than the zeroed buffer is read, so the text is terminated even when the file is
  // longer.
  file.read(buffer, sizeof buffer - 1);
  return buffer;
}

// Opens under another case are remembered; what the disk does afterwards,
// from this process or another, still decides which file a name reaches.
TEST(SysFiles, RememberedSpellingsFollowTheDisk) {
  TempDir tree;
  tree.write("Maps/Town.XML", "first");
  // Differs from the name on disk only in the case of the extension, so the first open has to
  // search the folder.
  const std::string asked = tree.file("Maps/town.xml");
  EXPECT_EQ(readThrough(asked), "first");
  EXPECT_EQ(readThrough(asked), "first");  // now from the remembered spelling
  // The exact spelling made later, behind the cache's back, wins.
  tree.write("Maps/town.xml", "exact");
  EXPECT_EQ(readThrough(asked), "exact");
  // Both spellings exist now. The folder name still needs matching, but in the last segment the
  // exact name Town.XML wins over town.xml.
  EXPECT_EQ(readThrough(tree.file("maps/Town.XML")), "first");
  // Removed through the platform layer, so the cache is not told. The open below has to fall back
  // from the exact name to the other spelling.
  ASSERT_TRUE(platform::removeFile(asked.c_str()));
  EXPECT_EQ(readThrough(asked), "first");
  // Renamed: the old spelling is gone, the new one is found.
  ASSERT_TRUE(
      platform::movePath(tree.file("Maps/Town.XML").c_str(), tree.file("Maps/TOWN.xml").c_str()));
  EXPECT_EQ(readThrough(asked), "first");
  // Removed: nothing opens; made again under yet another spelling: found.
  ASSERT_TRUE(platform::removeFile(tree.file("Maps/TOWN.xml").c_str()));
  // A remembered spelling whose file is gone must count as a miss.
  EXPECT_EQ(readThrough(asked), "");
  tree.write("Maps/TOWN.XML", "again");
  EXPECT_EQ(readThrough(asked), "again");
}

TEST(SysFiles, SearchListsDotsThenEntriesAndLeavesTheWorkingFolder) {
  TempDir tree;
  tree.write("A.txt", "a");
  tree.folder("Sub");
  const std::string before = platform::workingDirectory();
  intptr_t handle = -1;
  uint32_t attributes = 0;
  // The separator at the end of the folder name does no harm, and the first name comes with the
  // opening call.
  const char* name = q5Kernel_SysFindFirst((tree.root() + "/").c_str(), &handle, &attributes);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, ".");
  EXPECT_EQ(attributes, SYS_ATTRIBUTE_DIRECTORY);
  std::vector<std::pair<std::string, uint32_t>> entries;
  while ((name = q5Kernel_SysFindNext(handle, &attributes)) != nullptr)
    entries.emplace_back(name, attributes);
  q5Kernel_SysFindClose(handle);
  // The order of entries on disk is not fixed, so they are sorted for the comparison. The first
  // one stays in place because ".." has to follow "." directly.
  std::sort(entries.begin() + 1, entries.end());
  const std::vector<std::pair<std::string, uint32_t>> expected = {{"..", SYS_ATTRIBUTE_DIRECTORY},
                                                                  {"A.txt", SYS_ATTRIBUTE_NORMAL},
                                                                  {"Sub", SYS_ATTRIBUTE_DIRECTORY}};
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(platform::workingDirectory(), before);
  // A closed handle and -1 both end the listing with null, and the attributes pointer may be null.
  EXPECT_EQ(q5Kernel_SysFindNext(handle, nullptr), nullptr);  // closed
  EXPECT_EQ(q5Kernel_SysFindNext(-1, nullptr), nullptr);
  handle = 77;
  EXPECT_EQ(q5Kernel_SysFindFirst(tree.file("missing").c_str(), &handle, nullptr), nullptr);
  EXPECT_EQ(handle, 77);  // untouched on failure
}

TEST(SysFiles, WorkingFolderIsTheKernelsOwn) {
  TempDir tree;
  tree.write("Inner/f.txt", "f");
  const std::string before = platform::workingDirectory();
  // Without a buffer the result is the size needed, terminator included; the string is cut by one
  // after the call to drop it.
  const uint32_t needed = q5Kernel_SysGetCurrentDirectory(nullptr, 0);
  std::string saved(needed, '\0');
  q5Kernel_SysGetCurrentDirectory(saved.data(), needed);
  saved.resize(needed - 1);
  // The path exists but is a file, so it is refused.
  EXPECT_FALSE(q5Kernel_SysSetCurrentDirectory(tree.file("inner/f.txt").c_str()));
  ASSERT_TRUE(q5Kernel_SysSetCurrentDirectory(tree.file("inner").c_str()));
  EXPECT_TRUE(q5Kernel_SysIsFileExist("f.txt"));
  // Relative paths start from the folder just set: one step up from Inner is the root of the tree.
  EXPECT_EQ(SysFullPath("../x"), tree.file("x"));
  EXPECT_EQ(platform::workingDirectory(), before);  // the process's own is unchanged
  char small[5];
  // Too small a buffer gives 0, yet it still receives the first four characters and a terminator.
  EXPECT_EQ(q5Kernel_SysGetCurrentDirectory(small, sizeof small), 0u);
  EXPECT_EQ(std::string(small), tree.file("Inner").substr(0, 4));
  // Later tests in this process would otherwise resolve relative names against a folder that has
  // been removed.
  ASSERT_TRUE(q5Kernel_SysSetCurrentDirectory(saved.c_str()));
}

TEST(SysFiles, CopiesAndMoves) {
  TempDir tree;
  tree.write("src/a.txt", "a");
  tree.write("src/deep/b.txt", "b");
  tree.folder("dst");
  CaptureAppender capture;
  EXPECT_FALSE(q5Kernel_SysCopyFile(nullptr, "x"));
  // Only the null argument has a fixed text; the other is an address that differs between runs, so
  // the match ends at its "0x".
  EXPECT_TRUE(capture.contains("[q5Kernel_SysCopyFile] Invalid arguments: 0x00000000, 0x"));
  EXPECT_FALSE(q5Kernel_SysCopyFile(tree.file("none").c_str(), tree.file("x").c_str()));
  EXPECT_TRUE(q5Kernel_SysCopyFile(tree.file("SRC/A.txt").c_str(), tree.file("dst/a.txt").c_str()));
  EXPECT_EQ(tree.read("dst/a.txt"), "a");

  // The content of src goes into dst itself, so deep/b.txt appears as dst/deep/b.txt and not below
  // dst/src. The copy made above already put a.txt there, and the call with true still succeeds.
  EXPECT_TRUE(q5Kernel_SysDeepCopy(tree.file("src").c_str(), tree.file("dst").c_str(), true));
  EXPECT_EQ(tree.read("dst/deep/b.txt"), "b");
  capture.clear();
  // A folder cannot be copied into its own subfolder, since the copy would become part of what is
  // being copied.
  EXPECT_FALSE(q5Kernel_SysDeepCopy(tree.file("src").c_str(), tree.file("src/deep").c_str(), true));
  EXPECT_TRUE(capture.contains("[q5AbstractFS::DeepCopy] Invalid path: "));
  EXPECT_FALSE(q5Kernel_SysDeepCopy(nullptr, "x", false));
  EXPECT_TRUE(capture.contains("[q5Kernel_SysDeepCopy] Invalid arguments: 0x00000000, 0x"));

  EXPECT_TRUE(
      q5Kernel_SysMoveFile(tree.file("dst/a.txt").c_str(), tree.file("dst/moved.txt").c_str()));
  // Both ends are checked, because a plain copy would also pass the first check.
  EXPECT_EQ(tree.read("dst/moved.txt"), "a");
  EXPECT_FALSE(tree.exists("dst/a.txt"));
}

TEST(SysFiles, MakeOsDirsCreatesTheDirectoryPart) {
  TempDir tree;
  // What follows the last separator is taken as a file name and not made, so this gives three
  // nested folders. Both kinds of separator split the path.
  MakeOsDirs(tree.file("one\\two/three/file.bin").c_str());
  EXPECT_TRUE(tree.exists("one/two/three"));
  EXPECT_FALSE(tree.exists("one/two/three/file.bin"));
  MakeOsDirs("no-separator");  // nothing to make
  MakeOsDirs(nullptr);
}

}  // namespace
