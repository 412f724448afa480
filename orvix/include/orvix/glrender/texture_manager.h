#pragma once
// The registry every texture of a device goes through: names to textures
// under the manager's lock, and the dirty set of textures nobody outside the
// manager holds, released after their keep time. The device kinds add the
// binding and sampler state and the creation of their textures.
//
// Lock order: the kernel's object lock first, then the manager's. Handing
// out a reference and the destroy decision of a texture both happen under
// the object lock, so a texture whose count reached 0 is never found again.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "orvix/glrender/texture.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/lock.h"

namespace orvix::glrender {

class IRenderDevice;
using orvix::utils::AutoRef;

class ITextureManager : public orvix::kernel::LockCS {
 public:
  explicit ITextureManager(IRenderDevice* device) : device_(device) {}
  // Drops the dirty set's references; the registry holds none.
  ~ITextureManager() override;

  virtual AutoRef<ITexture> AllocateTexture(const void* data, int width, int height, int depth,
                                            int format, uint32_t flags, const char* name) = 0;
  virtual AutoRef<ITexture> LoadTexture(const char* name, const TextureLoadParams* params) = 0;
  virtual void BindTexture(ITexture* texture) = 0;
  virtual AutoRef<ITexture> GetBoundTexture(int layer) = 0;
  virtual void SetTextureFilter(ITexture* texture, int target, int mode) = 0;
  virtual void EnableAnisotropicFilter(ITexture* texture, bool enable) = 0;
  virtual void SetTextureWrapping(ITexture* texture, int axis, int mode) = 0;
  // Drops the entry of a dead texture; false for a live or unknown one.
  virtual bool RemoveTexture(ITexture* texture);
  // Empties the dirty set and the registry.
  virtual void RemoveAllTextures();
  // The texture of that name (byte-wise, case-sensitive) with one new
  // reference, or null.
  virtual AutoRef<ITexture> FindTexture(const char* name);
  virtual void ActivateTextureLayer(int layer) { activeLayer_ = layer; }
  virtual int GetActiveTextureLayer() { return activeLayer_; }
  // Puts a texture whose only reference is the caller's into the dirty set.
  virtual void FreeTexture(ITexture* texture);
  // Dirty textures used again leave the set; expired ones are released.
  virtual void CollectUnusedTextures();

  // Releases the whole dirty set at once.
  void FreeUnusedTextures();
  // Enters a texture under its name: Insert keeps an existing entry,
  // Register overwrites it.
  void InsertTexture(ITexture* texture);
  void RegisterTexture(ITexture* texture);
  // Logs the counts; with saveFiles, every texture's name and its save to
  // "/game/texuse/...".
  void DumpTextures(bool saveFiles);
  static uint32_t NextPowerOfTwo(uint32_t n);

  size_t GetTextureCount();
  size_t GetDirtyCount() const { return dirty_.size(); }
  IRenderDevice* GetDevice() const { return device_; }

 protected:
  // Every registered texture with a reference, for walks that may call
  // into the textures.
  std::vector<AutoRef<ITexture>> RegisteredTextures();

  IRenderDevice* device_;
  int32_t activeLayer_ = 0;

 private:
  std::map<ITexture*, AutoRef<ITexture>> dirty_;
  std::map<std::string, ITexture*> registry_;
};

}  // namespace orvix::glrender
