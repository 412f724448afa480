#pragma once
// The render device's texture of a name, made from the file of that name
// when the device has none yet. Names are matched with ASCII letters in
// lower case, so "Sky.DDS" and "sky.dds" are one texture.
#include <cstdint>

#include "orvix/glrender/render_device.h"

namespace orvix::glrender {

// The device's texture under the lower-cased name, or else the one its
// LoadTextureFile makes with that name as both texture and file name and
// the three creation values unchanged; null when neither gives one (or the
// device or name is null). The caller holds one reference.
AutoRef<ITexture> GetOrCreateTexture(IRenderDevice* device, const char* name, uint32_t flags,
                                     int format, uint32_t loadValue);

}  // namespace orvix::glrender
