#pragma once
// The level's static meshes: a scene node that draws a shared static model
// ("CoreDrawable", shared by file name) sub-mesh by sub-mesh with a Skin2
// material built from its "Skin2" lines or converted from the model's own
// skin, and that puts each sub-mesh's collision mesh into the scene's
// collision space, tagged with the node's surface flags. The node can
// write its model out in the model's optimised form ("newfile/" beside the
// file) for the scene exporter.
//
// "collision" bit 0 makes the sub-meshes collidable and bit 2 hides the
// node; a property's flags are "collision" + 96 with bits 5 to 7 replaced
// by the collide mask of the sub-mesh's material when that mask is not 0.
// A node whose world matrix is scaled (an axis row's squared length not
// strictly between 0.9 and 1.1) or whose "RenderOrder" is not 0 does not
// collide.
//
// "Skin2" lines come with scene data: each runs as a material script in the
// restricted environment of data-borne scripts (script/restricted_env.h).
//
// Once its model has arrived the node is a vertex source (vertex_source.h)
// of the model's sub-meshes, for the effects that emit from its surface.
//
// Main thread only; the model loads on the resource loader's threads and
// the node polls it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/character/model/core_drawable_model.h"
#include "orvix/engine/collide_property.h"
#include "orvix/engine/material/skin.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/node.h"
#include "orvix/engine/vertex_source.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/script_interface.h"

struct dxGeom;
struct lua_State;

namespace orvix::engine {

class GeomHandle;
class Npolygonsoup;

class CollidePropertyPolygonsoup : public CollideProperty {
 public:
  static constexpr uint32_t kSurfaceBits = 0xE0;

  CollidePropertyPolygonsoup(uint32_t startFlags, Npolygonsoup* ownerNode)
      : flags(startFlags), owner(ownerNode) {}
  uint32_t getCollideMask(const orvix::math::Vector3f&) const override { return flags; }
  Node* getOwnerNode() const override;
  // Bits 5 to 7 take the mask's; a mask of 0 changes nothing.
  void mergeCollideMask(uint32_t mask);

  uint32_t flags;
  Npolygonsoup* owner;
};

class Npolygonsoup : public Node, public VertexSource {
 public:
  class Npolygonsoup_ScriptInterface;

  static constexpr int32_t kSortKey = 100;
  // The sort key of an ordered soup without a "Priority".
  static constexpr int32_t kOrderedSortKey = 16384;
  static constexpr int32_t kMaterialPriorityBase = 16384;
  static constexpr uint32_t kCollide = 1;
  static constexpr uint32_t kHidden = 4;
  static constexpr uint32_t kPropertyBase = 96;
  // An axis row whose squared length is not strictly between these makes
  // the world matrix scaled.
  static constexpr float kUnitScaleLow = 0.9f;
  static constexpr float kUnitScaleHigh = 1.1f;
  // Longest text a short string of the optimised form holds.
  static constexpr size_t kMaxShortString = 65535;

  // One sub-mesh's materials and what is still to be done for them.
  struct MaterialSlot {
    Skin2::Ref skin2;
    bool needsSkin2 = false;
    Skin::Ref skin;
    bool needsSkin = false;
    bool skinConverted = false;
  };

  Npolygonsoup();
  ~Npolygonsoup() override;

  // Node.
  // Loads or shares the model; once it arrived builds the collision and
  // updates the materials. True when ready, when the model failed and
  // without a file.
  bool load(orvix::glrender::IRenderDevice* device, const char* file) override;
  bool updateBounds() override;
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  void updateSortKey() override;
  // Moves the collision geometries with the node (and into a new space).
  void syncPhysics() override;
  void writeToPGSFile() override;

  // VertexSource: the model's sub-meshes once it is ready, none before.
  size_t vertexDataCount() override;
  RenderDatas* vertexData(size_t index) override;

