// OpenGL textures: copies from the frame buffer and the colour-modulated
// copy between two textures.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "gl_pixel_formats.h"
#include "gl_texture_calls.h"
#include "orvix/basic/region_copy_gl.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/gl_texture_manager.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// Handed to prepareMipmaps, so that its warning names the operation that asked for mipmaps.
constexpr const char* kCopyWarning =
    "[IGLTexture::CopyTexImage] warning: No hardware mipmap support, mipmap disabled.\n";
constexpr const char* kUpdateWarning =
    "[IGLTexture::UpdateTexImage] warning: No hardware mipmap support, mipmap disabled.\n";

}  // namespace

// Redefines level 0 from a rectangle of the frame buffer whose lower left corner is x, y. Name,
// shape and format are checked before the texture is bound, so a refusal there leaves the OpenGL
// texture as it was.
bool IGLTexture::CopyTexImage(int format, int x, int y, int width, int height) {
  if (!ensureGLName()) {
    LogInfo("[IGLTexture::CopyTexImage] Invalid texture id: %d.\n", 0);
    return false;
  }
  // OpenGL demands square cube faces: 256 by 128 is refused here, 256 by 256 goes on.
  if ((typeFlags_ & TEXTURE_CUBEMAP) && width != height) {
    LogInfo("[IGLTexture::CopyTexImage] Invalid width and height for cubemap: %d, %d.\n", width,
            height);
    return false;
  }
  GLPixelFormat mapped;
  if (!FindGLPixelFormat(format, mapped)) {
    LogInfo("[IGLTexture::LoadTexImage] Invalid source format: %d.\n", format);
    return false;
  }
  const GLTextureCalls& g = gl();
  PixelStoreGuard store(g);
  setPackDefaults();
  manager_->BindTexture(this);
  switch (glTarget_) {
    case GL_TEXTURE_1D:
      prepareMipmaps(kCopyWarning);
      g.copyTexImage1D(glTarget_, 0, mapped.compressedInternal, x, y, width, 0);
      SetSize(static_cast<uint32_t>(width), 1, 1);
      break;
    case GL_TEXTURE_2D:
    case GL_TEXTURE_CUBE_MAP_ARB:
      prepareMipmaps(kCopyWarning);
      // Binding uses the cube map's own target, but a copy has to name a single face, hence
      // GetFaceTarget rather than glTarget_.
      g.copyTexImage2D(GetFaceTarget(), 0, mapped.compressedInternal, x, y, width, height, 0);
      SetSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1);
      break;
    default:
      LogInfo("[IGLTexture::CopyTexImage] Invalid texture target: %d.\n", glTarget_);
      return false;
  }
  // Reached only after a copy was issued; an unknown target has returned by now and leaves both
  // fields alone.
  internalFormat_ = mapped.compressedInternal;
  uploaded_ = true;
  return true;
}

// Overwrites part of level 0 and keeps its size and format. The offsets are the place in the
// texture and x, y the place in the frame buffer: offsets 16, 0 with x, y of 0, 0 put the buffer's
// corner pixel at column 16.
bool IGLTexture::CopySubTexImage(int xoffset, int yoffset, int x, int y, int width, int height) {
  if (!ensureGLName()) {
    LogInfo("[IGLTexture::CopySubTexImage] Invalid texture id: %d.\n", 0);
    return false;
  }
  if (typeFlags_ & TEXTURE_COMPRESSED) {
    LogInfo("[IGLTexture::CopySubTexImage] Couldn't update compressed texture.\n");
    return false;
  }
  const GLTextureCalls& g = gl();
  setPackDefaults();
  manager_->BindTexture(this);
  const bool mipmaps = (typeFlags_ & TEXTURE_NOMIPMAP) == 0;
  switch (glTarget_) {
    case GL_TEXTURE_1D:
      prepareMipmaps(kUpdateWarning);
      g.copyTexSubImage1D(glTarget_, 0, xoffset, x, y, width);
      return true;
    case GL_TEXTURE_2D:
    case GL_TEXTURE_CUBE_MAP_ARB:
      // Three cases: the chain is marked stale and rebuilt later, the driver rebuilds it during
      // the copy, or prepareMipmaps decides. Unless the vendor check returns early, they all go on
      // to the copy below.
      if (MarkMipChainStale()) {
        // The chain is made when it is next sampled.
      } else if (g.generateMipmap && mipmaps) {
        // Has to be set before the copy, because it is the change to level 0 that makes the driver
        // rebuild the lower levels.
        g.texParameteri(glTarget_, GL_GENERATE_MIPMAP_SGIS, 1);
        const auto* vendor = reinterpret_cast<const char*>(g.getString(GL_VENDOR));
        // For a listed vendor the copy is left out and the texture keeps its old pixels, yet the
        // caller is told true.
        if (IGLTextureManager::SkipsMipmappedCopy(vendor)) return true;
      } else {
        prepareMipmaps(kUpdateWarning);
      }
      g.copyTexSubImage2D(GetFaceTarget(), 0, xoffset, yoffset, x, y, width, height);
      return true;
    default:
      LogInfo("[IGLTexture::CopySubTexImage] Invalid texture target: %d.\n", glTarget_);
      return false;
  }
}

// Works in one of two ways: on the processor when processor_ is set, otherwise through OpenGL by
// the names of both textures. The OpenGL way needs equal formats and two flat textures.
bool IGLTexture::UpdateTexImageColor(ITexture* source, int sourceLevel, int dx, int dy, int width,
                                     int height, int sx, int sy, const float* colour, int mode) {
  if (processor_) {
    static constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // On this path a null colour means white, a factor of 1.0 in each channel.
    return copyOnProcessor(source, sourceLevel, dx, dy, width, height, sx, sy,
                           colour != nullptr ? colour : kWhite, mode, "UpdateTexImageColor");
  }
  int format = 0, w = 0, h = 0;
  void* pixels = nullptr;
  if (source == nullptr || !source->GetPixelFromSource(&format, &w, &h, &pixels)) return false;
  // The formats are compared as numbers and nothing is converted. A texture last filled by
  // uploadDDS has format_ -1, so it matches only a source that reports -1 too.
  if (format != format_) {
    LogInfo("IGLTexture::UpdateTexImage,the textures' format are not match");
    return false;
  }
  // The source may be any kind of ITexture; one that is not an OpenGL texture has no name to copy
  // from and is refused.
  auto* other = dynamic_cast<IGLTexture*>(source);
  if (other == nullptr || glTarget_ != GL_TEXTURE_2D || other->glTarget_ != GL_TEXTURE_2D) {
    LogInfo("IGLTexture::UpdateTexImageColor, the textures' target are not GL_TEXTURE_2D");
    return false;
  }
  const orvix::basic::GlTextureApi api = manager_->RegionCopyApi();
  // Both compressed entries are optional in GLTextureCalls::load. Without them the copy is refused
  // with no log line, whatever the format of the two textures.
  if (api.getCompressedTexImage == nullptr || api.compressedTexSubImage2D == nullptr) return false;
  return orvix::basic::UpdateTexImageColorGL(api, glName_, other->glName_, 0, dx, dy, width, height,
                                             sx, sy, colour[0], colour[1], colour[2], colour[3],
                                             mode);
}

}  // namespace orvix::glrender
