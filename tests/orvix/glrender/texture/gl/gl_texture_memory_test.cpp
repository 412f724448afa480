// OpenGL textures made from memory: the manager's checks, internal formats,
// binding once, mipmaps from GLU only without the extension, and reading
// back what was uploaded.
#include "gl_texture_fixture.h"

#include <atomic>
#include <latch>
#include <thread>

#include "platform/window/video.h"

namespace orvix::test {
namespace {

// Sets the RGBA texel (x, y) of a 4 x 4 image to the value in every channel.
void paintTexel(Bytes& image, int x, int y, uint8_t value) {
  for (int c = 0; c < 4; ++c) image[(y * 4 + x) * 4 + c] = value;
}

Bytes pattern(uint32_t width, uint32_t height, uint32_t channels) {
  Bytes out(width * height * channels);
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(i * 37 + 11);
  return out;
}

TEST_F(GLTextureTest, MemoryTexturesReadBackAndAreRegistered) {
  const Bytes rgba = pattern(4, 4, 4);
  AutoRef<IGLTexture> texture =
      gl(manager_->AllocateTexture(rgba.data(), 4, 4, 0, 0, TEXTURE_NOMIPMAP, "mem"));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetTypeFlags(), uint32_t{TEXTURE_2D | TEXTURE_NOMIPMAP});
  EXPECT_EQ(texture->getState(), uint32_t{orvix::kernel::RES_STATE_ON_DEVICE});
  EXPECT_EQ(readBack(texture.get()), rgba);
  // Without mipmaps its last level is level 0: complete under OpenGL's
  // default (mipmapped) minification filter, so it is not drawn untextured.
  ASSERT_TRUE(texture->Bind());
  GLint maxLevel = -1;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
  EXPECT_EQ(maxLevel, 0);

