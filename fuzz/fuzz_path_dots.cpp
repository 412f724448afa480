// The route dots on a real dot map made without a display, on any bytes:
// the map's pixel size, its area and camera, the spacing of "pathdot.xml",
// the first id, the local player and up to 500 route points, each value
// read as the raw single-precision bytes (so NaN, infinities and far
// values all come). The map holds three other dots first, at positions
// from the bytes.
// Oracles: the dots drawn never exceed one destination dot plus, per
// leg, the map's diagonal over the spacing plus one, nor the route's
// limit; the id handed back
// is firstId minus the count; every dot drawn lies strictly inside the
// view; a second drawing of the same route gives the same dots; and
// removing the dots leaves the map's other dots as they were, and no more.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/hud/maps/map_world.h"
#include "client/hud/maps/path_dot_config.h"
#include "client/hud/maps/path_dots.h"
#include "data_folder_fuzz.h"
#include "headless_gui.h"
#include "orvix/engine/gui/gui_dotmap.h"

namespace {

using orvix::engine::GUI_dotmap;
using orvix::math::Vector3f;

constexpr size_t kMostPoints = 500;

[[noreturn]] void fail(const char* what, long long value) {
  std::fprintf(stderr, "route dot invariant broken: %s (%lld)\n", what, value);
  std::abort();
}

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t left() const { return size_ - at_; }
  template <class Value>
  Value take() {
    Value value{};
    if (left() < sizeof value) {
      at_ = size_;
      return value;
    }
    std::memcpy(&value, data_ + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

class FuzzPlayer : public client::hud::MapWorld {
 public:
  bool localPlayerPosition(float& x, float& z) override {
    x = this->x;
    z = this->z;
    return present;
  }
  bool present = true;
  float x = 0.0f, z = 0.0f;
};

struct World {
  World() {
    startHeadlessGui();
    mounted = folder.mount("/fuzzroute");
    client::hud::SetMapWorld(&player);
    const int32_t rect[4] = {0, 0, 256, 256};
    map = orvix::utils::AutoRef<GUI_dotmap>(
        orvix::engine::GUIManager::instance().createWidget("dotmap", "map", "", nullptr, rect, 3));
  }
  FuzzDataFolder folder;
  bool mounted = false;
  FuzzPlayer player;
  orvix::utils::AutoRef<GUI_dotmap> map;
};

using DotSnapshot = std::map<int32_t, std::pair<float, float>>;

DotSnapshot snapshot(const GUI_dotmap& map, std::initializer_list<int32_t> ids) {
  DotSnapshot dots;
  for (int32_t id : ids)
    if (const orvix::engine::GUI_dot* dot = map.getDot(id))
      dots[id] = {dot->getWorldX(), dot->getWorldY()};
  return dots;
}

void writeSpacing(World& world, float length) {
  char body[128];
  std::snprintf(body, sizeof body,
                "<root><pathinfo id=\"0\" length=\"%.9g\" width=\"3\" height=\"3\"/></root>",
                static_cast<double>(length));
  world.folder.write("pathdot.xml", body);
  client::hud::PathDotConfig::forget();
}

// The most dots a route of this many finite points may show: the
// destination and, per leg, the map's diagonal over the spacing in pixels
// (at least one), plus one; never more than the route's limit.
double dotCap(const GUI_dotmap& map, const client::hud::PathDotInfo& info, size_t points) {
  if (!(info.length > 0.0f)) return 1.0;
  const double perLeg = std::floor(std::hypot(static_cast<double>(map.getWidth()),
                                              static_cast<double>(map.getHeight())) /
                                   std::max(double{info.length}, 1.0)) +
                        1.0;
  return std::min(1.0 + perLeg * static_cast<double>(points),
                  double{client::hud::PathDot::kMostDots});
}

void checkInView(const GUI_dotmap& map, int32_t firstId, int32_t count) {
  const float left = map.getEffectiveX() - map.getViewWidth() / 2;
  const float right = map.getEffectiveX() + map.getViewWidth() / 2;
  const float top = map.getEffectiveY() - map.getViewHeight() / 2;
  const float bottom = map.getEffectiveY() + map.getViewHeight() / 2;
  for (int32_t k = 0; k < count; ++k) {
    const orvix::engine::GUI_dot* dot = map.getDot(firstId - k);
    if (dot == nullptr) fail("a counted dot is missing", firstId - k);
    const float x = dot->getWorldX(), z = dot->getWorldY();
    if (!(left < x && x < right && top < z && z < bottom)) fail("a dot outside the view", k);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (!world.mounted || !world.map) fail("the headless world could not be made", 0);
  GUI_dotmap& map = *world.map;
  Bytes bytes(data, size);
  const int32_t rect[4] = {0, 0, bytes.take<uint16_t>() % 1025, bytes.take<uint16_t>() % 1025};
  map.setRect(rect);
  const float area[4] = {bytes.take<float>(), bytes.take<float>(), bytes.take<float>(),
                         bytes.take<float>()};
  map.setMap("", area[0], area[1], area[2], area[3]);
  const float camera[4] = {bytes.take<float>(), bytes.take<float>(), bytes.take<float>(),
                           bytes.take<float>()};
  map.setCamera(camera[0], camera[1], camera[2], camera[3]);
  writeSpacing(world, bytes.take<float>());
  const int32_t firstId = bytes.take<int32_t>();
  world.player.present = (bytes.take<uint8_t>() & 1) == 0;
  world.player.x = bytes.take<float>();
  world.player.z = bytes.take<float>();
  // Three dots of the map's own at ids a route might take.
  map.removeAllDots();
  for (int32_t id : {-1, -3, -10})
    map.addDot(id, bytes.take<float>(), bytes.take<float>(), 4, 4, "", nullptr);
  std::vector<Vector3f> route;
  while (bytes.left() >= 12 && route.size() < kMostPoints)
    route.emplace_back(bytes.take<float>(), bytes.take<float>(), bytes.take<float>());

  size_t finite = 0;
  for (const Vector3f& point : route) finite += std::isfinite(point.x) && std::isfinite(point.z);
  finite += std::isfinite(world.player.x) && std::isfinite(world.player.z);

  // Dots of the route's own ids are replaced; the others must come back.
  const DotSnapshot before = snapshot(map, {-1, -3, -10});
  client::hud::PathDot dots;
  dots.init(&map, -1, 0);
  const int32_t next = dots.setPath(route, firstId);
  const int32_t count = dots.getDotCount();
  if (int64_t{firstId} - count != next) fail("the id handed back is not firstId - count", next);
  const client::hud::PathDotInfo& info = *client::hud::PathDotConfig::instance().getPathDotInfo(0);
  if (count > dotCap(map, info, finite)) fail("more dots than the cap", count);
  checkInView(map, firstId, count);

  const int32_t again = dots.setPath(route, firstId);
  if (again != next || dots.getDotCount() != count) fail("the same route drew differently", again);
  dots.removeDots();
  const size_t others = map.dotCount();
  for (const auto& [id, position] : before) {
    const bool taken = count > 0 && id <= firstId && int64_t{id} > int64_t{firstId} - count;
    const orvix::engine::GUI_dot* dot = map.getDot(id);
    if (taken) {
      if (dot != nullptr) fail("a route dot stayed after its removal", id);
      continue;
    }
    if (dot == nullptr) fail("removing the route took another dot", id);
    if (dot->getWorldX() != position.first && !(std::isnan(position.first)))
      fail("removing the route moved another dot", id);
  }
  size_t kept = 0;
  for (const auto& [id, position] : before)
    kept += !(count > 0 && id <= firstId && int64_t{id} > int64_t{firstId} - count);
  if (others != kept)
    fail("the map holds other dots after the removal", static_cast<long long>(others));
  return 0;
}
