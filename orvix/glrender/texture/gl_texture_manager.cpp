// The OpenGL texture manager: layers, the bound-texture table, filters,
// wrapping, anisotropy and the texture level.
#include "orvix/glrender/gl_texture_manager.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "gl_texture_calls.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_window.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/object_factory.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// For log lines only: on a 64-bit system the upper half is cut off, so 0x00007F1234567890 prints
// as 0x34567890.
uint32_t address(const void* pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// Drivers whose mipmapped copies into a texture fault; compared exactly.
constexpr const char* kMipmappedCopyVendors[] = {"Intel"};

}  // namespace

// The entry points are looked up once, here, so the capabilities must be ready before a manager is
// made.
IGLTextureManager::IGLTextureManager(IRenderDevice* device, GLProcResolver resolve)
    : ITextureManager(device), gl_(std::make_unique<GLTextureCalls>()) {
  gl_->load(*GetGLCapabilities(), resolve);
}

// Textures can outlive the manager, so the registered ones are detached first and no longer refer
// to it. What happens to the queues then depends on whether this thread holds the context.
IGLTextureManager::~IGLTextureManager() {
  for (const AutoRef<ITexture>& texture : RegisteredTextures())
    if (auto* glTexture = dynamic_cast<IGLTexture*>(texture.get())) glTexture->DetachManager();
  if (OnContextThread()) {
    DeleteDeferred();
    return;
  }
  // Detached above, they make no OpenGL call as they go.
  std::vector<IGLTexture*> textures;
  {
    std::lock_guard<std::mutex> lock(deferredLock_);
    textures.swap(releases_);
  }
  // Gives back the references held by the queue. The queued names get no OpenGL call on this path,
  // as there is no context to make it in.
  for (IGLTexture* texture : textures) texture->release();
}

// Without a device or a window there is no owner to ask, and the calling thread counts as the
// right one.
bool IGLTextureManager::OnContextThread() const {
  const IRenderWindow* window = GetDevice() != nullptr ? GetDevice()->GetWindow() : nullptr;
  return window == nullptr || window->OwnsContext();
}

// Queues bare names, since the texture object that held them may be gone by the time they are
// deleted. An entry of three zeros is dropped, so DeferredCount does not count it.
void IGLTextureManager::DeferDeletion(uint32_t texture, uint32_t framebuffer,
                                      uint32_t depthBuffer) {
  if (texture == 0 && framebuffer == 0 && depthBuffer == 0) return;
  std::lock_guard<std::mutex> lock(deferredLock_);
  deferred_.push_back({texture, framebuffer, depthBuffer});
}

// The queue takes over one reference from the caller: nothing is added here, and DeleteDeferred
// gives it back with release.
void IGLTextureManager::DeferRelease(IGLTexture* texture) {
  std::lock_guard<std::mutex> lock(deferredLock_);
  releases_.push_back(texture);
}

// Must run on the thread that holds the context. Textures are released before the names are
// collected, because a destructor may queue names of its own; in this order they are deleted in
// the same call.
void IGLTextureManager::DeleteDeferred() {
  std::vector<IGLTexture*> textures;
  {
    std::lock_guard<std::mutex> lock(deferredLock_);
    textures.swap(releases_);
  }
  // Outside the lock: a texture's last release runs its destructor, which
  // may take it again.
  for (IGLTexture* texture : textures) texture->release();
  std::vector<DeferredNames> names;
  {
    std::lock_guard<std::mutex> lock(deferredLock_);
    // Names queued after this swap wait for the next call.
    names.swap(deferred_);
  }
  for (const DeferredNames& dead : names) {
    IGLTexture::DeleteFramebufferNames(dead.framebuffer, dead.depthBuffer);
    if (dead.texture != 0 && gl_->deleteTextures != nullptr) gl_->deleteTextures(1, &dead.texture);
  }
}

// Counts both queues under one lock: two textures and three sets of names give 5. Other threads
// may add more as soon as it returns.
size_t IGLTextureManager::DeferredCount() {
  std::lock_guard<std::mutex> lock(deferredLock_);
  return releases_.size() + deferred_.size();
}

// The values are matched by position, so their order must follow the members of GlTextureApi.
// Entries that were not found are passed on as null, for the caller to test.
orvix::basic::GlTextureApi IGLTextureManager::RegionCopyApi() const {
  return {gl_->bindTexture,           gl_->getTexLevelParameteriv, gl_->getTexImage,
          gl_->getCompressedTexImage, gl_->texSubImage2D,          gl_->compressedTexSubImage2D};
}

// A vendor string that merely begins with a listed name does not match. Null, which glGetString
// returns on failure, counts as not listed.
bool IGLTextureManager::SkipsMipmappedCopy(const char* vendor) {
  if (vendor == nullptr) return false;
  for (const char* listed : kMipmappedCopyVendors)
    if (std::strcmp(vendor, listed) == 0) return true;
  return false;
}

