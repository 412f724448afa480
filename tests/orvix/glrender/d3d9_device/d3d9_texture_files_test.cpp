// Direct3D 9 textures from image files in the kernel's file system on the
// recording fake: D3DX for the files it reads, the ".dds" file of the same
// name preferred, and the engine's codecs for GIF, filling block formats
// through the block encoders.
#include <gtest/gtest.h>

#include "d3d9_device_fixture.h"
#include "orvix/basic/image_fixtures.h"
#include "orvix/basic/q5_image.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "texture/d3d9_texture.h"
#include "texture/d3d9_texture_manager.h"

namespace {

using namespace orvix::glrender;
using orvix::test::Bytes;
using orvix::test::d3d9::D3D9DeviceOnFake;

struct KernelForD3D9TextureFiles {
  KernelForD3D9TextureFiles() {
    q5Kernel_GetKernelServer()->Initialize();
    RegisterRenderClasses();
    orvix::basic::RegisterImageClasses();
    q5Kernel_CreateDirectory("/d3dtex");
  }
};

struct D3D9TextureFileSetup : KernelForD3D9TextureFiles, D3D9DeviceOnFake {
  void write(const char* path, const Bytes& bytes) {
    orvix::kernel::q5File* file = q5Kernel_OpenFile(path, 2);
    ASSERT_NE(file, nullptr) << path;
    q5Kernel_WriteFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
    q5Kernel_CloseFile(file);
  }
  ID3D9Texture* load(const char* path, uint32_t flags = TEXTURE_2D) {
    texture = device->LoadTextureFile(nullptr, path, flags, -1, 0);
    return dynamic_cast<ID3D9Texture*>(texture.get());
  }
  AutoRef<ITexture> texture;
};

Bytes D3D9FileTestRgb(uint32_t width, uint32_t height) {
  Bytes rgb(size_t(width) * height * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
  return rgb;
}

TEST(D3D9TextureFiles, BmpLoadsThroughD3DX) {
  D3D9TextureFileSetup setup;
  setup.write("/d3dtex/plain.bmp", orvix::test::WriteBmp(D3D9FileTestRgb(8, 4), 8, 4));
  ID3D9Texture* texture = setup.load("/d3dtex/plain.bmp");
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(texture->GetD3DTexture(), nullptr);
  EXPECT_EQ(texture->GetWidth(), 8u);
  EXPECT_EQ(texture->GetHeight(), 4u);
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

TEST(D3D9TextureFiles, DdsFileOfTheSameNameIsPreferred) {
  D3D9TextureFileSetup setup;
  setup.write("/d3dtex/twin.bmp", orvix::test::WriteBmp(D3D9FileTestRgb(8, 8), 8, 8));
  setup.write("/d3dtex/twin.dds",
              orvix::test::WriteDds(8, 8, orvix::test::kDdsDXT1, Bytes(4 * 8, 0x55)));
  ID3D9Texture* texture = setup.load("/d3dtex/twin.bmp");
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(texture->GetD3DTexture(), nullptr);
  EXPECT_EQ(texture->GetD3DFormat(), D3DFMT_DXT1);
}

// D3DX cannot read GIF: the engine's codec decodes it; with the compressed
// flag the texture is DXT3, filled by the block encoder.
TEST(D3D9TextureFiles, GifGoesThroughTheCodecsAndCompresses) {
  D3D9TextureFileSetup setup;
  orvix::test::GifFrame frame;
  frame.width = 8;
  frame.height = 8;
  frame.indices = Bytes(64, 1);
  const Bytes palette{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  setup.write("/d3dtex/moving.gif", orvix::test::WriteGif("89a", 8, 8, palette, 0, {frame}));
  ID3D9Texture* texture = setup.load("/d3dtex/moving.gif", TEXTURE_2D | TEXTURE_COMPRESSED);
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(texture->GetD3DTexture(), nullptr);
  EXPECT_EQ(texture->GetD3DFormat(), D3DFMT_DXT3);
  const std::vector<uint8_t> blocks =
      orvix::test::d3d9::FakeTextureLevelBytes(texture->GetD3DTexture(), 0);
  ASSERT_GE(blocks.size(), 16u);
  EXPECT_EQ(blocks[0], 0xFF);  // opaque alpha nibbles
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

TEST(D3D9TextureFiles, MissingFileLeavesTheTextureEmptyAndBindingWhite) {
  D3D9TextureFileSetup setup;
  ID3D9Texture* texture = setup.load("/d3dtex/none.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetD3DTexture(), nullptr);
  EXPECT_EQ(texture->getState(), 4u);
  EXPECT_TRUE(texture->Bind());
}

}  // namespace
