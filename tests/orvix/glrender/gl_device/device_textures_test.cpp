// Textures on the OpenGL device: creation and lookup through its texture
// manager, image files, loading by file name (GetOrCreateTexture) with a
// screen check, the texture level, the resource update, sampler state, the
// deferred layer switch the manager shares with the device, rendering into
// a texture, and the names of textures dropped on a thread without the
// context.
#include <GL/gl.h>

#include <cctype>
#include <latch>
#include <thread>

#include "device_texture_fixture.h"
#include "orvix/basic/image_codec.h"
#include "orvix/basic/image_fixtures.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/texture/dds_fixture.h"
#include "orvix/glrender/texture_lookup.h"
#include "platform/window/video.h"

namespace orvix::test {
namespace {

// An 8 x 8 RGBA image of flat 4 x 4 quarters: red, green (first row), blue,
// white (last row).
Bytes Quarters() {
  const uint8_t colours[4][4] = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  Bytes out(8 * 8 * 4);
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 8; ++x)
      for (int c = 0; c < 4; ++c) out[(y * 8 + x) * 4 + c] = colours[(y / 4) * 2 + x / 4][c];
  return out;
}

TEST_F(DeviceTextures, CreationAndLookupGoThroughTheManager) {
  const Bytes white = Solid(4, 4, {255, 255, 255, 255});
  AutoRef<ITexture> a = device->CreateTexture("a", white.data(), 4, 4, 0, 0, TEXTURE_2D);
  ASSERT_TRUE(a);
  EXPECT_EQ(device->FindTexture("a").get(), a.get());
  EXPECT_FALSE(device->FindTexture("A"));  // names are case-sensitive
  EXPECT_EQ(device->CreateTexture("a", white.data(), 4, 4, 0, 0, TEXTURE_2D).get(), a.get());
  EXPECT_TRUE(log.contains("[IGLTextureManager::AllocateTexture] Texture(a) already allocated.\n"));

  AutoRef<ITexture> unnamed = device->CreateTexture(nullptr, white.data(), 4, 4, 0, 0, TEXTURE_2D);
  ASSERT_TRUE(unnamed);
  EXPECT_EQ(std::string(unnamed->GetName()).rfind("$TMP", 0), 0u) << unnamed->GetName();

  // 3D textures: the name is checked first.
  const Bytes volume = Solid(4, 4 * 4, {9, 9, 9, 9});
  EXPECT_FALSE(device->Create3DTexture("a", volume.data(), 4, 4, 4, 0, false, false));
  EXPECT_TRUE(log.contains("[IGLDevice::Create3DTexture] Texture already exists.\n"));
  AutoRef<ITexture> v = device->Create3DTexture("v", volume.data(), 4, 4, 4, 0, false, false);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->GetTypeFlags(), TEXTURE_3D | TEXTURE_NOMIPMAP);

  // The destroy news removes only a texture nobody holds.
  EXPECT_FALSE(device->OnTextureDestroyed(a.get()));
  a = nullptr;
  EXPECT_FALSE(device->FindTexture("a"));

  // A freed texture waits in the dirty set until the unused ones are freed.
  AutoRef<ITexture> f = device->CreateTexture("f", white.data(), 4, 4, 0, 0, TEXTURE_2D);
  device->FreeTexture(f.get());
  EXPECT_EQ(device->Textures()->GetDirtyCount(), 1u);
  f = nullptr;
  EXPECT_TRUE(device->FindTexture("f"));
  device->FreeUnusedTextures();
  EXPECT_FALSE(device->FindTexture("f"));
}

