// The landscape node: its attribute table, the choice of implementation by
// extension, loading once, collection, bounds, picking and the operations
// it forwards.
#include "orvix/engine/landscape/nlandscape.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "orvix/engine/landscape/landscape_impl.h"
#include "orvix/engine/landscape/terrain.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::kernel::AttribAccessor;
using orvix::kernel::PersistentAttribAccessor;

// Puts a terrain into the scene as a node and forwards the node's operations to whatever stands
// behind it. That is a large terrain, which takes precedence once made, else the loader, and
// failing both the node's own fields. The file extension decides in loadAttribute, and the real
// load follows once, at the first cull at the latest. Matrices, colour, collision space and hidden
// patches are passed on as they change. The flag here is read in the constructor only, so it must
// be set before the nodes that need a loader are made.
bool Nlandscape::landscapeLoaderEnabled = false;

// Turns a comma-separated list into numbers, keeping positions: an empty piece between commas
// counts as 0, while an empty last piece is dropped. "3,,7," gives 3, 0, 7, and an empty text
// gives an empty list.
std::vector<int32_t> parseHiddenPatches(const std::string& text) {
  std::vector<int32_t> list;
  size_t start = 0;
  // The start may equal the length after a trailing comma; the search then finds nothing and the
  // last, empty piece ends the loop.
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const bool last = comma == std::string::npos;
    const std::string piece = text.substr(start, last ? std::string::npos : comma - start);
    if (!(last && piece.empty())) list.push_back(std::atoi(piece.c_str()));
    if (last) break;
    start = comma + 1;
  }
  return list;
}

// Built on the first call. The constructor asks for the Ntransform table, so that one is complete
// before this one is filled.
Nlandscape::Nlandscape_ScriptInterface& Nlandscape::Nlandscape_ScriptInterface::instance() {
  static Nlandscape_ScriptInterface table;
  return table;
}

Nlandscape::Nlandscape_ScriptInterface::Nlandscape_ScriptInterface()
    : ScriptInterfaceTable(&Ntransform::Ntransform_ScriptInterface::instance()) {
  using N = Nlandscape;
  // Persistent accessors carry a default as their last argument; the plain ones, such as forceLOD
  // and LOD, have none.
  add(std::make_unique<PersistentAttribAccessor<N, std::string>>(
      "file", "filter=landscape file|*.landscape;*.landscapelg||filename", &N::setAttribFile,
      &N::attribFile, std::string()));
  add(std::make_unique<AttribAccessor<N, int32_t>>("forceLOD", nullptr, &N::setAttribForceLod,
                                                   &N::attribForceLod));
  add(std::make_unique<AttribAccessor<N, int32_t>>("LOD", nullptr, &N::setAttribLod,
                                                   &N::attribLod));
  add(std::make_unique<PersistentAttribAccessor<N, int32_t>>(
      "useBasemap", nullptr, &N::setAttribUseBasemap, &N::attribUseBasemap, 1));
  add(std::make_unique<PersistentAttribAccessor<N, float>>(
      "basemapDistance", nullptr, &N::setAttribBasemapDistance, &N::attribBasemapDistance, 100.0f));
  add(std::make_unique<PersistentAttribAccessor<N, float>>(
      "MinPixelError", nullptr, &N::setAttribMinPixelError, &N::attribMinPixelError, 5.0f));
  add(std::make_unique<PersistentAttribAccessor<N, std::string>>(
      "InvisiblePatch", nullptr, &N::setAttribInvisiblePatch, &N::attribInvisiblePatch,
      std::string()));
  add(std::make_unique<AttribAccessor<N, int32_t>>("collision", nullptr, &N::setAttribCollision,
                                                   &N::attribCollision));
}

Nlandscape::Nlandscape() {
  _pNode = this;
  setSortKeyValue(kSortKey);
  // The node is passed twice, once as the group that supplies matrices and collision space and
  // once as render data. Without the flag loader_ stays null, which is why the methods below test
  // it.
  if (landscapeLoaderEnabled) loader_ = std::make_unique<landscape::LandscapeImpl>(this, this);
}

Nlandscape::~Nlandscape() {
  // The loader keeps a bare pointer to this node, so it goes while the node is still whole.
  loader_.reset();
  // Others may hold references to the large terrain, so its pointer back to this node is cleared
  // before ours is released.
  if (largeTerrain_) largeTerrain_->setLandscapeNode(nullptr);
  largeTerrain_ = nullptr;
  olderTerrain_ = nullptr;
}

