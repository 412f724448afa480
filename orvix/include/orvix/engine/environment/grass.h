#pragma once
// Grass drawn by two polygon-soup kinds. Nwindgrass is a polygon soup whose
// cull distance follows the process-wide grass distance while its "grass"
// is not 0 (its sway is done by its materials on the graphics card).
// Nbbgrass turns every quad of its model into a camera-facing billboard:
// once its model is ready it rebuilds each sub-mesh's vertices into anchor
// points (the quad's bottom centre, from the positions and the second
// texture coordinates) with per-corner data (sideways offset, height,
// sway weight) in texture stage 1, from which the material's vertex
// program spreads each quad toward the camera. A sub-mesh without second
// texture coordinates draws nothing. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "orvix/engine/environment/npolygonsoup.h"
#include "orvix/engine/render_datas.h"

namespace orvix::engine {

class Nwindgrass : public Npolygonsoup {
 public:
  class Nwindgrass_ScriptInterface;
  static constexpr float kDefaultGrassDistance = 64.0f;

  // The grass distance of every grass node; the display settings set it
  // together with the engine's general cull distance.
  static float grassDistance();
  static void setGrassDistance(float distance);

  // With "grass" not 0 the cull distance becomes the grass distance first.
  void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;

  int32_t grass = 0;
};

class Nwindgrass::Nwindgrass_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nwindgrass_ScriptInterface& instance();

 private:
  Nwindgrass_ScriptInterface();
};

class Nbbgrass : public Nwindgrass {
 public:
  // Stage of the per-corner data, three floats per vertex.
  static constexpr int kCornerStage = 1;

  // Starts without collision, unlike the table's default of 1.
  Nbbgrass();

  // The attributes as Node writes them, and "collision" also when it is 1:
  // the writer leaves out a value equal to the table's default, which is
  // not where this class starts, so a collidable billboard grass would read
  // back without collision.
  bool saveAttribute(TiXmlElement* element) override;
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;

  // The billboard render data of one sub-mesh, built from the model's.
  static std::unique_ptr<RenderDatas> buildBillboard(const RenderDatas& source,
                                                     orvix::kernel::q5Object* owner);
  // The untextured material drawn while a billboard's own is not ready
  // ("createSkin2_NoTex()"), made once.
  static Skin2* untexturedMaterial();

  bool billboardsBuilt() const { return billboardsBuilt_; }
  const std::vector<std::unique_ptr<RenderDatas>>& billboards() const { return billboards_; }

 private:
  bool billboardsBuilt_ = false;
  std::vector<std::unique_ptr<RenderDatas>> billboards_;
};

}  // namespace orvix::engine
