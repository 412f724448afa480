// The fake's log, injected results and the device rules it enforces.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "support/d3d9_fake/fake_session.h"

namespace {

using orvix::test::d3d9::FakeCheckRule;
using orvix::test::d3d9::FakeDeviceSession;

// The tests call a fake device as a program would and then check what the fake returned and
// recorded: the call log, the counters, the violations and the live objects. Results are injected
// under a method's name before the call that is to receive them, so the order of injection and
// calls matters. Rule tests break a rule on purpose and expect both D3DERR_INVALIDCALL and a
// violation, except for objects left alive at the device's end, which appear as a violation alone.
// The check table is tested on a FakeD3D9 without a device; the other tests work through a
// FakeDeviceSession.
TEST(FakeD3D9Log, CallsAreKeptInOrderWithTheirArguments) {
  FakeDeviceSession session;
  // The log is compared whole below, so whatever was logged while the session was set up has to go
  // first.
  session.fake.ClearCalls();
  session.device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  session.device->SetSamplerState(2, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  const D3DVIEWPORT9 viewport{10, 20, 100, 50, 0.0f, 1.0f};
  session.device->SetViewport(&viewport);
  // Arguments are logged as plain numbers, not by constant name: D3DRS_CULLMODE is 22 and
  // D3DCULL_CCW is 3. Whole floats lose their fraction, so 0.0f is written as 0.
  EXPECT_EQ(session.fake.Calls(),
            (std::vector<std::string>{"SetRenderState(22, 3)", "SetSamplerState(2, 6, 2)",
                                      "SetViewport(10, 20, 100, 50, 0, 1)"}));
  EXPECT_EQ(session.fake.CallsOf("SetSamplerState").size(), 1u);

  // From here calls raise the counters without entering the log. The log stays at three entries
  // while SetRenderState goes from 1 to 1 + 5 = 6.
  session.fake.SetCountingOnly(true);
  for (int i = 0; i < 5; ++i) session.device->SetRenderState(D3DRS_ZENABLE, i);
  EXPECT_EQ(session.fake.Calls().size(), 3u);
  EXPECT_EQ(session.fake.CountOf("SetRenderState"), 6u);
}

TEST(FakeD3D9Injection, ResultsComeByQueueSequenceAndCallNumber) {
  FakeDeviceSession session;
  IDirect3DDevice9* device = session.device;
  // Without a count the injected result serves one call, so the second Present succeeds.
  session.fake.FailNext("Present", D3DERR_DEVICELOST);
  EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);

  session.fake.ScriptResults("TestCooperativeLevel",
                             {D3DERR_DEVICELOST, D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET});
  std::vector<HRESULT> answers;
  // The script holds three results; the fourth call finds it used up and gets the normal answer.
  for (int i = 0; i < 4; ++i) answers.push_back(device->TestCooperativeLevel());
  EXPECT_EQ(answers, (std::vector<HRESULT>{D3DERR_DEVICELOST, D3DERR_DEVICELOST,
                                           D3DERR_DEVICENOTRESET, D3D_OK}));

  // The fourth SetTexture since the start fails, whatever came before.
  session.fake.FailCall("SetTexture", 4, D3DERR_OUTOFVIDEOMEMORY);
  std::vector<HRESULT> textures;
  // The loop's fourth call, i = 3, is the fourth of the session only because no SetTexture ran
  // earlier. Adding one above would move the failure to i = 2.
  for (int i = 0; i < 5; ++i) textures.push_back(device->SetTexture(0, nullptr));
  EXPECT_EQ(textures,
            (std::vector<HRESULT>{D3D_OK, D3D_OK, D3D_OK, D3DERR_OUTOFVIDEOMEMORY, D3D_OK}));
}

TEST(FakeD3D9Injection, LocksStillDrawingAndQueriesNotReadyForNCalls) {
  FakeDeviceSession session;
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(session.device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &texture,
                                          nullptr),
            D3D_OK);
  session.fake.FailNext("LockRect", D3DERR_WASSTILLDRAWING, 3);
  D3DLOCKED_RECT locked{};
  // Counting starts at 1 for the call in the first loop test. Three injected results raise it to
  // 4, and the fourth call gets the lock that is released below.
  int tries = 1;
  while (texture->LockRect(0, &locked, nullptr, D3DLOCK_DONOTWAIT) == D3DERR_WASSTILLDRAWING) {
    ++tries;
  }
  EXPECT_EQ(tries, 4);
  texture->UnlockRect(0);
  texture->Release();

