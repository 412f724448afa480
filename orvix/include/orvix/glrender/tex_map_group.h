#pragma once
// The texture maps of a pass's eight layers. A layer named before any map
// of its name exists is pending: the map is looked up on the device
// "$RenderDevice" whenever the layer is asked for, until it is found.
// Rendering thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "orvix/glrender/binary_form.h"
#include "orvix/glrender/device_objects.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/object.h"

namespace orvix::glrender {

class IRenderDevice;

class TexMapGroup : public orvix::kernel::q5Object {
 public:
  static constexpr uint32_t kLayers = 8;

  TexMapGroup() = default;
  // Named layers start pending; the count is taken as given (at most 8).
  TexMapGroup(uint32_t count, const char* const names[kLayers]);
  // A map held only by this group and its device's registry is dropped
  // from the registry first.
  ~TexMapGroup() override;

  // Refused (line) above 8.
  void SetlayerCount(uint32_t count);
  uint32_t GetlayerCount() const { return layerCount_; }
  // Refused (line) for a layer above 7. A name looks its map up at once.
  void Setlayer(uint32_t layer, const char* name);
  // The map and its name; null clears both. Layers above 7 are ignored.
  void SetlayerTexMap(uint32_t layer, ITexMap* map);
  // The layer's map (no reference added), looked up while pending; null for
  // a layer above 7.
  ITexMap* GetlayerTexMap(uint32_t layer);
  // A pending layer takes the map the device finds under its name (null
  // when none) and stops being pending; false for a layer not pending.
  bool ResolvePending(uint32_t layer, IRenderDevice* device);
  const char* GetlayerName(uint32_t layer) const {
    return layer < kLayers ? names_[layer].get() : nullptr;
  }
  bool IsPending(uint32_t layer) const { return layer < kLayers && pending_[layer]; }
  // 3 when every layer in use is ready, 4 for a layer without map, else
  // the first other state of a layer's map.
  uint32_t UpdateLoadState();

  // Binary form: eight layers (name, map record), then the count. read
  // gives null (Error line, stream unmoved) for a damaged record or a count
  // above 8; seek gives false the same way.
  static orvix::utils::AutoRef<TexMapGroup> read(StreamBuffer* stream, const char* directory,
                                                 uint32_t loadOptions);
  static bool seek(StreamBuffer* stream);
  void write(q5File* file);

 private:
  std::array<std::unique_ptr<char[]>, kLayers> names_;
  std::array<orvix::utils::AutoRef<ITexMap>, kLayers> maps_;
  std::array<bool, kLayers> pending_{};
  uint32_t layerCount_ = 0;
};

}  // namespace orvix::glrender
