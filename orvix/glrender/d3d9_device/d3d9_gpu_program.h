#pragma once
// A GPU program the Direct3D 9 device can bind: a vertex (kind 0) or
// pixel program holding the Direct3D shader of its kind (null when it has
// none) and the number of float4 constants it reads.
#include "orvix/glrender/device_objects.h"
#include "platform/d3d9/d3d9.h"

namespace orvix::glrender {

class D3D9GPUProgram : public GPUProgram2 {
 public:
  virtual int GetProgramKind() const = 0;
  virtual IDirect3DVertexShader9* GetVertexShader() const = 0;
  virtual IDirect3DPixelShader9* GetPixelShader() const = 0;
  virtual int GetConstantCount() const = 0;
  // The file the program came from, for the log.
  virtual const char* GetProgramFileName() const = 0;
};

}  // namespace orvix::glrender
