// The crash reporter: reads its request (crash_request.h) from the standard
// input to the end, then does the work a signal handler cannot do.
// Exit code 0 when done, 1 when the dump failed, kReporterWindowClosed when
// the report window ended the run.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "orvix/crash/dump.h"
#include "orvix/crash/ftp_upload.h"
#include "orvix/crash/report_text.h"
#include "orvix/kernel/crash_request.h"
#include "orvix/kernel/exception_handler.h"
#include "orvix/kernel/logger.h"
#include "platform/debug/stack_walk.h"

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
  const auto frames = platform::walkThreadStack(crash.processId, crash.threadId,
                                                static_cast<uintptr_t>(crash.programCounter), &error);
  if (frames.empty()) orvix::kernel::LogError("[ShowCallstack] %s\r\n", error.c_str());
  return orvix::crash::ExceptionReport(crash, frames);
}

int reportCrash(const CrashRequest& crash) {
  orvix::kernel::LogError("%s", crashReport(crash).c_str());
  orvix::crash::Dump dump(crash.addressee.c_str(), crash.version.c_str(), crash.programName, crash.kernelDir);
  dump.addFile(crash.logPath);
  dump.addFile("orvix.log");
  if (!dump.saveFiles(crash.processId, crash.fullMemory)) return 1;
  if (crash.dumpOnly) return 0;
  // Without a report window the report is written at once; the upload is
  // the one the window's send would start.
  if (auto target = orvix::crash::ParseFtpSetting(crash.ftp)) dump.sendDumpInfoFtp(*target);
  return 0;
}

}  // namespace

int main() {
  const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  const CrashRequest request = orvix::kernel::ParseCrashRequest(input);
  RunLogAppender runLog;
  if (!request.logPath.empty())
    orvix::kernel::LOGGER::instance().addAppender(&runLog, orvix::kernel::LOG_ALL,
                                                  const_cast<char*>(request.logPath.c_str()));
  if (request.mode == "dump")
    return orvix::crash::Dump::writeDump(request.dumpPath, request.processId, request.fullMemory) ? 0 : 1;
  if (request.mode == "crash") return reportCrash(request);
  orvix::kernel::LogError("[orvix-crash-reporter] Unknown request \"%s\".\r\n", request.mode.c_str());
  return 1;
}
