// The capability loaders on a real Mesa context, through the window layer's
// entry points and extension strings.
#include <gtest/gtest.h>

#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/window_request.h"
#include "platform/window/gl_context.h"
#include "platform/window/window.h"

namespace pw = platform::window;
using namespace orvix::glrender;

namespace {

// Runs the capability loaders against a live OpenGL driver, first step by step and then through
// IGLWindow::Open. Window and context have to exist before the extension strings and entry points
// are read, and FillRenderConfig comes last because it draws on what the loaders found. The
// capabilities are one object shared by the whole program, so both tests reset it before loading.
TEST(GLCapabilitiesOnContext, MesaCompatibilityContext) {
  auto window = pw::Window::create("caps", 0, 0, 64, 64, pw::kOpenGL | pw::kBorderless);
  ASSERT_NE(window, nullptr) << pw::lastError();
  auto context = pw::GLContext::create(*window, pw::GLPixelFormat{});
  ASSERT_NE(context, nullptr) << pw::lastError();
  GetGLCapabilities()->reset();
  LoadGLExtensions(pw::glString(pw::GLString::Extensions), &pw::glProcAddress);
  pw::WindowSystemGL glx = pw::windowSystemGL(*window);
  LoadGLXExtensions(glx.extensions.c_str(), glx.major, glx.minor, &pw::glProcAddress);
  RenderConfig config;
  FillRenderConfig(config);

  const GLCapabilities& caps = *GetGLCapabilities();
  for (const char* name :
       {"GL_ARB_multitexture", "GL_ARB_texture_cube_map", "GL_ARB_vertex_buffer_object",
        "GL_ARB_vertex_program", "GL_ARB_fragment_program", "GL_ARB_occlusion_query"})
    EXPECT_TRUE(caps.has(name)) << name;
  EXPECT_NE(caps.entryPoint("glActiveTextureARB"), nullptr);
  EXPECT_NE(caps.entryPoint("glBeginQueryARB"), nullptr);
  // Sizes and counts depend on the driver, so most of them are checked against a lower bound and
  // not an exact value.
  EXPECT_GE(config.textureUnits, 4u);
  EXPECT_GE(config.maxTextureSize, 1024u);
  EXPECT_GT(config.maxCubeMapSize, 0u);
  EXPECT_GE(config.maxClipPlanes, 6u);
  EXPECT_GT(config.maxVertexConstants, 0u);
  EXPECT_GT(config.maxPixelConstants, 0u);
  EXPECT_EQ(config.shadingLanguage, 1);
  EXPECT_TRUE(config.shaderProfiles.count("arbvp1") && config.shaderProfiles.count("arbfp1"));
  EXPECT_EQ(config.pbuffers, 1);
  EXPECT_EQ(config.renderToTexture, 0);
  EXPECT_GE(caps.limits.modelviewStackDepth, 1);
  EXPECT_LE(config.minLineWidth, 1.0f);
}

// Capabilities and configuration are both put back to their initial state first, so what is found
// after Open was put there by Open. The test calls no loader itself, and it reads the shared
// configuration, where the test above fills a local one.
TEST(GLCapabilitiesOnContext, OpeningTheRenderWindowProbesTheDriver) {
  GetGLCapabilities()->reset();
  *GetRenderConfig() = RenderConfig{};
  IGLWindow window;
  WindowRequest request;
  request.width = 64;
  request.height = 64;
  ASSERT_TRUE(window.Open("probe", &request, true, 0));
  EXPECT_TRUE(GetGLCapabilities()->has("GL_ARB_multitexture"));
  EXPECT_NE(GetGLCapabilities()->entryPoint("glActiveTextureARB"), nullptr);
  EXPECT_GE(GetRenderConfig()->textureUnits, 4u);
  EXPECT_EQ(GetRenderConfig()->shaderProfiles.count("arbfp1"), 1u);
  window.Close();
}

}  // namespace
