#pragma once
// The display page's screen modes: which modes the player is offered, how a
// mode and the windowed or full-screen state are chosen and applied to the
// render window, and how the choice is kept per window mode in the
// launcher's configuration file ("../system/launcher_config.xml" below the
// kernel folder, its other variables kept). The page owns one object and
// shows its windowed box and resolution label; the object keeps their
// state, so it runs without a window. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/video.h"

namespace orvix::glrender {
class PlatformRenderWindow;
}

namespace client::hud {

// A mode as the page offers it.
struct ScreenMode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t colourBits = 0;

  bool operator==(const ScreenMode&) const = default;
};

// What the render window tells of itself.
struct WindowState {
  int width = 0;
  int height = 0;
  bool fullScreen = false;
};

// The system and the render window as the mode choice sees them. The
// defaults read the platform's display; the window members stay null until
// the page is joined to its render window (renderWindowServices).
struct DisplayModeServices {
  // The display's modes in the system's order.
  std::function<std::vector<platform::window::DisplayMode>()> enumerateModes;
  // The desktop's mode; false when it cannot be read.
  std::function<bool(platform::window::DisplayMode*)> desktopMode;
  // The render window's switch (width, height, colour, depth and stencil
  // bits, flags 1 full screen or 2 windowed); false when refused. Null:
  // no window, nothing switches.
  std::function<bool(int, int, int, int, int, uint32_t)> setDisplayMode;
  // The render window's size and state; null: a windowed window of the
  // current mode's size.
  std::function<WindowState()> windowState;
  // Shows "RESOLUTION_INVALIDE" with the width and height (null: the
  // string table's hint).
  std::function<void(int, int)> showInvalidResolution;
  // The launcher's file, relative to the kernel folder or absolute.
  std::string launcherFile = "../system/launcher_config.xml";
  // Whether the game window lives in the launcher's window: it then always
  // starts windowed, and the launcher's own full-screen flag is kept.
  bool embedded = false;
};

// The platform's display with the render window's switch and state.
DisplayModeServices renderWindowServices(orvix::glrender::PlatformRenderWindow* window);

class DisplayModes {
 public:
  static constexpr int kNone = -1;
  static constexpr int kDepthBits = 24;
  static constexpr int kStencilBits = 8;
  static constexpr uint32_t kFullScreenFlag = 1;
  static constexpr uint32_t kWindowedFlag = 2;

  explicit DisplayModes(DisplayModeServices services);

  // Fills `modes` from the system once (and the desktop's mode): at least
  // 32 colour bits; the desktop's own size always, other sizes from
  // 800 x 600 with an aspect near 16:10, 16:9 or 4:3; each size once, the
  // first enumerated kept. Later calls do nothing.
  void buildModeList();
  // The listed mode closest to `currentMode` (in a window: smaller than
  // the desktop both ways), index 0 when none scores; with apply, selects
  // it in the window mode of the windowed box. -1 for an empty list.
  int chooseClosestMode(bool apply);
  // Selects the listed mode of that size (width 0: the current mode, in
  // the window mode of the box instead of the flag) and applies it. An
  // unlisted size, or a switch the window refuses, shows
  // "RESOLUTION_INVALIDE" and changes nothing; false then.
  bool selectResolution(int width, int height, int colourBits, bool windowed);
  // Makes the listed mode at the index current and switches the window to
  // it; an index beyond the list is ignored (false). A refused switch keeps
  // the previous mode, index and label, with the hint; false.
  bool applyMode(int index);
  // When the box does not show that window mode: the current mode becomes
  // the one kept for it, or the desktop's (the box is left as it is).
  void prepareWindowMode(bool windowed);
  // The start-up's window, after prepareWindowMode(true): the current
  // mode when it is smaller than the desktop both ways, else the listed
  // mode closest to it that is. When no listed mode fits (one mode, the
  // desktop's own) or none was ever current, nothing switches: the window
  // keeps the size it opened with, and that becomes the current mode.
  // False when nothing was switched.
  bool startInWindow();
  // Takes the window mode and size from the render window; forgets the
  // mode picked in the menu.
  void syncFromWindow();
  // The menu's choice: shown on the label, applied by the save.
  void onResolutionChosen(int index);
  // The window mode toggled by key or script, before the page's save
  // (pageShown false: the state is first taken from the window).
  void toggleWindowed(bool pageShown);
  // The page's save of the mode: the kept or nearest mode of a changed
  // window mode, then the chosen mode applied and kept. A refused switch
  // leaves the mode, the window mode and the kept indices as they were.
  void save();
  // The mode part of the page's reading and writing of the launcher file.
  void readLauncherConfig();
  bool writeLauncherConfig() const;

  // The windowed box and the resolution label, as the page shows them.
  bool windowedChecked() const { return windowedChecked_; }
  void setWindowedChecked(bool checked) { windowedChecked_ = checked; }
  // The window mode asked on the page, applied by the next save.
  void setPendingWindowed(bool windowed) { pendingWindowed_ = windowed ? 1 : 0; }
  const std::string& resolutionLabel() const { return resolutionLabel_; }

  const std::vector<ScreenMode>& modes() const { return modes_; }
  const ScreenMode& currentMode() const { return currentMode_; }
  int currentModeIndex() const { return currentModeIndex_; }
  int chosenModeIndex() const { return chosenModeIndex_; }
  const ScreenMode& desktopMode() const { return desktopMode_; }
  int windowedModeIndex() const { return windowedModeIndex_; }
  int fullscreenModeIndex() const { return fullscreenModeIndex_; }
  bool windowed() const { return windowed_ != 0; }
  bool pendingWindowed() const { return pendingWindowed_ != 0; }

 private:
  // The listed mode at the index, or the desktop's beyond the list.
  const ScreenMode& listedOrDesktop(int index) const;
  bool isListed(int index) const;
  int& keptIndex(bool windowed);
  // The first listed mode with the smallest product of its differences
  // from the desktop's width and height; -1 for an empty list.
  int nearestToDesktop() const;
  bool fitsInWindow(const ScreenMode& mode) const;
  // The render window's state; without one, a window of the current mode.
  WindowState windowState() const;
  // The listed mode closest to `currentMode_` among those that fit in a
  // window; -1 when none does.
  int closestWindowMode() const;
  void showMode(int width, int height);
  void showInvalid(int width, int height) const;

  DisplayModeServices services_;
  std::vector<ScreenMode> modes_;
  ScreenMode currentMode_;
  int currentModeIndex_ = kNone;
  ScreenMode chosenMode_;
  int chosenModeIndex_ = kNone;
  ScreenMode desktopMode_;
  int windowedModeIndex_ = kNone;
  int fullscreenModeIndex_ = kNone;
  uint8_t windowed_ = 1;
  uint8_t pendingWindowed_ = 1;
  bool windowedChecked_ = true;
  std::string resolutionLabel_;
};

}  // namespace client::hud
