// The Direct3D 9 vertex and index arrays with their managers on the
// recording fake: lock flags by usage and mode, buffers through device
// loss and reset by usage, declarations by stream mask, and stream numbers
// that match the declaration's.
#include <gtest/gtest.h>

#include "arrays/d3d9_array_managers.h"
#include "d3d9_device_fixture.h"

namespace {

using namespace orvix::glrender;
using orvix::test::d3d9::D3D9DeviceOnFake;

// The flags by usage and mode; discard and no-overwrite only where
// Direct3D accepts them (the fake refuses them elsewhere).
TEST(D3D9Arrays, LockFlagsFollowUsageAndMode) {
  struct Case {
    BufferUsage usage;
    LockMode mode;
    DWORD flags;
  };
  // Flag 0 is a plain lock. Discard or no-overwrite on a static buffer is still granted, just
  // without the flag, so callers get a pointer in every row.
  const std::vector<Case> cases = {
      {BUFFER_STATIC, LOCK_READ_ONLY, D3DLOCK_READONLY},
      {BUFFER_STATIC, LOCK_DISCARD, 0},
      {BUFFER_STATIC, LOCK_NO_OVERWRITE, 0},  // Direct3D allows it on dynamic buffers only
      {BUFFER_DYNAMIC, LOCK_READ_ONLY, 0},
      {BUFFER_DYNAMIC, LOCK_DISCARD, D3DLOCK_DISCARD},
      {BUFFER_DYNAMIC, LOCK_NO_OVERWRITE, D3DLOCK_NOOVERWRITE},
      {BUFFER_SYSTEM_MEMORY, LOCK_WRITE_ONLY, 0},
      {BUFFER_SYSTEM_MEMORY, LOCK_READ_ONLY, D3DLOCK_READONLY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.usage) + " / " + std::to_string(c.mode));
    // A fresh device for each row keeps the recorded Lock calls down to the one made here.
    D3D9DeviceOnFake setup;
    IVertexArray* array = setup.device->AllocVertexArray(STREAM_POSITION, c.usage, 4);
    ASSERT_NE(array->Lock(c.mode, 0, 0), nullptr);
    array->Unlock();
    const std::vector<std::string> locks = setup.callsOf("Lock");
    ASSERT_EQ(locks.size(), 1u);
    // The flags are the last argument of the recorded call, so the text after the last comma is
    // compared, closing bracket included. For a discard that is "8192)".
    EXPECT_EQ(locks[0].substr(locks[0].rfind(", ") + 2), std::to_string(c.flags) + ")");
    EXPECT_TRUE(setup.session.fake.Violations().empty());
    setup.device->FreeVertexArray(array);
  }
}

// Static arrays keep their managed buffers, dynamic ones go before the
// reset (or it fails) and come back lost, system-memory ones stay.
TEST(D3D9Arrays, ArraysSurviveAResetByUsage) {
  D3D9DeviceOnFake setup;
  auto* stat = static_cast<ID3D9VertexArray*>(
      setup.device->AllocVertexArray(STREAM_POSITION, BUFFER_STATIC, 4));
  auto* dynamic = static_cast<ID3D9VertexArray*>(
      setup.device->AllocVertexArray(STREAM_POSITION, BUFFER_DYNAMIC, 4));
  auto* system = static_cast<ID3D9VertexArray*>(
      setup.device->AllocVertexArray(STREAM_POSITION, BUFFER_SYSTEM_MEMORY, 4));
  IIndexArray* indices = setup.device->AllocIndexArray(BUFFER_DYNAMIC, 6);
  // Kept for comparison after the reset: an unchanged pointer shows that the static array was not
  // rebuilt.
  IDirect3DVertexBuffer9* staticBuffer = stat->GetD3DBuffer();
  ASSERT_NE(dynamic->GetD3DBuffer(), nullptr);
  // Direct3D 9 refuses a Reset while default-pool resources exist, so D3D_OK here also shows that
  // the dynamic vertex and index buffers were released first.
  ASSERT_EQ(setup.resetDevice(), D3D_OK);
  EXPECT_EQ(stat->GetD3DBuffer(), staticBuffer);
  EXPECT_NE(dynamic->GetD3DBuffer(), nullptr);
  EXPECT_NE(system->GetD3DBuffer(), nullptr);
  // A rebuilt buffer has lost its contents. The lost flag tells the owner to fill it again and
  // stays set until ClearLost. The index array is marked dirty as well.
  EXPECT_TRUE(dynamic->IsLost());
  EXPECT_TRUE(indices->IsLost());
  EXPECT_TRUE(indices->IsDirty());
  EXPECT_FALSE(stat->IsLost());
  dynamic->ClearLost();
  EXPECT_FALSE(dynamic->IsLost());
  EXPECT_TRUE(setup.session.fake.Violations().empty());
  // Frees the three vertex arrays and the index array in one call, so none of the pointers above
  // may be used afterwards.
  setup.device->FreeAllBuffers();
  EXPECT_EQ(setup.device->VertexArrays()->arrayCount(), 0u);
  EXPECT_EQ(setup.device->IndexArrays()->arrayCount(), 0u);
}

