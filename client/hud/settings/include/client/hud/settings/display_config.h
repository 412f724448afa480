#pragma once
// CDlgSystem_DisplayConfig ("systemDisplayConfig.xml"): the system menu's
// display page. Twenty settings as scroll bars and check boxes, each an
// integer 0..maximum whose effect is base + step × value; four quality
// presets, four camera modes, the windowed box and the resolution menu
// (display_modes.h). A setting lives on three levels: the control, the
// engine (applySetting, through DisplaySinks) and the kept value. Moving a
// control changes the first two; "save" keeps the controls; closing the page
// any other way puts the kept values back. Start-up, the keyboard and the
// scripts use it before it is ever shown. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "client/config/user_settings.h"
#include "client/hud/common/dialog_family.h"
#include "client/hud/settings/display_modes.h"
#include "client/hud/settings/display_sinks.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_scrollbar.h"

class TiXmlElement;

namespace client::hud {

class CDlgSystem_DisplayConfig : public FamilyDialog<CDlgSystem_DisplayConfig> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgSystem_DisplayConfig";
  static constexpr int kSettingCount = config::kDisplayOptionCount;
  static constexpr int kCameraModes = 4;
  // The settings the page's code names.
  enum Setting : int {
    kRescache = 2,
    kCpu = 3,
    kViewDistance = 4,
    kAntialias = 5,
    kRenderQuality = 10,
    kHighQualityShadow = 11,
    kWaterReflect = 12,
    kDeadEffect = 14,
    kGuiScale = 19,
  };
  // detectPreset's answers.
  enum Preset : int { kSystemDefault = 0, kMaximum = 1, kMinimum = 2, kUserDefined = 3 };

  // Where the page's settings take effect and where its modes come from;
  // set by the shell before the page is first made (the sinks may be null:
  // nothing is applied then).
  static void setServices(DisplaySinks* sinks, DisplayModeServices modes);

  ~CDlgSystem_DisplayConfig() override;

  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Showing takes the window's state; hiding without "save" puts the kept
  // values back.
  void Show(bool show, bool withSound) override;

  // The three levels of a setting (an index outside 0..19 does nothing and
  // reads 0; a missing control is skipped and reads 0).
  void setControlValue(int index, int value);
  int controlValue(int index) const;
  void applySetting(int index, int value);
  // Every kept value on its control and in the engine, then detectPreset.
  void applyAllSettings();
  void applyMinimumQuality();
  void applyMaximumQuality();
  void applySystemDefault();
  void applyUserDefined();
  // Runs and checks the preset the kept values of settings 0..18 match, in
  // the order default, maximum, minimum, else the user's own.
  int detectPreset();
  // Keeps the page's state, applies the mode, saves the user settings.
  bool save();

  // The "displayconfig" element: present values clamped to 0..maximum,
  // kept, shown and applied; then the launcher's file; last detectPreset.
  // A value that is not a number counts as missing.
  void readConfig(const TiXmlElement* element);
  // One integer attribute per setting, then the launcher's file.
  void writeConfig(TiXmlElement* element) const;

  // The window mode toggled by key or script, saved at once.
  void changeGameWindowed();
  bool isGameWindowed() const { return modes_.windowedChecked(); }
  // The start-up's window: the kept windowed mode, or the desktop's size.
  void startWindowed();
  // Opens the resolution menu under the label; an empty mode list opens
  // none, with an Info line.
  void openResolutionMenu();

  int settingValue(int index) const;
  int settingMaximum(int index) const;
  // The effective value base + step × value of a setting.
  static float effectiveValue(int index, int value);
  DisplayModes& modes() { return modes_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgSystem_DisplayConfig();

  // The mode state on the windowed box and the resolution label.
  void showModeState();
  void selectCameraBox(int mode);
  void checkPresetBox(orvix::engine::GUI_checkbox* box);
  // Settings 0..18 at the preset's column on their controls and in the
  // engine, and the preset's box checked alone.
  void applyPreset(int preset, orvix::engine::GUI_checkbox* box);
  int settingOf(const orvix::engine::Widget* widget) const;
  int cameraBoxOf(const orvix::engine::Widget* widget) const;

  DisplaySinks* sinks_ = nullptr;
  DisplayModes modes_;
  orvix::utils::AutoRef<orvix::engine::Widget> lblResolution_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnResolutionDown_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> chkWindowed_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> chkMinQuality_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> chkMaxQuality_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> chkUserDefine_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> chkSysDefault_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kSettingCount> settingControls_;
  std::array<orvix::utils::AutoRef<orvix::engine::GUI_checkbox>, kCameraModes> cameraModeBoxes_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnSave_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnBack_;
  std::array<int, kSettingCount> settingValues_{};
  // The values of the default, highest and lowest quality by Preset; the
  // highest are also the maximum of each setting.
  std::array<std::array<int, kSettingCount>, 3> presetColumns_{};
  bool saved_ = false;
};

}  // namespace client::hud
