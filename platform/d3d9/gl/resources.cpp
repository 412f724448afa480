// Surfaces, buffers and declarations of the layer's devices.
#include "resources.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "device.h"
#include "gl_api.h"
#include "layer_log.h"
#include "range_checks.h"
#include "textures.h"

namespace platform::d3d9::gl {
// Keeps the memory and GL storage of surfaces, buffers and declarations, and ties their lifetime
// to the device. Objects register with the device when built and unregister when destroyed; their
// GL names are deleted at once on the context's thread or passed to it in a closure. Buffer locks
// hand out a copy in memory that Unlock sends to GL, while a surface's lock goes to its texture or
// to the surface's own memory. Work on shared state runs under the device's recursive lock, and GL
// calls need makeCurrent to have succeeded.
HRESULT HandOutDevice(Device* device, IDirect3DDevice9** out) {
  if (out == nullptr) return D3DERR_INVALIDCALL;
  *out = device;
  if (device == nullptr) return D3DERR_INVALIDCALL;
  device->AddRef();
  return D3D_OK;
}

// The derived class passes its interface pointer in, since with several bases that address can
// differ from this one's.
DeviceChild::DeviceChild(Device* device, D3DPOOL pool, const void* identity)
    : device_(device), pool_(pool), identity_(identity) {
  if (device_ != nullptr) device_->adopt(this);
}

// Must be called from the destructor of the class that implements releaseGL and takeGLNames: by
// the time the base destructor runs, those overrides are no longer reachable. After detach,
// device_ is null and there is nothing left to free.
void DeviceChild::releaseGLLater() {
  if (device_ == nullptr) return;
  std::lock_guard<std::recursive_mutex> lock(device_->lock());
  // The object's destructor has begun: GL work still queued for it (its
  // storage, made from another thread) must not run on what is left of it
  // when the context's thread next enters.
  device_->forget(this);
  if (device_->makeCurrent()) {
    releaseGL();
    return;
  }
  // From another thread: the names go to the context's thread, without
  // the object, which is gone by then.
  device_->runGL(nullptr, takeGLNames());
}

// Classes without GL names, such as VertexDeclaration, do not call releaseGLLater and leave the
// device's lists here; for the others this repeats the forget made there.
DeviceChild::~DeviceChild() {
  if (device_ == nullptr) return;
  // Under the device's lock, as the context's thread reads the same lists.
  std::lock_guard<std::recursive_mutex> lock(device_->lock());
  device_->forget(this);
}

// Surfaces.

Surface::Surface(Device* device, SurfaceKind kind, const FormatInfo& format, UINT width,
                 UINT height, D3DPOOL pool, int samples, DWORD quality, bool lockable)
    : DeviceChild(device, pool, static_cast<IDirect3DSurface9*>(this)),
      kind_(kind),
      format_(&format),
      width_(width),
      height_(height),
      samples_(samples),
      quality_(quality),
      lockable_(lockable) {
  // Only offscreen surfaces own memory from the start. LevelRows gives the rows to store, which
  // for block formats differ from the height in pixels.
  if (kind_ == SurfaceKind::Offscreen)
    memory_.assign(static_cast<size_t>(pitch()) * LevelRows(*format_, height_), 0);
}

// A view of one texture level: size, format and pool come from the texture, and the surface makes
// no storage of its own. The kind follows the texture's usage, so a level of a render-target
// texture reports itself as a target.
Surface::Surface(Device* device, TextureStore* texture, IUnknown* textureReference, UINT face,
                 UINT level)
    : DeviceChild(device, texture->pool(), static_cast<IDirect3DSurface9*>(this)),
      kind_((texture->usage() & D3DUSAGE_RENDERTARGET)   ? SurfaceKind::RenderTarget
            : (texture->usage() & D3DUSAGE_DEPTHSTENCIL) ? SurfaceKind::DepthStencil
                                                         : SurfaceKind::TextureLevel),
      format_(&texture->format()),
      width_(texture->levelWidth(level)),
      height_(texture->levelHeight(level)),
      samples_(0),
      quality_(0),
      lockable_(true),
      texture_(texture),
      textureReference_(textureReference),
      face_(face),
      level_(level) {
  // Keeps the texture alive for as long as texture_ points to it; the destructor gives the
  // reference back.
  textureReference_->AddRef();
}

// Lets framebuffer code treat texture levels and renderbuffers alike. For a multisampled surface
// this attaches the multisampled renderbuffer, not the one it resolves into.
void Surface::attach(GLenum framebuffer, GLenum attachment) const {
  const GLApi& gl = Gl();
  if (texture_ != nullptr)
    gl.FramebufferTexture2D(framebuffer, attachment, texture_->faceTarget(face_),
                            texture_->texture(), static_cast<GLint>(level_));
  else
    gl.FramebufferRenderbuffer(framebuffer, attachment, GL_RENDERBUFFER, renderbuffer_);
}

Surface::~Surface() {
  // This may destroy the texture. What follows uses only the renderbuffer names and does not touch
  // texture_.
  if (textureReference_ != nullptr) textureReference_->Release();
  releaseGLLater();
}

std::function<void()> Surface::takeGLNames() {
  GLuint names[2] = {renderbuffer_, resolve_};
  renderbuffer_ = resolve_ = 0;
  // GL ignores names of 0 when deleting, so surfaces without storage need no test.
  return [names] { Gl().DeleteRenderbuffers(2, names); };
}

bool Surface::createGL() {
  if (kind_ == SurfaceKind::Offscreen) return true;
  const GLApi& gl = Gl();
  // Clears errors left by earlier calls, so that the check at the end reports only on this
  // storage.
  while (glGetError() != GL_NO_ERROR) {
  }
  gl.GenRenderbuffers(1, &renderbuffer_);
  gl.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer_);
  // Multisampled contents cannot be read directly, so a second, single-sampled renderbuffer of the
  // same size is made to resolve into.
  if (samples_ > 1) {
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, StorageFormat(*format_),
                                      static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
    gl.GenRenderbuffers(1, &resolve_);
    // Stays bound on purpose: the shared storage call below acts on whichever renderbuffer is
    // bound.
    gl.BindRenderbuffer(GL_RENDERBUFFER, resolve_);
  }
  // Gives storage to renderbuffer_ when there is one sample, and to resolve_ when there are more.
  // With 4 samples, renderbuffer_ already has its storage and resolve_ gets the plain one.
  if (samples_ <= 1 || resolve_ != 0)
    gl.RenderbufferStorage(GL_RENDERBUFFER, StorageFormat(*format_), static_cast<GLsizei>(width_),
                           static_cast<GLsizei>(height_));
  gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
  // On failure the names stay in the object and go with releaseGL or the destructor.
  return glGetError() == GL_NO_ERROR;
}

