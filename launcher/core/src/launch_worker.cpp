// The worker of a game start.
#include "launcher/core/launch_worker.h"

#include <cstdio>

#include "launcher/core/game_file_update.h"
#include "hint_text.h"
#include "orvix/kernel/logger.h"
#include "platform/files.h"

namespace launcher::core {

namespace {

class Worker {
 public:
  explicit Worker(const LaunchWorkerTask& task) : task_(task) {}

  LaunchWorkerResult run() {
    hint("check cache dir.");
    result_.cacheFolder = chooseFolder();
    if (result_.cacheFolder.empty()) return result_;
    hint(HintText("cache dir is %s", result_.cacheFolder));
    recordFolder();
    const std::string systemFolder = result_.cacheFolder + "system/";
    if (!task_.settings.haveDownloadUrls) {
      hint("server urls not available.");
      return result_;
    }
    hint("check app patch.");
    if (!task_.settings.skipPatch && !updateFiles(systemFolder)) return result_;
    hint("check app patch done.");
    result_.clientStarted = startClient(systemFolder);
    return result_;
  }

 private:
  void hint(const std::string& text) const {
    if (task_.hint) task_.hint(text);
  }
  void report(const char* label, int type, int code) const {
    if (task_.report) task_.report(label, type, code);
  }

  std::string chooseFolder() const {
    CacheChoice choice;
    choice.productId = task_.settings.productId;
    choice.preset = task_.presetFolder;
    choice.ownFolders = task_.ownFolders;
    choice.neededMegabytes = task_.settings.neededMegabytes;
    choice.roots = task_.roots;
    choice.hint = task_.hint;
    choice.report = task_.report;
    return ChooseCacheFolder(choice);
  }

  void recordFolder() const {
    InstallRecords records = task_.records;
    records[task_.settings.productId] = result_.cacheFolder;
    SaveInstallRecords(task_.recordFiles, records);
  }

  bool updateFiles(const std::string& systemFolder) const {
    GameFileUpdate update;
    if (!ParseGameFileList(task_.settings.fileList, task_.timeOffset, update.files)) return false;
    update.systemFolder = systemFolder;
    update.packedVersion = task_.settings.packedVersion;
    update.hint = task_.hint;
    update.report = task_.report;
    update.download = task_.download;
    update.pause = task_.pause;
    update.cancel = task_.cancel;
    return UpdateGameFiles(update) == GameFilesResult::kDone;
  }

  bool startClient(const std::string& systemFolder) const {
    report("launchBIN", 5, 0);
    if (!IsPlainProductId(task_.clientProgram)) {
      orvix::kernel::LogError("[StartGameProcess] client_program \"%s\" is not a plain name.\r\n",
                              task_.clientProgram.c_str());
      return false;
    }
    const std::string program = systemFolder + task_.clientProgram;
    hint(HintText("start '%s'", program));
    // A downloaded program arrives without its execute bit.
    platform::makeExecutable(program.c_str());
    int error = 0;
    if (task_.startClient &&
        task_.startClient(program, systemFolder, LaunchStrings(task_.settings, result_.cacheFolder), error)) {
      hint("start app ok.");
      report("launchBIN", 6, 0);
      return true;
    }
    char text[1400];
    std::snprintf(text, sizeof text, "start(%s) failed, last error=%d", program.c_str(), error);
    hint(text);
    report("CreateProcess", 9, 2531);
    return false;
  }

  const LaunchWorkerTask& task_;
  LaunchWorkerResult result_;
};

}  // namespace

LaunchWorkerResult RunLaunchWorker(const LaunchWorkerTask& task) { return Worker(task).run(); }

}  // namespace launcher::core
