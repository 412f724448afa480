// The Direct3D 9 array managers: allocation and freeing, the reports, the
// device events, the stream slots and the declaration cache.
#include "arrays/d3d9_array_managers.h"

#include "d3d9_device/d3d9_device.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// Slots 4 and 5 both belong to the fog coordinate, so the eight texture sets take slots 6 to 13.
constexpr int kFogSlot = 4;
constexpr int kFirstTextureSlot = 6;

// The attribute bits a slot serves.
uint32_t SlotBits(int slot) {
  // Plain and blended positions share slot 0, because a vertex has one or the other.
  if (slot == 0) return STREAM_POSITION | STREAM_BLENDED_POSITION;
  if (slot == 1) return STREAM_NORMAL;
  if (slot == 2) return STREAM_COLOR0;
  if (slot == 3) return STREAM_COLOR1;
  if (slot == kFogSlot || slot == kFogSlot + 1) return STREAM_FOGCOORD;
  if (slot >= kFirstTextureSlot && slot < kFirstTextureSlot + 8) {
    // Each texture set owns two bits, from the top down: slot 6 gives 0xC0000000, slot 7 gives
    // 0x30000000 and slot 13 gives 0x00030000.
    return 0xC0000000u >> (2 * (slot - kFirstTextureSlot));
  }
  return 0;
}

}  // namespace

// The reverse of SlotBits for a single attribute; a combination of different attributes has no
// slot and gives -1.
int ID3D9VBManager::SlotOf(uint32_t attribute) {
  if (attribute == STREAM_POSITION || attribute == STREAM_BLENDED_POSITION) return 0;
  if (attribute == STREAM_NORMAL) return 1;
  if (attribute == STREAM_COLOR0) return 2;
  if (attribute == STREAM_COLOR1) return 3;
  if (attribute == STREAM_FOGCOORD) return kFogSlot;
  for (int set = 0; set < 8; ++set) {
    const uint32_t bits = 0xC0000000u >> (2 * set);
    // Either or both bits of one set are accepted: 0x10000000, 0x20000000 and 0x30000000 all give
    // slot 7, while 0xF0000000 spans two sets and fits none. Zero is excluded because it would
    // otherwise match the first set.
    if (attribute != 0 && (attribute & ~bits) == 0) return kFirstTextureSlot + set;
  }
  return -1;
}

ID3D9VBManager::~ID3D9VBManager() {
  ReleaseAll();
  for (auto& entry : declarations_)
    if (entry.second != nullptr) entry.second->Release();
}

IVertexArray* ID3D9VBManager::AllocVertexArray(uint32_t format, BufferUsage usage, uint32_t count) {
  auto* array = new ID3D9VertexArray(usage, count, format, device_);
  // The set owns the array: it is deleted by FreeVertexArray, at the latest when the manager is
  // destroyed.
  arrays_.insert(array);
  return array;
}

void ID3D9VBManager::FreeVertexArray(IVertexArray* array) {
  if (array == nullptr) {
    LogInfo("[d3d9VBManager::FreeVertexArray] Warning: Attempt to free a NULL array.\n");
    return;
  }
  auto* d3dArray = dynamic_cast<ID3D9VertexArray*>(array);
  // Erasing from the set doubles as the ownership test, so an array made elsewhere is left alone
  // and not deleted.
  if (d3dArray == nullptr || arrays_.erase(d3dArray) == 0) return;
  // The slots hold bare pointers, and ApplyStreams would otherwise read the deleted array through
  // them.
  for (IVertexArray*& slot : slots_)
    if (slot == array) slot = nullptr;
  delete d3dArray;
}

// Each free erases its entry, so the loop takes the first element anew every time instead of
// keeping an iterator that would become invalid.
void ID3D9VBManager::ReleaseAll() {
  while (!arrays_.empty()) FreeVertexArray(*arrays_.begin());
}

void ID3D9VBManager::Report(bool withMemory) {
  LogInfo("IVBManager::Vertexarray count = %d.\r\n", static_cast<int>(arrays_.size()));
  if (!withMemory) return;
  uint64_t bytes = 0;
  for (ID3D9VertexArray* array : arrays_) bytes += array->GetSize();
  LogInfo("IVBManager::Vertexarray memory used = %d bytes.\r\n", static_cast<int>(bytes));
}

void ID3D9VBManager::ResetStreams() {
  for (IVertexArray*& slot : slots_) slot = nullptr;
  boundMask_ = 0;
  lastVertexCount_ = 0;
  // Marks the streams for sending, so the next ApplyStreams does not take the old bindings as
  // current.
  streamsDirty_ = true;
}

