// The crash reporter: reads its request (crash_request.h) from the standard
// input to the end, then does the work a signal handler cannot do.
// Exit code 0 when done, 1 when the dump failed, kReporterWindowClosed when
// the report window ended the run.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "orvix/crash/dump.h"
#include "orvix/crash/ftp_upload.h"
#include "orvix/crash/report_text.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/crash_request.h"
#include "orvix/kernel/exception_handler.h"
#include "orvix/kernel/logger.h"
#include "platform/debug/stack_walk.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace {

using orvix::kernel::CrashRequest;

// Appends the reporter's lines to the crashed run's own log file (which
// the run still has open).
class RunLogAppender : public orvix::kernel::AppenderBase {
 public:
  ~RunLogAppender() override { orvix::kernel::LOGGER::instance().removeAppender(this); }
  bool open(void* parameter) override {
    file_ = std::fopen(static_cast<const char*>(parameter), "ab");
    return file_ != nullptr;
  }
  bool close() override {
    if (file_ == nullptr) return false;
    std::fclose(file_);
    file_ = nullptr;
    return true;
  }
  void write(const char* line) override {
    if (file_ == nullptr) return;
    std::fputs(line, file_);
    std::fflush(file_);
  }

 private:
  std::FILE* file_ = nullptr;
};

std::string crashReport(const CrashRequest& crash) {
  std::string error;
  const auto frames = platform::walkThreadStack(
      crash.processId, crash.threadId, static_cast<uintptr_t>(crash.programCounter), &error);
  if (frames.empty()) orvix::kernel::LogError("[ShowCallstack] %s\r\n", error.c_str());
  return orvix::crash::ExceptionReport(crash, frames);
}

// The report window beside this program: the user's description after its
// "send" line, or nothing when the window could not be shown or was closed.
bool askUser(platform::ChildProgram& window, std::string* comment) {
  const std::string program = platform::programPath();
  const std::string path = program.substr(0, program.rfind('/') + 1) + "orvix-crash-window";
  if (!window.start({path})) return false;
  const std::string answer = window.readOutputToEnd();
  if (answer.rfind("send\n", 0) != 0) return false;
  *comment = answer.substr(5);
  return true;
}

int reportCrash(const CrashRequest& crash) {
  // A deep stack is longer than one log line may be: it goes in parts.
  for (const std::string& part : orvix::crash::SplitForLog(crashReport(crash), 12 * 1024))
    orvix::kernel::LogError("%s", part.c_str());
  orvix::crash::Dump dump(crash.addressee.c_str(), crash.version.c_str(), crash.programName,
                          crash.kernelDir);
  dump.addFile(crash.logPath);
  dump.addFile("orvix.log");
  platform::ChildProgram window;
  std::string comment;
  if (crash.dumpOnly || !askUser(window, &comment)) {
    // No window: the report is written at once, as with "SEHDumpOnly".
    return dump.saveFiles(crash.processId, crash.fullMemory) ? 0 : 1;
  }
  std::u16string wide(comment.size() + 1, u'\0');
  wide.resize(static_cast<size_t>(
      orvix::kernel::MultiByteToWide(comment.c_str(), wide.data(), static_cast<int>(comment.size()),
                                     static_cast<int>(wide.size()), 65001)));
  dump.setUserComment(wide.c_str());
  if (dump.saveFiles(crash.processId, crash.fullMemory))
    if (auto target = orvix::crash::ParseFtpSetting(crash.ftp)) dump.sendDumpInfoFtp(*target);
  window.writeInput("done\n");
  window.wait();  // the user's second press
  return orvix::kernel::kReporterWindowClosed;
}

}  // namespace

int main() {
  std::signal(SIGPIPE, SIG_IGN);  // a window that went away must not end the report
  const std::string input((std::istreambuf_iterator<char>(std::cin)),
                          std::istreambuf_iterator<char>());
  const CrashRequest request = orvix::kernel::ParseCrashRequest(input);
  RunLogAppender runLog;
  if (!request.logPath.empty())
    orvix::kernel::LOGGER::instance().addAppender(&runLog, orvix::kernel::LOG_ALL,
                                                  const_cast<char*>(request.logPath.c_str()));
  if (request.mode == "dump")
    return orvix::crash::Dump::writeDump(request.dumpPath, request.processId, request.fullMemory)
               ? 0
               : 1;
  if (request.mode == "crash") return reportCrash(request);
  orvix::kernel::LogError("[orvix-crash-reporter] Unknown request \"%s\".\r\n",
                          request.mode.c_str());
  return 1;
}
