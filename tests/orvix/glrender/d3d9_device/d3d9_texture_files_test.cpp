// Direct3D 9 textures from image files in the kernel's file system on the
// recording fake: D3DX for the files it reads, the ".dds" file of the same
// name preferred, and the engine's codecs for GIF, filling block formats
// through the block encoders.
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "d3d9_device_answers.h"
#include "d3d9_device_fixture.h"
#include "orvix/basic/image_fixtures.h"
#include "orvix/basic/q5_image.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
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
  orvix::test::d3d9::CheckABmpFileLoadsThroughD3DX(*setup.device, setup.log);
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

TEST(D3D9TextureFiles, DdsFileOfTheSameNameIsPreferred) {
  D3D9TextureFileSetup setup;
  orvix::test::d3d9::CheckADdsFileOfTheSameNameIsPreferred(*setup.device, setup.log);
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
  orvix::test::d3d9::CheckAMissingFileLeavesTheTextureEmptyAndBindingWhite(*setup.device,
                                                                           setup.log);
}

}  // namespace

namespace {

// Holds the loader thread at the end of a texture's source steps until the
// render thread has drawn with its own texture meanwhile.
struct D3D9HeldLoad {
  static inline std::latch* sourceDone = nullptr;
  static inline std::latch* frameDrawn = nullptr;
  static inline std::thread::id loaderThread;
  static void hold(orvix::kernel::q5Resource*) {
    loaderThread = std::this_thread::get_id();
    sourceDone->count_down();
    frameDrawn->wait();
  }
};

}  // namespace

// A queued file texture is read, decoded and made on a loader thread while
// the render thread is inside a frame and draws: the loader's whole source
// work falls between BeginFrame and EndFrame, and the render thread binds
// and clears while the loader thread still holds its task.
TEST(D3D9TextureFiles, QueuedFileTexturesLoadOnTheLoaderThreadsWhileTheRenderThreadDraws) {
  D3D9TextureFileSetup setup;
  setup.write("/d3dtex/queued.bmp", orvix::test::WriteBmp(D3D9FileTestRgb(16, 8), 16, 8));
  auto& loader = orvix::kernel::ResLoader::instance();
  const bool wasAsync = loader.setAsyncLoad(true);
  std::latch sourceDone(1), frameDrawn(1);
  D3D9HeldLoad::sourceDone = &sourceDone;
  D3D9HeldLoad::frameDrawn = &frameDrawn;
  loader.setTaskHook(&D3D9HeldLoad::hold);

  std::vector<uint8_t> white(4 * 4 * 4, 0xFF);
  AutoRef<ITexture> drawn = setup.device->CreateTexture("drawn", white.data(), 4, 4, 1, 0, 0);
  ASSERT_TRUE(drawn);
  setup.device->SetViewport(0, 0, 1024, 768);
  ASSERT_TRUE(setup.device->BeginFrame());
  AutoRef<ID3D9Texture> queued(q5Kernel_CreateObject("ID3D9Texture"));
  ASSERT_TRUE(queued);
  setup.device->Textures()->InsertTexture(queued.get());
  queued->InitTextureFromFile(setup.device.get(), setup.device->Textures(), TEXTURE_2D, "queued",
                              "/d3dtex/queued.bmp", true, D3DFMT_UNKNOWN);
  sourceDone.wait();
  // The loader thread is inside its task now, its texture made.
  EXPECT_NE(D3D9HeldLoad::loaderThread, std::this_thread::get_id());
  EXPECT_EQ(queued->getState(), orvix::kernel::RES_STATE_LOADED);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(drawn->Bind());
    setup.session.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u + i, 1.0f, 0);
  }
  frameDrawn.count_down();
  setup.device->EndFrame();
  // The load's pending count falls after the hook returned: the latches are
  // not touched any more once it is 0.
  while (queued->pendingLoads() > 0) std::this_thread::yield();
  loader.setTaskHook(nullptr);

  // The upload step runs on the render thread.
  ASSERT_TRUE(queued->waitLoaded());
  EXPECT_EQ(queued->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  ASSERT_NE(queued->GetD3DTexture(), nullptr);
  EXPECT_EQ(queued->GetWidth(), 16u);
  EXPECT_EQ(queued->GetHeight(), 8u);
  EXPECT_TRUE(queued->Bind());
  EXPECT_EQ(setup.session.fake.Violations(), std::vector<std::string>{});
  loader.setAsyncLoad(wasAsync);
}
