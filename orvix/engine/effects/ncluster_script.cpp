// The effect cluster's registrations: its class-table entry, its script
// class "OVNcluster" with its conversion function, and the scene's points
// that reach effects.
#include <luabind/luabind.hpp>

#include "orvix/engine/effects/ncluster.h"
#include "orvix/engine/effects/subtree.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/node_script.h"
#include "orvix/kernel/autoref.h"
#include "script/registration_once.h"

namespace orvix::engine {

namespace {

void resetCluster(Ncluster& cluster) { restartSubtree(&cluster); }

// Gives null when the object is of another class. The plain pointer holds no reference, so the
// object must be kept alive elsewhere while it is used.
Ncluster* autorefToNcluster(const orvix::kernel::AutorefObject& object) {
  return dynamic_cast<Ncluster*>(object.get());
}

bool isClusterNode(Node* node) { return dynamic_cast<Ncluster*>(node) != nullptr; }

// A node that is not a cluster is left alone, so the caller need not test it first.
void setClusterBattleMode(Node* cluster, bool inBattle) {
  if (auto* node = dynamic_cast<Ncluster*>(cluster)) node->setInBattle(inBattle);
}

}  // namespace

void registerClusterScripts(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerClusterScripts")) return;
  using luabind::class_;
  using luabind::def;
  // Naming Group as the base lets scripts use the methods registered for Group on an OVNcluster as
  // well.
  luabind::module(L)[class_<Ncluster, Group>("OVNcluster").def("reset", &resetCluster),
                     def("AutorefObject2Ncluster", &autorefToNcluster)];
}

void registerClusterClass() {
  setEngineClass<Ncluster>("Ncluster", &Ncluster::Ncluster_ScriptInterface::instance());
  // The static's initializer runs once, so repeated calls of registerClusterClass add the script
  // registration a single time; the other steps run at each call.
  static const bool scriptsAdded = [] {
    addNodeScriptRegistration(&registerClusterScripts);
    return true;
  }();
  (void)scriptsAdded;
  installEffectRestart();
  // The hooks are read, changed in two places and written back. Starting from an empty
  // NodeScriptHooks would drop the entries already installed by others.
  NodeScriptHooks scripts = getNodeScriptHooks();
  scripts.isCluster = &isClusterNode;
  scripts.setClusterShowTapes = &setClusterBattleMode;
  setNodeScriptHooks(scripts);
}

}  // namespace orvix::engine