void Surface::releaseGL() {
  const GLApi& gl = Gl();
  if (renderbuffer_ != 0) gl.DeleteRenderbuffers(1, &renderbuffer_);
  if (resolve_ != 0) gl.DeleteRenderbuffers(1, &resolve_);
  renderbuffer_ = resolve_ = 0;
}

HRESULT Surface::GetDevice(IDirect3DDevice9** device) { return HandOutDevice(device_, device); }

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  desc->Format = format_->format;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Usage = kind_ == SurfaceKind::RenderTarget   ? D3DUSAGE_RENDERTARGET
                : kind_ == SurfaceKind::DepthStencil ? D3DUSAGE_DEPTHSTENCIL
                                                     : 0;
  desc->Pool = pool_;
  // The enum's values equal the sample counts, so 4 becomes D3DMULTISAMPLE_4_SAMPLES; 0 and 1 both
  // mean none.
  desc->MultiSampleType =
      samples_ > 1 ? static_cast<D3DMULTISAMPLE_TYPE>(samples_) : D3DMULTISAMPLE_NONE;
  desc->MultiSampleQuality = quality_;
  desc->Width = width_;
  desc->Height = height_;
  return D3D_OK;
}

// Texture levels pass the call on, and their lock state lives in the texture, not in locked_.
// Offscreen surfaces hand out memory_ directly; a lockable depth surface first fills it from GL.
// The rectangle is checked before anything is handed out, and locked_ is set last, so a refused
// call leaves the surface unlocked.
HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (locked == nullptr) return D3DERR_INVALIDCALL;
  if (texture_ != nullptr) return texture_->lock(face_, level_, locked, rect, flags);
  // A depth surface that is already locked skips this branch and is refused by the next one, so
  // the memory its caller holds is not reassigned.
  if (kind_ == SurfaceKind::DepthStencil && lockable_ && device_ != nullptr && !locked_) {
    // A lockable depth surface locks a copy read back from GL; what is
    // written into it stays in the copy.
    std::lock_guard<std::recursive_mutex> lock(device_->lock());
    if (!device_->makeCurrent()) {
      LogLine("[IDirect3DSurface9::LockRect] a depth surface reads back on the device's thread");
      return D3DERR_INVALIDCALL;
    }
    memory_.assign(static_cast<size_t>(pitch()) * height_, 0);
    device_->readBack(this, memory_.data());
  } else if (kind_ != SurfaceKind::Offscreen) {
    // Render targets and depth surfaces lock only through a read-back copy.
    LogLine("[IDirect3DSurface9::LockRect] only system-memory surfaces lock here%s",
            lockable_ ? " (read a lockable target with GetRenderTargetData)" : "");
    return D3DERR_INVALIDCALL;
  }
  if (locked_) {
    LogLine("[IDirect3DSurface9::LockRect] the surface is locked already");
    return D3DERR_INVALIDCALL;
  }
  const RECT r =
      rect != nullptr ? *rect : RECT{0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)};
  if (!RectInside(r, width_, height_, format_->block)) {
    LogLine("[IDirect3DSurface9::LockRect] rectangle (%d, %d, %d, %d) outside %u x %u%s", r.left,
            r.top, r.right, r.bottom, width_, height_,
            format_->block ? " or off the block grid" : "");
    return D3DERR_INVALIDCALL;
  }
  // Block formats are addressed in rows and columns of 4 x 4 blocks. With 8 bytes a block, left 8
  // and top 12 give row 12 / 4 = 3 and column 8 / 4 * 8 = 16 bytes.
  const unsigned row =
      format_->block ? static_cast<unsigned>(r.top) / 4 : static_cast<unsigned>(r.top);
  const unsigned column = format_->block ? static_cast<unsigned>(r.left) / 4 * format_->bytes
                                         : static_cast<unsigned>(r.left) * format_->bytes;
  locked->Pitch = static_cast<INT>(pitch());
  // Points into memory_, which must not be resized or reassigned until UnlockRect.
  locked->pBits = memory_.data() + static_cast<size_t>(row) * pitch() + column;
  locked_ = true;
  return D3D_OK;
}

