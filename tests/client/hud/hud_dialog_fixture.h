/*
 * Gives dialog tests a running GUI and small layouts to load. The layout functions only return
 * text; a test stores it with writeLayout in the folder mounted as the GUI folder, and only then
 * can a dialog find it. SetUp points the loading hooks and load counters at members of the
 * fixture, so a test steers the dialogs by setting fields and reads back what they asked for.
 * TearDown undoes this in order and compares the live object count with the one from the start, so
 * a derived fixture must release its own nodes before calling it.
 */
#pragma once
// Fixture of the common dialogs' tests: the kernel with the widget classes
// and the first style fixture, the GUI manager at 640 x 480, one folder
// mounted as the engine's GUI folder ("/data/gui") for the layouts and one
// at "/data/config" for the data
// files, the log captured, the loading screen's hooks recording what it
// asks, and the background loader's counters set by the test. At the end
// every dialog is destroyed and no widget is left alive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "client/hud/common/input_box.h"
#include "client/hud/common/loading_screen.h"
#include "client/hud/common/msgbox_cancel.h"
#include "client/hud/common/res_load_status.h"
#include "client/hud/common/resurrection_dialogs.h"
#include "client/hud/common/timed_dialogs.h"
#include "client/hud/common/wait_dialog.h"
#include "orvix/engine/config.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/data_config_mount.h"
#include "support/gui_test_fixture.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"

