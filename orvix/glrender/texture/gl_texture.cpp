// OpenGL textures: uploads from memory, updates, binding and read-backs.
#include "orvix/glrender/gl_texture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "gl_pixel_formats.h"
#include "gl_texture_calls.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/gl_texture_manager.h"
#include "orvix/glrender/processor_levels.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/object_factory.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

// Uploads, updates and reads back textures through the manager's table of OpenGL calls.
// LoadTexImage replaces an image and UpdateTexImage writes part of one; where no context is
// current, both queue a copy of the pixels, which RunDeferredUploads replays in order once there
// is one. The texture's name can be made late too, by ensureGLName. Mipmaps come from the driver,
// from a builder or, for some render targets, from a chain marked stale and rebuilt on demand.
// Destruction keeps the same thread rule by handing names or the last reference to the manager.
IGLTexture::IGLTexture() = default;

IGLTexture::~IGLTexture() {
  if (processor_) ForgetProcessorCopy(this);
  // The name leaves the registry even when no device forwards the news.
  if (manager_ != nullptr) {
    manager_->ForgetTexture(this);
    manager_->RemoveTexture(this);
  }
  if (manager_ != nullptr && !manager_->OnContextThread()) {
    // Dropped on a thread without the context (the main thread while the
    // render thread runs): the context's thread deletes the names.
    manager_->DeferDeletion(glName_, framebuffer_, depthBuffer_);
    // The names now belong to the manager. Zeroing glName_ makes the test below skip
    // deleteTextures, which needs the context this thread lacks.
    glName_ = framebuffer_ = depthBuffer_ = 0;
  }
  if (manager_ != nullptr) deleteFramebuffer();
  if (glName_ != 0 && manager_ != nullptr) gl().deleteTextures(1, &glName_);
  for (Face& face : faces_) releaseFace(face);
}

// After a handover the count is still 1, and 1 is returned: the reference was not dropped but
// passed to the manager, so the caller must not use it again. On the context's thread, or with
// other references left, the base class drops it as usual.
int32_t IGLTexture::release() {
  IGLTextureManager* manager = manager_;
  if (manager != nullptr && !manager->OnContextThread()) {
    // Under the object lock no other thread takes or drops a reference at
    // a count of 1, so the one handed over is the last.
    orvix::kernel::ScopedLock objects(orvix::kernel::ObjectLock());
    if (getRefCount() == 1) {
      manager->DeferRelease(this);
      return 1;
    }
  }
  return ITexture::release();
}

const GLTextureCalls& IGLTexture::gl() const { return manager_->gl(); }

// Clears any pending late creation, so a name of 0 given here stays 0 and later uploads fail in
// ensureGLName.
void IGLTexture::SetGL(IGLTextureManager* manager, uint32_t name, uint32_t target) {
  manager_ = manager;
  glName_ = name;
  glTarget_ = target;
  nameDeferred_ = false;
}

// SetGL must run first, because it resets nameDeferred_. A target of 0 asks for no name at all.
void IGLTexture::SetGLDeferred(IGLTextureManager* manager, uint32_t target) {
  SetGL(manager, 0, target);
  nameDeferred_ = target != 0;
}

// True when a name exists on return. The flag stays set after a failed attempt, so the next call
// tries again; once a name is made, further calls cost just the tests.
bool IGLTexture::ensureGLName() {
  if (glName_ == 0 && nameDeferred_ && manager_ != nullptr) {
    // Without a current context the call makes nothing and the name stays
    // 0; a later upload on the context's thread makes it.
    gl().genTextures(1, &glName_);
    nameDeferred_ = glName_ == 0;
  }
  return glName_ != 0;
}

uint32_t IGLTexture::GetFaceTarget() {
  if ((typeFlags_ & TEXTURE_CUBEMAP) == 0) return glTarget_;
  if (currentFace_ > 5) {
    LogInfo("[IGLTexture::GetFaceTarget] Invalid face: %d.\n", currentFace_);
    return 0;
  }
  // The six face targets are consecutive values, so face 2 gives the positive Y target.
  return GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + currentFace_;
}

