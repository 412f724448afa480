/*
 * Keeps the contents of the fake's buffers, queries, declarations and shaders in ordinary memory,
 * so that tests can read back what the code under test handed to Direct3D. Both buffer classes
 * pass Lock and Unlock to a FakeBufferStore, which owns the bytes and applies the lock rules,
 * while the classes themselves add the world's mutex and its injected results. A query is a small
 * state machine driven by Issue and read by GetData. Declarations and shaders keep a copy of their
 * input for as long as they live.
 */
#pragma once
// Vertex and index buffers, queries, vertex declarations and shaders of the
// fake.
#include <cstring>
#include <string>
#include <vector>

#include "support/d3d9_fake/fake_objects.h"

namespace orvix::test::d3d9 {

// The storage and lock rules shared by vertex and index buffers.
class FakeBufferStore {
 public:
  // The bytes start as zeros, and length is the buffer's size from then on.
  FakeBufferStore(UINT length, DWORD usage, D3DPOOL pool)
      : bytes_(length), usage_(usage), pool_(pool) {}
  // The text in what names the buffer and begins each violation message made here. The caller
  // holds the world's mutex.
  HRESULT lock(FakeD3D9World& world, const std::string& what, UINT offset, UINT size, void** data,
               DWORD flags);
  HRESULT unlock(FakeD3D9World& world, const std::string& what);
  // This refers to the live storage, so writes made through a locked pointer show here at once,
  // before the unlock.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  DWORD usage() const { return usage_; }
  D3DPOOL pool() const { return pool_; }

 private:
  std::vector<uint8_t> bytes_;
  DWORD usage_;
  D3DPOOL pool_;
  FakeLockState lockState_;
};

// The FVF code is only kept for GetDesc; it does not affect locking or size.
class FakeVertexBuffer final : public FakeRefObject<IDirect3DVertexBuffer9> {
 public:
  FakeVertexBuffer(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner, UINT length,
                   DWORD usage, DWORD fvf, D3DPOOL pool);
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
  // Direct3D 9 requires resources of the default pool to be released before a device reset; those
  // of other pools survive it.
  bool blocksReset() const override { return store_.pool() == D3DPOOL_DEFAULT; }
  const FakeBufferStore& store() const { return store_; }

 private:
  FakeBufferStore store_;
  DWORD fvf_;
};

// The format decides how the raw bytes are split: 4 bytes an index for D3DFMT_INDEX32, otherwise
// 2.
class FakeIndexBuffer final : public FakeRefObject<IDirect3DIndexBuffer9> {
 public:
  FakeIndexBuffer(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner, UINT length, DWORD usage,
                  D3DFORMAT format, D3DPOOL pool);
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
  bool blocksReset() const override { return store_.pool() == D3DPOOL_DEFAULT; }
  const FakeBufferStore& store() const { return store_; }
  D3DFORMAT format() const { return format_; }
  // A remainder is dropped: 7 bytes of 16-bit indices count as 3.
  UINT indexCount() const {
    return static_cast<UINT>(store_.bytes().size() / (format_ == D3DFMT_INDEX32 ? 4 : 2));
  }
  uint32_t indexAt(UINT position) const;

 private:
  FakeBufferStore store_;
  D3DFORMAT format_;
};

// Goes from idle to begun to ended; an event query may skip the middle step.
class FakeQuery final : public FakeRefObject<IDirect3DQuery9> {
 public:
  FakeQuery(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner, D3DQUERYTYPE type);
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  D3DQUERYTYPE GetType() override { return type_; }
  DWORD GetDataSize() override;
  HRESULT Issue(DWORD issueFlags) override;
  HRESULT GetData(void* data, DWORD size, DWORD getDataFlags) override;

 private:
  D3DQUERYTYPE type_;
  // Set by a begin and cleared by an end, so it is true just between the two.
  bool begun_ = false;
  // True once a result can be read; a new begin clears it.
  bool ended_ = false;
};

// Expects the elements without D3DDECL_END, because GetDeclaration adds the marker itself; one
// left in the list would come out twice.
class FakeVertexDeclaration final : public FakeRefObject<IDirect3DVertexDeclaration9> {
 public:
  FakeVertexDeclaration(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner,
                        std::vector<D3DVERTEXELEMENT9> elements);
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;
  // The elements without the end marker.
  const std::vector<D3DVERTEXELEMENT9>& elements() const { return elements_; }

 private:
  std::vector<D3DVERTEXELEMENT9> elements_;
};

// Vertex and pixel shaders: the byte code as given.
template <typename Interface>
class FakeShader final : public FakeRefObject<Interface> {
 public:
  FakeShader(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner, const char* kind,
             std::vector<DWORD> tokens)
      : FakeRefObject<Interface>(std::move(world), owner, kind), tokens_(std::move(tokens)) {}
  // The this-> is needed because the base class depends on the template parameter, and a bare
  // owner() would not be looked up there.
  HRESULT GetDevice(IDirect3DDevice9** device) override {
    return FakeDeviceGet(this->owner(), device);
  }
  // Sizes are in bytes, not tokens: 5 tokens give 20. With null data only the size is written, so
  // a caller can ask first and allocate after.
  HRESULT GetFunction(void* data, UINT* size) override {
    if (size == nullptr) return D3DERR_INVALIDCALL;
    const UINT bytes = static_cast<UINT>(tokens_.size() * sizeof(DWORD));
    if (data != nullptr) {
      // Too small a buffer is refused before the copy, and *size keeps the caller's value.
      if (*size < bytes) return D3DERR_INVALIDCALL;
      std::memcpy(data, tokens_.data(), bytes);
    }
    *size = bytes;
    return D3D_OK;
  }

 private:
  std::vector<DWORD> tokens_;
};

}  // namespace orvix::test::d3d9
