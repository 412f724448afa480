// OpenGL textures as render targets: drawn into through a framebuffer
// object with a depth buffer of the texture's size where the context has
// framebuffer objects, else filled at the end of the bracket by a copy of
// the back buffer (which cannot exceed the window, nor hold floats).
#include <GL/gl.h>
#include <GL/glext.h>

#include "gl_texture_calls.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/gl_texture_manager.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// The framebuffer entry points, or all null without the extension.
struct FramebufferCalls {
  void (*genFramebuffers)(GLsizei, GLuint*) = nullptr;
  void (*deleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
  void (*bindFramebuffer)(GLenum, GLuint) = nullptr;
  void (*framebufferTexture2D)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
  GLenum (*checkFramebufferStatus)(GLenum) = nullptr;
  void (*genRenderbuffers)(GLsizei, GLuint*) = nullptr;
  void (*deleteRenderbuffers)(GLsizei, const GLuint*) = nullptr;
  void (*bindRenderbuffer)(GLenum, GLuint) = nullptr;
  void (*renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei) = nullptr;
  void (*framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint) = nullptr;
  void (*generateMipmap)(GLenum) = nullptr;

  // Callers test this before using any pointer. A table with even one null entry counts as
  // unusable, so a partly supported extension takes the copying path instead of calling through
  // null.
  bool complete() const {
    return genFramebuffers && deleteFramebuffers && bindFramebuffer && framebufferTexture2D &&
           checkFramebufferStatus && genRenderbuffers && deleteRenderbuffers && bindRenderbuffer &&
           renderbufferStorage && framebufferRenderbuffer && generateMipmap;
  }
};

// The pointer type is deduced from the member passed in, so the signature requested always matches
// the one declared in the struct.
template <typename Function>
void Fetch(const GLCapabilities& capabilities, Function& out, const char* name) {
  out = capabilities.entry<Function>(name);
}

// Looked up from the capability table at each use: the table belongs to the
// context current at the time.
FramebufferCalls LoadFramebufferCalls() {
  FramebufferCalls calls;
  const GLCapabilities* capabilities = GetGLCapabilities();
  // Returning the untouched table makes complete() false, which is how callers learn that
  // framebuffer objects are unavailable.
  if (capabilities == nullptr || !capabilities->has("GL_ARB_framebuffer_object")) return calls;
  Fetch(*capabilities, calls.genFramebuffers, "glGenFramebuffers");
  Fetch(*capabilities, calls.deleteFramebuffers, "glDeleteFramebuffers");
  Fetch(*capabilities, calls.bindFramebuffer, "glBindFramebuffer");
  Fetch(*capabilities, calls.framebufferTexture2D, "glFramebufferTexture2D");
  Fetch(*capabilities, calls.checkFramebufferStatus, "glCheckFramebufferStatus");
  Fetch(*capabilities, calls.genRenderbuffers, "glGenRenderbuffers");
  Fetch(*capabilities, calls.deleteRenderbuffers, "glDeleteRenderbuffers");
  Fetch(*capabilities, calls.bindRenderbuffer, "glBindRenderbuffer");
  Fetch(*capabilities, calls.renderbufferStorage, "glRenderbufferStorage");
  Fetch(*capabilities, calls.framebufferRenderbuffer, "glFramebufferRenderbuffer");
  Fetch(*capabilities, calls.generateMipmap, "glGenerateMipmap");
  return calls;
}

}  // namespace

// Failing to bind a framebuffer is not an error here: drawing then goes to the back buffer, and
// the flag tells EndRender() which of the two ways to finish.
bool IGLTexture::BeginRender() {
  if (!ITexture::BeginRender()) return false;
  drawingToFramebuffer_ = bindFramebuffer();
  return true;
}

