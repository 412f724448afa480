// Vertex and index buffers, queries and vertex declarations of the fake.
#include "support/d3d9_fake/fake_buffers.h"

namespace orvix::test::d3d9 {

// The lock state is entered last, after every check, so a call refused here never becomes a held
// lock and leaves *data unwritten.
HRESULT FakeBufferStore::lock(FakeD3D9World& world, const std::string& what, UINT offset, UINT size,
                              void** data, DWORD flags) {
  if (data == nullptr) {
    world.violation(what + ": lock without a result pointer");
    return D3DERR_INVALIDCALL;
  }
  if (HRESULT refused = lockState_.checkNotLocked(world, what); FAILED(refused)) return refused;
  // Offset 0 with size 0 asks for the whole buffer: on 64 bytes, size becomes 64. With another
  // offset a size of 0 stays an empty range, so offset 16 passes and yields a pointer to byte 16.
  if (offset == 0 && size == 0) size = static_cast<UINT>(bytes_.size());
  // The sum is made in 64 bits: offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in a UINT and
  // pass as a range inside the buffer.
  if (uint64_t{offset} + size > bytes_.size()) {
    world.violation(what + ": lock range past the end");
    return D3DERR_INVALIDCALL;
  }
  const bool dynamic = (usage_ & D3DUSAGE_DYNAMIC) != 0;
  // Direct3D 9 allows these two flags only on buffers made with D3DUSAGE_DYNAMIC; either flag
  // alone is enough for the refusal.
  if ((flags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE)) && !dynamic) {
    world.violation(what +
                    ": D3DLOCK_DISCARD or D3DLOCK_NOOVERWRITE on a buffer that is not dynamic");
    return D3DERR_INVALIDCALL;
  }
  *data = bytes_.data() + offset;
  // The pointer goes straight into bytes_, so the vector must not be resized while the lock is
  // held.
  lockState_.enter(bytes_, flags);
  return D3D_OK;
}

HRESULT FakeBufferStore::unlock(FakeD3D9World& world, const std::string& what) {
  return lockState_.leave(world, what, bytes_);
}

// ---- vertex buffers

FakeVertexBuffer::FakeVertexBuffer(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner,
                                   UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : FakeRefObject(std::move(world), owner, "VertexBuffer"),
      store_(length, usage, pool),
      fvf_(fvf) {}

HRESULT FakeVertexBuffer::GetDevice(IDirect3DDevice9** device) {
  return FakeDeviceGet(owner(), device);
}

// Here enter runs before the store: a result injected there is returned at once, with the buffer
// not locked and *data not written.
HRESULT FakeVertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  const std::string what = "VertexBuffer #" + std::to_string(fakeId());
  if (auto injected = world_->enter("Lock", FakeArgs(what, offset, size, flags))) return *injected;
  return store_.lock(*world_, what, offset, size, data, flags);
}

// An injected result returns before the store is asked, so a lock held at that moment stays held.
HRESULT FakeVertexBuffer::Unlock() {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  const std::string what = "VertexBuffer #" + std::to_string(fakeId());
  if (auto injected = world_->enter("Unlock", what)) return *injected;
  return store_.unlock(*world_, what);
}

HRESULT FakeVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  *desc = D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA,
                               D3DRTYPE_VERTEXBUFFER,
                               store_.usage(),
                               store_.pool(),
                               static_cast<UINT>(store_.bytes().size()),
                               fvf_};
  return D3D_OK;
}

// ---- index buffers

FakeIndexBuffer::FakeIndexBuffer(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner,
                                 UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : FakeRefObject(std::move(world), owner, "IndexBuffer"),
      store_(length, usage, pool),
      format_(format) {}

HRESULT FakeIndexBuffer::GetDevice(IDirect3DDevice9** device) {
  return FakeDeviceGet(owner(), device);
}

// Offset and size count bytes, not indices: index 3 of a 16-bit buffer begins at offset 6.
HRESULT FakeIndexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  const std::string what = "IndexBuffer #" + std::to_string(fakeId());
  if (auto injected = world_->enter("Lock", FakeArgs(what, offset, size, flags))) return *injected;
  return store_.lock(*world_, what, offset, size, data, flags);
}

HRESULT FakeIndexBuffer::Unlock() {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  const std::string what = "IndexBuffer #" + std::to_string(fakeId());
  if (auto injected = world_->enter("Unlock", what)) return *injected;
  return store_.unlock(*world_, what);
}

