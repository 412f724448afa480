// Portal records of the portal world.
#include "orvix/engine/environment/portal.h"

namespace orvix::engine {

void Portal::set(const math::Vector3f (&corners)[4], const math::Vector3f& normal,
                 uint8_t passThrough, int32_t neighbour) {
  for (int i = 0; i < 4; ++i) corners_[i] = corners[i];
  normal_ = normal;
  passThrough_ = passThrough;
  neighbour_ = neighbour;
}

}  // namespace orvix::engine