// Nothing is sent to GL here for a surface with its own memory; its contents simply stay in
// memory_.
HRESULT Surface::UnlockRect() {
  if (texture_ != nullptr) return texture_->unlock(face_, level_);
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  return D3D_OK;
}

// Buffers.

template <class Interface, class Desc>
Buffer<Interface, Desc>::Buffer(Device* device, UINT length, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, DWORD fvf)
    : DeviceChild(device, pool, static_cast<Interface*>(this)),
      usage_(usage),
      format_(format),
      fvf_(fvf),
      memory_(length, 0) {}

template <class Interface, class Desc>
Buffer<Interface, Desc>::~Buffer() {
  releaseGLLater();
}

template <class Interface, class Desc>
std::function<void()> Buffer<Interface, Desc>::takeGLNames() {
  const GLuint name = buffer_;
  buffer_ = 0;
  return [name] { Gl().DeleteBuffers(1, &name); };
}

template <class Interface, class Desc>
bool Buffer<Interface, Desc>::createGL() {
  // These pools live in memory alone. buffer_ stays 0, which upload takes as nothing to do.
  if (pool_ == D3DPOOL_SYSTEMMEM || pool_ == D3DPOOL_SCRATCH) return true;
  const GLApi& gl = Gl();
  gl.GenBuffers(1, &buffer_);
  // Index buffers are filled through this target too: the element array binding belongs to the
  // vertex array object, and using it would change that object's state.
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(memory_.size()), memory_.data(),
                (usage_ & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  return buffer_ != 0;
}

template <class Interface, class Desc>
void Buffer<Interface, Desc>::releaseGL() {
  if (buffer_ != 0) Gl().DeleteBuffers(1, &buffer_);
  buffer_ = 0;
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::GetDevice(IDirect3DDevice9** device) {
  return HandOutDevice(device_, device);
}

template <class Interface, class Desc>
D3DRESOURCETYPE Buffer<Interface, Desc>::GetType() {
  // Both kinds share this template; the vertex buffer's format marks it, and any other format
  // means indices.
  return format_ == D3DFMT_VERTEXDATA ? D3DRTYPE_VERTEXBUFFER : D3DRTYPE_INDEXBUFFER;
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  if (data == nullptr) return D3DERR_INVALIDCALL;
  *data = nullptr;
  // A lock during another thread's draw or Present waits for it.
  std::unique_lock<std::recursive_mutex> deviceLock;
  // Held until the function returns, so the checks and the new lock state are one step for other
  // threads.
  if (device_ != nullptr) deviceLock = std::unique_lock<std::recursive_mutex>(device_->lock());
  if (locked_) {
    LogLine("[Buffer::Lock] the buffer is locked already");
    return D3DERR_INVALIDCALL;
  }
  const UINT length = static_cast<UINT>(memory_.size());
  // Offset and size 0 lock the whole buffer. A size of 0 with another offset means the rest: in 64
  // bytes, offset 16 gives 48. An offset past the end gives 0 and is refused below.
  if (size == 0 && offset == 0) size = length;
  if (size == 0) size = length - std::min(offset, length);
  // Written as a subtraction because offset + size can wrap: 16 + 0xFFFFFFF8 would come out as 8
  // and pass.
  if (offset > length || size > length - offset) {
    LogLine("[Buffer::Lock] bytes %u to %u outside the buffer of %u", offset, offset + size,
            length);
    return D3DERR_INVALIDCALL;
  }
  // A lock never fails because the GPU still reads the buffer: the copy in
  // memory is written and uploaded on Unlock (DISCARD orphans the GL store).
  locked_ = true;
  discard_ = (flags & D3DLOCK_DISCARD) != 0;
  // Remembers the bytes that may be written, for upload. A read-only lock leaves the range empty,
  // so Unlock sends nothing.
  if ((flags & D3DLOCK_READONLY) == 0) {
    dirtyBegin_ = offset;
    dirtyEnd_ = offset + size;
  } else {
    dirtyBegin_ = dirtyEnd_ = 0;
  }
  *data = memory_.data() + offset;
  return D3D_OK;
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::Unlock() {
  // An Unlock without a Lock is refused and uploads nothing.
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  if (device_ != nullptr && dirtyEnd_ > dirtyBegin_ && pool_ != D3DPOOL_SYSTEMMEM &&
      pool_ != D3DPOOL_SCRATCH) {
    std::lock_guard<std::recursive_mutex> lock(device_->lock());
    if (device_->makeCurrent()) {
      upload();
    } else {
      // From another thread the whole copy goes up at the context
      // thread's next entry, as it is then.
      discard_ = true;
      // The closure holds a bare this. Passing the object along ties the work to it, so that
      // forget in releaseGLLater can drop it before the object is destroyed.
      device_->runGL(this, [this] { upload(); });
    }
  }
  return D3D_OK;
}

// Needs the context current, which both callers in Unlock see to.
template <class Interface, class Desc>
void Buffer<Interface, Desc>::upload() {
  if (buffer_ == 0) return;
  const GLApi& gl = Gl();
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
  // New storage lets GL keep the old one for draws still reading it. The whole copy is sent, so
  // bytes outside the locked range keep their values in the new store.
  if (discard_) {
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(memory_.size()), memory_.data(),
                  GL_DYNAMIC_DRAW);
  } else {
    // Replaces just the locked bytes: a lock of 32 bytes at 64 sends bytes 64 to 95.
    gl.BufferSubData(GL_ARRAY_BUFFER, dirtyBegin_, dirtyEnd_ - dirtyBegin_,
                     memory_.data() + dirtyBegin_);
  }
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  dirtyBegin_ = dirtyEnd_ = 0;
  discard_ = false;
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::GetDesc(Desc* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  *desc = Desc{};
  desc->Format = format_;
  desc->Type = GetType();
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->Size = static_cast<UINT>(memory_.size());
  // Only the vertex description has an FVF member, so the index buffer's version must not compile
  // this line.
  if constexpr (std::is_same_v<Desc, D3DVERTEXBUFFER_DESC>) desc->FVF = fvf_;
  return D3D_OK;
}

// The template's bodies are in this file, so both versions are instantiated here for other files
// to link with.
template class Buffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
template class Buffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

// Declarations.

VertexDeclaration::VertexDeclaration(Device* device, std::vector<D3DVERTEXELEMENT9> elements)
    : DeviceChild(device, D3DPOOL_MANAGED, static_cast<IDirect3DVertexDeclaration9*>(this)),
      elements_(std::move(elements)) {}

HRESULT VertexDeclaration::GetDevice(IDirect3DDevice9** device) {
  return HandOutDevice(device_, device);
}

// A call with null elements asks for the count alone. The count passed in is not read, so the
// caller's array must have room for the end marker as well: 3 elements need 4 entries.
HRESULT VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) {
  if (count == nullptr) return D3DERR_INVALIDCALL;
  const UINT total = static_cast<UINT>(elements_.size() + 1);
  if (elements != nullptr) {
    std::copy(elements_.begin(), elements_.end(), elements);
    elements[elements_.size()] = D3DDECL_END();
  }
  *count = total;
  return D3D_OK;
}

// POSITIONT marks positions that are already in screen space.
bool VertexDeclaration::pretransformed() const { return has(D3DDECLUSAGE_POSITIONT, 0); }

bool VertexDeclaration::has(BYTE usage, BYTE index) const {
  for (const D3DVERTEXELEMENT9& element : elements_)
    if (element.Usage == usage && element.UsageIndex == index) return true;
  return false;
}

// Fixed numbers that programs and vertex setup must share. They fill 0 to 15, the 16 attributes
// that GL guarantees; the two position usages share 0.
int AttributeLocation(BYTE usage, BYTE index) {
  switch (usage) {
    case D3DDECLUSAGE_POSITION:
    case D3DDECLUSAGE_POSITIONT: return index == 0 ? 0 : -1;
    case D3DDECLUSAGE_BLENDWEIGHT: return index == 0 ? 1 : -1;
    case D3DDECLUSAGE_NORMAL: return index == 0 ? 2 : -1;
    case D3DDECLUSAGE_COLOR: return index < 2 ? 3 + index : -1;
    case D3DDECLUSAGE_FOG: return index == 0 ? 5 : -1;
    case D3DDECLUSAGE_PSIZE: return index == 0 ? 6 : -1;
    case D3DDECLUSAGE_BLENDINDICES: return index == 0 ? 7 : -1;
    // Sets 0 to 5 take 8 to 13; a sixth index would land on the tangent's 14, so it is refused.
    case D3DDECLUSAGE_TEXCOORD: return index < 6 ? 8 + index : -1;
    case D3DDECLUSAGE_TANGENT: return index == 0 ? 14 : -1;
    case D3DDECLUSAGE_BINORMAL: return index == 0 ? 15 : -1;
    default: return -1;
  }
}

}  // namespace platform::d3d9::gl
