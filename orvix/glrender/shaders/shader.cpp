// Shaders: named lists of device passes.
#include "orvix/glrender/shader.h"

#include <cstring>

#include "gl_device/gl_device.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

namespace {

// Starts at 1, so 0 is not handed out until the 32-bit counter wraps.
uint32_t nextShaderId = 1;
ShaderTextWriter textWriter = nullptr;

// The OpenGL device applies passes itself; every other device gets the
// pass that works through the device's state operations alone.
IShaderPass* DefaultPassCreator(IRenderDevice* device) {
  // A null device also fails the cast and gets the other kind of pass.
  if (dynamic_cast<IGLDevice*>(device) != nullptr) return new IGLShaderPass(device);
  return new ID3D9ShaderPass(device);
}

// Never null, since SetShaderPassCreator turns null back into the default. CreateShaderPass can
// therefore call it unchecked.
ShaderPassCreator passCreator = &DefaultPassCreator;

// A null name is stored as an empty string, so name_ always points to terminated text. The extra
// byte copied is the terminator.
std::unique_ptr<char[]> CopyName(const char* name) {
  if (name == nullptr) name = "";
  const size_t length = std::strlen(name);
  std::unique_ptr<char[]> copy(new char[length + 1]);
  std::memcpy(copy.get(), name, length + 1);
  return copy;
}

}  // namespace

void SetShaderTextWriter(ShaderTextWriter writer) { textWriter = writer; }

uint32_t TakeShaderSerial() { return nextShaderId++; }

void SetShaderPassCreator(ShaderPassCreator creator) {
  passCreator = creator != nullptr ? creator : &DefaultPassCreator;
}

IShaderPass* CreateShaderPass(IRenderDevice* device) { return passCreator(device); }

IShaderPass::~IShaderPass() { texMapGroup_ = nullptr; }

IShader::IShader(const char* name, IRenderDevice* device)
    : device_(device), name_(CopyName(name)), id_(TakeShaderSerial()) {}

// Passes are handed back through device_, so the device must still be alive when a shader is
// destroyed.
IShader::~IShader() { RemoveAllPasses(); }

void IShader::SetDevice(IRenderDevice* device) {
  device_ = device;
  for (IShaderPass* pass : passes_) pass->SetDevice(device);
}

// Returns null without a device or when the device gives no pass. Null is not stored, so the loops
// over passes_ need no check.
IShaderPass* IShader::AddPass() {
  IShaderPass* pass = device_ != nullptr ? device_->AllocShaderPass() : nullptr;
  if (pass != nullptr) passes_.push_back(pass);
  return pass;
}

bool IShader::ValidPass(int index, const char* operation) const {
  if (index >= 0 && index < static_cast<int>(passes_.size())) return true;
  orvix::kernel::LogInfo("[IShader::%s] Invalid pass index: %d.\n", operation, index);
  return false;
}

void IShader::RemovePass(int index) {
  if (!ValidPass(index, "RemovePass")) return;
  IShaderPass* pass = passes_[index];
  // The entry leaves the list before the pass is freed, so the list never holds a dead pointer.
  // Later passes move down: after removing index 1, the old 2 becomes 1.
  passes_.erase(passes_.begin() + index);
  device_->FreeShaderPass(pass);
}

void IShader::RemoveAllPasses() {
  while (!passes_.empty()) RemovePass(static_cast<int>(passes_.size()) - 1);
}

IShaderPass* IShader::GetPass(int index) {
  return ValidPass(index, "GetPass") ? passes_[index] : nullptr;
}

// Returns 0 when no writer is set. The writer gets one contiguous array of descriptions, copied
// from the separately allocated passes; the copies live only until this call returns.
uint32_t IShader::WriteToText(char* buffer, uint32_t size) {
  if (textWriter == nullptr) return 0;
  std::vector<ShaderPassDesc> copies(passes_.size());
  for (size_t i = 0; i < passes_.size(); ++i) copies[i].CopyFrom(passes_[i]->Desc());
  const ShaderTextSource source{name_.get(), dynamicStreams_, static_cast<int>(copies.size()),
                                copies.data()};
  return textWriter(source, buffer, size);
}

void IShader::SetTexMapGroup(int index, TexMapGroup* group) {
  if (ValidPass(index, "SetTexMapGroup")) passes_[index]->SetTexMapGroup(group);
}

TexMapGroup* IShader::GetTexMapGroup(int index) {
  return ValidPass(index, "GetTexMapGroup") ? passes_[index]->GetTexMapGroup() : nullptr;
}

}  // namespace orvix::glrender
