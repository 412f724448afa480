#pragma once
// The device's resources: the reference-counted base that ties each to its
// device, surfaces, vertex and index buffers and vertex declarations.
#include <GL/gl.h>

#include <atomic>
#include <functional>
#include <vector>

#include "format_table.h"
#include "platform/d3d9/d3d9.h"

namespace platform::d3d9::gl {

class Device;
class TextureStore;

// What every object of a device keeps: its device (null once the device is
// gone, when the object keeps only what lives in memory) and its pool.
class DeviceChild {
 public:
  // identity: the object's interface pointer, by which the device knows
  // it without dereferencing what a caller hands in.
  DeviceChild(Device* device, D3DPOOL pool, const void* identity);
  virtual ~DeviceChild();
  DeviceChild(const DeviceChild&) = delete;
  DeviceChild& operator=(const DeviceChild&) = delete;
  Device* device() const { return device_; }
  D3DPOOL pool() const { return pool_; }
  const void* identity() const { return identity_; }
  // The device goes: free the GL objects (its context is current).
  virtual void releaseGL() = 0;
  // The object goes: its GL objects are freed on the context's thread,
  // now or at that thread's next entry.
  void releaseGLLater();
  // Hands the GL names over to a closure that deletes them (the object
  // keeps none).
  virtual std::function<void()> takeGLNames() = 0;
  // The device goes; its GL objects are freed when its context is current
  // here (freeGL), else with the context.
  void detach(bool freeGL) {
    if (freeGL)
      releaseGL();
    else
      takeGLNames();
    device_ = nullptr;
  }

 protected:
  Device* device_;
  D3DPOOL pool_;
  const void* identity_;
};

// COM reference counting over an interface; the object goes at 0.
template <class Interface>
class Counted : public Interface {
 public:
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  std::atomic<ULONG> references_{1};
};

// Texture levels that are no target are TextureLevel surfaces: they lock
// through their texture.
enum class SurfaceKind { RenderTarget, DepthStencil, Offscreen, TextureLevel };

class Surface final : public Counted<IDirect3DSurface9>, public DeviceChild {
 public:
  Surface(Device* device, SurfaceKind kind, const FormatInfo& format, UINT width, UINT height,
          D3DPOOL pool, int samples, DWORD quality, bool lockable);
  // A level (of a face) of a texture; holds a reference to the texture.
  Surface(Device* device, TextureStore* texture, IUnknown* textureReference, UINT face, UINT level);
  ~Surface() override;
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;
  void releaseGL() override;
  std::function<void()> takeGLNames() override;

  // Makes the GL storage; false when GL refuses it.
  bool createGL();
  SurfaceKind kind() const { return kind_; }
  const FormatInfo& format() const { return *format_; }
  UINT width() const { return width_; }
  UINT height() const { return height_; }
  int samples() const { return samples_; }
  // The renderbuffer, and a single-sampled one that a multisampled
  // surface resolves into.
  GLuint renderbuffer() const { return renderbuffer_; }
  GLuint resolveRenderbuffer() const { return resolve_; }
  std::vector<uint8_t>& memory() { return memory_; }
  // Attaches the surface's storage (renderbuffer or texture level) to the
  // bound framebuffer.
  void attach(GLenum framebuffer, GLenum attachment) const;
  TextureStore* texture() const { return texture_; }
  UINT face() const { return face_; }
  UINT level() const { return level_; }
  unsigned pitch() const { return RowPitch(*format_, width_); }

 private:
  SurfaceKind kind_;
  const FormatInfo* format_;
  UINT width_;
  UINT height_;
  int samples_;
  DWORD quality_;
  bool lockable_;
  bool locked_ = false;
  GLuint renderbuffer_ = 0;
  GLuint resolve_ = 0;
  std::vector<uint8_t> memory_;  // system-memory surfaces
  TextureStore* texture_ = nullptr;
  IUnknown* textureReference_ = nullptr;
  UINT face_ = 0;
  UINT level_ = 0;
};

// A vertex or index buffer: the GL buffer and a copy in memory, which
// READONLY locks read and the range checks of draws look into.
template <class Interface, class Desc>
class Buffer final : public Counted<Interface>, public DeviceChild {
 public:
  Buffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD fvf);
  ~Buffer() override;
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  D3DRESOURCETYPE GetType() override;
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(Desc* desc) override;
  void releaseGL() override;
  std::function<void()> takeGLNames() override;

  bool createGL();
  GLuint buffer() const { return buffer_; }
  UINT length() const { return static_cast<UINT>(memory_.size()); }
  D3DFORMAT format() const { return format_; }
  const uint8_t* data() const { return memory_.data(); }
  // Sends what the last locks changed to GL.
  void upload();

 private:
  DWORD usage_;
  D3DFORMAT format_;
  DWORD fvf_;
  GLuint buffer_ = 0;
  std::vector<uint8_t> memory_;
  bool locked_ = false;
  bool discard_ = false;
  UINT dirtyBegin_ = 0;
  UINT dirtyEnd_ = 0;
};

using VertexBuffer = Buffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
using IndexBuffer = Buffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

class VertexDeclaration final : public Counted<IDirect3DVertexDeclaration9>, public DeviceChild {
 public:
  VertexDeclaration(Device* device, std::vector<D3DVERTEXELEMENT9> elements);
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;
  void releaseGL() override {}
  std::function<void()> takeGLNames() override {
    return [] {};
  }
  // Without the end marker.
  const std::vector<D3DVERTEXELEMENT9>& elements() const { return elements_; }
  bool pretransformed() const;
  bool has(BYTE usage, BYTE index) const;

 private:
  std::vector<D3DVERTEXELEMENT9> elements_;
};

// GetDevice of a device's object: the device with a reference added, or
// D3DERR_INVALIDCALL once the device is gone.
HRESULT HandOutDevice(Device* device, IDirect3DDevice9** out);

// The attribute location of a declaration's usage and index in the program
// interface; -1 for one that no program reads.
int AttributeLocation(BYTE usage, BYTE index);

}  // namespace platform::d3d9::gl
