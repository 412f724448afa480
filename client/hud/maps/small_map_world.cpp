// The mini-map's world while none is set: each action notes itself once;
// hints go to the string table.
#include "client/hud/maps/small_map_world.h"

#include <set>
#include <string>

#include "client/data/string_res.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

namespace {

// Holds the one replaceable object through which the mini-map reaches the rest of the game.
// SetSmallMapWorld stores a pointer, and smallMapWorld returns that object or, while it is null, a
// built-in instance of the base class, whose actions serve as the fallback.
SmallMapWorld*& setWorld() {
  static SmallMapWorld* world = nullptr;
  return world;
}

void notThere(const char* operation) {
  static std::set<std::string> noted;
  if (noted.insert(operation).second)
    orvix::kernel::LogInfo("[CDlgSamllMap] %s: no game to reach\n", operation);
}

}  // namespace

void SmallMapWorld::hideWorldMap() { notThere("CDlgMap::Show"); }
void SmallMapWorld::showWorldMap() { notThere("CDlgMap::luaShowMap"); }
void SmallMapWorld::hideMall() { notThere("CItemMall::Show"); }
void SmallMapWorld::requestMallOpen() { notThere("CItemMall::sendMallRequest"); }
void SmallMapWorld::showHint(const char* key) { cvdata::StringRes::instance().ShowHint(key); }

SmallMapWorld& smallMapWorld() {
  static SmallMapWorld neutral;
  return setWorld() != nullptr ? *setWorld() : neutral;
}

// The pointer is kept without ownership, so the object must outlive its use; null brings the
// fallback back.
void SetSmallMapWorld(SmallMapWorld* world) { setWorld() = world; }

}  // namespace client::hud
