// Install records and the choice of the cache folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "launcher/core/cache_folder.h"
#include "launcher/core/install_records.h"
#include "platform/disk_space.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace launcher::core {
namespace {

// The values go into the attributes unescaped, so products and paths passed here must not contain
// quotes, ampersands or angle brackets.
std::string records(std::initializer_list<std::pair<const char*, const char*>> apps) {
  std::string text = "<root>";
  for (const auto& [product, path] : apps)
    text += std::string("<app productuid=\"") + product + "\" path=\"" + path + "\"/>";
  return text + "</root>";
}

TEST(InstallRecords, LaterFilesWinAndOnlyTheUsersFileIsWritten) {
  orvix::test::TempDir folder;
  InstallRecordFiles files;
  files.besideLauncher =
      folder.write("launcher/config.xml", records({{"p1", "/beside/"}, {"p2", "/beside2/"}}));
  // p2 stands in three files and p3 only in the last one. The expected map therefore shows both
  // steps of precedence: a system file beats the one beside the launcher, and the earlier system
  // file beats the later.
  files.systemFiles = {
      folder.write("etc1/config.xml", records({{"p2", "/etc1/"}})),
      folder.write("etc2/config.xml", records({{"p2", "/etc2/"}, {"p3", "/etc2/"}}))};
  // Nothing has been written at this path yet, so the first load has to manage without the user's
  // file.
  files.userFile = folder.file("home/.config/ov_launcher/config.xml");
  InstallRecords loaded = LoadInstallRecords(files);
  EXPECT_EQ(loaded, (InstallRecords{{"p1", "/beside/"}, {"p2", "/etc1/"}, {"p3", "/etc2/"}}))
      << "the first system folder is the most important";

  // p1 came from the file beside the launcher. After the save, the user's file must override it
  // while that other file keeps its bytes.
  loaded["p1"] = "/home/u/cache/";
  const std::string besideBefore = folder.read("launcher/config.xml");
  ASSERT_TRUE(SaveInstallRecords(files, loaded));
  EXPECT_EQ(folder.read("launcher/config.xml"), besideBefore);
  EXPECT_EQ(LoadInstallRecords(files)["p1"], "/home/u/cache/");
  // The folder must hold exactly one entry, because a temporary file left beside config.xml would
  // make it two.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(folder.file("home/.config/ov_launcher")),
                    std::filesystem::directory_iterator()),
      1)
      << "the temporary file was renamed";
  EXPECT_NE(folder.read("home/.config/ov_launcher/config.xml")
                .find("    <app productuid=\"p1\" path=\"/home/u/cache/\" />"),
            std::string::npos);
}

TEST(InstallRecords, DocumentsThatDoNotReadAddNothing) {
  orvix::test::CaptureAppender log;
  InstallRecords out{{"keep", "/k/"}};
  // A wrong root element and broken XML both return false. The third document is well formed and
  // returns true, though each of its elements is passed over: one has no path, one has no product
  // id and one is not an "app". The map keeps its earlier entry throughout.
  EXPECT_FALSE(ParseInstallRecords("<other><app productuid=\"a\" path=\"b\"/></other>", out));
  EXPECT_FALSE(ParseInstallRecords("<root><app", out));
  EXPECT_TRUE(ParseInstallRecords(
      "<root><app productuid=\"a\"/><app path=\"b\"/><x productuid=\"c\" path=\"d\"/></root>",
      out));
  EXPECT_EQ(out, (InstallRecords{{"keep", "/k/"}}));

  orvix::test::TempDir folder;
  InstallRecordFiles files;
  // A file that does not parse is logged as an error and skipped, and the user's file after it is
  // still read.
  files.besideLauncher = folder.write("config.xml", "not xml <");
  files.userFile = folder.write("user.xml", records({{"a", "/a/"}}));
  EXPECT_EQ(LoadInstallRecords(files), (InstallRecords{{"a", "/a/"}}));
  EXPECT_TRUE(log.contains("<Error>"));
}

