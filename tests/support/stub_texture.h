#pragma once
// A texture kind whose upload, copy and read-back operations do nothing and
// fail, and whose load steps succeed: the base for test textures that only
// need some of them.
#include "orvix/glrender/texture.h"

namespace orvix::test {

class StubTexture : public orvix::glrender::ITexture {
 public:
  using ITexture = orvix::glrender::ITexture;
  bool openSource() override { return true; }
  bool loadFromSource() override { return true; }
  bool loadToDevice() override { return true; }
  bool LoadTexImage(const void*, uint32_t, uint32_t, uint32_t, int32_t) override { return false; }
  bool LoadTexImageFromDDS(const void*, uint32_t) override { return false; }
  bool UpdateTexImage(ITexture*, int, int, int, int, int, int, int) override { return false; }
  bool UpdateTexImage(const void*, int, int, int, int, int, int, int) override { return false; }
  bool CopyTexImage(int, int, int, int, int) override { return false; }
  bool CopySubTexImage(int, int, int, int, int, int) override { return false; }
  bool GetPixelFromSource(int*, int*, int*, void**) override { return false; }
  bool GetTexImage(int, void*, int) override { return false; }
  void SetFilter(int, int) override {}
  void SetWrapping(int, int) override {}
  bool Bind() override { return false; }
  bool UpdateTexImageColor(ITexture*, int, int, int, int, int, int, int, const float*,
                           int) override {
    return false;
  }
  bool ReadDepthData(void*, int*, int*, int*) override { return false; }
};

}  // namespace orvix::test
