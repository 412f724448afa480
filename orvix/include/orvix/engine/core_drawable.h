#pragma once
// The static model resource as the scene nodes that place a model see it:
// one render data and one collision geometry (an ODE triangle mesh) per
// mesh, the model's box, and its optimised file form. The model library
// registers the class "CoreDrawable"; the resource loader makes it by name.
#include <cstddef>

#include "orvix/kernel/resource.h"
#include "orvix/math/vector3f.h"

namespace orvix::kernel {
class q5File;
}

namespace orvix::engine {

class RenderDatas;

class CoreDrawable : public orvix::kernel::q5Resource {
 public:
  // Meshes, in mesh order.
  virtual size_t renderDataCount() const = 0;
  // Null for an index out of range or a mesh without data.
  virtual RenderDatas* renderData(size_t index) = 0;
  // The model's own collision geometry of the mesh (an ODE geometry the
  // model owns and destroys), or null.
  virtual void* collisionGeometry(size_t index) = 0;
  // The model's box as centre and full size.
  virtual void getBox(orvix::math::Vector3f& centre, orvix::math::Vector3f& size) = 0;
  // True when the model was read from its optimised file form.
  virtual bool isOptimisedForm() = 0;
  // Writes the model in its optimised file form (it begins with "OPT_PGS").
  virtual bool writeOptimised(orvix::kernel::q5File* file) = 0;
};

}  // namespace orvix::engine
