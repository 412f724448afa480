// Direct3D 9 textures and their manager on the recording fake: the format
// tables, in-memory textures of each memory kind through uploads, device
// events and read-back, the manager's stage and sampler caches, saving,
// and cube faces from three-byte sources.
#include <gtest/gtest.h>

#include <filesystem>

#include "d3d9_device_fixture.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/temp_dir.h"
#include "texture/d3d9_formats.h"
#include "texture/d3d9_texture.h"
#include "texture/d3d9_texture_manager.h"

namespace {

using namespace orvix::glrender;
using orvix::test::d3d9::D3D9DeviceOnFake;
using orvix::test::d3d9::FakeTextureLevelBytes;

// The kernel's factory makes and destroys the textures.
struct KernelForD3D9Textures {
  KernelForD3D9Textures() {
    q5Kernel_GetKernelServer()->Initialize();
    RegisterRenderClasses();
  }
};

struct D3D9TextureSetup : KernelForD3D9Textures, D3D9DeviceOnFake {};

ID3D9Texture* AsD3D9Texture(const AutoRef<ITexture>& texture) {
  return dynamic_cast<ID3D9Texture*>(texture.get());
}

TEST(D3D9Textures, FormatTablesRoundTrip) {
  orvix::test::CaptureAppender log;
  const std::vector<std::pair<int32_t, D3DFORMAT>> pairs = {
      {0, D3DFMT_A8R8G8B8}, {5, D3DFMT_X8R8G8B8}, {8, D3DFMT_R8G8B8}, {14, D3DFMT_A4R4G4B4},
      {22, D3DFMT_R5G6B5},  {23, D3DFMT_A8},      {24, D3DFMT_L8},    {25, D3DFMT_A8L8},
      {30, D3DFMT_DXT1},    {32, D3DFMT_DXT3},    {34, D3DFMT_DXT5},  {-1, D3DFMT_UNKNOWN}};
  for (const auto& [engine, d3d] : pairs) {
    EXPECT_EQ(GetD3DFormat(engine), d3d) << engine;
    EXPECT_EQ(GetOrvixFormat(d3d), engine) << engine;
  }
  EXPECT_EQ(GetD3DFormat(3), D3DFMT_UNKNOWN);
  EXPECT_TRUE(
      log.contains("ID3D9TextureManager::GetD3DFormat,Unsupported Texture Format : 0x00000003"));
  EXPECT_EQ(GetD3DFormatBytesPerPixel(D3DFMT_DXT1), 0u);
  EXPECT_EQ(GetD3DFormatBytesPerPixel(D3DFMT_R8G8B8), 3u);
  EXPECT_EQ(GetD3DFormatBytesPerPixel(D3DFMT_R16F), 2u);
}

TEST(D3D9Textures, InMemoryTextureTakesItsPixelsThroughPaddedRows) {
  D3D9TextureSetup setup;
  std::vector<uint8_t> pixels(8 * 4 * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i);
  AutoRef<ITexture> texture =
      setup.device->CreateTexture(nullptr, pixels.data(), 8, 4, 1, 0, TEXTURE_NOMIPMAP);
  ASSERT_NE(texture.get(), nullptr);
  EXPECT_EQ(std::string(texture->GetName()).rfind("$TMP", 0), 0u);
  EXPECT_EQ(setup.device->FindTexture(texture->GetName()).get(), texture.get());
  EXPECT_EQ(FakeTextureLevelBytes(AsD3D9Texture(texture)->GetD3DTexture(), 0), pixels);
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

TEST(D3D9Textures, CompressedFlagMakesDxt3FilledByTheEncoder) {
  D3D9TextureSetup setup;
  std::vector<uint8_t> pixels(8 * 8 * 4, 0x80);
  AutoRef<ITexture> texture =
      setup.device->CreateTexture("packed", pixels.data(), 8, 8, 1, 0, TEXTURE_COMPRESSED);
  ID3D9Texture* d3d = AsD3D9Texture(texture);
  ASSERT_NE(d3d, nullptr);
  EXPECT_EQ(d3d->GetD3DFormat(), D3DFMT_DXT3);
  EXPECT_EQ(texture->GetFormat(), 32);
  const std::vector<uint8_t> blocks = FakeTextureLevelBytes(d3d->GetD3DTexture(), 0);
  ASSERT_EQ(blocks.size(), 4u * 16u);
  EXPECT_EQ(blocks[0], 0x88);  // alpha 0x80 >> 4 in both nibbles
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

// Failed locks and sources the conversion cannot read are failures.
TEST(D3D9Textures, FailedUpdatesReportFailure) {
  D3D9TextureSetup setup;
  std::vector<uint8_t> pixels(4 * 4 * 4, 1);
  AutoRef<ITexture> argb = setup.device->CreateTexture("argb", nullptr, 4, 4, 1, 0, 0);
  setup.session.fake.FailNext("LockRect", D3DERR_INVALIDCALL);
  EXPECT_FALSE(argb->UpdateTexImage(pixels.data(), 0, 0, 0, 4, 4, 0, 0));
  EXPECT_TRUE(setup.log.contains("Lock (0,0,4,4) failed."));
  EXPECT_FALSE(argb->UpdateTexImage(pixels.data(), 0, 0, 0, 4, 4, 0, 24));  // L8 data
  AutoRef<ITexture> r565 = setup.device->CreateTexture("r565", nullptr, 4, 4, 1, 22, 0);
  EXPECT_FALSE(r565->UpdateTexImage(pixels.data(), 0, 0, 0, 4, 4, 0, 0));
  EXPECT_TRUE(argb->UpdateTexImage(pixels.data(), 0, 0, 0, 4, 4, 0, 0));
  EXPECT_FALSE(argb->UpdateTexImage(pixels.data(), 2, 2, 0, 4, 4, 0, 0));  // past the texture
}

// A colour copy reports what its first level's region copy did: a source
// level smaller than the rectangle is refused and nothing is written; a
// copy whose smaller levels fall under the blocks' 4 texels succeeds.
TEST(D3D9Textures, ColourCopiesReportARefusedFirstLevel) {
  D3D9TextureSetup setup;
  std::vector<uint8_t> pixels(8 * 8 * 4, 0xC0);
  AutoRef<ITexture> source = setup.device->CreateTexture("source", pixels.data(), 8, 8, 1, 0,
                                                         TEXTURE_2D | TEXTURE_COMPRESSED);
  AutoRef<ITexture> target =
      setup.device->CreateTexture("target", nullptr, 8, 8, 1, 30, TEXTURE_2D);
  ASSERT_NE(AsD3D9Texture(source), nullptr);
  ASSERT_NE(AsD3D9Texture(target), nullptr);
  ASSERT_GE(AsD3D9Texture(source)->GetD3DTexture()->GetLevelCount(), 2u);
  const float tint[4] = {1.0f, 0.5f, 0.25f, 1.0f};
  const std::vector<uint8_t> before =
      FakeTextureLevelBytes(AsD3D9Texture(target)->GetD3DTexture(), 0);
  EXPECT_FALSE(target->UpdateTexImageColor(source.get(), 1, 0, 0, 8, 8, 0, 0, tint, 0));
  EXPECT_EQ(FakeTextureLevelBytes(AsD3D9Texture(target)->GetD3DTexture(), 0), before);
  EXPECT_TRUE(target->UpdateTexImageColor(source.get(), 1, 0, 0, 4, 4, 0, 0, tint, 1));
  EXPECT_TRUE(target->UpdateTexImageColor(source.get(), 0, 0, 0, 8, 8, 0, 0, tint, 0));
  EXPECT_NE(FakeTextureLevelBytes(AsD3D9Texture(target)->GetD3DTexture(), 0), before);
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

// A render target lives in the default pool: it goes before a reset and
// comes back after it; the device renders into it with its size.
TEST(D3D9Textures, RenderTargetFollowsResetsAndReadsBackInAnotherFormat) {
  D3D9TextureSetup setup;
  AutoRef<ITexture> target =
      setup.device->CreateTexture("target", nullptr, 16, 8, 1, 0, TEXTURE_RENDERTARGET);
  ID3D9Texture* d3d = AsD3D9Texture(target);
  ASSERT_NE(d3d->GetRenderTargetSurface(), nullptr);
  ASSERT_EQ(setup.resetDevice(), D3D_OK);
  ASSERT_NE(d3d->GetRenderTargetSurface(), nullptr);
  ASSERT_TRUE(setup.device->SetRenderTarget(target.get()));
  EXPECT_EQ(setup.device->DeviceViewport().Width, 16u);
  setup.device->BeginFrame();
  setup.session.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
  setup.device->EndFrame();
  std::vector<uint8_t> rgb(16 * 8 * 3);
  ASSERT_TRUE(target->GetTexImage(orvix::basic::PF_RGB8, rgb.data(), 0));
  EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}), (std::vector<int>{0x10, 0x20, 0x30}));
  EXPECT_TRUE(setup.device->SetRenderTarget(nullptr));
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

TEST(D3D9Textures, ManagerCachesStagesAndSamplers) {
  D3D9TextureSetup setup;
  AutoRef<ITexture> texture = setup.device->CreateTexture("bound", nullptr, 4, 4, 1, 0, 0);
  setup.session.fake.ClearCalls();
  setup.device->ActivateTextureLayer(8);
  EXPECT_TRUE(
      setup.log.contains("[ID3D9TextureManager::ActivateTextureLayer] Invalid texture layer: 8."));
  setup.device->ActivateTextureLayer(2);
  setup.device->BindTexture(texture.get());
  setup.device->BindTexture(texture.get());
  EXPECT_EQ(setup.callsOf("SetTexture").size(), 1u);
  EXPECT_EQ(setup.device->GetBoundTexture(2).get(), texture.get());
  setup.device->SetTextureWrapping(texture.get(), 1, static_cast<WrapMode>(4), false);
  setup.device->SetTextureWrapping(texture.get(), 1, static_cast<WrapMode>(4), false);
  EXPECT_EQ(setup.callsOf("SetSamplerState"),
            std::vector<std::string>{"SetSamplerState(2, " + std::to_string(D3DSAMP_ADDRESSV) +
                                     ", " + std::to_string(D3DTADDRESS_MIRROR) + ")"});
  setup.device->BindTexture(nullptr);
  EXPECT_EQ(setup.callsOf("SetTexture").back(), "SetTexture(2, null)");
}

// A texture whose Direct3D texture is gone binds the white texture.
TEST(D3D9Textures, TextureWithoutDirect3DTextureBindsWhite) {
  D3D9TextureSetup setup;
  AutoRef<ITexture> texture =
      setup.device->CreateTexture("dynamic", nullptr, 4, 4, 1, 0, TEXTURE_DYNAMIC);
  AsD3D9Texture(texture)->OnLostDevice();
  setup.session.fake.ClearCalls();
  EXPECT_TRUE(texture->Bind());
  const std::vector<std::string> sets = setup.callsOf("SetTexture");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_NE(sets[0], "SetTexture(0, null)");
}

// The path is the file system's: the file lands in the folder it resolves
// to, with ".dds" in place of its extension; a path that resolves to no
// folder (an operating-system path as given) writes nothing, and failures
// say so.
TEST(D3D9Textures, SaveToDiskFileWritesThroughTheFileSystemWithTheDDSExtension) {
  D3D9TextureSetup setup;
  orvix::test::TempDir folder;
  q5Kernel_CreateDirectory("/saved");
  ASSERT_TRUE(q5Kernel_MountVFS("/saved", orvix::kernel::VFS_TYPE_PHYSICS, folder.path().c_str()));
  AutoRef<ITexture> texture = setup.device->CreateTexture("saved", nullptr, 4, 4, 1, 0, 0);
  EXPECT_TRUE(texture->SaveToDiskFile("/saved/shot.png"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "shot.dds"));
  EXPECT_TRUE(texture->SaveToDiskFile("/saved/photo.jpeg"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "photo.dds"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "photo.jdds"));
  const std::string direct = (folder.path() / "direct.png").string();
  EXPECT_FALSE(texture->SaveToDiskFile(direct.c_str()));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "direct.dds"));
  EXPECT_TRUE(setup.log.contains("is in no folder of the file system"));
  EXPECT_FALSE(texture->SaveToDiskFile("/saved/no-such-dir/x.tga"));
  EXPECT_TRUE(setup.log.contains("[SaveToDiskFile]write"));
  AsD3D9Texture(texture)->OnDestroyDevice();
  EXPECT_FALSE(texture->SaveToDiskFile("/saved/shot.png"));
  EXPECT_TRUE(setup.log.contains("is empty"));
  EXPECT_TRUE(q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/saved"));
}

// Three-byte texels (red first) are widened with opaque alpha into the
// face's A8R8G8B8 (blue first in memory), reading no byte past the source
// rows (the source is exactly 4 x 4 x 3 bytes).
TEST(D3D9Textures, CubeFaceFromThreeByteTexelsIsWidened) {
  D3D9TextureSetup setup;
  AutoRef<ITexture> cube =
      setup.device->CreateTexture("cube", nullptr, 4, 4, 1, 0, TEXTURE_CUBEMAP | TEXTURE_NOMIPMAP);
  auto* d3d = dynamic_cast<ID3D9CubeTexture*>(cube.get());
  ASSERT_NE(d3d, nullptr);
  std::vector<uint8_t> rgb(4 * 4 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i + 1);
  cube->ActivateFace(2);
  ASSERT_TRUE(cube->LoadTexImage(rgb.data(), 4, 4, 1, 8));
  const std::vector<uint8_t> face = orvix::test::d3d9::FakeCubeLevelBytes(
      d3d->GetD3DCubeTexture(), D3DCUBEMAP_FACE_POSITIVE_Y, 0);
  ASSERT_EQ(face.size(), 64u);
  for (size_t pixel = 0; pixel < 16; ++pixel) {
    EXPECT_EQ(face[pixel * 4], rgb[pixel * 3 + 2]);
    EXPECT_EQ(face[pixel * 4 + 1], rgb[pixel * 3 + 1]);
    EXPECT_EQ(face[pixel * 4 + 2], rgb[pixel * 3]);
    EXPECT_EQ(face[pixel * 4 + 3], 0xFF);
  }
  EXPECT_FALSE(cube->LoadTexImage(rgb.data(), 4, 4, 1, 22));
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

}  // namespace

namespace {

std::vector<uint8_t> D3D9StretchTexel(ITexture* texture, int x, int y) {
  auto* d3d = dynamic_cast<ID3D9Texture*>(texture);
  const std::vector<uint8_t> bytes = FakeTextureLevelBytes(d3d->GetD3DTexture(), 0);
  const size_t at = (size_t(y) * d3d->GetWidth() + size_t(x)) * 4;
  return std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 4);
}

}  // namespace

