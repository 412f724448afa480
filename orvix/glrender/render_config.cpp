/*
 * Gives every caller the same RenderConfig, built on first use.
 */
#include "orvix/glrender/render_config.h"

namespace orvix::glrender {

RenderConfig* GetRenderConfig() {
  static RenderConfig config;
  return &config;
}

}  // namespace orvix::glrender
