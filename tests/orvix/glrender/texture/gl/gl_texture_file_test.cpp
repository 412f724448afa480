// OpenGL textures from files through the resource loader, drawn on a quad
// with plain GL calls and read back from the frame buffer; DDS data with
// its levels; cube faces; kept pixels; failures; the texture level; and the
// colour-modulated copy between two textures.
#include <png.h>

#include <cmath>

#include "gl_texture_fixture.h"
#include "orvix/basic/block_compress.h"
#include "orvix/basic/image_codec.h"
#include "orvix/basic/image_fixtures.h"
#include "orvix/basic/library_fixtures.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/basic/region_copy_gl.h"
#include "orvix/glrender/texture/dds_fixture.h"
#include "orvix/glrender/texture_script.h"
#include "orvix/kernel/vfs/rwops.h"
#include "support/recording_device.h"

namespace orvix::test {
namespace {

// A multiple of 4, so the images divide into whole compression blocks, and a full mipmap chain has
// four levels: 8, 4, 2 and 1.
constexpr uint32_t kSize = 8;

// An 8 x 8 RGBA image of flat 4 x 4 quarters (block compression keeps them).
Bytes quarters() {
  // Listed row by row from the image's first row. The pixel at x = 5, y = 2 picks entry 0 * 2 + 1,
  // green. The last quarter is half transparent, so lost alpha shows up in a comparison.
  const uint8_t colours[4][4] = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
  Bytes out(kSize * kSize * 4);
  for (uint32_t y = 0; y < kSize; ++y)
    for (uint32_t x = 0; x < kSize; ++x)
      for (int c = 0; c < 4; ++c) out[(y * kSize + x) * 4 + c] = colours[(y / 4) * 2 + x / 4][c];
  return out;
}

Bytes dropAlpha(const Bytes& rgba) {
  Bytes rgb;
  for (size_t i = 0; i < rgba.size(); i += 4)
    rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
  return rgb;
}

// Its own inverse, so it serves both to make blue-first input and to turn results back. The stride
// is the bytes per pixel.
Bytes swapRedBlue(Bytes pixels, size_t stride) {
  for (size_t i = 0; i < pixels.size(); i += stride) std::swap(pixels[i], pixels[i + 2]);
  return pixels;
}

// The codec's own decoding of a file, as RGBA.
Bytes decoded(const Bytes& file, const char* name) {
  using namespace orvix::basic;
  // The codec is chosen from the file name's extension, not from the bytes, so the name must fit
  // the data.
  ImageCodecRef codec = CreateImageCodec(GetImageCodecClassName(GetImageTypeFromFileName(name)));
  EXPECT_TRUE(codec);
  Bytes copy = file;
  orvix::kernel::IRWopsMem source(copy.data(), static_cast<uint32_t>(copy.size()));
  ImageCodecInfo info;
  // Fills in the size and pixel format, which are needed before the output buffer can be
  // allocated.
  EXPECT_TRUE(codec->BeginDecode(&source, &info));
  const uint32_t bpp = GetBitsPerPixel(info.format) / 8;
  Bytes pixels(info.width * info.height * bpp);
  orvix::kernel::IRWopsMem out(pixels.data(), static_cast<uint32_t>(pixels.size()));
  EXPECT_TRUE(codec->Decode(&out, &info));
  codec->EndDecode(&info);
  Bytes rgba;
  for (size_t i = 0; i < pixels.size(); i += bpp) {
    const bool blueFirst = info.format == PF_BGR8 || info.format == PF_BGRA8;
    rgba.push_back(pixels[i + (blueFirst ? 2 : 0)]);
    rgba.push_back(pixels[i + 1]);
    rgba.push_back(pixels[i + (blueFirst ? 0 : 2)]);
    // Formats of three bytes have no alpha and are given 255, so the result is four bytes per
    // pixel whatever the file held.
    rgba.push_back(bpp == 4 ? pixels[i + 3] : 255);
  }
  return rgba;
}

class GLTextureFileTest : public GLTextureTest {
 protected:
  // Draws the texture on a kSize x kSize quad at the window's corner and
  // reads the frame buffer back, bottom row first (the texture's first row).
  Bytes drawn(ITexture* texture) {
    // The viewport is as large as the image and the quad fills it from -1 to 1, so with nearest
    // filtering each texel lands on exactly one pixel and the result can be compared byte for
    // byte.
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Blending would mix the half-transparent quarter with the background, and lighting would
    // alter the colours.
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    manager_->BindTexture(texture);
    // Filters belong to the bound texture, so they are set after the bind. A minifying filter
    // without mipmaps also lets a texture of a single level be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Takes the texel as it is; the default mode would multiply it by the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    Bytes pixels(kSize * kSize * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  AutoRef<ITexture> loadFile(const char* name, const std::string& path, uint32_t flags = 0) {
    orvix::kernel::loadToDeviceTicks = 0;
    // The load value 7 is arbitrary and is looked for again by the image file test. A texture
    // comes back even when its file can't be read, so callers must look at the state to learn
    // whether loading worked.
    AutoRef<ITexture> texture = manager_->LoadTextureFile(name, path.c_str(), flags, 7);
    EXPECT_TRUE(texture) << path;
    return texture;
  }

