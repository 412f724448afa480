#pragma once
// The OpenGL texture manager: makes OpenGL textures (from memory, from DDS
// data, from files through the resource loader, cube maps and normal maps),
// keeps the texture bound on each of the eight layers so that a repeated
// bind costs no call, and sets filters, wrapping and anisotropy. Made on the
// thread whose OpenGL context is current; every call needing OpenGL is made
// on that thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "orvix/basic/region_copy_gl.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/texture_manager.h"

namespace orvix::glrender {

struct GLTextureCalls;
class IGLTexture;

// Who makes a texture layer OpenGL's active unit. A device that defers the
// switch until work on the layer needs it installs one, so that it and the
// manager never disagree on the active unit.
class TextureLayerSwitch {
 public:
  virtual ~TextureLayerSwitch() = default;
  // The layer asked for; OpenGL may keep the old unit for now.
  virtual void SelectLayer(int layer) = 0;
  // Makes the asked-for layer OpenGL's active unit.
  virtual void MakeLayerCurrent() = 0;
};

class IGLTextureManager : public ITextureManager {
 public:
  static constexpr int kLayers = 8;
  // The entry points come from the process's capability table, then from
  // the resolver (the window layer's glProcAddress); see gl_texture_calls.h.
  IGLTextureManager(IRenderDevice* device, GLProcResolver resolve);
  ~IGLTextureManager() override;

  AutoRef<ITexture> AllocateTexture(const void* data, int width, int height, int depth, int format,
                                    uint32_t flags, const char* name) override;
  AutoRef<ITexture> LoadTexture(const char* name, const TextureLoadParams* params) override;
  // A two-dimensional texture for the file, with the flags after the
  // overrides and the load value, queued to the resource loader. Found by
  // name: returned as it is. Null (logged) for a null name or file.
  AutoRef<ITexture> LoadTextureFile(const char* name, const char* file, uint32_t flags,
                                    uint32_t loadValue);
  void BindTexture(ITexture* texture) override;
  AutoRef<ITexture> GetBoundTexture(int layer) override;
  // The texture bound on a layer (not counted; null for none or a layer
  // out of range).
  IGLTexture* BoundOnLayer(int layer) const;
  void SetTextureFilter(ITexture* texture, int target, int mode) override;
  void EnableAnisotropicFilter(ITexture* texture, bool enable) override;
  void SetTextureWrapping(ITexture* texture, int axis, int mode) override;
  void ActivateTextureLayer(int layer) override;
  int GetActiveTextureLayer() override { return glActiveLayer_; }
  // Layers are then switched through it (null: the manager switches them).
  void SetLayerSwitch(TextureLayerSwitch* layerSwitch) { layerSwitch_ = layerSwitch; }

  AutoRef<ITexture> InternalAllocTexture(int width, int height, int depth, int format,
                                         const void* data, uint32_t flags, const char* name);
  AutoRef<ITexture> InternalAllocCubeMap(uint32_t flags, const char* name);
  AutoRef<ITexture> InternalAllocNormalMap(int width, int height, int format, const void* data,
                                           uint32_t flags, const char* name);

  // The first mip level a file texture keeps (SetTextureLOD): its base level
  // is the smaller of this and its last level.
  // Applies at once to the textures loaded from files.
  void SetTextureLOD(int level);
  int GetTextureLOD() const { return textureLOD_; }

  const GLTextureCalls& gl() const { return *gl_; }
  // The entry points the region copy with colour modulation calls.
  orvix::basic::GlTextureApi RegionCopyApi() const;
  // Drops a dying texture from the bound table.
  void ForgetTexture(ITexture* texture);
  // True on the thread that holds the device window's context, and for a
  // device without a window.
  bool OnContextThread() const;
  // The OpenGL names of a texture that died on a thread without the
  // context (a call there would reach no context, and the names would stay
  // allocated): deleted by DeleteDeferred on the context's thread.
  void DeferDeletion(uint32_t texture, uint32_t framebuffer, uint32_t depthBuffer);
  // Takes over the last reference of a texture dropped on a thread without
  // the context (see IGLTexture::release); DeleteDeferred drops it.
  void DeferRelease(IGLTexture* texture);
  // Drops the textures handed over and deletes the deferred names; called
  // on the context's thread (the device's frame start and shutdown).
  void DeleteDeferred();
  // Textures and names waiting for DeleteDeferred.
  size_t DeferredCount();
  // The GL_VENDOR texts for which a mipmapped copy into a texture is
  // skipped (their drivers fault on it).
  static bool SkipsMipmappedCopy(const char* vendor);

 private:
  AutoRef<IGLTexture> makeTexture(const char* className, const char* name, uint32_t target,
                                  uint32_t flags);
  bool sizeAcceptable(int size, int limit) const;
  // Before work on the active layer's bindings.
  void makeLayerCurrent() {
    if (layerSwitch_ != nullptr) layerSwitch_->MakeLayerCurrent();
  }

  struct DeferredNames {
    uint32_t texture, framebuffer, depthBuffer;
  };

  std::unique_ptr<GLTextureCalls> gl_;
  std::mutex deferredLock_;
  std::vector<DeferredNames> deferred_;  // under deferredLock_
  std::vector<IGLTexture*> releases_;    // under deferredLock_, one reference each
  int glActiveLayer_ = 0;
  ITexture* bound_[kLayers] = {};
  int textureLOD_ = 0;
  TextureLayerSwitch* layerSwitch_ = nullptr;
};

}  // namespace orvix::glrender