// Tight rows with nothing skipped, for pixels read back from OpenGL; the unpack side is left
// alone. The image entries belong to 3D textures, and setting them without that support would
// raise an OpenGL error.
void IGLTexture::setPackDefaults() {
  const GLTextureCalls& g = gl();
  g.pixelStorei(GL_PACK_ROW_LENGTH, 0);
  g.pixelStorei(GL_PACK_ALIGNMENT, 1);
  g.pixelStorei(GL_PACK_SKIP_ROWS, 0);
  g.pixelStorei(GL_PACK_SKIP_PIXELS, 0);
  if (g.texture3D) {
    g.pixelStorei(GL_PACK_SKIP_IMAGES_EXT, 0);
    g.pixelStorei(GL_PACK_IMAGE_HEIGHT_EXT, 0);
  }
}

// With no manager, or no way to ask for the current context, the answer is true, so uploads are
// then tried at once and not queued.
bool IGLTexture::contextHere() const {
  return manager_ == nullptr || gl().contextCurrent == nullptr || gl().contextCurrent();
}

// Checks the format now, while the caller can still be told of a failure; by the time the queue
// runs, nobody reads the result.
bool IGLTexture::deferUpload(DeferredUpload upload, const void* pixels, const char* caller) {
  GLPixelFormat mapped;
  if (!FindGLPixelFormat(upload.format, mapped)) {
    LogInfo("[IGLTexture::%s] Invalid source format: %d.\n", caller, upload.format);
    return false;
  }
  // The pixels are copied because the caller may free them before the queue runs. Null pixels
  // leave the vector empty, which the replay turns back into null, meaning storage without
  // contents.
  if (pixels != nullptr) {
    const uint64_t width = static_cast<uint64_t>(std::max(upload.width, 0));
    const uint64_t rows = glTarget_ == GL_TEXTURE_1D ? 1 : std::max(upload.height, 0);
    const uint64_t layers = glTarget_ == GL_TEXTURE_3D ? std::max(upload.depth, 1) : 1;
    // Rows are counted without padding: 5 x 3 pixels of 24 bits take 24 * 5 * 3 / 8 = 45 bytes.
    // The 64-bit factors keep large images from overflowing.
    const uint64_t bytes = orvix::basic::GetBitsPerPixel(upload.format) * width * rows * layers / 8;
    const auto* first = static_cast<const uint8_t*>(pixels);
    upload.pixels.assign(first, first + bytes);
  }
  std::lock_guard<std::mutex> lock(deferredLock_);
  deferred_.push_back(std::move(upload));
  anyDeferred_ = true;
  return true;
}

bool IGLTexture::RunDeferredUploads() {
  // runningDeferred_ stops recursion: the replay below calls LoadTexImage, which calls this method
  // again.
  if (!anyDeferred_ || runningDeferred_ || !contextHere()) return false;
  std::vector<DeferredUpload> waiting;
  std::vector<std::vector<LevelRect>> rects;
  bool whole = false;
  {
    // Taking the whole queue by swap keeps the lock short, with no OpenGL call made under it.
    // Requests that arrive during the replay go into the emptied queue and set anyDeferred_ again
    // for the next run.
    std::lock_guard<std::mutex> lock(deferredLock_);
    waiting.swap(deferred_);
    rects.swap(processorRects_);
    whole = processorWhole_;
    processorWhole_ = false;
    anyDeferred_ = false;
  }
  if (waiting.empty() && rects.empty() && !whole) return false;
  // The face belongs to the thread that asks for uploads (the main thread,
  // which may be asking for more meanwhile): it changes here only for a
  // cube map's other faces, never for a plain texture's.
  const uint32_t face = currentFace_;
  runningDeferred_ = true;
  // Oldest first, since a partial update needs the storage that an earlier whole upload made, and
  // later pixels must overwrite earlier ones.
  for (const DeferredUpload& u : waiting) {
    if (u.face != currentFace_) currentFace_ = u.face;
    const void* pixels = u.pixels.empty() ? nullptr : u.pixels.data();
    if (u.whole)
      LoadTexImage(pixels, static_cast<uint32_t>(u.width), static_cast<uint32_t>(u.height),
                   static_cast<uint32_t>(u.depth), u.format);
    else
      updateNow(pixels, u.x, u.y, u.z, u.width, u.height, u.depth, u.format);
  }
  // Processor rectangles follow the queued uploads, whatever order the two kinds were asked for
  // in.
  if (whole || !rects.empty()) runProcessorUploads(whole, rects);
  runningDeferred_ = false;
  if (currentFace_ != face) currentFace_ = face;
  return true;
}