  // Compares the largest single difference with the tolerance, so one bad channel can't be
  // averaged away. With alpha off, each fourth byte is skipped. A size mismatch ends this function
  // but not the calling test.
  static void expectNear(const Bytes& actual, const Bytes& expected, int tolerance,
                         const std::string& what, bool alpha = true) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    int worst = 0;
    for (size_t i = 0; i < actual.size(); ++i)
      if (alpha || i % 4 != 3) worst = std::max(worst, std::abs(actual[i] - expected[i]));
    EXPECT_LE(worst, tolerance) << what;
  }
};

// The expected pixels come from the engine's own codec, so JPEG loss is present on both sides and
// the tolerance can be 0 for all four formats. Files without an alpha channel skip the alpha
// comparison.
TEST_F(GLTextureFileTest, ImageFilesAreDrawnAsDecoded) {
  const Bytes rgba = quarters();
  struct Case {
    const char* path;
    Bytes file;
    int tolerance;
    bool alpha;
  } cases[] = {
      {"/tex/q.png", WritePng(kSize, kSize, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba), 0, true},
      {"/tex/q.jpg", WriteJpeg(kSize, kSize, 3, dropAlpha(rgba)), 0, false},
      {"/tex/q.bmp", WriteBmp(dropAlpha(rgba), kSize, kSize), 0, false},
      {"/tex/q.tga", WriteTga(rgba, kSize, kSize), 0, true},
  };
  for (const Case& c : cases) {
    writeFile(c.path, c.file);
    AutoRef<ITexture> texture = loadFile(c.path, c.path, TEXTURE_NOMIPMAP);
    ASSERT_EQ(texture->getState(), uint32_t{orvix::kernel::RES_STATE_ON_DEVICE}) << c.path;
    EXPECT_EQ(texture->GetLoadValue(), 7u);
    // The window has no alpha channel to keep, so alpha is compared in the texture.
    expectNear(drawn(texture.get()), decoded(c.file, c.path), c.tolerance, c.path, false);
    expectNear(readBack(gl(texture).get()), decoded(c.file, c.path), c.tolerance, c.path, c.alpha);
  }
}

// The expected values here are the pixels before compression, not a decoded copy, so a difference
// of up to 8 per channel is allowed for the block format.
TEST_F(GLTextureFileTest, DXTFilesAndADdsTwinAreDrawnWithinTheFormatsError) {
  const Bytes rgba = quarters();
  const Bytes bgra = swapRedBlue(rgba, 4);
  writeFile("/tex/d1.dds", DXTFile("DXT1", bgra, kSize, kSize));
  writeFile("/tex/d5.dds", DXTFile("DXT5", bgra, kSize, kSize));
  for (const char* path : {"/tex/d1.dds", "/tex/d5.dds"}) {
    AutoRef<ITexture> texture = loadFile(path, path);
    ASSERT_EQ(texture->getState(), uint32_t{orvix::kernel::RES_STATE_ON_DEVICE}) << path;
    expectNear(drawn(texture.get()), rgba, 8, path, false);
  }
  // A ".png" name whose ".dds" twin exists is read from the twin.
  writeFile("/tex/twin.png", WritePng(kSize, kSize, PNG_COLOR_TYPE_RGB_ALPHA, 8, Bytes(256, 0)));
  // The PNG holds 256 zero bytes, a black image, so seeing the coloured quarters proves that the
  // twin was read.
  writeFile("/tex/twin.dds", DXTFile("DXT5", bgra, kSize, kSize));
  AutoRef<ITexture> twin = loadFile("twin", "/tex/twin.png");
  expectNear(drawn(twin.get()), rgba, 8, "twin", false);
}

TEST_F(GLTextureFileTest, DDSFromMemoryUploadsEveryLevel) {
  DDSHeaderFields f;
  f.width = f.height = 16;
  f.mipCount = 5;
  Bytes file = DDSHeader(f);
  file.resize(file.size() + 128 + 32 + 8 * 3, 0x77);
  // For DDS data the width argument carries the byte count and the height is 0; the real size
  // comes from the header. The data here is 128 bytes for 16 x 16, 32 for 8 x 8 and one 8-byte
  // block for each of the last three levels.
  AutoRef<IGLTexture> dds = gl(manager_->AllocateTexture(file.data(), static_cast<int>(file.size()),
                                                         0, 0, -1, TEXTURE_DDS, "dds"));
  ASSERT_TRUE(dds);
  // The texture was asked for with the DDS flag alone, and a file that brings its levels must not
  // end up marked as having none.
  EXPECT_EQ(dds->GetTypeFlags() & TEXTURE_NOMIPMAP, 0u);
  for (int level = 0; level < 5; ++level)
    EXPECT_EQ(levelParameter(dds.get(), level, GL_TEXTURE_WIDTH), 16 >> level) << level;
  GLint maxLevel = 0;
  glBindTexture(GL_TEXTURE_2D, dds->GetGLName());
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
  // The highest level index, so five levels give 4. Left at GL's default, the texture would still
  // be complete only because its chain runs down to 1 x 1.
  EXPECT_EQ(maxLevel, 4);

  // Cut short: the last levels still exist, without data.
  file.resize(128 + 128 + 16);
  // Behind the header lie the 128 bytes of level 0 and 16 of the 32 that level 1 needs, so level 1
  // is the first without data.
  EXPECT_TRUE(manager_->AllocateTexture(file.data(), static_cast<int>(file.size()), 0, 0, -1,
                                        TEXTURE_DDS, "short"));
  // Refused: null, with a line.
  file[0] = 'X';
  EXPECT_FALSE(manager_->AllocateTexture(file.data(), static_cast<int>(file.size()), 0, 0, -1,
                                         TEXTURE_DDS, "refused"));
  EXPECT_TRUE(
      log_.contains("[IGLTextureManager::InternalAllocTexture] DDS data of refused refused.\n"));
  // A refused texture must not stay registered, or a later request for the name would find it.
  EXPECT_EQ(manager_->FindTexture("refused"), nullptr);
}

TEST_F(GLTextureFileTest, UncompressedDDSAndByteSwapping) {
  const Bytes rgba = quarters();
  Bytes file = DDSHeader(DDSRGB(kSize, kSize, 32, true));
  const Bytes bgra = swapRedBlue(rgba, 4);
  file.insert(file.end(), bgra.begin(), bgra.end());
  writeFile("/tex/bgra.dds", file);
  AutoRef<ITexture> texture = loadFile("bgra", "/tex/bgra.dds");
  EXPECT_EQ(readBack(gl(texture).get()), rgba);
  expectNear(drawn(texture.get()), rgba, 0, "bgra", false);

  // A 16-bit file is read as stored, and the byte-swap switch the caller
  // left is restored afterwards.
  Bytes packed = DDSHeader(DDSRGB(4, 4, 16, true));
  // 16 pixels of 2 bytes, all bits set. That value is the same in either byte order, so the colour
  // check below can't reveal a swap; the recorded switch values do that.
  packed.resize(packed.size() + 32, 0xFF);
  for (GLint callerSwap : {0, 1}) {
    glPixelStorei(GL_UNPACK_SWAP_BYTES, callerSwap);
    // Cleared after the caller's setting is made, so that only the values set during the upload
    // are recorded.
    g_glCounts.swapBytes.clear();
    const std::string name = "sixteen" + std::to_string(callerSwap);
    AutoRef<IGLTexture> sixteen = gl(manager_->AllocateTexture(
        packed.data(), static_cast<int>(packed.size()), 0, 0, -1, TEXTURE_DDS, name.c_str()));
    ASSERT_TRUE(sixteen);
    // First 0 for the upload, then the caller's value again. The 0 is recorded even when the
    // switch was already off.
    EXPECT_EQ(g_glCounts.swapBytes, (std::vector<int>{0, callerSwap}));
    GLint swap = -1;
    glGetIntegerv(GL_UNPACK_SWAP_BYTES, &swap);
    EXPECT_EQ(swap, callerSwap);
    // Put back before the read-back so the setting does not reach the next round or later tests.
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);
    EXPECT_EQ(readBack(sixteen.get()), Bytes(64, 255)) << name;  // white, opaque
  }
}