// The main thread drops textures while another thread (the render
// thread) holds the context: a delete made there would reach no context and
// leave the names allocated, so they wait for the context's thread, which
// deletes them when its next frame starts.
TEST_F(DeviceTextures, TexturesDroppedWithoutTheContextGoAtTheContextsNextFrame) {
  device->SetWindow(&window());
  const Bytes white = Solid(4, 4, {255, 255, 255, 255});
  AutoRef<ITexture> plain = device->CreateTexture("plain", white.data(), 4, 4, 0, 0, TEXTURE_2D);
  AutoRef<ITexture> target = device->CreateTexture(
      "target", nullptr, 16, 16, 0, 0, TEXTURE_2D | TEXTURE_RENDERTARGET | TEXTURE_NOMIPMAP);
  ASSERT_TRUE(plain && target);
  // Drawn into once, so that it has its framebuffer too.
  ASSERT_TRUE(device->SetRenderTarget(target.get()));
  ASSERT_TRUE(device->SetRenderTarget(nullptr));
  const uint32_t names[2] = {dynamic_cast<IGLTexture*>(plain.get())->GetGLName(),
                             dynamic_cast<IGLTexture*>(target.get())->GetGLName()};
  for (uint32_t name : names) ASSERT_TRUE(name != 0 && glIsTexture(name)) << name;

  window().ReleaseContext();
  plain = nullptr;
  target = nullptr;
  EXPECT_EQ(device->Textures()->DeferredCount(), 2u);
  bool keptUntilTheFrame = true, goneAfterIt = true;
  std::thread render([&] {
    window().AcquireContext();
    for (uint32_t name : names) keptUntilTheFrame &= glIsTexture(name) == GL_TRUE;
    device->BeginFrame();
    for (uint32_t name : names) goneAfterIt &= glIsTexture(name) == GL_FALSE;
    device->EndFrame();
    window().ReleaseContext();
    platform::window::endThread();  // the window layer's thread state
  });
  render.join();
  window().AcquireContext();
  EXPECT_TRUE(keptUntilTheFrame);
  EXPECT_TRUE(goneAfterIt);
  EXPECT_EQ(device->Textures()->DeferredCount(), 0u);

  // On the context's thread a dropped texture goes at once.
  AutoRef<ITexture> again = device->CreateTexture("again", white.data(), 4, 4, 0, 0, TEXTURE_2D);
  const uint32_t name = dynamic_cast<IGLTexture*>(again.get())->GetGLName();
  again = nullptr;
  EXPECT_EQ(device->Textures()->DeferredCount(), 0u);
  EXPECT_FALSE(glIsTexture(name));
  device->SetWindow(nullptr);
}

// The main thread drops the last reference of a texture that the layer
// table names while the render thread binds another on that layer: the
// two start at one latch. The dropped texture is handed to the context's
// thread, whose next frame start destroys it, so the table and the
// texture's names are only ever touched there.
TEST_F(DeviceTextures, ATextureDroppedBesideABindDiesOnTheContextsThread) {
  device->SetWindow(&window());
  const Bytes white = Solid(4, 4, {255, 255, 255, 255});
  AutoRef<ITexture> dropped =
      device->CreateTexture("dropped", white.data(), 4, 4, 0, 0, TEXTURE_2D);
  AutoRef<ITexture> drawn = device->CreateTexture("drawn", white.data(), 4, 4, 0, 0, TEXTURE_2D);
  ASSERT_TRUE(dropped && drawn);
  IGLTextureManager* textures = device->Textures();
  textures->ActivateTextureLayer(0);
  textures->BindTexture(dropped.get());
  ASSERT_EQ(textures->BoundOnLayer(0), dropped.get());
  const uint32_t name = dynamic_cast<IGLTexture*>(dropped.get())->GetGLName();
  window().ReleaseContext();
  std::latch start(2), droppedNow(2);
  bool aliveAtTheFrame = false, goneAfterIt = false;
  std::thread render([&] {
    window().AcquireContext();
    start.arrive_and_wait();
    textures->BindTexture(drawn.get());
    droppedNow.arrive_and_wait();
    aliveAtTheFrame = glIsTexture(name) == GL_TRUE;
    device->BeginFrame();
    goneAfterIt = glIsTexture(name) == GL_FALSE;
    device->EndFrame();
    window().ReleaseContext();
    platform::window::endThread();
  });
  start.arrive_and_wait();
  dropped = nullptr;
  EXPECT_EQ(textures->DeferredCount(), 1u);
  EXPECT_TRUE(device->FindTexture("dropped"));  // alive until the context's thread drops it
  droppedNow.arrive_and_wait();
  render.join();
  window().AcquireContext();
  EXPECT_TRUE(aliveAtTheFrame);
  EXPECT_TRUE(goneAfterIt);
  EXPECT_EQ(textures->DeferredCount(), 0u);
  EXPECT_FALSE(device->FindTexture("dropped"));
  EXPECT_EQ(textures->BoundOnLayer(0), drawn.get());
  device->SetWindow(nullptr);
}

