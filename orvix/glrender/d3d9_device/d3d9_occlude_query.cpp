// Occlusion queries on the Direct3D 9 device: begin, end, a waiting and a
// single look at the answer, and the device's loss.
#include "d3d9_occlude_query.h"

#include <thread>

#include "d3d9_device.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

ID3D9OccludeQuery::ID3D9OccludeQuery(ID3D9Device* device)
    : IHardwareOccludeQuery(device), d3dDevice_(device) {}

ID3D9OccludeQuery::~ID3D9OccludeQuery() {
  if (query_ != nullptr) query_->Release();
}

// The lost query is released before its replacement is made.
void ID3D9OccludeQuery::Recreate() {
  if (query_ != nullptr) query_->Release();
  query_ = nullptr;
  IDirect3DDevice9* device = d3dDevice_->D3DDevice();
  if (device == nullptr || FAILED(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, &query_))) {
    query_ = nullptr;
  }
}

void ID3D9OccludeQuery::Begin() {
  if (query_ == nullptr) Recreate();
  pixels_ = kUnknownPixels;
  if (query_ == nullptr) {
    pending_ = false;
    return;
  }
  query_->Issue(D3DISSUE_BEGIN);
  pending_ = true;
}

void ID3D9OccludeQuery::End() {
  if (query_ != nullptr) query_->Issue(D3DISSUE_END);
}

// The wait ends on an answer, on a device loss, on any other failure and
// after kResultWaitMs without an answer; the last two count as visible.
bool ID3D9OccludeQuery::GetResult(uint32_t* pixelsOut) {
  if (pending_ && query_ != nullptr) {
    const uint32_t start = d3dDevice_->Tick();
    for (;;) {
      DWORD count = 0;
      const HRESULT result = query_->GetData(&count, sizeof count, D3DGETDATA_FLUSH);
      if (result == S_OK) {
        pixels_ = count;
        break;
      }
      if (result == D3DERR_DEVICELOST) {
        pixels_ = kLostPixels;
        Recreate();
        break;
      }
      if (result != S_FALSE) {
        pixels_ = kUnknownPixels;
        LogInfo("[ID3D9OccludeQuery::GetResult] GetData failed, hr = 0x%08X: counted as visible\n",
                static_cast<unsigned>(result));
        break;
      }
      if (d3dDevice_->Tick() - start >= kResultWaitMs) {
        pixels_ = kUnknownPixels;
        LogInfo("[ID3D9OccludeQuery::GetResult] no answer after %u ms: counted as visible\n",
                kResultWaitMs);
        break;
      }
      std::this_thread::yield();
    }
    pending_ = false;
  }
  if (pixelsOut != nullptr) *pixelsOut = pixels_;
  return true;
}

bool ID3D9OccludeQuery::Poll(uint32_t* pixelsOut) {
  if (pending_ && query_ != nullptr) {
    DWORD count = kUnknownPixels;
    const HRESULT result = query_->GetData(&count, sizeof count, 0);
    if (FAILED(result)) {
      pixels_ = kUnknownPixels;
      if (result == D3DERR_DEVICELOST) Recreate();
      return true;
    }
    pixels_ = count;
    pending_ = false;
  }
  if (pixelsOut != nullptr) *pixelsOut = pixels_;
  return pending_;
}

void ID3D9OccludeQuery::OnLostDevice() {
  if (query_ != nullptr) query_->Release();
  query_ = nullptr;
  pending_ = false;
  pixels_ = kUnknownPixels;
}

}  // namespace orvix::glrender
