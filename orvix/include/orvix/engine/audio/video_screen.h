#pragma once
// Video frames on the render window through the render device: the newest
// frame goes into one texture of the device (made again when the frame's
// size changes, refilled when a newer frame comes), a quad puts it over the
// destination rectangle on a cleared window, and the frame is presented.
// The view's scene does not draw while a video plays, so each call is a
// frame of its own; beside the view's render thread it is a synchronous
// frame, which takes the context over while it draws. Main thread only.
#include <cstdint>

#include "orvix/engine/audio/video_player.h"
#include "orvix/glrender/texture.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {

class View;

class VideoScreen {
 public:
  explicit VideoScreen(View& view) : view_(view) {}
  // Call release first while the view's device lives.
  ~VideoScreen();
  VideoScreen(const VideoScreen&) = delete;
  VideoScreen& operator=(const VideoScreen&) = delete;

  // The player's drawer.
  void draw(const VideoPlayer::Frame& frame, const VideoPlayer::Rect& destination);
  // Frees the texture (where the context is); the next frame makes a new one.
  void release();

 private:
  View& view_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> texture_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint64_t uploaded_ = 0;  // the frame number the texture holds
};

}  // namespace orvix::engine
