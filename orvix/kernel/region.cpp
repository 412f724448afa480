#include "orvix/kernel/region.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/number_text.h"
#include "orvix/kernel/xml_text.h"

namespace orvix::kernel {
namespace {

constexpr float kDefaultHalfExtent = 100000.0f;
constexpr float kRootDistance = 1000000000.0f;

// Reads a file of the virtual file system through the kernel's file
// functions, in chunks until the end; false when it cannot be opened.
bool readWholeFile(const char* fileName, std::string& text) {
  q5File* file = q5Kernel_OpenFile(fileName, 1);
  if (file == nullptr) return false;
  char chunk[4096];
  text.clear();
  for (uint32_t got; (got = q5Kernel_ReadFile(file, chunk, sizeof chunk)) > 0;)
    text.append(chunk, got);
  q5Kernel_CloseFile(file);
  return true;
}

}  // namespace

// ---- CRegion --------------------------------------------------------------

CRegion::CRegion(CRegionManager* manager, CRegion* parent) : parent_(parent), manager_(manager) {
  if (parent_ != nullptr) {
    depth_ = parent_->depth_ + 1;
    parent_->children_.insert(this);
  }
}

CRegion::~CRegion() {
  if (parent_ != nullptr) parent_->children_.erase(this);
  for (CRegion* child : children_) child->parent_ = nullptr;
}

void CRegion::setBox(const float firstCorner[3], const float secondCorner[3]) {
  for (int axis = 0; axis < 3; ++axis) {
    halfExtent_[axis] = (secondCorner[axis] - firstCorner[axis]) / 2.0f;
    centre_[axis] = firstCorner[axis] + halfExtent_[axis];
  }
}

bool CRegion::init(TiXmlElement* element) {
  const char* indexText = element->Attribute("index");
  index_ = indexText != nullptr ? ParseIntegerText(indexText) : 0;
  if (manager_->getRegion(index_) != nullptr) {
    LogError("[CRegion::init]region index:%d repeated.\r\n", index_);
    return false;
  }

  const char* box = element->Attribute("boundingbox");
  if (box != nullptr) {
    // Missing numbers of a short box count as 0.
    float corners[6] = {0, 0, 0, 0, 0, 0};
    std::sscanf(box, "%f,%f,%f,%f,%f,%f", &corners[0], &corners[1], &corners[2], &corners[3],
                &corners[4], &corners[5]);
    setBox(corners, corners + 3);
    if (!hasFiniteBox()) {
      // A box with a NaN or infinite bound holds no point in a defined way and
      // its distances cannot be ordered; the region is refused.
      LogError("[CRegion::init]region index:%d boundingbox '%s' is not finite.\r\n", index_, box);
      return false;
    }
  } else {
    std::fill(centre_, centre_ + 3, 0.0f);
    std::fill(halfExtent_, halfExtent_ + 3, kDefaultHalfExtent);
  }

  for (TiXmlElement* child = element->FirstChildElement("region"); child != nullptr;
       child = child->NextSiblingElement("region")) {
    CRegion* region = manager_->createRegion(this);
    if (region == nullptr) continue;
    if (!region->init(child)) {
      LogError("[CRegion::init]p_region->init failed!\r\n");
      manager_->destroyRegion(region);
    }
  }
  // Entered after the sub-regions: a child may reuse its parent's index, and
  // the parent's entry then replaces the child's.
  manager_->registerRegion(this);
  return true;
}

bool CRegion::hasFiniteBox() const {
  for (int axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(centre_[axis]) || !std::isfinite(halfExtent_[axis])) return false;
    if (!std::isfinite(centre_[axis] - halfExtent_[axis]) ||
        !std::isfinite(centre_[axis] + halfExtent_[axis]))
      return false;
  }
  return true;
}

bool CRegion::getDistance(const float point[3], float* distance) const {
  bool inside = true;
  float nearestFace = 0.0f;
  float gapSquares = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float lower = centre_[axis] - halfExtent_[axis];
    const float upper = centre_[axis] + halfExtent_[axis];
    const float p = point[axis];
    if (p > upper) {
      inside = false;
      gapSquares += (p - upper) * (p - upper);
    } else if (p < lower) {
      inside = false;
      gapSquares += (lower - p) * (lower - p);
    } else {
      const float face = std::min(p - lower, upper - p);
      nearestFace = axis == 0 ? face : std::min(nearestFace, face);
    }
  }
  if (distance != nullptr) *distance = inside ? nearestFace : std::sqrt(gapSquares);
  return inside;
}