TEST_F(GLTextureFileTest, CubeFacesAndMipLevelsReadBack) {
  TextureLoadParams params;
  params.kind = TEXKIND_CUBEMAP;
  params.files = TextureFiles{};
  for (int face = 0; face < 6; ++face) {
    // Each face gets its own grey, 10, 50, 90 up to 210, so faces in the wrong order would be
    // noticed. The same value fills the alpha byte.
    const Bytes flat(kSize * kSize * 4, static_cast<uint8_t>(40 * face + 10));
    const std::string path = "/tex/face" + std::to_string(face) + ".tga";
    writeFile(path, WriteTga(flat, kSize, kSize));
    params.files->faces[face] = path;
  }
  AutoRef<IGLTexture> cube = gl(manager_->LoadTexture("cube", &params));
  ASSERT_TRUE(cube);
  ASSERT_EQ(cube->getState(), uint32_t{orvix::kernel::RES_STATE_ON_DEVICE});
  // The texture's own read-back takes flat textures only: plain GL reads the faces.
  glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, cube->GetGLName());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  for (uint32_t face = 0; face < 6; ++face) {
    // The six face targets have consecutive values, so the face number can be added to the first.
    const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face;
    // Level 3 of an 8 x 8 face is a single pixel, hence 4 bytes.
    Bytes pixels(kSize * kSize * 4), smallest(4);
    glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(pixels, Bytes(kSize * kSize * 4, static_cast<uint8_t>(40 * face + 10))) << face;
    // The driver's mipmaps of a flat face are flat.
    glGetTexImage(target, 3, GL_RGBA, GL_UNSIGNED_BYTE, smallest.data());
    EXPECT_EQ(smallest, Bytes(4, static_cast<uint8_t>(40 * face + 10))) << face;
  }
  EXPECT_FALSE(cube->GetTexImage(0, nullptr, 0));
  EXPECT_TRUE(log_.contains("[IGLTexture::GetTexImage] Not 1D or 2D texture.\n"));
}

