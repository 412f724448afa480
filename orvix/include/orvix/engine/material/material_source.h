#pragma once
// What a material reads of the node that owns or draws it: the priority its
// textures are created with, the node's own textures by name, and its world
// matrix. The scene's node implements it; the material layer below the
// scene sees nothing else of a node.
#include <cstdint>

#include "orvix/math/matrix44f.h"

namespace orvix::engine {

class MaterialSource {
 public:
  virtual ~MaterialSource() = default;
  // The node's "Priority" attribute.
  virtual int32_t materialPriority() const = 0;
  // A texture the node holds under the name (an ITexture*), or null.
  virtual void* materialQuery(const char* name) = 0;
  // The node's world matrix.
  virtual const orvix::math::Matrix44f& materialWorldMatrix() const = 0;
};

}  // namespace orvix::engine
