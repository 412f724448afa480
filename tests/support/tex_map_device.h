#pragma once
// The recording device with a real texture-map registry: maps are made,
// found and freed as on a device that draws.
#include <memory>

#include "orvix/glrender/shader_registries.h"
#include "support/recording_device.h"

namespace orvix::test {

class TexMapDevice : public RecordingDevice {
 public:
  std::unique_ptr<orvix::glrender::ITexMapManager> maps =
      std::make_unique<orvix::glrender::ITexMapManager>(this);
  AutoRef<ITexMap> AllocTexMap(orvix::glrender::TexMapType type, const char* name) override {
    return maps->AllocTexMap(type, name);
  }
  AutoRef<ITexMap> LookupTexMap(const char* name) override {
    return AutoRef<ITexMap>(maps->LookupTexMap(name));
  }
  void FreeTexMap(ITexMap* map) override { maps->RemoveTexMap(map); }
};

}  // namespace orvix::test
