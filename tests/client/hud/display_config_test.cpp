// The display page on its layout with recording sinks: each setting's
// effect, the live controls put back by "back", the GUI scale only on a
// click or a save, the presets and their detection, the clamped reading and
// the writing of "displayconfig", the save's steps, the window state taken
// on show, the resolution menu and the window-mode toggle.
#include "client/hud/settings/display_config.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hud_dialog_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/engine/gui/popup_menu_dialog.h"
#include "recording_display_sinks.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace hud_tests {
namespace {

using client::hud::CDlgSystem_DisplayConfig;
using orvix::engine::GUI_checkbox;
using orvix::engine::GUI_scrollbar;
using DisplayPage = CDlgSystem_DisplayConfig;

// Builds the page's layout in memory, with the control names the page looks up. The strings here
// must match those in box(), bar() and the findCtrl calls of the tests, because a control missing
// from the layout comes back as null.
std::string DisplayConfigLayout() {
  LayoutControl window{"window", "disconfig", {20, 20, 600, 440}, {}, "", "default"};
  // Captures the window by reference, so each call appends a child to the layout that is returned
  // at the end.
  auto add = [&window](const char* type, const std::string& name, int x, int y, int w, int h) {
    window.children.push_back({type, name, {x, y, w, h}, {}, "", ""});
  };
  add("label", "disconfig.statictext.resolution", 10, 10, 100, 20);
  add("button", "disconfig.button.down", 112, 10, 20, 20);
  add("checkbox", "disconfig.checkbox.windowtrue", 140, 10, 16, 16);
  const char* presets[] = {"minqulity", "maxqulity", "userdefine", "sysdefault"};
  for (int i = 0; i < 4; ++i)
    add("checkbox", std::string("disconfig.checkbox.") + presets[i], 200 + 30 * i, 10, 16, 16);
  for (int i = 0; i < DisplayPage::kSettingCount; ++i) {
    // Settings 11 to 18 are on/off boxes and the others are bars. The index also gives the row:
    // setting 10 is a bar at y 40 + 18 * 10 = 220, setting 11 a box at y 238. A setting that
    // changes its kind or its place in kDisplayOptions must change here too.
    const bool box = i >= 11 && i <= 18;
    add(box ? "checkbox" : "scrollbar",
        std::string(box ? "disconfig.checkbox." : "disconfig.scrollbar.") +
            client::config::kDisplayOptions[static_cast<size_t>(i)].name,
        10, 40 + 18 * i, box ? 16 : 200, 16);
  }
  // The names count from 1 while the recorded camera modes count from 0: a click on camera_mode3
  // is saved as "camera 2".
  for (int i = 1; i <= 4; ++i)
    add("checkbox", "disconfig.checkbox.camera_mode" + std::to_string(i), 300 + 30 * i, 60, 16, 16);
  add("button", "disconfig.button.save", 400, 400, 60, 24);
  add("button", "disconfig.button.back", 470, 400, 60, 24);
  return orvix::test::WriteAttributeLayout({window});
}

namespace pw = platform::window;

class DisplayConfigTest : public HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    writeLayout("systemDisplayConfig.xml", DisplayConfigLayout());
    client::hud::DisplayModeServices modes;
    // Three modes that all pass the list's rules, so an index in the tests is an index here: 0 is
    // 1920x1080, 1 is 1600x900 and 2 is 1280x720.
    modes.enumerateModes = [] {
      return std::vector<pw::DisplayMode>{
          {1920, 1080, 60, 24, 4}, {1600, 900, 60, 24, 4}, {1280, 720, 60, 24, 4}};
    };
    // The desktop has the size of mode 0, which makes that mode the nearest one when no index is
    // kept.
    modes.desktopMode = [](pw::DisplayMode* out) {
      *out = {1920, 1080, 60, 24, 4};
      return true;
    };
    // Records size and flags and leaves out colour, depth and stencil bits. In the expected
    // strings the last number is 1 for full screen and 2 for a window, as in "switch 1280x720 2".
    modes.setDisplayMode = [this](int w, int h, int, int, int, uint32_t flags) {
      sinks_.add("switch " + std::to_string(w) + "x" + std::to_string(h) + " " +
                 std::to_string(flags));
      return true;
    };
    // Reads window_ when called, not now, so a test may assign another state after SetUp and the
    // page will see it.
    modes.windowState = [this] { return window_; };
    modes.showInvalidResolution = [](int, int) {};
    // Keeps the launcher file in the temporary folder, so that a save in one test cannot reach
    // another test's start.
    modes.launcherFile = folder_.file("system/launcher_config.xml");
    // Must come before the first Instance(), since the page made there works on these services.
    DisplayPage::setServices(&sinks_, modes);
  }
  // The page goes first, while its sinks are still installed. Then the pointer to sinks_ is taken
  // back, because sinks_ dies with the fixture and the services would otherwise point at a dead
  // object.
  void TearDown() override {
    DisplayPage::destroy();
    orvix::engine::CDlgPopMenu::hide();
    DisplayPage::setServices(nullptr, {});
    HudDialogTest::TearDown();
  }

  // Makes the page on the first call of a test and drops what was recorded while making it, so
  // exact comparisons of calls start from an empty list. Anything the page should find at its
  // creation must be set before this.
  DisplayPage* page() {
    DisplayPage* page = DisplayPage::Instance();
    sinks_.calls.clear();
    return page;
  }
  template <class T>
  T* control(DisplayPage* page, const std::string& name) {
    // Null both when the name is unknown and when the control is of another type, so a wrong
    // layout shows up as a null pointer in the test.
    return dynamic_cast<T*>(page->findCtrl(name.c_str()));
  }
  GUI_checkbox* box(DisplayPage* page, const std::string& name) {
    return control<GUI_checkbox>(page, "disconfig.checkbox." + name);
  }
  GUI_scrollbar* bar(DisplayPage* page, const std::string& name) {
    return control<GUI_scrollbar>(page, "disconfig.scrollbar." + name);
  }
  // Hands the event straight to the page, past the GUI's own dispatch. The widget's state is not
  // touched, so a test first sets the position or the check and then sends the event. The tests
  // expect 2 for an event the page has handled.
  int32_t send(DisplayPage* page, orvix::engine::Widget* widget, int32_t type) {
    orvix::engine::GUIEvent event;
    event.type = type;
    event.widget = widget;
    return page->ProcessMsg(&event);
  }
  int32_t click(DisplayPage* page, orvix::engine::Widget* widget) {
    return send(page, widget, orvix::engine::kEventClick);
  }
  // The checked one of the four preset boxes ("" when none or several).
  std::string checkedPreset(DisplayPage* page) {
    std::string checked;
    for (const char* name : {"minqulity", "maxqulity", "userdefine", "sysdefault"}) {
      if (!box(page, name)->isChecked()) continue;
      // A second checked box ends the search with the same answer as none, so a name is returned
      // only when exactly one box is checked.
      if (!checked.empty()) return "";
      checked = name;
    }
    return checked;
  }

  RecordingDisplaySinks sinks_;
  // Width, height and whether it is full screen: by default a 1600x900 window.
  client::hud::WindowState window_{1600, 900, false};
  orvix::test::TempDir folder_;
};

