#pragma once
// GPU programs on the Direct3D 9 device. D3D9GPUProgram is what the device
// binds: a vertex (kind 0) or pixel program holding the Direct3D shader of
// its kind (null when it has none) and the number of float4 constants it
// reads. D3D9_GPUProgram2 is the program resource behind it: after its
// script, the text is compiled (HLSL) or assembled with the registered
// macros and includes, the shader is created on the device, and the
// declared constants take their registers from the compile's constant
// table (assembly keeps the script's registers).
#include <set>
#include <string>

#include "d3d9_device.h"
#include "d3d9_object.h"
#include "d3dx/gpu_program_load.h"
#include "orvix/glrender/device_objects.h"
#include "orvix/kernel/autoref.h"
#include "platform/d3d9/d3d9.h"

namespace orvix::glrender {

class D3D9GPUProgram : public GPUProgram2 {
 public:
  virtual int GetProgramKind() const = 0;
  virtual IDirect3DVertexShader9* GetVertexShader() const = 0;
  virtual IDirect3DPixelShader9* GetPixelShader() const = 0;
  virtual int GetConstantCount() const = 0;
  // The file the program came from, for the log.
  virtual const char* GetProgramFileName() const = 0;
};

// A loaded program stays known to its device: its shader is released
// before the Direct3D device goes and made again from the compiled
// function on the device that replaces it, so a program outlives a device
// re-creation.
class D3D9_GPUProgram2 : public D3D9GPUProgram, public ID3D9Object {
 public:
  D3D9_GPUProgram2() = default;
  ~D3D9_GPUProgram2() override;

  // The script step, then Compile.
  bool loadToDevice() override;
  // The compile step on the fields as they are, on the render device (the
  // kernel's "$RenderDevice" when it is the Direct3D 9 device); false with
  // the compile's lines.
  bool Compile();
  // Records the name; compiles do not read it.
  void useMacro(const char* name) override;
  const std::set<std::string>& usedMacros() const { return usedMacros_; }

  int GetProgramKind() const override { return type == 0 ? 0 : 1; }
  IDirect3DVertexShader9* GetVertexShader() const override { return shaders_.vertexShader; }
  IDirect3DPixelShader9* GetPixelShader() const override { return shaders_.pixelShader; }
  int GetConstantCount() const override { return floatRegisterCount(); }
  const char* GetProgramFileName() const override {
    return const_cast<D3D9_GPUProgram2*>(this)->getFileName();
  }
  ID3DXConstantTable* ConstantTable() const { return shaders_.constantTable; }

  // The device's events. The shader is not in the default pool, so a reset
  // keeps it; only a new Direct3D device makes it again.
  void OnLostDevice() override {}
  void OnDestroyDevice() override;
  void ReleaseDeviceObjects() override { OnDestroyDevice(); }
  HRESULT OnReset() override { return D3D_OK; }
  HRESULT OnCreate() override;
  HRESULT OnAlloc() override { return D3D_OK; }

 private:
  void leaveDevice();

  AutoRef<ID3D9Device> renderDevice_;
  GPUProgramShaders shaders_;
  std::set<std::string> usedMacros_;
};

}  // namespace orvix::glrender
