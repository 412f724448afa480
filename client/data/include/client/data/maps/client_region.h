#pragma once
// The client's region: a game region that also carries what the client
// shows of it (name, music, resource folder, the world-map outline with its
// highlight and rectangles, whether region lists show it), optionally
// bounded by a polygon-soup outline instead of its box. The lookups walk up
// through the parents that are client regions. Main thread only.
#include <functional>
#include <luabind/scope.hpp>
#include <memory>
#include <string>
#include <vector>

#include "zephrin/server_region.h"

class TiXmlElement;

namespace zephrin {

// A polygon-soup outline of a region, made by the terrain's collision
// models: its bounds and a point test.
class RegionCollisionModel {
 public:
  virtual ~RegionCollisionModel() = default;
  virtual void bounds(float centre[3], float halfExtent[3]) const = 0;
  virtual bool contains(const float point[3]) const = 0;
};

// Reads "polygonsoup" and "matrix" of a region element and builds the
// outline; null when the element names none or the model cannot be built.
using RegionCollisionLoader =
    std::function<std::unique_ptr<RegionCollisionModel>(const TiXmlElement& element)>;

// The client's start-up installs the world's loader here. While none is installed, an element
// with "polygonsoup" keeps its box, with one Info line per run.
void SetRegionCollisionLoader(RegionCollisionLoader loader);

class CClientRegion : public CServerRegion {
 public:
  CClientRegion(orvix::kernel::CRegionManager* manager, orvix::kernel::CRegion* parent);
  ~CClientRegion() override;

  // The game region's reading, then the outline (whose bounds replace the
  // box), then the client's own attributes.
  bool init(TiXmlElement* element) override;
  // The box test, and the outline's test when the region has one.
  bool getDistance(const float point[3], float* distance) const override;

  // The first name in the chain that is not empty (the last region's when
  // none is).
  const char* getRegionName() const;
  const std::string& getMusic() const;
  // The first non-empty value in the chain, or null.
  const char* getFolder() const;
  const char* getContour() const;
  const char* getContourHighLight() const;
  // The first region of the chain, this one first, with a map; or null.
  const CClientRegion* getRegionHasMap() const;
  // x, z, width, depth: the stored rectangle while its width and depth are
  // both at least 0.001, otherwise the box's rectangle, stored from then on.
  const float* getContourRange();
  const float* getMapRange();
  bool isShowInRegionList() const { return showInRegionList_; }
  int getID() const { return index(); }

  const std::string& name() const { return name_; }
  const std::string& music() const { return music_; }
  const std::string& folder() const { return folder_; }
  const std::string& map() const { return map_; }
  const std::string& contourHighLight() const { return contourHighLight_; }
  bool hasCollision() const { return collision_ != nullptr; }

  // The parent when it is a client region, else null.
  CClientRegion* getClientParent() const;

 private:
  const float* boxRectangleIfUnset(float range[4]);

  std::unique_ptr<RegionCollisionModel> collision_;
  std::string name_;
  std::string music_;
  std::string folder_;
  std::string map_;
  std::string contourHighLight_;
  float contourRange_[4] = {0, 0, 0, 0};
  float mapRange_[4] = {0, 0, 0, 0};
  bool showInRegionList_ = true;
};

// A region manager whose regions are client regions.
class CClientRegionManager : public orvix::kernel::CRegionManager {
 public:
  ~CClientRegionManager() override;
  orvix::kernel::CRegion* createRegion(orvix::kernel::CRegion* parent) override;
};

using CClientRegionVector = std::vector<CClientRegion*>;

// Empties out, then appends each child of region cast to a client region
// (null for a child of another kind), in the order of the child set.
void getChildClientRegions(const orvix::kernel::CRegion* region, CClientRegionVector& out);

// Step 31 of the master script registration: the script classes
// "CClientRegionVector" and "ClientRegion", bound into the manager's main
// state (the game region classes of step 3 must be there already).
void regClientRegionLua();
// "getChildClientRegions", one entry of the client function registration's
// first function group (step 13).
luabind::scope clientRegionFunctions();

}  // namespace zephrin