namespace hud_tests {

using orvix::test::LayoutControl;

// What the loading screen asked of its hooks.
struct LoadingRecord {
  int frames = 0;
  // Both answer and record: setting the volume overwrites it, so the next read returns the value
  // last set. The list below keeps every value in order, which shows a volume that was lowered and
  // then restored.
  float volume = 0.75f;
  std::vector<float> volumesSet;
  int worldMapHides = 0;
  int soundRestores = 0;
  bool cartoon = false;
  // Returned for every random request, whatever count was asked for; the counts themselves are
  // recorded below. The test has to keep it below the count it expects.
  uint32_t nextRandom = 0;
  std::vector<uint32_t> randomCounts;
  // Handed out as a bare pointer, so the text a test puts here must live as long as the loading
  // screen may ask for it.
  const char* picture = nullptr;
};

// Rectangles are given as left, top, width and height. Each control's name begins with its
// window's name, as in the other layouts here.
inline std::string LoadingLayout() {
  LayoutControl window{"window", "loading", {0, 0, 640, 480}, {}, "", "default"};
  window.children.push_back({"label", "loading.text", {20, 420, 600, 20}, {}, "", ""});
  window.children.push_back({"progressbar", "loading.process", {20, 450, 600, 12}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string ResLoadStatusLayout() {
  LayoutControl window{"window", "resloadstatus", {500, 440, 130, 30}, {}, "", "default"};
  window.children.push_back({"progressbar", "resloadstatus.process", {4, 4, 80, 12}, {}, "", ""});
  window.children.push_back({"label", "resloadstatus.label", {88, 4, 40, 20}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string MsgboxCancelLayout() {
  LayoutControl window{"window", "msgbox_cancel", {200, 200, 240, 100}, {}, "", "default"};
  window.children.push_back(
      {"label", "msgbox_cancel.label.message", {10, 10, 220, 40}, {}, "", ""});
  window.children.push_back(
      {"button", "msgbox_cancel.button.cancel", {80, 60, 80, 24}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string CountLayout() {
  LayoutControl window{"window", "dlgcount", {200, 100, 240, 60}, {}, "", "default"};
  window.children.push_back({"label", "dlgcount.label.message", {10, 10, 180, 20}, {}, "", ""});
  window.children.push_back({"label", "dlgcount.label.count", {190, 10, 40, 20}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string MessageLayout() {
  LayoutControl window{"window", "message_on_user", {120, 200, 400, 30}, {}, "", "default"};
  return orvix::test::WriteAttributeLayout({window});
}

// Three rows, 28 pixels apart, at 4, 32 and 60. Each has a cell and two labels of 12 pixels one
// above the other, and the row number ends the control's name. The last row ends at 84, inside the
// window's height of 90.
inline std::string TimerLayout() {
  LayoutControl window{"window", "timer", {500, 100, 130, 90}, {}, "", "default"};
  for (int row = 0; row < 3; ++row) {
    const std::string n = std::to_string(row);
    const int y = 4 + row * 28;
    window.children.push_back({"cell", "timer.cell." + n, {4, y, 24, 24}, {}, "", ""});
    window.children.push_back({"label", "timer.lbl.time." + n, {32, y, 90, 12}, {}, "", ""});
    window.children.push_back({"label", "timer.lbl.desc." + n, {32, y + 12, 90, 12}, {}, "", ""});
  }
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string WaitLayout() {
  LayoutControl window{"window", "wait", {220, 380, 200, 24}, {}, "", "default"};
  window.children.push_back({"progressbar", "wait.bar", {4, 4, 192, 16}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

// Three choices under a line for the time. The buttons are 20 high and 24 apart, so the last ends
// at 108 of the window's 120.
inline std::string ResurrentSelectLayout() {
  LayoutControl window{"window", "relive_select", {220, 160, 200, 120}, {}, "", "default"};
  window.children.push_back({"label", "relive_select.label.time", {10, 10, 180, 20}, {}, "", ""});
  window.children.push_back({"button", "relive_select.button.soul", {10, 40, 180, 20}, {}, "", ""});
  window.children.push_back(
      {"button", "relive_select.button.replace", {10, 64, 180, 20}, {}, "", ""});
  window.children.push_back(
      {"button", "relive_select.button.skill", {10, 88, 180, 20}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string ReturnResurrentPointLayout() {
  LayoutControl window{"window", "return_resurrent_point", {220, 160, 200, 40}, {}, "", "default"};
  window.children.push_back(
      {"button", "return_resurrent_point.button.return", {10, 10, 180, 20}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

class HudDialogTest : public ::testing::Test {
 public:
  void SetUp() override {
    orvix::test::StartGuiKernel();
    // The factory belongs to the kernel server, so it can be fetched only after the kernel has
    // been started.
    factory_ = q5Kernel_GetKernelServer()->GetFactory();
    // Counted before any dialog or widget is made, since TearDown expects to come back to exactly
    // this number.
    liveAtStart_ = factory_->GetLiveObjectCount();
    const int32_t screen[4] = {0, 0, 640, 480};
    orvix::engine::GUIManager::instance().setRect(screen);
    // The folders have to exist on disk before they are mounted.
    std::filesystem::create_directories(gui());
    std::filesystem::create_directories(config());
    mount_ = std::make_unique<orvix::test::DataConfigMount>(config());
    ASSERT_TRUE(mount_->mounted());
    q5Kernel_CreateDirectory("/data/gui");
    // Layouts are looked up under the engine's configured GUI path. If that differed from the
    // mount point, dialogs would silently miss the files written by the test, so SetUp stops here.
    ASSERT_EQ(orvix::engine::Config::instance().getGuiPath(), "/data/gui/");
    ASSERT_TRUE(q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, gui().c_str()));
    client::hud::LoadingServices services;
    // The hooks capture this fixture, so they must not outlive it; TearDown replaces them with
    // empty ones.
    services.renderFrame = [this] { ++record.frames; };
    services.masterVolume = [this] { return record.volume; };
    services.setMasterVolume = [this](float volume) {
      record.volume = volume;
      record.volumesSet.push_back(volume);
    };
    services.cartoonPlaying = [this] { return record.cartoon; };
    services.hideWorldMap = [this] { ++record.worldMapHides; };
    services.loadingPicture = [this](int32_t) { return record.picture; };
    services.random = [this](uint32_t count) {
      record.randomCounts.push_back(count);
      return record.nextRandom;
    };
    client::hud::SetLoadingServices(std::move(services));
    client::hud::DlgResLoadStatus::setCounts([this](uint32_t& requested, uint32_t& finished) {
      // Counts how often the status window asks, so a test can tell a read from a value that
      // merely stayed the same.
      ++countReads;
      requested = requestedLoads;
      finished = finishedLoads;
    });
  }

  void TearDown() override {
    // A dialog without its layout is in no manager list: it goes by its
    // destroy.
    client::hud::CLoading::destroy();
    client::hud::DlgResLoadStatus::destroy();
    client::hud::CInputBox::destroy();
    client::hud::Msgbox_Cancel::destroy();
    client::hud::CDlgCount::destroy();
    client::hud::DlgMessageOnUser::destroy();
    client::hud::DlgTimer::destroy();
    client::hud::DlgWait::destroy();
    client::hud::DlgResurrentSelect::destroy();
    client::hud::DlgReturnResurrentPoint::destroy();
    // Removes the dialogs that the manager still lists, after the named ones have gone by their
    // own destroy. All this happens while the hooks and the GUI manager are still there.
    orvix::engine::CDlgMgr::instance().destroyAll();
    client::hud::SetLoadingServices({});
    client::hud::DlgResLoadStatus::setCounts(nullptr);
    client::hud::ClearLoadingTips();
    orvix::engine::GUIManager::destroyInstance();
    // Unmounted here because the folder behind it is deleted when the fixture is destroyed.
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    mount_.reset();
    EXPECT_EQ(orvix::engine::CDlgMgr::instance().dialogCount(), 0u);
    // Holds only if the dialogs and the GUI manager are gone, so it comes last. A failure means
    // some object made during the test is still referenced.
    EXPECT_EQ(factory_->GetLiveObjectCount(), liveAtStart_) << "widgets left alive";
  }

  std::string gui() const { return folder_.root() + "/gui"; }
  std::string config() const { return folder_.root() + "/config"; }
  void writeLayout(const std::string& name, const std::string& text) {
    // Binary mode keeps the text byte for byte on every platform. Writing the same name again
    // replaces the file.
    std::ofstream(gui() + "/" + name, std::ios::binary) << text;
  }
  void writeData(const std::string& name, const std::string& text) {
    std::ofstream(config() + "/" + name, std::ios::binary) << text;
  }

  // The Error lines that hold every one of the texts.
  int errorLines(std::initializer_list<std::string> texts) const {
    int lines = 0;
    for (const std::string& line : log.errorMessages()) {
      bool all = true;
      // Plain substring search, case included. All the texts must be in one line, not spread over
      // several, and an empty list would count every error line.
      for (const std::string& text : texts) all = all && line.find(text) != std::string::npos;
      if (all) ++lines;
    }
    return lines;
  }

  // The loader's counters as the status window reads them.
  uint32_t requestedLoads = 0;
  uint32_t finishedLoads = 0;
  int countReads = 0;
  LoadingRecord record;
  orvix::test::CaptureAppender log;

 private:
  // Declared before the mount, so it is destroyed after it and the folder outlasts the mount that
  // uses it.
  orvix::test::TempDir folder_;
  std::unique_ptr<orvix::test::DataConfigMount> mount_;
  orvix::kernel::q5ObjectFactory* factory_ = nullptr;
  size_t liveAtStart_ = 0;
};

}  // namespace hud_tests
