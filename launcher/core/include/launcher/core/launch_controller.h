#pragma once
// The controller of one game start. The window thread alone runs it: its
// 100 ms tick, the client's records, the worker's results (handed over
// through the main loop) and painting. What it needs of the windows, the
// worker thread, the client process and the block comes through a host.
#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

#include "launcher/core/launch_settings.h"
#include "launcher/core/progress_view.h"
#include "launcher/link/link_queue.h"
#include "launcher/link/link_record.h"
#include "orvix/kernel/lock.h"

namespace launcher::core {

enum ControllerState : int {
  kNotStarted = 0,
  kChoosingFolder = 1,
  kPreparing = 2,
  kClientStarted = 3,
  kClientLoading = 4,  // state hint 1 received
  kClientReady = 5,
  kEnding = 6,
  kFinished = -1,
};

class ControllerHost {
 public:
  virtual ~ControllerHost() = default;
  virtual void repaint() = 0;
  // Ends the launcher's main loop.
  virtual void quit() = 0;
  // Makes the shared block (once); false when it cannot be made.
  virtual bool createBlock() = 0;
  // Starts the preparation worker; its results come back through
  // LaunchController::workerFinished on this thread.
  virtual void startWorker(const std::string& cacheFolder) = 0;
  // Asks the worker to stop and waits for it.
  virtual void stopWorker() = 0;
  virtual bool hasClient() = 0;
  virtual bool clientEnded() = 0;
  // Lets the client's process go (collected when it has ended).
  virtual void releaseClient() = 0;
  // True when a window of class "ORVIX_WCLASS" lies under the loading window.
  virtual bool hasEmbeddedChild() = 0;
  virtual void detachGameFrame() = 0;
  virtual void focusGameWindow(uint32_t window) = 0;
  virtual void setTitle(const std::string& title) = 0;
  virtual void showCacheFolderInput() = 0;
  // Writes a display-mode entry to the block's queue.
  virtual launcher::link::QueuePost postToGame(uint32_t wparam, uint32_t lparam) = 0;
  // Sends the same answer to the game window as the embedding protocol's
  // mode request (docs/window-embedding.md): the client reads no queue.
  virtual void sendModeToGameWindow(uint32_t wparam, uint32_t lparam) = 0;
  // The desktop's size and the loading window's client size.
  virtual void desktopSize(int& width, int& height) = 0;
  virtual void loadingClientSize(int& width, int& height) = 0;
};

class LaunchController {
 public:
  explicit LaunchController(ControllerHost& host) : host_(host) {}

  // The page's parameters, applied over the settings.
  void applyParameters(const PageParameters& parameters);
  const LaunchSettings& settings() const { return settings_; }
  // The install path recorded for the product, used as the preset folder.
  void setPresetFolder(const std::string& folder) { presetFolder_ = folder; }
  // The controller now has its window: the next tick starts.
  void attach() { attached_ = true; }

  // The 100 ms tick.
  void tick();
  int state() const { return state_.load(); }
  // Only from this thread; repaints, ends the launcher on entering 6 and
  // sets the bar's stage.
  void setState(int state);

  // The worker's outcome: the cache folder, and whether a client was
  // started (its process is then held by the host).
  void workerFinished(const std::string& cacheFolder, bool clientStarted);
  // The folder the player chose in state 1.
  void folderChosen(const std::string& folder);

  // One record of the client.
  void onRecord(const launcher::link::LinkRecord& record);

  // The game window's mode notice, checked by the host: it sets the
  // full-screen flag.
  void onModeNotice(bool fullScreen);

  // A hint from any thread: queued under the spin lock and logged.
  void addHint(const std::string& text);
  // Moves the oldest pending hint (one per paint) to the current one.
  void takePendingHint();
  const std::string& currentHint() const { return currentHint_; }

  bool ready() const { return ready_; }
  bool fullScreen() const { return fullScreen_; }
  uint32_t gameWindow() const { return gameWindow_; }
  uint32_t speed() const { return speed_; }
  ProgressAnimator& animator() { return animator_; }
  const std::string& cacheFolder() const { return cacheFolder_; }

 private:
  void start();
  void watchClient();
  void endEverything();
  void onCopy(const launcher::link::LinkRecord& record);
  void onPost(uint32_t message, uint32_t wparam);
  void setDisplayMode(uint32_t width, uint32_t height, uint32_t flags);
  void postToGame(uint32_t wparam, uint32_t lparam);

  ControllerHost& host_;
  LaunchSettings settings_;
  std::string presetFolder_;
  std::string cacheFolder_;
  bool attached_ = false;
  bool workerStarted_ = false;
  std::atomic<int> state_{kNotStarted};
  bool ready_ = false;
  bool fullScreen_ = false;
  uint32_t gameWindow_ = 0;
  uint32_t speed_ = 0;
  uint32_t stateHint_ = 0;
  ProgressAnimator animator_;
  orvix::kernel::LockSpin hintLock_;
  std::deque<std::string> pendingHints_;
  std::string currentHint_;
};

}  // namespace launcher::core