bool IGLTexture::LoadTexImage(const void* pixels, uint32_t width, uint32_t height, uint32_t depth,
                              int32_t format) {
  // A merge target: an RGBA8 texture uploaded from its processor copy.
  if (format == orvix::basic::PF_DXT1 && glTarget_ == GL_TEXTURE_2D)
    return loadProcessorTarget(pixels, width, height);
  // Where no context is current (the main thread while the render thread
  // draws) OpenGL would make nothing: the upload waits for the next bind,
  // and the texture has its size and format meanwhile.
  if (!contextHere()) {
    const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height),
                  d = static_cast<int32_t>(depth);
    // The current face is stored with the request, because the caller may select another cube face
    // before the replay.
    const DeferredUpload upload{true, currentFace_, 0, 0, 0, w, h, d, format, {}};
    if (!deferUpload(upload, pixels, "LoadTexImage")) return false;
    format_ = format;
    if (glTarget_ == GL_TEXTURE_1D)
      SetSize(width, 1, 1);
    else if (glTarget_ == GL_TEXTURE_3D)
      SetSize(width, height, depth);
    else
      SetSize(width, height, 1);
    return true;
  }
  // Those asked for before, off the context, come first.
  RunDeferredUploads();
  if (!ensureGLName()) {
    LogInfo("[IGLTexture::LoadTexImage] Invalid texture id: %d.\n", 0);
    return false;
  }
  format_ = format;
  GLPixelFormat mapped;
  if (!FindGLPixelFormat(format, mapped)) {
    LogInfo("[IGLTexture::LoadTexImage] Invalid source format: %d.\n", format);
    return false;
  }
  const bool compressed = (typeFlags_ & TEXTURE_COMPRESSED) != 0;
  // The compressed flag changes what the texture stores, not how the pixels are read: PF_RGB8 is
  // handed over as GL_RGB bytes either way, but is stored as S3TC DXT1 when the flag is set.
  const UploadRecord record{pixels,
                            static_cast<int32_t>(width),
                            static_cast<int32_t>(height),
                            static_cast<int32_t>(depth),
                            compressed ? mapped.compressedInternal : mapped.internalFormat,
                            mapped.format,
                            mapped.type};
  upload(record);
  // Until this is set, Bind leaves OpenGL's binding as it was, so a texture whose upload is still
  // queued is not bound by it.
  uploaded_ = true;
  return true;
}