bool CRegion::contains(const CRegion* other) const {
  if (other == nullptr) return false;
  for (const CRegion* up = other->parent_; up != nullptr; up = up->parent_)
    if (up == this) return true;

  bool within = true;
  for (int axis = 0; axis < 3 && within; ++axis) {
    within = other->centre_[axis] + other->halfExtent_[axis] <= centre_[axis] + halfExtent_[axis] &&
             other->centre_[axis] - other->halfExtent_[axis] >= centre_[axis] - halfExtent_[axis];
  }
  if (within) return true;
  for (const CRegion* child : children_)
    if (child->contains(other)) return true;
  return false;
}

bool CRegion::collectDeepest(const CRegion* region, const float point[3],
                             std::map<float, const CRegion*>& result) {
  float distance = 0.0f;
  if (!region->getDistance(point, &distance)) return false;
  bool childHolds = false;
  for (const CRegion* child : region->children_)
    childHolds = collectDeepest(child, point, result) || childHolds;
  if (childHolds) return true;
  result[distance] = region;
  return true;
}

// ---- CRegionManager ---------------------------------------------------------

bool CRegionManager::CRegionRoot::getDistance(const float*, float* distance) const {
  if (distance != nullptr) *distance = kRootDistance;
  return true;
}

CRegionManager::CRegionManager() : root_(this) {}

CRegionManager::~CRegionManager() { clear(); }

void CRegionManager::clear() {
  regions_.clear();
  // Children unlink themselves from their parents as they go.
  while (!owned_.empty()) owned_.pop_back();
}

bool CRegionManager::initFormConfig(const char* fileName) {
  std::string text;
  if (fileName == nullptr || !readWholeFile(fileName, text)) return false;
  TiXmlDocument document;
  ParseXmlText(document, text, fileName);
  TiXmlElement* root = document.RootElement();
  if (root == nullptr || root->ValueStr() != "root") {
    // A file without its root element is fatal for this load, not for the
    // program: the Fatal line is written and loading fails.
    try {
      LogFatal("[CRegionManager::initFormConfig]Load %s failed,no 'root' node\r\n", fileName);
    } catch (int) {
    }
    return false;
  }
  return initRegions(root);
}

bool CRegionManager::initRegions(TiXmlElement* rootElement) {
  clear();
  if (rootElement == nullptr) return true;
  for (TiXmlElement* element = rootElement->FirstChildElement("region"); element != nullptr;
       element = element->NextSiblingElement("region")) {
    CRegion* region = createRegion(&root_);
    if (region == nullptr) continue;
    if (!region->init(element)) {
      if (!region->hasFiniteBox()) {
        // Only that region is refused; the others load.
        destroyRegion(region);
        continue;
      }
      LogError("[CRegionManager::initFormConfig]init root region %d failed\r\n", region->index());
      destroyRegion(region);
      return false;
    }
  }
  return true;
}

CRegion* CRegionManager::createRegion(CRegion* parent) {
  return adopt(std::make_unique<CRegion>(this, parent != nullptr ? parent : &root_));
}

CRegion* CRegionManager::adopt(std::unique_ptr<CRegion> region) {
  owned_.push_back(std::move(region));
  return owned_.back().get();
}

void CRegionManager::destroyRegion(CRegion* region) {
  auto entry = regions_.find(region->index());
  if (entry != regions_.end() && entry->second == region) regions_.erase(entry);
  auto owner = std::find_if(owned_.begin(), owned_.end(),
                            [region](const auto& held) { return held.get() == region; });
  if (owner != owned_.end()) owned_.erase(owner);
}

CRegion* CRegionManager::getRegion(int index) const {
  auto it = regions_.find(index);
  return it == regions_.end() ? nullptr : it->second;
}

void CRegionManager::registerRegion(CRegion* region) {
  if (region != nullptr) regions_[region->index()] = region;
}

CRegion* CRegionManager::findRegion(const float point[3], int startIndex) {
  std::map<float, const CRegion*> records;
  const CRegion* best = nullptr;
  if (startIndex >= 0) {
    const CRegion* start = getRegion(startIndex);
    if (start != nullptr && CRegion::collectDeepest(start, point, records)) best = start;
  }
  if (best == nullptr) {
    records.clear();
    for (const CRegion* top : root_.children()) CRegion::collectDeepest(top, point, records);
    if (records.empty()) return nullptr;
    best = records.begin()->second;
  }
  for (const auto& [distance, region] : records)
    if (best->contains(region)) best = region;
  return const_cast<CRegion*>(best);
}

}  // namespace orvix::kernel
