#pragma once
// The local player's walking route drawn on a dot map as a dotted line: a
// destination dot at the route's end and evenly spaced route dots, turned
// along their leg, from each leg's destination-side end back towards the
// player. Legs whose player-side end lies outside the view get no dots, a
// leg shorter than one spacing is merged into the next, and dots that
// would fall outside the view are not made; one leg shows at most the dot
// map's diagonal over the spacing (taken as at least a pixel). The dots take the ids
// firstId, firstId + idStep, ...; their look comes from PathDotConfig.
// Main thread only.
#include <cstdint>
#include <vector>

#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/kernel/autoref.h"
#include "orvix/math/vector3f.h"

namespace client::hud {

class PathDot {
 public:
  static constexpr int32_t kNoFirstId = 2147483647;
  // A route never holds more dots than this (dozens of screen diagonals
  // at the usual spacing); the rest is cut with an Error line.
  static constexpr int32_t kMostDots = 4096;

  PathDot() = default;
  PathDot(const PathDot&) = delete;
  PathDot& operator=(const PathDot&) = delete;
  // Removes the dots and releases the dot map.
  ~PathDot();

  // Draws on dotMap (a counted reference is kept) with ids stepping by
  // idStep, in the look of the path type.
  void init(orvix::engine::GUI_dotmap* dotMap, int32_t idStep, int32_t pathType);
  // Removes every dot drawn; without a dot map an Error line and nothing.
  void removeDots();
  // Draws the route (points from the player's side to the destination,
  // the player's current position joined at the start) from firstId on;
  // returns the id after the last dot drawn (firstId when none). A route
  // still drawn is removed first with an Error line; points that are not
  // finite are skipped with one Error line.
  int32_t setPath(std::vector<orvix::math::Vector3f> path, int32_t firstId);

  int32_t getFirstId() const { return firstId_; }
  int32_t getIdStep() const { return idStep_; }
  int32_t getDotCount() const { return dotCount_; }
  int32_t getPathType() const { return pathDotsType_; }
  orvix::engine::GUI_dotmap* getDotMap() const { return dotMap_.get(); }

 private:
  orvix::utils::AutoRef<orvix::engine::GUI_dotmap> dotMap_;
  int32_t firstId_ = kNoFirstId;
  int32_t idStep_ = -1;
  int32_t dotCount_ = 0;
  int32_t pathDotsType_ = 1;
};

}  // namespace client::hud
