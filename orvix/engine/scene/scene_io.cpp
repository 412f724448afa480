// Scene XML to nodes and nodes back to XML.
#include "orvix/engine/scene_io.h"

#include <strings.h>
#include <tinyxml.h>

#include <cstring>
#include <string>
#include <thread>

#include "orvix/engine/tree_limits.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/xml_text.h"

namespace orvix::engine {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// Null until setAttachSceneResource is called; while it is null, loadScene fails in background
// mode.
SceneIO::AttachSceneResource g_attachSceneResource = nullptr;

bool isNodeElement(const TiXmlElement* element) {
  return element->Value() != nullptr && strcasecmp(element->Value(), "node") == 0;
}

bool backgroundLoading() { return orvix::kernel::ResLoader::instance().isAsyncLoad(); }

// Off the main thread (a loader thread building a helper's scene) nodes are
// made fresh: the live scene belongs to the main thread, so no named node
// of it may be reused, re-parented or handed out from here.
bool onMainThread() {
  // A default id means that no main thread has been recorded, and then whichever thread asks
  // counts as the main one.
  const std::thread::id main = orvix::kernel::MainThreadId();
  return main == std::thread::id() || main == std::this_thread::get_id();
}

// The whole file through the virtual file system; false when it cannot be
// opened.
bool readWholeFile(const char* path, std::string& out) {
  // Bytes are appended, so out should arrive empty. A read of 0 bytes ends the loop, and the file
  // is closed before returning.
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path, 1);
  if (file == nullptr) return false;
  char buffer[65536];
  uint32_t count = 0;
  while ((count = q5Kernel_ReadFile(file, buffer, sizeof(buffer))) > 0) out.append(buffer, count);
  q5Kernel_CloseFile(file);
  return true;
}

}  // namespace

// The caller must keep holder alive while it uses the raw pointer, since holder carries the
// reference. The result is null when the published object is not a render device.
orvix::glrender::IRenderDevice* publishedRenderDevice(orvix::kernel::AutorefObject& holder) {
  holder = q5Kernel_FindObject("$RenderDevice");
  return dynamic_cast<orvix::glrender::IRenderDevice*>(holder.get());
}

SceneIO& SceneIO::instance() {
  static SceneIO io;
  return io;
}

void SceneIO::setAttachSceneResource(AttachSceneResource attach) { g_attachSceneResource = attach; }

// Yields an empty reference on failure. A new node joins the parent before its attributes are
// read, and its own load runs only after they are in.
SceneIO::NodeRef SceneIO::load(orvix::glrender::IRenderDevice* device, TiXmlElement* element,
                               const char* resourceName, Group* parent) {
  if (element == nullptr) {
    LogInfo("[SceneIO::load]: Invalid params.\r\n");
    return {};
  }
  const char* className = element->Attribute("class");
  if (className == nullptr) {
    LogInfo("[SceneIO::load]: Some node has not class attribute .\r\n");
    return {};
  }
  const char* name = element->Attribute("name");
  const bool named = name != nullptr && name[0] != '\0';
  const bool mainThread = onMainThread();
  if (named && mainThread) {
    NodeRef found(q5Kernel_FindObject(name));
    // A node found by name is returned as it stands: the element's attributes are not applied, and
    // neither its load nor the progress report runs.
    if (found) {
      // A reused node moves to the new parent; the group's own checks keep
      // a name reused below itself from making a cycle.
      if (found->getParent() != nullptr && parent != nullptr && found->getParent() != parent)
        parent->append(found);
      return found;
    }
  }
  NodeRef node;
  if (named && !mainThread) {
    // The factory answers the holder of a taken name instead of a new node:
    // such a node is made unnamed.
    bool existed = false;
    orvix::kernel::AutorefObject made = q5Kernel_CreateObject(className, name, &existed);
    if (existed) {
      LogInfo("[SceneIO::load]: the name <%s> is taken; the node is made unnamed.\r\n", name);
      made = q5Kernel_CreateObject(className);
    }
    node = NodeRef(made);
  } else {
    node = NodeRef(q5Kernel_CreateObject(className, name));
  }
  if (!node) {
    LogInfo("[SceneIO::load]: the node type <%s> is not supported.\r\n", className);
    return {};
  }
  if (parent != nullptr && !parent->append(node)) return {};
  node->setResourceName(resourceName);
  if (!node->loadAttribute(element)) {
    LogInfo("[SceneIO::load]: node loadAttribute failed.class=<%s>.", className);
    return {};
  }
  node->updateSortKey();
  // With background loading on, or without a device, the node gets its attributes but its load is
  // not called from here.
  if (!backgroundLoading() && device != nullptr) node->load(device, resourceName);
  // The progress report and its clock belong to the main thread's loads.
  if (!mainThread) return node;
  const uint32_t now = orvix::kernel::GetTickMs();
  // Reports the time since the previous report or since loadScene set the clock: ticks of 1000,
  // 1040 and 1100 give 40 and then 60. The name is null for an element without one.
  if (progressCallback_ != nullptr) progressCallback_(name, now - lastTick_);
  lastTick_ = now;
  return node;
}

