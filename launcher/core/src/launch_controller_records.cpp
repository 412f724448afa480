// The controller's answers to the client's records and its display-mode
// requests.
#include "launcher/core/launch_controller.h"

#include <cstring>

#include "launcher/link/link_layout.h"
#include "orvix/kernel/logger.h"

namespace launcher::core {

namespace {

bool isControllerState(uint32_t value) {
  const auto state = static_cast<int32_t>(value);
  return (state >= kNotStarted && state <= kEnding) || state == kFinished;
}

}  // namespace

void LaunchController::onRecord(const launcher::link::LinkRecord& record) {
  if (record.kind == launcher::link::RecordKind::kPost)
    onPost(record.code, record.size);
  else
    onCopy(record);
}

void LaunchController::onCopy(const launcher::link::LinkRecord& record) {
  const uint32_t value = record.value();
  switch (record.code) {
    case 0:
      gameWindow_ = value;
      if (value != 0) host_.focusGameWindow(value);
      break;
    case 1: ready_ = true; break;
    case 2:
      addHint(record.data);
      host_.repaint();
      break;
    case 3: host_.setTitle(record.data); break;
    case 4: speed_ = value; break;
    case 5:
      if (record.data.size() >= 12) {
        const auto* words = reinterpret_cast<const uint8_t*>(record.data.data());
        setDisplayMode(launcher::link::LoadWord(words), launcher::link::LoadWord(words + 4),
                       launcher::link::LoadWord(words + 8));
      }
      break;
    case 6:
      // The client's download speed comes as 6 too: a speed is never 0
      // (the client leaves those out), and 0 is the way back from full
      // screen.
      if (value != 0)
        speed_ = value;
      else if (fullScreen_)
        setDisplayMode(0, 0, 2);
      break;
    case 7:
      stateHint_ = value;
      if (value == 1) setState(kClientLoading);
      break;
    case 8:
      // Only the controller's own states; anything else would leave it in
      // a state no tick handles.
      if (isControllerState(value))
        setState(static_cast<int>(value));
      else
        orvix::kernel::LogInfo("[TargetProcess] state %u is not a state; ignored.\r\n", value);
      break;
    default:
      // 9, 10 and 11 are the client's progress steps: the launcher keeps its
      // own cache folder, watches the process it started and keeps its own
      // block.
      break;
  }
}

void LaunchController::onPost(uint32_t message, uint32_t wparam) {
  if (message == 4000 && wparam == 1) {
    orvix::kernel::LogInfo("app ready!\r\n");
    if (host_.hasEmbeddedChild())
      host_.detachGameFrame();
    else
      host_.quit();
  } else if (message == 4000 && wparam == 0) {
    host_.quit();
  } else if (message == 4001) {
    fullScreen_ = wparam != 0;
  }
}

void LaunchController::onModeNotice(bool fullScreen) {
  if (fullScreen == fullScreen_) return;
  fullScreen_ = fullScreen;
  host_.repaint();
}

void LaunchController::setDisplayMode(uint32_t width, uint32_t height, uint32_t flags) {
  fullScreen_ = (flags & 1) != 0;
  if (fullScreen_) {
    int desktopWidth = 0, desktopHeight = 0;
    host_.desktopSize(desktopWidth, desktopHeight);
    if (width > static_cast<uint32_t>(desktopWidth) ||
        height > static_cast<uint32_t>(desktopHeight)) {
      width = static_cast<uint32_t>(desktopWidth);
      height = static_cast<uint32_t>(desktopHeight);
    }
    postToGame(1, (height & 0xFFFF) << 16 | (width & 0xFFFF));
    return;
  }
  int clientWidth = 0, clientHeight = 0;
  host_.loadingClientSize(clientWidth, clientHeight);
  postToGame(0, (static_cast<uint32_t>(clientHeight) & 0xFFFF) << 16 |
                    (static_cast<uint32_t>(clientWidth) & 0xFFFF));
}

void LaunchController::postToGame(uint32_t wparam, uint32_t lparam) {
  if (!host_.hasClient() || gameWindow_ == 0) return;
  switch (host_.postToGame(wparam, lparam)) {
    case launcher::link::QueuePost::kWritten: host_.sendModeToGameWindow(wparam, lparam); return;
    case launcher::link::QueuePost::kOverflow:
      orvix::kernel::LogError("Msg queue over flow, terminate target process.\r\n");
      break;
    case launcher::link::QueuePost::kLockTimeout: break;  // the writer logged it
  }
  setState(kEnding);
  host_.repaint();
}

}  // namespace launcher::core
