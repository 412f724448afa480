// The display page: its controls, the settings' three levels, the presets,
// the save and the "displayconfig" element.
#include "client/hud/settings/display_config.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <utility>

#include "client/config/config_document.h"
#include "client/hud/common/dialog_controls.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/engine/gui/popup_menu_dialog.h"
#include "orvix/kernel/logger.h"

namespace client::hud {
namespace {

using config::kDisplayOptions;
using orvix::engine::GUI_checkbox;
using orvix::engine::GUI_scrollbar;
using orvix::engine::Widget;

// Settings 0..18 take part in the presets; the GUI scale keeps its value.
constexpr int kPresetSettings = 19;
// The render quality at which applySetting() turns polygon shadows off; 0 and 1 turn them on.
constexpr int kQualityShadowOff = 2;
// The game stage in which the dead effect may be added or removed.
constexpr int kInGame = 4;

// Handed to a page in its constructor, so setServices() has to run before the page is made. The
// pointer is borrowed and may be null, in which case settings are kept and shown but not applied.
DisplaySinks* g_sinks = nullptr;
DisplayModeServices& modeServices() {
  static DisplayModeServices services;
  return services;
}

// Settings outside 11..18 are scroll bars. The range must agree with the layout and with the
// on/off cases of applySetting().
bool isCheckBoxSetting(int index) { return index >= 11 && index <= 18; }

// The index decides the prefix: setting 3 is looked up as "disconfig.scrollbar." plus its option
// name, setting 12 as "disconfig.checkbox." plus its own.
std::string controlName(int index) {
  return std::string(isCheckBoxSetting(index) ? "disconfig.checkbox." : "disconfig.scrollbar.") +
         kDisplayOptions[static_cast<size_t>(index)].name;
}

}  // namespace

void CDlgSystem_DisplayConfig::setServices(DisplaySinks* sinks, DisplayModeServices modes) {
  g_sinks = sinks;
  modeServices() = std::move(modes);
}

// Fills the three preset columns from the option table and starts the stored values at the system
// default. The anti-aliasing maximum is replaced after the loop, which would otherwise overwrite
// it; std::max keeps a negative count from the device out of the column.
CDlgSystem_DisplayConfig::CDlgSystem_DisplayConfig() : sinks_(g_sinks), modes_(modeServices()) {
  for (size_t i = 0; i < kSettingCount; ++i) {
    presetColumns_[kSystemDefault][i] = kDisplayOptions[i].defaultValue;
    presetColumns_[kMaximum][i] = kDisplayOptions[i].maximum;
    presetColumns_[kMinimum][i] = kDisplayOptions[i].minimum;
  }
  // The device's own number of multisample levels bounds anti-aliasing.
  if (sinks_ != nullptr)
    presetColumns_[kMaximum][kAntialias] = std::max(sinks_->multisampleLevels(), 0);
  settingValues_ = presetColumns_[kSystemDefault];
}

CDlgSystem_DisplayConfig::~CDlgSystem_DisplayConfig() = default;

void CDlgSystem_DisplayConfig::onInitDlg() {
  lblResolution_ = findCtrl("disconfig.statictext.resolution");
  btnResolutionDown_ = findCtrl("disconfig.button.down");
  BindControl(*this, chkWindowed_, "disconfig.checkbox.windowtrue");
  BindControl(*this, chkMinQuality_, "disconfig.checkbox.minqulity");
  BindControl(*this, chkMaxQuality_, "disconfig.checkbox.maxqulity");
  BindControl(*this, chkUserDefine_, "disconfig.checkbox.userdefine");
  BindControl(*this, chkSysDefault_, "disconfig.checkbox.sysdefault");
  for (int i = 0; i < kSettingCount; ++i) {
    Widget* control = findCtrl(controlName(i).c_str());
    // A control of another kind than its setting's counts as absent.
    const bool fits = isCheckBoxSetting(i) ? dynamic_cast<GUI_checkbox*>(control) != nullptr
                                           : dynamic_cast<GUI_scrollbar*>(control) != nullptr;
    settingControls_[static_cast<size_t>(i)] = fits ? control : nullptr;
    // The maximum is set before the position, so that the stored level is not measured against the
    // bar's old range. For anti-aliasing this is the device's limit.
    if (auto* bar = dynamic_cast<GUI_scrollbar*>(settingControls_[static_cast<size_t>(i)].get()))
      bar->setMax(presetColumns_[kMaximum][static_cast<size_t>(i)]);
    setControlValue(i, settingValues_[static_cast<size_t>(i)]);
  }
  // Control names count from 1 and modes from 0: "camera_mode1" is mode 0.
  for (int i = 0; i < kCameraModes; ++i)
    BindControl(*this, cameraModeBoxes_[static_cast<size_t>(i)],
                ("disconfig.checkbox.camera_mode" + std::to_string(i + 1)).c_str());
  btnSave_ = findCtrl("disconfig.button.save");
  btnBack_ = findCtrl("disconfig.button.back");
  // The mode list comes first, because showModeState() takes its label from modes_.
  modes_.buildModeList();
  showModeState();
}

// Turns a level, as stored and shown by the controls, into the number the engine gets. An option
// with base 0.5 and step 0.25 gives 1.0 at level 2.
float CDlgSystem_DisplayConfig::effectiveValue(int index, int value) {
  if (index < 0 || index >= kSettingCount) return 0.0f;
  const config::DisplayOption& option = kDisplayOptions[static_cast<size_t>(index)];
  return option.base + option.step * static_cast<float>(value);
}

// Gives the stored level, not the one a control shows: the two differ while changes on the page
// are unsaved.
int CDlgSystem_DisplayConfig::settingValue(int index) const {
  return index >= 0 && index < kSettingCount ? settingValues_[static_cast<size_t>(index)] : 0;
}

int CDlgSystem_DisplayConfig::settingMaximum(int index) const {
  return index >= 0 && index < kSettingCount ? presetColumns_[kMaximum][static_cast<size_t>(index)]
                                             : 0;
}

// Only moves the control; applying the value is up to the caller. An absent control fails both
// casts, so nothing happens.
void CDlgSystem_DisplayConfig::setControlValue(int index, int value) {
  if (index < 0 || index >= kSettingCount) return;
  Widget* control = settingControls_[static_cast<size_t>(index)].get();
  if (auto* box = dynamic_cast<GUI_checkbox*>(control)) box->setChecked(value != 0);
  if (auto* bar = dynamic_cast<GUI_scrollbar*>(control)) bar->setPosition(value, false, true);
}

// Counterpart of setControlValue(): a check box gives 0 or 1, a bar its position and an absent
// control 0.
int CDlgSystem_DisplayConfig::controlValue(int index) const {
  if (index < 0 || index >= kSettingCount) return 0;
  const Widget* control = settingControls_[static_cast<size_t>(index)].get();
  if (const auto* box = dynamic_cast<const GUI_checkbox*>(control)) return box->isChecked() ? 1 : 0;
  if (const auto* bar = dynamic_cast<const GUI_scrollbar*>(control)) return bar->getPosition();
  return 0;
}

// Sends one level to the engine without touching settingValues_, which is what lets the page
// preview a change and take it back. Most cases use the effective value f; anti-aliasing passes
// the level itself and the check boxes use on.
void CDlgSystem_DisplayConfig::applySetting(int index, int value) {
  if (index < 0 || index >= kSettingCount || sinks_ == nullptr) return;
  DisplaySinks& sinks = *sinks_;
  const float f = effectiveValue(index, value);
  const bool on = value != 0;
  switch (index) {
    case 0: sinks.setCharacterDetail(f); break;
    case 1: sinks.setAnimationOptimisation(f); break;
    // Base and step 0: the cache is always switched off.
    case kRescache: sinks.setResourceCacheLimit(static_cast<int>(f)); break;
    case kCpu: sinks.setFrameSleep(static_cast<int>(f)); break;
    case kViewDistance: sinks.setFarDistance(f); break;
    case kAntialias:
      // All settings are applied again on many paths, so the reset is limited to a level that
      // really differs.
      if (value != sinks.multisampleLevel()) sinks.resetMultisampleLevel(value);
      break;
    case 6:
      sinks.setCullDistance(f);
      // Grass follows the same setting at four times the distance: 50 for culling gives 200 for
      // grass.
      sinks.setGrassDistance(4.0f * f);
      break;
    case 7: sinks.setTextureDetail(static_cast<int>(f)); break;
    case 8: sinks.setCharacterTextureDetail(static_cast<int>(f)); break;
    case 9: sinks.setEffectDensity(f); break;
    case kRenderQuality: {
      const int quality = static_cast<int>(f);
      sinks.callRenderQuality(quality);
      // A quality other than 0, 1 or 2 leaves the polygon shadow as it is.
      if (quality == 0 || quality == 1) sinks.setPolygonShadow(true);
      if (quality == kQualityShadowOff) sinks.setPolygonShadow(false);
      // The lowest quality unchecks its two boxes; their effects change
      // only when the boxes are clicked.
      if (quality == 0) {
        setControlValue(kHighQualityShadow, presetColumns_[kMinimum][kHighQualityShadow]);
        setControlValue(kWaterReflect, presetColumns_[kMinimum][kWaterReflect]);
      }
      break;
    }
    case kHighQualityShadow: sinks.setHighQualityShadow(on); break;
    case kWaterReflect:
      // With reflection off, the technique depends on the stored render quality, not on the bar's
      // position. A quality that is only being previewed therefore has no influence here until it
      // is saved.
      sinks.setWaterTechnique(on                                    ? "refl_refr"
                              : settingValues_[kRenderQuality] == 0 ? "default"
                                                                    : "normalmap");
      break;
    case 13: sinks.setBloom(on); break;
    case kDeadEffect:
      if (sinks.gameStage() != kInGame) break;
      // The effect needs both the setting and a dead player. Otherwise it is removed, so switching
      // the setting off also ends an effect already running.
      if (on && sinks.playerDead())
        sinks.addSoulEffect();
      else
        sinks.removeSoulEffect();
      break;
    case 15: sinks.setPostEffect("PostEffectDoF", on); break;
    case 16: sinks.setCameraPathsEnabled(value == 1); break;
    case 17: break;  // kept and written, without effect
    case 18: sinks.setPostEffect("PostEffectVolumnLight", on); break;
    case kGuiScale: sinks.setGuiScale(f); break;
    default: break;
  }
}

// Brings controls and engine back to the stored values; Show() uses it to undo previews when the
// page closes without a save. detectPreset() then ticks the matching preset box.
void CDlgSystem_DisplayConfig::applyAllSettings() {
  for (int i = 0; i < kSettingCount; ++i) {
    setControlValue(i, settingValues_[static_cast<size_t>(i)]);
    applySetting(i, settingValues_[static_cast<size_t>(i)]);
  }
  detectPreset();
}

// Changes the controls and the engine but not settingValues_, so a preset clicked by the player is
// kept only by save(). The GUI scale lies outside the loop.
void CDlgSystem_DisplayConfig::applyPreset(int preset, GUI_checkbox* box) {
  const std::array<int, kSettingCount>& column = presetColumns_[static_cast<size_t>(preset)];
  for (int i = 0; i < kPresetSettings; ++i) {
    setControlValue(i, column[static_cast<size_t>(i)]);
    applySetting(i, column[static_cast<size_t>(i)]);
  }
  checkPresetBox(box);
}

// Makes the four boxes exclusive: the one passed is checked and the others are cleared. A null box
// clears them all.
void CDlgSystem_DisplayConfig::checkPresetBox(GUI_checkbox* box) {
  for (GUI_checkbox* each :
       {chkMinQuality_.get(), chkMaxQuality_.get(), chkUserDefine_.get(), chkSysDefault_.get()})
    if (each != nullptr) each->setChecked(each == box);
}

void CDlgSystem_DisplayConfig::applyMinimumQuality() {
  applyPreset(kMinimum, chkMinQuality_.get());
}

void CDlgSystem_DisplayConfig::applyMaximumQuality() {
  applyPreset(kMaximum, chkMaxQuality_.get());
}

void CDlgSystem_DisplayConfig::applySystemDefault() {
  applyPreset(kSystemDefault, chkSysDefault_.get());
}

// Unlike the presets this takes the stored values and includes the GUI scale, so clicking the box
// drops unsaved changes on the page.
void CDlgSystem_DisplayConfig::applyUserDefined() {
  checkPresetBox(chkUserDefine_.get());
  for (int i = 0; i < kSettingCount; ++i) {
    setControlValue(i, settingValues_[static_cast<size_t>(i)]);
    applySetting(i, settingValues_[static_cast<size_t>(i)]);
  }
}

// Compares the stored values with each preset, leaves out the GUI scale, and applies what it
// finds. The first match wins: if the default and maximum columns are equal, the result is the
// system default. applyPreset() must not call back into this method, or the two would recurse
// without end.
int CDlgSystem_DisplayConfig::detectPreset() {
  // In this order: the system default, the highest, the lowest quality.
  for (const int preset : {kSystemDefault, kMaximum, kMinimum}) {
    const std::array<int, kSettingCount>& column = presetColumns_[static_cast<size_t>(preset)];
    if (!std::equal(column.begin(), column.begin() + kPresetSettings, settingValues_.begin()))
      continue;
    if (preset == kSystemDefault) applySystemDefault();
    if (preset == kMaximum) applyMaximumQuality();
    if (preset == kMinimum) applyMinimumQuality();
    return preset;
  }
  applyUserDefined();
  return kUserDefined;
}

bool CDlgSystem_DisplayConfig::save() {
  // Has to come first: preset detection, the GUI scale below and writeConfig() all read
  // settingValues_.
  for (int i = 0; i < kSettingCount; ++i) settingValues_[static_cast<size_t>(i)] = controlValue(i);
  int camera = 0;
  // Runs downwards so that the lowest checked box wins: with modes 1 and 2 both checked the result
  // is 1. With none checked it is mode 0.
  for (int i = kCameraModes - 1; i >= 0; --i) {
    const GUI_checkbox* box = cameraModeBoxes_[static_cast<size_t>(i)].get();
    if (box != nullptr && box->isChecked()) camera = i;
  }
  if (sinks_ != nullptr) sinks_->setCameraMode(camera);
  modes_.save();
  showModeState();
  // Sent separately because a preset found by detectPreset() skips the GUI scale, and scrolling
  // its bar did not apply it either.
  if (sinks_ != nullptr) sinks_->setGuiScale(effectiveValue(kGuiScale, settingValues_[kGuiScale]));
  detectPreset();
  if (sinks_ != nullptr) {
    // Comes after the values, the camera mode and the preset are settled, so the user
    // configuration is saved from the final state.
    sinks_->saveUserConfig();
    sinks_->callDisplayConfigSaved();
  }
  return true;
}

void CDlgSystem_DisplayConfig::Show(bool show, bool withSound) {
  if (show) {
    // The window may have changed while the page was closed, so its state is fetched before it is
    // shown.
    modes_.syncFromWindow();
    showModeState();
    selectCameraBox(sinks_ != nullptr ? sinks_->cameraMode() : 0);
  } else {
    // Scrolling and clicking have already changed the engine, so closing without a save must put
    // the stored values back. The flag is then cleared, or the next closing would count as saved
    // too.
    if (!saved_) applyAllSettings();
    saved_ = false;
  }
  CDlgSingleton::Show(show, withSound);
}

// A missing attribute leaves its setting as it was. A null element skips only the loop: the
// launcher's configuration is still read and the preset still detected.
void CDlgSystem_DisplayConfig::readConfig(const TiXmlElement* element) {
  for (int i = 0; element != nullptr && i < kSettingCount; ++i) {
    int value = 0;
    // A value that is not a number counts as missing.
    if (!config::parseInteger(element->Attribute(kDisplayOptions[static_cast<size_t>(i)].name),
                              value))
      continue;
    // Keeps a hand-edited number or one from another device within the bar's range: with a maximum
    // of 4, a 9 becomes 4 and a -1 becomes 0.
    value = std::clamp(value, 0, presetColumns_[kMaximum][static_cast<size_t>(i)]);
    settingValues_[static_cast<size_t>(i)] = value;
    setControlValue(i, value);
    applySetting(i, value);
  }
  modes_.readLauncherConfig();
  showModeState();
  detectPreset();
}

// Writes the levels, not the effective values, which is the form readConfig() expects. Unsaved
// control positions are not included.
void CDlgSystem_DisplayConfig::writeConfig(TiXmlElement* element) const {
  if (element == nullptr) return;
  for (int i = 0; i < kSettingCount; ++i)
    element->SetAttribute(kDisplayOptions[static_cast<size_t>(i)].name,
                          settingValues_[static_cast<size_t>(i)]);
  modes_.writeLauncherConfig();
}

// Ends in a full save(), so other changes still pending on the page are stored along with the new
// window state.
void CDlgSystem_DisplayConfig::changeGameWindowed() {
  modes_.toggleWindowed(CDlgBase::isShow());
  showModeState();
  save();
}

// Prepares the mode before starting in it, and stores nothing, unlike changeGameWindowed().
void CDlgSystem_DisplayConfig::startWindowed() {
  modes_.prepareWindowMode(true);
  modes_.startInWindow();
  showModeState();
}

void CDlgSystem_DisplayConfig::openResolutionMenu() {
  // An empty list gets one more chance: choosing the closest mode may fill it, which is why it is
  // tested again below.
  if (modes_.modes().empty()) {
    modes_.chooseClosestMode(true);
    showModeState();
  }
  if (modes_.modes().empty()) {
    orvix::kernel::LogInfo(
        "[CDlgSystem_DisplayConfig] no display mode passes the list's rules: no resolution "
        "menu.\r\n");
    return;
  }
  using orvix::engine::CDlgPopMenu;
  CDlgPopMenu::Reset();
  // The callback runs later and captures nothing. It looks the page up at that moment, so a choice
  // made after the page is gone has no effect. Ids above INT_MAX are dropped before the cast to
  // int.
  CDlgPopMenu::setCallback([](uint32_t id) {
    CDlgSystem_DisplayConfig* page = existing();
    if (page == nullptr || id > static_cast<uint32_t>(INT_MAX)) return;
    page->modes_.onResolutionChosen(static_cast<int>(id));
    page->showModeState();
  });
  const std::vector<ScreenMode>& modes = modes_.modes();
  for (size_t i = 0; i < modes.size(); ++i) {
    // Two 32-bit numbers of up to 10 digits and the "*" take 21 characters, so the text fits.
    char text[32];
    std::snprintf(text, sizeof text, "%u*%u", modes[i].width, modes[i].height);
    // The item's id is the mode's index in the list, and onResolutionChosen() gets the same number
    // back.
    CDlgPopMenu::AddMenuItem(text, static_cast<uint32_t>(i), true, false, nullptr);
  }
  int32_t rect[4] = {0, 0, 0, 0};
  if (lblResolution_) lblResolution_->getScreenRect(rect);
  // The menu opens at the label's left edge, rect[3] below its top: a top of 100 and a height of
  // 20 give 120. Without a label it opens at 0, 0.
  CDlgPopMenu::Popup(rect[0], rect[1] + rect[3]);
}

// Copies the state of modes_ to the page. Nothing does this automatically, so it has to follow
// each change to modes_ that should be visible.
void CDlgSystem_DisplayConfig::showModeState() {
  if (chkWindowed_) chkWindowed_->setChecked(modes_.windowedChecked());
  if (lblResolution_) lblResolution_->setCaption(modes_.resolutionLabel().c_str());
}

// Checks the box of this mode and clears the others; a mode without a box clears them all.
void CDlgSystem_DisplayConfig::selectCameraBox(int mode) {
  for (int i = 0; i < kCameraModes; ++i)
    if (GUI_checkbox* box = cameraModeBoxes_[static_cast<size_t>(i)].get())
      box->setChecked(i == mode);
}

int CDlgSystem_DisplayConfig::settingOf(const Widget* widget) const {
  // The null test is needed because absent controls are null entries, which a null widget would
  // otherwise match.
  for (int i = 0; widget != nullptr && i < kSettingCount; ++i)
    if (settingControls_[static_cast<size_t>(i)].get() == widget) return i;
  return -1;
}

int CDlgSystem_DisplayConfig::cameraBoxOf(const Widget* widget) const {
  for (int i = 0; widget != nullptr && i < kCameraModes; ++i)
    if (cameraModeBoxes_[static_cast<size_t>(i)].get() == widget) return i;
  return -1;
}

// Scrolls and clicks take effect in the engine at once, while the stored values wait for "save".
// Returns 2 for an event the page has used and 0 for the rest.
int32_t CDlgSystem_DisplayConfig::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  const Widget* control = event->widget.get();
  const int setting = settingOf(control);
  if (event->type == orvix::engine::kEventScroll && setting >= 0) {
    // The GUI scale changes only on a click on its bar or on "save".
    if (setting != kGuiScale) applySetting(setting, controlValue(setting));
    return 2;
  }
  if (event->type != orvix::engine::kEventClick || control == nullptr) return 0;
  const Widget* closeButton =
      getWindow() != nullptr ? getWindow()->getCloseButton().get() : nullptr;
  if ((closeButton != nullptr && control == closeButton) || control == btnBack_.get()) {
    Show(false, true);
    return 2;
  }
  if (control == btnSave_.get()) {
    save();
    // Must be set before Show(), which would otherwise treat the closing as a cancel and apply
    // everything again.
    saved_ = true;
    Show(false, true);
    return 2;
  }
  // Only the boxes change here; the mode reaches the engine in save().
  if (const int camera = cameraBoxOf(control); camera >= 0) {
    selectCameraBox(camera);
    return 2;
  }
  if (control == lblResolution_.get() || control == btnResolutionDown_.get()) {
    openResolutionMenu();
    return 2;
  }
  if (control == chkWindowed_.get()) {
    // Nothing else changes before "save".
    modes_.setWindowedChecked(chkWindowed_->isChecked());
    modes_.setPendingWindowed(chkWindowed_->isChecked());
    return 2;
  }
  if (control == chkMinQuality_.get()) {
    applyMinimumQuality();
    return 2;
  }
  if (control == chkMaxQuality_.get()) {
    applyMaximumQuality();
    return 2;
  }
  if (control == chkUserDefine_.get()) {
    applyUserDefined();
    return 2;
  }
  if (control == chkSysDefault_.get()) {
    applySystemDefault();
    return 2;
  }
  // Handles the check boxes, and also clicks on a bar. This is where the GUI scale is applied
  // before a save, since its scroll events are ignored above.
  if (setting >= 0) {
    applySetting(setting, controlValue(setting));
    return 2;
  }
  return 0;
}

}  // namespace client::hud
