#pragma once
// The point light node: it draws nothing, and in every pass in which its
// range box is visible it adds its light description, placed at its world
// position, to the collector's light table with its distance from the
// camera as the sort key. Scene files make it by the class name
// "Npointlight" and set its colours, attenuation and range.
#include "orvix/engine/node.h"
#include "orvix/glrender/light_desc.h"
#include "orvix/kernel/attrib_value.h"

namespace orvix::engine {

class Npointlight : public Node {
 public:
  class Npointlight_ScriptInterface;

  // A point light with its table's defaults: white diffuse and specular,
  // attenuation (0.1, 0, 0), range 20.
  Npointlight();
  ~Npointlight() override = default;

  // Attributes.
  orvix::kernel::AttribVec3 getDiffuse() const;
  void setDiffuse(const orvix::kernel::AttribVec3& colour);
  orvix::kernel::AttribVec3 getSpecular() const;
  void setSpecular(const orvix::kernel::AttribVec3& colour);
  orvix::kernel::AttribVec3 getAttenuation() const;
  void setAttenuation(const orvix::kernel::AttribVec3& factors);
  float getRange() const { return light_.range; }
  // A negative range is stored as 0; the box follows.
  void setRange(const float& range);

  // The description as it is handed to the collector.
  const orvix::glrender::LightDesc& light() const { return light_; }

  // Node operations.
  // Adds the light at the node's world position, keyed by its distance
  // from the main camera.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // Centre 0, half-size the range on every axis.
  bool updateBounds() override;

 private:
  orvix::glrender::LightDesc light_;
};

// "Diffuse", "Specular", "Attenuation" and "Range" on top of Node's table.
class Npointlight::Npointlight_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Npointlight_ScriptInterface& instance();

 private:
  Npointlight_ScriptInterface();
};

}  // namespace orvix::engine