SceneIO::NodeRef SceneIO::loadTree(orvix::glrender::IRenderDevice* device, TiXmlElement* element,
                                   const char* resourceName, Group* parent) {
  // Depth counts from the tree's real root, so loading under a deep parent leaves fewer levels
  // before the limit.
  return loadTreeAt(device, element, resourceName, parent, depthOf(parent) + 1);
}

SceneIO::NodeRef SceneIO::loadTreeAt(orvix::glrender::IRenderDevice* device, TiXmlElement* element,
                                     const char* resourceName, Group* parent, int depth) {
  NodeRef node = load(device, element, resourceName, parent);
  // A failed load gives a null node, and the cast of null is null, so the children of an element
  // that failed are skipped with it.
  auto* group = dynamic_cast<Group*>(node.get());
  if (group == nullptr) return node;
  for (TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (!isNodeElement(child)) continue;
    // Bounds the recursion. With a limit of 4, a group at depth 3 is still loaded, but its first
    // node child would be at depth 4: the error is logged once for that group and its remaining
    // children are skipped.
    if (depth + 1 >= kMaxTreeDepth) {
      LogError("[SceneIO::loadTree]the tree is deeper than %d levels; the rest is not loaded.\r\n",
               kMaxTreeDepth);
      break;
    }
    // The result is ignored, so one child that fails does not stop its siblings.
    loadTreeAt(device, child, resourceName, group, depth + 1);
  }
  return node;
}

void SceneIO::loadChildren(orvix::glrender::IRenderDevice* device, TiXmlNode* element,
                           const char* resourceName, Group* parent) {
  if (element == nullptr) return;
  for (TiXmlElement* child = element->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement())
    if (isNodeElement(child)) loadTree(device, child, resourceName, parent);
}

SceneIO::NodeRef SceneIO::loadObject(orvix::glrender::IRenderDevice* device, const char* text,
                                     const char* resourceName, Group* parent) {
  if (text == nullptr || text[0] == '\0') return {};
  // A leading slash marks a file path; other text is parsed as XML, of which only the first
  // top-level element is loaded. If there is none, load receives null and returns an empty
  // reference.
  if (text[0] == '/') return loadObjectPath(device, text, resourceName, parent, false);
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, resourceName, TIXML_ENCODING_LEGACY);
  return loadTree(device, document.FirstChildElement(), resourceName, parent);
}

