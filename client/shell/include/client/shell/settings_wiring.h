#pragma once
// The system menu and its pages inside the client: their sections of the
// user settings file (config.xml is read while the scripts load and saved by
// the pages, the login and the quit), their saves through that file, the
// sound page heard through the background-music player and the audio
// manager, the display page's settings in the engine and its modes on the
// view's render window, the game options in the game object, the menu's
// ways out through the game, and the window of the start-up. An effect whose
// subsystem the client does not have yet is an empty point: its first call
// writes one Info line with its name. Main thread only.
#include "client/hud/settings/display_sinks.h"
#include "client/hud/settings/game_config.h"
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

// The display page's effects in the engine: the characters' detail and
// animation distance, the resource cache, the view's frame sleep and camera
// paths, the main camera's far distance, bloom and post effects, the
// multisample level with the device's reset, the cull distance, the effect
// density, the shadow quality and water technique, the script functions
// "RenderQuality" and "GAME_TIME.onDisplayConfigSave", the soul effect of a
// dead player, the GUI scale with every dialog laid out again, the camera
// mode of the player's property record and the save. The grass distance,
// the two texture detail levels and the polygon shadow are empty points.
class EngineDisplaySinks : public client::hud::DisplaySinks {
 public:
  explicit EngineDisplaySinks(client::view::MyView& view) : view_(view) {}
  void setCharacterDetail(float factor) override;
  void setAnimationOptimisation(float factor) override;
  void setResourceCacheLimit(int limit) override;
  void setFrameSleep(int milliseconds) override;
  void setFarDistance(float distance) override;
  int multisampleLevel() override;
  int multisampleLevels() override;
  void resetMultisampleLevel(int level) override;
  void setCullDistance(float distance) override;
  void setGrassDistance(float distance) override;
  void setTextureDetail(int level) override;
  void setCharacterTextureDetail(int level) override;
  void setEffectDensity(float density) override;
  void callRenderQuality(int quality) override;
  void setPolygonShadow(bool on) override;
  void setHighQualityShadow(bool on) override;
  void setWaterTechnique(const char* technique) override;
  void setBloom(bool on) override;
  int gameStage() override;
  bool playerDead() override;
  void addSoulEffect() override;
  void removeSoulEffect() override;
  void setPostEffect(const char* name, bool on) override;
  void setCameraPathsEnabled(bool enabled) override;
  void setGuiScale(float scale) override;
  int cameraMode() override;
  void setCameraMode(int mode) override;
  void saveUserConfig() override;
  void callDisplayConfigSaved() override;

 private:
  client::view::MyView& view_;
};

// The game options in the game object while there is one: the head labels
// of the player, the other players and the NPCs, and the drawing of other
// players, and the user portrait's blood display. The drawing of other
// players' pets is kept here until the game has pets; the NPCs' option and
// the team titles are empty points.
class EngineGameOptionSinks : public client::hud::GameOptionSinks {
 public:
  void updateUserNameShow(bool shown) override;
  void setPortraitBloodShown(bool shown) override;
  void updatePlayersNameShow(bool shown) override;
  void updateNPCsNameShow(bool shown) override;
  void setNPCsOption(bool on) override;
  void refreshTeamTitles() override;
  bool showOtherPlayers() override;
  void setShowOtherPlayers(bool shown) override;
  bool showOtherPets() override;
  void setShowOtherPets(bool shown) override;

 private:
  bool showOtherPets_ = true;
};

// The four sections handed to the user settings file, the chat page's
// save, the sound page's and the game options' sinks, and the system menu's
// ways out: leaving the game is the game object's quit; going back to
// character selection is an empty point.
void WireSettingsPages(client::view::MyView& view);
// The display page's engine sinks, and its modes over the view's render
// window (made by the view's start-up); embedded in the launcher's window, the launcher's own
// full-screen flag is neither read nor written. Called before the user
// settings are read, since the page takes its services when it is made.
void WireDisplayPage(client::view::MyView& view, bool embedded);
// The start-up's window, once the user settings are read: outside the
// launcher's window, the kept windowed mode, or the desktop's size.
void StartWindowed(bool embedded);

}  // namespace client::shell
