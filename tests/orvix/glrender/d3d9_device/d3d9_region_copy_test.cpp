// The Direct3D 9 region copy on textures of the recording fake, whose
// levels have padded pitches and checked locks: plain and block formats,
// the refusals made before anything is locked, and the bounded lock retry
// on an injected clock.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "support/d3d9_fake/fake_session.h"
#include "texture/d3d9_region_api.h"

namespace {

using namespace orvix::basic;
using orvix::test::d3d9::FakeDeviceSession;
using orvix::test::d3d9::FakeTextureLevelBytes;

// Makes a one-level texture in the managed pool, size by size. The caller owns the returned
// reference and has to Release it before the session goes.
IDirect3DTexture9* MakeRegionTexture(IDirect3DDevice9* device, UINT size, D3DFORMAT format) {
  IDirect3DTexture9* texture = nullptr;
  EXPECT_EQ(device->CreateTexture(size, size, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  return texture;
}

// Fills a 32-bit level with one value per pixel: x + 16 y in every channel.
void FillRegionTexture(IDirect3DTexture9* texture, UINT size) {
  // Rows are stepped by the locked Pitch, since padded levels have rows longer than size * 4
  // bytes. The inner loop runs over bytes, so x / 4 gives the four bytes of a pixel one value:
  // pixel (2, 3) holds 2 + 48 = 50. At size 16 the largest value is 15 + 240 = 255, so each
  // pixel's value is unique and still fits a byte.
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (UINT y = 0; y < size; ++y) {
    auto* row = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch;
    for (UINT x = 0; x < size * 4; ++x) row[x] = static_cast<uint8_t>(x / 4 + 16 * y);
  }
  texture->UnlockRect(0);
}

// Globals, because the API's hooks are plain function pointers that carry no state. No test sets
// the clock back, so only differences between two ticks mean anything; the sleep count is zeroed
// before each counted copy.
std::atomic<uint32_t> gRegionClock{0};
std::atomic<uint32_t> gRegionSleeps{0};
uint32_t RegionTestTick() { return gRegionClock.load(); }
void RegionTestSleep(uint32_t ms) {
  gRegionClock += ms * 10;  // each pause takes ten times its length
  ++gRegionSleeps;
}

// Keeps the real texture access and replaces just the clock and the pause, so retries take no real
// time.
D3D9RegionApi TestRegionApi() {
  D3D9RegionApi api = orvix::glrender::D3D9TextureRegionApi();
  api.tickMs = &RegionTestTick;
  api.sleepMs = &RegionTestSleep;
  return api;
}

TEST(D3D9RegionCopy, CopiesARectangleIntoPaddedLevels) {
  FakeDeviceSession session;
  IDirect3DTexture9* source = MakeRegionTexture(session.device, 16, D3DFMT_A8R8G8B8);
  IDirect3DTexture9* target = MakeRegionTexture(session.device, 16, D3DFMT_A8R8G8B8);
  FillRegionTexture(source, 16);
  // Left, top, right, bottom, with right and bottom exclusive: both rectangles are 5 by 6. The
  // call takes the destination before the source, for textures and rectangles alike.
  const int32_t from[4] = {2, 3, 7, 9}, to[4] = {8, 8, 13, 14};
  EXPECT_EQ(UpdateTexImageColorD3D9(TestRegionApi(), target, source, 0, 0, to, from, 1, 1, 1, 1, 0),
            1);
  const std::vector<uint8_t> bytes = FakeTextureLevelBytes(target, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool inside = x >= 8 && x < 13 && y >= 8 && y < 14;
      // The offset between the rectangles is (6, 5), so target pixel (8, 8) expects source pixel
      // (2, 3), which is 50. No copied value is 0, so an untouched pixel can't pass for a copied
      // one.
      const uint8_t expected = inside ? static_cast<uint8_t>((x - 6) + 16 * (y - 5)) : 0;
      EXPECT_EQ(bytes[(y * 16 + x) * 4], expected) << x << ", " << y;
    }
  }
  EXPECT_TRUE(session.fake.Violations().empty());
  source->Release();
  target->Release();
}

TEST(D3D9RegionCopy, BlockFormatsGoThroughTheBlockRoutines) {
  FakeDeviceSession session;
  IDirect3DTexture9* plain = MakeRegionTexture(session.device, 8, D3DFMT_A8R8G8B8);
  IDirect3DTexture9* blocks = MakeRegionTexture(session.device, 8, D3DFMT_DXT5);
  IDirect3DTexture9* back = MakeRegionTexture(session.device, 8, D3DFMT_X8R8G8B8);
  FillRegionTexture(plain, 8);
  // The way back copies only the lower right 4 by 4 block, so it also covers an offset inside a
  // block level.
  const int32_t whole[4] = {0, 0, 8, 8}, block[4] = {4, 4, 8, 8};
  EXPECT_EQ(
      UpdateTexImageColorD3D9(TestRegionApi(), blocks, plain, 0, 0, whole, whole, 1, 1, 1, 1, 0),
      1);
  EXPECT_EQ(
      UpdateTexImageColorD3D9(TestRegionApi(), back, blocks, 0, 0, block, block, 1, 1, 1, 1, 0), 1);
  EXPECT_TRUE(session.fake.Violations().empty());
  plain->Release();
  blocks->Release();
  back->Release();
}

// Each refusal comes before any lock, so nothing is read into the work
// pixels that could reach the destination.
TEST(D3D9RegionCopy, RefusalsComeBeforeAnyLock) {
  struct Case {
    const char* name;
    D3DFORMAT sourceFormat;
    D3DFORMAT targetFormat;
    int32_t from[4];
    int32_t to[4];
  };
  // Each row breaks one condition on 8 by 8 levels; the last one's destination runs to 10.
  const std::vector<Case> cases = {
      {"block copy under 4 pixels", D3DFMT_A8R8G8B8, D3DFMT_DXT5, {0, 0, 2, 2}, {0, 0, 2, 2}},
      {"unreadable source", D3DFMT_R5G6B5, D3DFMT_A8R8G8B8, {0, 0, 4, 4}, {0, 0, 4, 4}},
      {"unwritable destination", D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, {0, 0, 4, 4}, {0, 0, 4, 4}},
      {"source smaller than the copy",
       D3DFMT_A8R8G8B8,
       D3DFMT_A8R8G8B8,
       {0, 0, 2, 2},
       {0, 0, 4, 4}},
      {"rectangle past the level", D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, {0, 0, 4, 4}, {6, 6, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDeviceSession session;
    IDirect3DTexture9* source = MakeRegionTexture(session.device, 8, c.sourceFormat);
    IDirect3DTexture9* target = MakeRegionTexture(session.device, 8, c.targetFormat);
    // Drops the calls made during setup, so the LockRect count below belongs to the copy alone.
    session.fake.ClearCalls();
    EXPECT_EQ(
        UpdateTexImageColorD3D9(TestRegionApi(), target, source, 0, 0, c.to, c.from, 1, 1, 1, 1, 0),
        0);
    EXPECT_EQ(session.fake.CountOf("LockRect"), 0u);
    source->Release();
    target->Release();
  }
}

// A level still being drawn is retried for a bounded time on the clock,
// then the copy gives up; a short wait succeeds.
TEST(D3D9RegionCopy, LockRetryIsBounded) {
  FakeDeviceSession session;
  IDirect3DTexture9* source = MakeRegionTexture(session.device, 8, D3DFMT_A8R8G8B8);
  IDirect3DTexture9* target = MakeRegionTexture(session.device, 8, D3DFMT_A8R8G8B8);
  const int32_t whole[4] = {0, 0, 8, 8};
  // Three refused locks cost one pause each, then the copy goes through.
  session.fake.FailNext("LockRect", D3DERR_WASSTILLDRAWING, 3);
  gRegionSleeps = 0;
  EXPECT_EQ(
      UpdateTexImageColorD3D9(TestRegionApi(), target, source, 0, 0, whole, whole, 1, 1, 1, 1, 0),
      1);
  EXPECT_EQ(gRegionSleeps.load(), 3u);
  // Far more failures than the copy can use up, so only the time limit can end it.
  session.fake.FailNext("LockRect", D3DERR_WASSTILLDRAWING, 100000);
  gRegionSleeps = 0;
  EXPECT_EQ(
      UpdateTexImageColorD3D9(TestRegionApi(), target, source, 0, 0, whole, whole, 1, 1, 1, 1, 0),
      0);
  // The clock moves ten times each pause, so with 1 ms pauses the limit is reached after a tenth
  // of kRegionLockRetryMs pauses.
  EXPECT_EQ(gRegionSleeps.load(), kRegionLockRetryMs / 10);
  session.fake.ScriptResults("LockRect", {});
  source->Release();
  target->Release();
}

}  // namespace
