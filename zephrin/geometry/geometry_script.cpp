// The geometry functions for scripts.
#include <luabind/luabind.hpp>

#include "zephrin/vector_geometry.h"

namespace zephrin {

luabind::scope directInRangeScope() { return luabind::def("DirectInRange", &DirectInRange); }

luabind::scope randPosInCircleScope() {
  return luabind::def("getRandPosInCircle", &getRandPosInCircle);
}

}  // namespace zephrin
