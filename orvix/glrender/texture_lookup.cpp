// Finding a device texture by name, or making it from its file.
#include "orvix/glrender/texture_lookup.h"

#include <string>

namespace orvix::glrender {

AutoRef<ITexture> GetOrCreateTexture(IRenderDevice* device, const char* name, uint32_t flags,
                                     int format, uint32_t loadValue) {
  if (device == nullptr || name == nullptr) return nullptr;
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  AutoRef<ITexture> found = device->FindTexture(lower.c_str());
  if (found) return found;
  return device->LoadTextureFile(lower.c_str(), lower.c_str(), flags, format, loadValue);
}

}  // namespace orvix::glrender