  session.fake.SetOcclusionResult(1234);
  IDirect3DQuery9* query = nullptr;
  ASSERT_EQ(session.device->CreateQuery(D3DQUERYTYPE_OCCLUSION, &query), D3D_OK);
  DWORD visible = 0;
  // A query that was not issued has no result yet. This call must come before the injection below,
  // or it would use up one of the two queued answers.
  EXPECT_EQ(query->GetData(&visible, sizeof visible, D3DGETDATA_FLUSH), S_FALSE);
  query->Issue(D3DISSUE_BEGIN);
  query->Issue(D3DISSUE_END);
  // S_FALSE is a success code, so FailNext can queue any result and not just errors. Two calls
  // answer that the query is not ready, and the third delivers the count.
  session.fake.FailNext("GetData", S_FALSE, 2);
  EXPECT_EQ(query->GetData(&visible, sizeof visible, D3DGETDATA_FLUSH), S_FALSE);
  EXPECT_EQ(query->GetData(&visible, sizeof visible, D3DGETDATA_FLUSH), S_FALSE);
  EXPECT_EQ(query->GetData(&visible, sizeof visible, D3DGETDATA_FLUSH), S_OK);
  EXPECT_EQ(visible, 1234u);
  query->Release();
}

TEST(FakeD3D9Rules, ResetWaitsForTheDefaultPoolAndRestoresDefaults) {
  FakeDeviceSession session;
  IDirect3DDevice9* device = session.device;
  IDirect3DTexture9* target = nullptr;
  ASSERT_EQ(device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                  D3DPOOL_DEFAULT, &target, nullptr),
            D3D_OK);
  IDirect3DTexture9* managed = nullptr;
  ASSERT_EQ(
      device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr),
      D3D_OK);
  // Only one element is set, to a value the identity matrix does not have, so a reset that kept
  // the old transform would be noticed.
  D3DMATRIX world{};
  world._11 = 2.0f;
  device->SetTransform(D3DTS_WORLD, &world);
  device->SetTexture(0, managed);

  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = 640;
  parameters.BackBufferHeight = 480;
  parameters.Windowed = TRUE;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  // The render target in the default pool is still alive, which blocks the reset. The message
  // names the object by its type and number.
  EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
  ASSERT_EQ(session.fake.Violations().size(), 1u);
  EXPECT_NE(session.fake.Violations()[0].find("Texture #"), std::string::npos);

  target->Release();
  // Releasing the target is enough: the managed texture is alive and was bound when Reset was
  // called, yet it does not stand in the way.
  EXPECT_EQ(device->Reset(&parameters), D3D_OK);
  D3DMATRIX after{};
  device->GetTransform(D3DTS_WORLD, &after);
  EXPECT_EQ(after._11, 1.0f);
  IDirect3DBaseTexture9* bound = nullptr;
  device->GetTexture(0, &bound);
  // The reset dropped the binding though the managed texture itself lives on.
  EXPECT_EQ(bound, nullptr);
  IDirect3DSurface9* back = nullptr;
  // The back buffer is fetched after the reset so that its size shows the new parameters, and its
  // reference is given back at once.
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DSURFACE_DESC desc{};
  back->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 640u);
  back->Release();
  managed->Release();
}

TEST(FakeD3D9Rules, ObjectsAliveAtTheDevicesEndAreReported) {
  auto session = std::make_unique<FakeDeviceSession>();
  IDirect3DVertexBuffer9* leaked = nullptr;
  ASSERT_EQ(session->device->CreateVertexBuffer(16, 0, 0, D3DPOOL_MANAGED, &leaked, nullptr),
            D3D_OK);
  IDirect3DIndexBuffer9* bound = nullptr;
  ASSERT_EQ(
      session->device->CreateIndexBuffer(16, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &bound, nullptr),
      D3D_OK);
  // A bound buffer that its owner released goes with the device.
  session->device->SetIndices(bound);
  // The device's binding still holds the buffer after this release. It goes when the device does,
  // so it is missing from the violations and the vertex buffer is the one reported.
  bound->Release();
  session->device->Release();
  // The device is gone, so the session must not keep a pointer that its own end could use. The
  // fake outlives the device and can still be asked for violations.
  session->device = nullptr;
  const auto violations = session->fake.Violations();
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("VertexBuffer #"), std::string::npos);
  // The leaked object is still safe to release after its device.
  EXPECT_EQ(leaked->Release(), 0u);
}

