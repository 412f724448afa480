#pragma once
// The skin as the engine creates it by class name "Skin": the old-style
// skin resource of the material layer, read by the render queue through its
// RenderSkin interface. The engine class table gives this class to the
// object factory, so every skin made by createSkin, by a model file or by
// code through "Skin" is one.
#include "orvix/engine/material/skin.h"
#include "orvix/engine/render_queue.h"

namespace orvix::engine {

class SceneSkin final : public Skin, public RenderSkin {
 public:
  uint32_t updateLoadState() override { return Skin::updateLoadState(); }
  const char* shaderName() const override { return getShaderName(); }
  const TexMapGroupList& texMapGroups() const override { return Skin::texMapGroups(); }
};

// The queue's view of a skin; null for none or a skin not made as "Skin"
// through the engine class table.
inline RenderSkin* renderSkinOf(Skin* skin) { return dynamic_cast<RenderSkin*>(skin); }

}  // namespace orvix::engine
