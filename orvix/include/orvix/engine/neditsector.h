#pragma once
// The editor's sector and portal nodes of a level divided into sectors.
// Neditsector is a group that builds the contents of one sector from a
// scene file of its own ("file") the first time the visibility pass visits
// it, and names the sector's collision file ("collidefile") for the portal
// world; unload drops the contents and keeps the file's document, so the
// next visit builds them again without reading the file. Neditportal is a
// portal between two sectors named by their object names: a square of side
// 2 in its own x-y plane, facing -z, placed by its parent; it draws nothing.
#include <cstdint>
#include <string>

#include "orvix/engine/group.h"
#include "orvix/engine/scene_resource.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/script_interface.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

class Neditsector : public Group {
 public:
  class Neditsector_ScriptInterface;

  Neditsector() = default;
  ~Neditsector() override = default;

  // "file": a different text marks the sector for rebuilding at its next
  // visit; the same text changes nothing. Reads back lower-cased once the
  // sector was visited.
  std::string getFile() const { return file_; }
  void setFile(const std::string& file);
  std::string getCollideFile() const { return collideFile_; }
  void setCollideFile(const std::string& file) { collideFile_ = file; }

  // A node not loaded yet loads first (with no base directory), its time
  // counted in the frame's device-upload time; then the group's pass.
  void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;
  // After a change of "file": drops the children and requests the file's
  // scene resource. Once the resource is ready, builds a document not built
  // yet below the node (with the resource's folder as base directory).
  // False only while the resource is not ready; a file name that cannot be
  // a scene file (no "."), or that leaves the virtual tree, is logged and
  // answers true with no children, until "file" changes.
  bool load(orvix::glrender::IRenderDevice* device, const char* baseDirectory) override;
  // The node's own box while not loaded (answering false), then the group's.
  bool updateBounds() override;

  // The children removed and the sector marked not loaded; the scene
  // resource stays, and the next visit builds the same children again.
  void unload();

  SceneResource* sceneResource() const { return scene_.get(); }

 private:
  void dropScene() {
    scene_.reset();
    builtStamp_ = 0;
  }

  std::string file_;
  std::string collideFile_;
  bool fileChanged_ = true;
  orvix::utils::AutoRef<SceneResource> scene_;
  // The load stamp of the document built into the children; 0 for none.
  uint32_t builtStamp_ = 0;
};

class Neditportal : public Node {
 public:
  class Neditportal_ScriptInterface;

  Neditportal() = default;
  ~Neditportal() override = default;

  std::string getSourceSectorName() const { return sourceSector_; }
  void setSourceSectorName(const std::string& name) { sourceSector_ = name; }
  std::string getDestSectorName() const { return destSector_; }
  void setDestSectorName(const std::string& name) { destSector_ = name; }

  // Nothing is drawn.
  void collectRenderDatas(orvix::glrender::IRenderDevice*, RenderCollector*) override {}
  // Once: the node is kept out of distance culling (cull distance -1).
  bool load(orvix::glrender::IRenderDevice* device, const char* baseDirectory) override;
  // Centre (0, 0, -0.25), half-size (1, 1, 0.5).
  bool updateBounds() override;

  // The portal's corners in world space, (-1, 1), (1, 1), (1, -1), (-1, -1)
  // of its plane in this order, and its facing, (0, 0, -1) turned by the
  // world matrix (not normalised).
  void getPortalGeometry(orvix::math::Vector3f corners[4], orvix::math::Vector3f& direction) const;

 private:
  std::string sourceSector_;
  std::string destSector_;
  bool portalLoaded_ = false;
};

// "file" and "collidefile" on top of Group's table.
class Neditsector::Neditsector_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Neditsector_ScriptInterface& instance();

 private:
  Neditsector_ScriptInterface();
};

// "SourceSectorName" and "DestSectorName" on top of Node's table.
class Neditportal::Neditportal_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Neditportal_ScriptInterface& instance();

 private:
  Neditportal_ScriptInterface();
};

}  // namespace orvix::engine