  AutoRef<ITexture> again = manager_->AllocateTexture(nullptr, 1, 1, 0, 0, 0, "mem");
  EXPECT_EQ(again, texture.get());
  EXPECT_TRUE(
      log_.contains("[IGLTextureManager::AllocateTexture] Texture(mem) already allocated.\n"));
  EXPECT_EQ(manager_->FindTexture("MEM"), nullptr);
}

TEST_F(GLTextureTest, AllocationChecks) {
  const Bytes rgba = pattern(300, 200, 4);
  struct Case {
    const void* data;
    int width, height;
    uint32_t flags;
    bool made;
  } cases[] = {
      {nullptr, 4, 4, 0, true},
      {rgba.data(), 4, 4, TEXTURE_2D | TEXTURE_3D, false},
      {rgba.data(), 4, 4, TEXTURE_NORMALMAP | TEXTURE_CUBEMAP, false},
      {rgba.data(), 4, 4, TEXTURE_NORMALMAP | TEXTURE_1D, false},
      {rgba.data(), 300, 200, 0, false},
      {nullptr, 300, 200, 0, true},
      {nullptr, 0, 4, 0, false},
      {rgba.data(), 8, 1, TEXTURE_1D, true},
      {rgba.data(), 4, 4, TEXTURE_NORMALMAP, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "check" + std::to_string(n++);
    AutoRef<ITexture> texture =
        manager_->AllocateTexture(c.data, c.width, c.height, 0, 0, c.flags, name.c_str());
    EXPECT_EQ(bool(texture), c.made) << name;
  }
  EXPECT_TRUE(log_.contains("[IGLTextureManager::AllocateTexture] Invalid arguments: "));
  EXPECT_TRUE(
      log_.contains("[IGLTextureManager::InternalAllocTexture] Invalid arguments: 300, 200"));
  EXPECT_EQ(manager_->AllocateTexture(nullptr, 4, 4, 0, 0, 0, nullptr), nullptr);
}

TEST_F(GLTextureTest, InternalFormatsFollowTheCompressedFlag) {
  struct Case {
    int format;
    uint32_t flags;
    GLint internal;
  } cases[] = {
      {8, TEXTURE_COMPRESSED, GL_COMPRESSED_RGB_S3TC_DXT1_EXT},
      {8, 0, 3},
      {0, TEXTURE_COMPRESSED, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT},
      {25, 0, GL_LUMINANCE_ALPHA},
  };
  const Bytes pixels = pattern(8, 8, 4);
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "format" + std::to_string(n++);
    AutoRef<IGLTexture> texture = gl(manager_->AllocateTexture(
        pixels.data(), 8, 8, 0, c.format, c.flags | TEXTURE_NOMIPMAP, name.c_str()));
    ASSERT_TRUE(texture) << name;
    // The driver answers the internal format as it was asked for.
    EXPECT_EQ(levelParameter(texture.get(), 0, GL_TEXTURE_INTERNAL_FORMAT), c.internal) << name;
    EXPECT_EQ(texture->GetInternalFormat(), static_cast<uint32_t>(c.internal)) << name;
  }
  AutoRef<IGLTexture> wrong = gl(manager_->AllocateTexture(nullptr, 4, 4, 0, 0, 0, "wrong"));
  EXPECT_FALSE(wrong->LoadTexImage(pixels.data(), 4, 4, 1, 22));
  EXPECT_TRUE(log_.contains("[IGLTexture::LoadTexImage] Invalid source format: 22.\n"));
  EXPECT_EQ(wrong->GetFormat(), 22);
}

TEST_F(GLTextureTest, ATextureIsBoundOnceUntilTheBindingChanges) {
  const Bytes pixels = pattern(4, 4, 4);
  AutoRef<ITexture> texture = manager_->AllocateTexture(pixels.data(), 4, 4, 0, 0, 0, "bound");
  manager_->ActivateTextureLayer(0);
  const int before = g_glCounts["glBindTexture"];
  manager_->BindTexture(texture.get());
  manager_->BindTexture(texture.get());
  EXPECT_EQ(g_glCounts["glBindTexture"], before + 1);
  EXPECT_EQ(manager_->GetBoundTexture(0), texture.get());
  glBindTexture(GL_TEXTURE_2D, 0);
  manager_->BindTexture(texture.get());
  EXPECT_EQ(g_glCounts["glBindTexture"], before + 2);
  manager_->ActivateTextureLayer(8);
  EXPECT_TRUE(log_.contains("[IGLTextureManager::ActivateTextureLayer] Invalid arguments: 8.\n"));
  EXPECT_EQ(manager_->GetActiveTextureLayer(), 0);
  // A texture that dies leaves the table.
  texture = nullptr;
  manager_->RemoveAllTextures();
  EXPECT_EQ(manager_->GetBoundTexture(0), nullptr);
}

// A pass unbinds every layer it does not use on each draw: no texture
// leaves the layer unbound, once, and says nothing.
TEST_F(GLTextureTest, NoTextureUnbindsTheLayerQuietly) {
  const Bytes pixels = pattern(4, 4, 4);
  AutoRef<ITexture> texture = manager_->AllocateTexture(pixels.data(), 4, 4, 0, 0, 0, "unbound");
  manager_->ActivateTextureLayer(0);
  manager_->BindTexture(texture.get());
  const int before = g_glCounts["glBindTexture"];
  manager_->BindTexture(nullptr);
  manager_->BindTexture(nullptr);
  EXPECT_EQ(g_glCounts["glBindTexture"], before + 1);
  GLint binding = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
  EXPECT_EQ(binding, 0);
  EXPECT_EQ(manager_->GetBoundTexture(0), nullptr);
  EXPECT_FALSE(log_.contains("[IGLTextureManager::BindTexture]"));
  manager_->BindTexture(texture.get());  // bound again after the unbinding
  EXPECT_EQ(g_glCounts["glBindTexture"], before + 2);
  EXPECT_EQ(manager_->GetBoundTexture(0), texture.get());
}

TEST_F(GLTextureTest, BindBeforeTheFirstUploadCallsNothing) {
  AutoRef<IGLTexture> texture(q5Kernel_CreateObject("IGLTexture"));
  texture->SetGL(manager_.get(), 5, GL_TEXTURE_2D);
  const int before = g_glCounts["glBindTexture"];
  EXPECT_TRUE(texture->Bind());
  EXPECT_EQ(g_glCounts["glBindTexture"], before);
  texture->SetGL(manager_.get(), 0, GL_TEXTURE_2D);
  EXPECT_FALSE(texture->LoadTexImage(nullptr, 1, 1, 1, 0));
  EXPECT_TRUE(log_.contains("[IGLTexture::LoadTexImage] Invalid texture id: 0.\n"));
}

TEST_F(GLTextureTest, WithTheMipmapExtensionGLUIsNotUsed) {
  const Bytes pixels = pattern(8, 8, 4);
  AutoRef<IGLTexture> texture = gl(manager_->AllocateTexture(pixels.data(), 8, 8, 0, 0, 0, "auto"));
  EXPECT_EQ(g_glCounts["gluBuild2DMipmaps"], 0);
  EXPECT_EQ(levelParameter(texture.get(), 3, GL_TEXTURE_WIDTH), 1);  // the driver made the levels
}

class GLTextureWithoutMipmapExtension : public GLTextureTest {
  std::vector<const char*> missingExtensions() override { return {"GL_SGIS_generate_mipmap"}; }
};

TEST_F(GLTextureWithoutMipmapExtension, GLUBuildsTheLevels) {
  const Bytes pixels = pattern(8, 8, 4);
  AutoRef<IGLTexture> mipmapped =
      gl(manager_->AllocateTexture(pixels.data(), 8, 8, 0, 0, 0, "glu"));
  EXPECT_EQ(g_glCounts["gluBuild2DMipmaps"], 1);
  EXPECT_EQ(levelParameter(mipmapped.get(), 3, GL_TEXTURE_WIDTH), 1);
  AutoRef<IGLTexture> single =
      gl(manager_->AllocateTexture(pixels.data(), 8, 8, 0, 0, TEXTURE_NOMIPMAP, "single"));
  EXPECT_EQ(g_glCounts["gluBuild2DMipmaps"], 1);
  EXPECT_TRUE(single->UpdateTexImage(pixels.data(), 0, 0, 0, 4, 4, 0, 0));
  EXPECT_TRUE(mipmapped->UpdateTexImage(pixels.data(), 0, 0, 0, 4, 4, 0, 0));
  EXPECT_TRUE(log_.contains(
      "[IGLTexture::UpdateTexImage] warning: No hardware mipmap support, mipmap disabled.\n"));
}

TEST_F(GLTextureTest, UpdatesAndCopies) {
  const Bytes pixels = pattern(4, 4, 4);
  AutoRef<IGLTexture> compressed = gl(manager_->AllocateTexture(
      pixels.data(), 4, 4, 0, 0, TEXTURE_COMPRESSED | TEXTURE_NOMIPMAP, "packed"));
  EXPECT_FALSE(compressed->UpdateTexImage(pixels.data(), 0, 0, 0, 4, 4, 0, 0));
  EXPECT_TRUE(log_.contains("[IGLTexture::UpdateTexImage] Couldn't update compressed texture.\n"));

  AutoRef<IGLTexture> plain =
      gl(manager_->AllocateTexture(pixels.data(), 4, 4, 0, 0, TEXTURE_NOMIPMAP, "plain"));
  const Bytes patch(2 * 2 * 4, 0xEE);
  EXPECT_TRUE(plain->UpdateTexImage(patch.data(), 1, 1, 0, 2, 2, 0, 0));
  Bytes expected = pixels;
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x)
      for (int c = 0; c < 4; ++c) expected[(y * 4 + x) * 4 + c] = 0xEE;
  EXPECT_EQ(readBack(plain.get()), expected);
  EXPECT_FALSE(plain->UpdateTexImage(plain.get(), 0, 0, 0, 1, 1, 1, 0));
  EXPECT_TRUE(log_.contains("IGLTexture::UpdateTexImage,Sub-Updating is not implement\n"));

