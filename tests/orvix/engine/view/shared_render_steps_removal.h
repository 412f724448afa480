#pragma once
// The frame steps InstallSharedRenderSteps joins to the view (which the
// engine's script registration runs), taken off again: a test that
// installed them leaves the frame as it found it, and a later test's frame
// runs none of them.
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/render_callback.h"
#include "orvix/engine/render_queue.h"
#include "orvix/engine/view.h"

namespace orvix::test {

inline void removeSharedRenderSteps() {
  orvix::engine::SetViewFrameHooks({});
  orvix::engine::SetMaterialVariants({});
  orvix::engine::SetShadowSettingsHooks({});
  orvix::engine::SetTeardownStep(orvix::engine::TeardownStep::kShadowEnvironmentVariants, nullptr);
  orvix::engine::SetTeardownStep(orvix::engine::TeardownStep::kHighlightMaterials, nullptr);
  // The glow materials are made again on the next test's device.
  orvix::engine::DefaultHilightCallback& hilight =
      orvix::engine::DefaultHilightCallback::instance();
  hilight.releaseGlowMaterials();
  hilight.glowCreated = false;
}

}  // namespace orvix::test
