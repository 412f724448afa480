// The pixel-buffer render target. Nothing in the program creates its
// pixel buffer, so each operation takes its path for a buffer not created;
// render targets work through IGLTexture's copy at EndRender.
#include "orvix/glrender/gl_texture.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

bool Pbuffer::BeginRender() {
  if (!IsCreated()) {
    LogInfo("[Pbuffer::BeginRender] Pbuffer not created.\n");
    return false;
  }
  if (renderActive_) {
    LogInfo("[Pbuffer::BeginRender] Pbuffer already in BeginRender().\n");
    return false;
  }
  renderActive_ = true;
  return true;
}

void Pbuffer::EndRender() {
  if (!renderActive_) {
    LogInfo("[Pbuffer::EndRender] Not in BeginRender().\n");
    return;
  }
  renderActive_ = false;
  boundAsTexture_ = true;
}

void Pbuffer::ActivateFace(uint32_t face) {
  if (!IsCreated()) {
    LogInfo("[Pbuffer::ActivateFace] Pbuffer not created.\n");
    return;
  }
  if ((typeFlags_ & TEXTURE_CUBEMAP) == 0) {
    LogInfo("[Pbuffer::ActivateFace] Not a cubemap.\n");
    return;
  }
  ITexture::ActivateFace(face);
}

bool Pbuffer::Bind() {
  if (!IsCreated()) {
    LogInfo("[Pbuffer::Bind] Pbuffer not created.\n");
    return false;
  }
  if (renderActive_) {
    LogInfo("[Pbuffer::Bind] Pbuffer now using as render target.\n");
    return false;
  }
  return IGLTexture::Bind();
}

}  // namespace orvix::glrender
