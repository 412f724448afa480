// Dumps of the running process on request, written by the crash reporter.
#include <string>

#include "crash/crash_settings.h"
#include "orvix/kernel/crash_names.h"
#include "orvix/kernel/exception_handler.h"
#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/logger.h"
#include "platform/clock.h"
#include "platform/helper_process.h"

bool SaveADump(const char* name) {
  using namespace orvix::kernel;
  const std::string path = std::string(q5Kernel_GetKernelDir()) + "/" +
                           NamedDumpFileName(name, platform::calendarSeconds());
  const std::string request =
      "mode=dump\npid=" + std::to_string(platform::processId()) + "\ndump=" + path + "\n";
  const std::string settings = CurrentCrashSettings();
  const std::string reporter = GetCrashReporterPath();
  const char* argv[] = {reporter.c_str(), nullptr};
  platform::excludeInaccessibleMappingsFromDumps();
  const int status = platform::runTracingHelper(argv, settings.data(), settings.size(),
                                                request.data(), request.size());
  if (status == -1 || status == 127)
    LogError("[SaveADump] Cannot start the crash reporter %s.\r\n", reporter.c_str());
  return status == 0;
}
