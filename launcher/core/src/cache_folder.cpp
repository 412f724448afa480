// Choosing the product's cache folder.
#include "launcher/core/cache_folder.h"

#include <cstdio>
#include <filesystem>

#include "hint_text.h"
#include "platform/disk_space.h"
#include "platform/user_folders.h"

namespace launcher::core {

namespace {

constexpr uint64_t kAlwaysEnough = uint64_t{1} << 32;

std::string withSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool makeFolders(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

bool writable(const std::string& folder) {
  return platform::testFolderWrite(folder) == platform::FolderWrite::kWritable;
}

// root/gencache/<product>/, made and write-tested; undone on failure.
bool makeProductFolder(const std::string& root, const std::string& productId) {
  const std::string cache = withSlash(root) + "gencache/";
  const std::string product = cache + productId;
  if (!makeFolders(product)) return false;
  if (writable(product)) return true;
  std::error_code error;
  std::filesystem::remove(product, error);
  std::filesystem::remove(cache, error);  // goes only when empty
  return false;
}

bool enoughSpace(const std::string& root, uint32_t neededMegabytes) {
  uint64_t free = 0;
  if (!platform::freeSpaceBytes(root, free)) return false;
  return free >= kAlwaysEnough || free > uint64_t{neededMegabytes} * 1000000;
}

}  // namespace

std::vector<CacheRoot> UserCacheRoots() {
  return {{platform::userDataFolder() + "/ov_launcher", true},
          {platform::userCacheFolder() + "/ov_launcher", false},
          {platform::homeFolder() + "/.ov_launcher", false}};
}

std::vector<std::string> UserOwnFolders() {
  return {platform::homeFolder(), platform::userDataFolder(), platform::userCacheFolder(),
          platform::userConfigFolder()};
}

bool IsBelowAny(const std::string& path, const std::vector<std::string>& folders) {
  const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
  if (!normal.is_absolute()) return false;
  for (const std::string& folder : folders) {
    if (folder.empty() || folder[0] != '/') continue;
    const std::filesystem::path relative =
        normal.lexically_relative(std::filesystem::path(folder).lexically_normal());
    if (!relative.empty() && relative != "." && *relative.begin() != "..") return true;
  }
  return false;
}

bool IsPlainProductId(const std::string& productId) {
  if (productId.empty() || productId == "." || productId == "..") return false;
  for (const char c : productId)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

std::string ChooseCacheFolder(const CacheChoice& choice) {
  const auto hint = [&](const std::string& text) {
    if (choice.hint) choice.hint(text);
  };
  if (!choice.preset.empty()) {
    hint(HintText("test preconfig cache dir: %s", choice.preset));
    if (IsBelowAny(choice.preset, choice.ownFolders) && makeFolders(choice.preset) &&
        writable(choice.preset)) {
      hint(HintText("preconfig cache dir is OK: %s", choice.preset));
      makeFolders(withSlash(choice.preset) + "system");
      return withSlash(choice.preset);
    }
    hint(HintText("can't write to: %s", choice.preset));
  }
  std::string root;
  if (IsPlainProductId(choice.productId)) {
    for (const CacheRoot& candidate : choice.roots) {
      if (candidate.checkFreeSpace) {
        hint(HintText("test disk: %s", candidate.folder));
        if (!makeFolders(candidate.folder) ||
            !enoughSpace(candidate.folder, choice.neededMegabytes))
          continue;
      }
      if (!makeProductFolder(candidate.folder, choice.productId)) continue;
      if (candidate.checkFreeSpace) hint(HintText("create cache dir: %s", candidate.folder));
      root = candidate.folder;
      break;
    }
  }
  if (root.empty()) {
    hint("can't find any suitable cache location.");
    if (choice.report) choice.report("check_cache_dir", 9, 2002);
    return "";
  }
  const std::string folder = withSlash(root) + "gencache/" + choice.productId + "/";
  hint(HintText("cache dir = %s", folder));
  makeFolders(folder + "system");
  return folder;
}

}  // namespace launcher::core