// The last folder name is compared without regard to case and a trailing slash is tolerated. The
// parent is returned with its slash, and a bare "system" has no parent to return.
TEST(InstallRecords, CurrentFolderRecordsTheParentOfASystemFolder) {
  EXPECT_EQ(CurrentDirInstallPath("/games/x/System"), "/games/x/");
  EXPECT_EQ(CurrentDirInstallPath("/games/x/system/"), "/games/x/");
  EXPECT_EQ(CurrentDirInstallPath("/games/x/bin"), "");
  EXPECT_EQ(CurrentDirInstallPath("/system"), "/");
  EXPECT_EQ(CurrentDirInstallPath("system"), "");
}

class CacheFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    choice_.productId = "p1";
    // The flag marks a root that must pass the free-space rule. Only the first has it, so the
    // other two are judged by whether they can be written. The order is the order of preference.
    choice_.roots = {{home_.file("data/ov_launcher"), true},
                     {home_.file("cache/ov_launcher"), false},
                     {home_.file(".ov_launcher"), false}};
    // The whole temporary home counts as the user's own, so a preset below it may be written and
    // one outside it may not.
    choice_.ownFolders = {home_.root()};
    choice_.hint = [this](const std::string& text) { hints_.push_back(text); };
    choice_.report = [this](const char* label, int type, int code) {
      reports_.push_back(std::string(label) + " " + std::to_string(type) + " " +
                         std::to_string(code));
    };
  }
  // Both hooks are global to the platform layer and outlive the fixture, so without this reset a
  // later test in the same process would see this test's disk.
  void TearDown() override {
    platform::setFreeSpaceSource({});
    platform::setWriteTestError({});
  }
  void freeSpace(uint64_t bytes) {
    platform::setFreeSpaceSource([bytes](const std::string&, uint64_t& out) {
      out = bytes;
      return true;
    });
  }
  // Folders below the given one refuse the write test.
  void readOnly(const std::string& below) {
    // This is a plain prefix match on the path: "data" covers "data/ov_launcher" and would also
    // cover a sibling such as "data2". Zero means that the folder can be written.
    platform::setWriteTestError(
        [below](const std::string& folder) { return folder.rfind(below, 0) == 0 ? EROFS : 0; });
  }

  orvix::test::TempDir home_;
  CacheChoice choice_;
  std::vector<std::string> hints_;
  std::vector<std::string> reports_;
};

TEST_F(CacheFolderTest, APresetThatWorksIsUsedAsItIs) {
  choice_.preset = home_.file("games/x/");
  EXPECT_EQ(ChooseCacheFolder(choice_), home_.file("games/x/"));
  // Accepting a preset also creates its "system" folder, and no product folder is added to the
  // path.
  EXPECT_TRUE(home_.exists("games/x/system"));
  EXPECT_EQ(hints_.front(), "test preconfig cache dir: " + choice_.preset);
  EXPECT_EQ(hints_.back(), "preconfig cache dir is OK: " + choice_.preset);
}

