#pragma once
// The client's start-up from its entry to the message loop: the launch
// block, the launch parameters, the watchdog, then the steps that the
// engine's subsystems fill (kernel and mounts, the display, scripts, the
// login screen, the message loop). A step whose subsystem is not there
// takes its failure path.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/game/net/client_net_io.h"
#include "client/shell/launch_params.h"
#include "client/shell/launcher_link.h"
#include "client/shell/launcher_watchdog.h"

namespace client::shell {

// Exit codes of the client.
inline constexpr int kExitCannotStart = 1;  // no block, a bad block, no display
inline constexpr int kExitQuit = 3;         // a quit, a vanished launcher, an exception

class ClientStartup;

struct StartupSteps {
  // The web services' set-up, once the launch parameters are applied and
  // the connection holds its settings; its result is not used.
  std::function<bool(const LaunchParams&)> startWebServices;
  // Configuration, kernel, log file, mounts and resource groups; reports
  // its progress through the start-up's link.
  std::function<void(ClientStartup&)> initClient;
  // The main view's set-up, before its display opens.
  std::function<void()> initialize;
  // Opens the display window of that client size and gives it its title;
  // false when it cannot. window: the X11 id the launcher is told.
  std::function<bool(int width, int height, uint32_t& window)> openDisplay;
  std::function<void()> loadScripts;
  // The status text node that ReportStep shows its texts in once ready.
  std::function<void()> createStatusText;
  // The remote file store's background pre-download.
  std::function<void()> startPreDownload;
  std::function<void()> startLogin;
  // Embedded: makes the window a child of the launcher's; otherwise the
  // display settings take over.
  std::function<void(bool embed, uint32_t launcherWindow)> placeWindow;
  std::function<void()> showWindow;
  // After "Ready!": the main view's started flag.
  std::function<void()> markStarted;
  // The message loop; its result is the exit code.
  std::function<int()> runLoop;
  // Shows a text on the client's own screen once it is ready.
  std::function<void(const std::string&)> showStatus;
  // Shows why the client cannot start, before it has a window of its own
  // (the program: ShowOwnerlessBox, which waits for the player). Empty:
  // the reason goes to standard error and the log only.
  std::function<void(const char* caption, const std::string& text)> showOwnerlessBox;
};

class ClientStartup {
 public:
  // connection: the client connection that the launch parameters fill
  // (null: none).
  ClientStartup(LauncherLink& link, LauncherWatchdog& watchdog, StartupSteps steps,
                LauncherWatchdog::GoneBeforeReady goneBeforeReady = LauncherClosedBeforeReady,
                cvgame::net::CClientNetIO* connection = nullptr);

  // The whole start-up; arguments are argv after the program name. Gives
  // the exit code.
  int AppStart(const std::vector<std::string>& arguments);

  // Before ready: the text as copy 2, then the command by its kind. After
  // ready: the text on the client's own screen only.
  void ReportStep(const std::string& text, uint32_t command, uint32_t value);

  // The progress of the resource-group check, by stage.
  bool OnResourceGroupProgress(int stage, uint32_t done, uint32_t total);

  bool started() const { return started_; }
  // The background check of the resource group "login" (0: none); the
  // login screen waits for it.
  uint32_t loginGroupTask() const { return loginGroupTask_; }
  void setLoginGroupTask(uint32_t task) { loginGroupTask_ = task; }
  const LaunchSettings& settings() const { return settings_; }
  const LaunchParams& params() const { return params_; }
  const std::string& localFolder() const { return localFolder_; }
  LauncherLink& link() { return link_; }

 private:
  LauncherLink& link_;
  LauncherWatchdog& watchdog_;
  StartupSteps steps_;
  LauncherWatchdog::GoneBeforeReady goneBeforeReady_;
  cvgame::net::CClientNetIO* connection_;
  LaunchParams params_;
  LaunchSettings settings_;
  std::string localFolder_;
  bool started_ = false;
  uint32_t loginGroupTask_ = 0;
};

// A message box without owner: the caption and text on standard error, and
// in a box of the window system when a display is set (it waits for the
// user).
void ShowOwnerlessBox(const char* caption, const std::string& text);

// A local folder from the block is taken only when it is absolute and has
// no ".." component ("\" counts as "/").
bool AcceptableLocalFolder(const std::string& folder);

}  // namespace client::shell
