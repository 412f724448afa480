#pragma once
// Lets a test run a kernel server of its own beside the process's one. A
// server opens its log file only when the process's file appender is free,
// and its Initialize and Shutdown hand over and take back the services the
// kernel's classes read; start-up also sets the code pages. While the guard
// lives the appender is out of the logger; when it ends, the appender is back
// on the file it had, and the services, the code pages, "logdir" and TZ are
// as they were. Declare it before the test's server, so that it ends after
// that server closed its file.
#include <cstdlib>
#include <ctime>
#include <string>

#include "kernel_services.h"
#include "orvix/kernel/appender_file.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/core_config.h"

namespace orvix::test {

class OwnServerGuard {
 public:
  OwnServerGuard() {
    const char* logDir = kernel::CoreConfig::instance().getStringVar("logdir");
    logDir_ = logDir != nullptr ? logDir : "";
    const char* zone = std::getenv("TZ");
    hadZone_ = zone != nullptr;
    if (hadZone_) zone_ = zone;
    kernel::Appender_File& file = kernel::Appender_File::instance();
    const std::string path = file.path();
    if (kernel::LOGGER::instance().removeAppender(&file)) logPath_ = path;
  }

  ~OwnServerGuard() {
    kernel::KernelServices::setFactory(factory_);
    kernel::KernelServices::setRootFileSystem(root_);
    kernel::KernelServices::setFrameTimes(frameTimes_);
    kernel::SetSystemCodePage(systemCodePage_);
    kernel::SetInternalCodePage(internalCodePage_);
    kernel::CoreConfig::instance().setStringVar("logdir", logDir_.c_str());
    if (hadZone_)
      setenv("TZ", zone_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    if (!logPath_.empty())
      kernel::LOGGER::instance().addAppender(&kernel::Appender_File::instance(), kernel::LOG_ALL,
                                             const_cast<char*>(logPath_.c_str()));
  }

  OwnServerGuard(const OwnServerGuard&) = delete;
  OwnServerGuard& operator=(const OwnServerGuard&) = delete;

 private:
  kernel::q5ObjectFactory* factory_ = kernel::KernelServices::factory();
  kernel::q5FileSystem* root_ = kernel::KernelServices::rootFileSystem();
  kernel::FrameTimes frameTimes_ = kernel::KernelServices::frameTimes();
  int systemCodePage_ = kernel::GetSystemCodePage();
  int internalCodePage_ = kernel::GetInternalCodePage();
  std::string logDir_;
  bool hadZone_ = false;
  std::string zone_;
  std::string logPath_;  // empty when the appender was not in the logger
};

}  // namespace orvix::test
