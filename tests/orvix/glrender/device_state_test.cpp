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

// What a bind relies on when it leaves kept values in the image: the stamp
// moves with every store that changes a register (a vector, part of a
// matrix, a run), inside or outside the dirty range, so no such change
// between two binds goes unseen; an equal compared store changes neither
// the stamp, the registers nor the range.
TEST_F(ConstantBuffers, EveryStoreThatChangesARegisterRenewsTheStamp) {
  struct Case {
    const char* what;
    int dirtyFirst;  // the dirty range before the store (count 0: none)
    int dirtyCount;
    int kind;  // a vector at register 5 (0 by address, 3 by values), 1 a matrix at 4, 2 a run of 5
               // to 7
    bool change;
    bool renews;     // the stamp
    int rangeFirst;  // the dirty range after the store
    int rangeCount;
  };
  const Case cases[] = {
      {"an equal vector, nothing dirty", 0, 0, 0, false, false, 0, 0},
      {"an equal vector inside the dirty range", 4, 4, 0, false, false, 4, 4},
      {"an equal run", 0, 0, 2, false, false, 0, 0},
      // Not compared while all of the program's registers go up anyway.
      {"an equal vector, the whole range dirty", 0, 12, 0, false, true, 0, 12},
      // The matrix area is written as it comes.
      {"an equal matrix outside the dirty range", 10, 2, 1, false, true, 10, 2},
      {"a new vector, nothing dirty", 0, 0, 0, true, true, 5, 1},
      {"a new vector inside the dirty range", 4, 4, 0, true, true, 4, 4},
      {"a new vector beside it", 6, 2, 0, true, true, 5, 3},
      {"one new float of a matrix", 0, 0, 1, true, true, 4, 4},
      {"a new matrix inside the dirty range", 2, 8, 1, true, true, 2, 8},
      {"a new run across the dirty range's end", 2, 4, 2, true, true, 2, 6},
      {"an equal vector by values inside the dirty range", 4, 4, 3, false, false, 4, 4},
      {"an equal vector by values, the whole range dirty", 0, 12, 3, false, true, 0, 12},
      {"a new vector by values, nothing dirty", 0, 0, 3, true, true, 5, 1},
      {"a new vector by values beside the dirty range", 6, 2, 3, true, true, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingDevice device;
    GPUConstantBuffer* buffer = device.ConstantBuffer(0);
    buffer->bindProgram(3, 12);
    buffer->takeDirty();
    float values[16] = {};
    for (int i = 0; i < 16; ++i) values[i] = static_cast<float>(i) + 1.0f;
    ASSERT_TRUE(buffer->setFloats(4, values, 4));
    buffer->takeDirty();
    if (c.dirtyCount > 0) {
      const float zeros[4] = {};
      // Equal bits would not widen the range: mark it with changed values
      // first, then put the old ones back where they differ.
      std::vector<float> mark(size_t(c.dirtyCount) * 4, 99.0f);
      ASSERT_TRUE(buffer->setFloats(c.dirtyFirst, mark.data(), c.dirtyCount));
      for (int r = c.dirtyFirst; r < c.dirtyFirst + c.dirtyCount; ++r)
        ASSERT_TRUE(buffer->setFloats(r, r >= 4 && r < 8 ? values + (r - 4) * 4 : zeros, 1));
      ASSERT_EQ(buffer->dirtyRange().first, c.dirtyFirst);
      ASSERT_EQ(buffer->dirtyRange().count, c.dirtyCount);
    }
    const std::vector<float> before(buffer->registers(), buffer->registers() + 16 * 4);
    const uint64_t stamp = buffer->stamp();
    float sent[16];
    std::memcpy(sent, values, sizeof sent);
    if (c.change) sent[c.kind == 0 || c.kind == 3 ? 6 : 15] += 0.5f;
    switch (c.kind) {
      case 0: ASSERT_TRUE(buffer->setVector(5, sent + 4)); break;
      case 1: ASSERT_TRUE(buffer->setMatrix(4, sent)); break;
      case 3: ASSERT_TRUE(buffer->setVector(5, sent[4], sent[5], sent[6], sent[7])); break;
      default: ASSERT_TRUE(buffer->setFloats(5, sent + 4, 3)); break;
    }
    const std::vector<float> after(buffer->registers(), buffer->registers() + 16 * 4);
    EXPECT_EQ(buffer->stamp() != stamp, c.renews);
    EXPECT_EQ(after != before, c.change);
    EXPECT_EQ(buffer->dirtyRange().first, c.rangeFirst);
    EXPECT_EQ(buffer->dirtyRange().count, c.rangeCount);
  }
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
