// The frame pass: everything that touches game state, once per idle turn
// of the message loop, in a fixed order; the interface events and the mouse
// movement it dispatches; the pick ray; the battle-music hold.
#include "client/view/my_view.h"

#include <algorithm>
#include <cmath>

#include "client/game/net/client_net_io.h"
#include "orvix/kernel/logger.h"

namespace client::view {

namespace {

// Runs one frame of the client from OnIdle: clock, view update, scripts, input, network messages,
// the current stage's update, pick ray, sound, rendering and sleep. The steps share
// frameInterval_, which holds the scaled seconds of the frame once the speed factors are applied,
// and GetGameStage() decides which stage object is driven. Input is dispatched before the stage
// update, and the pick ray is built after it. Services are optional callbacks, so each is tested
// before it is called.
constexpr uint32_t kMemoryReportMs = 600000;
constexpr int32_t kScriptPause = 2000000;
constexpr float kHoldEpsilon = 1e-7f;
constexpr uint32_t kDefaultMusicGapMs = 20000;
constexpr uint32_t kInactiveSleepMs = 33;
constexpr float kPickRayLength = 300.0f;

}  // namespace

// The subtraction is unsigned, so a tick counter that wraps between the two readings still gives
// the right distance.
float MyView::elapsedMs(uint32_t from) const {
  return services_.nowMs ? static_cast<float>(services_.nowMs() - from) : 0.0f;
}

void MyView::OnIdle() {
  if (!started_) return;
  // A vanished launcher window is a close: the pass goes on.
  if (services_.fitEmbeddedWindow && !services_.fitEmbeddedWindow()) quitSteps();

  const FrameClock clock =
      services_.advanceFrameClock ? services_.advanceFrameClock() : FrameClock{};
  // Both start as real seconds; only frameInterval_ is scaled below, so rawFrameInterval_ keeps
  // the unscaled time.
  rawFrameInterval_ = frameInterval_ = static_cast<float>(clock.intervalMs) * 0.001f;
  frameTick_ = static_cast<float>(clock.tickMs) * 0.001f;
  const auto now = [this] { return services_.nowMs ? services_.nowMs() : 0u; };

  // While a video plays, the whole else branch is skipped: no scripts, input, messages, rendering
  // or sleep. A missing video service counts as the end of the video.
  if (videoPlaying_) {
    // The player alone runs; its end calls the finished callback once.
    if (!services_.updateVideo || !services_.updateVideo()) stopVideo();
  } else {
    // Added before the scaling, so the statistics measure real time whatever the game speed is.
    statistics_.seconds += frameInterval_;
    ++statistics_.frames;

    const float speed = services_.speedFactor ? services_.speedFactor() : 1.0f;
    const float oneFrame = services_.takeOneFrameFactor ? services_.takeOneFrameFactor() : 1.0f;
    // A 40 ms frame at speed 2 with a one-frame factor of 1 becomes 0.08 seconds for the steps
    // that follow.
    frameInterval_ *= speed * oneFrame;

    const uint32_t updateStart = now();
    if (services_.viewUpdate) services_.viewUpdate(clock.tickMs, frameInterval_);
    const uint32_t logicStart = now();
    const float updateMs = static_cast<float>(logicStart - updateStart);

    if (services_.scriptOnIdle) services_.scriptOnIdle();
    const auto intervalMs = static_cast<uint32_t>(frameInterval_ * 1000.0f);
    if (services_.luaEventDrive) services_.luaEventDrive(clock.tickMs, intervalMs);
    if (services_.checkTime) services_.checkTime(clock.tickMs);
    if (services_.exeQueueFunc) services_.exeQueueFunc();

    // The first pass only sets the deadline, so the first report comes more than ten minutes
    // later.
    if (!memoryReportArmed_) {
      memoryReportArmed_ = true;
      nextMemoryReportMs_ = clock.tickMs + kMemoryReportMs;
    } else if (clock.tickMs > nextMemoryReportMs_) {
      const int32_t kilobytes =
          services_.scriptMemoryReport ? services_.scriptMemoryReport(kScriptPause) : 0;
      orvix::kernel::LogInfo("lua memory usage: %dKbyte \r\n", kilobytes);
      nextMemoryReportMs_ = clock.tickMs + kMemoryReportMs;
    }

    dispatchGUIEvents();
    dispatchMouseMove();
    // Ends the pass before the connection and the stage objects are used once the view is cleared.
    // The quit test at the end is skipped too.
    if (viewCleared_) return;

    if (services_.keyboardUpdate) services_.keyboardUpdate(frameInterval_);
    if (connection_ != nullptr) connection_->ProcessMessages();
    if (services_.scriptTimers) services_.scriptTimers(frameInterval_);
    if (services_.dispatchClientEvents) services_.dispatchClientEvents();
    if (services_.cameraUpdate) services_.cameraUpdate(clock.tickMs, frameInterval_);
    if (services_.ambientSoundsUpdate) services_.ambientSoundsUpdate(clock.tickMs, frameInterval_);
    if (services_.hintUpdate) services_.hintUpdate(frameInterval_);
    if (services_.resLoadStatusUpdate) services_.resLoadStatusUpdate(frameInterval_);

    // Filled only in the game stage. In other stages, or when no position is given, the renderer
    // gets null; otherwise it gets the address of this local, which is valid during the call only.
    orvix::math::Vector3f playerPosition;
    bool havePlayer = false;
    switch (GetGameStage()) {
      case GAMESTAGE_LOGIN:
        if (login_ != nullptr) login_->update(frameInterval_);
        break;
      case GAMESTAGE_SELECT:
        if (select_ != nullptr) select_->update(frameInterval_);
        break;
      case GAMESTAGE_GAME:
        if (game_ != nullptr) {
          game_->update(clock.tickMs, frameInterval_);
          havePlayer = game_->localPlayerPosition(playerPosition);
        }
        break;
      default: break;
    }

    // Comes after the camera and stage updates, so the ray uses the camera as they left it this
    // frame.
    buildPickRay();

    if (services_.soundUpdate) services_.soundUpdate(clock.tickMs, frameInterval_);
    if (services_.tooltipUpdate) services_.tooltipUpdate(frameInterval_);
    if (GetGameStage() == GAMESTAGE_GAME && game_ != nullptr) game_->updateLabels();

    battleMusicHoldStep();

    const uint32_t renderStart = now();
    const float logicMs = static_cast<float>(renderStart - logicStart);
    if (services_.renderScene) services_.renderScene(havePlayer ? &playerPosition : nullptr);
    // Once a run: start-up's measure of how long the login screen takes.
    if (!loginFrameLogged_ && GetGameStage() == GAMESTAGE_LOGIN && login_ != nullptr &&
        login_->loginDialogExists()) {
      loginFrameLogged_ = true;
      orvix::kernel::LogInfo("[MyView::OnIdle] The login screen's first frame.\r\n");
    }
    if (services_.soundCommit) services_.soundCommit();
    showSavedScreenshots();
    const uint32_t sleepStart = now();
    const float renderMs = static_cast<float>(sleepStart - renderStart);

    // An inactive window sleeps 33 ms a pass, which holds it to about 30 passes a second.
    if (services_.sleepMs) services_.sleepMs(active_ ? frameSleep_ : kInactiveSleepMs);
    const float sleepMs = elapsedMs(sleepStart);

    statistics_.updateMs += static_cast<uint32_t>(updateMs);
    statistics_.renderMs += static_cast<uint32_t>(renderMs);
    statistics_.logicMs += static_cast<uint32_t>(logicMs);
    statistics_.sleepMs += static_cast<uint32_t>(sleepMs);
    // The frame count is published without dividing by the time: 41 frames over 1.02 seconds give
    // 41. The sums then start again from zero.
    if (statistics_.seconds >= 1.0f) {
      framesPerSecond_ = static_cast<float>(statistics_.frames);
      if (services_.publishStatistics)
        services_.publishStatistics(statistics_.updateMs, statistics_.renderMs, statistics_.logicMs,
                                    statistics_.sleepMs);
      statistics_ = FrameStatistics{};
    }

    if (services_.playModeStep) services_.playModeStep();
  }
  // The quit of this frame closes the view, whose clear ends the process.
  if (quit_) View::onClose();
}

// Counts down in scaled time, so a speed factor of 0 also halts the hold. A hold below the epsilon
// means none is running, which keeps the music from restarting on each frame.
void MyView::battleMusicHoldStep() {
  if (battleMusicHold_ < kHoldEpsilon) return;
  battleMusicHold_ -= frameInterval_;
  // With 0.02 seconds left and a frame of 0.05, the hold falls to -0.03 and ends here.
  if (battleMusicHold_ >= kHoldEpsilon) return;
  battleMusicOn_ = false;
  battleMusicHold_ = 0.0f;
  if (services_.musicEnabled && services_.musicEnabled()) {
    if (services_.playMusic) services_.playMusic(defaultPlaylist_, kDefaultMusicGapMs);
    if (services_.setMusicVolume) services_.setMusicVolume();
  }
}

void MyView::buildPickRay() {
  orvix::engine::Camera& camera = getMainCamera();
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  camera.getViewport(x, y, w, h);
  orvix::math::Matrix44f worldToCamera;
  const float* view = camera.getViewMatrix();
  std::copy(view, view + 16, worldToCamera.data());
  // The matrix copied from the camera is inverted to get the world-to-camera transform that the
  // projection is multiplied with.
  worldToCamera.invert();
  orvix::math::Matrix44f::Multiply(viewProjection_, camera.getProjectionMatrix(), worldToCamera);
  // An empty viewport would divide by zero below. viewProjection_ is already refreshed by now,
  // while pickRay_ keeps its last value.
  if (w <= 0 || h <= 0) return;

  int32_t mx = mouseX_;
  int32_t my = mouseY_;
  // The game may move the position used for picking; it works on copies, so mouseX_ and mouseY_
  // stay as they were.
  if (GetGameStage() == GAMESTAGE_GAME && game_ != nullptr) game_->adjustMousePosition(mx, my);
  const float nx = 2.0f * static_cast<float>(mx) / static_cast<float>(w) - 1.0f;
  // Window rows count downwards and the projected y upwards, hence the flip. With h = 600, row 0
  // gives about 0.997 and row 599 gives -1.
  const float ny = 2.0f * static_cast<float>(h - my - 1) / static_cast<float>(h) - 1.0f;
  orvix::math::Matrix44f inverse = viewProjection_;
  if (!inverse.invert()) return;
  orvix::math::Vector3f nearPoint;
  orvix::math::Vector3f farPoint;
  orvix::math::Matrix44f::TransformPoint(nearPoint, inverse, {nx, ny, 0.65f});
  orvix::math::Matrix44f::TransformPoint(farPoint, inverse, {nx, ny, 1.0f});
  orvix::math::Vector3f direction(farPoint.x - nearPoint.x, farPoint.y - nearPoint.y,
                                  farPoint.z - nearPoint.z);
  const float length =
      std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // If both points coincide the direction stays zero rather than being divided by a zero length.
  if (length > 0.0f) direction = {direction.x / length, direction.y / length, direction.z / length};
  pickRay_.origin = nearPoint;
  pickRay_.direction = direction;
  pickRay_.length = kPickRayLength;
}

// Drains the whole queue in one frame. In the game stage the team and stall labels come first, and
// an event they take never reaches the interface.
void MyView::dispatchGUIEvents() {
  if (!services_.nextGuiEvent) return;
  GuiEvent event;
  while (services_.nextGuiEvent(event)) {
    if (GetGameStage() == GAMESTAGE_GAME && game_ != nullptr) {
      if (event.type == 3 && (game_->clickTeamLabel(event) || game_->clickStallLabel(event)))
        continue;
      if (event.type == 1 && game_->showStallLabelPrompt(event)) continue;
    }
    // Once a video is playing, the remaining events are still taken from the queue but dropped.
    if (videoPlaying_) continue;
    if (services_.deliverGuiEvent) services_.deliverGuiEvent(event);
  }
}

// Reports at most one movement a frame, as the difference from the last dispatched position: from
// (100, 50) to (110, 45) gives dx 10 and dy -5.
void MyView::dispatchMouseMove() {
  if (mouseX_ == previousMouseX_ && mouseY_ == previousMouseY_) return;
  const int32_t dx = mouseX_ - previousMouseX_;
  const int32_t dy = mouseY_ - previousMouseY_;
  // Stored before the handlers and the early return, so movement over the interface is not added
  // to the next difference.
  previousMouseX_ = mouseX_;
  previousMouseY_ = mouseY_;
  const int32_t stage = GetGameStage();
  // Over the interface the select stage still gets the full movement, while the game stage gets
  // only the map's forwarding and not onMouseMove.
  if (mouseOverGui_) {
    if (services_.resetGuiCursor) services_.resetGuiCursor();
    if (stage == GAMESTAGE_SELECT && select_ != nullptr)
      select_->onMouseMove(mouseX_, mouseY_, dx, dy, mouseButtons_);
    else if (stage == GAMESTAGE_GAME && game_ != nullptr)
      game_->forwardMapMouse(mouseX_, mouseY_);
    return;
  }
  if (stage == GAMESTAGE_SELECT && select_ != nullptr)
    select_->onMouseMove(mouseX_, mouseY_, dx, dy, mouseButtons_);
  else if (stage == GAMESTAGE_GAME && game_ != nullptr)
    game_->onMouseMove(mouseX_, mouseY_, dx, dy, mouseButtons_, 0);
}

}  // namespace client::view
