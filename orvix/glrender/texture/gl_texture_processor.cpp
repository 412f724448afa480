// OpenGL textures with a processor copy of their level chain: merge targets
// (engine format 30, stored as RGBA8) and layer sources. Copies between
// them touch only the processor copies and queue the changed rectangles;
// OpenGL sees them on the context's thread, at the texture's next bind.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "gl_texture_calls.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/gl_texture_manager.h"
#include "orvix/glrender/processor_levels.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

// Builds a complete new chain from the caller's pixels and installs it only once level zero has
// been made, so a refused call leaves the old chain, size and format as they were. The upload is
// queued as a whole chain and runs at once only when contextHere() says so.
bool IGLTexture::loadProcessorTarget(const void* pixels, uint32_t width, uint32_t height) {
  auto chain = std::make_shared<ProcessorLevels>();
  chain->levels.emplace_back();
  if (!LevelZeroFromPixels(pixels, width, height, orvix::basic::PF_DXT1, chain->levels[0])) {
    LogInfo("[IGLTexture::LoadTexImage] Invalid arguments: %d, %d.\n", width, height);
    return false;
  }
  CompleteLevelChain(*chain, (typeFlags_ & TEXTURE_NOMIPMAP) == 0);
  if (!processor_) processor_ = std::make_unique<ProcessorCopy>();
  {
    // Everything slow happens before this lock is taken; a thread reading under the lock sees
    // either the old chain or the finished new one.
    std::lock_guard<std::mutex> guard(processor_->lock);
    processor_->chain = std::move(chain);
  }
  format_ = orvix::basic::PF_DXT1;
  SetSize(width, height, 1);
  {
    std::lock_guard<std::mutex> lock(deferredLock_);
    // The whole chain replaces every rectangle still waiting.
    processorWhole_ = true;
    processorRects_.clear();
    anyDeferred_ = true;
  }
  if (contextHere()) RunDeferredUploads();
  return true;
}

// Turns one decoded face into the kept chain and then empties the face. A null codec marks a face
// that still holds the bytes of its DDS file; with a codec, the face holds plain pixels described
// by face.info.
bool IGLTexture::keepLayerSourceLevels(Face& face) {
  ProcessorLevels chain;
  bool made = false;
  if (!face.codec) {
    made = LevelsFromDDS(face.pixels.data(), static_cast<uint32_t>(face.pixels.size()), chain);
  } else {
    chain.levels.emplace_back();
    made = LevelZeroFromPixels(face.pixels.data(), face.info.width, face.info.height,
                               static_cast<int32_t>(face.info.format), chain.levels[0]);
  }
  if (!made) {
    LogError("LoadTexture(%s) decode %s failed.\r\n", name_.c_str(), faceNames_[0].c_str());
    return false;
  }
  CompleteLevelChain(chain, true);
  if (!processor_) processor_ = std::make_unique<ProcessorCopy>();
  // Marks the chain as one that processorLevels() may rebuild from the image file when it finds it
  // gone. Merge targets never get this mark here, since their content comes from memory and from
  // copies.
  processor_->droppable = true;
  {
    std::lock_guard<std::mutex> guard(processor_->lock);
    processor_->chain = std::make_shared<ProcessorLevels>(std::move(chain));
  }
  // The size comes from level zero because decodeFace() fills in only the byte size for a DDS
  // face, not its width and height.
  SetSize(processor_->chain->levels[0].width, processor_->chain->levels[0].height, 1);
  // The chain holds what the face held.
  face.pixels.clear();
  face.pixels.shrink_to_fit();
  TouchProcessorCopy(this, *processor_);
  return true;
}

// Repeats the open and decode steps on a local face, so faces_ is not disturbed, and fills the
// caller's chain. The steps match those of keepLayerSourceLevels(), which gives a rebuilt chain
// the same form as the first one.
bool IGLTexture::decodeLevelsFromFile(ProcessorLevels& chain) {
  Face face;
  bool made = openFace(faceNames_[0], face) && decodeFace(0, face);
  if (made) {
    if (!face.codec) {
      made = LevelsFromDDS(face.pixels.data(), static_cast<uint32_t>(face.pixels.size()), chain);
    } else {
      chain.levels.assign(1, ProcessorLevel{});
      made = LevelZeroFromPixels(face.pixels.data(), face.info.width, face.info.height,
                                 static_cast<int32_t>(face.info.format), chain.levels[0]);
    }
  }
  // Reached on success and on failure alike, so the stream opened above is closed on both paths.
  releaseFace(face);
  if (made) CompleteLevelChain(chain, true);
  return made;
}

