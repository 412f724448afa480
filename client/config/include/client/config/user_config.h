#pragma once
// The user configuration of the system menu (CDlgSystem's part): config.xml
// read once while the scripts load, configdef.xml standing in for it, and
// written whenever a setting or the remembered account changes and when the
// client quits; the three display variables of launcher_config.xml travel
// with the display section. Main thread only.
#include <string>

#include "client/config/user_settings.h"

namespace client::config {

// What the pages do with their settings in subsystems that are not here.
// Each hook may stay null; it is then skipped.
struct UserConfigHooks {
  // Adds a system line to the chat log (CDlgChatLog::AddSysLog).
  void (*addSysLog)(const char* text) = nullptr;
  // The background music's volume, 0..1.
  void (*setMusicVolume)(float volume) = nullptr;
  // Switches background music off (BGMusic::setDisabled).
  void (*setMusicDisabled)(bool disabled) = nullptr;
  // The audio manager's volume of sound effects, 0..1.
  void (*setSoundVolume)(float volume) = nullptr;
  // The main view's frame sleep while its window is active, in ms.
  void (*setFrameSleep)(int milliseconds) = nullptr;
  // Whether camera paths may play.
  void (*setCameraPathsEnabled)(bool enabled) = nullptr;
};

// Where the files are: virtual paths of the engine's configuration folders,
// and the launcher's file on disk (a relative path from the kernel folder).
struct UserConfigPaths {
  std::string userFolder = "/game/config/";
  std::string engineFolder = "/data/config/";
  std::string launcherConfig = "../system/launcher_config.xml";
  // The virtual folder of the local folder: only a config.xml below it has
  // its attributes cleared.
  std::string localFolder = "/game";
};

class UserConfig {
 public:
  // The process's configuration (the system dialog's).
  static UserConfig& instance();

  UserConfig() = default;

  void setHooks(const UserConfigHooks& hooks) { hooks_ = hooks; }
  void setPaths(const UserConfigPaths& paths) { paths_ = paths; }
  const UserConfigPaths& paths() const { return paths_; }
  // Embedded in the launcher's window: "IS_FULL_SCREEN" is then not read
  // and the window stays windowed.
  void setEmbedded(bool embedded) { embedded_ = embedded; }

  // Loads config.xml, or configdef.xml when config.xml is missing or not a
  // well-formed document, and hands each present section to its page; then
  // reads the launcher's three display variables. True when a document
  // with "root" was read; without a readable file an Info line and false.
  bool readConfigXML();
  // Writes the whole document to config.xml and the three display
  // variables to launcher_config.xml. False when config.xml cannot be
  // written: the chat log then gets "Save to '%s' failed.".
  bool saveConfigXML();

  // Applies the sound and display settings through the hooks, as the pages
  // do after reading them.
  void applySound() const;
  void applyDisplay() const;

  // The full virtual path of config.xml.
  std::string configPath() const { return paths_.userFolder + "config.xml"; }

  UserSettings& settings() { return settings_; }
  const UserSettings& settings() const { return settings_; }
  LauncherDisplay& launcherDisplay() { return launcher_; }

 private:
  void clearAttributes() const;

  UserConfigHooks hooks_;
  UserConfigPaths paths_;
  UserSettings settings_;
  LauncherDisplay launcher_;
  bool embedded_ = false;
};

// The launcher's three display variables from its file (a path relative to
// the kernel folder, or absolute); a missing variable keeps its default, and
// "IS_FULL_SCREEN" is read only with readFullScreen. An unreadable file gives
// the defaults, with the variable store's Error line.
LauncherDisplay readLauncherDisplay(const std::string& path, bool readFullScreen);
// Writes the three variables ("IS_FULL_SCREEN" only with writeFullScreen)
// and every other variable of the file as it was read. False, with an Info
// line, when the file cannot be written.
bool writeLauncherDisplay(const std::string& path, const LauncherDisplay& display,
                          bool writeFullScreen);

// "%d*%d" of the mode at the index, or of the default mode when the index
// lies outside the list.
struct DisplayMode {
  int width;
  int height;
};
std::string resolutionText(const DisplayMode* modes, int count, int index, int defaultIndex);

}  // namespace client::config
