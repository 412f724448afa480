// config.xml and configdef.xml on disk, mounted into the kernel's file
// system: which file is read, each present section handed to its owner and
// every section written in order, the attributes cleared, the save and its
// failure, and the launcher's three display variables.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <tinyxml.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/config/user_config.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "orvix/kernel/xml_text.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using client::config::ConfigSection;
using client::config::UserConfig;
using client::config::UserConfigHooks;
using client::config::UserConfigPaths;

// Shared by the tests of the fixture below, whose SetUp empties it last, so a test sees only the
// lines its own calls produced.
std::vector<std::string> g_hookCalls;

void recordSysLog(const char* text) { g_hookCalls.push_back(std::string("syslog ") + text); }

// Looks at the mode bits instead of trying to open the file, so the answer is the same for a run
// as root. stat follows links, and a path that can't be read gives false just as a read-only file
// does.
bool ownerWritable(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) != 0;
}

// Holds a displayconfig section and no other, so reading it leaves exactly one entry in
// RecordingSections::reads.
std::string configText(const char* cpu) {
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?><root><displayconfig cpu=\"") +
         cpu + "\" /></root>";
}

// Every hook recording into g_hookCalls.
UserConfigHooks recordingHooks() {
  UserConfigHooks hooks;
  hooks.addSysLog = recordSysLog;
  return hooks;
}

// Four sections that record what they read ("name cpu=..." with the
// element's "cpu" attribute) and write their name's value as "cpu".
struct RecordingSections {
  // Grows over successive reads; a test that reads twice clears it in between.
  std::vector<std::string> reads;
  // One value written by all four sections. No file text in these tests gives cpu as 7, so a 7
  // read back can only come from a save.
  std::string cpu = "7";

  // The lambdas hold this object's address, so it must stay in place and outlive whatever keeps
  // the returned sections. The names are string literals, so capturing the bare pointer is enough.
  std::vector<ConfigSection> sections() {
    std::vector<ConfigSection> out;
    for (const char* name : {"gameconfig", "chatconfig", "soundconfig", "displayconfig"})
      out.push_back({name,
                     [this, name](const TiXmlElement& element) {
                       // Attribute gives null when the element has no cpu; the "-" keeps such a
                       // section apart from one that was not read at all.
                       const char* cpuText = element.Attribute("cpu");
                       reads.push_back(std::string(name) + " cpu=" + (cpuText ? cpuText : "-"));
                     },
                     [this](TiXmlElement& element) { element.SetAttribute("cpu", cpu.c_str()); }});
    return out;
  }
};

class UserConfigFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    // 65001 is UTF-8, the encoding the test texts declare.
    orvix::kernel::SetInternalCodePage(65001);
    q5Kernel_CreateDirectory("/cfglocal");
    q5Kernel_CreateDirectory("/cfgdata");
    // A fatal failure here ends SetUp and the test body is not run, but TearDown still is.
    ASSERT_TRUE(
        q5Kernel_MountVFS("/cfglocal", orvix::kernel::VFS_TYPE_PHYSICS, local_.path().c_str()));
    ASSERT_TRUE(
        q5Kernel_MountVFS("/cfgdata", orvix::kernel::VFS_TYPE_PHYSICS, data_.path().c_str()));
    // Through the mounts, /cfglocal/config/ is the config folder inside local_ and
    // /cfgdata/config/ the one inside data_. localFolder is the bound within which config.xml may
    // be made writable.
    UserConfigPaths paths;
    paths.userFolder = "/cfglocal/config/";
    paths.engineFolder = "/cfgdata/config/";
    paths.localFolder = "/cfglocal";
    config_.setPaths(paths);
    config_.setHooks(recordingHooks());
    config_.setSections(sections_.sections());
    g_hookCalls.clear();
  }
  // The mount names are the same for every test while the temporary folders are new each time, so
  // they have to be released here. The members are destroyed only after TearDown, so the folders
  // still exist at this point.
  void TearDown() override {
    orvix::kernel::q5VFS* files = q5Kernel_GetKernelServer()->GetFileSystem();
    files->UnmountVFS("/cfglocal");
    files->UnmountVFS("/cfgdata");
  }

  // The path on disk of what config_ knows as /cfglocal/config/config.xml, for checks that go
  // around the kernel's file system.
  fs::path userFile() const { return local_.path() / "config" / "config.xml"; }
  fs::path defaultFile() const { return data_.path() / "config" / "configdef.xml"; }

  orvix::test::TempDir local_;
  orvix::test::TempDir data_;
  // Declared before config_ and so destroyed after it, because the sections handed to config_
  // point into this object.
  RecordingSections sections_;
  UserConfig config_;
};

