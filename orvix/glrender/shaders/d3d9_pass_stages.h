#pragma once
// What the pass's state and texture steps share: the pass never raises the
// device's state-changed flag, and a stage is switched off by operation 0.
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_device.h"

namespace orvix::glrender::pass_stages {

constexpr bool kKeepFlag = false;

inline void StageOff(IRenderDevice* device) {
  device->SetTextureBlendColorOp(TEXTUREOP_DISABLE, TEXTUREARG_NONE, TEXTUREARG_NONE,
                                 TEXTUREARG_NONE, 1.0f, kKeepFlag);
  device->SetTextureBlendAlphaOp(TEXTUREOP_DISABLE, TEXTUREARG_NONE, TEXTUREARG_NONE,
                                 TEXTUREARG_NONE, 1.0f, kKeepFlag);
}

inline int TextureUnits() { return static_cast<int>(GetRenderConfig()->textureUnits); }

}  // namespace orvix::glrender::pass_stages
