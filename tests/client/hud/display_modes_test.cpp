// The display page's screen modes over injected mode lists and a recording
// render window: the offered list on two desktops, the closest mode, the
// selection and its switch, the window-mode toggle, the launcher file in a
// temporary folder, and a switch the window refuses.
#include "client/hud/settings/display_modes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/kernel_server.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;
using client::hud::DisplayModes;
using client::hud::DisplayModeServices;
using client::hud::ScreenMode;
using client::hud::WindowState;

// A mode as the platform reports it: 24 bits in 4 bytes unless told.
pw::DisplayMode mode(int width, int height, int bytes = 4, int refresh = 60) {
  // The byte count decides what the tests treat as colour depth: 4 bytes stand for 32 bits
  // although 24 are reported. With 3 bytes the bits are 24 too, so only the bytes tell such a mode
  // from a default one.
  return {width, height, refresh, bytes == 4 ? 24 : bytes * 8, bytes};
}

// One desktop of ratio 5:4 and one of 16:9, because the list treats 5:4 modes differently on the
// two.
const pw::DisplayMode kDesktop1280 = mode(1280, 1024);
const pw::DisplayMode kDesktop1920 = mode(1920, 1080);

// What the page asked of the render window and of the hint line, and the
// window's own state.
struct RecordingWindow {
  std::vector<std::string> switches;  // "WxH bits depth stencil flags"
  std::vector<std::string> hints;     // "WxH"
  // When set, a switch is still recorded but answered with false, as by a window that keeps its
  // mode.
  bool refuse = false;
  WindowState state{1280, 1024, false};
};

class DisplayModesTest : public ::testing::Test {
 protected:
  void SetUp() override { q5Kernel_GetKernelServer()->Initialize(); }

  // The page's modes over this enumeration and desktop, recording into
  // window_ and keeping the launcher file in the temporary folder.
  DisplayModes page(std::vector<pw::DisplayMode> modes, pw::DisplayMode desktop,
                    bool embedded = false) {
    DisplayModeServices services;
    // Copies the list into the function, because the returned object goes on using it after this
    // call's arguments are gone. The functions that capture this rely on the fixture outliving the
    // modes, which are locals of each test.
    services.enumerateModes = [modes] { return modes; };
    services.desktopMode = [desktop](pw::DisplayMode* out) {
      *out = desktop;
      return true;
    };
    services.setDisplayMode = [this](int w, int h, int bits, int depth, int stencil,
                                     uint32_t flags) {
      // Gives strings such as "1600x900 32 24 8 1": size, colour, depth and stencil bits, then 1
      // for full screen or 2 for a window.
      window_.switches.push_back(std::to_string(w) + "x" + std::to_string(h) + " " +
                                 std::to_string(bits) + " " + std::to_string(depth) + " " +
                                 std::to_string(stencil) + " " + std::to_string(flags));
      return !window_.refuse;
    };
    services.windowState = [this] { return window_.state; };
    services.showInvalidResolution = [this](int w, int h) {
      window_.hints.push_back(std::to_string(w) + "x" + std::to_string(h));
    };
    services.launcherFile = launcherFile();
    services.embedded = embedded;
    return DisplayModes(std::move(services));
  }

  std::string launcherFile() const { return folder_.file("system/launcher_config.xml"); }
  // The launcher file as the variable store reads it back.
  orvix::kernel::CoreConfig savedFile() const {
    // CoreConfig is given the path relative to the kernel's directory, hence the conversion of the
    // temporary folder's full path.
    return orvix::kernel::CoreConfig(
        fs::relative(launcherFile(), q5Kernel_GetKernelDir()).string().c_str());
  }
  // Writes the whole file anew, so nothing from an earlier case remains. An empty string leaves a
  // valid file without variables, which stands for "nothing kept".
  void writeLauncherFile(const std::string& variables) {
    folder_.write("system/launcher_config.xml",
                  "<?xml version=\"1.0\" encoding=\"gb2312\" ?><config>" + variables + "</config>");
  }

