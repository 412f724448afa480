#pragma once
// What every owner of Direct3D 9 resources does at the device's events:
// release default-pool objects before a reset (OnLostDevice), release all
// before the device goes (OnDestroyDevice), release system-memory objects
// (ReleaseDeviceObjects), re-create default-pool objects after a reset
// (OnReset), re-create managed objects on a new device (OnCreate) and make
// system-memory objects (OnAlloc).
#include "platform/d3d9/d3d9.h"

namespace orvix::glrender {

class ID3D9Object {
 public:
  virtual ~ID3D9Object() = default;
  virtual void OnLostDevice() = 0;
  virtual void OnDestroyDevice() = 0;
  virtual void ReleaseDeviceObjects() = 0;
  virtual HRESULT OnReset() = 0;
  virtual HRESULT OnCreate() = 0;
  virtual HRESULT OnAlloc() = 0;
};

}  // namespace orvix::glrender
