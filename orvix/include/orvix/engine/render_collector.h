#pragma once
// The context of one render pass that every node's collect operation
// receives. So far it carries the pass's projection, which nodes hand to
// the render queue beside their world matrix.
#include "orvix/math/matrix44f.h"

namespace orvix::engine {

class RenderCollector {
 public:
  virtual ~RenderCollector() = default;
  orvix::math::Matrix44f _projection;
};

}  // namespace orvix::engine
