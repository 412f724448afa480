// The landscape loader: the file attribute, the terrain's key and
// takeover, and the octree-culled collection of the tiles.
#include "orvix/engine/landscape/landscape_impl.h"

#include <tinyxml.h>

#include <cstring>
#include <unordered_set>

#include "orvix/engine/group.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/octree.h"
#include "orvix/engine/landscape/patch_ex.h"
#include "orvix/engine/landscape/terrain.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine::landscape {

namespace {

// Finds or creates the terrain behind a landscape node and feeds its visible tiles to the
// renderer. The load step only settles a key, configures the terrain and names this loader as
// owner; the reference itself is held from takeTerrain until loseTerrain or destruction. The first
// collection that finds the terrain loaded builds the octree, and later ones only cull it. The
// level-of-detail and basemap settings live in the terrain, so the getters answer fixed defaults
// while none is attached.
constexpr const char* kNamedMarker = "$N#";

}  // namespace

LandscapeImpl::LandscapeImpl(Group* owner, RenderDatas* ownerRenderData)
    : owner_(owner), ownerRenderData_(ownerRenderData) {}

LandscapeImpl::~LandscapeImpl() {
  // The tiles leave the owner's space, which may go before the terrain
  // does (released resources wait in the cache).
  if (terrain_) terrain_->setCollisionSpace(nullptr);
  if (terrain_) terrain_->setOwner(nullptr);
  // A loader that never collected has no octree; destroy accepts null.
  Octree::destroy(octree_);
  octree_ = nullptr;
  terrain_ = nullptr;
}

// The old name is dropped before any check, so after a failure file_ is empty and load falls back
// on the object name.
bool LandscapeImpl::loadAttribute(TiXmlElement* element) {
  file_.clear();
  if (element == nullptr) {
    orvix::kernel::LogInfo("q5Error[LandscapeImpl::loadAttribute]: Invalid params.\r\n");
    return false;
  }
  const char* file = element->Attribute("file");
  if (file == nullptr) {
    orvix::kernel::LogInfo(
        "q5Error[LandscapeImpl::loadAttribute]: file attribute can't be NULL.\r\n");
    return false;
  }
  file_ = file;
  return true;
}

bool LandscapeImpl::saveAttribute(TiXmlElement* element) {
  if (element != nullptr) element->SetAttribute("file", file_.c_str());
  return true;
}

// True means that a terrain was found or handed to the resource loader, not that its data has
// arrived; users ask checkLoaded for that.
bool LandscapeImpl::load(orvix::glrender::IRenderDevice*, const char*, const char* name,
                         const std::vector<int32_t>& hiddenPatches) {
  if (terrain_) return true;
  std::string key = file_;
  if (key.empty()) {
    const std::string objectName = name != nullptr ? name : "";
    if (objectName.empty()) {
      orvix::kernel::LogInfo(
          "q5Error[LandscapeImpl::load]: objectname is NULL,Please invoke loadAttribute "
          "first.\r\n");
      return false;
    }
    const size_t marker = objectName.find(kNamedMarker);
    if (marker == std::string::npos) {
      orvix::kernel::LogInfo(
          "q5Error[LandscapeImpl::load]: objectname is named manually,This is IMPOSSIBLE!\r\n");
      return false;
    }
    // The key is what follows the marker: "hill$N#t01" has it at index 4, three characters long,
    // so the key is "t01".
    key = objectName.substr(marker + std::strlen(kNamedMarker));
  }
  orvix::utils::AutoRef<Terrain> terrain;
  // Nodes with the same key share one terrain. An object of another class under that key fails the
  // cast and leads to the creation branch.
  orvix::kernel::AutorefObject found = q5Kernel_FindObject(key.c_str());
  if (auto* shared = dynamic_cast<Terrain*>(found.get())) {
    terrain = orvix::utils::AutoRef<Terrain>(shared);
    // A terrain taken over, or taken back from the cache of released
    // resources (its tiles left the space of the loader that released it),
    // collides in this loader's space from now on.
    terrain->setCollisionSpace(owner_ != nullptr ? owner_->getCollisionSpace() : nullptr);
  } else {
    orvix::kernel::AutorefObject made = q5Kernel_CreateObject("landscape::Terrain", key.c_str());
    auto* fresh = dynamic_cast<Terrain*>(made.get());
    if (fresh == nullptr) return false;
    terrain = orvix::utils::AutoRef<Terrain>(fresh);
    // The file name, hidden patches, collision space and priority are set before the request, so
    // loading starts with them in place.
    fresh->setFileName(key.c_str());
    fresh->setHiddenPatches(hiddenPatches);
    fresh->collisionSpace = owner_ != nullptr ? owner_->getCollisionSpace() : nullptr;
    fresh->setPriority(Terrain::kLoadPriority);
    fresh->setState(orvix::kernel::RES_STATE_NONE);
    orvix::kernel::ResLoader::instance().load(fresh, false);
  }
  // Nothing here assigns terrain_; only takeTerrain gives it a terrain.
  terrain->setOwner(this);
  return true;
}

