#pragma once
// A 320x240 render window whose named events reach a widget manager's input
// entries, as the main view hands them on: "keydown" and "char" as keys and
// characters, "mousemove", "mousewheel" (whole notches), "buttondown" and
// "buttonup"; a "buttondblclk" (the system's second click) is handed on as a
// button down, since widgets time their own double clicks. The answers of
// the key entry are kept, so that a test sees a key come back unhandled.
#include <SDL.h>

#include <chrono>
#include <functional>
#include <vector>

#include "orvix/engine/gui/manager.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/window_events.h"

namespace orvix::test {

class GuiTestHost {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  explicit GuiTestHost(orvix::engine::Manager& manager) : manager_(manager) {}

  // Opens the window under the title and joins its events; false when the
  // window cannot be opened.
  bool open(const char* title) {
    orvix::glrender::WindowRequest request;
    request.width = kWidth;
    request.height = kHeight;
    request.naked = 1;
    if (!window_.Open(title, &request, true, 0)) return false;
    connect("keydown", &GuiTestHost::onKeyDown);
    connect("char", &GuiTestHost::onChar);
    connect("mousemove", &GuiTestHost::onMouseMove);
    connect("mousewheel", &GuiTestHost::onMouseWheel);
    connect("buttondown", &GuiTestHost::onButtonDown);
    connect("buttondblclk", &GuiTestHost::onButtonDown);
    connect("buttonup", &GuiTestHost::onButtonUp);
    return true;
  }

  // Pumps the window until done answers true or the time runs out; waits
  // for the window system's events between pumps. True when done.
  bool pumpUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (true) {
      window_.PumpMessages();
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      SDL_WaitEventTimeout(nullptr, 20);
    }
  }

  orvix::glrender::IGLWindow& window() { return window_; }
  // Runs before the manager sees a key, as the main view's own keys do; a
  // true answer takes the key.
  void setKeyFilter(std::function<bool(uint32_t key)> filter) { keyFilter_ = std::move(filter); }
  // The answers of the key entry, oldest first.
  const std::vector<bool>& keyAnswers() const { return keyAnswers_; }

 private:
  using Entry = void (GuiTestHost::*)(const void* record);

  struct Link {
    GuiTestHost* host;
    Entry entry;
  };

  static uint32_t dispatch(orvix::kernel::NamedHandlerTable*, void* argument, void* context,
                           void*) {
    const auto* link = static_cast<const Link*>(context);
    if (argument != nullptr) (link->host->*(link->entry))(argument);
    return 1;
  }

  void connect(const char* name, Entry entry) {
    links_.push_back(std::make_unique<Link>(Link{this, entry}));
    window_.Connect(name, &GuiTestHost::dispatch, links_.back().get(), nullptr);
  }

  void onKeyDown(const void* record) {
    const auto* key = static_cast<const orvix::glrender::KeyRecord*>(record);
    if (keyFilter_ && keyFilter_(key->key)) {
      keyAnswers_.push_back(true);
      return;
    }
    keyAnswers_.push_back(manager_.inputKeyDown(key->key));
  }
  void onChar(const void* record) {
    const auto* typed = static_cast<const orvix::glrender::CharRecord*>(record);
    manager_.inputChar(typed->code, typed->unit);
  }
  void onMouseMove(const void* record) {
    const auto* move = static_cast<const orvix::glrender::MouseMoveRecord*>(record);
    manager_.inputMouseMove(move->buttons, move->x, move->y);
  }
  void onMouseWheel(const void* record) {
    const auto* wheel = static_cast<const orvix::glrender::MouseWheelRecord*>(record);
    manager_.inputMouseWheel(wheel->delta, wheel->x, wheel->y);
  }
  void onButtonDown(const void* record) {
    const auto* press = static_cast<const orvix::glrender::ButtonRecord*>(record);
    manager_.inputButtonDown(press->button, press->x, press->y);
  }
  void onButtonUp(const void* record) {
    const auto* release = static_cast<const orvix::glrender::ButtonRecord*>(record);
    manager_.inputButtonUp(release->button, release->x, release->y);
  }

  orvix::engine::Manager& manager_;
  orvix::glrender::IGLWindow window_;
  std::vector<std::unique_ptr<Link>> links_;
  std::vector<bool> keyAnswers_;
  std::function<bool(uint32_t)> keyFilter_;
};

}  // namespace orvix::test