  AutoRef<IGLTexture> cube =
      gl(manager_->AllocateTexture(nullptr, 0, 0, 0, 0, TEXTURE_CUBEMAP, "cube"));
  ASSERT_TRUE(cube);
  EXPECT_FALSE(cube->CopyTexImage(0, 0, 0, 256, 128));
  EXPECT_TRUE(log_.contains(
      "[IGLTexture::CopyTexImage] Invalid width and height for cubemap: 256, 128.\n"));
  cube->ActivateFace(6);
  EXPECT_EQ(cube->GetFaceTarget(), 0u);
  EXPECT_TRUE(log_.contains("[IGLTexture::GetFaceTarget] Invalid face: 6.\n"));

  // The frame buffer's cleared colour copied into a texture.
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  AutoRef<IGLTexture> copy =
      gl(manager_->AllocateTexture(nullptr, 4, 4, 0, 0, TEXTURE_NOMIPMAP, "copy"));
  EXPECT_TRUE(copy->CopySubTexImage(0, 0, 0, 0, 4, 4));
  const Bytes red = readBack(copy.get());
  EXPECT_EQ(red[0], 255);
  EXPECT_EQ(red[1], 0);
  EXPECT_EQ(red[3], 255);
}

TEST(GLTextureVendors, MipmappedCopiesAreSkippedOnlyForListedVendors) {
  EXPECT_TRUE(IGLTextureManager::SkipsMipmappedCopy("Intel"));
  EXPECT_FALSE(IGLTextureManager::SkipsMipmappedCopy("Intel Open Source Technology Center"));
  EXPECT_FALSE(IGLTextureManager::SkipsMipmappedCopy("Mesa"));
  EXPECT_FALSE(IGLTextureManager::SkipsMipmappedCopy(nullptr));
}

