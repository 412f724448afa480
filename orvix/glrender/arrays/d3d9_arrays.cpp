// The Direct3D 9 vertex and index arrays: buffer creation by usage, the
// device events, locks with flags by usage and mode, and data updates.
#include "arrays/d3d9_arrays.h"

#include <cstring>

#include "d3d9_device/d3d9_device.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// Each array wraps one Direct3D buffer, and its usage decides which handler makes it: OnCreate for
// static, OnReset for dynamic, OnAlloc for system memory. These handlers return D3D_OK at once for
// other usages, so callers can send the events without checking the usage. Creation goes through
// Create, which drops the old buffer first, so a recreated buffer has lost its former contents.
// Dynamic arrays give up their buffer in OnLostDevice and stay marked lost until ClearLost, even
// after OnReset has made a new one.
constexpr DWORD kDynamicUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;

const char* TrueFalse(bool value) { return value ? "true" : "false"; }

}  // namespace

// Direct3D refuses D3DLOCK_DISCARD and D3DLOCK_NOOVERWRITE on buffers that
// are not dynamic: those lock with no flags.
DWORD D3D9LockFlags(BufferUsage usage, LockMode mode) {
  // A dynamic array has a write-only buffer, so a read-only lock on it gets no flag, while static
  // and system-memory arrays do get D3DLOCK_READONLY. LOCK_DISCARD on a static array yields 0, so
  // its old contents stay.
  const bool dynamic = usage == BUFFER_DYNAMIC;
  if (dynamic && mode == LOCK_DISCARD) return D3DLOCK_DISCARD;
  if (dynamic && mode == LOCK_NO_OVERWRITE) return D3DLOCK_NOOVERWRITE;
  if (!dynamic && mode == LOCK_READ_ONLY) return D3DLOCK_READONLY;
  return 0;
}

// ---- vertex arrays

ID3D9VertexArray::ID3D9VertexArray(BufferUsage usage, uint32_t count, uint32_t format,
                                   ID3D9Device* device)
    : IVertexArray(nullptr, format, 0, VertexSizeOf(format) * count),
      device_(device),
      usage_(usage) {
  // At most one creation runs here, because the two calls below act only on static and dynamic
  // arrays. A failure is logged and leaves an array with a null buffer_, on which Lock and
  // UpdateData fail.
  if (usage_ == BUFFER_SYSTEM_MEMORY && FAILED(Create(0, D3DPOOL_SYSTEMMEM))) {
    LogInfo("[ID3D9VertexArray::OnAlloc] VB creating failed.\n");
  }
  OnCreate();
  OnReset();
}

ID3D9VertexArray::~ID3D9VertexArray() { ReleaseBuffer(); }

HRESULT ID3D9VertexArray::Create(DWORD usage, D3DPOOL pool) {
  IDirect3DDevice9* device = device_ != nullptr ? device_->D3DDevice() : nullptr;
  // These checks come before ReleaseBuffer, so an invalid call leaves the present buffer in place.
  // Past them the old buffer is gone, and a failed CreateVertexBuffer leaves the array with none.
  if (device == nullptr || size_ == 0) return D3DERR_INVALIDCALL;
  ReleaseBuffer();
  const HRESULT result = device->CreateVertexBuffer(size_, usage, 0, pool, &buffer_, nullptr);
  if (FAILED(result)) buffer_ = nullptr;
  return result;
}

void ID3D9VertexArray::ReleaseBuffer() {
  if (buffer_ != nullptr) buffer_->Release();
  buffer_ = nullptr;
}

HRESULT ID3D9VertexArray::OnCreate() {
  if (usage_ != BUFFER_STATIC) return D3D_OK;
  const HRESULT result = Create(0, D3DPOOL_MANAGED);
  if (FAILED(result)) {
    LogInfo(
        "[ID3D9VertexArray::OnCreate] VB creating failed.Count=%d,VertexSize=%d,hr=0x%08X,"
        "IsLost=%s\n",
        static_cast<int>(vertexCount_), static_cast<int>(vertexSize_),
        static_cast<unsigned>(result), TrueFalse(lost_));
  }
  return result;
}