void IGLTexture::upload(const UploadRecord& r) {
  const GLTextureCalls& g = gl();
  // Pixel rows are tight whatever their width: a 3-byte row of odd length
  // would otherwise be read with padding, past the end of the pixels.
  PixelStoreGuard store(g);
  g.pixelStorei(GL_UNPACK_ALIGNMENT, 1);
  g.pixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  g.pixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  g.pixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  setPackDefaults();
  g.bindTexture(glTarget_, glName_);
  // Read once, before the 3D case below may add TEXTURE_NOMIPMAP; later steps therefore test
  // typeFlags_ again.
  const bool mipmaps = (typeFlags_ & TEXTURE_NOMIPMAP) == 0;
  // A lazy chain takes neither the driver's automatic generation nor the builder: just level 0 is
  // uploaded here, and RefreshMipChain makes the rest.
  const bool lazy = HasLazyMipChain();
  const int32_t internal = static_cast<int32_t>(r.internalFormat);
  // Without pixels (storage only) nothing is handed to the mipmap builder.
  const bool builder = mipmaps && !lazy && !g.generateMipmap && r.pixels != nullptr;
  // Must come before the image call, because writing level 0 is what triggers the automatic
  // generation.
  if (mipmaps && !lazy && g.generateMipmap) g.texParameteri(glTarget_, GL_GENERATE_MIPMAP_SGIS, 1);
  internalFormat_ = r.internalFormat;
  switch (glTarget_) {
    case GL_TEXTURE_1D:
      if (builder)
        g.build1DMipmaps(glTarget_, internal, r.width, r.format, r.type, r.pixels);
      else
        g.texImage1D(glTarget_, 0, internal, r.width, 0, r.format, r.type, r.pixels);
      SetSize(r.width, 1, 1);
      break;
    case GL_TEXTURE_2D:
    case GL_TEXTURE_CUBE_MAP_ARB:
      if (builder)
        g.build2DMipmaps(GetFaceTarget(), internal, r.width, r.height, r.format, r.type, r.pixels);
      else
        g.texImage2D(GetFaceTarget(), 0, internal, r.width, r.height, 0, r.format, r.type,
                     r.pixels);
      SetSize(r.width, r.height, 1);
      break;
    case GL_TEXTURE_3D:
      if (mipmaps && !g.generateMipmap) {
        LogInfo("[IGLTexture::LoadTexImage] 3D texture mipmap generation not implemented. \n");
        // Setting the flag makes the steps after the switch limit the texture to level 0 and count
        // one level.
        typeFlags_ |= TEXTURE_NOMIPMAP;
      }
      if (g.texImage3D != nullptr)
        g.texImage3D(glTarget_, 0, r.internalFormat, r.width, r.height, r.depth, 0, r.format,
                     r.type, r.pixels);
      SetSize(r.width, r.height, r.depth);
      break;
    default: break;
  }
  // Without mipmaps level 0 is the last level, so the texture is complete
  // whatever minification filter it is later given (OpenGL's default asks
  // for mipmaps and would leave it untextured).
  if (typeFlags_ & TEXTURE_NOMIPMAP) g.texParameteri(glTarget_, GL_TEXTURE_MAX_LEVEL, 0);
  // Counts halvings of the longer edge: 256 x 64 gives 9 levels, and a texture without mipmaps
  // keeps 1.
  uint32_t levels = 1;
  if (mipmaps && (typeFlags_ & TEXTURE_NOMIPMAP) == 0)
    for (uint32_t edge = std::max(width_, height_); edge > 1; edge >>= 1) ++levels;
  loadedLevels_ = levels;
  if (fromFile_) applyTextureLOD();
  // Level 0 is new while the smaller levels are not built yet, so the chain starts out stale.
  if (lazy) MarkMipChainStale();
}

// The mask test wants TEXTURE_RENDERTARGET set and TEXTURE_NOMIPMAP clear at once. Cube, 1D and 3D
// targets never qualify.
bool IGLTexture::HasLazyMipChain() const {
  return manager_ != nullptr && glTarget_ == GL_TEXTURE_2D &&
         (typeFlags_ & (TEXTURE_RENDERTARGET | TEXTURE_NOMIPMAP)) == TEXTURE_RENDERTARGET &&
         gl().generateMipmapChain != nullptr;
}

// The result tells the caller whether the chain is lazy; prepareMipmaps uses it to skip the other
// mipmap routes.
bool IGLTexture::MarkMipChainStale() {
  if (!HasLazyMipChain()) return false;
  mipChainStale_ = true;
  return true;
}

// The texture must already be bound, because chain generation works on whatever is bound to the
// target. Several writes between two calls cost one build, and a chain that is not stale costs
// none.
void IGLTexture::RefreshMipChain() {
  if (!mipChainStale_ || glName_ == 0 || !HasLazyMipChain()) return;
  gl().generateMipmapChain(glTarget_);
  mipChainStale_ = false;
  ++mipChainBuilds_;
}

bool IGLTexture::Bind() {
  if (!uploaded_) return true;
  gl().bindTexture(glTarget_, glName_);
  return true;
}

