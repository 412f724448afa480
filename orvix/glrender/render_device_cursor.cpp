// The mouse cursor of the render device: its texture and hot spot, the
// per-frame advance from the window's mouse position, and the rectangle the
// drawing device puts the cursor quad on.
#include <mutex>
#include <string>

#include "orvix/glrender/cursor_image.h"
#include "orvix/glrender/render_device.h"

namespace orvix::glrender {

namespace {

CursorImageReader cursorImageReader = nullptr;

// The flags of a two-dimensional texture.
constexpr uint32_t kTwoDimensionalTexture = 128;

}  // namespace

void SetCursorImageReader(CursorImageReader reader) { cursorImageReader = reader; }

bool IRenderDevice::SetCursorTexture(ITexture* texture, int hotX, int hotY) {
  // The render thread may be drawing the old cursor: it finishes first.
  std::lock_guard<std::mutex> lock(cursorLock_);
  if (texture == nullptr) {
    cursorActive_ = 0;
    if (window_) window_->ShowCursor(true);
    cursorTexture_ = nullptr;
    return true;
  }
  cursorTexture_ = texture;
  cursorLoaded_ = texture->checkLoaded() ? 1 : 0;
  hotSpotX_ = hotX;
  hotSpotY_ = hotY;
  cursorActive_ = 1;
  if (cursorLoaded_ != 0) {
    cursorWidth_ = static_cast<int32_t>(texture->GetWidth());
    cursorHeight_ = static_cast<int32_t>(texture->GetHeight());
    RebuildCursorRect(cursorViewport_[0], cursorViewport_[1]);
    if (window_) window_->ShowCursor(false);
  }
  return true;
}

bool IRenderDevice::SetCursorImage(q5Resource* image, int hotX, int hotY) {
  if (image == nullptr) {
    std::lock_guard<std::mutex> lock(cursorLock_);
    cursorActive_ = 0;
    return true;
  }
  CursorImage pixels;
  if (cursorImageReader == nullptr || !cursorImageReader(image, &pixels)) return false;
  const std::string name = std::string(image->getPath()) + image->getFileName();
  AutoRef<ITexture> texture = CreateTexture(name.c_str(), pixels.data, pixels.width, pixels.height,
                                            1, pixels.format, kTwoDimensionalTexture);
  return SetCursorTexture(texture.get(), hotX, hotY);
}

void IRenderDevice::AdvanceCursor() {
  if (cursorActive_ == 0 || !window_) return;
  std::lock_guard<std::mutex> lock(cursorLock_);
  if (cursorActive_ == 0) return;  // switched off meanwhile
  int x = 0;
  int y = 0;
  window_->GetCursorPos(&x, &y);
  DrawCursor(x - window_->GetClientWidth() / 2, window_->GetClientHeight() / 2 - y);
}

// The base form keeps the cursor rectangle current; the device that draws
// puts its quad there (translated by 2x / width, 2y / height).
void IRenderDevice::DrawCursor(int x, int y) {
  int viewportX = 0;
  int viewportY = 0;
  int width = 0;
  int height = 0;
  GetViewport(&viewportX, &viewportY, &width, &height);
  const bool becameLoaded = cursorLoaded_ == 0 && cursorTexture_ && cursorTexture_->checkLoaded();
  if (becameLoaded) {
    cursorLoaded_ = 1;
    cursorWidth_ = static_cast<int32_t>(cursorTexture_->GetWidth());
    cursorHeight_ = static_cast<int32_t>(cursorTexture_->GetHeight());
    if (window_) window_->ShowCursor(false);
  }
  if (becameLoaded || width != cursorViewport_[0] || height != cursorViewport_[1])
    RebuildCursorRect(width, height);
}

// The cursor in pixels with the hot spot at the origin (y up), in
// normalized device units of the viewport.
void IRenderDevice::RebuildCursorRect(int viewportWidth, int viewportHeight) {
  cursorViewport_[0] = viewportWidth;
  cursorViewport_[1] = viewportHeight;
  if (viewportWidth <= 0 || viewportHeight <= 0) return;
  const float toX = 2.0f / static_cast<float>(viewportWidth);
  const float toY = 2.0f / static_cast<float>(viewportHeight);
  cursorRect_[0] = static_cast<float>(-hotSpotX_) * toX;
  cursorRect_[1] = static_cast<float>(hotSpotY_ - cursorHeight_) * toY;
  cursorRect_[2] = static_cast<float>(cursorWidth_ - hotSpotX_) * toX;
  cursorRect_[3] = static_cast<float>(hotSpotY_) * toY;
}

}  // namespace orvix::glrender
