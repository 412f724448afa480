#pragma once
// Reference counting of the fake's objects, and the texel storage of one
// level with the lock rules checked on it.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "support/d3d9_fake/fake_formats.h"
#include "support/d3d9_fake/fake_lock_state.h"
#include "support/d3d9_fake/fake_world.h"

namespace orvix::test::d3d9 {

// A device stays in memory while objects it made live, so that an object
// released after its device still finds the world (the breach is reported
// when the device's last reference goes).
void FakeDeviceHoldChild(FakeDevice* device, FakeObject* child);
void FakeDeviceDropChild(FakeDevice* device, FakeObject* child);
// The device's interface with a reference added (GetDevice of its objects).
HRESULT FakeDeviceGet(FakeDevice* device, IDirect3DDevice9** result);

template <typename Interface>
class FakeRefObject : public Interface, public FakeObject {
 public:
  // holdsDevice false: an object the device itself owns and releases.
  FakeRefObject(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner, const std::string& kind,
                bool holdsDevice = true)
      : FakeObject(registerIn(*world, kind), owner),
        world_(std::move(world)),
        holdsDevice_(holdsDevice && owner != nullptr) {
    if (holdsDevice_) FakeDeviceHoldChild(owner, this);
  }
  ~FakeRefObject() override {
    if (holdsDevice_) FakeDeviceDropChild(owner(), this);
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) {
      {
        std::lock_guard<std::recursive_mutex> lock(world_->mutex);
        world_->unregisterObject(fakeId());
      }
      delete this;
    }
    return left;
  }

 protected:
  std::shared_ptr<FakeD3D9World> world_;

 private:
  static uint64_t registerIn(FakeD3D9World& world, const std::string& kind) {
    std::lock_guard<std::recursive_mutex> lock(world.mutex);
    return world.registerObject(kind);
  }
  bool holdsDevice_;
  std::atomic<ULONG> refs_{1};
};

// The texels of one level (or surface), with rows padded past their bytes
// so that a copy assuming tight rows goes wrong.
class FakeLevel {
 public:
  FakeLevel(D3DFORMAT format, uint32_t width, uint32_t height);

  D3DFORMAT format() const { return format_; }
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  uint32_t pitch() const { return pitch_; }
  uint8_t* row(uint32_t index) { return bytes_.data() + uint64_t{index} * pitch_; }
  bool locked() const { return lockState_.locked(); }

  // Lock and unlock with the rules checked; `what` names the level in the
  // breach texts. The caller holds the world's lock.
  HRESULT lock(FakeD3D9World& world, const std::string& what, D3DLOCKED_RECT* locked,
               const RECT* rect, DWORD flags);
  HRESULT unlock(FakeD3D9World& world, const std::string& what);

  // The rows without padding.
  std::vector<uint8_t> tightBytes() const;
  // Copies the texels of a level of the same format and size.
  bool copyFrom(const FakeLevel& source);
  // Fills a rectangle of a 32-bit level with one value.
  void fill(const RECT& rect, uint32_t value);

 private:
  D3DFORMAT format_;
  uint32_t width_;
  uint32_t height_;
  uint32_t pitch_;
  std::vector<uint8_t> bytes_;
  FakeLockState lockState_;
};

// A level chain: levels[0] is the largest.
std::vector<std::shared_ptr<FakeLevel>> MakeFakeChain(D3DFORMAT format, uint32_t width,
                                                      uint32_t height, uint32_t levels);

}  // namespace orvix::test::d3d9
