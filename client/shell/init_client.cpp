// The kernel's start and the mounts of the client.
#include "client/shell/init_client.h"

#include "client/shell/client_startup.h"
#include "orvix/kernel/appender_file.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_config.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/logger.h"
#include "orvix/netio/download_hooks.h"
#include "platform/clock.h"
#include "platform/paths.h"

namespace client::shell {

namespace {

// A text and its command to the launcher before ready, the text alone on
// the client's screen after.
void report(ClientStartup& startup, const char* text, uint32_t command, uint32_t value) {
  if (startup.started()) {
    startup.ReportStep(text, command, value);
    return;
  }
  startup.link().SendText(text);
  if (command == kProgressCommand)
    startup.link().ReportProgress(value);
  else
    startup.link().SendCommand(command, value);
}

}  // namespace

void InitClient(ClientStartup& startup, const InitClientHooks& hooks) {
  using orvix::kernel::CoreConfig;
  CoreConfig& config = CoreConfig::instance();
  config.setIntegerVar("SEH", 1);
  config.setIntegerVar("SEHDumpOnly", 1);
  config.setIntegerVar("codepage_internal", 65001);
  config.setIntegerVar("ConnectionCheckInterval", 60000);
  // The kernel keeps the run's log in "log/" below "logdir": the file lies
  // in <local folder>/system/log/.
  const std::string localFolder = platform::nativePath(startup.localFolder());
  std::string logFolder = localFolder;
  if (logFolder.empty() || logFolder.back() != '/') logFolder.push_back('/');
  logFolder.append("system/");
  config.setStringVar("logdir", logFolder.c_str());
  _InitKernelSystem();
  // The kernel's file appender is the run's one log file; only when the
  // kernel could not open it is it tried here once more.
  orvix::kernel::Appender_File& logFile = orvix::kernel::Appender_File::instance();
  if (logFile.path().empty()) {
    const std::string path = orvix::kernel::KernelLogPath(logFolder, platform::calendarSeconds());
    if (!orvix::kernel::LOGGER::instance().addAppender(&logFile, 31,
                                                       const_cast<char*>(path.c_str())))
      orvix::kernel::LogInfo("[InitClient] the run goes on without its log file.\r\n");
  }

  if (hooks.registerClasses) hooks.registerClasses();
  orvix::netio::InstallRemoteStoreDownloads();

  report(startup, "Mounting vfs.", 7, 0);
  for (const ClientMount& mount : kClientMounts) {
    const char* target = mount.kind == 2 ? localFolder.c_str() : mount.target;
    q5Kernel_CreateDirectory(mount.point);
    if (!q5Kernel_MountVFS(mount.point, mount.kind, target))
      orvix::kernel::LogInfo("[InitClient] %s is not mounted.\r\n", mount.point);
  }
  report(startup, "Checking resource files...", kProgressCommand, 0);
  if (hooks.checkResourceGroups) hooks.checkResourceGroups(startup);
  orvix::kernel::KernelConfig().mountVFSEx();
  report(startup, "Mount vfs ok.", kProgressCommand, 1);
  if (hooks.readEngineConfig) hooks.readEngineConfig();
}

}  // namespace client::shell
