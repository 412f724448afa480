// KernelConfig: placing files by kind (join mode, tree searches, the cache),
// loading resources by such names, and the mounts and search directories of
// vfsex.xml, with disk folders confined to the installation's tree.
#include "orvix/kernel/kernel_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kernel_config_fixture.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "support/pack_fixtures.h"

namespace {

using namespace orvix::kernel;
using orvix::test::KernelConfigFixture;

// The disk layout carries the search tests: a.ttf exists at two depths, b.ttf only in the deeper
// folder, and c.ttf outside the folder registered for "font", where only the search of the whole
// tree can find it.
class KernelConfigSeek : public KernelConfigFixture {
 protected:
  // "/seek" shows the inside folder; kind "font" searches "/seek/fonts".
  void SetUp() override {
    // Must come first: it brings up the server that mountInside needs and returns to "/" with an
    // empty log.
    KernelConfigFixture::SetUp();
    writeInside("fonts/a.ttf", "direct");
    writeInside("fonts/deep/a.ttf", "deeper");
    writeInside("fonts/deep/b.ttf");
    writeInside("other/c.ttf");
    mountInside("/seek");
    // The second argument only names the source of the text; no such file has to exist.
    config_.mountVFSExText("<vfsex><directory type=\"font\" path=\"/seek/fonts\"/></vfsex>", "x");
  }

  // Runs seekFilePath with a path that already holds text, so a failing search that leaves its
  // output alone is noticed: the result must be non-empty exactly when the call reports success.
  std::string seek(const char* kind, const char* first, const char* name, bool refresh = false,
                   bool search = true, bool* ok = nullptr) {
    std::string path = "stale";
    const bool found = config_.seekFilePath(kind, first, name, path, refresh, search);
    if (ok != nullptr) *ok = found;
    EXPECT_EQ(found, !path.empty()) << name;
    return path;
  }