HRESULT ID3D9VertexArray::OnReset() {
  if (usage_ != BUFFER_DYNAMIC) return D3D_OK;
  const HRESULT result = Create(kDynamicUsage, D3DPOOL_DEFAULT);
  if (FAILED(result)) {
    LogInfo(
        "[ID3D9VertexArray::OnReset] VB creating failed.Count=%d,VertexSize=%d,hr=0x%08X,"
        "IsLost=%s\n",
        static_cast<int>(vertexCount_), static_cast<int>(vertexSize_),
        static_cast<unsigned>(result), TrueFalse(lost_));
  }
  return result;
}

HRESULT ID3D9VertexArray::OnAlloc() {
  if (usage_ != BUFFER_SYSTEM_MEMORY) return D3D_OK;
  const HRESULT result = Create(0, D3DPOOL_SYSTEMMEM);
  if (FAILED(result)) LogInfo("[ID3D9VertexArray::OnAlloc] VB creating failed.\n");
  return result;
}

void ID3D9VertexArray::OnLostDevice() {
  // Direct3D 9 refuses to reset a device while default-pool resources are alive, so the dynamic
  // buffer has to go before the reset. Managed and system-memory buffers survive it and are kept.
  if (usage_ != BUFFER_DYNAMIC) return;
  lost_ = true;
  ReleaseBuffer();
}

void ID3D9VertexArray::OnDestroyDevice() { ReleaseBuffer(); }
void ID3D9VertexArray::ReleaseDeviceObjects() { ReleaseBuffer(); }

void* ID3D9VertexArray::Lock(LockMode mode, uint32_t offset, uint32_t size) {
  if (buffer_ == nullptr) {
    LogInfo("D3DVertexBuffer is NULL,m_bLost = %s \n", TrueFalse(lost_));
    return nullptr;
  }
  void* data = nullptr;
  if (FAILED(buffer_->Lock(offset, size, &data, D3D9LockFlags(usage_, mode)))) return nullptr;
  return data;
}

void ID3D9VertexArray::Unlock() {
  if (buffer_ != nullptr) buffer_->Unlock();
}

bool ID3D9VertexArray::UpdateData(const void* data, uint32_t size) {
  if (buffer_ == nullptr) {
    LogInfo("D3DVertexBuffer is NULL,m_bLost = %s \n", TrueFalse(lost_));
    return false;
  }
  // With size_ at 1200 and 1500 bytes offered, the first 1200 are copied and the call still
  // returns true.
  if (size > size_) {
    LogInfo(
        "[IVertexArray::UpdateData] **Warning: Data exceeds bounds of the vertex array and "
        "will be truncated.\n");
    size = size_;
  }
  void* target = nullptr;
  // Discarding lets the driver hand out fresh memory instead of waiting for draws that still read
  // the old. Bytes the copy does not cover are then undefined, so a dynamic array must be given
  // all the data it will draw, not just a changed part.
  const DWORD flags = usage_ == BUFFER_DYNAMIC ? D3DLOCK_DISCARD : 0;
  if (FAILED(buffer_->Lock(0, 0, &target, flags)) && FAILED(buffer_->Lock(0, 0, &target, 0))) {
    return false;
  }
  if (data != nullptr && size != 0) std::memcpy(target, data, size);
  buffer_->Unlock();
  return true;
}

// ---- index arrays

ID3D9IndexArray::ID3D9IndexArray(BufferUsage usage, uint32_t count, ID3D9Device* device, bool wide)
    : IIndexArray(nullptr, 0, count * 2),
      device_(device),
      wide_(wide),
      usage_(usage),
      count_(count) {
  // Each handler acts on one usage, so a single call of the three makes the buffer. Virtual calls
  // in a constructor stay in this class; an override in a derived class would not run.
  OnCreate();
  OnReset();
  OnAlloc();
}

ID3D9IndexArray::~ID3D9IndexArray() { ReleaseBuffer(); }

HRESULT ID3D9IndexArray::Create(DWORD usage, D3DPOOL pool) {
  IDirect3DDevice9* device = device_ != nullptr ? device_->D3DDevice() : nullptr;
  if (device == nullptr || count_ == 0) return D3DERR_INVALIDCALL;
  ReleaseBuffer();
  // The length is in bytes and follows the index width: 300 indices take 600 bytes as 16-bit and
  // 1200 as 32-bit.
  const HRESULT result = device->CreateIndexBuffer(
      Length(), usage, wide_ ? D3DFMT_INDEX32 : D3DFMT_INDEX16, pool, &buffer_, nullptr);
  if (FAILED(result)) buffer_ = nullptr;
  return result;
}