// Text is laid out on the main thread while the render thread holds the
// context: a glyph page made and filled there keeps its pixels and its
// updates, in their order, and the next bind on the context's thread makes
// them, also once the texture is on the device and bound already.
TEST_F(GLTextureTest, MemoryUploadsWithoutTheContextAreMadeByTheNextBindWhereItIs) {
  const Bytes pixels = pattern(4, 4, 4);
  ASSERT_TRUE(context_->releaseCurrent());
  AutoRef<IGLTexture> texture =
      gl(manager_->AllocateTexture(pixels.data(), 4, 4, 0, 0, TEXTURE_NOMIPMAP, "page"));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetWidth(), 4u);
  EXPECT_EQ(texture->GetHeight(), 4u);
  const Bytes square(2 * 2 * 4, 0xAA), row(2 * 4, 0x55);
  EXPECT_TRUE(texture->UpdateTexImage(square.data(), 1, 1, 0, 2, 2, 0, 0));
  // Over the square's lower row: the later update wins.
  EXPECT_TRUE(texture->UpdateTexImage(row.data(), 1, 2, 0, 2, 1, 0, 0));
  ASSERT_TRUE(context_->makeCurrent());
  EXPECT_EQ(texture->GetGLName(), 0u);

  manager_->ActivateTextureLayer(0);
  manager_->BindTexture(texture.get());
  ASSERT_NE(texture->GetGLName(), 0u);
  EXPECT_EQ(manager_->GetBoundTexture(0), texture.get());
  GLint binding = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
  EXPECT_EQ(static_cast<GLuint>(binding), texture->GetGLName());
  Bytes expected = pixels;
  const auto paint = [&expected](int x, int y, uint8_t value) {
    paintTexel(expected, x, y, value);
  };
  paint(1, 1, 0xAA), paint(2, 1, 0xAA), paint(1, 2, 0x55), paint(2, 2, 0x55);
  EXPECT_EQ(readBack(texture.get()), expected);

  manager_->BindTexture(texture.get());
  ASSERT_TRUE(context_->releaseCurrent());
  const Bytes corner(4, 0x11);
  EXPECT_TRUE(texture->UpdateTexImage(corner.data(), 0, 0, 0, 1, 1, 0, 0));
  ASSERT_TRUE(context_->makeCurrent());
  manager_->BindTexture(texture.get());
  paint(0, 0, 0x11);
  EXPECT_EQ(readBack(texture.get()), expected);
  // An upload or update on the context's thread comes after those asked for
  // before it without the context.
  ASSERT_TRUE(context_->releaseCurrent());
  const Bytes away(4, 0x22), here(4, 0x33);
  EXPECT_TRUE(texture->UpdateTexImage(away.data(), 3, 3, 0, 1, 1, 0, 0));
  ASSERT_TRUE(context_->makeCurrent());
  EXPECT_TRUE(texture->UpdateTexImage(here.data(), 3, 3, 0, 1, 1, 0, 0));
  manager_->BindTexture(texture.get());
  paint(3, 3, 0x33);
  EXPECT_EQ(readBack(texture.get()), expected);
  ASSERT_TRUE(context_->releaseCurrent());
  EXPECT_TRUE(texture->UpdateTexImage(away.data(), 3, 3, 0, 1, 1, 0, 0));
  ASSERT_TRUE(context_->makeCurrent());
  const Bytes fresh = pattern(4, 4, 4);
  EXPECT_TRUE(texture->LoadTexImage(fresh.data(), 4, 4, 0, 0));
  manager_->BindTexture(texture.get());
  EXPECT_EQ(readBack(texture.get()), fresh);
  EXPECT_FALSE(log_.contains("Invalid texture id"));
}

