// Usage reports, the installation's id and the ".desktop" shortcuts.
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/core/desktop_shortcut.h"
#include "launcher/core/launcher_icon.h"
#include "launcher/core/usage_report.h"
#include "support/temp_dir.h"

namespace launcher::core {
namespace {

// The product id is percent-encoded, so its "&" and "=" become %26 and %3D and cannot start a
// field of their own. The label travels in the "demo" field.
TEST(UsageReport, EscapedQueryAndNothingWithoutAnAddress) {
  EXPECT_EQ(UsageReportUrl("http://r/report", "p 1&x=y", 9, 2002, "check_cache_dir", "0a1b"),
            "http://r/report?game=p%201%26x%3Dy&type=9&code=2002&demo=check_cache_dir&mac=0a1b");
  std::vector<std::string> sent;
  UsageReporter reporter;
  reporter.init("", "p1", "id", [&](const std::string& url) { sent.push_back(url); });
  reporter.send("ReportBIN", 1, 100);
  EXPECT_TRUE(sent.empty());
  // The same reporter is initialised again. The empty address only silenced it, and the report it
  // dropped is not sent later.
  reporter.init("http://r/", "p1", "id", [&](const std::string& url) { sent.push_back(url); });
  reporter.send("launchBIN", 6, 0);
  EXPECT_EQ(sent,
            (std::vector<std::string>{"http://r/?game=p1&type=6&code=0&demo=launchBIN&mac=id"}));
}

// The "mac" field carries a random id of this installation, never a
// hardware address; it is made once and kept.
TEST(UsageReport, InstallIdIsRandomAndKept) {
  orvix::test::TempDir folder;
  const std::string file = folder.file("config/ov_launcher/install_id");
  const std::string id = LoadInstallId(file);
  // 32 hexadecimal digits hold 128 bits, so two installations getting the same id, which the
  // comparison below rules out, is not a practical concern.
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(LoadInstallId(file), id);
  orvix::test::TempDir other;
  EXPECT_NE(LoadInstallId(other.file("install_id")), id);
  // The text has 17 characters and contains colons, so it fails as an id and a new one is made.
  folder.write("config/ov_launcher/install_id", "00:11:22:33:44:55\n");
  EXPECT_NE(LoadInstallId(file), "00:11:22:33:44:55")
      << "a stored text that is not an id is replaced";
}

TEST(Shortcuts, PlacesNamesAndTexts) {
  orvix::test::TempDir home;
  const std::string desktop = home.file("Desktop"),
                    applications = home.file(".local/share/applications");
  const std::string text =
      ApplicationShortcut("Orvix", "/opt/my games/ov_launcher", "/opt/icon.png");
  // The bits in 7 are 1 for the desktop, 4 for the applications folder and 2, which adds no file.
  // The slash and the line feed in the name each become "_" in the file name, while the "Name"
  // line comes from the prepared text and stays "Orvix".
  const auto written =
      CreateShortcut("/opt/my games/ov_launcher", "Or/vix\n", 7, text, desktop, applications);
  EXPECT_EQ(written, (std::vector<std::string>{desktop + "/Or_vix_.desktop",
                                               applications + "/Or_vix_.desktop"}))
      << "bit 1 has no place here";
  EXPECT_EQ(home.read("Desktop/Or_vix_.desktop"),
            "[Desktop Entry]\nType=Application\nName=Orvix\nExec=\"/opt/my "
            "games/ov_launcher\"\nIcon=/opt/icon.png\n");
  // The owner's execute bit is checked because desktop environments commonly refuse to start an
  // entry without it.
  EXPECT_NE(std::filesystem::status(written[0]).permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::none);

  // An empty target, an empty name or a mask with only bit 2 writes nothing and returns an empty
  // list.
  EXPECT_TRUE(CreateShortcut("", "n", 5, text, desktop, applications).empty());
  EXPECT_TRUE(CreateShortcut("t", "", 5, text, desktop, applications).empty());
  EXPECT_TRUE(CreateShortcut("t", "n", 2, text, desktop, applications).empty());
  EXPECT_EQ(ShortcutFolders(1, "d", "a"), (std::vector<std::string>{"d"}));
  EXPECT_EQ(ShortcutFolders(4, "d", "a"), (std::vector<std::string>{"a"}));

  // Two layers of escaping meet here: the quoting of the Exec argument and then the string
  // escaping of the desktop file. A quote, backtick or dollar sign so gets two backslashes, a
  // backslash becomes four, and "%" is doubled because it would start a field code.
  EXPECT_EQ(QuoteExecArgument("/a\"b`c$d\\e%f"), "\"/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e%%f\"");
  EXPECT_EQ(LinkShortcut("Web", "http://h/?a=1", ""),
            "[Desktop Entry]\nType=Link\nName=Web\nURL=http://h/?a=1\n");
  EXPECT_EQ(ShortcutFileName(".."), "_");
}

TEST(Shortcuts, TheIconIsAPngOfOurOwn) {
  orvix::test::TempDir folder;
  const std::string path = folder.file("share/ov_launcher/ov_launcher.png");
  ASSERT_TRUE(WriteLauncherIcon(path));
  const std::vector<uint8_t> bytes = orvix::test::TempDir::readBytes(path);
  // Index 23 is read below, so a shorter file has to stop the test here.
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
  // The signature takes 8 bytes and the chunk's length and type another 8, so the width fills
  // bytes 16 to 19 and the height 20 to 23. Comparing only the last byte of each works while the
  // icon is smaller than 256 pixels.
  EXPECT_EQ(bytes[19], kIconSize);  // width, big-endian, in the header chunk
  EXPECT_EQ(bytes[23], kIconSize);
  const std::vector<uint8_t> pixels = LauncherIconPixels();
  EXPECT_EQ(pixels[0], 30) << "the corner is the background";
  // The index is row times width plus column, times four bytes for each pixel. The row is the
  // middle one and the column lies 22 to the right of the middle.
  const size_t onRing = (static_cast<size_t>(kIconSize / 2) * kIconSize + kIconSize / 2 + 22) * 4;
  EXPECT_EQ(pixels[onRing], 255) << "22 pixels from the centre lies on the ring";
}

}  // namespace
}  // namespace launcher::core