TEST_F(GLTextureFileTest, KeptPixelsFailuresAndTheLoaderStates) {
  const Bytes rgba = quarters();
  writeFile("/tex/kept.tga", WriteTga(rgba, kSize, kSize));
  AutoRef<IGLTexture> kept = gl(loadFile("kept", "/tex/kept.tga", TEXTURE_KEEP_IN_MEMORY));
  EXPECT_EQ(kept->getState(), uint32_t{orvix::kernel::RES_STATE_ON_DEVICE});
  // With the keep flag the loader still ends in its on-device state, but no upload has taken
  // place: the state alone does not tell that OpenGL has the pixels.
  EXPECT_FALSE(kept->IsUploaded());
  int format = -1, width = 0, height = 0;
  void* pixels = nullptr;
  ASSERT_TRUE(kept->GetPixelFromSource(&format, &width, &height, &pixels));
  EXPECT_EQ(format, 0);
  EXPECT_EQ(Bytes(static_cast<uint8_t*>(pixels), static_cast<uint8_t*>(pixels) + 256), rgba);

  AutoRef<IGLTexture> other = gl(loadFile("other", "/tex/kept.tga"));
  // The same file under another name is a separate texture, here without the keep flag. The call
  // must also reset the pointer, which still holds the kept texture's pixels from the call above.
  EXPECT_FALSE(other->GetPixelFromSource(&format, &width, &height, &pixels));
  EXPECT_EQ(pixels, nullptr);
  EXPECT_TRUE(log_.contains("IGLTexture:GetPixelFromSource,Image Data is NULL\n"));

  // 64 equal bytes are no PNG, so this load fails in decoding, while the next one fails because
  // the file does not exist.
  writeFile("/tex/bad.png", Bytes(64, 0x42));
  AutoRef<IGLTexture> bad = gl(loadFile("bad", "/tex/bad.png"));
  EXPECT_EQ(bad->getState(), uint32_t{orvix::kernel::RES_STATE_FAILED});
  EXPECT_FALSE(bad->IsUploaded());
  AutoRef<IGLTexture> missing = gl(loadFile("missing", "/tex/none.png"));
  EXPECT_EQ(missing->getState(), uint32_t{orvix::kernel::RES_STATE_FAILED});
  EXPECT_TRUE(log_.contains("LoadTexture(missing) load /tex/none.png failed.\r\n"));
}