uint32_t g_nowMs = 0;
uint32_t TestClock() { return g_nowMs; }

TEST_F(DeviceTextures, TheResourceUpdateReleasesExpiredTextures) {
  SetTextureClock(&TestClock);
  g_nowMs = 1000;
  const Bytes white = Solid(4, 4, {255, 255, 255, 255});
  AutoRef<ITexture> kept = device->CreateTexture("kept", white.data(), 4, 4, 0, 0, TEXTURE_2D);
  device->FreeTexture(kept.get());
  kept = nullptr;
  g_nowMs += 9000;  // within the 10 s keep time
  device->UpdateResources();
  EXPECT_TRUE(device->FindTexture("kept"));
  g_nowMs += 2000;
  device->UpdateResources();
  EXPECT_FALSE(device->FindTexture("kept"));
  SetTextureClock(nullptr);
}

TEST_F(DeviceTextures, DDSDataIsReadUpToItsByteSize) {
  const Bytes bgra = Solid(8, 8, {0, 0, 255, 255});
  const Bytes file = DXTFile("DXT1", bgra, 8, 8);
  AutoRef<ITexture> dds = device->CreateDDSTexture("d", file.data(), file.size());
  ASSERT_TRUE(dds);
  EXPECT_EQ(dds->GetWidth(), 8u);
  EXPECT_EQ(dds->GetHeight(), 8u);
  // Found by name the second time, whatever the data.
  EXPECT_EQ(device->CreateDDSTexture("d", nullptr, 0).get(), dds.get());
  // The size, not the header, bounds the read: data that ends inside the
  // first level sits in a buffer of exactly that size (the sanitizer sees any
  // read past it) and gives storage only; data shorter than a header is
  // refused.
  const Bytes cut(file.begin(), file.begin() + 128 + 16);
  EXPECT_TRUE(device->CreateDDSTexture("cut", cut.data(), cut.size()));
  EXPECT_FALSE(device->CreateDDSTexture("short", file.data(), 100));
  EXPECT_TRUE(log.contains("DDS data of short refused."));
  EXPECT_FALSE(device->FindTexture("short"));
}

