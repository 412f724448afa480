/*
 * Creates one minimal shader on the given device, vertex or pixel by kind, and hands it out
 * through the program interface until the destructor releases it; the source and load steps do
 * nothing and report success.
 */
#pragma once
// A GPU program carrying shaders of the recording fake, for the tests that
// bind programs on the Direct3D 9 device.
#include "d3d9_device/d3d9_gpu_program.h"

namespace orvix::test::d3d9 {

class D3D9StandInProgram : public orvix::glrender::D3D9GPUProgram {
 public:
  D3D9StandInProgram(IDirect3DDevice9* device, int kind) : kind_(kind) {
    static const DWORD kTokens[] = {0xFFFE0200, 0x0000FFFF};
    // Kind 0 gets a vertex shader, any other value a pixel shader. The other pointer stays null,
    // which is why the destructor tests both.
    if (kind == 0) device->CreateVertexShader(kTokens, &vertex_);
    if (kind != 0) device->CreatePixelShader(kTokens, &pixel_);
  }
  ~D3D9StandInProgram() override {
    if (vertex_ != nullptr) vertex_->Release();
    if (pixel_ != nullptr) pixel_->Release();
  }
  int GetProgramKind() const override { return kind_; }
  IDirect3DVertexShader9* GetVertexShader() const override { return vertex_; }
  IDirect3DPixelShader9* GetPixelShader() const override { return pixel_; }
  int GetConstantCount() const override { return 8; }
  const char* GetProgramFileName() const override { return "standin.vsh"; }
  bool openSource() override { return true; }
  bool loadFromSource() override { return true; }
  bool loadToDevice() override { return true; }

 private:
  int kind_;
  IDirect3DVertexShader9* vertex_ = nullptr;
  IDirect3DPixelShader9* pixel_ = nullptr;
};

}  // namespace orvix::test::d3d9
