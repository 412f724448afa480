// The device's context handed from the thread that made it to another
// thread and back, as a view hands it to its render thread: the holder
// draws and reads back, the GL work queued while no thread held it runs at
// the next acquire, and nothing else draws meanwhile.
#include <gtest/gtest.h>

#include <barrier>
#include <thread>
#include <vector>

#include "layer_fixture.h"
#include "platform/window/video.h"

namespace orvix::test {
namespace {

class LayerContext : public LayerTest {};

TEST_F(LayerContext, AnotherThreadDrawsOnceTheContextIsHandedOverAndBack) {
  EXPECT_TRUE(d3dgl::HoldsDeviceContext(device));
  d3dgl::ReleaseDeviceContext(device);
  EXPECT_FALSE(d3dgl::HoldsDeviceContext(device));
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3DERR_INVALIDCALL);
  // Made while no thread holds the context: its GL storage waits for the
  // next holder.
  IDirect3DVertexBuffer9* quad = buffer(screenQuad(0, 0, 32, 64, 0xFF00FF00u));

  std::barrier<> gate(2);
  bool acquired = false;
  bool held = false;
  HRESULT cleared = E_FAIL;
  HRESULT drawn = E_FAIL;
  std::vector<uint32_t> pixels;
  std::thread renderer([&] {
    acquired = d3dgl::AcquireDeviceContext(device);
    held = d3dgl::HoldsDeviceContext(device);
    cleared = device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
    device->SetVertexDeclaration(screenDeclaration);
    device->SetStreamSource(0, quad, 0, sizeof(ScreenVertex));
    drawn = device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    pixels = readTarget();
    gate.arrive_and_wait();  // the main thread tries while this one holds it
    gate.arrive_and_wait();
    d3dgl::ReleaseDeviceContext(device);
    pw::endThread();
  });
  gate.arrive_and_wait();
  EXPECT_FALSE(d3dgl::AcquireDeviceContext(device));
  EXPECT_TRUE(log.contains("held by another thread")) << log.text();
  EXPECT_FALSE(d3dgl::HoldsDeviceContext(device));
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3DERR_INVALIDCALL);
  gate.arrive_and_wait();
  renderer.join();

  EXPECT_TRUE(acquired);
  EXPECT_TRUE(held);
  EXPECT_EQ(cleared, D3D_OK);
  EXPECT_EQ(drawn, D3D_OK);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize * kSize));
  EXPECT_EQ(pixel(pixels, 10, 10), 0x00FF00u);
  EXPECT_EQ(pixel(pixels, 50, 10), 0xFF0000u);

  // And back: the main thread holds the context and draws again.
  ASSERT_TRUE(d3dgl::AcquireDeviceContext(device)) << log.text();
  EXPECT_TRUE(d3dgl::HoldsDeviceContext(device));
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
  EXPECT_EQ(pixel(readTarget(), 50, 10), 0x0000FFu);
}

// Acquiring twice on the holder changes nothing, and releasing on a thread
// that does not hold the context leaves it where it is.
TEST_F(LayerContext, OnlyTheHolderReleasesTheContext) {
  EXPECT_TRUE(d3dgl::AcquireDeviceContext(device));
  std::thread stranger([&] { d3dgl::ReleaseDeviceContext(device); });
  stranger.join();
  EXPECT_TRUE(d3dgl::HoldsDeviceContext(device));
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0), D3D_OK);
}

}  // namespace
}  // namespace orvix::test