TEST(D3D9Arrays, UpdateDataCutsToTheArrayAndDiscardsDynamicBuffers) {
  D3D9DeviceOnFake setup;
  IVertexArray* array = setup.device->AllocVertexArray(STREAM_POSITION, BUFFER_DYNAMIC, 2);
  const std::vector<uint8_t> data(100, 7);
  // Two positions take 24 bytes, so 100 bytes are cut to 24 with a warning and the call still
  // succeeds. The write is a single lock with the discard flag.
  EXPECT_TRUE(array->UpdateData(data.data(), 100));
  EXPECT_TRUE(setup.log.contains("Data exceeds bounds of the vertex array"));
  const std::vector<std::string> locks = setup.callsOf("Lock");
  ASSERT_EQ(locks.size(), 1u);
  EXPECT_NE(locks[0].find(std::to_string(D3DLOCK_DISCARD) + ")"), std::string::npos);
  EXPECT_TRUE(setup.session.fake.Violations().empty());
}

// Writes a declaration as "stream:type:usage:index" for each element, separated by spaces, so that
// a whole declaration can be compared as one string.
std::string DeclarationText(uint32_t mask) {
  D3DVERTEXELEMENT9 elements[ID3D9VBManager::kMaxElements];
  uint32_t count = 0;
  ID3D9VBManager::BeginAlloc(mask, elements, &count);
  std::string text;
  for (uint32_t i = 0; i < count; ++i) {
    const D3DVERTEXELEMENT9& e = elements[i];
    text += (text.empty() ? "" : " ") + std::to_string(e.Stream) + ":" + std::to_string(e.Type) +
            ":" + std::to_string(e.Usage) + ":" + std::to_string(e.UsageIndex);
  }
  // The count leaves out the closing element. It sits at elements[count] with stream 0xFF, as
  // Direct3D requires, so the array needs room for one more than the count.
  EXPECT_EQ(elements[count].Stream, 0xFF);
  return text;
}

TEST(D3D9Arrays, DeclarationsNumberTheirStreamsByMask) {
  orvix::test::CaptureAppender log;
  const auto f2 = std::to_string(D3DDECLTYPE_FLOAT2), f3 = std::to_string(D3DDECLTYPE_FLOAT3),
             colour = std::to_string(D3DDECLTYPE_D3DCOLOR);
  // Streams are numbered in the order of the attributes present, not by fixed slots: without a
  // position, the normal takes stream 0. Usages 3, 10 and 5 are Direct3D's normal, colour and
  // texture coordinate.
  EXPECT_EQ(DeclarationText(STREAM_NORMAL | STREAM_COLOR0 | 0x80000000u),
            "0:" + f3 + ":3:0 1:" + colour + ":10:0 2:" + f2 + ":5:0");
  EXPECT_TRUE(log.lines().empty());
  // The fog coordinate is left out with a log line, and the rest of the declaration is still
  // built.
  EXPECT_EQ(DeclarationText(STREAM_POSITION | STREAM_FOGCOORD), "0:" + f3 + ":0:0");
  EXPECT_TRUE(
      log.contains("ID3D9VBManager::BeginAlloc, unsupported Attribute:0x00000011, Stream:1"));
  // Only the length is checked: three elements of four one-digit numbers with three colons make 7
  // characters each, plus two spaces.
  EXPECT_EQ(DeclarationText(STREAM_BLENDED_POSITION).size(), 3u * 7u + 2u);
}