// The main thread asks for a file texture while the render thread holds the
// context: the texture is made there without an OpenGL name, and the upload
// on the context's thread makes the name and fills it.
TEST_F(GLTextureFileTest, AFileTextureAskedForWithoutTheContextUploadsWhereTheContextIs) {
  const Bytes rgba = quarters();
  writeFile("/tex/away.tga", WriteTga(rgba, kSize, kSize));
  orvix::kernel::ResLoader::instance().setAsyncLoad(true);
  // From here until makeCurrent this thread may make no GL calls, so the texture can only be
  // registered and its upload must wait.
  ASSERT_TRUE(context_->releaseCurrent());
  AutoRef<IGLTexture> texture = gl(loadFile("away", "/tex/away.tga", TEXTURE_NOMIPMAP));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetGLName(), 0u);
  ASSERT_TRUE(context_->makeCurrent());
  // Bound before its upload: nothing to bind yet, and no fault.
  manager_->BindTexture(texture.get());
  manager_->BindTexture(texture.get());
  EXPECT_FALSE(log_.contains("[IGLTextureManager::BindTexture] Invalid texture"));
  manager_->BindTexture(nullptr);
  // Waits only after the context is current again, since the upload needs it; the name is 0 before
  // this and set afterwards.
  ASSERT_TRUE(texture->waitLoaded());
  // The finished request lets go of the texture before the manager goes.
  orvix::kernel::ResLoader::instance().collectFinished();
  EXPECT_NE(texture->GetGLName(), 0u);
  EXPECT_FALSE(log_.contains("Invalid texture id"));
  expectNear(drawn(texture.get()), rgba, 0, "away", false);
  // Asked for again without the context: the same texture, no new name.
  ASSERT_TRUE(context_->releaseCurrent());
  const uint32_t name = texture->GetGLName();
  // The flags differ from the first request, yet the name alone finds the existing texture, and
  // its GL name is unchanged.
  AutoRef<ITexture> again = manager_->LoadTextureFile("away", "/tex/away.tga", 0, 7);
  ASSERT_TRUE(context_->makeCurrent());
  EXPECT_EQ(again.get(), texture.get());
  EXPECT_EQ(texture->GetGLName(), name);
}

TEST_F(GLTextureFileTest, TheTextureLevelDropsTopLevelsOfFileTextures) {
  writeFile("/tex/lod.tga", WriteTga(quarters(), kSize, kSize));
  AutoRef<IGLTexture> texture = gl(loadFile("lod", "/tex/lod.tga"));
  // Reads GL's own state with a plain bind, so the check does not depend on what the manager
  // remembers.
  auto baseLevel = [&] {
    GLint level = -1;
    glBindTexture(GL_TEXTURE_2D, texture->GetGLName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &level);
    return level;
  };
  EXPECT_EQ(baseLevel(), 0);
  // The level reaches textures that are already loaded, not only those loaded later.
  manager_->SetTextureLOD(2);
  EXPECT_EQ(baseLevel(), 2);
  manager_->SetTextureLOD(10);
  // The 8 x 8 chain has levels 0 to 3, so 10 is held to 3; a base level beyond the chain would
  // leave nothing to sample.
  EXPECT_EQ(baseLevel(), 3);  // the last level of 8 x 8
  // Loaded while the level is set: at once.
  AutoRef<IGLTexture> later = gl(loadFile("later", "/tex/lod.tga"));
  GLint level = -1;
  glBindTexture(GL_TEXTURE_2D, later->GetGLName());
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &level);
  EXPECT_EQ(level, 3);
  manager_->SetTextureLOD(0);
}