// ---- attributes ------------------------------------------------------------

std::string Nlandscape::attribFile() const {
  if (loader_ != nullptr && !largeTerrain_) return loader_->getFile();
  return file_;
}

// The name is written to both places, so attribFile gives the same answer whether it reads the
// loader or file_.
void Nlandscape::setAttribFile(const std::string& file) {
  if (loader_ != nullptr) loader_->setFile(file.c_str());
  file_ = file;
}

Group* Nlandscape::getLargeTerrain() const { return largeTerrain_.get(); }

int32_t Nlandscape::attribForceLod() const {
  if (largeTerrain_) return largeTerrain_->isForcedLodOn() ? 1 : 0;
  if (loader_ != nullptr) return loader_->isForcedLodOn() ? 1 : 0;
  return forcedLodOn_ ? 1 : 0;
}

void Nlandscape::setAttribForceLod(const int32_t& on) {
  if (largeTerrain_)
    largeTerrain_->setForcedLodOn(on != 0);
  else if (loader_ != nullptr)
    loader_->setForcedLodOn(on != 0);
  else
    forcedLodOn_ = on != 0;
}

int32_t Nlandscape::attribLod() const {
  if (largeTerrain_) return largeTerrain_->forcedLod;
  return loader_ != nullptr ? loader_->getForcedLod() : forcedLod_;
}

void Nlandscape::setAttribLod(const int32_t& level) {
  if (largeTerrain_)
    largeTerrain_->setForcedLod(level);
  else if (loader_ != nullptr)
    loader_->setForcedLod(level);
  else
    forcedLod_ = std::min(level, 4);
}

int32_t Nlandscape::attribUseBasemap() const {
  if (largeTerrain_) return largeTerrain_->useBasemap ? 1 : 0;
  if (loader_ != nullptr) return loader_->getUseBasemap() ? 1 : 0;
  return noBasemap_ ? 0 : 1;
}

void Nlandscape::setAttribUseBasemap(const int32_t& on) {
  if (largeTerrain_)
    largeTerrain_->useBasemap = on != 0;
  else if (loader_ != nullptr)
    loader_->setUseBasemap(on != 0);
  // Unlike the other settings, this one is also remembered in the node when a terrain or loader
  // takes it.
  noBasemap_ = on == 0;
}

float Nlandscape::attribBasemapDistance() const {
  if (largeTerrain_) return largeTerrain_->basemapDistance;
  return loader_ != nullptr ? loader_->getBasemapDistance() : basemapDistance_;
}

void Nlandscape::setAttribBasemapDistance(const float& distance) {
  if (largeTerrain_)
    largeTerrain_->basemapDistance = distance;
  else if (loader_ != nullptr)
    loader_->setBasemapDistance(distance);
  else
    basemapDistance_ = distance;
}

float Nlandscape::attribMinPixelError() const {
  if (largeTerrain_) return static_cast<float>(largeTerrain_->minPixelError);
  return loader_ != nullptr ? loader_->getMinPixelError() : minPixelError_;
}

void Nlandscape::setAttribMinPixelError(const float& value) {
  if (largeTerrain_)
    largeTerrain_->setMinPixelError(value);
  else if (loader_ != nullptr)
    loader_->setMinPixelError(value);
  else
    minPixelError_ = value;
}

// The list is kept as well as forwarded, because a terrain made later gets it from load or
// loadAttribute.
void Nlandscape::setAttribInvisiblePatch(const std::string& text) {
  hiddenPatchText_ = text;
  hiddenPatches_ = parseHiddenPatches(text);
  if (largeTerrain_)
    largeTerrain_->setHiddenPatches(hiddenPatches_);
  else if (loader_ != nullptr && loader_->getTerrain() != nullptr)
    loader_->getTerrain()->setHiddenPatches(hiddenPatches_);
}

