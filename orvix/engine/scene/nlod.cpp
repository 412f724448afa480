// Nlod and LodLoader: the LOD file, the levels built as children, and the
// level drawn in each pass.
#include "orvix/engine/nlod.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/xml_text.h"

namespace orvix::engine {

using orvix::kernel::LogError;

// ---- LodLoader --------------------------------------------------------------

bool LodLoader::loadFromSource() {
  // The base class has to succeed first, because the stream read below is the one it leaves
  // behind.
  if (!q5Resource::loadFromSource()) return false;
  orvix::kernel::FileStream* stream = getSourceStream();
  if (stream == nullptr || stream->getBuffer() == nullptr) {
    LogError("[LodLoader::loadFromSource]%s: no source.\r\n", getFileName());
    return false;
  }
  return parseText(
      std::string_view(reinterpret_cast<const char*>(stream->getBuffer()), stream->size()));
}

bool LodLoader::parseText(std::string_view text) {
  // Both results are reset before parsing, so a second parse does not add to the first and a
  // failed one leaves no levels.
  entries_.clear();
  showFar_ = false;
  // Cuts the text at its first NUL; without one, find gives npos and substr keeps everything.
  text = text.substr(0, text.find('\0'));
  TiXmlDocument document;
  if (!orvix::kernel::ParseXmlText(document, text, getFileName())) {
    if (orvix::kernel::XmlTextRefused(document)) return false;
    LogError("[LodLoader::loadFromSource]%s is not XML: %s\r\n", getFileName(),
             document.ErrorDesc());
    return false;
  }
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) {
    LogError("[LodLoader::loadFromSource]%s has no root.\r\n", getFileName());
    return false;
  }
  const char* showFar = root->Attribute("showfar");
  // atoi reads a word as 0, so "1" turns the flag on while "true" or a missing attribute leaves it
  // off.
  showFar_ = showFar != nullptr && std::atoi(showFar) != 0;
  // Declared outside the loop so that a node without a distance inherits the previous one: 10,
  // none, 40 is stored as 10, 10, 40. A first node without one gets 0.
  float distance = 0.0f;
  for (const TiXmlElement* node = root->FirstChildElement("node"); node != nullptr;
       node = node->NextSiblingElement("node")) {
    if (const char* text = node->Attribute("loddistance")) {
      const float read = std::strtof(text, nullptr);
      // A distance that is no finite number keeps the one before it.
      if (std::isfinite(read))
        distance = read;
      else
        LogError("[LodLoader::loadFromSource]loddistance <%s> is not a number.\r\n", text);
    }
    Entry entry;
    entry.distance = distance;
    // The element is copied with its children because the document is destroyed on return, while
    // loadToDevice and Nlod::load still need the XML later.
    entry.element = std::make_unique<TiXmlElement>(*node);
    entries_.push_back(std::move(entry));
  }
  return true;
}

bool LodLoader::loadToDevice() {
  orvix::kernel::AutorefObject holder;
  orvix::glrender::IRenderDevice* device = publishedRenderDevice(holder);
  // With asynchronous loading on, the nodes are only built here and their own load is left to
  // checkLoaded.
  const bool atOnce = !orvix::kernel::ResLoader::instance().isAsyncLoad();
  for (auto entry = entries_.begin(); entry != entries_.end();) {
    entry->node = SceneIO::instance().loadTree(device, entry->element.get(), getPath(), nullptr);
    if (!entry->node) {
      // An element that yields no node is dropped, so Nlod never sees that level. erase returns
      // the following entry, hence no increment on this path.
      entry = entries_.erase(entry);
      continue;
    }
    if (atOnce && device != nullptr) entry->node->load(device, nullptr);
    ++entry;
  }
  return q5Resource::loadToDevice();
}

bool LodLoader::checkLoaded() {
  if (!q5Resource::checkLoaded()) return false;
  orvix::kernel::AutorefObject holder;
  orvix::glrender::IRenderDevice* device = publishedRenderDevice(holder);
  // Nodes that are not loaded yet get another load call on each check. Their results are not
  // looked at: the return value reflects the base class alone.
  for (Entry& entry : entries_)
    if (entry.node && !entry.node->isLoaded()) entry.node->load(device, nullptr);
  return true;
}

LodLoaderScriptInterface& LodLoaderScriptInterface::instance() {
  static LodLoaderScriptInterface table;
  return table;
}

LodLoaderScriptInterface::LodLoaderScriptInterface()
    : ScriptInterfaceTable(&orvix::kernel::q5Object::q5Object_ScriptInterface::Instance()) {}

// ---- Nlod -------------------------------------------------------------------

Nlod::~Nlod() {
  loader_.reset();
  levels_.clear();
}

void Nlod::setFile(const std::string& file) {
  file_ = file;
  // The name is merely noted here; the resource is requested by the next load call, which can then
  // start from the complete set of attributes.
  fileChanged_ = true;
}

void Nlod::setCullDistance(float distance) {
  Group::setCullDistance(distance);
  for (const auto& level : levels_)
    if (level) level->setCullDistance(distance);
}

