// The video's frames drawn through the render device as a frame of their own.
#include "orvix/engine/audio/video_screen.h"

#include "orvix/basic/pixel_format.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_window.h"
#include "orvix/glrender/texture.h"
#include "orvix/glrender/texture_flags.h"
#include "platform/handles.h"

namespace orvix::engine {

namespace {

using orvix::glrender::IRenderDevice;

constexpr auto kTexture2D = static_cast<orvix::glrender::TextureKind>(1);
constexpr uint32_t kFrameTextureFlags = orvix::glrender::TEXTURE_2D |
                                        orvix::glrender::TEXTURE_NOMIPMAP |
                                        orvix::glrender::TEXTURE_DYNAMIC;
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Runs work with the device on the calling thread. Beside the render thread
// it takes the done token (so that thread's frame has ended and released
// the context), makes the context current, and gives both back afterwards.
template <typename Work>
void withDevice(View& view, Work&& work) {
  IRenderDevice* device = view.getDevice();
  orvix::glrender::IRenderWindow* window = view.getWindow();
  if (device == nullptr || window == nullptr) return;
  platform::Handle done = GetRenderSemaphores().done;
  const bool threaded = view.isAsynRender();
  if (done != 0) platform::waitForObjects(&done, 1, false, platform::Infinite);
  if (threaded) window->AcquireContext();
  work(device, window);
  if (threaded) window->ReleaseContext();
  if (done != 0) platform::releaseSemaphore(done, 1, nullptr);
}

// One frame of the calling thread's own.
template <typename Draw>
void ownFrame(View& view, Draw&& draw) {
  withDevice(view, [&](IRenderDevice* device, orvix::glrender::IRenderWindow* window) {
    if (!device->BeginFrame()) return;
    draw(device, window->GetClientWidth(), window->GetClientHeight());
    device->EndFrame();
    device->Present();
  });
}

}  // namespace

VideoScreen::~VideoScreen() = default;

void VideoScreen::release() {
  if (texture_) {
    // The texture's name goes where the context is.
    withDevice(view_,
               [this](IRenderDevice*, orvix::glrender::IRenderWindow*) { texture_ = nullptr; });
    texture_ = nullptr;
  }
  width_ = height_ = 0;
  uploaded_ = 0;
}

void VideoScreen::draw(const VideoPlayer::Frame& frame, const VideoPlayer::Rect& destination) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.rgba.size() < static_cast<size_t>(frame.width) * frame.height * 4)
    return;
  ownFrame(view_, [&](IRenderDevice* device, int width, int height) {
    if (!texture_ || frame.width != width_ || frame.height != height_) {
      // Made empty (a frame's size need not be a power of two), then filled;
      // the texture of the former size goes first, its name with it.
      texture_ = nullptr;
      texture_ = device->CreateTexture("$VideoFrame", nullptr, static_cast<uint32_t>(frame.width),
                                       static_cast<uint32_t>(frame.height), 1,
                                       orvix::basic::PF_RGBA8, kFrameTextureFlags);
      width_ = frame.width;
      height_ = frame.height;
      uploaded_ = 0;
    }
    if (texture_ && frame.number != uploaded_ &&
        texture_->UpdateTexImage(frame.rgba.data(), 0, 0, 0, frame.width, frame.height, 1,
                                 orvix::basic::PF_RGBA8))
      uploaded_ = frame.number;
    device->SetViewport(0, 0, width, height);
    device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device->Clear(true, true, false);
    if (!texture_ || width <= 0 || height <= 0) return;

    device->PushRenderStates();
    float saved[3][16];
    const orvix::glrender::TransformType kinds[3] = {orvix::glrender::TRANSFORM_CAMERA,
                                                     orvix::glrender::TRANSFORM_WORLD,
                                                     orvix::glrender::TRANSFORM_PROJECTION};
    for (int i = 0; i < 3; ++i) {
      device->GetTransform(kinds[i], saved[i]);
      device->SetTransform(kinds[i], kIdentity);
    }
    device->EnableZTest(false, false);
    device->EnableLighting(false, false);
    device->EnableFog(false, false);
    device->EnableAlphaBlend(false, false);
    device->EnableAlphaTest(false, false);
    device->SetCullMode(orvix::glrender::CULLMODE_NONE, false);
    device->SetGlobalColor(1.0f, 1.0f, 1.0f, 1.0f);
    device->ActivateTextureLayer(0);
    device->BindTexture(texture_.get());
    device->SetTextureFilter(texture_.get(), 0, orvix::glrender::FILTER_LINEAR, false);
    device->SetTextureFilter(texture_.get(), 1, orvix::glrender::FILTER_LINEAR, false);
    device->EnableTexture(kTexture2D, true);
    device->SetTextureBlendColorOp(
        orvix::glrender::TEXTUREOP_REPLACE, orvix::glrender::TEXTUREARG_TEXTURE,
        orvix::glrender::TEXTUREARG_NONE, orvix::glrender::TEXTUREARG_NONE, 1.0f, false);
    // Window pixels (y down) to device units (y up); the frame's first row
    // at the rectangle's top.
    const auto toX = [&](int32_t x) { return 2.0f * static_cast<float>(x) / width - 1.0f; };
    const auto toY = [&](int32_t y) { return 1.0f - 2.0f * static_cast<float>(y) / height; };
    const float corners[4][4] = {{toX(destination.left), toY(destination.bottom), 0.0f, 1.0f},
                                 {toX(destination.right), toY(destination.bottom), 1.0f, 1.0f},
                                 {toX(destination.right), toY(destination.top), 1.0f, 0.0f},
                                 {toX(destination.left), toY(destination.top), 0.0f, 0.0f}};
    if (device->Begin(orvix::glrender::PRIMITIVE_QUADS)) {
      for (const auto& corner : corners) {
        device->TexCoord(0, corner[2], corner[3]);
        device->Vertex(corner[0], corner[1], 0.0f);
      }
      device->End();
    }
    device->EnableTexture(kTexture2D, false);
    for (int i = 0; i < 3; ++i) device->SetTransform(kinds[i], saved[i]);
    device->PopRenderStates();
  });
}

}  // namespace orvix::engine
