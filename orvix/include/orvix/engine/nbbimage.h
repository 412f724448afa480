#pragma once
// The billboard image: a single textured quad (the node is its own render
// data) that always faces the camera and shows one of its skins, chosen by
// the camera's direction around the node on the ground plane: skin 0 seen
// from +x, the following ones turning towards -z. Scene files make it by
// the class name "Nbbimage".
#include <string>
#include <vector>

#include "orvix/engine/material/skin.h"
#include "orvix/engine/node.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/attrib_value.h"

namespace orvix::engine {

class Nbbimage : public Node, public RenderDatas {
 public:
  class Nbbimage_ScriptInterface;

  Nbbimage();
  ~Nbbimage() override = default;

  // Both bases name these; the signatures tell them apart.
  using Node::getBoundingBox;
  using Node::update;
  using RenderDatas::getBoundingBox;
  using RenderDatas::update;

  // Attributes. Position and size rebuild the quad at the next load and
  // mark the bounds dirty; the skin names reload the skins there.
  orvix::kernel::AttribVec3 getRelativePosition() const { return relativePosition_; }
  void setRelativePosition(const orvix::kernel::AttribVec3& position);
  orvix::kernel::AttribVec3 getSize() const { return size_; }
  void setSize(const orvix::kernel::AttribVec3& size);
  std::vector<std::string> getSkins() const { return skinNames_; }
  void setSkins(const std::vector<std::string>& names);

  // Node operations.
  // The camera-facing matrix at the node's position, then the collector's
  // projection.
  void getMatrices(Matrix44 out[2], RenderCollector& collector) override;
  bool isDebugVisible() override { return true; }
  // Queues the quad facing the camera with the skin of the camera's angle;
  // nothing without skins.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // Loads the skins when their names changed (a name that gives no skin is
  // left out, so the following ones move down) and builds the quad when it
  // is missing or stale. Always true.
  bool load(orvix::glrender::IRenderDevice* device, const char* directory) override;
  // Centre at the relative position, half-size (w / 2, h / 2, 1).
  bool updateBounds() override;

  // The loaded skins in list order.
  const std::vector<Skin::Ref>& skins() const { return skins_; }

  // The angle of the eye around the point on the ground plane,
  // atan2(-dz, dx) in [0, 6.283).
  static float viewAngle(const orvix::math::Vector3f& eye, const orvix::math::Vector3f& point);
  // The skin shown at the angle among count skins: 0 within half a step of
  // 0, else trunc((angle - half) / step) + 1, and 0 for an index outside
  // the list; -1 when there are none.
  static int skinIndexForAngle(float angle, int count);

 private:
  void buildQuad();
  // The main camera's matrix, or the identity without a camera.
  static Matrix44 cameraMatrixOf(const RenderCollector& collector);

  orvix::kernel::AttribVec3 relativePosition_;
  orvix::kernel::AttribVec3 size_;
  std::vector<std::string> skinNames_;
  std::vector<Skin::Ref> skins_;
  bool built_ = false;
  bool skinsChanged_ = true;
  bool geometryDirty_ = true;
};

// "RelativePosition", "Size" and "Skins" on top of Node's table.
class Nbbimage::Nbbimage_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nbbimage_ScriptInterface& instance();

 private:
  Nbbimage_ScriptInterface();
};

}  // namespace orvix::engine
