// Window input of the main view: keys, characters, buttons, mouse moves and
// the wheel to the chat, the interface, the screens and the game; exposure,
// resizing and activation; the window rectangle and the mouse position.

#include "client/view/my_view.h"
#include "orvix/glrender/render_window.h"
#include "orvix/kernel/logger.h"

namespace client::view {

namespace {

// Passes window events to the chat, the base view, the selection screen and the game, where a
// handler that takes a key or a press can end its trip. The key and activation handlers keep
// shift_, ctrl_ and alt_, which onButtonDown reads for its widget printout. Mouse handlers store
// the position and buttons, and resizing refreshes the camera, the interface and windowRect_, on
// which getScreenOutcode depends. A playing video holds back key presses and characters and turns
// key releases into its own controls. Services are tested before they are called, so an unset one
// just skips its step.
constexpr uint32_t kCustomEventResize = 24;
// A right press ends operation 25 and then cancels it as well. Operation 28 is left running, and
// the press goes on to the base view and the game.
constexpr int32_t kOperationEndsFirst = 25;
constexpr int32_t kOperationKept = 28;
constexpr uint32_t kWidgetLogChannel = 10;

bool isShift(uint32_t key) { return key == kKeyLeftShift || key == kKeyRightShift; }
bool isCtrl(uint32_t key) { return key == kKeyLeftCtrl || key == kKeyRightCtrl; }
bool isAlt(uint32_t key) { return key == kKeyLeftAlt || key == kKeyRightAlt; }

}  // namespace

// A key taken by the chat or the base view stops there: it sets no modifier flag and the game does
// not see it. Past the video test the result is true, even for a key nobody used.
bool MyView::onKeyDown(uint32_t key) {
  if (videoPlaying_) return false;
  if (services_.chatKeyDown && services_.chatKeyDown(key)) return true;
  if (View::onKeyDown(key)) return true;
  const bool inGame = GetGameStage() == GAMESTAGE_GAME && game_ != nullptr;
  // Focus in the interface holds back the keyboard service alone; the modifier flags and the game
  // still get the key. An unset guiHasFocus counts as no focus.
  if (!(services_.guiHasFocus && services_.guiHasFocus()) && services_.keyboardKeyDown)
    services_.keyboardKeyDown(key);
  if (isShift(key)) {
    shift_ = true;
    if (inGame) game_->updateNamesShow(1);
  } else if (isCtrl(key)) {
    ctrl_ = true;
  } else if (isAlt(key)) {
    alt_ = true;
  }
  if (inGame) game_->OnKeyDown(key);
  return true;
}

bool MyView::onKeyUp(uint32_t key) {
  if (videoPlaying_) {
    // Enter or Escape ends a skippable video and Space pauses a pausable one; other releases are
    // swallowed until the video is over.
    if ((key == kKeyEnter || key == kKeyEscape) && videoSkippable_)
      stopVideo();
    else if (key == kKeySpace && videoPausable_ && services_.toggleVideoPause)
      services_.toggleVideoPause();
    return true;
  }
  if (key == kKeyPrintScreen) {
    takeScreenshot();
    return true;
  }
  const bool inGame = GetGameStage() == GAMESTAGE_GAME && game_ != nullptr;
  // The flags are cleared before the base view gets the release, so a release it takes cannot
  // leave a modifier stuck down.
  if (isShift(key)) {
    shift_ = false;
    if (inGame) game_->updateNamesShow(0);
  } else if (isCtrl(key)) {
    ctrl_ = false;
  } else if (isAlt(key)) {
    alt_ = false;
  }
  if (services_.keyboardKeyUp)
    services_.keyboardKeyUp(key, services_.guiHasFocus && services_.guiHasFocus());
  const bool taken = View::onKeyUp(key);
  if (!taken && inGame) game_->OnKeyUp(key);
  return true;
}

bool MyView::onChar(uint16_t code, uint16_t unit) {
  if (videoPlaying_) return false;
  if (View::onChar(code, unit)) return true;
  // The chat gets Enter (13) and Escape (27) here, and just when both character values agree and
  // the base view did not take them.
  if ((code == 13 || code == 27) && code == unit && GetGameStage() == GAMESTAGE_GAME &&
      services_.chatChar)
    services_.chatChar(code);
  return true;
}

bool MyView::onButtonDown(uint32_t button, int32_t x, int32_t y) {
  // Setting the previous position too leaves no movement between it and the press.
  mouseX_ = previousMouseX_ = x;
  mouseY_ = previousMouseY_ = y;
  const bool inGame = GetGameStage() == GAMESTAGE_GAME && game_ != nullptr;

  // The three modifiers with a right press print the widgets under the mouse. In the game with a
  // local player this needs a privileged one. The press is not used up and goes on below.
  if (shift_ && ctrl_ && alt_ && button == kButtonRight &&
      (!inGame || !game_->hasLocalPlayer() || game_->localPlayerPrivileged())) {
    const std::vector<std::string> path = services_.widgetPathUnderMouse
                                              ? services_.widgetPathUnderMouse()
                                              : std::vector<std::string>{};
    if (!path.empty()) {
      const auto line = [&](const std::string& text) {
        orvix::kernel::LogInfo("%s", text.c_str());
        if (inGame && services_.showInChat) services_.showInChat(kWidgetLogChannel, text);
      };
      line("Now Print Mouse On Widget\r\n");
      // Entry 0 is the widget itself and the later ones its parents: {"ok", "bag"} gives "Widget
      // Name: ok", then "Parent Widget Name: bag".
      for (size_t i = 0; i < path.size(); ++i)
        line((i == 0 ? "Widget Name: " : "Parent Widget Name: ") + path[i] + "\r\n");
    }
  }

  // Comes before the base view, so a right press that cancels an operation does not also act on
  // the interface.
  if (inGame && button == kButtonRight) {
    const int32_t operation = game_->mouseOperation();
    if (operation != 0) {
      if (operation == kOperationEndsFirst) game_->endMouseOperation();
      if (operation != kOperationKept) {
        game_->cancelMouseOperation();
        return true;
      }
    }
  }
  if (View::onButtonDown(button, x, y)) return true;
  const int32_t stage = GetGameStage();
  if (button == kButtonLeft) {
    if (stage == GAMESTAGE_SELECT && select_ != nullptr)
      select_->onLButtonDown(x, y);
    else if (inGame)
      game_->OnMouseLBDown(x, y);
  } else if (button == kButtonRight && inGame) {
    // Asked again because the base view has handled the press since the first check, and the
    // operation may have changed.
    const int32_t operation = game_->mouseOperation();
    if (operation != 0 && operation != kOperationKept)
      game_->cancelMouseOperation();
    else
      game_->OnMouseRBDown(x, y);
  }
  return false;
}

// The game gets the release before the base view and whatever that returns, so something begun in
// the game can end over the interface.
bool MyView::onButtonUp(uint32_t button, int32_t x, int32_t y) {
  if (GetGameStage() == GAMESTAGE_GAME && game_ != nullptr) {
    if (button == kButtonLeft) game_->OnMouseLBUp(x, y);
    if (button == kButtonRight) game_->OnMouseRBUp(x, y);
  }
  return View::onButtonUp(button, x, y);
}

bool MyView::onButtonDblClk(uint32_t /*button*/, int32_t x, int32_t y) {
  // Whatever button was double-clicked reaches the game as a right click.
  onButtonDown(kButtonRight, x, y);
  onButtonUp(kButtonRight, x, y);
  return true;
}

bool MyView::onMouseMove(int32_t x, int32_t y, int32_t /*dx*/, int32_t /*dy*/, uint32_t buttons) {
  // While tracking is suspended the raw position is stored, and mouseOverGui_ keeps its last
  // value.
  if (game_ != nullptr && game_->mouseTrackingSuspended()) {
    mouseX_ = x;
    mouseY_ = y;
    mouseButtons_ = buttons;
    return false;
  }
  // Runs first because the interface test and the stored position use x and y as this call leaves
  // them.
  if (GetGameStage() == GAMESTAGE_GAME && game_ != nullptr) game_->adjustMousePosition(x, y);
  mouseOverGui_ = services_.mouseOverGui && services_.mouseOverGui(buttons, x, y);
  if (mouseOverGui_ && services_.chatMouseOver) services_.chatMouseOver();
  mouseButtons_ = buttons;
  mouseX_ = x;
  mouseY_ = y;
  return mouseOverGui_;
}

bool MyView::onMouseWheel(int32_t x, int32_t y, int32_t steps, uint32_t buttons, bool shift,
                          bool control) {
  if (View::onMouseWheel(x, y, steps, buttons, shift, control)) return true;
  if (GetGameStage() == GAMESTAGE_GAME && game_ != nullptr)
    game_->onMouseWheel(x, y, steps, buttons, shift, control);
  return false;
}

void MyView::onExpose() {
  if (videoPlaying_) {
    if (services_.videoRepaint) services_.videoRepaint();
    return;
  }
  OnIdle();
}

void CentreHintLines(std::vector<HintLineBox>& lines, int32_t windowWidth) {
  int32_t y = 60;
  for (HintLineBox& line : lines) {
    const int32_t room = windowWidth - line.width;
    // The halving rounds down, also for a line wider than the window.
    line.x = (room >= 0 ? room / 2 : -((-room + 1) / 2)) + 20;
    line.y = y;
    y += line.height + 3;
  }
}

void MyView::onResize(int32_t width, int32_t height) {
  // A height of zero would otherwise divide by zero in the aspect ratio below.
  if (width < 1 || height < 1) return;
  if (services_.videoResize) services_.videoResize(width, height);
  orvix::engine::Camera& camera = getMainCamera();
  camera.setViewport(0, 0, width, height);
  camera.setPerspective(camera.fovY, static_cast<float>(width) / static_cast<float>(height),
                        camera.nearPlane, camera.farPlane);
  if (services_.setGuiDesktop) services_.setGuiDesktop(width, height);
  if (services_.closePopupDialog) services_.closePopupDialog();
  // Compares with the size of the previous call, so lastWidth_ and lastHeight_ may change only
  // after this.
  if ((width != lastWidth_ || height != lastHeight_) && services_.dialogsScreenResized)
    services_.dialogsScreenResized();
  if (services_.getHintLines && services_.setHintLines) {
    std::vector<HintLineBox> lines = services_.getHintLines();
    CentreHintLines(lines, getWindow() != nullptr ? getWindowWidth() : width);
    services_.setHintLines(lines);
  }
  lastWidth_ = width;
  lastHeight_ = height;
  updateWindowRect();
  if (services_.setCursorAgain) services_.setCursorAgain();
  if (services_.postCustomEvent) services_.postCustomEvent(kCustomEventResize, width, height);
}

void MyView::onActive(bool active) {
  View::onActive(active);
  active_ = active;
  if (services_.postRepaint) services_.postRepaint();
  if (videoPlaying_ && services_.videoRepaint) services_.videoRepaint();
  // Keys released while another window had the focus never came up here.
  if (services_.keyboardReleaseAll) services_.keyboardReleaseAll();
  shift_ = ctrl_ = alt_ = false;
  if (GetGameStage() == GAMESTAGE_GAME && game_ != nullptr) game_->onWindowActivate(active);
}

// Bits: 1 above, 2 left, 4 below, 8 right; 0 means wholly inside. In an 800 by 600 window, a 50 by
// 20 box at (-5, 590) gives 2 + 4 = 6.
uint32_t MyView::getScreenOutcode(int32_t x, int32_t y, int32_t width, int32_t height) const {
  const auto windowWidth = static_cast<int32_t>(windowRect_[2]);
  const auto windowHeight = static_cast<int32_t>(windowRect_[3]);
  uint32_t code = 0;
  if (y < 0) code |= 1;
  if (y + height > windowHeight) code |= 4;
  if (x < 0) code |= 2;
  if (x + width > windowWidth) code |= 8;
  return code;
}

// Elements 0 and 1 are the window's corner on the screen, but 2 and 3 are the client width and
// height, not the right and bottom edges. Without a window the old values stay.
bool MyView::updateWindowRect() {
  orvix::glrender::IRenderWindow* window = getWindow();
  if (window == nullptr) return false;
  orvix::glrender::RenderRect screen{0, 0, 0, 0};
  window->GetWindowRect(&screen);
  windowRect_[0] = static_cast<float>(screen.left);
  windowRect_[1] = static_cast<float>(screen.top);
  windowRect_[2] = static_cast<float>(window->GetClientWidth());
  windowRect_[3] = static_cast<float>(window->GetClientHeight());
  return true;
}

void MyView::setMousePos(int32_t x, int32_t y) {
  mouseX_ = previousMouseX_ = x;
  mouseY_ = previousMouseY_ = y;
  if (orvix::glrender::IRenderWindow* window = getWindow()) window->SetCursorPos(x, y);
}

}  // namespace client::view
