// Textures and cube textures of the layer's devices.
#include "textures.h"

#include <algorithm>
#include <mutex>

#include "device.h"
#include "gl_api.h"
#include "layer_log.h"
#include "range_checks.h"

namespace platform::d3d9::gl {
namespace {

// Halves both sides until the longer one reaches zero, so the longer side sets the count: 256 x 64
// gives 9 levels, 256 down to 1, with the short side staying at 1 from level 6 on.
UINT fullChain(UINT width, UINT height) {
  UINT levels = 1;
  while ((width >> levels) > 0 || (height >> levels) > 0) ++levels;
  return levels;
}

}  // namespace

// Settles the level count and the memory copy only; the GL texture comes later from createGL. A
// level count of 0, or one longer than the full chain, becomes the full chain, so a 16 x 16
// texture asked for with 0 or 9 levels gets 5.
TextureStore::TextureStore(Device* device, const void* identity, bool cube,
                           const FormatInfo& format, UINT width, UINT height, UINT levels,
                           DWORD usage, D3DPOOL pool)
    : DeviceChild(device, pool, identity),
      cube_(cube),
      format_(&format),
      width_(width),
      height_(height),
      levels_(levels == 0 || levels > fullChain(width, height) ? fullChain(width, height) : levels),
      usage_(usage) {
  // AUTOGENMIPMAP: one level shows, GL keeps the chain.
  if (usage_ & D3DUSAGE_AUTOGENMIPMAP) levels_ = 1;
  const UINT faces = cube_ ? 6 : 1;
  // Only a default-pool texture without the dynamic usage goes without a copy. inMemory() reads
  // this choice back from memory_ being non-empty, and lock refuses textures that have none.
  const bool keepsMemory = pool != D3DPOOL_DEFAULT || (usage_ & D3DUSAGE_DYNAMIC) != 0;
  if (keepsMemory) {
    // One buffer per level, all levels of face 0 first, then those of face 1. The buffers start
    // zeroed, so createGL uploads defined bytes and a first lock reads zeros.
    memory_.resize(static_cast<size_t>(faces) * levels_);
    for (UINT face = 0; face < faces; ++face)
      for (UINT level = 0; level < levels_; ++level)
        levelMemory(face, level)
            .assign(static_cast<size_t>(RowPitch(format, levelWidth(level))) *
                        LevelRows(format, levelHeight(level)),
                    0);
  }
  // Sized even without a copy in memory, since unlock looks up its entry before it knows whether
  // the level was ever locked.
  locks_.resize(static_cast<size_t>(faces) * levels_);
}

TextureStore::~TextureStore() { releaseGLLater(); }

// Hands the GL name over to a function that captures the name alone and not this object, so it can
// still run once the store is gone. Zeroing texture_ leaves the name with one owner.
std::function<void()> TextureStore::takeGLNames() {
  const GLuint name = texture_;
  texture_ = 0;
  return [name] { glDeleteTextures(1, &name); };
}

// Deletes at once, so it needs the GL context current. The zeroed name makes a second call do
// nothing and turns the queued work of unlock, setLod and generateMipmaps into no-ops.
void TextureStore::releaseGL() {
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  texture_ = 0;
}

// GL numbers its six face targets consecutively in the order +X, -X, +Y, -Y, +Z, -Z, which is also
// Direct3D's face order, so face 3 is -Y without a table.
GLenum TextureStore::faceTarget(UINT face) const {
  return cube_ ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
}

bool TextureStore::createGL() {
  // These pools never get a GL name: texture_ stays 0 and that counts as success.
  if (pool_ == D3DPOOL_SYSTEMMEM || pool_ == D3DPOOL_SCRATCH) return true;
  const GLApi& gl = Gl();
  const GLenum target = cube_ ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  // Errors left by earlier GL calls are drained first, so that the check at the end answers for
  // this texture alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenTextures(1, &texture_);
  gl.ActiveTexture(GL_TEXTURE0);
  glBindTexture(target, texture_);
  // A texture that generates its chain shows one level but needs storage for all of them: at 64 x
  // 64, levels_ is 1 and glLevels is 7.
  const UINT glLevels = (usage_ & D3DUSAGE_AUTOGENMIPMAP) ? fullChain(width_, height_) : levels_;
  glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
  // GL's default maximum level is far above a short chain, and a texture that lacks levels up to
  // its maximum is incomplete under mipmap filtering. The limit makes a partial chain complete.
  glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(glLevels - 1));
  glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, format_->swizzle);
  // Rows are read as tightly packed. With GL's default alignment of 4, a row whose byte count is
  // not a multiple of 4 would be taken to have padding, and the rows after it would shift.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (UINT face = 0; face < (cube_ ? 6u : 1u); ++face) {
    for (UINT level = 0; level < glLevels; ++level) {
      const GLsizei w = static_cast<GLsizei>(levelWidth(level));
      const GLsizei h = static_cast<GLsizei>(levelHeight(level));
      // The copy covers levels_ levels only. The further levels of a generated chain have no
      // buffer, and the bound check keeps levelMemory from being asked for one.
      const void* data = inMemory() && level < levels_ ? levelMemory(face, level).data() : nullptr;
      if (format_->block) {
        const GLsizei size = static_cast<GLsizei>(RowPitch(*format_, levelWidth(level)) *
                                                  LevelRows(*format_, levelHeight(level)));
        std::vector<uint8_t> zero;
        // A block level without a copy goes up as zeros, so its contents are defined from the
        // start.
        if (data == nullptr) {
          zero.assign(static_cast<size_t>(size), 0);
          data = zero.data();
        }
        gl.CompressedTexImage2D(faceTarget(face), static_cast<GLint>(level), storageFormat(), w, h,
                                0, size, data);
      } else {
        glTexImage2D(faceTarget(face), static_cast<GLint>(level),
                     static_cast<GLint>(storageFormat()), w, h, 0, format_->uploadFormat,
                     format_->uploadType, data);
      }
    }
  }
  glBindTexture(target, 0);
  // The binds above replaced what texture unit 0 had bound, so the device is told. The other
  // methods here that bind a texture do the same.
  if (device_ != nullptr) device_->texturesMoved();
  return glGetError() == GL_NO_ERROR;
}

