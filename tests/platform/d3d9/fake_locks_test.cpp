// The fake's level chains and lock rules: real pitches, rectangles inside
// the level and on block bounds, one lock at a time, read-only locks
// unchanged, locks allowed by pool and usage.
#include <gtest/gtest.h>

#include <cstring>

#include "support/d3d9_fake/fake_session.h"

namespace {

using orvix::test::d3d9::FakeDeviceSession;

// The tests make textures and buffers on a fresh fake device, lock them in allowed and forbidden
// ways, and compare the result codes with what the fake writes down. A broken rule shows in two
// places: the HRESULT of the call and the list from session.fake.Violations(), and a write under a
// read-only lock shows in the list alone. Because the list grows over a session, the checks on its
// size count every breach since that session began. Bytes written through a lock are read back
// after the unlock with FakeTextureLevelBytes or FakeCubeLevelBytes.
TEST(FakeD3D9Levels, ChainsHaveEveryLevelAndPaddedPitches) {
  FakeDeviceSession session;
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(session.device->CreateTexture(256, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                          nullptr),
            D3D_OK);
  // Zero levels asks for the full chain. The width goes 256, 128, 64, 32, 16, 8, 4, 2, 1, which
  // makes nine; the height reaches 1 at level 6 and stays there.
  ASSERT_EQ(texture->GetLevelCount(), 9u);
  D3DSURFACE_DESC desc{};
  // Level 8 is the last index. Halving 64 eight times would give 0, so the height has to be held
  // at 1.
  ASSERT_EQ(texture->GetLevelDesc(8, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 1u);
  EXPECT_EQ(desc.Height, 1u);
  ASSERT_EQ(texture->GetLevelDesc(2, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 64u);
  EXPECT_EQ(desc.Height, 16u);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(2, &locked, nullptr, 0), D3D_OK);
  // Rows are longer than their texels, so a copy assuming tight rows fails.
  EXPECT_GT(locked.Pitch, 64 * 4);
  EXPECT_EQ(texture->UnlockRect(2), D3D_OK);
  EXPECT_EQ(texture->Release(), 0u);
  EXPECT_TRUE(session.fake.Violations().empty());
}

TEST(FakeD3D9Levels, BlockFormatsLockByRowsOfBlocks) {
  FakeDeviceSession session;
  IDirect3DTexture9* texture = nullptr;
  // Six texels are not a whole number of 4-texel blocks, so each side rounds up to two blocks.
  // With 8 bytes a DXT1 block, a row of blocks takes at least 16 bytes.
  ASSERT_EQ(
      session.device->CreateTexture(6, 6, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture, nullptr),
      D3D_OK);
  D3DLOCKED_RECT whole{};
  ASSERT_EQ(texture->LockRect(0, &whole, nullptr, 0), D3D_OK);
  EXPECT_GE(whole.Pitch, 2 * 8);
  std::memset(whole.pBits, 0xAB, 8);
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  // The block at (4, 4) ends at the level's edge.
  const RECT lastBlock{4, 4, 6, 6};
  D3DLOCKED_RECT part{};
  ASSERT_EQ(texture->LockRect(0, &part, &lastBlock, 0), D3D_OK);
  // One row of blocks down costs one pitch and one block to the right costs 8 bytes. The first
  // lock has ended by now, so its pointer serves as an address only, and the check needs the
  // level's storage to stay in place between locks.
  EXPECT_EQ(static_cast<uint8_t*>(part.pBits) - static_cast<uint8_t*>(whole.pBits),
            whole.Pitch + 8);
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  const auto bytes = orvix::test::d3d9::FakeTextureLevelBytes(texture, 0);
  // The helper returns the blocks without row padding: 2 by 2 blocks of 8 bytes are 32 bytes
  // whatever the pitch was.
  ASSERT_EQ(bytes.size(), 2u * 2u * 8u);
  EXPECT_EQ(bytes[0], 0xAB);
  texture->Release();
  EXPECT_TRUE(session.fake.Violations().empty());
}

// One lock of level 0 in a 16 by 16 texture. The rectangle holds left, top, right and bottom, the
// last two exclusive, so {8, 0, 17, 4} passes the edge by one column. The violation is a piece of
// the expected message, searched for rather than compared whole.
struct FakeLockCase {
  const char* name;
  // Block formats need edges on multiples of 4 unless they meet the level's edge: {0, 0, 6, 4}
  // fails because 6 is neither a multiple of 4 nor 16.
  D3DFORMAT format;
  DWORD usage;
  D3DPOOL pool;
  RECT rect;
  DWORD flags;
  const char* violation;  // null: the lock succeeds
};

// clang-format off
const FakeLockCase kFakeLockCases[] = {
  {"whole managed", D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED, {0, 0, 16, 16}, 0, nullptr},
  {"part of system memory", D3DFMT_R5G6B5, 0, D3DPOOL_SYSTEMMEM, {3, 5, 9, 7}, 0, nullptr},
  {"past the right edge", D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED, {8, 0, 17, 4}, 0, "outside the level"},
  {"empty rectangle", D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED, {4, 4, 4, 8}, 0, "outside the level"},
  {"negative origin", D3DFMT_L8, 0, D3DPOOL_MANAGED, {-1, 0, 4, 4}, 0, "outside the level"},
  {"block off its bounds", D3DFMT_DXT5, 0, D3DPOOL_MANAGED, {2, 0, 6, 4}, 0, "block bounds"},
  {"block end inside", D3DFMT_DXT3, 0, D3DPOOL_MANAGED, {0, 0, 6, 4}, 0, "block bounds"},
  {"blocks", D3DFMT_DXT1, 0, D3DPOOL_MANAGED, {4, 8, 12, 16}, 0, nullptr},
  {"static default pool", D3DFMT_A8R8G8B8, 0, D3DPOOL_DEFAULT, {0, 0, 4, 4}, 0, "not dynamic"},
  {"dynamic default pool", D3DFMT_A8R8G8B8, D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT, {0, 0, 4, 4}, D3DLOCK_DISCARD, nullptr},
  {"discard on managed", D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED, {0, 0, 4, 4}, D3DLOCK_DISCARD, "not dynamic"},
};
// clang-format on

TEST(FakeD3D9Levels, LockRectanglesAndModesByTable) {
  for (const FakeLockCase& test : kFakeLockCases) {
    SCOPED_TRACE(test.name);
    // A new session for each row starts with no violations; with a shared one, the check for
    // exactly one would fail at the second refused row.
    FakeDeviceSession session;
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(session.device->CreateTexture(16, 16, 1, test.usage, test.format, test.pool, &texture,
                                            nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    const HRESULT result = texture->LockRect(0, &locked, &test.rect, test.flags);
    if (test.violation == nullptr) {
      EXPECT_EQ(result, D3D_OK);
      // Unlocking belongs to this branch alone. After a refused lock the level is not locked, and
      // UnlockRect would add a second violation.
      EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
      EXPECT_TRUE(session.fake.Violations().empty());
    } else {
      EXPECT_EQ(result, D3DERR_INVALIDCALL);
      ASSERT_EQ(session.fake.Violations().size(), 1u);
      EXPECT_NE(session.fake.Violations()[0].find(test.violation), std::string::npos)
          << session.fake.Violations()[0];
    }
    texture->Release();
  }
}

TEST(FakeD3D9Levels, ALevelIsLockedOnceAndReadOnlyLocksStayUnchanged) {
  FakeDeviceSession session;
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(session.device->CreateTexture(8, 8, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                          nullptr),
            D3D_OK);
  D3DLOCKED_RECT first{}, second{};
  ASSERT_EQ(texture->LockRect(0, &first, nullptr, 0), D3D_OK);
  // The refused second lock leaves the first in force, which is why the later unlock of level 0
  // succeeds once and fails the next time.
  EXPECT_EQ(texture->LockRect(0, &second, nullptr, 0), D3DERR_INVALIDCALL);
  // Another level is free.
  EXPECT_EQ(texture->LockRect(1, &second, nullptr, 0), D3D_OK);
  EXPECT_EQ(texture->UnlockRect(1), D3D_OK);
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);

  ASSERT_EQ(texture->LockRect(0, &first, nullptr, D3DLOCK_READONLY), D3D_OK);
  // The write itself cannot be refused. The fake finds the changed byte at the unlock, which still
  // returns D3D_OK, so the list is the one place where it shows.
  static_cast<uint8_t*>(first.pBits)[5] = 1;
  EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
  const auto violations = session.fake.Violations();
  ASSERT_EQ(violations.size(), 3u);
  EXPECT_NE(violations[0].find("locked twice"), std::string::npos);
  EXPECT_NE(violations[1].find("not locked"), std::string::npos);
  EXPECT_NE(violations[2].find("read-only"), std::string::npos);
  texture->Release();
}

TEST(FakeD3D9Levels, AutomaticMipmapsShowOneLevel) {
  FakeDeviceSession session;
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(session.device->CreateTexture(64, 64, 0, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8,
                                          D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  // A plain 64 by 64 chain would have seven levels. With automatic mipmaps the lower ones are
  // hidden, so level 1 is already out of range, and asking for three levels below is refused.
  EXPECT_EQ(texture->GetLevelCount(), 1u);
  D3DSURFACE_DESC desc{};
  EXPECT_EQ(texture->GetLevelDesc(1, &desc), D3DERR_INVALIDCALL);
  texture->Release();
  IDirect3DTexture9* refused = nullptr;
  EXPECT_EQ(session.device->CreateTexture(64, 64, 3, D3DUSAGE_AUTOGENMIPMAP, D3DFMT_A8R8G8B8,
                                          D3DPOOL_MANAGED, &refused, nullptr),
            D3DERR_INVALIDCALL);
}

TEST(FakeD3D9Levels, CubeFacesAreSeparateChains) {
  FakeDeviceSession session;
  IDirect3DCubeTexture9* cube = nullptr;
  ASSERT_EQ(
      session.device->CreateCubeTexture(16, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr),
      D3D_OK);
  EXPECT_EQ(cube->GetLevelCount(), 5u);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(cube->LockRect(D3DCUBEMAP_FACE_NEGATIVE_Y, 1, &locked, nullptr, 0), D3D_OK);
  std::memset(locked.pBits, 0x7F, 4);
  ASSERT_EQ(cube->UnlockRect(D3DCUBEMAP_FACE_NEGATIVE_Y, 1), D3D_OK);
  EXPECT_EQ(orvix::test::d3d9::FakeCubeLevelBytes(cube, D3DCUBEMAP_FACE_NEGATIVE_Y, 1)[0], 0x7F);
  // The opposite face still reads zero, so the write went to one face's own storage. This relies
  // on new levels starting out zeroed.
  EXPECT_EQ(orvix::test::d3d9::FakeCubeLevelBytes(cube, D3DCUBEMAP_FACE_POSITIVE_Y, 1)[0], 0);
  cube->Release();
}

TEST(FakeD3D9Levels, BufferLocksStayInsideAndFollowTheirUsage) {
  FakeDeviceSession session;
  IDirect3DVertexBuffer9* buffer = nullptr;
  ASSERT_EQ(session.device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &buffer,
                                               nullptr),
            D3D_OK);
  void* data = nullptr;
  // 32 + 32 ends exactly at the buffer's 64 bytes and passes; the next lock, one byte longer, ends
  // at 65 and is refused.
  EXPECT_EQ(buffer->Lock(32, 32, &data, 0), D3D_OK);
  EXPECT_EQ(buffer->Unlock(), D3D_OK);
  EXPECT_EQ(buffer->Lock(32, 33, &data, 0), D3DERR_INVALIDCALL);
  // Discarding needs a dynamic buffer, and this one was made write-only.
  EXPECT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3DERR_INVALIDCALL);
  EXPECT_EQ(session.fake.Violations().size(), 2u);
  buffer->Release();
}

}  // namespace
