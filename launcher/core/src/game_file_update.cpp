// Checking and fetching the game files.
#include "launcher/core/game_file_update.h"

#include <cstdio>
#include <sstream>

#include "back_off.h"
#include "hint_text.h"
#include "launcher/core/file_digest.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/remote_fetch.h"
#include "orvix/netio/address_secrets.h"
#include "orvix/netio/connection_pool.h"
#include "orvix/netio/http_download.h"
#include "platform/files.h"

namespace launcher::core {

namespace {

constexpr int kAttempts = 5;

bool cancelled(const GameFileUpdate& update) {
  return update.cancel != nullptr && update.cancel->load();
}

// True when the entry has no signed SHA-256 or the local file has it.
bool matchesSignedHash(const PatchFileEntry& entry, const std::string& local) {
  if (entry.sha256.empty()) return true;
  std::string actual;
  return FileSha256(local, actual) && actual == entry.sha256;
}

bool isCurrent(const PatchFileEntry& entry, const std::string& local) {
  const bool sizeAndTime =
      entry.size == 0 || entry.time == 0 || !GameFileNeedsUpdate(local, entry.size, entry.time);
  return sizeAndTime && matchesSignedHash(entry, local);
}

// A fetched file that differs from the signed list is removed at once, so
// nothing can start it; the attempt counts as failed.
bool acceptFetched(const PatchFileEntry& entry, const std::string& local,
                   const std::string& remote) {
  if (matchesSignedHash(entry, local)) return true;
  orvix::kernel::LogError(
      "[UpdateGameFiles] %s refused: its SHA-256 differs from the signed list.\r\n",
      remote.c_str());
  platform::removeFile(local.c_str());
  return false;
}

}  // namespace

bool GameFileNeedsUpdate(const std::string& path, uint32_t size, int64_t time) {
  platform::PathStatus status;
  if (!platform::statPath(path.c_str(), status) || status.isDirectory) return true;
  if (status.size != size) return true;
  const int64_t difference = static_cast<int64_t>(status.modifiedTime) - time;
  return difference > 2 || difference < -2;
}

std::string UsableMirrors(const std::string& patchUrl) {
  std::istringstream list(patchUrl);
  std::string mirror, kept;
  while (std::getline(list, mirror, ';')) {
    if (mirror.empty()) continue;
    if (mirror.rfind("http://", 0) != 0 && mirror.rfind("https://", 0) != 0) {
      orvix::kernel::LogError(
          "[UpdateGameFiles] mirror %s is not an http address and is not used.\r\n",
          orvix::netio::HideAddressSecrets(mirror).c_str());
      continue;
    }
    if (!kept.empty()) kept += ';';
    kept += mirror;
  }
  return kept;
}

GameFilesResult UpdateGameFiles(const GameFileUpdate& update) {
  const auto hint = [&](const std::string& text) {
    if (update.hint) update.hint(text);
  };
  const auto report = [&](const char* label, int type, int code) {
    if (update.report) update.report(label, type, code);
  };
  report("ReportBIN", 1, 100);
  for (const PatchFileEntry& entry : update.files) {
    if (cancelled(update)) return GameFilesResult::kCancelled;
    const std::string local = update.systemFolder + entry.name;
    hint(HintText("check %s for update", local));
    if (isCurrent(entry, local)) {
      hint(HintText("%s is up to date", local));
      continue;
    }
    hint(HintText("downloading %s", local));
    const std::string remote = RemoteGameFileName(entry.name, update.packedVersion);
    platform::makeParentDirs(local.c_str());
    const Retried fetched = RetryWithBackOff(
        kAttempts, update.pause,
        [&] {
          return update.download(remote, local, entry.time) && acceptFetched(entry, local, remote);
        },
        [&] { return cancelled(update); });
    if (fetched == Retried::kStopped) return GameFilesResult::kCancelled;
    if (fetched == Retried::kFailed) {
      orvix::kernel::LogError("[UpdateGameFiles] %s failed %d times.\r\n", remote.c_str(),
                              kAttempts);
      hint(HintText("download %s failed.", local));
      return GameFilesResult::kFailed;
    }
    report("ReportBIN", 2, 100);
  }
  return GameFilesResult::kDone;
}

std::function<bool(const std::string&, const std::string&, int64_t)> DownloaderGameFileFetch(
    const std::string& mirrors) {
  orvix::netio::SetDownloadSites(mirrors.c_str());
  orvix::netio::SetDownloadOption("ConnectionCountPerSite", "1");
  return [](const std::string& remote, const std::string& local, int64_t time) {
    if (!orvix::netio::DownloadWholeFile(remote.c_str(), local.c_str(), nullptr)) return false;
    return platform::setFileTime(local.c_str(), static_cast<uint32_t>(time));
  };
}

}  // namespace launcher::core