void ID3D9IndexArray::ReleaseBuffer() {
  if (buffer_ != nullptr) buffer_->Release();
  buffer_ = nullptr;
}

HRESULT ID3D9IndexArray::OnCreate() {
  if (usage_ != BUFFER_STATIC) return D3D_OK;
  const HRESULT result = Create(0, D3DPOOL_MANAGED);
  if (FAILED(result)) LogInfo("[ID3D9IndexArray::OnCreate] IB creating failed.\n");
  return result;
}

HRESULT ID3D9IndexArray::OnReset() {
  if (usage_ != BUFFER_DYNAMIC) return D3D_OK;
  const HRESULT result = Create(kDynamicUsage, D3DPOOL_DEFAULT);
  if (FAILED(result)) {
    LogInfo("[ID3D9IndexArray::OnReset] IB creating failed. count=%d, hr=0x%08x\n",
            static_cast<int>(count_), static_cast<unsigned>(result));
  }
  return result;
}

HRESULT ID3D9IndexArray::OnAlloc() {
  if (usage_ != BUFFER_SYSTEM_MEMORY) return D3D_OK;
  const HRESULT result = Create(0, D3DPOOL_SYSTEMMEM);
  if (FAILED(result)) LogInfo("[ID3D9IndexArray::OnAlloc] IB creating failed.\n");
  return result;
}

void ID3D9IndexArray::OnLostDevice() {
  if (usage_ != BUFFER_DYNAMIC) return;
  lost_ = true;
  dirty_ = true;
  ReleaseBuffer();
}

void ID3D9IndexArray::OnDestroyDevice() {
  // Only static buffers go here; dynamic ones go in OnLostDevice and system-memory ones in
  // ReleaseDeviceObjects. The destructor releases whatever is left.
  if (usage_ == BUFFER_STATIC) ReleaseBuffer();
}

void ID3D9IndexArray::ReleaseDeviceObjects() {
  if (usage_ == BUFFER_SYSTEM_MEMORY) ReleaseBuffer();
}

uint16_t* ID3D9IndexArray::Lock(LockMode mode, uint32_t offset, uint32_t size) {
  if (buffer_ == nullptr) return nullptr;
  void* data = nullptr;
  // The offset and size are bytes, although the result points to 16-bit units. On a wide array the
  // caller has to treat the memory as 32-bit indices.
  if (FAILED(buffer_->Lock(offset, size, &data, D3D9LockFlags(usage_, mode)))) return nullptr;
  return static_cast<uint16_t*>(data);
}

void ID3D9IndexArray::Unlock() {
  if (buffer_ != nullptr) buffer_->Unlock();
}

bool ID3D9IndexArray::UpdateData(const void* data, uint32_t bytes) {
  if (buffer_ == nullptr) return false;
  if (bytes > Length()) {
    LogInfo(
        "[IIndexArray::UpdateData] **Warning: Data exceeds bounds of the index array and "
        "will be truncated.\n");
    bytes = Length();
  }
  void* target = nullptr;
  const DWORD flags = usage_ == BUFFER_DYNAMIC ? D3DLOCK_DISCARD : 0;
  if (FAILED(buffer_->Lock(0, 0, &target, flags))) return false;
  if (data != nullptr && bytes != 0) std::memcpy(target, data, bytes);
  buffer_->Unlock();
  dirty_ = true;
  return true;
}

bool ID3D9IndexArray::Bind() {
  IDirect3DDevice9* device = device_ != nullptr ? device_->D3DDevice() : nullptr;
  // A failed bind leaves dirty_ untouched, so an array marked by UpdateData or OnLostDevice keeps
  // its mark until SetIndices succeeds.
  if (device == nullptr || buffer_ == nullptr || FAILED(device->SetIndices(buffer_))) return false;
  dirty_ = false;
  return true;
}

}  // namespace orvix::glrender