TEST_F(GLTextureFileTest, ColourModulatedCopyMatchesTheModulation) {
  const Bytes rgba = quarters();
  AutoRef<IGLTexture> source =
      gl(manager_->AllocateTexture(rgba.data(), kSize, kSize, 0, 0, TEXTURE_NOMIPMAP, "source"));
  AutoRef<IGLTexture> target =
      gl(manager_->AllocateTexture(nullptr, kSize, kSize, 0, 0, TEXTURE_NOMIPMAP, "target"));
  const float colour[4] = {0.5f, 1.0f, 0.25f, 1.0f};
  const orvix::basic::GlTextureApi api = manager_->RegionCopyApi();
  // The target was allocated without pixels, so what is read back from it can only come from this
  // copy. Source and destination both start at 0, 0 and the whole image is copied.
  ASSERT_TRUE(orvix::basic::UpdateTexImageColorGL(api, target->GetGLName(), source->GetGLName(), 0,
                                                  0, 0, kSize, kSize, 0, 0, colour[0], colour[1],
                                                  colour[2], colour[3], 0));
  // The prediction: the work pixels (blue first) modulated the same way.
  Bytes work = swapRedBlue(rgba, 4);
  orvix::basic::ModulateColor(work.data(), kSize, kSize, colour, 0);
  // The comparison is exact, so the GL path must round just as the pixel routine does. The
  // prediction is turned back to red first before comparing.
  EXPECT_EQ(readBack(target.get()), swapRedBlue(work, 4));
}

TEST_F(GLTextureFileTest, ADDSTextureScriptLoadsItsFileFlat) {
  writeFile("/tex/s.dds", DXTFile("DXT1", swapRedBlue(quarters(), 4), kSize, kSize));
  RecordingDevice device;
  // The script reader gets only a device, so the device is pointed at the fixture's manager to let
  // the texture be made and found there.
  device.textures = manager_.get();
  AutoRef<IGLTexture> texture = gl(ReadTextureScript(
      &device, "!!Q5TEX Texture \"scripted\" { type = TEXDDS file = \"/tex/s.dds\" }", nullptr));
  ASSERT_TRUE(texture);
  // The type in the script names a file format and not a shape, so the result has to be an
  // ordinary 2D texture.
  EXPECT_EQ(texture->GetGLTarget(), uint32_t{GL_TEXTURE_2D});
  EXPECT_EQ(texture->getState(), uint32_t{orvix::kernel::RES_STATE_ON_DEVICE});
  expectNear(drawn(texture.get()), quarters(), 8, "scripted", false);
}

// 16-bit DDS pixels keep their colours.
TEST_F(GLTextureFileTest, SixteenBitDDSColours) {
  struct Case {
    bool alpha;
    uint16_t pixel;
    uint8_t rgb[3];
  } cases[] = {
      {true, 0xFC00, {255, 0, 0}},   // opaque red, A1R5G5B5
      {true, 0x83E0, {0, 255, 0}},   // opaque green
      {false, 0xF800, {255, 0, 0}},  // red, R5G6B5
      {false, 0x001F, {0, 0, 255}},  // blue
  };
  int n = 0;
  for (const Case& c : cases) {
    Bytes file = DDSHeader(DDSRGB(4, 4, 16, c.alpha));
    for (int i = 0; i < 16; ++i) {
      // Low byte first, as the file stores it: 0xFC00 becomes 00 FC. Read the wrong way round it
      // would be 0x00FC, which is mostly blue with no red, so these colours do reveal a byte swap.
      file.push_back(static_cast<uint8_t>(c.pixel & 0xFF));
      file.push_back(static_cast<uint8_t>(c.pixel >> 8));
    }
    // A new name for each case, since a repeated one could return the texture of the case before.
    const std::string name = "sixteen" + std::to_string(n++);
    AutoRef<IGLTexture> texture = gl(manager_->AllocateTexture(
        file.data(), static_cast<int>(file.size()), 0, 0, -1, TEXTURE_DDS, name.c_str()));
    ASSERT_TRUE(texture);
    const Bytes pixels = readBack(texture.get());
    // The 16 pixels are equal, so the first one stands for all. Full 5-bit and 6-bit channels must
    // widen to exactly 255.
    EXPECT_EQ(pixels[0], c.rgb[0]) << name;
    EXPECT_EQ(pixels[1], c.rgb[1]) << name;
    EXPECT_EQ(pixels[2], c.rgb[2]) << name;
  }
}

}  // namespace
}  // namespace orvix::test
