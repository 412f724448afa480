// The client's start-up sequence.
#include "client/shell/client_startup.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "client/shell/connection_settings.h"
#include "client/shell/point_census.h"
#include "orvix/kernel/logger.h"
#include "orvix/netio/http_download.h"

namespace client::shell {

namespace {

// A reason the client cannot start: on standard error (the log file does
// not exist yet) and to the logger.
void refuse(const std::string& reason) {
  std::fprintf(stderr, "cv_clients: %s\n", reason.c_str());
  orvix::kernel::LogError("[AppStart] %s\r\n", reason.c_str());
}

// The callers' texts hold two numbers of at most ten digits each, which fit in 96 bytes with room
// to spare. A longer format would be cut by snprintf, not overrun the buffer.
std::string formatted(const char* format, uint32_t done, uint32_t total) {
  char text[96];
  std::snprintf(text, sizeof text, format, done, total);
  return text;
}

}  // namespace

void ShowOwnerlessBox(const char* caption, const std::string& text) {
  std::fprintf(stderr, "cv_clients: %s: %s\n", caption, text.c_str());
  const char* display = std::getenv("DISPLAY");
  // Without a display there is nowhere to draw a box, so the line on standard error is then the
  // only output. The null parent is what makes the box ownerless.
  if (display != nullptr && *display != '\0')
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text.c_str(), nullptr);
}

// Accepts a folder that starts with either slash and has no part that is exactly "..". The check
// is on the text alone; nothing is looked up on disk.
bool AcceptableLocalFolder(const std::string& folder) {
  if (folder.empty() || (folder[0] != '/' && folder[0] != '\\')) return false;
  size_t at = 0;
  // Walks the parts between slashes of both kinds. "/a/../b" gives "", "a" and then "..", which is
  // refused, while "/a..b" passes because its part is longer than two characters. After the last
  // part, at becomes size + 1 and ends the loop.
  while (at <= folder.size()) {
    size_t end = folder.find_first_of("/\\", at);
    if (end == std::string::npos) end = folder.size();
    if (folder.compare(at, end - at, "..") == 0 && end - at == 2) return false;
    at = end + 1;
  }
  return true;
}

ClientStartup::ClientStartup(LauncherLink& link, LauncherWatchdog& watchdog, StartupSteps steps,
                             LauncherWatchdog::GoneBeforeReady goneBeforeReady,
                             cvgame::net::CClientNetIO* connection)
    : link_(link),
      watchdog_(watchdog),
      steps_(std::move(steps)),
      goneBeforeReady_(std::move(goneBeforeReady)),
      connection_(connection) {}

// Before the start is complete, a step goes to the launcher as its text followed by its command.
// Afterwards only the text is used, on the client's own status line, and the command and value are
// dropped.
void ClientStartup::ReportStep(const std::string& text, uint32_t command, uint32_t value) {
  if (started_) {
    if (steps_.showStatus) steps_.showStatus(text);
    return;
  }
  link_.SendText(text);
  switch (command) {
    case kSpeedCommand: link_.ReportSpeed(value); break;
    case kProgressCommand: link_.ReportProgress(value); break;
    case kWindowCommand: link_.ReportWindow(value); break;
    case kReadyCommand: link_.ReportReady(); break;
    // Commands without a report method of their own, such as 14, 16 and 17 from AppStart, go out
    // as plain numbers.
    default: link_.SendCommand(command, value); break;
  }
}

// Turns a download stage into a step report. It returns true in every case, and an unknown stage
// reports nothing.
bool ClientStartup::OnResourceGroupProgress(int stage, uint32_t done, uint32_t total) {
  // Both counts share one value, done in the upper 16 bits and total in the lower: 3 of 10 gives
  // 0x0003000A. Counts above 65535 lose their high bits here, while the text still shows them in
  // full.
  const uint32_t pair = (done << 16) | (total & 0xFFFF);
  if (stage == 0) {
    ReportStep(formatted("Downloading files (%u/%u).", done, total), kProgressCommand, pair);
    return true;
  }
  std::string text;
  uint32_t command = 0;
  uint32_t value = 0;
  switch (stage) {
    case 1: text = "Load download config.", command = 9; break;
    case 2:
      text = formatted("Checking files for update (%u/%u).", done, total), command = 11,
      value = pair;
      break;
    case 3: text = "Downloading resource package.", command = 12; break;
    case 4:
      // A total of 0 means there is no count to show, so the text leaves out the "(0/0)".
      text = total == 0 ? std::string("Extracting resource package.")
                        : formatted("Extracting resource package (%u/%u).", done, total);
      command = 13, value = pair;
      break;
    default: return true;
  }
  ReportStep(text, command, value);
  return true;
}

