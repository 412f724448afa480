#pragma once
// The landscape's record of one patch seen in a frame, and the order in
// which its collect step sorts them: the nearest patch first.
#include <cstdint>

namespace orvix::kernel {
class q5Object;
}

namespace orvix::engine {

struct VisiblePatch {
  orvix::kernel::q5Object* patch = nullptr;
  // The squared distance from the eye to the patch's centre.
  float distanceSquared = 0.0f;
  int32_t levelOfDetail = 0;
  uint32_t words[4] = {0, 0, 0, 0};
};

// True when a's squared distance is strictly less than b's: equal
// distances, and a distance that is not a number, answer false. Distances
// that are not numbers make it no strict weak order, so an array to sort
// with it must hold none.
bool comparePatchDistance(const VisiblePatch* a, const VisiblePatch* b);

}  // namespace orvix::engine
