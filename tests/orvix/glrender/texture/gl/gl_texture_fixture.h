/*
 * The fixture's SetUp builds a chain in which each step needs the one before it: window, context,
 * capability table, counting wrappers, texture manager. Manager code that goes through the table
 * reaches the wrappers, which record the call in one global counter and pass it on to the driver.
 * The read-back helpers call the linked OpenGL functions directly, so their binds are neither
 * counted nor routed through the manager. TearDown undoes the chain from the manager back to the
 * window.
 */
#pragma once
// OpenGL textures on a real Mesa context: a small window, the capability
// table loaded on it, counting wrappers placed in the table in front of the
// calls the tests count, the kernel with the render and image classes, and
// files written into the kernel's in-memory file system.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/basic/q5_image.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/glrender/gl_texture_manager.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file.h"
#include "platform/window/gl_context.h"
#include "platform/window/window.h"
#include "support/capture_appender.h"

namespace orvix::test {

using namespace orvix::glrender;
namespace pw = platform::window;
using Bytes = std::vector<uint8_t>;

// Calls counted by name, with the last value handed to glPixelStorei for
// GL_UNPACK_SWAP_BYTES.
struct GLCallCounts {
  // Reading a name that was never called inserts it with 0, so a test can compare with 0 directly.
  std::map<std::string, int> calls;
  // Grows by one entry per matching call, in call order.
  std::vector<int> swapBytes;
  int operator[](const std::string& name) { return calls[name]; }
};
inline GLCallCounts g_glCounts;

// The wrappers call these pointers without a null check, so SetUp fills them before it puts the
// wrappers in the table.
inline void (*g_realBind)(GLenum, GLuint) = nullptr;
inline void (*g_realPixelStorei)(GLenum, GLint) = nullptr;
inline void countingBind(GLenum target, GLuint name) {
  ++g_glCounts.calls["glBindTexture"];
  g_realBind(target, name);
}
// Runs at each glPixelStorei (an upload's first call) when set.
inline std::function<void()> g_onPixelStore;
// The hook runs on the calling thread, before the real call is made.
inline void countingPixelStorei(GLenum name, GLint value) {
  if (g_onPixelStore) g_onPixelStore();
  if (name == GL_UNPACK_SWAP_BYTES) g_glCounts.swapBytes.push_back(value);
  g_realPixelStorei(name, value);
}
// Declared ahead of the class because SetUp takes its address.
inline int32_t countingBuild2D(uint32_t, int32_t, int32_t, int32_t, uint32_t, uint32_t,
                               const void*);

class GLTextureTest : public ::testing::Test {
 protected:
  // Extensions switched off for the test, before the manager is made.
  virtual std::vector<const char*> missingExtensions() { return {}; }

  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    RegisterRenderClasses();
    orvix::basic::RegisterImageClasses();
    window_ = pw::Window::create("textures", 0, 0, 64, 64, pw::kOpenGL | pw::kBorderless);
    // A fatal failure here skips the test body, but gtest still runs TearDown, which is why that
    // checks manager_ for null.
    ASSERT_NE(window_, nullptr) << pw::lastError();
    context_ = pw::GLContext::create(*window_, pw::GLPixelFormat{});
    ASSERT_NE(context_, nullptr) << pw::lastError();
    GLCapabilities& caps = *GetGLCapabilities();
    caps.reset();
    LoadGLExtensions(pw::glString(pw::GLString::Extensions), &pw::glProcAddress);
    GetRenderConfig()->textureCompression = 1;
    // Must follow the load, which fills the flags from the driver's extension string.
    for (const char* name : missingExtensions()) caps.setFlag(name, false);
    // Counters and hook outlive a single test, so each test starts by clearing them.
    g_glCounts = {};
    g_onPixelStore = nullptr;
    g_realBind = reinterpret_cast<decltype(g_realBind)>(pw::glProcAddress("glBindTexture"));
    g_realPixelStorei =
        reinterpret_cast<decltype(g_realPixelStorei)>(pw::glProcAddress("glPixelStorei"));
    caps.setEntryPoint("glBindTexture", reinterpret_cast<void*>(&countingBind));
    caps.setEntryPoint("glPixelStorei", reinterpret_cast<void*>(&countingPixelStorei));
    caps.setEntryPoint("gluBuild2DMipmaps", reinterpret_cast<void*>(&countingBuild2D));
    manager_ = std::make_unique<IGLTextureManager>(nullptr, &pw::glProcAddress);
    // Loads then finish on the test's thread, where the context is current; TearDown switches the
    // setting back.
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    q5Kernel_CreateDirectory("/tex");
  }
  // Textures and manager go first, while the context that owns their OpenGL names still exists;
  // the context goes before its window.
  void TearDown() override {
    if (manager_) manager_->RemoveAllTextures();
    manager_.reset();
    orvix::kernel::ResLoader::instance().setAsyncLoad(true);
    GetGLCapabilities()->reset();
    context_.reset();
    window_.reset();
  }

  // A failed open returns from this helper only; the calling test carries on.
  static void writeFile(const std::string& path, const Bytes& bytes) {
    orvix::kernel::q5File* file = q5Kernel_OpenFile(path.c_str(), 2);
    ASSERT_NE(file, nullptr) << path;
    q5Kernel_WriteFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
    q5Kernel_CloseFile(file);
  }

  static AutoRef<IGLTexture> gl(const AutoRef<ITexture>& texture) {
    return AutoRef<IGLTexture>(texture);
  }

  // Level 0 (or another level) of a texture read back as RGBA bytes.
  static Bytes readBack(IGLTexture* texture, int level = 0, int format = 0) {
    // The buffer holds four bytes per texel of the level's real size, so a 4 x 4 level gives 64
    // bytes. The texture stays bound afterwards.
    GLint width = 0, height = 0;
    glBindTexture(texture->GetGLTarget(), texture->GetGLName());
    glGetTexLevelParameteriv(texture->GetFaceTarget(), level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(texture->GetFaceTarget(), level, GL_TEXTURE_HEIGHT, &height);
    Bytes pixels(static_cast<size_t>(width) * height * 4);
    EXPECT_TRUE(texture->GetTexImage(format, pixels.data(), level));
    return pixels;
  }

  static GLint levelParameter(IGLTexture* texture, int level, GLenum name) {
    GLint value = 0;
    glBindTexture(texture->GetGLTarget(), texture->GetGLName());
    glGetTexLevelParameteriv(texture->GetFaceTarget(), level, name, &value);
    return value;
  }

  // Members are destroyed in reverse order, so manager, context and window also go in that order
  // without TearDown's resets.
  std::unique_ptr<pw::Window> window_;
  std::unique_ptr<pw::GLContext> context_;
  std::unique_ptr<IGLTextureManager> manager_;
  CaptureAppender log_;
};

// Forwards to the linked GLU function, so no saved pointer is needed.
inline int32_t countingBuild2D(uint32_t target, int32_t internal, int32_t width, int32_t height,
                               uint32_t format, uint32_t type, const void* pixels) {
  ++g_glCounts.calls["gluBuild2DMipmaps"];
  return gluBuild2DMipmaps(target, internal, width, height, format, type, pixels);
}

}  // namespace orvix::test
