// The launcher's entry: command line, configuration, self-update,
// shortcuts, install records, then the page host.
#include "launcher/ui/launcher_app.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "launcher/core/command_line.h"
#include "launcher/core/desktop_shortcut.h"
#include "launcher/core/install_records.h"
#include "launcher/core/launcher_config.h"
#include "launcher/core/launcher_icon.h"
#include "launcher/core/self_update.h"
#include "orvix/kernel/logger.h"
#include "page_host.h"
#include "platform/clock.h"
#include "platform/locale.h"
#include "platform/user_folders.h"

namespace launcher::ui {

namespace {

// The program's own file: the launcher is its own origin here.
std::string ownProgram() {
  std::vector<char> path(PATH_MAX + 1, 0);
  // readlink writes no terminating zero, so the string is built from the returned length. A
  // failure gives an empty string.
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), PATH_MAX);
  return length > 0 ? std::string(path.data(), static_cast<size_t>(length)) : "";
}

// "/opt/a/b" gives "/opt/a". "/b", whose only slash is the first character, gives "/", and so does
// a path with no slash, including an empty one.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

void createShortcuts(const launcher::core::LauncherConfig& config, const std::string& origin) {
  // With no place asked for by either shortcut, not even the icon file is written.
  if (config.shortcutPlaces == 0 && config.webShortcutPlaces == 0) return;
  const std::string desktop = platform::userDesktopFolder();
  const std::string applications = platform::userDataFolder() + "/applications";
  std::string icon = platform::userDataFolder() + "/ov_launcher/ov_launcher.png";
  // Without a written icon file the path is emptied, so that the shortcuts do not name a file that
  // was not made.
  if (!launcher::core::WriteLauncherIcon(icon)) icon.clear();
  launcher::core::CreateShortcut(
      origin, config.shortcutName, config.shortcutPlaces,
      launcher::core::ApplicationShortcut(config.shortcutName, origin, icon), desktop,
      applications);
  // One of the two place values may still be zero here, since the early return needs both to be.
  launcher::core::CreateShortcut(
      config.webShortcutUrl, config.webShortcutName, config.webShortcutPlaces,
      launcher::core::LinkShortcut(config.webShortcutName, config.webShortcutUrl, icon), desktop,
      applications);
}

void runSelfUpdate(const launcher::core::LauncherConfig& config, const std::string& origin,
                   char** argv) {
  // The hooks supply the download, the wait and the exec; RunSelfUpdate gets the launcher's own
  // argv through the last of them.
  launcher::core::SelfUpdateHooks hooks;
  hooks.download = launcher::core::DownloaderFetch();
  hooks.pause = [](uint32_t milliseconds) { platform::sleepMilliseconds(milliseconds); };
  hooks.exec = launcher::core::ProcessExec(argv);
  launcher::core::RunSelfUpdate(config, origin, hooks);
}

}  // namespace

int LauncherMain(int argc, char** argv) {
  // The log is standard output: each line reaches its file when it is
  // written, so that whoever watches the file (scripts/run) sees it then.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  platform::initialiseProcessLocale();
  const launcher::core::CommandLine line =
      launcher::core::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  launcher::core::LauncherConfig config;
  launcher::core::LoadLauncherConfig(line.configFile, config);
  // A path from the command line wins over the running file. The choice carries through the
  // update, the shortcuts and the launcher folder, so all three refer to the same program.
  const std::string origin = line.originPath.empty() ? ownProgram() : line.originPath;
  // This comes before GTK starts, so the update needs no display, and argv is passed on before
  // gtk_init_check can take out the options it recognises.
  runSelfUpdate(config, origin, argv);

  // Must come before gtk_init_check, which opens the display with one of the allowed backends.
  gdk_set_allowed_backends("x11");  // embedding needs X11 (XWayland on Wayland desktops)
  if (!gtk_init_check(&argc, &argv)) {
    orvix::kernel::LogError("[LauncherMain] no display.\r\n");
    return 1;
  }
  // Placed after the display check: a run without a display leaves no shortcuts behind.
  createShortcuts(config, origin);
  const std::string launcherFolder = folderOf(origin);
  const launcher::core::InstallRecordFiles files =
      launcher::core::InstallRecordFiles::ForUser(launcherFolder);
  {
    // PageHost keeps a reference to config, which therefore has to outlive it. The inner block
    // destroys the page as soon as gtk_main returns, while config and files still exist.
    PageHost page(config, launcherFolder, files, launcher::core::LoadInstallRecords(files));
    page.show();
    gtk_main();
  }
  return 0;
}

}  // namespace launcher::ui