void ID3D9VBManager::SetStreamSource(IVertexArray* array, uint32_t attribute) {
  const int slot = SlotOf(attribute);
  if (slot < 0) {
    LogInfo("[ID3D9VBManager::SetStreamSource] Illegal vertex attribute 0x%08X\n", attribute);
    return;
  }
  // Only the pointer is stored, without ownership. Setting a plain position replaces a blended
  // one, since both use slot 0.
  slots_[slot] = array;
  if (array == nullptr) {
    boundMask_ &= ~attribute;
  } else {
    boundMask_ |= attribute;
    // This is the count of the array set last, whatever its attribute; clearing a slot leaves it
    // unchanged.
    lastVertexCount_ = array->GetVertexCount();
  }
  streamsDirty_ = true;
}

// The declaration has no element for the fog coordinate, so its slot takes
// no stream number: the later streams keep the numbers the declaration
// gives them.
void ID3D9VBManager::ApplyStreams(IDirect3DDevice9* device, uint32_t mask) {
  if (!streamsDirty_ || device == nullptr) return;
  UINT stream = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slot == kFogSlot || slot == kFogSlot + 1) continue;
    auto* array = dynamic_cast<ID3D9VertexArray*>(slots_[slot]);
    // The stream number advances only for slots that are sent: with a position in slot 0 and a
    // first colour in slot 2, the streams are 0 and 1. This has to match the numbering in
    // BeginAlloc.
    if (array == nullptr || (SlotBits(slot) & mask) == 0) continue;
    // The offset is 0 because every attribute has a buffer of its own, with the array's vertex
    // size as stride.
    device->SetStreamSource(stream++, array->GetD3DBuffer(), 0, array->GetVertexSize());
  }
  // The declaration is changed only when the mask differs from the last one applied.
  if (mask != lastDeclarationMask_) {
    lastDeclarationMask_ = mask;
    if (IDirect3DVertexDeclaration9* declaration = GetVertexDeclaration(mask)) {
      device->SetVertexDeclaration(declaration);
    }
  }
  streamsDirty_ = false;
}

IDirect3DVertexDeclaration9* ID3D9VBManager::GetVertexDeclaration(uint32_t mask) {
  auto found = declarations_.find(mask);
  if (found != declarations_.end()) return found->second;
  IDirect3DDevice9* device = device_ != nullptr ? device_->D3DDevice() : nullptr;
  if (device == nullptr) return nullptr;
  // The array needs room for 15 entries: three for a blended position, one normal, two colours,
  // eight texture sets and the end marker.
  D3DVERTEXELEMENT9 elements[kMaxElements];
  uint32_t count = 0;
  BeginAlloc(mask, elements, &count);
  IDirect3DVertexDeclaration9* declaration = nullptr;
  if (FAILED(device->CreateVertexDeclaration(elements, &declaration))) declaration = nullptr;
  // A failure is cached as null, so the same mask is not tried again until OnDestroyDevice empties
  // the cache. A missing device returns earlier and is not cached.
  declarations_[mask] = declaration;
  return declaration;
}

