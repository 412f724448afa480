#pragma once
// CLoading ("loading.xml", always shown): the screen that covers the game
// while a level loads. It shows a picture of the target map, a bar that
// moves smoothly towards the reported progress and a random tip of
// "tips.xml". It mutes the sound while shown, stays at least a minimum
// time unless the background loads are done, and when it hides it gives
// the sound back, ends itself and then calls the completion that the
// loader gave it; the next load makes a new screen.
//
// The loaders' sequence: the completion and the minimum time, Show true,
// begin with the map id, addProgress as parts load, setFinished true at
// the end. The game update calls update every frame while it is shown
// (frameUpdate). Main thread only; the loader blocks the frame loop while
// it works, so begin and addProgress draw one frame themselves.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"

class TiXmlDocument;

namespace orvix::engine {
class GUI_progressbar;
}

namespace client::hud {

// What the loading screen reaches outside the toolkit. An empty hook does
// nothing (a query answers no).
struct LoadingServices {
  // Draws one frame at once.
  std::function<void()> renderFrame;
  // The audio's master volume.
  std::function<float()> masterVolume;
  std::function<void(float volume)> setMasterVolume;
  // Applies the sound settings again (restores the volumes); when empty,
  // the master volume saved when the screen showed comes back.
  std::function<void()> restoreSound;
  // The play mode "cartoonplay" is running.
  std::function<bool()> cartoonPlaying;
  // Hides the world map when it is shown.
  std::function<void()> hideWorldMap;
  // One of the map's loading pictures (a window style name), or null for
  // none.
  std::function<const char*(int32_t mapId)> loadingPicture;
  // A number in [0, count); the kernel's generator when empty.
  std::function<uint32_t(uint32_t count)> random;
};

void SetLoadingServices(LoadingServices services);
LoadingServices& loadingServices();

// The tips of "tips.xml" in the data folder, read on first use: root
// element "root", one "tip" element per tip with its text (internal code
// page) in "str"; elements without "str" are skipped. While the list is
// empty every call reads the file again.
const std::vector<std::string>& LoadingTips();
// Forgets the tips (the next call reads the file again).
void ClearLoadingTips();
// The tips of a parsed document.
std::vector<std::string> TipsOf(const TiXmlDocument& document);

class CLoading : public FamilyDialog<CLoading> {
 public:
  static constexpr std::string_view kFamilyClass = "CLoading";
  // The bar's value when a load begins.
  static constexpr int32_t kStartValue = 5;
  // The highest target before the load is finished.
  static constexpr int32_t kMostBeforeFinished = 99;
  // The bar moves at most once per this many seconds.
  static constexpr float kStepSeconds = 0.1f;
  // The screen stays at least this long, resources ready or not.
  static constexpr float kLeastSeconds = 2.0f;
  // The minimum time until a loader gives one.
  static constexpr float kDefaultMinimumSeconds = 10.0f;
  // A load that gives no progress and no end for this long is reported.
  static constexpr float kStalledSeconds = 60.0f;

  // The game update's step: update of the shown screen. The screen may end
  // itself inside it; it is freed when the step returns.
  static void frameUpdate(float seconds);
  // The least time every screen stays from now on; kLeastSeconds until a
  // test build's start-up gives another, so that a test reading the window
  // from outside sees the screen however slowly the machine draws.
  static void SetLeastSeconds(float seconds);
  static float LeastSeconds();

  ~CLoading() override;

  void onInitDlg() override;
  // Showing mutes the master volume and hides the world map; hiding gives
  // the sound back, ends the screen and calls the completion once. Only a
  // change of state does either.
  void Show(bool show, bool withSound) override;

  void setCompletion(std::function<void()> completion);
  void setMinimumTime(float seconds) { minimumTime_ = seconds; }
  // Prepares the screen for a map: the bar at 5, the map's picture, a tip.
  void begin(int32_t mapId);
  // Adds to the target, at most 99; the bar follows at once.
  void addProgress(int32_t percent);
  // The load's end: the target becomes 100 and the bar moves there. A
  // screen whose layout could not be read cannot show, so its load ends
  // here at once.
  void setFinished(bool finished);
  // The frame step (the frame interval in seconds).
  void update(float seconds);

  int32_t target() const { return target_; }
  int32_t barValue() const { return value_; }
  bool finished() const { return finished_; }
  float elapsed() const { return elapsed_; }
  float minimumTime() const { return minimumTime_; }
  int32_t mapId() const { return mapId_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  CLoading();
  void setBarValue(int32_t value);
  void renderIfShown();
  bool resourcesReady() const;
  // The end of the screen: the sound back, the screen ended, then the
  // completion (which may start the next load on a new screen).
  void end();

  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> bar_;
  orvix::utils::AutoRef<orvix::engine::Widget> text_;
  float elapsed_ = 0.0f;
  float minimumTime_ = kDefaultMinimumSeconds;
  float stepTime_ = 0.0f;
  float stalledTime_ = 0.0f;
  int32_t target_ = 0;
  int32_t value_ = 0;
  int32_t mapId_ = 0;
  bool finished_ = false;
  bool muted_ = false;
  bool stallReported_ = false;
  bool ended_ = false;
  float savedVolume_ = 1.0f;
  std::function<void()> completion_;
};

}  // namespace client::hud
