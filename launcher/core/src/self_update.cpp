// The launcher's signed self-update.
#include "launcher/core/self_update.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "back_off.h"
#include "launcher/core/update_check.h"
#include "orvix/kernel/logger.h"
#include "orvix/netio/http_download.h"
#include "platform/disk_space.h"
#include "platform/files.h"

namespace launcher::core {

namespace {

constexpr int kAttempts = 5;

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  platform::readWholeFile(path.c_str(), bytes, 256u << 20);
  return bytes;
}

// The version file's numbers; false when it cannot be fetched or read.
bool fetchVersion(const LauncherConfig& config, const std::string& originPath,
                  const SelfUpdateHooks& hooks, int& version, uint32_t& crc) {
  const std::string local = originPath + ".ver.tmp";
  const bool fetched = hooks.download(config.versionFileUrl(), local);
  std::vector<uint8_t> bytes = fetched ? readBytes(local) : std::vector<uint8_t>{};
  platform::removeFile(local.c_str());
  return fetched && ParseVersionFile(std::string(bytes.begin(), bytes.end()), version, crc);
}

// One attempt: fetch, check, rename over the origin. Files of a failed
// attempt are removed; the origin is touched only after the checks pass.
bool attempt(const LauncherConfig& config, const std::string& originPath,
             const SelfUpdateHooks& hooks, int version, uint32_t crc) {
  const std::string base = config.versionUrl + std::to_string(version) + "/ov_launcher";
  const std::string file = originPath + ".new";
  const std::string signature = originPath + ".sig.tmp";
  bool done = false;
  if (hooks.download(base, file) && hooks.download(base + ".sig", signature)) {
    const UpdateCheck check =
        CheckLauncherUpdate(readBytes(file), version, crc, readBytes(signature), config.updateKey);
    if (check != UpdateCheck::kAccepted)
      orvix::kernel::LogError("[UpdateLauncher] launcher %d refused: %s.\r\n", version,
                              UpdateCheckText(check));
    done = check == UpdateCheck::kAccepted && platform::makeExecutable(file.c_str()) &&
           platform::movePath(file.c_str(), originPath.c_str());
  }
  platform::removeFile(signature.c_str());
  if (!done) platform::removeFile(file.c_str());
  return done;
}

}  // namespace

SelfUpdateResult RunSelfUpdate(const LauncherConfig& config, const std::string& originPath,
                               const SelfUpdateHooks& hooks) {
  if (config.versionUrl.empty() || originPath.empty()) return SelfUpdateResult::kNotRun;
  if (config.updateKey.empty()) {
    orvix::kernel::LogInfo(
        "[UpdateLauncher] no update key: the launcher does not update itself.\r\n");
    return SelfUpdateResult::kNotRun;
  }
  if (platform::testFolderWrite(folderOf(originPath)) != platform::FolderWrite::kWritable) {
    orvix::kernel::LogInfo("[UpdateLauncher] %s is not the user's to write: no update.\r\n",
                           originPath.c_str());
    return SelfUpdateResult::kNotRun;
  }
  int version = 0;
  uint32_t crc = 0;
  if (!fetchVersion(config, originPath, hooks, version, crc) || version <= config.launcherVersion)
    return SelfUpdateResult::kUpToDate;
  const Retried installed = RetryWithBackOff(
      kAttempts, hooks.pause, [&] { return attempt(config, originPath, hooks, version, crc); });
  if (installed == Retried::kSucceeded) {
    orvix::kernel::LogInfo("[UpdateLauncher] launcher %d installed, starting it.\r\n", version);
    hooks.exec(originPath);
    orvix::kernel::LogError("[UpdateLauncher] the new launcher did not start.\r\n");
    return SelfUpdateResult::kKeptOld;
  }
  orvix::kernel::LogError("[UpdateLauncher] launcher %d could not be fetched in %d attempts.\r\n",
                          version, kAttempts);
  return SelfUpdateResult::kKeptOld;
}

std::function<bool(const std::string&, const std::string&)> DownloaderFetch() {
  return [](const std::string& url, const std::string& localPath) {
    orvix::netio::SetDownloadSites("");
    return orvix::netio::DownloadWholeFile(url.c_str(), localPath.c_str(), nullptr);
  };
}

std::function<void(const std::string&)> ProcessExec(char** argv) {
  return [argv](const std::string& program) {
    orvix::kernel::LOGGER::instance().flush();
    ::execv(program.c_str(), argv);
  };
}

}  // namespace launcher::core