HRESULT TextureStore::levelDesc(UINT level, D3DSURFACE_DESC* desc) const {
  if (desc == nullptr || level >= levels_) return D3DERR_INVALIDCALL;
  desc->Format = format_->format;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->MultiSampleType = D3DMULTISAMPLE_NONE;
  desc->MultiSampleQuality = 0;
  desc->Width = levelWidth(level);
  desc->Height = levelHeight(level);
  return D3D_OK;
}

// Gives out a pointer into the memory copy and touches no GL; the changed rectangle is remembered
// in the level's Lock and goes up in unlock. Each level of each face locks on its own, one lock at
// a time.
HRESULT TextureStore::lock(UINT face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                           DWORD flags) {
  if (locked == nullptr) return D3DERR_INVALIDCALL;
  // Cleared before the checks, so every failure from here on leaves a null pointer with the
  // caller.
  locked->pBits = nullptr;
  if (level >= levels_ || face >= (cube_ ? 6u : 1u)) {
    LogLine("[Texture::LockRect] level %u of %u, face %u is not there", level, levels_, face);
    return D3DERR_INVALIDCALL;
  }
  if (!inMemory()) {
    LogLine("[Texture::LockRect] a default-pool texture locks only when dynamic");
    return D3DERR_INVALIDCALL;
  }
  // A lock during another thread's draw or Present waits for it.
  std::unique_lock<std::recursive_mutex> deviceLock;
  if (device_ != nullptr) deviceLock = std::unique_lock<std::recursive_mutex>(device_->lock());
  // The same index as levelMemory: with 3 levels, face 2 and level 1 use entry 7.
  Lock& state = locks_[face * levels_ + level];
  if (state.locked) {
    LogLine("[Texture::LockRect] level %u is locked already", level);
    return D3DERR_INVALIDCALL;
  }
  const LONG w = static_cast<LONG>(levelWidth(level)), h = static_cast<LONG>(levelHeight(level));
  const RECT r = rect != nullptr ? *rect : RECT{0, 0, w, h};
  if (!RectInside(r, static_cast<uint64_t>(w), static_cast<uint64_t>(h), format_->block)) {
    LogLine("[Texture::LockRect] rectangle (%d, %d, %d, %d) outside level %u of %d x %d%s", r.left,
            r.top, r.right, r.bottom, level, w, h, format_->block ? " or off the block grid" : "");
    return D3DERR_INVALIDCALL;
  }
  // The copy in memory is never in the GPU's way: a lock never answers
  // "still drawing".
  const unsigned pitch = RowPitch(*format_, levelWidth(level));
  // Block formats store 4 x 4 texel blocks, so offsets count blocks, which is why RectInside is
  // told about the block grid. With 16-byte blocks, left 8 and top 4 give row 1 and column 32: the
  // pointer lies one pitch plus 32 bytes into the level.
  const unsigned row =
      format_->block ? static_cast<unsigned>(r.top) / 4 : static_cast<unsigned>(r.top);
  const unsigned column = format_->block ? static_cast<unsigned>(r.left) / 4 * format_->bytes
                                         : static_cast<unsigned>(r.left) * format_->bytes;
  locked->Pitch = static_cast<INT>(pitch);
  locked->pBits = levelMemory(face, level).data() + static_cast<size_t>(row) * pitch + column;
  state.locked = true;
  state.readOnly = (flags & D3DLOCK_READONLY) != 0;
  // A discarding lock marks the whole level for upload, though pBits still points at the corner of
  // the rectangle asked for.
  state.rect = (flags & D3DLOCK_DISCARD) ? RECT{0, 0, w, h} : r;
  return D3D_OK;
}

