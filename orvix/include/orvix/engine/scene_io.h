#pragma once
// Scene XML to nodes and back. A "node" element names its class ("class"),
// may name the object ("name", which reuses an existing node of that name
// on the main thread; on any other thread every node is made fresh)
// and carries the class's attributes; its child "node" elements (any case)
// become its children when it is a group. A scene text may instead be one
// path beginning with "/", naming an object of class "N" + its extension.
// Trees and scene texts deeper than kMaxTreeDepth are refused.
#include <cstdint>
#include <string_view>

#include "orvix/engine/group.h"
#include "orvix/kernel/resource.h"

class TiXmlElement;
class TiXmlNode;

namespace orvix::engine {

class SceneIO {
 public:
  using NodeRef = orvix::utils::AutoRef<Node>;
  using ProgressCallback = void (*)(const char* name, uint32_t elapsedMs);
  // Hands a scene resource to a fresh "Nsceneloadhelper" node; filled by
  // the class that builds that node.
  using AttachSceneResource =
      bool (*)(Node* helper, const orvix::utils::AutoRef<orvix::kernel::q5Resource>& scene);

  static SceneIO& instance();

  // One node from one element (reused by name, or created, appended to the
  // parent, its attributes read, its sort key set and, without background
  // loading and with a device, loaded). Null on failure, with an Info line.
  NodeRef load(orvix::glrender::IRenderDevice* device, TiXmlElement* element,
               const char* resourceName, Group* parent);
  // load, then the element's child "node" elements below the node when it
  // is a group.
  NodeRef loadTree(orvix::glrender::IRenderDevice* device, TiXmlElement* element,
                   const char* resourceName, Group* parent);
  // loadTree of every child "node" element of the element or document.
  void loadChildren(orvix::glrender::IRenderDevice* device, TiXmlNode* element,
                    const char* resourceName, Group* parent);
  // Inline XML, or an object file path beginning with "/".
  NodeRef loadObject(orvix::glrender::IRenderDevice* device, const char* text,
                     const char* resourceName, Group* parent);
  // A whole scene file below the parent: in the background through a
  // scene-load node, otherwise at once. False on missing arguments, a file
  // that cannot be opened, or (in the background) no scene-load node.
  bool loadScene(orvix::glrender::IRenderDevice* device, const char* path, Group* parent);
  // Every top-level "node" element of the text (or the one object path)
  // below the parent. False, with an Error line, for a text nested deeper
  // than the tree limit.
  bool loadSceneText(orvix::glrender::IRenderDevice* device, std::string_view text,
                     const char* fileName, Group* parent);
  // Writes the node and its saved children as a "node" element appended to
  // parentElement; without keepNames no "name" attributes are written.
  void saveNode(Node* node, TiXmlNode* parentElement, bool keepNames);

  void setProgressCallback(ProgressCallback callback) { progressCallback_ = callback; }
  static void setAttachSceneResource(AttachSceneResource attach);

 private:
  SceneIO() = default;
  NodeRef loadTreeAt(orvix::glrender::IRenderDevice* device, TiXmlElement* element,
                     const char* resourceName, Group* parent, int depth);
  NodeRef loadObjectPath(orvix::glrender::IRenderDevice* device, const char* path,
                         const char* resourceName, Group* parent, bool loadWithResourceName);
  void saveNodeAt(Node* node, TiXmlNode* parentElement, bool keepNames, int depth);

  uint32_t lastTick_ = 0;
  ProgressCallback progressCallback_ = nullptr;
};

// The device published as "$RenderDevice", held by holder; null when none.
orvix::glrender::IRenderDevice* publishedRenderDevice(orvix::kernel::AutorefObject& holder);

}  // namespace orvix::engine
