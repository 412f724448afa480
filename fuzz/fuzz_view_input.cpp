// Byte-driven sequences of window events through the view's input routing,
// with fake interface sinks whose answers the bytes choose. After every
// event: the mouse is captured exactly while some button is held (never
// captured twice, never released while free), and the input was taken by
// at most one sink.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "orvix/engine/view.h"
#include "orvix/glrender/window_events.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "support/recording_window.h"

namespace {

using namespace orvix::engine;

void fail(const char* what) {
  std::fprintf(stderr, "input routing invariant broken: %s\n", what);
  std::abort();
}

class CaptureWindow : public orvix::test::RecordingWindow {
 public:
  CaptureWindow() : RecordingWindow(64, 64) { addRef(); }
  bool captured = false;
  std::set<uint32_t> keysDown;
  void SetCapture() override {
    if (captured) fail("captured twice");
    captured = true;
  }
  void ReleaseCapture() override {
    if (!captured) fail("released while not captured");
    captured = false;
  }
  bool IsKeyDown(int key) override { return keysDown.count(static_cast<uint32_t>(key)) != 0; }
};

// Each sink takes an input when the answer byte says so, and counts takes.
class CountingSink : public ViewInputSink {
 public:
  uint8_t answers = 0;
  int takes = 0;
  bool take(int bit) {
    const bool taken = (answers >> bit) & 1;
    if (taken) ++takes;
    return taken;
  }
  bool guiKeyDown(uint32_t) override { return take(0); }
  bool guiChar(uint16_t, uint16_t) override { return take(0); }
  bool guiButtonDown(uint32_t, int32_t, int32_t) override { return take(0); }
  bool guiButtonUp(uint32_t, int32_t, int32_t) override { return take(0); }
  bool guiMouseMove(uint32_t, int32_t, int32_t) override { return take(0); }
  bool guiMouseWheel(int32_t, int32_t, int32_t) override { return take(0); }
  int dialogKeyDown(uint32_t) override { return take(1) ? 1 : 0; }
  int dialogKeyUp(uint32_t) override { return take(1) ? 1 : 0; }
  bool anyTopmostDialogShown() override { return (answers >> 2) & 1; }
  bool popupMenuShown() override { return (answers >> 3) & 1; }
};

struct World {
  CaptureWindow window;
  View view;
  CountingSink sink;
  World() {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    view.attach(nullptr, &window);
    SetViewInputSink(&sink);
  }
};

World& world() {
  static World* w = new World;  // kept for the process: no teardown per input
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  if (w.window.captured) w.window.ReleaseCapture();
  g_HeldMouseButtons = 0;
  uint32_t held = 0;  // the model of held buttons
  for (size_t i = 0; i + 3 <= size; i += 3) {
    const uint8_t op = data[i];
    const uint8_t value = data[i + 1];
    w.sink.answers = data[i + 2];
    w.sink.takes = 0;
    w.window.keysDown.clear();
    if (op & 0x80) w.window.keysDown.insert((op & 0x40) ? 117u : 118u);
    const uint32_t button = 1u << (value % 3);
    orvix::glrender::KeyRecord key{value};
    orvix::glrender::ButtonRecord press{value, value, button};
    orvix::glrender::MouseMoveRecord move{value, value, 1, 1, held};
    orvix::glrender::MouseWheelRecord wheel{value, value, static_cast<int8_t>(value), held, value};
    orvix::glrender::CharRecord character{value, value};
    switch (op % 7) {
      case 0: w.window.Fire("keydown", &key); break;
      case 1: w.window.Fire("keyup", &key); break;
      case 2:
        w.window.Fire("buttondown", &press);
        held |= button;
        break;
      case 3:
        w.window.Fire("buttonup", &press);
        held &= ~button;
        break;
      case 4: w.window.Fire("mousemove", &move); break;
      case 5: w.window.Fire("mousewheel", &wheel); break;
      default: w.window.Fire("char", &character); break;
    }
    if (w.window.captured != (held != 0)) fail("capture differs from the held buttons");
    if (g_HeldMouseButtons != held) fail("held mask differs from the events");
    if (w.sink.takes > 1) fail("an input was taken by more than one sink");
  }
  return 0;
}