TEST_F(DisplayConfigTest, EachSettingReachesItsEffect) {
  DisplayPage* p = page();
  // Some results show the scale of a setting: cpu sleeps 21 - value, so 20 gives 1 and 0 gives 21,
  // and the view distance is 150 + 15 * value, so 5 gives 225. An empty list means that no sink
  // may be called, as for index -1.
  const struct {
    int index;
    int value;
    std::vector<std::string> calls;
  } cases[] = {
      {0, 5, {"lod 30"}},
      {1, 10, {"anim 60"}},
      {2, 5, {"cache 0"}},  // base and step 0: the cache stays off
      {2, 3, {"cache 0"}},
      {3, 20, {"sleep 1"}},
      {3, 0, {"sleep 21"}},
      {4, 5, {"far 225"}},
      {5, 0, {}},  // the device's level already
      {5, 2, {"multisample 2"}},
      {6, 16, {"cull 48", "grass 192"}},
      {7, 1, {"texture 0"}},
      {8, 0, {"roletexture 1"}},
      {9, 3, {"density 0.8"}},
      {10, 1, {"RenderQuality 1", "polyshadow on"}},
      {10, 2, {"RenderQuality 2", "polyshadow off"}},
      {11, 1, {"hqshadow on"}},
      {12, 1, {"water refl_refr"}},
      {12, 0, {"water normalmap"}},  // kept render quality 1
      {13, 1, {"bloom on"}},
      {15, 1, {"PostEffectDoF on"}},
      {16, 1, {"paths on"}},
      {16, 0, {"paths off"}},
      {17, 1, {}},  // stored, without effect
      {18, 0, {"PostEffectVolumnLight off"}},
      {19, 4, {"guiscale 1"}},
      {20, 1, {}},
      {-1, 1, {}},
  };
  for (const auto& c : cases) {
    sinks_.calls.clear();
    // Applies the value without keeping it. That is why water reflection 0 still gives "normalmap"
    // after the rows that applied render quality 2: the kept quality remains 1.
    p->applySetting(c.index, c.value);
    EXPECT_EQ(sinks_.calls, c.calls) << "setting " << c.index << " value " << c.value;
  }
}