  KernelConfig config_;
};

// A slash is added only where the folder lacks one: "/font" and "/font/" both give "/font/a.png".
// No file is looked up, since none of these exist. A relative folder such as "font" is still
// joined and merely earns a warning, while a null or empty folder leaves a relative name without a
// place and fails.
TEST_F(KernelConfigSeek, JoinModeJoinsWithOneSeparator) {
  const struct {
    const char* first;
    const char* name;
    bool ok;
    const char* path;
    bool warns;
  } cases[] = {
      {"/font", "a.png", true, "/font/a.png", false},
      {"/font/", "a.png", true, "/font/a.png", false},
      // Absolute names come back as they are, existing or not.
      {"/font", "/x/a.png", true, "/x/a.png", false},
      {nullptr, "/x/a.png", true, "/x/a.png", false},
      {nullptr, "a.png", false, "", false},
      {"", "a.png", false, "", false},
      {"font", "a.png", true, "font/a.png", true},
  };
  for (const auto& c : cases) {
    log_.clear();
    bool ok = false;
    EXPECT_EQ(seek("font", c.first, c.name, false, false, &ok), c.path) << c.name;
    EXPECT_EQ(ok, c.ok) << c.name;
    // Compared with a flag rather than just expected, so a warning in a row that should be silent
    // fails as well.
    EXPECT_EQ(log_.contains("[KernelConfig::seekFilePath]: The sFirstSeekDirectory<font> is not an "
                            "absolute path.You'd better check check.\r\n"),
              c.warns);
  }
}

// The three bad calls must leave one line each, three in all, whether the search is on or off.
TEST_F(KernelConfigSeek, MissingArgumentsAreRefused) {
  for (bool search : {false, true}) {
    log_.clear();
    std::string path;
    EXPECT_FALSE(config_.seekFilePath(nullptr, "/seek", "a.ttf", path, false, search));
    EXPECT_FALSE(config_.seekFilePath("font", "/seek", nullptr, path, false, search));
    EXPECT_FALSE(config_.seekFilePath("font", "/seek", "", path, false, search));
    EXPECT_EQ(log_.lines().size(), 3u);
    EXPECT_TRUE(log_.contains("[KernelConfig::seekFilePath]: Invalid params.\r\n"));
  }
}

TEST_F(KernelConfigSeek, UnregisteredKindFailsEvenWhenTheFileExists) {
  // Starts as true so that the check below proves the call reported failure.
  bool ok = true;
  EXPECT_EQ(seek("texture", nullptr, "a.ttf", false, true, &ok), "");
  EXPECT_FALSE(ok);
  EXPECT_TRUE(
      log_.contains("[KernelConfig::seekFilePath]: There is no the type <texture>'s info..\r\n"));
  // Kinds compare exactly.
  EXPECT_EQ(seek("Font", nullptr, "a.ttf"), "");
  // An absolute name that exists needs no kind.
  EXPECT_EQ(seek("texture", nullptr, "/seek/other/c.ttf"), "/seek/other/c.ttf");
}

// The two a.ttf files decide the order: "/seek/fonts/a.ttf" must win over
// "/seek/fonts/deep/a.ttf", so a level is finished before the next one is entered. For "x/y/c.ttf"
// the folders match nothing; the search drops them and finds "c.ttf" under "/seek/other".
TEST_F(KernelConfigSeek, SearchFindsTheShallowestFile) {
  EXPECT_EQ(seek("font", nullptr, "a.ttf"), "/seek/fonts/a.ttf");
  EXPECT_EQ(seek("font", nullptr, "b.ttf"), "/seek/fonts/deep/b.ttf");
  // Names with folders are searched as they are.
  EXPECT_EQ(seek("font", nullptr, "deep/a.ttf"), "/seek/fonts/deep/a.ttf");
  // Outside the kind's folders the name part is searched in the whole tree.
  EXPECT_EQ(seek("font", nullptr, "x/y/c.ttf"), "/seek/other/c.ttf");
  EXPECT_EQ(seek("font", nullptr, "missing.ttf"), "");
}

// The same name gives two answers here: "a.ttf" is the deeper file when the first directory is
// "/seek/fonts/deep" and the shallower one without it. If the first answer entered the cache,
// which a later call consults by kind and name, the last check would return the deeper path.
TEST_F(KernelConfigSeek, FirstDirectoryWinsAndIsNotCached) {
  EXPECT_EQ(seek("font", "/seek/other", "c.ttf"), "/seek/other/c.ttf");
  EXPECT_EQ(seek("font", "/seek/fonts/deep", "a.ttf"), "/seek/fonts/deep/a.ttf");
  // The name part is tried below the first directory as well.
  EXPECT_EQ(seek("font", "/seek/fonts/deep", "elsewhere/b.ttf"), "/seek/fonts/deep/b.ttf");
  // Not remembered: without the first directory the kind's folder wins.
  EXPECT_EQ(seek("font", nullptr, "a.ttf"), "/seek/fonts/a.ttf");
}

// The first search fills the cache. The file then moves up one folder, yet the old path is still
// returned although nothing lies there any more: a cached answer is not checked against the tree.
// Only a call with refresh set searches again, and it also overwrites the cached entry.
TEST_F(KernelConfigSeek, CacheAnswersUntilRefresh) {
  EXPECT_EQ(seek("font", nullptr, "b.ttf"), "/seek/fonts/deep/b.ttf");
  std::filesystem::rename(inside_.file("fonts/deep/b.ttf"), inside_.file("fonts/b.ttf"));
  // Brings the virtual tree up to date with the disk, so the old answer that follows comes from
  // the cache of KernelConfig.
  q5Kernel_GetKernelServer()->GetFileSystem()->Refresh();
  EXPECT_EQ(seek("font", nullptr, "b.ttf"), "/seek/fonts/deep/b.ttf");
  EXPECT_EQ(seek("font", nullptr, "b.ttf", true), "/seek/fonts/b.ttf");
  // The refreshed result replaced the old one.
  EXPECT_EQ(seek("font", nullptr, "b.ttf"), "/seek/fonts/b.ttf");
}

// The second argument is both input and output: it goes in as the folder with its closing slash
// and comes out as the whole path of the file, or empty on failure. It therefore has to be set
// again before each call.
TEST_F(KernelConfigSeek, TreeSearchEmptiesTheDirectoryOnFailure) {
  std::string dir = "/seek/";
  EXPECT_TRUE(config_.findFileInTree("b.ttf", dir));
  EXPECT_EQ(dir, "/seek/fonts/deep/b.ttf");
  dir = "/seek/";
  EXPECT_FALSE(config_.findFileInTree("none.ttf", dir));
  EXPECT_EQ(dir, "");
  dir = "/no/such/";
  EXPECT_FALSE(config_.findFileInTree("a.ttf", dir));
  EXPECT_EQ(dir, "");
}

TEST_F(KernelConfigSeek, AliasOfAnAncestorEndsTheSearch) {
  // "/seek/fonts/up" shows "/seek" again: a circle for a naive walk.
  q5Kernel_CreateDirectory(track("/loop"));
  // Parents are tracked before their children because TearDown works backwards: the alias is taken
  // off before the folders above it are deleted.
  q5Kernel_CreateDirectory(track("/loop/inner"));
  q5Kernel_CreateDirectory(track("/loop/inner/up"));
  ASSERT_TRUE(q5Kernel_MountVFS("/loop/inner/up", VFS_TYPE_ALIAS, "/loop"));
  std::string dir = "/loop/";
  // The name exists nowhere, so no early hit can end the walk. It has to notice that
  // "/loop/inner/up" is "/loop" again, or it would go on to "/loop/inner/up/inner/up" without end.
  EXPECT_FALSE(config_.findFileInTree("none.ttf", dir));
  EXPECT_EQ(dir, "");
}

// ---- vfsex.xml ----

class VfsEx : public KernelConfigFixture {
 protected:
  // The name given here is the one that appears in the log lines about broken documents.
  void apply(const std::string& text) { config_.mountVFSExText(text, "/data/config/vfsex.xml"); }
  KernelConfig config_;
};

// What lies on the disk decides the kind of mount, not its name: "folder.bxp" is a folder and is
// mounted as one. Element names match in any letter case, and an osfs path without a leading slash
// is taken from the kernel directory.
TEST_F(VfsEx, MountsFoldersByAnyNameAndAliases) {
  writeInside("folder.bxp/inner.txt", "in a folder");
  writeInside("plain/p.txt", "plain");
  q5Kernel_CreateDirectory(track("/ext"));
  // Only noted for TearDown; applying the document makes these three itself.
  track("/ext/alias");
  track("/ext/disk");
  track("/ext/odd");
  const std::string relative =
      std::filesystem::relative(inside_.path(), q5Kernel_GetKernelDir()).string();
  apply(
      "<vfsex>"
      "<mount osfs=\"" +
      inside_.file("folder.bxp") +
      "\" vfs=\"/ext/odd\"/>"
      "<MOUNT osfs=\"" +
      relative +
      "/plain\" vfs=\"/ext/disk\"/>"
      "<Alias target=\"/ext/disk\" vfs=\"/ext/alias\"/>"
      "</vfsex>");
  EXPECT_TRUE(q5Kernel_IsFileExist("/ext/odd/inner.txt"));
  EXPECT_TRUE(q5Kernel_IsFileExist("/ext/disk/p.txt"));
  EXPECT_TRUE(q5Kernel_IsFileExist("/ext/alias/p.txt"));
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(messages().empty()) << messages().front();
}

// Three files, three outcomes: one with the pack extension mounts without a "mount:" line, an
// existing file of another name is mounted as a pack and says so, and a missing one is reported as
// an unknown type.
TEST_F(VfsEx, FilesBecomePacksByExtensionOrWithTheInfoLine) {
  // Builds a pack with a single entry. Its path "/maps/m.txt" continues the mount point, so the
  // text is read back at "/packs/a/maps/m.txt"; different texts tell the two packs apart.
  const auto pack = [](const std::string& text) {
    return orvix::test::toText(orvix::test::makePack(
        2, {orvix::test::packEntry("/maps/m.txt", orvix::test::toBytes(text))}));
  };
  writeInside("other.dat", pack("from other"));
  writeInside("data.bxp", pack("from data"));
  q5Kernel_CreateDirectory(track("/packs"));
  track("/packs/a");
  track("/packs/b");
  track("/packs/c");
  apply("<vfsex><mount osfs=\"" + inside_.file("other.dat") +
        "\" vfs=\"/packs/a\"/>"
        "<mount osfs=\"" +
        inside_.file("data.bxp") +
        "\" vfs=\"/packs/b\"/>"
        "<mount osfs=\"" +
        inside_.file("missing.dat") + "\" vfs=\"/packs/c\"/></vfsex>");
  // The pack file system adds its own lines ("pack version = 2").
  EXPECT_TRUE(log_.contains("mount: " + inside_.file("other.dat") + " as bxp.\r\n"));
  EXPECT_FALSE(log_.contains("mount: " + inside_.file("data.bxp")));
  EXPECT_TRUE(log_.contains("unknown mount type for " + inside_.file("missing.dat") + ".\r\n"));
  EXPECT_EQ(readVirtual("/packs/a/maps/m.txt"), "from other");
  EXPECT_EQ(readVirtual("/packs/b/maps/m.txt"), "from data");
  // The virtual directories are made before the kind is chosen.
  EXPECT_TRUE(q5Kernel_IsDirectory("/packs/c"));
}

TEST_F(VfsEx, PackOutsideTheInstallationIsRefused) {
  outside_.write("far.bxp", orvix::test::toText(orvix::test::makePack(2, {})));
  apply("<vfsex><mount osfs=\"" + outside_.file("far.bxp") + "\" vfs=\"/farpack\"/></vfsex>");
  // The location is checked before virtual directories are made, so a refused mount leaves no
  // trace in the tree, unlike the missing file in the test above.
  EXPECT_FALSE(q5Kernel_IsDirectory("/farpack"));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_NE(messages()[0].find(" lies outside the installation folder "), std::string::npos);
}

// Each element lacks one attribute or gives a virtual path without a leading slash, and each must
// be passed over without stopping the ones after it. A directory entry needs both its type and an
// absolute path to be registered.
TEST_F(VfsEx, IncompleteElementsAreSkipped) {
  writeInside("f/x.txt");
  track("/skip");
  apply("<vfsex><mount osfs=\"" + inside_.file("f") +
        "\"/>"
        "<mount vfs=\"/skip\"/>"
        "<mount osfs=\"" +
        inside_.file("f") +
        "\" vfs=\"relative\"/>"
        "<mount_remote vfs=\"/skip\"/><mount_remote url=\"http://127.0.0.1:1/\"/>"
        "<directory type=\"font\"/><directory path=\"/fonts\"/>"
        "<directory type=\"font\" path=\"fonts\"/>"
        "<alias vfs=\"/skip\"/><alias target=\"/tmp\"/></vfsex>");
  // The tracked "/skip" would exist if the mount without osfs or an alias without a target had
  // made its directory before looking at the rest.
  EXPECT_FALSE(q5Kernel_IsDirectory("/skip"));
  EXPECT_FALSE(q5Kernel_IsDirectory("relative"));
  EXPECT_TRUE(config_.seekDirectories().empty());
  // Only the alias says why.
  EXPECT_EQ(messages(), (std::vector<std::string>{"vfs mount (null) as /skip.\r\n",
                                                  "vfs mount /tmp as (null).\r\n"}));
}

// The second "/b" for "font" is dropped and the first keeps its place, giving "/b", "/a". "/t"
// counts although it sits inside another directory element, and so does "/u", which follows the
// closing tag of the root element.
TEST_F(VfsEx, DirectoriesKeepFileOrderOncePerKindAndNestedElementsCount) {
  apply(
      "<vfsex><directory type=\"font\" path=\"/b\"/>"
      "<group><DIRECTORY type=\"font\" path=\"/a\"><directory type=\"tex\" "
      "path=\"/t\"/></DIRECTORY>"
      "</group><directory type=\"font\" path=\"/b\"/></vfsex>"
      "<directory type=\"tex\" path=\"/u\"/>");
  const auto& kinds = config_.seekDirectories();
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(kinds.at("font"), (std::vector<std::string>{"/b", "/a"}));
  EXPECT_EQ(kinds.at("tex"), (std::vector<std::string>{"/t", "/u"}));
}

TEST_F(VfsEx, FoldersOutsideTheInstallationAreRefused) {
  writeInside("in/x.txt");
  std::filesystem::create_directories(outside_.file("secret"));
  std::filesystem::create_directory_symlink(outside_.file("secret"), inside_.file("in/link"));
  // The ".." steps climb to the root, where further ones have no effect, and the path then
  // descends into the outside folder. relative_path() takes off the leading slash so that the two
  // parts join.
  const std::string escape =
      inside_.file("in") + "/../../../../../../../../" + outside_.path().relative_path().string();
  const std::string outsidePaths[] = {
      outside_.file("secret"), escape, inside_.file("in/link"), inside_.file("in/link/new"), "/",
  };
  // The whole log is compared, so it is emptied for each path. "/" is refused because it contains
  // the kernel directory rather than lying in it, and "in/link/new" because its existing part is a
  // link leading out. The line quotes the path as written, not where it leads.
  for (const std::string& osfs : outsidePaths) {
    log_.clear();
    apply("<vfsex><mount osfs=\"" + osfs + "\" vfs=\"/refused\"/></vfsex>");
    EXPECT_FALSE(q5Kernel_IsDirectory("/refused")) << osfs;
    EXPECT_EQ(messages(), (std::vector<std::string>{"[KernelConfig::mountVFSEx] " + osfs +
                                                    " lies outside the installation folder " +
                                                    q5Kernel_GetKernelDir() + ", refused.\r\n"}))
        << osfs;
  }
}

TEST_F(VfsEx, MalformedDocumentIsLoggedAndAppliedAsFarAsRead) {
  apply("<vfsex>\n<directory type=\"font\" path=\"/a\"/>\n<directory type=\"font\" path=\"/b\">\n");
  // The directory before the broken element is applied.
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0],
            "[LoadXML]/data/config/vfsex.xml: Error reading end tag., line: 4, col: 1\r\n");
  // "/b" is kept as well: its start tag was read whole before the end tag was found missing.
  EXPECT_EQ(config_.seekDirectories().at("font"), (std::vector<std::string>{"/a", "/b"}));
}