// Call with the texture bound and before level 0 is written: the parameters go to the bound
// texture, and automatic generation starts with that write.
void IGLTexture::prepareMipmaps(const char* warning) {
  if ((typeFlags_ & TEXTURE_NOMIPMAP) || MarkMipChainStale()) return;
  const GLTextureCalls& g = gl();
  if (g.generateMipmap) {
    g.texParameteri(glTarget_, GL_GENERATE_MIPMAP_SGIS, 1);
    return;
  }
  LogInfo("%s", warning);
  // With no way to rebuild them, the smaller levels would keep the old picture, so sampling is
  // held to level 0.
  g.texParameteri(glTarget_, GL_TEXTURE_BASE_LEVEL, 0);
  g.texParameteri(glTarget_, GL_TEXTURE_MAX_LEVEL, 0);
}

bool IGLTexture::UpdateTexImage(const void* pixels, int x, int y, int z, int width, int height,
                                int depth, int format) {
  // On the context's thread the manager's bind makes those asked for
  // before first.
  if (contextHere()) return updateNow(pixels, x, y, z, width, height, depth, format);
  // The same refusal as in updateNow, made early so that the caller gets false now and no pixels
  // are copied.
  if (typeFlags_ & TEXTURE_COMPRESSED) {
    LogInfo("[IGLTexture::UpdateTexImage] Couldn't update compressed texture.\n");
    return false;
  }
  const DeferredUpload update{false, currentFace_, x, y, z, width, height, depth, format, {}};
  return deferUpload(update, pixels, "UpdateTexImage");
}

bool IGLTexture::updateNow(const void* pixels, int x, int y, int z, int width, int height,
                           int depth, int format) {
  if (!ensureGLName()) {
    LogInfo("[IGLTexture::UpdateTexImage] Invalid texture id: %d.\n", 0);
    return false;
  }
  if (typeFlags_ & TEXTURE_COMPRESSED) {
    LogInfo("[IGLTexture::UpdateTexImage] Couldn't update compressed texture.\n");
    return false;
  }
  GLPixelFormat mapped;
  if (!FindGLPixelFormat(format, mapped)) {
    LogInfo("[IGLTexture::UpdateTexImage] Invalid source format: %d.\n", format);
    return false;
  }
  const GLTextureCalls& g = gl();
  setPackDefaults();
  // The binding has to precede prepareMipmaps and the sub-image calls, which all act on the bound
  // texture.
  manager_->BindTexture(this);
  prepareMipmaps(
      "[IGLTexture::UpdateTexImage] warning: No hardware mipmap support, mipmap disabled.\n");
  switch (glTarget_) {
    case GL_TEXTURE_1D:
      g.texSubImage1D(glTarget_, 0, x, width, mapped.format, mapped.type, pixels);
      return true;
    case GL_TEXTURE_2D:
    case GL_TEXTURE_CUBE_MAP_ARB:
      g.texSubImage2D(GetFaceTarget(), 0, x, y, width, height, mapped.format, mapped.type, pixels);
      return true;
    case GL_TEXTURE_3D:
      if (g.texSubImage3D == nullptr) return false;
      g.texSubImage3D(glTarget_, 0, x, y, z, width, height, depth, mapped.format, mapped.type,
                      pixels);
      return true;
    default: return false;
  }
}

bool IGLTexture::UpdateTexImage(ITexture* source, int sourceLevel, int dx, int dy, int width,
                                int height, int sx, int sy) {
  // A texture with a processor copy takes the source level and offsets into account; the path
  // below ignores sourceLevel and accepts just a source origin of 0, 0.
  if (processor_)
    return copyOnProcessor(source, sourceLevel, dx, dy, width, height, sx, sy, nullptr, 0,
                           "UpdateTexImage");
  if (sx != 0 || sy != 0) {
    LogInfo("IGLTexture::UpdateTexImage,Sub-Updating is not implement\n");
    return false;
  }
  int format = 0, w = 0, h = 0;
  void* pixels = nullptr;
  if (source == nullptr || !source->GetPixelFromSource(&format, &w, &h, &pixels)) return false;
  if (format != format_) LogInfo("IGLTexture::UpdateTexImage,the textures' format are not match");
  return UpdateTexImage(pixels, dx, dy, 0, width, height, 0, format_);
}

