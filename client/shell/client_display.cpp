// The display steps of the client's start-up on the engine's main view.
#include "client/shell/client_display.h"

#include <cmath>
#include <cstdio>

#include "client/data/string_res.h"
#include "client/shell/launcher_watchdog.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/engine/group.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/platform_render_window.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace client::shell {

namespace {

using orvix::glrender::PlatformRenderWindow;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

// The build date and time the title shows.
constexpr const char* kBuildDate = "Dec 27 2012";
constexpr const char* kBuildTime = "19:46:46";
constexpr size_t kTitleRoom = 256;

PlatformRenderWindow* platformWindow(orvix::engine::View& view) {
  return dynamic_cast<PlatformRenderWindow*>(view.getWindow());
}

}  // namespace

std::string FormatWindowTitle(const std::string& text) {
  char title[kTitleRoom];
  std::snprintf(title, sizeof title, "%s (BUILDTIME: %s %s)", text.c_str(), kBuildDate, kBuildTime);
  std::string result(title);
  // A cut inside a character drops its leading bytes: the title stays
  // UTF-8 for the window system.
  size_t end = result.size();
  size_t lead = end;
  while (lead > 0 && (static_cast<uint8_t>(result[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead > 0 && (static_cast<uint8_t>(result[lead - 1]) & 0x80) != 0) {
    const uint8_t first = static_cast<uint8_t>(result[lead - 1]);
    const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (end - (lead - 1) < length) result.resize(lead - 1);
  }
  return result;
}

// A dark blue tile with a lighter edge, holding an orange ring around a
// blue middle; the corners are transparent.
const ProgramIcon& ProgramIconPixels() {
  static const ProgramIcon icon = [] {
    ProgramIcon drawn;
    constexpr int side = ProgramIcon::kSide;
    drawn.pixels.assign(side * side, 0);
    const float middle = (side - 1) / 2.0f;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const bool corner = (x == 0 || x == side - 1) && (y == 0 || y == side - 1);
        if (corner) continue;
        const bool edge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
        const float dx = x - middle;
        const float dy = y - middle;
        const float distance = std::sqrt(dx * dx + dy * dy);
        uint32_t colour = edge ? 0xFF3A5A9Au : 0xFF1C2E5Eu;
        if (distance >= 6.0f && distance < 11.0f) colour = 0xFFF0A030u;
        if (distance < 6.0f) colour = 0xFF4C7CC8u;
        drawn.pixels[static_cast<size_t>(y * side + x)] = colour;
      }
    return drawn;
  }();
  return icon;
}

ClientDisplay::ClientDisplay(orvix::engine::View& view, DisplayHooks hooks)
    : view_(view), hooks_(std::move(hooks)) {}

ClientDisplay::~ClientDisplay() = default;

void ClientDisplay::fill(StartupSteps& steps, const LauncherWatchdog& watchdog) {
  watchdog_ = &watchdog;
  steps.initialize = [this] {
    if (hooks_.initialize) hooks_.initialize();
  };
  steps.openDisplay = [this](int width, int height, uint32_t& window) {
    return openDisplay(width, height, window);
  };
  steps.loadScripts = [this] {
    applyIconAndTitle();
    if (hooks_.loadScripts) hooks_.loadScripts();
  };
  steps.createStatusText = [this] { createStatusText(); };
  steps.startPreDownload = [this] {
    if (hooks_.startPreDownload) hooks_.startPreDownload();
  };
  steps.startLogin = [this] {
    if (hooks_.startLogin) hooks_.startLogin();
  };
  steps.placeWindow = [this](bool embed, uint32_t launcherWindow) {
    placeWindow(embed, launcherWindow);
  };
  steps.showWindow = [this] {
    if (PlatformRenderWindow* window = platformWindow(view_)) window->Show();
  };
  steps.markStarted = [this] {
    if (hooks_.markStarted) hooks_.markStarted();
  };
  steps.runLoop = [this] { return view_.run(); };
  steps.showStatus = [this](const std::string& text) {
    if (statusText_.get() != nullptr) statusText_->setText(text);
  };
}

bool ClientDisplay::openDisplay(int width, int height, uint32_t& window) {
  // A hidden window of its own (shown once it is placed), windowed: the
  // embedded window then takes the launcher window's size, the other one
  // the display settings' resolution.
  if (!view_.openDevice(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 32, 24, 8, 1,
                        0, 0, 0))
    return false;
  PlatformRenderWindow* platform = platformWindow(view_);
  window = platform != nullptr ? static_cast<uint32_t>(platform->GetNativeWindow()) : 0;
  title_ =
      FormatWindowTitle(hooks_.titleText ? hooks_.titleText()
                                         : cvdata::StringRes::instance().getString("WINDOW_TITLE"));
  if (platform != nullptr) platform->SetTitle(title_.c_str());
  return true;
}

void ClientDisplay::applyIconAndTitle() {
  PlatformRenderWindow* window = platformWindow(view_);
  if (window == nullptr) return;
  const ProgramIcon& icon = ProgramIconPixels();
  if (!window->SetIcon(icon.pixels.data(), ProgramIcon::kSide, ProgramIcon::kSide))
    LogInfo("[DisplayIcon] The window system refused the icon.\r\n");
  window->SetTitle(title_.c_str());
}

void ClientDisplay::createStatusText() {
  orvix::kernel::AutorefObject created = q5Kernel_CreateObject("Ntextsegment");
  statusText_ = dynamic_cast<orvix::engine::Ntextsegment*>(created.get());
  if (statusText_.get() == nullptr) {
    LogError("[AppStart] The status text cannot be created.\r\n");
    return;
  }
  orvix::engine::Node* hud = hooks_.hudNode ? hooks_.hudNode() : nullptr;
  if (auto* group = dynamic_cast<orvix::engine::Group*>(hud))
    group->append(orvix::utils::AutoRef<orvix::engine::Node>(statusText_.get()));
  else
    LogInfo("[AppStart] No GUI HUD to show the status text in.\r\n");
  statusText_->setPosition(10, 10);
}

void ClientDisplay::placeWindow(bool embed, uint32_t launcherWindow) {
  embed_ = embed;
  launcherWindow_ = launcherWindow;
  PlatformRenderWindow* window = platformWindow(view_);
  if (window == nullptr) return;
  if (!embed) {
    if (hooks_.applyDisplaySettings) hooks_.applyDisplaySettings();
    return;
  }
  // A developer's run has no launcher window: the window stays its own.
  if (launcherWindow == 0) return;
  if (!window->Embed(launcherWindow)) {
    LogError("[AppStart] The window cannot go into the launcher window 0x%X.\r\n", launcherWindow);
    return;
  }
  window->SetHostWindow(launcherWindow);
}

void ClientDisplay::releaseStatusText() { statusText_ = nullptr; }

bool ClientDisplay::FitEmbeddedWindow() {
  if (!embed_ || launcherWindow_ == 0) return true;
  // The window layer follows the launcher window's size in the message
  // loop itself; the frame only learns whether the launcher is still there.
  return watchdog_ == nullptr || !watchdog_->launcherGone();
}

}  // namespace client::shell