// A bound fog-coordinate array takes no stream number: the texture
// coordinates stay in the stream the declaration gives them.
TEST(D3D9Arrays, FogCoordinateArrayTakesNoStreamNumber) {
  D3D9DeviceOnFake setup;
  IVertexArray* position = setup.device->AllocVertexArray(STREAM_POSITION, BUFFER_STATIC, 4);
  IVertexArray* fog = setup.device->AllocVertexArray(STREAM_FOGCOORD, BUFFER_STATIC, 4);
  IVertexArray* texture = setup.device->AllocVertexArray(0x80000000u, BUFFER_STATIC, 4);
  setup.device->SetStreamSource(position, 0);
  setup.device->SetStreamSource(fog, 0);
  setup.device->SetStreamSource(texture, 0);
  // Drops the calls made while setting up, so the counts below belong to ApplyStreams alone.
  setup.session.fake.ClearCalls();
  setup.device->VertexArrays()->ApplyStreams(setup.session.device,
                                             STREAM_POSITION | STREAM_FOGCOORD | 0x80000000u);
  const std::vector<std::string> streams = setup.callsOf("SetStreamSource");
  ASSERT_EQ(streams.size(), 2u);
  // Stream 1, not 2, although fog is bound and named in the mask. A different number here would
  // feed the texture coordinates to a stream the declaration doesn't read.
  EXPECT_EQ(streams[1].rfind("SetStreamSource(1, ", 0), 0u) << streams[1];
  const std::vector<std::string> declarations = setup.callsOf("CreateVertexDeclaration");
  ASSERT_EQ(declarations.size(), 1u);
  // Stream 1, offset 0, two floats, usage 5 (texture coordinate), index 0.
  EXPECT_NE(declarations[0].find(" 1, 0, " + std::to_string(D3DDECLTYPE_FLOAT2) + ", 5, 0"),
            std::string::npos)
      << declarations[0];
}

TEST(D3D9Arrays, DeclarationsAreCachedAndStreamsBoundOnlyWhenChanged) {
  D3D9DeviceOnFake setup;
  IVertexArray* position = setup.device->AllocVertexArray(STREAM_POSITION, BUFFER_STATIC, 4);
  ID3D9VBManager* manager = setup.device->VertexArrays();
  setup.device->SetStreamSource(position, 0);
  manager->ApplyStreams(setup.session.device, STREAM_POSITION);
  manager->ApplyStreams(setup.session.device, STREAM_POSITION);
  // Forgets the bound streams but not the declaration. Three ApplyStreams calls therefore bind the
  // stream twice, the second call finding nothing changed, while the declaration is created and
  // set once.
  setup.device->ResetStreamSources();
  setup.device->SetStreamSource(position, 0);
  manager->ApplyStreams(setup.session.device, STREAM_POSITION);
  EXPECT_EQ(setup.callsOf("CreateVertexDeclaration").size(), 1u);
  EXPECT_EQ(setup.callsOf("SetStreamSource").size(), 2u);
  EXPECT_EQ(setup.callsOf("SetVertexDeclaration").size(), 1u);
  setup.device->SetStreamSource(nullptr, 0x3);  // not one attribute
  EXPECT_TRUE(
      setup.log.contains("[ID3D9VBManager::SetStreamSource] Illegal vertex attribute 0x00000003"));
  setup.device->FreeVertexArray(nullptr);
  EXPECT_TRUE(setup.log.contains(
      "[d3d9VBManager::FreeVertexArray] Warning: Attempt to free a NULL array."));
}

// Arrays from the device draw end to end: streams, declaration, indices.
TEST(D3D9Arrays, DeviceDrawsFromItsOwnArrays) {
  D3D9DeviceOnFake setup;
  IVertexArray* position = setup.device->AllocVertexArray(STREAM_POSITION, BUFFER_STATIC, 4);
  IIndexArray* indices = setup.device->AllocIndexArray(BUFFER_STATIC, 6);
  const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
  ASSERT_TRUE(indices->UpdateData(quad, sizeof quad));
  setup.device->SetStreamSource(position, 0);
  setup.device->BeginFrame();
  setup.device->RenderStreamsIndexed(indices, PRIMITIVE_TRIANGLES, 2, 0, 0, 0);
  // Direct3D 9 has no quad primitive, so one quad must become two indexed triangles. That gives
  // the same call as the explicit index array: type 4 (triangle list), 4 vertices, 2 triangles.
  setup.device->RenderStreams(PRIMITIVE_QUADS, 1);
  setup.device->EndFrame();
  EXPECT_EQ(setup.callsOf("DrawIndexedPrimitive"),
            (std::vector<std::string>{"DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)",
                                      "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)"}));
  EXPECT_TRUE(setup.session.fake.Violations().empty()) << setup.session.fake.Violations().front();
}

}  // namespace