TEST_F(DeviceTextures, ImageFilesBecomeTextures) {
  using orvix::basic::IMAGE_BMP;
  writeFile("/tex/row.bmp", WriteBmp(Solid(4, 1, {10, 20, 30}), 4, 1));
  writeFile("/tex/flat.bmp", WriteBmp(Solid(4, 4, {40, 50, 60}), 4, 4));

  AutoRef<ITexture> row =
      device->Create1DTexture("row", "/tex/row.bmp", IMAGE_BMP, false, false, true);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->GetTypeFlags(), TEXTURE_1D);
  EXPECT_EQ(row->GetWidth(), 4u);
  EXPECT_FALSE(device->Create1DTexture("tall", "/tex/flat.bmp", IMAGE_BMP, false, false, true));
  EXPECT_TRUE(log.contains("[IGLDevice::Create1DTexture] Image height must be 1.\n"));

  AutoRef<ITexture> flat =
      device->Create2DTexture("flat", "/tex/flat.bmp", IMAGE_BMP, true, false, false, false);
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->GetTypeFlags(), TEXTURE_2D | TEXTURE_NOMIPMAP | TEXTURE_RENDERTARGET);
  EXPECT_EQ(flat->GetFormat(), orvix::basic::PF_RGB8);  // no alpha in the file
  Bytes texels(4 * 4 * 4);
  ASSERT_TRUE(flat->GetTexImage(0, texels.data(), 0));
  EXPECT_EQ(Bytes(texels.begin(), texels.begin() + 4), (Bytes{40, 50, 60, 255}));
  EXPECT_EQ(
      device->Create2DTexture("flat", "/tex/row.bmp", IMAGE_BMP, false, false, false, true).get(),
      flat.get());
  EXPECT_TRUE(log.contains("[IGLDevice::Create2DTexture] Texture flat already exists.\n"));
  EXPECT_FALSE(
      device->Create2DTexture("none", "/tex/none.bmp", IMAGE_BMP, false, false, false, true));
  EXPECT_TRUE(log.contains("[IGLDevice::Create2DTexture] Couldn't load image /tex/none.bmp.\n"));

  const char* six[6] = {"/tex/flat.bmp", "/tex/flat.bmp", "/tex/flat.bmp",
                        "/tex/flat.bmp", "/tex/flat.bmp", "/tex/flat.bmp"};
  const int types[6] = {IMAGE_BMP, IMAGE_BMP, IMAGE_BMP, IMAGE_BMP, IMAGE_BMP, IMAGE_BMP};
  AutoRef<ITexture> cube = device->CreateCubeMap("cube", six, types, false, false, false, false);
  ASSERT_TRUE(cube);
  EXPECT_EQ(cube->GetTypeFlags(), TEXTURE_CUBEMAP | TEXTURE_NOMIPMAP);
  EXPECT_EQ(cube->GetFormat(), orvix::basic::PF_RGBA8);  // faces always take alpha
  six[3] = "/tex/row.bmp";
  EXPECT_FALSE(device->CreateCubeMap("odd", six, types, false, false, false, false));
  EXPECT_TRUE(
      log.contains("[IGLDevice::CreateCubeMap] Cube Map textures must have the same size.\n"));
  EXPECT_FALSE(device->FindTexture("odd"));
}

TEST_F(DeviceTextures, GetOrCreateTextureLoadsAFileByNameAndItDraws) {
  writeFile("/tex/stone.tga", WriteTga(Quarters(), 8, 8));
  AutoRef<ITexture> stone = GetOrCreateTexture(device.get(), "/tex/Stone.TGA", 0, -1, 7);
  ASSERT_TRUE(stone);
  EXPECT_STREQ(stone->GetName(), "/tex/stone.tga");
  EXPECT_TRUE(stone->checkLoaded());
  EXPECT_EQ(stone->GetWidth(), 8u);
  EXPECT_EQ(stone->GetTypeFlags() & (TEXTURE_1D | TEXTURE_2D | TEXTURE_3D), TEXTURE_2D);
  EXPECT_EQ(GetOrCreateTexture(device.get(), "/TEX/stone.tga", 0, -1, 7).get(), stone.get());

  device->SetClearColor(0, 0, 0, 1);
  device->Clear(true, false, false);
  drawTextured(stone.get());
  const struct {
    int x, y;
    Rgba colour;
  } expected[] = {{8, 8, {255, 0, 0, 255}},
                  {56, 8, {0, 255, 0, 255}},
                  {8, 56, {0, 0, 255, 255}},
                  {56, 56, {255, 255, 255, 255}}};
  for (const auto& e : expected) EXPECT_TRUE(near(pixel(e.x, e.y), e.colour)) << e.x << "," << e.y;

  // A name without a file loads nothing.
  EXPECT_FALSE(device->LoadTextureFile("x", nullptr, 0, -1, 0));
}

