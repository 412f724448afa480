// The scene-load helpers: the wait for a background scene file, the
// hand-over of its nodes to the helper's parent, and the helper that the
// resource loader fills itself.
#include "orvix/engine/nsceneloadhelper.h"

#include "orvix/engine/scene_io.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine {

namespace {

bool attachSceneResource(Node* helper,
                         const orvix::utils::AutoRef<orvix::kernel::q5Resource>& scene) {
  auto* node = dynamic_cast<Nsceneloadhelper*>(helper);
  auto* resource = dynamic_cast<SceneResource*>(scene.get());
  if (node == nullptr || resource == nullptr) return false;
  node->setPendingScene(resource);
  return true;
}

}  // namespace

void Nsceneloadhelper::installSceneIOAttach() {
  SceneIO::setAttachSceneResource(&attachSceneResource);
}

void Nsceneloadhelper::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                          RenderCollector*) {
  if (pendingScene_) {
    if (!pendingScene_->checkLoaded()) return;
    // Held for the call: the build may drop the last other reference.
    orvix::utils::AutoRef<SceneResource> scene = pendingScene_;
    SceneIO::instance().loadChildren(device, &scene->document(), scene->getPath(), this);
    orvix::kernel::LogInfo("[loadSceneFromXml]load complete.(%s)\r\n", scene->getFileName());
    pendingScene_.reset();
  }
  handOverToParent();
}

void Nsceneloadhelper::handOverToParent() {
  auto* parent = dynamic_cast<Group*>(getParent());
  if (parent == nullptr) return;
  transferChildrenTo(parent);
  parent->queueRemove(this);
}

bool Nsceneloadhelper::updateBounds() {
  Box& bounds = box();
  for (float& extent : bounds.extent) extent = kWaitingExtent;
  refreshParentSpaceBox();
  if (auto* parent = dynamic_cast<Group*>(getParent())) parent->expandBounds(this);
  return true;
}

bool Nsceneloadhelperex::loadFromSource() {
  SceneResource* scene = pendingScene();
  if (scene == nullptr) return true;
  SceneIO::instance().loadChildren(nullptr, &scene->document(), nullptr, this);
  return true;
}

bool Nsceneloadhelperex::loadToDevice() {
  if (!orvix::kernel::ResLoader::instance().isAsyncLoad()) {
    orvix::kernel::AutorefObject holder;
    if (orvix::glrender::IRenderDevice* device = publishedRenderDevice(holder))
      Group::loadSubtree(device, this);
  }
  return q5Resource::loadToDevice();
}

}  // namespace orvix::engine
