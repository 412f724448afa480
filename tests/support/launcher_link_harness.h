#pragma once
// The launcher's side of the link for a client program run as a child: a
// launch block filled by the link's writer, the record pair, the client
// started with its record end at descriptor 3 (and the variable that names
// it), its standard error kept in a file, and every record it sends with the
// time it arrived after the start. Every wait is bounded: a client that
// stops talking fails the test instead of hanging it.
#include <poll.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "launcher/link/link_block.h"
#include "launcher/link/link_layout.h"
#include "launcher/link/link_record.h"
#include "platform/child_process.h"
#include "platform/record_socket.h"
#include "platform/shared_memory.h"
#include "support/temp_dir.h"
#include "support/thread_stacks.h"

namespace orvix::test {

class LinkHarness {
 public:
  struct Record {
    std::string line;  // "text T", "copy C V" or "post M W L"
    double milliseconds = 0.0;
  };
  using Environment = std::vector<std::pair<std::string, std::string>>;

  explicit LinkHarness(const launcher::link::LinkStrings& strings,
                       uint32_t launcherWindow = 0x4400001,
                       size_t blockSize = launcher::link::kBlockSize) {
    int error = 0;
    blockMade_ = block_.create(blockSize, error);
    if (blockMade_ && blockSize >= launcher::link::kBlockSize)
      blockMade_ =
          launcher::link::FillLinkBlock(block_.data(), block_.size(), launcherWindow, 0, strings);
    pairMade_ = platform::RecordSocket::makePair(launcherEnd_, clientEnd_, error);
    // The client's leaks are looked for with the libraries of the window
    // system named, as in the screen test programs.
    std::ofstream(suppressions()) << "leak:libdbus-1.so\nleak:swrast_dri.so\n";
  }
  ~LinkHarness() {
    // A failed test shows how the client ended, or that it still ran, and
    // what it wrote to its error output (a sanitizer's report, its last
    // words): a check that failed on the screen or on the records does not.
    if (::testing::Test::HasFailure()) {
      const std::string report = endReport();
      if (!report.empty()) std::fprintf(stderr, "%s\n", report.c_str());
    }
    if (child_.pid() > 0 && !child_.hasEnded()) {
      kill(child_.pid(), SIGKILL);
      int code = 0;
      child_.reap(code);
    }
  }
  LinkHarness(const LinkHarness&) = delete;
  LinkHarness& operator=(const LinkHarness&) = delete;

  // The environment of a run without a window system: SDL loads the X
  // library, fails to open the display and unloads it again, and what the
  // library kept can no longer be named for the leak checker. Leaks are not
  // looked for in such a run; its exit code stays the client's.
  static Environment withoutDisplay(const std::string& display) {
    const char* now = std::getenv("ASAN_OPTIONS");
    return {{"DISPLAY", display},
            {"SDL_VIDEODRIVER", "x11"},
            {"ASAN_OPTIONS", std::string(now != nullptr ? now : "") + (now != nullptr ? ":" : "") +
                                 "exitcode=86:detect_leaks=0"}};
  }

  bool ready() const { return blockMade_ && pairMade_; }
  // The folder the client starts in (empty: the test's own), as the
  // launcher starts it in the game's system folder.
  void setWorkingFolder(std::string folder) { workingFolder_ = std::move(folder); }
  const std::string& blockName() const { return block_.name(); }

  // Starts the program with the block's name as its only argument (or the
  // arguments given); the record end at descriptor 3 unless attach is false.
  bool start(const std::string& program, const Environment& environment = {}, bool attach = true,
             const std::vector<std::string>* arguments = nullptr) {
    platform::SpawnRequest request;
    request.program = "/bin/sh";
    request.workingFolder = workingFolder_;
    request.arguments = {"-c", "exec \"$0\" \"$@\" 2>\"" + errorFile() + "\"", program};
    if (arguments != nullptr)
      request.arguments.insert(request.arguments.end(), arguments->begin(), arguments->end());
    else
      request.arguments.push_back(block_.name());
    // A sanitizer's report must not pass for one of the client's exit codes.
    for (const char* variable : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
      const char* now = std::getenv(variable);
      request.environment.emplace_back(variable, std::string(now != nullptr ? now : "") +
                                                     (now != nullptr ? ":" : "") + "exitcode=86");
    }
    request.environment.emplace_back("LSAN_OPTIONS",
                                     "intercept_tls_get_addr=0:suppressions=" + suppressions());
    // The client's sound goes to the audio library's null output (unless
    // the run chose another): no test reaches a sound card.
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    request.environment.emplace_back("ALSOFT_DRIVERS", drivers != nullptr ? drivers : "null");
    if (attach) {
      request.handOverFrom = clientEnd_.descriptor();
      request.handOverAt = launcher::link::kLinkDescriptor;
      request.environment.emplace_back(launcher::link::kLinkDescriptorVariable,
                                       std::to_string(launcher::link::kLinkDescriptor));
    }
    // The caller's variables replace the harness's own.
    for (const auto& variable : environment) {
      for (auto it = request.environment.begin(); it != request.environment.end();)
        it = it->first == variable.first ? request.environment.erase(it) : it + 1;
      request.environment.push_back(variable);
    }
    started_ = std::chrono::steady_clock::now();
    int error = 0;
    const bool spawned = child_.spawn(request, error);
    // The client holds its end now; the launcher's side keeps only its own.
    clientEnd_.close();
    return spawned;
  }

