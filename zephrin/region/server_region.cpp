// The game's region: the kernel region's init, then the region properties
// and the tomb lists; the effective PK flags through the game-region
// parents.
#include "zephrin/server_region.h"

#include <tinyxml.h>

#include <memory>

#include "orvix/kernel/logger.h"
#include "region/region_numbers.h"

namespace zephrin {

using orvix::kernel::CRegion;
using orvix::kernel::CRegionManager;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// Loads a region's properties and tomb lists from its XML element, and answers questions that
// depend on its ancestors. A new region starts with the fallback values of the table; init then
// overwrites those whose attribute is present. The manager creates the regions and hangs them into
// the tree that the parent walks climb.
struct PropertyAttribute {
  const char* name;
  int32_t fallback;
};

// In index order, with the value of an absent attribute.
constexpr PropertyAttribute kPropertyAttributes[REGION_PRO_COUNT] = {
    {"flag_pk", 0},
    {"weather", -1},
    {"purpose", 0},
    {"can_stall", -1},
    {"friendfavor_addrate", -1},
    {"task_exprate", -1},
    {"task_soulrate", -1},
    {"mob_exprate", -1},
    {"mob_soulrate", -1},
};

constexpr const char* kTombAttributes[3] = {"tomb", "tomb1", "tomb2"};

}  // namespace

RegionProperty::RegionProperty() {
  for (uint32_t i = 0; i < REGION_PRO_COUNT; ++i) values_[i] = kPropertyAttributes[i].fallback;
}

// The index is unsigned, so a negative number passed in becomes a huge one and is refused too. A
// refused read logs and returns REGION_PRO_COUNT, whereas setProperty ignores a bad index
// silently.
int32_t RegionProperty::getProperty(uint32_t index) const {
  if (index >= REGION_PRO_COUNT) {
    LogError("[RegionProperty::getProperty] nIndex<%d> invalid!\r\n", static_cast<int32_t>(index));
    return REGION_PRO_COUNT;
  }
  return values_[index];
}

void RegionProperty::setProperty(uint32_t index, int32_t value) {
  if (index < REGION_PRO_COUNT) values_[index] = value;
}

CServerRegion::CServerRegion(CRegionManager* manager, CRegion* parent) : CRegion(manager, parent) {}

CServerRegion::~CServerRegion() = default;

bool CServerRegion::init(TiXmlElement* element) {
  if (!CRegion::init(element)) return false;
  for (uint32_t i = 0; i < REGION_PRO_COUNT; ++i) {
    // Only an absent attribute keeps its fallback. One that is present without digits reads as 0:
    // weather="" gives 0, no weather at all gives -1.
    if (const char* text = element->Attribute(kPropertyAttributes[i].name))
      property_.setProperty(i, region_numbers::leadingInt(text));
  }
  for (int list = 0; list < 3; ++list) {
    const char* text = element->Attribute(kTombAttributes[list]);
    if (text != nullptr)
      parseTombPoints(text, tombs_[list]);
    else if (list == 0)
      LogInfo("[CServerRegion::CServerRegion]No tomb set for map %d ! \r\n", index());
  }
  return true;
}

CServerRegion* CServerRegion::getServerParent() const {
  // Null at the top of the tree and also when the parent is a plain kernel region, which ends the
  // walk in getFlagPK.
  return dynamic_cast<CServerRegion*>(parent());
}

int32_t CServerRegion::getFlagPK() const {
  for (const CServerRegion* region = this; region != nullptr; region = region->getServerParent()) {
    const int32_t flag = region->property_.getProperty(REGION_PRO_FLAG_PK);
    // The nearest positive flag wins, and zero or less defers to the parent: a region with 0 under
    // a parent with 2 gets 2.
    if (flag > 0) return flag;
  }
  return 0;
}

int levelIdOf(const CRegion* region) {
  for (; region != nullptr; region = region->parent())
    if (region->depth() == REGION_LEVEL_LAND) return region->index();
  return -1;
}

CRegion* CServerRegionManager::createRegion(CRegion* parent) {
  // Without a parent the region goes under the root. The unique_ptr is handed to adopt, so the
  // returned pointer does not own the region.
  return adopt(std::make_unique<CServerRegion>(this, parent != nullptr ? parent : &root()));
}

}  // namespace zephrin
