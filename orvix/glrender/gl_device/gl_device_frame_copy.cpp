// The frame copy: a rectangle of the colour being drawn (or of a texture)
// blitted into a texture through framebuffer objects. Textures hold their
// top row at v = 0 (see SetRenderTarget), so a copy of the back buffer,
// whose top row is OpenGL's last, is turned upside down by the blit, and a
// copy of a target drawn through its framebuffer is not. The depth copy
// takes the same rectangle of the depth buffer into a depth texture.
#include <GL/gl.h>
#include <GL/glext.h>

#include "gl_device/gl_device.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/gl_texture.h"

namespace orvix::glrender {

namespace {

struct FrameCopyCalls {
  void (*genFramebuffers)(GLsizei, GLuint*) = nullptr;
  void (*deleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
  void (*bindFramebuffer)(GLenum, GLuint) = nullptr;
  void (*framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
  GLenum (*checkFramebufferStatus)(GLenum) = nullptr;
  void (*blitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                          GLenum) = nullptr;
  void (*generateMipmap)(GLenum) = nullptr;

  bool complete() const {
    return genFramebuffers && deleteFramebuffers && bindFramebuffer && framebufferTexture2D &&
           checkFramebufferStatus && blitFramebuffer && generateMipmap;
  }
};

// From the capability table of the context current now.
FrameCopyCalls LoadFrameCopyCalls() {
  FrameCopyCalls calls;
  const GLCapabilities* capabilities = GetGLCapabilities();
  if (capabilities == nullptr || !capabilities->has("GL_ARB_framebuffer_object")) return calls;
  calls.genFramebuffers = capabilities->entry<decltype(calls.genFramebuffers)>("glGenFramebuffers");
  calls.deleteFramebuffers =
      capabilities->entry<decltype(calls.deleteFramebuffers)>("glDeleteFramebuffers");
  calls.bindFramebuffer = capabilities->entry<decltype(calls.bindFramebuffer)>("glBindFramebuffer");
  calls.framebufferTexture2D =
      capabilities->entry<decltype(calls.framebufferTexture2D)>("glFramebufferTexture2D");
  calls.checkFramebufferStatus =
      capabilities->entry<decltype(calls.checkFramebufferStatus)>("glCheckFramebufferStatus");
  calls.blitFramebuffer = capabilities->entry<decltype(calls.blitFramebuffer)>("glBlitFramebuffer");
  calls.generateMipmap = capabilities->entry<decltype(calls.generateMipmap)>("glGenerateMipmap");
  return calls;
}

IGLTexture* CopyableTexture(ITexture* texture) {
  auto* gl = dynamic_cast<IGLTexture*>(texture);
  if (gl == nullptr || gl->GetGLName() == 0 || gl->GetGLTarget() != GL_TEXTURE_2D) return nullptr;
  return gl;
}

// A rectangle as x0, y0, x1, y1 in OpenGL's rows.
struct BlitRect {
  GLint x0, y0, x1, y1;
  GLint width() const { return x1 > x0 ? x1 - x0 : x0 - x1; }
  GLint height() const { return y1 > y0 ? y1 - y0 : y0 - y1; }
};

// Texture rows from the top are OpenGL's rows of the texture.
BlitRect TextureRect(const RenderRect* rect, ITexture& texture) {
  if (rect == nullptr)
    return {0, 0, static_cast<GLint>(texture.GetWidth()), static_cast<GLint>(texture.GetHeight())};
  return {rect->left, rect->top, rect->right, rect->bottom};
}

}  // namespace

bool IGLDevice::AttachCopyTexture(CopyFramebuffer& framebuffer, uint32_t binding, ITexture* texture,
                                  uint32_t attachment) {
  const FrameCopyCalls calls = LoadFrameCopyCalls();
  auto* gl = CopyableTexture(texture);
  if (gl == nullptr) return false;
  if (framebuffer.name == 0) calls.genFramebuffers(1, &framebuffer.name);
  calls.bindFramebuffer(binding, framebuffer.name);
  if (framebuffer.serial == texture->GetSerial()) return true;
  calls.framebufferTexture2D(binding, attachment, GL_TEXTURE_2D, gl->GetGLName(), 0);
  // A framebuffer of depth alone draws no colour.
  if (attachment != GL_COLOR_ATTACHMENT0) glDrawBuffer(GL_NONE);
  framebuffer.serial = 0;
  if (calls.checkFramebufferStatus(binding) != GL_FRAMEBUFFER_COMPLETE) return false;
  framebuffer.serial = texture->GetSerial();
  return true;
}

// The surface being drawn: the bound target's framebuffer, drawn with clip
// y negated, or the back buffer, whose top row is its last.
void IGLDevice::DrawnCopyRect(const RenderRect* sourceRect, int out[4]) const {
  auto* target = dynamic_cast<IGLTexture*>(renderTarget_.get());
  const bool framebuffer = target != nullptr && target->RendersToFramebuffer();
  int rect[4] = {0, 0, 0, 0};
  if (sourceRect != nullptr) {
    rect[0] = sourceRect->left;
    rect[1] = sourceRect->top;
    rect[2] = sourceRect->right - sourceRect->left;
    rect[3] = sourceRect->bottom - sourceRect->top;
  } else if (framebuffer) {
    rect[2] = static_cast<int>(target->GetWidth());
    rect[3] = static_cast<int>(target->GetHeight());
  } else if (window_) {
    rect[2] = window_->GetClientWidth();
    rect[3] = window_->GetClientHeight();
  } else {
    std::copy(viewport_, viewport_ + 4, rect);
  }
  const int row = DeviceRow(rect[1], rect[3]);
  out[0] = rect[0];
  out[2] = rect[0] + rect[2];
  out[1] = framebuffer ? row : row + rect[3];
  out[3] = framebuffer ? row + rect[3] : row;
}

bool IGLDevice::CopyColorBufferToTexture(ITexture* source, const RenderRect* sourceRect,
                                         ITexture* destination, const RenderRect* destRect,
                                         int filter) {
  const FrameCopyCalls calls = LoadFrameCopyCalls();
  if (!calls.complete() || CopyableTexture(destination) == nullptr) return false;
  if (source != nullptr && CopyableTexture(source) == nullptr) return false;
  GLint drawBinding = 0;
  GLint readBinding = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);