  orvix::test::TempDir folder_;
  RecordingWindow window_;
};

std::vector<std::string> sizes(const std::vector<ScreenMode>& modes) {
  std::vector<std::string> out;
  for (const ScreenMode& m : modes)
    out.push_back(std::to_string(m.width) + "x" + std::to_string(m.height) + "/" +
                  std::to_string(m.colourBits));
  return out;
}

TEST_F(DisplayModesTest, TheOfferedListFollowsItsRulesOnEachDesktop) {
  // On the 5:4 desktop 1600x1280 is left out for its ratio of 1.25, while 1280x1024 stays because
  // it is the desktop's own size. On the 16:9 desktop the same 1280x1024 goes. 640x480 and 854x480
  // are too small on either.
  struct Case {
    const char* name;
    pw::DisplayMode desktop;
    std::vector<pw::DisplayMode> enumerated;
    std::vector<std::string> listed;
  } cases[] = {
      {"a 5:4 desktop lists its own size only as the desktop",
       kDesktop1280,
       {mode(1600, 1280), mode(1280, 1024), mode(1280, 1024, 4, 75), mode(1280, 960),
        mode(1152, 864), mode(1280, 800), mode(1024, 768), mode(800, 600), mode(640, 480)},
       {"1280x1024/32", "1280x960/32", "1152x864/32", "1280x800/32", "1024x768/32", "800x600/32"}},
      {"a 16:9 desktop leaves out 5:4 and small modes",
       kDesktop1920,
       {mode(2560, 1440), mode(1920, 1080), mode(1680, 1050), mode(1366, 768), mode(1280, 1024),
        mode(1280, 720), mode(854, 480), mode(1920, 1080, 4, 30)},
       {"2560x1440/32", "1920x1080/32", "1680x1050/32", "1366x768/32", "1280x720/32"}},
      {"fewer than 32 colour bits are skipped, the desktop's size too",
       kDesktop1920,
       {mode(1920, 1080, 2), mode(1600, 900, 3), mode(1600, 900), mode(1280, 720, 2),
        mode(1280, 720)},
       {"1600x900/32", "1280x720/32"}},
      {"the first of two modes of one size is kept",
       kDesktop1920,
       {mode(1600, 900, 4, 75), mode(1600, 900, 2, 60), mode(1600, 900, 4, 60)},
       {"1600x900/32"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayModes modes = page(c.enumerated, c.desktop);
    modes.buildModeList();
    EXPECT_EQ(sizes(modes.modes()), c.listed);
    // A second call must not append the modes again; the size below would double if it did.
    modes.buildModeList();  // built once
    EXPECT_EQ(modes.modes().size(), c.listed.size());
  }
}

TEST_F(DisplayModesTest, TheClosestModeKeepsAWindowSmallerThanTheDesktop) {
  const std::vector<pw::DisplayMode> list = {mode(2560, 1440), mode(1920, 1200), mode(1920, 1080),
                                             mode(1680, 1050), mode(1600, 900),  mode(1280, 720)};
  // Against a 1920x1080 desktop a window can be neither 1920x1200 nor 1920x1080, as both share the
  // full width. Of the rest 1680x1050 is nearest, 240 and 30 short, so index 3 is taken. In full
  // screen the desktop's own size is allowed.
  struct Case {
    const char* name;
    const char* launcher;  // the kept indices and window mode read first
    int closest;
  } cases[] = {
      {"full screen at the desktop's own size",
       "<integer name=\"IS_FULL_SCREEN\" value=\"1\" />"
       "<integer name=\"RESOLUTION_INDEX_FULLSCREEN\" value=\"2\" />",
       2},
      {"a window of the desktop's size takes the nearest smaller both ways", "", 3},
      {"a kept window of 1280x720 stays",
       "<integer name=\"RESOLUTION_INDEX_WINDOWED\" value=\"5\" />", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeLauncherFile(c.launcher);
    DisplayModes modes = page(list, kDesktop1920);
    // Read before choosing, since the window mode and the kept indices in the file decide which
    // rule applies.
    modes.readLauncherConfig();
    EXPECT_EQ(modes.chooseClosestMode(false), c.closest);
  }
  // The only mode is too small to be offered, so there is nothing to choose from.
  DisplayModes empty = page({mode(640, 480)}, kDesktop1920);
  EXPECT_EQ(empty.chooseClosestMode(true), DisplayModes::kNone);
  // Covers the calls above too: with false the closest mode is only named, and with true and an
  // empty list there is nothing to switch to.
  EXPECT_TRUE(window_.switches.empty());
}

TEST_F(DisplayModesTest, ASelectedModeSwitchesTheWindowInTheBoxesWindowMode) {
  DisplayModes modes = page({mode(1920, 1080), mode(1600, 900), mode(1280, 720)}, kDesktop1920);
  // The list is built on demand, as no buildModeList() came before. Colour bits of 0 still find
  // the 32-bit mode.
  EXPECT_TRUE(modes.selectResolution(1600, 900, 0, false));
  EXPECT_FALSE(modes.windowedChecked());
  EXPECT_FALSE(modes.windowed());
  EXPECT_EQ(modes.currentModeIndex(), 1);
  EXPECT_EQ(modes.resolutionLabel(), "1600*900");

  // Width 0: the current mode in the box's window mode, the flag unused.
  modes.setWindowedChecked(true);
  EXPECT_TRUE(modes.selectResolution(0, 0, 0, false));
  EXPECT_TRUE(modes.windowed());

  // A size that is not in the list fails with a hint and without a switch.
  EXPECT_FALSE(modes.selectResolution(1024, 768, 32, true));
  // The list has the indices 0 to 2. An index outside it fails quietly: the hint list below holds
  // only the unknown size.
  EXPECT_FALSE(modes.applyMode(3));
  EXPECT_FALSE(modes.applyMode(-1));
  EXPECT_EQ(window_.switches,
            (std::vector<std::string>{"1600x900 32 24 8 1", "1600x900 32 24 8 2"}));
  EXPECT_EQ(window_.hints, std::vector<std::string>{"1024x768"});
  // The failed calls leave the current mode as the last good switch set it.
  EXPECT_EQ(modes.currentModeIndex(), 1);
}

// A window must be smaller than the desktop both ways: a start-up mode as
// large as the desktop gives way to the closest listed mode that fits, and
// with none (the one mode of a virtual screen) the window keeps the size it
// opened with, which the page then takes as its mode.
TEST_F(DisplayModesTest, StartUpAlwaysOpensAWindowThatFitsOnTheDesktop) {
  const std::vector<pw::DisplayMode> three{mode(1920, 1080), mode(1600, 900), mode(1280, 720)};
  // The kept index is used only if it lies in the list and its mode fits. Index 9 is beyond three
  // modes, and index 0 is as large as the desktop, so both give way to 1600x900 at index 1.
  struct Case {
    const char* name;
    std::vector<pw::DisplayMode> modes;
    pw::DisplayMode desktop;
    const char* launcher;
    bool embedded;
    std::vector<std::string> switched;
    const char* label;
    int index;
  } cases[] = {
      {"the kept windowed mode",
       three,
       kDesktop1920,
       "<integer name=\"IS_FULL_SCREEN\" value=\"1\" />"
       "<integer name=\"RESOLUTION_INDEX_WINDOWED\" value=\"2\" />"
       "<integer name=\"RESOLUTION_INDEX_FULLSCREEN\" value=\"0\" />",
       false,
       {"1280x720 32 24 8 2"},
       "1280*720",
       2},
      {"without a kept index the mode nearest the desktop's size that fits",
       three,
       kDesktop1920,
       "<integer name=\"IS_FULL_SCREEN\" value=\"1\" />",
       false,
       {"1600x900 32 24 8 2"},
       "1600*900",
       1},
      {"a kept index beyond this monitor's list counts as none",
       three,
       kDesktop1920,
       "<integer name=\"RESOLUTION_INDEX_WINDOWED\" value=\"9\" />",
       false,
       {"1600x900 32 24 8 2"},
       "1600*900",
       1},
      {"a kept windowed mode of the desktop's size",
       three,
       kDesktop1920,
       "<integer name=\"RESOLUTION_INDEX_WINDOWED\" value=\"0\" />",
       false,
       {"1600x900 32 24 8 2"},
       "1600*900",
       1},
      // Embedded, the full-screen flag is not read: the page starts
      // windowed with its kept windowed index already current.
      {"embedded in the launcher",
       three,
       kDesktop1920,
       "<integer name=\"IS_FULL_SCREEN\" value=\"1\" />"
       "<integer name=\"RESOLUTION_INDEX_WINDOWED\" value=\"1\" />",
       true,
       {"1600x900 32 24 8 2"},
       "1600*900",
       1},
      {"one mode, the desktop's own: the window keeps its size",
       {kDesktop1280},
       kDesktop1280,
       "<integer name=\"RESOLUTION_INDEX_WINDOWED\" value=\"0\" />",
       false,
       {},
       "640*480",
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_.switches.clear();
    // A size found in none of the lists, so "640*480" on the label can only come from the window
    // itself and not from a mode chosen by the page.
    window_.state = WindowState{640, 480, false};
    writeLauncherFile(c.launcher);
    DisplayModes modes = page(c.modes, c.desktop, c.embedded);
    modes.readLauncherConfig();
    // Asks for a window whatever the file says: several cases keep IS_FULL_SCREEN at 1 and must
    // still start with flag 2. It follows the reading, which would otherwise set the mode again.
    modes.prepareWindowMode(true);
    // True exactly when a switch was made; with no mode that fits, the window is left alone and
    // the answer is false.
    EXPECT_EQ(modes.startInWindow(), !c.switched.empty());
    EXPECT_EQ(window_.switches, c.switched);
    EXPECT_TRUE(modes.windowedChecked());
    // Falling back to another mode at start-up is not an error to the player, so no hint is shown
    // even when nothing fits.
    EXPECT_TRUE(window_.hints.empty());
    EXPECT_EQ(modes.resolutionLabel(), c.label);
    // The index is -1 when the window's size is no mode of the list, though the label still shows
    // that size.
    EXPECT_EQ(modes.currentModeIndex(), c.index);
  }
  // The page finds the window's mode when it kept none at all.
  DisplayModes fresh = page({kDesktop1280}, kDesktop1280);
  // This page has not read the launcher file, although the last case's file is still in the
  // folder, and the window still has that case's 640x480.
  EXPECT_FALSE(fresh.startInWindow());
  EXPECT_EQ(fresh.currentMode(), (ScreenMode{640, 480, 32}));
  // The streamed text is evaluated only when the check fails, that is, when there is a first hint
  // to show.
  EXPECT_TRUE(window_.hints.empty()) << window_.hints[0];
}

TEST_F(DisplayModesTest, SavingAToggledWindowModeTakesTheKeptOrTheNearestMode) {
  const std::vector<pw::DisplayMode> list = {mode(2560, 1440), mode(1920, 1200), mode(1680, 1050),
                                             mode(1920, 1080)};
  // Nearness is the product of the two differences from 1920x1080: 640 * 360 = 230400 for
  // 2560x1440, 0 * 120 = 0 for 1920x1200 and 240 * 30 = 7200 for 1680x1050. The exact size at
  // index 3 also gives 0, but index 1 was there first.
  struct Case {
    const char* name;
    const char* launcher;
    int chosen;  // picked in the menu first; -1 none
    const char* switched;
    int fullscreenIndex;
  } cases[] = {
      // The product of the differences is 0 for 1920x1200: it comes first.
      {"no kept index: the first mode sharing a side with the desktop", "", -1,
       "1920x1200 32 24 8 1", 1},
      {"the kept full-screen index", "<integer name=\"RESOLUTION_INDEX_FULLSCREEN\" value=\"3\" />",
       -1, "1920x1080 32 24 8 1", 3},
      {"a kept index beyond the list counts as none",
       "<integer name=\"RESOLUTION_INDEX_FULLSCREEN\" value=\"7\" />", -1, "1920x1200 32 24 8 1",
       1},
      {"the menu's choice wins", "<integer name=\"RESOLUTION_INDEX_FULLSCREEN\" value=\"3\" />", 2,
       "1680x1050 32 24 8 1", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_.switches.clear();
    writeLauncherFile(c.launcher);
    DisplayModes modes = page(list, kDesktop1920);
    modes.readLauncherConfig();
    // The file names no window mode, so the page starts windowed and the toggle asks for full
    // screen.
    modes.toggleWindowed(true);
    // Comes after the toggle, because a toggle can drop a choice made before it, as the next test
    // shows for the key.
    if (c.chosen >= 0) modes.onResolutionChosen(c.chosen);
    modes.save();
    EXPECT_EQ(window_.switches, std::vector<std::string>{c.switched});
    EXPECT_FALSE(modes.windowed());
    EXPECT_EQ(modes.fullscreenModeIndex(), c.fullscreenIndex);
    // A save in full screen sets only the full-screen index; the windowed one stays at none.
    EXPECT_EQ(modes.windowedModeIndex(), -1);
  }
}

TEST_F(DisplayModesTest, AToggleByKeyStartsFromTheWindowsOwnState) {
  DisplayModes modes = page({mode(1920, 1080), mode(1600, 900)}, kDesktop1920);
  writeLauncherFile("<integer name=\"RESOLUTION_INDEX_WINDOWED\" value=\"1\" />");
  modes.readLauncherConfig();
  // A choice left over in the menu, which the toggle by key must drop: with it the save would take
  // 1920x1080.
  modes.onResolutionChosen(0);
  window_.state = {1920, 1080, true};  // full screen, though the page read windowed
  // With false the page first takes the window's state. It is full screen, so the toggle leads to
  // a window; from the page's own outdated "windowed" it would have led to full screen.
  modes.toggleWindowed(false);
  EXPECT_TRUE(modes.windowedChecked());
  EXPECT_EQ(modes.chosenModeIndex(), -1);
  modes.save();
  // The target is the kept windowed index 1, since the earlier choice of mode 0 is gone.
  EXPECT_EQ(window_.switches, std::vector<std::string>{"1600x900 32 24 8 2"});
  EXPECT_EQ(modes.resolutionLabel(), "1600*900");
}

TEST_F(DisplayModesTest, TheLauncherFileKeepsItsOtherVariables) {
  // Variables of the page and of others in mixed spelling. The page may change its own three and
  // must carry the rest through the rewrite.
  writeLauncherFile(
      "<string name=\"Launcher_Skin\" value=\"blue\" /><integer name=\"IS_FULL_SCREEN\" "
      "value=\"0\" />"
      "<integer name=\"update_channel\" value=\"4\" /><float name=\"ui_scale\" value=\"1.25\" />");
  DisplayModes modes =
      page({mode(2560, 1440), mode(1920, 1080), mode(1680, 1050), mode(1600, 900)}, kDesktop1920);
  modes.readLauncherConfig();
  modes.toggleWindowed(true);
  modes.onResolutionChosen(3);
  modes.save();
  // Saving switches the mode and sets the indices; writing the file is a separate call and has to
  // follow it to see the new values.
  ASSERT_TRUE(modes.writeLauncherConfig());

  const std::string text = folder_.read("system/launcher_config.xml");
  // The names are written in lower case, although the file read above had them in capitals.
  EXPECT_NE(text.find("<integer name=\"is_full_screen\" value=\"1\" />"), std::string::npos);
  EXPECT_NE(text.find("<integer name=\"resolution_index_fullscreen\" value=\"3\" />"),
            std::string::npos);
  // No windowed index was ever kept, and this is written as -1, which reads back as none.
  EXPECT_NE(text.find("<integer name=\"resolution_index_windowed\" value=\"-1\" />"),
            std::string::npos);
  const orvix::kernel::CoreConfig saved = savedFile();
  // Stops the test on a lost variable, because the string comparison that follows needs a real
  // pointer.
  ASSERT_NE(saved.getStringVar("launcher_skin"), nullptr);
  EXPECT_STREQ(saved.getStringVar("launcher_skin"), "blue");
  EXPECT_EQ(saved.getIntegerVar("update_channel"), 4);
  // Only the variable's presence is checked, not the text of its value, whose number format is
  // left open.
  EXPECT_NE(text.find("<float name=\"ui_scale\""), std::string::npos);

  // Read back, the page starts from what it wrote.
  DisplayModes again =
      page({mode(2560, 1440), mode(1920, 1080), mode(1680, 1050), mode(1600, 900)}, kDesktop1920);
  again.readLauncherConfig();
  EXPECT_FALSE(again.windowedChecked());
  // The full-screen flag in the file makes the kept full-screen index the current one, without any
  // switch of the window.
  EXPECT_EQ(again.currentModeIndex(), 3);
  EXPECT_EQ(again.resolutionLabel(), "1600*900");
}

// A window that refuses the switch keeps its mode: so do the page and the
// launcher file.
TEST_F(DisplayModesTest, ARefusedSwitchChangesNothingAndSaysSo) {
  writeLauncherFile(
      "<integer name=\"RESOLUTION_INDEX_WINDOWED\" value=\"1\" />"
      "<integer name=\"RESOLUTION_INDEX_FULLSCREEN\" value=\"2\" />");
  DisplayModes modes = page({mode(1920, 1080), mode(1600, 900), mode(1280, 720)}, kDesktop1920);
  modes.readLauncherConfig();
  // Width 0 takes the current mode, here the kept windowed index 1, so the page holds a working
  // 1600x900 window before the refusals begin.
  ASSERT_TRUE(modes.selectResolution(0, 0, 0, true));
  // Set only now, so that the first switch succeeds and there is a state to return to.
  window_.refuse = true;
  modes.toggleWindowed(true);
  modes.onResolutionChosen(0);
  modes.save();
  // The hint names the size that was refused, not the one the window keeps.
  EXPECT_EQ(window_.hints, std::vector<std::string>{"1920x1080"});
  EXPECT_TRUE(modes.windowed());
  // The pending mode goes back as well; if it stayed at full screen, the next save would try the
  // refused switch again.
  EXPECT_TRUE(modes.pendingWindowed());
  EXPECT_TRUE(modes.windowedChecked());
  EXPECT_EQ(modes.currentModeIndex(), 1);
  EXPECT_EQ(modes.currentMode(), (ScreenMode{1600, 900, 32}));
  EXPECT_EQ(modes.resolutionLabel(), "1600*900");
  EXPECT_EQ(modes.windowedModeIndex(), 1);
  // Still the index from the file: the refused choice 0 must not be kept, or the next toggle would
  // lead to it.
  EXPECT_EQ(modes.fullscreenModeIndex(), 2);

  ASSERT_TRUE(modes.writeLauncherConfig());
  const orvix::kernel::CoreConfig saved = savedFile();
  // The file agrees with the window: not full screen, and the old indices. The names are found in
  // capitals although they are written in lower case, so the lookup ignores case.
  EXPECT_EQ(saved.getIntegerVar("IS_FULL_SCREEN"), 0);
  EXPECT_EQ(saved.getIntegerVar("RESOLUTION_INDEX_FULLSCREEN"), 2);
}

}  // namespace
