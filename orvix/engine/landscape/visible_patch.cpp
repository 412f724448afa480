// The landscape's order of visible patches.
#include "orvix/engine/landscape/visible_patch.h"

namespace orvix::engine {

bool comparePatchDistance(const VisiblePatch* a, const VisiblePatch* b) {
  return a->distanceSquared < b->distanceSquared;
}

}  // namespace orvix::engine