// Hands out a pointer into the first face's own buffer, not a copy: the caller must not free it,
// and it is valid as long as that buffer is neither resized nor released. Without kept pixels the
// outputs become zero and null.
bool IGLTexture::GetPixelFromSource(int* format, int* width, int* height, void** pixels) {
  const Face& face = faces_[0];
  if (face.pixels.empty()) {
    *format = *width = *height = 0;
    *pixels = nullptr;
    LogInfo("IGLTexture:GetPixelFromSource,Image Data is NULL\n");
    return false;
  }
  *format = static_cast<int>(face.info.format);
  *width = static_cast<int>(face.info.width);
  *height = static_cast<int>(face.info.height);
  *pixels = const_cast<uint8_t*>(face.pixels.data());
  return true;
}

// The destination must hold the whole level in tight rows: level 1 of an 8 x 8 texture read as
// PF_RGBA8 is 4 x 4 pixels, 64 bytes.
bool IGLTexture::GetTexImage(int format, void* destination, int level) {
  if (typeFlags_ < TEXTURE_1D) {
    LogInfo("[IGLTexture::GetTexImage] Not 1D or 2D texture.\n");
    return false;
  }
  if (!ensureGLName()) {
    LogInfo("[IGLTexture::GetTexImage] Invalid texture id: %d.\n", 0);
    return false;
  }
  GLPixelFormat mapped;
  if (!FindGLPixelFormat(format, mapped)) {
    LogInfo("[IGLTexture::GetTexImage] Invalid pixel format: %d.\n", format);
    return false;
  }
  PixelStoreGuard store(gl());
  setPackDefaults();
  manager_->BindTexture(this);
  // Level 0 is always current, so reading it need not build the chain. This follows the bind,
  // which RefreshMipChain depends on.
  if (level > 0) RefreshMipChain();
  gl().getTexImage(GetFaceTarget(), level, mapped.format, mapped.type, destination);
  return true;
}

// Both setters go through the manager, so SetGL or SetGLDeferred must have supplied one first.
void IGLTexture::SetFilter(int target, int mode) { manager_->SetTextureFilter(this, target, mode); }
void IGLTexture::SetWrapping(int axis, int mode) { manager_->SetTextureWrapping(this, axis, mode); }

namespace {

// The pixel-store record, in its order; entries 2, 4, 8 and 10 exist only
// with three-dimensional textures.
constexpr uint32_t kPixelStoreNames[12] = {
    GL_UNPACK_ROW_LENGTH, GL_UNPACK_ALIGNMENT,       GL_UNPACK_IMAGE_HEIGHT_EXT,
    GL_UNPACK_SKIP_ROWS,  GL_UNPACK_SKIP_IMAGES_EXT, GL_UNPACK_SKIP_PIXELS,
    GL_PACK_ROW_LENGTH,   GL_PACK_ALIGNMENT,         GL_PACK_IMAGE_HEIGHT_EXT,
    GL_PACK_SKIP_ROWS,    GL_PACK_SKIP_IMAGES_EXT,   GL_PACK_SKIP_PIXELS};

bool threeDimensionalOnly(int index) {
  return index == 2 || index == 4 || index == 8 || index == 10;
}

}  // namespace

// Entries skipped for lack of 3D support are left as they were in the record. RestorePixelStore
// skips the same ones, provided it gets the same call table, so they are never written back.
void SavePixelStore(const GLTextureCalls& gl, PixelStoreRecord& record) {
  for (int i = 0; i < 12; ++i)
    if (!threeDimensionalOnly(i) || gl.texture3D)
      gl.getIntegerv(kPixelStoreNames[i], &record.values[i]);
}

// Writes the values back under the same names and indices, so the record must have been filled by
// SavePixelStore in the same context.
void RestorePixelStore(const GLTextureCalls& gl, const PixelStoreRecord& record) {
  for (int i = 0; i < 12; ++i)
    if (!threeDimensionalOnly(i) || gl.texture3D)
      gl.pixelStorei(kPixelStoreNames[i], record.values[i]);
}

}  // namespace orvix::glrender
