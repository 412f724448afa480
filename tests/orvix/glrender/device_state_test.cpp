#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "orvix/glrender/render_config.h"
#include "orvix/glrender/resource_name.h"
#include "support/capture_appender.h"
#include "support/recording_device.h"

namespace orvix::glrender {
namespace {

using orvix::test::CaptureAppender;
using orvix::test::RecordingDevice;

TEST(DeviceState, BaseDefaultsAndCaches) {
  RecordingDevice device;
  EXPECT_EQ(device.GetCullMode(), CULLMODE_BACK);
  EXPECT_EQ(device.GetFillMode(), FILLMODE_SOLID);
  EXPECT_EQ(device.GetDepthRangeNear(), 0.0f);
  EXPECT_EQ(device.GetDepthRangeFar(), 1.0f);
  EXPECT_FALSE(device.IsLightingEnabled());
  EXPECT_FALSE(device.IsFogEnabled());
  EXPECT_EQ(device.GetFogMode(), FOGMODE_EXP);
  float r = 0, a = 0;
  device.GetFogColor(&r, nullptr, nullptr, &a);
  EXPECT_EQ(r + a, 2.0f);
  EXPECT_FLOAT_EQ(device.GetExtraFloat0(), 0.1f);
  EXPECT_FLOAT_EQ(device.GetExtraFloat1(), 0.1f);
  EXPECT_EQ(device.GetExtraVector()[0], 1.0f);
  EXPECT_FALSE(device.IsSRGBTextureEnabled());
  EXPECT_FALSE(device.StretchRect(nullptr, nullptr, nullptr, nullptr, 1, false));
  EXPECT_EQ(device.LoadTextureFile("a", "b", 0, 0, 0), nullptr);

  device.SetDepthRange(0.25f, 0.5f);
  EXPECT_EQ(device.GetDepthRangeFar(), 0.5f);
  const int rect[4] = {1, 2, 3, 4};
  device.SetScissorRect(rect);
  EXPECT_EQ(std::memcmp(device.GetScissorRect(), rect, sizeof(rect)), 0);
  const float vector[3] = {0, 1, 2};
  device.SetExtraVector(vector);
  EXPECT_EQ(device.GetExtraVector()[2], 2.0f);
  device.SetColorWriteMask(0x5);
  EXPECT_EQ(device.GetColorWriteMask(), 0x5u);
  device.EnableSRGBTexture(true);
  EXPECT_TRUE(device.IsSRGBTextureEnabled());
  EXPECT_FALSE(device.HasStateChanged());
  device.SetStateChanged(true);
  EXPECT_TRUE(device.HasStateChanged());
}

TEST(DeviceState, DumpResourcesOrder) {
  RecordingDevice device;
  device.DumpResources(true);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"Dump 0 save", "Dump 1 save", "Dump 2 save",
                                                    "Dump 3 save", "Dump 4 save"}));
}

class ConstantBuffers : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *GetRenderConfig();
    GetRenderConfig()->maxVertexConstants = 16;
    GetRenderConfig()->maxPixelConstants = 8;
  }
  void TearDown() override { *GetRenderConfig() = saved_; }
  RenderConfig saved_;
};

TEST_F(ConstantBuffers, DirtyRangesAndComparisons) {
  RecordingDevice device;
  GPUConstantBuffer* vertex = device.ConstantBuffer(0);
  EXPECT_EQ(vertex->registerCount(), 16);
  EXPECT_EQ(device.ConstantBuffer(1)->registerCount(), 16);  // the larger count
  EXPECT_EQ(device.ConstantBuffer(2), nullptr);
  const uint64_t program = 7;
  vertex->bindProgram(program, 12);
  device.CommitShaderConstants(0);
  EXPECT_TRUE(device.called("Commit 0 0 12"));  // a new program: all of it

  const float zeros[8] = {};
  device.SetShaderConstantF(0, 2, zeros, 2);  // equal to what is stored
  EXPECT_EQ(vertex->dirtyRange().count, 0);
  const float ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  device.SetShaderConstantF(0, 2, ones, 2);
  device.SetShaderConstantF(0, 9, ones, 1);
  EXPECT_EQ(vertex->dirtyRange().first, 2);
  EXPECT_EQ(vertex->dirtyRange().count, 8);  // registers 2 to 9
  EXPECT_EQ(vertex->registers()[2 * 4], 1.0f);
  device.calls.clear();
  device.CommitShaderConstants(0);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"Commit 0 2 8"}));
  device.CommitShaderConstants(0);
  EXPECT_TRUE(device.called("Commit 0 0 0"));

  // Binding the same program again changes nothing; another one marks all.
  vertex->bindProgram(program, 12);
  EXPECT_EQ(vertex->dirtyRange().count, 0);
  vertex->bindProgram(program + 1, 4);
  EXPECT_EQ(vertex->dirtyRange().count, 4);
  // With the whole range dirty, equal values are not compared.
  device.SetShaderConstantF(0, 10, zeros, 1);
  EXPECT_EQ(vertex->dirtyRange().count, 11);
}

