#pragma once
// The background image: a skin drawn as a flat rectangle in screen space
// behind the whole scene (depth 0.999), placed in pixels of an 800 × 600
// reference screen so that it scales with the real viewport. Queued in the
// collector's background group with the camera's placement as its world
// matrix and the identity as its transform, so the corners reach clip space
// as they are.
//
// Threads: the main thread (collection pass, scripts).
#include <cstdint>
#include <string>

#include "orvix/engine/material/skin.h"
#include "orvix/engine/node.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/attrib_types.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::engine {

class NBGImage : public Node {
 public:
  class NBGImage_ScriptInterface;

  static constexpr int kReferenceWidth = 800;
  static constexpr int kReferenceHeight = 600;
  // The float 0.9990000128746033.
  static constexpr float kDepth = 0.999f;

  NBGImage() = default;
  ~NBGImage() override = default;

  // The camera's placement (camera to world) as the node's matrix.
  void getMatrices(Matrix44 out[2], RenderCollector& collector) override;
  // Loads what a setter flagged, then queues the quad while shown with a
  // ready skin.
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // Builds the quad once, its corners when the rectangle changed and the
  // skin when its name changed. Always true.
  bool load(orvix::glrender::IRenderDevice* device, const char* directory) override;
  // A box of half-extent 10 about the centre it has.
  bool updateBounds() override;

  // A pixel of the reference screen in clip space, half a pixel towards the
  // origin first when the device's pixels have their origin at the top-left.
  static void screenToClip(int px, int py, int width, int height, float out[2]);

  bool shown() const { return shown_; }
  const RenderDatas& quad() const { return quad_; }
  const Skin::Ref& loadedSkin() const { return skin_; }

  // The attributes.
  orvix::kernel::AttribVec4 getRect() const;
  void setRect(const orvix::kernel::AttribVec4& rect);
  std::string getSkin() const { return skinName_; }
  void setSkin(const std::string& name);

 private:
  bool shown_ = false;
  float rect_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  bool rectDirty_ = true;
  std::string skinName_;
  bool skinDirty_ = true;
  Skin::Ref skin_;
  RenderDatas quad_;
};

// "Rect", "Skin", then Node's.
class NBGImage::NBGImage_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static NBGImage_ScriptInterface& instance();

 private:
  NBGImage_ScriptInterface();
};

}  // namespace orvix::engine
