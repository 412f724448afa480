#pragma once
// An occlusion query on the Direct3D 9 device, over an IDirect3DQuery9 of
// type D3DQUERYTYPE_OCCLUSION made at the first Begin. A device loss
// replaces the Direct3D query; the object itself lives until the device
// destroys it.
#include "orvix/glrender/occlusion_query.h"
#include "platform/d3d9/d3d9.h"

namespace orvix::glrender {

class ID3D9Device;

class ID3D9OccludeQuery : public IHardwareOccludeQuery {
 public:
  // Pixels reported after the device was lost while waiting.
  static constexpr uint32_t kLostPixels = 100000;
  // How long GetResult waits for an answer before it counts the query as
  // visible (milliseconds of the device's clock).
  static constexpr uint32_t kResultWaitMs = 3000;

  explicit ID3D9OccludeQuery(ID3D9Device* device);
  ~ID3D9OccludeQuery() override;

  void Begin() override;
  void End() override;
  bool GetResult(uint32_t* pixelsOut) override;
  bool Poll(uint32_t* pixelsOut) override;

  // Before a reset: the Direct3D query goes, and the query counts as
  // visible and not pending; the next Begin makes a new one.
  void OnLostDevice();
  IDirect3DQuery9* GetD3DQuery() const { return query_; }

 private:
  void Recreate();
  ID3D9Device* d3dDevice_;
  IDirect3DQuery9* query_ = nullptr;
};

}  // namespace orvix::glrender
