// OpenGL textures from DDS data: the upload of every planned level, for an
// IGLTexture and for the TextureDDS that makes its own OpenGL texture.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "gl_texture_calls.h"
#include "orvix/glrender/dds_level_plan.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/gl_texture_manager.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogError;

namespace {

// Turns the planner's reason into one log line; Ok prints nothing.
void logRefusal(DDSPlanResult result, const char* name) {
  switch (result) {
    case DDSPlanResult::BadHeader: LogError("LoadTexutre(%s) Unknown dds format\r\n", name); break;
    case DDSPlanResult::Unsupported:
      LogError("LoadTexture(%s) format not support yet.\r\n", name);
      break;
    case DDSPlanResult::Palette: LogError("CreateTexture(%s) li->palette.\r\n", name); break;
    case DDSPlanResult::Ok: break;
  }
}

}  // namespace

// Unlike TextureDDS, this has refusals logged by uploadDDS itself, under the texture's own name.
bool IGLTexture::LoadTexImageFromDDS(const void* data, uint32_t size) {
  if (!ensureGLName()) {
    orvix::kernel::LogInfo("[IGLTexture::LoadTexImage] Invalid texture id: %d.\n", 0);
    return false;
  }
  return uploadDDS(data, size, true);
}

// Expects glName_ and glTarget_ to be set. The levels are planned before any OpenGL call or field
// change, so refused data leaves the texture's contents and fields as they were.
bool IGLTexture::uploadDDS(const void* data, uint32_t size, bool logRefused) {
  DDSLevelPlan plan;
  const DDSPlanResult result = PlanDDSLevels(data, size, plan);
  if (result != DDSPlanResult::Ok) {
    if (logRefused) logRefusal(result, name_.c_str());
    return false;
  }
  const GLTextureCalls& g = gl();
  PixelStoreGuard store(g);
  setPackDefaults();
  // Rows are stored tightly: 3-byte and 2-byte rows are not padded.
  g.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A skip left over from an earlier upload would shift where each level starts. The row length is
  // set for each level in uploadDDSLevels.
  g.pixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  g.pixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  g.bindTexture(glTarget_, glName_);
  // The stored levels are used as they are; automatic generation would build its own chain from
  // level 0.
  if (g.generateMipmap) g.texParameteri(glTarget_, GL_GENERATE_MIPMAP_SGIS, 0);
  // Must come before applyTextureLOD, which does nothing while this flag is set. Data with a
  // single level leaves the flag as it was.
  if (plan.mipmapped) typeFlags_ &= ~TEXTURE_NOMIPMAP;
  format_ = -1;
  internalFormat_ = plan.format.internalFormat;
  uploadDDSLevels(plan, static_cast<const uint8_t*>(data));
  SetSize(plan.width, plan.height, 1);
  // Also read by applyTextureLOD below, so it has to be current by then.
  loadedLevels_ = static_cast<uint32_t>(plan.levels.size());
  // Nine levels give 8, a single level gives 0. With OpenGL's default of 1000, a chain that stops
  // early would be incomplete under the mipmap filter set next, and the texture would not be
  // sampled.
  g.texParameteri(glTarget_, GL_TEXTURE_MAX_LEVEL, static_cast<int32_t>(plan.levels.size() - 1));
  g.texParameteri(glTarget_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  g.texParameteri(glTarget_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  g.texParameteri(glTarget_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  g.texParameteri(glTarget_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (fromFile_) applyTextureLOD();
  // The texture was bound directly, without the manager's table. BindTexture notices, because it
  // compares the driver's 2D binding with the texture's name.
  g.bindTexture(glTarget_, 0);
  uploaded_ = true;
  return true;
}

void IGLTexture::uploadDDSLevels(const DDSLevelPlan& plan, const uint8_t* data) {
  const GLTextureCalls& g = gl();
  const DDSUploadFormat& f = plan.format;
  const uint32_t target = GetFaceTarget();
  // Whatever the caller left in the byte-swap switch, the levels are read
  // as stored; the caller's setting comes back afterwards.
  int32_t callerSwap = 0;
  g.getIntegerv(GL_UNPACK_SWAP_BYTES, &callerSwap);
  // With the switch on, a 16-bit pixel stored as 0x1234 is read as 0x3412.
  g.pixelStorei(GL_UNPACK_SWAP_BYTES, f.swapBytes ? 1 : 0);
  for (size_t i = 0; i < plan.levels.size(); ++i) {
    const DDSLevel& level = plan.levels[i];
    // A null pointer makes OpenGL reserve the level without filling it, which keeps the chain
    // complete.
    const void* pixels = level.hasData ? data + level.offset : nullptr;
    const auto w = static_cast<int32_t>(level.width), h = static_cast<int32_t>(level.height);
    if (f.compressed) {
      if (g.compressedTexImage2D == nullptr) return;
      g.compressedTexImage2D(target, static_cast<int32_t>(i), f.internalFormat, w, h, 0,
                             static_cast<int32_t>(level.size), pixels);
    } else {
      // Each level has its own row length: level 1 of a 256 wide image has rows of 128 pixels, 384
      // bytes at 3 bytes each.
      g.pixelStorei(GL_UNPACK_ROW_LENGTH, w);
      g.texImage2D(target, static_cast<int32_t>(i), static_cast<int32_t>(f.internalFormat), w, h, 0,
                   f.format, f.type, pixels);
    }
  }
  g.pixelStorei(GL_UNPACK_SWAP_BYTES, callerSwap);
}

// Drops the largest levels by raising the base level; the texture must be bound. The level is held
// within the chain: with 9 levels, 2 stays 2 and 10 becomes 8. The early return also keeps the
// subtraction from wrapping at zero levels.
void IGLTexture::applyTextureLOD() {
  if (loadedLevels_ < 2 || (typeFlags_ & TEXTURE_NOMIPMAP)) return;
  const auto lod = static_cast<uint32_t>(manager_->GetTextureLOD());
  gl().texParameteri(glTarget_, GL_TEXTURE_BASE_LEVEL,
                     static_cast<int32_t>(std::min(lod, loadedLevels_ - 1)));
}

// Makes its OpenGL name at once, so the calling thread needs the context. The name is kept in
// ownName_ and used again by later loads. A refusal is not logged here but by
// InternalAllocTexture.
bool TextureDDS::LoadFromMemory(const void* data, uint32_t size) {
  const GLTextureCalls& g = gl();
  PixelStoreGuard store(g);
  if (ownName_ == 0) g.genTextures(1, &ownName_);
  glName_ = ownName_;
  glTarget_ = GL_TEXTURE_2D;
  // Replaces the flags given by makeTexture as a whole, so options passed there do not reach the
  // upload.
  typeFlags_ = TEXTURE_2D;
  g.bindTexture(GL_TEXTURE_2D, glName_);
  if (!uploadDDS(data, size, false)) return false;
  headerWidth_ = width_;
  headerHeight_ = height_;
  loaded_ = true;
  return true;
}

// Reads at most bound bytes: a size of 150000000 with a bound of 100000000 is cut to the latter. A
// null texture gives false.
bool LoadTextureDDS(TextureDDS* texture, const void* data, uint32_t size, uint32_t bound) {
  return texture != nullptr && texture->LoadFromMemory(data, std::min(size, bound));
}

bool TextureDDS::Bind() {
  gl().bindTexture(GL_TEXTURE_2D, ownName_);
  return true;
}

}  // namespace orvix::glrender
