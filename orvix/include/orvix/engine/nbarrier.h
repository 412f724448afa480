#pragma once
// The barrier node: an invisible collision wall made of a static model's
// triangles, tagged as barrier (and air wall when asked) in the scene's
// collision space. The model is drawn only while the render configuration's
// show-barriers switch is on. An unscaled node wraps the model's own
// collision meshes in transforms; a scaled one bakes a private copy.
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/engine/collide_property.h"
#include "orvix/engine/node.h"
#include "orvix/engine/render_datas.h"

namespace orvix::engine {

class CoreDrawable;
class Nbarrier;

class CollidePropertyBarrior : public CollideProperty {
 public:
  CollidePropertyBarrior(uint32_t startFlags, Nbarrier* ownerNode)
      : flags(startFlags), owner(ownerNode) {}
  uint32_t getCollideMask(const orvix::math::Vector3f&) const override { return flags; }
  Node* getOwnerNode() const override;

  uint32_t flags;
  Nbarrier* owner;
};

class Nbarrier : public Node {
 public:
  class Nbarrier_ScriptInterface;
  static constexpr int32_t kSortKey = 16384;
  static constexpr uint32_t kStartFlags = COLLIDE_BARRIER | COLLIDE_INVISIBLE;

  Nbarrier();
  ~Nbarrier() override;

  // Writes the model in its optimised form into "newfile/" beside its file.
  void writeToPGSFile() override;
  bool isDebugVisible() override;
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // Loads when needed (time counted against the frame's upload budget),
  // then collects; no show, layer or frustum test.
  void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;
  // Both arguments are ignored: the node loads its "file".
  bool load(orvix::glrender::IRenderDevice* device, const char* file) override;
  bool updateBounds() override;
  void syncPhysics() override;

  void setAirWall(bool on);
  // Builds the collision geometries from the model: wrapped transforms for
  // an unscaled world matrix, baked copies for a scaled one.
  void rebuildCollision(bool force);
  void releaseCollision();

  // Attribute accessors.
  std::string attribFile() const { return file_; }
  void setAttribFile(const std::string& file) {
    file_ = file;
    dirty_ = true;
  }
  int32_t attribAirWall() const { return airWall_ ? 1 : 0; }
  void setAttribAirWall(const int32_t& value) { setAirWall(value != 0); }

  // For checks and tools.
  CoreDrawable* drawable() const;
  const std::vector<void*>& geometries() const { return geoms_; }
  const std::vector<CollidePropertyBarrior*>& collideProperties() const { return collideProps_; }
  bool bakedLastBuild() const { return bakedLastBuild_; }
  OdeSpaceRef* builtSpace() const { return space_; }

 private:
  // Geometries of every mesh destroyed and the list emptied.
  void destroyGeometries();
  void bake(const Matrix44& world, size_t meshCount);
  void wrap(const Matrix44& world, size_t meshCount, OdeSpaceRef* space);

  orvix::utils::AutoRef<orvix::kernel::q5Resource> drawable_;
  bool loadedModel_ = true;
  bool dirty_ = true;
  bool airWall_ = false;
  std::string file_;
  bool bakedLastBuild_ = false;
  OdeSpaceRef* space_ = nullptr;
  std::vector<void*> geoms_;  // ODE geometries, one per mesh (null: none)
  std::vector<RenderDatas> bakedRenderDatas_;
  // The baked copies' indices widened to ODE's index type.
  std::vector<std::vector<uint32_t>> bakedIndices_;
  std::vector<CollidePropertyBarrior*> collideProps_;
};

class Nbarrier::Nbarrier_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nbarrier_ScriptInterface& instance();

 private:
  Nbarrier_ScriptInterface();
};

}  // namespace orvix::engine