void LandscapeImpl::takeTerrain(Terrain* terrain) {
  terrain_ = orvix::utils::AutoRef<Terrain>(terrain);
}

// A call about a terrain this loader does not hold is ignored. An owner still set on the terrain
// means that another node has taken it, which is worth a log line.
void LandscapeImpl::loseTerrain(Terrain* terrain) {
  if (terrain_.get() != terrain) return;
  if (terrain->getOwner() != nullptr)
    orvix::kernel::LogInfo("[LandscapeImpl] terrain %s taken over by another landscape node.\n",
                           terrain->GetObjectName());
  // Dropped last, because this may be the final reference and the message above still reads the
  // terrain's name.
  terrain_ = nullptr;
}

void LandscapeImpl::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                       RenderCollector* collector) {
  if (!terrain_ || collector == nullptr || !terrain_->checkLoaded()) return;
  HeightField* field = terrain_->getHeightField();
  if (octree_ == nullptr && field != nullptr) {
    // The field starts at the origin, so its centre lies half a width along x and z: a width of
    // 512 with a scale of 2 gives half = 256 and a centre at 512. The vertical scale serves as
    // half height around 0, which covers the heights, since samples reach at most 1 times that
    // scale.
    const float half = static_cast<float>(terrain_->width) / 2;
    octree_ =
        Octree::createRoot(terrain_->width, terrain_->tileSize, field->scale[0], field->scale[1],
                           field->scale[2], half * field->scale[0], 0, half * field->scale[2]);
    if (owner_ != nullptr)
      terrain_->setPatchMatrices(owner_->getWorldMatrix(), owner_->getInverseWorldMatrix(), false);
    terrain_->initStaticObjects(octree_);
    // The node's bounds may have been computed before the height field was there, so they are
    // asked for again.
    if (owner_ != nullptr) owner_->setBoundsDirty(true);
  }
  PassCamera* camera = collector->getCamera();
  if (octree_ == nullptr || camera == nullptr) return;
  // A tile that crosses octant borders is listed in several octree nodes; the set lets it be drawn
  // once.
  std::unordered_set<Node*> seen;
  octree_->Cull(camera->getFrustum(), seen);
  for (Node* node : seen) {
    auto* tile = dynamic_cast<PatchEx*>(node);
    if (tile == nullptr) continue;
    // The octree hands over whole lists from nodes that are inside or cannot be split further, so
    // each tile's own box is still tested.
    if (collector->cullBox(tile->Node::getBoundingBox(true), *tile) == RenderCollector::kVisible)
      tile->collectRenderDatas(device, collector);
  }
}

// Null until the terrain is loaded. Otherwise six floats, the centre's x, y, z and then the half
// extents.
const float* LandscapeImpl::getTerrainBox() {
  if (!terrain_ || !terrain_->checkLoaded()) return nullptr;
  HeightField* field = terrain_->getHeightField();
  return field != nullptr ? field->getBoundingBox() : nullptr;
}

bool LandscapeImpl::isForcedLodOn() const { return terrain_ && terrain_->isForcedLodOn(); }

// Like the setters below, this reaches an attached terrain only; the loader stores no value for a
// later one.
void LandscapeImpl::setForcedLodOn(bool on) {
  if (terrain_) terrain_->setForcedLodOn(on);
}

int32_t LandscapeImpl::getForcedLod() const { return terrain_ ? terrain_->forcedLod : 0; }

void LandscapeImpl::setForcedLod(int32_t level) {
  if (terrain_) terrain_->setForcedLod(level);
}

bool LandscapeImpl::getUseBasemap() const { return terrain_ ? terrain_->useBasemap : true; }

void LandscapeImpl::setUseBasemap(bool on) {
  if (terrain_) terrain_->useBasemap = on;
}

float LandscapeImpl::getBasemapDistance() const {
  return terrain_ ? terrain_->basemapDistance : 100.0f;
}

void LandscapeImpl::setBasemapDistance(float distance) {
  if (terrain_) terrain_->basemapDistance = distance;
}

float LandscapeImpl::getMinPixelError() const {
  return terrain_ ? static_cast<float>(terrain_->minPixelError) : 10.0f;
}

void LandscapeImpl::setMinPixelError(float value) {
  if (terrain_) terrain_->setMinPixelError(value);
}

}  // namespace orvix::engine::landscape
