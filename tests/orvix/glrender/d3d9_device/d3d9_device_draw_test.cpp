// Frames and drawing of the Direct3D 9 render device on the recording
// fake, with real vertex and index buffers of the fake behind stand-in
// streams and index arrays, so that every draw that reads past its
// buffers shows as a breach of the fake's rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "d3d9_device_answers.h"
#include "d3d9_device_fixture.h"
#include "d3d9_stand_in_program.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/vertex_array.h"

namespace {

using namespace orvix::glrender;
using orvix::test::d3d9::D3D9DeviceOnFake;

// One position stream of `vertices` vertices (12 bytes each) in a vertex
// buffer of the fake, bound for every mask the device applies.
class D3D9DrawTestStreams : public D3D9Streams {
 public:
  D3D9DrawTestStreams(IDirect3DDevice9* device, uint32_t vertices, uint32_t bound)
      : vertices_(vertices), bound_(bound) {
    device->CreateVertexBuffer(vertices * 12, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer_,
                               nullptr);
  }
  ~D3D9DrawTestStreams() override {
    if (buffer_ != nullptr) buffer_->Release();
  }
  void ResetStreams() override { bound_ = 0; }
  void SetStreamSource(IVertexArray*, uint32_t attribute) override { bound_ |= attribute; }
  uint32_t BoundMask() const override { return bound_; }
  uint32_t LastVertexCount() const override { return vertices_; }
  void ApplyStreams(IDirect3DDevice9* device, uint32_t mask) override {
    applied.push_back(mask);
    device->SetStreamSource(0, buffer_, 0, 12);
  }
  std::vector<uint32_t> applied;

 private:
  IDirect3DVertexBuffer9* buffer_ = nullptr;
  uint32_t vertices_;
  uint32_t bound_;
};

// An index array over an index buffer of the fake holding 0, 1, 2, ...
class D3D9DrawTestIndices : public IIndexArray {
 public:
  D3D9DrawTestIndices(IDirect3DDevice9* device, uint32_t count)
      : IIndexArray(nullptr, 0, count * 2), device_(device) {
    device->CreateIndexBuffer(count * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                              &buffer_, nullptr);
    void* data = nullptr;
    if (buffer_ != nullptr && SUCCEEDED(buffer_->Lock(0, 0, &data, 0))) {
      auto* indices = static_cast<uint16_t*>(data);
      for (uint32_t i = 0; i < count; ++i) indices[i] = static_cast<uint16_t>(i);
      buffer_->Unlock();
    }
  }
  ~D3D9DrawTestIndices() override {
    if (buffer_ != nullptr) buffer_->Release();
  }
  bool Bind() override {
    ++binds;
    SetDirty(false);
    return SUCCEEDED(device_->SetIndices(buffer_));
  }
  int binds = 0;

