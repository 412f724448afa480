// The controller's states, ticks and hints.
#include "launcher/core/launch_controller.h"

#include "orvix/kernel/logger.h"

namespace launcher::core {

void LaunchController::applyParameters(const PageParameters& parameters) {
  ApplyParameters(parameters, settings_);
  animator_.setDurations(settings_.stageSeconds);
}

void LaunchController::setState(int state) {
  if (state_.load() == state) return;
  state_.store(state);
  host_.repaint();
  if (state == kEnding) host_.quit();
  animator_.setStage(ProgressAnimator::StageOfState(state));
}

void LaunchController::tick() {
  switch (state_.load()) {
    case kNotStarted:
      if (attached_) start();
      break;
    case kChoosingFolder: host_.showCacheFolderInput(); break;
    case kPreparing: watchClient(); break;
    case kClientStarted:
    case kClientLoading:
      if (ready_)
        setState(kClientReady);
      else
        watchClient();
      break;
    case kClientReady:
      if (!host_.hasClient() || host_.clientEnded()) setState(kEnding);
      break;
    case kEnding:
      endEverything();
      setState(kFinished);
      break;
    default: break;
  }
}

void LaunchController::start() {
  if (workerStarted_) return;
  setState(kPreparing);
  if (!host_.createBlock()) {
    orvix::kernel::LogError(
        "[TargetProcess] the shared block cannot be made; the game is not started.\r\n");
    return;
  }
  if (!presetFolder_.empty()) cacheFolder_ = presetFolder_;
  workerStarted_ = true;
  host_.startWorker(cacheFolder_);
  host_.repaint();
}

void LaunchController::watchClient() {
  if (host_.hasClient() && host_.clientEnded()) setState(kEnding);
}

void LaunchController::endEverything() {
  host_.stopWorker();
  host_.releaseClient();
  gameWindow_ = 0;
  ready_ = false;
}

void LaunchController::workerFinished(const std::string& cacheFolder, bool clientStarted) {
  if (!cacheFolder.empty()) cacheFolder_ = cacheFolder;
  if (clientStarted && state_.load() == kPreparing) setState(kClientStarted);
}

void LaunchController::folderChosen(const std::string& folder) {
  if (state_.load() != kChoosingFolder || folder.empty()) return;
  presetFolder_ = folder;
  cacheFolder_ = folder;
  setState(kPreparing);
  host_.repaint();
}

void LaunchController::addHint(const std::string& text) {
  {
    orvix::kernel::ScopedLock guard(hintLock_);
    pendingHints_.push_back(text);
  }
  orvix::kernel::LogInfo("Hint: %s \r\n", text.c_str());
}

void LaunchController::takePendingHint() {
  orvix::kernel::ScopedLock guard(hintLock_);
  if (pendingHints_.empty()) return;
  currentHint_ = std::move(pendingHints_.front());
  pendingHints_.pop_front();
}

}  // namespace launcher::core
