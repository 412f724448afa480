#pragma once
// Choosing the product's cache folder: a writable folder of the user's own,
// with enough free space where that is asked.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace launcher::core {

// The folders tried after a preset, in order, each with whether the free
// space rule applies.
struct CacheRoot {
  std::string folder;
  bool checkFreeSpace = false;
};
// $XDG_DATA_HOME/ov_launcher (free space rule), $XDG_CACHE_HOME/ov_launcher,
// ~/.ov_launcher.
std::vector<CacheRoot> UserCacheRoots();

// A product id names a folder: one plain component, no "/" and no "..".
bool IsPlainProductId(const std::string& productId);

// The folders that are the user's own: home and the XDG data, cache and
// configuration folders.
std::vector<std::string> UserOwnFolders();
// True when path, taken lexically, lies strictly below one of the folders.
bool IsBelowAny(const std::string& path, const std::vector<std::string>& folders);

struct CacheChoice {
  std::string productId;
  // The install record's path, may be empty; used only when it lies below
  // one of ownFolders (nothing is written outside the user's folders).
  std::string preset;
  std::vector<std::string> ownFolders;  // UserOwnFolders() outside tests
  uint32_t neededMegabytes = 0;         // "needcachespace"
  std::vector<CacheRoot> roots;         // UserCacheRoots() outside tests
  std::function<void(const std::string&)> hint;
  std::function<void(const char* label, int type, int code)> report;
};

// Tries the preset, then each root; hints as it goes. Returns the cache
// folder (ending in "/", its "system/" made) or "" when none is usable,
// after the hint "can't find any suitable cache location." and the report
// ("check_cache_dir", 9, 2002).
std::string ChooseCacheFolder(const CacheChoice& choice);

}  // namespace launcher::core
