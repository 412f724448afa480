#pragma once
// The user configuration file of the system menu: config.xml read once while
// the scripts load, configdef.xml standing in for it, and written whenever a
// page saves, the remembered account changes or the client quits. The file
// only carries the sections; each section belongs to the page that reads and
// writes it, which the shell hands over as a ConfigSection. Main thread only.
//
//   <?xml version="1.0" encoding="utf-8" standalone="yes" ?>
//   <root>
//     <gameconfig> ... </gameconfig>
//     <chatconfig> ... </chatconfig>
//     <soundconfig> ... </soundconfig>
//     <displayconfig ... />
//   </root>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/config/user_settings.h"

class TiXmlDocument;
class TiXmlElement;

namespace client::config {

struct UserConfigHooks {
  // Adds a system line to the chat log (CDlgChatLog::AddSysLog); null:
  // skipped.
  void (*addSysLog)(const char* text) = nullptr;
};

// One child of "root" and its owner: read gets the element when the file has
// it, write fills the fresh element of a save. Either may be null.
struct ConfigSection {
  std::string name;
  std::function<void(const TiXmlElement&)> read;
  std::function<void(TiXmlElement&)> write;
};

// Where the files are: virtual paths of the engine's configuration folders.
struct UserConfigPaths {
  std::string userFolder = "/game/config/";
  std::string engineFolder = "/data/config/";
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
  // The sections in the order of writing; reading hands them over in the
  // same order.
  void setSections(std::vector<ConfigSection> sections) { sections_ = std::move(sections); }

  // Loads config.xml, or configdef.xml when config.xml is missing or not a
  // well-formed document, and hands each present section to its owner.
  // True when a document with "root" was read; without a readable file an
  // Info line and false.
  bool readConfigXML();
  // Writes the whole document to config.xml. False when it cannot be
  // written: the chat log then gets "Save to '%s' failed.".
  bool saveConfigXML();

  // The two halves without files: each section present in the document's
  // "root" to its reader (false, nothing read, without "root"); and the
  // declaration and "root" with every section as its writer fills it.
  bool readSections(const TiXmlDocument& document) const;
  void buildDocument(TiXmlDocument& document) const;

  // The full virtual path of config.xml.
  std::string configPath() const { return paths_.userFolder + "config.xml"; }

 private:
  void clearAttributes() const;

  UserConfigHooks hooks_;
  UserConfigPaths paths_;
  std::vector<ConfigSection> sections_;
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
