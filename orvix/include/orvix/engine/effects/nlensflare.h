#pragma once
// The lens flare: a row of textured squares in clip space on the line from
// the screen position of the scene's first light through the screen
// centre, each with its own place on the line (dis: 0 on the light, 0.5 at
// the centre, 1 at the light's mirror image), strength and size, all faded
// by how much of a small test quad around the light passed the depth test
// in the occlusion pass. Each element has its own render data and its own
// skin, built on the first visible frame after the element count grew;
// they never shrink.
//
// Threads: the main thread (collection, occlusion and draw passes,
// scripts).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/material/skin.h"
#include "orvix/engine/node.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/texture.h"
#include "orvix/kernel/attrib_types.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::engine {

class Nlensflare;

// One element's render data: asks its owner's visibility before each draw.
class LensFlareRenderDatas : public RenderDatas {
 public:
  explicit LensFlareRenderDatas(Nlensflare* owner) : owner_(owner) {}
  ~LensFlareRenderDatas() override = default;
  // False at visibility 0; otherwise sets every element's blend colour to
  // its alpha times the visibility, and true when there is something to
  // draw.
  bool beginRender(orvix::glrender::IRenderDevice* device) override;

  Nlensflare* owner() const { return owner_; }
  int32_t pixel[2] = {0, 0};

 private:
  Nlensflare* owner_;
};

class Nlensflare : public Node {
 public:
  class Nlensflare_ScriptInterface;

  struct Element {
    std::string name;
    orvix::utils::AutoRef<orvix::glrender::ITexture> texture;
    float dis = 0.0f;
    float alpha = 0.0f;
    float size = 0.0f;
    float screen[2] = {0.0f, 0.0f};
  };

  // Half the edge of the occlusion test quad in clip units of the height.
  static constexpr float kQuadScale = 0.1f;
  // The fully visible test quad's share of the viewport's pixels per unit
  // of aspect (the float 0.0025 widened).
  static constexpr double kQuadShare = 0.0024999999441206455;

  Nlensflare() = default;
  ~Nlensflare() override;

  // The camera's placement (camera to world).
  void getMatrices(Matrix44 out[2], RenderCollector& collector) override;
  // Places the elements and queues one square per built element while the
  // light is in front and on screen.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // Only in passes that draw every layer (layer mask 0).
  void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;
  // Reads the last finished answer, then draws the test quad around the
  // light inside this frame's query of the main camera's slot.
  void testOcclusion(orvix::glrender::IRenderDevice* device, RenderCollector* collector,
                     RenderQueueEntry* entry) override;

  // The light's screen place from the collector's first light; false (and
  // not visible) for no light, a light behind the camera or off screen, or
  // a viewport without area.
  bool updateScreenPosition(RenderCollector& collector);
  // Loads the element textures, then makes the render data and skins the
  // elements lack; false while a texture cannot be had.
  bool buildMaterials(orvix::glrender::IRenderDevice* device);

  const std::vector<Element>& elements() const { return elements_; }
  const std::vector<Skin::Ref>& materials() const { return materials_; }
  const std::vector<std::unique_ptr<LensFlareRenderDatas>>& renderDatas() const {
    return renderDatas_;
  }
  bool visible() const { return visible_; }
  float visibility() const { return visibility_; }
  float aspect() const { return aspect_; }
  const float* screenPosition() const { return screen_; }
  const int32_t* pixelPosition() const { return pixel_; }

  // The attributes.
  std::vector<orvix::kernel::AttribVec3> getParam() const { return param_; }
  void setParam(const std::vector<orvix::kernel::AttribVec3>& param);
  std::vector<std::string> getTex() const { return tex_; }
  void setTex(const std::vector<std::string>& tex);

 private:
  void rebuildElements();

  std::vector<orvix::kernel::AttribVec3> param_;
  std::vector<std::string> tex_;
  std::vector<Element> elements_;
  std::vector<Skin::Ref> materials_;
  std::vector<std::unique_ptr<LensFlareRenderDatas>> renderDatas_;
  bool texturesChanged_ = true;
  bool visible_ = false;
  int32_t pixel_[2] = {0, 0};
  float visibility_ = 0.0f;
  float aspect_ = 1.0f;
  float screen_[2] = {1.0f, 0.0f};
};

// "param", "tex", then Node's.
class Nlensflare::Nlensflare_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nlensflare_ScriptInterface& instance();

 private:
  Nlensflare_ScriptInterface();
};

void registerLensFlare();

}  // namespace orvix::engine
