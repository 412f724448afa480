#pragma once
// The effect cluster: the node that stands for one effect file. Its
// children are not its own: they are the nodes of the ".cluster" scene file
// that it loads in the background (the shared scene resource, then a loader
// node built on the loader threads) and replaces whenever the file is
// loaded again; scenes save the cluster without them. With "cycle" set it
// restarts its subtree whenever every effect node inside has finished.
//
// Loading runs in three stages across the visibility passes that reach the
// cluster (or the box requests made while it is empty): the resource is
// requested; once it is ready with a new load stamp, a loader node is
// queued; once that is ready, its children move in.
//
// Threads: the main thread; the loader node's children are built on the
// loader threads and only taken over here.
#include <cstdint>
#include <string>

#include "orvix/engine/group.h"
#include "orvix/engine/nsceneloadhelper.h"
#include "orvix/engine/scene_resource.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::engine {

class Ncluster : public Group {
 public:
  class Ncluster_ScriptInterface;

  Ncluster() = default;
  // The loader node and the scene resource go first, then the group.
  ~Ncluster() override = default;

  // With "cycle" set, restarts the subtree once it has finished.
  void updateTime(uint32_t tick, float dt) override;
  // The three loading stages (see above); always true. A file name without
  // '.' logs "[Ncluster::load]load %s faild.\r\n" and stays empty.
  bool load(orvix::glrender::IRenderDevice* device, const char* directory) override;
  // A cluster of the same class, file and cycle flag holding clones of the
  // children; it loads the file itself at its first load.
  NodeRef& clone(NodeRef& out, orvix::glrender::IRenderDevice* device) override;
  // While empty, a load on "$RenderDevice" first, so that asking for the
  // box starts the loading; then the group's box.
  bool updateBounds() override;
  // Kept, so that the children loaded later get it too.
  void setLodDistance(float distance) override;
  // Updating on, and cycling or the node's own rule.
  bool needsUpdate() override;
  // Scenes save the cluster's attributes, never its children.
  bool shouldSaveChild(Node*) override { return false; }

  // True when the subtree has finished: a node that is no group always; a
  // dynamic transform or effect node once it needs no updates (its
  // children are not looked at); any other group when all its children
  // have.
  static bool subtreeFinished(Node* node);

  // The battle-mode flag applied to the children loaded from now on.
  bool inBattle() const { return inBattle_; }
  void setInBattle(bool inBattle) { inBattle_ = inBattle; }
  SceneResource* sceneResource() const { return sceneResource_.get(); }
  Nsceneloadhelperex* loaderNode() const { return loaderNode_.get(); }

  // The attributes.
  std::string getFile() const { return file_; }
  // Another name than the one held: stored, loaded at the next load.
  void setFile(const std::string& file);
  int32_t getCycle() const { return cycle_ ? 1 : 0; }
  void setCycle(const int32_t& cycle);
  int32_t attribReset() const { return 1; }
  // Restarts the subtree; the value is ignored.
  void setAttribReset(const int32_t&);

 private:
  void requestScene();
  void queueLoaderNode();
  void takeLoadedChildren();

  bool needsLoad_ = true;
  std::string file_;
  bool cycle_ = false;
  orvix::utils::AutoRef<SceneResource> sceneResource_;
  orvix::utils::AutoRef<Nsceneloadhelperex> loaderNode_;
  uint32_t builtStamp_ = 0;
  bool inBattle_ = true;
  float drawDistance_ = 0.0f;
};

// "file", "cycle", "Reset" (scripts only), then Node's.
class Ncluster::Ncluster_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Ncluster_ScriptInterface& instance();

 private:
  Ncluster_ScriptInterface();
};

// Registers "OVNcluster" (derived from "OVGroup", with "reset") and
// "AutorefObject2Ncluster" in L; the scene graph's node registration runs
// it after its own classes.
void registerClusterScripts(lua_State* L);

// Fills the class-table entry "Ncluster", joins registerClusterScripts to
// the node registration (once), and fills the scene's points that reach
// the effects: effect nodes restarted below dynamic transform nodes, and
// clusters in the battle-mode walk. Part of registerEffectClasses.
void registerClusterClass();

}  // namespace orvix::engine
