#pragma once
// The system menu's pages inside the client: their sections of the user
// settings file (config.xml is read while the scripts load and saved by the
// pages, the login and the quit), their saves through that file, and the
// sound page heard through the background-music player and the audio
// manager. Main thread only.
#include "client/hud/settings/sound_config.h"

namespace client::view {
class MyView;
}

namespace client::shell {

// The sound page's sinks in the engine: the music's volume and switch to
// the background-music player, the effects' volume to the audio manager's
// master volume, a restart through the view's music choice, and the save
// through the user settings file.
class EngineSoundSinks : public client::hud::SoundSinks {
 public:
  explicit EngineSoundSinks(client::view::MyView& view) : view_(view) {}
  void setMusicVolume(float volume) override;
  void setMusicDisabled(bool disabled) override;
  void restartMusic() override;
  void setSoundVolume(float volume) override;
  void tryPlayBattleBgm() override;
  void saveUserConfig() override;

 private:
  client::view::MyView& view_;
};

// The four sections handed to the user settings file, the chat page's
// save, and the sound page's sinks (kept for the run).
void WireSettingsPages(client::view::MyView& view);
// The display page's modes over the view's render window (made by the
// view's start-up); embedded in the launcher's window, the launcher's own
// full-screen flag is neither read nor written. Called before the user
// settings are read, since the page takes its services when it is made.
void WireDisplayPage(client::view::MyView& view, bool embedded);

}  // namespace client::shell
