// The texture map that plays a sequence of textures.
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "text_copy.h"

namespace orvix::glrender {

using orvix::kernel::FileStream;
using orvix::kernel::LogInfo;
using orvix::utils::AutoRef;

IAnimatedTexMap::~IAnimatedTexMap() {
  for (Frame& frame : frames_)
    if (frame.texture && GetDevice()) GetDevice()->FreeTexture(frame.texture.get());
}

bool IAnimatedTexMap::InitTexMap(IRenderDevice* device, const char* name) {
  TexMap::Init(device, name);
  return true;
}

// A failed search leaves pending set, so each later use of the frame tries again until the texture
// is found.
void IAnimatedTexMap::LookUp(Frame& frame) {
  if (!frame.pending) return;
  frame.texture = FindTexture(frame.textureName.get());
  frame.pending = !frame.texture;
}

void IAnimatedTexMap::SetFrameCount(uint32_t count) {
  if (count == frames_.size()) return;
  frames_.resize(count);
  // Keeps the current frame inside the list: going from 8 frames to 3 while showing frame 5 moves
  // it to 2. With no frames it is 0, and GetFrameTexture then returns null.
  if (currentFrame_ >= count) currentFrame_ = count == 0 ? 0 : count - 1;
}

void IAnimatedTexMap::SetTextureName(uint32_t index, const char* name) {
  if (index >= frames_.size()) {
    LogInfo("[IAnimatedTexMap::SetTextureName] Invalid frame index: %d.\n", index);
    return;
  }
  Frame& frame = frames_[index];
  if (SameText(frame.textureName.get(), name)) return;
  frame.textureName = CopyText(name);
  frame.pending = true;
  LookUp(frame);
}

void IAnimatedTexMap::SetTexture(uint32_t index, AutoRef<ITexture> texture) {
  if (index >= frames_.size()) {
    LogInfo("[IAnimatedTexMap::SetTextureName] Invalid frame index: %d.\n", index);
    return;
  }
  if (!texture) {
    SetTextureName(index, nullptr);
    return;
  }
  Frame& frame = frames_[index];
  if (frame.texture == texture) return;
  frame.textureName = CopyText(texture->GetName());
  // The texture is given directly, so LookUp must not replace it by a search for its name.
  frame.pending = false;
  frame.texture = texture;
}

void IAnimatedTexMap::SetInterval(uint32_t index, uint32_t milliseconds) {
  if (index >= frames_.size()) {
    LogInfo("[IAnimatedTexMap::SetInterval] Invalid frame index: %d.\n", index);
    return;
  }
  frames_[index].interval = milliseconds == 0 ? 1 : milliseconds;
}

// The frame follows from elapsed alone, which is a running time and not a step since the last
// call. With intervals of 100 and 200, 450 leaves 150 of the 300 total; taking off the first 100
// leaves 50, which falls in frame 1. A rest of exactly 100 still shows frame 0.
bool IAnimatedTexMap::Advance(uint32_t elapsed) {
  uint64_t total = 0;
  for (const Frame& frame : frames_) total += frame.interval;
  totalInterval_ = static_cast<uint32_t>(total);
  // No frames, or nothing to show for any time: there is no frame to pick.
  if (total == 0) return true;
  uint64_t rest = elapsed % total;
  for (uint32_t i = 0; i < frames_.size(); ++i) {
    if (rest <= frames_[i].interval) {
      currentFrame_ = i;
      break;
    }
    rest -= frames_[i].interval;
  }
  return true;
}

ITexture* IAnimatedTexMap::GetTexture() { return GetFrameTexture(currentFrame_); }

ITexture* IAnimatedTexMap::GetFrameTexture(uint32_t index) {
  if (index >= frames_.size()) return nullptr;
  Frame& frame = frames_[index];
  LookUp(frame);
  return frame.texture.get();
}

int IAnimatedTexMap::Bind() { return BindTexture(GetTexture()); }

// Moves loadState from 0 (open the scripts) through 1 (wait for the streams) to 2 (all streams
// settled), then reports on the textures. It does not block, so it is called repeatedly until the
// answer is no longer TEXMAP_LOADING.
uint32_t IAnimatedTexMap::UpdateLoadState() {
  if (loadState == 0) {
    loadState = 1;
    DropPendingStreams();
    for (Frame& frame : frames_) {
      LookUp(frame);
      // A null entry is stored for a frame that already has its texture, which keeps the stream
      // and frame indices equal.
      pendingStreams_.push_back(frame.texture ? nullptr : OpenScript(frame.textureName.get()));
    }
  }
  if (loadState == 1) {
    bool allDone = true;
    // Both sizes are checked because SetFrameCount may shrink the frames while streams are still
    // open.
    for (uint32_t i = 0; i < pendingStreams_.size() && i < frames_.size(); ++i) {
      FileStream* stream = pendingStreams_[i];
      if (stream == nullptr) continue;
      const uint32_t state = stream->getState();
      if (state == orvix::kernel::STREAM_LOADED) {
        // The slot is emptied as the stream is handed on, so the DropPendingStreams below does not
        // meet it again.
        pendingStreams_[i] = nullptr;
        SetTexture(i, BuildFromScript(stream));
      } else if (state == orvix::kernel::STREAM_FAILED) {
        // It will never arrive: the frame stays without texture.
        q5Kernel_CloseStream(stream);
        pendingStreams_[i] = nullptr;
      } else {
        allDone = false;
      }
    }
    if (!allDone) return TEXMAP_LOADING;
    DropPendingStreams();
    loadState = 2;
  }
  // The first frame that is not ready decides the answer, so a failure behind a frame still
  // loading shows only later. An empty sequence counts as ready.
  for (Frame& frame : frames_) {
    LookUp(frame);
    if (!frame.texture) return TEXMAP_FAILED;
    frame.texture->checkLoaded();
    const uint32_t state = frame.texture->getState();
    if (state == TEXMAP_FAILED) return TEXMAP_FAILED;
    if (state != TEXMAP_READY) return TEXMAP_LOADING;
  }
  return TEXMAP_READY;
}

}  // namespace orvix::glrender
