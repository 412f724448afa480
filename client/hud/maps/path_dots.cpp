// The route dots: the destination dot, the spaced and turned dots of each
// leg inside the view, and their removal by id.
#include "client/hud/maps/path_dots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "client/hud/maps/map_heading.h"
#include "client/hud/maps/map_world.h"
#include "client/hud/maps/path_dot_config.h"
#include "orvix/kernel/logger.h"

namespace client::hud {
namespace {

using orvix::engine::GUI_dotmap;
using orvix::math::Vector3f;

struct GroundPoint {
  double x = 0.0, z = 0.0;
};

// The dot map's view, its edges out.
struct View {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;

  explicit View(const GUI_dotmap& map) {
    const float halfWidth = map.getViewWidth() / 2;
    const float halfHeight = map.getViewHeight() / 2;
    left = map.getEffectiveX() - halfWidth;
    right = map.getEffectiveX() + halfWidth;
    top = map.getEffectiveY() - halfHeight;
    bottom = map.getEffectiveY() + halfHeight;
  }
  bool contains(float x, float z) const { return left < x && x < right && top < z && z < bottom; }
  bool contains(const GroundPoint& point) const {
    return contains(static_cast<float>(point.x), static_cast<float>(point.z));
  }
};

// The steps i (as a closed range, perhaps a little wide) for which
// start + i * step lies between low and high on one axis.
bool narrowSteps(double start, double step, float low, float high, double& first, double& last) {
  if (step == 0.0) return low < start && start < high;
  double a = (low - start) / step, b = (high - start) / step;
  if (a > b) std::swap(a, b);
  first = std::max(first, std::floor(a));
  last = std::min(last, std::ceil(b));
  return first <= last;
}

// The heading of a leg; a difference beyond single precision is halved
// first (the direction stays).
float legHeading(double dx, double dz) {
  constexpr double kFloatLimit = 1e38;
  while (std::fabs(dx) > kFloatLimit || std::fabs(dz) > kFloatLimit) {
    dx /= 2;
    dz /= 2;
  }
  return MapHeading(static_cast<float>(dx), static_cast<float>(dz));
}

// The points from the destination back to the player, those that are not
// finite left out with one Error line.
std::vector<GroundPoint> routeFromDestination(const std::vector<Vector3f>& path, float playerX,
                                              float playerZ) {
  std::vector<GroundPoint> points;
  points.reserve(path.size() + 1);
  int32_t skipped = 0;
  auto take = [&](float x, float z) {
    if (std::isfinite(x) && std::isfinite(z))
      points.push_back({x, z});
    else
      ++skipped;
  };
  for (auto point = path.rbegin(); point != path.rend(); ++point) take(point->x, point->z);
  take(playerX, playerZ);
  if (skipped > 0)
    orvix::kernel::LogError("[PathDot::setPath] %d route points not finite, skipped.\r\n", skipped);
  return points;
}

// One drawing of a route: the ids handed out and the dots counted.
class RouteDrawing {
 public:
  RouteDrawing(GUI_dotmap& map, const PathDotInfo& info, int32_t firstId, int32_t idStep)
      : map_(map), info_(info), view_(map), nextId_(firstId), idStep_(idStep) {
    if (!(info.length > 0.0f)) return;  // no spacing: only the destination
    // Dots closer than a pixel would only pile up.
    const float pixels = std::max(info.length, 1.0f);
    spacing_ = map.getViewWidth() / static_cast<float>(map.getWidth()) * pixels;
    // One leg shows at most the dot map's diagonal over the spacing.
    legCap_ = std::floor(std::hypot(static_cast<double>(map.getWidth()),
                                    static_cast<double>(map.getHeight())) /
                         pixels) +
              1;
  }

  void draw(const std::vector<GroundPoint>& points);
  int32_t nextId() const { return static_cast<int32_t>(nextId_); }
  int32_t count() const { return count_; }

 private:
  void drawLeg(const GroundPoint& from, const GroundPoint& to);
  bool place(double x, double z, int32_t width, int32_t height, const std::string& style,
             float angle);