// StretchRect copies the back buffer (null source) or a texture's level 0
// into a texture's level 0, with the filter asked for; without a source or
// destination surface nothing reaches Direct3D.
TEST(D3D9Textures, StretchRectCopiesBackBufferAndTexturesIntoTextures) {
  D3D9TextureSetup setup;
  AutoRef<ITexture> first =
      setup.device->CreateTexture("first", nullptr, 16, 8, 1, 0, TEXTURE_RENDERTARGET);
  AutoRef<ITexture> second =
      setup.device->CreateTexture("second", nullptr, 16, 8, 1, 0, TEXTURE_RENDERTARGET);
  AutoRef<ITexture> plain = setup.device->CreateTexture("plain", nullptr, 4, 4, 1, 0, 0);
  setup.device->SetViewport(0, 0, 1024, 768);
  setup.device->BeginFrame();
  setup.session.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
  setup.device->EndFrame();
  setup.session.fake.ClearCalls();

  const RenderRect whole{0, 0, 16, 8};
  const RenderRect left{0, 0, 8, 8};
  const RenderRect right{8, 0, 16, 8};
  struct Case {
    const char* name;
    ITexture* source;
    const RenderRect* sourceRect;
    ITexture* destination;
    const RenderRect* destRect;
    int filter;
    bool depth;
    bool copied;
    DWORD d3dFilter;
  };
  const Case cases[] = {
      {"back buffer, point", nullptr, &whole, first.get(), nullptr, 0, false, true, D3DTEXF_POINT},
      {"texture half, linear", first.get(), &left, second.get(), &right, 1, false, true,
       D3DTEXF_LINEAR},
      {"no destination", nullptr, &whole, nullptr, nullptr, 1, false, false, 0},
      {"texture without depth", plain.get(), nullptr, first.get(), nullptr, 1, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setup.session.fake.ClearCalls();
    EXPECT_EQ(setup.device->StretchRect(c.source, c.sourceRect, c.destination, c.destRect, c.filter,
                                        c.depth),
              c.copied);
    const auto calls = setup.session.fake.CallsOf("StretchRect");
    ASSERT_EQ(calls.size(), c.copied ? 1u : 0u);
    if (c.copied) {
      EXPECT_NE(calls[0].find(", " + std::to_string(c.d3dFilter) + ")"), std::string::npos)
          << calls[0];
    }
  }
  // Blue, green, red, alpha: the cleared colour reached the first texture
  // and, through it, the right half of the second.
  const std::vector<uint8_t> cleared{0x30, 0x20, 0x10, 0xFF};
  EXPECT_EQ(D3D9StretchTexel(first.get(), 15, 7), cleared);
  EXPECT_EQ(D3D9StretchTexel(second.get(), 12, 3), cleared);
  EXPECT_NE(D3D9StretchTexel(second.get(), 3, 3), cleared) << "the left half was not copied";
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

namespace {

// The frame copy is StretchRect of the colour surfaces: the render target
// being drawn (null source) or a texture, the filter as asked; never the
// depth surface, and nothing without a destination.
TEST(D3D9Textures, FrameCopyStretchesTheColourBeingDrawnIntoATexture) {
  D3D9TextureSetup setup;
  AutoRef<ITexture> scene =
      setup.device->CreateTexture("scene", nullptr, 16, 8, 1, 0, TEXTURE_RENDERTARGET);
  AutoRef<ITexture> half =
      setup.device->CreateTexture("half", nullptr, 8, 4, 1, 0, TEXTURE_RENDERTARGET);
  setup.device->SetViewport(0, 0, 1024, 768);
  setup.device->BeginFrame();
  setup.session.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF405060, 1.0f, 0);
  setup.device->EndFrame();
  const RenderRect frame{0, 0, 16, 8};
  struct Case {
    const char* name;
    ITexture* source;
    ITexture* destination;
    int filter;
    bool copied;
    DWORD d3dFilter;
  };
  const Case cases[] = {
      {"colour being drawn, linear", nullptr, scene.get(), 1, true, D3DTEXF_LINEAR},
      {"texture, point", scene.get(), half.get(), 0, true, D3DTEXF_POINT},
      {"no destination", nullptr, nullptr, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setup.session.fake.ClearCalls();
    EXPECT_EQ(
        setup.device->CopyColorBufferToTexture(c.source, &frame, c.destination, nullptr, c.filter),
        c.copied);
    const auto calls = setup.session.fake.CallsOf("StretchRect");
    ASSERT_EQ(calls.size(), c.copied ? 1u : 0u);
    if (c.copied)
      EXPECT_NE(calls[0].find(", " + std::to_string(c.d3dFilter) + ")"), std::string::npos)
          << calls[0];
    EXPECT_TRUE(setup.session.fake.CallsOf("GetDepthStencilSurface").empty());
  }
  const std::vector<uint8_t> cleared{0x60, 0x50, 0x40, 0xFF};
  EXPECT_EQ(D3D9StretchTexel(scene.get(), 15, 7), cleared);
  EXPECT_EQ(D3D9StretchTexel(half.get(), 3, 2), cleared);
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

}  // namespace