SceneIO::NodeRef SceneIO::loadObjectPath(orvix::glrender::IRenderDevice* device, const char* path,
                                         const char* resourceName, Group* parent,
                                         bool loadWithResourceName) {
  // The class comes from the text after the last dot: "/a/b.c.mesh" asks for "Nmesh". A path
  // without a dot yields nothing.
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr) return {};
  const std::string className = std::string("N") + (dot + 1);
  NodeRef node(q5Kernel_CreateObject(className.c_str()));
  if (!node) return {};
  if (parent != nullptr && !parent->append(node)) return {};
  node->setResourceName(resourceName);
  // The path has to be set before load runs, as load itself is not given it.
  q5Kernel_SetObjectAttrib(node.get(), "file", orvix::kernel::AttribValue(path));
  // setResourceName gets the name either way; the flag only decides whether load sees it too.
  // loadObject passes false, loadSceneText passes true.
  if (!backgroundLoading() && device != nullptr)
    node->load(device, loadWithResourceName ? resourceName : nullptr);
  return node;
}

bool SceneIO::loadScene(orvix::glrender::IRenderDevice* device, const char* path, Group* parent) {
  if (device == nullptr || path == nullptr || parent == nullptr) {
    LogInfo("[SceneIO::loadScene]: Invalid params.\r\n");
    return false;
  }
  // In background mode a helper node stands in for the scene and joins the parent only once the
  // hook has accepted the resource.
  if (backgroundLoading()) {
    NodeRef helper(q5Kernel_CreateObject("Nsceneloadhelper"));
    auto scene = q5Kernel_LoadResource("SceneResource", path, false, 0x3000, false);
    // The order of the tests matters: the helper and the hook are both checked for null before the
    // hook is called.
    if (!helper || g_attachSceneResource == nullptr ||
        !g_attachSceneResource(helper.get(), scene)) {
      LogError("[SceneIO::loadScene]no scene-load node for \"%s\"; not loaded.\r\n", path);
      return false;
    }
    return parent->append(helper);
  }
  // Restarts the clock, so the first node's reported time includes reading and parsing the file
  // but nothing from before this call.
  lastTick_ = orvix::kernel::GetTickMs();
  std::string text;
  if (!readWholeFile(path, text)) {
    LogError("[SceneIO::loadScene]can't open file: \"%s\"\r\n", path);
    return false;
  }
  loadSceneText(device, text, path, parent);
  return true;
}

bool SceneIO::loadSceneText(orvix::glrender::IRenderDevice* device, std::string_view text,
                            const char* fileName, Group* parent) {
  // Cuts at the first NUL: "abc", NUL, "def" becomes "abc". Without a NUL, find gives npos and the
  // whole text stays.
  text = text.substr(0, text.find('\0'));
  if (!text.empty() && text[0] == '/') {
    // A string_view need not end in a NUL, and loadObjectPath takes a C string, so the path is
    // copied.
    const std::string path(text);
    loadObjectPath(device, path.c_str(), fileName, parent, true);
    return true;
  }
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, fileName);
  if (orvix::kernel::XmlTextRefused(document)) return false;
  loadChildren(device, &document, fileName, parent);
  return true;
}

void SceneIO::saveNode(Node* node, TiXmlNode* parentElement, bool keepNames) {
  // Depth starts at 0 for the node being saved, wherever it sits in its tree, unlike in loadTree.
  saveNodeAt(node, parentElement, keepNames, 0);
}

void SceneIO::saveNodeAt(Node* node, TiXmlNode* parentElement, bool keepNames, int depth) {
  if (node == nullptr || parentElement == nullptr || depth >= kMaxTreeDepth) return;
  TiXmlElement element("node");
  // A node whose saveAttribute returns false is left out together with its subtree, because the
  // children are visited only further down.
  if (!node->saveAttribute(&element)) return;
  // Names go after saveAttribute has written them. An element without a name makes load create a
  // new node, where a named one could pick up the live node of that name.
  if (!keepNames) {
    element.RemoveAttribute("name");
    element.RemoveAttribute("ObjectName");
  }
  if (auto* group = dynamic_cast<Group*>(node))
    for (const Group::NodeRef& child : group->children())
      if (group->shouldSaveChild(child.get()))
        saveNodeAt(child.get(), &element, keepNames, depth + 1);
  // InsertEndChild stores a copy of the element, so this must come after the children have been
  // added; anything added to the local element later would be lost.
  parentElement->InsertEndChild(element);
}

}  // namespace orvix::engine