  GUI_dotmap& map_;
  const PathDotInfo& info_;
  const View view_;
  float spacing_ = 0.0f;
  double legCap_ = 0.0;
  int64_t nextId_;
  int32_t idStep_;
  int32_t count_ = 0;
  bool skipFirst_ = false;
  bool idsOut_ = false;
  bool routeCut_ = false;
};

void RouteDrawing::draw(const std::vector<GroundPoint>& points) {
  if (points.empty()) return;
  GroundPoint previous = points.front();
  if (view_.contains(previous)) {
    place(previous.x, previous.z, info_.destWidth, info_.destHeight, info_.destStyle, 0.0f);
    skipFirst_ = true;
  }
  // Without a spacing only the destination is drawn.
  if (!(spacing_ > 0.0f) || !std::isfinite(spacing_)) return;
  for (size_t i = 1; i < points.size(); ++i) {
    const GroundPoint& current = points[i];
    if (!view_.contains(current)) {
      previous = current;
      continue;
    }
    const double length = std::hypot(previous.x - current.x, previous.z - current.z);
    // A leg shorter than one spacing is merged into the next.
    if (!(length / spacing_ >= 1.0)) continue;
    drawLeg(previous, current);
    previous = current;
  }
}

void RouteDrawing::drawLeg(const GroundPoint& from, const GroundPoint& to) {
  const double dx = from.x - to.x, dz = from.z - to.z;
  const double length = std::hypot(dx, dz);
  const float angle = legHeading(dx, dz);
  const double stepX = -dx / length * spacing_, stepZ = -dz / length * spacing_;
  const bool skipFirst = std::exchange(skipFirst_, false);
  // The steps of the leg (0 .. n - 1) that can lie in the view.
  double first = 0.0, last = std::floor(length / spacing_) - 1.0;
  if (!narrowSteps(from.x, stepX, view_.left, view_.right, first, last)) return;
  if (!narrowSteps(from.z, stepZ, view_.top, view_.bottom, first, last)) return;
  const double steps = std::min(last - first + 1.0, legCap_ + 2.0);
  int32_t placed = 0;
  for (double k = 0.0; k < steps && placed < legCap_; ++k) {
    const double step = first + k;
    if (step == 0.0 && skipFirst) continue;
    const double x = from.x + step * stepX, z = from.z + step * stepZ;
    if (!view_.contains(static_cast<float>(x), static_cast<float>(z))) continue;
    if (!place(x, z, info_.width, info_.height, info_.style, angle)) return;
    ++placed;
  }
}

bool RouteDrawing::place(double x, double z, int32_t width, int32_t height,
                         const std::string& style, float angle) {
  if (count_ >= PathDot::kMostDots) {
    if (!std::exchange(routeCut_, true))
      orvix::kernel::LogError("[PathDot::setPath] route cut at %d dots.\r\n", count_);
    return false;
  }
  // The id after this dot is handed back, so it must be one too.
  const int64_t following = nextId_ + idStep_;
  if (following < std::numeric_limits<int32_t>::min() ||
      following > std::numeric_limits<int32_t>::max()) {
    if (!std::exchange(idsOut_, true))
      orvix::kernel::LogError("[PathDot::setPath] no dot ids left after %d dots.\r\n", count_);
    return false;
  }
  orvix::engine::GUI_dot* dot =
      map_.addDot(static_cast<int32_t>(nextId_), static_cast<float>(x), static_cast<float>(z),
                  width, height, style.c_str(), nullptr);
  if (dot == nullptr) return false;
  dot->setAngle(angle);
  nextId_ += idStep_;
  ++count_;
  return true;
}

}  // namespace

PathDot::~PathDot() {
  if (dotMap_) removeDots();
  firstId_ = kNoFirstId;
  idStep_ = -1;
  pathDotsType_ = 1;
  dotMap_ = nullptr;
}

void PathDot::init(GUI_dotmap* dotMap, int32_t idStep, int32_t pathType) {
  dotMap_ = dotMap;
  idStep_ = idStep;
  pathDotsType_ = pathType;
}

void PathDot::removeDots() {
  if (!dotMap_) {
    orvix::kernel::LogError("[PathDot::removeDots] _pDotMap is NULL\r\n");
    return;
  }
  for (int32_t k = 0; k < dotCount_; ++k)
    dotMap_->removeDot(static_cast<int32_t>(int64_t{firstId_} + int64_t{idStep_} * k));
  dotCount_ = 0;
}

int32_t PathDot::setPath(std::vector<Vector3f> path, int32_t firstId) {
  const PathDotInfo* info = PathDotConfig::instance().getPathDotInfo(pathDotsType_);
  if (info == nullptr) {
    orvix::kernel::LogError("[PathDot::setPath] pathDotConfig not found! _nPathDotsType<%d>\r\n",
                            pathDotsType_);
    return firstId;
  }
  if (!dotMap_) {
    orvix::kernel::LogError("[PathDot::setPath] _pDotMap is NULL\r\n");
    return firstId;
  }
  if (dotCount_ > 0) {
    orvix::kernel::LogError("[PathDot::setPath] need remove dots first!\r\n");
    removeDots();
  }
  float playerX = 0.0f, playerZ = 0.0f;
  if (dotMap_->getWidth() <= 0 || path.empty() || !mapWorld().localPlayerPosition(playerX, playerZ))
    return firstId;
  firstId_ = firstId;
  RouteDrawing drawing(*dotMap_, *info, firstId, idStep_);
  drawing.draw(routeFromDestination(path, playerX, playerZ));
  dotCount_ = drawing.count();
  return drawing.nextId();
}

}  // namespace client::hud