  // The material update of one frame, within the loading budget.
  void updateMaterials(orvix::glrender::IRenderDevice* device);
  // Whether the node passes the effect-density test of nodes flagged as
  // effects (true when not flagged).
  bool passesEffectDensity() const;
  // The model has arrived and is on the device.
  bool modelReady() const;
  // The world matrix of unit scale that collision needs.
  static bool hasUnitScale(const Matrix44& world);

  // Attributes.
  std::string attribFile() const { return file_; }
  void setAttribFile(const std::string& file);
  std::vector<std::string> attribSkin2() const { return skin2Scripts_; }
  void setAttribSkin2(const std::vector<std::string>& lines);
  std::string attribLmori() const { return lmori_; }
  void setAttribLmori(const std::string& text) { lmori_ = text; }
  int32_t attribRenderOrder() const { return renderOrder_; }
  void setAttribRenderOrder(const int32_t& order) { renderOrder_ = order; }
  std::string attribSkins() const { return skinVariants_; }
  void setAttribSkins(const std::string& text);
  int32_t attribCollision() const { return collision_; }
  void setAttribCollision(const int32_t& bits) { collision_ = bits; }
  int32_t attribIsEffect() const { return isEffect_; }
  void setAttribIsEffect(const int32_t& value) { isEffect_ = value; }

  // State, for checks and tools.
  CoreDrawableModel* model() const { return model_.get(); }
  const std::vector<MaterialSlot>& materialSlots() const { return slots_; }
  const std::map<int32_t, int32_t>& skinIndexBySubMesh() const { return skinIndexBySubMesh_; }
  bool materialsDone() const { return materialsDone_; }
  size_t geometryCount() const { return geoms_.size(); }
  // Null for a sub-mesh without a geometry.
  dxGeom* geometry(size_t index) const;
  CollidePropertyPolygonsoup* collideProperty(size_t index) const;
  OdeSpaceRef* collisionSpace() const { return collisionSpace_; }

 protected:
  int32_t renderOrder() const { return renderOrder_; }

 private:
  void startModelLoad();
  void buildCollision();
  void resizeCollision(size_t count);
  void dropCollisionEntry(size_t index);
  // Line i of "Skin2" exists and is not empty.
  bool hasSkin2Line(size_t index) const;
  // The folder the materials are named after and read their files from.
  std::string materialFolder() const;
  // One slot's pending work, done; false when the slot still waits.
  bool settleSlot(orvix::glrender::IRenderDevice* device, size_t index);
  bool slotHasWork(size_t index) const;
  void requestExtraVertexData();

  orvix::utils::AutoRef<CoreDrawableModel> model_;
  bool modelHandled_ = true;
  int32_t collision_ = static_cast<int32_t>(kCollide);
  int32_t renderOrder_ = 0;
  bool fileChanged_ = true;
  std::string file_;
  std::string lmori_;
  int32_t isEffect_ = 0;
  bool skinsChanged_ = true;
  std::string skinVariants_;
  std::map<int32_t, int32_t> skinIndexBySubMesh_;
  std::vector<std::string> skin2Scripts_;
  bool skin2Changed_ = false;
  bool materialsDone_ = true;
  bool needsExtraVertexData_ = false;
  std::vector<MaterialSlot> slots_;
  OdeSpaceRef* collisionSpace_ = nullptr;
  std::vector<std::unique_ptr<GeomHandle>> geoms_;
  std::vector<std::unique_ptr<CollidePropertyPolygonsoup>> collideProperties_;
};

class Npolygonsoup::Npolygonsoup_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Npolygonsoup_ScriptInterface& instance();

 private:
  Npolygonsoup_ScriptInterface();
};

// "OVNpolygonsoup", deriving "OVNode".
void RegisterPolygonSoupScripts(lua_State* L);

// Fills the class-table entries of the soup and grass classes and adds
// their script registration (once).
void registerSoupClasses();

}  // namespace orvix::engine
