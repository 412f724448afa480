#pragma once
// The user's own folders after the XDG base-directory rules: a variable is
// taken only when it holds an absolute path, otherwise its default below
// the home folder. Results carry no trailing "/".
#include <string>
#include <vector>

namespace platform {

// $HOME, else the password database's entry; "" when neither is known.
std::string homeFolder();
std::string userConfigFolder();  // $XDG_CONFIG_HOME or ~/.config
std::string userDataFolder();    // $XDG_DATA_HOME or ~/.local/share
std::string userCacheFolder();   // $XDG_CACHE_HOME or ~/.cache
// $XDG_CONFIG_DIRS split at ":" (absolute entries only), or {"/etc/xdg"}.
std::vector<std::string> systemConfigFolders();
// The desktop folder named by XDG_DESKTOP_DIR in the user's
// "user-dirs.dirs" (below userConfigFolder()), or ~/Desktop.
std::string userDesktopFolder();

// The XDG_DESKTOP_DIR line of a "user-dirs.dirs" text: a quoted path that
// is absolute or starts with "$HOME/" (expanded with home), taken only when
// it lies below home (shortcuts go to the user's own folders alone). ""
// when the text has no such line.
std::string ParseDesktopFolder(const std::string& text, const std::string& home);

}  // namespace platform
