/*
 * Checks what happens when a directory of the virtual tree shows something else: a folder on disk,
 * or through an alias another place in the tree. Paths are resolved through the tree to the mount
 * point, and the rest of the path goes on to what is mounted there, possibly through several
 * aliases. Most of the tests concern the rules around that: which mounts are refused, what keeps a
 * mount or its target from being removed, and what an alias shows once its target changes. A mount
 * point has to exist as a directory before MountVFS, so the tests create it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"
#include "support/vfs_test_helpers.h"

namespace {

using namespace orvix::kernel;
using orvix::test::CaptureAppender;
using orvix::test::readFile;
using orvix::test::sortedListing;
using orvix::test::TempDir;

// Gives an empty string when MountedPathToReal returns 0, so a path without a real counterpart
// compares equal to "".
std::string realPath(q5VFS& fs, const char* path) {
  char buffer[512];
  return fs.MountedPathToReal(path, buffer, sizeof buffer) != 0 ? buffer : "";
}

// A disk folder with mixed-case names, mounted at /data.
class FolderMount : public ::testing::Test {
 protected:
  void SetUp() override {
    disk.write("Config/Engine.XML", "<engine/>");
    disk.write("scripts/autoexec.lua", "print(1)\r\nprint(2)\r\n");
    disk.write("maps/Sub/a.txt", "A");
    disk.folder("empty");
    // MountVFS does not create its mount point, so this directory must be made first.
    ASSERT_TRUE(fs.CreateDirectory("/data"));
    ASSERT_TRUE(fs.MountVFS("/data", VFS_TYPE_PHYSICS, disk.root().c_str()));
  }

  // Comes before fs so that it is destroyed later: the mounted folder outlives the file system
  // that uses it.
  TempDir disk;
  q5AbstractFS fs;
};

// Queries, reads and listings all go through the mount. IsEmpty disregards the dots entries:
// /data/empty counts as empty, though listings such as that of /data/maps/Sub show "." and "..".
TEST_F(FolderMount, ForwardsQueriesAndReads) {
  EXPECT_TRUE(fs.IsFileExist("/data/Config/Engine.XML"));
  EXPECT_TRUE(fs.IsDirectory("/data/maps/Sub"));
  EXPECT_FALSE(fs.IsDirectory("/data/maps/Sub/a.txt"));
  EXPECT_TRUE(fs.IsEmpty("/data/empty"));
  EXPECT_FALSE(fs.IsEmpty("/data"));  // the mount point shows the folder's content
  EXPECT_FALSE(fs.IsFileExist("/data/none.txt"));
  EXPECT_EQ(readFile(fs, "/data/maps/Sub/a.txt"), "A");
  EXPECT_EQ(sortedListing(fs, "/data"),
            (std::vector<std::string>{".", "..", "Config", "empty", "maps", "scripts"}));
  EXPECT_EQ(sortedListing(fs, "/data/maps/Sub"), (std::vector<std::string>{".", "..", "a.txt"}));
}

// Every part of the path may differ in case from the disk, and backslashes separate as slashes do:
// \data\Maps\SUB\A.TXT reaches maps/Sub/a.txt.
TEST_F(FolderMount, DataNamesFindDiskNamesInAnyCase) {
  EXPECT_TRUE(fs.IsFileExist("/data/config/engine.xml"));
  EXPECT_TRUE(fs.IsFileExist("/data/CONFIG\\ENGINE.xml"));
  EXPECT_TRUE(fs.IsDirectory("/data/MAPS/sub"));
  EXPECT_EQ(readFile(fs, "\\data\\Maps\\SUB\\A.TXT"), "A");
}

// A handle reports the path as the caller spelled it, not as the disk does: the disk has
// Sub/a.txt, the handle says sub/ and A.txt. It counts as open until it is closed, and a failed
// open adds nothing to the count but logs the path.
TEST_F(FolderMount, OpenedHandlesCarryVirtualNames) {
  q5File* file = fs.Open("/data/maps/sub/A.txt", VFS_OPEN_READ);
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(file->name(), "A.txt");
  EXPECT_STREQ(file->vfsDirectory(), "/data/maps/sub/");
  EXPECT_EQ(fs.GetOpenFileCount(), 1u);
  char byte = 0;
  EXPECT_EQ(fs.Read(file, &byte, 1), 1u);
  EXPECT_EQ(byte, 'A');
  fs.Close(file);
  EXPECT_EQ(fs.GetOpenFileCount(), 0u);
  CaptureAppender capture;
  EXPECT_EQ(fs.Open("/data/missing.txt", VFS_OPEN_READ), nullptr);
  EXPECT_TRUE(capture.contains("[q5AbstractFS::Open]can't open file:/data/missing.txt\r\n"));
}

// The folding depends on the open mode alone; the same file read without VFS_OPEN_TEXT keeps both
// bytes of each line end.
TEST_F(FolderMount, TextReadsFoldLineEnds) {
  EXPECT_EQ(readFile(fs, "/data/scripts/autoexec.lua", VFS_OPEN_READ | VFS_OPEN_TEXT),
            "print(1)\nprint(2)\n");
  EXPECT_EQ(readFile(fs, "/data/scripts/autoexec.lua"), "print(1)\r\nprint(2)\r\n");
}

// Each change is made through the virtual path and then looked up on the disk itself, so a change
// kept only in the tree would not pass.
TEST_F(FolderMount, WritesCreateAndChangeDiskFiles) {
  q5File* file = fs.Open("/data/Config/new.txt", VFS_OPEN_WRITE);
  ASSERT_NE(file, nullptr);
  file->Write("line\n", 5);
  fs.Close(file);
  // Read only after Close, when the written bytes must have reached the disk.
  EXPECT_EQ(disk.read("Config/new.txt"), "line\n");
  // Writing by another case reaches the existing file.
  file = fs.Open("/data/config/ENGINE.xml", VFS_OPEN_WRITE);
  ASSERT_NE(file, nullptr);
  file->Write("<e/>", 4);
  fs.Close(file);
  // The old content "<engine/>" is 9 bytes and the new one 4; just the 4 remain, so opening for
  // writing cut the file first.
  EXPECT_EQ(disk.read("Config/Engine.XML"), "<e/>");
  EXPECT_FALSE(disk.exists("Config/ENGINE.xml"));
  EXPECT_TRUE(fs.CreateDirectory("/data/made"));
  EXPECT_TRUE(disk.exists("made"));
  // The second argument is a bare name, not a path: the folder stays in /data and only its last
  // part changes.
  EXPECT_TRUE(fs.Rename("/data/made", "Made2"));
  EXPECT_TRUE(disk.exists("Made2"));
  EXPECT_TRUE(fs.Delete("/data/made2"));
  EXPECT_FALSE(disk.exists("Made2"));
  EXPECT_TRUE(fs.Copy("/data/maps/sub/a.txt", "/data/b.txt"));
  EXPECT_EQ(disk.read("b.txt"), "A");
}

// Translates between virtual and real paths. It is work on the path alone: maps/x.txt does not
// exist on the disk and still gets a real path.
TEST_F(FolderMount, RealPathsBothWays) {
  EXPECT_EQ(realPath(fs, "/data/maps/x.txt"), disk.file("maps/x.txt"));
  EXPECT_EQ(realPath(fs, "/data"), disk.root());
  EXPECT_EQ(realPath(fs, "/"), "");  // the tree has no real path
  // Four bytes cannot hold the result, so the call returns 0, the same answer as for a path that
  // has no real counterpart.
  char small[4];
  EXPECT_EQ(fs.MountedPathToReal("/data/maps/x.txt", small, sizeof small), 0u);
  CaptureAppender capture;
  EXPECT_EQ(fs.MountedPathToReal(nullptr, small, sizeof small), 0u);
  EXPECT_TRUE(
      capture.contains("[q5AbstractFS::MountedPathToReal] Invalid argument: 0x00000000.\n"));

  char buffer[512];
  std::string upper = disk.file("MAPS/x.txt");
  // The whole path is put in upper case, the root included, so the root of the mount must be
  // matched without regard to case.
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  EXPECT_NE(fs.RealPathToMounted(upper.c_str(), buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "/data/MAPS/X.TXT");  // the rest keeps its spelling
  // A real path that lies under no mounted root gives 0, as does a null path, which is also
  // logged.
  EXPECT_EQ(fs.RealPathToMounted("/elsewhere/x", buffer, sizeof buffer), 0u);
  EXPECT_EQ(fs.RealPathToMounted(nullptr, buffer, sizeof buffer), 0u);
  EXPECT_TRUE(capture.contains("[q5AbstractFS::RealPathToMounted] Invalid arguments: 0x00000000"));
}

// The file maps/Sub/a.txt lies under both mounted roots. The longer root, the maps folder, wins
// and gives /maps/Sub/a.txt rather than /data/maps/Sub/a.txt; scripts/x lies under the shorter one
// only.
TEST_F(FolderMount, NestedRootsPickTheLongest) {
  ASSERT_TRUE(fs.CreateDirectory("/maps"));
  ASSERT_TRUE(fs.MountVFS("/maps", VFS_TYPE_PHYSICS, disk.file("maps").c_str()));
  char buffer[512];
  EXPECT_NE(fs.RealPathToMounted(disk.file("maps/Sub/a.txt").c_str(), buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "/maps/Sub/a.txt");
  EXPECT_NE(fs.RealPathToMounted(disk.file("scripts/x").c_str(), buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "/data/scripts/x");
}

// Covers the refusals one by one: no such mount point, no such folder, a null folder, types that
// are not accepted, a mount point inside another mount, and the zip type, which logs its own line.
TEST_F(FolderMount, MountNeedsAnExistingDirectoryAndFolder) {
  CaptureAppender capture;
  EXPECT_FALSE(fs.MountVFS("/nothing", VFS_TYPE_PHYSICS, disk.root().c_str()));
  ASSERT_TRUE(fs.CreateDirectory("/other"));
  EXPECT_FALSE(fs.MountVFS("/other", VFS_TYPE_PHYSICS, disk.file("no-such-folder").c_str()));
  EXPECT_FALSE(fs.MountVFS("/other", VFS_TYPE_PHYSICS, nullptr));
  EXPECT_FALSE(fs.MountVFS("/other", 1, disk.root().c_str()));
  EXPECT_FALSE(fs.MountVFS("/other", 7, disk.root().c_str()));
  EXPECT_FALSE(fs.MountVFS("/data/maps", VFS_TYPE_PHYSICS, disk.root().c_str()));  // inside a mount
  EXPECT_FALSE(fs.MountVFS("/other", VFS_TYPE_ZIP, "x.zip"));
  EXPECT_TRUE(capture.contains("[mount].zip not supported.\r\n"));
  // None of the failed attempts may leave anything behind on the directory.
  EXPECT_TRUE(fs.IsEmpty("/other"));
}

TEST_F(FolderMount, TheRootIsNeverMountedOver) {
  // A file system over "/" would hide the tree with the mount at /data in
  // it; nothing could reach that mount to take it off again.
  TempDir other;
  other.write("x.txt", "x");
  CaptureAppender capture;
  ASSERT_TRUE(fs.CreateDirectory("/plain"));
  // Different spellings that all come down to the root or to a dots name; the last goes down into
  // a real directory and up again.
  for (const char* root : {"/", "\\", "//", "/.", "/..", "/plain/.."}) {
    EXPECT_FALSE(fs.MountVFS(root, VFS_TYPE_PHYSICS, other.root().c_str())) << root;
    EXPECT_FALSE(fs.MountVFS(root, VFS_TYPE_ALIAS, "/data")) << root;
  }
  EXPECT_TRUE(capture.contains(
      "q5AbstractFS::MountVFS(/), nothing is mounted over the root or a dots name.\r\n"));
  // The old mount still answers, and the file of the other folder appears neither at the root nor
  // in /plain, so no attempt was partly carried out.
  EXPECT_TRUE(fs.IsFileExist("/data/maps/Sub/a.txt"));
  EXPECT_FALSE(fs.IsFileExist("/x.txt"));
  EXPECT_FALSE(fs.IsFileExist("/plain/x.txt"));
  EXPECT_TRUE(fs.UnmountVFS("/data"));
}

// A second mount on the same place succeeds, with a warning, and takes the place of the first. The
// two are not merged: maps from the first folder is gone.
TEST_F(FolderMount, MountingTwiceWarnsAndReplaces) {
  TempDir second;
  second.write("only-here.txt", "2");
  CaptureAppender capture;
  EXPECT_TRUE(fs.MountVFS("/data", VFS_TYPE_PHYSICS, second.root().c_str()));
  EXPECT_TRUE(capture.contains("<Warn>"));
  EXPECT_TRUE(capture.contains("</data> has already mounted. \r\n"));
  EXPECT_TRUE(fs.IsFileExist("/data/only-here.txt"));
  EXPECT_FALSE(fs.IsFileExist("/data/maps"));
}

// Three things keep a mount in place: an open file, the current directory inside it, and a running
// search. Each is ended before the next begins, so every refusal has a single cause.
TEST_F(FolderMount, UnmountRefusedWhileInUse) {
  q5File* file = fs.Open("/data/maps/sub/a.txt", VFS_OPEN_READ);
  EXPECT_FALSE(fs.UnmountVFS("/data"));
  fs.Close(file);
  ASSERT_TRUE(fs.SetCurrentDirectory("/data/maps"));
  EXPECT_FALSE(fs.UnmountVFS("/data"));
  ASSERT_TRUE(fs.SetCurrentDirectory("/"));
  uint32_t handle = 0;
  fs.FindFirst("/data/maps", &handle);
  EXPECT_FALSE(fs.UnmountVFS("/data"));  // a search runs in it
  fs.FindClose(handle);
  EXPECT_TRUE(fs.UnmountVFS("/data"));
  EXPECT_FALSE(fs.IsFileExist("/data/maps"));
  // Unmounting takes off the folder but leaves the directory it was mounted on, now a plain one; a
  // second unmount finds nothing to remove and gives false.
  EXPECT_TRUE(fs.IsDirectory("/data"));
  EXPECT_FALSE(fs.UnmountVFS("/data"));
}

// A refused SetCurrentDirectory leaves the old directory in force, so "Sub/a.txt" still means
// /data/maps/Sub/a.txt. A leading ".." goes up within the mount, to /data/config/engine.xml.
TEST_F(FolderMount, CurrentDirectoryInsideTheMount) {
  ASSERT_TRUE(fs.SetCurrentDirectory("/data/maps"));
  EXPECT_FALSE(fs.SetCurrentDirectory("/data/nowhere"));
  EXPECT_EQ(readFile(fs, "Sub/a.txt"), "A");
  EXPECT_EQ(readFile(fs, "../config/engine.xml"), "<engine/>");
}

// DeleteTree works on the tree and does not go down into a mount. It also leaves the mount point
// and thus the /top that holds it, which is why the count is 1 and not 3.
TEST_F(FolderMount, DeletingTheTreeLeavesTheDiskAlone) {
  ASSERT_TRUE(fs.ForceCreateDir("/top/mnt"));
  ASSERT_TRUE(fs.MountVFS("/top/mnt", VFS_TYPE_PHYSICS, disk.root().c_str()));
  ASSERT_TRUE(fs.CreateDirectory("/top/plain"));
  EXPECT_EQ(fs.DeleteTree("/top"), 1u);  // only /top/plain
  EXPECT_TRUE(disk.exists("maps/Sub/a.txt"));
  EXPECT_TRUE(fs.IsFileExist("/top/mnt/maps"));
  EXPECT_FALSE(fs.Delete("/top/mnt"));  // something is mounted on it
}

// The real path is built from two parts: the root of the folder mounted at /data and the rest of
// the alias's target, maps/Sub, followed by the name asked for.
TEST_F(FolderMount, AliasIntoAFolderMountComposesBothRoots) {
  ASSERT_TRUE(fs.CreateDirectory("/b"));
  ASSERT_TRUE(fs.MountVFS("/b", VFS_TYPE_ALIAS, "/data/maps/Sub"));
  EXPECT_EQ(readFile(fs, "/b/a.txt"), "A");
  EXPECT_EQ(realPath(fs, "/b/x.txt"), disk.file("maps/Sub/x.txt"));
  EXPECT_EQ(sortedListing(fs, "/b"), (std::vector<std::string>{".", "..", "a.txt"}));
  // The alias keeps the mount under it alive.
  EXPECT_FALSE(fs.Delete("/data"));
  EXPECT_TRUE(fs.UnmountVFS("/b"));
  EXPECT_FALSE(fs.IsFileExist("/b/a.txt"));
}

// The mount under an alias's target can be replaced or taken off while the
// alias stays: the alias then follows what stands there now, never the file
// system that went.
TEST_F(FolderMount, AliasFollowsTheMountUnderItsTargetWhenThatChanges) {
  ASSERT_TRUE(fs.CreateDirectory("/b"));
  ASSERT_TRUE(fs.MountVFS("/b", VFS_TYPE_ALIAS, "/data/maps/Sub"));
  ASSERT_TRUE(fs.CreateDirectory("/c"));
  ASSERT_TRUE(fs.MountVFS("/c", VFS_TYPE_ALIAS, "/b"));  // an alias of the alias
  TempDir other;
  other.write("maps/Sub/b.txt", "B");
  // Replaces the folder under both aliases. They are not mounted again, so the new content can
  // only be seen if they look up their target's mount anew.
  ASSERT_TRUE(fs.MountVFS("/data", VFS_TYPE_PHYSICS, other.root().c_str()));
  for (const char* alias : {"/b", "/c"}) {
    EXPECT_FALSE(fs.IsFileExist((std::string(alias) + "/a.txt").c_str())) << alias;
    EXPECT_EQ(readFile(fs, (std::string(alias) + "/b.txt").c_str()), "B") << alias;
  }
  // The directories maps/Sub existed only in the mounted folder. With it gone the target leads
  // nowhere, and the aliases show no files but stay mounted.
  ASSERT_TRUE(fs.UnmountVFS("/data"));
  for (const char* alias : {"/b", "/c"})
    EXPECT_FALSE(fs.IsFileExist((std::string(alias) + "/b.txt").c_str())) << alias;
  // Makes the same path in the tree itself. The aliases, untouched since they were mounted, lead
  // there now, so a file written through /c ends up in /data/maps/Sub.
  ASSERT_TRUE(fs.ForceCreateDir("/data/maps/Sub"));
  q5File* file = fs.Open("/c/t.txt", VFS_OPEN_WRITE);  // now into the tree's own folder
  ASSERT_NE(file, nullptr);
  fs.Close(file);
  EXPECT_TRUE(fs.IsFileExist("/data/maps/Sub/t.txt"));
}

// An alias hides the directories below it; deleting the alias would free
// them, so one that another alias shows keeps the alias.
TEST(AliasMount, AnAliasOverADirectoryAnotherAliasShowsStays) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.ForceCreateDir("/a/sub"));
  ASSERT_TRUE(fs.CreateDirectory("/b"));
  ASSERT_TRUE(fs.CreateDirectory("/t"));
  ASSERT_TRUE(fs.MountVFS("/b", VFS_TYPE_ALIAS, "/a/sub"));
  ASSERT_TRUE(fs.MountVFS("/a", VFS_TYPE_ALIAS, "/t"));  // hides /a/sub
  // Refused although /a itself shows only the empty /t: the hidden /a/sub is what /b points at.
  EXPECT_FALSE(fs.Delete("/a"));
  EXPECT_TRUE(fs.IsDirectory("/b"));  // its target is still there to look through
  EXPECT_FALSE(fs.IsFileExist("/b/x"));
  EXPECT_TRUE(fs.UnmountVFS("/b"));
  EXPECT_TRUE(fs.Delete("/a"));  // nothing shows what it hides any more
}

// An alias that another alias leads to is that alias's target: deleting it
// would leave the other alias pointing at a freed node.
TEST(AliasMount, AnAliasThatAnotherAliasLeadsToStays) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.ForceCreateDir("/data/maps/sub"));
  ASSERT_TRUE(fs.CreateDirectory("/game"));
  ASSERT_TRUE(fs.MountVFS("/game", VFS_TYPE_ALIAS, "/data/maps"));
  // The root cannot be mounted over, but it may be a target. /game now leads to /data/maps, which
  // leads to the root, so /game/data is /data.
  ASSERT_TRUE(fs.MountVFS("/data/maps", VFS_TYPE_ALIAS, "/"));
  EXPECT_FALSE(fs.Delete("/data/maps"));
  // DeleteTree keeps to the same rule as Delete and reports that it removed nothing.
  EXPECT_EQ(fs.DeleteTree("/data/maps"), 0u);
  EXPECT_TRUE(fs.IsDirectory("/game/data"));  // through both aliases to the root
  EXPECT_TRUE(fs.UnmountVFS("/game"));
  EXPECT_TRUE(fs.Delete("/data/maps"));  // nothing leads to it any more
}

// An alias onto a directory of the tree works both ways: files made in the target show through the
// alias, and files made through the alias are in the target.
TEST(AliasMount, ForwardsToADirectoryOfTheTree) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.ForceCreateDir("/a/sub"));
  ASSERT_TRUE(fs.CreateDirectory("/b"));
  q5File* file = fs.Open("/a/sub/x.txt", VFS_OPEN_WRITE);
  file->Write("xyz", 3);
  fs.Close(file);
  ASSERT_TRUE(fs.MountVFS("/b", VFS_TYPE_ALIAS, "/a/sub"));
  EXPECT_TRUE(fs.IsDirectory("/b"));
  EXPECT_FALSE(fs.IsEmpty("/b"));  // the target's entries count
  char buffer[16];
  // RealPathToMounted only matches folders on disk. This alias leads to a place in the tree, so
  // the virtual path given here fits no root and the result is 0.
  EXPECT_EQ(fs.RealPathToMounted("/a/sub/x.txt", buffer, sizeof buffer), 0u);  // no real root
  EXPECT_EQ(readFile(fs, "/b/x.txt"), "xyz");
  EXPECT_TRUE(fs.IsFileExist("/b/x.txt"));
  // Created through the alias, found in the target.
  file = fs.Open("/b/y.txt", VFS_OPEN_WRITE);
  ASSERT_NE(file, nullptr);
  file->Write("new", 3);
  fs.Close(file);
  EXPECT_EQ(readFile(fs, "/a/sub/y.txt"), "new");
  // The order of the deletes matters: the target is held by the alias, so /b goes first, then the
  // files, and the directory last.
  EXPECT_FALSE(fs.Delete("/a/sub"));  // an alias points at it
  EXPECT_TRUE(fs.Delete("/b"));       // removing the alias drops the link
  EXPECT_TRUE(fs.Delete("/a/sub/x.txt"));
  EXPECT_TRUE(fs.Delete("/a/sub/y.txt"));
  EXPECT_TRUE(fs.Delete("/a/sub"));
}

// Whatever a path with stray blanks and separators at its end makes, the same
// path unmounts and deletes again.
TEST(AliasMount, UntidyPathsUnmountAndDeleteAsTheyMount) {
  for (const char* path : {"/maps>\n /", "/a / /", "/a /.", "/a/. /."}) {
    // A new tree for each path, so that a node left by one spelling cannot help or disturb the
    // next.
    q5AbstractFS fs;
    ASSERT_TRUE(fs.CreateDirectory("/t"));
    ASSERT_TRUE(fs.CreateDirectory(path)) << path;
    ASSERT_TRUE(fs.MountVFS(path, VFS_TYPE_ALIAS, "/t")) << path;
    EXPECT_TRUE(fs.IsDirectory(path)) << path;
    EXPECT_TRUE(fs.UnmountVFS(path)) << path;
    EXPECT_TRUE(fs.Delete(path)) << path;
    bool exact = false;
    std::vector<std::string> names;
    // Looks at the nodes of the root directly. A node made under an odd name, or a delete that hit
    // another node, would leave more or less than "t" here.
    for (const auto& child : fs.FindNode("/", &exact)->children)
      if (!child->isDots()) names.push_back(child->name);
    EXPECT_EQ(names, std::vector<std::string>{"t"}) << path;
  }
}

// A target must exist, and it may be neither the mount point itself nor a directory below it,
// since the alias would hide its own target. /a/inner is still visible afterwards, so no refused
// mount took hold.
TEST(AliasMount, RefusesMissingAndSelfTargets) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.ForceCreateDir("/a/inner"));
  CaptureAppender capture;
  EXPECT_FALSE(fs.MountVFS("/a", VFS_TYPE_ALIAS, "/missing/dir"));
  EXPECT_TRUE(capture.contains("q5AbstractFS::MountVFS(/missing/dir), can't find it.\r\n"));
  EXPECT_FALSE(fs.MountVFS("/a", VFS_TYPE_ALIAS, "/a"));
  EXPECT_FALSE(fs.MountVFS("/a", VFS_TYPE_ALIAS, "/a/inner"));
  EXPECT_TRUE(fs.IsDirectory("/a/inner"));
}

// With /p leading to /q, an alias from /q to /p would never reach a directory. It is refused as a
// target that can't be found, while the chain /r to /p to /q ends in a real directory and is
// accepted.
TEST(AliasMount, ChainsOfAliasesEnd) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.CreateDirectory("/p"));
  ASSERT_TRUE(fs.CreateDirectory("/q"));
  ASSERT_TRUE(fs.MountVFS("/p", VFS_TYPE_ALIAS, "/q"));
  CaptureAppender capture;
  EXPECT_FALSE(fs.MountVFS("/q", VFS_TYPE_ALIAS, "/p"));  // it would run in a circle
  EXPECT_TRUE(capture.contains("q5AbstractFS::MountVFS(/p), can't find it.\r\n"));
  ASSERT_TRUE(fs.CreateDirectory("/r"));
  ASSERT_TRUE(fs.MountVFS("/r", VFS_TYPE_ALIAS, "/p"));  // alias of an alias
  q5File* file = fs.Open("/r/x", VFS_OPEN_WRITE);
  ASSERT_NE(file, nullptr);
  fs.Close(file);
  EXPECT_TRUE(fs.IsFileExist("/q/x"));
}

}  // namespace

namespace {

// The two paths share no text, so comparing them as written would miss that the target lies inside
// the source. Such a copy would meet its own output as it goes down; the check has to follow the
// alias first.
TEST(AliasMount, DeepCopyIntoItselfByWayOfAnAliasIsRefused) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.ForceCreateDir("/data/maps/sub"));
  ASSERT_TRUE(fs.CreateDirectory("/game"));
  ASSERT_TRUE(fs.MountVFS("/game", VFS_TYPE_ALIAS, "/data/maps"));
  CaptureAppender capture;
  EXPECT_FALSE(fs.DeepCopy("/data", "/game/sub", true));  // /game/sub is /data/maps/sub
  EXPECT_TRUE(capture.contains("[q5AbstractFS::DeepCopy] Invalid path: /data, /game/sub.\n"));
  ASSERT_TRUE(fs.CreateDirectory("/copy"));
  // The content of the source goes straight into the target: sub appears as /copy/sub, without a
  // folder named after the source between them.
  EXPECT_TRUE(fs.DeepCopy("/game", "/copy", true));
  EXPECT_TRUE(fs.IsDirectory("/copy/sub"));
}

}  // namespace
