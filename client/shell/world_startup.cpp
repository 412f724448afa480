// The world's start-up hooks: the world classes, the client regions'
// polygon-soup outlines and the level configuration's black-background
// test.
#include "client/shell/world_startup.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>

#include "client/data/maps/client_region.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/environment/nlevelconfig.h"
#include "orvix/engine/environment/region_collision.h"
#include "orvix/engine/environment/water_manager.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/nlandscape.h"

namespace client::shell {

namespace {

// A region's outline: the engine's collision model of the polygon soup.
// The level loader reads regions on its own thread, which loads the model
// and takes its placed box; the mesh test, which collides, is built by the
// first point test on the main thread.
class SoupOutline final : public zephrin::RegionCollisionModel {
 public:
  // False when the model gives no outline: the region keeps its box.
  bool read(const TiXmlElement& element) {
    model_.read(&element);
    return model_.placedModelBox(centre_, halfExtent_);
  }
  void bounds(float centre[3], float halfExtent[3]) const override {
    std::copy(centre_, centre_ + 3, centre);
    std::copy(halfExtent_, halfExtent_ + 3, halfExtent);
  }
  bool contains(const float point[3]) const override {
    model_.rebuild();
    return model_.testPoint(point, nullptr);
  }

 private:
  mutable orvix::engine::RegionCollisionModel model_;
  float centre_[3] = {0, 0, 0};
  float halfExtent_[3] = {0, 0, 0};
};

std::unique_ptr<zephrin::RegionCollisionModel> readSoupOutline(const TiXmlElement& element) {
  if (element.Attribute("polygonsoup") == nullptr) return nullptr;
  auto outline = std::make_unique<SoupOutline>();
  if (!outline->read(element)) return nullptr;
  return outline;
}

}  // namespace

void InstallWorldStartHooks() {
  static const bool installed = [] {
    orvix::engine::registerWorldClasses();
    orvix::engine::InstallWaterSteps();
    // Every landscape node of a scene read from now on owns a loader.
    orvix::engine::Nlandscape::landscapeLoaderEnabled = true;
    zephrin::SetRegionCollisionLoader(&readSoupOutline);
    orvix::engine::Nlevelconfig::setChildrenSuppressedTest(&orvix::engine::lowerBlackBackground);
    return true;
  }();
  (void)installed;
}

}  // namespace client::shell
