#pragma once
// The display steps of the client's start-up, on the engine's main view:
// the view's set-up, the display window (320 x 200 embedded, 640 x 480
// otherwise), its title and icon, the status text node under the GUI HUD,
// the embedding into the launcher's window or the windowed display
// settings, the showing of the window and the message loop; and
// FitEmbeddedWindow for the frame pass. The steps of the main view's own
// subsystems (its set-up, scripts, login screen, display settings, the
// remote store's pre-download) come through hooks; an empty hook is
// skipped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/shell/client_startup.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class Node;
class Ntextsegment;
class View;
}  // namespace orvix::engine

namespace client::shell {

struct DisplayHooks {
  // The main view's set-up (scene roots and services); its result is not
  // looked at.
  std::function<bool()> initialize;
  // The "WINDOW_TITLE" text of the string table; empty hook: the data
  // tables' string table.
  std::function<std::string()> titleText;
  // The scripts, after the icon and the title; the result is not looked at.
  std::function<bool()> loadScripts;
  // The GUI HUD node the status text hangs under (null: none yet).
  std::function<orvix::engine::Node*()> hudNode;
  // The remote file store's background pre-download.
  std::function<void()> startPreDownload;
  // The login screen.
  std::function<void()> startLogin;
  // Not embedded: the display settings switch to windowed mode and apply
  // their stored resolution.
  std::function<void()> applyDisplaySettings;
  // Step 22: the main view's started flag (its frame pass runs from then).
  std::function<void()> markStarted;
};

// The window's title: the text formatted with "%s (BUILDTIME: %s %s)" and
// the fixed build date and time, cut to at most 255 bytes without splitting
// a UTF-8 character.
std::string FormatWindowTitle(const std::string& text);

// The program's icon 101, drawn by code: rows of 0xAARRGGBB pixels.
struct ProgramIcon {
  static constexpr int kSide = 32;
  std::vector<uint32_t> pixels;  // kSide rows of kSide
};
const ProgramIcon& ProgramIconPixels();

class ClientDisplay {
 public:
  ClientDisplay(orvix::engine::View& view, DisplayHooks hooks);
  ~ClientDisplay();
  ClientDisplay(const ClientDisplay&) = delete;
  ClientDisplay& operator=(const ClientDisplay&) = delete;

  // Fills the display steps of the start-up with this display's. The
  // watchdog tells FitEmbeddedWindow when the launcher has gone.
  void fill(StartupSteps& steps, const LauncherWatchdog& watchdog);

  // Called by every frame pass: false only when the launcher window has
  // gone (embedded). Otherwise it takes the window's size as the window
  // layer last followed the launcher window's, and answers true.
  bool FitEmbeddedWindow();

  // The icon and the title on the window (the first steps of the script
  // loading; the title is set once more there).
  void applyIconAndTitle();

  const std::string& windowTitle() const { return title_; }
  orvix::engine::Ntextsegment* statusText() const { return statusText_.get(); }
  // The process ends: the status text goes first (then nothing is shown).
  void releaseStatusText();
  bool embedded() const { return embed_; }
  uint32_t launcherWindow() const { return launcherWindow_; }

 private:
  bool openDisplay(int width, int height, uint32_t& window);
  void createStatusText();
  void placeWindow(bool embed, uint32_t launcherWindow);

  orvix::engine::View& view_;
  DisplayHooks hooks_;
  const LauncherWatchdog* watchdog_ = nullptr;
  std::string title_;
  orvix::utils::AutoRef<orvix::engine::Ntextsegment> statusText_;
  bool embed_ = true;
  uint32_t launcherWindow_ = 0;
};

}  // namespace client::shell