// Finishes the bracket the way BeginRender() started it. The base class is told last, after the
// texture has its new content.
void IGLTexture::EndRender() {
  if (drawingToFramebuffer_) {
    const FramebufferCalls calls = LoadFramebufferCalls();
    if (calls.complete()) {
      // Binding name 0 returns later drawing to the window's own framebuffer.
      calls.bindFramebuffer(GL_FRAMEBUFFER, 0);
      // Drawing changed level 0 only, so the smaller levels no longer match it.
      // MarkMipChainStale() is asked first, whatever the flags; the levels are generated at once
      // only if it returns false and the texture has mipmaps.
      if (!MarkMipChainStale() && (typeFlags_ & TEXTURE_NOMIPMAP) == 0 && manager_ != nullptr) {
        // glGenerateMipmap works on the texture currently bound to the target, so this one has to
        // be bound first.
        manager_->BindTexture(this);
        calls.generateMipmap(glTarget_);
      }
    }
    drawingToFramebuffer_ = false;
  } else {
    // Without a framebuffer object the picture is in the back buffer, and an area of the texture's
    // full size is copied from its origin.
    CopySubTexImage(0, 0, 0, 0, static_cast<int>(width_), static_cast<int>(height_));
  }
  ITexture::EndRender();
}

// Binds this texture's framebuffer, creating it on first use and again after a change of size.
// When it returns false, the window's framebuffer is left in use and the caller falls back to
// copying.
bool IGLTexture::bindFramebuffer() {
  if (manager_ == nullptr || glName_ == 0 || glTarget_ != GL_TEXTURE_2D || width_ == 0 ||
      height_ == 0)
    return false;
  const FramebufferCalls calls = LoadFramebufferCalls();
  if (!calls.complete()) return false;
  // The depth buffer was allocated for the old size. Going from 256 x 256 to 512 x 512, for
  // instance, discards both objects and builds new ones below.
  if (framebuffer_ != 0 && (framebufferWidth_ != width_ || framebufferHeight_ != height_))
    deleteFramebuffer();
  if (framebuffer_ == 0) {
    calls.genFramebuffers(1, &framebuffer_);
    calls.genRenderbuffers(1, &depthBuffer_);
    calls.bindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    calls.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(width_),
                              static_cast<GLsizei>(height_));
    calls.bindRenderbuffer(GL_RENDERBUFFER, 0);
    calls.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Level 0 of the texture itself is attached, so drawing lands in it directly and EndRender()
    // has no pixels to copy.
    calls.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glName_, 0);
    calls.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer_);
    framebufferWidth_ = width_;
    framebufferHeight_ = height_;
  } else {
    calls.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  }
  // Checked on reuse as well as after creation, since completeness depends on the present state of
  // the attached images.
  const GLenum status = calls.checkFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    LogInfo("[IGLTexture::BeginRender] Framebuffer incomplete (0x%X), copying instead.\n", status);
    calls.bindFramebuffer(GL_FRAMEBUFFER, 0);
    // Deleting the objects clears the stored names, so the next BeginRender() tries again from the
    // start instead of reusing an incomplete framebuffer.
    deleteFramebuffer();
    return false;
  }
  return true;
}

// Works on the names passed in and leaves the members alone. It needs a current context, because
// the entry points are looked up again here; a zero name is skipped.
void IGLTexture::DeleteFramebufferNames(uint32_t framebuffer, uint32_t depthBuffer) {
  if (framebuffer == 0 && depthBuffer == 0) return;
  const FramebufferCalls calls = LoadFramebufferCalls();
  if (!calls.complete()) return;
  if (framebuffer != 0) calls.deleteFramebuffers(1, &framebuffer);
  if (depthBuffer != 0) calls.deleteRenderbuffers(1, &depthBuffer);
}

// Names and sizes are reset together: a zero framebuffer_ is what makes bindFramebuffer() create
// new objects.
void IGLTexture::deleteFramebuffer() {
  if (framebuffer_ == 0 && depthBuffer_ == 0) return;
  DeleteFramebufferNames(framebuffer_, depthBuffer_);
  framebuffer_ = 0;
  depthBuffer_ = 0;
  framebufferWidth_ = 0;
  framebufferHeight_ = 0;
}

}  // namespace orvix::glrender