  BlitRect from{};
  if (source != nullptr) {
    from = TextureRect(sourceRect, *source);
  } else {
    int drawn[4];
    DrawnCopyRect(sourceRect, drawn);
    from = {drawn[0], drawn[1], drawn[2], drawn[3]};
  }
  const BlitRect to = TextureRect(destRect, *destination);
  if (from.width() == 0 || from.height() == 0 || to.width() == 0 || to.height() == 0) return false;

  bool copied = false;
  if (source == nullptr ||
      AttachCopyTexture(copyFramebuffers_[1], GL_READ_FRAMEBUFFER, source, GL_COLOR_ATTACHMENT0)) {
    if (AttachCopyTexture(copyFramebuffers_[0], GL_DRAW_FRAMEBUFFER, destination,
                          GL_COLOR_ATTACHMENT0)) {
      const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
      if (scissor) glDisable(GL_SCISSOR_TEST);
      const bool stretched = from.width() != to.width() || from.height() != to.height();
      calls.blitFramebuffer(from.x0, from.y0, from.x1, from.y1, to.x0, to.y0, to.x1, to.y1,
                            GL_COLOR_BUFFER_BIT, stretched && filter == 1 ? GL_LINEAR : GL_NEAREST);
      if (scissor) glEnable(GL_SCISSOR_TEST);
      copied = true;
    }
  }
  calls.bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
  calls.bindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBinding));
  auto* gl = CopyableTexture(destination);
  if (copied && !gl->MarkMipChainStale() && (destination->GetTypeFlags() & TEXTURE_NOMIPMAP) == 0) {
    // Smaller levels follow level 0, as after drawing into a target.
    if (textures_) textures_->BindTexture(gl);
    calls.generateMipmap(GL_TEXTURE_2D);
  }
  return copied;
}

// Depth values cannot be stretched or converted by the blit: the rectangles
// have one size, and the texture's 24 depth bits match the window's and the
// render targets' depth buffers. A blit OpenGL refuses (another depth
// format, a multisampled window) copies nothing and answers false.
bool IGLDevice::CopyDepthBufferToTexture(const RenderRect* sourceRect, ITexture* destination,
                                         const RenderRect* destRect) {
  const FrameCopyCalls calls = LoadFrameCopyCalls();
  if (!calls.complete() || destination == nullptr ||
      destination->GetFormat() != orvix::basic::PF_D24S8)
    return false;
  // A texture made off the context gets its OpenGL name at its first bind.
  auto* gl = dynamic_cast<IGLTexture*>(destination);
  if (gl != nullptr && gl->GetGLName() == 0 && textures_) textures_->BindTexture(gl);
  if (CopyableTexture(destination) == nullptr) return false;
  int drawn[4];
  DrawnCopyRect(sourceRect, drawn);
  const BlitRect from = {drawn[0], drawn[1], drawn[2], drawn[3]};
  const BlitRect to = TextureRect(destRect, *destination);
  if (from.width() == 0 || from.height() == 0 || from.width() != to.width() ||
      from.height() != to.height())
    return false;
  GLint drawBinding = 0;
  GLint readBinding = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
  while (glGetError() != GL_NO_ERROR) {
  }
  bool copied = false;
  if (AttachCopyTexture(copyFramebuffers_[2], GL_DRAW_FRAMEBUFFER, destination,
                        GL_DEPTH_STENCIL_ATTACHMENT)) {
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    calls.blitFramebuffer(from.x0, from.y0, from.x1, from.y1, to.x0, to.y0, to.x1, to.y1,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    copied = glGetError() == GL_NO_ERROR;
  }
  calls.bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
  calls.bindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBinding));
  return copied;
}

void IGLDevice::ReleaseFrameCopy() {
  const FrameCopyCalls calls = LoadFrameCopyCalls();
  for (CopyFramebuffer& framebuffer : copyFramebuffers_) {
    if (framebuffer.name != 0 && calls.deleteFramebuffers != nullptr)
      calls.deleteFramebuffers(1, &framebuffer.name);
    framebuffer = CopyFramebuffer{};
  }
}

}  // namespace orvix::glrender