TEST_F(CacheFolderTest, AReadOnlyPresetFallsBackToTheUsersFolders) {
  freeSpace(5'000'000'000ull);
  // The need is far above the 5 GB reported free, so only the separate 5 GB rule can let the first
  // root through.
  choice_.neededMegabytes = 999'999;
  choice_.preset = home_.file("games/x");
  readOnly(choice_.preset);
  const std::string folder = ChooseCacheFolder(choice_);
  EXPECT_EQ(folder, home_.file("data/ov_launcher") + "/gencache/p1/")
      << "5 GB qualify whatever is needed";
  EXPECT_TRUE(home_.exists("data/ov_launcher/gencache/p1/system"));
  EXPECT_EQ(hints_,
            (std::vector<std::string>{
                "test preconfig cache dir: " + choice_.preset, "can't write to: " + choice_.preset,
                "test disk: " + home_.file("data/ov_launcher"),
                "create cache dir: " + home_.file("data/ov_launcher"), "cache dir = " + folder}));
}

// Records can come from files others wrote: a preset outside the user's own
// folders is never written to.
TEST_F(CacheFolderTest, APresetOutsideTheUsersFoldersIsNotUsed) {
  freeSpace(5'000'000'000ull);
  orvix::test::TempDir elsewhere;
  // The second preset begins with the home path but climbs out of it through "..", so comparing
  // the unresolved text with the own folders would wrongly accept it.
  for (const std::string& preset :
       {elsewhere.file("machine/"), home_.root() + "/../" + "escape", std::string("/")}) {
    hints_.clear();
    choice_.preset = preset;
    EXPECT_EQ(ChooseCacheFolder(choice_), home_.file("data/ov_launcher") + "/gencache/p1/")
        << preset;
    // Entry 0 announces the preset and entry 1 refuses it.
    EXPECT_EQ(hints_[1], "can't write to: " + preset);
  }
  // A refused preset must not even be created.
  EXPECT_FALSE(std::filesystem::exists(elsewhere.file("machine")));
}

TEST_F(CacheFolderTest, TheFreeSpaceRuleAndTheOrderOfTheRoots) {
  freeSpace(100'000'000);
  // The first root has room enough but fails the write test, so the choice moves on to the next
  // one.
  readOnly(home_.file("data"));
  EXPECT_EQ(ChooseCacheFolder(choice_), home_.file("cache/ov_launcher") + "/gencache/p1/");
  EXPECT_TRUE(home_.exists("data/ov_launcher"));
  EXPECT_FALSE(home_.exists("data/ov_launcher/gencache")) << "a root that failed is cleaned up";
  platform::setWriteTestError({});

  // 100 MB is counted as 100 * 1,000,000 bytes, exactly what is free, and the rule asks for more
  // than that. With 99 the need is 99,000,000 bytes and the first root qualifies.
  choice_.neededMegabytes = 100;
  hints_.clear();
  EXPECT_EQ(ChooseCacheFolder(choice_), home_.file("cache/ov_launcher") + "/gencache/p1/")
      << "exactly the needed space is not more than it";
  EXPECT_EQ(hints_[0], "test disk: " + home_.file("data/ov_launcher"));
  // The second root is chosen with no "test disk" hint of its own, since the space rule does not
  // apply to it.
  EXPECT_EQ(hints_[1], "cache dir = " + home_.file("cache/ov_launcher") + "/gencache/p1/");
  choice_.neededMegabytes = 99;
  EXPECT_EQ(ChooseCacheFolder(choice_), home_.file("data/ov_launcher") + "/gencache/p1/");

  readOnly(home_.root());
  hints_.clear();
  EXPECT_EQ(ChooseCacheFolder(choice_), "");
  EXPECT_EQ(hints_.back(), "can't find any suitable cache location.");
  // The list has collected reports since the test began. A single entry shows that roots which
  // fail on the way to a usable one are not reported, only the final failure is.
  EXPECT_EQ(reports_, (std::vector<std::string>{"check_cache_dir 9 2002"}));
}

// The id becomes a folder name below "gencache", so separators of either kind, "..", control
// characters and an empty id are refused before a folder is chosen. Inner dots, hyphens and blanks
// are allowed.
TEST_F(CacheFolderTest, AProductIdMustBeOnePlainName) {
  for (const char* id : {"", "..", "a/b", "../../x", "a\\b", "tab\tid"}) {
    choice_.productId = id;
    EXPECT_EQ(ChooseCacheFolder(choice_), "") << id;
  }
  EXPECT_FALSE(home_.exists("x"));
  EXPECT_TRUE(IsPlainProductId("Game-1.0 beta"));
}

}  // namespace
}  // namespace launcher::core
