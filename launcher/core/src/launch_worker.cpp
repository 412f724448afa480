// The worker of a game start.
#include "launcher/core/launch_worker.h"

#include <cstdio>

#include "hint_text.h"
#include "launcher/core/game_file_update.h"
#include "orvix/kernel/logger.h"
#include "platform/files.h"
#include "signed_file_list_fetch.h"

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
    if (!checkFiles(systemFolder)) return result_;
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

  bool signedList() const { return !task_.fileListKey.empty(); }

  // Without a key the files are checked by size and time only, and
  // "skippatch" skips even that. With a key every file is checked against
  // the signed list before the client starts, "skippatch" or not.
  bool checkFiles(const std::string& systemFolder) {
    if (!signedList())
      orvix::kernel::LogWarn(
          "[UpdateGameFiles] no file_list_key: the game files are not checked against a "
          "signed list.\r\n");
    if (!task_.settings.skipPatch) return updateFiles(systemFolder);
    if (!signedList()) return true;
    orvix::kernel::LogWarn(
        "[UpdateGameFiles] skippatch is ignored: with a file_list_key the game files are "
        "always checked.\r\n");
    return updateFiles(systemFolder);
  }

  bool updateFiles(const std::string& systemFolder) {
    GameFileUpdate update;
    if (!ParseGameFileList(task_.settings.fileList, task_.timeOffset, update.files)) return false;
    if (signedList() && !LoadSignedFileList(signedListFetch(), update.files)) return false;
    files_ = update.files;
    update.systemFolder = systemFolder;
    update.packedVersion = task_.settings.packedVersion;
    update.hint = task_.hint;
    update.report = task_.report;
    update.download = task_.download;
    update.pause = task_.pause;
    update.cancel = task_.cancel;
    return UpdateGameFiles(update) == GameFilesResult::kDone;
  }

  SignedFileListFetch signedListFetch() const {
    SignedFileListFetch fetch;
    fetch.listText = task_.settings.fileList;
    fetch.keyHex = task_.fileListKey;
    fetch.packedVersion = task_.settings.packedVersion;
    fetch.tempFolder = result_.cacheFolder;
    fetch.download = task_.download;
    fetch.pause = task_.pause;
    fetch.cancel = task_.cancel;
    return fetch;
  }

  // With a signed list only a program that the list names (and so was
  // checked) may start.
  bool programIsSigned() const {
    if (!signedList()) return true;
    for (const PatchFileEntry& entry : files_)
      if (entry.name == task_.clientProgram) return true;
    orvix::kernel::LogError(
        "[StartGameProcess] %s is not in the signed game-file list; it is not started.\r\n",
        task_.clientProgram.c_str());
    return false;
  }

  bool startClient(const std::string& systemFolder) const {
    report("launchBIN", 5, 0);
    if (!IsPlainProductId(task_.clientProgram)) {
      orvix::kernel::LogError("[StartGameProcess] client_program \"%s\" is not a plain name.\r\n",
                              task_.clientProgram.c_str());
      return false;
    }
    if (!programIsSigned()) return false;
    const std::string program = systemFolder + task_.clientProgram;
    hint(HintText("start '%s'", program));
    // A downloaded program arrives without its execute bit.
    platform::makeExecutable(program.c_str());
    int error = 0;
    if (task_.startClient &&
        task_.startClient(program, systemFolder, LaunchStrings(task_.settings, result_.cacheFolder),
                          error)) {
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
  std::vector<PatchFileEntry> files_;  // the checked list
};

}  // namespace

LaunchWorkerResult RunLaunchWorker(const LaunchWorkerTask& task) { return Worker(task).run(); }

}  // namespace launcher::core