TEST_F(DeviceTextures, TheTextureLevelReachesFileTextures) {
  writeFile("/tex/lod.tga", WriteTga(Quarters(), 8, 8));
  AutoRef<ITexture> texture = device->LoadTextureFile("lod", "/tex/lod.tga", 0, -1, 0);
  ASSERT_TRUE(texture);
  EXPECT_EQ(parameter(texture.get(), GL_TEXTURE_BASE_LEVEL), 0);
  device->SetTextureLOD(2);
  EXPECT_EQ(device->Textures()->GetTextureLOD(), 2);
  EXPECT_EQ(parameter(texture.get(), GL_TEXTURE_BASE_LEVEL), 2);
  device->SetTextureLOD(0);
  EXPECT_EQ(parameter(texture.get(), GL_TEXTURE_BASE_LEVEL), 0);
}

TEST_F(DeviceTextures, CreateTextureExDescribesATwoDimensionalFileTexture) {
  const struct {
    uint32_t flags;
    uint32_t typeFlags;
  } cases[] = {
      {0, TEXTURE_2D},
      {TEXTURE_NOMIPMAP, TEXTURE_2D | TEXTURE_NOMIPMAP},
      {TEXTURE_COMPRESSED | TEXTURE_RENDERTARGET, TEXTURE_2D | TEXTURE_COMPRESSED},
      {TEXTURE_NORMALMAP | TEXTURE_NOMIPMAP, TEXTURE_2D | TEXTURE_NORMALMAP | TEXTURE_NOMIPMAP},
  };
  int index = 0;
  for (const auto& c : cases) {
    const std::string file = "/tex/Ex" + std::to_string(index++) + ".tga";
    writeFile(file, WriteTga(Quarters(), 8, 8));
    AutoRef<ITexture> texture = device->CreateTextureEx("ignored", file.c_str(), c.flags, -1);
    ASSERT_TRUE(texture) << file;
    // Named after the file's full path in lower case.
    std::string lower = file;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(texture->GetName(), lower);
    EXPECT_EQ(texture->GetTypeFlags(), c.typeFlags) << file;
  }
}

