#pragma once
// A widget manager for tests: the window services answer what the test set
// (keys held, cursor, buttons, the double-click time), and the toolkit's
// clock reads a time the test moves.
#include <cstdint>
#include <functional>
#include <set>

#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/manager.h"

namespace orvix::test {

class GuiTestManager : public orvix::engine::Manager {
 public:
  GuiTestManager() {
    SetObjectName(nullptr);
    const int32_t screen[4] = {0, 0, 320, 240};
    setRect(screen);
  }

  bool isKeyDown(uint32_t key) override {
    return keySource ? keySource(key) : keysHeld.count(key) != 0;
  }
  // As the GUI manager does, a host may switch text input with the focus.
  void setFocus(orvix::engine::Widget* widget) override {
    Manager::setFocus(widget);
    if (focusHook) focusHook(getFocus());
  }
  bool isWindowActive() override { return true; }
  void getCursorPos(int32_t* x, int32_t* y) override {
    if (x != nullptr) *x = cursorX;
    if (y != nullptr) *y = cursorY;
  }
  void setCursorPos(int32_t x, int32_t y) override {
    cursorX = x;
    cursorY = y;
  }
  bool isMouseButtonDown(uint32_t button) override { return (buttonsHeld & button) != 0; }
  void captureMouse() override { ++captures; }
  void releaseMouse() override { ++releases; }

  std::set<uint32_t> keysHeld;
  // When set, the keys held are asked here (a real window's key state).
  std::function<bool(uint32_t)> keySource;
  // When set, told the focus after every change.
  std::function<void(orvix::engine::Widget*)> focusHook;
  int32_t cursorX = 0, cursorY = 0;
  uint32_t buttonsHeld = 0;
  int captures = 0, releases = 0;
};

// The toolkit's clock while a test runs: starts far from 0 so that a first
// click is never within a double-click time of "the last click at 0".
class GuiTestClock {
 public:
  GuiTestClock() {
    now() = 1000000;
    orvix::engine::SetGuiTickSource(&GuiTestClock::tick);
  }
  ~GuiTestClock() { orvix::engine::SetGuiTickSource(nullptr); }
  void advance(uint32_t milliseconds) { now() += milliseconds; }
  void set(uint32_t milliseconds) { now() = milliseconds; }

 private:
  static uint32_t& now() {
    static uint32_t value = 0;
    return value;
  }
  static uint32_t tick() { return now(); }
};

}  // namespace orvix::test
