// The maps' world while none is set.
#include "client/hud/maps/map_world.h"

namespace client::hud {
namespace {

MapWorld*& setWorld() {
  static MapWorld* world = nullptr;
  return world;
}

}  // namespace

MapWorld& mapWorld() {
  static MapWorld base;
  MapWorld* world = setWorld();
  return world != nullptr ? *world : base;
}

void SetMapWorld(MapWorld* world) { setWorld() = world; }

}  // namespace client::hud