TEST_F(DeviceTextures, FiltersWrappingAndBindingReachTheTexture) {
  const Bytes white = Solid(4, 4, {255, 255, 255, 255});
  AutoRef<ITexture> t = device->CreateTexture("t", white.data(), 4, 4, 0, 0, TEXTURE_2D);
  ASSERT_TRUE(t);
  device->SetStateChanged(false);
  device->SetTextureFilter(t.get(), 0, FILTER_NEAREST, true);
  EXPECT_TRUE(device->HasStateChanged());
  EXPECT_EQ(parameter(t.get(), GL_TEXTURE_MIN_FILTER), GL_NEAREST);
  device->SetTextureWrapping(t.get(), 1, WRAP_CLAMP_TO_EDGE, false);
  EXPECT_EQ(parameter(t.get(), GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
  device->SetStateChanged(false);
  device->SetTextureWrapping(t.get(), 3, WRAP_REPEAT, true);
  EXPECT_TRUE(log.contains("[IGLTextureManager::SetTextureWrapping] Invalid arguments:"));
  EXPECT_TRUE(device->HasStateChanged());

  device->ActivateTextureLayer(0);
  device->BindTexture(t.get());
  EXPECT_EQ(device->GetBoundTexture(0).get(), t.get());
  EXPECT_FALSE(device->GetBoundTexture(1));
}

std::vector<GLenum> g_switches;
void (*g_realActiveTexture)(GLenum) = nullptr;
void CountingActiveTexture(GLenum unit) {
  g_switches.push_back(unit);
  g_realActiveTexture(unit);
}

TEST_F(DeviceTextures, TheManagerSwitchesLayersThroughTheDevice) {
  ASSERT_GE(GetRenderConfig()->textureUnits, 2u);
  // A device whose entry point (and its manager's) counts the switches.
  device.reset();
  GLCapabilities& caps = *GetGLCapabilities();
  g_realActiveTexture = reinterpret_cast<void (*)(GLenum)>(caps.entryPoint("glActiveTextureARB"));
  ASSERT_NE(g_realActiveTexture, nullptr);
  caps.setEntryPoint("glActiveTextureARB", reinterpret_cast<void*>(&CountingActiveTexture));
  device = std::make_unique<IGLDevice>();
  const Bytes white = Solid(4, 4, {255, 255, 255, 255});
  AutoRef<ITexture> t = device->CreateTexture("t", white.data(), 4, 4, 0, 0, TEXTURE_2D);
  g_switches.clear();

  // Asking costs nothing; the bind makes the one switch it needs.
  device->ActivateTextureLayer(1);
  device->ActivateTextureLayer(2);
  device->ActivateTextureLayer(1);
  EXPECT_TRUE(g_switches.empty());
  EXPECT_EQ(device->GetActiveTextureLayer(), 1);
  device->BindTexture(t.get());
  EXPECT_EQ(g_switches, std::vector<GLenum>{GL_TEXTURE1});
  GLint active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  EXPECT_EQ(active, GL_TEXTURE1);
  EXPECT_EQ(device->GetBoundTexture(1).get(), t.get());
  EXPECT_FALSE(device->GetBoundTexture(0));

  // The device's own work on the layer finds it active.
  device->EnableTexture(kTexture2D, true);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  device->EnableTexture(kTexture2D, false);
  EXPECT_EQ(g_switches.size(), 1u);

  device->ActivateTextureLayer(0);
  device->BindTexture(t.get());
  EXPECT_EQ(g_switches, (std::vector<GLenum>{GL_TEXTURE1, GL_TEXTURE0}));
  EXPECT_EQ(device->GetBoundTexture(0).get(), t.get());
  t = nullptr;
  device.reset();
  caps.setEntryPoint("glActiveTextureARB", reinterpret_cast<void*>(g_realActiveTexture));
}

TEST_F(DeviceTextures, RenderTargetsTakeWhatWasDrawnIntoThem) {
  AutoRef<ITexture> target = device->CreateTexture(
      "target", nullptr, kSize, kSize, 0, 0, TEXTURE_2D | TEXTURE_RENDERTARGET | TEXTURE_NOMIPMAP);
  ASSERT_TRUE(target);
  ASSERT_TRUE(device->SetRenderTarget(target.get()));
  EXPECT_EQ(device->GetRenderTarget().get(), target.get());
  device->SetClearColor(0, 1, 0, 1);
  device->Clear(true, false, false);
  // The left half red.
  device->SetStreamSource(quad(-1, -1, 0, 1, 0, 0xFF0000FFu), 0);
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  ASSERT_TRUE(device->SetRenderTarget(nullptr));
  EXPECT_FALSE(device->GetRenderTarget());

  Bytes texels(kSize * kSize * 4);
  ASSERT_TRUE(target->GetTexImage(0, texels.data(), 0));
  auto texel = [&](int x, int y) {
    const uint8_t* p = &texels[(y * kSize + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(near(texel(8, 32), {255, 0, 0, 255}));
  EXPECT_TRUE(near(texel(56, 32), {0, 255, 0, 255}));

  // Drawn on the window again, it shows the same.
  device->SetClearColor(0, 0, 0, 1);
  device->Clear(true, false, false);
  device->SetStreamSource(nullptr, 0xFFFFFFFFu);
  drawTextured(target.get());
  EXPECT_TRUE(near(pixel(8, 32), {255, 0, 0, 255}));
  EXPECT_TRUE(near(pixel(56, 32), {0, 255, 0, 255}));
}

}  // namespace
}  // namespace orvix::test
