#pragma once
// The camera and view tests' world: a recording device and window that
// note the thread of each frame step and of each context hand-over, a view
// whose draw can be held open by the test, and fake input sinks that record
// who saw each input.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orvix/engine/camera.h"
#include "orvix/engine/view.h"
#include "orvix/kernel/kernel_server.h"
#include "support/recording_device.h"
#include "support/recording_window.h"
#include "support/scene_test_nodes.h"

namespace orvix::test {

// A frame step and the thread that made it.
struct ThreadStep {
  std::string what;
  std::thread::id thread;
};

class FrameDevice : public RecordingDevice {
 public:
  FrameDevice() { addRef(); }  // the test owns it
  std::vector<ThreadStep> steps() {
    std::lock_guard<std::mutex> guard(lock_);
    return steps_;
  }
  size_t count(const std::string& what) {
    size_t n = 0;
    for (const ThreadStep& step : steps())
      if (step.what == what) ++n;
    return n;
  }
  bool BeginFrame() override {
    note("BeginFrame");
    if (atBeginFrame) atBeginFrame();
    return RecordingDevice::BeginFrame();
  }
  void Present() override {
    note("Present");
    RecordingDevice::Present();
  }
  void UpdateResources() override { note("UpdateResources"); }
  void Clear(bool color, bool depth, bool stencil) override {
    note(std::string("Clear ") + (color ? "c" : "-") + (depth ? "d" : "-") + (stencil ? "s" : "-"));
    std::lock_guard<std::mutex> guard(lock_);
    clearedSizes_.emplace_back(viewport[2], viewport[3]);
  }
  // Runs at each frame's start, on the thread that draws it.
  std::function<void()> atBeginFrame;
  // The viewport's width and height at each clear: a camera's draw sets
  // its viewport before it clears.
  std::vector<std::pair<int, int>> clearedSizes() {
    std::lock_guard<std::mutex> guard(lock_);
    return clearedSizes_;
  }
  bool ReadColorBuffer(int, int, int width, int height, PixelFormat, PixelType,
                       void* data) override {
    note("ReadColorBuffer");
    auto* bytes = static_cast<uint8_t*>(data);
    // Every byte of row r (counted from the bottom, as OpenGL reads) is 10 r + 1.
    for (int i = 0; i < width * height * 4; ++i)
      bytes[i] = static_cast<uint8_t>(10 * (i / (width * 4)) + 1);
    return true;
  }
  void note(const std::string& what) {
    std::lock_guard<std::mutex> guard(lock_);
    steps_.push_back({what, std::this_thread::get_id()});
  }

 private:
  std::mutex lock_;
  std::vector<ThreadStep> steps_;
  std::vector<std::pair<int, int>> clearedSizes_;
};

class FrameWindow : public RecordingWindow {
 public:
  FrameWindow(int width, int height) : RecordingWindow(width, height) { addRef(); }
  std::set<uint32_t> keysDown;
  int captures = 0;
  int releases = 0;
  int quits = 0;
  bool imeOpen = false;
  bool IsKeyDown(int key) override { return keysDown.count(static_cast<uint32_t>(key)) != 0; }
  void SetCapture() override { ++captures; }
  void ReleaseCapture() override { ++releases; }
  void Quit(int) override { ++quits; }
  void SetImeOpen(bool open) override { imeOpen = open; }
  void setSize(int width, int height) {
    clientRect_[2] = width;
    clientRect_[3] = height;
  }
  bool AcquireContext() override {
    std::lock_guard<std::mutex> guard(lock_);
    owner_ = std::this_thread::get_id();
    acquiredOn.push_back(owner_);
    return true;
  }
  void ReleaseContext() override {
    std::lock_guard<std::mutex> guard(lock_);
    if (owner_ == std::this_thread::get_id()) owner_ = std::thread::id();
  }
  bool OwnsContext() const override {
    std::lock_guard<std::mutex> guard(lock_);
    return owner_ == std::this_thread::get_id();
  }
  std::vector<std::thread::id> acquiredOn;

 private:
  mutable std::mutex lock_;
  std::thread::id owner_ = std::this_thread::get_id();
};

// A view whose camera draws the test can hold open, and which records
// screenshots and draws.
class HeldView : public orvix::engine::View {
 public:
  std::function<void()> whileDrawn;
  std::function<void()> whileCollected;
  std::vector<std::pair<int, std::string>> screenshots;
  std::vector<std::thread::id> drawnOn;
  std::vector<orvix::engine::Camera*> drawnCameras;
  int exposes = 0;
  void onExpose() override { ++exposes; }
  void onSceneCollected(orvix::engine::Camera*, orvix::engine::Node*) override {
    if (whileCollected) whileCollected();
  }
  void onCameraDrawn(orvix::engine::Camera* camera) override {
    drawnOn.push_back(std::this_thread::get_id());
    drawnCameras.push_back(camera);
    if (whileDrawn) whileDrawn();
  }
  void onScreenshotSaved(int failed, const char* path) override {
    screenshots.emplace_back(failed, path);
  }
};

// A one-shot gate: wait() blocks until open().
class Gate {
 public:
  void open() {
    std::lock_guard<std::mutex> guard(lock_);
    open_ = true;
    changed_.notify_all();
  }
  void wait() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return open_; });
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool open_ = false;
};

// Records who saw each input; answers as the test sets it.
class RecordingSink : public orvix::engine::ViewInputSink {
 public:
  std::vector<std::string> seen;
  bool guiTakes = false;
  int dialogAnswer = 0;
  bool topmostShown = false;
  bool popupShown = false;
  orvix::engine::ClipboardEdit* edit = nullptr;
  bool guiKeyDown(uint32_t key) override { return note("gui keydown", key, guiTakes); }
  bool guiChar(uint16_t, uint16_t unit) override { return note("gui char", unit, guiTakes); }
  bool guiButtonDown(uint32_t b, int32_t, int32_t) override {
    return note("gui buttondown", b, guiTakes);
  }
  bool guiButtonUp(uint32_t b, int32_t, int32_t) override {
    return note("gui buttonup", b, guiTakes);
  }
  bool guiMouseMove(uint32_t b, int32_t, int32_t) override {
    return note("gui mousemove", b, guiTakes);
  }
  bool guiMouseWheel(int32_t steps, int32_t, int32_t) override {
    return note("gui wheel", static_cast<uint32_t>(steps), guiTakes);
  }
  orvix::engine::ClipboardEdit* focusEdit() override { return edit; }
  int dialogKeyDown(uint32_t key) override {
    note("dialog keydown", key, false);
    return dialogAnswer;
  }
  int dialogKeyUp(uint32_t key) override {
    note("dialog keyup", key, false);
    return dialogAnswer;
  }
  void clearPopupDialog() override { seen.push_back("clear popup"); }
  bool anyTopmostDialogShown() override { return topmostShown; }
  bool popupMenuShown() override { return popupShown; }
  void hidePopupMenu() override { seen.push_back("hide popup menu"); }
  void deliverGuiEvents() override { seen.push_back("deliver"); }
  void updatePrompt(float) override { seen.push_back("prompt"); }

 private:
  bool note(const char* what, uint32_t value, bool answer) {
    seen.push_back(std::string(what) + " " + std::to_string(value));
    return answer;
  }
};

class CameraViewTest : public ::testing::Test {
 protected:
  void SetUp() override { registerSceneTestClasses(); }
  void TearDown() override {
    orvix::engine::SetViewInputSink(nullptr);
    orvix::engine::g_HeldMouseButtons = 0;
  }
};

}  // namespace orvix::test