  // Takes records until one reads `line`; false when the client ends or
  // the time runs out first.
  bool awaitRecord(const std::string& line, int timeoutMs) {
    for (const Record& record : records_)
      if (record.line == line) return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            until - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) return false;
      pollfd fd{launcherEnd_.descriptor(), POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
      const size_t before = records_.size();
      if (!takeWaiting()) return false;
      for (size_t i = before; i < records_.size(); ++i)
        if (records_[i].line == line) return true;
    }
  }

  // Waits for the client's end, taking its records; its exit code, or -1
  // (after ending it) when it is still running after timeoutMs.
  int finish(int timeoutMs) {
    pollfd fd{child_.processDescriptor(), POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) <= 0) {
      std::fprintf(stderr, "the client did not end within %d ms; its threads:\n%s\n", timeoutMs,
                   ThreadStacksOf(child_.pid()).c_str());
      kill(child_.pid(), SIGKILL);
      int ignored = 0;
      child_.reap(ignored);
      return -1;
    }
    int code = -1;
    child_.reap(code);
    takeWaiting();
    return code;
  }

  // Ends the client from outside (a client without a quit path).
  int terminate(int timeoutMs) {
    if (child_.pid() > 0 && !child_.hasEnded()) kill(child_.pid(), SIGTERM);
    return finish(timeoutMs);
  }

  // The launcher's end goes away, as when its loading window closes.
  void launcherLeaves() { launcherEnd_.close(); }

  const std::vector<Record>& records() const { return records_; }
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    for (const Record& record : records_) result.push_back(record.line);
    return result;
  }
  std::string errorOutput() const { return ReadWholeFile(errorFile()); }

 private:
  // How the client stands now ("still running", or "ended with N", its
  // exit code or 128 + the signal, collecting it), then its error output.
  // An end the test has collected already was checked by the test itself.
  std::string endReport() {
    if (child_.pid() <= 0 || child_.reaped()) return "";
    std::string state = "the client is still running";
    int code = 0;
    if (child_.hasEnded() && child_.reap(code))
      state = "the client ended with " + std::to_string(code);
    return state + "; its error output:\n" + errorOutput();
  }
  std::string errorFile() const { return folder_.root() + "/stderr.txt"; }
  std::string suppressions() const { return folder_.root() + "/leaks.supp"; }

  // Takes every record that waits; false once the client's end is closed.
  bool takeWaiting() {
    std::vector<uint8_t> bytes;
    for (;;) {
      const auto received =
          launcherEnd_.receive(bytes, 16 + launcher::link::kMaxRecordPayload, false);
      if (received == platform::RecordSocket::Received::kNothing) return true;
      if (received != platform::RecordSocket::Received::kRecord) return false;
      Record record;
      record.milliseconds =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
              .count();
      launcher::link::LinkRecord decoded;
      if (!launcher::link::DecodeRecord(bytes.data(), bytes.size(), decoded))
        record.line = "undecodable";
      else if (decoded.kind == launcher::link::RecordKind::kPost)
        record.line = "post " + std::to_string(decoded.code) + " " + std::to_string(decoded.size) +
                      " " + std::to_string(decoded.lparam);
      else if (decoded.code == 2)
        record.line = "text " + decoded.data;
      else
        record.line =
            "copy " + std::to_string(decoded.code) + " " + std::to_string(decoded.value());
      records_.push_back(std::move(record));
    }
  }

  TempDir folder_;
  platform::SharedMemoryBlock block_;
  platform::RecordSocket launcherEnd_;
  platform::RecordSocket clientEnd_;
  platform::ChildProcess child_;
  std::chrono::steady_clock::time_point started_;
  std::string workingFolder_;
  std::vector<Record> records_;
  bool blockMade_ = false;
  bool pairMade_ = false;
};

// The window id the client reports in its "copy 0" record, 0 when none
// came.
inline unsigned long ReportedWindow(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (line.rfind("copy 0 ", 0) == 0) return std::strtoul(line.c_str() + 7, nullptr, 10);
  return 0;
}

// Starts the program in the folder, as the launcher starts the client,
// and waits, bounded, until it reports ready ("post 4000 1 0"): the window
// it reported, 0 when it did not start, was not ready in time or reported
// none.
inline unsigned long StartReadyWindow(LinkHarness& harness, const std::string& program,
                                      const std::string& folder, int withinMs) {
  if (!harness.ready()) return 0;
  harness.setWorkingFolder(folder);
  if (!harness.start(program) || !harness.awaitRecord("post 4000 1 0", withinMs)) return 0;
  return ReportedWindow(harness.lines());
}

}  // namespace orvix::test
