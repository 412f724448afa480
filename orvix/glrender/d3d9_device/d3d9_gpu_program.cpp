// GPU programs on the Direct3D 9 device: compiled by the D3DX layer,
// created on the device and made again on a new Direct3D device.
#include "d3d9_device/d3d9_gpu_program.h"

#include "d3dx/gpu_program_registries.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::glrender {

D3D9_GPUProgram2::~D3D9_GPUProgram2() { leaveDevice(); }

void D3D9_GPUProgram2::leaveDevice() {
  if (renderDevice_) renderDevice_->DetachProgram(this);
  shaders_.reset();
}

void D3D9_GPUProgram2::useMacro(const char* name) {
  if (name != nullptr) usedMacros_.insert(name);
}

bool D3D9_GPUProgram2::loadToDevice() {
  GPUProgram2::loadToDevice();
  return Compile();
}

bool D3D9_GPUProgram2::Compile() {
  if (renderDevice_) renderDevice_->DetachProgram(this);
  if (!renderDevice_) {
    orvix::kernel::AutorefObject found = q5Kernel_FindObject("$RenderDevice");
    renderDevice_ = dynamic_cast<ID3D9Device*>(found.get());
  }
  if (!LoadGPUProgramToDevice(renderDevice_.get(), TextOf(*this), ShaderMacroRegistry(),
                              ShaderIncludeRegistry(), mutableConstants(), shaders_)) {
    // No shader of an earlier load stays behind, unknown to the device.
    shaders_.reset();
    return false;
  }
  finishConstants();
  renderDevice_->AttachProgram(this);
  return true;
}

void D3D9_GPUProgram2::OnDestroyDevice() { shaders_.releaseShaders(); }

HRESULT D3D9_GPUProgram2::OnCreate() {
  if (!renderDevice_ || shaders_.function.empty()) return D3D_OK;
  shaders_.releaseShaders();
  return RecreateProgramShader(renderDevice_->D3DDevice(), TextOf(*this), shaders_);
}

}  // namespace orvix::glrender
