#pragma once
// The Direct3D 9 device's array managers. The vertex manager also keeps
// the arrays bound per stream slot and a cache of vertex declarations, one
// per stream mask; both forward the device's events to every array.
#include <cstdint>
#include <map>
#include <set>

#include "arrays/d3d9_arrays.h"
#include "d3d9_device/d3d9_streams.h"

namespace orvix::glrender {

class ID3D9Device;

class ID3D9VBManager : public D3D9Streams, public ID3D9Object {
 public:
  static constexpr int kSlots = 16;
  // The slot of a single attribute (0x1 and 0x20 share slot 0, 0x10 is
  // slot 4, texture set n slot 6 + n); -1 for anything else.
  static int SlotOf(uint32_t attribute);

  explicit ID3D9VBManager(ID3D9Device* device) : device_(device) {}
  ~ID3D9VBManager() override;
  ID3D9VBManager(const ID3D9VBManager&) = delete;
  ID3D9VBManager& operator=(const ID3D9VBManager&) = delete;

  IVertexArray* AllocVertexArray(uint32_t format, BufferUsage usage, uint32_t count);
  void FreeVertexArray(IVertexArray* array);
  void ReleaseAll();
  void Reset() { ReleaseAll(); }
  void Report(bool withMemory);
  size_t arrayCount() const { return arrays_.size(); }

  // The streams of the next draw.
  void ResetStreams() override;
  void SetStreamSource(IVertexArray* array, uint32_t attribute) override;
  uint32_t BoundMask() const override { return boundMask_; }
  uint32_t LastVertexCount() const override { return lastVertexCount_; }
  // Binds the arrays whose slots the mask meets, numbered as the mask's
  // declaration numbers its streams, and sets that declaration.
  void ApplyStreams(IDirect3DDevice9* device, uint32_t mask) override;
  // The cached declaration of the mask, made on first use; null when it
  // cannot be made.
  IDirect3DVertexDeclaration9* GetVertexDeclaration(uint32_t mask);
  // The elements of the mask's declaration, closed by D3DDECL_END;
  // `count` receives the number before the closing one. `elements` holds
  // at least kMaxElements.
  static constexpr int kMaxElements = 16;
  static void BeginAlloc(uint32_t mask, D3DVERTEXELEMENT9* elements, uint32_t* count);

  void OnLostDevice() override;
  void OnDestroyDevice() override;
  void ReleaseDeviceObjects() override;
  HRESULT OnReset() override;
  HRESULT OnCreate() override;
  HRESULT OnAlloc() override { return D3D_OK; }

 private:
  ID3D9Device* device_;
  std::set<ID3D9VertexArray*> arrays_;
  std::map<uint32_t, IDirect3DVertexDeclaration9*> declarations_;
  IVertexArray* slots_[kSlots] = {};
  bool streamsDirty_ = true;
  uint32_t boundMask_ = 0;
  uint32_t lastDeclarationMask_ = 0;
  uint32_t lastVertexCount_ = 0;
};

class ID3D9IBManager : public ID3D9Object {
 public:
  explicit ID3D9IBManager(ID3D9Device* device) : device_(device) {}
  ~ID3D9IBManager() override;
  ID3D9IBManager(const ID3D9IBManager&) = delete;
  ID3D9IBManager& operator=(const ID3D9IBManager&) = delete;

  IIndexArray* AllocIndexArray(BufferUsage usage, uint32_t count);
  void FreeIndexArray(IIndexArray* array);
  void ReleaseAll();
  void Reset() { ReleaseAll(); }
  void Report(bool withMemory);
  size_t arrayCount() const { return arrays_.size(); }

  void OnLostDevice() override;
  void OnDestroyDevice() override;
  void ReleaseDeviceObjects() override;
  HRESULT OnReset() override;
  HRESULT OnCreate() override;
  HRESULT OnAlloc() override { return D3D_OK; }

 private:
  ID3D9Device* device_;
  std::set<ID3D9IndexArray*> arrays_;
};

}  // namespace orvix::glrender
