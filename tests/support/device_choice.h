#pragma once
// The render device the views of a test open on: the Direct3D 9 layer or
// the OpenGL device, chosen while the object lives and put back after.
#include <cstdint>

#include "orvix/glrender/render_display.h"

namespace orvix::test {

class ScopedDeviceChoice {
 public:
  explicit ScopedDeviceChoice(bool direct3D9) : saved_(orvix::glrender::useDirect3D9) {
    orvix::glrender::useDirect3D9 = direct3D9 ? 1 : 0;
  }
  ~ScopedDeviceChoice() { orvix::glrender::useDirect3D9 = saved_; }
  ScopedDeviceChoice(const ScopedDeviceChoice&) = delete;
  ScopedDeviceChoice& operator=(const ScopedDeviceChoice&) = delete;

 private:
  uint8_t saved_;
};

}  // namespace orvix::test
