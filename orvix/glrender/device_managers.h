#pragma once
// What both render devices do alike with the managers they own: the report
// of one manager by kind, and the texture-map text that both hand to the
// reader the materials install.
#include <cstdint>

#include "orvix/glrender/render_device.h"
#include "orvix/glrender/shader_registries.h"
#include "orvix/glrender/tex_map_text.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

// Reports the manager of that kind, when the device has one; each device
// keeps its own kinds of texture and array managers.
template <class Textures, class VertexArrays, class IndexArrays>
void ReportDeviceManager(ResourceManagerKind kind, bool saveFiles, ITexMapManager* texMaps,
                         Textures* textures, VertexArrays* vertexArrays, IndexArrays* indexArrays,
                         IShaderManager* shaders) {
  switch (kind) {
    case MANAGER_TEXMAPS:
      if (texMaps) texMaps->report(saveFiles);
      return;
    case MANAGER_TEXTURES:
      if (textures) textures->DumpTextures(saveFiles);
      return;
    case MANAGER_VERTEX_ARRAYS:
      if (vertexArrays) vertexArrays->Report(saveFiles);
      return;
    case MANAGER_INDEX_ARRAYS:
      if (indexArrays) indexArrays->Report(saveFiles);
      return;
    case MANAGER_SHADERS:
      if (shaders) shaders->report(saveFiles);
      return;
    default: return;
  }
}

// A texture-map text given to a device: read by the installed reader; a
// null text, or any text before a reader is installed, gives an Info line
// and no map.
inline AutoRef<ITexMap> ReadTexMapText(IRenderDevice* device, const char* text, int* errorLine) {
  const TexMapTextReader reader = GetTexMapTextReader();
  if (text != nullptr && reader != nullptr) return reader(device, text, errorLine);
  orvix::kernel::LogInfo("[IGLDevice::LoadTexMap] Invalid arguments: 0x%08X, 0x%08X.\n",
                         static_cast<unsigned>(reinterpret_cast<uintptr_t>(text)),
                         static_cast<unsigned>(reinterpret_cast<uintptr_t>(errorLine)));
  return nullptr;
}

}  // namespace orvix::glrender