// The same with the two threads side by side: the render thread's bind
// makes the waiting uploads while the main thread lays out more glyphs on
// the page. The main thread's updates start once the bind has begun making
// the first of them (its first OpenGL call), and nothing orders them against
// the rest of the bind; whichever the bind misses, the next makes, and the
// page ends with every update in order.
TEST_F(GLTextureTest, UpdatesAskedForBesideTheBindThatMakesTheWaitingOnesAllArrive) {
  const Bytes pixels = pattern(4, 4, 4);
  ASSERT_TRUE(context_->releaseCurrent());
  AutoRef<IGLTexture> texture =
      gl(manager_->AllocateTexture(pixels.data(), 4, 4, 0, 0, TEXTURE_NOMIPMAP, "page"));
  ASSERT_TRUE(texture);
  const Bytes square(2 * 2 * 4, 0xAA), row(2 * 4, 0x55), corner(4, 0x11);
  EXPECT_TRUE(texture->UpdateTexImage(square.data(), 1, 1, 0, 2, 2, 0, 0));
  std::latch making(1), asked(2);
  std::atomic<bool> first{true};
  g_onPixelStore = [&] {
    if (first.exchange(false)) making.count_down();
  };
  Bytes drawn;
  std::thread render([&] {
    EXPECT_TRUE(context_->makeCurrent());
    manager_->ActivateTextureLayer(0);
    manager_->BindTexture(texture.get());
    asked.arrive_and_wait();
    manager_->BindTexture(texture.get());
    drawn = readBack(texture.get());
    EXPECT_TRUE(context_->releaseCurrent());
    platform::window::endThread();
  });
  making.wait();
  EXPECT_TRUE(texture->UpdateTexImage(row.data(), 1, 2, 0, 2, 1, 0, 0));
  EXPECT_TRUE(texture->UpdateTexImage(corner.data(), 0, 0, 0, 1, 1, 0, 0));
  asked.arrive_and_wait();
  render.join();
  g_onPixelStore = nullptr;
  ASSERT_TRUE(context_->makeCurrent());
  Bytes expected = pixels;
  const auto paint = [&expected](int x, int y, uint8_t value) {
    paintTexel(expected, x, y, value);
  };
  paint(1, 1, 0xAA), paint(2, 1, 0xAA), paint(1, 2, 0x55), paint(2, 2, 0x55), paint(0, 0, 0x11);
  EXPECT_EQ(drawn, expected);
}

TEST_F(GLTextureTest, PbufferNeverCreated) {
  AutoRef<Pbuffer> buffer(q5Kernel_CreateObject("Pbuffer"));
  ASSERT_TRUE(buffer);
  EXPECT_FALSE(buffer->BeginRender());
  EXPECT_FALSE(buffer->Bind());
  buffer->ActivateFace(1);
  buffer->EndRender();
  for (const char* line :
       {"[Pbuffer::BeginRender] Pbuffer not created.\n", "[Pbuffer::Bind] Pbuffer not created.\n",
        "[Pbuffer::ActivateFace] Pbuffer not created.\n",
        "[Pbuffer::EndRender] Not in BeginRender().\n"})
    EXPECT_TRUE(log_.contains(line)) << line;
}

}  // namespace
}  // namespace orvix::test