// Later binds go to the layer recorded here. A bad index, or a driver without multitexture, leaves
// the record unchanged.
void IGLTextureManager::ActivateTextureLayer(int layer) {
  if (layer < 0 || layer >= kLayers) {
    LogInfo("[IGLTextureManager::ActivateTextureLayer] Invalid arguments: %d.\n", layer);
    return;
  }
  if (!gl_->multitexture) return;
  // When a layer switch is set it takes over the change; otherwise OpenGL is called directly,
  // where layer 2 becomes GL_TEXTURE0_ARB + 2.
  if (layerSwitch_ != nullptr)
    layerSwitch_->SelectLayer(layer);
  else
    gl_->activeTexture(GL_TEXTURE0_ARB + static_cast<uint32_t>(layer));
  glActiveLayer_ = layer;
}

// The table holds plain pointers without references. The count is therefore checked and the new
// reference taken under the object lock, so that a texture already on its way out is not handed
// back.
AutoRef<ITexture> IGLTextureManager::GetBoundTexture(int layer) {
  if (layer < 0 || layer >= kLayers) return nullptr;
  orvix::kernel::ScopedLock objects(orvix::kernel::ObjectLock());
  ITexture* texture = bound_[layer];
  if (texture == nullptr || texture->getRefCount() <= 0) return nullptr;
  return AutoRef<ITexture>(texture);
}

// Gives the plain pointer, without the lock or the reference of GetBoundTexture.
IGLTexture* IGLTextureManager::BoundOnLayer(int layer) const {
  // Only OpenGL textures enter the table.
  return layer >= 0 && layer < kLayers ? static_cast<IGLTexture*>(bound_[layer]) : nullptr;
}

// Clears every entry, since one texture can be bound on several layers. A pointer left behind
// would dangle, as the table keeps nothing alive.
void IGLTextureManager::ForgetTexture(ITexture* texture) {
  for (ITexture*& entry : bound_)
    if (entry == texture) entry = nullptr;
}

// Binds only when the table or the driver disagrees with the request. The table says what was last
// bound through here, and the driver is asked as well because uploads bind textures directly.
void IGLTextureManager::BindTexture(ITexture* texture) {
  const int layer = glActiveLayer_;
  if (layer >= kLayers) {
    LogInfo("[IGLTextureManager::BindTexture] Invalid texture layer: %d.\n", layer);
    return;
  }
  if (texture == nullptr) {
    // No texture leaves the layer unbound, as on the other device; a pass
    // unbinds every layer it does not use on each draw, so this says nothing.
    if (auto* previous = dynamic_cast<IGLTexture*>(bound_[layer])) {
      makeLayerCurrent();
      // Zero has to be bound to the previous texture's own target; on another target that texture
      // would stay bound.
      gl_->bindTexture(previous->GetGLTarget(), 0);
    }
    bound_[layer] = nullptr;
    return;
  }
  auto* glTexture = dynamic_cast<IGLTexture*>(texture);
  if (glTexture == nullptr) {
    LogInfo("[IGLTextureManager::BindTexture] Invalid arguments: 0x%08X.\n", address(texture));
    return;
  }
  // The binding query and the bind below act on the active unit, so the right layer has to be
  // current first.
  makeLayerCurrent();
  // What was uploaded to it on a thread without the context is made now; that
  // leaves it bound, unknown to the layer's record.
  if (glTexture->RunDeferredUploads()) bound_[layer] = nullptr;
  // Read after the deferred uploads, because a texture gets its name with its first upload.
  const uint32_t name = glTexture->GetGLName();
  // A texture whose name waits for its first upload has nothing to bind
  // yet; that is no fault, as for any texture not yet uploaded.
  const bool invalid = name == 0 && !glTexture->IsNameDeferred();
  int32_t binding = 0;
  // Only the 2D binding is read. A cube map or 3D texture does not show up there, so it is bound
  // again even when the table already lists it.
  gl_->getIntegerv(GL_TEXTURE_BINDING_2D, &binding);
  // The table lists the texture but the driver has another one: a texture named 7, after uploadDDS
  // left 0 bound, is bound again here.
  if (bound_[layer] == texture && static_cast<uint32_t>(binding) != name) {
    if (invalid) {
      LogInfo("[IGLTextureManager::BindTexture] Invalid texture: %d.\n", 0);
      return;
    }
    // A failed Bind clears the entry, which makes the test below true and leads to a second try.
    bound_[layer] = texture->Bind() ? texture : nullptr;
  }
  if (bound_[layer] != texture) {
    if (invalid) {
      LogInfo("[IGLTextureManager::BindTexture] Invalid texture: %d.\n", 0);
      return;
    }
    bound_[layer] = texture->Bind() ? texture : nullptr;
  }
}