bool Nlandscape::loadAttribute(TiXmlElement* element) {
  // The old name is cleared first, so an element without a file does not silently keep the
  // previous one. Once a large terrain exists its name is left alone.
  if (!largeTerrain_) {
    if (loader_ != nullptr)
      loader_->clearFile();
    else
      file_.clear();
  }
  Ntransform::loadAttribute(element);
  // Read only after the base class has handled the element, since the name decides which kind of
  // terrain is used.
  const std::string file = attribFile();
  if (file.empty()) {
    orvix::kernel::LogWarn("q5Error[Nlandscape::loadAttribute]: file attribute is NULL.\r\n");
    return true;
  }
  // Only the text after the last dot counts, in lower case: "maps/Hill.LANDSCAPE" gives
  // "landscape". A name without a dot gives an empty extension and so takes the large-terrain
  // path.
  const size_t dot = file.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : file.substr(dot + 1);
  // The parameter is an unsigned char because tolower is undefined for negative values other than
  // EOF, which plain char can hold.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "landscape") {
    if (loader_ != nullptr) loader_->loadAttribute(element);
    return true;
  }
  // Every other extension ends up here. The large terrain is made once and reused when attributes
  // are loaded again.
  if (!largeTerrain_) {
    orvix::kernel::AutorefObject made = q5Kernel_CreateObject("landscape::TerrainLg");
    // A failed creation and an object of another class both leave the reference empty, which is
    // handled below.
    largeTerrain_ = orvix::utils::AutoRef<landscape::TerrainLg>(
        dynamic_cast<landscape::TerrainLg*>(made.get()));
    if (largeTerrain_) {
      // The new terrain missed earlier changes to this node, so it gets the present matrices and
      // update flag now; setMatrices and setUpdateEnabled pass on later ones.
      largeTerrain_->setMatrices(getWorldMatrix(), getInverseWorldMatrix(), false);
      largeTerrain_->setLandscapeNode(this);
      largeTerrain_->setUpdateEnabled(isUpdateEnabledFlag());
    }
  }
  if (!largeTerrain_) {
    // No large-format class in this build: the node shows its children.
    if (std::find(refusedLargeFiles_.begin(), refusedLargeFiles_.end(), file) ==
        refusedLargeFiles_.end()) {
      // Each refused name is remembered, so that repeated loads of the same file log it once for
      // this node.
      refusedLargeFiles_.push_back(file);
      orvix::kernel::LogInfo("[Nlandscape::loadAttribute] no large-format terrain for %s.\n",
                             file.c_str());
    }
    return true;
  }
  // Set before Load, so the terrain knows its hidden patches when it reads the file.
  largeTerrain_->setHiddenPatches(hiddenPatches_);
  largeTerrain_->Load(file);
  return true;
}

bool Nlandscape::saveAttribute(TiXmlElement* element) {
  // The scene file carries the large terrain's inline description.
  if (largeTerrain_) largeTerrain_->describe(file_);
  const bool saved = Ntransform::saveAttribute(element);
  if (!largeTerrain_ && loader_ != nullptr) loader_->saveAttribute(element);
  return saved;
}

// ---- loading, collection, bounds -------------------------------------------

bool Nlandscape::isReady() const {
  return largeTerrain_ || loader_ != nullptr || static_cast<bool>(olderTerrain_);
}

void Nlandscape::clearBox() {
  Box& b = box();
  std::fill(std::begin(b.center), std::end(b.center), 0.0f);
  std::fill(std::begin(b.extent), std::end(b.extent), 0.0f);
}

// Runs its work once. An empty file name counts as success, and the terrain kind is tried in the
// order large, loader, older.
bool Nlandscape::load(orvix::glrender::IRenderDevice* device, const char* skin) {
  if (isLoaded()) return true;
  // Marked before the work, so a load that fails is not tried again on every cull.
  setLoadedFlag(true);
  const std::string file = attribFile();
  if (file.empty()) return true;
  if (largeTerrain_) return largeTerrain_->load(device, skin);
  if (loader_ != nullptr) return loader_->load(device, skin, GetObjectName(), hiddenPatches_);
  if (olderTerrain_) return true;
  // The older terrain: a "Terrain" resource of the file, when its class is
  // built in.
  olderTerrain_ = q5Kernel_CreateObject("Terrain", nullptr);
  // With nothing to show, the box is zeroed so that no old extent remains.
  if (!olderTerrain_) {
    clearBox();
    return false;
  }
  return true;
}

void Nlandscape::cullAndCollect(orvix::glrender::IRenderDevice* device,
                                RenderCollector* collector) {
  // Nodes that were never loaded explicitly are loaded here; the result is not needed, as
  // collection copes with a missing terrain.
  if (!isLoaded()) load(device, nullptr);
  Ntransform::cullAndCollect(device, collector);
}