TEST_F(DisplayConfigTest, TheSoulEffectFollowsTheDeadPlayerOnlyInGame) {
  DisplayPage* p = page();
  // Stage 4 counts as in game. There the effect is added only for a dead player with the setting
  // on, and removed otherwise; at stage 3 neither call is made, even for a dead player.
  const struct {
    int stage;
    bool dead;
    int value;
    std::vector<std::string> calls;
  } cases[] = {
      {4, true, 1, {"soul add"}},
      {4, false, 1, {"soul remove"}},
      {4, true, 0, {"soul remove"}},
      {3, true, 1, {}},
  };
  for (const auto& c : cases) {
    sinks_.calls.clear();
    // Stage and death are set before the call, because the effect is decided while the setting is
    // applied.
    sinks_.stage = c.stage;
    sinks_.dead = c.dead;
    p->applySetting(DisplayPage::kDeadEffect, c.value);
    EXPECT_EQ(sinks_.calls, c.calls) << c.stage << " " << c.dead << " " << c.value;
  }
}

TEST_F(DisplayConfigTest, AMovedBarActsAtOnceAndBackPutsTheKeptValueBack) {
  DisplayPage* p = page();
  p->Show(true, false);
  bar(p, "viewdis")->setPosition(8, false, false);
  EXPECT_EQ(send(p, bar(p, "viewdis"), orvix::engine::kEventScroll), 2);
  // The exact comparison shows that neither showing the page nor setting the position recorded
  // anything: the one call comes from the scroll event, with 150 + 15 * 8 = 270.
  EXPECT_EQ(sinks_.calls, std::vector<std::string>{"far 270"});
  EXPECT_EQ(p->settingValue(DisplayPage::kViewDistance), 5) << "kept only by save";

  sinks_.calls.clear();
  EXPECT_EQ(click(p, p->findCtrl("disconfig.button.back")), 2);
  EXPECT_FALSE(DisplayPage::isShow());
  // Looks for the one call instead of comparing the whole list, since going back may put other
  // live settings back as well. The kept 5 gives 225 again.
  EXPECT_TRUE(sinks_.has("far 225"));
  EXPECT_EQ(bar(p, "viewdis")->getPosition(), 5);

  // Saved, the moved value stays kept and applied after the hide.
  p->Show(true, false);
  bar(p, "viewdis")->setPosition(9, false, false);
  send(p, bar(p, "viewdis"), orvix::engine::kEventScroll);
  // Drops the "far 285" of the scroll, so the one found below must come from the save or the hide
  // that follows it.
  sinks_.calls.clear();
  EXPECT_EQ(click(p, p->findCtrl("disconfig.button.save")), 2);
  EXPECT_FALSE(DisplayPage::isShow());
  EXPECT_EQ(p->settingValue(DisplayPage::kViewDistance), 9);
  EXPECT_TRUE(sinks_.has("far 285"));
  // Hiding puts the kept values back, so the save must keep the new value before it hides the
  // page; in the other order 225 would be applied here.
  EXPECT_FALSE(sinks_.has("far 225"));
}

