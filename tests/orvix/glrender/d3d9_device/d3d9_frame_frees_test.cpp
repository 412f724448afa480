// Arrays freed beside a frame on the Direct3D 9 device: what another thread
// frees while a frame is in progress stays alive until the frame's end;
// with no frame in progress the free is immediate.
#include <gtest/gtest.h>

#include <thread>

#include "arrays/d3d9_array_managers.h"
#include "d3d9_device_fixture.h"

namespace {

using namespace orvix::glrender;
using orvix::test::d3d9::D3D9DeviceOnFake;

TEST(D3D9FrameFrees, AnotherThreadsFreeWaitsForTheEndOfTheFrame) {
  D3D9DeviceOnFake setup;
  ID3D9Device& device = *setup.device;
  auto arrays = [&] {
    return std::vector<size_t>{device.VertexArrays()->arrayCount(),
                               device.IndexArrays()->arrayCount()};
  };
  for (const bool inFrame : {true, false}) {
    SCOPED_TRACE(inFrame ? "inside a frame of this thread" : "with no frame in progress");
    IVertexArray* vertices = device.AllocVertexArray(STREAM_POSITION, BUFFER_STATIC, 4);
    IIndexArray* indices = device.AllocIndexArray(BUFFER_STATIC, 6);
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);
    if (inFrame) device.BeginFrame();
    std::thread([&] {
      device.FreeVertexArray(vertices);
      device.FreeIndexArray(indices);
    }).join();
    if (!inFrame) {
      EXPECT_EQ(arrays(), (std::vector<size_t>{0, 0}));
      continue;
    }
    EXPECT_EQ(arrays(), (std::vector<size_t>{1, 1}));
    EXPECT_EQ(device.PendingFrees(), 2u);
    // The frame still reads them.
    EXPECT_EQ(vertices->GetSize(), 4 * 12u);
    EXPECT_EQ(indices->GetSize(), 12u);
    device.EndFrame();
    EXPECT_EQ(arrays(), (std::vector<size_t>{0, 0}));
    EXPECT_EQ(device.PendingFrees(), 0u);
  }
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

}  // namespace
