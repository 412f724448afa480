/*
 * Lets the update and the worker run without a network, real waiting or a new process. Each test
 * gets its own folders. update() builds a work item whose hooks write into the fixture's lists and
 * download from the folder server, and task() reuses those hooks for a whole start. Tests put
 * files on the server, run the code, then compare the lists, where order counts. The hooks point
 * back at the fixture, so neither object may outlive its test.
 */
#pragma once
// The fixtures of the game-file update and the start worker: a patch server
// in a folder and hooks that record what the update and the worker do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/core/game_file_update.h"
#include "launcher/core/launch_worker.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace launcher::core {

// A patch server in a folder: the download hook copies its files and sets
// their times, and can be told to fail.
class PatchServer {
 public:
  // Turns the remote name back into the file's name, so "a%20b" finds "a b". A percent sign
  // without two characters after it is copied as it stands, and two that do not begin with a hex
  // digit make stoi throw.
  static std::string unescaped(const std::string& remote) {
    std::string out;
    for (size_t at = 0; at < remote.size(); ++at) {
      if (remote[at] == '%' && at + 2 < remote.size()) {
        out += static_cast<char>(std::stoi(remote.substr(at + 1, 2), nullptr, 16));
        at += 2;
      } else {
        out += remote[at];
      }
    }
    return out;
  }
  bool fetch(const std::string& remote, const std::string& local, int64_t time) {
    // Recorded before the checks, so a failed request counts as well. The tests that count
    // attempts rely on this.
    fetched.push_back(remote);
    const std::string name = unescaped(remote);
    if (failing || !folder.exists(name)) return false;
    const std::string bytes = folder.read(name);
    // Both the write and the time must succeed, since the update compares times to decide whether
    // a file is current.
    return platform::writeWholeFile(local.c_str(), bytes.data(), bytes.size()) &&
           platform::setFileTime(local.c_str(), static_cast<uint32_t>(time));
  }
  orvix::test::TempDir folder;
  std::vector<std::string> fetched;
  bool failing = false;
};

// Holds the cache folder, the server and the records of one test. The list of files is left for
// the test to fill.
class GameFilesTest : public ::testing::Test {
 protected:
  GameFileUpdate update() {
    GameFileUpdate out;
    out.systemFolder = cache_.root() + "/system/";
    out.packedVersion = 0x01000001;
    out.hint = [this](const std::string& text) { hints_.push_back(text); };
    out.report = [this](const char* label, int type, int) {
      reports_.push_back(std::string(label) + std::to_string(type));
    };
    out.download = [this](const std::string& r, const std::string& l, int64_t t) {
      return server_.fetch(r, l, t);
    };
    // Notes the wait and returns at once, so retry tests take no real time.
    out.pause = [this](uint32_t ms) { pauses_.push_back(ms); };
    return out;
  }
  orvix::test::TempDir cache_;
  PatchServer server_;
  std::vector<std::string> hints_, reports_;
  std::vector<uint32_t> pauses_;
};

// Adds the settings of a start and a stand for the client program. The worker's cache lies below
// home_, not in the cache_ folder of the base class.
class WorkerTest : public GameFilesTest {
 protected:
  LaunchWorkerTask task() {
    LaunchWorkerTask out;
    out.settings.productId = "p1";
    out.settings.haveDownloadUrls = true;
    out.settings.downloadUrls = "http://d/";
    out.settings.targetEnv = "account=a";
    out.settings.notEmbedded = true;
    out.settings.packedVersion = 0x01000001;
    out.settings.fileList = "cv_clients;7;2012-12-27 19:46:46";
    out.recordFiles.userFile = home_.file("config/ov_launcher/config.xml");
    out.clientProgram = "cv_clients";
    out.roots = {{home_.file("cache"), false}};
    out.ownFolders = {home_.root()};
    // The hooks are copied out of a local object, which is fine because they capture the fixture
    // and not that object.
    const GameFileUpdate hooks = update();
    out.hint = hooks.hint;
    out.report = hooks.report;
    out.download = hooks.download;
    out.pause = hooks.pause;
    out.startClient = [this](const std::string& program, const std::string& folder,
                             const launcher::link::LinkStrings& strings, int& error) {
      started_.push_back(program + " in " + folder + " with " + strings.launchParameters + " " +
                         strings.cacheFolder);
      // Set whatever the result is, so a failed start has a known number to report.
      error = 2;
      return startWorks_;
    };
    return out;
  }
  orvix::test::TempDir home_;
  std::vector<std::string> started_;
  bool startWorks_ = true;
};

}  // namespace launcher::core
