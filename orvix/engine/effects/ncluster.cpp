// The effect cluster: its file loading in three stages, the cycle rule,
// cloning, its box and its attribute table.
#include "orvix/engine/effects/ncluster.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "orvix/engine/effects/nsebase.h"
#include "orvix/engine/effects/subtree.h"
#include "orvix/engine/ntransdyna.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine {

namespace {

// Below this a colour component tints the loaded children.
constexpr float kUntintedComponent = 0.99f;

bool tinted(const Color4& colour) {
  return colour.x < kUntintedComponent || colour.y < kUntintedComponent ||
         colour.z < kUntintedComponent || colour.w < kUntintedComponent;
}

}  // namespace

void Ncluster::updateTime(uint32_t, float) {
  if (cycle_ && subtreeFinished(this)) restartSubtree(this);
}

bool Ncluster::subtreeFinished(Node* node) {
  auto* group = dynamic_cast<Group*>(node);
  if (group == nullptr) return true;
  if (dynamic_cast<Ntransdyna*>(node) != nullptr || dynamic_cast<Nsebase*>(node) != nullptr)
    return !node->needsUpdate();
  return std::all_of(group->children().begin(), group->children().end(),
                     [](const NodeRef& child) { return subtreeFinished(child.get()); });
}

bool Ncluster::load(orvix::glrender::IRenderDevice*, const char*) {
  if (needsLoad_) {
    needsLoad_ = false;
    clear();
    // A new name starts over: the nodes of the file must be built again even
    // when it is the file already built (written in capitals, or written
    // back after another name), and a loader node of the old name is dropped.
    builtStamp_ = 0;
    loaderNode_.reset();
    requestScene();
  }
  if (sceneResource_ && sceneResource_->checkLoaded() && sceneResource_->loadStamp() != builtStamp_)
    queueLoaderNode();
  if (loaderNode_ && loaderNode_->checkLoaded()) takeLoadedChildren();
  return true;
}

// Stage 1: the shared scene resource of the lower-cased name.
void Ncluster::requestScene() {
  if (file_.empty()) return;
  std::transform(file_.begin(), file_.end(), file_.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (file_.find('.') == std::string::npos) {
    orvix::kernel::LogError("[Ncluster::load]load %s faild.\r\n", file_.c_str());
    return;
  }
  orvix::utils::AutoRef<orvix::kernel::q5Resource> loaded =
      q5Kernel_LoadResource("SceneResource", file_.c_str(), true, getSortKey(), false);
  sceneResource_ = dynamic_cast<SceneResource*>(loaded.get());
}

// Stage 2: a loader node that builds the scene's nodes (on the loader
// threads when background loading is on) where the cluster stands.
void Ncluster::queueLoaderNode() {
  // The scene's folder is read only now that it has loaded: a loader thread
  // settles it while it opens the file.
  setResourceName(sceneResource_->getPath());
  builtStamp_ = sceneResource_->loadStamp();
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject("Nsceneloadhelperex");
  orvix::utils::AutoRef<Nsceneloadhelperex> helper(dynamic_cast<Nsceneloadhelperex*>(made.get()));
  if (!helper) return;
  helper->setPendingScene(sceneResource_.get());
  helper->setPriority(getSortKey());
  helper->setMatrix(getWorldMatrix().data());
  orvix::kernel::ResLoader::instance().load(helper.get(), false);
  loaderNode_ = helper;
}

// Stage 3: the built nodes replace the children, with the cluster's battle
// mode, draw distance and tint, and the box made again.
void Ncluster::takeLoadedChildren() {
  clear();
  loaderNode_->transferChildrenTo(this);
  loaderNode_.reset();
  if (!inBattle_)
    for (const NodeRef& child : std::vector<NodeRef>(children())) setBattleMode(child.get(), false);
  if (drawDistance_ != 0.0f) setLodDistance(drawDistance_);
  if (tinted(getColor())) updateColor();
  getBoundingBox(true);
}

Group::NodeRef& Ncluster::clone(NodeRef& out, orvix::glrender::IRenderDevice* device) {
  out = NodeRef(q5Kernel_CreateObject(GetClassName()));
  auto* copy = dynamic_cast<Ncluster*>(out.get());
  if (copy == nullptr) return out;
  copy->file_ = file_;
  copy->cycle_ = cycle_;
  for (const NodeRef& child : children()) {
    NodeRef childCopy;
    child->clone(childCopy, device);
    copy->append(childCopy);
  }
  return out;
}

bool Ncluster::updateBounds() {
  if (children().empty()) {
    orvix::kernel::AutorefObject holder;
    load(publishedRenderDevice(holder), nullptr);
  }
  return Group::updateBounds();
}

void Ncluster::setLodDistance(float distance) {
  drawDistance_ = distance;
  Group::setLodDistance(distance);
}

bool Ncluster::needsUpdate() { return isUpdateEnabledFlag() && (cycle_ || Node::needsUpdate()); }

void Ncluster::setFile(const std::string& file) {
  if (file == file_) return;
  file_ = file;
  needsLoad_ = true;
}

void Ncluster::setCycle(const int32_t& cycle) {
  cycle_ = cycle != 0;
  queueUpdateStateChange();
}

void Ncluster::setAttribReset(const int32_t&) { restartSubtree(this); }

Ncluster::Ncluster_ScriptInterface& Ncluster::Ncluster_ScriptInterface::instance() {
  static Ncluster_ScriptInterface table;
  return table;
}

Ncluster::Ncluster_ScriptInterface::Ncluster_ScriptInterface()
    : ScriptInterfaceTable(&Group::Group_ScriptInterface::instance()) {
  using orvix::kernel::AttribAccessor;
  using orvix::kernel::PersistentAttribAccessor;
  add(std::make_unique<PersistentAttribAccessor<Ncluster, std::string>>(
      "file", "filter=cluster file|*.cluster||filename", &Ncluster::setFile, &Ncluster::getFile,
      std::string()));
  add(std::make_unique<PersistentAttribAccessor<Ncluster, int32_t>>(
      "cycle", nullptr, &Ncluster::setCycle, &Ncluster::getCycle, 0));
  add(std::make_unique<AttribAccessor<Ncluster, int32_t>>(
      "Reset", nullptr, &Ncluster::setAttribReset, &Ncluster::attribReset));
}

}  // namespace orvix::engine