void Nlandscape::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                    RenderCollector* collector) {
  // The large terrain draws in place of the node, attached objects included, since append hands
  // those to it.
  if (largeTerrain_) {
    largeTerrain_->collectRenderDatas(device, collector);
    return;
  }
  // The tiles of a ready terrain, then the attached objects, which a node
  // whose terrain was taken over still shows.
  if (loader_ != nullptr) {
    landscape::Terrain* terrain = loader_->getTerrain();
    if (terrain != nullptr && terrain->checkLoaded())
      loader_->collectRenderDatas(device, collector);
  }
  Group::collectRenderDatas(device, collector);
}

void Nlandscape::pickRay(PickQuery& query) {
  if (largeTerrain_) {
    largeTerrain_->pickRay(query);
    return;
  }
  Ntransform::pickRay(query);
}

// Works out the box from the large terrain, or from the loader's ground and the children, or
// zeroes it when no terrain box is available yet. The result stays false in that last case.
bool Nlandscape::updateBounds() {
  bool result = false;
  if (largeTerrain_) {
    box() = largeTerrain_->getBoundingBox(true);
    result = !largeTerrain_->isBoundsDirty();
  } else if (const float* terrainBox = loader_ != nullptr ? loader_->getTerrainBox() : nullptr) {
    // The group goes first, because it puts the children's extent into box(), which is then joined
    // with the ground.
    result = Group::updateBounds();
    Box ground;
    // The terrain box is stored as centre and half extents, while setMinMax wants corners: centre
    // 100 with half extent 100 gives 0 to 200.
    const float low[3] = {terrainBox[0] - terrainBox[3], terrainBox[1] - terrainBox[4],
                          terrainBox[2] - terrainBox[5]};
    const float high[3] = {terrainBox[0] + terrainBox[3], terrainBox[1] + terrainBox[4],
                           terrainBox[2] + terrainBox[5]};
    ground.setMinMax(low, high);
    // Without children the group's box says nothing useful and would only distort the union, so
    // the ground stands alone.
    box() = children().empty() ? ground : Box::unite(box(), ground);
  } else {
    clearBox();
  }
  const Box& b = box();
  setBoundingBox(orvix::math::Vector3f(b.center[0], b.center[1], b.center[2]),
                 orvix::math::Vector3f(b.extent[0], b.extent[1], b.extent[2]));
  return result;
}

// The key is a constant, so it is set again rather than derived from the node's state.
void Nlandscape::updateSortKey() { setSortKeyValue(kSortKey); }

// ---- forwarding ------------------------------------------------------------

void Nlandscape::setMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify) {
  // The base class goes first, as the terrain is given the matrices read back from this node.
  Ntransform::setMatrices(world, inverseWorld, notify);
  if (largeTerrain_) {
    largeTerrain_->setMatrices(getWorldMatrix(), getInverseWorldMatrix(), notify);
  } else if (loader_ != nullptr && loader_->getTerrain() != nullptr) {
    loader_->getTerrain()->setPatchMatrices(getWorldMatrix(), getInverseWorldMatrix(), notify);
  }
}

void Nlandscape::updateColor() {
  // The effective colour is read after the base class has updated it.
  Ntransform::updateColor();
  if (loader_ != nullptr && loader_->getTerrain() != nullptr)
    loader_->getTerrain()->setPatchColor(getEffectiveColor());
}

void Nlandscape::updateODEGeom() {
  // The space is looked up again on each call, so tiles follow the node when it moves to another
  // one.
  collisionSpace_ = getCollisionSpace();
  if (largeTerrain_) largeTerrain_->updateODEGeom();
  if (loader_ != nullptr && loader_->getTerrain() != nullptr)
    loader_->getTerrain()->setCollisionSpace(collisionSpace_);
}

void Nlandscape::setUpdateEnabled(bool enabled) {
  Ntransform::setUpdateEnabled(enabled);
  if (largeTerrain_) largeTerrain_->setUpdateEnabled(enabled);
}

// Children go to the large terrain once there is one, as it collects and picks in the node's
// place; remove follows the same rule.
bool Nlandscape::append(const NodeRef& child) {
  if (largeTerrain_) return largeTerrain_->append(child);
  return Ntransform::append(child);
}

bool Nlandscape::remove(const NodeRef& child) {
  if (largeTerrain_) return largeTerrain_->remove(child);
  return Ntransform::remove(child);
}

}  // namespace orvix::engine
