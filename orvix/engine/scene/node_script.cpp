// "OVNode", the group family ("OVGroup", "OVNtransform", "OVNbillboard") and
// the node functions of scripts.
#include "orvix/engine/node_script.h"

#include <strings.h>
#include <tinyxml.h>

#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>
#include <vector>

#include "orvix/engine/group.h"
#include "orvix/engine/nbillboard.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/scene_io.h"
#include "orvix/engine/tree_limits.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/xml_text.h"
#include "script/registration_once.h"

namespace orvix::engine {

namespace {

using orvix::kernel::AutorefObject;

// Exposes nodes, groups and transforms to Lua, with functions that load nodes from XML or a class
// name, search a tree and pause tapes. registerNodeScripts binds the base classes, then the
// transform family, then runs the registrations added by other modules. Tree walks ask the shared
// hooks what kind of node they are at and fall back to class names when a hook is null. Hooks and
// registrations are plain globals without a lock.
NodeScriptHooks g_hooks;

// A function-local list is created on first use, so a registration may be added from another
// file's static initialiser, whatever the initialisation order.
std::vector<NodeScriptRegistration>& registrations() {
  static std::vector<NodeScriptRegistration> list;
  return list;
}

bool isCharSimple(Node* node) {
  if (g_hooks.isCharSimple != nullptr) return g_hooks.isCharSimple(node);
  // Without a hook the class name must match exactly, case included, unlike the search through XML
  // elements below.
  return std::strcmp(node->GetClassName(), "Ncharsimple") == 0;
}

bool isCluster(Node* node) {
  if (g_hooks.isCluster != nullptr) return g_hooks.isCluster(node);
  return std::strcmp(node->GetClassName(), "Ncluster") == 0;
}

// The caller's holder keeps the device referenced while the raw pointer is in use, so it must
// outlive that use. The result is null if no device is registered.
orvix::glrender::IRenderDevice* renderDevice(AutorefObject& holder) {
  holder = q5Kernel_FindObject("$RenderDevice");
  return dynamic_cast<orvix::glrender::IRenderDevice*>(holder.get());
}

AutorefObject asObject(const orvix::utils::AutoRef<Node>& node) { return AutorefObject(node); }

AutorefObject loadObjectFromXml(TiXmlElement* element) {
  AutorefObject device;
  return asObject(SceneIO::instance().loadTree(renderDevice(device), element, nullptr, nullptr));
}

AutorefObject recursiveLoadObjectFromXml(TiXmlElement* element) {
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  // The setting belongs to the one shared ResLoader and is restored to its earlier value, not
  // simply switched on. While it is off, code such as LodLoader::loadToDevice loads its nodes at
  // once.
  const bool was = loader.setAsyncLoad(false);
  AutorefObject result = loadObjectFromXml(element);
  loader.setAsyncLoad(was);
  return result;
}

luabind::object loadObjectFromXmlString(lua_State* L, const char* text) {
  if (text == nullptr) return luabind::object();
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, "[LoadObjectFromXmlString]text");
  // Only the first top-level element is loaded. Text that yields none gives the script an empty
  // object.
  TiXmlElement* element = document.FirstChildElement();
  if (element == nullptr) return luabind::object();
  return luabind::object(L, loadObjectFromXml(element));
}

AutorefObject loadObject(const char* className, const char* fileName) {
  TiXmlElement element("node");
  // Describes the node as an XML element in memory, so that creation by class name takes the same
  // route as a scene file. A null class becomes an empty string, since TinyXML needs a real one.
  element.SetAttribute("class", className ? className : "");
  if (fileName != nullptr) element.SetAttribute("file", fileName);
  AutorefObject device;
  return asObject(SceneIO::instance().load(renderDevice(device), &element, nullptr, nullptr));
}

// The first element tagged "node" of class "Ncharsimple" (any case) among
// first and its siblings, searching into other node elements first.
TiXmlElement* findCharSimpleElement(TiXmlElement* first, int depth) {
  // The limit bounds the recursion on deeply nested input; whatever lies deeper counts as not
  // found.
  if (depth >= kMaxTreeDepth) return nullptr;
  for (TiXmlElement* e = first; e != nullptr; e = e->NextSiblingElement()) {
    // Other tags are skipped together with their content, so a match beneath one of them is not
    // found.
    if (e->Value() == nullptr || strcasecmp(e->Value(), "node") != 0) continue;
    const char* cls = e->Attribute("class");
    if (cls != nullptr && strcasecmp(cls, "Ncharsimple") == 0) return e;
    if (TiXmlElement* inner = findCharSimpleElement(e->FirstChildElement(), depth + 1))
      return inner;
  }
  return nullptr;
}

AutorefObject loadCharSimpleObjectFromXml(TiXmlElement* element) {
  const char* cls = element ? element->Attribute("class") : nullptr;
  const char* file = element ? element->Attribute("file") : nullptr;
  // For a cluster, the first matching element inside its file is loaded in place of the cluster.
  // If the file does not open or holds no match, control falls through to loading the given
  // element.
  if (cls != nullptr && strcasecmp(cls, "Ncluster") == 0 && file != nullptr) {
    orvix::kernel::q5File* handle = q5Kernel_OpenFile(file, 1);
    if (handle == nullptr) {
      orvix::kernel::LogError("[luaLoadCharSimpleObjectFromXml]: load file failed! <%s> \r\n",
                              file);
    } else {
      std::string text;
      char buffer[65536];
      uint32_t count = 0;
      // Reads until a count of 0. With full reads, a file of 150000 bytes arrives as 65536, 65536
      // and 18928.
      while ((count = q5Kernel_ReadFile(handle, buffer, sizeof(buffer))) > 0)
        text.append(buffer, count);
      q5Kernel_CloseFile(handle);
      TiXmlDocument document;
      orvix::kernel::ParseXmlText(document, text, file);
      // The found element belongs to the local document, so it has to be loaded before this block
      // ends.
      if (TiXmlElement* found = findCharSimpleElement(document.FirstChildElement(), 0))
        return loadObjectFromXml(found);
    }
  }
  return loadObjectFromXml(element);
}

Node* findFirstCharSimple(Node* node, int depth) {
  if (node == nullptr || depth >= kMaxTreeDepth) return nullptr;
  // The node itself is tested before its children, so a match hides those below it, and among
  // siblings the earlier child's subtree wins.
  if (isCharSimple(node)) return node;
  if (auto* group = dynamic_cast<Group*>(node))
    for (const auto& child : group->children())
      if (Node* found = findFirstCharSimple(child.get(), depth + 1)) return found;
  return nullptr;
}

AutorefObject recursiveFindFirstCharSimpleObject(Node* node) {
  return AutorefObject(findFirstCharSimple(node, 0));
}

void showTapes(Node* node, bool show, int depth) {
  if (depth >= kMaxTreeDepth) return;
  if (std::strcmp(node->GetClassName(), "Ndynatape") == 0) {
    orvix::kernel::AttribValue inBattle;
    // A missing attribute, one that is no integer and a zero all count as not listed.
    const bool listed = q5Kernel_GetObjectAttrib(node, "ShowInBattle", inBattle) &&
                        inBattle.get<int32_t>() != nullptr && *inBattle.get<int32_t>() != 0;
    // Pauses a tape only if it is listed and show is false. The other three combinations write 0,
    // so an unlisted tape is set running even when show is false.
    q5Kernel_SetObjectAttrib(node, "Pause", orvix::kernel::AttribValue(int32_t(listed && !show)));
    return;
  }
  auto* group = dynamic_cast<Group*>(node);
  if (group == nullptr) return;
  // The hook comes in addition to the walk: a cluster's children are still visited below.
  if (isCluster(node) && g_hooks.setClusterShowTapes != nullptr)
    g_hooks.setClusterShowTapes(node, show);
  // Walks a copy of the child list, so the loop stays valid if handling a child changes the group.
  for (const auto& child : std::vector<Group::NodeRef>(group->children()))
    showTapes(child.get(), show, depth + 1);
}

void showNdynatape(Node& self, bool show) { showTapes(&self, show, 0); }

Group* nodeParent(Node& node) { return dynamic_cast<Group*>(node.getParent()); }
Color4 nodeColor(const Node& node) { return node.getColor(); }
// This sets the second colour, not the NodeColor attribute. The two are multiplied, so 0.5 here on
// a node colour of 0.5 shows as 0.25.
void setNodeColorProperty(Node& node, const Color4& color) { node.setColor(color); }
Node* autorefToNode(const AutorefObject& object) { return dynamic_cast<Node*>(object.get()); }

// The game's opaque pointer, a light user value in scripts; nil is null.
luabind::object nodeUserData(const Node& node, lua_State* L) {
  if (node.userData() == nullptr) return luabind::object();
  lua_pushlightuserdata(L, node.userData());
  // The object takes its own reference to the value, so the pop can follow and leaves the Lua
  // stack as it was.
  luabind::object value(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  return value;
}

void setNodeUserData(Node& node, const luabind::object& value) {
  const int type = luabind::type(value);
  if (type == LUA_TNIL) {
    node.setUserData(nullptr);
  } else if (type == LUA_TLIGHTUSERDATA) {
    value.push(value.interpreter());
    node.setUserData(lua_touserdata(value.interpreter(), -1));
    lua_pop(value.interpreter(), 1);
  } else {
    orvix::kernel::LogError("[OVNode::_pUserData]: a %s is no pointer; the pointer is kept.\n",
                            lua_typename(value.interpreter(), type));
  }
}
void groupAppend(Group& group, Node* node) { group.queueAppend(node); }
void groupRemove(Group& group, Node* node) { group.queueRemove(node); }
void groupClear(Group& group) { group.clear(); }
void transformSetOrigin(Ntransform& node, const orvix::math::Vector3f& origin) {
  node.setTranslation(origin);
}
void transformSetO2T(Ntransform& node, const orvix::math::Matrix44f& matrix) {
  node.setMatrix(matrix.data());
}
Ntransform* autorefToNtransform(const AutorefObject& object) {
  return dynamic_cast<Ntransform*>(object.get());
}

// The transform family, each class after its base (a derived class can
// name only a registered base).
void registerGroupFamilyScripts(lua_State* L) {
  // A false result skips the whole block, so the classes are not bound again.
  if (!orvix::script::beginScriptRegistration(L, "registerGroupFamilyScripts")) return;
  using luabind::class_;
  using luabind::def;
  luabind::module(L)[class_<Ntransform, Group>("OVNtransform")
                         .def("setOrigin", &transformSetOrigin)
                         .def("setO2T", &transformSetO2T),
                     def("AutorefObject2Ntransform", &autorefToNtransform),
                     class_<Nbillboard, Ntransform>("OVNbillboard")];
}

}  // namespace

void addNodeScriptRegistration(NodeScriptRegistration registration) {
  // The list is read at the end of registerNodeScripts, so an entry has to be added before that
  // call to take effect in it.
  if (registration != nullptr) registrations().push_back(registration);
}

// Replaces the whole set: a hook left null in the new one returns to its fallback, even if it was
// set before.
void setNodeScriptHooks(const NodeScriptHooks& hooks) { g_hooks = hooks; }

const NodeScriptHooks& getNodeScriptHooks() { return g_hooks; }

void registerNodeScripts(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerNodeScripts")) return;
  using luabind::class_;
  using luabind::def;
  luabind::module(
      L)[def("RecursiveFindFirstCharSimpleObject", &recursiveFindFirstCharSimpleObject),
         def("LoadCharSimpleObjectFromXml", &loadCharSimpleObjectFromXml),
         def("RecursiveLoadObjectFromXml", &recursiveLoadObjectFromXml),
         def("LoadObjectFromXml", &loadObjectFromXml),
         def("LoadObjectFromXmlString", &loadObjectFromXmlString), def("LoadObject", &loadObject)];
  // Node comes before Group because luabind needs a base class to be registered first; q5Object
  // must already be known to this Lua state for the same reason.
  luabind::module(L)[class_<Node, orvix::kernel::q5Object>("OVNode")
                         .def("GetParent", &nodeParent)
                         .property("_vColor", &nodeColor, &setNodeColorProperty)
                         .property("_fUpdateSpeed", &Node::getUpdateSpeed, &Node::setUpdateSpeed)
                         .property("_nBacklighting", &Node::getBacklighting, &Node::setBacklighting)
                         .def("ShowNdynatape", &showNdynatape)
                         .property("_pUserData", &nodeUserData, &setNodeUserData),
                     def("AutorefObject2Node", &autorefToNode),
                     class_<Group, Node>("OVGroup")
                         .def("Append", &groupAppend)
                         .def("Remove", &groupRemove)
                         .def("Clear", &groupClear)];
  // The transform classes derive from Group, so they follow it. Added registrations run last, in
  // the order they were added, and can name any of the classes above as a base.
  registerGroupFamilyScripts(L);
  for (NodeScriptRegistration registration : registrations()) registration(L);
}

void showDynatapes(Node* node, bool show) {
  // The null check belongs here because showTapes uses the node at once.
  if (node != nullptr) showTapes(node, show, 0);
}

}  // namespace orvix::engine