TEST(FakeD3D9Rules, ObjectsOfAnotherDeviceAreRefused) {
  FakeDeviceSession first;
  FakeDeviceSession second;
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(
      second.device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
      D3D_OK);
  // The violation is recorded by the fake whose device was called, not by the one that made the
  // texture.
  EXPECT_EQ(first.device->SetTexture(0, texture), D3DERR_INVALIDCALL);
  EXPECT_EQ(first.fake.Violations().size(), 1u);
  EXPECT_EQ(second.device->SetTexture(0, texture), D3D_OK);
  // Taking the texture out of the stage first leaves no binding that would hold it past its
  // release.
  second.device->SetTexture(0, nullptr);
  texture->Release();
}

// A triangle list over a 4-vertex buffer of 16-byte vertices.
struct FakeDrawCase {
  const char* name;
  // The index buffer is made exactly as long as this list, so six 16-bit indices take 12 bytes and
  // a seventh is already outside.
  std::vector<uint16_t> indices;
  // A draw reads three indices per primitive from here. Start 3 with one primitive reads entries 3
  // to 5 and fits; with two it would need entries up to 8, while the list ends at 5.
  UINT startIndex;
  UINT primitives;
  const char* violation;
};

TEST(FakeD3D9Rules, DrawsStayInsideTheirBuffers) {
  // clang-format off
  const FakeDrawCase cases[] = {
    {"inside", {0, 1, 2, 2, 1, 3}, 0, 2, nullptr},
    {"start index", {0, 1, 2, 2, 1, 3}, 3, 1, nullptr},
    {"past the indices", {0, 1, 2, 2, 1, 3}, 3, 2, "end of the index buffer"},
    {"past the vertices", {0, 1, 4}, 0, 1, "end of stream 0"},
  };
  // clang-format on
  for (const FakeDrawCase& test : cases) {
    SCOPED_TRACE(test.name);
    // A session per case keeps the count of violations to this case's draw.
    FakeDeviceSession session;
    IDirect3DDevice9* device = session.device;
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(4 * 16, 0, 0, D3DPOOL_MANAGED, &vertices, nullptr),
              D3D_OK);
    const UINT indexBytes = static_cast<UINT>(test.indices.size() * 2);
    ASSERT_EQ(device->CreateIndexBuffer(indexBytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices,
                                        nullptr),
              D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(indices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, test.indices.data(), indexBytes);
    indices->Unlock();
    device->SetStreamSource(0, vertices, 0, 16);
    device->SetIndices(indices);
    device->BeginScene();
    // The call declares 4 vertices in each case, which fits the buffer. Index 4 is therefore
    // caught only by reading the index values: its vertex would start at byte 4 * 16 = 64, where
    // the buffer ends.
    const HRESULT result =
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, test.startIndex, test.primitives);
    device->EndScene();
    if (test.violation == nullptr) {
      EXPECT_EQ(result, D3D_OK);
      EXPECT_TRUE(session.fake.Violations().empty());
    } else {
      EXPECT_EQ(result, D3DERR_INVALIDCALL);
      ASSERT_EQ(session.fake.Violations().size(), 1u);
      EXPECT_NE(session.fake.Violations()[0].find(test.violation), std::string::npos);
    }
    // Unbinding drops the device's hold on both buffers, so the releases below are their last.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    vertices->Release();
    indices->Release();
  }
}