// 0xF0 announces a sequence of four bytes, and the zero, "x" and "y" supply exactly the other
// three. A reader that skipped by that length alone would step over the zero and land on the
// element for "/b". The explicit length 3 is needed because a plain literal would end at its
// leading zero.
TEST_F(VfsEx, CutOffUtf8SequenceEndsTheDocument) {
  // A document declared UTF-8 whose last character is cut off by a zero
  // byte: what follows the zero is not part of it and must not be applied.
  apply(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><vfsex>"
                    "<directory type=\"font\" path=\"/a\"/>\xF0") +
        std::string("\0xy", 3) + "<directory type=\"font\" path=\"/b\"/></vfsex>");
  EXPECT_EQ(config_.seekDirectories().at("font"), (std::vector<std::string>{"/a"}));
}

TEST_F(VfsEx, NothingIsMountedOverTheRoot) {
  // A file that is not a pack mounts as an empty one; over "/" it hid the
  // whole tree, and the mount made before it could not be taken off.
  writeInside("root/not-a-pack.dat", "not a pack");
  writeInside("root/shown/s.txt");
  track("/shown");
  apply("<vfsex><mount osfs=\"" + inside_.file("root/shown") +
        "\" vfs=\"/shown\"/>"
        "<mount osfs=\"" +
        inside_.file("root/not-a-pack.dat") +
        "\" vfs=\"/\"/>"
        "<mount osfs=\"" +
        inside_.file("root/shown") + "\" vfs=\"/\"/></vfsex>");
  EXPECT_TRUE(q5Kernel_IsFileExist("/shown/s.txt"));
  // "/s.txt" would be visible here if the last element had put the folder over "/".
  EXPECT_FALSE(q5Kernel_IsFileExist("/s.txt"));
  EXPECT_TRUE(log_.contains("nothing is mounted over the root or a dots name.\r\n"));
  // Unmounting must still work, which shows that "/shown" was not buried under a later mount.
  EXPECT_TRUE(q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/shown"));
}

// With no file at either place the last line names "/config/vfsex.xml". Later a file at
// "/data/config/vfsex.xml" is enough, and the same object then applies it.
TEST_F(VfsEx, ReadsTheFileFromTheVirtualFileSystem) {
  KernelConfig config;
  EXPECT_FALSE(config.mountVFSEx());
  EXPECT_EQ(messages().back(),
            "[KernelConfig::mountVFSEx]: load file /config/vfsex.xml failed! \r\n");

  writeInside("shown/s.txt");
  q5Kernel_CreateDirectory(track("/data"));
  q5Kernel_CreateDirectory(track("/data/config"));
  track("/data/shown");
  track("/data/config/vfsex.xml");
  // The document is an in-memory file, so this covers the way from the virtual file system through
  // the parser to both a mount and a search directory.
  ASSERT_TRUE(writeVirtual(
      "/data/config/vfsex.xml",
      "<?xml version=\"1.0\"?>\r\n<vfsex>\r\n  <mount osfs=\"" + inside_.file("shown") +
          "\" vfs=\"/data/shown\"/>\r\n"
          "  <directory type=\"font\" path=\"/data/shown\"/>\r\n</vfsex>\r\n"));
  // Drops the line about the failed load, so the last check speaks for the successful one alone.
  log_.clear();
  EXPECT_TRUE(config.mountVFSEx());
  EXPECT_TRUE(q5Kernel_IsFileExist("/data/shown/s.txt"));
  std::string path;
  // The search goes through the directory entry of the document into the folder mounted by the
  // same document.
  EXPECT_TRUE(config.seekFilePath("font", nullptr, "s.txt", path, false, true));
  EXPECT_EQ(path, "/data/shown/s.txt");
  EXPECT_TRUE(log_.lines().empty());
}

}  // namespace