TEST_F(UserConfigFiles, WithoutConfigXmlTheDefaultsComeFromConfigdefAndTheFirstSaveCreatesIt) {
  data_.write("config/configdef.xml", configText("0"));
  ASSERT_TRUE(config_.readConfigXML());
  EXPECT_EQ(sections_.reads, std::vector<std::string>{"displayconfig cpu=0"});
  // Taking the defaults from configdef.xml must not create a config.xml by itself; only the save
  // does.
  EXPECT_FALSE(fs::exists(userFile()));
  ASSERT_TRUE(config_.saveConfigXML());
  ASSERT_TRUE(fs::exists(userFile()));
  sections_.reads.clear();
  ASSERT_TRUE(config_.readConfigXML());
  // Four sections with 7, where configdef.xml has a single one with 0, show that the second read
  // took the saved file.
  EXPECT_EQ(sections_.reads,
            (std::vector<std::string>{"gameconfig cpu=7", "chatconfig cpu=7", "soundconfig cpu=7",
                                      "displayconfig cpu=7"}));
}

TEST_F(UserConfigFiles, ConfigXmlWinsOverConfigdefAndAMalformedOneFallsBack) {
  data_.write("config/configdef.xml", configText("0"));
  local_.write("config/config.xml", configText("15"));
  ASSERT_TRUE(config_.readConfigXML());
  EXPECT_EQ(sections_.reads, std::vector<std::string>{"displayconfig cpu=15"});

  // Cut off inside the displayconfig tag, so it can't be parsed. The read still succeeds, and the
  // 0 from configdef.xml shows that nothing of the broken file's 15 was handed on.
  local_.write("config/config.xml", "<root><displayconfig cpu=\"15\"");
  sections_.reads.clear();
  ASSERT_TRUE(config_.readConfigXML());
  EXPECT_EQ(sections_.reads, std::vector<std::string>{"displayconfig cpu=0"});
}

TEST_F(UserConfigFiles, NeitherFileReadableReadsNothingWithAnInfoLine) {
  orvix::test::CaptureAppender log;
  EXPECT_FALSE(config_.readConfigXML());
  EXPECT_TRUE(sections_.reads.empty());
  bool found = false;
  // The expected line is fixed text and doesn't follow the folders set in SetUp.
  for (const std::string& line : log.lines())
    found |= line.find(
                 "[CDlgSystem::readConfigXML]Create failed, open "
                 "/data/config/config.xml|configdef.xml failed\n") != std::string::npos;
  EXPECT_TRUE(found);
  // A failed read goes to the log alone, whereas a failed save also reaches the addSysLog hook.
  EXPECT_TRUE(g_hookCalls.empty());
}

// Only the sections present reach their owners, each once (the first of
// its name), in the order of the sections whatever the file's order; a
// section without a reader or a name nobody owns is passed over.
TEST_F(UserConfigFiles, EachPresentSectionReachesItsOwnerOnce) {
  local_.write("config/config.xml",
               "<?xml version=\"1.0\" ?><root><displayconfig cpu=\"3\" /><other cpu=\"1\" />"
               "<gameconfig /><displayconfig cpu=\"4\" /></root>");
  std::vector<ConfigSection> sections = sections_.sections();
  sections[2].read = nullptr;
  config_.setSections(sections);
  ASSERT_TRUE(config_.readConfigXML());
  // gameconfig comes first although the file has it after displayconfig, and its "-" stands for
  // the absent cpu. The second displayconfig, with 4, is ignored.
  EXPECT_EQ(sections_.reads, (std::vector<std::string>{"gameconfig cpu=-", "displayconfig cpu=3"}));
}

