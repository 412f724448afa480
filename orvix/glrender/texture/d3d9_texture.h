#pragma once
// Direct3D 9 textures: a flat texture (with render-target surfaces when it
// is one) and a cube texture. Each owns its Direct3D objects in the pool of
// its memory kind and re-creates them at the device event of that kind:
// managed (OnCreate), dynamic and render targets (OnReset), system memory
// (OnAlloc).
#include <atomic>
#include <vector>

#include "d3d9_device/d3d9_object.h"
#include "orvix/glrender/texture.h"
#include "platform/d3d9/d3dx9.h"

namespace orvix::glrender {

class ID3D9Device;
class ID3D9TextureManager;

class ID3D9Texture : public ITexture, public ID3D9Object {
 public:
  enum MemoryKind : int32_t { kManaged = 0, kDynamic = 1, kSystemMemory = 2 };

  ID3D9Texture() = default;
  ~ID3D9Texture() override;

  // An in-memory texture made on the device at once (load state 3).
  bool InitTexture(ID3D9Device* device, ID3D9TextureManager* manager, uint32_t flags,
                   const char* name, uint32_t width, uint32_t height, D3DFORMAT format,
                   MemoryKind kind);

  // A texture loaded from an image file by the resource loader (queued)
  // or at once. A ".dds" file of the same name is preferred.
  bool InitTextureFromFile(ID3D9Device* device, ID3D9TextureManager* manager, uint32_t flags,
                           const char* name, const char* file, bool queued, D3DFORMAT format);
  // The source steps: open the file, make the texture from its bytes
  // (through D3DX, or decoded by the engine's codecs when D3DX cannot read
  // it), close the file.
  bool openSource() override;
  bool loadFromSource() override;
  bool loadToDevice() override;
  // A file texture reads, decodes and fills its Direct3D texture on the
  // loader's threads (the busy flag keeps the render thread's locks apart).
  bool canLoadAsync() override { return fromFile_; }

  bool LoadTexImage(const void* pixels, uint32_t width, uint32_t height, uint32_t depth,
                    int32_t format) override;
  bool LoadTexImageFromDDS(const void* data, uint32_t size) override;
  bool UpdateTexImage(ITexture* source, int sourceLevel, int dx, int dy, int width, int height,
                      int sx, int sy) override;
  bool UpdateTexImage(const void* pixels, int x, int y, int z, int width, int height, int depth,
                      int format) override;
  bool CopyTexImage(int format, int x, int y, int width, int height) override;
  bool CopySubTexImage(int xoffset, int yoffset, int x, int y, int width, int height) override;
  bool GetPixelFromSource(int* format, int* width, int* height, void** pixels) override;
  bool GetTexImage(int format, void* destination, int level) override;
  void SetFilter(int target, int mode) override;
  void SetWrapping(int axis, int mode) override;
  bool Bind() override;
  bool UpdateTexImageColor(ITexture* source, int sourceLevel, int dx, int dy, int width, int height,
                           int sx, int sy, const float* colour, int mode) override;
  bool ReadDepthData(void* destination, int* depthFormat, int* pitch, int* rows) override;
  uint32_t GetLevelCount() override;
  int SetLOD(int lod) override;
  bool SaveToDiskFile(const char* path) override;

  void OnLostDevice() override;
  void OnDestroyDevice() override;
  void ReleaseDeviceObjects() override;
  HRESULT OnReset() override;
  HRESULT OnCreate() override;
  HRESULT OnAlloc() override;

  // Converts rows of A8R8G8B8 source data into the texture's format.
  bool UpdateFromARGB(const void* data, int x, int y, int width, int height,
                      D3DFORMAT sourceFormat);
  // Makes level 0 the hardware cursor with its hot spot.
  bool SetAsCursor(int hotX, int hotY);
  // A texture of a depth format (not a render target) holds depth copied
  // into it: a depth-stencil texture of the default pool, made again after
  // each reset, that the copy writes and the pixel stages sample.
  bool IsDepthTexture() const;
  IDirect3DTexture9* GetD3DTexture() const { return texture_; }
  IDirect3DSurface9* GetRenderTargetSurface() const { return renderSurface_; }
  IDirect3DSurface9* GetDepthSurface() const { return depthSurface_; }
  D3DFORMAT GetD3DFormat() const { return d3dFormat_; }
  MemoryKind GetMemoryKind() const { return kind_; }
  // The manager is going: the texture stops telling it about itself.
  void ForgetManager() {
    manager_ = nullptr;
    Detach();
  }

