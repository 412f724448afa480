// The device's registry of shaders.
#include "orvix/glrender/shader.h"
#include "orvix/glrender/shader_registries.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

// The registry owns its shaders, so pointers from AllocShader and LookupShader die with it.
IShaderManager::~IShaderManager() {
  for (auto& entry : shaders_) delete entry.second;
}

// Returns null for a null name or one already taken; it does not hand back the existing shader.
// The result stays owned by the registry and is released through FreeShader.
IShader* IShaderManager::AllocShader(const char* name) {
  if (name == nullptr) {
    LogInfo("[IShaderManager::AllocShader] Invalid arguments: 0x%08X.\n", 0u);
    return nullptr;
  }
  if (LookupShader(name) != nullptr) {
    LogInfo("[IShaderManager::AllocShader] Shader <%s> already exists.\n", name);
    return nullptr;
  }
  auto* shader = new IShader(name, device_);
  shaders_.emplace(name, shader);
  return shader;
}

IShader* IShaderManager::LookupShader(const char* name) {
  if (name == nullptr) {
    LogInfo("[IShaderManager::LookupShader] Invalid arguments: 0x%08X.\n", 0u);
    return nullptr;
  }
  auto found = shaders_.find(name);
  return found == shaders_.end() ? nullptr : found->second;
}

void IShaderManager::FreeShader(IShader* shader) {
  if (shader == nullptr) {
    LogInfo("[IShaderManager::FreeShader] Invalid arguments: 0x%08X.\n", 0u);
    return;
  }
  // The name belongs to the shader, so the lookup has to come before the delete. A shader that is
  // not registered is deleted all the same.
  auto found = shaders_.find(shader->GetName());
  // Only the entry of this very shader goes; another shader of the same
  // name stays registered.
  if (found != shaders_.end() && found->second == shader) shaders_.erase(found);
  delete shader;
}

}  // namespace orvix::glrender
