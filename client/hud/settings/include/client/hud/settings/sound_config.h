#pragma once
// CDlgSystem_SoundConfig ("systemSoundConfig.xml"): the system menu's music
// and sound effects, each on or off with a volume 0..10 (applied × 0.1),
// kept and live: every control changes the live ones at once, "save" keeps
// the controls, any other close puts the kept ones back ("soundconfig" of
// the user settings). Main thread only.
#include <array>
#include <cstdint>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_scrollbar.h"

class TiXmlElement;

namespace client::hud {

// Where the sound page is heard.
class SoundSinks {
 public:
  virtual ~SoundSinks() = default;
  // The background music's volume (0..1) and its switch.
  virtual void setMusicVolume(float volume) = 0;
  virtual void setMusicDisabled(bool disabled) = 0;
  // The music started again (the shell's switch without a playlist).
  virtual void restartMusic() = 0;
  // The sound effects' volume (0..1).
  virtual void setSoundVolume(float volume) = 0;
  // The player character's battle music, when a player character exists.
  virtual void tryPlayBattleBgm() = 0;
  virtual void saveUserConfig() = 0;
};

class CDlgSystem_SoundConfig : public FamilyDialog<CDlgSystem_SoundConfig> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgSystem_SoundConfig";
  enum Id : int { kMusicOn = 0, kSoundOn = 1, kMusicVolume = 2, kSoundVolume = 3 };
  static constexpr int kValues = 4;
  static constexpr int kMaxVolume = 10;
  static constexpr int kDefaultMusicVolume = 6;
  static constexpr int kDefaultSoundVolume = 3;

  // Where the page is heard (null: nowhere); set at start-up.
  static void setSinks(SoundSinks* sinks);

  ~CDlgSystem_SoundConfig() override;

  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  void Show(bool show, bool withSound) override;

  bool isMusicOn() const { return liveSound_[kMusicOn] != 0; }
  bool isSoundOn() const { return liveSound_[kSoundOn] != 0; }
  // The kept value of the id × 0.1 (0 outside 0..3).
  float keptVolume(int id) const;
  int keptValue(int id) const;
  int liveValue(int id) const;
  // Shows and applies the kept settings.
  void loadControls();
  // The bars' changes (a scroll event of the bar runs them too).
  void onMusicSlider();
  void onSoundSlider();
  // The kept settings back in effect, the music restarted when it was
  // switched off meanwhile.
  void revert();

  // "soundconfig": each "sound" child's "value" replaces the kept and live
  // value of its "id" (a missing id: the previous child's, 0 first),
  // clamped (switches 0..1, volumes 0..10); a value that is not a number
  // counts as missing. Then loadControls.
  void readConfig(const TiXmlElement* element);
  // The four "sound" children; a kept volume below 1 is raised to 1 first,
  // since the box, not the bar, is the mute.
  void writeConfig(TiXmlElement* element);

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgSystem_SoundConfig() = default;
  void musicDefault();
  void soundDefault();
  void moveBar(orvix::engine::GUI_scrollbar* bar, bool enabled, int position);

  std::array<int, kValues> keptSound_{};
  std::array<int, kValues> liveSound_{};
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> chkMusic_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> chkSound_;
  orvix::utils::AutoRef<orvix::engine::GUI_scrollbar> sbMusic_;
  orvix::utils::AutoRef<orvix::engine::GUI_scrollbar> sbSound_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnSave_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnDefault_;
  orvix::utils::AutoRef<orvix::engine::Widget> btnBack_;
  bool saved_ = false;
};

}  // namespace client::hud
