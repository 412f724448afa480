// Resources and programs of the Direct3D 9 render device on the recording
// fake: read-back of the colour buffer, GPU programs with stand-in shaders
// of the fake and their batched constants, unnamed resources.
#include <gtest/gtest.h>

#include "d3d9_device/d3d9_gpu_program.h"
#include "d3d9_device_answers.h"
#include "d3d9_device_fixture.h"
#include "d3d9_stand_in_program.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/gpu_constant_buffer.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/shader.h"

namespace {

using namespace orvix::glrender;
using orvix::test::d3d9::D3D9DeviceOnFake;
using orvix::test::d3d9::D3D9StandInProgram;

constexpr int kReadUnsignedBytes = 5;

PixelFormat AsReadFormat(orvix::basic::PixelFormat format) {
  return static_cast<PixelFormat>(format);
}

// Clears the back buffer to one colour inside a frame.
void ClearBackBufferTo(D3D9DeviceOnFake& setup, D3DCOLOR colour) {
  setup.device->SetViewport(0, 0, 1024, 768);
  setup.device->BeginFrame();
  setup.session.device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
  setup.device->EndFrame();
}

TEST(D3D9DeviceResources, ReadColorBufferConvertsToTheAskedFormat) {
  D3D9DeviceOnFake setup;
  ClearBackBufferTo(setup, 0xFF102030);  // red 0x10, green 0x20, blue 0x30
  std::vector<uint8_t> rgb(3 * 4 * 2, 0xEE);
  ASSERT_TRUE(setup.device->ReadColorBuffer(10, 10, 4, 2, AsReadFormat(orvix::basic::PF_RGB8),
                                            static_cast<PixelType>(kReadUnsignedBytes),
                                            rgb.data()));
  for (size_t i = 0; i < rgb.size(); i += 3) {
    EXPECT_EQ((std::vector<int>{rgb[i], rgb[i + 1], rgb[i + 2]}),
              (std::vector<int>{0x10, 0x20, 0x30}));
  }
  std::vector<uint8_t> rgba(4, 0);
  ASSERT_TRUE(setup.device->ReadColorBuffer(0, 0, 1, 1, AsReadFormat(orvix::basic::PF_RGBA8),
                                            static_cast<PixelType>(kReadUnsignedBytes),
                                            rgba.data()));
  EXPECT_EQ(rgba, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xFF}));
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

// A rectangle past the target is clipped on both axes; nothing past the
// clipped rows and columns is written.
TEST(D3D9DeviceResources, ReadColorBufferClipsBothSizes) {
  D3D9DeviceOnFake setup;
  ClearBackBufferTo(setup, 0xFF0000FF);
  const int width = 8, height = 6;
  std::vector<uint8_t> pixels(size_t(width) * height * 4, 0xEE);
  ASSERT_TRUE(
      setup.device->ReadColorBuffer(1020, 765, width, height, AsReadFormat(orvix::basic::PF_BGRA8),
                                    static_cast<PixelType>(kReadUnsignedBytes), pixels.data()));
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const uint8_t blue = pixels[(size_t(row) * width + column) * 4];
      EXPECT_EQ(blue, row < 3 && column < 4 ? 0xFF : 0xEE) << row << ", " << column;
    }
  }
  EXPECT_TRUE(setup.log.contains("height becomes smaller when screen shootting"));
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

TEST(D3D9DeviceResources, ReadColorBufferRefusesFormatsItCannotWrite) {
  D3D9DeviceOnFake setup;
  std::vector<uint8_t> pixels(64, 0);
  EXPECT_FALSE(setup.device->ReadColorBuffer(0, 0, 2, 2, AsReadFormat(orvix::basic::PF_DXT1),
                                             static_cast<PixelType>(kReadUnsignedBytes),
                                             pixels.data()));
  EXPECT_FALSE(setup.device->ReadColorBuffer(0, 0, 2, 2, AsReadFormat(orvix::basic::PF_RGBA8),
                                             static_cast<PixelType>(6), pixels.data()));
  EXPECT_TRUE(setup.log.contains("[ID3D9Device::ReadColorBuffer] Invalid format"));
}

TEST(D3D9DeviceResources, BindingTheSameProgramTwiceSetsTheShaderOnce) {
  D3D9DeviceOnFake setup;
  D3D9StandInProgram program(setup.session.device, 0);
  setup.session.fake.ClearCalls();
  setup.device->BindGPUProgram(&program);
  setup.device->CommitShaderConstants(0);
  setup.device->BindGPUProgram(&program);
  EXPECT_EQ(setup.callsOf("SetVertexShader").size(), 1u);
  // The constant buffer was told both times; the second bind of the same
  // program leaves its range clean.
  EXPECT_EQ(setup.device->ConstantRange(0).count, 0);
  setup.device->UnbindGPUProgram(0);
  EXPECT_EQ(setup.callsOf("SetVertexShader").back(), "SetVertexShader(null)");
  setup.device->OnLostDevice();
}

TEST(D3D9DeviceResources, FailedBindIsLoggedAndKeepsThePreviousShader) {
  D3D9DeviceOnFake setup;
  D3D9StandInProgram program(setup.session.device, 1);
  setup.session.fake.FailNext("SetPixelShader", D3DERR_INVALIDCALL);
  setup.device->BindGPUProgram(&program);
  EXPECT_TRUE(setup.log.contains("[ID3D9Device::BindGPUProgram(standin.vsh)]failed."));
  setup.device->BindGPUProgram(&program);
  EXPECT_EQ(setup.callsOf("SetPixelShader").size(), 2u);
}

// Float constants only widen the dirty range; a commit sends it in one
// call, and a second commit sends nothing.
TEST(D3D9DeviceResources, FloatConstantsAreBatchedIntoOneCall) {
  GetRenderConfig()->maxVertexConstants = 256;
  D3D9DeviceOnFake setup;
  D3D9StandInProgram program(setup.session.device, 0);
  setup.device->BindGPUProgram(&program);
  setup.device->CommitShaderConstants(0);
  setup.session.fake.ClearCalls();
  const float a[4] = {1, 2, 3, 4};
  const float b[8] = {5, 6, 7, 8, 9, 10, 11, 12};
  setup.device->SetShaderConstantF(0, 2, a, 1);
  setup.device->SetShaderConstantF(0, 4, b, 2);
  EXPECT_TRUE(setup.callsOf("SetVertexShaderConstantF").empty());
  setup.device->CommitShaderConstants(0);
  setup.device->CommitShaderConstants(0);
  const std::vector<std::string> sent = setup.callsOf("SetVertexShaderConstantF");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].rfind("SetVertexShaderConstantF(2, ", 0), 0u) << sent[0];
  // BeginFrame marks the program's whole range dirty again.
  setup.device->BeginFrame();
  EXPECT_EQ(setup.device->ConstantRange(0).first, 0);
  EXPECT_EQ(setup.device->ConstantRange(0).count, 8);
  setup.device->EndFrame();
  setup.device->UnbindGPUProgram(0);
}

TEST(D3D9DeviceResources, UnnamedShaderGetsATemporaryName) {
  D3D9DeviceOnFake setup;
  orvix::test::d3d9::CheckUnnamedShaderGetsATemporaryName(*setup.device, setup.log);
}

}  // namespace
