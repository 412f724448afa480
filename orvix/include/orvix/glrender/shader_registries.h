#pragma once
// The two registries every render device owns: its shaders and its texture
// maps, each by name (byte-wise, case-sensitive). The device forwards its
// shader and texture-map operations to them.
#include <map>
#include <memory>
#include <string>

#include "orvix/glrender/device_objects.h"
#include "orvix/kernel/autoref.h"

namespace orvix::glrender {

class IRenderDevice;
class IShader;

class IShaderManager {
 public:
  explicit IShaderManager(IRenderDevice* device) : device_(device) {}
  // Destroys every registered shader.
  virtual ~IShaderManager();
  IShaderManager(const IShaderManager&) = delete;
  IShaderManager& operator=(const IShaderManager&) = delete;

  // A new shader registered under the name (owned by the manager); null
  // with a line for a null or taken name.
  virtual IShader* AllocShader(const char* name);
  // The registered shader; null (a line for a null name) otherwise.
  virtual IShader* LookupShader(const char* name);
  // Destroys the shader and drops its entry; a shader not registered is
  // destroyed all the same.
  virtual void FreeShader(IShader* shader);
  void report(int) {}

  size_t size() const { return shaders_.size(); }

 private:
  IRenderDevice* device_;
  std::map<std::string, IShader*> shaders_;
};

// Texture maps are made by class name through the object factory:
// "INormalTexMap", "INormalizationCubeMap", "IAnimatedTexMap",
// "ILightingTexMap" for types 0 to 3, then initialised with the device and
// the name.
class ITexMapManager {
 public:
  explicit ITexMapManager(IRenderDevice* device) : device_(device) {}
  // Releases every entry's reference.
  virtual ~ITexMapManager() = default;
  ITexMapManager(const ITexMapManager&) = delete;
  ITexMapManager& operator=(const ITexMapManager&) = delete;

  // A new registered map (the caller's reference on top of the registry's);
  // null with a line for a null or taken name, an unknown type, or a class
  // that cannot be made.
  orvix::utils::AutoRef<ITexMap> AllocTexMap(int type, const char* name);
  // The registered map without a reference of its own; null otherwise.
  ITexMap* LookupTexMap(const char* name);
  // Drops the registry's entry of the map (by its object name).
  void RemoveTexMap(ITexMap* map);
  void report(int) {}

  size_t size() const { return texMaps_.size(); }

 private:
  IRenderDevice* device_;
  std::map<std::string, orvix::utils::AutoRef<ITexMap>> texMaps_;
};

}  // namespace orvix::glrender
