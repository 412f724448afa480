// The launcher's configuration and command line.
#include <gtest/gtest.h>

#include "launcher/core/command_line.h"
#include "launcher/core/launcher_config.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace launcher::core {
namespace {

// Leaves out nearly every element, so each value below except the launcher URL comes from
// LauncherConfig's own defaults.
TEST(LauncherConfig, DefaultsStandWhereTheDocumentIsSilent) {
  LauncherConfig config;
  ASSERT_TRUE(
      ParseLauncherConfig("<launcher><launcher_url value=\"http://a/\"/></launcher>", config));
  EXPECT_EQ(config.launcherUrl, "http://a/");
  EXPECT_EQ(config.title, "Launcher");
  EXPECT_EQ(config.width, 795);
  EXPECT_EQ(config.height, 600);
  EXPECT_EQ(config.loadingRect.x, 170);
  EXPECT_EQ(config.loadingRect.height, 30);
  EXPECT_EQ(config.keyLaunch, "productuid=");
  EXPECT_EQ(config.keyClose, "quorin_closelauncher");
  EXPECT_EQ(config.patchTimeOffset, 28800);
  EXPECT_EQ(config.clientProgram, "cv_clients");
  EXPECT_TRUE(config.updateKey.empty());
  // With no version_url the base is empty and the bare file name remains. The name is appended
  // directly, so a configured base needs its own trailing slash.
  EXPECT_EQ(config.versionFileUrl(), "ver.txt");
}

// An empty path selects the embedded document. Its width and height equal the defaults, so the
// loading rectangle's height is the telling value: 25 here against a default of 30.
TEST(LauncherConfig, EmbeddedDocumentReadsWithItsUnquotedSizes) {
  orvix::test::CaptureAppender log;
  LauncherConfig config;
  ASSERT_TRUE(LoadLauncherConfig("", config));
  EXPECT_EQ(config.width, 795);
  EXPECT_EQ(config.height, 600);
  EXPECT_EQ(config.loadingRect.height, 25);
  EXPECT_FALSE(config.launcherUrl.empty());
  EXPECT_FALSE(log.contains("<Error>"));
}

// Mixes good, malformed, empty and unknown elements in one document. One bad value must neither
// fail the load nor disturb its neighbours.
TEST(LauncherConfig, AFileReplacesTheEmbeddedDocument) {
  orvix::test::TempDir folder;
  const std::string path = folder.write("run.xml", R"(<c>
    <launcher_ver value="7"/><launcher_w value="1024"/><loading_rect value="1,2,3"/>
    <version_url value="http://v/launcher/"/><version_query_url value=""/>
    <key_launch value="go="/><shortcut_dir value="5"/><disable_new_window value="1"/>
    <update_key value="00ff"/><file_list_key value="ab12"/><patch_time_offset value="0"/><client_program value="standin"/>
    <ctrl_ver value="1.0.6.0"/><unknown value="x"/><launcher_h/>
  </c>)");
  orvix::test::CaptureAppender log;
  LauncherConfig config;
  ASSERT_TRUE(LoadLauncherConfig(path, config));
  EXPECT_EQ(config.launcherVersion, 7);
  EXPECT_EQ(config.width, 1024);
  EXPECT_EQ(config.height, 600) << "an element without a value keeps the default";
  EXPECT_EQ(config.loadingRect.width, 480) << "a rectangle of three numbers does not read";
  EXPECT_EQ(config.versionFileUrl(), "http://v/launcher/ver.txt");
  EXPECT_EQ(config.keyLaunch, "go=");
  EXPECT_EQ(config.shortcutPlaces, 5u);
  EXPECT_TRUE(config.disableNewWindow);
  EXPECT_EQ(config.updateKey, "00ff");
  EXPECT_EQ(config.fileListKey, "ab12");
  // Zero is a real offset and replaces the default of 28800. It must not be taken for a missing
  // value.
  EXPECT_EQ(config.patchTimeOffset, 0);
  EXPECT_EQ(config.clientProgram, "standin");
  EXPECT_TRUE(log.contains("<Info>")) << "ctrl_ver is read and ignored";
}

// The first document never closes its root element, so it fails to parse, and the width of 1 it
// carries must not reach the config. The same object passes through the three failures, so a
// partial write by one of them would show at the end.
TEST(LauncherConfig, BrokenOrMissingDocumentsKeepTheDefaults) {
  orvix::test::CaptureAppender log;
  LauncherConfig config;
  EXPECT_FALSE(ParseLauncherConfig("<launcher><launcher_w value=\"1\"/>", config));
  EXPECT_FALSE(ParseLauncherConfig("", config));
  EXPECT_FALSE(LoadLauncherConfig("/nonexistent/config.xml", config));
  EXPECT_EQ(config.width, 795);
  EXPECT_TRUE(log.contains("<Error>"));
}

// The origin path counts only between double quotes, as the next argument or after an equals sign.
// An unclosed or missing quote gives an empty path. The config path is taken without quotes.
TEST(CommandLine, ForkedOriginAndConfig) {
  const struct {
    std::vector<std::string> arguments;
    bool forked;
    const char* origin;
    const char* config;
  } cases[] = {
      {{}, false, "", ""},
      {{"-forked", "-origin", "\"/opt/x/ov_launcher\""}, true, "/opt/x/ov_launcher", ""},
      {{"-origin=\"/a b/c\"", "x-forkedx"}, true, "/a b/c", ""},
      {{"-origin", "\"/no/close"}, false, "", ""},
      {{"-origin", "/unquoted"}, false, "", ""},
      {{"-config", "/tmp/run.xml"}, false, "", "/tmp/run.xml"},
      {{"-config"}, false, "", ""},
  };
  // The third row shows that the forked flag is also found inside a longer argument, since
  // "x-forkedx" sets it. The last row has -config with nothing after it, which leaves the file
  // name empty.
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.forked, c.forked);
    EXPECT_EQ(line.originPath, c.origin);
    EXPECT_EQ(line.configFile, c.config);
  }
}

}  // namespace
}  // namespace launcher::core
