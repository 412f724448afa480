#pragma once
// The launcher's self-update: the version file, then the newer launcher
// and its signature, checked before anything replaces the running
// launcher's file ("the origin"). The launcher replaces its file by rename
// (a running program's file can be replaced) and starts the new one in
// its place.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher/core/launcher_config.h"

namespace launcher::core {

struct SelfUpdateHooks {
  // Fetches url whole into localPath; false on failure.
  std::function<bool(const std::string& url, const std::string& localPath)> download;
  // The back-off between attempts.
  std::function<void(uint32_t milliseconds)> pause;
  // Replaces this process by the program (execv); returns only on failure.
  std::function<void(const std::string& program)> exec;
};

enum class SelfUpdateResult {
  kNotRun,    // no "version_url", no key, or the origin's folder is not writable
  kUpToDate,  // no version file, or its version is not newer
  kKeptOld,   // five failed attempts, or the new launcher did not start
};

// Runs the update. A failed attempt never touches the origin; only a file
// whose CRC-32 and signature match is renamed over it and started. Each
// attempt fetches version_url + version + "/ov_launcher" and
// "/ov_launcher.sig"; at most 5, with a pause of 1 s doubling between them.
SelfUpdateResult RunSelfUpdate(const LauncherConfig& config, const std::string& originPath,
                               const SelfUpdateHooks& hooks);

// The downloader's whole-file fetch, for the hooks.
std::function<bool(const std::string&, const std::string&)> DownloaderFetch();

// This process replaced by the program with the arguments argv (which must
// outlive the hook), for the hooks. The logger's appenders are flushed
// first: what they still buffer would be lost with this process's image.
std::function<void(const std::string& program)> ProcessExec(char** argv);

}  // namespace launcher::core