// Gives the caller a shared reference, which keeps the chain alive even if the texture lets go of
// it meanwhile. The result is null when there is no processor copy, or when the chain is gone and
// cannot be decoded again.
std::shared_ptr<ProcessorLevels> IGLTexture::processorLevels() {
  if (!processor_) return nullptr;
  std::shared_ptr<ProcessorLevels> chain;
  {
    std::lock_guard<std::mutex> guard(processor_->lock);
    chain = processor_->chain;
  }
  if (!chain && processor_->droppable) {
    // Dropped for the budget: decoded again from its file, on this thread.
    auto fresh = std::make_shared<ProcessorLevels>();
    // The file is read and decoded without holding the lock, so other users of this copy do not
    // wait for the disk.
    if (!decodeLevelsFromFile(*fresh)) return nullptr;
    std::lock_guard<std::mutex> guard(processor_->lock);
    // Another thread may have put a chain back during the decoding. The first one stored wins and
    // this one is discarded, so all callers share the same levels.
    if (!processor_->chain) processor_->chain = fresh;
    chain = processor_->chain;
  }
  TouchProcessorCopy(this, *processor_);
  return chain;
}

// Copies one level out; each output pointer may be null if the caller does not want that value.
// Unlike copyOnProcessor(), a level past the end fails instead of falling back to the last one.
bool IGLTexture::ReadProcessorLevel(uint32_t level, std::vector<uint8_t>* pixels, uint32_t* width,
                                    uint32_t* height) {
  std::shared_ptr<ProcessorLevels> chain = processorLevels();
  if (!chain || level >= chain->levels.size()) return false;
  // Held during the copy so that a merge into this texture cannot change the pixels halfway
  // through. The null check above also guarantees that processor_ exists.
  std::lock_guard<std::mutex> guard(processor_->lock);
  const ProcessorLevel& found = chain->levels[level];
  if (pixels != nullptr) *pixels = found.pixels;
  if (width != nullptr) *width = found.width;
  if (height != nullptr) *height = found.height;
  return true;
}

// Asking for the count can decode the image file again if the chain was dropped.
uint32_t IGLTexture::GetProcessorLevelCount() {
  std::shared_ptr<ProcessorLevels> chain = processorLevels();
  return chain ? static_cast<uint32_t>(chain->levels.size()) : 0;
}

// Checks both textures and the rectangle, changes the target's levels under its lock, then queues
// what changed. Each refusal comes before the first write, so a false result means the target's
// pixels are untouched.
bool IGLTexture::copyOnProcessor(ITexture* source, int sourceLevel, int dx, int dy, int width,
                                 int height, int sx, int sy, const float* colour, int mode,
                                 const char* caller) {
  auto* other = dynamic_cast<IGLTexture*>(source);
  if (other == nullptr || other == this || other->manager_ != manager_ ||
      other->glTarget_ != GL_TEXTURE_2D || !other->processor_ || glTarget_ != GL_TEXTURE_2D) {
    LogInfo("[IGLTexture::%s] The source is not a kept 2D texture of this device.\n", caller);
    return false;
  }
  std::shared_ptr<ProcessorLevels> target = processorLevels();
  std::shared_ptr<ProcessorLevels> from = other->processorLevels();
  if (!target || !from || from->levels.empty() || target->levels.empty()) {
    LogInfo("[IGLTexture::%s] No level chain to copy (%s).\n", caller, other->GetName());
    return false;
  }
  // A level past the source's chain reads its last level.
  const int32_t last = static_cast<int32_t>(from->levels.size()) - 1;
  // With four levels in the source, a sourceLevel of 9 reads level 3 and one of -1 reads level 0.
  const int32_t level = std::clamp(sourceLevel, 0, last);
  const ProcessorLevel& read = from->levels[static_cast<size_t>(level)];
  // Zero stands for the full extent of the source level, and must be replaced before the bounds
  // test below so that the real size is checked.
  if (width == 0) width = static_cast<int>(read.width);
  if (height == 0) height = static_cast<int>(read.height);
  const ProcessorLevel& top = target->levels[0];
  // The sums are made in 64 bits so that a large dx cannot overflow and slip past the test. For
  // example, dx 32 with width 64 gives 96 and is refused on a target 64 wide.
  if (width < 0 || height < 0 || dx < 0 || dy < 0 || int64_t{dx} + width > int64_t{top.width} ||
      int64_t{dy} + height > int64_t{top.height}) {
    LogInfo("[IGLTexture::%s] The rectangle (%d, %d, %d, %d) leaves the texture %s.\n", caller, dx,
            dy, width, height, GetName());
    return false;
  }
  // The signs are tested first, as a negative value cast to unsigned would be compared as a huge
  // one. In a level 64 wide, sx may run from 0 to 63.
  if (sx < 0 || sy < 0 || static_cast<uint32_t>(sx) >= read.width ||
      static_cast<uint32_t>(sy) >= read.height) {
    LogInfo("[IGLTexture::%s] The source corner (%d, %d) leaves the texture %s.\n", caller, sx, sy,
            other->GetName());
    return false;
  }
  std::vector<LevelRect> changed;
  {
    std::lock_guard<std::mutex> guard(processor_->lock);
    CopyLevelRect(*target, dx, dy, width, height, *from, level, sx, sy, colour, mode, changed);
  }
  queueProcessorUpload(false, changed);
  return true;
}