TEST(FakeD3D9Rules, ClearsReachTheTargetAndItsCopy) {
  FakeDeviceSession session(8, 4);
  IDirect3DDevice9* device = session.device;
  // The viewport covers the right half of the 8 by 4 target. A clear without rectangles fills the
  // viewport and no more, so the left half must stay as it was.
  const D3DVIEWPORT9 right{4, 0, 4, 4, 0.0f, 1.0f};
  device->SetViewport(&right);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
  IDirect3DSurface9* back = nullptr;
  IDirect3DSurface9* copy = nullptr;
  ASSERT_EQ(device->GetRenderTarget(0, &back), D3D_OK);
  // GetRenderTargetData copies without converting or scaling, so the copy has the target's size
  // and format and lies in system memory.
  ASSERT_EQ(
      device->CreateOffscreenPlainSurface(8, 4, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
      D3D_OK);
  // The back buffer is no render-target texture: it still reads back.
  ASSERT_EQ(device->GetRenderTargetData(back, copy), D3D_OK);
  const auto bytes = orvix::test::d3d9::FakeSurfaceBytes(copy);
  uint32_t left = 0, cleared = 0;
  std::memcpy(&left, bytes.data(), 4);
  // Four texels of 4 bytes lead to byte 16, the first texel inside the viewport. The unused top
  // byte of X8R8G8B8 is compared too, so the clear colour has to be stored whole.
  std::memcpy(&cleared, bytes.data() + 4 * 4, 4);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(cleared, 0xFF102030u);
  back->Release();
  copy->Release();
}

TEST(FakeD3D9Checks, TheTableAnswersFirstMatchWithAnyForAbsentArguments) {
  orvix::test::d3d9::FakeD3D9 fake;
  // The list follows the call's own arguments: adapter, device type, adapter format, usage,
  // resource type and checked format. An absent entry matches any value, here any adapter and any
  // adapter format.
  fake.AddCheckRule({"CheckDeviceFormat",
                     {std::nullopt, D3DDEVTYPE_HAL, std::nullopt, D3DUSAGE_DEPTHSTENCIL,
                      D3DRTYPE_SURFACE, D3DFMT_D32},
                     D3DERR_NOTAVAILABLE});
  // The last number is the quality count handed out when this rule matches.
  fake.AddCheckRule({"CheckDeviceMultiSampleType",
                     {0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, std::nullopt, D3DMULTISAMPLE_4_SAMPLES},
                     D3D_OK,
                     3});
  IDirect3D9* direct3d = fake.Create();
  EXPECT_EQ(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                        D3DRTYPE_SURFACE, D3DFMT_D32),
            D3DERR_NOTAVAILABLE);
  // One differing argument is enough to miss the rule, and an unmatched format check answers
  // D3D_OK. The unmatched sample type further down is refused instead, so the default depends on
  // the method.
  EXPECT_EQ(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                        D3DRTYPE_SURFACE, D3DFMT_D24S8),
            D3D_OK);
  EXPECT_EQ(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                        D3DRTYPE_SURFACE, D3DFMT_D32),
            D3D_OK);
  DWORD qualities = 0;
  EXPECT_EQ(direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, FALSE,
                                                 D3DMULTISAMPLE_4_SAMPLES, &qualities),
            D3D_OK);
  EXPECT_EQ(qualities, 3u);
  EXPECT_EQ(direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, FALSE,
                                                 D3DMULTISAMPLE_8_SAMPLES, &qualities),
            D3DERR_NOTAVAILABLE);
  // An adapter that is not there.
  EXPECT_EQ(direct3d->CheckDeviceType(3, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE),
            D3DERR_INVALIDCALL);
  direct3d->Release();
}

TEST(FakeD3D9Threads, ThreadsShareOneDeviceSafely) {
  FakeDeviceSession session;
  constexpr int kThreads = 4;
  constexpr int kRounds = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&session] {
      for (int i = 0; i < kRounds; ++i) {
        IDirect3DTexture9* texture = nullptr;
        // A failed creation skips the lock without a check here; it would show later as a LockRect
        // count below 4 * 50 = 200.
        if (session.device->CreateTexture(16, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                          nullptr) != D3D_OK) {
          continue;
        }
        D3DLOCKED_RECT locked{};
        if (texture->LockRect(0, &locked, nullptr, 0) == D3D_OK) texture->UnlockRect(0);
        session.device->SetRenderState(D3DRS_ALPHAREF, i);
        texture->Release();
      }
    });
  }
  // The threads hold the session by reference, so they must end before it does, and the totals are
  // final only after the last join.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(session.fake.CountOf("CreateTexture"), uint64_t{kThreads * kRounds});
  EXPECT_EQ(session.fake.CountOf("LockRect"), uint64_t{kThreads * kRounds});
  EXPECT_TRUE(session.fake.Violations().empty());
  // Left: the Direct3D object, the device, its back buffer and depth surface.
  EXPECT_EQ(session.fake.LiveObjects().size(), 4u);
}

}  // namespace
