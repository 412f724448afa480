// Resources on the OpenGL device: arrays, display lists, shaders and their
// passes, texture maps, GPU programs, render targets and the manager
// reports.
#include "arrays/array_managers.h"
#include "device_managers.h"
#include "gl_device/gl_device.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/resource_name.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/shader_registries.h"
#include "orvix/glrender/shader_text.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

IVertexArray* IGLDevice::AllocVertexArray(uint32_t format, BufferUsage usage, uint32_t count) {
  return vertexArrays_ ? vertexArrays_->AllocVertexArray(format, usage, count) : nullptr;
}

IVertexArray* IGLDevice::AllocShadowVertexArray(uint32_t format, IVertexArray* source) {
  return vertexArrays_ ? vertexArrays_->AllocShadowVertexArray(format, source) : nullptr;
}

// The frame in progress may still draw from the array: another thread's
// free waits for its end (see FreeBesideFrame).
void IGLDevice::FreeVertexArray(IVertexArray* array) {
  FreeBesideFrame([this, array] {
    if (vertexArrays_) vertexArrays_->FreeVertexArray(array);
  });
}

IIndexArray* IGLDevice::AllocIndexArray(BufferUsage usage, uint32_t count) {
  return indexArrays_ ? indexArrays_->AllocIndexArray(usage, count) : nullptr;
}

void IGLDevice::FreeIndexArray(IIndexArray* array) {
  FreeBesideFrame([this, array] {
    if (indexArrays_) indexArrays_->FreeIndexArray(array);
  });
}

void IGLDevice::FreeAllBuffers() {
  FreeBesideFrame([this] {
    if (vertexArrays_) vertexArrays_->Reset();
    if (indexArrays_) indexArrays_->Reset();
  });
}

IShader* IGLDevice::AllocShader(const char* name) {
  return shaders_ ? shaders_->AllocShader(MakeResourceName(name, nullptr).c_str()) : nullptr;
}

IShader* IGLDevice::LoadShader(const char* text, int* errorLine) {
  if (text == nullptr) {
    LogInfo("[IGLDevice::LoadShader] Invalid arguments: 0x%08X, 0x%08X.\n", 0u,
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(errorLine)));
    return nullptr;
  }
  return ReadShaderText(this, text, errorLine);
}

IShader* IGLDevice::LookupShader(const char* name) {
  return shaders_ ? shaders_->LookupShader(name) : nullptr;
}

void IGLDevice::FreeShader(IShader* shader) {
  if (shader != nullptr && shader == currentShader_) SetShader(nullptr);
  if (shaders_) shaders_->FreeShader(shader);
}

void IGLDevice::SetShader(IShader* shader) {
  if (shader == currentShader_) return;
  currentShader_ = shader;
  SetShaderPass(nullptr);
}

IShader* IGLDevice::GetShader() { return currentShader_; }

IShaderPass* IGLDevice::AllocShaderPass() { return CreateShaderPass(this); }

void IGLDevice::FreeShaderPass(IShaderPass* pass) {
  if (pass == currentPass_) currentPass_ = nullptr;
  delete pass;
}

void IGLDevice::SetShaderPass(IShaderPass* pass) {
  if (pass == currentPass_) return;
  currentPass_ = pass;
  SetStateChanged(true);
}

IShaderPass* IGLDevice::GetShaderPass() { return currentPass_; }

AutoRef<ITexMap> IGLDevice::AllocTexMap(TexMapType type, const char* name) {
  return texMaps_ ? texMaps_->AllocTexMap(type, MakeResourceName(name, nullptr).c_str()) : nullptr;
}

AutoRef<ITexMap> IGLDevice::LoadTexMap(const char* text, int* errorLine) {
  return ReadTexMapText(this, text, errorLine);
}

AutoRef<ITexMap> IGLDevice::LookupTexMap(const char* name) {
  return texMaps_ ? AutoRef<ITexMap>(texMaps_->LookupTexMap(name)) : nullptr;
}

void IGLDevice::FreeTexMap(ITexMap* map) {
  if (texMaps_) texMaps_->RemoveTexMap(map);
}

void IGLDevice::DumpManager(ResourceManagerKind kind, bool saveFiles) {
  ReportDeviceManager(kind, saveFiles, texMaps_.get(), textures_.get(), vertexArrays_.get(),
                      indexArrays_.get(), shaders_.get());
}

AutoRef<GPUProgram2> IGLDevice::CreateGPUProgram(const char* name) {
  AutoRef<orvix::kernel::q5Resource> resource =
      q5Kernel_LoadResource("OGL_GPUProgram2", name, false, 0, false);
  return AutoRef<GPUProgram2>(dynamic_cast<GPUProgram2*>(resource.get()));
}

// Occlusion queries are the Direct3D 9 device's: here there are none, so
// the scene never hides a node for a count it cannot have.
IHardwareOccludeQuery* IGLDevice::CreateOcclusionQuery() { return nullptr; }

void IGLDevice::DestroyOcclusionQuery(IHardwareOccludeQuery*) {}
// Rendering into a texture goes through the texture's own bracket. A
// target drawn through its framebuffer gets a viewport of its size until
// the bracket ends, when the window's comes back. While a target is bound
// clip-space y is flipped (see targetFlip_).
bool IGLDevice::SetRenderTarget(ITexture* target) {
  if (target == nullptr) {
    EndRenderTarget();
    SetStateChanged(true);
    return true;
  }
  if ((target->GetTypeFlags() & kRenderTargetFlag) == 0) {
    LogInfo("[IGLDevice::SetRenderTarget] Texture was not created with RENDERTARGET flag.\n");
    return false;
  }
  EndRenderTarget();
  if (!target->BeginRender()) {
    LogInfo("[IGLDevice::SetRenderTarget] BeginRender() failed.\n");
    return false;
  }
  SetStateChanged(true);
  renderTarget_ = target;
  // Drawn through a framebuffer or into the back buffer for the closing
  // copy (which lands its bottom row at v = 0), the target's top row ends
  // at v = 0 either way.
  SetTargetFlip(true);
  auto* texture = dynamic_cast<IGLTexture*>(target);
  if (texture != nullptr && texture->RendersToFramebuffer()) {
    GetViewport(&windowViewport_[0], &windowViewport_[1], &windowViewport_[2], &windowViewport_[3]);
    windowViewportSaved_ = true;
    SetViewport(0, 0, static_cast<int>(texture->GetWidth()),
                static_cast<int>(texture->GetHeight()));
  }
  return true;
}

void IGLDevice::EndRenderTarget() {
  if (renderTarget_.get() != nullptr) renderTarget_->EndRender();
  renderTarget_ = nullptr;
  SetTargetFlip(false);
  if (windowViewportSaved_) {
    windowViewportSaved_ = false;
    SetViewport(windowViewport_[0], windowViewport_[1], windowViewport_[2], windowViewport_[3]);
  }
}

AutoRef<ITexture> IGLDevice::GetRenderTarget() { return renderTarget_; }

}  // namespace orvix::glrender
