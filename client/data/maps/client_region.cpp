/*
 * Builds client regions from map XML and answers questions about their names, music, contours and
 * rectangles. init lets the base class read the box first, then lets a collision model, if a
 * loader gives one, adjust it, and only then reads the texts. Later lookups start at a region and
 * climb its parents until one has a value set, so a child needs to state only what differs. The
 * manager creates every region as a CClientRegion, which is what lets the casts on parents and
 * children succeed. The collision loader is shared by the whole process and has to be installed
 * before the regions that need it are read.
 */
#include "client/data/maps/client_region.h"

#include <tinyxml.h>

#include <atomic>
#include <mutex>
#include <utility>

#include "maps/number_list.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/number_text.h"

namespace zephrin {
namespace {

using orvix::kernel::CRegion;
using orvix::kernel::CRegionManager;

// A rectangle whose width or depth is below this counts as not set; see boxRectangleIfUnset.
constexpr float kSmallestRange = 0.001f;

// The loader is installed on the main thread before any map loads; region
// files may be read by the level loader thread, so it is guarded.
std::mutex& collisionLoaderLock() {
  static std::mutex lock;
  return lock;
}
// Returns the bare static, so callers hold collisionLoaderLock while they read or replace it.
RegionCollisionLoader& collisionLoader() {
  static RegionCollisionLoader loader;
  return loader;
}
std::atomic<bool> softOutlineNoted{false};

// Null means the region keeps its box as its only shape.
std::unique_ptr<RegionCollisionModel> loadCollision(const TiXmlElement& element) {
  RegionCollisionLoader loader;
  {
    // The loader is copied under the lock and run after it is released, so a long load does not
    // block SetRegionCollisionLoader, and a loader that calls it does not deadlock.
    std::lock_guard<std::mutex> hold(collisionLoaderLock());
    loader = collisionLoader();
  }
  if (loader) return loader(element);
  const char* soup = element.Attribute("polygonsoup");
  // exchange lets one caller through for the whole process, even when two threads read regions at
  // once.
  if (soup != nullptr && !softOutlineNoted.exchange(true)) {
    orvix::kernel::LogInfo(
        "[CClientRegion::init]polygonsoup %s ignored: no collision models, the box is kept\r\n",
        soup);
  }
  return nullptr;
}

// A missing attribute becomes an empty text, which the parent walks below read as "not set here".
std::string textAttribute(const TiXmlElement& element, const char* name) {
  const char* text = element.Attribute(name);
  return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

void SetRegionCollisionLoader(RegionCollisionLoader loader) {
  std::lock_guard<std::mutex> hold(collisionLoaderLock());
  collisionLoader() = std::move(loader);
}

CClientRegion::CClientRegion(CRegionManager* manager, CRegion* parent)
    : CServerRegion(manager, parent) {}

CClientRegion::~CClientRegion() = default;

bool CClientRegion::init(TiXmlElement* element) {
  // The base class goes first: bounds below works on the centre_ and halfExtent_ of a region
  // already read.
  if (!CServerRegion::init(element)) return false;
  collision_ = loadCollision(*element);
  if (collision_ != nullptr) collision_->bounds(centre_, halfExtent_);

  const char* name = element->Attribute("name");
  // A missing name gets this text and so stops the walk in getRegionName; only name="" passes the
  // question on to the parent.
  name_ = name != nullptr ? name : "region unnamed";
  const char* music = element->Attribute("music");
  if (music != nullptr) {
    music_ = music;
  } else {
    orvix::kernel::LogInfo("[CClientRegion::init]no music set in region:%d\r\n", index());
  }
  folder_ = textAttribute(*element, "folder");
  const char* hide = element->Attribute("hideRegion");
  // Only the number 1 hides the region; 0, 2 or a missing attribute leave the flag as it was.
  if (hide != nullptr && orvix::kernel::ParseIntegerText(hide) == 1) showInRegionList_ = false;
  const char* map = element->Attribute("map");
  // Without a map the highlight and both ranges are not read, and getContour finds the nearest
  // ancestor's map instead.
  if (map == nullptr) return true;
  map_ = map;
  contourHighLight_ = textAttribute(*element, "contourhighlight");
  cvdata::maps::ReadFloatList(element->Attribute("contour_range"), contourRange_, 4,
                              "CClientRegion::init");
  cvdata::maps::ReadFloatList(element->Attribute("maprange"), mapRange_, 4, "CClientRegion::init");
  return true;
}

// The box test runs first and handles distance. A point inside the box but outside the collision
// model is still refused, so distance has a meaning only when this returns true.
bool CClientRegion::getDistance(const float point[3], float* distance) const {
  if (!CRegion::getDistance(point, distance)) return false;
  return collision_ == nullptr || collision_->contains(point);
}

// Null at the top of the tree and also for a parent of another class; both end the walks below.
CClientRegion* CClientRegion::getClientParent() const {
  return dynamic_cast<CClientRegion*>(parent());
}

// Never null: when no region in the chain has a name, the topmost one's empty text is returned.
// The pointer is into that region's own string.
const char* CClientRegion::getRegionName() const {
  const CClientRegion* last = this;
  for (const CClientRegion* at = this; at != nullptr; at = at->getClientParent()) {
    if (!at->name_.empty()) return at->name_.c_str();
    last = at;
  }
  return last->name_.c_str();
}

// The result is a reference, so the fallback has to be a member that lives on, here the topmost
// region's empty music_, and not a temporary.
const std::string& CClientRegion::getMusic() const {
  const CClientRegion* last = this;
  for (const CClientRegion* at = this; at != nullptr; at = at->getClientParent()) {
    if (!at->music_.empty()) return at->music_;
    last = at;
  }
  return last->music_;
}

// Unlike getRegionName, these return null when no region in the chain has the text.
#define CLIENT_REGION_CHAIN_TEXT(function, member)                                  \
  const char* CClientRegion::function() const {                                     \
    for (const CClientRegion* at = this; at != nullptr; at = at->getClientParent()) \
      if (!at->member.empty()) return at->member.c_str();                           \
    return nullptr;                                                                 \
  }
CLIENT_REGION_CHAIN_TEXT(getFolder, folder_)
CLIENT_REGION_CHAIN_TEXT(getContour, map_)
CLIENT_REGION_CHAIN_TEXT(getContourHighLight, contourHighLight_)
#undef CLIENT_REGION_CHAIN_TEXT

const CClientRegion* CClientRegion::getRegionHasMap() const {
  // Stops at the same region whose map_ getContour returns. Callers need the region itself because
  // the ranges are not looked up through the parents.
  for (const CClientRegion* at = this; at != nullptr; at = at->getClientParent())
    if (!at->map_.empty()) return at;
  return nullptr;
}

// Ranges are left, near edge, width and depth on x and z. If either size is too small, all four
// are replaced by the box and kept: centre x 10, z 20 with half extents 5 and 8 gives 5, 12, 10,
// 16.
const float* CClientRegion::boxRectangleIfUnset(float range[4]) {
  if (range[2] >= kSmallestRange && range[3] >= kSmallestRange) return range;
  range[0] = centre_[0] - halfExtent_[0];
  range[1] = centre_[2] - halfExtent_[2];
  range[2] = 2.0f * halfExtent_[0];
  range[3] = 2.0f * halfExtent_[2];
  return range;
}

const float* CClientRegion::getContourRange() { return boxRectangleIfUnset(contourRange_); }
const float* CClientRegion::getMapRange() { return boxRectangleIfUnset(mapRange_); }

CClientRegionManager::~CClientRegionManager() = default;

// A region without a parent goes under the root. adopt receives the ownership, so the caller must
// not delete the result.
CRegion* CClientRegionManager::createRegion(CRegion* parent) {
  return adopt(std::make_unique<CClientRegion>(this, parent != nullptr ? parent : &root()));
}

// out is emptied even for a null region. A child that is not a client region leaves a null entry,
// so out keeps the order and count of the children.
void getChildClientRegions(const CRegion* region, CClientRegionVector& out) {
  out.clear();
  if (region == nullptr) return;
  for (CRegion* child : region->children()) out.push_back(dynamic_cast<CClientRegion*>(child));
}

}  // namespace zephrin