 private:
  IDirect3DDevice9* Device() const;
  void sendCursorToHost(IDirect3DSurface9* surface, int hotX, int hotY);
  void ReleaseAll();
  bool CanAutoGenMipmaps(D3DFORMAT format) const;
  void Adopt(IDirect3DTexture9* texture);
  void TakeCompressedFormatIfAsked();
  // The busy flag serialises the locks of the loader and render threads.
  void Acquire();
  void ReleaseBusy() { busy_.clear(std::memory_order_release); }
  bool CheckCopy(const char* operation, ITexture* source, int& width, int& height, int dx, int dy,
                 int sx, int sy);
  bool ReadLevel(IDirect3DTexture9* texture, UINT level, int format, void* destination);
  HRESULT ReloadFromFile();
  HRESULT CreateDepthTexture(uint32_t width, uint32_t height);
  bool CreateThroughD3DX(const uint8_t* bytes, uint32_t size, const D3DXIMAGE_INFO& info);
  bool CreateThroughCodec(const uint8_t* bytes, uint32_t size);
  bool FinishFromFile();

  IDirect3DSurface9* renderSurface_ = nullptr;
  IDirect3DSurface9* depthSurface_ = nullptr;
  ID3D9TextureManager* manager_ = nullptr;
  IDirect3DTexture9* texture_ = nullptr;
  ID3D9Device* device_ = nullptr;
  D3DFORMAT d3dFormat_ = D3DFMT_UNKNOWN;
  MemoryKind kind_ = kManaged;
  bool autoMipmap_ = false;
  bool fromFile_ = false;
  bool dds_ = false;
  D3DPOOL loadPool_ = D3DPOOL_MANAGED;
  std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
  std::vector<uint8_t> sourcePixels_;
};

class ID3D9CubeTexture : public ITexture, public ID3D9Object {
 public:
  ID3D9CubeTexture() = default;
  ~ID3D9CubeTexture() override;

  bool InitCubeTexture(ID3D9Device* device, ID3D9TextureManager* manager, uint32_t flags,
                       const char* name, uint32_t edge, D3DFORMAT format,
                       ID3D9Texture::MemoryKind kind);

  // Uploads the current face. The source format names the texel layout:
  // 0 A8B8G8R8, 1 X8B8G8R8, 23 A8, and 8 for three-byte texels (red
  // first). Texels go into the face in its own format (A8R8G8B8,
  // X8R8G8B8, A8B8G8R8, X8B8G8R8 or R8G8B8), three-byte ones with alpha
  // 255.
  bool LoadTexImage(const void* pixels, uint32_t width, uint32_t height, uint32_t depth,
                    int32_t format) override;
  bool LoadTexImageFromDDS(const void* data, uint32_t size) override;
  bool UpdateTexImage(ITexture* source, int sourceLevel, int dx, int dy, int width, int height,
                      int sx, int sy) override;
  bool UpdateTexImage(const void* pixels, int x, int y, int z, int width, int height, int depth,
                      int format) override;
  bool CopyTexImage(int format, int x, int y, int width, int height) override;
  bool CopySubTexImage(int xoffset, int yoffset, int x, int y, int width, int height) override;
  bool GetPixelFromSource(int* format, int* width, int* height, void** pixels) override;
  bool GetTexImage(int format, void* destination, int level) override;
  void SetFilter(int target, int mode) override;
  void SetWrapping(int axis, int mode) override;
  bool Bind() override;
  bool UpdateTexImageColor(ITexture* source, int sourceLevel, int dx, int dy, int width, int height,
                           int sx, int sy, const float* colour, int mode) override;
  bool ReadDepthData(void*, int*, int*, int*) override { return false; }

  void OnLostDevice() override;
  void OnDestroyDevice() override;
  void ReleaseDeviceObjects() override;
  HRESULT OnReset() override;
  HRESULT OnCreate() override;
  HRESULT OnAlloc() override { return D3D_OK; }

  IDirect3DCubeTexture9* GetD3DCubeTexture() const { return cube_; }
  void ForgetManager() {
    manager_ = nullptr;
    Detach();
  }

 private:
  HRESULT Create(D3DPOOL pool);
  void ReleaseCube();

  ID3D9TextureManager* manager_ = nullptr;
  IDirect3DCubeTexture9* cube_ = nullptr;
  ID3D9Device* device_ = nullptr;
  D3DFORMAT d3dFormat_ = D3DFMT_UNKNOWN;
  ID3D9Texture::MemoryKind kind_ = ID3D9Texture::kManaged;
};

}  // namespace orvix::glrender
