/*
 * Both classes answer a render device from plain public fields, with no real window or graphics
 * resource behind them. A test sets the fields, runs the code under test, then reads back what its
 * calls left there. Overrides that no field backs do nothing or return a fixed value, so they keep
 * no trace of a call.
 */
#pragma once
// Stand-ins for the window and the texture that a render device talks to:
// the window has a client size, a mouse position and a cursor switch that
// tests set and read; the texture has a size and a loaded flag.
#include <string>
#include <vector>

#include "orvix/glrender/render_window.h"
#include "orvix/glrender/texture.h"
#include "support/stub_texture.h"

namespace orvix::test {

class RecordingWindow : public orvix::glrender::IRenderWindow {
 public:
  using WindowId = orvix::glrender::WindowId;
  using RenderRect = orvix::glrender::RenderRect;

  int mouseX = 0;
  int mouseY = 0;
  // The last ShowCursor request (the window starts with its cursor shown).
  bool cursorShown = true;
  // Counts repeats too: two ShowCursor(false) calls leave cursorShown false and this at 2, which
  // exposes redundant requests.
  int showCursorCalls = 0;

  // Writes just the last two entries of the inherited rectangle: 640 x 480 gives clientRect_[2] =
  // 640 and clientRect_[3] = 480.
  RecordingWindow(int width, int height) {
    clientRect_[2] = width;
    clientRect_[3] = height;
  }

  bool Open(const char*, const orvix::glrender::WindowRequest*, bool, WindowId) override {
    return false;
  }
  bool SetDisplayMode(int, int, int, int, int, uint32_t) override { return false; }
  bool Embed(WindowId) override { return false; }
  void Close() override {}
  bool PumpMessages() override { return false; }
  int MainLoop() override { return 0; }
  void Quit(int) override {}
  void SwapBuffers() override {}
  // Either pointer may be null when the caller wants one coordinate.
  void GetCursorPos(int* x, int* y) override {
    if (x != nullptr) *x = mouseX;
    if (y != nullptr) *y = mouseY;
  }
  // Moves the same position that GetCursorPos reports, with no clamping to the client size.
  void SetCursorPos(int x, int y) override {
    mouseX = x;
    mouseY = y;
  }
  bool IsMouseButtonDown(int) override { return false; }
  bool IsKeyDown(int) override { return false; }
  void ShowCursor(bool show) override {
    cursorShown = show;
    ++showCursorCalls;
  }
  WindowId GetWindowHandle() override { return 0; }
  void SetCapture() override {}
  void ReleaseCapture() override {}
  void SetImeOpen(bool) override {}
  int32_t HandleMessage(uint32_t, uint32_t, int32_t) override { return 100; }
  bool HasFocus() override { return false; }
  // Leaves the caller's rectangle untouched, so its contents must be set before the call.
  void GetWindowRect(RenderRect*) override {}
};

class FakeTexture : public StubTexture {
 public:
  bool loaded = false;
  uint32_t width = 0;
  uint32_t height = 0;

  FakeTexture(uint32_t w, uint32_t h, bool isLoaded) : loaded(isLoaded), width(w), height(h) {}

  // Reports the flag as it stands and loads nothing; a test can flip it between calls.
  bool checkLoaded() override { return loaded; }
  void WriteDescription(orvix::glrender::q5File*) override {}
  const char* GetName() override { return "fake"; }
  uint32_t GetTypeFlags() override { return 0; }
  uint32_t GetWidth() override { return width; }
  uint32_t GetHeight() override { return height; }
  uint32_t GetDepth() override { return 0; }
  int32_t GetFormat() override { return -1; }
  uint32_t GetCurrentFace() override { return 0; }
  void ActivateFace(uint32_t) override {}
  bool GenNormalizationCubeMap(uint32_t) override { return false; }
  bool GenCubeMap(const void* [6], uint32_t, uint32_t, int32_t) override { return false; }
  void SetFaceName(uint32_t, const char*) override {}
  // Null for every face, even after SetFaceName, which drops the name it gets.
  const char* GetFaceName(uint32_t) override { return nullptr; }
  bool BeginRender() override { return false; }
  void EndRender() override {}
};

}  // namespace orvix::test