// Ends the lock and sends its rectangle to GL. Read-only locks, memory-only pools and a store
// without a device end here with success and no upload.
HRESULT TextureStore::unlock(UINT face, UINT level) {
  if (level >= levels_ || face >= (cube_ ? 6u : 1u)) return D3DERR_INVALIDCALL;
  Lock& state = locks_[face * levels_ + level];
  if (!state.locked) return D3DERR_INVALIDCALL;
  state.locked = false;
  if (state.readOnly || device_ == nullptr || pool_ == D3DPOOL_SYSTEMMEM ||
      pool_ == D3DPOOL_SCRATCH)
    return D3D_OK;
  std::lock_guard<std::recursive_mutex> lock(device_->lock());
  // From another thread the rectangle goes up at the context thread's
  // next entry, from the copy as it is then.
  const RECT rect = state.rect;
  // The rectangle is captured by value, since a new lock of the level may overwrite state.rect
  // before the work runs.
  device_->runGL(this, [this, face, level, rect] {
    // The GL name may have been released between the unlock and this call.
    if (texture_ == 0) return;
    upload(face, level, rect);
    // A generated chain derives from level 0, so new contents there make the smaller levels stale.
    // generateMipmaps takes the device lock again, which needs the mutex to be recursive.
    if (level == 0 && (usage_ & D3DUSAGE_AUTOGENMIPMAP)) generateMipmaps();
  });
  return D3D_OK;
}

// Needs the copy in memory. Block formats can only be replaced in whole blocks, so the rectangle
// grows outward to the grid and is then cut at the level's edge: in a level 10 wide, left 5 and
// right 9 become 4 and 10, not 12.
void TextureStore::upload(UINT face, UINT level, const RECT& rect) {
  RECT r = rect;
  if (format_->block) {
    // Whole blocks, as far as the level reaches.
    r.left &= ~3;
    r.top &= ~3;
    r.right = std::min<LONG>((r.right + 3) & ~3, static_cast<LONG>(levelWidth(level)));
    r.bottom = std::min<LONG>((r.bottom + 3) & ~3, static_cast<LONG>(levelHeight(level)));
  }
  const unsigned pitch = RowPitch(*format_, levelWidth(level));
  const size_t row = format_->block ? static_cast<size_t>(r.top) / 4 : static_cast<size_t>(r.top);
  const size_t column = format_->block ? static_cast<size_t>(r.left) / 4 * format_->bytes
                                       : static_cast<size_t>(r.left) * format_->bytes;
  uploadFrom(face, level, r, levelMemory(face, level).data() + row * pitch + column, pitch);
}

