// OpenGL textures of the other kinds and paths: loads on the loader's
// threads with the upload on the test's thread, three-dimensional
// textures, normal maps from heights, and the render-target copy.
#include "gl_texture_fixture.h"
#include "orvix/basic/image_fixtures.h"
#include "support/cannot_run.h"

namespace orvix::test {
namespace {

// Turns asynchronous loading back on, since SetUp switched it off, and does so before the load is
// requested. The wait comes before the read-back because the upload has to be done on this thread,
// which has the context.
TEST_F(GLTextureTest, SourceStepsOnLoaderThreadsUploadOnTheRenderThread) {
  orvix::kernel::ResLoader::instance().setAsyncLoad(true);
  // Every byte is equal, so the file's row or channel order cannot affect the comparison.
  const Bytes grey(16 * 16 * 4, 0x60);
  writeFile("/tex/async.tga", WriteTga(grey, 16, 16));
  orvix::kernel::loadToDeviceTicks = 0;
  AutoRef<IGLTexture> texture = gl(manager_->LoadTextureFile("async", "/tex/async.tga", 0, 0));
  ASSERT_TRUE(texture);
  ASSERT_TRUE(texture->waitLoaded());
  EXPECT_TRUE(texture->IsUploaded());
  EXPECT_EQ(readBack(texture.get()), grey);
  orvix::kernel::ResLoader::instance().stop();
}

TEST_F(GLTextureTest, ThreeDimensionalTextures) {
  if (!GetGLCapabilities()->has("GL_EXT_texture3D")) ORVIX_TEST_CANNOT_RUN("no 3D textures");
  // 64 voxels of four bytes each, 256 bytes in all.
  const Bytes voxels(4 * 4 * 4 * 4, 0x33);
  AutoRef<IGLTexture> volume = gl(
      manager_->AllocateTexture(voxels.data(), 4, 4, 4, 0, TEXTURE_3D | TEXTURE_NOMIPMAP, "vol"));
  ASSERT_TRUE(volume);
  EXPECT_EQ(volume->GetDepth(), 4u);
  EXPECT_EQ(levelParameter(volume.get(), 0, GL_TEXTURE_DEPTH), 4);
  // A depth of 3 is refused because it is not a power of two; the next call shows that null data
  // with a valid size is accepted.
  EXPECT_FALSE(manager_->AllocateTexture(voxels.data(), 4, 4, 3, 0, TEXTURE_3D, "odd"));
  EXPECT_TRUE(manager_->AllocateTexture(nullptr, 4, 4, 4, 0, TEXTURE_3D, "empty"));
}

// gtest fails a suite name shared by two fixture classes, so this name must stay unique within a
// test program.
class GLTextureWithoutMipmaps3D : public GLTextureTest {
  std::vector<const char*> missingExtensions() override { return {"GL_SGIS_generate_mipmap"}; }
};

// The flags ask for mipmaps, yet the allocation succeeds: the upload logs a message, and the
// texture ends up carrying TEXTURE_NOMIPMAP, which the caller never passed.
TEST_F(GLTextureWithoutMipmaps3D, AVolumeWantingMipmapsGetsLevelZeroOnly) {
  if (!GetGLCapabilities()->has("GL_EXT_texture3D")) ORVIX_TEST_CANNOT_RUN("no 3D textures");
  const Bytes voxels(4 * 4 * 4 * 4, 0x33);
  AutoRef<IGLTexture> volume =
      gl(manager_->AllocateTexture(voxels.data(), 4, 4, 4, 0, TEXTURE_3D, "vol"));
  ASSERT_TRUE(volume);
  EXPECT_TRUE(
      log_.contains("[IGLTexture::LoadTexImage] 3D texture mipmap generation not implemented. \n"));
  EXPECT_NE(volume->GetTypeFlags() & TEXTURE_NOMIPMAP, 0u);
}

TEST_F(GLTextureTest, NormalMapsFromHeights) {
  // Heights rising to the right in the alpha bytes.
  Bytes heights(4 * 4 * 4, 0);
  // Each row holds 0, 51, 102, 153, which is 0, 0.2, 0.4, 0.6 of 255. Neighbours two texels apart
  // differ by 102 / 255 = 0.4.
  for (int i = 0; i < 16; ++i) heights[i * 4 + 3] = static_cast<uint8_t>(51 * (i % 4));
  AutoRef<IGLTexture> normals = gl(manager_->AllocateTexture(
      heights.data(), 4, 4, 0, 0, TEXTURE_NORMALMAP | TEXTURE_NOMIPMAP, "normals"));
  ASSERT_TRUE(normals);
  // Format 0 was requested; the resulting normal map reports format 8.
  EXPECT_EQ(normals->GetFormat(), 8);
  const Bytes pixels = readBack(normals.get());
  // dx = 0.4 everywhere inside, copied to the border: (102, 127, 252).
  for (size_t i = 0; i < pixels.size(); i += 4) {
    // As a signed component, 102 is 2 * 102 / 255 - 1 = -0.2, half the difference and leaning
    // against the rise; 252 gives about 0.98, which keeps the length near 1.
    EXPECT_EQ(pixels[i], 102) << i;
    EXPECT_EQ(pixels[i + 2], 252) << i;
  }
  EXPECT_FALSE(
      manager_->AllocateTexture(heights.data(), 4, 4, 0, 23, TEXTURE_NORMALMAP, "wrongformat"));
  // Width 3 is not a power of two.
  EXPECT_FALSE(manager_->AllocateTexture(heights.data(), 3, 4, 0, 0, TEXTURE_NORMALMAP, "npot"));
  EXPECT_TRUE(
      log_.contains("[IGLTextureManager::InternalAllocNormalMap] Invalid texture size: 3, 4.\n"));
}

// The cube map is allocated without size or data; GenNormalizationCubeMap gives its faces their 4
// x 4 images.
TEST_F(GLTextureTest, NormalizationCubeMapFacesOnTheDevice) {
  AutoRef<IGLTexture> cube =
      gl(manager_->AllocateTexture(nullptr, 0, 0, 0, 0, TEXTURE_CUBEMAP | TEXTURE_NOMIPMAP, "n"));
  ASSERT_TRUE(cube);
  ASSERT_TRUE(cube->GenNormalizationCubeMap(4));
  glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, cube->GetGLName());
  // Rows are read back tightly packed. Here 4 * 3 = 12 bytes would fit the default alignment of 4
  // anyway, but an edge of 2 would give 6-byte rows padded to 8.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (uint32_t face = 0; face < 6; ++face) {
    Bytes stored(4 * 4 * 3), expected(4 * 4 * 3);
    glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face, 0, GL_RGB, GL_UNSIGNED_BYTE,
                  stored.data());
    // The expected bytes come from the library's own fill function, so this checks that each face
    // reached its target unchanged, not the directions themselves.
    FillNormalizationCubeFace(expected.data(), 4, face);
    EXPECT_EQ(stored, expected) << face;
  }
}

TEST_F(GLTextureTest, ARenderTargetCopiesTheFrameAtEndRender) {
  AutoRef<IGLTexture> target = gl(manager_->AllocateTexture(
      nullptr, 4, 4, 0, 0, TEXTURE_RENDERTARGET | TEXTURE_NOMIPMAP, "target"));
  ASSERT_TRUE(target->BeginRender());
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // The clear above drew to the frame; its blue reaches the texture only through the copy made
  // here.
  target->EndRender();
  EXPECT_FALSE(target->IsRenderActive());
  const Bytes pixels = readBack(target.get());
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[2], 255);
  // Of 64 bytes, index 62 is the blue of the last texel; with index 2 it shows that the copy
  // reached both ends of the image.
  EXPECT_EQ(pixels[pixels.size() - 2], 255);
}

}  // namespace
}  // namespace orvix::test