 private:
  IDirect3DDevice9* device_;
  IDirect3DIndexBuffer9* buffer_ = nullptr;
};

struct D3D9DrawSetup : D3D9DeviceOnFake {
  D3D9DrawTestStreams* streams = nullptr;
  explicit D3D9DrawSetup(uint32_t vertices, uint32_t bound = STREAM_POSITION) {
    auto owned = std::make_unique<D3D9DrawTestStreams>(session.device, vertices, bound);
    streams = owned.get();
    device->SetStreams(std::move(owned));
    device->BeginFrame();
    session.fake.ClearCalls();
  }
  std::vector<std::string> draws() const {
    std::vector<std::string> found;
    for (const std::string& call : calls())
      if (call.rfind("Draw", 0) == 0) found.push_back(call);
    return found;
  }
};

// Quads have no Direct3D primitive: each is two triangles of the device's
// index pattern over its own four vertices, never six vertices of a list.
TEST(D3D9DeviceDraw, QuadsDrawThroughTheIndexPatternWithinTheirVertices) {
  D3D9DrawSetup setup(40);
  setup.device->RenderStreams(PRIMITIVE_QUADS, 10);
  EXPECT_EQ(setup.draws(), std::vector<std::string>{"DrawIndexedPrimitive(4, 0, 0, 40, 0, 20)"});
  EXPECT_TRUE(setup.session.fake.Violations().empty()) << setup.session.fake.Violations().front();
  EXPECT_EQ(setup.device->GetPrimitiveCount(), 10);
  EXPECT_EQ(setup.device->GetDrawCallCount(), 1);
}

// An indexed draw after a quad draw binds its own indices again.
TEST(D3D9DeviceDraw, IndexedDrawAfterQuadsBindsItsIndicesAgain) {
  D3D9DrawSetup setup(40);
  D3D9DrawTestIndices indices(setup.session.device, 12);
  setup.device->RenderStreamsIndexed(&indices, PRIMITIVE_TRIANGLES, 4, 0, 0, 0);
  setup.device->RenderStreams(PRIMITIVE_QUADS, 2);
  setup.device->RenderStreamsIndexed(&indices, PRIMITIVE_TRIANGLES, 4, 0, 0, 0);
  EXPECT_EQ(indices.binds, 2);
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

// The indices a draw reads (by its primitive type, from startIndex) must
// lie inside the array; a primitive count below the index count is not
// enough.
TEST(D3D9DeviceDraw, IndexedDrawsCheckTheIndicesTheTypeReads) {
  struct Case {
    PrimitiveType type;
    int count;
    int startIndex;
    bool draws;
  };
  const std::vector<Case> cases = {
      {PRIMITIVE_TRIANGLES, 4, 0, true},        {PRIMITIVE_TRIANGLES, 4, 3, false},
      {PRIMITIVE_TRIANGLES, 5, 0, false},       {PRIMITIVE_TRIANGLE_STRIP, 10, 0, true},
      {PRIMITIVE_TRIANGLE_STRIP, 10, 1, false}, {PRIMITIVE_LINES, 6, 0, true},
      {PRIMITIVE_LINES, 7, 0, false},           {PRIMITIVE_QUADS, 2, 0, true},
      {PRIMITIVE_QUADS, 3, 0, false},           {PRIMITIVE_POINTS, 12, 0, true},
      {PRIMITIVE_LINE_STRIP, 11, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " x " + std::to_string(c.count) + " from " +
                 std::to_string(c.startIndex));
    D3D9DrawSetup setup(40);
    D3D9DrawTestIndices indices(setup.session.device, 12);
    setup.device->RenderStreamsIndexed(&indices, c.type, c.count, c.startIndex, 0, 0);
    EXPECT_EQ(setup.draws().size(), c.draws ? 1u : 0u);
    EXPECT_EQ(setup.log.contains("Primitive count overflow: " + std::to_string(c.count)), !c.draws);
    EXPECT_TRUE(setup.session.fake.Violations().empty());
  }
}

TEST(D3D9DeviceDraw, InvalidArgumentsAreLoggedAndDrawNothing) {
  D3D9DrawSetup setup(40);
  setup.device->RenderStreams(PRIMITIVE_LINE_LOOP, 3);
  setup.device->RenderStreams(PRIMITIVE_TRIANGLES, 0);
  setup.device->RenderStreamsIndexed(nullptr, PRIMITIVE_TRIANGLES, 3, 0, 0u);
  EXPECT_TRUE(setup.draws().empty());
  EXPECT_TRUE(setup.log.contains("[ID3D9Device::RenderStreams] Invalid arguments: 7, 3"));
  EXPECT_TRUE(setup.log.contains(
      "[ID3D9Device::RenderStreamsIndexed] Invalid arguments: 0x00000000, 2, 3."));
  EXPECT_EQ(setup.device->GetPrimitiveCount(), 0);
}

TEST(D3D9DeviceDraw, ShaderPassesDrawOnceEachAndCount) {
  D3D9DrawSetup setup(40);
  IShader* shader = setup.device->AllocShader("twopass");
  ASSERT_NE(shader, nullptr);
  shader->AddPass()->Desc().SetStreamMask(STREAM_POSITION);
  shader->AddPass()->Desc().SetStreamMask(STREAM_POSITION);
  setup.device->SetShader(shader);
  setup.session.fake.ClearCalls();
  setup.device->RenderStreams(PRIMITIVE_QUADS, 10, 0u);
  EXPECT_EQ(setup.draws().size(), 2u);
  EXPECT_EQ(setup.device->GetPrimitiveCount(), 20);
  EXPECT_TRUE(setup.session.fake.Violations().empty());
  setup.device->FreeShader(shader);
  EXPECT_EQ(setup.device->GetShader(), nullptr);
  EXPECT_EQ(setup.device->GetShaderPass(), nullptr);
}

// A pass asking for normals when only positions are bound draws once with
// the diffuse colour and stops the loop, uncounted.
TEST(D3D9DeviceDraw, PassAskingForAMissingStreamDrawsOnceAndStops) {
  D3D9DrawSetup setup(40);
  IShader* shader = setup.device->AllocShader("normals");
  shader->AddPass()->Desc().SetStreamMask(STREAM_POSITION | STREAM_NORMAL);
  shader->AddPass()->Desc().SetStreamMask(STREAM_POSITION);
  setup.device->SetShader(shader);
  setup.session.fake.ClearCalls();
  setup.device->RenderStreams(PRIMITIVE_TRIANGLES, 4, 0u);
  EXPECT_EQ(setup.draws(), std::vector<std::string>{"DrawPrimitive(4, 0, 4)"});
  EXPECT_EQ(setup.device->GetPrimitiveCount(), 0);
  EXPECT_EQ(setup.streams->applied, std::vector<uint32_t>{STREAM_POSITION});
}

// A pass asking for every stream (the mask of a pass that names none)
// takes whatever the data has: every bound stream is applied for each
// pass, and each pass draws and counts, with no fallback to the diffuse
// colour. The plain draw after the render data's mask of every stream
// applies them all as well.
TEST(D3D9DeviceDraw, PassAskingForEveryStreamAppliesEveryBoundStream) {
  const uint32_t bound = STREAM_POSITION | STREAM_NORMAL | STREAM_COLOR0 | StreamTexCoordBits(0, 2);
  D3D9DrawSetup setup(40, bound);
  IShader* shader = setup.device->AllocShader("everystream");
  shader->AddPass()->Desc().SetStreamMask(0xFFFFFFFFu);
  shader->AddPass()->Desc().SetStreamMask(0xFFFFFFFFu);
  setup.device->SetShader(shader);
  setup.session.fake.ClearCalls();
  setup.device->RenderStreams(PRIMITIVE_TRIANGLES, 4, 0u);
  EXPECT_EQ(setup.draws().size(), 2u);
  EXPECT_EQ(setup.device->GetPrimitiveCount(), 8);
  EXPECT_EQ(setup.streams->applied, (std::vector<uint32_t>{bound, bound}));
  setup.device->SetShader(nullptr);
  setup.streams->applied.clear();
  setup.device->SetStreamMask(0xFFFFFFFFu);
  setup.device->RenderStreams(PRIMITIVE_TRIANGLES, 4);
  EXPECT_EQ(setup.streams->applied, std::vector<uint32_t>{bound});
  EXPECT_TRUE(setup.session.fake.Violations().empty());
  setup.device->FreeShader(shader);
}

TEST(D3D9DeviceDraw, ClearLeavesStencilOutWithoutStencilBits) {
  D3D9DrawSetup setup(4);
  GetRenderConfig()->stencilBits = 0;
  setup.device->Clear(true, true, true);
  GetRenderConfig()->stencilBits = 8;
  setup.device->Clear(false, false, true);
  GetRenderConfig()->stencilBits = 0;
  const std::vector<std::string> clears = setup.callsOf("Clear");
  ASSERT_EQ(clears.size(), 2u);
  EXPECT_EQ(
      clears[0].rfind("Clear(0, " + std::to_string(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER) + ",", 0),
      0u);
  EXPECT_EQ(clears[1].rfind("Clear(0, " + std::to_string(D3DCLEAR_STENCIL) + ",", 0), 0u);
}

TEST(D3D9DeviceDraw, PresentFindingTheDeviceLostMarksTheCore) {
  D3D9DrawSetup setup(4);
  setup.device->EndFrame();
  setup.session.fake.FailNext("Present", D3DERR_DEVICELOST);
  setup.device->Present();
  EXPECT_TRUE(setup.device->Core().deviceLost());
  EXPECT_TRUE(setup.log.contains("[ID3D9Device::Present]D3DERR_DEVICELOST == hr"));
  EXPECT_FALSE(ID3D9Device::IsPresenting());
}

// The device makes its own pass, whatever pass maker the process has.
TEST(D3D9DeviceDraw, AllocShaderPassMakesTheDevicesOwnPass) {
  D3D9DrawSetup setup(4);
  orvix::test::d3d9::CheckTheDeviceMakesItsOwnPass(*setup.device, setup.log);
}

TEST(D3D9DeviceDraw, RenderTargetNullTwiceAnswersAtOnce) {
  D3D9DrawSetup setup(4);
  EXPECT_TRUE(setup.device->SetRenderTarget(nullptr));
  EXPECT_TRUE(setup.device->SetRenderTarget(nullptr));
  EXPECT_TRUE(setup.calls().empty());
}

// Direct3D 9 cuts a fixed-function draw by a plane in world space and a
// vertex shader's draw by a plane in the shader's clip space: the engine's
// world plane reaches each draw in the space its vertex stage cuts in.
// The camera at y = 0.25 and a projection that doubles y put the world
// plane y = 0.5 at clip y = 0.5.
TEST(D3D9DeviceDraw, ClipPlanesReachEachDrawInTheSpaceItsVertexStageCuts) {
  D3D9DrawSetup setup(3);
  const float camera[16] = {1, 0, 0, 0, 0, 1, 0, 0.25f, 0, 0, 1, 0, 0, 0, 0, 1};
  const float projection[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  setup.device->SetTransform(TRANSFORM_CAMERA, camera);
  setup.device->SetTransform(TRANSFORM_PROJECTION, projection);
  setup.device->SetClipPlane(0, 0.0f, 1.0f, 0.0f, -0.5f);
  setup.device->EnableClipPlane(0, true);
  orvix::test::d3d9::D3D9StandInProgram program(setup.session.device, 0);
  EXPECT_EQ(setup.callsOf("SetClipPlane"),
            std::vector<std::string>{"SetClipPlane(0, 0, 1, 0, -0.5)"});
  // What each draw sends first; a plane already in its draw's form is not
  // sent again (nullptr).
  const struct {
    bool shader;
    const char* sent;
  } draws[] = {{false, nullptr},
               {true, "SetClipPlane(0, 0, 0.5, 0, -0.25)"},
               {true, nullptr},
               {false, "SetClipPlane(0, 0, 1, 0, -0.5)"}};
  for (const auto& draw : draws) {
    if (draw.shader)
      setup.device->BindGPUProgram(&program);
    else
      setup.device->UnbindGPUProgram(0);
    setup.session.fake.ClearCalls();
    setup.device->RenderStreams(PRIMITIVE_TRIANGLES, 1);
    const std::vector<std::string> expected =
        draw.sent != nullptr ? std::vector<std::string>{draw.sent} : std::vector<std::string>{};
    EXPECT_EQ(setup.callsOf("SetClipPlane"), expected) << "shader " << draw.shader;
    EXPECT_EQ(setup.draws().size(), 1u);
  }
  float plane[4] = {};
  setup.device->GetClipPlane(0, &plane[0], &plane[1], &plane[2], &plane[3]);
  EXPECT_EQ(std::vector<float>(plane, plane + 4), (std::vector<float>{0, 1, 0, -0.5f}));
}

}  // namespace
