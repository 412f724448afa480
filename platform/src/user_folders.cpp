// The user's folders after the XDG base-directory rules.
#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace platform {

namespace {

std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string absoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return "";
  return withoutTrailingSlash(value);
}

std::string folderOr(const char* variable, const char* belowHome) {
  std::string folder = absoluteVariable(variable);
  return folder.empty() ? homeFolder() + belowHome : folder;
}

}  // namespace

std::string homeFolder() {
  std::string home = absoluteVariable("HOME");
  if (!home.empty()) return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? withoutTrailingSlash(entry->pw_dir) : "";
}

std::string userConfigFolder() { return folderOr("XDG_CONFIG_HOME", "/.config"); }
std::string userDataFolder() { return folderOr("XDG_DATA_HOME", "/.local/share"); }
std::string userCacheFolder() { return folderOr("XDG_CACHE_HOME", "/.cache"); }

std::vector<std::string> systemConfigFolders() {
  std::vector<std::string> folders;
  const char* value = std::getenv("XDG_CONFIG_DIRS");
  std::istringstream list(value != nullptr ? value : "");
  std::string entry;
  while (std::getline(list, entry, ':'))
    if (!entry.empty() && entry[0] == '/') folders.push_back(withoutTrailingSlash(entry));
  if (folders.empty()) folders.emplace_back("/etc/xdg");
  return folders;
}

namespace {

// The path, taken lexically, when it lies strictly below home; else "".
std::string belowHome(const std::string& path, const std::string& home) {
  if (home.empty()) return "";
  const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
  const std::filesystem::path relative =
      normal.lexically_relative(std::filesystem::path(home).lexically_normal());
  if (relative.empty() || relative == "." || *relative.begin() == "..") return "";
  return withoutTrailingSlash(normal.string());
}

}  // namespace

std::string ParseDesktopFolder(const std::string& text, const std::string& home) {
  std::istringstream lines(text);
  std::string line;
  const std::string key = "XDG_DESKTOP_DIR=\"";
  while (std::getline(lines, line)) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    const size_t open = start + key.size();
    const size_t close = line.find('"', open);
    if (close == std::string::npos) continue;
    const std::string value = line.substr(open, close - open);
    if (value.rfind("$HOME/", 0) == 0) return belowHome(home + value.substr(5), home);
    if (!value.empty() && value[0] == '/') return belowHome(value, home);
  }
  return "";
}

std::string userDesktopFolder() {
  std::ifstream file(userConfigFolder() + "/user-dirs.dirs");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string folder = ParseDesktopFolder(text, homeFolder());
  return folder.empty() ? homeFolder() + "/Desktop" : folder;
}

}  // namespace platform