// Needs a device, a current context and a GL texture. For block formats the rectangle must start
// on the grid and end on it or at the level's edge.
void TextureStore::uploadFrom(UINT face, UINT level, const RECT& rect, const uint8_t* first,
                              unsigned pitch) {
  const GLApi& gl = Gl();
  const GLenum target = cube_ ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  gl.ActiveTexture(GL_TEXTURE0);
  glBindTexture(target, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLsizei width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (format_->block) {
    // A partial block at the level's edge still takes a full block of data: a height of 10 is 3
    // rows of blocks.
    const unsigned rows = static_cast<unsigned>((height + 3) / 4);
    const unsigned rowBytes = static_cast<unsigned>((width + 3) / 4) * format_->bytes;
    // The compressed upload takes its blocks without gaps between rows, so the rows are gathered
    // here from their places, pitch bytes apart.
    std::vector<uint8_t> blocks(static_cast<size_t>(rows) * rowBytes);
    for (unsigned r = 0; r < rows; ++r)
      std::copy_n(first + static_cast<size_t>(r) * pitch, rowBytes,
                  blocks.data() + static_cast<size_t>(r) * rowBytes);
    gl.CompressedTexSubImage2D(faceTarget(face), static_cast<GLint>(level), rect.left, rect.top,
                               width, height, storageFormat(), static_cast<GLsizei>(blocks.size()),
                               blocks.data());
  } else {
    // GL counts the row length in texels, so the pitch has to be a whole number of them: 1024
    // bytes at 4 bytes each are 256.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(pitch / format_->bytes));
    glTexSubImage2D(faceTarget(face), static_cast<GLint>(level), rect.left, rect.top, width, height,
                    format_->uploadFormat, format_->uploadType, first);
    // The row length is context state; left set, it would skew later uploads that expect packed
    // rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  glBindTexture(target, 0);
  device_->texturesMoved();
}

// Only managed textures have a LOD; for the others the call changes nothing and answers 0. The
// value is held to the last level, so 9 on a chain of 4 becomes 3, and the previous value is
// returned.
DWORD TextureStore::setLod(DWORD lod) {
  const DWORD previous = lod_;
  if (pool_ != D3DPOOL_MANAGED) return 0;
  lod_ = std::min<DWORD>(lod, levels_ - 1);
  if (device_ != nullptr) {
    std::lock_guard<std::recursive_mutex> lock(device_->lock());
    device_->runGL(this, [this] {
      if (texture_ == 0) return;
      const GLenum target = cube_ ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
      Gl().ActiveTexture(GL_TEXTURE0);
      glBindTexture(target, texture_);
      // Reads lod_ when it runs, so work that waited applies the latest value. Raising the base
      // level keeps GL from sampling the larger levels.
      glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, static_cast<GLint>(lod_));
      glBindTexture(target, 0);
      device_->texturesMoved();
    });
  }
  return previous;
}

// GL fills the levels above the base level from it. Block formats are left as they are.
void TextureStore::generateMipmaps() {
  if (device_ == nullptr || format_->block) return;
  std::lock_guard<std::recursive_mutex> lock(device_->lock());
  device_->runGL(this, [this] {
    if (texture_ == 0) return;
    const GLenum target = cube_ ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    Gl().ActiveTexture(GL_TEXTURE0);
    glBindTexture(target, texture_);
    Gl().GenerateMipmap(target);
    glBindTexture(target, 0);
    device_->texturesMoved();
  });
}

// The surface refers to this store by face and level, and a plain texture has face 0 only.
HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
  if (surface == nullptr || level >= levelCount() || device_ == nullptr) return D3DERR_INVALIDCALL;
  std::lock_guard<std::recursive_mutex> lock(device_->lock());
  *surface = new Surface(device_, this, this, 0, level);
  return D3D_OK;
}

HRESULT CubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level,
                                       IDirect3DSurface9** surface) {
  if (surface == nullptr || level >= levelCount() || face > D3DCUBEMAP_FACE_NEGATIVE_Z ||
      device_ == nullptr)
    return D3DERR_INVALIDCALL;
  std::lock_guard<std::recursive_mutex> lock(device_->lock());
  *surface = new Surface(device_, this, this, face, level);
  return D3D_OK;
}

// The type decides the cast, so the pointer must come from this layer's own classes. The steps go
// through the concrete class because TextureStore is a separate base: the conversion to it moves
// the pointer, which a reinterpreting cast would not.
TextureStore* StoreOf(IDirect3DBaseTexture9* texture) {
  if (texture == nullptr) return nullptr;
  if (texture->GetType() == D3DRTYPE_CUBETEXTURE)
    return static_cast<CubeTexture*>(static_cast<IDirect3DCubeTexture9*>(texture));
  return static_cast<Texture*>(static_cast<IDirect3DTexture9*>(texture));
}

}  // namespace platform::d3d9::gl
