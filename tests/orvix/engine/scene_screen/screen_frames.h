#pragma once
// The scene screen tests' view: a square window whose colour buffer is
// read back after each camera draw, and its pixels compared by colour.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"

namespace orvix::test {

constexpr int kScreenSide = 64;
using ScreenRgb = std::array<int, 3>;

// Keeps the colour buffer of each camera draw (BGRA, bottom row first).
class ScreenFrameView : public orvix::engine::View {
 public:
  std::vector<std::vector<uint8_t>> frames;
  void onCameraDrawn(orvix::engine::Camera*) override {
    std::vector<uint8_t> buffer(static_cast<size_t>(kScreenSide * kScreenSide * 4));
    getDevice()->ReadColorBuffer(0, 0, kScreenSide, kScreenSide,
                                 static_cast<orvix::glrender::PixelFormat>(4),
                                 static_cast<orvix::glrender::PixelType>(5), buffer.data());
    frames.push_back(std::move(buffer));
  }
};

// Opens the view's window as "$RenderDevice" with the root, clearing to
// black; false when no window can be had.
inline bool openScreenView(ScreenFrameView& view, orvix::engine::Node* root) {
  if (!view.open(kScreenSide, kScreenSide, false, 0)) return false;
  view.getDevice()->SetObjectName("$RenderDevice");
  view.setRootNode(root);
  view.getMainCamera().setClearColour(true);
  view.getMainCamera().setClearColourValue(0.0f, 0.0f, 0.0f, 1.0f);
  return true;
}

// The colour at (x, y), counted from the bottom left.
inline ScreenRgb screenPixel(const std::vector<uint8_t>& bgra, int x, int y) {
  const size_t i = static_cast<size_t>((y * kScreenSide + x) * 4);
  return {bgra[i + 2], bgra[i + 1], bgra[i]};
}

// Within 3 on every channel.
inline bool screenClose(const ScreenRgb& a, const ScreenRgb& b) {
  for (size_t i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > 3) return false;
  return true;
}

// The kernel, the render classes, Skin2 and the engine's classes.
inline void startScreenEngine() {
  q5Kernel_GetKernelServer()->Initialize();
  orvix::glrender::RegisterRenderClasses();
  orvix::engine::Skin2::registerClass();
  orvix::engine::registerEngineObjectTypes();
}

// Registers a test node class under the name once, with Node's table.
template <class T>
void registerScreenNode(const char* name) {
  static const bool done = [name] {
    q5Kernel_RegisterObjectType(name, &orvix::engine::createEngineObject<T>,
                                &orvix::engine::destroyEngineObject<T>,
                                &orvix::engine::Node::Node_ScriptInterface::instance());
    return true;
  }();
  (void)done;
}

}  // namespace orvix::test
