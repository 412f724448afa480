// The chat channel filter: its file read by the table's cases and written
// in its one form; the dialog over a defaults file and a player's file in a
// temporary game configuration folder (none, rootless, only tab 2, read-
// only, a link out of the local folder), its tabs' titles and boxes, the
// OK, default and close buttons, and a missing box.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/data/string_res.h"
#include "client/hud/common/channel_config.h"
#include "client/hud/common/channel_config_file.h"
#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/xml_text.h"

namespace hud_tests {
namespace {

namespace fs = std::filesystem;
using client::hud::ChannelConfig;
using client::hud::DlgChannelConfig;

// The tests read the title through this name, so it must match, letter for letter, the control
// whose caption the dialog changes.
constexpr const char* kTitle = "channel_config.lable.title";

// The dialog's layout, every box but the one left out.
std::string ChannelConfigLayout(const std::string& without = "") {
  LayoutControl window{"window", "channel_config", {200, 120, 220, 200}, {}, "", "default"};
  window.children.push_back({"label", kTitle, {10, 4, 200, 20}, {}, "Layout title", ""});
  int y = 28;
  // The boxes come from the dialog's own table, so the layout follows when a kind is added or
  // renamed there.
  for (const DlgChannelConfig::KindBox& box : DlgChannelConfig::kKindBoxes) {
    // With the default empty name no box is left out.
    if (without != box.control)
      window.children.push_back({"checkbox", box.control, {10, y, 100, 16}, {}, "", ""});
    // Moves on even when a box was left out, so the other boxes keep their places. Eight boxes
    // from 28 in steps of 18 end above the buttons at 176.
    y += 18;
  }
  window.children.push_back({"button", "channel_config.button.OK", {10, 176, 60, 20}});
  window.children.push_back({"button", "channel_config.button.default", {80, 176, 60, 20}});
  return orvix::test::WriteAttributeLayout({window});
}

// Goes through the same document builder as the dialog's save, so the text serves both as an input
// file and as the exact bytes expected after OK.
std::string FileText(const ChannelConfig& config) {
  TiXmlDocument document;
  client::hud::BuildChannelConfigDocument(config, document);
  TiXmlPrinter printer;
  document.Accept(&printer);
  return printer.CStr();
}

// The shipped defaults of the tests: five tabs, each listing its own kinds.
const ChannelConfig kDefaults = {
    {0, {{0, true}, {1, true}, {2, true}, {3, true}, {7, true}, {8, true}, {9, false}, {10, true}}},
    {1, {{1, true}, {7, true}, {10, true}}},
    {2, {{2, true}, {10, false}}},
    {3, {{3, true}, {8, false}}},
    {4, {{9, true}, {10, true}}},
};

// Each row starts from a configuration that already holds tab 9, which shows what the reading
// leaves alone: everything when the root is missing, and what the file does not mention when it is
// there.
TEST(ChannelConfigFile, ReadingTakesTheCasesAsTheFileGivesThem) {
  struct Case {
    const char* name;
    const char* text;
    bool hasRoot;
    ChannelConfig config;
  };
  // Numbers are read from their leading digits: " 2x" is 2, while "abc" and "on" are 0. A switch
  // is on for any number but 0, so "7" is on, and a switch left out is off. A channel without an
  // id is tab 0. An id of -1 is kept as it is. A channel without a chat element still creates its
  // tab, empty.
  const Case cases[] = {
      {"another root",
       "<config><channel id=\"1\"><chat id=\"1\" switch=\"1\"/></channel></config>",
       false,
       {{9, {{9, true}}}}},
      {"no text", "", false, {{9, {{9, true}}}}},
      {"an empty root", "<root/>", true, {{9, {{9, true}}}}},
      {"chat without switch, channel without id",
       "<root><channel><chat id=\"3\"/></channel></root>",
       true,
       {{0, {{3, false}}}, {9, {{9, true}}}}},
      {"leading digits",
       "<root><channel id=\" 2x\"><chat id=\"-1\" switch=\"7\"/><chat id=\"abc\" "
       "switch=\"0\"/><chat id=\"4\" switch=\"on\"/></channel></root>",
       true,
       {{2, {{-1, true}, {0, false}, {4, false}}}, {9, {{9, true}}}}},
      {"the last value wins and the tab is not emptied",
       "<root><channel id=\"9\"><chat id=\"1\" switch=\"1\"/></channel><channel id=\"9\"><chat "
       "id=\"1\" switch=\"0\"/><chat id=\"9\" switch=\"0\"/></channel></root>",
       true,
       {{9, {{1, false}, {9, false}}}}},
      {"other elements passed over",
       "<root><tab id=\"1\"><chat id=\"1\" switch=\"1\"/></tab><channel id=\"1\"><switch id=\"2\" "
       "switch=\"1\"/></channel></root>",
       true,
       {{1, {}}, {9, {{9, true}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiXmlDocument document;
    // The parser's result is not looked at: a text that gives no root element shows up as false
    // from the reading below.
    orvix::kernel::ParseXmlText(document, c.text, "case");
    ChannelConfig config = {{9, {{9, true}}}};
    EXPECT_EQ(client::hud::ReadChannelConfig(document, config), c.hasRoot);
    EXPECT_EQ(config, c.config);
  }
}

// The tabs and kinds are given out of order here and come out sorted as numbers, so 9 stands
// before 10, which a sort by text would turn round. A tab with no kinds is still written, as an
// empty channel, so that it is not lost when the file is read back.
TEST(ChannelConfigFile, TheWrittenFileListsTabsAndKindsAscendingWithIdBeforeSwitch) {
  const ChannelConfig config = {{4, {{10, false}, {9, true}}}, {-1, {}}, {0, {{7, true}}}};
  EXPECT_EQ(FileText(config),
            "<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\" ?>\n"
            "<root>\n"
            "    <channel id=\"-1\" />\n"
            "    <channel id=\"0\">\n"
            "        <chat id=\"7\" switch=\"1\" />\n"
            "    </channel>\n"
            "    <channel id=\"4\">\n"
            "        <chat id=\"9\" switch=\"1\" />\n"
            "        <chat id=\"10\" switch=\"0\" />\n"
            "    </channel>\n"
            "</root>\n");
}

// Puts two folders in place: the shared configuration folder with the layout, the strings and the
// defaults file, and a temporary local folder, mounted as "/game", for the player's file. A test
// prepares its files first and calls Instance afterwards, since the dialog loads its configuration
// when it is made.
class ChannelConfigTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("channelconfig.xml", ChannelConfigLayout());
    writeData(
        "stringres.xml",
        "<root><string id=\"CHANNEL_NORMAL\" str=\"All\"/>"
        "<string id=\"CHANNEL_TEAM\" str=\"Team\"/><string id=\"CHANNEL_GUILD\" str=\"Guild\"/>"
        "<string id=\"CHANNEL_WISPER\" str=\"Whisper\"/>"
        "<string id=\"CHANNEL_BATTLE\" str=\"Battle\"/>"
        "<string id=\"CHANNEL_UNKNOW\" str=\"Other\"/></root>");
    // The string table is shared by the whole process and has to be loaded again to see the titles
    // just written.
    cvdata::StringRes::instance().load();
    writeData(DlgChannelConfig::kDefaultsFile, FileText(kDefaults));
    // Tests write the player's file straight into this folder, and opening a file for writing does
    // not create the folders above it.
    fs::create_directories(local_.path() / "config");
    // The mount point is created before the folder is mounted on it.
    q5Kernel_CreateDirectory("/game");
    ASSERT_TRUE(q5Kernel_MountVFS("/game", orvix::kernel::VFS_TYPE_PHYSICS, local_.root().c_str()));
  }
  void TearDown() override {
    // The dialog goes first, while the mounted folder and the strings it was made with are still
    // there.
    DlgChannelConfig::destroy();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/game");
    // The files lie in a folder other tests use too, so they are removed and the strings loaded
    // again; otherwise this test's titles and defaults would carry over.
    fs::remove(config() + "/stringres.xml");
    fs::remove(config() + "/" + DlgChannelConfig::kDefaultsFile);
    cvdata::StringRes::instance().load();
    HudDialogTest::TearDown();
  }

  // The real path of the file that the dialog reaches through "/game", so the tests can write and
  // check it without the virtual file system.
  fs::path playerFile() const { return local_.path() / "config" / DlgChannelConfig::kPlayerFile; }
  void writePlayerFile(const std::string& text) const {
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before a dialog is made. Binary mode keeps the bytes as given.
    std::ofstream(playerFile(), std::ios::binary) << text;
  }
  // Reads the file from disk instead of asking the dialog, so it shows what was really saved. The
  // root is checked with EXPECT because a fatal assertion cannot be used in a function that
  // returns a value.
  ChannelConfig playerFileConfig() const {
    TiXmlDocument document;
    orvix::kernel::ParseXmlText(document, orvix::test::ReadWholeFile(playerFile()), "player");
    ChannelConfig config;
    EXPECT_TRUE(client::hud::ReadChannelConfig(document, config));
    return config;
  }

  // Null for a kind without a box, for a box missing from the layout and for a control of another
  // class. Tests that use the result directly rely on the full layout.
  static orvix::engine::GUI_checkbox* box(DlgChannelConfig* dialog, int32_t kind) {
    for (const DlgChannelConfig::KindBox& entry : DlgChannelConfig::kKindBoxes)
      if (entry.kind == kind)
        return dynamic_cast<orvix::engine::GUI_checkbox*>(dialog->findCtrl(entry.control));
    return nullptr;
  }
  // The boxes' states by kind, a missing box left out.
  static std::map<int32_t, bool> boxes(DlgChannelConfig* dialog) {
    std::map<int32_t, bool> states;
    for (const DlgChannelConfig::KindBox& entry : DlgChannelConfig::kKindBoxes)
      if (orvix::engine::GUI_checkbox* b = box(dialog, entry.kind))
        states[entry.kind] = b->isChecked();
    return states;
  }
  static void setBoxes(DlgChannelConfig* dialog, bool checked) {
    // Changes what the boxes show and nothing else; the configuration follows when the dialog
    // saves.
    for (const DlgChannelConfig::KindBox& entry : DlgChannelConfig::kKindBoxes)
      if (orvix::engine::GUI_checkbox* b = box(dialog, entry.kind)) b->setChecked(checked);
  }
  // Hands the event straight to the dialog, so a click works whether or not the dialog is shown,
  // and the widget may be null.
  static int32_t click(DlgChannelConfig* dialog, orvix::engine::Widget* widget) {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = widget;
    return dialog->ProcessMsg(&event);
  }
  static int32_t click(DlgChannelConfig* dialog, const char* control) {
    return click(dialog, dialog->findCtrl(control));
  }
  // The close button belongs to the window and is not looked up by name as the other controls are.
  static int32_t clickClose(DlgChannelConfig* dialog) {
    return click(dialog, dialog->getWindow()->getCloseButton().get());
  }
  static std::string title(DlgChannelConfig* dialog) {
    return dialog->findCtrl(kTitle)->getCaption();
  }
  // The tab's switches as boxes show them: every box of a listed kind.
  static std::map<int32_t, bool> shown(const ChannelConfig& config, int32_t tab) {
    std::map<int32_t, bool> states;
    for (const auto& [kind, on] : config.at(tab)) states[kind] = on;
    return states;
  }

  // As a member it outlives TearDown, so the folder is unmounted before it is deleted.
  orvix::test::TempDir local_;
};

// Without a player's file (a first start: no Error line) the defaults
// stand in: tab 0's in the boxes, and OK writes every tab of them.
TEST_F(ChannelConfigTest, WithoutAPlayersFileTheDefaultsStandInAndOkWritesThemAll) {
  DlgChannelConfig* dialog = DlgChannelConfig::Instance();
  EXPECT_EQ(errorLines({"channel_config.xml"}), 0) << "a missing file of the player's is no error";
  EXPECT_EQ(dialog->getConfig(), kDefaults);
  EXPECT_EQ(dialog->defaults(), kDefaults);
  EXPECT_EQ(boxes(dialog), shown(kDefaults, 0));
  EXPECT_EQ(title(dialog), "Layout title") << "tab 0 is the current tab already";
  // Making the dialog writes nothing; the file first appears with OK.
  EXPECT_FALSE(fs::exists(playerFile()));

  // Shown first, so that the hidden state checked after the click is the work of OK.
  dialog->Show(true, true);
  // 2 is the dialog's answer for a click it has taken.
  EXPECT_EQ(click(dialog, "channel_config.button.OK"), 2);
  EXPECT_FALSE(DlgChannelConfig::isShow());
  ASSERT_TRUE(fs::exists(playerFile()));
  EXPECT_EQ(playerFileConfig(), kDefaults);
  // Compares the raw bytes as well, since a parsed comparison would not notice a different layout
  // of the text or extra bytes in front.
  EXPECT_EQ(orvix::test::ReadWholeFile(playerFile()), FileText(kDefaults)) << "no byte-order mark";
}

// A player's file without "root" (another root, a broken document) counts
// as none; one with "root" and only tab 2 gives the other tabs their
// defaults, so the chat log still shows their kinds.
TEST_F(ChannelConfigTest, APartialPlayersFileTakesTheDefaultsForTheTabsItLeavesOut) {
  // The expected result: tab 2 from the player, with both switches the reverse of the defaults,
  // and the other four tabs unchanged.
  ChannelConfig onlyTab2 = kDefaults;
  onlyTab2[2] = {{2, false}, {10, true}};
  struct Case {
    const char* name;
    std::string text;
    ChannelConfig config;
  };
  // The first two files switch off kind 0 of tab 0. As they count as no file, that switch must not
  // arrive, which the check of tab 0 in the loop shows. The second one breaks off before its
  // channel and root are closed.
  const Case cases[] = {
      {"another root", "<config><channel id=\"0\"><chat id=\"0\" switch=\"0\"/></channel></config>",
       kDefaults},
      {"broken", "<root><channel id=\"0\"><chat id=\"0\" switch=\"0\"/>", kDefaults},
      {"only tab 2", FileText({{2, {{2, false}, {10, true}}}}), onlyTab2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writePlayerFile(c.text);
    DlgChannelConfig* dialog = DlgChannelConfig::Instance();
    EXPECT_EQ(dialog->getConfig(), c.config);
    EXPECT_EQ(boxes(dialog), shown(c.config, 0));
    EXPECT_TRUE(dialog->tabShows(0, 0));
    EXPECT_EQ(dialog->tabShows(2, 2), c.config.at(2).at(2));
    // A kind or a tab that is not listed gives false and not an error.
    EXPECT_FALSE(dialog->tabShows(2, 9)) << "a kind the tab does not list";
    EXPECT_FALSE(dialog->tabShows(7, 0)) << "a tab nobody lists";
    // The next row's file is read only by a new instance.
    DlgChannelConfig::destroy();
  }
}

TEST_F(ChannelConfigTest, EachTabHasItsTitleAndTheCurrentTabChangesNothing) {
  DlgChannelConfig* dialog = DlgChannelConfig::Instance();
  // Clears the boxes by hand, so that a reload of tab 0 would show: its defaults have seven of the
  // eight on.
  setBoxes(dialog, false);
  dialog->setChannel(0);
  EXPECT_EQ(title(dialog), "Layout title");
  EXPECT_EQ(boxes(dialog), (std::map<int32_t, bool>{{0, false},
                                                    {1, false},
                                                    {2, false},
                                                    {3, false},
                                                    {7, false},
                                                    {8, false},
                                                    {9, false},
                                                    {10, false}}));
  struct Case {
    int32_t tab;
    const char* title;
  };
  // Tab 0 comes after other tabs here, so it is a real change and gets its title "All", unlike the
  // call above. Tabs 7 and -1 are in no configuration; they still become the current tab and take
  // the title for unknown ones.
  for (const Case& c : {Case{1, "Team"}, Case{2, "Guild"}, Case{3, "Whisper"}, Case{4, "Battle"},
                        Case{0, "All"}, Case{7, "Other"}, Case{-1, "Other"}}) {
    SCOPED_TRACE(c.tab);
    dialog->setChannel(c.tab);
    EXPECT_EQ(dialog->currentTab(), c.tab);
    EXPECT_EQ(title(dialog), c.title);
  }
  EXPECT_EQ(client::hud::ChannelTabTitleKey(7), std::string("CHANNEL_UNKNOW"));
}

// Only the kinds a tab lists are touched: the other boxes keep what they
// showed.
TEST_F(ChannelConfigTest, ATabsBoxesShowItsOwnKindsAndLeaveTheOthers) {
  DlgChannelConfig* dialog = DlgChannelConfig::Instance();
  // Every box starts checked. Tab 2 lists kind 2 as on and kind 10 as off, so box 10 is the one
  // that visibly changes.
  setBoxes(dialog, true);
  dialog->setChannel(2);
  EXPECT_EQ(boxes(dialog), (std::map<int32_t, bool>{{0, true},
                                                    {1, true},
                                                    {2, true},
                                                    {3, true},
                                                    {7, true},
                                                    {8, true},
                                                    {9, true},
                                                    {10, false}}));
}

// The default button changes the boxes only: the close button then keeps
// the configuration and writes nothing, and the boxes still show the
// defaults on the same tab; OK stores them. Unsaved boxes on one tab are
// overwritten by the next tab.
TEST_F(ChannelConfigTest, DefaultThenCloseKeepsTheConfigurationAndDefaultThenOkStoresIt) {
  ChannelConfig player = kDefaults;
  // Tab 1 has each switch the reverse of its defaults, so box 7 tells at any moment whose value is
  // shown: checked for the defaults, unchecked for the player's.
  player[1] = {{1, false}, {7, false}, {10, false}};
  writePlayerFile(FileText(player));
  // Kept to prove that closing leaves the file as it was, byte for byte.
  const std::string written = orvix::test::ReadWholeFile(playerFile());
  DlgChannelConfig* dialog = DlgChannelConfig::Instance();
  // The default button works on the current tab, so the tab that differs is chosen first.
  dialog->setChannel(1);
  dialog->Show(true, true);
  EXPECT_EQ(click(dialog, "channel_config.button.default"), 2);
  EXPECT_TRUE(DlgChannelConfig::isShow());
  EXPECT_TRUE(box(dialog, 7)->isChecked());
  EXPECT_EQ(clickClose(dialog), 2);
  EXPECT_FALSE(DlgChannelConfig::isShow());
  EXPECT_EQ(dialog->getConfig(), player);
  EXPECT_EQ(orvix::test::ReadWholeFile(playerFile()), written);
  // Tab 1 is still the current tab, so this call does nothing and the boxes are not loaded again;
  // the unsaved defaults remain in them.
  dialog->setChannel(1);
  dialog->Show(true, true);
  EXPECT_TRUE(box(dialog, 7)->isChecked()) << "reopened on the same tab";

  // A real change of tab loads the boxes from the stored configuration. Tab 2 does not list kind
  // 7, so it is the return to tab 1 that puts box 7 back to the player's value.
  dialog->setChannel(2);
  EXPECT_FALSE(box(dialog, 10)->isChecked()) << "tab 2's own switch";
  dialog->setChannel(1);
  EXPECT_FALSE(box(dialog, 7)->isChecked()) << "the unsaved defaults are gone";
  // The same button again, this time followed by OK, which takes the boxes into the configuration
  // and writes the file. Tab 1 was the only difference, so the result equals the defaults.
  EXPECT_EQ(click(dialog, "channel_config.button.default"), 2);
  EXPECT_EQ(click(dialog, "channel_config.button.OK"), 2);
  EXPECT_EQ(dialog->getConfig(), kDefaults);
  EXPECT_EQ(playerFileConfig(), kDefaults);
}

TEST_F(ChannelConfigTest, EveryLeftClickIsTakenAndOtherEventsPass) {
  DlgChannelConfig* dialog = DlgChannelConfig::Instance();
  dialog->Show(true, true);
  // The title is no button, yet the click is taken; the dialog stays open and nothing is saved.
  EXPECT_EQ(click(dialog, kTitle), 2);
  // The cast chooses the overload for a widget, as a bare nullptr would fit the one for a control
  // name equally well.
  EXPECT_EQ(click(dialog, static_cast<orvix::engine::Widget*>(nullptr)), 2);
  orvix::engine::GUIEvent other;
  // Another event type aimed at the OK button: a dialog that looked at the widget alone would save
  // and close here.
  other.type = orvix::engine::kEventClick + 1;
  other.widget = dialog->findCtrl("channel_config.button.OK");
  EXPECT_EQ(dialog->ProcessMsg(&other), 0);
  EXPECT_TRUE(DlgChannelConfig::isShow());
  EXPECT_FALSE(fs::exists(playerFile()));
}

// Each operation that reaches the kind of the missing box says so under
// its own name; the save keeps that switch as it was.
TEST_F(ChannelConfigTest, AMissingBoxIsLoggedByEachOperationAndItsSwitchKept) {
  // Written before the dialog is made, as the boxes are looked up in this layout. The box left out
  // belongs to kind 7, which tab 0 lists.
  writeLayout("channelconfig.xml", ChannelConfigLayout("channel_config.checkbox.GM"));
  DlgChannelConfig* dialog = DlgChannelConfig::Instance();
  // Making the dialog shows tab 0 at once, so the first line comes without any further call.
  EXPECT_EQ(errorLines({"[DlgChannelConfig::setCheckbox] _ChkChannels[7] not found!"}), 1);
  dialog->setDefault();
  EXPECT_EQ(errorLines({"[DlgChannelConfig::setDefault] _ChkChannels[7] not found!"}), 1);
  // Leaves the missing box out, so the save finds seven boxes unchecked and one absent.
  setBoxes(dialog, false);
  dialog->saveConfig();
  EXPECT_EQ(errorLines({"[DlgChannelConfig::saveConfig] _ChkChannels[7] not found!"}), 1);
  // With no box to read, kind 7 keeps its true from the defaults; kind 0 has a box and takes its
  // unchecked state. A save that read a missing box as unchecked would lose the player's switch.
  EXPECT_TRUE(dialog->getConfig().at(0).at(7));
  EXPECT_FALSE(dialog->getConfig().at(0).at(0));
  // One line for each of the three operations, with no repeats from the later ones.
  EXPECT_EQ(errorLines({"_ChkChannels"}), 3);
}

// A read-only player's file inside the local folder is made writable and
// saved; a link out of the folder is left alone with an Info line, and
// the file it leads to keeps its mode.
TEST_F(ChannelConfigTest, OkMakesARegularFileWritableButLeavesALinkAlone) {
  writePlayerFile(FileText(kDefaults));
  fs::permissions(playerFile(),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  DlgChannelConfig* dialog = DlgChannelConfig::Instance();
  // Changes the boxes so that a save that really happened differs from the file written above.
  setBoxes(dialog, false);
  dialog->saveConfig();
  struct stat info {};
  ASSERT_EQ(::stat(playerFile().c_str(), &info), 0);
  // The owner's write bit is back, and the content check after it shows that the new switches
  // reached the file too.
  EXPECT_NE(info.st_mode & S_IWUSR, 0u);
  EXPECT_FALSE(playerFileConfig().at(0).at(0));
  // Ends the first half; the second makes a new dialog over the link.
  DlgChannelConfig::destroy();

  orvix::test::TempDir outside;
  const fs::path target = outside.path() / "elsewhere.xml";
  std::ofstream(target, std::ios::binary) << FileText(kDefaults);
  // Sets the mode to exactly owner read, so any bit added through the link would show in the last
  // check.
  fs::permissions(target, fs::perms::owner_read, fs::perm_options::replace);
  // The regular file has to go first, as a link cannot be created over an existing name.
  fs::remove(playerFile());
  fs::create_symlink(target, playerFile());
  dialog = DlgChannelConfig::Instance();
  setBoxes(dialog, false);
  // Drops the lines written while the dialog was made, so the Info line must come from the save.
  log.clear();
  dialog->saveConfig();
  EXPECT_TRUE(log.contains("left as it is: not a regular file inside the local folder"));
  // The status follows the link, but here it is asked of the target itself, whose mode must still
  // be what was set above.
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read);
}

}  // namespace
}  // namespace hud_tests