HRESULT FakeIndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  *desc = D3DINDEXBUFFER_DESC{format_, D3DRTYPE_INDEXBUFFER, store_.usage(), store_.pool(),
                              static_cast<UINT>(store_.bytes().size())};
  return D3D_OK;
}

// Gives 16-bit indices widened to 32 bits, so callers need not know the format. The position must
// be below indexCount().
uint32_t FakeIndexBuffer::indexAt(UINT position) const {
  if (format_ == D3DFMT_INDEX32) {
    uint32_t value;
    // Position 3 reads bytes 12 to 15. The product is made in 64 bits, as 0x40000000 times 4 would
    // be 0 in a UINT.
    std::memcpy(&value, store_.bytes().data() + uint64_t{position} * 4, 4);
    return value;
  }
  uint16_t value;
  std::memcpy(&value, store_.bytes().data() + uint64_t{position} * 2, 2);
  return value;
}

// ---- queries

FakeQuery::FakeQuery(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner, D3DQUERYTYPE type)
    : FakeRefObject(std::move(world), owner, "Query"), type_(type) {}

HRESULT FakeQuery::GetDevice(IDirect3DDevice9** device) { return FakeDeviceGet(owner(), device); }

// BOOL and DWORD are both 4 bytes, which GetData relies on when it copies one DWORD for either
// kind.
DWORD FakeQuery::GetDataSize() {
  return type_ == D3DQUERYTYPE_EVENT ? sizeof(BOOL) : sizeof(DWORD);
}

HRESULT FakeQuery::Issue(DWORD issueFlags) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  if (auto injected = world_->enter("Issue", FakeArgs(FakeObjectName(this), issueFlags))) {
    return *injected;
  }
  if (issueFlags == D3DISSUE_BEGIN) {
    // A new begin drops the earlier result: GetData answers S_FALSE until the next end.
    begun_ = true;
    ended_ = false;
    return D3D_OK;
  }
  // Flags of 0, or begin and end together, are refused with the state unchanged.
  if (issueFlags != D3DISSUE_END) return D3DERR_INVALIDCALL;
  // An event query may be ended without a begin. An end clears begun_, so a second end of an
  // occlusion query needs a new begin, while the first end's result stays readable.
  if (type_ == D3DQUERYTYPE_OCCLUSION && !begun_) {
    world_->violation("Query #" + std::to_string(fakeId()) + ": ended without a begin");
    return D3DERR_INVALIDCALL;
  }
  begun_ = false;
  ended_ = true;
  return D3D_OK;
}

HRESULT FakeQuery::GetData(void* data, DWORD size, DWORD getDataFlags) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  if (auto injected =
          world_->enter("GetData", FakeArgs(FakeObjectName(this), size, getDataFlags))) {
    return *injected;
  }
  // This comes before the argument checks, so a query still running answers S_FALSE even for a
  // buffer that is too small.
  if (!ended_) return S_FALSE;
  // Without a place for the answer the call is a plain poll: S_OK says that the query has ended.
  if (data == nullptr || size == 0) return S_OK;
  if (size < GetDataSize()) return D3DERR_INVALIDCALL;
  // The pixel count is read now and not at Issue, so a SetOcclusionResult made after the end still
  // shows.
  const DWORD answer = type_ == D3DQUERYTYPE_OCCLUSION ? world_->occlusionResult : TRUE;
  std::memcpy(data, &answer, sizeof answer);
  return S_OK;
}

// ---- vertex declarations

FakeVertexDeclaration::FakeVertexDeclaration(std::shared_ptr<FakeD3D9World> world,
                                             FakeDevice* owner,
                                             std::vector<D3DVERTEXELEMENT9> elements)
    : FakeRefObject(std::move(world), owner, "VertexDeclaration"), elements_(std::move(elements)) {}

HRESULT FakeVertexDeclaration::GetDevice(IDirect3DDevice9** device) {
  return FakeDeviceGet(owner(), device);
}

HRESULT FakeVertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) {
  if (count == nullptr) return D3DERR_INVALIDCALL;
  // The count includes the end marker: two stored elements need room for three.
  const UINT needed = static_cast<UINT>(elements_.size() + 1);
  if (elements != nullptr) {
    // A refusal leaves both the array and *count as they were; a null array skips this and only
    // asks for the count.
    if (*count < needed) return D3DERR_INVALIDCALL;
    std::copy(elements_.begin(), elements_.end(), elements);
    elements[elements_.size()] = D3DDECL_END();
  }
  *count = needed;
  return D3D_OK;
}

}  // namespace orvix::test::d3d9
