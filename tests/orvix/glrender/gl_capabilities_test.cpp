/*
 * Runs the extension loaders against a fake driver, then checks the shared capabilities object and
 * the RenderConfig filled from it. The loaders get their entry points through a resolver function,
 * so a test shapes the driver by its extension strings, the names it declares missing and a few
 * globals. Capabilities outlive a single load, so they are reset before each test and again
 * between the cases inside one, except where a test needs what an earlier load left.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <set>
#include <string>

#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/render_config.h"
#include "support/capture_appender.h"

namespace {

using orvix::glrender::FillRenderConfig;
using orvix::glrender::GetGLCapabilities;
using orvix::glrender::LoadGLExtensions;
using orvix::glrender::LoadGLXExtensions;
using orvix::glrender::RenderConfig;

// A driver of our own: every name resolves to a marker except the ones in
// `missing`, and the query functions answer fixed limits.
std::set<std::string> missing;
// What the driver reports, which is not always what the limits keep: a reported 0 becomes 1.
int textureUnits = 4;
const char* renderer = "fake renderer";
// Its address stands for every entry point that has no fake of its own. It is data, not a
// function, so such a pointer may be compared with null but must not be called.
char marker;

void fakeGetIntegerv(GLenum what, GLint* value) {
  switch (what) {
    case GL_MAX_TEXTURE_SIZE: *value = 2048; break;
    case GL_MAX_CLIP_PLANES: *value = 6; break;
    case GL_MAX_3D_TEXTURE_SIZE: *value = 256; break;
    case GL_MAX_CUBE_MAP_TEXTURE_SIZE: *value = 512; break;
    case GL_MAX_TEXTURE_UNITS_ARB: *value = textureUnits; break;
    case GL_MODELVIEW_STACK_DEPTH: *value = 1; break;
    default: *value = 0;
  }
}

// Names other than these two leave the value untouched, unlike the integer query, which writes 0.
// The line width range fills two floats, lowest then highest, and the limit keeps the second.
void fakeGetFloatv(GLenum what, GLfloat* value) {
  if (what == GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT) *value = 16.0f;
  if (what == GL_LINE_WIDTH_RANGE) value[0] = 0.5f, value[1] = 10.0f;
}

const GLubyte* fakeGetString(GLenum what) {
  return what == GL_RENDERER ? reinterpret_cast<const GLubyte*>(renderer) : nullptr;
}

// Vertex programs answer 96 and other targets 24, whichever parameter is asked for. The 24 comes
// back as the pixel constant count of the fragment program case below.
void fakeGetProgramiv(GLenum target, GLenum, GLint* value) {
  *value = target == GL_VERTEX_PROGRAM_ARB ? 96 : 24;
}

// The missing names are looked up first, so even a query function with a fake of its own can be
// taken away.
void* resolve(const char* name) {
  if (missing.count(name) != 0) return nullptr;
  if (std::strcmp(name, "glGetIntegerv") == 0) return reinterpret_cast<void*>(&fakeGetIntegerv);
  if (std::strcmp(name, "glGetFloatv") == 0) return reinterpret_cast<void*>(&fakeGetFloatv);
  if (std::strcmp(name, "glGetString") == 0) return reinterpret_cast<void*>(&fakeGetString);
  if (std::strcmp(name, "glGetProgramivARB") == 0)
    return reinterpret_cast<void*>(&fakeGetProgramiv);
  return &marker;
}

class GLCapabilitiesTest : public ::testing::Test {
 protected:
  // The globals and the capabilities are shared by all tests, so each starts from the same driver.
  // The config needs no reset here, because googletest builds a new fixture object for every test.
  void SetUp() override {
    missing.clear();
    textureUnits = 4;
    renderer = "fake renderer";
    GetGLCapabilities()->reset();
  }
  // The config is filled last because it is derived from what both loaders found. A test that
  // loads twice has to reset the capabilities, and where needed the config, itself.
  void load(const char* gl, const char* glx = "", int glxMinor = 4) {
    LoadGLExtensions(gl, &resolve);
    LoadGLXExtensions(glx, 1, glxMinor, &resolve);
    FillRenderConfig(config);
  }
  RenderConfig config;
};

TEST_F(GLCapabilitiesTest, PresenceIsAPlainSubstringSearch) {
  load("GL_NV_texture_shader2 GL_NV_vertex_program2_option GL_ARB_multitexture");
  auto& caps = *GetGLCapabilities();
  // This name is not in the string by itself; it is found as the start of GL_NV_texture_shader2.
  EXPECT_TRUE(caps.has("GL_NV_texture_shader"));
  EXPECT_TRUE(caps.has("GL_NV_texture_shader2"));
  EXPECT_TRUE(caps.has("GL_NV_vertex_program"));
  EXPECT_TRUE(caps.has("GL_ARB_multitexture"));
  EXPECT_FALSE(caps.has("GL_EXT_texture3D"));
  EXPECT_NE(caps.entryPoint("glActiveTextureARB"), nullptr);
  // The resolver would return the marker for this name, so null shows that entry points of an
  // unlisted extension are not kept.
  EXPECT_EQ(caps.entryPoint("glTexImage3DEXT"), nullptr);
}

TEST_F(GLCapabilitiesTest, AMissingEntryPointGivesTheWholeExtensionUp) {
  // The vertex extension shares its program entry points with the fragment
  // one; losing one of them drops the fragment extension and nulls them all.
  missing = {"glGetProgramStringARB"};
  load("GL_ARB_vertex_program GL_ARB_fragment_program GL_ARB_multitexture");
  auto& caps = *GetGLCapabilities();
  EXPECT_FALSE(caps.has("GL_ARB_vertex_program"));
  EXPECT_FALSE(caps.has("GL_ARB_fragment_program"));
  EXPECT_EQ(caps.entryPoint("glProgramStringARB"), nullptr);
  // The driver does resolve this name; it is null because its whole extension was given up.
  EXPECT_EQ(caps.entryPoint("glVertexAttrib1dARB"), nullptr);
  EXPECT_TRUE(caps.has("GL_ARB_multitexture"));
  EXPECT_TRUE(config.shaderProfiles.empty());
}

TEST_F(GLCapabilitiesTest, GivingUpTheFragmentProgramKeepsNoSharedPointer) {
  // Vertex programs load first and succeed; the fragment extension fetches
  // the shared entry points again and is given up on the last of them.
  auto& caps = *GetGLCapabilities();
  // Calls the loader directly and without a reset in between, so that the second load starts with
  // the pointers the first one stored.
  LoadGLExtensions("GL_ARB_vertex_program", &resolve);
  EXPECT_NE(caps.entryPoint("glIsProgramARB"), nullptr);
  missing = {"glIsProgramARB"};
  LoadGLExtensions("GL_ARB_vertex_program GL_ARB_fragment_program", &resolve);
  EXPECT_FALSE(caps.has("GL_ARB_fragment_program"));
  EXPECT_EQ(caps.entryPoint("glProgramStringARB"), nullptr);
}

TEST_F(GLCapabilitiesTest, LimitsAndTheMaxUnitsLine) {
  orvix::test::CaptureAppender log;
  textureUnits = 0;
  load("GL_EXT_texture3D GL_ARB_texture_cube_map GL_EXT_texture_filter_anisotropic");
  auto& limits = GetGLCapabilities()->limits;
  EXPECT_EQ(limits.maxTextureSize, 2048);
  EXPECT_EQ(limits.maxClipPlanes, 6);
  EXPECT_EQ(limits.max3DTextureSize, 256);
  EXPECT_EQ(limits.maxCubeMapSize, 512);
  EXPECT_EQ(limits.maxAnisotropy, 16.0f);
  // The reported 0 is raised to 1, while the log line checked below still shows the 0.
  EXPECT_EQ(limits.textureUnits, 1);
  EXPECT_EQ(limits.modelviewStackDepth, 1);
  EXPECT_EQ(limits.maxLineWidth, 10.0f);
  EXPECT_EQ(config.textureUnits, 1u);
  EXPECT_EQ(config.maxAnisotropy, 16.0f);
  EXPECT_EQ(config.cubeMaps, 1);
  EXPECT_EQ(log.messages(), std::vector<std::string>{"max units 0\r\n"});
}

// Mesa's software rasterizer samples any anisotropy above 1 with a count
// that grows with the texture's stretch and not up to the limit: there the
// limit is 1, so that the anisotropic maps filter as plain ones. Other
// renderers keep theirs.
TEST_F(GLCapabilitiesTest, TheSoftwareRasterizersAnisotropyIsOne) {
  struct Case {
    const char* renderer;
    float limit;
    // Messages expected in the log: the max units line alone, or the anisotropy line followed by
    // it.
    size_t lines;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 1.0f, 2},
      {"llvmpipe", 1.0f, 2},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 16.0f, 1},
      {"", 16.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer);
    GetGLCapabilities()->reset();
    config = RenderConfig{};
    renderer = c.renderer;
    // A new appender for each case, so that the message count starts from zero.
    orvix::test::CaptureAppender log;
    load("GL_EXT_texture_filter_anisotropic");
    EXPECT_EQ(GetGLCapabilities()->limits.maxAnisotropy, c.limit);
    EXPECT_EQ(config.maxAnisotropy, c.limit);
    // Filtering stays offered even where the limit is lowered to 1.
    EXPECT_EQ(config.anisotropicFiltering, 1);
    ASSERT_EQ(log.messages().size(), c.lines);
    if (c.lines == 2)
      EXPECT_EQ(log.messages()[0], std::string("anisotropy 16 of ") + c.renderer +
                                       " lowered to 1: its sampling of stretched textures has "
                                       "no bound\r\n");
  }
}

TEST_F(GLCapabilitiesTest, WithoutExtensionsTheLimitsStayZero) {
  load("");
  // The fake driver would answer 256 here, so the 0 shows that the limit depends on its extension.
  EXPECT_EQ(config.max3DTextureSize, 0u);
  EXPECT_EQ(config.maxCubeMapSize, 0u);
  EXPECT_EQ(config.maxAnisotropy, 0.0f);
  // The unit count is filled in even without GL_ARB_multitexture.
  EXPECT_EQ(config.textureUnits, 4u);
  EXPECT_EQ(config.maxTextureSize, 2048u);
  EXPECT_EQ(config.pbuffers, 1);  // GLX 1.4
}

TEST_F(GLCapabilitiesTest, ShaderProfilesAndConstants) {
  struct Case {
    const char* extensions;
    std::set<std::string> profiles;
    uint32_t pixelConstants;
  };
  const Case cases[] = {
      {"GL_ARB_vertex_program GL_NV_vertex_program3", {"arbvp1", "vp40"}, 0},
      {"GL_ATI_fragment_shader", {"ps_1_1", "ps_1_2", "ps_1_3", "ps_1_4"}, 8},
      {"GL_ATI_fragment_shader GL_ARB_fragment_program GL_NV_fragment_program2",
       {"ps_1_1", "ps_1_2", "ps_1_3", "ps_1_4", "arbfp1", "fp40"},
       24},
      {"GL_NV_register_combiners2 GL_NV_texture_shader3", {"fp20"}, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extensions);
    GetGLCapabilities()->reset();
    config = RenderConfig{};
    // A planted value that tells a written field from one left alone: the register combiner case
    // keeps 77, while the vertex program case overwrites it with 0.
    config.maxPixelConstants = 77;
    load(c.extensions);
    EXPECT_EQ(config.shaderProfiles, c.profiles);
    EXPECT_EQ(config.maxPixelConstants, c.pixelConstants);
  }
  // The config is that of the last case, which lists no vertex program extension.
  EXPECT_EQ(config.maxVertexConstants, 0u);
}

// With program pipelines the translated Direct3D 9 profiles are offered,
// with the register files of model 3.
TEST_F(GLCapabilitiesTest, PipelinesOfferTheTranslatedProfiles) {
  load("GL_ARB_vertex_program GL_ARB_separate_shader_objects");
  const std::set<std::string> expected{"arbvp1", "vs_1_1", "vs_2_0", "vs_2_a", "vs_2_x",
                                       "vs_3_0", "ps_1_1", "ps_1_2", "ps_1_3", "ps_2_0",
                                       "ps_2_a", "ps_2_b", "ps_2_x", "ps_3_0"};
  EXPECT_EQ(config.shaderProfiles, expected);
  // The fake driver answers 96 for vertex programs, yet the config gets 256.
  EXPECT_EQ(config.maxVertexConstants, 256u);
  EXPECT_EQ(config.maxPixelConstants, 224u);
  EXPECT_EQ(config.maxVertexIntConstants, 16u);
  EXPECT_EQ(config.maxPixelBoolConstants, 16u);
}

TEST_F(GLCapabilitiesTest, TheShadingLanguageNeedsAllFourExtensions) {
  load(
      "GL_ARB_shading_language_100 GL_ARB_shader_objects GL_ARB_fragment_shader "
      "GL_ARB_vertex_shader");
  EXPECT_EQ(config.shadingLanguage, 1);
  GetGLCapabilities()->reset();
  // FillRenderConfig can leave a field as it was, so a fresh config keeps the 1 of the first load
  // from being mistaken for a new result.
  config = RenderConfig{};
  load("GL_ARB_shading_language_100 GL_ARB_shader_objects GL_ARB_fragment_shader");
  EXPECT_EQ(config.shadingLanguage, 0);
}

TEST_F(GLCapabilitiesTest, GLXTableAndTheMemoryAllocator) {
  // The GL string lists both range extensions, but the GLX string lacks GLX_NV_vertex_array_range,
  // and without it both are given up.
  load("GL_NV_vertex_array_range GL_NV_vertex_array_range2",
       "GLX_SGIX_pbuffer GLX_EXT_swap_control", 2);
  auto& caps = *GetGLCapabilities();
  EXPECT_FALSE(caps.nvMemoryAllocator);
  EXPECT_FALSE(caps.has("GL_NV_vertex_array_range"));
  EXPECT_FALSE(caps.has("GL_NV_vertex_array_range2"));
  EXPECT_EQ(caps.entryPoint("glVertexArrayRangeNV"), nullptr);
  EXPECT_TRUE(caps.has("GLX_EXT_swap_control"));
  EXPECT_NE(caps.entryPoint("glXSwapIntervalEXT"), nullptr);
  // GLX 1.2 gets its pbuffers from GLX_SGIX_pbuffer; 1.4 has them without it.
  EXPECT_EQ(config.pbuffers, 1);
  EXPECT_EQ(config.renderToTexture, 0);

  caps.reset();
  load("GL_NV_vertex_array_range GL_NV_vertex_array_range2", "GLX_NV_vertex_array_range", 2);
  EXPECT_TRUE(caps.nvMemoryAllocator);
  EXPECT_TRUE(caps.has("GL_NV_vertex_array_range2"));
  // The config was not reset, so the change from 1 to 0 shows that this field is written again by
  // the second fill.
  EXPECT_EQ(config.pbuffers, 0);
}

}  // namespace
