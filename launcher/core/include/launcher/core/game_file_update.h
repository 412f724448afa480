#pragma once
// Bringing the game files of the page's list up to date in the product's
// system folder.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher/core/game_file_list.h"

namespace launcher::core {

// True when the local file must be fetched: it is missing, its size
// differs, or its modification time is more than 2 seconds off.
bool GameFileNeedsUpdate(const std::string& path, uint32_t size, int64_t time);

// The "patchurl" mirrors that may be used: http and https addresses; others
// are dropped with an Error line. Joined again with ";".
std::string UsableMirrors(const std::string& patchUrl);

struct GameFileUpdate {
  std::vector<PatchFileEntry> files;
  std::string systemFolder;  // ends in "/"
  uint32_t packedVersion = 0;
  std::function<void(const std::string&)> hint;
  std::function<void(const char* label, int type, int code)> report;
  // (remote name, local path, modification time) -> true when fetched.
  std::function<bool(const std::string&, const std::string&, int64_t)> download;
  std::function<void(uint32_t milliseconds)> pause;
  const std::atomic<bool>* cancel = nullptr;
};

enum class GameFilesResult { kDone, kFailed, kCancelled };

// Checks every entry in list order and fetches what is stale: at most 5
// attempts per file with a pause of 1 s doubling between them. An entry
// with a SHA-256 (from the signed list) is current only when the local
// file has it, whatever its size and time say, and a fetched file without
// it is removed with an Error line and counts as a failed attempt. A file that
// still fails ends the update with an Error line and the hint "download %s
// failed.". The cancel flag is looked at before every check and attempt.
GameFilesResult UpdateGameFiles(const GameFileUpdate& update);

// A download through the HTTP downloader over the mirrors (one connection
// per site), setting the file's time.
std::function<bool(const std::string&, const std::string&, int64_t)> DownloaderGameFileFetch(
    const std::string& mirrors);

}  // namespace launcher::core