// Records work for the next upload without touching OpenGL. Once a whole upload waits, single
// rectangles need no record, because that upload reads the chain as it is when it runs.
void IGLTexture::queueProcessorUpload(bool whole, const std::vector<LevelRect>& changed) {
  std::lock_guard<std::mutex> lock(deferredLock_);
  if (whole) {
    processorWhole_ = true;
    processorRects_.clear();
  } else if (!processorWhole_) {
    // One rectangle a level waits, the union of the changed ones: a texture
    // merged often before its next bind uploads each level once.
    if (processorRects_.empty()) processorRects_.emplace_back();
    // The index in this list is the level number, so level k is united only with earlier changes
    // of level k.
    std::vector<LevelRect>& dirty = processorRects_[0];
    if (dirty.size() < changed.size()) dirty.resize(changed.size());
    for (size_t k = 0; k < changed.size(); ++k) dirty[k] = UniteLevelRects(dirty[k], changed[k]);
  }
  anyDeferred_ = true;
}

// Sends the queued work to OpenGL, so it must run where the context is current. A whole chain goes
// first and defines the levels; the rectangles then overwrite parts of existing ones.
void IGLTexture::runProcessorUploads(bool whole,
                                     const std::vector<std::vector<LevelRect>>& changed) {
  if (!processor_ || manager_ == nullptr || !ensureGLName()) return;
  const GLTextureCalls& g = gl();
  PixelStoreGuard store(g);
  g.pixelStorei(GL_UNPACK_ALIGNMENT, 4);
  g.bindTexture(glTarget_, glName_);
  // Stays locked until the last upload call, since OpenGL reads straight from the level's pixels
  // while a merge could be writing them.
  std::lock_guard<std::mutex> guard(processor_->lock);
  const std::shared_ptr<ProcessorLevels> chain = processor_->chain;
  if (!chain) return;
  const auto levelCount = static_cast<int32_t>(chain->levels.size());
  if (whole) {
    // Zero row length means rows as wide as the image, which fits levels passed in full.
    g.pixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    g.pixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    g.pixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    for (int32_t k = 0; k < levelCount; ++k) {
      const ProcessorLevel& level = chain->levels[static_cast<size_t>(k)];
      g.texImage2D(GL_TEXTURE_2D, k, GL_RGBA8, static_cast<int32_t>(level.width),
                   static_cast<int32_t>(level.height), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                   level.pixels.data());
    }
    g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Tells OpenGL where the chain ends: four levels give a maximum of 3. Without it, a chain that
    // stops before 1x1 would leave the texture incomplete for mipmapped filters.
    g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levelCount - 1);
    internalFormat_ = GL_RGBA8;
    loadedLevels_ = static_cast<uint32_t>(levelCount);
    uploaded_ = true;
  }
  for (const std::vector<LevelRect>& rects : changed)
    for (size_t k = 0; k < rects.size() && k < chain->levels.size(); ++k) {
      const LevelRect& r = rects[k];
      if (r.width <= 0 || r.height <= 0) continue;
      const ProcessorLevel& level = chain->levels[k];
      // Row length and skips let OpenGL pick the rectangle out of the full level. In a level 64
      // wide, a rectangle at x 8, y 4 starts at pixel 4 * 64 + 8 = 264, byte 1056.
      g.pixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<int32_t>(level.width));
      g.pixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
      g.pixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
      g.texSubImage2D(GL_TEXTURE_2D, static_cast<int32_t>(k), r.x, r.y, r.width, r.height, GL_BGRA,
                      GL_UNSIGNED_BYTE, level.pixels.data());
    }
}

}  // namespace orvix::glrender
