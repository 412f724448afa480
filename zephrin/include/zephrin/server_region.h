#pragma once
// The game's region: a kernel region that also carries nine integer region
// properties (PK and duel rules, weather, purpose, stalls, experience
// rates) and three lists of tomb points where dead characters revive, read
// from the region's XML element. CServerRegionManager makes these regions
// when a region file loads.
#include <cstdint>
#include <vector>

#include "orvix/kernel/region.h"

namespace zephrin {

// The levels of the region tree; a region's level is its depth.
enum RegionLevel : int {
  REGION_LEVEL_LAND = 1,
  REGION_LEVEL_STATE = 2,
  REGION_LEVEL_TOWN = 3,
  REGION_LEVEL_TINY = 4,
  REGION_MAX = 5,
};

// Indices of the region properties.
enum RegionPropertyIndex : uint32_t {
  REGION_PRO_FLAG_PK = 0,
  REGION_PRO_WEATHER = 1,
  REGION_PRO_PURPOSE = 2,
  REGION_PRO_CAN_STALL = 3,
  REGION_PRO_FRIENDFAVOR_ADDRATE = 4,
  REGION_PRO_TASK_EXPRATE = 5,
  REGION_PRO_TASK_SOULRATE = 6,
  REGION_PRO_MOB_EXPRATE = 7,
  REGION_PRO_MOB_SOULRATE = 8,
  REGION_PRO_COUNT = 9,
};

class RegionProperty {
 public:
  RegionProperty();
  // The property of index 0..8; any other index logs an Error line and
  // answers 9.
  int32_t getProperty(uint32_t index) const;
  void setProperty(uint32_t index, int32_t value);

 private:
  int32_t values_[REGION_PRO_COUNT];
};

// A revival point: its id (-1 when the text gives none) and position; y is
// the height.
struct TombPoint {
  int32_t id = -1;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

class CServerRegion : public orvix::kernel::CRegion {
 public:
  CServerRegion(orvix::kernel::CRegionManager* manager, orvix::kernel::CRegion* parent);
  ~CServerRegion() override;

  // The kernel region's init (index, box, child regions), then the
  // properties and tomb lists; false when the kernel region's init fails.
  bool init(TiXmlElement* element) override;

  // The effective flag_pk: this region's when above 0, else its game-region
  // parent's, and so on; 0 at the end of the game regions.
  int32_t getFlagPK() const;
  bool canDuel() const { return (getFlagPK() & 1) != 0; }
  bool canPK() const { return (getFlagPK() & 2) != 0; }
  bool isPKPunish() const { return (getFlagPK() & 4) != 0; }
  // The parent when it is a game region, else null.
  CServerRegion* getServerParent() const;

  const RegionProperty& property() const { return property_; }
  // The lists of "tomb", "tomb1" and "tomb2".
  const std::vector<TombPoint>& tombs(int list) const { return tombs_[list]; }

 private:
  RegionProperty property_;
  std::vector<TombPoint> tombs_[3];
};

// Parses a tomb text ("id,x,z,y;..." entries) into the list. An empty text
// gives no point; an entry that lacks numbers keeps the defaults for them.
void parseTombPoints(const char* text, std::vector<TombPoint>& points);

// The index of the nearest region of level 1, this one first and then up
// through the parents; -1 when there is none.
int levelIdOf(const orvix::kernel::CRegion* region);

// A region manager whose regions are game regions.
class CServerRegionManager : public orvix::kernel::CRegionManager {
 public:
  orvix::kernel::CRegion* createRegion(orvix::kernel::CRegion* parent) override;
};

}  // namespace zephrin