// The text is well formed, but its top element is named config, so the displayconfig inside it is
// not reached.
TEST_F(UserConfigFiles, AFileWithoutRootReadsNothing) {
  local_.write("config/config.xml",
               "<?xml version=\"1.0\" ?><config><displayconfig cpu=\"0\" /></config>");
  EXPECT_FALSE(config_.readConfigXML());
  EXPECT_TRUE(sections_.reads.empty());
}

TEST_F(UserConfigFiles, TheSavedFileHasTheDeclarationAndEverySectionInOrder) {
  std::vector<ConfigSection> sections = sections_.sections();
  sections[1].write = nullptr;  // written empty all the same
  config_.setSections(sections);
  ASSERT_TRUE(config_.saveConfigXML());
  std::string text = orvix::test::TempDir::readFile(userFile());
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // the UTF-8 mark
  // rfind with position 0 can match only at the very start, so the result 0 means the text begins
  // with the declaration.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>", 0), 0u)
      << text;
  TiXmlDocument saved;
  ASSERT_TRUE(orvix::kernel::ParseXmlText(saved, text, "the saved settings")) << text;
  std::vector<std::string> children;
  for (const TiXmlElement* e = saved.FirstChildElement("root")->FirstChildElement(); e;
       e = e->NextSiblingElement())
    children.push_back(std::string(e->Value()) + (e->Attribute("cpu") ? " 7" : ""));
  // chatconfig, whose writer was removed, keeps its place in the order but has no cpu attribute.
  EXPECT_EQ(children, (std::vector<std::string>{"gameconfig 7", "chatconfig", "soundconfig 7",
                                                "displayconfig 7"}));
}

TEST_F(UserConfigFiles, AReadOnlyConfigXmlIsMadeWritableBeforeReadingAndSaving) {
  local_.write("config/config.xml", configText("10"));
  // The group's read bit is set so that the check below can tell adding the owner's write bit from
  // opening the file to others.
  fs::permissions(userFile(), fs::perms::owner_read | fs::perms::group_read);
  ASSERT_TRUE(config_.readConfigXML());
  EXPECT_TRUE(ownerWritable(userFile()));
  EXPECT_EQ(fs::status(userFile()).permissions() & fs::perms::group_write, fs::perms::none);

  // Taken away again because the read has just restored it; the save has to add it on its own.
  fs::permissions(userFile(), fs::perms::owner_read);
  ASSERT_TRUE(config_.saveConfigXML());
  EXPECT_TRUE(ownerWritable(userFile()));
}

// Only a regular config.xml inside the local folder has its write bit
// added: a link that leads out of the folder leaves its target alone.
TEST_F(UserConfigFiles, ALinkOutOfTheLocalFolderIsNotMadeWritable) {
  orvix::test::TempDir elsewhere;
  const fs::path target = elsewhere.path() / "precious.xml";
  elsewhere.write("precious.xml", configText("10"));
  fs::permissions(target, fs::perms::owner_read);
  // The link needs an existing parent folder, and nothing before this has written into local_.
  fs::create_directories(userFile().parent_path());
  fs::create_symlink(target, userFile());
  orvix::test::CaptureAppender log;
  // The result is left unchecked: what matters here is the target's mode and the log line.
  config_.readConfigXML();
  EXPECT_FALSE(ownerWritable(target));
  bool found = false;
  for (const std::string& line : log.lines())
    found |=
        line.find("left as it is: not a regular file inside the local folder") != std::string::npos;
  EXPECT_TRUE(found);
}

// A config.xml whose folder is not below the local folder is not touched.
TEST_F(UserConfigFiles, AConfigXmlOutsideTheLocalFolderIsNotMadeWritable) {
  local_.write("config/config.xml", configText("10"));
  fs::permissions(userFile(), fs::perms::owner_read);
  UserConfigPaths paths = config_.paths();
  // The file stays where it was and only the bound moves to the other mount, so the read succeeds
  // while the write bit is withheld.
  paths.localFolder = "/cfgdata";
  config_.setPaths(paths);
  ASSERT_TRUE(config_.readConfigXML());
  EXPECT_FALSE(ownerWritable(userFile()));
}

