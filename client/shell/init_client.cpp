// The kernel's start and the mounts of the client.
#include "client/shell/init_client.h"

#include "client/hud/common/loading_screen.h"
#include "client/shell/client_startup.h"
#include "client/shell/game_wiring.h"
#include "orvix/engine/config.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/appender_file.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/ext_packs.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_config.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/netio/download_hooks.h"
#include "platform/clock.h"
#include "platform/paths.h"

namespace client::shell {

namespace {

bool groupProgress(uint32_t stage, uint32_t done, uint32_t total, void* user) {
  return static_cast<ClientStartup*>(user)->OnResourceGroupProgress(static_cast<int>(stage), done,
                                                                    total);
}

void checkResourceGroups(ClientStartup& startup) {
  q5Kernel_CheckResourceGroup("initial", &groupProgress, &startup, false);
  // The background check reports nothing: the link's senders belong to the
  // main thread.
  startup.setLoginGroupTask(q5Kernel_CheckResourceGroup("login", nullptr, nullptr, true));
}

}  // namespace

void InitClient(ClientStartup& startup, const InitClientHooks& hooks) {
  using orvix::kernel::CoreConfig;
  CoreConfig& config = CoreConfig::instance();
  config.setIntegerVar("SEH", 1);
  config.setIntegerVar("SEHDumpOnly", 1);
  config.setIntegerVar("codepage_internal", 65001);
  config.setIntegerVar("ConnectionCheckInterval", 60000);
  // A test build's tests may shorten it (launch_params.h).
  if (startup.settings().testConnectionCheckInterval > 0)
    config.setIntegerVar("ConnectionCheckInterval", startup.settings().testConnectionCheckInterval);
  SetTestCameraHold(startup.settings().testHoldCamera);
  if (startup.settings().testLoadingSeconds > 0.0f)
    client::hud::CLoading::SetLeastSeconds(startup.settings().testLoadingSeconds);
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
  // Direct3D 9 only when the configuration asks for it; resources load in
  // the background.
  int32_t direct3D9 = 0;
  orvix::glrender::useDirect3D9 =
      config.tryGetIntegerVar("useDirect3D9", &direct3D9) && direct3D9 != 0;
  orvix::kernel::ResLoader::instance().setAsyncLoad(true);

  startup.ReportStep("Mounting vfs.", 7, 0);
  for (const ClientMount& mount : kClientMounts) {
    const char* target = mount.kind == 2 ? localFolder.c_str() : mount.target;
    q5Kernel_CreateDirectory(mount.point);
    if (!q5Kernel_MountVFS(mount.point, mount.kind, target))
      orvix::kernel::LogInfo("[InitClient] %s is not mounted.\r\n", mount.point);
  }
  startup.ReportStep("Checking resource files...", kProgressCommand, 0);
  if (hooks.checkResourceGroups)
    hooks.checkResourceGroups(startup);
  else
    checkResourceGroups(startup);
  orvix::kernel::KernelConfig().mountVFSEx();
  startup.ReportStep("Mount vfs ok.", kProgressCommand, 1);
  if (hooks.readEngineConfig)
    hooks.readEngineConfig();
  else
    orvix::engine::Config::instance().initialize();
  if (!q5Kernel_IsExtPackEnabled("hdtex") && hooks.limitCharacterTextures) {
    static constexpr int32_t kSizes[6] = {512, 512, 512, 512, 256, 256};
    hooks.limitCharacterTextures(kSizes);
  }
}

}  // namespace client::shell