bool Nlod::load(orvix::glrender::IRenderDevice* device, const char* file) {
  // Loading runs in stages over repeated calls. A changed name requests the LOD file once and
  // clears the loaded flag; later calls poll the loader and return false until it is ready. An
  // empty name requests nothing.
  if (fileChanged_ && !file_.empty()) {
    loader_ = orvix::utils::AutoRef<LodLoader>(
        q5Kernel_LoadResource("LodLoader", file_.c_str(), true, attribPriority(), false));
    fileChanged_ = false;
    setLoadedFlag(false);
  }
  // The old levels are replaced only once the new loader is ready, so until then the node goes on
  // drawing what it had.
  if (!isLoaded() && loader_ && loader_->checkLoaded()) {
    showFar_ = loader_->showFar();
    levels_.clear();
    distances_.clear();
    clear();
    for (const LodLoader::Entry& entry : loader_->entries()) {
      // Builds fresh nodes from the stored XML, with this node as parent, instead of taking the
      // loader's own nodes. Several Nlod objects using one loader therefore do not share level
      // nodes.
      orvix::utils::AutoRef<Node> level =
          SceneIO::instance().loadTree(device, entry.element.get(), file, this);
      if (!level) continue;
      level->setNodeColor(getNodeColor());
      // Levels and distances are appended together, after the null check, so that index i means
      // the same level in both lists. selectLevel and collectRenderDatas depend on that.
      levels_.push_back(level);
      distances_.push_back(entry.distance);
    }
    // -1 means that no level is chosen yet. Nothing is drawn or picked from the levels until a
    // pass with layer mask zero selects one.
    currentLevel_ = -1;
    setLoadedFlag(true);
    setBoundsDirty(true);
  }
  return isLoaded();
}

int32_t Nlod::selectLevel(RenderCollector* collector) {
  if (levels_.empty()) return 0;
  // Without a collector or main camera the distance stays 0, which picks the first level whose
  // distance is not negative.
  float distance = 0.0f;
  if (collector != nullptr && collector->_mainCamera != nullptr) {
    // Measured from the node itself: the camera's distance from the world
    // origin would pick the same level for every node of the scene.
    const float* eye = collector->_mainCamera->getViewMatrix();
    Box world;
    // Uses the box as last computed. Passing false keeps this query from starting a bounds update
    // in the middle of collecting.
    getWorldBox(world, false);
    const float dx = eye[3] - world.center[0];
    const float dy = eye[7] - world.center[1];
    const float dz = eye[11] - world.center[2];
    distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  // Takes the first level that reaches far enough, so the file has to list distances in ascending
  // order. With 10, 30 and 80, a distance of 25 gives level 1, and 200 is past them all and gives
  // the last, level 2.
  for (size_t i = 0; i < distances_.size(); ++i)
    if (distances_[i] >= distance) return static_cast<int32_t>(i);
  return static_cast<int32_t>(levels_.size()) - 1;
}

void Nlod::collectRenderDatas(orvix::glrender::IRenderDevice* device, RenderCollector* collector) {
  if (levels_.empty() || collector == nullptr) return;
  const auto count = static_cast<int32_t>(levels_.size());
  // Only a pass with layer mask zero chooses the level. The others reuse currentLevel_, so they
  // draw the same level as the main pass did last.
  if (collector->_layerMask == 0) {
    const int32_t chosen = selectLevel(collector);
    if (chosen != currentLevel_) currentLevel_ = chosen < 0 || chosen >= count ? count - 1 : chosen;
  }
  if (currentLevel_ < 0 || currentLevel_ >= count || !levels_[currentLevel_]) return;
  // The local reference keeps the level alive should the list be rebuilt during the call.
  orvix::utils::AutoRef<Node> level = levels_[currentLevel_];
  level->cullAndCollect(device, collector);
}

void Nlod::cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) {
  Node::cullAndCollect(device, collector);
}

void Nlod::pickRay(PickQuery& query) {
  // The node's own box is tested first and may add a hit of its own. That test refreshes the
  // bounds, which can load the levels and reset currentLevel_ to -1, so the index is checked
  // afterwards.
  Node::pickRay(query);
  if (currentLevel_ < 0 || currentLevel_ >= static_cast<int32_t>(levels_.size())) return;
  orvix::utils::AutoRef<Node> level = levels_[currentLevel_];
  if (level) level->pickRay(query);
}

bool Nlod::updateBounds() {
  // Asking for the box can thus be what starts the load. While there are no levels, false keeps
  // the box dirty and a later frame tick tries again.
  if (levels_.empty()) {
    orvix::kernel::AutorefObject holder;
    load(publishedRenderDevice(holder), nullptr);
    if (levels_.empty()) return false;
  }
  // Before a level has been chosen, level 0 supplies the box, so culling and distance have
  // something to work with.
  const bool current = currentLevel_ >= 0 && currentLevel_ < static_cast<int32_t>(levels_.size()) &&
                       levels_[currentLevel_];
  Node* level = levels_[current ? currentLevel_ : 0].get();
  if (level == nullptr) return false;
  // The level as this node sees it: a transform level brings its offset.
  box() = level->getParentSpaceBox(true);
  // A level whose own box is still dirty leaves this one dirty too, so it is computed again on a
  // later tick.
  return !level->isBoundsDirty();
}

Nlod::Nlod_ScriptInterface& Nlod::Nlod_ScriptInterface::instance() {
  static Nlod_ScriptInterface table;
  return table;
}

Nlod::Nlod_ScriptInterface::Nlod_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  using orvix::kernel::PersistentAttribAccessor;
  add(std::make_unique<PersistentAttribAccessor<Nlod, std::string>>("file", nullptr, &Nlod::setFile,
                                                                    &Nlod::getFile));
}

}  // namespace orvix::engine
