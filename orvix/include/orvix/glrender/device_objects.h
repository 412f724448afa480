#pragma once
// The objects a render device hands out and takes. Their classes are built
// by the texture, array, shader, texture-map and program layers; here they
// are only placed in the object model so that counted pointers to them work.
#include <cstdint>

#include "orvix/glrender/gpu_program.h"
#include "orvix/kernel/object.h"
#include "orvix/kernel/resource.h"

namespace orvix::glrender {

class IRenderDevice;
class IVertexArray;
class IIndexArray;
class IShader;
class IShaderPass;
class IGLDisplayList;
class IHardwareOccludeQuery;
class TexMapGroup;
struct TextureLoadParams;

// A texture map: a named, updated binding of textures to a pass stage.
class ITexMap : public virtual orvix::kernel::q5Object {
 public:
  ~ITexMap() override = default;
  // The kind's initialisation after the texture-map registry made the map
  // by class name: its device and its name. False refuses the map.
  virtual bool InitTexMap(IRenderDevice* device, const char* name) { return true; }
};

// A rectangle in pixels (left, top, right, bottom), for copies between
// surfaces.
struct RenderRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// The identifier of a platform window (an X11 window id on Linux); 0 is none.
using WindowId = uint64_t;

}  // namespace orvix::glrender