// Sets the parameter on whatever is bound to the texture's target, so the caller has to bind the
// texture first. Target 0 is the minifying filter, 1 the magnifying one. Magnifying has no mipmap
// modes, so 2 to 5 fall back to their plain part: mode 3 gives GL_LINEAR_MIPMAP_NEAREST for the
// first and GL_LINEAR for the second.
void IGLTextureManager::SetTextureFilter(ITexture* texture, int target, int mode) {
  static constexpr int32_t kMin[] = {GL_NEAREST,
                                     GL_LINEAR,
                                     GL_NEAREST_MIPMAP_NEAREST,
                                     GL_LINEAR_MIPMAP_NEAREST,
                                     GL_NEAREST_MIPMAP_LINEAR,
                                     GL_LINEAR_MIPMAP_LINEAR};
  static constexpr int32_t kMag[] = {GL_NEAREST, GL_LINEAR,  GL_NEAREST,
                                     GL_LINEAR,  GL_NEAREST, GL_LINEAR};
  auto* glTexture = dynamic_cast<IGLTexture*>(texture);
  if (glTexture == nullptr || target < 0 || target > 1 || mode < 0 || mode > 5) {
    LogInfo("[IGLTextureManager::SetTextureFilter] Invalid arguments: 0x%08X, %d, %d.\n",
            address(texture), target, mode);
    return;
  }
  gl_->texParameteri(glTexture->GetGLTarget(),
                     target == 0 ? GL_TEXTURE_MIN_FILTER : GL_TEXTURE_MAG_FILTER,
                     target == 0 ? kMin[mode] : kMag[mode]);
  // Only the minifying filter decides whether levels below 0 are sampled, so only that one is
  // noted.
  if (target == 0) glTexture->NoteMinFilter(mode);
}

void IGLTextureManager::EnableAnisotropicFilter(ITexture* texture, bool enable) {
  if (!gl_->anisotropic) return;
  auto* glTexture = dynamic_cast<IGLTexture*>(texture);
  if (glTexture == nullptr) {
    LogInfo("[IGLTextureManager::EnableAnisotropicFilter] Invalid arguments: 0x%08X\n",
            address(texture));
    return;
  }
  // Enabling goes straight to the driver's limit; 1.0 is OpenGL's default and turns the effect
  // off.
  gl_->texParameterf(glTexture->GetGLTarget(), GL_TEXTURE_MAX_ANISOTROPY_EXT,
                     enable ? gl_->maxAnisotropy : 1.0f);
}

void IGLTextureManager::SetTextureWrapping(ITexture* texture, int axis, int mode) {
  static constexpr uint32_t kAxes[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R};
  auto* glTexture = dynamic_cast<IGLTexture*>(texture);
  if (glTexture == nullptr || axis < 0 || axis > 2 || mode < 0 || mode > 4) {
    LogInfo("[IGLTextureManager::SetTextureWrapping] Invalid arguments: 0x%08X, %d, %d.\n",
            address(texture), axis, mode);
    return;
  }
  // Built on each call because two modes depend on the driver: mode 3 falls back to GL_CLAMP
  // without border clamping, and mode 4 to GL_REPEAT without mirroring.
  const int32_t values[] = {GL_REPEAT, GL_CLAMP, GL_CLAMP_TO_EDGE,
                            gl_->borderClamp ? GL_CLAMP_TO_BORDER_ARB : GL_CLAMP,
                            gl_->mirroredRepeat ? GL_MIRRORED_REPEAT_ARB : GL_REPEAT};
  gl_->texParameteri(glTexture->GetGLTarget(), kAxes[axis], values[mode]);
}

// Stores the level for later uploads and applies it now to textures already uploaded from files. A
// negative level counts as 0, the full size. The loop binds textures, so the context is needed.
void IGLTextureManager::SetTextureLOD(int level) {
  textureLOD_ = level < 0 ? 0 : level;
  makeLayerCurrent();
  for (const AutoRef<ITexture>& texture : RegisteredTextures()) {
    auto* glTexture = dynamic_cast<IGLTexture*>(texture.get());
    // Textures made from memory are passed over and keep their full size.
    if (glTexture == nullptr || !glTexture->fromFile_ || !glTexture->IsUploaded()) continue;
    gl_->bindTexture(glTexture->GetGLTarget(), glTexture->GetGLName());
    glTexture->applyTextureLOD();
  }
  // The table no longer tells what is bound on the active layer.
  if (glActiveLayer_ < kLayers) bound_[glActiveLayer_] = nullptr;
}

}  // namespace orvix::glrender
