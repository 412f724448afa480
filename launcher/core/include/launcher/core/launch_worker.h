#pragma once
// The preparation of a game start, run on its own thread: the cache
// folder, the install record, the game files and the client's start. Its
// texts go out as hints; its result goes back to the window thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher/core/cache_folder.h"
#include "launcher/core/install_records.h"
#include "launcher/core/launch_settings.h"

namespace launcher::core {

struct LaunchWorkerTask {
  LaunchSettings settings;
  std::string presetFolder;
  InstallRecordFiles recordFiles;
  InstallRecords records;
  std::string clientProgram;   // a plain name in the system folder
  std::string fileListKey;     // "file_list_key"; empty: the list is not signed
  int64_t timeOffset = 28800;  // "patch_time_offset"
  std::vector<CacheRoot> roots;
  std::vector<std::string> ownFolders;
  std::function<void(const std::string&)> hint;
  std::function<void(const char* label, int type, int code)> report;
  std::function<bool(const std::string&, const std::string&, int64_t)> download;
  std::function<void(uint32_t milliseconds)> pause;
  const std::atomic<bool>* cancel = nullptr;
  // Fills the block and starts the program in the working folder; false
  // with the system's error number when it could not.
  std::function<bool(const std::string& program, const std::string& workingFolder,
                     const launcher::link::LinkStrings& strings, int& error)>
      startClient;
};

struct LaunchWorkerResult {
  std::string cacheFolder;
  bool clientStarted = false;
};

LaunchWorkerResult RunLaunchWorker(const LaunchWorkerTask& task);

}  // namespace launcher::core