// Gives each attribute in the mask the next stream number, in slot order. A position, a normal and
// texture set 1 use streams 0, 1 and 2, yet the texture keeps usage index 1.
void ID3D9VBManager::BeginAlloc(uint32_t mask, D3DVERTEXELEMENT9* elements, uint32_t* count) {
  uint32_t used = 0;
  WORD stream = 0;
  uint32_t left = mask;
  auto add = [&](WORD s, WORD offset, BYTE type, BYTE usage, BYTE index) {
    elements[used++] = D3DVERTEXELEMENT9{s, offset, type, D3DDECLMETHOD_DEFAULT, usage, index};
  };
  if (mask & STREAM_POSITION) {
    add(0, 0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
    stream = 1;
    left &= ~uint32_t{STREAM_POSITION};
  } else if (mask & STREAM_BLENDED_POSITION) {
    // Position, weights and indices are interleaved in one stream: 12 bytes, 12 bytes and 4 bytes,
    // 28 in all.
    add(0, 0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
    add(0, 12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_BLENDWEIGHT, 0);
    add(0, 24, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 0);
    stream = 1;
    left &= ~uint32_t{STREAM_BLENDED_POSITION};
  }
  if (mask & STREAM_NORMAL) {
    add(stream++, 0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    left &= ~uint32_t{STREAM_NORMAL};
  }
  if (mask & STREAM_COLOR0) {
    add(stream++, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    left &= ~uint32_t{STREAM_COLOR0};
  }
  if (mask & STREAM_COLOR1) {
    add(stream++, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
    left &= ~uint32_t{STREAM_COLOR1};
  }
  for (int set = 0; set < 8; ++set) {
    const uint32_t upper = 0x80000000u >> (2 * set);
    const uint32_t lower = 0x40000000u >> (2 * set);
    if ((mask & (upper | lower)) == 0) continue;
    // The upper bit counts for two components and the lower for one: for set 1, 0x20000000 is
    // FLOAT2, 0x10000000 is FLOAT1 and 0x30000000 is FLOAT3.
    const BYTE type = (mask & upper) && (mask & lower) ? D3DDECLTYPE_FLOAT3
                      : (mask & upper)                 ? D3DDECLTYPE_FLOAT2
                                                       : D3DDECLTYPE_FLOAT1;
    add(stream++, 0, type, D3DDECLUSAGE_TEXCOORD, static_cast<BYTE>(set));
    left &= ~(upper | lower);
  }
  // Bits without an element remain here, the fog coordinate among them. They are only logged, and
  // the declaration is still made from the rest.
  if (left != 0) {
    LogInfo("ID3D9VBManager::BeginAlloc, unsupported Attribute:0x%08X, Stream:%d\n", mask,
            static_cast<int>(stream));
  }
  // Direct3D finds the end of the list by this marker; it is not included in the count.
  elements[used] = D3DDECL_END();
  *count = used;
}

void ID3D9VBManager::OnLostDevice() {
  for (ID3D9VertexArray* array : arrays_) array->OnLostDevice();
}

void ID3D9VBManager::OnDestroyDevice() {
  // The declarations belong to the device and must be released with it; GetVertexDeclaration makes
  // them again on demand.
  for (auto& entry : declarations_)
    if (entry.second != nullptr) entry.second->Release();
  declarations_.clear();
  lastDeclarationMask_ = 0;
  for (ID3D9VertexArray* array : arrays_) array->OnDestroyDevice();
}

void ID3D9VBManager::ReleaseDeviceObjects() {
  for (ID3D9VertexArray* array : arrays_) array->ReleaseDeviceObjects();
}

HRESULT ID3D9VBManager::OnReset() {
  for (ID3D9VertexArray* array : arrays_) array->OnReset();
  boundMask_ = 0;
  // A device reset loses the bound streams and declaration. With the mask at 0 and the streams
  // dirty, the next ApplyStreams with a nonzero mask sends both again.
  lastDeclarationMask_ = 0;
  lastVertexCount_ = 0;
  streamsDirty_ = true;
  return D3D_OK;
}

HRESULT ID3D9VBManager::OnCreate() {
  for (ID3D9VertexArray* array : arrays_) array->OnCreate();
  return D3D_OK;
}

// ---- index arrays

ID3D9IBManager::~ID3D9IBManager() { ReleaseAll(); }

IIndexArray* ID3D9IBManager::AllocIndexArray(BufferUsage usage, uint32_t count) {
  auto* array = new ID3D9IndexArray(usage, count, device_, false);
  arrays_.insert(array);
  return array;
}

void ID3D9IBManager::FreeIndexArray(IIndexArray* array) {
  if (array == nullptr) {
    LogInfo("[d3d9IBManager::FreeIndexArray] Warning: Attempt to free a NULL array.\n");
    return;
  }
  auto* d3dArray = dynamic_cast<ID3D9IndexArray*>(array);
  // As for vertex arrays, only an array found in this manager's set is deleted; there are no slots
  // to clear here.
  if (d3dArray == nullptr || arrays_.erase(d3dArray) == 0) return;
  delete d3dArray;
}

void ID3D9IBManager::ReleaseAll() {
  while (!arrays_.empty()) FreeIndexArray(*arrays_.begin());
}

void ID3D9IBManager::Report(bool withMemory) {
  LogInfo("IIBManager::IndexArray count=%d.\r\n", static_cast<int>(arrays_.size()));
  if (!withMemory) return;
  uint64_t bytes = 0;
  for (ID3D9IndexArray* array : arrays_) bytes += array->GetSize();
  LogInfo("IIBManager::IndexArray memory used = %d bytes.\r\n", static_cast<int>(bytes));
}

void ID3D9IBManager::OnLostDevice() {
  for (ID3D9IndexArray* array : arrays_) array->OnLostDevice();
}

// Only the arrays are told, since this manager caches no device objects such as declarations
// itself.
void ID3D9IBManager::OnDestroyDevice() {
  for (ID3D9IndexArray* array : arrays_) array->OnDestroyDevice();
}

void ID3D9IBManager::ReleaseDeviceObjects() {
  for (ID3D9IndexArray* array : arrays_) array->ReleaseDeviceObjects();
}

HRESULT ID3D9IBManager::OnReset() {
  for (ID3D9IndexArray* array : arrays_) array->OnReset();
  return D3D_OK;
}

HRESULT ID3D9IBManager::OnCreate() {
  for (ID3D9IndexArray* array : arrays_) array->OnCreate();
  return D3D_OK;
}

}  // namespace orvix::glrender