TEST_F(UserConfigFiles, AFailedSaveWritesTheChatLogLine) {
  // A folder of that name makes the save fail whatever the user's rights, which a read-only file
  // would not, since the save makes it writable first.
  fs::create_directories(userFile());  // a folder where the file should be
  EXPECT_FALSE(config_.saveConfigXML());
  // back() on an empty vector is undefined, so the test has to stop here if nothing was recorded.
  ASSERT_FALSE(g_hookCalls.empty());
  EXPECT_EQ(g_hookCalls.back(), "syslog Save to '/cfglocal/config/config.xml' failed.");
}

TEST(LauncherDisplay, TheThreeVariablesAreWrittenAndTheOthersKept) {
  q5Kernel_GetKernelServer()->Initialize();  // false when already done
  orvix::test::TempDir local;
  const fs::path file = local.path() / "system" / "launcher_config.xml";
  local.write("system/launcher_config.xml",
              "<?xml version=\"1.0\" ?><config><integer name=\"IS_FULL_SCREEN\" value=\"1\" />"
              "<integer name=\"RESOLUTION_INDEX_WINDOWED\" value=\"3\" />"
              "<string name=\"launcher_own\" value=\"kept\" /></config>");
  // The fields are the windowed index, the full-screen index and the full-screen flag. The file
  // has no RESOLUTION_INDEX_FULLSCREEN, hence -1.
  EXPECT_EQ(client::config::readLauncherDisplay(file.string(), true),
            (client::config::LauncherDisplay{3, -1, 1}));
  // Embedded, the launcher's own full-screen flag is neither read nor written.
  EXPECT_EQ(client::config::readLauncherDisplay(file.string(), false),
            (client::config::LauncherDisplay{3, -1, 0}));
  // With false as the last argument the 0 for the flag is not stored, so the file keeps its 1; the
  // same values with true below do change it.
  ASSERT_TRUE(client::config::writeLauncherDisplay(file.string(), {3, 5, 0}, false));
  // CoreConfig is given the path relative to the kernel's folder, while the launcher functions
  // take the full one.
  orvix::kernel::CoreConfig embedded(fs::relative(file, q5Kernel_GetKernelDir()).c_str());
  EXPECT_EQ(embedded.getIntegerVar("IS_FULL_SCREEN"), 1);

  ASSERT_TRUE(client::config::writeLauncherDisplay(file.string(), {3, 5, 0}, true));
  orvix::kernel::CoreConfig saved(fs::relative(file, q5Kernel_GetKernelDir()).c_str());
  EXPECT_EQ(saved.getIntegerVar("RESOLUTION_INDEX_WINDOWED"), 3);
  EXPECT_EQ(saved.getIntegerVar("RESOLUTION_INDEX_FULLSCREEN"), 5);
  EXPECT_EQ(saved.getIntegerVar("IS_FULL_SCREEN"), 0);
  ASSERT_NE(saved.getStringVar("launcher_own"), nullptr);
  EXPECT_STREQ(saved.getStringVar("launcher_own"), "kept");
}

// The arguments are the list, its length, the wanted index and the default index. Index 3 is one
// past the end of three modes and so gives mode 0, 800*600, and -1 with default 2 gives 1280*720.
// With length 0 even the default is outside the list and the text is empty.
TEST(ResolutionText, AnIndexOutsideTheListSelectsTheDefaultMode) {
  const client::config::DisplayMode modes[] = {{800, 600}, {1024, 768}, {1280, 720}};
  EXPECT_EQ(client::config::resolutionText(modes, 3, 1, 0), "1024*768");
  EXPECT_EQ(client::config::resolutionText(modes, 3, -1, 2), "1280*720");
  EXPECT_EQ(client::config::resolutionText(modes, 3, 3, 0), "800*600");
  EXPECT_EQ(client::config::resolutionText(modes, 0, 0, 0), "");
}

}  // namespace
