#pragma once
// An occlusion query: how many pixels of what was drawn between Begin and
// End passed the depth test. While no answer is known the query reports a
// fixed number of pixels that counts as visible, so nothing is hidden for
// want of an answer.
#include <cstdint>

namespace orvix::glrender {

class IRenderDevice;

class IHardwareOccludeQuery {
 public:
  // Pixels reported while the answer is not known.
  static constexpr uint32_t kUnknownPixels = 1000;

  explicit IHardwareOccludeQuery(IRenderDevice* device) : device_(device) {}
  virtual ~IHardwareOccludeQuery() = default;
  IHardwareOccludeQuery(const IHardwareOccludeQuery&) = delete;
  IHardwareOccludeQuery& operator=(const IHardwareOccludeQuery&) = delete;

  virtual void Begin() {
    pixels_ = 0;
    pending_ = true;
  }
  virtual void End() {}
  // Waits for the answer; true.
  virtual bool GetResult(uint32_t* pixelsOut) { return false; }
  // Looks once, never waiting; whether the query is still pending.
  virtual bool Poll(uint32_t* pixelsOut) { return true; }

  IRenderDevice* GetDevice() const { return device_; }

 protected:
  IRenderDevice* device_;
  uint32_t pixels_ = 0;
  bool pending_ = false;
};

}  // namespace orvix::glrender