// Runs the whole start in a fixed order and then stays in the main loop until it ends. The steps
// are optional except openDisplay; the failures handled here return kExitCannotStart before the
// loop is reached.
int ClientStartup::AppStart(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1 || arguments[0].empty()) {
    refuse("the launcher starts the client with the launch block's name as its only argument.");
    return kExitCannotStart;
  }
  std::string reason;
  // The link comes first because the launch parameters, the folder, the download addresses and the
  // launcher's window are all read from it.
  if (!link_.Open(arguments[0], reason)) {
    orvix::kernel::LogError("[AppStart] %s\r\n", reason.c_str());
    if (steps_.showOwnerlessBox)
      steps_.showOwnerlessBox("Error", reason);
    else
      std::fprintf(stderr, "cv_clients: Error: %s\n", reason.c_str());
    return kExitCannotStart;
  }
  params_.Parse(link_.strings().launchParameters);
  ApplyLaunchParams(params_, settings_);
  // This call also empties the password in settings_, so later steps cannot read it from there.
  if (connection_ != nullptr) ApplyConnectionSettings(settings_, *connection_);
  if (steps_.startWebServices) steps_.startWebServices(params_);
  // The block's strings replace what the parameters said.
  localFolder_ = link_.strings().cacheFolder;
  // Checked before the folder is stored in the settings and before the watchdog starts, so a
  // refusal here leaves neither to undo.
  if (!AcceptableLocalFolder(localFolder_)) {
    refuse("the local folder \"" + localFolder_ +
           "\" is not an absolute folder without \"..\"; the client does not start.");
    return kExitCannotStart;
  }
  settings_.localFolder = localFolder_;
  settings_.downloadUrls = link_.strings().downloadUrls;
  orvix::netio::SetDownloadSites(settings_.downloadUrls.c_str());
  watchdog_.start(link_, goneBeforeReady_, DownloaderSpeed);

  if (steps_.initClient) steps_.initClient(*this);
  ReportStep("Init before open display.", 14, 0);
  if (steps_.initialize) steps_.initialize();
  const int width = settings_.embed ? 320 : 640;
  const int height = settings_.embed ? 200 : 480;
  uint32_t window = 0;
  // A missing openDisplay counts as a failure, since the later steps need a window.
  if (!steps_.openDisplay || !steps_.openDisplay(width, height, window)) {
    refuse("the display window cannot be opened.");
    return kExitCannotStart;
  }
  ReportStep("Open display successfully.", kWindowCommand, window);
  ReportStep("Load script.", 16, 0);
  if (steps_.loadScripts) steps_.loadScripts();
  if (steps_.createStatusText) steps_.createStatusText();
  ReportStep("Start login", 17, 0);
  if (steps_.startPreDownload) steps_.startPreDownload();
  if (steps_.startLogin) steps_.startLogin();
  // The window is placed before it is shown, so it does not first appear in the wrong spot.
  if (steps_.placeWindow) steps_.placeWindow(settings_.embed, link_.launcherWindow());
  if (steps_.showWindow) steps_.showWindow();
  ReportStep("Ready!", kReadyCommand, 0);
  // Set only after "Ready!" has been reported; set earlier, that last message would go to the
  // status line and the launcher would not get it.
  started_ = true;
  watchdog_.setReady();
  if (steps_.markStarted) steps_.markStarted();
  WriteStartupCensus();
  return steps_.runLoop ? steps_.runLoop() : kExitQuit;
}

}  // namespace client::shell
