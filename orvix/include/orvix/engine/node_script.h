#pragma once
// The script class "OVNode" with the group family ("OVGroup", "OVNtransform"
// with "AutorefObject2Ntransform", "OVNbillboard"), and the free functions
// that load nodes from XML and search node trees. The derived scene classes
// of other subsystems register their classes through
// addNodeScriptRegistration; the registration runs them in the order they
// were added, after its own.
#include <string>

struct lua_State;

namespace orvix::engine {

class Node;

// Registers "OVNode", the group family and the node functions in L. The kernel's
// object class ("ovOjbect"), the math types and TinyXML must be registered
// first.
void registerNodeScripts(lua_State* L);

// Trails below the node: an "Ndynatape" listed for battle pauses while
// the flag is clear; a cluster takes the flag as its shown state; other
// groups pass it to their children.
void showDynatapes(Node* node, bool show);

using NodeScriptRegistration = void (*)(lua_State* L);
void addNodeScriptRegistration(NodeScriptRegistration registration);

// Registration points for classes of later subsystems that the functions
// look for. By default a node is a simple character when its class name is
// "Ncharsimple", and a cluster when it is "Ncluster" (its show-tapes switch
// then changes nothing until the cluster's subsystem fills the hook).
struct NodeScriptHooks {
  bool (*isCharSimple)(Node* node) = nullptr;
  bool (*isCluster)(Node* node) = nullptr;
  void (*setClusterShowTapes)(Node* cluster, bool show) = nullptr;
};
void setNodeScriptHooks(const NodeScriptHooks& hooks);
const NodeScriptHooks& getNodeScriptHooks();

}  // namespace orvix::engine