// Inside the dirty range a write is stored as it comes (it goes up with the
// range anyway); outside it, equal bits change nothing and other bits widen
// the range, also for a difference in one float of a matrix or in the sign
// of a zero.
TEST_F(ConstantBuffers, WritesInsideAndOutsideTheDirtyRange) {
  RecordingDevice device;
  GPUConstantBuffer* vertex = device.ConstantBuffer(0);
  vertex->bindProgram(11, 12);
  vertex->takeDirty();
  const float ones[4] = {1, 1, 1, 1};
  device.SetShaderConstantF(0, 2, ones, 1);
  device.SetShaderConstantF(0, 6, ones, 1);
  ASSERT_EQ(vertex->dirtyRange().first, 2);
  ASSERT_EQ(vertex->dirtyRange().count, 5);
  const float twos[4] = {2, 2, 2, 2};
  device.SetShaderConstantF(0, 4, twos, 1);  // inside: stored, range kept
  EXPECT_EQ(vertex->registers()[4 * 4 + 3], 2.0f);
  EXPECT_EQ(vertex->dirtyRange().first, 2);
  EXPECT_EQ(vertex->dirtyRange().count, 5);
  vertex->takeDirty();

  float matrix[16] = {};
  device.SetShaderConstantMatrices(0, 8, matrix, 1);  // equal to what is stored
  EXPECT_EQ(vertex->dirtyRange().count, 0);
  matrix[15] = 1.0f;  // the last float of the last register
  device.SetShaderConstantMatrices(0, 8, matrix, 1);
  EXPECT_EQ(vertex->dirtyRange().first, 8);
  EXPECT_EQ(vertex->dirtyRange().count, 4);
  EXPECT_EQ(vertex->registers()[11 * 4 + 3], 1.0f);
  vertex->takeDirty();
  const float negativeZero[4] = {0, 0, -0.0f, 0};
  device.SetShaderConstantF(0, 0, negativeZero, 1);
  EXPECT_EQ(vertex->dirtyRange().count, 1);
}

// A program made where a freed one lay is another program: binding it sends
// its whole constant range, which its fresh uniforms need.
TEST_F(ConstantBuffers, AProgramAtAFreedProgramsAddressIsNewToTheBuffer) {
  struct Program : GPUProgram2 {
    bool openSource() override { return true; }
    bool loadFromSource() override { return true; }
    bool loadToDevice() override { return true; }
  };
  RecordingDevice device;
  GPUConstantBuffer* vertex = device.ConstantBuffer(0);
  alignas(Program) unsigned char storage[sizeof(Program)];
  auto* first = new (storage) Program;
  const uint64_t firstSerial = first->programSerial();
  vertex->bindProgram(firstSerial, 12);
  vertex->takeDirty();
  first->~Program();
  auto* second = new (storage) Program;
  EXPECT_NE(second->programSerial(), firstSerial);
  vertex->bindProgram(second->programSerial(), 12);
  EXPECT_EQ(vertex->dirtyRange().count, 12);
  second->~Program();
}

TEST_F(ConstantBuffers, MatricesAndRefusedRanges) {
  RecordingDevice device;
  float matrices[32];
  for (int i = 0; i < 32; ++i) matrices[i] = float(i);
  device.SetShaderConstantMatrices(1, 4, matrices, 2);
  GPUConstantBuffer* pixel = device.ConstantBuffer(1);
  EXPECT_EQ(pixel->dirtyRange().first, 4);
  EXPECT_EQ(pixel->dirtyRange().count, 8);
  EXPECT_EQ(pixel->registers()[4 * 4 + 17], 17.0f);
  // The matrices go to matrix reg / 4 = 1 onwards.
  EXPECT_EQ(pixel->matrices()[16 + 5], 5.0f);
  EXPECT_EQ(pixel->matrices()[16 + 31], 31.0f);

  struct Case {
    const char* what;
    int kind;
    int reg;
    int count;
  };
  const float values[64] = {};
  for (const Case& c : {Case{"past the end", 0, 15, 2}, Case{"negative register", 0, -1, 1},
                        Case{"no registers", 0, 0, 0}, Case{"huge count", 1, 1, 0x7FFFFFFF},
                        Case{"unknown kind", 5, 0, 1}}) {
    CaptureAppender capture;
    device.SetShaderConstantF(c.kind, c.reg, values, c.count);
    EXPECT_TRUE(capture.contains("<Info>")) << c.what;
    EXPECT_TRUE(capture.contains("[IRenderDevice::SetShaderConstantF] Invalid arguments"))
        << c.what;
  }
  CaptureAppender capture;
  device.SetShaderConstantMatrices(0, 12, matrices, 2);  // 8 registers from 12: too many
  EXPECT_TRUE(capture.contains("[IRenderDevice::SetShaderConstantMatrices] Invalid arguments"));
  EXPECT_EQ(device.ConstantBuffer(0)->dirtyRange().count, 0);
}

TEST(ResourceName, Rules) {
  const std::string first = MakeResourceName(nullptr, nullptr);
  const std::string second = MakeResourceName(nullptr, nullptr);
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(first.rfind("$TMP", 0), 0u);
  EXPECT_EQ(std::stoul(second.substr(4), nullptr, 16),
            std::stoul(first.substr(4), nullptr, 16) + 1);
  EXPECT_EQ(MakeResourceName("Given Name", nullptr), "Given Name");
  // Without a running file system the source is only lower-cased with "/".
  EXPECT_EQ(MakeResourceName("ignored", "Data\\Tex\\Stone.DDS"), "data/tex/stone.dds");
  // Long names are not cut, so two of them never collide.
  const std::string stem(300, 'a');
  EXPECT_NE(MakeResourceName(nullptr, (stem + "1").c_str()),
            MakeResourceName(nullptr, (stem + "2").c_str()));
}

TEST(ResourceName, UniqueAcrossThreads) {
  std::vector<std::vector<std::string>> names(4);
  std::vector<std::thread> threads;
  for (auto& list : names)
    threads.emplace_back([&list] {
      for (int i = 0; i < 1000; ++i) list.push_back(MakeResourceName(nullptr, nullptr));
    });
  for (auto& t : threads) t.join();
  std::set<std::string> all;
  for (const auto& list : names) all.insert(list.begin(), list.end());
  EXPECT_EQ(all.size(), 4000u);
}

}  // namespace
}  // namespace orvix::glrender
