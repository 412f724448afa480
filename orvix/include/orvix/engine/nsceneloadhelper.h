#pragma once
// The scene-load helpers. Nsceneloadhelper stands in the scene for a scene
// file being read in the background: it waits in the visibility pass until
// its scene resource is on the device, builds the file's nodes, hands them
// to its parent and asks the parent to remove it. Nsceneloadhelperex is the
// same node as a resource of its own: the resource loader builds the nodes
// below it while loading (on a loader thread, as fresh nodes only, with no
// device), and the owner that queued it takes the children over once it is
// ready.
#include "orvix/engine/ntransform.h"
#include "orvix/engine/scene_resource.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/resource.h"

namespace orvix::engine {

class Nsceneloadhelper : public Ntransform {
 public:
  // Half the size of the helper's box on every axis: no ancestor culls it.
  static constexpr float kWaitingExtent = 9999.0f;

  Nsceneloadhelper() = default;
  ~Nsceneloadhelper() override = default;

  SceneResource* pendingScene() const { return pendingScene_.get(); }
  void setPendingScene(SceneResource* scene) { pendingScene_ = scene; }

  // Once the pending scene is on the device: builds its nodes below the
  // helper, moves them to the parent and queues the helper's removal there.
  // A helper without a pending scene only hands over and leaves. Collects
  // nothing of its own.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // Half-size kWaitingExtent round the box's centre; the parent grows to
  // hold it.
  bool updateBounds() override;

  // Makes "Nsceneloadhelper" the class SceneIO hangs background scene loads
  // on: installs the hand-over of the scene resource.
  static void installSceneIOAttach();

 protected:
  // The hand-over to the parent, once the nodes are built (or none come).
  void handOverToParent();
  // The pending reference dropped.
  void clearPendingScene() { pendingScene_.reset(); }

 private:
  orvix::utils::AutoRef<SceneResource> pendingScene_;
};

class Nsceneloadhelperex : public Nsceneloadhelper, public orvix::kernel::q5Resource {
 public:
  Nsceneloadhelperex() = default;
  ~Nsceneloadhelperex() override = default;

  bool canLoadAsync() override { return true; }
  // Nothing to open: the document is the pending scene's.
  bool openSource() override { return true; }
  // Builds every "node" element of the pending scene below the helper with
  // no device and no base directory. On a loader thread the nodes are all
  // fresh: no named node of the live scene is reused or moved.
  bool loadFromSource() override;
  // With background loading off, loads the helper's whole subtree onto
  // "$RenderDevice"; otherwise the nodes load when they are first seen.
  bool loadToDevice() override;
};

}  // namespace orvix::engine
