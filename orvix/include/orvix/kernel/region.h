#pragma once
// Region trees: nested axis-aligned boxes with numeric indices, loaded from an
// XML file, answering which region holds a point. CRegion and CRegionManager
// are bases: derived managers override createRegion to make their own region
// class, and derived regions override init to read more attributes.
#include <map>
#include <memory>
#include <set>
#include <vector>

class TiXmlElement;

namespace orvix::kernel {

class CRegionManager;

class CRegion {
 public:
  CRegion(CRegionManager* manager, CRegion* parent);
  // Leaves the parent's children and clears the parent link of its own
  // children; it does not destroy them (the manager owns every region).
  virtual ~CRegion();

  // Reads "index" and "boundingbox", then the nested "region" elements.
  // False when the index is already taken in the manager, or when a bound of
  // the box is not a finite number (an Error line; the manager drops only
  // that region and loads the rest).
  virtual bool init(TiXmlElement* element);
  // Whether the point (x, y, z) lies in the box. The distance, when asked
  // for, is how deep inside (nearest face) or how far outside (Euclidean
  // length of the gaps).
  virtual bool getDistance(const float point[3], float* distance) const;

  // True when other is a descendant, or its box lies within this box or the
  // box of one of the descendants.
  bool contains(const CRegion* other) const;

  // Records the deepest regions at or below region that hold the point,
  // keyed by distance; false when region does not hold it.
  static bool collectDeepest(const CRegion* region, const float point[3],
                             std::map<float, const CRegion*>& result);

  void setBox(const float firstCorner[3], const float secondCorner[3]);
  // Whether the centre, the half extents and both faces on every axis are
  // finite numbers.
  bool hasFiniteBox() const;

  const float* centre() const { return centre_; }
  const float* halfExtent() const { return halfExtent_; }
  int index() const { return index_; }
  CRegion* parent() const { return parent_; }
  CRegionManager* manager() const { return manager_; }
  const std::set<CRegion*>& children() const { return children_; }
  int depth() const { return depth_; }

  CRegion(const CRegion&) = delete;
  CRegion& operator=(const CRegion&) = delete;

 protected:
  float centre_[3] = {0, 0, 0};
  float halfExtent_[3] = {0, 0, 0};
  int index_ = -1;
  CRegion* parent_ = nullptr;
  CRegionManager* manager_ = nullptr;
  std::set<CRegion*> children_;
  int depth_ = 0;

  friend class CRegionManager;
};

class CRegionManager {
 public:
  // The invisible root: holds every point, at distance 1e9.
  class CRegionRoot : public CRegion {
   public:
    explicit CRegionRoot(CRegionManager* manager) : CRegion(manager, nullptr) {}
    bool getDistance(const float point[3], float* distance) const override;
  };

  CRegionManager();
  virtual ~CRegionManager();

  // Loads a region file whose root element is "root". False when the file
  // cannot be read, has no "root" element (a Fatal line) or fails to load.
  bool initFormConfig(const char* fileName);
  // Replaces the tree with the "region" children of the element.
  virtual bool initRegions(TiXmlElement* rootElement);
  // The most nested region holding the point, or null; the search starts at
  // the region startIndex when that one holds the point.
  virtual CRegion* findRegion(const float point[3], int startIndex);
  // A new region under parent (under the root when null), owned by the manager.
  virtual CRegion* createRegion(CRegion* parent);

  CRegion* getRegion(int index) const;
  // Enters region in the index map under its index, replacing what was there.
  void registerRegion(CRegion* region);
  // Destroys a region that the manager created (and leaves the index map).
  void destroyRegion(CRegion* region);

  const std::map<int, CRegion*>& regions() const { return regions_; }
  CRegionRoot& root() { return root_; }

  CRegionManager(const CRegionManager&) = delete;
  CRegionManager& operator=(const CRegionManager&) = delete;

 protected:
  // Derived managers call this from createRegion to hand over their regions.
  CRegion* adopt(std::unique_ptr<CRegion> region);

 private:
  void clear();

  std::map<int, CRegion*> regions_;
  CRegionRoot root_;
  // Every region the manager made. The index map does not own: a region
  // whose index entry was replaced (a child reusing its parent's index) is
  // still freed with the tree.
  std::vector<std::unique_ptr<CRegion>> owned_;
};

}  // namespace orvix::kernel
