#pragma once
// The water node: a body of water whose surface is the node's local plane
// y = 0. It owns the drawable of its surface and shore foam, reports its
// world plane to the water manager while the main camera collects, is drawn
// with the material the manager gives it, keeps the water volume (a box
// reaching depth below the surface) in world space, and puts its surface
// into the scene's collision space, tagged as water.
//
// Main thread: the scene graph calls everything here.
#include <cstdint>
#include <memory>
#include <string>

#include "orvix/engine/collide_property.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/node.h"
#include "orvix/kernel/attrib_types.h"

struct dxGeom;

namespace orvix::engine {

class WaterRenderDatas;

// The one property of every water geometry: barrier and water, no owner.
class CollidePropertyWater : public CollideProperty {
 public:
  static CollidePropertyWater& instance();
  uint32_t getCollideMask(const orvix::math::Vector3f&) const override {
    return COLLIDE_BARRIER | COLLIDE_WATER;
  }
  Node* getOwnerNode() const override { return nullptr; }
};

class Nwater : public Node {
 public:
  class Nwater_ScriptInterface;

  Nwater();
  ~Nwater() override;

  // Ordinary passes report the world plane to the water manager; a ready
  // surface is queued with the manager's material (queue 1) and the foam
  // with its own (queue 4) while the render configuration shows foam.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // Both arguments are ignored. Starts a reload when the mesh, width or
  // height changed, takes the box and the collision mesh of a finished
  // load, and answers true.
  bool load(orvix::glrender::IRenderDevice* device, const char* file) override;
  // The first call loads; true when the surface is ready (its box taken),
  // else the grid's box when width and height are set.
  bool updateBounds() override;
  // Node's, then onTransformChanged when asked to notify.
  void setMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify) override;
  // Places the collision geometry by the world matrix and follows the node
  // into the collision space it now belongs to.
  void onTransformChanged();
  // The volume box from the world plane, the world box and the depth.
  void updateVolumeBox();

  // The local plane turned into world space by the inverse transpose of
  // the world matrix.
  orvix::math::Vector4f worldPlane() const;
  const orvix::math::Vector4f& getColor4() const { return color_; }
  Skin2* getSkin() const { return skin_.get(); }
  void setSkin(Skin2* skin) { skin_ = skin; }
  const Box& getVolumeBox() const { return volumeBox_; }
  WaterRenderDatas& renderDatas() { return *renderDatas_; }
  dxGeom* collisionGeometry() const { return collisionGeom_; }
  OdeSpaceRef* collisionSpaceRef() const { return collisionSpace_; }

  // Attribute accessors.
  int32_t attribWidth() const { return width_; }
  void setAttribWidth(const int32_t& width);
  int32_t attribHeight() const { return height_; }
  void setAttribHeight(const int32_t& height);
  orvix::kernel::AttribVec4 attribColor() const;
  void setAttribColor(const orvix::kernel::AttribVec4& color);
  std::string attribMesh() const { return mesh_; }
  void setAttribMesh(const std::string& mesh);
  float attribDepth() const { return depth_; }
  void setAttribDepth(const float& depth);

  // Written straight by the attribute table; nothing reads it. A new node
  // starts at the table's default, so that a value equal to it survives a
  // save (which leaves defaults out) and a load.
  orvix::kernel::AttribVec4 waveinfo{{0.01f, 0.01f, 0.005f, 0.005f}};
  int32_t spindrift = 1;

 private:
  // Wraps the drawable's current collision mesh (or none) and brings the
  // geometry into the node's collision space; run after every check of the
  // drawable, so the geometry never holds a mesh the drawable replaced.
  void syncCollision();
  void dropGeometry();
  void leaveSpace();
  void enterSpace(OdeSpaceRef* space);

  orvix::math::Vector4f plane_{0.0f, 1.0f, 0.0f, 0.0f};
  orvix::math::Vector4f color_{0.0f, 0.6f, 0.9f, 0.8f};
  int32_t width_ = 64;
  int32_t height_ = 64;
  Skin2::Ref skin_;
  float depth_ = 10.0f;
  Box volumeBox_;
  std::string mesh_;
  bool meshChanged_ = true;
  std::unique_ptr<WaterRenderDatas> renderDatas_;
  bool waitingForMesh_ = false;
  bool loadedOnce_ = false;
  dxGeom* collisionGeom_ = nullptr;
  dxGeom* wrapped_ = nullptr;
  OdeSpaceRef* collisionSpace_ = nullptr;
  // Listed with the water manager as a node in a collision space.
  bool listed_ = false;
};

class Nwater::Nwater_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nwater_ScriptInterface& instance();

 private:
  Nwater_ScriptInterface();
};

// Registers "Nwater" in the engine class table.
void registerWaterClasses();

}  // namespace orvix::engine
