// The display page's screen modes and the launcher file's three variables.
#include "client/hud/settings/display_modes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "client/config/user_config.h"
#include "client/data/string_res.h"
#include "orvix/glrender/platform_render_window.h"
#include "orvix/kernel/logger.h"

namespace client::hud {
namespace {

namespace pw = platform::window;

// Builds the list of screen modes to offer and moves the window between them. A switch goes
// through selectResolution, which finds the size in the list and sets the window flags, and then
// applyMode, which asks the window and puts the old mode back if it refuses. The user's choice and
// the windowed toggle stay pending until save sends them down that path. Modes are passed around
// as indices into modes_, so the list has to be built before an index means anything, and an index
// kept by the launcher is checked before use.
constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;
constexpr uint32_t kMinColourBits = 32;
constexpr float kNoScore = 1000.0f;
// Start value of the search in nearestToDesktop: a mode whose product reaches it is not picked.
constexpr int kNoProduct = 9999999;

// The colour bits of a mode are the bytes a pixel takes: a 24-bit X screen
// keeps its pixels in 4 bytes and counts as 32 bits here.
ScreenMode toScreenMode(const pw::DisplayMode& mode) {
  const int bits = mode.bytesPerPixel > 0 ? mode.bytesPerPixel * 8 : mode.bitsPerPixel;
  // Negative sizes become 0 before the cast; otherwise they would turn into huge unsigned values
  // and pass the minimum size test.
  return {static_cast<uint32_t>(std::max(mode.width, 0)),
          static_cast<uint32_t>(std::max(mode.height, 0)),
          static_cast<uint32_t>(std::max(bits, 0))};
}

// 16:10, 16:9 and 4:3, each with the tolerance the list has always had.
bool offeredAspect(float aspect) {
  return (aspect > 1.59 && aspect <= 1.61) || (aspect > 1.76 && aspect <= 1.78) ||
         (aspect > 1.32f && aspect < 1.34f);
}

// The desktop's own size is accepted before the size and aspect tests, so a 1280x1024 desktop
// (1.25) is listed although that shape is otherwise left out. The colour test comes first and
// holds for the desktop too.
bool offered(const ScreenMode& mode, const ScreenMode& desktop) {
  if (mode.colourBits < kMinColourBits) return false;
  if (mode.width == desktop.width && mode.height == desktop.height) return true;
  // This also keeps a zero height out of the division below.
  if (mode.width < kMinWidth || mode.height < kMinHeight) return false;
  return offeredAspect(static_cast<float>(mode.width) / static_cast<float>(mode.height));
}

// Distance as a share of the reference: 1280 against 1920 gives about 0.33. The reference must not
// be 0, which both callers check on currentMode_ before they score.
float relativeDifference(uint32_t value, uint32_t reference) {
  const float reference_ = static_cast<float>(reference);
  return std::fabs((static_cast<float>(value) - reference_) / reference_);
}

}  // namespace

DisplayModeServices renderWindowServices(orvix::glrender::PlatformRenderWindow* window) {
  DisplayModeServices services;
  // Without a window the calls stay empty: applyMode then changes the page's state alone, and
  // windowState answers from currentMode_.
  if (window == nullptr) return services;
  // The lambdas hold the bare pointer, so the window must outlive every DisplayModes that uses
  // these services.
  services.setDisplayMode = [window](int width, int height, int colourBits, int depthBits,
                                     int stencilBits, uint32_t flags) {
    return window->SetDisplayMode(width, height, colourBits, depthBits, stencilBits, flags);
  };
  services.windowState = [window] {
    return WindowState{window->GetClientWidth(), window->GetClientHeight(), window->IsFullscreen()};
  };
  services.embedded = window->IsEmbedded();
  return services;
}

// Fills in the calls that are used without a test. setDisplayMode and windowState may stay empty,
// because their callers check for that.
DisplayModes::DisplayModes(DisplayModeServices services) : services_(std::move(services)) {
  if (!services_.enumerateModes) services_.enumerateModes = pw::displayModes;
  if (!services_.desktopMode) services_.desktopMode = pw::desktopMode;
  if (!services_.showInvalidResolution) {
    services_.showInvalidResolution = [](int width, int height) {
      cvdata::StringRes::instance().ShowHintM("RESOLUTION_INVALIDE", width, height);
    };
  }
}

void DisplayModes::buildModeList() {
  // The list is built once and then kept, so indices stay valid. An empty result is not
  // remembered: the next call asks again.
  if (!modes_.empty()) return;
  pw::DisplayMode desktop;
  // The desktop has to be known before the loop, since offered compares each mode with it.
  if (services_.desktopMode(&desktop)) desktopMode_ = toScreenMode(desktop);
  for (const pw::DisplayMode& found : services_.enumerateModes()) {
    const ScreenMode mode = toScreenMode(found);
    if (!offered(mode, desktopMode_)) continue;
    bool listed = false;
    for (const ScreenMode& kept : modes_)
      listed = listed || (kept.width == mode.width && kept.height == mode.height);
    // One entry per size: of several modes with the same width and height, the first one found
    // stays, with its colour bits.
    if (!listed) modes_.push_back(mode);
  }
}

// Picks the listed mode with the smallest sum of relative differences to the current size. For
// 1000x1000, 800x600 scores 0.4 + 0.2 = 0.6 and 1024x768 about 0.23 + 0.02 = 0.26, so the latter
// wins. On a tie the earlier entry stays. The index is returned whether or not the window accepted
// the mode.
int DisplayModes::chooseClosestMode(bool apply) {
  buildModeList();
  if (modes_.empty()) return kNone;
  float best = kNoScore;
  int bestIndex = 0;
  // A mode without a size scores nothing, so the first listed one stands.
  const bool scored = currentMode_.width != 0 && currentMode_.height != 0;
  for (size_t i = 0; scored && i < modes_.size(); ++i) {
    const ScreenMode& mode = modes_[i];
    if (windowedChecked_ && !fitsInWindow(mode)) continue;
    const float score = relativeDifference(mode.height, currentMode_.height) +
                        relativeDifference(mode.width, currentMode_.width);
    if (score < best) {
      best = score;
      bestIndex = static_cast<int>(i);
    }
  }
  if (apply) {
    const ScreenMode& mode = modes_[static_cast<size_t>(bestIndex)];
    selectResolution(static_cast<int>(mode.width), static_cast<int>(mode.height),
                     static_cast<int>(mode.colourBits), windowedChecked_);
  }
  return bestIndex;
}

bool DisplayModes::selectResolution(int width, int height, int /*colourBits*/, bool windowed) {
  buildModeList();
  // Width 0 asks for the current mode again, with the window mode the box shows; the passed height
  // and windowed are replaced.
  if (width == 0) {
    width = static_cast<int>(currentMode_.width);
    height = static_cast<int>(currentMode_.height);
    windowed = windowedChecked_;
  }
  for (size_t i = 0; i < modes_.size(); ++i) {
    if (static_cast<int>(modes_[i].width) != width || static_cast<int>(modes_[i].height) != height)
      continue;
    const bool wasChecked = windowedChecked_;
    const uint8_t wasWindowed = windowed_;
    // Set before applyMode, which derives the window flag from windowedChecked_; both fields go
    // back if the mode is refused.
    windowedChecked_ = windowed;
    windowed_ = windowed ? 1 : 0;
    if (applyMode(static_cast<int>(i))) return true;
    windowedChecked_ = wasChecked;
    windowed_ = wasWindowed;
    return false;
  }
  showInvalid(width, height);
  return false;
}

// Takes the new mode into the state first and then asks the window; a refusal restores mode, index
// and label together. The windowed fields are the caller's to restore.
bool DisplayModes::applyMode(int index) {
  if (!isListed(index)) return false;
  const ScreenMode previous = currentMode_;
  const int previousIndex = currentModeIndex_;
  const std::string previousLabel = resolutionLabel_;
  currentModeIndex_ = index;
  currentMode_ = modes_[static_cast<size_t>(index)];
  showMode(static_cast<int>(currentMode_.width), static_cast<int>(currentMode_.height));
  if (!services_.setDisplayMode) return true;
  const uint32_t flags = windowedChecked_ ? kWindowedFlag : kFullScreenFlag;
  if (services_.setDisplayMode(
          static_cast<int>(currentMode_.width), static_cast<int>(currentMode_.height),
          static_cast<int>(currentMode_.colourBits), kDepthBits, kStencilBits, flags))
    return true;
  // The window keeps its mode, so the page keeps showing it.
  const ScreenMode refused = currentMode_;
  // The refused size was copied above because the message needs it after currentMode_ has gone
  // back.
  currentMode_ = previous;
  currentModeIndex_ = previousIndex;
  resolutionLabel_ = previousLabel;
  showInvalid(static_cast<int>(refused.width), static_cast<int>(refused.height));
  return false;
}

// Loads the mode kept for the other window mode without touching the window or the windowed box.
// If the kept index is not in the list, the desktop's mode stands in.
void DisplayModes::prepareWindowMode(bool windowed) {
  if (windowedChecked_ == windowed) return;
  currentModeIndex_ = keptIndex(windowed);
  currentMode_ = listedOrDesktop(currentModeIndex_);
}

bool DisplayModes::fitsInWindow(const ScreenMode& mode) const {
  // A window must be smaller than the desktop both ways.
  return mode.width < desktopMode_.width && mode.height < desktopMode_.height;
}

// Scores like chooseClosestMode, but considers just the modes smaller than the desktop and answers
// kNone, not the first entry, when none fits or the current size is unknown.
int DisplayModes::closestWindowMode() const {
  if (currentMode_.width == 0 || currentMode_.height == 0) return kNone;
  float best = kNoScore;
  int bestIndex = kNone;
  for (size_t i = 0; i < modes_.size(); ++i) {
    const ScreenMode& mode = modes_[i];
    if (!fitsInWindow(mode)) continue;
    const float score = relativeDifference(mode.height, currentMode_.height) +
                        relativeDifference(mode.width, currentMode_.width);
    if (score < best) {
      best = score;
      bestIndex = static_cast<int>(i);
    }
  }
  return bestIndex;
}

// Tries the current size, then the closest one that fits, and otherwise leaves the window alone
// and takes over its state. False means that no mode was applied, be it refused or not found.
bool DisplayModes::startInWindow() {
  buildModeList();
  if (currentMode_.width != 0 && fitsInWindow(currentMode_))
    return selectResolution(static_cast<int>(currentMode_.width),
                            static_cast<int>(currentMode_.height), 0, true);
  // A window as large as the desktop does not fit on it.
  const int closest = closestWindowMode();
  if (closest != kNone) {
    const ScreenMode& mode = modes_[static_cast<size_t>(closest)];
    return selectResolution(static_cast<int>(mode.width), static_cast<int>(mode.height), 0, true);
  }
  syncFromWindow();
  const WindowState state = windowState();
  // From here the page describes the window as it is. Its size may match no entry, and then the
  // index stays kNone.
  currentMode_ = {static_cast<uint32_t>(std::max(state.width, 0)),
                  static_cast<uint32_t>(std::max(state.height, 0)), desktopMode_.colourBits};
  currentModeIndex_ = kNone;
  for (size_t i = 0; i < modes_.size(); ++i)
    if (modes_[i].width == currentMode_.width && modes_[i].height == currentMode_.height)
      currentModeIndex_ = static_cast<int>(i);
  orvix::kernel::LogInfo(
      "[CDlgSystem_DisplayConfig] no offered mode fits in a window on the %ux%u desktop: the "
      "window keeps its %ux%u.\r\n",
      desktopMode_.width, desktopMode_.height, currentMode_.width, currentMode_.height);
  return false;
}

WindowState DisplayModes::windowState() const {
  return services_.windowState ? services_.windowState()
                               : WindowState{static_cast<int>(currentMode_.width),
                                             static_cast<int>(currentMode_.height), false};
}

// Makes the window the source of truth: the box, the pending and the current window mode agree
// afterwards, and an unsaved resolution choice is dropped. currentMode_ is left as it was.
void DisplayModes::syncFromWindow() {
  const WindowState state = windowState();
  windowed_ = state.fullScreen ? 0 : 1;
  pendingWindowed_ = windowed_;
  windowedChecked_ = windowed_ != 0;
  chosenModeIndex_ = kNone;
  showMode(state.width, state.height);
}

// Records the choice and shows it in the label; the window changes when save runs.
void DisplayModes::onResolutionChosen(int index) {
  if (!isListed(index)) return;
  chosenModeIndex_ = index;
  chosenMode_ = modes_[static_cast<size_t>(index)];
  showMode(static_cast<int>(chosenMode_.width), static_cast<int>(chosenMode_.height));
}

void DisplayModes::toggleWindowed(bool pageShown) {
  // With the page hidden the box may be out of date, so the toggle starts from the window's real
  // state.
  if (!pageShown) syncFromWindow();
  pendingWindowed_ = windowedChecked_ ? 0 : 1;
  windowedChecked_ = pendingWindowed_ != 0;
  // Dropping the choice lets save fall back on the index kept for the new window mode.
  chosenModeIndex_ = kNone;
}

// Applies the pending window mode and the chosen resolution together. With neither changed, chosen
// is kNone and nothing happens.
void DisplayModes::save() {
  const uint8_t wasWindowed = windowed_;
  int chosen = chosenModeIndex_;
  if (pendingWindowed_ != windowed_) {
    if (chosen == kNone) chosen = keptIndex(pendingWindowed_ != 0);
    // A kept index from another monitor's list counts as none.
    if (!isListed(chosen)) chosen = nearestToDesktop();
    windowed_ = pendingWindowed_;
  }
  chosenModeIndex_ = chosen;
  if (!isListed(chosen)) return;
  const ScreenMode mode = modes_[static_cast<size_t>(chosen)];
  if (selectResolution(static_cast<int>(mode.width), static_cast<int>(mode.height), 0,
                       pendingWindowed_ != 0)) {
    // Kept per window mode, so switching back later finds the resolution last saved there.
    keptIndex(windowed_ != 0) = chosen;
    return;
  }
  // The window mode and mode in use stay, and the box and the label show
  // them again in place of the choice that did not take.
  windowed_ = wasWindowed;
  pendingWindowed_ = windowed_;
  windowedChecked_ = windowed_ != 0;
  showMode(static_cast<int>(currentMode_.width), static_cast<int>(currentMode_.height));
}

// Takes the kept window mode and both indices into the state without asking the window for
// anything. The list is built first, because the index in use is looked up in it.
void DisplayModes::readLauncherConfig() {
  buildModeList();
  const config::LauncherDisplay kept =
      config::readLauncherDisplay(services_.launcherFile, !services_.embedded);
  windowedChecked_ = kept.fullScreen == 0;
  windowedModeIndex_ = kept.windowedModeIndex;
  fullscreenModeIndex_ = kept.fullScreenModeIndex;
  currentModeIndex_ = kept.fullScreen != 0 ? fullscreenModeIndex_ : windowedModeIndex_;
  currentMode_ = listedOrDesktop(currentModeIndex_);
  showMode(static_cast<int>(currentMode_.width), static_cast<int>(currentMode_.height));
  windowed_ = windowedChecked_ ? 1 : 0;
  pendingWindowed_ = windowed_;
}

bool DisplayModes::writeLauncherConfig() const {
  const config::LauncherDisplay kept{windowedModeIndex_, fullscreenModeIndex_,
                                     windowedChecked_ ? 0 : 1};
  return config::writeLauncherDisplay(services_.launcherFile, kept, !services_.embedded);
}

// The reference points into modes_ or at desktopMode_, so callers copy it when they need the value
// to last.
const ScreenMode& DisplayModes::listedOrDesktop(int index) const {
  return isListed(index) ? modes_[static_cast<size_t>(index)] : desktopMode_;
}

bool DisplayModes::isListed(int index) const {
  return index >= 0 && static_cast<size_t>(index) < modes_.size();
}

int& DisplayModes::keptIndex(bool windowed) {
  return windowed ? windowedModeIndex_ : fullscreenModeIndex_;
}

// Smallest product of the width and height differences. On a 1920x1080 desktop 1600x900 gives 320
// * 180 = 57600 and 1280x720 gives 640 * 360 = 230400, so 1600x900 wins.
int DisplayModes::nearestToDesktop() const {
  int best = kNoProduct;
  int bestIndex = kNone;
  for (size_t i = 0; i < modes_.size(); ++i) {
    const float width = static_cast<float>(
        std::abs(static_cast<int>(desktopMode_.width) - static_cast<int>(modes_[i].width)));
    const float height = static_cast<float>(
        std::abs(static_cast<int>(desktopMode_.height) - static_cast<int>(modes_[i].height)));
    const float product = width * height;
    // Compared as floats before the cast, so a product too large for an int is skipped and not
    // converted.
    if (product >= static_cast<float>(best)) continue;
    if (static_cast<int>(product) < best) {
      best = static_cast<int>(product);
      bestIndex = static_cast<int>(i);
    }
  }
  return bestIndex;
}

void DisplayModes::showMode(int width, int height) {
  // Two ints of up to 11 characters, the star and the end mark take 24 bytes at most.
  char text[32];
  std::snprintf(text, sizeof text, "%d*%d", width, height);
  resolutionLabel_ = text;
}

void DisplayModes::showInvalid(int width, int height) const {
  services_.showInvalidResolution(width, height);
}

}  // namespace client::hud