TEST_F(DisplayConfigTest, TheGuiScaleChangesOnlyOnAClickOrASave) {
  DisplayPage* p = page();
  p->Show(true, false);
  GUI_scrollbar* scale = bar(p, "guiscale");
  scale->setPosition(6, false, false);
  EXPECT_EQ(send(p, scale, orvix::engine::kEventScroll), 2);
  EXPECT_FALSE(sinks_.hasPrefix("guiscale")) << "a drag changes nothing";
  // The click on the bar applies the position the drag left: 0.8 + 0.05 * 6 = 1.1. Position 4 is
  // the normal size, 1.
  EXPECT_EQ(click(p, scale), 2);
  EXPECT_EQ(sinks_.calls, std::vector<std::string>{"guiscale 1.1"});

  scale->setPosition(2, false, false);
  send(p, scale, orvix::engine::kEventScroll);
  sinks_.calls.clear();
  // No click came after the second drag, so the save itself must take position 2 from the bar: 0.8
  // + 0.05 * 2 = 0.9.
  p->save();
  EXPECT_TRUE(sinks_.has("guiscale 0.9"));
}

TEST_F(DisplayConfigTest, ThePresetBoxShowsWhatTheKeptValuesMatch) {
  // An attribute left out leaves its setting at the default, so the empty row is the system
  // default, and "lod=7" alone is enough to match no preset and fall to the user's own.
  const struct {
    const char* attributes;  // name=value pairs of "displayconfig"
    int preset;
    const char* box;
  } cases[] = {
      {"", DisplayPage::kSystemDefault, "sysdefault"},
      {"guiscale=9", DisplayPage::kSystemDefault, "sysdefault"},  // the scale takes no part
      {"lod=10 opti_anim=10 rescache=5 viewdis=10 antialias=8 culldis=32 effectdensity=5 "
       "renderquality=2 highqualityshadow=1 waterreflect=1 bloom=1 deadeffect=1 dof=1 "
       "camerapath=1 volumnlight=1",
       DisplayPage::kMaximum, "maxqulity"},
      {"lod=0 opti_anim=0 viewdis=0 culldis=0 tex_detail=0 roletex_detail=0 effectdensity=0 "
       "renderquality=0 catoon=0",
       DisplayPage::kMinimum, "minqulity"},
      {"lod=7", DisplayPage::kUserDefined, "userdefine"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    // Each row gets a page of its own, destroyed at the end of the loop; otherwise values read for
    // one row would stay for attributes the next one leaves out.
    DisplayPage* p = page();
    TiXmlElement element("displayconfig");
    std::string pairs = c.attributes;
    for (size_t at = 0; at < pairs.size();) {
      // For the last pair find() returns npos, which min() cuts to the string's length. "lod=7"
      // gives end 5, the name "lod" and the value "7", and then at = 6 ends the loop. An empty
      // string never enters it.
      const size_t end = std::min(pairs.find(' ', at), pairs.size());
      const std::string pair = pairs.substr(at, end - at);
      const size_t equals = pair.find('=');
      element.SetAttribute(pair.substr(0, equals).c_str(), pair.substr(equals + 1).c_str());
      at = end + 1;
    }
    p->readConfig(&element);
    EXPECT_EQ(checkedPreset(p), c.box);
    EXPECT_EQ(p->detectPreset(), c.preset);
    DisplayPage::destroy();
  }
}

TEST_F(DisplayConfigTest, ReadingClampsEachValueAndSkipsWhatIsNotANumber) {
  // Set before the page is made, so the page finds a device with 4 levels from the start.
  sinks_.levels = 4;  // the device's multisample levels
  DisplayPage* p = page();
  TiXmlElement element("displayconfig");
  // One attribute for each way of reading: 25 is cut to the maximum 20, 12 to the device's 4 and
  // -3 to 0, while "far" and "20x" are no numbers.
  element.SetAttribute("cpu", "25");
  element.SetAttribute("antialias", "12");
  element.SetAttribute("lod", "-3");
  element.SetAttribute("viewdis", "far");
  element.SetAttribute("culldis", "20x");
  element.SetAttribute("catoon", "0");
  p->readConfig(&element);
  EXPECT_EQ(p->settingValue(DisplayPage::kCpu), 20);
  EXPECT_EQ(p->settingValue(DisplayPage::kAntialias), 4);
  EXPECT_EQ(p->settingMaximum(DisplayPage::kAntialias), 4);
  EXPECT_EQ(bar(p, "antialias")->getMax(), 4);
  EXPECT_EQ(p->settingValue(0), 0);
  EXPECT_EQ(p->settingValue(DisplayPage::kViewDistance), 5) << "not a number: missing";
  // Setting 6 is "culldis": the digits at the front of "20x" are not used, and the default 16
  // stays.
  EXPECT_EQ(p->settingValue(6), 16);
  EXPECT_EQ(bar(p, "cpu")->getPosition(), 20);
  // Reading also applies the values, and in their clamped form: 21 - 20 = 1 for cpu, not the
  // result of 25.
  EXPECT_TRUE(sinks_.has("sleep 1"));
  EXPECT_TRUE(sinks_.has("multisample 4"));

  TiXmlElement written("displayconfig");
  p->writeConfig(&written);
  const struct {
    const char* name;
    int value;
  } expected[] = {{"lod", 0},     {"cpu", 20},   {"antialias", 4},
                  {"viewdis", 5}, {"catoon", 0}, {"guiscale", 4}};
  for (const auto& e : expected) {
    // Starts at a value no setting takes, so an attribute that was not read cannot pass for a
    // written one.
    int value = -1;
    ASSERT_EQ(written.QueryIntAttribute(e.name, &value), TIXML_SUCCESS) << e.name;
    EXPECT_EQ(value, e.value) << e.name;
  }
  int count = 0;
  // An element holds an attribute name only once, so this count shows that each setting is
  // written, including those the element read above did not have.
  for (const TiXmlAttribute* a = written.FirstAttribute(); a != nullptr; a = a->Next()) ++count;
  EXPECT_EQ(count, DisplayPage::kSettingCount);
}

TEST_F(DisplayConfigTest, TheLowestRenderQualityUnchecksTwoBoxesWithoutApplyingThem) {
  DisplayPage* p = page();
  // Checked without an event, so the boxes differ from the kept values and nothing has been
  // applied for them yet.
  box(p, "highqualityshadow")->setChecked(true);
  box(p, "waterreflect")->setChecked(true);
  sinks_.calls.clear();
  bar(p, "renderquality")->setPosition(0, false, false);
  send(p, bar(p, "renderquality"), orvix::engine::kEventScroll);
  // The list holds no call for shadow or water: the two boxes are only unchecked on the page.
  // Polygon shadows are on for qualities 0 and 1 and off for 2.
  EXPECT_EQ(sinks_.calls, (std::vector<std::string>{"RenderQuality 0", "polyshadow on"}));
  EXPECT_FALSE(box(p, "highqualityshadow")->isChecked());
  EXPECT_FALSE(box(p, "waterreflect")->isChecked());
  EXPECT_EQ(p->settingValue(DisplayPage::kHighQualityShadow), 0);
  EXPECT_EQ(p->settingValue(DisplayPage::kRenderQuality), 1) << "kept only by save";
}

TEST_F(DisplayConfigTest, SaveKeepsTheControlsAndRunsItsStepsInOrder) {
  window_ = {1600, 900, false};
  DisplayPage* p = page();
  p->Show(true, false);
  box(p, "camera_mode3")->setChecked(true);
  EXPECT_EQ(click(p, box(p, "camera_mode3")), 2);
  // The camera boxes act as one choice: a click on one unchecks the others.
  EXPECT_FALSE(box(p, "camera_mode1")->isChecked());
  box(p, "bloom")->setChecked(true);
  // Picks 1280x720 as the menu would. The switch is left to the save.
  p->modes().onResolutionChosen(2);
  sinks_.calls.clear();
  EXPECT_TRUE(p->save());
  EXPECT_EQ(p->settingValue(13), 1);
  // Camera, mode, scale, then the preset's re-application, the file, the
  // script.
  std::vector<std::string> steps;
  // Keeps only the calls whose order matters here, in the order they came; rfind with position 0
  // tests for a prefix. The many calls of the single settings would make the list depend on things
  // this test is not about.
  for (const std::string& call : sinks_.calls)
    if (call.rfind("camera", 0) == 0 || call.rfind("switch", 0) == 0 ||
        call.rfind("guiscale", 0) == 0 || call == "save config" || call == "onDisplayConfigSave")
      steps.push_back(call);
  EXPECT_EQ(steps, (std::vector<std::string>{"camera 2", "switch 1280x720 2", "guiscale 1",
                                             "guiscale 1", "save config", "onDisplayConfigSave"}));
  // Bloom is now on, which the system default does not have, so the re-detected preset is the
  // user's own.
  EXPECT_EQ(checkedPreset(p), "userdefine");
  EXPECT_EQ(p->findCtrl("disconfig.statictext.resolution")->getCaption(), "1280*720");
}

TEST_F(DisplayConfigTest, ShowingTakesTheWindowsStateAndTheKeptCameraMode) {
  // Set before Show, which takes size and window mode from the window and not from what the page
  // held before.
  window_ = {1920, 1080, true};
  sinks_.camera = 1;
  DisplayPage* p = page();
  p->Show(true, false);
  EXPECT_FALSE(box(p, "windowtrue")->isChecked());
  EXPECT_EQ(p->findCtrl("disconfig.statictext.resolution")->getCaption(), "1920*1080");
  EXPECT_TRUE(box(p, "camera_mode2")->isChecked());
  EXPECT_FALSE(box(p, "camera_mode1")->isChecked());

  // The windowed box asks; nothing switches before "save".
  box(p, "windowtrue")->setChecked(true);
  EXPECT_EQ(click(p, box(p, "windowtrue")), 2);
  EXPECT_TRUE(p->modes().pendingWindowed());
  EXPECT_FALSE(sinks_.hasPrefix("switch"));
  p->save();
  // No kept windowed index: the mode nearest to the desktop, its own size.
  EXPECT_TRUE(sinks_.has("switch 1920x1080 2"));
}

TEST_F(DisplayConfigTest, TheResolutionMenuListsTheModesAndItsChoiceWaitsForSave) {
  DisplayPage* p = page();
  p->Show(true, false);
  EXPECT_EQ(click(p, p->findCtrl("disconfig.button.down")), 2);
  ASSERT_TRUE(orvix::engine::CDlgPopMenu::isShown());
  // All three modes of the fixture pass the rules, so the menu has one item for each.
  EXPECT_EQ(orvix::engine::CDlgPopMenu::instance()->items().size(), 3u);
  EXPECT_FALSE(sinks_.hasPrefix("switch"));
  p->modes().onResolutionChosen(1);
  EXPECT_EQ(p->modes().chosenModeIndex(), 1);
  EXPECT_FALSE(sinks_.hasPrefix("switch"));
}

TEST_F(DisplayConfigTest, WithoutAnyOfferedModeNoMenuOpens) {
  client::hud::DisplayModeServices none;
  // A mode of 640x480 in 16 bits is too small and has too few colour bits, so the offered list
  // ends up empty.
  none.enumerateModes = [] { return std::vector<pw::DisplayMode>{{640, 480, 60, 16, 2}}; };
  none.desktopMode = [](pw::DisplayMode* out) {
    *out = {640, 480, 60, 16, 2};
    return true;
  };
  // Replaces the fixture's services before the page exists. Only the two functions the list needs
  // are set, so this test must not go on to a switch.
  DisplayPage::setServices(&sinks_, none);
  orvix::test::CaptureAppender log;
  DisplayPage* p = page();
  // The resolution label leads to the menu as the button does, and its click counts as handled
  // even when no menu opens.
  EXPECT_EQ(click(p, p->findCtrl("disconfig.statictext.resolution")), 2);
  EXPECT_FALSE(orvix::engine::CDlgPopMenu::isShown());
  EXPECT_TRUE(log.contains("no display mode passes the list's rules"));
}

TEST_F(DisplayConfigTest, TheWindowModeToggleSavesAtOnce) {
  window_ = {1600, 900, false};
  DisplayPage* p = page();
  EXPECT_TRUE(p->isGameWindowed());
  p->changeGameWindowed();  // the page is not shown: the window's state first
  EXPECT_FALSE(p->isGameWindowed());
  // No full-screen index is kept, so the mode nearest to the desktop is taken: 1920x1080, with
  // flag 1 for full screen. Neither a click nor a call of save() was needed.
  EXPECT_TRUE(sinks_.has("switch 1920x1080 1"));
  EXPECT_TRUE(sinks_.has("save config"));
  EXPECT_FALSE(box(p, "windowtrue")->isChecked());
}

}  // namespace
}  // namespace hud_tests
