#pragma once
// The launcher's configuration: an XML document whose root holds one
// element per key with a "value" attribute. One document is compiled into
// the program; "-config <file>" names another of the same form instead.
#include <cstdint>
#include <string>

namespace launcher::core {

struct LoadingRect {
  int x = 170;
  int y = 560;
  int width = 480;
  int height = 30;
};

struct LauncherConfig {
  int launcherVersion = 0;                        // "launcher_ver"
  std::string title = "Launcher";                 // "launcher_title"
  int width = 795;                                // "launcher_w"
  int height = 600;                               // "launcher_h"
  std::string launcherUrl;                        // "launcher_url"
  std::string versionUrl;                         // "version_url"
  std::string versionQueryUrl;                    // "version_query_url"
  std::string loadingUrl;                         // "loading_url"
  LoadingRect loadingRect;                        // "loading_rect"
  std::string keyLaunch = "productuid=";          // "key_launch"
  std::string keyClose = "quorin_closelauncher";  // "key_close"
  std::string shortcutName;                       // "shortcut_name"
  uint32_t shortcutPlaces = 0;                    // "shortcut_dir"
  std::string webShortcutName;                    // "shortcutweb_name"
  std::string webShortcutUrl;                     // "shortcutweb_url"
  uint32_t webShortcutPlaces = 0;                 // "shortcutweb_dir"
  bool disableNewWindow = false;                  // "disable_new_window"
  // Keys of this system: the public keys that sign launcher updates and
  // the game-file list (64 hex digits of a raw Ed25519 key each; empty: no
  // self-update, and game files checked by size and time only), the patch
  // server's offset from UTC in seconds, and the client program's plain
  // name.
  std::string updateKey;                     // "update_key"
  std::string fileListKey;                   // "file_list_key"
  int64_t patchTimeOffset = 28800;           // "patch_time_offset"
  std::string clientProgram = "cv_clients";  // "client_program"

  // "version_query_url", or "version_url" + "ver.txt" when that is empty.
  std::string versionFileUrl() const;
};

// The document compiled into the program.
const char* EmbeddedConfigText();

// Reads the document's keys over the defaults already in out. False with
// an Error line when the text is not well-formed XML or has no root (out
// keeps its defaults); keys it does not know are skipped, values that do
// not read keep their defaults. "ctrl_ver" is read and ignored with an Info
// line: there is no browser plug-in to install here.
bool ParseLauncherConfig(const std::string& text, LauncherConfig& out);

// The embedded document, or the file when a path is given. False with an
// Error line when the file cannot be read; the defaults then stay.
bool LoadLauncherConfig(const std::string& configFile, LauncherConfig& out);

}  // namespace launcher::core
