#pragma once
// Vertex and index arrays of the Direct3D 9 device: each owns one Direct3D
// buffer whose pool follows the usage (static: managed, made on OnCreate;
// dynamic: default pool, made on OnReset and lost with the device; system
// memory: made at once) and follows the device's events.
#include <cstdint>

#include "d3d9_device/d3d9_object.h"
#include "orvix/glrender/vertex_array.h"

namespace orvix::glrender {

class ID3D9Device;

// The lock flags of a lock mode on an array of the usage.
DWORD D3D9LockFlags(BufferUsage usage, LockMode mode);

class ID3D9VertexArray : public IVertexArray, public ID3D9Object {
 public:
  ID3D9VertexArray(BufferUsage usage, uint32_t count, uint32_t format, ID3D9Device* device);
  ~ID3D9VertexArray() override;

  void* Lock(LockMode mode, uint32_t offset, uint32_t size) override;
  void Unlock() override;
  bool UpdateData(const void* data, uint32_t size) override;
  bool IsLost() override { return lost_; }
  void ClearLost() override { lost_ = false; }

  void OnLostDevice() override;
  void OnDestroyDevice() override;
  void ReleaseDeviceObjects() override;
  HRESULT OnReset() override;
  HRESULT OnCreate() override;
  HRESULT OnAlloc() override;

  IDirect3DVertexBuffer9* GetD3DBuffer() const { return buffer_; }
  BufferUsage GetUsage() const { return usage_; }

 private:
  HRESULT Create(DWORD usage, D3DPOOL pool);
  void ReleaseBuffer();

  IDirect3DVertexBuffer9* buffer_ = nullptr;
  ID3D9Device* device_;
  BufferUsage usage_;
  bool lost_ = false;
};

class ID3D9IndexArray : public IIndexArray, public ID3D9Object {
 public:
  ID3D9IndexArray(BufferUsage usage, uint32_t count, ID3D9Device* device, bool wide);
  ~ID3D9IndexArray() override;

  uint32_t GetIndexCount() override { return count_; }
  uint16_t* Lock(LockMode mode, uint32_t offset, uint32_t size) override;
  void Unlock() override;
  bool UpdateData(const void* data, uint32_t bytes) override;
  // SetIndices with the buffer; on success the array is clean.
  bool Bind() override;
  bool IsLost() override { return lost_; }
  void ClearLost() override { lost_ = false; }

  void OnLostDevice() override;
  void OnDestroyDevice() override;
  void ReleaseDeviceObjects() override;
  HRESULT OnReset() override;
  HRESULT OnCreate() override;
  HRESULT OnAlloc() override;

  IDirect3DIndexBuffer9* GetD3DBuffer() const { return buffer_; }

 private:
  HRESULT Create(DWORD usage, D3DPOOL pool);
  void ReleaseBuffer();
  uint32_t Length() const { return count_ * (wide_ ? 4 : 2); }

  ID3D9Device* device_;
  IDirect3DIndexBuffer9* buffer_ = nullptr;
  bool wide_;
  BufferUsage usage_;
  uint32_t count_;
  bool lost_ = false;
};

}  // namespace orvix::glrender
