// The sound page: kept and live settings, the controls and "soundconfig".
#include "client/hud/settings/sound_config.h"

#include <tinyxml.h>

#include <algorithm>

#include "client/config/config_document.h"
#include "client/hud/common/dialog_controls.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/kernel/logger.h"

namespace client::hud {
namespace {

// Keeps the sound settings twice: the kept values, which go to and from the user settings, and the
// live ones, which follow the controls and are heard at once through g_sinks. readConfig() fills
// both, and loadControls() sets the boxes, bars and sinks from the kept ones. Clicks and bar moves
// change the live ones until Save copies the controls into the kept ones; a hide without Save runs
// revert(). The sinks may be null, and then only values and controls change.
SoundSinks* g_sinks = nullptr;

// One bar step is a tenth: 7 gives 0.7 and the top step 10 gives 1.0.
float volumeOf(int value) { return static_cast<float>(value) * 0.1f; }

// What a value of the file may be: the switches 0 or 1, the volumes 0..10.
int clampValue(int id, int value) {
  // A volume of 25 becomes 10 and one of -3 becomes 0; a switch of 5 becomes 1, so any positive
  // number means on.
  const bool volume =
      id == CDlgSystem_SoundConfig::kMusicVolume || id == CDlgSystem_SoundConfig::kSoundVolume;
  return std::clamp(value, 0, volume ? CDlgSystem_SoundConfig::kMaxVolume : 1);
}

}  // namespace

void CDlgSystem_SoundConfig::setSinks(SoundSinks* sinks) { g_sinks = sinks; }

CDlgSystem_SoundConfig::~CDlgSystem_SoundConfig() = default;

void CDlgSystem_SoundConfig::onInitDlg() {
  // The layout's spelling of the music box stays.
  BindControl(*this, chkMusic_, "soundconfig.checkbox.muis");
  BindControl(*this, chkSound_, "soundconfig.checkbox.sound");
  BindControl(*this, sbMusic_, "soundconfig.scrollbar.music");
  BindControl(*this, sbSound_, "soundconfig.scrollbar.sound");
  btnSave_ = findCtrl("soundconfig.button.save");
  btnDefault_ = findCtrl("soundconfig.button.default");
  btnBack_ = findCtrl("soundconfig.button.back");
  if (sbMusic_) sbMusic_->setMax(kMaxVolume);
  if (sbSound_) sbSound_->setMax(kMaxVolume);
}

float CDlgSystem_SoundConfig::keptVolume(int id) const { return volumeOf(keptValue(id)); }

int CDlgSystem_SoundConfig::keptValue(int id) const {
  return id >= 0 && id < kValues ? keptSound_[static_cast<size_t>(id)] : 0;
}

int CDlgSystem_SoundConfig::liveValue(int id) const {
  return id >= 0 && id < kValues ? liveSound_[static_cast<size_t>(id)] : 0;
}

// The bar's own callback runs at once, as a move of the bar runs it.
void CDlgSystem_SoundConfig::moveBar(orvix::engine::GUI_scrollbar* bar, bool enabled,
                                     int position) {
  if (bar == nullptr) return;
  bar->setEnable(enabled);
  bar->setPosition(position, false, false);
  // The handlers read the position back from the bar, so they must run after setPosition().
  // Through them a call here also updates the live volume.
  if (bar == sbMusic_.get()) onMusicSlider();
  if (bar == sbSound_.get()) onSoundSlider();
}

// Starts from the kept values and leaves the live switches alone. The system menu runs it before
// it shows the page, which clears what an unsaved visit left in the controls.
void CDlgSystem_SoundConfig::loadControls() {
  const bool music = keptSound_[kMusicOn] != 0;
  if (chkMusic_) chkMusic_->setChecked(music);
  if (g_sinks != nullptr) {
    if (music)
      g_sinks->setMusicVolume(volumeOf(keptSound_[kMusicVolume]));
    else
      g_sinks->setMusicDisabled(true);
  }
  moveBar(sbMusic_.get(), music, keptSound_[kMusicVolume]);

  const bool sound = keptSound_[kSoundOn] != 0;
  if (chkSound_) chkSound_->setChecked(sound);
  if (g_sinks != nullptr)
    g_sinks->setSoundVolume(sound ? volumeOf(keptSound_[kSoundVolume]) : 0.0f);
  moveBar(sbSound_.get(), sound, keptSound_[kSoundVolume]);
}

void CDlgSystem_SoundConfig::onMusicSlider() {
  if (!sbMusic_) return;
  liveSound_[kMusicVolume] = sbMusic_->getPosition();
  if (g_sinks != nullptr) g_sinks->setMusicVolume(volumeOf(liveSound_[kMusicVolume]));
}

void CDlgSystem_SoundConfig::onSoundSlider() {
  if (!sbSound_) return;
  liveSound_[kSoundVolume] = sbSound_->getPosition();
  // With the sound off only the live volume follows the bar. loadControls() sends 0.0 and then
  // moves the bar; without this test that move would send the kept volume over the silence.
  if (g_sinks != nullptr && isSoundOn())
    g_sinks->setSoundVolume(volumeOf(liveSound_[kSoundVolume]));
}

// With a kept music volume of 7 and the bar dragged to 3, the sink had 0.3 and gets 0.7 again. The
// controls are not touched; loadControls() resets them later.
void CDlgSystem_SoundConfig::revert() {
  if (g_sinks != nullptr) {
    if (keptSound_[kMusicOn] != 1) {
      g_sinks->setMusicDisabled(true);
    } else if (!isMusicOn()) {
      // Reached only when music is kept on but now off, so a tune already playing is not started
      // over.
      g_sinks->setMusicDisabled(false);
      g_sinks->restartMusic();
    }
    if (keptSound_[kSoundOn] == 0)
      g_sinks->setSoundVolume(0.0f);
    else if (!isSoundOn())
      g_sinks->setSoundVolume(volumeOf(keptSound_[kSoundVolume]));
    g_sinks->setMusicVolume(volumeOf(keptSound_[kMusicVolume]));
    if (keptSound_[kSoundOn] != 0) g_sinks->setSoundVolume(volumeOf(keptSound_[kSoundVolume]));
  }
  liveSound_ = keptSound_;
}

void CDlgSystem_SoundConfig::Show(bool show, bool withSound) {
  if (!show) {
    // A hide reverts unless Save has set saved_ first. The flag counts for one hide; left set, it
    // would keep the next visit's unsaved changes live.
    if (!saved_) revert();
    saved_ = false;
  }
  CDlgSingleton::Show(show, withSound);
}

// Also run when the music box is switched on, so music comes back at the default volume, while the
// sound box returns to its live volume. The kept values wait for Save.
void CDlgSystem_SoundConfig::musicDefault() {
  liveSound_[kMusicOn] = 1;
  liveSound_[kMusicVolume] = kDefaultMusicVolume;
  if (chkMusic_) chkMusic_->setChecked(true);
  if (g_sinks != nullptr) {
    g_sinks->setMusicDisabled(false);
    g_sinks->restartMusic();
  }
  moveBar(sbMusic_.get(), true, kDefaultMusicVolume);
}

void CDlgSystem_SoundConfig::soundDefault() {
  liveSound_[kSoundOn] = 1;
  liveSound_[kSoundVolume] = kDefaultSoundVolume;
  if (chkSound_) chkSound_->setChecked(true);
  if (g_sinks != nullptr) g_sinks->setSoundVolume(volumeOf(kDefaultSoundVolume));
  moveBar(sbSound_.get(), true, kDefaultSoundVolume);
}

void CDlgSystem_SoundConfig::readConfig(const TiXmlElement* element) {
  int id = 0;
  for (const TiXmlElement* sound = element != nullptr ? element->FirstChildElement("sound")
                                                      : nullptr;
       sound != nullptr; sound = sound->NextSiblingElement("sound")) {
    // A child without an id takes the previous child's.
    const char* idText = sound->Attribute("id");
    // An unreadable id becomes -1 and is skipped below, as are the children without an id that
    // follow it. A first child without an id counts as 0.
    if (idText != nullptr && !config::parseInteger(idText, id)) id = -1;
    if (id < 0 || id >= kValues) {
      orvix::kernel::LogInfo(
          "[CDlgSystem_SoundConfig::readConfig] sound id %d outside 0..%d, skipped.\r\n", id,
          kValues - 1);
      continue;
    }
    int value = 0;
    // An unreadable value leaves both copies of the setting as they were; for a repeated id the
    // last readable value wins.
    if (!config::parseInteger(sound->Attribute("value"), value)) continue;
    keptSound_[static_cast<size_t>(id)] = clampValue(id, value);
    liveSound_[static_cast<size_t>(id)] = keptSound_[static_cast<size_t>(id)];
  }
  loadControls();
}

void CDlgSystem_SoundConfig::writeConfig(TiXmlElement* element) {
  if (element == nullptr) return;
  for (int id = 0; id < kValues; ++id) {
    int& kept = keptSound_[static_cast<size_t>(id)];
    // kept is a reference, so a volume of 0 becomes 1 in memory as well as in the file. A switch
    // keeps its 0.
    if ((id == kMusicVolume || id == kSoundVolume) && kept < 1) kept = 1;
    TiXmlElement sound("sound");
    sound.SetAttribute("id", id);
    sound.SetAttribute("value", kept);
    element->InsertEndChild(sound);
  }
}

int32_t CDlgSystem_SoundConfig::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || !event->widget) return 0;
  const orvix::engine::Widget* control = event->widget.get();
  if (event->type == orvix::engine::kEventScroll) {
    // The bars' change callbacks; the event passes on.
    if (control == sbMusic_.get()) onMusicSlider();
    if (control == sbSound_.get()) onSoundSlider();
    return 0;
  }
  if (event->type != orvix::engine::kEventClick) return 0;
  const orvix::engine::Widget* closeButton =
      getWindow() != nullptr ? getWindow()->getCloseButton().get() : nullptr;
  // control is not null here, so a button whose reference is empty never matches.
  if ((closeButton != nullptr && control == closeButton) || control == btnBack_.get()) {
    Show(false, true);
    return 2;
  }
  if (chkMusic_ && control == chkMusic_.get()) {
    if (!isMusicOn()) {
      musicDefault();
      return 2;
    }
    if (g_sinks != nullptr) g_sinks->tryPlayBattleBgm();
    liveSound_[kMusicOn] = 0;
    if (g_sinks != nullptr) g_sinks->setMusicDisabled(true);
    if (sbMusic_) sbMusic_->setEnable(false);
    return 2;
  }
  if (chkSound_ && control == chkSound_.get()) {
    if (isSoundOn()) {
      liveSound_[kSoundOn] = 0;
      if (g_sinks != nullptr) g_sinks->setSoundVolume(0.0f);
      if (sbSound_) sbSound_->setEnable(false);
      return 2;
    }
    liveSound_[kSoundOn] = 1;
    if (g_sinks != nullptr) g_sinks->setSoundVolume(volumeOf(liveSound_[kSoundVolume]));
    moveBar(sbSound_.get(), true, liveSound_[kSoundVolume]);
    return 2;
  }
  if (control == btnSave_.get()) {
    // Must be set before Show(), which would otherwise revert. A missing box is saved as off, and
    // a missing bar leaves its kept volume.
    saved_ = true;
    keptSound_[kMusicOn] = chkMusic_ && chkMusic_->isChecked() ? 1 : 0;
    keptSound_[kSoundOn] = chkSound_ && chkSound_->isChecked() ? 1 : 0;
    if (sbMusic_) keptSound_[kMusicVolume] = sbMusic_->getPosition();
    if (sbSound_) keptSound_[kSoundVolume] = sbSound_->getPosition();
    if (g_sinks != nullptr) g_sinks->saveUserConfig();
    Show(false, true);
    return 2;
  }
  if (control == btnDefault_.get()) {
    musicDefault();
    soundDefault();
    return 2;
  }
  return 0;
}

}  // namespace client::hud
