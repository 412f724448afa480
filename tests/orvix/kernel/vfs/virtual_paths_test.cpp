/*
 * Checks how the virtual file system normalises, splits, joins and looks up paths, and how kernel
 * mode bits become open flags. Most path checks run over tables whose rows hold the input and the
 * exact text expected. The lookup and parent tests first build folders with ForceCreateDir, since
 * their answers depend on which nodes exist. A test that needs a file system makes its own, so
 * neither folders nor a current directory carry over.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvix/kernel/vfs/abstract_fs.h"

namespace {

using namespace orvix::kernel;

TEST(VirtualPaths, NormalisesAgainstTheCurrentDirectory) {
  struct Case {
    const char* current;
    const char* path;
    const char* full;
  };
  // A relative path is joined to the current directory before it is reduced: "/data" with
  // "a/../b/./c" gives "/data/a/../b/./c", where ".." takes away "a" and "." vanishes, leaving
  // "/data/b/c". Going up from the root stays at the root.
  const Case cases[] = {
      {"/data", "a/../b/./c", "/data/b/c"},
      {"/", "/a/b/", "/a/b"},
      {"/", "/", "/"},
      {"/", "", "/"},
      {"/data", "", "/data"},
      {"/", "  \t/a/b \t", "/a/b"},
      {"/", "/a/.hidden/x", "/a/.hidden/x"},
      {"/", "/a/..b", "/a/..b"},
      {"/", "/a/b/../../..", "/"},
      {"/", "/../../x", "/x"},
      {"/", "/a/b/c/../../d", "/a/d"},
      {"/", "/a/.", "/a"},
      {"/", "/a/./", "/a"},
      {"/", "/.", "/"},
      {"/", "/..", "/"},
      {"/x", "..", "/"},
      {"/x/y", "../z", "/x/z"},
      {"/", "\\Data\\Maps\\a.xml", "/Data/Maps/a.xml"},
      {"/data", "sub\\..\\b", "/data/b"},
      {"/", "/a//b", "/a//b"},  // doubled separators stay
      {"/", "//", "//"},
      {"/", "x", "/x"},
      // Blanks and separators that only reach the end once something else
      // is cut away go as well.
      {"/", "/maps>\n /", "/maps>\n"},
      {"/", "/a / /", "/a"},
      {"/", "/a /.", "/a"},
      {"/", "/a/. /.", "/a"},
      {"/", "/a/b /..", "/a"},
      // Already in normal form: taken as it is.
      {"/", "/a/.b./c..", "/a/.b./c.."},
      {"/", "/a//", "/a//"},
      {"/", "/a /b", "/a /b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormaliseVirtualPath(c.path, c.current), c.full) << c.current << " + " << c.path;
    // A normalised path stays as it is, whether it is taken as it is or
    // goes through the rounds of clean-up (a leading blank makes it).
    EXPECT_EQ(NormaliseVirtualPath(c.full, "/"), c.full) << c.full;
    EXPECT_EQ(NormaliseVirtualPath((std::string(" ") + c.full).c_str(), "/"), c.full) << c.full;
  }
  // A null path counts as an empty one and gives the current directory.
  EXPECT_EQ(NormaliseVirtualPath(nullptr, "/q"), "/q");
}

TEST(VirtualPaths, BufferFunctionsCutAndReportTheSizeNeeded) {
  q5AbstractFS fs;
  char buffer[64];
  // Without a buffer the answer is the room needed: eight characters and the terminator.
  EXPECT_EQ(fs.GetFullPath("/abc/def", nullptr, 0), 9u);
  // Five bytes hold four characters and the terminator. A cut copy returns 0 just as a full one
  // does, so only the size query tells a caller that the room is too small.
  EXPECT_EQ(fs.GetFullPath("/abc/def", buffer, 5), 0u);
  EXPECT_STREQ(buffer, "/abc");
  EXPECT_EQ(fs.GetFullPath("/abc/def", buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "/abc/def");

  struct Case {
    const char* path;
    const char* directory;
    const char* name;
  };
  // The directory keeps its closing separator, while one at the end of the path is passed over:
  // "/a/b/" splits into "/a/" and "b". The root is its own directory and has an empty name.
  const Case cases[] = {
      {"/a/b/c.txt", "/a/b/", "c.txt"},
      {"/c.txt", "/", "c.txt"},
      {"/", "/", ""},
      {"/a/b/", "/a/", "b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fs.GetFileDir(c.path, nullptr, 0), std::string(c.directory).size() + 1);
    fs.GetFileDir(c.path, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.directory) << c.path;
    fs.GetFileName(c.path, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.name) << c.path;
  }
  // The marker byte would show even a lone terminator being written.
  buffer[0] = 'x';
  EXPECT_EQ(fs.GetFileName("/abc", buffer, 0), 0u);  // size 0: untouched
  EXPECT_EQ(buffer[0], 'x');
}

TEST(VirtualPaths, ComposeJoinsWithOneSeparator) {
  q5AbstractFS fs;
  struct Case {
    const char* directory;
    const char* name;
    const char* joined;
  };
  // An empty name adds no separator, but an empty directory still puts one before the name. A
  // relative directory stays relative.
  const Case cases[] = {
      {"/a", "b", "/a/b"}, {"/a/", "b", "/a/b"}, {"/a", "/b", "/a/b"},   {"", "x.txt", "/x.txt"},
      {"/", "", "/"},      {"/a", "", "/a"},     {"sub", "/x", "sub/x"},
  };
  char buffer[32];
  for (const Case& c : cases) {
    EXPECT_EQ(fs.ComposePath(c.directory, c.name, nullptr, 0), std::string(c.joined).size() + 1);
    fs.ComposePath(c.directory, c.name, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.joined);
  }
  EXPECT_EQ(fs.ComposePath(nullptr, "x", buffer, sizeof buffer), 0u);
}

TEST(VirtualPaths, LookupReturnsTheDeepestNode) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.ForceCreateDir("/a/b/c"));
  bool exact = false;
  VfsNode* node = fs.FindNode("/a/b", &exact);
  EXPECT_TRUE(exact);
  EXPECT_EQ(node->path, "/a/b/");
  // The node is the nearest existing ancestor when nothing matches, so a caller must look at exact
  // before taking it for the path asked.
  node = fs.FindNode("/a/b/missing/deeper", &exact);
  EXPECT_FALSE(exact);
  EXPECT_EQ(node->path, "/a/b/");
  node = fs.FindNode("/A/b", &exact);  // the tree tells case apart
  EXPECT_FALSE(exact);
  EXPECT_EQ(node->path, "/");
  node = fs.FindNode("/ab", &exact);  // a name must end at a separator
  EXPECT_FALSE(exact);
  EXPECT_EQ(node->path, "/");
  ASSERT_TRUE(fs.SetCurrentDirectory("/a"));
  // Resolved against "/a", this finds the same node as "/a/b/c" would.
  node = fs.FindNode("b/c", &exact);
  EXPECT_TRUE(exact);
  EXPECT_EQ(node->path, "/a/b/c/");
}

TEST(VirtualPaths, AbsoluteAndParentTests) {
  q5AbstractFS fs;
  ASSERT_TRUE(fs.ForceCreateDir("/data/sub"));
  EXPECT_TRUE(fs.IsAbsolutePath("/x"));
  EXPECT_TRUE(fs.IsAbsolutePath("\\x"));
  EXPECT_FALSE(fs.IsAbsolutePath("x/y"));
  EXPECT_FALSE(fs.IsAbsolutePath(nullptr));
  // Only the parent has to exist; x.txt was never created.
  EXPECT_TRUE(fs.IsParentOf("/data", "/data/sub/x.txt"));
  EXPECT_TRUE(fs.IsParentOf("/data/", "/data/sub"));
  // "/data" is a prefix of the text "/database", yet not a folder above it.
  EXPECT_FALSE(fs.IsParentOf("/data", "/database"));
  EXPECT_FALSE(fs.IsParentOf("/nothing", "/nothing/x"));  // the parent must exist
}

}  // namespace

namespace {

TEST(OpenFlags, KernelModeBitsShiftIntoOpenFlags) {
  using namespace orvix::kernel;
  EXPECT_EQ(KernelModeToOpenFlags(0), 0u);  // neither read nor write
  EXPECT_EQ(KernelModeToOpenFlags(1), VFS_OPEN_READ);
  EXPECT_EQ(KernelModeToOpenFlags(2), VFS_OPEN_WRITE);
  EXPECT_EQ(KernelModeToOpenFlags(3), VFS_OPEN_READ | VFS_OPEN_WRITE);
  EXPECT_EQ(KernelModeToOpenFlags(1 | 16), VFS_OPEN_READ | VFS_OPEN_TEXT);
  EXPECT_EQ(KernelModeToOpenFlags(2 | 4 | 8), VFS_OPEN_WRITE | VFS_OPEN_APPEND | VFS_OPEN_KEEP);
  // This value sets every bit from 32 up and leaves the five known ones, 1 to 16, clear.
  EXPECT_EQ(KernelModeToOpenFlags(0xFFFFFFE0u), 0u);  // unknown bits are dropped
}

}  // namespace
